/*
 * Holds the editing logic of five correction curves, each with eight points of an axis value and a
 * factor in 1/10000, stored in Calibration_Data. Edits are tried on a copy, checked against the
 * plot and then stored, with factors and inner axis values rounded to what a controller byte can
 * carry. FAC_Diagram keeps the view state shared by drawing, picking and moving. FAC_Geometry_Init
 * has to run before pixel conversions or pictures are used. Picking reads the colours of the
 * finished picture, so drawing colours and picking rules must change together.
 */
#include "calibration/fac_curves.h"

#include "core/lng.h"
#include "core/number_routines.h"
#include "core/settings.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/decoders_state.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "link/calibration_data.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// View state alone: sizes, scales, shown curves, selection, marks and live factors. The curve
// values lie in Calibration_Data. A mark of 0 means that no point is marked.
FAC_Diagram_State_Class FAC_Diagram;

// Differential pressure (kPa, labels in bar), gas temperature (0.1 degree), supply voltage
// (0.01 V), manifold pressure (kPa), vaporiser temperature.
const std::array<FAC_Curve_Info, 6> FAC_Curve_Infos = {{
    {},
    {0, 50, 10, 1, 10, 3, Color_PressDiff, "Press_Diff"},
    {-200, 150, 10, 0, 50, 3, Color_TempGas, "Temp_Gas"},
    {800, 100, 100, 0, 20, 4, Color_Lambda, "Power"},
    {0, 30, 10, 1, 10, 4, Color_PressColl, "Label_CLB_Vacuum"},
    {-200, 150, 10, 0, 50, 3, Color_TempVap, "Temp_Vap"},
}};

namespace {

// The weight of the differential-pressure default curve by raw manifold pressure div 4.
const std::array<std::uint8_t, 256> &Weight_Table()
{
    // Built once on first use from value and count pairs, then shared by later calls.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        int n = 0;
        auto put = [&](int value, int count) {
            for (int i = 0; i < count && n < 256; ++i)
                t[size_t(n++)] = std::uint8_t(value);
        };
        put(237, 1);
        put(254, 30);
        for (int v : {248, 240, 231, 224, 217, 210, 204, 199, 194, 189, 184, 178, 173, 169, 166, 162, 158, 154, 150,
                      148, 144, 141, 137, 135, 132, 130, 127, 125, 122, 120, 117, 116, 113, 112, 109, 107, 105, 104,
                      102, 100, 99,  96,  95,  94,  93,  91,  90,  89,  88,  86,  85,  84,  82,  81,  80,  79,  77, 76})
            put(v, 1);
        const int runs[][2] = {{75, 2}, {73, 1}, {72, 1}, {71, 2}, {70, 1}, {68, 1}, {67, 2}, {66, 2}, {64, 1},
                               {63, 2}, {62, 1}, {61, 2}, {59, 2}, {58, 2}, {57, 2}, {56, 2}, {54, 2}, {53, 2},
                               {52, 2}, {50, 3}, {49, 2}, {48, 3}, {47, 2}, {45, 3}, {44, 3}, {43, 3}, {41, 3},
                               {40, 3}, {39, 3}, {38, 4}, {36, 4}, {35, 4}, {34, 4}, {32, 4}, {31, 4}, {30, 5},
                               {29, 5}, {27, 6}, {26, 5}, {25, 7}, {24, 6}, {22, 7}, {21, 7}, {20, 8}, {18, 9},
                               {17, 9}, {16, 9}};
        // The counts add up to exactly 256 entries (1 + 30 + 58 + 167). Lengthening one run cuts
        // off the end of the table, and shortening one leaves zeros there.
        for (const auto &run : runs)
            put(run[0], run[1]);
        return t;
    }();
    return table;
}

std::int32_t Map_Raw(std::int32_t kpa) { return DATA_MAP_To_Raw(1, kpa); }

// The temperature sensor of a temperature curve (1 gas, 2 vaporiser).
int Temp_Sensor(int c) { return c == 2 ? 1 : 2; }

// The axis value of byte n of curve c.
std::int32_t Byte_Value(int c, std::int32_t n)
{
    // A byte stands for four raw steps, hence the 4 * n in the branches.
    switch (c) {
    case 1:
    case 4: return DATA_MAP_From_Raw(4 * n);
    // Byte 150 gives 600 * 2 = 1200, that is 12.00 V; neighbouring bytes lie 0.08 V apart.
    case 3: return ((4 * n) & 1023) * 2;
    default: return DATA_Temp_From_Table(Temp_Sensor(c), 4 * n);
    }
}

std::int32_t Requantise_Factor(std::int32_t factor)
{
    // Capped before the conversion, so that the byte is made from a factor within the plot's
    // range. The way back through the byte gives the value the controller would hold.
    factor = std::min(factor, FAC_Factor_Max);
    factor = DATA_Factor_From_Raw(DATA_Factor_To_Raw(factor));
    return std::clamp(factor, 0, FAC_Factor_Max);
}

// The index is not checked; public functions that take a curve number from outside test it with
// Valid_Curve or leave that to their caller.
FAC_Curve_Record &Record(int c) { return Calibration_Data.FAC_Curve_Table[size_t(c)]; }

bool Valid_Curve(int c) { return c >= 1 && c <= 5; }

// Stores the moved curve: axes quantised, factors re-quantised.
void Store(int c, const FAC_Curve_Record &moved)
{
    // The record is stored before rounding because FAC_Quantise_Point works on the stored curve
    // and not on a copy.
    Record(c) = moved;
    for (int p = 0; p < 8; ++p) {
        FAC_Quantise_Point(c, p);
        FAC_Factor(c, p) = Requantise_Factor(FAC_Factor(c, p));
    }
}

// Tests the height of the points alone; a position along the axis is not judged here.
bool Inside_Plot(const FAC_Curve_Record &r)
{
    for (const std::int32_t factor : r.Correction) {
        const int y = FAC_Y(factor);
        if (y < 0 || y > FAC_Diagram.Plot_Height)
            return false;
    }
    return true;
}

} // namespace

// Both accessors return references into the stored curve, so an assignment changes the calibration
// at once. Curve and point must be in range.
std::int32_t &FAC_Axis(int c, int p) { return Record(c).Axis[size_t(p)]; }
std::int32_t &FAC_Factor(int c, int p) { return Record(c).Correction[size_t(p)]; }

// The plot is cut to a multiple of 8 in width and 10 in height so that the divisions fall on whole
// pixels. A picture of 500 by 400 gives a plot of 440 by 320 with margins of 30 and 40.
void FAC_Geometry_Init(int width, int height)
{
    FAC_Diagram_State_Class &d = FAC_Diagram;
    // The minimum sizes leave a plot of at least 8 by 10 pixels, which keeps the divisions below
    // from meeting a zero.
    d.W0 = std::max(width, 64);
    d.H0 = std::max(height, 96);
    d.Plot_Width = (d.W0 - 56) / 8 * 8;
    d.Plot_Height = (d.H0 - 80) / 10 * 10;
    d.Left_Margin = (d.W0 - d.Plot_Width) / 2;
    d.Top_Margin = (d.H0 - d.Plot_Height) / 2;
    d.Axis_Offset = d.Top_Margin / 2;
    for (int c = 1; c <= 5; ++c) {
        // The axis covers eight steps: curve 1 with steps of 50 spans 400 units, which is 1.1
        // pixels per unit on a plot of 440.
        const double span = 8.0 * FAC_Curve_Infos[size_t(c)].Step;
        d.Pixels_Per_Axis[size_t(c)] = d.Plot_Width / span;
        d.Axis_Per_Pixel[size_t(c)] = span / d.Plot_Width;
    }
    d.Pixels_Per_Factor = double(d.Plot_Height) / FAC_Factor_Max;
    d.Factor_Per_Pixel = double(FAC_Factor_Max) / d.Plot_Height;
}

// Gives -1 while the support is not shown, which matches no point number, so callers can compare
// without a further test.
int FAC_Shown_Support(int c)
{
    return FAC_Diagram.Support_Shown && Valid_Curve(c) ? FAC_Curve_Infos[size_t(c)].Support_Index : -1;
}

namespace {

class FAC_Axis_Quantising_Standard final : public FAC_Axis_Quantising
{
public:
    std::uint8_t FAC_Quantise_Point(int c, int p) override;
};
FAC_Axis_Quantising_Standard FAC_Axis_Quantising_Standard_Form;

} // namespace

// Starts with the standard rounding; FAC_Quantise_Point goes through this slot, so another
// implementation placed here takes effect for its callers.
Variant_Slot<FAC_Axis_Quantising> FAC_Axis_Quantiser(&FAC_Axis_Quantising_Standard_Form);

std::uint8_t FAC_Quantise_Point(int c, int p)
{
    return FAC_Axis_Quantiser().FAC_Quantise_Point(c, p);
}

std::int32_t FAC_Whole_Degree_Below(std::int32_t tenths)
{
    // Integer division cuts towards zero, so negative values need their own form: -12 gives -(21 /
    // 10) = -2, -10 gives -(19 / 10) = -1, and 5 gives 0.
    return tenths >= 0 ? tenths / 10 : -((9 - tenths) / 10);
}

// Finds the byte whose axis value just reaches v. With pressure and voltage this is the first such
// byte counting upwards, with temperatures the last one. An unknown curve gives 0.
std::uint8_t FAC_Axis_Byte(int c, std::int32_t v)
{
    if (!Valid_Curve(c))
        return 0;
    std::int32_t n = 0;
    switch (c) {
    case 1:
    case 4:
        n = Map_Raw(v) / 4;
        while (n < 255 && Byte_Value(c, n) < v)
            ++n;
        break;
    case 3:
        // The division gives a start at or below the goal and the loop climbs the rest. For 1205
        // it starts at 150 (1200) and ends at 151 (1208).
        n = (v / 2) / 4;
        while (n < 255 && Byte_Value(c, n) < v)
            ++n;
        break;
    default:
        // Without the sensor's table the byte is 0.
        if (!DATA_Temp_Table_Exists(Temp_Sensor(c)))
            return 0;
        // The temperatures fall as the byte rises and the search only lowers the byte: it starts
        // from the colder whole degree (-1.2 degrees from -2, not -1), so that it passes the byte
        // whose temperature reaches v and stops there.
        n = DATA_Temp_To_Raw(Temp_Sensor(c), FAC_Whole_Degree_Below(v)) / 4;
        // Limited before the search, since the result of the conversion serves as the starting
        // byte for Byte_Value.
        n = std::clamp(n, 0, 255);
        while (n > 0 && Byte_Value(c, n) < v)
            --n;
        break;
    }
    // Values beyond the reach of a byte end at 0 or 255 instead of wrapping round.
    return std::uint8_t(std::clamp(n, 0, 255));
}

// Returns the byte the controller sent while the point still stands for it, so that an unedited
// curve goes back as it came. An edited point, or one without a byte read, gives no value and the
// caller computes one.
std::optional<std::uint8_t> FAC_Axis_Byte_Read(int c, int p)
{
    if (!Valid_Curve(c) || p < 0 || p > 7)
        return std::nullopt;
    const CFG_Wire_Bytes &wire = Config_Object.Wire_Read;
    if (FAC_Axis_End_Kept(c, p)) {
        // An end the reply did not decode: the value the program held there when the byte came
        // stands for it, and while the point holds that value the controller's byte goes back.
        const qint32 byte = CFG_Wire_Out(wire.Curve_Axis[size_t(c)][size_t(p)], CFG_Wire_Bytes::None, [&](qint32) {
            // The comparison serves as an index here: 0 is the held first point, 1 the held last
            // point.
            return FAC_Axis(c, p) == wire.Curve_End_Held[size_t(c)][p == 7];
        });
        if (byte == CFG_Wire_Bytes::None)
            return std::nullopt;
        return std::uint8_t(byte);
    }
    if ((c == 2 || c == 5) && !DATA_Temp_Table_Exists(Temp_Sensor(c))) {
        // Without the sensor's table the point keeps the value it had; while it still has the
        // value the read left there, the controller's byte goes back.
        const FAC_Temp_Axis_Reply &held = Decoders.FAC_Temp_Axes[size_t(c)];
        const qint32 read = wire.Curve_Axis[size_t(c)][size_t(p)];
        // The byte counts only if the axis was held, the point was part of it, a byte was read and
        // the value is unchanged since.
        if (!held.Held || p >= held.Points || read == CFG_Wire_Bytes::None || held.Axis[size_t(p)] != FAC_Axis(c, p))
            return std::nullopt;
        return std::uint8_t(read);
    }
    // Compared by value: if several bytes share one axis value, FAC_Axis_Byte could pick another
    // of them than the controller sent.
    const qint32 byte = CFG_Wire_Out(wire.Curve_Axis[size_t(c)][size_t(p)], CFG_Wire_Bytes::None,
                                     [&](qint32 read) { return Byte_Value(c, read) == FAC_Axis(c, p); });
    if (byte == CFG_Wire_Bytes::None)
        return std::nullopt;
    return std::uint8_t(byte);
}

// Returns the byte under which the point travels and, for inner points, moves the stored axis
// value onto it.
std::uint8_t FAC_Axis_Quantising_Standard::FAC_Quantise_Point(int c, int p)
{
    if (!Valid_Curve(c) || p < 0 || p > 7)
        return 0;
    // Without the sensor's table a temperature axis stays as it is: the byte read, else 0.
    if ((c == 2 || c == 5) && !DATA_Temp_Table_Exists(Temp_Sensor(c)))
        return FAC_Axis_Byte_Read(c, p).value_or(0);
    const std::uint8_t n = FAC_Axis_Byte_Read(c, p).value_or(FAC_Axis_Byte(c, FAC_Axis(c, p)));
    // The two ends keep their exact axis value although a byte is returned for them too.
    if (p >= 1 && p <= 6)
        FAC_Axis(c, p) = Byte_Value(c, n);
    return n;
}

// The value at which a curve has its support, in the units of its axis. The configured
// temperatures are multiplied by 10 to give tenths of a degree, and curve 4 has a fixed support at
// 100 kPa.
std::int32_t FAC_Support_Value(int c)
{
    const Config_Class &cfg = Config_Object;
    switch (c) {
    case 1: return cfg.Supp_DiffPress;
    case 2: return cfg.Supp_TempGas * 10;
    case 3: return cfg.Supp_Power;
    case 4: return 100;
    case 5: return cfg.Supp_TempVap * 10;
    default: return 0;
    }
}

// Rebuilds the shown curves from their support values: first the axes, then default factors from
// the rounded axes. Curves that are not shown keep what they hold.
void FAC_Support_From_Config()
{
    // Written as a negation so that a scale that is not a number also ends here. Pressures cannot
    // be converted without a scale.
    if (!(MAP_Sensor_Scale > 0))
        return;
    for (int c = 1; c <= 5; ++c) {
        if (!FAC_Diagram.Shown[size_t(c)])
            continue;
        const FAC_Curve_Info &info = FAC_Curve_Infos[size_t(c)];
        const int k = info.Support_Index;
        const std::int32_t s = FAC_Support_Value(c), start = info.Start, end = info.End();
        // Spreads the points below the support evenly. Curve 3 starts at 800 with support index 4,
        // so a support of 1200 gives 800, 900, 1000 and 1100 before rounding.
        for (int i = 0; i < k; ++i)
            FAC_Axis(c, i) = start + i * ((s - start) / k);
        FAC_Axis(c, k) = s;
        for (int i = k + 1; i <= 6; ++i)
            FAC_Axis(c, i) = s + (i - k) * ((end - s) / (7 - k));
        // Set directly, since the truncated steps above could miss the end by a few units.
        FAC_Axis(c, 7) = end;
        // Must come before the factors, which are to fit the axis values the controller will
        // really hold.
        for (int i = 0; i <= 7; ++i)
            FAC_Quantise_Point(c, i);
        for (int i = 0; i <= 7; ++i) {
            const std::int32_t a = FAC_Axis(c, i);
            // The result is a raw factor, where 128 is neutral and corresponds to 10000.
            double r = 128;
            switch (c) {
            case 1: {
                const std::int32_t raw = Map_Raw(a);
                const double d = (raw - Map_Raw(s)) * 12.8 / 128 * 203 / 128;
                // The distance from the support is weighted by the table at the point's own
                // pressure, so the slope changes along the curve. Points below the support come
                // out above 128.
                r = 128 - d * Weight_Table()[size_t(std::clamp(raw / 4, 0, 255))] / 64;
                break;
            }
            case 2: r = (a / 10 - s / 10) * 13.1072 / 64 + 128; break;
            // With a support of 1200, a point at 904 gives (600 - 452) * 44.8 / 256 + 128 = 153.9:
            // a lower voltage raises the factor.
            case 3: r = (s / 2 - a / 2) * 44.8 / 256 + 128; break;
            case 4:
                // Up to and including the support the curve stays neutral; above it the factor
                // falls with the pressure.
                if (i > k)
                    r = (Map_Raw(a) - Map_Raw(100)) * (-28.16) / 256 + 128;
                break;
            // Curve 5 has no default slope and stays at 128.
            default: break;
            }
            const std::int32_t factor = DATA_Factor_From_Raw(Real_To_Int(r));
            // The passage through the byte leaves a factor the controller can hold exactly.
            FAC_Factor(c, i) = std::clamp(DATA_Factor_From_Raw(DATA_Factor_To_Raw(factor)), 0, FAC_Factor_Max);
        }
    }
}

void FAC_Curve_Factory(int c)
{
    if (!Valid_Curve(c))
        return;
    const FAC_Curve_Info &info = FAC_Curve_Infos[size_t(c)];
    const std::int32_t span = info.End() - info.Start;
    for (int p = 0; p < 8; ++p) {
        // Multiplied before dividing, so that point 7 lands on the end of the range without loss.
        FAC_Axis(c, p) = info.Start + p * span / 7;
        FAC_Factor(c, p) = 10000;
    }
}

void FAC_Curves_Factory()
{
    for (int c = 1; c <= 5; ++c)
        FAC_Curve_Factory(c);
}

// Sets the factors to 1.00 and leaves the axis points where they are.
void FAC_Curve_Neutral(int c)
{
    if (!Valid_Curve(c))
        return;
    for (int p = 0; p < 8; ++p)
        FAC_Factor(c, p) = 10000;
}

void FAC_Curves_Neutral_Shown()
{
    for (int c = 1; c <= 5; ++c)
        if (FAC_Diagram.Shown[size_t(c)])
            FAC_Curve_Neutral(c);
}

void FAC_Curves_Valvetronic_Off()
{
    auto &shown = FAC_Diagram.Shown;
    // FAC_Support_From_Config works on the shown curves, so the flags are changed for the call to
    // limit it to curves 1 and 4. Afterwards 2, 3 and 5 get their flags back, while 1 and 4 remain
    // shown.
    const auto kept = shown;
    shown[5] = false;
    shown[1] = true;
    shown[2] = shown[3] = false;
    shown[4] = true;
    FAC_Support_From_Config();
    shown[2] = kept[2];
    shown[3] = kept[3];
    shown[5] = kept[5];
}

void FAC_Curves_Valvetronic_On()
{
    // Curves 1 and 4 are taken off the diagram and made neutral, so that no hidden correction
    // stays behind in them.
    FAC_Diagram.Shown[1] = FAC_Diagram.Shown[4] = false;
    FAC_Curve_Neutral(1);
    FAC_Curve_Neutral(4);
}

void FAC_Curves_Select_Default(bool level_86, bool valvetronic)
{
    auto &shown = FAC_Diagram.Shown;
    if (valvetronic) {
        // Shows curves 1 and 4 just long enough to neutralise them. They are hidden before the
        // defaults are computed, which therefore leave them neutral.
        shown = {false, true, false, false, true, false};
        FAC_Curves_Neutral_Shown();
    }
    shown[1] = shown[4] = !valvetronic;
    shown[2] = shown[3] = true;
    if (level_86)
        shown[5] = true;
    FAC_Support_From_Config();
}

int FAC_X(int c, std::int32_t axis)
{
    // Gives a position inside the plot without its margin, and may lie outside the plot for values
    // beyond the range.
    return Real_To_Int((axis - FAC_Curve_Infos[size_t(c)].Start) * FAC_Diagram.Pixels_Per_Axis[size_t(c)]);
}

int FAC_Y(std::int32_t factor)
{
    // Pixel rows count downwards, so factor 0 lies at Plot_Height and the largest factor at 0.
    return FAC_Diagram.Plot_Height - Real_To_Int(factor * FAC_Diagram.Pixels_Per_Factor);
}

std::int32_t FAC_Axis_At(int c, int x)
{
    // Unlike FAC_X this takes a position in the whole picture, so the margin is subtracted first.
    // FAC_Factor_At treats its row in the same way.
    return Real_To_Int((x - FAC_Diagram.Left_Margin) * FAC_Diagram.Axis_Per_Pixel[size_t(c)]) + FAC_Curve_Infos[size_t(c)].Start;
}

std::int32_t FAC_Factor_At(int y)
{
    return Real_To_Int((FAC_Diagram.Plot_Height + FAC_Diagram.Top_Margin - y) * FAC_Diagram.Factor_Per_Pixel);
}

// Moves a point by the given differences. An inner point moves alone, an end re-spreads the
// factors up to a pivot, and point 0 without a pivot shifts the whole curve. On false the stored
// curve is unchanged; true means accepted, though rounding may leave the values as they were.
bool FAC_Point_Move(int c, int p, std::int32_t d_axis, std::int32_t d_factor)
{
    if (!Valid_Curve(c) || p < 0 || p > 7)
        return false;
    const FAC_Curve_Info &info = FAC_Curve_Infos[size_t(c)];
    FAC_Curve_Record m = Record(c);
    auto A = [&m](int i) -> std::int32_t & { return m.Axis[size_t(i)]; };
    auto F = [&m](int i) -> std::int32_t & { return m.Correction[size_t(i)]; };
    const int shown_support = FAC_Shown_Support(c);
    const int marked = FAC_Diagram.Marked_Point[size_t(c)];

    if (p >= 1 && p <= 6) {
        A(p) += d_axis;
        // The support point moves along the axis but keeps its factor, whether or not the support
        // is shown.
        if (p != info.Support_Index)
            F(p) += d_factor;
        // Only a point that moves along the axis must stay between its neighbours: a controller's
        // curve may hold equal or reversed ones, and its factor still moves.
        const int x = FAC_X(c, A(p));
        if (d_axis != 0 && !(FAC_X(c, A(p - 1)) < x && x < FAC_X(c, A(p + 1))))
            return false;
    } else if (p == 7 || FAC_Diagram.Support_Shown || marked != 0) {
        // Re-spread the range between the pivot and the end.
        const int pivot = shown_support >= 0 ? shown_support : marked;
        const int lo = std::min(pivot, p), hi = std::max(pivot, p);
        const std::int32_t fp = F(pivot), fe = F(p);
        // Stretching divides by the distance between pivot and end, so it is used when the end
        // lies more than 2 below the pivot and no neighbours are nearly level. Otherwise the
        // points are laid on a straight line.
        bool straight = fp - fe <= 2;
        for (int i = lo; i < hi && !straight; ++i)
            if (std::abs(F(i + 1) - F(i)) <= 2)
                straight = true;
        if (pivot == p) {
            F(p) += d_factor;
        } else if (straight) {
            F(p) = fe + d_factor;
            const std::int32_t a0 = A(pivot), a1 = A(p), f0 = F(pivot), f1 = F(p);
            // Each point gets the factor that belongs to its axis position: between 800 at 10000
            // and 1600 at 12000, a point at 1200 gets 11000. With pivot and end on the same axis
            // value there is no slope and the points between stay.
            for (int i = lo; i <= hi; ++i)
                if (a1 != a0)
                    F(i) = f0 + Real_To_Int(double(f1 - f0) * (A(i) - a0) / double(a1 - a0));
        } else {
            // Stretches the distances from the pivot. With a pivot at 10000, an end at 8000 and a
            // move of -1000 the ratio is 1.5: a point at 9000 goes to 8500 and the end to 7000.
            const double factor = double(fp - d_factor - fe) / double(fp - fe);
            for (int i = lo; i <= hi; ++i)
                F(i) = fp - std::int32_t(std::nearbyint((fp - F(i)) * factor));
        }
    } else {
        // The whole curve moves by the bytes its first point moves, every point by as many: the
        // factors' 1/10000 steps of one byte differ (78 or 79), so adding the first point's
        // difference in 1/10000 would leave some points on their byte and moves that cancel would
        // not give back the bytes held.
        const std::int32_t target = F(0) + d_factor;
        if (FAC_Y(target) < 0 || FAC_Y(target) > FAC_Diagram.Plot_Height)
            return false;
        const std::int32_t shift = DATA_Factor_To_Raw(target) - DATA_Factor_To_Raw(F(0));
        for (int i = 0; i < 8; ++i) {
            const std::int32_t byte = DATA_Factor_To_Raw(F(i)) + shift;
            // One point at the edge of the byte range stops the whole move; limiting it alone
            // would change the shape of the curve.
            if (byte < 0 || byte > 255)
                return false;
            F(i) = DATA_Factor_From_Raw(byte);
        }
    }
    if (!Inside_Plot(m))
        return false;
    Store(c, m);
    return true;
}

// Finds a curve by the colour under the pointer; 0 means none. The alpha byte is masked out
// because the comparison is of pure colours.
int FAC_Curve_At(const QImage &image, int x, int y, bool extra_on)
{
    if (!image.valid(x, y))
        return 0;
    const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
    // Red marks the selected point, which is drawn on the current curve; the outer rings of marks
    // and supports are red too and lead to the same answer.
    if (pixel == (QColor(Qt::red).rgb() & 0xFFFFFF))
        return FAC_Diagram.Current_Curve;
    // With extra_on, FAC_Diagram_Image draws segments of curve 1 in this green, so they still have
    // to count as curve 1.
    if (extra_on && pixel == (QColor(Qt::green).rgb() & 0xFFFFFF))
        return 1;
    int found = 0;
    // The last match wins, which agrees with the drawing order: later curves lie on top.
    for (int c = 1; c <= 5; ++c)
        if (FAC_Diagram.Shown[size_t(c)] && (FAC_Curve_Color(c).rgb() & 0xFFFFFF) == pixel)
            found = c;
    return found;
}

int FAC_Point_At(int c, int x, int y)
{
    if (!Valid_Curve(c))
        return -1;
    const std::int32_t axis = FAC_Axis_At(c, x), factor = FAC_Factor_At(y);
    int found = -1;
    // Both the axis value and the factor must lie within their tolerance. Where points lie close
    // together the one with the highest number is taken.
    for (int i = 0; i < 8; ++i)
        if (std::abs(std::abs(axis) - std::abs(FAC_Axis(c, i))) <= FAC_Curve_Infos[size_t(c)].Axis_Tolerance &&
            std::abs(factor - FAC_Factor(c, i)) <= FAC_Factor_Tolerance)
            found = i;
    // A shown support cannot be picked with the mouse.
    if (found >= 0 && found == FAC_Shown_Support(c))
        return -1;
    return found;
}

// The left button selects a point and starts dragging, the right button sets or clears its mark.
// When nothing is hit the state stays as it was.
bool FAC_Pick(const QImage &image, bool right, int x, int y, bool extra_on)
{
    int c = FAC_Curve_At(image, x, y, extra_on);
    if (c == 0)
        return false;
    int p = FAC_Point_At(c, x, y);
    // Curves of the same colour (a plain colour scheme): the last of them with a point there.
    const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
    for (int other = 5; p < 0 && other >= 1; --other)
        if (other != c && FAC_Diagram.Shown[size_t(other)] && (FAC_Curve_Color(other).rgb() & 0xFFFFFF) == pixel &&
            FAC_Point_At(other, x, y) >= 0) {
            c = other;
            p = FAC_Point_At(other, x, y);
        }
    if (p < 0)
        return false;
    FAC_Diagram.Current_Curve = c;
    if (right) {
        std::uint8_t &mark = FAC_Diagram.Marked_Point[size_t(c)];
        // A second press on the marked point clears the mark. Point 0 cannot be marked, because 0
        // stands for no mark.
        mark = mark == p ? 0 : std::uint8_t(p);
    } else {
        FAC_Diagram.Selected_Point = p;
        FAC_Diagram.Dragging = true;
    }
    return true;
}

// The digits 0 to 7 select a point of the current curve, and the same digit again releases it. A
// shown support is refused.
bool FAC_Key_Select(std::uint16_t key)
{
    if (key < '0' || key > '7')
        return false;
    const int p = key - '0';
    const int c = FAC_Diagram.Current_Curve;
    if (p == FAC_Shown_Support(c))
        return false;
    if (FAC_Diagram.Selected_Point == p) {
        FAC_Diagram.Selected_Point = -1;
        FAC_Diagram.Dragging = false;
    } else {
        FAC_Diagram.Selected_Point = p;
    }
    return true;
}

// Moves the selected point to the next value a byte can hold, so that a key press is not lost in
// rounding. Keys 37 to 40 are left, up, right and down.
bool FAC_Key_Move(std::uint16_t key)
{
    const int c = FAC_Diagram.Current_Curve, p = FAC_Diagram.Selected_Point;
    if (!Valid_Curve(c) || p < 0 || p > 7 || key < 37 || key > 40)
        return false;
    const bool horizontal = key == 37 || key == 39;
    const bool up = key == 38 || key == 39; // Right raises the axis value, Up the factor
    if (horizontal && (p == 0 || p == 7))
        return false; // the ends move only up and down
    const FAC_Curve_Record before = Record(c);
    const std::int32_t axis = FAC_Axis(c, p), factor = FAC_Factor(c, p);
    std::int32_t d_axis = 0, d_factor = 0;
    if (horizontal) {
        if ((c == 2 || c == 5) && !DATA_Temp_Table_Exists(Temp_Sensor(c))) {
            // No byte holds a temperature without the sensor's table (it travels as 0): one tenth.
            d_axis = up ? 1 : -1;
        } else {
            // The next axis value a byte holds that way, however far: the nearest of all 256.
            std::optional<std::int32_t> next;
            // The bytes are searched in full because temperatures fall as the byte rises and their
            // spacing is not taken for granted. For curve 3 at 1200, Right finds 1208 and gives a
            // difference of 8.
            for (std::int32_t n = 0; n <= 255; ++n) {
                const std::int32_t v = Byte_Value(c, n);
                if (up ? v > axis && (!next || v < *next) : v < axis && (!next || v > *next))
                    next = v;
            }
            if (!next)
                return false;
            d_axis = *next - axis;
        }
    } else {
        // The factor byte above or below the one the point travels under.
        const std::int32_t next = DATA_Factor_To_Raw(factor) + (up ? 1 : -1);
        if (next < 0 || next > 255)
            return false;
        // From 10000 (byte 128) Up leads to byte 129, a difference of about 78.
        d_factor = DATA_Factor_From_Raw(next) - factor;
        if (d_factor == 0)
            return false;
    }
    if (!FAC_Point_Move(c, p, d_axis, d_factor))
        return false;
    // An accepted move may still change nothing, for example an Up key on the support point, so
    // the stored curve is compared with the copy taken before.
    return Record(c).Axis != before.Axis || Record(c).Correction != before.Correction;
}

void FAC_Live_From_Reply(const std::uint8_t *rx, int length, bool big_family, bool level_87)
{
    for (int c = 1; c <= 5; ++c) {
        // The big family has curves 1 to 5 at bytes 94 to 98, with curve 5 at 99 below level 87;
        // the other has them at 56 to 60.
        int byte = big_family ? 93 + c : 55 + c;
        if (big_family && c == 5 && !level_87)
            byte = 99;
        // A short reply leaves the missing curves with their last live factor.
        if (byte < length)
            FAC_Diagram.Live_Factor[size_t(c)] = DATA_Factor_From_Raw(rx[byte]);
    }
}

// The live value in the units of the curve's axis, used to place the live ring.
std::int32_t FAC_Live_Quantity(int c)
{
    switch (c) {
    case 1: return Live.Live_Press_Diff;
    case 2: return Live.Live_Temp[2];
    case 3: return Live.Live_Power;
    case 4: return Live.Live_Press_Coll;
    case 5: return Live.Live_Temp[1];
    default: return 0;
    }
}

// ---- Pictures ------------------------------------------------------------------------------------

// The curve's own colour, also while texts take the font colour: a line in the font colour would
// make every curve the same and picking by colour could not tell them apart.
QColor FAC_Curve_Color(int c)
{
    Color_Mode mode = Color_Mode_Current();
    mode.Colors_OFF = false;
    return Color_To_QColor(Color_Get(FAC_Curve_Infos[size_t(std::clamp(c, 1, 5))].Color_Item, mode));
}

QString FAC_Point_Text(int c, std::int32_t axis, std::int32_t factor)
{
    // Axis values become the units of the labels: 215 tenths read 21.5 °C, 1250 reads 12.50 V and
    // 100 kPa read 1.00 bar. A factor of 10000 reads 1.00.
    QString value;
    if (c == 2 || c == 5)
        value = QString::number(axis / 10.0, 'f', 1) + QStringLiteral(" °C");
    else if (c == 3)
        value = QString::number(axis / 100.0, 'f', 2) + QLatin1Char(' ') + LNG_Text(QStringLiteral("Dim_Volt_Short"));
    else
        value = QString::number(axis / 100.0, 'f', 2) + QLatin1Char(' ') + LNG_Text(QStringLiteral("Dim_Bar_Long"));
    return LNG_Text(QLatin1String(FAC_Curve_Infos[size_t(c)].Name_Key)) + QLatin1Char(' ') + value + QStringLiteral("\n\r") +
           LNG_Text(QStringLiteral("Factor")) + QLatin1Char(' ') + DATA_Fixed_Text(factor, 100, 2);
}

namespace {

void Ring(QPainter &p, QPoint centre, int radius, const QColor &colour, int pen_width)
{
    p.setPen(QPen(colour, pen_width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

void Dot(QPainter &p, QPoint centre, int radius, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

QPoint Point_Pos(int c, int p)
{
    return {FAC_X(c, FAC_Axis(c, p)), FAC_Y(FAC_Factor(c, p))};
}

// The polyline of a curve, its ends clipped to the plot along their segments.
std::array<QPoint, 8> Curve_Points(int c)
{
    std::array<QPoint, 8> pts{};
    for (int i = 0; i < 8; ++i)
        pts[size_t(i)] = Point_Pos(c, i);
    const int w = FAC_Diagram.Plot_Width;
    if (pts[7].x() > w && pts[7].x() != pts[6].x()) {
        // The cut follows the segment so that its slope stays: from (400, 100) to (480, 180) on a
        // plot 440 wide, t is 0.5 and the end becomes (440, 140). The test for equal x avoids a
        // division by zero.
        const double t = double(w - pts[6].x()) / (pts[7].x() - pts[6].x());
        pts[7] = QPoint(w, pts[6].y() + int(t * (pts[7].y() - pts[6].y())));
    }
    if (pts[0].x() < 0 && pts[1].x() != pts[0].x()) {
        const double t = double(0 - pts[0].x()) / (pts[1].x() - pts[0].x());
        pts[0] = QPoint(0, pts[0].y() + int(t * (pts[1].y() - pts[0].y())));
    }
    return pts;
}

} // namespace

// Draws the surround of the plot. Temperatures stand above the upper axis and voltage below it,
// manifold pressure above the lower axis and differential pressure below it; the factor scale runs
// down both sides.
QImage FAC_Axes_Image()
{
    const FAC_Diagram_State_Class &d = FAC_Diagram;
    QImage image(d.W0, d.H0, QImage::Format_RGB32);
    image.fill(Color_To_QColor(Color_Get(Color_CLB_Background)));
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    const int bottom = d.H0 - d.Axis_Offset;
    p.drawLine(d.Left_Margin, d.Axis_Offset, d.Left_Margin + d.Plot_Width, d.Axis_Offset);
    p.drawLine(d.Left_Margin, bottom, d.Left_Margin + d.Plot_Width, bottom);
    p.drawLine(24, d.Top_Margin, 24, d.H0 - d.Top_Margin);
    p.drawLine(d.W0 - 24, d.Top_Margin, d.W0 - 24, d.H0 - d.Top_Margin);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int th = metrics.height();
    for (int c = 1; c <= 5; ++c) {
        if (!d.Shown[size_t(c)])
            continue;
        const FAC_Curve_Info &info = FAC_Curve_Infos[size_t(c)];
        const QColor colour = FAC_Curve_Color(c);
        // Eight steps need nine labels, the first at the start value and the last at the right
        // edge.
        for (int j = 1; j <= 9; ++j) {
            const int x = d.Left_Margin + (d.Plot_Width / 8) * (j - 1);
            const QString text = DATA_Fixed_Text(info.Start + (j - 1) * info.Step, info.Label_Divisor, info.Label_Decimals);
            const int tw = metrics.horizontalAdvance(text);
            int y = 0;
            switch (c) {
            case 1: y = bottom + 2; break;
            case 4: y = bottom - 2 - th; break;
            case 3: y = d.Axis_Offset + 2; break;
            default: y = d.Axis_Offset - 2 - th; break;
            }
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(x, d.Axis_Offset - 3, x, d.Axis_Offset + 3);
            p.drawLine(x, bottom - 3, x, bottom + 3);
            p.setPen(colour);
            p.drawText(QRect(x - tw / 2 - 1, y, tw + 2, th), Qt::AlignCenter, text);
        }
    }
    p.setPen(Qt::black);
    const QString degrees = QStringLiteral("°C"), volt = LNG_Text(QStringLiteral("Dim_Volt_Short")),
                  bar = LNG_Text(QStringLiteral("Dim_Bar_Long"));
    p.drawText(QRect(0, d.Axis_Offset - th - 1, 26, th), Qt::AlignCenter, degrees);
    p.drawText(QRect(0, d.Axis_Offset + 1, 26, th), Qt::AlignCenter, volt);
    p.drawText(QRect(0, bottom - th - 1, 26, th), Qt::AlignCenter, bar);
    p.drawText(QRect(0, bottom + 1, 26, th), Qt::AlignCenter, bar);
    for (int i = 1; i <= 9; ++i) {
        // A division is a tenth of the plot height, which FAC_Geometry_Init has made a whole
        // number of pixels.
        const int y = d.Top_Margin + d.Plot_Height - (d.Plot_Height / 10) * i;
        const QString text = DATA_Fixed_Text(2 * i, 1, 1); // 0.2 .. 1.8
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(21, y, 27, y);
        p.drawLine(d.W0 - 27, y, d.W0 - 21, y);
        p.drawText(QRect(0, y - th / 2, 21, th), Qt::AlignRight | Qt::AlignVCenter, text);
        p.drawText(QRect(d.W0 - 21, y - th / 2, 21, th), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    return image;
}

// The plot is drawn as a picture of its own, so that whatever reaches beyond it is cut off, and is
// then set into the axes picture at the margins that FAC_Axis_At and FAC_Factor_At subtract.
QImage FAC_Diagram_Image(bool extra_on)
{
    const FAC_Diagram_State_Class &d = FAC_Diagram;
    // One pixel larger each way, since the frame's right and bottom lines lie at Plot_Width and
    // Plot_Height.
    QImage plot(d.Plot_Width + 1, d.Plot_Height + 1, QImage::Format_RGB32);
    plot.fill(Color_To_QColor(Color_Get(Color_CLB_Background)));
    {
        QPainter p(&plot);
        p.setRenderHint(QPainter::Antialiasing, false); // picking reads exact colours
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(0, 0, d.Plot_Width, d.Plot_Height);
        if (Settings.FAC_Infl_Grid) {
            p.setPen(QPen(Color_To_QColor(Color_Get(Color_CLB_Diagram_Grid)), 1));
            for (int i = 1; i < 8; ++i)
                p.drawLine(d.Plot_Width * i / 8, 1, d.Plot_Width * i / 8, d.Plot_Height - 1);
            for (int i = 1; i < 10; ++i)
                p.drawLine(1, d.Plot_Height * i / 10, d.Plot_Width - 1, d.Plot_Height * i / 10);
        }
        const QColor red(Qt::red), lime(Qt::green), yellow(Qt::yellow);
        for (int c = 1; c <= 5; ++c) {
            if (!d.Shown[size_t(c)])
                continue;
            const QColor colour = FAC_Curve_Color(c);
            const auto pts = Curve_Points(c);
            const int support = FAC_Curve_Infos[size_t(c)].Support_Index;
            for (int i = 1; i < 8; ++i) {
                QColor segment = colour;
                // On curve 1 the segments up to the support turn green where their left point has
                // a factor of at least 1.00.
                if (c == 1 && extra_on && d.Support_Shown && i <= support && FAC_Factor(c, i - 1) >= 10000)
                    segment = lime;
                p.setPen(QPen(segment, 2));
                p.drawLine(pts[size_t(i - 1)], pts[size_t(i)]);
            }
            for (int i = 0; i < 8; ++i)
                Dot(p, pts[size_t(i)], 3, colour);
            // Drawn after the curve's own dots, so that the selection covers the plain one.
            if (c == d.Current_Curve && d.Selected_Point >= 0)
                Dot(p, pts[size_t(d.Selected_Point)], 3, red);
            if (const int m = d.Marked_Point[size_t(c)]; m != 0) {
                Ring(p, pts[size_t(m)], 4, colour, 3);
                Ring(p, pts[size_t(m)], 6, red, 1);
            }
            // A red outer ring shows a support that is locked against picking, a green one a
            // support that can be picked like other points.
            if (d.Support_Shown) {
                Ring(p, pts[size_t(support)], 5, colour, 3);
                Ring(p, pts[size_t(support)], 7, red, 1);
            } else {
                Ring(p, pts[size_t(support)], 7, lime, 1);
            }
        }
        // A second pass keeps the live rings above the curves. A live factor of 0 or less means
        // there is nothing to show.
        for (int c = 1; c <= 5; ++c) {
            if (!d.Shown[size_t(c)] || d.Live_Factor[size_t(c)] <= 0)
                continue;
            const QPoint at(FAC_X(c, FAC_Live_Quantity(c)), FAC_Y(d.Live_Factor[size_t(c)]));
            Ring(p, at, 4, FAC_Curve_Color(c), 3);
            Ring(p, at, 6, yellow, 2);
        }
    }
    QImage image = FAC_Axes_Image();
    QPainter p(&image);
    p.drawImage(d.Left_Margin, d.Top_Margin, plot);
    return image;
}
