#pragma once

// What the link asks of the calibration, cut by the link's routine that asks: the state of its runs,
// the steps, conditions and scripts of the sequencer's words, what the link engine tells it, the views
// the reply decoders refresh and what the frame builders read. The calibration implements them and
// src/app registers it in each slot at start-up.

#include "core/interface_slot.h"

#include <QString>

#include <cstdint>

// Whether the auto-calibration and the RPM measurement run (their start buttons are down), as the
// link's frame builders, scripts and sequencer ask.
class Calibration_Run_State_Interface
{
public:
    virtual ~Calibration_Run_State_Interface() = default;

    virtual bool ACB_Begin_Down() = 0; // Button_ACB_Begin is down (a run is on)
    virtual bool RPM_Start_Down() = 0; // Button_RPM_StartStop is down
};

extern Interface_Slot<Calibration_Run_State_Interface> Calibration_Run_State;

// The calibration's steps that the sequencer's action words run.
class Calibration_Script_Words_Interface
{
public:
    virtual ~Calibration_Script_Words_Interface() = default;

    virtual void TAB_Received() = 0;
    virtual void FAC_Curves_Default() = 0;
    virtual void CLB_Map_Copy_In() = 0;
    virtual void CLB_Map_Keep() = 0;
    // Steps of the auto-calibration run by action words 124 .. 137.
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
};

extern Interface_Slot<Calibration_Script_Words_Interface> Calibration_Script_Words;

// The calibration's answers to the sequencer's condition words.
class Calibration_Script_Conditions_Interface
{
public:
    virtual ~Calibration_Script_Conditions_Interface() = default;

    virtual bool TAB_Transmit_Next() = 0;
    virtual bool ACB_Innov_Converged() = 0;
    virtual bool ACB_Innov_Next_Stage() = 0;
    virtual bool ACB_Innov_Petrol_Seen() = 0;
    virtual bool ACB_Innov_Vacuum_Ok() = 0;
    virtual bool ACB_Group_Next() = 0;
    virtual bool ADJ_Cylinder_Sample() = 0;
    virtual bool ADJ_Loop_Active() = 0;
    virtual bool FAC_Diagram_Active() = 0;
};

extern Interface_Slot<Calibration_Script_Conditions_Interface> Calibration_Script_Conditions;

// The calibration's scripts that the sequencer writes on request, and the texts of its prompts.
class Calibration_Script_Builders_Interface
{
public:
    virtual ~Calibration_Script_Builders_Interface() = default;

    virtual void ACB_Innov_Script() = 0;
    virtual void ACB_Innov_Script_End() = 0;
    virtual void ADJ_Script_Consumption() = 0;
    virtual void ADJ_Script_End() = 0;
    virtual void ADJ_Script_Stand() = 0;
    virtual void ADJ_Script_Stand_End() = 0;
    virtual QString ACB_Prompt_Text(int number) = 0;
};

extern Interface_Slot<Calibration_Script_Builders_Interface> Calibration_Script_Builders;

// What the link engine tells the calibration's runs and tools after each status reply and when the
// link comes or goes.
class Calibration_Link_Events_Interface
{
public:
    virtual ~Calibration_Link_Events_Interface() = default;

    virtual void ACB_Innov_Trace_Add() = 0;
    virtual void ACB_Innov_Trace_Draw() = 0;
    virtual void ACB_Reply_Tick() = 0;
    virtual void ADJ_Reply_Tick() = 0;
    virtual void RPM_Diagnostics_Reply() = 0;
    virtual void TAB_Reply_Refresh() = 0;
    virtual void ADJ_Start_Stop() = 0;
    virtual void RPM_Div_Close() = 0; // the RPM divider window (disconnect)
    // The link was lost: the auto-calibration's Start goes up and its run ends at once ("no
    // connection"); the adjustment's Start goes up, so that the next connection stops its run.
    virtual void Runs_Link_Lost() = 0;
};

extern Interface_Slot<Calibration_Link_Events_Interface> Calibration_Link_Events;

// The calibration's views that the reply decoders and the identification refresh.
class Calibration_Reply_Views_Interface
{
public:
    virtual ~Calibration_Reply_Views_Interface() = default;

    virtual int CLB_Nearest_Point() = 0;
    virtual void CLB_Diagram_Draw() = 0;
    virtual void CLB_Map_Received() = 0;
    virtual void Inject_Factor_Show() = 0;
    virtual void TAB_Size_Set() = 0;
    virtual void FAC_Diagram_Draw() = 0;
    virtual void TAB_Trail_Clear() = 0;
    virtual void DIC_Counters_Show(bool) = 0;
    virtual void ADJ_Script_List_Build() = 0;
    virtual void FAC_View_Switch() = 0;
};

extern Interface_Slot<Calibration_Reply_Views_Interface> Calibration_Reply_Views;

// What the frame builders and the parameter codec ask of the calibration.
class Calibration_Frame_Inputs_Interface
{
public:
    virtual ~Calibration_Frame_Inputs_Interface() = default;

    // The byte under which axis point `point` (0..7) of correction curve `curve` travels; interior points
    // are snapped to it in the curve.
    virtual std::uint8_t FAC_Axis_Quantise(int curve, int point) = 0;
    virtual void TAB_Pack_Chunk() = 0;
    virtual void ACB_Measure_Start() = 0;
};

extern Interface_Slot<Calibration_Frame_Inputs_Interface> Calibration_Frame_Inputs;
