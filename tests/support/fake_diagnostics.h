#pragma once

// The test doubles of the interfaces the lower libraries declare for the diagnostics: one nice gmock
// double per interface. Every routine does nothing and answers the neutral value unless a test gives
// it a behaviour or an expectation:
//
//     ON_CALL(Fake_Diagnostics().Diagnostics_Settings, OSC_Channel_Map_Default).WillByDefault(...);
//     EXPECT_CALL(Fake_Diagnostics().Diagnostics_Settings, OSC_Channel_Map_Default);
//
// Fakes_Register registers the doubles of the interfaces that the libraries up to link_ui declare
// (every test binary); a test binary that links the configuration library also registers those it
// declares (Fake_Diagnostics_Register_Config). Fakes_Reset checks the expectations and forgets what
// the tests gave.

#include "config/diagnostics_config_interface.h"
#include "core/diagnostics_interface.h"
#include "core_ui/diagnostics_language_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "mainwindow/diagnostics_window_interface.h"

#include <QByteArray>

#include <gmock/gmock.h>

class Mock_Diagnostics_Settings : public Diagnostics_Settings_Interface
{
public:
    MOCK_METHOD(void, OSC_Channel_Map_Default, (), (override));
    MOCK_METHOD(void, OBD_Page_Reset, (), (override));
    MOCK_METHOD(void, OBD_Settings_Load, (), (override));
    MOCK_METHOD(bool, OSC_Scale_Range, (const QString &control_name, int &min, int &max), (override));
    MOCK_METHOD(void, OBD_Settings_Save, (), (override));
    MOCK_METHOD(void, OSC_Settings_Save, (), (override));
};

class Mock_Diagnostics_UI_Actions : public Diagnostics_UI_Actions_Interface
{
public:
    MOCK_METHOD(void, OSC_Channel_Pick_Apply, (), (override));
};

class Mock_Diagnostics_Script_Steps : public Diagnostics_Script_Steps_Interface
{
public:
    MOCK_METHOD(void, OBD_Request_Announce, (), (override));
    MOCK_METHOD(void, OBD_Request_Send, (), (override));
    MOCK_METHOD(void, OBD_Answer_Read, (), (override));
    MOCK_METHOD(void, OBD_Answer_Decode, (std::span<const std::uint8_t>), (override));
    MOCK_METHOD(void, OBD_Scan_Config_Send, (), (override));
    MOCK_METHOD(void, OBD_Status_Read, (), (override));
    MOCK_METHOD(void, OBD_Status_Update, (std::span<const std::uint8_t>), (override));
    MOCK_METHOD(void, OBD_Hold_Resume, (bool resume), (override));
    MOCK_METHOD(void, OBD_Err_Clear_Defaults, (), (override));
    MOCK_METHOD(void, Inject_Detect_Result, (), (override));
    MOCK_METHOD(void, MAP_Temper_List_Fill, (), (override));
    MOCK_METHOD(bool, OBD_On_Checked, (), (override));
    MOCK_METHOD(bool, MapT_Refresh_Checked, (), (override));
};

class Mock_Diagnostics_Link_Events : public Diagnostics_Link_Events_Interface
{
public:
    MOCK_METHOD(void, OSC_Sample_Append, (), (override));
    MOCK_METHOD(void, OSC_Image_Redraw, (), (override));
    MOCK_METHOD(void, Inject_Detect_Animate, (), (override));
    MOCK_METHOD(void, OBD_Link_Changed, (bool connected), (override));
    MOCK_METHOD(void, OSC_Measure_Uncheck, (), (override));
    MOCK_METHOD(void, OSC_Measure_Enable, (bool), (override));
};

class Mock_Diagnostics_Reply_Views : public Diagnostics_Reply_Views_Interface
{
public:
    MOCK_METHOD(void, OBD_Err_Clear_Form_Fill, (), (override));
    MOCK_METHOD(void, OBD_Link_State_Show, (bool on), (override));
    MOCK_METHOD(void, OBD_Trim_Row_Setup, (bool), (override));
};

class Mock_Diagnostics_Language : public Diagnostics_Language_Interface
{
public:
    MOCK_METHOD(void, OBD_Page_Translate, (), (override));
    MOCK_METHOD(void, OSC_Image_Redraw, (), (override));
    MOCK_METHOD(void, OSC_Scale_Labels_Text, (), (override));
    MOCK_METHOD(QString, OSC_Slot_Caption_TempVap, (), (override));
    MOCK_METHOD(QString, OSC_Slot_Caption_TempGas, (), (override));
    MOCK_METHOD(QString, OSC_Slot_Caption_PressDiff, (), (override));
    MOCK_METHOD(QString, OSC_Slot_Caption_Lambda, (), (override));
    MOCK_METHOD(QString, OSC_Slot_Caption_PressColl, (), (override));
};

class Mock_Diagnostics_Fonts : public Diagnostics_Fonts_Interface
{
public:
    MOCK_METHOD((QList<std::array<QLabel *, 4>>), OSC_Scale_Label_Groups, (), (override));
    MOCK_METHOD(QList<QLabel *>, OBD_Value_Labels, (), (override));
};

class Mock_Diagnostics_Windows : public Diagnostics_Windows_Interface
{
public:
    MOCK_METHOD(void, Drive_Test_Show, (), (override));
    MOCK_METHOD(void, RxTx_Data_Show, (), (override));
    MOCK_METHOD(void, PV_Show, (), (override));
    MOCK_METHOD(void, MAP_Temper_Show, (), (override));
    MOCK_METHOD(void, OBD_Err_Counter_Show, (), (override));
};

class Mock_Diagnostics_Layout : public Diagnostics_Layout_Interface
{
public:
    MOCK_METHOD(void, OBD_Page_Refresh, (), (override));
    MOCK_METHOD(void, OBD_Types_Build, (std::uint8_t rows), (override));
};

class Mock_Diagnostics_Live : public Diagnostics_Live_Interface
{
public:
    MOCK_METHOD(void, Drive_Test_Update, (), (override));
    MOCK_METHOD(void, PV_Ratio_Update, (), (override));
    MOCK_METHOD(void, OSC_Record_Append, (), (override));
    MOCK_METHOD(std::int32_t, OSC_Slot_Value_TempVap, (), (override));
    MOCK_METHOD(std::int32_t, OSC_Slot_Value_TempGas, (), (override));
    MOCK_METHOD(std::int32_t, OSC_Slot_Value_PressDiff, (), (override));
    MOCK_METHOD(std::int32_t, OSC_Slot_Value_Lambda, (), (override));
    MOCK_METHOD(std::int32_t, OSC_Slot_Value_PressColl, (), (override));
};

class Mock_Diagnostics_Frame_Monitor : public Diagnostics_Frame_Monitor_Interface
{
public:
    MOCK_METHOD(void, RxTx_Data_Add_Line, (const QString &line), (override));
    MOCK_METHOD(void, RxTx_Eeprom_Show, (), (override));
    MOCK_METHOD(void, RxTx_Frame_Show, (RxTx_Frame_Kind kind, const QByteArray &bytes), (override));
};

class Mock_Diagnostics_Config_Page : public Diagnostics_Config_Page_Interface
{
public:
    MOCK_METHOD(void, Inject_Detect_Button, (bool down), (override));
    MOCK_METHOD(void, OBD_Controls_Enable, (bool enabled), (override));
    MOCK_METHOD(void, OBD_Settings_Form_Fill, (), (override));
    MOCK_METHOD(void, OSC_Lambda_Type_Follow, (), (override));
};

// One nice double per interface, each registered in its slot.
struct Fake_Diagnostics_Class
{
    // Checks and forgets every expectation and behaviour the tests gave.
    void Reset();

    ::testing::NiceMock<Mock_Diagnostics_Settings> Diagnostics_Settings;
    ::testing::NiceMock<Mock_Diagnostics_UI_Actions> Diagnostics_UI_Actions;
    ::testing::NiceMock<Mock_Diagnostics_Script_Steps> Diagnostics_Script_Steps;
    ::testing::NiceMock<Mock_Diagnostics_Link_Events> Diagnostics_Link_Events;
    ::testing::NiceMock<Mock_Diagnostics_Reply_Views> Diagnostics_Reply_Views;
    ::testing::NiceMock<Mock_Diagnostics_Language> Diagnostics_Language;
    ::testing::NiceMock<Mock_Diagnostics_Fonts> Diagnostics_Fonts;
    ::testing::NiceMock<Mock_Diagnostics_Windows> Diagnostics_Windows;
    ::testing::NiceMock<Mock_Diagnostics_Layout> Diagnostics_Layout;
    ::testing::NiceMock<Mock_Diagnostics_Live> Diagnostics_Live;
    ::testing::NiceMock<Mock_Diagnostics_Frame_Monitor> Diagnostics_Frame_Monitor;
    ::testing::NiceMock<Mock_Diagnostics_Config_Page> Diagnostics_Config_Page;
};

Fake_Diagnostics_Class &Fake_Diagnostics();
// Registers the doubles of the interfaces the libraries up to link_ui declare (every test binary).
void Fake_Diagnostics_Register();
// Checks and forgets what the tests gave the doubles.
void Fake_Diagnostics_Reset();

// Registers the doubles of the interfaces the configuration library declares (the test binaries that
// link it).
inline void Fake_Diagnostics_Register_Config()
{
    Fake_Diagnostics_Class &fake = Fake_Diagnostics();
    Diagnostics_Config_Page.Register(&fake.Diagnostics_Config_Page);
}
