/*
 * Lets the libraries below the configuration editor run in tests without its forms and dialogs.
 * Their calls go through interface slots to gmock doubles, which tests reach through
 * Config_Fakes() to script answers or count calls. The doubles keep no configuration and are not
 * linked to each other: a set call does not change what a matching get call answers. Behaviours
 * last until Config_Fakes_Reset, so one that captures a test's locals must be cleared before later
 * code can call it.
 */
#pragma once

// Test doubles of the configuration editor as the lower libraries see it: gmock mocks of its
// interfaces. Every routine does nothing and answers the neutral value unless a test says otherwise:
//
//     ON_CALL(Config_Fakes().Config_Hooks, CFG_Save).WillByDefault([&] { ++saves; });
//
// Fakes_Register registers them with the other subsystems' fakes; Fakes_Reset clears what tests
// told them.

#include "core/config_answers_interface.h"
#include "core/config_texts_interface.h"
#include "link/config_hooks_interface.h"
#include "link/gas_button_column_interface.h"
#include "link/identification_views_interface.h"
#include "link/lambda_trace_views_interface.h"
#include "link/temp_table_check_interface.h"
#include "link_ui/live_config_views_interface.h"
#include "mainwindow/config_commands_interface.h"
#include "mainwindow/config_indicators_interface.h"
#include "mainwindow/interactive_view_config_interface.h"

#include <QString>

#include <gmock/gmock.h>

#include <cstdint>

class Mock_Config_Answers : public Config_Answers_Interface
{
public:
    MOCK_METHOD(void, CFG_Reset_Defaults, (), (override));
    // A transmit sends nothing. The code can be captured or matched, which is how a test tells one
    // request from another.
    MOCK_METHOD(void, CFG_Transmit, (int code), (override));
};

// No list is built and no text set, so code that reads those controls afterwards finds them as the
// test left them.
class Mock_Config_Texts : public Config_Texts_Interface
{
public:
    MOCK_METHOD(void, CFG_Navigator_Hints, (), (override));
    MOCK_METHOD(void, CFG_Variant_Preheating_Label, (), (override));
    MOCK_METHOD(void, RPM_Source_List_Build, (), (override));
    MOCK_METHOD(void, RPM_Source_Ranges_Apply, (), (override));
    MOCK_METHOD(void, YW_Functions_Build, (), (override));
};

// Saving and applying are only recorded. CFG_Save, CFG_Save_Waited and CFG_Save_Waiting_End are
// independent here: none leads to another, so a test of a waited save makes the follow-up call
// itself.
class Mock_Config_Hooks : public Config_Hooks_Interface
{
public:
    MOCK_METHOD(void, CFG_Apply, (), (override));
    MOCK_METHOD(void, CFG_Save, (), (override));
    MOCK_METHOD(void, CFG_Save_Waited, (), (override));
    MOCK_METHOD(void, CFG_Save_Waiting_End, (bool), (override));
    MOCK_METHOD(void, CFG_To_Controls, (), (override));
    // Answers false until told otherwise, so the branch for a changed number needs a behaviour
    // that returns true.
    MOCK_METHOD(bool, CFG_Number_Changed, (), (override));
    MOCK_METHOD(void, CFG_Car_ID_New, (), (override));
    MOCK_METHOD(void, CFG_Car_Owner_Read, (const QString &), (override));
    MOCK_METHOD(void, Car_Data_To_Controls, (), (override));
    MOCK_METHOD(void, TS_Form_Fill, (), (override));
    MOCK_METHOD(void, CFG_LS_Type_Apply, (), (override));
    MOCK_METHOD(void, CFG_Group_Close, (), (override));
};

// Both checks answer false by default and look at no file. A test whose code should go on after a
// successful check must return true, for a single sensor by matching its number.
class Mock_Temp_Table_Check : public Temp_Table_Check_Interface
{
public:
    MOCK_METHOD(bool, TMP_Table_Files_Check_All, (), (override));
    MOCK_METHOD(bool, TMP_Table_File_Check, (int sensor), (override));
};

class Mock_Identification_Views : public Identification_Views_Interface
{
public:
    MOCK_METHOD(void, CFG_Variant_Apply, (), (override));
    MOCK_METHOD(void, CNP_Close, (), (override));
    MOCK_METHOD(void, GLS_Types_Build, (), (override));
    MOCK_METHOD(void, MAP_Types_Build_For_Model, (), (override));
    // The colour is the one thing to check, since nothing is drawn.
    MOCK_METHOD(void, PI_Polarity_Pos_Draw, (TColor), (override));
};

class Mock_Lambda_Trace_Views : public Lambda_Trace_Views_Interface
{
public:
    MOCK_METHOD(void, LS_Trace_Add, (), (override));
    MOCK_METHOD(void, LS_Trace_Draw, (), (override));
    MOCK_METHOD(void, LS_F1_Trace_Add, (), (override));
    MOCK_METHOD(void, LS_F1_Trace_Draw, (), (override));
    MOCK_METHOD(void, LS_F1_Trace_Reset, (), (override));
};

// The buttons have no state behind them: after Cylinder_Gas_Button_Set(2, true),
// Cylinder_Gas_Button_Down(2) still answers false, and so does Gas_Buttons_Any_Down. A test that
// needs them to agree keeps an array and has the set, clear and query methods share it.
class Mock_Gas_Button_Column : public Gas_Button_Column_Interface
{
public:
    MOCK_METHOD(bool, Gas_Buttons_State_Get, (int cylinder), (override));
    MOCK_METHOD(void, Gas_Buttons_State_Clear, (), (override));
    MOCK_METHOD(void, Gas_Buttons_Enable, (bool), (override));
    MOCK_METHOD(bool, Cylinder_Gas_Button_Down, (int cylinder), (override));
    MOCK_METHOD(void, Cylinder_Gas_Button_Set, (int cylinder, bool down), (override));
    MOCK_METHOD(bool, Cylinder_Gas_Button_Enabled, (int cylinder), (override));
    MOCK_METHOD(void, Gas_Button_Master_Click, (), (override));
    MOCK_METHOD(bool, Gas_Buttons_Any_Down, (), (override));
    MOCK_METHOD(void, Gas_Buttons_Commit, (), (override));
    MOCK_METHOD(void, Gas_Buttons_Set_Down, (bool), (override));
    MOCK_METHOD(void, Gas_Buttons_Visibility_Refresh, (), (override));
    MOCK_METHOD(void, Gas_Cylinder_Controls_Follow, (), (override));
};

class Mock_Config_Commands : public Config_Commands_Interface
{
public:
    MOCK_METHOD(void, CFG_Page_Show, (std::int16_t), (override));
    // Opens no dialog, so a test does not stop to wait for a user; the same holds for
    // CFG_Save_Dialog.
    MOCK_METHOD(void, CFG_Open_Dialog, (), (override));
    MOCK_METHOD(void, CFG_Save_Dialog, (), (override));
    MOCK_METHOD(bool, CFG_Edit_Focused, (), (override));
    MOCK_METHOD(void, CFG_Log_Update, (), (override));
    MOCK_METHOD(void, TS_Show, (), (override));
    MOCK_METHOD(void, GLS_Show, (), (override));
    MOCK_METHOD(void, Menu_File_Prn_ManualClick, (), (override));
    MOCK_METHOD(void, Inject_Set_Panel_Build, (), (override));
    MOCK_METHOD(void, Button_GEN_IDClick, (), (override));
};

class Mock_Config_Indicators : public Config_Indicators_Interface
{
public:
    MOCK_METHOD(void, CFG_Defaults_Highlight, (), (override));
    MOCK_METHOD(void, CFG_Group_Show, (std::uint8_t), (override));
    MOCK_METHOD(void, Injector_Widgets_Recolor, (), (override));
    MOCK_METHOD(void, Injector_Picture_Show, (), (override));
    // By default the answer is false and lo and hi keep the caller's values. To give a range, set
    // both and return true, for example with SetArgReferee<1> and SetArgReferee<2>; argument 0 is
    // the type.
    MOCK_METHOD(bool, Injector_Type_RPM_Range, (int type, std::int32_t &lo, std::int32_t &hi), (override));
    MOCK_METHOD(void, CNP_Show_Level_Mode, (bool), (override));
    MOCK_METHOD(void, CNP_Show_Level_Start, (), (override));
    MOCK_METHOD(void, GLS_Controls_Fill, (), (override));
    // Seven flags in a row are easy to misplace in an expectation: red comes first, then g1 to g5,
    // and yellow last.
    MOCK_METHOD(void, GLS_Leds_Set, (bool red, bool g1, bool g2, bool g3, bool g4, bool g5, bool yellow), (override));
    MOCK_METHOD(void, GLS_Leds_Cache_Clear, (), (override));
};

class Mock_Interactive_View_Config : public Interactive_View_Config_Interface
{
public:
    MOCK_METHOD(void, ComboBox_CFG_GI_TypeChange, (), (override));
    MOCK_METHOD(void, ComboBox_CFG_LS_TypeChange, (), (override));
    MOCK_METHOD(void, ComboBox_CFG_GLS_TypeChange, (), (override));
    MOCK_METHOD(void, RadioButton_CFG_GI_LPGClick, (), (override));
    MOCK_METHOD(void, RadioButton_CFG_GI_CNGClick, (), (override));
    // Answers 0 and selects nothing, so MAP_Type_Shown stays empty afterwards unless a test links
    // the two.
    MOCK_METHOD(int, MAP_Type_Select, (const QString &name), (override));
    MOCK_METHOD(QString, MAP_Type_Shown, (), (override));
    MOCK_METHOD(QString, RPM_Divider_Shown, (), (override));
    MOCK_METHOD(void, RPM_Divider_Select, (const QString &entry), (override));
    // The field is a pointer to a QString member of Config_Class, and gmock compares it by
    // equality. A behaviour can thus answer for one field and leave the others with the empty
    // default.
    MOCK_METHOD(QString, Field_List_Text, (QString Config_Class::*field), (override));
    MOCK_METHOD(bool, Field_List_Show, (QString Config_Class::*field, const QString &entry), (override));
    // Build creates nothing and Free releases nothing. Pairing is not checked either, so a test
    // that cares expects both calls in sequence.
    MOCK_METHOD(void, F1_Gas_Injectors_Build, (), (override));
    MOCK_METHOD(void, F1_Gas_Injectors_Free, (), (override));
    MOCK_METHOD(void, F1_Petrol_Injectors_Build, (), (override));
    MOCK_METHOD(void, F1_Petrol_Injectors_Free, (), (override));
};

class Mock_Live_Config_Views : public Live_Config_Views_Interface
{
public:
    MOCK_METHOD(void, CFG_Group_Live_RPM_Show, (), (override));
    MOCK_METHOD(void, Config_Live_Show, (), (override));
    MOCK_METHOD(void, CNP_Live_Show, (), (override));
    MOCK_METHOD(void, GLS_Calibration_Step, (), (override));
    MOCK_METHOD(void, Injector_Gauges_Update, (bool alarm), (override));
    MOCK_METHOD(void, GLS_Leds_Refresh, (), (override));
    MOCK_METHOD(void, GLS_Voltage_Marker_Draw, (int full_scale), (override));
    MOCK_METHOD(void, Injector_Timing_Bars_Update, (), (override));
    // Text given to IRC_Label_Set_Text does not come back here. Row comes before cylinder in both
    // methods, and as both are int, swapped arguments compile.
    MOCK_METHOD(QString, IRC_Label_Text, (int row, int cylinder), (override));
    MOCK_METHOD(void, IRC_Label_Set_Text, (int row, int cylinder, const QString &), (override));
    MOCK_METHOD(void, IRC_Labels_Transparent, (), (override));
    MOCK_METHOD(void, Injector_Panels_Rebuild, (), (override));
    MOCK_METHOD(void, Injector_Panels_Free, (), (override));
    MOCK_METHOD(void, CFG_Enable_Season_Auto, (bool), (override));
    MOCK_METHOD(void, CFG_Cylinders_Changed, (), (override));
    MOCK_METHOD(void, CFG_Features_Apply, (), (override));
};

// The members carry the names of the slots they are registered in. NiceMock silences calls without
// an expectation; it does not excuse calls that miss an existing one.
struct Fake_Config_Editor
{
    testing::NiceMock<Mock_Config_Answers> Config_Answers;
    testing::NiceMock<Mock_Config_Texts> Config_Texts;
    testing::NiceMock<Mock_Config_Hooks> Config_Hooks;
    testing::NiceMock<Mock_Temp_Table_Check> Temp_Table_Check;
    testing::NiceMock<Mock_Identification_Views> Identification_Views;
    testing::NiceMock<Mock_Lambda_Trace_Views> Lambda_Trace_Views;
    testing::NiceMock<Mock_Gas_Button_Column> Gas_Button_Column;
    testing::NiceMock<Mock_Config_Commands> Config_Commands;
    testing::NiceMock<Mock_Config_Indicators> Config_Indicators;
    testing::NiceMock<Mock_Interactive_View_Config> Interactive_View_Config;
    testing::NiceMock<Mock_Live_Config_Views> Live_Config_Views;
};

// Tests attach behaviours to this object directly. Config_Fakes_Register must have run before the
// libraries' calls can reach it.
Fake_Config_Editor &Config_Fakes();
// Registers the fakes in the configuration editor's slots.
void Config_Fakes_Register();
// Forgets what tests told the fakes.
void Config_Fakes_Reset();
