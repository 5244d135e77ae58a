#pragma once
// Direct injection control and the comparison measurement, without widgets: the values command 60
// carries (Calibration_Data.IC_Values) and the measurement that compares the petrol time on
// petrol (Pa) with the one on gas (Pc) and steps the gas offset. The two windows (form_ctrl.h,
// form_acb.h) show what is decided here.

#include "link/calibration_data.h"

#include <QString>

#include <cstdint>

// The direct-control window's ranges and defaults.
inline constexpr std::int32_t IC_Time_Max = 32000;
inline constexpr std::int32_t IC_Offset_Min = 100, IC_Offset_Max = 20000, IC_Offset_Increment = 50;

// The percent byte of a petrol percentage (1..100): 100 - percentage.
inline std::int32_t IC_Percent_Byte(std::int32_t percent) { return 100 - percent; }

// The comparison's values and its count-down in ticks of Timer_Delay (100 ms).
struct IC_Compare_Record
{
    std::int32_t Pa = 0;       // petrol time not on gas
    std::int32_t Pc = 0;       // petrol time on gas
    std::int32_t Count = 0;    // ticks left
    std::int32_t Timer = 30;   // UpDown_ACB_Timer: tenths of a second
    bool Measuring = false;
};

// What a tick of the measurement did.
enum class IC_Tick_Outcome
{
    Idle,      // no measurement runs
    Counting,  // one tick less
    Up,        // Pa < Pc: offset raised by the increment
    Down,      // otherwise: offset lowered by the increment
};

// The live values after a status reply: on gas (work mode 4) Pc, otherwise Pa.
void IC_Compare_Live(IC_Compare_Record &c, int work_mode, std::int32_t petrol_average);
void IC_Measure_Start(IC_Compare_Record &c);
void IC_Measure_Stop(IC_Compare_Record &c);
// One 100 ms tick. At the end of the count the offset is stepped by increment within
// IC_Offset_Min..IC_Offset_Max and the measurement stops (sending the new offset starts the next).
IC_Tick_Outcome IC_Measure_Tick(IC_Compare_Record &c, IC_Values_Record &ic, std::int32_t increment);
// "Measurement x.x sec" for the ticks left (interval ms each).
QString IC_Measure_Text(std::int32_t count, std::int32_t interval = 100);
// A time in microseconds as milliseconds with two decimals.
QString IC_Ms(std::int32_t us);
// Label_CTRL_Pet_Percent and Label_CTRL_Pet_Percent_100 for the smoothed petrol time.
QString IC_Percent_Text(const IC_Values_Record &ic, std::int32_t petrol_smooth);
QString IC_Percent_100_Text(std::int32_t petrol_smooth);
