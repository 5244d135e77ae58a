// Direct injection control without windows: the comparison measurement and the percent texts.
#include "calibration/ic_control.h"

#include <gtest/gtest.h>

// Runs direct injection control as plain arithmetic on two records, with no window or timer. The
// work mode decides whether a live petrol time goes into Pa or Pc, a started measurement counts
// ticks, and the tick after the last counted one compares the two and moves the offset. In this
// test mode 2 overwrites the 3100 from mode 1 with 3200, while mode 4 fills Pc.
TEST(DirectControl, ComparisonTakesPaOnPetrolAndPcOnGas)
{
    IC_Compare_Record c;
    IC_Compare_Live(c, 1, 3100);
    IC_Compare_Live(c, 2, 3200); // automatic mode counts as not on gas
    IC_Compare_Live(c, 4, 2900);
    EXPECT_EQ(c.Pa, 3200);
    EXPECT_EQ(c.Pc, 2900);
}

TEST(DirectControl, MeasurementCountsDownThenStepsTheOffsetOnce)
{
    struct Row
    {
        const char *name;
        std::int32_t pa, pc, offset, increment, stepped;
        IC_Tick_Outcome outcome;
    };
    const Row rows[] = {
        {"Pc above Pa: more gas", 3000, 3100, 2000, 50, 2050, IC_Tick_Outcome::Up},
        {"Pc below Pa: less gas", 3000, 2900, 2000, 50, 1950, IC_Tick_Outcome::Down},
        {"equal: less gas", 3000, 3000, 2000, 100, 1900, IC_Tick_Outcome::Down},
        {"kept at the top of the range", 1, 2, 19990, 50, 20000, IC_Tick_Outcome::Up},
        {"kept at the bottom of the range", 2, 1, 120, 50, 100, IC_Tick_Outcome::Down},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        IC_Values_Record ic;
        ic.Offset = r.offset;
        IC_Compare_Record c;
        c.Pa = r.pa;
        c.Pc = r.pc;
        EXPECT_EQ(IC_Measure_Tick(c, ic, r.increment), IC_Tick_Outcome::Idle);
        // Timer is in tenths of a second, so 30 ticks make 3.0 sec.
        c.Timer = 30;
        IC_Measure_Start(c);
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(IC_Measure_Tick(c, ic, r.increment), IC_Tick_Outcome::Counting) << i;
        EXPECT_EQ(ic.Offset, r.offset);
        // The step falls on tick 31. At the limits, 19990 + 50 = 20040 is held at 20000, and 120 -
        // 50 = 70 is held at 100.
        EXPECT_EQ(IC_Measure_Tick(c, ic, r.increment), r.outcome);
        EXPECT_EQ(ic.Offset, r.stepped);
        EXPECT_EQ(IC_Measure_Tick(c, ic, r.increment), IC_Tick_Outcome::Idle); // once per measurement
        EXPECT_EQ(ic.Offset, r.stepped);
    }
}

TEST(DirectControl, Texts)
{
    EXPECT_EQ(IC_Measure_Text(30), QStringLiteral("Measurement 3.0 sec"));
    EXPECT_EQ(IC_Measure_Text(7), QStringLiteral("Measurement 0.7 sec"));
    IC_Values_Record ic;
    // The record keeps the complement, 100 - 60 = 40, and the text turns it back into 60%.
    ic.Percent = IC_Percent_Byte(60);
    EXPECT_EQ(ic.Percent, 40);
    EXPECT_EQ(IC_Percent_Text(ic, 3000), QStringLiteral("60% 1.80 ms"));
    // 3456 is cut to 3.45, not rounded to 3.46.
    EXPECT_EQ(IC_Percent_100_Text(3456), QStringLiteral("100% 3.45 ms"));
}
