/*
 * Keeps the one shared gauge state and computes the injector load in whole percent of the cycle
 * time.
 */
#include "mainwindow/gauge_values.h"

#include "link/live_data.h"

Gauges_State Gauges;

std::int32_t Load_Gauge_Value(std::int32_t gas_avg, std::int32_t cycle)
{
    if (cycle <= 0)
        return 0;
    // Multiplied in 64 bits, as the product can pass 32; the division truncates: 2500 of 20000
    // gives 12.
    return std::int32_t(std::int64_t(gas_avg) * 100 / cycle);
}

std::int32_t Load_Gauge_Value()
{
    return Load_Gauge_Value(Live.Live_Gas_Avg, Live.Live_Timing[1]);
}
