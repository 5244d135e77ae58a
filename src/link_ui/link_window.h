#pragma once

// The windows above the link as the link sees them (the interfaces of link_window_interface.h),
// and the link's windows as the main window's handlers see them (mainwindow/link_forms_interface.h):
// the routines of the main window, the port search window and the firmware switches are called
// here, or the fallback the interface names. src/app registers the one instance in every slot at
// start-up.

#include "link/link_window_interface.h"
#include "mainwindow/link_forms_interface.h"

class TForm_Orvix;

class Link_Window_Class : public Link_Indicators_Interface,
                         public Link_Status_Line_Interface,
                         public Frame_Monitor_Interface,
                         public Reply_Window_Interface,
                         public Port_Search_Window_Interface,
                         public Reply_Displays_Interface,
                         public Script_Displays_Interface,
                         public Frame_Inputs_Interface,
                         public Config_Transfer_Window_Interface,
                         public Config_Page_Readers_Interface,
                         public Firmware_Switch_Window_Interface,
                         public Injector_Averaging_Interface,
                         public Serial_Number_Window_Interface,
                         public Fault_Check_Inputs_Interface
{
public:

    void Indicator_Set(bool transmitting) override;
    void Indicator_Timeout() override;
    void Indicator_Reset() override;
    void Connect_Label_Clear() override;
    void Info_Line_Update() override;
    void Status_Receive_Begin() override;
    void Status_Receive_End() override;
    void Indicator_Letter(QChar letter) override;
    void Indicator_Ready() override;
    void Wait_Countdown() override;
    void Fault_Show(int code, int sum, int last, int expected, int received) override;
    void Monitor_Tx(const QByteArray &bytes) override;
    void Monitor_Rx(const QByteArray &bytes) override;
    void Monitor_Rx_Error(const QByteArray &bytes) override;
    void Sound_Timer(bool on) override;
    void Status_Line_Restart() override;
    void Main_Window_Close() override;
    void Reply_Gauges() override;
    bool OSC_Begin_Down() override;
    bool TAB_Panel_Visible() override;
    bool Inject_Detect_Animating() override;
    void Port_Window_Show() override;
    void Port_Window_Close() override;
    void Port_Window_Refresh() override;
    void Menu_Connect_Build() override;
    void Menu_Connect_Check() override;
    void Menu_Connect_Auto_Check(bool on) override;
    void Menu_Connect_Enable(bool on) override;
    void Select_Port_Button_Show() override;
    void Port_Opening() override;
    void IND_Add_Message(const QString &text, Color_Item_Id colour_item) override;
    void IND_Remove_Message(const QString &text) override;
    void IND_Clear_Messages() override;
    bool Open_Injector_Check() override;
    bool ADJ_Running() override;
    void ACB_Wait_Restart() override;
    void ACB_Message_Show(const QString &prompt) override;
    void DATA_Avg_Clear_Gas() override;
    void DATA_Avg_Clear_Petrol() override;
    void DATA_Avg_Stop() override;
    void DATA_IRC_Apply() override;
    void Car_ID_Check_Controls() override;
    void PSW_Show() override;
    void PSW_Show_Owner() override;
    void PSW_Remember() override;
    void NUM_Block_Received() override;
    void NUM_Show() override;
    void Menu_Number_Visible() override;
    void CLB_Idle_Run_Check() override;
    void CLB_Diagram_Reset() override;
    void OBD_Err_Counter_Show() override;
    void Param_Controls_Enable_Only(int id) override;
    void Param_Controls_Enable(int id, bool enabled) override;
    void Param_Controls_Enable_All() override;
    bool CFG_Group_Open() override;
    bool Main_Window_Enabled() override;
    bool Controller_Locked() override;
    void Car_File_Status_Show() override;
    void RPM_Table_Size(quint8 &columns, quint8 &rows) override;
    QString PSW_Password() override;
    QString PSW_Owner_Record() override;
    bool Service_Block_Available() override;
    Direct_Control_State Direct_Control() override;
    int RPM_Source_Kind() override;
    bool MAP_Type_Is_First() override;
    void Enable_Season_Auto(bool flag) override;
    void Cylinders_Set(qint32 count) override;
    bool TVapGP_Label_Enabled() override;
    bool Idle_RPM_Box_Enabled() override;
    void Features_Applied(const FW_Feature_Switches &switches) override;
    void About_Firmware_Enable(bool on) override;
    void Design_Reload() override;
    void Injector_Panels_Free() override;
    void Update_Message(MSG_Kinds kind) override;
    void Download_Page_Open() override;
    void Main_Window_Enable(bool enabled) override;
    void Countdown_Started(int32_t counter) override;
    void Prompt_Show(const QString &prompt) override;
    void Progress_Set(int32_t value) override;
    void Counter_Tick() override;
};

// The implementation of the window interfaces that src/app registers at start-up.
Link_Window_Class &Link_Window_Implementation();
// Registers the one window object in every slot through which the link and the main window reach it.
void Link_Window_Register_All();

// Makes `form` the main window of the implementation and connects its connection changes
// (Link_Connected_Windows, Link_Disconnected_Windows) to Link_Connection(); once per window.
void Link_Window_Attach(TForm_Orvix *form);
