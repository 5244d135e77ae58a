#pragma once

// The test double of the windows above the link (Link_Window_Interface). Every routine does what
// the program does while its window does not exist (nothing, the neutral answer, or the fallback
// its interface comment names) unless a test gives it a body through its On_ member:
//
//     Fake_Link_Window().On_Sound_Event = [&](int event) { events << event; };
//
// Fakes_Register registers it in every test binary; Fakes_Reset starts from a fresh one.

#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "link/port_search.h"

#include <functional>

class Fake_Link_Window_Class : public Link_Window_Interface
{
public:
    std::function<void(bool)> On_Indicator_Set;
    std::function<void()> On_Indicator_Timeout;
    std::function<void()> On_Indicator_Reset;
    std::function<void()> On_Connect_Label_Clear;
    std::function<void()> On_Info_Line_Update;
    std::function<void()> On_Status_Receive_Begin;
    std::function<void()> On_Status_Receive_End;
    std::function<void(int)> On_Short_Pulse_Check;
    std::function<void(QChar)> On_Indicator_Letter;
    std::function<void()> On_Indicator_Ready;
    std::function<void()> On_Wait_Countdown;
    std::function<void(int, int, int, int, int)> On_Fault_Show;
    std::function<void(const QByteArray &)> On_Monitor_Tx;
    std::function<void(const QByteArray &)> On_Monitor_Rx;
    std::function<void(const QByteArray &)> On_Monitor_Rx_Error;
    std::function<void(bool)> On_Sound_Timer;
    std::function<void()> On_Status_Line_Restart;
    std::function<void()> On_Main_Window_Close;
    std::function<void()> On_Reply_Gauges;
    std::function<bool()> On_OSC_Begin_Down;
    std::function<bool()> On_TAB_Panel_Visible;
    std::function<bool()> On_Inject_Detect_Animating;
    std::function<void()> On_Loader_Retry;
    std::function<void()> On_Loader_Window_Show;
    std::function<void()> On_Port_Window_Show;
    std::function<void()> On_Port_Window_Close;
    std::function<void()> On_Port_Window_Refresh;
    std::function<void()> On_Menu_Connect_Build;
    std::function<void()> On_Menu_Connect_Check;
    std::function<void(bool)> On_Menu_Connect_Auto_Check;
    std::function<void(bool)> On_Menu_Connect_Enable;
    std::function<void()> On_Select_Port_Button_Show;
    std::function<void(const QString &, int)> On_IND_Add_Message;
    std::function<void(const QString &, int)> On_IND_Show_Message;
    std::function<void(const QString &)> On_IND_Remove_Message;
    std::function<void()> On_IND_Clear_Messages;
    std::function<void()> On_IND_Update_Error_Messages;
    std::function<void(int)> On_Sound_Event;
    std::function<void(int)> On_Sound_Cancel_Event;
    std::function<void(int)> On_Sound_Release_Event;
    std::function<void()> On_Sound_Fault_Reset;
    std::function<void()> On_Sound_Lambda_Watch;
    std::function<void()> On_Sound_Live_Events;
    std::function<bool()> On_Stroke_Checked;
    std::function<void(bool)> On_Stroke_Check;
    std::function<void(bool)> On_ACB_Begin_Enable;
    std::function<void(const QStringList &)> On_Error_Details_Show;
    std::function<bool()> On_Open_Injector_Check;
    std::function<bool()> On_Gas_Indicators_Enabled;
    std::function<void()> On_Gas_Indicators_Follow;
    std::function<void(const QString &)> On_GLS_Software_Show;
    std::function<void(const QString &)> On_GLS_Volt_Show;
    std::function<void(bool)> On_GLS_Volt_Image_Show;
    std::function<void(quint32)> On_F1_Din1_Show_Percent;
    std::function<bool()> On_GEN_ID_Down;
    std::function<bool()> On_ADJ_Running;
    std::function<bool()> On_ADJ_Measures_Pressure;
    std::function<void()> On_ACB_Wait_Restart;
    std::function<void(const QString &)> On_ACB_Message_Show;
    std::function<void()> On_DATA_Avg_Step;
    std::function<void()> On_DATA_Avg_Clear_Gas;
    std::function<void()> On_DATA_Avg_Clear_Petrol;
    std::function<void()> On_DATA_Avg_Stop;
    std::function<void()> On_DATA_IRC_Apply;
    std::function<void()> On_Model_Names_Set;
    std::function<void()> On_Car_ID_Check_Controls;
    std::function<void()> On_PSW_Show;
    std::function<void()> On_PSW_Show_Owner;
    std::function<void()> On_PSW_Remember;
    std::function<void()> On_NUM_Block_Received;
    std::function<void()> On_NUM_Show;
    std::function<void()> On_Menu_Number_Visible;
    std::function<void()> On_CLB_Idle_Run_Check;
    std::function<void()> On_CLB_Diagram_Reset;
    std::function<void()> On_OBD_Err_Counter_Show;
    std::function<void(int)> On_Param_Controls_Enable_Only;
    std::function<void(int, bool)> On_Param_Controls_Enable;
    std::function<void()> On_Param_Controls_Enable_All;
    std::function<bool()> On_CFG_Group_Open;
    std::function<bool()> On_Main_Window_Enabled;
    std::function<bool()> On_Controller_Locked;
    std::function<void()> On_Car_File_Status_Show;
    std::function<void(quint8 &, quint8 &)> On_RPM_Table_Size;
    std::function<QString()> On_PSW_Password;
    std::function<QString()> On_PSW_Owner_Record;
    std::function<bool()> On_Service_Block_Available;
    std::function<Direct_Control_State()> On_Direct_Control;
    std::function<int()> On_RPM_Source_Kind;
    std::function<bool()> On_MAP_Type_Is_First;
    std::function<void(bool)> On_Enable_Season_Auto;
    std::function<void(qint32)> On_Cylinders_Set;
    std::function<bool()> On_TVapGP_Label_Enabled;
    std::function<bool()> On_Idle_RPM_Box_Enabled;
    std::function<void(const FW_Feature_Switches &)> On_Features_Applied;
    std::function<void(bool)> On_About_Firmware_Enable;
    std::function<void()> On_Design_Reload;
    std::function<void()> On_Injector_Panels_Free;
    std::function<void(MSG_Kinds)> On_Update_Message;
    std::function<void()> On_Download_Page_Open;
    std::function<void(bool)> On_Main_Window_Enable;
    std::function<void(int32_t)> On_Countdown_Started;
    std::function<void(const QString &)> On_Prompt_Show;
    std::function<void(int32_t)> On_Progress_Set;
    std::function<void()> On_Counter_Tick;

    void Indicator_Set(bool transmitting) override
    {
        if (On_Indicator_Set)
            On_Indicator_Set(transmitting);
    }
    void Indicator_Timeout() override
    {
        if (On_Indicator_Timeout)
            On_Indicator_Timeout();
    }
    void Indicator_Reset() override
    {
        if (On_Indicator_Reset)
            On_Indicator_Reset();
    }
    void Connect_Label_Clear() override
    {
        if (On_Connect_Label_Clear)
            On_Connect_Label_Clear();
    }
    void Info_Line_Update() override
    {
        if (On_Info_Line_Update)
            On_Info_Line_Update();
    }
    void Status_Receive_Begin() override
    {
        if (On_Status_Receive_Begin)
            On_Status_Receive_Begin();
    }
    void Status_Receive_End() override
    {
        if (On_Status_Receive_End)
            On_Status_Receive_End();
    }
    void Short_Pulse_Check(int petrol_us) override
    {
        if (On_Short_Pulse_Check)
            On_Short_Pulse_Check(petrol_us);
    }
    void Indicator_Letter(QChar letter) override
    {
        if (On_Indicator_Letter)
            On_Indicator_Letter(letter);
    }
    void Indicator_Ready() override
    {
        if (On_Indicator_Ready)
            On_Indicator_Ready();
    }
    void Wait_Countdown() override
    {
        if (On_Wait_Countdown)
            On_Wait_Countdown();
    }
    void Fault_Show(int code, int sum, int last, int expected, int received) override
    {
        if (On_Fault_Show)
            On_Fault_Show(code, sum, last, expected, received);
    }
    void Monitor_Tx(const QByteArray &bytes) override
    {
        if (On_Monitor_Tx)
            On_Monitor_Tx(bytes);
    }
    void Monitor_Rx(const QByteArray &bytes) override
    {
        if (On_Monitor_Rx)
            On_Monitor_Rx(bytes);
    }
    void Monitor_Rx_Error(const QByteArray &bytes) override
    {
        if (On_Monitor_Rx_Error)
            On_Monitor_Rx_Error(bytes);
    }
    void Sound_Timer(bool on) override
    {
        if (On_Sound_Timer)
            On_Sound_Timer(on);
    }
    void Status_Line_Restart() override
    {
        if (On_Status_Line_Restart)
            On_Status_Line_Restart();
    }
    void Main_Window_Close() override
    {
        if (On_Main_Window_Close)
            On_Main_Window_Close();
    }
    void Reply_Gauges() override
    {
        if (On_Reply_Gauges)
            On_Reply_Gauges();
    }
    bool OSC_Begin_Down() override
    {
        if (On_OSC_Begin_Down)
            return On_OSC_Begin_Down();
        return false;
    }
    bool TAB_Panel_Visible() override
    {
        if (On_TAB_Panel_Visible)
            return On_TAB_Panel_Visible();
        return false;
    }
    bool Inject_Detect_Animating() override
    {
        if (On_Inject_Detect_Animating)
            return On_Inject_Detect_Animating();
        return false;
    }
    void Loader_Retry() override
    {
        if (On_Loader_Retry)
            On_Loader_Retry();
    }
    void Loader_Window_Show() override
    {
        if (On_Loader_Window_Show)
            On_Loader_Window_Show();
    }
    void Port_Window_Show() override
    {
        if (On_Port_Window_Show)
            On_Port_Window_Show();
        else
            Port_Form_On_Show();
    }
    void Port_Window_Close() override
    {
        if (On_Port_Window_Close)
            On_Port_Window_Close();
        else
            Port_Form_On_Close();
    }
    void Port_Window_Refresh() override
    {
        if (On_Port_Window_Refresh)
            On_Port_Window_Refresh();
    }
    void Menu_Connect_Build() override
    {
        if (On_Menu_Connect_Build)
            On_Menu_Connect_Build();
    }
    void Menu_Connect_Check() override
    {
        if (On_Menu_Connect_Check)
            On_Menu_Connect_Check();
    }
    void Menu_Connect_Auto_Check(bool on) override
    {
        if (On_Menu_Connect_Auto_Check)
            On_Menu_Connect_Auto_Check(on);
    }
    void Menu_Connect_Enable(bool on) override
    {
        if (On_Menu_Connect_Enable)
            On_Menu_Connect_Enable(on);
    }
    void Select_Port_Button_Show() override
    {
        if (On_Select_Port_Button_Show)
            On_Select_Port_Button_Show();
    }
    void IND_Add_Message(const QString &text, Color_Item_Id colour_item) override
    {
        if (On_IND_Add_Message)
            On_IND_Add_Message(text, colour_item);
    }
    void IND_Show_Message(const QString &text, Color_Item_Id colour_item) override
    {
        if (On_IND_Show_Message)
            On_IND_Show_Message(text, colour_item);
    }
    void IND_Remove_Message(const QString &text) override
    {
        if (On_IND_Remove_Message)
            On_IND_Remove_Message(text);
    }
    void IND_Clear_Messages() override
    {
        if (On_IND_Clear_Messages)
            On_IND_Clear_Messages();
    }
    void IND_Update_Error_Messages() override
    {
        if (On_IND_Update_Error_Messages)
            On_IND_Update_Error_Messages();
    }
    void Sound_Event(int event) override
    {
        if (On_Sound_Event)
            On_Sound_Event(event);
    }
    void Sound_Cancel_Event(int event) override
    {
        if (On_Sound_Cancel_Event)
            On_Sound_Cancel_Event(event);
    }
    void Sound_Release_Event(int event) override
    {
        if (On_Sound_Release_Event)
            On_Sound_Release_Event(event);
    }
    void Sound_Fault_Reset() override
    {
        if (On_Sound_Fault_Reset)
            On_Sound_Fault_Reset();
    }
    void Sound_Lambda_Watch() override
    {
        if (On_Sound_Lambda_Watch)
            On_Sound_Lambda_Watch();
    }
    void Sound_Live_Events() override
    {
        if (On_Sound_Live_Events)
            On_Sound_Live_Events();
    }
    bool Stroke_Checked() override
    {
        if (On_Stroke_Checked)
            return On_Stroke_Checked();
        return Live.Stroke_Flag;
    }
    void Stroke_Check(bool checked) override
    {
        if (On_Stroke_Check)
            On_Stroke_Check(checked);
    }
    void ACB_Begin_Enable(bool enabled) override
    {
        if (On_ACB_Begin_Enable)
            On_ACB_Begin_Enable(enabled);
    }
    void Error_Details_Show(const QStringList &lines) override
    {
        if (On_Error_Details_Show)
            On_Error_Details_Show(lines);
    }
    bool Open_Injector_Check() override
    {
        if (On_Open_Injector_Check)
            return On_Open_Injector_Check();
        return false;
    }
    bool Gas_Indicators_Enabled() override
    {
        if (On_Gas_Indicators_Enabled)
            return On_Gas_Indicators_Enabled();
        return false;
    }
    void Gas_Indicators_Follow() override
    {
        if (On_Gas_Indicators_Follow)
            On_Gas_Indicators_Follow();
    }
    void GLS_Software_Show(const QString &text) override
    {
        if (On_GLS_Software_Show)
            On_GLS_Software_Show(text);
    }
    void GLS_Volt_Show(const QString &text) override
    {
        if (On_GLS_Volt_Show)
            On_GLS_Volt_Show(text);
    }
    void GLS_Volt_Image_Show(bool visible) override
    {
        if (On_GLS_Volt_Image_Show)
            On_GLS_Volt_Image_Show(visible);
    }
    void F1_Din1_Show_Percent(quint32 counter) override
    {
        if (On_F1_Din1_Show_Percent)
            On_F1_Din1_Show_Percent(counter);
    }
    bool GEN_ID_Down() override
    {
        if (On_GEN_ID_Down)
            return On_GEN_ID_Down();
        return false;
    }
    bool ADJ_Running() override
    {
        if (On_ADJ_Running)
            return On_ADJ_Running();
        return false;
    }
    bool ADJ_Measures_Pressure() override
    {
        if (On_ADJ_Measures_Pressure)
            return On_ADJ_Measures_Pressure();
        return false;
    }
    void ACB_Wait_Restart() override
    {
        if (On_ACB_Wait_Restart)
            On_ACB_Wait_Restart();
    }
    void ACB_Message_Show(const QString &prompt) override
    {
        if (On_ACB_Message_Show)
            On_ACB_Message_Show(prompt);
    }
    void DATA_Avg_Step() override
    {
        if (On_DATA_Avg_Step)
            On_DATA_Avg_Step();
        else
            DATA_Shown_Times_Copy();
    }
    void DATA_Avg_Clear_Gas() override
    {
        if (On_DATA_Avg_Clear_Gas)
            On_DATA_Avg_Clear_Gas();
    }
    void DATA_Avg_Clear_Petrol() override
    {
        if (On_DATA_Avg_Clear_Petrol)
            On_DATA_Avg_Clear_Petrol();
    }
    void DATA_Avg_Stop() override
    {
        if (On_DATA_Avg_Stop)
            On_DATA_Avg_Stop();
    }
    void DATA_IRC_Apply() override
    {
        if (On_DATA_IRC_Apply)
            On_DATA_IRC_Apply();
    }
    void Model_Names_Set() override
    {
        if (On_Model_Names_Set)
            On_Model_Names_Set();
    }
    void Car_ID_Check_Controls() override
    {
        if (On_Car_ID_Check_Controls)
            On_Car_ID_Check_Controls();
    }
    void PSW_Show() override
    {
        if (On_PSW_Show)
            On_PSW_Show();
    }
    void PSW_Show_Owner() override
    {
        if (On_PSW_Show_Owner)
            On_PSW_Show_Owner();
    }
    void PSW_Remember() override
    {
        if (On_PSW_Remember)
            On_PSW_Remember();
    }
    void NUM_Show() override
    {
        if (On_NUM_Show)
            On_NUM_Show();
    }
    void NUM_Block_Received() override
    {
        if (On_NUM_Block_Received)
            On_NUM_Block_Received();
    }
    void Menu_Number_Visible() override
    {
        if (On_Menu_Number_Visible)
            On_Menu_Number_Visible();
    }
    void CLB_Idle_Run_Check() override
    {
        if (On_CLB_Idle_Run_Check)
            On_CLB_Idle_Run_Check();
    }
    void CLB_Diagram_Reset() override
    {
        if (On_CLB_Diagram_Reset)
            On_CLB_Diagram_Reset();
    }
    void OBD_Err_Counter_Show() override
    {
        if (On_OBD_Err_Counter_Show)
            On_OBD_Err_Counter_Show();
    }
    void Param_Controls_Enable_Only(int id) override
    {
        if (On_Param_Controls_Enable_Only)
            On_Param_Controls_Enable_Only(id);
    }
    void Param_Controls_Enable(int id, bool enabled) override
    {
        if (On_Param_Controls_Enable)
            On_Param_Controls_Enable(id, enabled);
    }
    void Param_Controls_Enable_All() override
    {
        if (On_Param_Controls_Enable_All)
            On_Param_Controls_Enable_All();
    }
    bool CFG_Group_Open() override
    {
        if (On_CFG_Group_Open)
            return On_CFG_Group_Open();
        return false;
    }
    bool Main_Window_Enabled() override
    {
        if (On_Main_Window_Enabled)
            return On_Main_Window_Enabled();
        return true;
    }
    bool Controller_Locked() override
    {
        if (On_Controller_Locked)
            return On_Controller_Locked();
        return false;
    }
    void Car_File_Status_Show() override
    {
        if (On_Car_File_Status_Show)
            On_Car_File_Status_Show();
    }
    void RPM_Table_Size(quint8 &columns, quint8 &rows) override
    {
        if (On_RPM_Table_Size)
            On_RPM_Table_Size(columns, rows);
    }
    QString PSW_Password() override
    {
        if (On_PSW_Password)
            return On_PSW_Password();
        return {};
    }
    QString PSW_Owner_Record() override
    {
        if (On_PSW_Owner_Record)
            return On_PSW_Owner_Record();
        return {};
    }
    bool Service_Block_Available() override
    {
        if (On_Service_Block_Available)
            return On_Service_Block_Available();
        return false;
    }
    Direct_Control_State Direct_Control() override
    {
        if (On_Direct_Control)
            return On_Direct_Control();
        return {};
    }
    int RPM_Source_Kind() override
    {
        if (On_RPM_Source_Kind)
            return On_RPM_Source_Kind();
        return -1;
    }
    bool MAP_Type_Is_First() override
    {
        if (On_MAP_Type_Is_First)
            return On_MAP_Type_Is_First();
        return false;
    }
    void Enable_Season_Auto(bool flag) override
    {
        if (On_Enable_Season_Auto)
            On_Enable_Season_Auto(flag);
    }
    void Cylinders_Set(qint32 count) override
    {
        if (On_Cylinders_Set)
            On_Cylinders_Set(count);
    }
    bool TVapGP_Label_Enabled() override
    {
        if (On_TVapGP_Label_Enabled)
            return On_TVapGP_Label_Enabled();
        return false;
    }
    bool Idle_RPM_Box_Enabled() override
    {
        if (On_Idle_RPM_Box_Enabled)
            return On_Idle_RPM_Box_Enabled();
        return false;
    }
    void Features_Applied(const FW_Feature_Switches &switches) override
    {
        if (On_Features_Applied)
            On_Features_Applied(switches);
    }
    void About_Firmware_Enable(bool on) override
    {
        if (On_About_Firmware_Enable)
            On_About_Firmware_Enable(on);
    }
    void Design_Reload() override
    {
        if (On_Design_Reload)
            On_Design_Reload();
    }
    void Injector_Panels_Free() override
    {
        if (On_Injector_Panels_Free)
            On_Injector_Panels_Free();
    }
    void Update_Message(MSG_Kinds kind) override
    {
        if (On_Update_Message)
            On_Update_Message(kind);
    }
    void Download_Page_Open() override
    {
        if (On_Download_Page_Open)
            On_Download_Page_Open();
    }
    void Main_Window_Enable(bool enabled) override
    {
        if (On_Main_Window_Enable)
            On_Main_Window_Enable(enabled);
    }
    void Countdown_Started(int32_t counter) override
    {
        if (On_Countdown_Started)
            On_Countdown_Started(counter);
    }
    void Prompt_Show(const QString &prompt) override
    {
        if (On_Prompt_Show)
            On_Prompt_Show(prompt);
    }
    void Progress_Set(int32_t value) override
    {
        if (On_Progress_Set)
            On_Progress_Set(value);
    }
    void Counter_Tick() override
    {
        if (On_Counter_Tick)
            On_Counter_Tick();
    }
};

Fake_Link_Window_Class &Fake_Link_Window();
void Fake_Link_Window_Register();
void Fake_Link_Window_Reset();
