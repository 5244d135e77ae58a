// The diagnostics as the layers below them see them: one implementation of every interface they
// declare for them (their part of the settings, the sequencer's OBD steps, the views they refresh,
// the windows they show), registered in each slot.

#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/diagnostics_implementation_class.h"

#include "core/general.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "config/diagnostics_config_interface.h"
#include "core/diagnostics_interface.h"
#include "core_ui/diagnostics_language_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "mainwindow/diagnostics_window_interface.h"
#include "diagnostics/diagnostics_forms.h"
#include "diagnostics/form_obd_err_set.h"
#include "link/config_class.h"
#include "diagnostics/obd_clearing.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "diagnostics/obd_recording.h"
#include "diagnostics/obd_status.h"
#include "diagnostics/osc_page.h"
#include "diagnostics/osc_page_controls.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "link/decoders.h"
#include "link/diagnostics_data.h"
#include "mainwindow/diagnostics_window_interface.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

std::array<OBD_Scan_Row, 9> OBD_Scan_Rows{};

namespace {

void Read_Int(const char *key, std::int32_t &field) { Settings_Key_Read(QLatin1String(key), field); }
void Read_Bool(const QString &key, bool &field) { Settings_Key_Read(key, field); }
void Write(const QString &key, bool value) { Settings_Key_Write(key, value); }
void Write(const QString &key, std::int32_t value) { Settings_Key_Write(key, value); }

} // namespace

void Diagnostics_Implementation::OBD_Settings_Load()
{
    Settings_Class &s = Settings;
    s.OBD_Max_Types = 8;
    Read_Int("OBD_Max_Types", s.OBD_Max_Types);
    s.OBD_Max_Types = OBD_Max_Types_Limit(s.OBD_Max_Types); // the page has rows for 2..8
    if (const auto percent = PRM_Get_Integer(QStringLiteral("OBD_Data_Percent")))
        s.OBD_Data_Percent = std::uint8_t(std::clamp(*percent, 5, 80));
    OBD_Types_Build(std::uint8_t(std::min(s.OBD_Max_Types, 255)));
    s.OBD_Font_Size = 10;
    Read_Int("OBD_Font_Size", s.OBD_Font_Size);
    s.OBD_Complex_Loop = true;
    std::int32_t complex = 3;
    Read_Bool(QStringLiteral("OBD_Complex_Loop"), s.OBD_Complex_Loop);
    Read_Int("OBD_Complex_Data", complex);
    s.OBD_Complex_Data = std::uint8_t(OBD_Command_Limit(complex, 3)); // a command the table holds
    s.OBD_Write_File = false;
    Read_Bool(QStringLiteral("OBD_Write_File"), s.OBD_Write_File);
    for (int n = 3; n <= 8; ++n) {
        Read_Bool(QStringLiteral("OBD_Scan_CMD_On_") + QString::number(n), OBD_Scan_Rows[n].On);
        // Only a command the scanner knows is taken; anything else keeps the row's default.
        const auto command = PRM_Get_Integer(QStringLiteral("OBD_Scan_CMD_Num_") + QString::number(n));
        if (command && *command > 0 && *command <= OBD_Command_Last)
            OBD_Scan_Rows[n].Num = *command;
    }
    // Rows 1 and 2 always show the two trims of bank 1.
    OBD_Scan_Rows[1] = OBD_Scan_Row{true, OBD_Row_Default_Commands[1]};
    OBD_Scan_Rows[2] = OBD_Scan_Row{true, OBD_Row_Default_Commands[2]};
    OBD_Scan_Mask_Update();
    OBD_Traces_Reset_All();
}

void OBD_Settings_Load() { Diagnostics_Implementation::Instance().OBD_Settings_Load(); }

void Diagnostics_Implementation::OBD_Page_Refresh()
{
    OBD_Page_Enable();
    OBD_Trace_Size_Init();
    OBD_Captions_Write();
    UI_Action_Post(8, 300);
}

void OBD_Page_Refresh() { Diagnostics_Implementation::Instance().OBD_Page_Refresh(); }

QList<QLabel *> Diagnostics_Implementation::OBD_Value_Labels()
{
    QList<QLabel *> labels;
    for (int i = 1; i <= OBD_Page.Row_Count; ++i)
        if (QLabel *label = OBD_Page.Rows[size_t(i)].Value)
            labels << label;
    return labels;
}

QList<QLabel *> OBD_Value_Labels() { return Diagnostics_Implementation::Instance().OBD_Value_Labels(); }

void Diagnostics_Implementation::OBD_Settings_Save()
{
    if (Diagnostics_Data.OBD_Playback)
        return; // the settings of a played-back scanner file are not the technician's
    const Settings_Class &s = Settings;
    Write(QStringLiteral("OBD_Max_Types"), s.OBD_Max_Types);
    Write(QStringLiteral("OBD_Data_Percent"), std::int32_t(s.OBD_Data_Percent));
    Write(QStringLiteral("OBD_Font_Size"), s.OBD_Font_Size);
    Write(QStringLiteral("OBD_Complex_Loop"), s.OBD_Complex_Loop);
    Write(QStringLiteral("OBD_Complex_Data"), std::int32_t(s.OBD_Complex_Data));
    Write(QStringLiteral("OBD_Write_File"), s.OBD_Write_File);
    // The rows that exist: as many as the page shows.
    const int rows = std::clamp(s.OBD_Max_Types, 0, 8);
    for (int n = 1; n <= rows; ++n) {
        Write(QStringLiteral("OBD_Scan_CMD_On_") + QString::number(n), OBD_Scan_Rows[n].On);
        Write(QStringLiteral("OBD_Scan_CMD_Num_") + QString::number(n), OBD_Scan_Rows[n].Num);
    }
}

void Diagnostics_Implementation::OSC_Settings_Save()
{
    Settings_Write_Rows(Settings_Write_Group::Oscilloscope);
}

bool Diagnostics_Implementation::OBD_On_Checked()
{
    const OBD_Page_Controls *page = OBD_Page_Controls_Get();
    return page && page->CheckBox_OBD_On && page->CheckBox_OBD_On->isChecked();
}

void Diagnostics_Implementation::OBD_Page_Reset()
{
    for (int n = 1; n <= 8; ++n)
        OBD_Scan_Rows[n] = OBD_Scan_Row{true, OBD_Row_Default_Commands[n]};
    OBD_Exchange.Scan_Mask = 0xFF;
    for (int row = 1; row <= OBD_Model_Rows_Max; ++row)
        OBD_Model().Row_Text_Clear(row);
    OBD_Model().Rows_Changed();
    if (OBD_Page_Controls *page = OBD_Page_Controls_Get())
        page->Panel_OBD_Commands->hide();
    OBD_Info_Show({});
    OBD_Supported_Reset();
    OBD_Command_Lists_Build();
}

void Diagnostics_Implementation::OBD_Types_Build(std::uint8_t rows) { ::OBD_Types_Build(rows); }

void Diagnostics_Implementation::OBD_Err_Clear_Form_Fill()
{
    if (Form_OBD_Err_Set && OBD_Err_State.Set_Filled)
        Form_OBD_Err_Set->Form_Fill();
}

void Diagnostics_Implementation::OSC_Measure_Uncheck()
{
    if (OSC_Page_Controls *page = OSC_Window_Page())
        page->CheckBox_OSC_Measure->setChecked(false);
}

void Diagnostics_Implementation::OSC_Channel_Map_Default()
{
    for (int n = 1; n <= 8; ++n)
        Settings.OSC_Tag[n] = std::uint8_t(n);
}

bool Diagnostics_Implementation::OSC_Scale_Range(const QString &control_name, int &min, int &max)
{
    const OSC_Page_Controls *page = OSC_Window_Page();
    if (!page)
        return false;
    for (const OSC_Scale_Control &scale : OSC_Scale_Controls) {
        const QScrollBar *up_down = page->*scale.Control;
        if (up_down && up_down->objectName() == control_name) {
            min = up_down->minimum();
            max = up_down->maximum();
            return true;
        }
    }
    return false;
}

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_TempVap() { return OSC_Slot_Value(4); }

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_TempGas() { return OSC_Slot_Value(5); }

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_PressDiff() { return OSC_Slot_Value(6); }

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_Lambda() { return OSC_Slot_Value(7); }

std::int32_t Diagnostics_Implementation::OSC_Slot_Value_PressColl() { return OSC_Slot_Value(8); }

QString Diagnostics_Implementation::OSC_Slot_Caption_TempVap() { return OSC_Slot_Caption(4); }

QString Diagnostics_Implementation::OSC_Slot_Caption_TempGas() { return OSC_Slot_Caption(5); }

QString Diagnostics_Implementation::OSC_Slot_Caption_PressDiff() { return OSC_Slot_Caption(6); }

QString Diagnostics_Implementation::OSC_Slot_Caption_Lambda() { return OSC_Slot_Caption(7); }

QString Diagnostics_Implementation::OSC_Slot_Caption_PressColl() { return OSC_Slot_Caption(8); }

void Diagnostics_Implementation::Drive_Test_Show() { Show_Centred(Form_Bv_Drive); }

void Diagnostics_Implementation::RxTx_Data_Show() { Show_Centred(Form_RxTx_Data); }

void Diagnostics_Implementation::PV_Show() { Show_Centred(Form_PV); }

void Diagnostics_Implementation::MAP_Temper_Show() { Show_Centred(Form_MAP_Temper); }

void Diagnostics_Implementation::OBD_Err_Counter_Show()
{
    if (Form_OBD_Err_Set && Form_OBD_Err_Set->isVisible() && Form_OBD_Err_Set->Label_OBD_Err_CNT_Data)
        Form_OBD_Err_Set->Label_OBD_Err_CNT_Data->setText(QString::number(Config_Object.OBD_ERR_Counter));
}

void Diagnostics_Implementation::Drive_Test_Update()
{
    if (Form_Bv_Drive)
        Form_Bv_Drive->Drive_Test_Update();
}

void Diagnostics_Implementation::PV_Ratio_Update()
{
    if (Form_PV)
        Form_PV->PV_Ratio_Update();
}

void Diagnostics_Implementation::RxTx_Data_Add_Line(const QString &line)
{
    if (Form_RxTx_Data && Form_RxTx_Data->isVisible())
        Form_RxTx_Data->RxTx_Data_Add_Line(line);
}

void Diagnostics_Implementation::RxTx_Eeprom_Show()
{
    if (Form_RxTx_Data && Form_RxTx_Data->isVisible())
        Form_RxTx_Data->RxTx_Eeprom_Show(Decoders.NUM_Block_Bytes);
}

void Diagnostics_Implementation::RxTx_Frame_Show(RxTx_Frame_Kind kind, const QByteArray &bytes)
{
    if (Form_RxTx_Data && Form_RxTx_Data->isVisible())
        Form_RxTx_Data->RxTx_Frame_Show(kind, bytes);
}

bool Diagnostics_Implementation::MapT_Refresh_Checked()
{
    return Form_MAP_Temper && Form_MAP_Temper->CheckBox_MapT_Refresh->isChecked();
}

void Diagnostics_Implementation::MAP_Temper_List_Fill()
{
    if (Form_MAP_Temper)
        Form_MAP_Temper->MAP_Temper_List_Fill();
}

void Diagnostics_Implementation::Inject_Detect_Button(bool down) { TForm_Inject_Detect::Button_Click(down); }

void Diagnostics_Implementation::Inject_Detect_Animate()
{
    if (Form_Inject_Detect)
        Form_Inject_Detect->Inject_Detect_Animate();
}

void Diagnostics_Implementation::Inject_Detect_Result()
{
    if (Form_Inject_Detect)
        Form_Inject_Detect->Inject_Detect_Result();
    else
        Diagnostics_Data.Inject_Detect_Flag = false;
}

Diagnostics_Implementation &Diagnostics_Implementation::Instance()
{
    static Diagnostics_Implementation implementation;
    return implementation;
}

void Diagnostics_Register_All()
{
    Diagnostics_Implementation &implementation = Diagnostics_Implementation::Instance();
    Diagnostics_Settings.Register(&implementation);
    Diagnostics_UI_Actions.Register(&implementation);
    Diagnostics_Script_Steps.Register(&implementation);
    Diagnostics_Link_Events.Register(&implementation);
    Diagnostics_Reply_Views.Register(&implementation);
    Diagnostics_Language.Register(&implementation);
    Diagnostics_Fonts.Register(&implementation);
    Diagnostics_Windows.Register(&implementation);
    Diagnostics_Layout.Register(&implementation);
    Diagnostics_Live.Register(&implementation);
    Diagnostics_Frame_Monitor.Register(&implementation);
    Diagnostics_Config_Page.Register(&implementation);
}

