#pragma once

// The calibration's routines as the lower libraries call them: one class for all the small
// interfaces they declare. Each routine is defined in the unit that owns it (the curve page, the
// correction factors, the RPM table, the adjustment and auto-calibration runs, the RPM tools, the
// learned-map display); what belongs to no single unit is defined in calibration_implementation.cpp,
// which also registers the class.

#include "config/calibration_car_file_interface.h"
#include "core/calibration_interface.h"
#include "core_ui/calibration_language_interface.h"
#include "link/calibration_link_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "mainwindow/calibration_window_interface.h"

class Calibration_Implementation final : public Calibration_Settings_Interface,
                                         public Calibration_Prompt_Answers_Interface,
                                         public Calibration_UI_Actions_Interface,
                                         public Calibration_Run_State_Interface,
                                         public Calibration_Script_Words_Interface,
                                         public Calibration_Script_Conditions_Interface,
                                         public Calibration_Script_Builders_Interface,
                                         public Calibration_Link_Events_Interface,
                                         public Calibration_Reply_Views_Interface,
                                         public Calibration_Frame_Inputs_Interface,
                                         public Calibration_Language_Interface,
                                         public Calibration_Fonts_Interface,
                                         public Calibration_Layout_Interface,
                                         public Calibration_Hot_Keys_Interface,
                                         public Calibration_Work_Mode_Interface,
                                         public Calibration_Main_Window_Interface,
                                         public Dashboard_Map_Interface,
                                         public Calibration_Live_Views_Interface,
                                         public Calibration_Live_Actions_Interface,
                                         public Calibration_Car_File_Interface,
                                         public Calibration_Config_Fill_Interface,
                                         public Calibration_Program_Choice_Interface
{
public:
    static Calibration_Implementation &Instance();

    void ACB_Settings_Save() override;
    void ADJ_Settings_Load() override;
    void ADJ_Settings_Save() override;
    // The injector adjustment and its per-cylinder factors.
    void ADJ_Begin() override;
    void ADJ_Start_Stop() override;
    void ADJ_Stop() override;
    void Runs_Link_Lost() override;
    void ADJ_Reply_Tick() override;
    void ADJ_Live_Sample() override;
    bool ADJ_Cylinder_Sample() override;
    bool ADJ_Loop_Active() override;
    bool ACB_Group_Next() override;
    void ACB_Group_First_Gas() override;
    void ADJ_Script_Consumption() override;
    void ADJ_Script_End() override;
    void ADJ_Script_Stand() override;
    void ADJ_Script_Stand_End() override;
    void ADJ_Script_List_Build() override;
    void ADJ_Step_Clear_Factors() override;
    void ADJ_Step_Loop_Count() override;
    void ADJ_Step_Group_All() override;
    void ADJ_Step_Control_Clear() override;
    void ADJ_Step_Control_Set() override;
    void ADJ_Step_Cylinder() override;
    void ADJ_Step_Factors() override;
    void ADJ_Step_Completion() override;
    void ADJ_Finish() override;
    void ADJ_Mark_Gas_On() override;
    void ADJ_Mark_Gas_Off() override;
    void ADJ_Mark_Petrol_On() override;
    void ADJ_Mark_Petrol_Off() override;
    void ADJ_Marks_Clear() override;
    void ADJ_Progress() override;
    void Inject_Factor_Show() override;
    // A car file holds the factors of cylinders 1..Inject_Num, whether or not the adjustment window
    // was ever shown.
    void ADJ_Factors_Car_File_Write() override;
    void ADJ_Factors_Car_File_Read() override;
    QString Car_File_Key_Not_Carried(int cylinders) override;
    bool ACB_Begin_Down() override;
    void ADJ_Factors_Reset() override;
    void ADJ_Script_Names_Load() override;
    void CLB_Axis_Captions() override;
    void CLB_Diagram_Draw() override;
    void CLB_Default_Diagram() override;
    void CLB_Default_Points() override;
    void CLB_Legend_Create() override;
    void CLB_Legend_Buttons_Apply() override;
    void CLB_Legend_Fonts() override;
    void CLB_Legend_Item_Text(int n, bool enabled) override;
    void CLB_Legend_Show(bool v) override;
    void CLB_Map_Copy_In() override;
    void CLB_Map_Keep() override;
    void CLB_Map_Received() override;
    void CLB_Map_Tools_Enable() override;
    int CLB_Nearest_Point() override;
    void CLB_Map_Key_Move(std::uint16_t key) override;
    void CLB_Map_Key_Select(std::uint16_t key) override;
    void CLB_Point_Key_Move(std::uint16_t key) override;
    void CLB_Point_Key_Select(std::uint16_t key) override;
    // Without a diagram image of known size a design distance is used as it is.
    void DIC_Counters_Show(bool v) override;
    bool DIC_Cell_Learned(int kind, int column) override;
    int DIC_First_Column() override;
    void DIC_Message_Place(bool on) override;
    void DIC_Texts_Load() override;
    void DIC_Wait_Arm() override;
    std::uint8_t FAC_Axis_Quantise(int curve, int point) override;
    void FAC_Curves_Default() override;
    bool FAC_Diagram_Active() override;
    void FAC_Diagram_Draw() override;
    void FAC_Live_Markers() override;
    void FAC_Page_Layout() override;
    void FAC_Point_Key_Move(std::uint16_t key) override;
    void FAC_Point_Key_Select(std::uint16_t key) override;
    void FAC_Point_Unselect() override;
    void FAC_View_Switch() override;
    void ADJ_Show() override;
    void TAB_Color() override;
    void TAB_Default() override;
    void Dashboard_Show() override;
    void TAB_Layout() override;
    QList<std::array<QLabel *, 2>> CLB_Axis_Labels(int axis) override;
    void TAB_Pack_Chunk() override;
    void TAB_Received() override;
    void TAB_Reply_Refresh() override;
    void TAB_Show(bool shown) override;
    void TAB_Size_Set() override;
    void TAB_Tail_Tick() override;
    void TAB_Trail_Clear() override;
    bool TAB_Transmit_Next() override;
    void Timer_Injection_DiagramTimer() override;
    void CLB_Car_File_Write() override;
    void CLB_Car_File_Read() override;
    void TAB_Car_File_Write() override;
    void TAB_Car_File_Read() override;
    void CLB_Curve_Received() override;
    // The numeric view fills its supports, then its factors and their limits, in one pass.
    void FAC_Supports_To_Controls() override;

    // The auto-calibration run of the calibration page and its program box.
    void ACB_Type_List_Build() override;
    void ACB_Settings_Apply() override;
    void ACB_Start_Stop() override;
    void ACB_Begin() override;
    QString ACB_Prompt_Text(int n) override;
    void ACB_Reply_Tick() override;
    // A configuration write ended: each running program restarts the wait of its step.
    void Write_Done() override;

    // The RPM signal tools.
    void RPM_Diagnostics_Reply() override;
    bool RPM_Start_Down() override;
    void RPM_Divider_Changed() override;
    void RPM_Form_Translate() override;
    int RPM_Level_Index(int level) override;
    void RPM_Histogram_Draw() override;
    void RPM_Div_Live() override;
    void RPM_Diagnostics_Live() override;
    void RPM_Div_Close() override;
    void RPM_Timer_Set(int ms) override;
    // The plot is drawn on an image of its own in a fixed colour: a skin changes nothing the
    // pointer compares with.
    void RPM_Reference_Colour_Remember() override;

    // The innovational auto-calibration: its scripts, the steps and conditions its words call.
    void ACB_Innov_Set_3() override;
    void ACB_Innov_Script() override;
    void ACB_Innov_Script_End() override;
    void ACB_Innov_Reset() override;
    void ACB_Innov_Support_Sample() override;
    void ACB_Innov_Petrol_Sample() override;
    void ACB_Innov_Compare_Sample() override;
    void ACB_Innov_Stage_Init() override;
    void ACB_Innov_Gas_On() override;
    void ACB_Innov_Offset_Step() override;
    void ACB_Innov_Calc() override;
    void ACB_Innov_Finish() override;
    void ACB_Innov_Vacuum_Resume() override;
    void ACB_Load_Sample_Reset() override;
    void ACB_Load_Sample_Add() override;
    void ACB_Load_Sample_Store() override;
    bool ACB_Innov_Converged() override;
    bool ACB_Innov_Next_Stage() override;
    bool ACB_Innov_Petrol_Seen() override;
    bool ACB_Innov_Vacuum_Ok() override;
    void ACB_Innov_Trace_Add() override;
    void ACB_Innov_Trace_Draw() override;
    void ACB_Innov_Vacuum_Draw() override;
    void ACB_Monitor_Close() override;

    // Direct injection control and the comparison window.
    void ACB_Compare_Live() override;
    void IC_Percent_Show() override;
    void ACB_Measure_Start() override;
    void ACB_Measure_Stop() override;
    void FAC_Factors_To_Controls() override;

    // The program box, as the configuration's Valvetronic switch sets it.
    void ACB_Type_Select(const QString &name) override;
    QString ACB_Script_Name(const QString &key) override;
    QString ACB_Type_Shown() override;
};
