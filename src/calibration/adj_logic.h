#pragma once
// The injector adjustment without widgets: the factors from a petrol/gas ratio and from stand
// measurements, the per-cylinder values and factors, the group text of one cylinder per group,
// the stand sample, the gauge arithmetic, the scripts of the three programs and the car-file keys
// of the factors.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The factor in percent from the mean gas-phase petrol time a / b and the mean petrol-phase petrol
// time c / d: r = gas mean / petrol mean, trunc(((1 - (1 - r) x 4) + 0.005) x 100) limited to
// 80..120. 100 when a count or a mean is 0 (nothing to compare).
std::int32_t ADJ_Factor_From_Ratio(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

// The stored factor of a percent (limited to 80..120): trunc(percent x 1.28 + 0.5).
std::int32_t ADJ_Factor_From_Percent(std::int32_t percent);
// The percent the up-down shows for a stored factor: trunc((factor / 128 + 0.005) x 100).
std::int32_t ADJ_Percent_From_Factor(std::int32_t factor);

// The factors in percent of the stand measurements values[1..n] relative to their mean (64-bit
// sum); all 100 when the mean is 0. Not yet limited (ADJ_Factor_From_Percent limits).
std::vector<std::int32_t> ADJ_Factors_From_Measurements(const std::vector<std::int64_t> &values);

// "1+2" .. "1+2+3+4+5+6+7+8" for 2..8 cylinders; empty for other counts (the old text stays).
QString ADJ_Group_Text(int cylinders);

// The group after position `position` of `text` (up to the next "+" or the end); position moves
// past it. False at the end of the text.
bool ADJ_Group_Take(const QString &text, int &position, QString &digits);

// The first cylinder digit of a group (0 when there is none: "GLOBAL ERROR").
int ADJ_Group_Cylinder(const QString &digits);

// A command-194 sample: measuring while bit 7 of byte 0 is set; the 32-bit value of bytes 6..9
// (most significant first; 7, 6, 9, 8 for the byte-order family).
struct ADJ_Stand_Sample
{
    bool Measuring = false;
    std::uint32_t Value = 0;
};
ADJ_Stand_Sample ADJ_Stand_Sample_Decode(const std::array<std::uint8_t, 10> &bytes, bool byte_order_family);

// The per-cylinder values of a run ([1..8]) and the eight factors (128 = 1.00).
struct ADJ_Values_Record
{
    std::array<std::int32_t, 9> Petrol{}, Gas{}, Sample{};
};

// The adjustment gauge of the sequencer programs: ((pause + stabilisation) x n + 7000) div interval.
std::int32_t ADJ_Gauge_Max_Script(std::int32_t pause_ms, std::int32_t stabil_ms, int cylinders, int interval_ms);
// Progress of cylinder k: ((k - 1) x (pause + stabilisation) + 5000) div interval.
std::int32_t ADJ_Progress_Of(int k, std::int32_t pause_ms, std::int32_t stabil_ms, int interval_ms);
// The adjustment gauge of "By_Lambda": (pause ticks + stabilisation ticks) x (2 x number of "+" + 2)
// + 3 x wait ticks.
std::int32_t ADJ_Gauge_Max_Lambda(std::int32_t pause_ticks, std::int32_t stabil_ticks, const QString &group_text,
                                  std::int32_t wait_ticks);

// The programs. "By_Lambda" on the auto-calibration interpreter:
std::vector<std::int32_t> ADJ_Lambda_Words();
// The stop program of "By_Lambda".
std::vector<std::int32_t> ADJ_Lambda_Stop_Words();
// The sequencer scripts of "By_Consumption" and "By_Stand" (pause and stabilisation in ms; the
// level-70 words only with level 70; By_Stand's repeat with the loop box and its gauge ticks n).
std::vector<std::int32_t> ADJ_Consumption_Words(bool level_70, std::int32_t pause_ms, std::int32_t stabil_ms);
std::vector<std::int32_t> ADJ_Stand_Words(bool level_70, std::int32_t pause_ms, std::int32_t stabil_ms, bool loop,
                                          std::int32_t loop_gauge);
// The closing script of both.
std::vector<std::int32_t> ADJ_End_Words(bool level_70);

// The factors of cylinders 1..cylinders into the held parameter file ("ACB_Inject_Factor" + k) and
// back: only integer keys are taken, limited to 0..255; missing keys leave the factor.
void ADJ_Factors_Save(const std::array<std::int32_t, 9> &factors, int cylinders);
void ADJ_Factors_Load(std::array<std::int32_t, 9> &factors, int cylinders);
// A factor as the load keeps it from the file's number.
std::int32_t ADJ_Factor_Of_File(std::int32_t number);
// The first factor key of the held file the load would take (cylinders 1..`cylinders`) whose number
// would not reach the controller as it stands (empty when none).
QString ADJ_Factors_Key_Not_Carried(int cylinders);
