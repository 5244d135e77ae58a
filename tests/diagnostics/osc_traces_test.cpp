/*
 * Checks the arithmetic behind the oscilloscope traces: layout, time base, scrolling, plotted
 * heights, label texts and slot choices. In the scrolling test, Reset fixes the capacity and pixel
 * step, after which each Append adds one sample and reports how the picture has to follow. The
 * expected heights there come from OSC_Y_Of, which a separate test pins to plain numbers. The
 * remaining tests call free functions or a small flag holder on data they build themselves, so no
 * test relies on another having run.
 */
#include "diagnostics/osc_traces.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Name(int n) { return std::to_string(n); }

// The braces zero every other element, so a sample differs from the next in element 0 alone. That
// element is the one the scrolling test reads back through Set[1][1].
OSC_Sample Sample_Of(std::int16_t rpm)
{
    OSC_Sample s{};
    s[0] = rpm;
    return s;
}

} // namespace

TEST(OscTraces, GeometryFromTheDesignSize)
{
    const OSC_Geometry g = OSC_Geometry::From_Design(557, 121);
    EXPECT_EQ(g.Left, 60);
    EXPECT_EQ(g.Wt, 400);
    EXPECT_EQ(g.Right, 460);
    // Ht is ten rows of 11, 110, which leaves one of the 121 design pixels' eleven rows outside
    // the plot. The nine inner grid columns stand 40 apart, a tenth of Wt, and both edges are left
    // out.
    EXPECT_EQ(g.Row, 11);
    EXPECT_EQ(g.Ht, 110);
    EXPECT_EQ(OSC_Grid_Columns(g), (std::array<int, 9>{40, 80, 120, 160, 200, 240, 280, 320, 360}));
}

TEST(OscTraces, CapacityAndScrollingForEveryTimeBase)
{
    // shift: how far the kept points move left when the trace scrolls (a picture follows them by
    // moving); -2 where they move unevenly (the picture is drawn whole then).
    struct Row { int position, ms, capacity; double pixels; const char *seconds; int shift; } rows[] = {
        {1, 100, 10, 40, "0.1", 40},   {2, 200, 20, 20, "0.2", 20},     {3, 500, 50, 8, "0.5", 8},
        {4, 1000, 100, 4, "1", 4},     {5, 2000, 200, 2, "2", 2},       {6, 5000, 500, 0.8, "5", -2},
        {7, 10000, 1000, 0.4, "10", 0},
    };
    // In each row capacity times pixels per sample gives the 400 pixel width, for example 50 * 8
    // or 500 * 0.8. A new time base has to keep that product, or the last point misses the right
    // edge.
    for (const Row &row : rows) {
        SCOPED_TRACE("time base " + Name(row.position));
        EXPECT_EQ(OSC_Column_Ms(row.position), row.ms);
        EXPECT_EQ(OSC_Column_Seconds(row.position), QString::fromLatin1(row.seconds));
        OSC_Trace_Sets sets;
        // Reset comes before the first Append because Capacity and Pixels_Per_Sample are read from
        // its result.
        sets.Reset(OSC_Scales{}, row.position);
        EXPECT_EQ(sets.Capacity, row.capacity);
        EXPECT_DOUBLE_EQ(sets.Pixels_Per_Sample, row.pixels);
        // capacity + 1 points fill the trace without scrolling ...
        for (int i = 0; i <= row.capacity; ++i) {
            // Serial is read afresh before each Append, so the check is for a step of exactly one.
            // Append_Serial has to equal it, which ties Append_Shift to this very append, and a
            // shift of -1 means nothing scrolled.
            const std::uint64_t serial = sets.Serial;
            sets.Append(Sample_Of(std::int16_t(i)));
            ASSERT_EQ(sets.Serial, serial + 1);
            ASSERT_EQ(sets.Append_Serial, sets.Serial);
            ASSERT_EQ(sets.Append_Shift, -1);
        }
        // Count is the index of the last point, not the number of points: with capacity 10, eleven
        // samples give Count 10, and it stays 10 once the trace scrolls.
        EXPECT_EQ(sets.Count, row.capacity);
        // Held by reference, so the checks after the next Append see the scrolled points without
        // fetching them again.
        const auto &rpm = sets.Set[1][1];
        EXPECT_EQ(rpm.Points[0], OSC_Y_Of(sets.Geometry, rpm.Scale, 1, 0));
        EXPECT_EQ(sets.X[size_t(row.capacity)], 400);
        // ... the next drops point 0 and the picture moves left by one sample.
        const auto x = sets.X;
        sets.Append(Sample_Of(8000));
        EXPECT_EQ(sets.Append_Shift, row.shift);
        // Old point i + 1 becomes point i and must land exactly shift pixels further left. A
        // negative shift skips the loop, since uneven steps have no single distance; a shift of 0
        // still runs it and requires the kept points to stay in their columns.
        for (int i = 0; i < row.capacity && row.shift >= 0; ++i)
            ASSERT_EQ(sets.X[size_t(i)], x[size_t(i + 1)] - row.shift) << i;
        EXPECT_EQ(sets.Count, row.capacity);
        EXPECT_EQ(rpm.Points[0], OSC_Y_Of(sets.Geometry, rpm.Scale, 1, 1));
        EXPECT_EQ(rpm.Points[size_t(row.capacity)], 0); // 8000 at full scale 8000: the top
        EXPECT_EQ(sets.X[0], 0);
        EXPECT_EQ(sets.X[size_t(row.capacity)], 400);
    }
}

TEST(OscTraces, PlottedHeights)
{
    const OSC_Geometry g;
    OSC_Scales s;
    struct Row { const char *name; int slot; std::int32_t value, y; } rows[] = {
        {"RPM 4000 of 8000", 1, 4000, 55},
        {"RPM 0", 1, 0, 110},
        {"gas 16 ms of 32", 2, 1600, 55},
        {"-55.0 C on the bottom line", 4, -550, 110},
        {"100.0 C on the top line", 5, 1000, 0},
        {"pressure 2.00 bar on the top", 6, 200, 0},
        {"over the scale: outside the area", 8, 400, -110},
        {"supply 2.50 V of 5", 7, 250, 55},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const double scale = OSC_Scale_Of(g, s, row.slot);
        // Heights count down from the top, so y is 110 minus the value's share of the full scale
        // times 110: 1600 of 3200 gives 55. Temperature starts at -550 instead of 0. Nothing is
        // clamped, so 400 on a scale of 200 gives 110 - 220 = -110.
        EXPECT_EQ(OSC_Y_Of(g, scale, row.slot, row.value), row.y);
    }
    // A lambda full scale the settings reader let through reads as 500.
    for (std::int32_t bad : {0, -5, 2001}) {
        SCOPED_TRACE("OSC_Max_Volt " + Name(bad));
        s.Max_Volt = bad;
        // The replacement has to reach both the plotted scale and the label beside it, otherwise
        // the trace and its axis would disagree. Full scale 500 is in hundredths, hence the top
        // label 5.0.
        EXPECT_EQ(OSC_Full_Scale(s, 7), 500);
        EXPECT_EQ(OSC_Scale_Texts(s, OSC_Column::Volt)[10], QStringLiteral("5.0"));
    }
}

TEST(OscTraces, ScaleLabelTexts)
{
    OSC_Scales s;
    auto list = [](const std::array<QString, 11> &texts) { return QStringList(texts.begin(), texts.end()).join(u' '); };
    // Eleven labels run from the bottom line to the top, each rounded on its own from the exact
    // tenth: 32 / 10 * 3 = 9.6 reads 10. Adding up a rounded step of 3 would end at 30.
    EXPECT_EQ(list(OSC_Scale_Texts(s, OSC_Column::Time)), QStringLiteral("0 3 6 10 13 16 19 22 26 29 32"));
    EXPECT_EQ(list(OSC_Scale_Texts(s, OSC_Column::RPM)),
              QStringLiteral("0 800 1600 2400 3200 4000 4800 5600 6400 7200 8000"));
    EXPECT_EQ(list(OSC_Scale_Texts(s, OSC_Column::Pressure)), QStringLiteral("0.0 0.2 0.4 0.6 0.8 1.0 1.2 1.4 1.6 1.8 2.0"));
    // The step is 155 / 10 = 15.5 degrees and halves round away from zero, so -39.5 reads -40 and
    // 22.5 reads 23.
    EXPECT_EQ(list(OSC_Scale_Texts(s, OSC_Column::Temperature)),
              QStringLiteral("-55 -40 -24 -9 7 23 38 54 69 85 100"));
    EXPECT_EQ(list(OSC_Scale_Texts(s, OSC_Column::Volt)), QStringLiteral("0.0 0.5 1.0 1.5 2.0 2.5 3.0 3.5 4.0 4.5 5.0"));
}

TEST(OscTraces, PixelLookupOrder)
{
    // Index 0 belongs to no slot and stays 0; slots count from 1.
    std::array<std::uint32_t, 9> colours{};
    for (int slot = 1; slot <= 8; ++slot)
        colours[size_t(slot)] = 0x100000u * std::uint32_t(slot);
    struct Row { const char *name; std::uint32_t pixel; std::optional<int> slot; } rows[] = {
        {"RPM", 0x100000, 1}, {"slot 7", 0x700000, 7}, {"alpha ignored", 0xFF800000, 8},
        {"background", 0x123456, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OSC_Pixel_Slot(row.pixel, colours), row.slot);
    }
    // Slots of one colour read as the first in the order 1, 2, 3, 4, 5, 6, 8, 7.
    colours[7] = colours[8] = 0xABCDEF;
    // Slot 8 is tried before slot 7, so a shared colour reads as 8. Giving slot 3 the same colour
    // then moves the answer to 3, which stands earlier in the order.
    EXPECT_EQ(OSC_Pixel_Slot(0xABCDEF, colours), 8);
    colours[3] = 0xABCDEF;
    EXPECT_EQ(OSC_Pixel_Slot(0xABCDEF, colours), 3);
}

TEST(OscTraces, ViewFlagsAndBoth)
{
    OSC_View_Flags view;
    std::array<bool, 9> boxes{};
    boxes[2] = boxes[7] = true;
    view.Store(2, boxes, false);
    EXPECT_TRUE(view.Flags[2][2]);
    EXPECT_FALSE(view.Flags[1][2]);
    boxes = {};
    boxes[1] = true;
    view.Store(1, boxes, false);
    EXPECT_TRUE(view.Flags[2][7]); // screen 2 kept its own
    // With Both the selected screen's flags go into the other screen's.
    boxes = {};
    boxes[4] = true;
    view.Store(2, boxes, true);
    // The whole set is replaced, not merged: screen 1 loses its flag 1 from the earlier Store and
    // gains flag 4.
    EXPECT_EQ(view.Flags[1], view.Flags[2]);
    EXPECT_TRUE(view.Flags[1][4]);
    EXPECT_FALSE(view.Flags[1][1]);
}

TEST(OscTraces, SlotCodesAndPickLists)
{
    struct Row { int slot, map_code, code; } rows[] = {
        {4, 9, 9}, {4, 6, 4}, {5, 4, 4}, {6, 10, 10}, {8, 6, 6}, {8, 11, 8}, {7, 11, 11}, {7, 3, 7},
        {3, 9, 3}, {1, 0, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("slot " + Name(row.slot) + " code " + Name(row.map_code));
        // A map code is kept when the slot may show that quantity, otherwise the slot falls back
        // to its own number. Slot 4 accepts 9, but 6 belongs to slot 8's list, so slot 4 returns
        // 4.
        EXPECT_EQ(OSC_Slot_Code(row.slot, row.map_code), row.code);
    }
    auto items = [](int slot, bool lambda) {
        QStringList list;
        for (const OSC_Pick_Item &item : OSC_Pick_Items(slot, lambda))
            list << QString::fromLatin1(item.Text_Key) + u'=' + QString::number(item.Code);
        return list.join(u' ');
    };
    EXPECT_EQ(items(4, false), QStringLiteral("Temp_Vap=4 Temp_Gas=5 Temp_Inside=9"));
    EXPECT_EQ(items(8, true), QStringLiteral("Press_Vap=10 Press_Diff=6 Press_Coll=8"));
    EXPECT_EQ(items(7, true), QStringLiteral("Label_GEN_Liambda=7 Power=11"));
    // Without lambda, slot 7 loses its own entry and offers just code 11. The order of the items
    // is part of the expected text.
    EXPECT_EQ(items(7, false), QStringLiteral("Power=11"));
    EXPECT_EQ(items(2, true), QString());
    EXPECT_EQ(OSC_Quantity_Of(11)->Color_Item, 2);
    // Codes just outside the table, 0 and 12, give a null pointer, so a caller with an unchecked
    // code has to test the result before using it.
    EXPECT_EQ(OSC_Quantity_Of(0), nullptr);
    EXPECT_EQ(OSC_Quantity_Of(12), nullptr);
}
