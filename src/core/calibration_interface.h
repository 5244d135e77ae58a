#pragma once

// What the core, the link and the main window ask of the calibration: its routines (one virtual
// function each). The calibration data that the link sends and receives is Calibration_Data
// (link/calibration_data.h). The calibration registers its implementation in `Calibration` at start-up.

#include "core/interface_slot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QWidget;

// The scale labels of the calibration diagram and the numbers they are placed by.
struct CLB_Scale_Label_Set
{
    std::vector<QWidget *> Petrol;                 // for v = 0, 5000, 10000, ...
    std::vector<QWidget *> Gas_32_Left, Gas_32_Right; // 32000 us scale, v = 5000, 10000, ...
    std::vector<QWidget *> Gas_25_Left, Gas_25_Right; // 25000 us scale, v = s, 2s, 3s, ...
    double Petrol_Range = 0;                        // petrol range of the diagram
    int Margin = 0;                                 // design margin of the gas labels
    int Step_25 = 0;                                // s
};


class Calibration_Interface
{
public:
    virtual ~Calibration_Interface() = default;

    virtual void ACB_Init() = 0; // start-up of the calibration tools
    virtual void ACB_Innov_Set_3() = 0;
    virtual void ACB_Type_List_Build() = 0;
    virtual void ACB_Settings_Apply() = 0;
    virtual void ACB_Settings_Save() = 0; // ACB_* keys into the held settings file
    virtual void ADJ_Settings_Load() = 0; // ADJ_* keys from the held settings file
    virtual void ADJ_Settings_Save() = 0; // ADJ_* keys into the held settings file
    virtual void ACB_Start_Stop() = 0;
    // The answer to the auto-calibration prompt: OK begins the auto-calibration (start button
    // down, the monitor's border icons removed, ACB_Start_Stop) or the injector adjustment (its
    // start button down, ADJ_Start_Stop); Cancel closes the auto-calibration monitor.
    virtual void ACB_Begin() = 0;
    virtual void ADJ_Begin() = 0;
    virtual void ACB_Monitor_Close() = 0;
    virtual void ADJ_Start_Stop() = 0;
    virtual void ACB_Compare_Live() = 0;
    virtual void IC_Percent_Show() = 0;
    virtual bool ACB_Innov_Converged() = 0;
    virtual bool ACB_Innov_Next_Stage() = 0;
    virtual bool ACB_Innov_Petrol_Seen() = 0;
    virtual bool ACB_Innov_Vacuum_Ok() = 0;
    virtual bool ACB_Group_Next() = 0;
    virtual void ACB_Innov_Script() = 0;
    virtual void ACB_Innov_Script_End() = 0;
    virtual void ACB_Innov_Trace_Add() = 0;
    virtual void ACB_Innov_Trace_Draw() = 0;
    virtual void ACB_Innov_Vacuum_Draw() = 0;
    // Steps of the auto-calibration run by action words 130 .. 137.
    virtual void ACB_Load_Sample_Reset() = 0;
    virtual void ACB_Load_Sample_Add() = 0;
    virtual void ACB_Load_Sample_Store() = 0;
    virtual void ACB_Innov_Reset() = 0;
    virtual void ACB_Innov_Support_Sample() = 0;
    virtual void ACB_Innov_Petrol_Sample() = 0;
    virtual void ACB_Innov_Compare_Sample() = 0;
    virtual void ACB_Innov_Stage_Init() = 0;
    virtual void ACB_Innov_Gas_On() = 0;
    virtual void ACB_Innov_Offset_Step() = 0;
    virtual void ACB_Innov_Calc() = 0;
    virtual void ACB_Innov_Finish() = 0;
    virtual void ACB_Innov_Vacuum_Resume() = 0;
    virtual void ACB_Group_First_Gas() = 0;
    virtual void ACB_Measure_Start() = 0;
    virtual void ACB_Measure_Stop() = 0;
    virtual void ACB_Prompt_Color_Fail() = 0;
    virtual void ACB_Prompt_Color_Ok() = 0;
    virtual void ACB_Prompt_Color_Normal() = 0;
    virtual QString ACB_Prompt_Text(int number) = 0;
    virtual void ACB_Reply_Tick() = 0;
    virtual void ADJ_Reply_Tick() = 0;
    virtual void RPM_Diagnostics_Reply() = 0;
    virtual bool ACB_Begin_Down() = 0; // Button_ACB_Begin is down (a run is on)
    virtual bool ADJ_Cylinder_Sample() = 0;
    virtual bool ADJ_Loop_Active() = 0;
    virtual void ADJ_Factors_Reset() = 0;
    virtual void ADJ_Script_Consumption() = 0;
    virtual void ADJ_Script_End() = 0;
    virtual void ADJ_Script_Stand() = 0;
    virtual void ADJ_Script_Stand_End() = 0;
    virtual void ADJ_Script_List_Build() = 0;
    virtual void ADJ_Script_Names_Load() = 0;
    // Steps of the injector adjustment run by action words 143 .. 157.
    virtual void ADJ_Step_Clear_Factors() = 0;
    virtual void ADJ_Step_Loop_Count() = 0;
    virtual void ADJ_Step_Group_All() = 0;
    virtual void ADJ_Step_Control_Clear() = 0;
    virtual void ADJ_Step_Control_Set() = 0;
    virtual void ADJ_Step_Cylinder() = 0;
    virtual void ADJ_Step_Factors() = 0;
    virtual void ADJ_Step_Completion() = 0;
    virtual void ADJ_Finish() = 0;
    virtual void ADJ_Mark_Gas_On() = 0;
    virtual void ADJ_Mark_Gas_Off() = 0;
    virtual void ADJ_Mark_Petrol_On() = 0;
    virtual void ADJ_Mark_Petrol_Off() = 0;
    virtual void ADJ_Marks_Clear() = 0;
    virtual void ADJ_Progress() = 0;
    // After the status decoder's sample while the adjustment runs: the current cylinder's petrol
    // value, or its gas value and factor, from the sums of the phase.
    virtual void ADJ_Live_Sample() {}
    // The link was lost: the auto-calibration's Start goes up and its run ends at once ("no
    // connection"); the adjustment's Start goes up, so that the next connection stops its run.
    virtual void Runs_Link_Lost() {}
    // The adjustment's Start goes up and its run stops (the engine stopped, the gas pressure dropped).
    virtual void ADJ_Stop() {}
    // The per-cylinder injection factors into and out of the file held by the parameter-file
    // store ("ACB_Inject_Factor<n>", cylinders 1..Inject_Num), as the firmware loader's
    // configuration save and restore needs them; the restore resets them first and shows them.
    virtual void Inject_Factor_Save() {}
    virtual void Inject_Factor_Restore() {}
    virtual void Button_CLB_DICClick() = 0;
    virtual bool RPM_Start_Down() = 0; // Button_RPM_StartStop is down
    virtual void CLB_Axis_Captions() = 0;
    virtual void CLB_Background_Draw() = 0;
    virtual void CLB_Colors_Apply() = 0; // side bars and axis labels in the colour scheme
    virtual void CLB_Diagram_Draw() = 0;
    virtual void CLB_Default_Diagram() = 0;
    virtual void CLB_Default_Points() = 0;
    virtual void CLB_Geometry_Init() = 0;
    virtual void CLB_Legend_Create() = 0;
    virtual void CLB_Legend_Buttons_Apply() = 0; // legend buttons down as their show flags say
    virtual void CLB_Legend_Fonts() = 0;
    virtual void CLB_Legend_Item_Text(int line, bool enabled) = 0;
    virtual void CLB_Legend_Place() = 0;
    virtual void CLB_Legend_Show(bool) = 0;
    virtual void CLB_Map_Copy_In() = 0;
    virtual void CLB_Map_Keep() = 0;
    virtual void CLB_Map_Received() = 0;
    virtual void CLB_Map_Tools_Enable() = 0;
    virtual int CLB_Nearest_Point() = 0;
    virtual void CLB_Map_Key_Move(std::uint16_t key) = 0;
    virtual void CLB_Map_Key_Select(std::uint16_t key) = 0;
    virtual void CLB_Point_Key_Move(std::uint16_t key) = 0;
    virtual void CLB_Point_Key_Select(std::uint16_t key) = 0;
    virtual std::int32_t CLB_Scale_X(std::int32_t) = 0;
    virtual std::int32_t CLB_Scale_Y(std::int32_t) = 0;
    virtual bool DIC_Cell_Learned(int kind, int column) = 0;
    virtual void DIC_Counters_Show(bool) = 0;
    virtual int DIC_First_Column() = 0;
    virtual void DIC_Message_Place(bool) = 0;
    virtual void DIC_Texts_Load() = 0;
    virtual void DIC_Wait_Arm() = 0;
    // The byte under which axis point `point` of correction curve `curve` travels; interior points
    // are snapped to it in the curve.
    virtual std::uint8_t FAC_Axis_Quantise(int curve, int point) = 0;
    virtual void FAC_Curves_Default() = 0;
    virtual bool FAC_Diagram_Active() = 0;
    virtual void FAC_Diagram_Draw() = 0;
    virtual void FAC_DiffPressS_Limits() = 0;
    virtual void FAC_DiffPressB_Limits() = 0;
    virtual void FAC_TempGasS_Limits() = 0;
    virtual void FAC_TempGasB_Limits() = 0;
    virtual void FAC_Power_Limits() = 0;
    virtual void FAC_Live_Markers() = 0;
    virtual void FAC_Page_Layout() = 0;
    virtual void FAC_Point_Key_Move(std::uint16_t key) = 0;
    virtual void FAC_Point_Key_Select(std::uint16_t key) = 0;
    virtual void FAC_Point_Unselect() = 0;
    virtual void FAC_View_Switch() = 0;
    virtual void Inject_Factor_Show() = 0;
    virtual void ADJ_Show() = 0; // the injector adjustment window
    virtual void RPM_Divider_Changed() = 0;
    virtual void RPM_Form_Translate() = 0;
    virtual int RPM_Level_Index(int sensitivity) = 0;
    virtual void RPM_Histogram_Draw() = 0;
    virtual void RPM_Div_Live() = 0;
    virtual void RPM_Div_Close() = 0; // the RPM divider window (disconnect)
    virtual void RPM_Timer_Set(int ms) = 0; // UpDown_RPM_Timer of the prepared RPM settings window
    virtual void TAB_Color() = 0;
    virtual void TAB_Default() = 0;
    virtual void RPM_Reference_Colour_Remember() = 0; // after a skin switch
    virtual void Dashboard_Show() = 0; // Button_CLB_DIC down := Dashboard_On; the dashboard shown
    virtual void TAB_Layout() = 0;
    virtual void TAB_Pack_Chunk() = 0;
    virtual void TAB_Received() = 0;
    virtual void TAB_Reply_Refresh() = 0;
    virtual void TAB_Show(bool) = 0;
    virtual void TAB_Size_Set() = 0;
    virtual void TAB_Tail_Tick() = 0;
    virtual void TAB_Trail_Clear() = 0;
    virtual bool TAB_Transmit_Next() = 0;
    virtual void Timer_Injection_DiagramTimer() = 0;
    // Diagram axis labels with their partners: axis 1 (fitted to "32"), axis 2 ("2.40").
    virtual QList<std::array<QLabel *, 2>> CLB_Axis_Labels(int axis) = 0;
    // The diagram's scale labels (none: nothing to place).
    virtual CLB_Scale_Label_Set CLB_Scale_Labels() = 0;
    // The calibration's keys of a car file, at their points of the car-file sequence, into and out
    // of the file held by the parameter-file store: the curve masses and learned-map cells
    // (CLB_GasP_Mass_n, CLB_PetP_Mass_n, MAP_Gas_n, MAP_Petrol_n), the RPM table keys, the
    // per-cylinder injection factors (ACB_Inject_Factor<n>).
    virtual void CLB_Car_File_Write() = 0;
    virtual void CLB_Car_File_Read() = 0;
    virtual void TAB_Car_File_Write() = 0;
    virtual void TAB_Car_File_Read() = 0;
    virtual void ADJ_Factors_Car_File_Write() = 0;
    virtual void ADJ_Factors_Car_File_Read() = 0;
    // Added with the calibration curve and the numeric factors:
    // after a curve reply (the points written): selections, edge flag and fixed point, redraw.
    virtual void CLB_Curve_Received() = 0;
    // The support values and the factors of the numeric correction factors into their edits (page 9).
    virtual void FAC_Supports_To_Controls() {}
    virtual void FAC_Factors_To_Controls() {}
};

extern Interface_Slot<Calibration_Interface> Calibration;
