#pragma once
// What the bar gauges of the indicator column (gauges.h) compute and keep: the load of the gas
// injectors, the cylinder spread's histories and results, and the scale of the last jet bar. The
// floating indicators show the same values.

#include <array>
#include <cstdint>

// Slots of one moving-average record: element 0 the mean, 1..50 the samples, newest first.
constexpr int Spread_Samples = 50;
using Spread_Record = std::array<std::int32_t, Spread_Samples + 1>;

// Origin, pixels per microsecond and the four band edges of the last jet bar drawn.
struct Jet_Scale_Record
{
    std::int32_t Origin = 0;
    double Scale = 0;
    std::int32_t X1 = 0, X2 = 0, X3 = 0, X4 = 0;
};

struct Gauges_State
{
    std::int32_t Load_Peak = 0;                     // percent shown by the load gauge
    std::array<Spread_Record, 9> Spread_History_A{}; // [1..8] interval per cylinder
    std::array<Spread_Record, 9> Spread_History_B{}; // [1..8] deviation from the mean interval
    bool Spread_Cleared = false;                    // histories cleared once, at the first update
    int Spread_Cylinders = 0;                       // cylinder count the histories were filled with
    std::int32_t Spread_Gas = 0;                    // last spread in gas mode
    std::int32_t Spread_Petrol = 0;                 // last spread in any other mode
    Jet_Scale_Record Jet_Scale;
};
extern Gauges_State Gauges;

// 0 when the cycle time is 0 or less, else gas_avg * 100 div cycle (may exceed 100).
std::int32_t Load_Gauge_Value(std::int32_t gas_avg, std::int32_t cycle);
// The same from Live (Live_Gas_Avg and Live_Timing[1]).
std::int32_t Load_Gauge_Value();
