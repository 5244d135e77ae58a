#include "controller-sim/sim_engine.h"

#include "controller-sim/sim_protocol.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double Two_Pi = 6.283185307179586;

// A smooth wobble of amplitude 1 made of three sines of unrelated periods; seed shifts the phases
// so that different readings do not move in step.
double Wobble(double t, double seed)
{
    return 0.6 * std::sin(Two_Pi * 0.31 * t + seed) + 0.3 * std::sin(Two_Pi * 0.113 * t + 2.1 * seed)
        + 0.1 * std::sin(Two_Pi * 1.7 * t + 0.7 * seed);
}

} // namespace

Sim_Readings Engine_Readings(const Sim_Engine &e, double t, int cylinders, quint8 gas_mask)
{
    const double m = e.moving ? 1.0 : 0.0;
    cylinders = std::clamp(cylinders, 1, 8);
    Sim_Readings r;
    r.temp_vap_c = e.temp_vap_c + m * 0.6 * Wobble(t * 0.05, 1.0);
    r.temp_gas_c = e.temp_gas_c + m * 0.4 * Wobble(t * 0.05, 2.0);
    r.temp_inside_c = e.temp_inside_c + m * 0.3 * Wobble(t * 0.05, 3.0);
    r.supply_v = e.supply_v + m * 0.08 * Wobble(t, 4.0);
    r.level_raw = std::clamp(int(std::lround(e.level_raw + m * 3.0 * Wobble(t * 0.1, 5.0))), 0, 1023);
    r.level_raw_low = std::clamp(int(std::lround(e.level_raw_low + m * 3.0 * Wobble(t * 0.1, 5.0))), 0, 1023);
    r.level_counter = e.level_counter;
    const double press_vap = e.pressure_dropped ? e.press_drop_kpa : e.press_vap_kpa;
    if (!e.running) {
        // Ignition on, engine stopped: no speed, no vacuum, no injection, lambda sensor cold.
        r.press_coll_kpa = 100.0;
        r.press_vap_kpa = 100.0 + (press_vap - e.press_coll_kpa);
        r.lambda_v = 0.45;
        r.lambda2_v = 0.45;
        return r;
    }
    const double rpm_swing = m * (0.025 * e.rpm * Wobble(t, 0.0));
    r.rpm = std::max(0, int(std::lround(e.rpm + rpm_swing)));
    r.press_coll_kpa = e.press_coll_kpa + m * 1.5 * Wobble(t, 6.0);
    r.press_vap_kpa = press_vap + m * 2.0 * Wobble(t * 0.7, 7.0);
    // Narrow-band lambda: the mixture control swings the signal between lean and rich.
    r.lambda_v = std::clamp(e.lambda_v + m * 0.38 * std::sin(Two_Pi * 0.8 * t), 0.0, 5.0);
    r.lambda2_v = std::clamp(e.lambda2_v + m * 0.38 * std::sin(Two_Pi * 0.8 * t + 1.3), 0.0, 5.0);
    // More speed, less fuel per stroke at idle: the times move against the speed swing.
    const double load = 1.0 - (e.rpm > 0 ? rpm_swing / e.rpm : 0.0);
    const quint32 elapsed_ms = quint32(std::max(0.0, t) * 1000.0);
    // One engine cycle is two turns of the crankshaft; the injections of the cylinders follow each
    // other evenly over it. While moving, each cylinder is a little early or late for good
    // (at most 25 us) and jitters by up to 15 us from reply to reply.
    const double cycle_us = r.rpm > 0 ? 120000000.0 / r.rpm : 0.0;
    for (int k = 0; k < cylinders; ++k) {
        const double spread = m * 12.0 * ((k % 3) - 1);   // a small difference between cylinders
        const int petrol = std::max(0, int(std::lround(e.petrol_us * load + spread)));
        r.petrol_us[k] = petrol;
        if (gas_mask & (1u << k))
            r.gas_us[k] = std::max(0, int(std::lround(e.gas_us * load + 1.3 * spread)));
        if (cycle_us <= 0)
            continue;
        if (k == 0) {
            r.timing[0] = quint32(std::lround(cycle_us));
        } else {
            const double offset = m * (25.0 * ((k % 3) - 1) + 15.0 * std::sin(Two_Pi * (3.7 + 0.9 * k) * t + k));
            r.timing[size_t(k)] = quint32(std::max(1L, std::lround(cycle_us * k / cylinders + offset)));
        }
    }
    if (gas_mask)
        r.level_counter = e.level_counter + (e.moving ? elapsed_ms * 20 : 0);
    return r;
}

Rpm_Formula Rpm_Formula_Of(int version, const QString &date)
{
    if (Big_Family(version))
        return Rpm_Formula::Big;
    // Level 81 counts from 2017.05.25 at exactly that level, and always above it.
    const bool exactly_81 = version % 100 == 81;
    const bool dated = exactly_81 ? Date_Not_Before(date, QStringLiteral("2017.05.25")) : Level(version, 81);
    return dated ? Rpm_Formula::Small_Dated : Rpm_Formula::Small_Older;
}

double Rpm_Signal_Reading(const Sim_Engine &e, int rpm, Rpm_Formula formula, int divider, bool range_low, int level,
                          double t)
{
    if (rpm <= 0)
        return 0;
    double reading = rpm;
    if (e.rpm_divider > 0) {
        const int k = std::clamp(divider, 1, 10);
        const int d = e.rpm_divider;
        switch (formula) {
        case Rpm_Formula::Big: reading = double(rpm) * d / k; break;
        case Rpm_Formula::Small_Dated: reading = std::ldexp(double(rpm), k - d); break;
        case Rpm_Formula::Small_Older: reading = std::ldexp(double(rpm), d - k); break;
        }
        // The other timer range counts the period twice as long (low) or half as long (high).
        if (range_low != e.rpm_range_low)
            reading = range_low ? reading / 2 : reading * 2;
    }
    if (level > 0 && e.sense_high > 0) {
        if (level < e.sense_low)
            reading *= 1.5 + 0.4 * std::sin(Two_Pi * 1.3 * t);
        else if (level > e.sense_high)
            reading *= 0.5 + 0.3 * std::sin(Two_Pi * 1.1 * t);
    }
    return reading;
}

quint16 Rpm_Signal_Period(double reading)
{
    if (reading <= 0)
        return 0;
    return quint16(std::clamp(std::lround(30000000.0 / reading), 3750L, 65534L));
}

} // namespace sim
