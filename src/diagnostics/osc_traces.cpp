/*
 * Turns samples into trace points in design pixels, and supplies the scales, grid columns and
 * label texts that match them. The scan step's position selects the milliseconds per column, from
 * which the number of samples and their spacing follow. Reset must run before Store or Append,
 * because it fixes each slot's scale, the capacity and the spacing, and it takes them from
 * Geometry, which has to be set by then. Append fills screen 1 sample by sample and scrolls it
 * once full, while Serial counts the changes.
 */
#include "diagnostics/osc_traces.h"

#include "core/color_items.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by quantity code, so the order is fixed: the codes in the slot and pick lists below
// count on it.
constexpr OSC_Quantity Quantities[OSC_Quantity_Count + 1] = {
    {"", "", 0},
    {"", "Data_GEN_RPM", Color_RPM},
    {"", "Data_GEN_GI", Color_Gas_Gas},
    {"", "Data_GEN_PI", Color_Pet_Pet},
    {"Temp_Vap", "Data_GEN_TVap", Color_TempVap},
    {"Temp_Gas", "Data_GEN_TGas", Color_TempGas},
    {"Press_Diff", "Data_GEN_PDiff", Color_PressDiff},
    {"Label_GEN_Liambda", "Data_GEN_LS", Color_Lambda},
    {"Press_Coll", "Data_GEN_PColl", Color_PressColl},
    {"Temp_Inside", "Data_GEN_TIn", Color_TempInside},
    {"Press_Vap", "Data_GEN_PVap", Color_PressVap},
    {"Power", "Data_GEN_Power", Color_Power},
};

// Entry 0 is a filler. Positions are clamped to 1..7 before the lookup, so the divisions by a
// column's time never meet a zero.
constexpr int Column_Ms[8] = {0, 100, 200, 500, 1000, 2000, 5000, 10000};

int Position_Valid(int position) { return std::clamp(position, 1, 7); }

} // namespace

const OSC_Quantity *OSC_Quantity_Of(int code)
{
    return code >= 1 && code <= OSC_Quantity_Count ? &Quantities[code] : nullptr;
}

std::vector<int> OSC_Slot_Codes(int slot)
{
    switch (slot) {
    case 1: case 2: case 3: return {slot};
    case 4: case 5: return {4, 5, 9};
    case 6: case 8: return {10, 6, 8};
    case 7: return {7, 11};
    default: return {};
    }
}

int OSC_Slot_Code(int slot, int map_code)
{
    const auto codes = OSC_Slot_Codes(slot);
    // A code the slot does not offer falls back to the slot's own number, which is in its list for
    // slots 1 to 8: slot 6 keeps 10 but turns 9 into 6.
    return std::find(codes.begin(), codes.end(), map_code) != codes.end() ? map_code : slot;
}

std::vector<OSC_Pick_Item> OSC_Pick_Items(int slot, bool lambda_available)
{
    switch (slot) {
    case 4: case 5: return {{"Temp_Vap", 4}, {"Temp_Gas", 5}, {"Temp_Inside", 9}};
    case 6: case 8: return {{"Press_Vap", 10}, {"Press_Diff", 6}, {"Press_Coll", 8}};
    case 7:
        if (lambda_available)
            return {{"Label_GEN_Liambda", 7}, {"Power", 11}};
        return {{"Power", 11}};
    default: return {};
    }
}

OSC_Geometry OSC_Geometry::From_Design(int w, int h)
{
    OSC_Geometry g;
    g.W = w;
    g.H = h;
    g.Left = 60;
    // The 157 is the 60 on the left plus the 97 on the right. For 557 by 121 this gives Wt 400,
    // Right 460, Row 117 / 10 = 11 and Ht 110, a whole number of rows.
    g.Wt = w - 157;
    g.Right = w - 97;
    g.Row = (h - 4) / 10;
    g.Ht = 10 * g.Row;
    return g;
}

int OSC_Column_Ms(int position) { return Column_Ms[Position_Valid(position)]; }

// Ten columns at one sample per 100 ms: 1000 ms a column gives 100 samples. With Wt 400 they lie 4
// pixels apart, so sample 100 falls on the right edge.
int OSC_Capacity_Of(int position) { return OSC_Column_Ms(position) * 10 / 100; }

double OSC_Pixels_Per_Sample(const OSC_Geometry &g, int position)
{
    return double(g.Wt) * 100.0 / 10.0 / double(OSC_Column_Ms(position));
}

std::array<int, 9> OSC_Grid_Columns(const OSC_Geometry &g)
{
    std::array<int, 9> x{};
    for (int i = 1; i <= 9; ++i)
        x[size_t(i - 1)] = int(std::trunc(double(g.Wt) / 10.0 * i));
    return x;
}

QString OSC_Column_Seconds(int position) { return QString::number(OSC_Column_Ms(position) / 1000.0, 'g', 15); }

std::int32_t OSC_Max_Volt_Valid(std::int32_t value) { return value >= 1 && value <= 2000 ? value : 500; }

std::int32_t OSC_Full_Scale(const OSC_Scales &s, int slot)
{
    switch (slot) {
    case 1: return s.Max_RPM;
    case 2: case 3: return s.Max_mls * 100;
    // Temperatures are in tenths of a degree and the scale starts at -55, so the span is 550
    // longer than the maximum. OSC_Plot_Offset adds the same 550 to the values; the two must
    // change together.
    case 4: case 5: return s.Max_Deg + 550;
    case 6: case 8: return s.Max_Bar;
    case 7: return OSC_Max_Volt_Valid(s.Max_Volt);
    default: return 1;
    }
}

std::int32_t OSC_Plot_Offset(int slot) { return slot == 4 || slot == 5 ? 550 : 0; }

double OSC_Scale_Of(const OSC_Geometry &g, const OSC_Scales &s, int slot)
{
    const std::int32_t full = OSC_Full_Scale(s, slot);
    return full > 0 ? double(g.Ht) / double(full) : 0.0; // a full scale of 0 never comes from the settings
}

std::int32_t OSC_Y_Of(const OSC_Geometry &g, double scale, int slot, std::int32_t value)
{
    // Y grows downwards from the top, so zero lies at Ht. With Ht 110 and a scale of 0.125, the
    // value 200 in slot 1 gives 110 - 25 = 85. Nothing is clamped: a value above full scale gives
    // a negative y.
    return g.Ht - std::int32_t(std::trunc(double(value + OSC_Plot_Offset(slot)) * scale));
}

double OSC_Value_At(const OSC_Geometry &g, double scale, std::int32_t y)
{
    // No slot is known here, so for slots 4 and 5 the result still contains the plot offset of
    // 550.
    return scale > 0 ? std::trunc(double(g.Ht - y) / scale) : 0.0;
}

std::array<QString, 11> OSC_Scale_Texts(const OSC_Scales &s, OSC_Column column)
{
    double step = 0, shift = 0;
    int digits = 0;
    switch (column) {
    case OSC_Column::Time: step = s.Max_mls / 10.0; break;
    case OSC_Column::RPM: step = s.Max_RPM / 10.0; break;
    case OSC_Column::Pressure: step = s.Max_Bar / 1000.0; digits = 1; break;
    // A maximum of 1000 gives steps of 15.5 degrees from -55 up to 100; the second label, -39.5,
    // is shown as -40.
    case OSC_Column::Temperature: step = (s.Max_Deg + 550) / 100.0; shift = -55; break;
    case OSC_Column::Volt: step = OSC_Max_Volt_Valid(s.Max_Volt) / 1000.0; digits = 1; break;
    }
    std::array<QString, 11> texts;
    for (int k = 0; k <= 10; ++k) {
        // Half away from zero, as the labels have always been rounded.
        const double scale = std::pow(10.0, digits);
        const double v = std::round((k * step + shift) * scale) / scale;
        // A small negative value can round to minus zero, which would print with a sign; it is
        // replaced by plain zero.
        texts[size_t(k)] = QString::number(v == 0 ? 0.0 : v, 'f', digits).replace(u',', u'.');
    }
    return texts;
}

void OSC_Trace_Sets::Reset(const OSC_Scales &scales, int position)
{
    for (int screen = 1; screen <= 2; ++screen)
        for (int slot = 1; slot <= 8; ++slot) {
            OSC_Class &trace = Set[size_t(screen)][size_t(slot)];
            trace = OSC_Class{};
            trace.Scale = OSC_Scale_Of(Geometry, scales, slot);
        }
    // Append raises Count before storing, so -1 puts the first sample at index 0.
    Count = -1;
    ++Serial;
    Capacity = OSC_Capacity_Of(position);
    Pixels_Per_Sample = OSC_Pixels_Per_Sample(Geometry, position);
    X.fill(0);
}

void OSC_Trace_Sets::Store(int screen, int i, const OSC_Sample &sample)
{
    if (screen < 1 || screen > 2 || i < 0 || i >= OSC_Points)
        return;
    for (int slot = 1; slot <= 8; ++slot) {
        OSC_Class &trace = Set[size_t(screen)][size_t(slot)];
        // Points are kept as pixels, not values, so a new scale does not move the ones already
        // stored.
        trace.Points[size_t(i)] = OSC_Y_Of(Geometry, trace.Scale, slot, sample[size_t(slot - 1)]);
    }
    X[size_t(i)] = std::int32_t(std::trunc(i * Pixels_Per_Sample));
    ++Serial;
}

void OSC_Trace_Sets::Append(const OSC_Sample &sample)
{
    const bool full = Count == Capacity;
    ++Count;
    // What Append_Shift will tell: -1 when nothing scrolled, 0 or more for the pixels all kept
    // points moved left, -2 when they did not move alike. With Capacity 100, indexes 0 to 100 are
    // filled first and the 102nd sample is the first to scroll.
    int shift = -1;
    if (Count > Capacity) {
        const auto before = X;
        for (int slot = 1; slot <= 8; ++slot) {
            auto &points = Set[1][size_t(slot)].Points;
            std::copy(points.begin() + 1, points.begin() + Capacity + 1, points.begin());
        }
        for (int i = 0; i < Capacity; ++i)
            X[size_t(i)] = X[size_t(i + 1)] - X[1];
        Count = Capacity;
        // The kept points moved by one even step, or the picture cannot follow them by a strip.
        shift = full && Capacity >= 1 ? before[1] : -2;
        for (int i = 0; i < Capacity && shift >= 0; ++i)
            if (X[size_t(i)] != before[size_t(i + 1)] - shift)
                shift = -2;
    }
    Store(1, Count, sample);
    // Taken after Store has raised Serial. The two stay equal until another Store or Reset, which
    // shows whether the last change was this append.
    Append_Serial = Serial;
    Append_Shift = shift;
}

void OSC_View_Flags::Store(int screen, const std::array<bool, 9> &boxes, bool both)
{
    if (screen < 1 || screen > 2)
        return;
    Flags[size_t(screen)] = boxes;
    Flags[size_t(screen)][0] = false;
    // 3 - screen is the other screen; without both, its flags stay as they were.
    if (both)
        Flags[size_t(3 - screen)] = Flags[size_t(screen)];
}

std::optional<int> OSC_Pixel_Slot(std::uint32_t pixel_rgb, const std::array<std::uint32_t, 9> &slot_rgb)
{
    // The top byte is masked off, so alpha does not matter. If slots share a colour, the first in
    // OSC_Slot_Order wins.
    for (int slot : OSC_Slot_Order)
        if ((slot_rgb[size_t(slot)] & 0xFFFFFF) == (pixel_rgb & 0xFFFFFF))
            return slot;
    return std::nullopt;
}
