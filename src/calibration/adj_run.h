#pragma once
// The injector adjustment run without widgets: its state, the steps the sequencer and the
// interpreter call, what it sends, and the settings of the three programs. The adjustment window
// (calibration/form_adj.h) sets the fields its controls stand for, calls these routines and paints
// what the state says whenever the run tells it of a change.

#include "calibration/adj_logic.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

class ACB_Machine;
class ADJ_Script_Display_Interface;

// The pressure gauge along a cylinder's petrol panel while the stand measures it.
struct ADJ_Pressure_Gauge
{
    bool Shown = false;
    std::int32_t Max = 100, Value = 0;
    bool Sampling = false;  // a measurement runs: the petrol label shows the live difference
    std::int32_t Diff = 0;  // the live pressure difference it shows (hundredths of a bar)
};

struct ADJ_Run_State
{
    bool Running = false;   // ADJ_Running: the reply tick runs
    bool Started = false;   // a run started and has not finished yet (any program)
    bool Window_Shown = false, Set_Shown = false;
    // What the window's controls set.
    bool Start_Down = false;    // the Start button is down
    bool Stand_Loop = false;    // the stand program starts again at its end
    bool Injector_Loop = false; // "Injector loop": the stand repeats the current cylinder
    // What the window shows.
    bool Controls_Locked = false; // a run holds the program choice, its settings and the factors
    int Loop_Count = 0;
    std::int32_t Window = 0; // lower end of the current cylinder's pressure window
    ADJ_Values_Record Values;
    QString Group_Text, Group_Digits;
    int Group_Position = 0;
    QString Result;
    std::int32_t Gauge_Max = 0, Gauge_Progress = 0;
    QString Prompt;
    int Prompt_Colour = 0; // 0 normal, 1 failure, 2 success
    std::array<bool, 9> Gas_Mark{}, Petrol_Mark{};
    std::array<ADJ_Pressure_Gauge, 9> Pressure{}; // [1..8]
};
extern ADJ_Run_State ADJ;

// Tells the adjustment windows, which connect while they exist, that the run's state changed.
class ADJ_Run_Events : public QObject
{
    Q_OBJECT
signals:
    void Changed();
};
ADJ_Run_Events &ADJ_Run_Notifier();
void ADJ_Changed();

// The interpreter of "By_Lambda" (created on first use).
ACB_Machine &ADJ_Machine();

// Start pressed (down) or released: the run begins or stops as the field says.
void ADJ_Start_Stop();
// The Start button down or up without a run started or stopped (the stand flags follow).
void ADJ_Start_Set(bool down);
// A configuration write ended: the program of mode 0, while it runs, restarts the wait of its step.
void ADJ_Run_Write_Done();
bool ADJ_Group_Next();
void ADJ_Script_End();
void ADJ_Step_Control_Set();
void ADJ_Mark(int which, bool on); // 0 gas, 1 petrol
void ADJ_Marks_Off();
void ADJ_Script_List_Build();
void ADJ_Script_Select();
// The program chosen by its key (the window's program boxes).
void ADJ_Program_Choose(const QString &key);
void ADJ_Gauge_Init();
void ADJ_Program_Build();
void ADJ_Settings_Load();
void ADJ_Settings_Save();
void ADJ_Row_Defaults(); // the selected row's default timing into the settings
// The prompt a run of the selected program starts from, while Start is up.
void ADJ_Prompt_Idle();

// Part of the per-cylinder factors.
void ADJ_Values_Clear();
void ADJ_Factors_Reset();
void Inject_Factor_Show();
void ADJ_Factor_Clear(int k); // a cylinder's "C"
void ADJ_Petrol_Value(int k, std::int64_t sum, std::int64_t count);
void ADJ_Gas_Value(int k, std::int64_t sum, std::int64_t count);
// The factor of cylinder k in percent (limited to 80..120; also the cylinder's up-down).
void ADJ_Factor_Set(int k, std::int32_t percent);

// The window opened and closed.
void ADJ_Window_Opened();
void ADJ_Window_Closed();

// The sequencer's prompt, gauge progress and counter ticks in the adjustment window (registered by
// src/app for the link's script displays).
ADJ_Script_Display_Interface &ADJ_Script_Display_Instance();
