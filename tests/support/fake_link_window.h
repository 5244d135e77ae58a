#pragma once

// The test doubles of the windows above the link (the interfaces of link/link_window_interface.h)
// and of the link's windows below the main window's handlers (mainwindow/link_forms_interface.h):
// one gmock double per interface, all nice. Every routine does what the program does while its
// window does not exist (nothing, the neutral answer, or the fallback its interface comment names)
// unless a test gives it a behaviour or an expectation:
//
//     ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault(Return(true));
//     EXPECT_CALL(Fake_Link_Window().Reply_Displays, PSW_Show);
//
// Fakes_Register registers the link's in every test binary (Fake_Link_Forms_Register the main
// window's); Fakes_Reset checks the expectations and starts again from the fallbacks.

#include "link/ident.h" // FW_Feature_Switches, which the firmware switch window is given
#include "link/link_window_interface.h"
#include "mainwindow/link_forms_interface.h"

#include <gmock/gmock.h>

class Mock_Link_Indicators : public Link_Indicators_Interface
{
public:
    MOCK_METHOD(void, Indicator_Set, (bool transmitting), (override));
    MOCK_METHOD(void, Indicator_Timeout, (), (override));
    MOCK_METHOD(void, Indicator_Reset, (), (override));
    MOCK_METHOD(void, Connect_Label_Clear, (), (override));
    MOCK_METHOD(void, Indicator_Letter, (QChar letter), (override));
    MOCK_METHOD(void, Indicator_Ready, (), (override));
    MOCK_METHOD(void, Wait_Countdown, (), (override));
    MOCK_METHOD(void, Info_Line_Update, (), (override));
    MOCK_METHOD(void, Status_Receive_Begin, (), (override));
    MOCK_METHOD(void, Status_Receive_End, (), (override));
};

class Mock_Link_Status_Line : public Link_Status_Line_Interface
{
public:
    MOCK_METHOD(void, IND_Add_Message, (const QString &text, Color_Item_Id colour_item), (override));
    MOCK_METHOD(void, IND_Remove_Message, (const QString &text), (override));
    MOCK_METHOD(void, IND_Clear_Messages, (), (override));
    MOCK_METHOD(void, Status_Line_Restart, (), (override));
    MOCK_METHOD(void, Sound_Timer, (bool on), (override));
};

class Mock_Frame_Monitor : public Frame_Monitor_Interface
{
public:
    MOCK_METHOD(void, Fault_Show, (int code, int sum, int last, int expected, int received), (override));
    MOCK_METHOD(void, Monitor_Tx, (const QByteArray &bytes), (override));
    MOCK_METHOD(void, Monitor_Rx, (const QByteArray &bytes), (override));
    MOCK_METHOD(void, Monitor_Rx_Error, (const QByteArray &bytes), (override));
};

class Mock_Reply_Window : public Reply_Window_Interface
{
public:
    MOCK_METHOD(void, Reply_Gauges, (), (override));
    MOCK_METHOD(bool, OSC_Begin_Down, (), (override));
    MOCK_METHOD(bool, TAB_Panel_Visible, (), (override));
    MOCK_METHOD(bool, Inject_Detect_Animating, (), (override));
    MOCK_METHOD(void, Main_Window_Close, (), (override));
};

class Mock_Port_Search_Window : public Port_Search_Window_Interface
{
public:
    MOCK_METHOD(void, Port_Window_Show, (), (override));
    MOCK_METHOD(void, Port_Window_Close, (), (override));
    MOCK_METHOD(void, Port_Window_Refresh, (), (override));
    MOCK_METHOD(void, Menu_Connect_Build, (), (override));
    MOCK_METHOD(void, Menu_Connect_Check, (), (override));
    MOCK_METHOD(void, Menu_Connect_Auto_Check, (bool on), (override));
    MOCK_METHOD(void, Menu_Connect_Enable, (bool on), (override));
    MOCK_METHOD(void, Select_Port_Button_Show, (), (override));
    MOCK_METHOD(void, Port_Opening, (), (override));
};

class Mock_Reply_Displays : public Reply_Displays_Interface
{
public:
    MOCK_METHOD(void, Car_ID_Check_Controls, (), (override));
    MOCK_METHOD(void, PSW_Show, (), (override));
    MOCK_METHOD(void, PSW_Show_Owner, (), (override));
    MOCK_METHOD(void, PSW_Remember, (), (override));
    MOCK_METHOD(void, NUM_Block_Received, (), (override));
    MOCK_METHOD(void, Menu_Number_Visible, (), (override));
    MOCK_METHOD(void, CLB_Idle_Run_Check, (), (override));
    MOCK_METHOD(void, CLB_Diagram_Reset, (), (override));
    MOCK_METHOD(void, OBD_Err_Counter_Show, (), (override));
};

class Mock_Script_Displays : public Script_Displays_Interface
{
public:
    MOCK_METHOD(void, Countdown_Started, (int32_t counter), (override));
    MOCK_METHOD(void, Prompt_Show, (const QString &prompt), (override));
    MOCK_METHOD(void, Progress_Set, (int32_t value), (override));
    MOCK_METHOD(void, Counter_Tick, (), (override));
    MOCK_METHOD(bool, ADJ_Running, (), (override));
    MOCK_METHOD(void, ACB_Wait_Restart, (), (override));
    MOCK_METHOD(void, ACB_Message_Show, (const QString &prompt), (override));
};

class Mock_Frame_Inputs : public Frame_Inputs_Interface
{
public:
    MOCK_METHOD(void, RPM_Table_Size, (quint8 &columns, quint8 &rows), (override));
    MOCK_METHOD(QString, PSW_Password, (), (override));
    MOCK_METHOD(QString, PSW_Owner_Record, (), (override));
    MOCK_METHOD(bool, Service_Block_Available, (), (override));
    MOCK_METHOD(Direct_Control_State, Direct_Control, (), (override));
};

class Mock_Config_Transfer_Window : public Config_Transfer_Window_Interface
{
public:
    MOCK_METHOD(void, Param_Controls_Enable_Only, (int id), (override));
    MOCK_METHOD(void, Param_Controls_Enable, (int id, bool enabled), (override));
    MOCK_METHOD(void, Param_Controls_Enable_All, (), (override));
    MOCK_METHOD(bool, CFG_Group_Open, (), (override));
    MOCK_METHOD(bool, Main_Window_Enabled, (), (override));
    MOCK_METHOD(bool, Controller_Locked, (), (override));
    MOCK_METHOD(void, Car_File_Status_Show, (), (override));
};

class Mock_Config_Page_Readers : public Config_Page_Readers_Interface
{
public:
    MOCK_METHOD(int, RPM_Source_Kind, (), (override));
    MOCK_METHOD(bool, MAP_Type_Is_First, (), (override));
    MOCK_METHOD(void, Enable_Season_Auto, (bool flag), (override));
    MOCK_METHOD(void, Cylinders_Set, (qint32 count), (override));
    MOCK_METHOD(bool, TVapGP_Label_Enabled, (), (override));
    MOCK_METHOD(bool, Idle_RPM_Box_Enabled, (), (override));
};

class Mock_Firmware_Switch_Window : public Firmware_Switch_Window_Interface
{
public:
    MOCK_METHOD(void, Features_Applied, (const FW_Feature_Switches &switches), (override));
    MOCK_METHOD(void, About_Firmware_Enable, (bool on), (override));
    MOCK_METHOD(void, Design_Reload, (), (override));
    MOCK_METHOD(void, Injector_Panels_Free, (), (override));
    MOCK_METHOD(void, Update_Message, (MSG_Kinds kind), (override));
    MOCK_METHOD(void, Download_Page_Open, (), (override));
    MOCK_METHOD(void, Main_Window_Enable, (bool enabled), (override));
};

class Mock_Injector_Averaging : public Injector_Averaging_Interface
{
public:
    MOCK_METHOD(void, DATA_Avg_Clear_Gas, (), (override));
    MOCK_METHOD(void, DATA_Avg_Clear_Petrol, (), (override));
    MOCK_METHOD(void, DATA_Avg_Stop, (), (override));
    MOCK_METHOD(void, DATA_IRC_Apply, (), (override));
};

class Mock_Serial_Number_Window : public Serial_Number_Window_Interface
{
public:
    MOCK_METHOD(void, NUM_Show, (), (override));
};

class Mock_Fault_Check_Inputs : public Fault_Check_Inputs_Interface
{
public:
    MOCK_METHOD(bool, Open_Injector_Check, (), (override));
};

// One nice double per interface, each registered in its slot.
struct Fake_Link_Window_Class
{
    Fake_Link_Window_Class() { Defaults(); }
    // The fallbacks the interfaces name for a window that does not exist.
    void Defaults();
    // Checks and forgets every expectation and behaviour the tests gave, then sets the fallbacks.
    void Reset();

    ::testing::NiceMock<Mock_Link_Indicators> Link_Indicators;
    ::testing::NiceMock<Mock_Link_Status_Line> Link_Status_Line;
    ::testing::NiceMock<Mock_Frame_Monitor> Frame_Monitor;
    ::testing::NiceMock<Mock_Reply_Window> Reply_Window;
    ::testing::NiceMock<Mock_Port_Search_Window> Port_Search_Window;
    ::testing::NiceMock<Mock_Reply_Displays> Reply_Displays;
    ::testing::NiceMock<Mock_Script_Displays> Script_Displays;
    ::testing::NiceMock<Mock_Frame_Inputs> Frame_Inputs;
    ::testing::NiceMock<Mock_Config_Transfer_Window> Config_Transfer_Window;
    ::testing::NiceMock<Mock_Config_Page_Readers> Config_Page_Readers;
    ::testing::NiceMock<Mock_Firmware_Switch_Window> Firmware_Switch_Window;
    ::testing::NiceMock<Mock_Injector_Averaging> Injector_Averaging;
    ::testing::NiceMock<Mock_Serial_Number_Window> Serial_Number_Window;
    ::testing::NiceMock<Mock_Fault_Check_Inputs> Fault_Check_Inputs;
};

Fake_Link_Window_Class &Fake_Link_Window();
// Registers the doubles of the link's window interfaces (every test binary).
void Fake_Link_Window_Register();
void Fake_Link_Window_Reset();

// Registers the doubles of the main window's interfaces on link_ui: for the test binaries that link
// the main window's library and not link_ui's implementation.
inline void Fake_Link_Forms_Register()
{
    Fake_Link_Window_Class &fake = Fake_Link_Window();
    Injector_Averaging.Register(&fake.Injector_Averaging);
    Serial_Number_Window.Register(&fake.Serial_Number_Window);
    Fault_Check_Inputs.Register(&fake.Fault_Check_Inputs);
}
