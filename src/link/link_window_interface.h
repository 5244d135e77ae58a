#pragma once

// What the link asks of the windows above it, cut by the link's routine that asks: the connection
// indicators, the status line, the frame monitor, the port search window, the displays the reply
// decoders and the script words fill, and what the frame builders and the configuration transfer
// read. The link lies below every window, so it declares these interfaces and calls each through
// its slot; link_ui implements them (Link_Window_Class) and src/app registers that one instance in
// every slot at start-up. A routine whose window does not exist yet does nothing and answers the
// neutral value (false, 0, empty) unless its comment says otherwise.
//
// Texts are passed as display text (already looked up by key); colours as colour-scheme item
// numbers. The configuration editor, calibration, diagnostics and service functions are reached
// through their own interfaces in core; the connection changes are the signals of
// Link_Connection() (link_engine.h) and the display refresh after each status reply is the
// subscriber list Live_Subscribers (live_data.h).

#include "core/color_items.h"
#include "core/interface_slot.h"
#include "core/msg.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QtGlobal>

#include <cstdint>

// Command 60: the direct-control state of the auto-calibration and adjustment windows.
struct Direct_Control_State
{
    bool Direct_On = false;   // direct injection control is on
    bool ACB_Stage = false;   // an auto-calibration stage runs
    int ADJ_Kind = 0;         // per-cylinder adjustment running by script kind 1 or 2, else 0
    quint8 Step = 0;
    qint32 Value[3] = {};
};

// The connection indicator, the info line and the status line's receive notes the link drives as frames go and come, and during the port search.
class Link_Indicators_Interface
{
public:
    virtual ~Link_Indicators_Interface() = default;

    virtual void Indicator_Set(bool transmitting) = 0; // a frame leaves (true) or a valid reply came (false)
    virtual void Indicator_Timeout() = 0; // a reply did not come; shows Link_Try_Count
    virtual void Indicator_Reset() = 0;
    virtual void Connect_Label_Clear() = 0; // a new frame leaves after a valid reply
    virtual void Indicator_Letter(QChar letter) = 0; // the letter of the connection indicator during the port search
    virtual void Indicator_Ready() = 0;
    virtual void Wait_Countdown() = 0; // one tick of the Bluetooth wait count-down
    virtual void Info_Line_Update() = 0;
    virtual void Status_Receive_Begin() = 0; // word 21: "Error_Receiv_Data_On" on the status line
    virtual void Status_Receive_End() = 0; // word 22: it becomes "Error_Receiv_Data_Off"
};

extern Interface_Slot<Link_Indicators_Interface> Link_Indicators;

// The status line's messages and the quiet timer of its sounds, as the link and the reply decoders raise and clear them.
class Link_Status_Line_Interface
{
public:
    virtual ~Link_Status_Line_Interface() = default;

    virtual void IND_Add_Message(const QString &text, Color_Item_Id colour_item) = 0;
    virtual void IND_Remove_Message(const QString &text) = 0;
    virtual void IND_Clear_Messages() = 0;
    virtual void Status_Line_Restart() = 0; // after a port opened: the message count := 0 and one IND_Next_Message
    virtual void Sound_Timer(bool on) = 0; // Timer_Sound on / off
};

extern Interface_Slot<Link_Status_Line_Interface> Link_Status_Line;

// The communication trace and the frame monitor the link engine feeds.
class Frame_Monitor_Interface
{
public:
    virtual ~Frame_Monitor_Interface() = default;

    virtual void Fault_Show(int code, int sum, int last, int expected, int received) = 0; // fault code, computed sum, received last byte, expected and received length
    virtual void Monitor_Tx(const QByteArray &bytes) = 0; // bytes written (only while the hidden diagnostic switch is on)
    virtual void Monitor_Rx(const QByteArray &bytes) = 0; // bytes read
    virtual void Monitor_Rx_Error(const QByteArray &bytes) = 0; // bytes of a reply whose sum differs
};

extern Interface_Slot<Frame_Monitor_Interface> Frame_Monitor;

// What the link engine asks of the main window around every reply that reached the reply check.
class Reply_Window_Interface
{
public:
    virtual ~Reply_Window_Interface() = default;

    virtual void Reply_Gauges() = 0; // GEN_Update_Jets, Range_Gauge_Update, Load_Gauge_Draw
    virtual bool OSC_Begin_Down() = 0; // Button_OSC_Begin is down
    virtual bool TAB_Panel_Visible() = 0; // Panel_TAB is visible
    virtual bool Inject_Detect_Animating() = 0; // the injection-type detection window animates
    virtual void Main_Window_Close() = 0; // a close request waited for the next valid reply
};

extern Interface_Slot<Reply_Window_Interface> Reply_Window;

// The port search window and the connection menu the port search drives.
class Port_Search_Window_Interface
{
public:
    virtual ~Port_Search_Window_Interface() = default;

    virtual void Port_Window_Show() = 0; // shows the search window; its show handler calls Port_Form_On_Show
    virtual void Port_Window_Close() = 0; // closes it; its close handler calls Port_Form_On_Close
    virtual void Port_Window_Refresh() = 0; // Port_Form changed
    virtual void Menu_Connect_Build() = 0;
    virtual void Menu_Connect_Check() = 0;
    virtual void Menu_Connect_Auto_Check(bool on) = 0; // tick of the automatic-search item
    virtual void Menu_Connect_Enable(bool on) = 0; // the main menu's Connection item
    virtual void Select_Port_Button_Show() = 0; // Button_INF_SelectPort shown, Label_INF_Status hidden
    // A port is about to open (a serial port or a Bluetooth connection): every window that the
    // controller's replies may fill or show exists from here on.
    virtual void Port_Opening() {}
};

extern Interface_Slot<Port_Search_Window_Interface> Port_Search_Window;

// The windows the reply decoders and the script words fill from what the controller answered.
class Reply_Displays_Interface
{
public:
    virtual ~Reply_Displays_Interface() = default;

    virtual void Car_ID_Check_Controls() = 0; // Options dialog car ID edit: see Car_ID_Check_State
    virtual void PSW_Show() = 0; // TForm_PSW from the password reply
    virtual void PSW_Show_Owner() = 0;
    virtual void PSW_Remember() = 0; // word 51
    virtual void NUM_Block_Received() = 0; // the serial-number block arrived (word 108)
    virtual void Menu_Number_Visible() = 0; // hidden diagnostic mode: Menu_Number by level 76
    virtual void CLB_Idle_Run_Check() = 0; // CheckBox_CLB_IdleRun checked (selected point)
    virtual void CLB_Diagram_Reset() = 0; // drag and highlight states, last-point flag
    virtual void OBD_Err_Counter_Show() = 0; // Label_OBD_Err_CNT_Data while its window is open
};

extern Interface_Slot<Reply_Displays_Interface> Reply_Displays;

// The displays of the running tool that the sequencer's steps and the script words drive.
class Script_Displays_Interface
{
public:
    virtual ~Script_Displays_Interface() = default;

    virtual void Countdown_Started(int32_t counter) = 0; // control word 7 started a count-down of `counter` tenths
    virtual void Prompt_Show(const QString &prompt) = 0; // control word 9: Label_ACB_Message or Label_ADJ_Prompt
    virtual void Progress_Set(int32_t value) = 0; // control word 11: progress of the adjustment gauge
    virtual void Counter_Tick() = 0; // one tick of the 100 ms counter, after Script_Counter moved
    virtual bool ADJ_Running() = 0; // the injector adjustment runs
    virtual void ACB_Wait_Restart() = 0; // a write ended: the running tool's wait restarts
    virtual void ACB_Message_Show(const QString &prompt) = 0; // Label_ACB_Message (word 118)
};

extern Interface_Slot<Script_Displays_Interface> Script_Displays;

// What the frame builders read from the windows.
class Frame_Inputs_Interface
{
public:
    virtual ~Frame_Inputs_Interface() = default;

    virtual void RPM_Table_Size(quint8 &columns, quint8 &rows) = 0; // command 46
    virtual QString PSW_Password() = 0; // the typed password (bytes as Latin-1)
    virtual QString PSW_Owner_Record() = 0; // the owner record text (bytes as Latin-1)
    virtual bool Service_Block_Available() = 0; // the service-time block switch is available
    virtual Direct_Control_State Direct_Control() = 0; // command 60
};

extern Interface_Slot<Frame_Inputs_Interface> Frame_Inputs;

// What the configuration transfer asks of the windows before and after a parameter goes out.
class Config_Transfer_Window_Interface
{
public:
    virtual ~Config_Transfer_Window_Interface() = default;

    virtual void Param_Controls_Enable_Only(int id) = 0;
    virtual void Param_Controls_Enable(int id, bool enabled) = 0;
    virtual void Param_Controls_Enable_All() = 0;
    virtual bool CFG_Group_Open() = 0; // the quick-configuration pop-up is open
    virtual bool Main_Window_Enabled() = 0; // the main window is enabled
    virtual bool Controller_Locked() = 0; // the controller's password was not given: no configuration read or write starts
    virtual void Car_File_Status_Show() = 0; // Label_Car_Data_File := CFG_Car_File_Status
};

extern Interface_Slot<Config_Transfer_Window_Interface> Config_Transfer_Window;

// The configuration page's boxes that the configuration defaults and the parameter lists consult.
class Config_Page_Readers_Interface
{
public:
    virtual ~Config_Page_Readers_Interface() = default;

    virtual int RPM_Source_Kind() = 0; // the RPM-source box: 0, 1, 2 for its first three entries, else -1
    virtual bool MAP_Type_Is_First() = 0; // the MAP-type box shows the name of the first MAP type
    virtual void Enable_Season_Auto(bool flag) = 0; // CFG_Enable_Season_Auto(flag)
    virtual void Cylinders_Set(qint32 count) = 0; // after Inject_Num was set by CFG_Cylinders_Set: the page's edit and CFG_Cylinders_Changed
    virtual bool TVapGP_Label_Enabled() = 0; // Label_CFG_TVapGP enabled (follow-up 156 of 65)
    virtual bool Idle_RPM_Box_Enabled() = 0; // the idle petrol RPM's box enabled (67, 166 of 159)
};

extern Interface_Slot<Config_Page_Readers_Interface> Config_Page_Readers;

// What the firmware identification switches in the windows.
struct FW_Feature_Switches;  // link/ident.h

class Firmware_Switch_Window_Interface
{
public:
    virtual ~Firmware_Switch_Window_Interface() = default;

    virtual void Features_Applied(const FW_Feature_Switches &switches) = 0; // after every FW_Features_Apply
    virtual void About_Firmware_Enable(bool on) = 0; // Menu_About_FirmWare: enabled when a firmware name is known
    virtual void Design_Reload() = 0; // reload of the interactive-view design
    virtual void Injector_Panels_Free() = 0; // the per-cylinder panels are freed
    virtual void Update_Message(MSG_Kinds kind) = 0; // Version_Error "Error_Version", Incompatible "MSG_Incompatible" with the firmware name
    virtual void Download_Page_Open() = 0;
    virtual void Main_Window_Enable(bool enabled) = 0;
};

extern Interface_Slot<Firmware_Switch_Window_Interface> Firmware_Switch_Window;
