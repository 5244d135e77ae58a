/*
 * Turns each request of the link into a call on the window routine that serves it, or reads a
 * value back for the link. Link_Window_Register_All puts one object into all the slots, and
 * Link_Window_Attach names the main window and ties it to the connection signals. The object has
 * no fields: what it reads and changes lives in shared records such as PSW, Settings,
 * Calibration_Data and Script_State. Some members reach the main window through Link_Main_Window()
 * and others through Form_Orvix, so attaching a window does not by itself serve the second group.
 * Many requests are simply dropped while their window does not exist.
 */
#include "link_ui/link_window.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/diagnostics_window_interface.h"

#include "link_ui/adj_script_display_interface.h"
#include "mainwindow/car_file_status.h"
#include "mainwindow/link_forms_interface.h"
#include "mainwindow/f1_view.h"

#include "link/diagnostics_data.h"
#include "link/decoders.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "link/port_search.h"
#include "link/averaging.h"
#include "link_ui/averaging_ui.h"
#include "link_ui/connection_indicators.h"
#include "link_ui/connection_windows.h"
#include "link_ui/firmware_switches.h"
#include "link_ui/form_port.h"
#include "link_ui/cfg_page_link_interface.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/gauges.h"
#include "mainwindow/menus.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/status_line.h"
#include "mainwindow/small_dialogs.h"
#include "mainwindow/startup_deferral.h"
#include "link_ui/link_forms.h"
#include "link_ui/link_main_window.h"
#include "link/fault_trace.h"
#include "core/settings.h"
#include "link/calibration_link_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "link_ui/diagnostics_live_interface.h"

#include "link_ui/live_config_views_interface.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/calibration_data.h"
#include "link/sequencer.h"
#include "core/lng.h"

#include <QAction>
#include <QFrame>
#include "link_ui/live_config_views_interface.h"
#include "mainwindow/injector_controls.h"
#include "link/calibration_data.h"

#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include "core_ui/named_widgets.h"

#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QWidget>

// A function-local static, built at the first call and kept until the program exits, so the
// address handed to every slot stays valid for the whole run.
Link_Window_Class &Link_Window_Implementation()
{
    static Link_Window_Class implementation;
    return implementation;
}

void Link_Window_Register_All()
{
    Link_Window_Class &window = Link_Window_Implementation();
    Link_Indicators.Register(&window);
    Link_Status_Line.Register(&window);
    Frame_Monitor.Register(&window);
    Reply_Window.Register(&window);
    Port_Search_Window.Register(&window);
    Reply_Displays.Register(&window);
    Script_Displays.Register(&window);
    Frame_Inputs.Register(&window);
    Config_Transfer_Window.Register(&window);
    Config_Page_Readers.Register(&window);
    Firmware_Switch_Window.Register(&window);
    Injector_Averaging.Register(&window);
    Serial_Number_Window.Register(&window);
    Fault_Check_Inputs.Register(&window);
}

// Call it once per window: the lambdas are not recognised as duplicates, so a second call with the
// same form would run the connected and disconnected routines twice for each change. Null only
// clears the stored window; connections made for an earlier window last as long as that window
// does.
void Link_Window_Attach(TForm_Orvix *form)
{
    Link_Main_Window_Set(form);
    if (!form)
        return;
    // The window is the context of the connections: they end with it.
    QObject::connect(&Link_Connection(), &Link_Connection_Signals::Connected, form,
                     [form] { Link_Connected_Windows(form); });
    QObject::connect(&Link_Connection(), &Link_Connection_Signals::Disconnected, form,
                     [form] { Link_Disconnected_Windows(form); });
    Connection_Indicators_Attach(form);
}

void Link_Window_Class::Indicator_Set(bool transmitting)
{
    Link_Indicator_Set(transmitting);
}

void Link_Window_Class::Indicator_Timeout()
{
    Link_Indicator_Timeout();
}

void Link_Window_Class::Indicator_Reset()
{
    Link_Indicator_Reset();
}

void Link_Window_Class::Connect_Label_Clear()
{
    Link_Connect_Label_Clear();
}

// The leading :: selects the free function of the same name. Without it the member would call
// itself without end; the same holds for the other members here that forward to a namesake with
// the same parameters.
void Link_Window_Class::Info_Line_Update()
{
    ::Info_Line_Update();
}

void Link_Window_Class::Status_Receive_Begin()
{
    ::Status_Receive_Begin();
}

void Link_Window_Class::Status_Receive_End()
{
    ::Status_Receive_End();
}


void Link_Window_Class::Indicator_Letter(QChar letter)
{
    Link_Indicator_Letter(letter);
}

void Link_Window_Class::Indicator_Ready()
{
    Link_Indicator_Ready();
}

void Link_Window_Class::Wait_Countdown()
{
    Link_Wait_Countdown();
}

// The fault is shown only while the Fault_Trace setting is on; otherwise the five values are
// dropped here.
void Link_Window_Class::Fault_Show(int code, int sum, int last, int expected, int received)
{
    if (Settings.Fault_Trace)
        RxTx_Fault_Show(code, sum, last, expected, received);
}

// The bytes are stored in RxTx_Fault as well as shown, so the last frame sent stays available
// there after the call. Monitor_Rx does the same for the receiving side.
void Link_Window_Class::Monitor_Tx(const QByteArray &bytes)
{
    RxTx_Fault.Monitor_Tx_Bytes = bytes;
    Diagnostics_Frame_Monitor().RxTx_Frame_Show(RxTx_Frame_Kind::Sent, bytes);
}

void Link_Window_Class::Monitor_Rx(const QByteArray &bytes)
{
    RxTx_Fault.Monitor_Rx_Bytes = bytes;
    Diagnostics_Frame_Monitor().RxTx_Frame_Show(RxTx_Frame_Kind::Received, bytes);
}

void Link_Window_Class::Sound_Timer(bool on)
{
    Sound_Quiet_Timer_Set(on);
}

void Link_Window_Class::Status_Line_Restart()
{
    if (QvIND_Class *line = QvIND())
        line->IND_Restart();
}

void Link_Window_Class::Main_Window_Close()
{
    // The program's main window, queued: the close runs after the reply handling that asked for it.
    QPointer<TForm_Orvix> window = Form_Orvix;
    if (window)
        QMetaObject::invokeMethod(window, [window] {
            // The lambda carries its own QPointer copy, which goes null if the window is destroyed
            // before the queued call runs, so close is not called on a dead window.
            if (window)
                window->close();
        }, Qt::QueuedConnection);
}

void Link_Window_Class::Reply_Gauges()
{
    GEN_Update_Jets();
    Range_Gauge_Update();
    Load_Gauge_Draw();
}

bool Link_Window_Class::TAB_Panel_Visible()
{
    // isVisible is true only when the panel and all its parents are shown, so a panel on a hidden
    // page counts as not visible. A missing window or panel gives false.
    return Form_Orvix && Form_Orvix->Panel_TAB && Form_Orvix->Panel_TAB->isVisible();
}

void Link_Window_Class::Port_Window_Show()
{
    // With no window there is no show handler to start the search, so Port_Form_On_Show is called
    // directly. Calling it in both cases would run it twice when the window comes up.
    if (QWidget *window = Port_Form_Window())
        window->show(); // its show handler calls Port_Form_On_Show
    else
        Port_Form_On_Show();
}

void Link_Window_Class::Port_Window_Close()
{
    Port_Form_Close();
}

void Link_Window_Class::Port_Window_Refresh()
{
    // The controls are null before Port_Form_Attach; a refresh asked for earlier is dropped.
    if (TForm_Port_Controls *controls = Port_Form_Controls())
        controls->Refresh();
}

void Link_Window_Class::Menu_Connect_Build()
{
    if (Link_Main_Window())
        ::Menu_Connect_Build(Link_Main_Window());
}

void Link_Window_Class::Menu_Connect_Check()
{
    if (Link_Main_Window())
        ::Menu_Connect_Check(Link_Main_Window());
}

void Link_Window_Class::Menu_Connect_Auto_Check(bool on)
{
    if (Link_Main_Window())
        ::Menu_Connect_Auto_Check(on, Link_Main_Window());
}

void Link_Window_Class::Menu_Connect_Enable(bool on)
{
    // A QMenu's entry in its parent menu is its menuAction, so disabling that greys the entry and
    // keeps the submenu from opening.
    if (Link_Main_Window() && Link_Main_Window()->Menu_Port)
        Link_Main_Window()->Menu_Port->menuAction()->setEnabled(on);
}

void Link_Window_Class::Select_Port_Button_Show()
{
    ::Select_Port_Button_Show(Link_Main_Window(), true);
}

// While the program starts, the windows the replies fill (the password prompt, the options, the
// firmware windows) are built after the main window's first paint. A port opened before that paint
// (an expose that comes late on a slow display) has them built first, so that no reply is dropped.
void Link_Window_Class::Port_Opening()
{
    if (Startup_Waiting())
        Startup_Deferral::Instance().Release();
}

// Nothing is queued here: a message that arrives while there is no status line is lost.
void Link_Window_Class::IND_Add_Message(const QString &text, Color_Item_Id colour_item)
{
    if (QvIND_Class *line = QvIND())
        line->IND_Add_Message(text, colour_item);
}


void Link_Window_Class::IND_Remove_Message(const QString &text)
{
    if (QvIND_Class *line = QvIND())
        line->IND_Remove_Message(text);
}

void Link_Window_Class::IND_Clear_Messages()
{
    if (QvIND_Class *line = QvIND())
        line->IND_Clear_Messages();
}










bool Link_Window_Class::Open_Injector_Check() { return CFG_Page_Link().Open_Injector_Check(); }







void Link_Window_Class::DATA_Avg_Clear_Gas()
{
    ::DATA_Avg_Clear_Gas();
}

void Link_Window_Class::DATA_Avg_Clear_Petrol()
{
    ::DATA_Avg_Clear_Petrol();
}

void Link_Window_Class::DATA_Avg_Stop()
{
    ::DATA_Avg_Stop();
}

void Link_Window_Class::DATA_IRC_Apply()
{
    ::DATA_IRC_Apply();
}

void Link_Window_Class::Car_ID_Check_Controls()
{
    // Without the options window the call does nothing, but the flag stays in
    // Decoders.Car_ID_Check and can be applied later.
    if (Form_SET)
        Form_SET->Car_ID_Check_Apply(Decoders.Car_ID_Check);
}

void Link_Window_Class::PSW_Show()
{
    PSW_Reply_Show();
}

void Link_Window_Class::PSW_Show_Owner()
{
    ::PSW_Show_Owner();
}

void Link_Window_Class::PSW_Remember()
{
    ::PSW_Remember();
}

void Link_Window_Class::NUM_Block_Received()
{
    ::NUM_Block_Received();
    // The frame monitor, when it is open, shows the memory block too.
    if (QWidget *w = Top_Window("Form_RxTx_Data"); w && w->isVisible())
        Diagnostics_Frame_Monitor().RxTx_Eeprom_Show();
}

// Not the free NUM_Show, which only fills the labels: this opens the window through
// NUM_Window_Show and so also starts a new read of the block.
void Link_Window_Class::NUM_Show()
{
    NUM_Window_Show();
}

void Link_Window_Class::Menu_Number_Visible()
{
    // The firmware level is tested only at the moment of the call, so the menu entry follows a
    // change of controller only when this is called again.
    if (Link_Main_Window() && Link_Main_Window()->Menu_Number)
        Link_Main_Window()->Menu_Number->setVisible(FW_Level_76());
}

// Needs an attached main window, whereas CLB_Pages() further down tests Form_Orvix for the same
// pages.
void Link_Window_Class::CLB_Idle_Run_Check() { if (Calibration_Pages_Builder *pages = Link_Main_Window() ? Page_Builders.CLB_Pages : nullptr) pages->Idle_Run_Check(true); }

void Link_Window_Class::CLB_Diagram_Reset() { Calibration_Live_Actions().CLB_Curve_Received(); }

void Link_Window_Class::Param_Controls_Enable_Only(int id) { CFG_Page_Link().Param_Controls_Enable_Only(id, true, false); }

void Link_Window_Class::Param_Controls_Enable(int id, bool enabled) { CFG_Page_Link().Param_Controls_Enable(id, enabled); }

void Link_Window_Class::Param_Controls_Enable_All() { CFG_Page_Link().Param_Controls_Enable_All(true); }

bool Link_Window_Class::CFG_Group_Open()
{
    // The quick-configuration pop-up is open while its window shows.
    const QWidget *group = Window_By_Name(QStringLiteral("Form_CFG_Group"));
    // The window may exist while hidden, so finding it is not enough.
    return group && group->isVisible();
}

bool Link_Window_Class::Main_Window_Enabled()
{
    // Without a main window nothing holds a change back.
    return !Link_Main_Window() || Link_Main_Window()->isEnabled();
}

// The inverse of PSW_Unlocked, which Features_Applied sets when an identification arms the
// password check.
bool Link_Window_Class::Controller_Locked()
{
    return !PSW.PSW_Unlocked;
}

void Link_Window_Class::Car_File_Status_Show()
{
    // The label is looked up by object name among all descendants of the page. If the page is
    // missing or the label is renamed, the status text is silently not updated.
    QWidget *page = Form_Orvix ? Form_Orvix->Panel_CFG_Car : nullptr;
    if (QLabel *label = page ? page->findChild<QLabel *>(QStringLiteral("Label_Car_Data_File")) : nullptr)
        label->setText(CFG_Car_File_Status());
}

// The counts lead the packed table image (condition 209 packs it before the size is sent).
void Link_Window_Class::RPM_Table_Size(quint8 &columns, quint8 &rows)
{
    // Byte 0 is the column count and byte 1 the row count: an image starting 16, 12 gives 16
    // columns and 12 rows. An image shorter than two bytes gives 0 and 0 instead of reading past
    // its end. The quint8 casts matter where char is signed: a byte of 200 would otherwise read as
    // -56.
    const QByteArray &image = Calibration_Data.RPM_Table_Packed;
    columns = image.size() >= 2 ? quint8(image[0]) : 0;
    rows = image.size() >= 2 ? quint8(image[1]) : 0;
}

QString Link_Window_Class::PSW_Password()
{
    return PSW.PSW_Password;
}

QString Link_Window_Class::PSW_Owner_Record()
{
    return PSW.PSW_Owner_Record;
}

bool Link_Window_Class::Service_Block_Available()
{
    // The block check box of the service-time window is enabled in its design and nothing disables
    // it: the service-timer frames carry the speed byte and the block flag for every controller
    // that has the timer.
    return true;
}

int Link_Window_Class::RPM_Source_Kind() { return CFG_Page_Link().RPM_Source_Kind(); }

bool Link_Window_Class::MAP_Type_Is_First() { return CFG_Page_Link().MAP_Type_Is_First(); }

void Link_Window_Class::Enable_Season_Auto(bool flag) { Live_Config_Views().CFG_Enable_Season_Auto(flag); }

// The panels are rebuilt only when the number of gauges in set 1 differs from the count: with 4
// gauges, a count of 4 keeps them and a count of 6 rebuilds them. The count on the page and the
// dependent views are updated in both cases, after any rebuild.
void Link_Window_Class::Cylinders_Set(qint32 count)
{
    if (Injector_Gauge_Set_Of(1).Gauges.size() != count)
        Live_Config_Views().Injector_Panels_Rebuild();
    CFG_Page_Link().Cylinder_Count_Show(count);
    Live_Config_Views().CFG_Cylinders_Changed();
}

bool Link_Window_Class::TVapGP_Label_Enabled() { return CFG_Page_Link().TVapGP_Label_Enabled(); }

bool Link_Window_Class::Idle_RPM_Box_Enabled() { return CFG_Page_Link().Idle_RPM_Box_Enabled(); }

// PSW_Unlocked is only ever raised here. With Password_Check_Arm clear it keeps its earlier value,
// and Controller_Locked goes on reporting that.
void Link_Window_Class::Features_Applied(const FW_Feature_Switches &switches)
{
    FW_Switches_Show(switches);
    Live_Config_Views().CFG_Features_Apply();
    // Every identification lets the technician in until the password reply says otherwise.
    if (switches.Password_Check_Arm)
        PSW.PSW_Unlocked = true;
}

void Link_Window_Class::About_Firmware_Enable(bool on)
{
    FW_About_Firmware_Enable(on);
}

void Link_Window_Class::Design_Reload()
{
    F1_Design_Load();
}

void Link_Window_Class::Injector_Panels_Free() { Live_Config_Views().Injector_Panels_Free(); }

void Link_Window_Class::Update_Message(MSG_Kinds kind)
{
    FW_Update_Message(kind);
}

void Link_Window_Class::Download_Page_Open()
{
    FW_Download_Page_Open();
}

void Link_Window_Class::Main_Window_Enable(bool enabled)
{
    FW_Main_Window_Enable(enabled);
}

// ---- The frame monitor ---------------------------------------------------------------------------

void Link_Window_Class::Monitor_Rx_Error(const QByteArray &bytes)
{
    // Unlike Monitor_Tx and Monitor_Rx, this stores nothing in RxTx_Fault: Monitor_Rx_Bytes keeps
    // the last frame that came through Monitor_Rx.
    Diagnostics_Frame_Monitor().RxTx_Frame_Show(RxTx_Frame_Kind::Faulty, bytes);
}

// ---- Calibration runs and their script words -----------------------------------------------------

bool Link_Window_Class::ADJ_Running() { return Calibration_Data.ADJ_Active; }
void Link_Window_Class::ACB_Wait_Restart()
{
    Calibration_Live_Actions().Write_Done();
}
// The auto-calibration of the calibration page: its prompt, its gauge and the seconds of the
// sequencer's 100 ms counter on Label_ACB_Message.
namespace {
// The calibration's pages of the main window now open; nullptr when there are none.
Calibration_Pages_Builder *CLB_Pages() { return Form_Orvix ? Page_Builders.CLB_Pages : nullptr; }
// Registered() is tested first so that an empty slot is not called; it then counts as a button
// that is not down.
bool ACB_Begin_Is_Down() { return Calibration_Run_State.Registered() && Calibration_Run_State().ACB_Begin_Down(); }
} // namespace
void Link_Window_Class::ACB_Message_Show(const QString &prompt)
{
    if (Calibration_Pages_Builder *pages = CLB_Pages())
        pages->ACB_Message_Show(prompt);
}
void Link_Window_Class::Countdown_Started(int32_t counter)
{
    // The gauge is started only for an auto-calibration run; for other runs the call has no
    // effect.
    if (Calibration_Pages_Builder *pages = CLB_Pages(); Settings.ACB_Active && pages)
        pages->ACB_Gauge_Start(counter);
}
// The adjustment window serves the run while the auto-calibration does not.
void Link_Window_Class::Prompt_Show(const QString &prompt)
{
    // A prompt goes to one place, never both. While ACB_Active is set and the calibration pages
    // are missing, it is dropped and not passed on to the adjustment window.
    if (Settings.ACB_Active)
        ACB_Message_Show(prompt);
    else if (ADJ_Script_Display.Registered())
        ADJ_Script_Display().Prompt_Show(prompt);
}
void Link_Window_Class::Progress_Set(int32_t value)
{
    // ACB_Active is not consulted here, unlike in Prompt_Show: the value goes to the adjustment
    // display during either kind of run.
    if (ADJ_Script_Display.Registered())
        ADJ_Script_Display().Gauge_Set(value);
}
// Each tick serves three displays independently: the adjustment display if one is registered, the
// auto-calibration gauge, and the seconds behind the prompt. Each has its own condition, so one
// may be updated while the others are not.
void Link_Window_Class::Counter_Tick()
{
    if (ADJ_Script_Display.Registered())
        ADJ_Script_Display().Counter_Tick();
    const Script_State_Class &s = Script_State;
    Calibration_Pages_Builder *pages = CLB_Pages();
    // Only a counter that runs down has a remainder to show, so the gauge is left alone while
    // Script_Count_Up is set.
    if (!s.Script_Count_Up && Settings.ACB_Active && pages)
        pages->ACB_Gauge_Rest(s.Script_Counter);
    // The text is rebuilt from Script_Prompt on every tick, so new seconds replace the old ones
    // and do not pile up behind them. Dividing by 10.0 keeps the tenths: a counter of 37 shows as
    // 3.7, where an integer division would give 3. This part does not depend on the counting
    // direction.
    if (ACB_Begin_Is_Down() && pages)
        pages->ACB_Message_Show(s.Script_Prompt + QStringLiteral(" (") + QString::number(s.Script_Counter / 10.0, 'f', 1)
                                + QLatin1Char(' ') + LNG_Text_Or_Key(QStringLiteral("Dim_Sec_Long")) + QLatin1Char(')'));
}

// ---- Diagnostics ---------------------------------------------------------------------------------

bool Link_Window_Class::OSC_Begin_Down()
{
    return Page_Builders.OSC && Page_Builders.OSC->Begin_Down();
}
bool Link_Window_Class::Inject_Detect_Animating() { return Diagnostics_Data.Inject_Detect_Running; }
void Link_Window_Class::OBD_Err_Counter_Show()
{
    // The "Error set" window, while it is open, shows the clearings counted.
    Diagnostics_Windows().OBD_Err_Counter_Show();
}
Direct_Control_State Link_Window_Class::Direct_Control()
{
    // Command 60 from the values of direct injection control.
    const IC_Values_Record &ic = Calibration_Data.IC_Values;
    // The two records name things differently: Direct_On is taken from Percent_Mode and ACB_Stage
    // from Work.
    Direct_Control_State s;
    s.Direct_On = ic.Percent_Mode;
    s.ACB_Stage = ic.Work;
    // Only the low byte is kept: 100 passes unchanged, while 300 would leave 44.
    s.Step = quint8(ic.Percent & 0xFF);
    // The slots have a fixed order: gas, petrol, offset. Each takes the low 16 bits, so 1500
    // passes unchanged and -1 becomes 0xFFFF.
    s.Value[0] = ic.Gas & 0xFFFF;
    s.Value[1] = ic.Petrol & 0xFFFF;
    s.Value[2] = ic.Offset & 0xFFFF;
    return s;
}
