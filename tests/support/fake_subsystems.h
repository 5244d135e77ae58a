#pragma once

// Test doubles of the calibration and diagnostics as the lower libraries see them (those of the
// configuration editor are in support/fake_config_editor.h, of the service functions in
// support/fake_service.h). Every routine does
// nothing and answers the neutral value unless a test gives it a body through its On_ member:
//
//     Fakes().Calibration.On_ACB_Begin = [&] { ++begun; };
//
// Each test binary registers the fakes once (Fakes_Register) and a fixture starts from fresh ones
// (Fakes_Reset), which also resets the subsystems' state (Calibration_Data, Config_Editor_Data,
// Diagnostics_Data, Service_Functions_Data).

#include "support/fake_config_editor.h"
#include "support/fake_service.h"
#include "core/calibration_interface.h"
#include "core/diagnostics_interface.h"
#include "link/calibration_data.h"

#include <functional>

class Fake_Calibration : public Calibration_Interface
{
public:
    std::function<void()> On_ACB_Init;
    std::function<void()> On_ACB_Innov_Set_3;
    std::function<void()> On_ACB_Type_List_Build;
    std::function<void()> On_ACB_Settings_Apply;
    std::function<void()> On_ACB_Settings_Save;
    std::function<void()> On_ADJ_Settings_Load;
    std::function<void()> On_ADJ_Settings_Save;
    std::function<void()> On_ACB_Start_Stop;
    std::function<void()> On_ACB_Begin;
    std::function<void()> On_ADJ_Begin;
    std::function<void()> On_ACB_Monitor_Close;
    std::function<void()> On_ADJ_Start_Stop;
    std::function<void()> On_ACB_Compare_Live;
    std::function<void()> On_IC_Percent_Show;
    std::function<bool()> On_ACB_Innov_Converged;
    std::function<bool()> On_ACB_Innov_Next_Stage;
    std::function<bool()> On_ACB_Innov_Petrol_Seen;
    std::function<bool()> On_ACB_Innov_Vacuum_Ok;
    std::function<bool()> On_ACB_Group_Next;
    std::function<void()> On_ACB_Innov_Script;
    std::function<void()> On_ACB_Innov_Script_End;
    std::function<void()> On_ACB_Innov_Trace_Add;
    std::function<void()> On_ACB_Innov_Trace_Draw;
    std::function<void()> On_ACB_Innov_Vacuum_Draw;
    std::function<void()> On_ACB_Load_Sample_Reset;
    std::function<void()> On_ACB_Load_Sample_Add;
    std::function<void()> On_ACB_Load_Sample_Store;
    std::function<void()> On_ACB_Innov_Reset;
    std::function<void()> On_ACB_Innov_Support_Sample;
    std::function<void()> On_ACB_Innov_Petrol_Sample;
    std::function<void()> On_ACB_Innov_Compare_Sample;
    std::function<void()> On_ACB_Innov_Stage_Init;
    std::function<void()> On_ACB_Innov_Gas_On;
    std::function<void()> On_ACB_Innov_Offset_Step;
    std::function<void()> On_ACB_Innov_Calc;
    std::function<void()> On_ACB_Innov_Finish;
    std::function<void()> On_ACB_Innov_Vacuum_Resume;
    std::function<void()> On_ACB_Group_First_Gas;
    std::function<void()> On_ACB_Measure_Start;
    std::function<void()> On_ACB_Measure_Stop;
    std::function<void()> On_ACB_Prompt_Color_Fail;
    std::function<void()> On_ACB_Prompt_Color_Ok;
    std::function<void()> On_ACB_Prompt_Color_Normal;
    std::function<QString(int)> On_ACB_Prompt_Text;
    std::function<void()> On_ACB_Reply_Tick;
    std::function<void()> On_ADJ_Reply_Tick;
    std::function<void()> On_RPM_Diagnostics_Reply;
    std::function<bool()> On_ACB_Begin_Down;
    std::function<bool()> On_ADJ_Cylinder_Sample;
    std::function<bool()> On_ADJ_Loop_Active;
    std::function<void()> On_ADJ_Factors_Reset;
    std::function<void()> On_ADJ_Script_Consumption;
    std::function<void()> On_ADJ_Script_End;
    std::function<void()> On_ADJ_Script_Stand;
    std::function<void()> On_ADJ_Script_Stand_End;
    std::function<void()> On_ADJ_Script_List_Build;
    std::function<void()> On_ADJ_Script_Names_Load;
    std::function<void()> On_ADJ_Step_Clear_Factors;
    std::function<void()> On_ADJ_Step_Loop_Count;
    std::function<void()> On_ADJ_Step_Group_All;
    std::function<void()> On_ADJ_Step_Control_Clear;
    std::function<void()> On_ADJ_Step_Control_Set;
    std::function<void()> On_ADJ_Step_Cylinder;
    std::function<void()> On_ADJ_Step_Factors;
    std::function<void()> On_ADJ_Step_Completion;
    std::function<void()> On_ADJ_Finish;
    std::function<void()> On_ADJ_Mark_Gas_On;
    std::function<void()> On_ADJ_Mark_Gas_Off;
    std::function<void()> On_ADJ_Mark_Petrol_On;
    std::function<void()> On_ADJ_Mark_Petrol_Off;
    std::function<void()> On_ADJ_Marks_Clear;
    std::function<void()> On_ADJ_Progress;
    std::function<void()> On_ADJ_Stop;
    std::function<void()> On_Runs_Link_Lost;
    std::function<void()> On_ADJ_Live_Sample;
    std::function<void()> On_Button_CLB_DICClick;
    std::function<bool()> On_RPM_Start_Down;
    std::function<void()> On_CLB_Axis_Captions;
    std::function<void()> On_CLB_Background_Draw;
    std::function<void()> On_CLB_Colors_Apply;
    std::function<void()> On_CLB_Diagram_Draw;
    std::function<void()> On_CLB_Default_Diagram;
    std::function<void()> On_CLB_Default_Points;
    std::function<void()> On_CLB_Geometry_Init;
    std::function<void()> On_CLB_Legend_Create;
    std::function<void()> On_CLB_Legend_Buttons_Apply;
    std::function<void()> On_CLB_Legend_Fonts;
    std::function<void(int, bool)> On_CLB_Legend_Item_Text;
    std::function<void()> On_CLB_Legend_Place;
    std::function<void(bool)> On_CLB_Legend_Show;
    std::function<void()> On_CLB_Map_Copy_In;
    std::function<void()> On_CLB_Map_Keep;
    std::function<void()> On_CLB_Map_Received;
    std::function<void()> On_CLB_Map_Tools_Enable;
    std::function<int()> On_CLB_Nearest_Point;
    std::function<void(std::uint16_t)> On_CLB_Map_Key_Move;
    std::function<void(std::uint16_t)> On_CLB_Map_Key_Select;
    std::function<void(std::uint16_t)> On_CLB_Point_Key_Move;
    std::function<void(std::uint16_t)> On_CLB_Point_Key_Select;
    std::function<std::int32_t(std::int32_t)> On_CLB_Scale_X;
    std::function<std::int32_t(std::int32_t)> On_CLB_Scale_Y;
    std::function<bool(int, int)> On_DIC_Cell_Learned;
    std::function<void(bool)> On_DIC_Counters_Show;
    std::function<int()> On_DIC_First_Column;
    std::function<void(bool)> On_DIC_Message_Place;
    std::function<void()> On_DIC_Texts_Load;
    std::function<void()> On_DIC_Wait_Arm;
    std::function<std::uint8_t(int, int)> On_FAC_Axis_Quantise;
    std::function<void()> On_FAC_Curves_Default;
    std::function<bool()> On_FAC_Diagram_Active;
    std::function<void()> On_FAC_Diagram_Draw;
    std::function<void()> On_FAC_DiffPressS_Limits;
    std::function<void()> On_FAC_DiffPressB_Limits;
    std::function<void()> On_FAC_TempGasS_Limits;
    std::function<void()> On_FAC_TempGasB_Limits;
    std::function<void()> On_FAC_Power_Limits;
    std::function<void()> On_FAC_Live_Markers;
    std::function<void()> On_FAC_Page_Layout;
    std::function<void(std::uint16_t)> On_FAC_Point_Key_Move;
    std::function<void(std::uint16_t)> On_FAC_Point_Key_Select;
    std::function<void()> On_FAC_Point_Unselect;
    std::function<void()> On_FAC_View_Switch;
    std::function<void()> On_Inject_Factor_Show;
    std::function<void()> On_ADJ_Show;
    std::function<void()> On_RPM_Divider_Changed;
    std::function<void()> On_RPM_Form_Translate;
    std::function<int(int)> On_RPM_Level_Index;
    std::function<void()> On_RPM_Histogram_Draw;
    std::function<void()> On_RPM_Div_Live;
    std::function<void()> On_RPM_Div_Close;
    std::function<void(int)> On_RPM_Timer_Set;
    std::function<void()> On_TAB_Color;
    std::function<void()> On_TAB_Default;
    std::function<void()> On_RPM_Reference_Colour_Remember;
    std::function<void()> On_Dashboard_Show;
    std::function<void()> On_TAB_Layout;
    std::function<void()> On_TAB_Pack_Chunk;
    std::function<void()> On_TAB_Received;
    std::function<void()> On_TAB_Reply_Refresh;
    std::function<void(bool)> On_TAB_Show;
    std::function<void()> On_TAB_Size_Set;
    std::function<void()> On_TAB_Tail_Tick;
    std::function<void()> On_TAB_Trail_Clear;
    std::function<bool()> On_TAB_Transmit_Next;
    std::function<void()> On_Timer_Injection_DiagramTimer;
    std::function<QList<std::array<QLabel *, 2>>(int)> On_CLB_Axis_Labels;
    std::function<CLB_Scale_Label_Set()> On_CLB_Scale_Labels;
    std::function<void()> On_CLB_Car_File_Write;
    std::function<void()> On_CLB_Car_File_Read;
    std::function<void()> On_TAB_Car_File_Write;
    std::function<void()> On_TAB_Car_File_Read;
    std::function<void()> On_ADJ_Factors_Car_File_Write;
    std::function<void()> On_ADJ_Factors_Car_File_Read;
    std::function<void()> On_CLB_Curve_Received;

    void ACB_Init() override { if (On_ACB_Init) On_ACB_Init(); }
    void ACB_Innov_Set_3() override { if (On_ACB_Innov_Set_3) On_ACB_Innov_Set_3(); }
    void ACB_Type_List_Build() override { if (On_ACB_Type_List_Build) On_ACB_Type_List_Build(); }
    void ACB_Settings_Apply() override { if (On_ACB_Settings_Apply) On_ACB_Settings_Apply(); }
    void ACB_Settings_Save() override { if (On_ACB_Settings_Save) On_ACB_Settings_Save(); }
    void ADJ_Settings_Load() override { if (On_ADJ_Settings_Load) On_ADJ_Settings_Load(); }
    void ADJ_Settings_Save() override { if (On_ADJ_Settings_Save) On_ADJ_Settings_Save(); }
    void ACB_Start_Stop() override { if (On_ACB_Start_Stop) On_ACB_Start_Stop(); }
    void ACB_Begin() override { if (On_ACB_Begin) On_ACB_Begin(); }
    void ADJ_Begin() override { if (On_ADJ_Begin) On_ADJ_Begin(); }
    void ACB_Monitor_Close() override { if (On_ACB_Monitor_Close) On_ACB_Monitor_Close(); }
    void ADJ_Start_Stop() override { if (On_ADJ_Start_Stop) On_ADJ_Start_Stop(); }
    void ACB_Compare_Live() override { if (On_ACB_Compare_Live) On_ACB_Compare_Live(); }
    void IC_Percent_Show() override { if (On_IC_Percent_Show) On_IC_Percent_Show(); }
    bool ACB_Innov_Converged() override { return On_ACB_Innov_Converged ? On_ACB_Innov_Converged() : bool{}; }
    bool ACB_Innov_Next_Stage() override { return On_ACB_Innov_Next_Stage ? On_ACB_Innov_Next_Stage() : bool{}; }
    bool ACB_Innov_Petrol_Seen() override { return On_ACB_Innov_Petrol_Seen ? On_ACB_Innov_Petrol_Seen() : bool{}; }
    bool ACB_Innov_Vacuum_Ok() override { return On_ACB_Innov_Vacuum_Ok ? On_ACB_Innov_Vacuum_Ok() : bool{}; }
    bool ACB_Group_Next() override { return On_ACB_Group_Next ? On_ACB_Group_Next() : bool{}; }
    void ACB_Innov_Script() override { if (On_ACB_Innov_Script) On_ACB_Innov_Script(); }
    void ACB_Innov_Script_End() override { if (On_ACB_Innov_Script_End) On_ACB_Innov_Script_End(); }
    void ACB_Innov_Trace_Add() override { if (On_ACB_Innov_Trace_Add) On_ACB_Innov_Trace_Add(); }
    void ACB_Innov_Trace_Draw() override { if (On_ACB_Innov_Trace_Draw) On_ACB_Innov_Trace_Draw(); }
    void ACB_Innov_Vacuum_Draw() override { if (On_ACB_Innov_Vacuum_Draw) On_ACB_Innov_Vacuum_Draw(); }
    void ACB_Load_Sample_Reset() override { if (On_ACB_Load_Sample_Reset) On_ACB_Load_Sample_Reset(); }
    void ACB_Load_Sample_Add() override { if (On_ACB_Load_Sample_Add) On_ACB_Load_Sample_Add(); }
    void ACB_Load_Sample_Store() override { if (On_ACB_Load_Sample_Store) On_ACB_Load_Sample_Store(); }
    void ACB_Innov_Reset() override { if (On_ACB_Innov_Reset) On_ACB_Innov_Reset(); }
    void ACB_Innov_Support_Sample() override { if (On_ACB_Innov_Support_Sample) On_ACB_Innov_Support_Sample(); }
    void ACB_Innov_Petrol_Sample() override { if (On_ACB_Innov_Petrol_Sample) On_ACB_Innov_Petrol_Sample(); }
    void ACB_Innov_Compare_Sample() override { if (On_ACB_Innov_Compare_Sample) On_ACB_Innov_Compare_Sample(); }
    void ACB_Innov_Stage_Init() override { if (On_ACB_Innov_Stage_Init) On_ACB_Innov_Stage_Init(); }
    void ACB_Innov_Gas_On() override { if (On_ACB_Innov_Gas_On) On_ACB_Innov_Gas_On(); }
    void ACB_Innov_Offset_Step() override { if (On_ACB_Innov_Offset_Step) On_ACB_Innov_Offset_Step(); }
    void ACB_Innov_Calc() override { if (On_ACB_Innov_Calc) On_ACB_Innov_Calc(); }
    void ACB_Innov_Finish() override { if (On_ACB_Innov_Finish) On_ACB_Innov_Finish(); }
    void ACB_Innov_Vacuum_Resume() override { if (On_ACB_Innov_Vacuum_Resume) On_ACB_Innov_Vacuum_Resume(); }
    void ACB_Group_First_Gas() override { if (On_ACB_Group_First_Gas) On_ACB_Group_First_Gas(); }
    void ACB_Measure_Start() override { if (On_ACB_Measure_Start) On_ACB_Measure_Start(); }
    void ACB_Measure_Stop() override { if (On_ACB_Measure_Stop) On_ACB_Measure_Stop(); }
    void ACB_Prompt_Color_Fail() override { if (On_ACB_Prompt_Color_Fail) On_ACB_Prompt_Color_Fail(); }
    void ACB_Prompt_Color_Ok() override { if (On_ACB_Prompt_Color_Ok) On_ACB_Prompt_Color_Ok(); }
    void ACB_Prompt_Color_Normal() override { if (On_ACB_Prompt_Color_Normal) On_ACB_Prompt_Color_Normal(); }
    QString ACB_Prompt_Text(int number) override { return On_ACB_Prompt_Text ? On_ACB_Prompt_Text(number) : QString{}; }
    void ACB_Reply_Tick() override { if (On_ACB_Reply_Tick) On_ACB_Reply_Tick(); }
    void ADJ_Reply_Tick() override { if (On_ADJ_Reply_Tick) On_ADJ_Reply_Tick(); }
    void RPM_Diagnostics_Reply() override { if (On_RPM_Diagnostics_Reply) On_RPM_Diagnostics_Reply(); }
    bool ACB_Begin_Down() override { return On_ACB_Begin_Down ? On_ACB_Begin_Down() : bool{}; }
    bool ADJ_Cylinder_Sample() override { return On_ADJ_Cylinder_Sample ? On_ADJ_Cylinder_Sample() : bool{}; }
    bool ADJ_Loop_Active() override { return On_ADJ_Loop_Active ? On_ADJ_Loop_Active() : bool{}; }
    void ADJ_Factors_Reset() override { if (On_ADJ_Factors_Reset) On_ADJ_Factors_Reset(); }
    void ADJ_Script_Consumption() override { if (On_ADJ_Script_Consumption) On_ADJ_Script_Consumption(); }
    void ADJ_Script_End() override { if (On_ADJ_Script_End) On_ADJ_Script_End(); }
    void ADJ_Script_Stand() override { if (On_ADJ_Script_Stand) On_ADJ_Script_Stand(); }
    void ADJ_Script_Stand_End() override { if (On_ADJ_Script_Stand_End) On_ADJ_Script_Stand_End(); }
    void ADJ_Script_List_Build() override { if (On_ADJ_Script_List_Build) On_ADJ_Script_List_Build(); }
    void ADJ_Script_Names_Load() override { if (On_ADJ_Script_Names_Load) On_ADJ_Script_Names_Load(); }
    void ADJ_Step_Clear_Factors() override { if (On_ADJ_Step_Clear_Factors) On_ADJ_Step_Clear_Factors(); }
    void ADJ_Step_Loop_Count() override { if (On_ADJ_Step_Loop_Count) On_ADJ_Step_Loop_Count(); }
    void ADJ_Step_Group_All() override { if (On_ADJ_Step_Group_All) On_ADJ_Step_Group_All(); }
    void ADJ_Step_Control_Clear() override { if (On_ADJ_Step_Control_Clear) On_ADJ_Step_Control_Clear(); }
    void ADJ_Step_Control_Set() override { if (On_ADJ_Step_Control_Set) On_ADJ_Step_Control_Set(); }
    void ADJ_Step_Cylinder() override { if (On_ADJ_Step_Cylinder) On_ADJ_Step_Cylinder(); }
    void ADJ_Step_Factors() override { if (On_ADJ_Step_Factors) On_ADJ_Step_Factors(); }
    void ADJ_Step_Completion() override { if (On_ADJ_Step_Completion) On_ADJ_Step_Completion(); }
    void ADJ_Finish() override { if (On_ADJ_Finish) On_ADJ_Finish(); }
    void ADJ_Mark_Gas_On() override { if (On_ADJ_Mark_Gas_On) On_ADJ_Mark_Gas_On(); }
    void ADJ_Mark_Gas_Off() override { if (On_ADJ_Mark_Gas_Off) On_ADJ_Mark_Gas_Off(); }
    void ADJ_Mark_Petrol_On() override { if (On_ADJ_Mark_Petrol_On) On_ADJ_Mark_Petrol_On(); }
    void ADJ_Mark_Petrol_Off() override { if (On_ADJ_Mark_Petrol_Off) On_ADJ_Mark_Petrol_Off(); }
    void ADJ_Marks_Clear() override { if (On_ADJ_Marks_Clear) On_ADJ_Marks_Clear(); }
    void ADJ_Progress() override { if (On_ADJ_Progress) On_ADJ_Progress(); }
    void ADJ_Stop() override { if (On_ADJ_Stop) On_ADJ_Stop(); }
    void Runs_Link_Lost() override { if (On_Runs_Link_Lost) On_Runs_Link_Lost(); }
    void ADJ_Live_Sample() override { if (On_ADJ_Live_Sample) On_ADJ_Live_Sample(); }
    void Button_CLB_DICClick() override { if (On_Button_CLB_DICClick) On_Button_CLB_DICClick(); }
    bool RPM_Start_Down() override { return On_RPM_Start_Down ? On_RPM_Start_Down() : bool{}; }
    void CLB_Axis_Captions() override { if (On_CLB_Axis_Captions) On_CLB_Axis_Captions(); }
    void CLB_Background_Draw() override { if (On_CLB_Background_Draw) On_CLB_Background_Draw(); }
    void CLB_Colors_Apply() override { if (On_CLB_Colors_Apply) On_CLB_Colors_Apply(); }
    void CLB_Diagram_Draw() override { if (On_CLB_Diagram_Draw) On_CLB_Diagram_Draw(); }
    void CLB_Default_Diagram() override { if (On_CLB_Default_Diagram) On_CLB_Default_Diagram(); }
    void CLB_Default_Points() override { if (On_CLB_Default_Points) On_CLB_Default_Points(); }
    void CLB_Geometry_Init() override { if (On_CLB_Geometry_Init) On_CLB_Geometry_Init(); }
    void CLB_Legend_Create() override { if (On_CLB_Legend_Create) On_CLB_Legend_Create(); }
    void CLB_Legend_Buttons_Apply() override { if (On_CLB_Legend_Buttons_Apply) On_CLB_Legend_Buttons_Apply(); }
    void CLB_Legend_Fonts() override { if (On_CLB_Legend_Fonts) On_CLB_Legend_Fonts(); }
    void CLB_Legend_Item_Text(int line, bool enabled) override { if (On_CLB_Legend_Item_Text) On_CLB_Legend_Item_Text(line, enabled); }
    void CLB_Legend_Place() override { if (On_CLB_Legend_Place) On_CLB_Legend_Place(); }
    void CLB_Legend_Show(bool a1) override { if (On_CLB_Legend_Show) On_CLB_Legend_Show(a1); }
    void CLB_Map_Copy_In() override { if (On_CLB_Map_Copy_In) On_CLB_Map_Copy_In(); }
    void CLB_Map_Keep() override { if (On_CLB_Map_Keep) On_CLB_Map_Keep(); }
    void CLB_Map_Received() override { if (On_CLB_Map_Received) On_CLB_Map_Received(); }
    void CLB_Map_Tools_Enable() override { if (On_CLB_Map_Tools_Enable) On_CLB_Map_Tools_Enable(); }
    int CLB_Nearest_Point() override { return On_CLB_Nearest_Point ? On_CLB_Nearest_Point() : int{}; }
    void CLB_Map_Key_Move(std::uint16_t key) override { if (On_CLB_Map_Key_Move) On_CLB_Map_Key_Move(key); }
    void CLB_Map_Key_Select(std::uint16_t key) override { if (On_CLB_Map_Key_Select) On_CLB_Map_Key_Select(key); }
    void CLB_Point_Key_Move(std::uint16_t key) override { if (On_CLB_Point_Key_Move) On_CLB_Point_Key_Move(key); }
    void CLB_Point_Key_Select(std::uint16_t key) override { if (On_CLB_Point_Key_Select) On_CLB_Point_Key_Select(key); }
    std::int32_t CLB_Scale_X(std::int32_t a1) override { return On_CLB_Scale_X ? On_CLB_Scale_X(a1) : std::int32_t{}; }
    std::int32_t CLB_Scale_Y(std::int32_t a1) override { return On_CLB_Scale_Y ? On_CLB_Scale_Y(a1) : std::int32_t{}; }
    bool DIC_Cell_Learned(int kind, int column) override { return On_DIC_Cell_Learned ? On_DIC_Cell_Learned(kind, column) : bool{}; }
    void DIC_Counters_Show(bool a1) override { if (On_DIC_Counters_Show) On_DIC_Counters_Show(a1); }
    int DIC_First_Column() override { return On_DIC_First_Column ? On_DIC_First_Column() : int{}; }
    void DIC_Message_Place(bool a1) override { if (On_DIC_Message_Place) On_DIC_Message_Place(a1); }
    void DIC_Texts_Load() override { if (On_DIC_Texts_Load) On_DIC_Texts_Load(); }
    void DIC_Wait_Arm() override { if (On_DIC_Wait_Arm) On_DIC_Wait_Arm(); }
    std::uint8_t FAC_Axis_Quantise(int curve, int point) override { return On_FAC_Axis_Quantise ? On_FAC_Axis_Quantise(curve, point) : std::uint8_t(Calibration_Data.FAC_Curve_Table[curve].Axis[point] & 0xFF); }
    void FAC_Curves_Default() override { if (On_FAC_Curves_Default) On_FAC_Curves_Default(); }
    bool FAC_Diagram_Active() override { return On_FAC_Diagram_Active ? On_FAC_Diagram_Active() : bool{}; }
    void FAC_Diagram_Draw() override { if (On_FAC_Diagram_Draw) On_FAC_Diagram_Draw(); }
    void FAC_DiffPressS_Limits() override { if (On_FAC_DiffPressS_Limits) On_FAC_DiffPressS_Limits(); }
    void FAC_DiffPressB_Limits() override { if (On_FAC_DiffPressB_Limits) On_FAC_DiffPressB_Limits(); }
    void FAC_TempGasS_Limits() override { if (On_FAC_TempGasS_Limits) On_FAC_TempGasS_Limits(); }
    void FAC_TempGasB_Limits() override { if (On_FAC_TempGasB_Limits) On_FAC_TempGasB_Limits(); }
    void FAC_Power_Limits() override { if (On_FAC_Power_Limits) On_FAC_Power_Limits(); }
    void FAC_Live_Markers() override { if (On_FAC_Live_Markers) On_FAC_Live_Markers(); }
    void FAC_Page_Layout() override { if (On_FAC_Page_Layout) On_FAC_Page_Layout(); }
    void FAC_Point_Key_Move(std::uint16_t key) override { if (On_FAC_Point_Key_Move) On_FAC_Point_Key_Move(key); }
    void FAC_Point_Key_Select(std::uint16_t key) override { if (On_FAC_Point_Key_Select) On_FAC_Point_Key_Select(key); }
    void FAC_Point_Unselect() override { if (On_FAC_Point_Unselect) On_FAC_Point_Unselect(); }
    void FAC_View_Switch() override { if (On_FAC_View_Switch) On_FAC_View_Switch(); }
    void Inject_Factor_Show() override { if (On_Inject_Factor_Show) On_Inject_Factor_Show(); }
    void ADJ_Show() override { if (On_ADJ_Show) On_ADJ_Show(); }
    void RPM_Divider_Changed() override { if (On_RPM_Divider_Changed) On_RPM_Divider_Changed(); }
    void RPM_Form_Translate() override { if (On_RPM_Form_Translate) On_RPM_Form_Translate(); }
    int RPM_Level_Index(int sensitivity) override { return On_RPM_Level_Index ? On_RPM_Level_Index(sensitivity) : int{}; }
    void RPM_Histogram_Draw() override { if (On_RPM_Histogram_Draw) On_RPM_Histogram_Draw(); }
    void RPM_Div_Live() override { if (On_RPM_Div_Live) On_RPM_Div_Live(); }
    void RPM_Div_Close() override { if (On_RPM_Div_Close) On_RPM_Div_Close(); }
    void RPM_Timer_Set(int ms) override { if (On_RPM_Timer_Set) On_RPM_Timer_Set(ms); }
    void TAB_Color() override { if (On_TAB_Color) On_TAB_Color(); }
    void TAB_Default() override { if (On_TAB_Default) On_TAB_Default(); }
    void RPM_Reference_Colour_Remember() override { if (On_RPM_Reference_Colour_Remember) On_RPM_Reference_Colour_Remember(); }
    void Dashboard_Show() override { if (On_Dashboard_Show) On_Dashboard_Show(); }
    void TAB_Layout() override { if (On_TAB_Layout) On_TAB_Layout(); }
    void TAB_Pack_Chunk() override { if (On_TAB_Pack_Chunk) On_TAB_Pack_Chunk(); }
    void TAB_Received() override { if (On_TAB_Received) On_TAB_Received(); }
    void TAB_Reply_Refresh() override { if (On_TAB_Reply_Refresh) On_TAB_Reply_Refresh(); }
    void TAB_Show(bool a1) override { if (On_TAB_Show) On_TAB_Show(a1); }
    void TAB_Size_Set() override { if (On_TAB_Size_Set) On_TAB_Size_Set(); }
    void TAB_Tail_Tick() override { if (On_TAB_Tail_Tick) On_TAB_Tail_Tick(); }
    void TAB_Trail_Clear() override { if (On_TAB_Trail_Clear) On_TAB_Trail_Clear(); }
    bool TAB_Transmit_Next() override { return On_TAB_Transmit_Next ? On_TAB_Transmit_Next() : bool{}; }
    void Timer_Injection_DiagramTimer() override { if (On_Timer_Injection_DiagramTimer) On_Timer_Injection_DiagramTimer(); }
    QList<std::array<QLabel *, 2>> CLB_Axis_Labels(int axis) override { return On_CLB_Axis_Labels ? On_CLB_Axis_Labels(axis) : QList<std::array<QLabel *, 2>>(); }
    CLB_Scale_Label_Set CLB_Scale_Labels() override { return On_CLB_Scale_Labels ? On_CLB_Scale_Labels() : CLB_Scale_Label_Set(); }
    void CLB_Car_File_Write() override { if (On_CLB_Car_File_Write) On_CLB_Car_File_Write(); }
    void CLB_Car_File_Read() override { if (On_CLB_Car_File_Read) On_CLB_Car_File_Read(); }
    void TAB_Car_File_Write() override { if (On_TAB_Car_File_Write) On_TAB_Car_File_Write(); }
    void TAB_Car_File_Read() override { if (On_TAB_Car_File_Read) On_TAB_Car_File_Read(); }
    void ADJ_Factors_Car_File_Write() override { if (On_ADJ_Factors_Car_File_Write) On_ADJ_Factors_Car_File_Write(); }
    void ADJ_Factors_Car_File_Read() override { if (On_ADJ_Factors_Car_File_Read) On_ADJ_Factors_Car_File_Read(); }
    void CLB_Curve_Received() override { if (On_CLB_Curve_Received) On_CLB_Curve_Received(); }
};

class Fake_Diagnostics : public Diagnostics_Interface
{
public:
    std::function<bool()> On_OBD_On_Checked;
    std::function<void()> On_OSC_Measure_Uncheck;
    std::function<void()> On_Drive_Test_Update;
    std::function<void()> On_Drive_Test_Show;
    std::function<void()> On_RxTx_Data_Show;
    std::function<void()> On_PV_Show;
    std::function<void()> On_MAP_Temper_Show;
    std::function<void(bool)> On_Inject_Detect_Button;
    std::function<bool()> On_MapT_Refresh_Checked;
    std::function<void()> On_MAP_Temper_List_Fill;
    std::function<void()> On_Inject_Detect_Animate;
    std::function<void()> On_Inject_Detect_Result;
    std::function<void()> On_OBD_Err_Clear_Defaults;
    std::function<void()> On_OBD_Err_Clear_Form_Fill;
    std::function<void(bool)> On_OBD_Hold_Resume;
    std::function<void(bool)> On_OBD_Link_State_Show;
    std::function<void(bool)> On_OBD_Link_Changed;
    std::function<void()> On_OBD_Page_Refresh;
    std::function<void()> On_OBD_Page_Reset;
    std::function<void()> On_OBD_Page_Start;
    std::function<void()> On_OBD_Page_Translate;
    std::function<void()> On_OBD_Request_Announce;
    std::function<void()> On_OBD_Request_Send;
    std::function<void()> On_OBD_Answer_Read;
    std::function<void()> On_OBD_Answer_Decode;
    std::function<void()> On_OBD_Scan_Config_Send;
    std::function<void()> On_OBD_Status_Read;
    std::function<void()> On_OBD_Status_Update;
    std::function<void()> On_OBD_Settings_Load;
    std::function<void()> On_OBD_Settings_Save;
    std::function<void()> On_OBD_Trace_Size_Init;
    std::function<void(bool)> On_OBD_Trim_Row_Setup;
    std::function<void(bool)> On_OBD_Controls_Enable;
    std::function<void()> On_OBD_Settings_Form_Fill;
    std::function<void(std::uint8_t)> On_OBD_Types_Build;
    std::function<void()> On_OSC_Channel_Map_Default;
    std::function<void()> On_OSC_Channel_Pick_Apply;
    std::function<void()> On_OSC_Image_Redraw;
    std::function<void()> On_OSC_Page_Init;
    std::function<void()> On_OSC_Sample_Append;
    std::function<void(bool)> On_OSC_Measure_Enable;
    std::function<void()> On_OSC_Record_Append;
    std::function<std::int32_t()> On_OSC_Slot_Value_TempVap;
    std::function<std::int32_t()> On_OSC_Slot_Value_TempGas;
    std::function<std::int32_t()> On_OSC_Slot_Value_PressDiff;
    std::function<std::int32_t()> On_OSC_Slot_Value_Lambda;
    std::function<std::int32_t()> On_OSC_Slot_Value_PressColl;
    std::function<QString()> On_OSC_Slot_Caption_TempVap;
    std::function<QString()> On_OSC_Slot_Caption_TempGas;
    std::function<QString()> On_OSC_Slot_Caption_PressDiff;
    std::function<QString()> On_OSC_Slot_Caption_Lambda;
    std::function<QString()> On_OSC_Slot_Caption_PressColl;
    std::function<void(int, int)> On_OSC_Scale_Labels_Place;
    std::function<void()> On_OSC_Scale_Labels_Text;
    std::function<void()> On_OSC_Settings_Save;
    std::function<bool(const QString &, int &, int &)> On_OSC_Scale_Range;
    std::function<void()> On_PV_Ratio_Update;
    std::function<void(const QString &)> On_RxTx_Data_Add_Line;
    std::function<void()> On_RxTx_Eeprom_Show;
    std::function<QList<std::array<QLabel *, 4>>()> On_OSC_Scale_Label_Groups;
    std::function<QList<QLabel *>()> On_OBD_Value_Labels;

    bool OBD_On_Checked() override { return On_OBD_On_Checked ? On_OBD_On_Checked() : bool{}; }
    void OSC_Measure_Uncheck() override { if (On_OSC_Measure_Uncheck) On_OSC_Measure_Uncheck(); }
    void Drive_Test_Update() override { if (On_Drive_Test_Update) On_Drive_Test_Update(); }
    void Drive_Test_Show() override { if (On_Drive_Test_Show) On_Drive_Test_Show(); }
    void RxTx_Data_Show() override { if (On_RxTx_Data_Show) On_RxTx_Data_Show(); }
    void PV_Show() override { if (On_PV_Show) On_PV_Show(); }
    void MAP_Temper_Show() override { if (On_MAP_Temper_Show) On_MAP_Temper_Show(); }
    void Inject_Detect_Button(bool down) override { if (On_Inject_Detect_Button) On_Inject_Detect_Button(down); }
    bool MapT_Refresh_Checked() override { return On_MapT_Refresh_Checked ? On_MapT_Refresh_Checked() : bool{}; }
    void MAP_Temper_List_Fill() override { if (On_MAP_Temper_List_Fill) On_MAP_Temper_List_Fill(); }
    void Inject_Detect_Animate() override { if (On_Inject_Detect_Animate) On_Inject_Detect_Animate(); }
    void Inject_Detect_Result() override { if (On_Inject_Detect_Result) On_Inject_Detect_Result(); }
    void OBD_Err_Clear_Defaults() override { if (On_OBD_Err_Clear_Defaults) On_OBD_Err_Clear_Defaults(); }
    void OBD_Err_Clear_Form_Fill() override { if (On_OBD_Err_Clear_Form_Fill) On_OBD_Err_Clear_Form_Fill(); }
    void OBD_Hold_Resume(bool resume) override { if (On_OBD_Hold_Resume) On_OBD_Hold_Resume(resume); }
    void OBD_Link_State_Show(bool on) override { if (On_OBD_Link_State_Show) On_OBD_Link_State_Show(on); }
    void OBD_Link_Changed(bool connected) override { if (On_OBD_Link_Changed) On_OBD_Link_Changed(connected); }
    void OBD_Page_Refresh() override { if (On_OBD_Page_Refresh) On_OBD_Page_Refresh(); }
    void OBD_Page_Reset() override { if (On_OBD_Page_Reset) On_OBD_Page_Reset(); }
    void OBD_Page_Start() override { if (On_OBD_Page_Start) On_OBD_Page_Start(); }
    void OBD_Page_Translate() override { if (On_OBD_Page_Translate) On_OBD_Page_Translate(); }
    void OBD_Request_Announce() override { if (On_OBD_Request_Announce) On_OBD_Request_Announce(); }
    void OBD_Request_Send() override { if (On_OBD_Request_Send) On_OBD_Request_Send(); }
    void OBD_Answer_Read() override { if (On_OBD_Answer_Read) On_OBD_Answer_Read(); }
    void OBD_Answer_Decode() override { if (On_OBD_Answer_Decode) On_OBD_Answer_Decode(); }
    void OBD_Scan_Config_Send() override { if (On_OBD_Scan_Config_Send) On_OBD_Scan_Config_Send(); }
    void OBD_Status_Read() override { if (On_OBD_Status_Read) On_OBD_Status_Read(); }
    void OBD_Status_Update() override { if (On_OBD_Status_Update) On_OBD_Status_Update(); }
    void OBD_Settings_Load() override { if (On_OBD_Settings_Load) On_OBD_Settings_Load(); }
    void OBD_Settings_Save() override { if (On_OBD_Settings_Save) On_OBD_Settings_Save(); }
    void OBD_Trace_Size_Init() override { if (On_OBD_Trace_Size_Init) On_OBD_Trace_Size_Init(); }
    void OBD_Trim_Row_Setup(bool a1) override { if (On_OBD_Trim_Row_Setup) On_OBD_Trim_Row_Setup(a1); }
    void OBD_Controls_Enable(bool a1) override { if (On_OBD_Controls_Enable) On_OBD_Controls_Enable(a1); }
    void OBD_Settings_Form_Fill() override { if (On_OBD_Settings_Form_Fill) On_OBD_Settings_Form_Fill(); }
    void OBD_Types_Build(std::uint8_t rows) override { if (On_OBD_Types_Build) On_OBD_Types_Build(rows); }
    void OSC_Channel_Map_Default() override { if (On_OSC_Channel_Map_Default) On_OSC_Channel_Map_Default(); }
    void OSC_Channel_Pick_Apply() override { if (On_OSC_Channel_Pick_Apply) On_OSC_Channel_Pick_Apply(); }
    void OSC_Image_Redraw() override { if (On_OSC_Image_Redraw) On_OSC_Image_Redraw(); }
    void OSC_Page_Init() override { if (On_OSC_Page_Init) On_OSC_Page_Init(); }
    void OSC_Sample_Append() override { if (On_OSC_Sample_Append) On_OSC_Sample_Append(); }
    void OSC_Measure_Enable(bool a1) override { if (On_OSC_Measure_Enable) On_OSC_Measure_Enable(a1); }
    void OSC_Record_Append() override { if (On_OSC_Record_Append) On_OSC_Record_Append(); }
    std::int32_t OSC_Slot_Value_TempVap() override { return On_OSC_Slot_Value_TempVap ? On_OSC_Slot_Value_TempVap() : std::int32_t{}; }
    std::int32_t OSC_Slot_Value_TempGas() override { return On_OSC_Slot_Value_TempGas ? On_OSC_Slot_Value_TempGas() : std::int32_t{}; }
    std::int32_t OSC_Slot_Value_PressDiff() override { return On_OSC_Slot_Value_PressDiff ? On_OSC_Slot_Value_PressDiff() : std::int32_t{}; }
    std::int32_t OSC_Slot_Value_Lambda() override { return On_OSC_Slot_Value_Lambda ? On_OSC_Slot_Value_Lambda() : std::int32_t{}; }
    std::int32_t OSC_Slot_Value_PressColl() override { return On_OSC_Slot_Value_PressColl ? On_OSC_Slot_Value_PressColl() : std::int32_t{}; }
    QString OSC_Slot_Caption_TempVap() override { return On_OSC_Slot_Caption_TempVap ? On_OSC_Slot_Caption_TempVap() : QString{}; }
    QString OSC_Slot_Caption_TempGas() override { return On_OSC_Slot_Caption_TempGas ? On_OSC_Slot_Caption_TempGas() : QString{}; }
    QString OSC_Slot_Caption_PressDiff() override { return On_OSC_Slot_Caption_PressDiff ? On_OSC_Slot_Caption_PressDiff() : QString{}; }
    QString OSC_Slot_Caption_Lambda() override { return On_OSC_Slot_Caption_Lambda ? On_OSC_Slot_Caption_Lambda() : QString{}; }
    QString OSC_Slot_Caption_PressColl() override { return On_OSC_Slot_Caption_PressColl ? On_OSC_Slot_Caption_PressColl() : QString{}; }
    void OSC_Scale_Labels_Place(int row_height, int full_height) override { if (On_OSC_Scale_Labels_Place) On_OSC_Scale_Labels_Place(row_height, full_height); }
    void OSC_Scale_Labels_Text() override { if (On_OSC_Scale_Labels_Text) On_OSC_Scale_Labels_Text(); }
    void OSC_Settings_Save() override { if (On_OSC_Settings_Save) On_OSC_Settings_Save(); }
    bool OSC_Scale_Range(const QString &control_name, int &min, int &max) override { return On_OSC_Scale_Range ? On_OSC_Scale_Range(control_name, min, max) : bool{}; }
    void PV_Ratio_Update() override { if (On_PV_Ratio_Update) On_PV_Ratio_Update(); }
    void RxTx_Data_Add_Line(const QString &line) override { if (On_RxTx_Data_Add_Line) On_RxTx_Data_Add_Line(line); }
    void RxTx_Eeprom_Show() override { if (On_RxTx_Eeprom_Show) On_RxTx_Eeprom_Show(); }
    void RxTx_Frame_Show(RxTx_Frame_Kind, const QByteArray &) override {}
    QList<std::array<QLabel *, 4>> OSC_Scale_Label_Groups() override { return On_OSC_Scale_Label_Groups ? On_OSC_Scale_Label_Groups() : QList<std::array<QLabel *, 4>>(); }
    QList<QLabel *> OBD_Value_Labels() override { return On_OBD_Value_Labels ? On_OBD_Value_Labels() : QList<QLabel *>(); }
};

struct Fake_Subsystems
{
    Fake_Calibration Calibration;
    Fake_Diagnostics Diagnostics;
};

// The one set of fakes of a test binary.
Fake_Subsystems &Fakes();
// Registers the fakes in the interface slots (also those of the configuration editor and the
// service functions).
void Fakes_Register();
// Fresh fakes: no bodies, the subsystems' state as at start.
void Fakes_Reset();
