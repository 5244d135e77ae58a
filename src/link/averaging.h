#pragma once

// Averaging of the per-cylinder injection times and the petrol-time comparison, the parts without
// windows: one moving-mean history per cylinder and fuel, the comparison flags, the difference of
// the two label rows and the check whether that difference may move two calibration points.
//
// The shown times (Live_Petrol_Shown, Live_Gas_Shown) are the moving means of the received ones;
// the first label row of the injector gauges holds the petrol times of the last run on petrol, the
// second those of the last run on gas. When the engine computer asks for other petrol times on gas
// than on petrol, the gas mixture is off by the difference, and moving the calibration point before
// the selected one and the selected one by it corrects the mixture. The windows' part (the
// comparison button, the label rows, the averaging timer and button) is in link_ui/averaging_ui.h.
// Main thread only.

#include "link/calibration_data.h"

#include <QString>

#include <cstdint>

// The deepest history; Settings.AVR_Inject_Max (1 .. 100) is the depth in use.
constexpr int AVR_History_Size = 100;

// One cylinder's history: the samples in the order they came, oldest first (microseconds).
struct AVR_History_Record
{
    int32_t Count = 0;
    int32_t Sample[AVR_History_Size] = {};
    void Clear() { Count = 0; }
};

struct Averaging_State_Class
{
    // [1..8], index 0 unused.
    AVR_History_Record Petrol_History[9];
    AVR_History_Record Gas_History[9];
    // Every history of the car's cylinders was full in the last run on petrol (gas); cleared only
    // when a correction is applied.
    bool Petrol_Full = false;
    bool Gas_Full = false;
};
extern Averaging_State_Class Averaging;

// All histories empty and both flags cleared: the state at start.
void Averaging_Reset();

// The moving mean of one cylinder with the depth `depth` (taken within 1 .. AVR_History_Size):
// while the history is not full a non-zero value is stored and given back as it is, a zero is
// neither stored nor counted and gives 0; once it is full, the mean of the stored samples (their
// sum div depth) is given, the oldest sample drops out and the new value, zero or not, goes in.
// A history that holds more samples than the depth (the depth was lowered) keeps its newest ones.
int32_t AverageInjectionTime(AVR_History_Record &history, int32_t value, int depth);
// The same with the depth of the settings (AVR_Inject_Max).
int32_t AverageInjectionTime(AVR_History_Record &history, int32_t value);

// The eight petrol or gas histories emptied.
void DATA_Avg_Clear_Petrol();
void DATA_Avg_Clear_Gas();
// The received petrol or gas times of the cylinders copied into the shown ones.
void DATA_Petrol_Shown_Copy();
void DATA_Gas_Shown_Copy();

// The averaging of one status reply, without the comparison: the gas histories of cylinders whose
// gas is switched off are emptied; the shown petrol times are the means of the received ones; in
// gas mode so are the shown gas times, otherwise they are the received ones and the gas histories
// are emptied.
void DATA_Avg_Histories_Step();

// The cylinders the comparison looks at: 1 .. Inject_Num, but at least 1 and 2, at most 8.
int AVR_Compare_Cylinders();
// Whether every petrol (gas: true) history of those cylinders holds AVR_Inject_Max samples or more.
bool AVR_Histories_Full(bool gas);
// The fewest samples that a petrol (gas: true) history of those cylinders holds: the averaging
// timer's measure of how far the run has come.
int AVR_Sample_Count(bool gas);
// Step of the comparison for the work mode now (gas: true): the flag of that mode is recomputed,
// the other keeps its value.
void AVR_Full_Flags_Update(bool gas);

// A label's time (milliseconds, as the gauges write it) in hundredths of a millisecond, the
// digits beyond the second decimal cut off; a text that is no number counts 0.
int32_t IRC_Label_Hundredths(const QString &text);
// d: the sum of the second row minus the sum of the first row, both in hundredths of a
// millisecond; 0 when either sum is 100 or less.
int32_t IRC_Difference(int32_t first_row_sum, int32_t second_row_sum);
// Whether d may be applied at selected point s: |d| >= 6, G[s-1] + d strictly between G[0] and G[8]
// and G[s] + d strictly between 0 and G[8]. Only points 1 .. 8 have a point before them: for any
// other s (0, or -1 for none) the answer is false.
bool IRC_Correction_Fits(const CLB_Points_Class &points, int s, int32_t d);
// Adds d to the gas times of points s-1 and s; nothing for s outside 1 .. 8.
bool IRC_Correction_Apply(CLB_Points_Class &points, int s, int32_t d);
