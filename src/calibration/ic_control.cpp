/*
 * Runs the comparison between petrol time on petrol and on gas, and formats its values as text.
 * Status replies keep filling Pa or Pc; IC_Measure_Start loads the count-down, and IC_Measure_Tick
 * steps the gas offset once it has run out. All state lives in the records the caller passes in.
 */
#include "calibration/ic_control.h"

#include <algorithm>

void IC_Compare_Live(IC_Compare_Record &c, int work_mode, std::int32_t petrol_average)
{
    if (work_mode == 4)
        c.Pc = petrol_average;
    else
        c.Pa = petrol_average;
}

void IC_Measure_Start(IC_Compare_Record &c)
{
    c.Count = std::max(c.Timer, 0);
    c.Measuring = true;
}

void IC_Measure_Stop(IC_Compare_Record &c) { c.Measuring = false; }

IC_Tick_Outcome IC_Measure_Tick(IC_Compare_Record &c, IC_Values_Record &ic, std::int32_t increment)
{
    if (!c.Measuring)
        return IC_Tick_Outcome::Idle;
    // With Count at 2, two ticks only count and the third steps the offset; with 0 the first tick
    // does.
    if (c.Count > 0) {
        --c.Count;
        return IC_Tick_Outcome::Counting;
    }
    c.Measuring = false;
    const bool up = c.Pa < c.Pc;
    ic.Offset = std::clamp(ic.Offset + (up ? increment : -increment), IC_Offset_Min, IC_Offset_Max);
    return up ? IC_Tick_Outcome::Up : IC_Tick_Outcome::Down;
}

QString IC_Measure_Text(std::int32_t count, std::int32_t interval)
{
    const std::int32_t tenths = interval * count / 100;
    return QStringLiteral("Measurement ") + QString::number(tenths / 10.0, 'f', 1) + QStringLiteral(" sec");
}

// The integer division cuts the third decimal instead of rounding it: 5678 us gives 567, shown as
// 5.67.
QString IC_Ms(std::int32_t us) { return QString::number(double(us / 10) / 100.0, 'f', 2); }

QString IC_Percent_Text(const IC_Values_Record &ic, std::int32_t petrol_smooth)
{
    const std::int32_t percent = 100 - ic.Percent;
    return QString::number(percent) + QStringLiteral("% ") + IC_Ms(std::int32_t(std::int64_t(percent) * petrol_smooth / 100))
           + QStringLiteral(" ms");
}

QString IC_Percent_100_Text(std::int32_t petrol_smooth)
{
    return QStringLiteral("100% ") + IC_Ms(petrol_smooth) + QStringLiteral(" ms");
}
