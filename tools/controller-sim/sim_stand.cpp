#include "controller-sim/sim_stand.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Value at x of the line through two points (a and b differ in x).
double Through(double x, double ax, double ay, double bx, double by)
{
    return ay + (x - ax) * (by - ay) / (bx - ax);
}

} // namespace

double Curve_Gas(const Sim_Curve &c, double petrol)
{
    int i = 1;
    while (i < 8 && petrol > c[size_t(i)].first)
        ++i;
    const auto &a = c[size_t(i - 1)];
    const auto &b = c[size_t(i)];
    if (b.first == a.first)
        return b.second;
    return Through(petrol, a.first, a.second, b.first, b.second);
}

double Curve_Petrol(const Sim_Curve &c, double gas)
{
    for (int i = 1; i < 9; ++i)
        if (c[size_t(i)].second <= c[size_t(i - 1)].second)
            return -1;
    int i = 1;
    while (i < 8 && gas > c[size_t(i)].second)
        ++i;
    const auto &a = c[size_t(i - 1)];
    const auto &b = c[size_t(i)];
    return Through(gas, a.second, a.first, b.second, b.first);
}

Sim_Direct_Control Direct_Control_From(const QByteArray &d)
{
    Sim_Direct_Control c;
    if (d.size() < 8)
        return c;
    auto word = [&d](int i) { return int(quint8(d[i])) << 8 | quint8(d[i + 1]); };
    c.flags = quint8(d[0]);
    c.percent = quint8(d[1]);
    c.gas_us = word(2);
    c.petrol_us = word(4);
    c.offset_us = d.size() >= 8 ? word(6) : 0;
    return c;
}

std::pair<double, double> Ecu_On_Gas(const Sim_Gas_Demand &demand, double base, double flow, const Sim_Curve &curve,
                                     const Sim_Direct_Control &control)
{
    flow = flow > 0 ? flow : 1;
    // The injector time this cylinder needs for the engine's fuel.
    const double need = (demand.offset_us + demand.factor * base) / flow;
    double petrol = base;
    double gas = need;
    if (control.Delivers() && (control.flags & 0x01)) {
        // Gas = percent of the computer's petrol time + offset: the computer settles where it meets the need.
        petrol = control.percent > 0 ? (need - control.offset_us) * 100.0 / control.percent : 3 * base;
    } else if (control.Delivers()) {
        // A fixed gas time: the computer's correction only scales with the shortfall.
        gas = control.gas_us;
        petrol = gas > 0 ? base * need / gas : 3 * base;
    } else {
        const double p = Curve_Petrol(curve, need);
        petrol = p >= 0 ? p : 3 * base;
    }
    petrol = std::clamp(petrol, base / 3, base * 3);
    if (control.Delivers() && (control.flags & 0x01))
        gas = control.percent * petrol / 100.0 + control.offset_us;
    else if (!control.Delivers())
        gas = Curve_Gas(curve, petrol);
    return {petrol, gas};
}

QByteArray Stand_Sample(bool measuring, int cylinder, quint32 value, int petrol_us, int gas_us, bool big_family)
{
    QByteArray s(10, char(0));
    s[0] = char(measuring ? 0x80 : 0x00);
    s[1] = char((petrol_us >> 8) & 0xFF);
    s[2] = char(petrol_us & 0xFF);
    s[3] = char((gas_us >> 8) & 0xFF);
    s[4] = char(gas_us & 0xFF);
    s[5] = char(cylinder);
    const quint8 b[4] = {quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)};
    if (big_family) {
        s[7] = char(b[0]);
        s[6] = char(b[1]);
        s[9] = char(b[2]);
        s[8] = char(b[3]);
    } else {
        for (int i = 0; i < 4; ++i)
            s[6 + i] = char(b[i]);
    }
    return s;
}

} // namespace sim
