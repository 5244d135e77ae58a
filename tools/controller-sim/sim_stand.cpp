/*
 * Models how injector times settle on gas and handles the command-line options that set up this
 * model. Ecu_On_Gas computes the gas a cylinder needs, finds the petrol time at which the curve or
 * direct control delivers it, and returns both times. It reads the curve backwards with
 * Curve_Petrol and forwards with Curve_Gas. Sim_Stand_Option fills an options structure one
 * argument at a time, and Sim_Stand_Apply then copies it into the controller.
 */
#include "controller-sim/sim_stand.h"

#include "controller-sim/sim_controller.h"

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
    // i is the right end of the segment used, from 1 to 8. A petrol time below the first point
    // stays on segment 1 and one above the last stops at segment 8, which extends the end slopes.
    int i = 1;
    while (i < 8 && petrol > c[size_t(i)].first)
        ++i;
    const auto &a = c[size_t(i - 1)];
    const auto &b = c[size_t(i)];
    // Two points with the same petrol time would make Through divide by zero.
    if (b.first == a.first)
        return b.second;
    return Through(petrol, a.first, a.second, b.first, b.second);
}

double Curve_Petrol(const Sim_Curve &c, double gas)
{
    // A strict rise gives each gas time a single petrol time and also keeps the divisor in Through
    // from being zero.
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
    // High byte first: 12 34 in hexadecimal is 4660. The size test above covers the highest index
    // used, 7.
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
    // A flow of zero or less counts as nominal, which also protects the division below. With
    // offset 1200, factor 1.15, base 4000 and flow 1 the need is 5800.
    flow = flow > 0 ? flow : 1;
    // The injector time this cylinder needs for the engine's fuel.
    const double need = (demand.offset_us + demand.factor * base) / flow;
    double petrol = base;
    double gas = need;
    // For a need of 5800, percent 120 and offset 1000 the petrol time is (5800 - 1000) x 100 / 120
    // = 4000. Without a percentage no petrol time can meet the need, so the upper limit is taken.
    if (control.Delivers() && (control.flags & 0x01)) {
        // Gas = percent of the computer's petrol time + offset: the computer settles where it meets the need.
        petrol = control.percent > 0 ? (need - control.offset_us) * 100.0 / control.percent : 3 * base;
    } else if (control.Delivers()) {
        // A fixed gas time: the computer's correction only scales with the shortfall.
        gas = control.gas_us;
        // A fixed gas time of 2900 against a need of 5800 doubles the petrol time, from 4000 to
        // 8000.
        petrol = gas > 0 ? base * need / gas : 3 * base;
    } else {
        const double p = Curve_Petrol(curve, need);
        // -1 means the curve does not rise and cannot be read backwards; the petrol time then goes
        // to its upper limit.
        petrol = p >= 0 ? p : 3 * base;
    }
    // The limits must come before the gas time is worked out again below, so that the gas returned
    // belongs to the limited petrol time. When a limit applies, that gas can differ from the need.
    // A fixed gas time is left as it is.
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
    // The two 16-bit halves keep their order, but the bytes within each are swapped: 0x11223344
    // fills bytes 6 to 9 with 22 11 44 33.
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

bool Sim_Stand_Option(const QStringList &args, int &i, Sim_Stand_Options &o, bool &ok)
{
    const QString &a = args[i];
    const bool known = a == QLatin1String("--rpm-divider") || a == QLatin1String("--rpm-band")
                       || a == QLatin1String("--gas-demand") || a == QLatin1String("--flows");
    if (!known)
        return false;
    // Set before the value is looked for, so a known option at the end of the list returns true
    // with ok false.
    ok = false;
    if (i + 1 >= args.size())
        return true;
    // This moves the caller's index onto the value, so the caller's own step then reaches the next
    // option.
    const QString value = args[++i];
    if (a == QLatin1String("--rpm-divider")) {
        o.rpm_divider = value.toInt(&ok);
        ok = ok && o.rpm_divider >= 1 && o.rpm_divider <= 10;
    } else if (a == QLatin1String("--rpm-band")) {
        const QStringList parts = value.split(u':');
        // Both flags start false, so a value without exactly one colon is refused with no test of
        // its own.
        bool lo_ok = false, hi_ok = false;
        if (parts.size() == 2) {
            o.band_low = parts[0].toInt(&lo_ok);
            o.band_high = parts[1].toInt(&hi_ok);
        }
        ok = lo_ok && hi_ok && o.band_low >= 1 && o.band_low <= o.band_high && o.band_high <= 2500;
    } else if (a == QLatin1String("--gas-demand")) {
        const QStringList parts = value.split(u':');
        bool a_ok = false, f_ok = false;
        if (parts.size() == 2) {
            o.offset_us = parts[0].toDouble(&a_ok);
            o.factor = parts[1].toDouble(&f_ok);
        }
        ok = a_ok && f_ok && o.offset_us >= 0 && o.offset_us <= 10000 && o.factor > 0.2 && o.factor < 5;
        // A good value also switches the demand model on, with no separate option for it.
        o.demand = ok;
    } else {
        o.flows.clear();
        ok = true;
        // An empty piece, as in "1,,1", does not convert to a number and makes the whole value
        // bad.
        for (const QString &part : value.split(u',')) {
            bool f_ok = false;
            const double f = part.toDouble(&f_ok);
            ok = ok && f_ok && f >= 0.3 && f <= 3;
            o.flows.push_back(f);
        }
        ok = ok && !o.flows.empty() && o.flows.size() <= 8;
        // Good flows switch the demand on; bad ones do not undo an earlier --gas-demand.
        o.demand = o.demand || ok;
    }
    return true;
}

void Sim_Stand_Apply(const Sim_Stand_Options &o, sim::Sim_Controller &c)
{
    c.engine.rpm_divider = o.rpm_divider;
    c.engine.sense_low = o.band_low;
    c.engine.sense_high = o.band_high;
    c.demand.on = o.demand;
    c.demand.offset_us = o.offset_us;
    c.demand.factor = o.factor;
    // Cylinders beyond the given flows keep the flow the controller already has: "1,0.9" sets just
    // the first two.
    for (size_t k = 0; k < o.flows.size() && k < c.demand.flow.size(); ++k)
        c.demand.flow[k] = o.flows[k];
}

QString Sim_Stand_Usage()
{
    return QStringLiteral(
        "  --rpm-divider N        the divider (1..10) with which the controller reads the true speed;\n"
        "                         other dividers and the other timer range read it wrong\n"
        "  --rpm-band LO:HI       sensitivity levels (hundredths of a volt) with a clean RPM signal;\n"
        "                         below it noise counts, above it pulses are missed\n"
        "  --gas-demand A:F       the engine's true gas demand, A + F x petrol time (us); on gas the\n"
        "                         engine computer's petrol time answers the gas delivered\n"
        "  --flows F1,F2,...      injector flows of the cylinders (1 = nominal; implies --gas-demand)\n");
}
