#pragma once
// The auto-calibration programs: their constant table, the choice of a program, the step timings a
// run takes from the table or from the settings, their conversion into reply ticks, and the backup
// of the five influence factors around a run. No widgets: the calibration page and TForm_ACB_Set
// show what is decided here.

#include "core/settings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

struct Config_Class;

using ACB_Step_Table = std::array<std::array<std::int32_t, 7>, 7>; // [row 1..6][step 1..6]

// One auto-calibration program. Pause and stabilisation are seconds, compare microseconds; a row
// lists only the steps it has, the others hold 0. The pause table equals the stabilisation table.
struct ACB_SCR_Record
{
    const char *Key;                    // stored as ACB_SCR_Type; also the English name
    std::array<const char *, 7> Groups; // [1..6] default group text per cylinder row
    ACB_Step_Table Pause;
    ACB_Step_Table Stabil;
    ACB_Step_Table Compare;
};

inline constexpr int ACB_SCR_Count = 6;
inline constexpr int ACB_SCR_Innovational = 5;
inline constexpr int ACB_SCR_Another = 6;

// Row 1..6 of the program table (anything else gives row 1).
const ACB_SCR_Record &ACB_SCR_Table(int index);
// The program's row by its key (1..6), 0 for an unknown key.
int ACB_SCR_Index_Of_Key(const QString &key);

// The cylinder row of the step tables: 2 -> 1, 3 -> 2, 4 -> 3, 5 -> 4, 6 -> 5, 7 and 8 -> 6; 0 for
// any other count.
int ACB_Cylinder_Row(int inject_num);
// The default group text of a program for a cylinder count (8 cylinders take row 6's text; an
// unknown count gives an empty text).
QString ACB_Default_Group(int index, int inject_num);
// The settings key of the group text for a cylinder count: "ACB_Script_2" .. "ACB_Script_6" and
// "ACB_Script_8"; empty for 7 cylinders and any other count (no key is read or written then).
QString ACB_Group_Key(int inject_num);

// The first row 1..6 whose display name equals name without regard to case; 0 when none does.
int ACB_Script_Find(const QStringList &display_names, const QString &name);

// The outcome of choosing a program by its display name.
struct ACB_Type_Choice
{
    int Index = 0;       // the selected row, 0 when the name matched no row
    QString Shown;       // the text the type box shows
    bool Switched_Back = false; // the engine came back from Valvetronic (factors were reset)
};

// ACB_Type_Select without the widgets: display_names and enabled are [0..5] for rows 1..6.
// box_text is what the type box shows now. When the box shows "Valvetronic" but the configuration
// flag is off, the differential-pressure and turbo factors are set back (10, 10, -22) and the stored
// program is chosen instead of name.
ACB_Type_Choice ACB_Type_Choose(const QStringList &display_names, const std::array<bool, 6> &enabled,
                                const QString &name, const QString &box_text, const QString &stored_key,
                                bool valvetronic_on, Config_Class &config);

// The group text and step timings of a run for the program in Settings.ACB_SCR_Type: "ANOTHER" keeps
// the stored group text unless it is empty and keeps its steps; every other program takes the table.
// With Settings.ACB_Load the compare values are divided by press_coll_average; an average of 0 leaves
// them undivided.
void ACB_Steps_Load(Settings_Class &s, int inject_num, std::int32_t press_coll_average);

// Reply-tick counts of one request/reply cycle of tick = Delay_Answer + Delay_Offset ms.
struct ACB_Step_Ticks
{
    std::int32_t Pause = 0, Stabil = 0, Compare = 0;
};
struct ACB_Ticks_Record
{
    std::int32_t Tick_Ms = 0;
    std::int32_t Wait = 0;   // ACB_Ticks_Wait (T)
    std::int32_t Second = 0; // ACB_Ticks_Second
    std::int32_t End = 0;    // ACB_Ticks_End
    std::array<ACB_Step_Ticks, 7> Steps{}; // [1..6]
};
// Every count but the compare value is at least 3. A cycle time of 0 or less counts as 1 ms.
ACB_Ticks_Record ACB_Timing_Compute(std::int32_t delay_answer, std::int32_t delay_offset,
                                    const std::array<ACB_Step_Record, 7> &steps);

// ACB_Tilt_Count: 20 with a working lambda probe, else 12.
inline std::int32_t ACB_Tilt_Count_For(bool lambda) { return lambda ? 20 : 12; }

// The five influence factors saved around a run.
struct ACB_Factors_Record
{
    std::int32_t DiffPress_S = 0, DiffPress_B = 0, TempGas_S = 0, TempGas_B = 0, Power = 0;
    bool operator==(const ACB_Factors_Record &) const = default;
};
ACB_Factors_Record ACB_Factors_Take(const Config_Class &config);
void ACB_Factors_Put(Config_Class &config, const ACB_Factors_Record &saved);

// The cumulative cylinder digits of each step of a group text: "1+2+3+4" -> 1, 12, 123, 1234; at
// most six steps; characters other than digits and "+" are left out.
std::vector<QString> ACB_Group_Steps(const QString &group_text);

// What the group editor of the settings window allows after an edit of its text.
struct ACB_Script_Check_Record
{
    bool Symbol_Enabled = true;  // the selected digit may be appended
    bool Plius_Enabled = false;  // a "+" may be appended
    bool Digit_Enabled = true;   // the digit selector
    bool Steps_Shown = false;    // the step buttons (and the Options dialog's script button)
    std::vector<QString> Steps;  // the cumulative digits of each step, at most six
    QString Stored;              // the text without a trailing "+"
};
// text: the editor's text; digit: the selected cylinder; inject_num: the cylinder count.
ACB_Script_Check_Record ACB_Set_Script_Check(const QString &text, int digit, int inject_num);
