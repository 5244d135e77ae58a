/*
 * Turns calibration options from the command line into starting values for a simulated controller.
 * The parser checks a whole value before it stores it, so a bad one leaves the options struct as
 * it was. The apply step then writes the curve as configuration parameters, the factors as status
 * patches and the map as four table images. It has to run after a reset of the controller, which
 * restores the default curve and tables and drops the patches. The ID functions translate a curve
 * point into parameter numbers; the controller uses them too when it reads its curve back.
 */
#include "controller-sim/sim_calibration.h"

#include "controller-sim/sim_controller.h"

namespace {
constexpr int Sim_Map_Columns = 32; // the map tables' length
}

int Sim_Curve_Gas_Id(int point)
{
    // Each point owns three consecutive IDs, and the gas value is the second. The run breaks after
    // point 5 because 115 to 117 hold cylinder data: point 5 gives 97 + 15 + 1 = 113, point 6
    // gives 118 + 0 + 1 = 119.
    return (point < 6 ? 97 + 3 * point : 118 + 3 * (point - 6)) + 1;
}

int Sim_Curve_Petrol_Id(int point)
{
    return Sim_Curve_Gas_Id(point) + 1;
}

bool Sim_Calibration_Option(const QStringList &args, int &i, Sim_Calibration_Options &o, bool &ok)
{
    const QString &a = args[i];
    if (a == QLatin1String("--curve")) {
        // Cleared first, so that each early return below reports a recognised option with a bad
        // value.
        ok = false;
        if (i + 1 >= args.size())
            return true;
        const QStringList pairs = args[++i].split(u',');
        if (pairs.size() != 9)
            return true;
        std::vector<std::pair<int, int>> curve;
        // Starts below zero so that the first point may be 0; after that an equal or smaller
        // petrol time is refused.
        int last_petrol = -1;
        for (const QString &pair : pairs) {
            const QStringList pg = pair.split(u':');
            bool p_ok = false, g_ok = false;
            const int p = pg.size() == 2 ? pg[0].toInt(&p_ok) : -1;
            const int g = pg.size() == 2 ? pg[1].toInt(&g_ok) : -1;
            // Petrol rises point by point and fits in 15 bits (bit 7 of its high byte marks a point).
            if (!p_ok || !g_ok || p < 0 || p > 0x7FFF || g < 0 || g > 0xFFFF || p <= last_petrol)
                return true;
            last_petrol = p;
            curve.emplace_back(p, g);
        }
        o.curve = curve;
        ok = true;
        return true;
    }
    if (a == QLatin1String("--factors")) {
        ok = false;
        if (i + 1 >= args.size())
            return true;
        const QStringList parts = args[++i].split(u',');
        if (parts.size() != 5)
            return true;
        std::vector<int> factors;
        for (const QString &part : parts) {
            bool v_ok = false;
            const int v = part.toInt(&v_ok);
            if (!v_ok || v < 0 || v > 255)
                return true;
            factors.push_back(v);
        }
        o.factors = factors;
        ok = true;
        return true;
    }
    if (a == QLatin1String("--map")) {
        ok = false;
        if (i + 1 >= args.size())
            return true;
        const QStringList pairs = args[++i].split(u',');
        if (pairs.isEmpty() || pairs.size() > Sim_Map_Columns)
            return true;
        std::vector<std::pair<int, int>> map;
        for (const QString &pair : pairs) {
            const QStringList pg = pair.split(u':');
            bool p_ok = false, g_ok = false;
            const int p = pg.size() == 2 ? pg[0].toInt(&p_ok) : -1;
            const int g = pg.size() == 2 ? pg[1].toInt(&g_ok) : -1;
            // A cell is one byte of 128 us (the first column's six bits only).
            const int limit = (map.empty() ? 63 : 255) * 128;
            // The limits are 63 * 128 = 8064 us for the first pair and 255 * 128 = 32640 us for
            // the rest, so the rounding in the apply step still fits the cell.
            if (!p_ok || !g_ok || p < 0 || g < 0 || p > limit || g > limit)
                return true;
            map.emplace_back(p, g);
        }
        o.map = map;
        ok = true;
        return true;
    }
    return false;
}

void Sim_Calibration_Apply(const Sim_Calibration_Options &o, sim::Sim_Controller &c)
{
    for (size_t i = 0; i < o.curve.size() && i < 9; ++i) {
        c.set_param(Sim_Curve_Gas_Id(int(i)), quint16(o.curve[i].second));
        c.set_param(Sim_Curve_Petrol_Id(int(i)), quint16(o.curve[i].first));
    }
    // The reported factors: status bytes 56..60 of the small family, 94..98 of the big one.
    const int first = c.firmware().version < 400 ? 56 : 94;
    for (size_t i = 0; i < o.factors.size(); ++i)
        c.patch_status(first + int(i), o.factors[i]);
    // The learned map: gas in tables 39 and 41, petrol in 40 and 42, one byte of 128 us per column.
    if (!o.map.empty()) {
        QByteArray gas(256, char(0)), petrol(256, char(0));
        for (size_t n = 0; n < o.map.size(); ++n) {
            // Adding half a step rounds to the nearest cell value: 2000 us gives 2064 / 128 = 16,
            // which stands for 2048 us.
            petrol[int(n)] = char((o.map[n].first + 64) / 128);
            gas[int(n)] = char((o.map[n].second + 64) / 128);
        }
        c.set_map_table(39, gas);
        c.set_map_table(41, gas);
        c.set_map_table(40, petrol);
        c.set_map_table(42, petrol);
    }
}

QString Sim_Calibration_Usage()
{
    return QStringLiteral(
        "  --curve P0:G0,...,P8:G8  calibration curve: nine petrol:gas pairs in microseconds,\n"
        "                         petrol rising (e.g. 0:2000,2000:3840,...,25000:17680)\n"
        "  --factors A,B,C,D,E    the five correction-factor bytes the status block reports\n"
        "                         (128 = 1.00)\n"
        "  --map P1:G1,P2:G2,...  learned map: petrol:gas microseconds per column from 1\n"
        "                         (0 = not learned; steps of 128 us)\n");
}
