/*
 * Lets a test stand in for the calibration code: a library calls through an interface slot, the
 * call lands in a gmock double, and the double runs what the test attached. The doubles live in
 * one shared object, so an attached behaviour stays in force for later tests until a reset. The
 * order is register, attach, run the code under test, reset. The reset must come before a variable
 * that a behaviour captured by reference is used after its end. The doubles hold no calibration
 * state, so a setter on one changes no answer of another.
 */
#pragma once

// The test doubles of the interfaces the lower libraries declare for the calibration: one nice gmock
// double per interface. Every routine does nothing and answers the neutral value unless a test gives
// it a behaviour or an expectation:
//
//     ON_CALL(Fake_Calibration().Calibration_Settings, ACB_Type_List_Build).WillByDefault(...);
//     EXPECT_CALL(Fake_Calibration().Calibration_Settings, ACB_Type_List_Build);
//
// Fakes_Register registers the doubles of the interfaces that the libraries up to link_ui declare
// (every test binary); a test binary that links the configuration library also registers those it
// declares (Fake_Calibration_Register_Config). Fakes_Reset checks the expectations and forgets what
// the tests gave.

#include "config/calibration_car_file_interface.h"
#include "core/calibration_interface.h"
#include "core_ui/calibration_language_interface.h"
#include "link/calibration_link_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "mainwindow/calibration_window_interface.h"

#include <gmock/gmock.h>

// The save routines store nothing and the load routine changes nothing. A test that needs a round
// trip gives both a behaviour over one variable of its own. The override on each method makes the
// build fail when an interface signature changes and its double does not.
class Mock_Calibration_Settings : public Calibration_Settings_Interface
{
public:
    MOCK_METHOD(void, ACB_Type_List_Build, (), (override));
    MOCK_METHOD(void, CLB_Legend_Create, (), (override));
    MOCK_METHOD(void, ADJ_Settings_Load, (), (override));
    MOCK_METHOD(void, ACB_Settings_Save, (), (override));
    MOCK_METHOD(void, ADJ_Settings_Save, (), (override));
};

// A call seen here proves that an answer was passed on, not that it took effect: after ACB_Begin
// the run state double still answers false from ACB_Begin_Down.
class Mock_Calibration_Prompt_Answers : public Calibration_Prompt_Answers_Interface
{
public:
    MOCK_METHOD(void, ACB_Begin, (), (override));
    MOCK_METHOD(void, ADJ_Begin, (), (override));
    MOCK_METHOD(void, ACB_Monitor_Close, (), (override));
    MOCK_METHOD(void, CLB_Default_Diagram, (), (override));
    MOCK_METHOD(void, TAB_Default, (), (override));
    MOCK_METHOD(void, TAB_Color, (), (override));
    MOCK_METHOD(void, ADJ_Factors_Reset, (), (override));
};

// These calls return nothing, so a test learns of them by an expectation or a counting behaviour.
// Without either, NiceMock lets them pass without a warning.
class Mock_Calibration_UI_Actions : public Calibration_UI_Actions_Interface
{
public:
    MOCK_METHOD(void, ACB_Settings_Apply, (), (override));
    MOCK_METHOD(void, Dashboard_Show, (), (override));
    MOCK_METHOD(void, RPM_Reference_Colour_Remember, (), (override));
};

// Both questions answer false until a test says otherwise. Mock_Calibration_Language has an
// ACB_Begin_Down of its own, so a test whose code asks through both interfaces must set both, or
// the two answers disagree.
class Mock_Calibration_Run_State : public Calibration_Run_State_Interface
{
public:
    MOCK_METHOD(bool, ACB_Begin_Down, (), (override));
    MOCK_METHOD(bool, RPM_Start_Down, (), (override));
};

// With no arguments and no results, the number and order of calls are what a test can check. To
// prove that ACB_Load_Sample_Reset comes before ACB_Load_Sample_Add, both expectations must stand
// under one InSequence; without it gmock accepts either order.
class Mock_Calibration_Script_Words : public Calibration_Script_Words_Interface
{
public:
    MOCK_METHOD(void, TAB_Received, (), (override));
    MOCK_METHOD(void, FAC_Curves_Default, (), (override));
    MOCK_METHOD(void, CLB_Map_Copy_In, (), (override));
    MOCK_METHOD(void, CLB_Map_Keep, (), (override));
    MOCK_METHOD(void, ACB_Load_Sample_Reset, (), (override));
    MOCK_METHOD(void, ACB_Load_Sample_Add, (), (override));
    MOCK_METHOD(void, ACB_Load_Sample_Store, (), (override));
    MOCK_METHOD(void, ACB_Innov_Reset, (), (override));
    MOCK_METHOD(void, ACB_Innov_Support_Sample, (), (override));
    MOCK_METHOD(void, ACB_Innov_Petrol_Sample, (), (override));
    MOCK_METHOD(void, ACB_Innov_Compare_Sample, (), (override));
    MOCK_METHOD(void, ACB_Innov_Stage_Init, (), (override));
    MOCK_METHOD(void, ACB_Innov_Gas_On, (), (override));
    MOCK_METHOD(void, ACB_Innov_Offset_Step, (), (override));
    MOCK_METHOD(void, ACB_Innov_Calc, (), (override));
    MOCK_METHOD(void, ACB_Innov_Finish, (), (override));
    MOCK_METHOD(void, ACB_Innov_Vacuum_Resume, (), (override));
    MOCK_METHOD(void, ACB_Group_First_Gas, (), (override));
    MOCK_METHOD(void, ADJ_Step_Clear_Factors, (), (override));
    MOCK_METHOD(void, ADJ_Step_Loop_Count, (), (override));
    MOCK_METHOD(void, ADJ_Step_Group_All, (), (override));
    MOCK_METHOD(void, ADJ_Step_Control_Clear, (), (override));
    MOCK_METHOD(void, ADJ_Step_Control_Set, (), (override));
    MOCK_METHOD(void, ADJ_Step_Cylinder, (), (override));
    MOCK_METHOD(void, ADJ_Step_Factors, (), (override));
    MOCK_METHOD(void, ADJ_Step_Completion, (), (override));
    MOCK_METHOD(void, ADJ_Finish, (), (override));
    // On and off are separate methods, so an expectation on one says nothing about the other. A
    // test that must rule out the opposite mark adds Times(0) for it.
    MOCK_METHOD(void, ADJ_Mark_Gas_On, (), (override));
    MOCK_METHOD(void, ADJ_Mark_Gas_Off, (), (override));
    MOCK_METHOD(void, ADJ_Mark_Petrol_On, (), (override));
    MOCK_METHOD(void, ADJ_Mark_Petrol_Off, (), (override));
    MOCK_METHOD(void, ADJ_Marks_Clear, (), (override));
    MOCK_METHOD(void, ADJ_Progress, (), (override));
};

// The conditions answer false by default. For a loop that should go round once more, use
// WillOnce(Return(true)) followed by WillRepeatedly(Return(false)): the first question gets true
// and later ones false. A plain Return(true) for good can keep a loop that waits for false from
// ending.
class Mock_Calibration_Script_Conditions : public Calibration_Script_Conditions_Interface
{
public:
    MOCK_METHOD(bool, TAB_Transmit_Next, (), (override));
    MOCK_METHOD(bool, ACB_Innov_Converged, (), (override));
    MOCK_METHOD(bool, ACB_Innov_Next_Stage, (), (override));
    MOCK_METHOD(bool, ACB_Innov_Petrol_Seen, (), (override));
    MOCK_METHOD(bool, ACB_Innov_Vacuum_Ok, (), (override));
    MOCK_METHOD(bool, ACB_Group_Next, (), (override));
    MOCK_METHOD(bool, ADJ_Cylinder_Sample, (), (override));
    MOCK_METHOD(bool, ADJ_Loop_Active, (), (override));
    MOCK_METHOD(bool, FAC_Diagram_Active, (), (override));
};

// The builders add no steps. Code that goes on to use the script finds what was there before the
// call, so a test that needs steps must add them in the behaviour it gives.
class Mock_Calibration_Script_Builders : public Calibration_Script_Builders_Interface
{
public:
    MOCK_METHOD(void, ACB_Innov_Script, (), (override));
    MOCK_METHOD(void, ACB_Innov_Script_End, (), (override));
    MOCK_METHOD(void, ADJ_Script_Consumption, (), (override));
    MOCK_METHOD(void, ADJ_Script_End, (), (override));
    MOCK_METHOD(void, ADJ_Script_Stand, (), (override));
    MOCK_METHOD(void, ADJ_Script_Stand_End, (), (override));
    // Answers an empty string by default. An expectation on ACB_Prompt_Text(3) makes a call with 4
    // a failure, even on a nice double: niceness covers methods without any expectation. Write the
    // method without arguments to accept any number.
    MOCK_METHOD(QString, ACB_Prompt_Text, (int number), (override));
};

// ADJ_Start_Stop belongs to this double, while ADJ_Stop and ACB_Start_Stop belong to
// Mock_Calibration_Live_Actions. An expectation set on the wrong double is never met, even when
// the code makes the right call.
class Mock_Calibration_Link_Events : public Calibration_Link_Events_Interface
{
public:
    MOCK_METHOD(void, ACB_Innov_Trace_Add, (), (override));
    MOCK_METHOD(void, ACB_Innov_Trace_Draw, (), (override));
    MOCK_METHOD(void, ACB_Reply_Tick, (), (override));
    MOCK_METHOD(void, ADJ_Reply_Tick, (), (override));
    MOCK_METHOD(void, RPM_Diagnostics_Reply, (), (override));
    MOCK_METHOD(void, TAB_Reply_Refresh, (), (override));
    MOCK_METHOD(void, ADJ_Start_Stop, (), (override));
    MOCK_METHOD(void, RPM_Div_Close, (), (override));
    MOCK_METHOD(void, Runs_Link_Lost, (), (override));
};

class Mock_Calibration_Reply_Views : public Calibration_Reply_Views_Interface
{
public:
    // The default answer is 0, not a negative number. A test for the case without a point has to
    // give the answer its caller expects for that.
    MOCK_METHOD(int, CLB_Nearest_Point, (), (override));
    MOCK_METHOD(void, CLB_Diagram_Draw, (), (override));
    MOCK_METHOD(void, CLB_Map_Received, (), (override));
    MOCK_METHOD(void, Inject_Factor_Show, (), (override));
    MOCK_METHOD(void, TAB_Size_Set, (), (override));
    MOCK_METHOD(void, FAC_Diagram_Draw, (), (override));
    MOCK_METHOD(void, TAB_Trail_Clear, (), (override));
    // The flag has no name, but it can still be matched: DIC_Counters_Show(true) and
    // DIC_Counters_Show(false) can carry separate expectations.
    MOCK_METHOD(void, DIC_Counters_Show, (bool), (override));
    MOCK_METHOD(void, ADJ_Script_List_Build, (), (override));
    MOCK_METHOD(void, FAC_View_Switch, (), (override));
};

class Mock_Calibration_Frame_Inputs : public Calibration_Frame_Inputs_Interface
{
public:
    // The result is one byte. A behaviour that calculates in int is cut to it on return, so 300
    // would arrive as 44; keep scripted answers within 0 to 255.
    MOCK_METHOD(std::uint8_t, FAC_Axis_Quantise, (int curve, int point), (override));
    MOCK_METHOD(void, TAB_Pack_Chunk, (), (override));
    // Its counterpart ACB_Measure_Stop is in Mock_Calibration_Work_Mode. To check that a start is
    // followed by a stop, put the expectations on both doubles under the same InSequence.
    MOCK_METHOD(void, ACB_Measure_Start, (), (override));
};

class Mock_Calibration_Language : public Calibration_Language_Interface
{
public:
    MOCK_METHOD(void, ADJ_Script_Names_Load, (), (override));
    MOCK_METHOD(void, CLB_Axis_Captions, (), (override));
    MOCK_METHOD(void, DIC_Texts_Load, (), (override));
    MOCK_METHOD(void, RPM_Form_Translate, (), (override));
    // Separate from the method of the same name in Mock_Calibration_Run_State: a behaviour given
    // there has no effect here.
    MOCK_METHOD(bool, ACB_Begin_Down, (), (override));
};

class Mock_Calibration_Fonts : public Calibration_Fonts_Interface
{
public:
    // The return type stands in its own parentheses because its comma would otherwise split the
    // macro's arguments. The default is an empty list, so a loop over the labels does nothing.
    // Labels a test returns must outlive the code that uses the pointers.
    MOCK_METHOD((QList<std::array<QLabel *, 2>>), CLB_Axis_Labels, (int axis), (override));
    MOCK_METHOD(void, CLB_Legend_Fonts, (), (override));
};

class Mock_Calibration_Layout : public Calibration_Layout_Interface
{
public:
    MOCK_METHOD(void, FAC_Page_Layout, (), (override));
    MOCK_METHOD(void, TAB_Layout, (), (override));
    // Nothing is shown or hidden. A test that follows visibility records the last flag itself.
    MOCK_METHOD(void, TAB_Show, (bool), (override));
};

// The six methods with a key share one signature, so a single lambda taking a std::uint16_t can
// record for them all. Whether a key moved or selected shows in the method called, not in the
// argument.
class Mock_Calibration_Hot_Keys : public Calibration_Hot_Keys_Interface
{
public:
    MOCK_METHOD(void, CLB_Map_Key_Move, (std::uint16_t key), (override));
    MOCK_METHOD(void, CLB_Map_Key_Select, (std::uint16_t key), (override));
    MOCK_METHOD(void, CLB_Point_Key_Move, (std::uint16_t key), (override));
    MOCK_METHOD(void, CLB_Point_Key_Select, (std::uint16_t key), (override));
    MOCK_METHOD(void, FAC_Point_Key_Move, (std::uint16_t key), (override));
    MOCK_METHOD(void, FAC_Point_Key_Select, (std::uint16_t key), (override));
    MOCK_METHOD(void, FAC_Point_Unselect, (), (override));
    MOCK_METHOD(void, TAB_Tail_Tick, (), (override));
};

class Mock_Calibration_Work_Mode : public Calibration_Work_Mode_Interface
{
public:
    MOCK_METHOD(void, ACB_Measure_Stop, (), (override));
    MOCK_METHOD(void, DIC_Wait_Arm, (), (override));
    MOCK_METHOD(void, CLB_Legend_Show, (bool), (override));
    MOCK_METHOD(void, CLB_Legend_Item_Text, (int line, bool enabled), (override));
};

class Mock_Calibration_Main_Window : public Calibration_Main_Window_Interface
{
public:
    MOCK_METHOD(void, ACB_Innov_Set_3, (), (override));
    MOCK_METHOD(void, CLB_Legend_Buttons_Apply, (), (override));
    MOCK_METHOD(void, CLB_Map_Tools_Enable, (), (override));
    // Starts no timer, so no tick follows from the call. A test captures ms to check the interval
    // and calls the tick's routine itself.
    MOCK_METHOD(void, RPM_Timer_Set, (int ms), (override));
    MOCK_METHOD(void, ADJ_Show, (), (override));
    MOCK_METHOD(void, Timer_Injection_DiagramTimer, (), (override));
    MOCK_METHOD(void, CLB_Default_Points, (), (override));
    MOCK_METHOD(void, RPM_Divider_Changed, (), (override));
};

class Mock_Dashboard_Map : public Dashboard_Map_Interface
{
public:
    // Answers false for any kind and column. A lambda over both arguments can mark single cells as
    // learned; when several ON_CALLs match, gmock uses the one given last.
    MOCK_METHOD(bool, DIC_Cell_Learned, (int kind, int column), (override));
    MOCK_METHOD(int, DIC_First_Column, (), (override));
};

// Nothing is drawn, so tests can feed live data without the calibration widgets. What they can
// check is which views were asked to refresh, and how often.
class Mock_Calibration_Live_Views : public Calibration_Live_Views_Interface
{
public:
    MOCK_METHOD(void, ACB_Compare_Live, (), (override));
    MOCK_METHOD(void, ACB_Innov_Vacuum_Draw, (), (override));
    MOCK_METHOD(void, IC_Percent_Show, (), (override));
    MOCK_METHOD(void, FAC_Live_Markers, (), (override));
    MOCK_METHOD(void, RPM_Div_Live, (), (override));
    MOCK_METHOD(void, RPM_Diagnostics_Live, (), (override));
};

class Mock_Calibration_Live_Actions : public Calibration_Live_Actions_Interface
{
public:
    MOCK_METHOD(void, ACB_Start_Stop, (), (override));
    MOCK_METHOD(void, ADJ_Stop, (), (override));
    MOCK_METHOD(void, ADJ_Live_Sample, (), (override));
    MOCK_METHOD(void, DIC_Message_Place, (bool), (override));
    MOCK_METHOD(void, RPM_Histogram_Draw, (), (override));
    // The default is 0 whatever the sensitivity, so a test of different levels must give a
    // behaviour that uses the argument.
    MOCK_METHOD(int, RPM_Level_Index, (int sensitivity), (override));
    MOCK_METHOD(void, CLB_Curve_Received, (), (override));
    MOCK_METHOD(void, Write_Done, (), (override));
};

// No car file data passes through this double: the write routines add nothing and the read
// routines leave the program's values as they were. A test that checks the contents of a section
// must supply it in the behaviour. The binary must also have called
// Fake_Calibration_Register_Config.
class Mock_Calibration_Car_File : public Calibration_Car_File_Interface
{
public:
    MOCK_METHOD(void, CLB_Car_File_Write, (), (override));
    MOCK_METHOD(void, CLB_Car_File_Read, (), (override));
    MOCK_METHOD(void, TAB_Car_File_Write, (), (override));
    MOCK_METHOD(void, TAB_Car_File_Read, (), (override));
    MOCK_METHOD(void, ADJ_Factors_Car_File_Write, (), (override));
    MOCK_METHOD(void, ADJ_Factors_Car_File_Read, (), (override));
    // The default is an empty string. A test of the other case returns a key, and can match on
    // cylinders to do so for one count alone.
    MOCK_METHOD(QString, Car_File_Key_Not_Carried, (int cylinders), (override));
};

// The controls keep their values after these calls, so a test should look for the call and not for
// changed controls.
class Mock_Calibration_Config_Fill : public Calibration_Config_Fill_Interface
{
public:
    MOCK_METHOD(void, FAC_Supports_To_Controls, (), (override));
    MOCK_METHOD(void, FAC_Factors_To_Controls, (), (override));
};

// Selecting and showing are not linked: after ACB_Type_Select the double still answers an empty
// string from ACB_Type_Shown. To link them, let the first store the name in a test variable and
// the second return it.
class Mock_Calibration_Program_Choice : public Calibration_Program_Choice_Interface
{
public:
    MOCK_METHOD(void, ACB_Type_Select, (const QString &name), (override));
    MOCK_METHOD(QString, ACB_Script_Name, (const QString &key), (override));
    MOCK_METHOD(QString, ACB_Type_Shown, (), (override));
};

// One nice double per interface, each registered in its slot.
struct Fake_Calibration_Class
{
    // Checks and forgets every expectation and behaviour the tests gave.
    void Reset();

    ::testing::NiceMock<Mock_Calibration_Settings> Calibration_Settings;
    ::testing::NiceMock<Mock_Calibration_Prompt_Answers> Calibration_Prompt_Answers;
    ::testing::NiceMock<Mock_Calibration_UI_Actions> Calibration_UI_Actions;
    ::testing::NiceMock<Mock_Calibration_Run_State> Calibration_Run_State;
    ::testing::NiceMock<Mock_Calibration_Script_Words> Calibration_Script_Words;
    ::testing::NiceMock<Mock_Calibration_Script_Conditions> Calibration_Script_Conditions;
    ::testing::NiceMock<Mock_Calibration_Script_Builders> Calibration_Script_Builders;
    ::testing::NiceMock<Mock_Calibration_Link_Events> Calibration_Link_Events;
    ::testing::NiceMock<Mock_Calibration_Reply_Views> Calibration_Reply_Views;
    ::testing::NiceMock<Mock_Calibration_Frame_Inputs> Calibration_Frame_Inputs;
    ::testing::NiceMock<Mock_Calibration_Language> Calibration_Language;
    ::testing::NiceMock<Mock_Calibration_Fonts> Calibration_Fonts;
    ::testing::NiceMock<Mock_Calibration_Layout> Calibration_Layout;
    ::testing::NiceMock<Mock_Calibration_Hot_Keys> Calibration_Hot_Keys;
    ::testing::NiceMock<Mock_Calibration_Work_Mode> Calibration_Work_Mode;
    ::testing::NiceMock<Mock_Calibration_Main_Window> Calibration_Main_Window;
    ::testing::NiceMock<Mock_Dashboard_Map> Dashboard_Map;
    ::testing::NiceMock<Mock_Calibration_Live_Views> Calibration_Live_Views;
    ::testing::NiceMock<Mock_Calibration_Live_Actions> Calibration_Live_Actions;
    ::testing::NiceMock<Mock_Calibration_Car_File> Calibration_Car_File;
    ::testing::NiceMock<Mock_Calibration_Config_Fill> Calibration_Config_Fill;
    ::testing::NiceMock<Mock_Calibration_Program_Choice> Calibration_Program_Choice;
};

// The same object on each call, so a behaviour attached here is the one the registered slots run.
// Attach before running the code under test; gmock does not support setting expectations once
// calls to the double have begun.
Fake_Calibration_Class &Fake_Calibration();
// Registers the doubles of the interfaces the libraries up to link_ui declare (every test binary).
void Fake_Calibration_Register();
// Checks and forgets what the tests gave the doubles.
void Fake_Calibration_Reset();

// Registers the doubles of the interfaces the configuration library declares (the test binaries that
// link it).
inline void Fake_Calibration_Register_Config()
{
    // Being inline in the header, this keeps the three configuration slots out of
    // fake_calibration.cpp, which is also built for binaries without that library. It may run
    // before or after Fake_Calibration_Register, as both use the same object and set different
    // slots.
    Fake_Calibration_Class &fake = Fake_Calibration();
    Calibration_Car_File.Register(&fake.Calibration_Car_File);
    Calibration_Config_Fill.Register(&fake.Calibration_Config_Fill);
    Calibration_Program_Choice.Register(&fake.Calibration_Program_Choice);
}
