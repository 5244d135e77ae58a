#pragma once
// The engine the simulated controller measures: an idling engine whose readings move smoothly
// around set targets (or stay exactly on them, for tests that check decoding).

#include <QString>
#include <QtGlobal>

#include <array>

namespace sim {

// Targets of the simulated engine. With moving set, each reading wanders smoothly around its
// target (several slow sines of unrelated periods); with moving clear it is exactly the target.
struct Sim_Engine
{
    bool running = true;            // engine turns; a stopped engine reports period 0 and no injection
    bool moving = true;
    int rpm = 800;                  // idle speed
    double press_coll_kpa = 33.0;   // manifold (collector) pressure, kPa absolute
    double press_vap_kpa = 133.0;   // vaporizer pressure, kPa absolute (kPa = hundredths of a bar)
    bool pressure_normal = true;    // status bit "gas pressure normal"
    // The gas pressure has fallen (an empty tank, a closed valve): the vaporizer reads
    // press_drop_kpa instead of press_vap_kpa and the controller no longer reports normal pressure.
    bool pressure_dropped = false;
    double press_drop_kpa = 95.0;
    double temp_vap_c = 62.0;       // vaporizer (reducer) temperature
    double temp_gas_c = 38.0;       // gas temperature
    double temp_inside_c = 35.0;    // temperature inside the controller
    double supply_v = 14.05;        // supply (battery) voltage
    double lambda_v = 0.45;         // lambda signal centre; swings 0.07 .. 0.83 V while moving
    double lambda2_v = 0.45;        // second lambda signal (big family)
    int petrol_us = 2800;           // petrol injection time, microseconds
    int gas_us = 3300;              // gas injection time, microseconds
    int level_raw = 620;            // gas-level reading, 10 bits (high-resistance input)
    int level_raw_low = 250;        // the same float on the 90-ohm input (sim_level.h)
    quint8 status_bits = 0;         // extra bits of status byte 6: 0x04 blow-off, 0x08 MAZDA mode,
                                    // 0x10 data saved, 0x20 data not saved
    quint8 fault_36 = 0;            // fault bytes 36 and 37 of the status block
    quint8 fault_37 = 0;
    bool quartz_fault = false;      // status byte 4 bit 7
    quint8 level_mode = 8;          // software level sensor: 1 wait, 2 reference, 4 pause, 8 work
    quint32 level_counter = 40000000;  // software level counter at the start
    quint8 consumption_rate = 42;
    // The RPM signal (Rpm_Signal_Reading): the divider with which the controller reads the true
    // speed (0: it reads it whatever divider is set), the timer range it reads it in, and the band
    // of sensitivity levels (hundredths of a volt) that give a clean signal (0 and 0: every level).
    int rpm_divider = 0;
    bool rpm_range_low = false;
    int sense_low = 0, sense_high = 0;
};

// One set of readings at a moment.
struct Sim_Readings
{
    int rpm = 0;
    double press_coll_kpa = 0, press_vap_kpa = 0;
    double temp_vap_c = 0, temp_gas_c = 0, temp_inside_c = 0;
    double supply_v = 0, lambda_v = 0, lambda2_v = 0;
    std::array<int, 8> petrol_us{};     // per cylinder, 0 above the cylinder count
    std::array<int, 8> gas_us{};        // per cylinder, 0 where the cylinder is not on gas
    // Timing block, microseconds: [0] the engine cycle (two turns of the crankshaft), [k] the start
    // of cylinder k+1's injection after cylinder 1's; 0 above the cylinder count.
    std::array<quint32, 8> timing{};
    int level_raw = 0;
    int level_raw_low = 0;
    quint32 level_counter = 0;
};

// How the controller's firmware turns the RPM signal into its period word, by family: the big
// family divides the pulses (the reading falls as the divider rises); the small family from the
// dated level 81 and the older small firmware scale by powers of two, in opposite directions.
enum class Rpm_Formula
{
    Big,
    Small_Dated,
    Small_Older
};
Rpm_Formula Rpm_Formula_Of(int version, const QString &date);
// The engine speed the controller reads from an engine turning at rpm, with divider (1..10) and
// timer range set and the input sensitivity at level (hundredths of a volt; 0 for a virtual
// source, which has no threshold). Outside the engine's band the reading is unsteady: too high
// below it (noise counted as pulses), too low above it (pulses missed).
double Rpm_Signal_Reading(const Sim_Engine &engine, int rpm, Rpm_Formula formula, int divider, bool range_low,
                          int level, double t);
// The period word of a reading: 30,000,000 / reading, kept within 3750 .. 65534 (0 for none).
quint16 Rpm_Signal_Period(double reading);

// Readings of the engine at t seconds after the start. cylinders: 1 .. 8; gas_mask: bit k-1 set
// when cylinder k injects gas.
Sim_Readings Engine_Readings(const Sim_Engine &engine, double t, int cylinders, quint8 gas_mask);

} // namespace sim
