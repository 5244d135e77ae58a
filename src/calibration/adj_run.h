#pragma once
// The injector adjustment run: its state, the steps the sequencer and the interpreter call, the
// window's routines and the settings of the three programs.

#include "calibration/adj_logic.h"

#include <QString>

#include <array>
#include <cstdint>

class ACB_Machine;
class ADJ_Script_Display_Interface;

struct ADJ_Run_State
{
    bool Running = false;   // ADJ_Running: the reply tick runs
    bool Started = false;   // a run started and has not finished yet (any program)
    bool Window_Shown = false, Set_Shown = false;
    int Loop_Count = 0;
    std::int32_t Window = 0; // lower end of the current cylinder's pressure window
    ADJ_Values_Record Values;
    int Panel_Count = 0;     // cylinder panels built
    QString Group_Text, Group_Digits;
    int Group_Position = 0;
    QString Result;
    std::int32_t Gauge_Max = 0, Gauge_Progress = 0;
    QString Prompt;
    std::array<bool, 9> Gas_Mark{}, Petrol_Mark{};
};
extern ADJ_Run_State ADJ;

// The interpreter of "By_Lambda" (created on first use).
ACB_Machine &ADJ_Machine();

void ADJ_Start_Stop();
// A configuration write ended: the program of mode 0, while it runs, restarts the wait of its step.
void ADJ_Run_Write_Done();
bool ADJ_Group_Next();
void ADJ_Script_End();
void ADJ_Step_Control_Set();
void ADJ_Mark(int which, bool on); // 0 gas, 1 petrol
void ADJ_Marks_Off();
void ADJ_Script_List_Build();
void ADJ_Script_Select();
void ADJ_Settings_Show();
void ADJ_Gauge_Init();
void ADJ_Program_Build();
void ADJ_Settings_Load();
void ADJ_Settings_Save();
void ADJ_Row_Defaults(); // the selected row's default timing into the settings

// Part of the per-cylinder factors.
void ADJ_Values_Clear();
void ADJ_Factors_Reset();
void Inject_Factor_Show();
void ADJ_Petrol_Value(int k, std::int64_t sum, std::int64_t count);
void ADJ_Gas_Value(int k, std::int64_t sum, std::int64_t count);
void ADJ_Factor_Set(int k, std::int32_t percent);
void ADJ_Panels_Build();

// The window's events.
void ADJ_Window_Show();
void ADJ_Window_Close();
void ADJ_Window_Translate();
// The value labels' fonts: the size for the cylinder count, smaller where the program's widest
// value would not fit.
void ADJ_Value_Fonts_Fit();

// The sequencer's prompt, gauge progress and counter ticks in the adjustment window (registered by
// src/app for the link's script displays).
ADJ_Script_Display_Interface &ADJ_Script_Display_Instance();
