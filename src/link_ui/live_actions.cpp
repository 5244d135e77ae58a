/*
 * Acts on what the decoding of a status reply left in Live.Found: it moves buttons and menu items,
 * posts and removes status-line messages, plays sounds, stops runs, and collects measuring and
 * oscilloscope samples. The subscribers take no arguments and work on shared records such as Live,
 * Settings, Config_Object and Calibration_Data, so the reply must be decoded before they run.
 * Live_Input_From_Window works the other way and copies window and run states into the record the
 * decoding reads. Several fields of Live.Found are three-state switches, where Unchanged leaves
 * the control as it stands.
 */
#include "link_ui/live_actions.h"
#include "mainwindow/page_builders.h"

#include "link/calibration_link_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "mainwindow/config_commands_interface.h"
#include "link/config_hooks_interface.h"
#include "mainwindow/config_indicators_interface.h"
#include "link/gas_button_column_interface.h"
#include "link_ui/live_config_views_interface.h"
#include "core/color_items.h"
#include "core_ui/on_screen_refresh.h"
#include "core/lng.h"
#include "link_ui/report_live_values_interface.h"
#include "core/settings.h"
#include "link/calibration_data.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/service_functions_data.h"
#include "link/ident.h"
#include "link_ui/averaging_ui.h"
#include "link_ui/cfg_page_link_interface.h"
#include "link_ui/connection_indicators.h"
#include "link_ui/link_main_window.h"
#include "link_ui/link_window.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/status_line.h"

#include "mainwindow/form_orvix.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The stroke item of the tools menu.
void Stroke_Menu_Check(bool on)
{
    if (Form_Orvix && Form_Orvix->Menu_Tools_Stroke)
        Form_Orvix->Menu_Tools_Stroke->setChecked(on);
}

// Button_GEN_ID is down: the injector timing bars show.
bool GEN_ID_Down()
{
    return Form_Orvix && Form_Orvix->Button_GEN_ID && Form_Orvix->Button_GEN_ID->isChecked();
}

void GLS_Software_Show(const QString &text)
{
    CFG_Page_Link().GLS_Software_Show(text);
}

void GLS_Volt_Show(const QString &text)
{
    CFG_Page_Link().GLS_Volt_Show(text);
}

void GLS_Volt_Image_Show(bool visible)
{
    CFG_Page_Link().GLS_Volt_Image_Show(visible);
}

// The calibration's pages of the attached main window; nullptr when there are none.
Calibration_Pages_Builder *CLB_Pages()
{
    // The page builders count only while a main window is attached, so callers test the result
    // before each use.
    return Link_Main_Window() ? Page_Builders.CLB_Pages : nullptr;
}

// The master gas button "*" is enabled.
bool Gas_Master_Enabled()
{
    return Form_Orvix && Form_Orvix->Button_GEN_GI && Form_Orvix->Button_GEN_GI->isEnabled();
}

// The errors page's fault list, one line per fault.
void Error_Details_Show(const QStringList &lines)
{
    QPlainTextEdit *memo = Form_Orvix ? Form_Orvix->Memo_ERR_Detals : nullptr;
    if (!memo)
        return;
    const QString text = lines.join(QLatin1Char('\n'));
    // Setting the text moves the cursor to the start and clears the undo history, so an unchanged
    // list is left alone and the reader keeps their place.
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

} // namespace

void Live_Input_From_Window(Live_Input_Record &input)
{
    Link_Window_Class &window = Link_Window_Implementation();
    const Calibration_State &calibration = Calibration_Data;
    // Taken from the last decoded flag, not from the menu item, which Stroke_Follow merely sets to
    // match it.
    input.Stroke_Checked = Live.Stroke_Flag;
    input.ACB_Begin_Down = Calibration_Run_State().ACB_Begin_Down();
    input.ACB_Pause_Phase = calibration.ACB_Pause_Phase;
    input.ACB_Petrol_Phase = calibration.ACB_Petrol_Phase;
    // Either of the two entries being set counts as comparing.
    input.ACB_Comparing = calibration.ACB_Compare_Stop[0] || calibration.ACB_Compare_Stop[1];
    input.ADJ_Running = window.ADJ_Running();
    // A negative index, such as -1, reaches the decoding as mode 0.
    input.ADJ_Mode = std::max(0, Settings.ADJ_Script_Index);
    input.Open_Injector_Check = window.Open_Injector_Check();
}

void Stroke_Follow()
{
    // The panel is rebuilt only when the decoding reports a change, not with each reply.
    if (!Live.Found.Stroke_Changed)
        return;
    Stroke_Menu_Check(Live.Stroke_Flag);
    Config_Commands().Inject_Set_Panel_Build();
}

void RPM_Tools_Follow()
{
    Diagnostics_Live().Drive_Test_Update();
    // The sensitivity sweep: the speed read at the current level goes into that level's bin.
    if (Calibration_Run_State().RPM_Start_Down()) {
        const int bin = Calibration_Live_Actions().RPM_Level_Index(Config_Object.RPM_Sensitiv);
        // Bins count from 1 and the array from 0, so bin 1 writes element 0. A level without a bin
        // in this range writes nothing and draws nothing.
        if (bin >= 1 && bin <= int(Calibration_Data.RPM_Histogram.size())) {
            // The speed is limited before it is narrowed to 16 bits: 70000 is stored as 65535 and
            // a negative reading as 0, where a bare cast would wrap.
            Calibration_Data.RPM_Histogram[size_t(bin - 1)] = std::uint16_t(std::clamp(Live.Live_RPM, 0, 65535));
            Calibration_Live_Actions().RPM_Histogram_Draw();
        }
    }
}

void Status_Bits_Act()
{
    const Live_Found_Record &found = Live.Found;
    // Without a status line the messages of this reply are dropped, while the steps below still
    // run.
    if (QvIND_Class *line = QvIND()) {
        for (const Live_Message &m : found.Messages) {
            switch (m.Kind) {
            case Live_Message_Kind::Add: line->IND_Add_Message(m.Text, Color_MSG_Error_BG); break;
            case Live_Message_Kind::Show: line->IND_Show_Message(m.Text, Color_MSG_Complete_BG); break;
            case Live_Message_Kind::Remove: line->IND_Remove_Message(m.Text); break;
            }
        }
    }
    Link_Window_Class &window = Link_Window_Implementation();
    // The button is touched only when the decoding saw a switch; Unchanged must not be read as
    // Off, which would disable it.
    if (Calibration_Pages_Builder *pages = CLB_Pages(); pages && found.ACB_Begin != Live_Switch::Unchanged)
        pages->ACB_Begin_Enable(found.ACB_Begin == Live_Switch::On);
    if (found.Gas_Buttons != Live_Switch::Unchanged)
        Gas_Button_Column().Gas_Buttons_Enable(found.Gas_Buttons == Live_Switch::On);
    // The engine stopped or the gas pressure dropped: the Start buttons go up and the runs stop.
    if (found.Tools_Stop) {
        if (Calibration_Run_State().ACB_Begin_Down()) {
            // The run stops: Start is released first (with Start down the routine would start it).
            if (Calibration_Pages_Builder *pages = CLB_Pages())
                pages->ACB_Begin_Release();
            Calibration_Live_Actions().ACB_Start_Stop();
        }
        // Tested apart from the auto-calibration run above, so one reply can stop both.
        if (window.ADJ_Running())
            Calibration_Live_Actions().ADJ_Stop();
    }
    if (found.Controller_Saved)
        Config_Hooks().CFG_Save();
    if (found.DIC_Message != Live_Switch::Unchanged)
        Calibration_Live_Actions().DIC_Message_Place(found.DIC_Message == Live_Switch::On);
}

void Timing_Bars_Follow()
{
    if (GEN_ID_Down())
        Live_Config_Views().Injector_Timing_Bars_Update();
}

void Short_Pulse_Watch()
{
    // Petrol_Received is read from index 1, and the four cylinders are checked whatever Inject_Num
    // says.
    for (int c = 1; c <= 4; ++c)
        Short_Pulse_Check(Live.Found.Petrol_Received[c]);
}

void Frame_Monitor_Show()
{
    const QByteArray &frame = Live.Found.Monitor_Frame;
    // The offsets below are fixed and reach byte 19 with no further check, so a short frame is
    // skipped whole.
    if (frame.size() < Live_Monitor_Frame_Size)
        return;
    // The cast to unsigned keeps bytes from 0x80 up from turning negative when they are joined
    // into a word.
    const auto byte = [&](int i) { return quint8(frame[i]); };
    // High byte first: bytes 0x01 and 0x2C give 300, which dec_hex writes as "300;  Hex = 12C".
    const auto word = [&byte](int i) { return (int32_t(byte(i)) << 8) | byte(i + 1); };
    const auto dec_hex = [](int32_t w) {
        return QString::number(w) + QStringLiteral(";  Hex = ") + QString::number(w, 16).toUpper();
    };
    // The factor uses only the low byte of the word, with 128 standing for 1.00; a byte of 192
    // shows 1.50.
    Diagnostics_Frame_Monitor().RxTx_Data_Add_Line(QStringLiteral("Lambda : Dec = ") + dec_hex(word(14)) + QStringLiteral(";  Fac = ")
                               + QString::number(byte(15) / 128.0, 'f', 2));
    // The same two bytes, 14 and 15, are read once more here as a temperature in tenths of a
    // degree.
    Diagnostics_Frame_Monitor().RxTx_Data_Add_Line(QStringLiteral("Lambda : T, \u00B0C = ")
                               + QString::number(DATA_Temp_From_Bytes(2, byte(14), byte(15)) / 10.0, 'f', 1));
    Diagnostics_Frame_Monitor().RxTx_Data_Add_Line(QStringLiteral("TempInside : Dec = ") + dec_hex(word(16)));
    Diagnostics_Frame_Monitor().RxTx_Data_Add_Line(QStringLiteral("Power : Dec = ") + dec_hex(word(18)));
    Diagnostics_Frame_Monitor().RxTx_Data_Add_Line(QStringLiteral("PressVap : Dec = ") + dec_hex(word(10)));
    Diagnostics_Frame_Monitor().RxTx_Data_Add_Line(QStringLiteral("PressColl : Dec = ") + dec_hex(word(12)));
    // The difference of the two pressure words stops at 0: 300 against 320 shows 0, not -20.
    Diagnostics_Frame_Monitor().RxTx_Data_Add_Line(QStringLiteral("PressDiff : Dec = ") + dec_hex(std::max(0, word(10) - word(12))));
}

void Live_Sounds_Play()
{
    const Live_Sound_Readings &r = Live.Found.Sound_Readings;
    // The list is played in its own order, so a Cancel placed after a Raise of the same event is
    // called after it.
    for (const Live_Sound &s : Live.Found.Sounds) {
        switch (s.Kind) {
        case Live_Sound_Kind::Raise: Sound_Event(s.Event); break;
        case Live_Sound_Kind::Cancel: Sound_Cancel_Event(s.Event); break;
        case Live_Sound_Kind::Fault_Reset: Sound_Fault_Reset(); break;
        case Live_Sound_Kind::Live_Events: Sound_Live_Events(r.Press_Diff, r.Temp_Vap, r.Temp_Gas); break;
        case Live_Sound_Kind::Lambda_Watch: Sound_Lambda_Watch(); break;
        }
    }
}

void IRC_Button_Follow()
{
    // The comparing flag comes from the Live_Input record, not straight from Calibration_Data.
    if (Settings.AVR_Inject_On && !Live_Input.ACB_Comparing)
        DATA_IRC_Button_Check();
}

void Gas_Buttons_Follow()
{
    // At most 8 cylinders are handled; the switch states are indexed from 1.
    const int cylinders = std::min(8, int(Config_Object.Inject_Num));
    // Mode 4 is the gas mode, the value averaging_switch.cpp names Gas_Mode.
    if (Live.Live_Work_Mode == 4) {
        for (int c = 1; c <= cylinders; ++c)
            Gas_Button_Column().Cylinder_Gas_Button_Set(c, Live.Live_Gas_Switch[c]);
        // Called after the loop, once the cylinders' buttons hold their new states.
        Gas_Button_Column().Gas_Buttons_Any_Down();
    }
    if (Settings.F1_Design)
        Gas_Button_Column().Gas_Buttons_Visibility_Refresh();
    if (FW_Level_72() && Gas_Master_Enabled())
        Gas_Button_Column().Gas_Cylinder_Controls_Follow();
    // In stroke mode the buttons take the switch states in whatever work mode. This comes after
    // the lock box step, so the switch states are written last.
    if (Live.Stroke_Flag)
        for (int c = 1; c <= cylinders; ++c)
            Gas_Button_Column().Cylinder_Gas_Button_Set(c, Live.Live_Gas_Switch[c]);
}

void Fault_List_Show()
{
    // The two parts are independent: the status line can be updated from a reply that brought no
    // fresh fault list.
    if (Live.Found.Fault_List_Filled)
        Error_Details_Show(Live.DATA_Error_Lines);
    if (Settings.ERR_Indic_GEN)
        IND_Update_Error_Messages();
}

void Measure_Sums_Add()
{
    if (!Live.Found.Measure_Due)
        return;
    Calibration_State &state = Calibration_Data;
    // Index 0 collects the petrol phase and index 1 the other one.
    const int phase = Live.Found.Measure_Petrol_Phase ? 0 : 1;
    // Sum and count must grow together for a mean to come out: values 400 and 420 leave 820 and 2,
    // a mean of 410. The load is not summed; the latest one replaces the last.
    state.ACB_Avg_Sum[phase] += Live.Found.Measure_Value;
    ++state.ACB_Avg_Count[phase];
    state.ACB_Avg_Load[phase] = Live.Found.Measure_Load;
}

void OSC_Sample_Take()
{
    // While recording is off the buffer and its count stay as they are.
    if (!Link_Window_Implementation().OSC_Begin_Down())
        return;
    // One reply gives eight values in this fixed order; the two injection times lose their last
    // digit by whole-number division, so 1234 is stored as 123.
    const int32_t sample[8] = {Live.Live_RPM,
                               Live.Live_Gas_Avg / 10,
                               Live.Live_Petrol_Avg / 10,
                               Diagnostics_Live().OSC_Slot_Value_TempVap(),
                               Diagnostics_Live().OSC_Slot_Value_TempGas(),
                               Diagnostics_Live().OSC_Slot_Value_PressDiff(),
                               Diagnostics_Live().OSC_Slot_Value_Lambda(),
                               Diagnostics_Live().OSC_Slot_Value_PressColl()};
    for (int32_t v : sample)
        if (Live.OSC_Sample_Count < OSC_Sample_Buffer_Size)
            Live.OSC_Sample_Buffer[Live.OSC_Sample_Count++] = v;
    // Counting from 0 in steps of eight, the hundredth sample brings the count to 800; the block
    // is then handed over before the count returns to 0.
    if (Live.OSC_Sample_Count > 799) {
        Diagnostics_Live().OSC_Record_Append();
        Live.OSC_Sample_Count = 0;
    }
}

void Gas_Level_Show()
{
    // Done ahead of the on-screen tests, because the print window needs its values even when
    // neither display below shows.
    if (Service_Functions_Data.PRN_Window_Open)
        Report_Live_Values().PRN_Live_Values_Fill();
    // The readouts of the level-sensor group (on the sensors page or the quick-configuration
    // pop-up) and the interactive view's remote control and DIN1 display are drawn while they show;
    // the one that shows later is brought up to date then.
    static auto *page_refresh = new On_Screen_Refresh(&Gas_Level_Show);
    static auto *view_refresh = new On_Screen_Refresh(&Gas_Level_Show);
    // Both Due calls are made before either result is tested; joining them in one condition could
    // skip the second.
    const bool page = page_refresh->Due(CFG_Page_Link().GLS_Readouts());
    const bool view = view_refresh->Due(Form_Orvix ? Form_Orvix->Panel_GEN : nullptr);
    if (!page && !view)
        return;
    const Config_Class &cfg = Config_Object;
    const QString type = cfg.Level_Type;
    const bool software = type == GLS_Type_Name(5);
    if (software) {
        if (page) {
            // A counter of 112500000 comes out as 1.00000.
            const double liters = double(Live.Live_Soft_Level_Value) * 32.0 / 3600000000.0;
            GLS_Software_Show(LNG_Text(QStringLiteral("Label_CFG_Level_Current")) + u' '
                              + QString::number(liters, 'f', 5) + u' ' + LNG_Text(QStringLiteral("Dim_Hour_Short")));
        }
        // Not tied to page, since the interactive view needs these values as well.
        if (Live.Live_Work_Mode == 4 && Live.Live_Level_Mode == 8) {
            F1_Din1_Show_Percent(quint32(Live.Live_Soft_Level_Value));
            // Five green LEDs go out one by one as the counter passes 1 s .. 5 s of
            // Software_ETALON / 6; the red one lights from 5 s.
            const int64_t s = cfg.Software_ETALON / 6;
            const int64_t c = Live.Live_Level;
            // With Software_ETALON at 600, s is 100: a counter of 250 keeps three green LEDs lit,
            // and at 500 the greens are out and the red one lights.
            Config_Indicators().GLS_Leds_Set(c >= 5 * s, c < 5 * s, c < 4 * s, c < 3 * s, c < 2 * s, c < s, false);
        }
    }
    if (page)
        GLS_Volt_Show(DATA_Text_Volts(Live.Live_Level));
    // A full scale of 0 gives the marker nothing to be drawn against, so the picture is hidden in
    // the other branch.
    if (Live.Live_Work_Mode == 4 && Live.Live_Level_Full_Scale != 0) {
        if (page) {
            GLS_Volt_Image_Show(type != GLS_Type_Name(0));
            Live_Config_Views().GLS_Voltage_Marker_Draw(Live.Live_Level_Full_Scale);
        }
        // For the software type the LEDs were set from the counter above, and a refresh here could
        // replace them.
        if (!software)
            Live_Config_Views().GLS_Leds_Refresh();
    } else if (page) {
        GLS_Volt_Image_Show(false);
    }
}
