// "To count": which learned-map columns count on which curve points, and the proposed curve made
// from them (corrections, the extrapolated top, the gas cap, the idle points, the last point).
#include "calibration/clb_model.h"
#include "link/calibration_data.h"

#include <gtest/gtest.h>

namespace {

// A straight curve gas = petrol + 2 ms: every slope is 1.0, so the proposed numbers can be followed
// by hand.
struct Fixture
{
    Calibration_State state;
    CLB_Model m{state};
    std::int32_t gas[32] = {}, petrol[32] = {};
    Fixture()
    {
        CLB_Scale_Set(m, CLB_Gas_Scale);
        m.Points.Petrol = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
        for (size_t i = 0; i < 9; ++i)
            m.Points.Gas[i] = m.Points.Petrol[i] + 2000;
    }
    // One column's cells, microseconds.
    void Column(int n, std::int32_t petrol_us, std::int32_t gas_us)
    {
        petrol[n - 1] = petrol_us / 10;
        gas[n - 1] = gas_us / 10;
    }
    CLB_Map_Count_Sums Count(int columns = 16) { return CLB_Map_Count_Calc(m, gas, petrol, columns); }
};

struct Column_Case
{
    const char *what;
    std::int32_t petrol, gas;       // the column's cells, us
    int pairs, passed, counted;
    int low_point;                  // the segment's lower point (-1 none)
    std::int64_t correction;        // added to both ends
};

TEST(MapCount, WhichColumnsCountOnWhichSegment)
{
    const Column_Case cases[] = {
        {"gas inside the segment", 6000, 4500, 1, 1, 1, 2, -1500},
        {"petrol and gas within 1 ms", 6000, 5000, 1, 0, 0, -1, 0},
        {"gas below the segment, clamped to its low end", 6000, 2500, 1, 1, 1, 2, -2000},
        {"clamped to within 1 ms", 4800, 3000, 1, 1, 0, -1, 0},
        {"gas above the segment, clamped to its high end", 7500, 12000, 1, 1, 1, 3, 1500},
        {"beyond the last point: the last segment", 28000, 22000, 1, 1, 1, 7, -6000},
        {"a gas cell alone is no pair", 0, 0, 0, 0, 0, -1, 0},
    };
    for (const Column_Case &c : cases) {
        Fixture f;
        f.Column(5, c.petrol, c.gas);
        if (c.petrol == 0 && c.gas == 0)
            f.gas[4] = 300;
        const CLB_Map_Count_Sums s = f.Count();
        EXPECT_EQ(s.Pairs, c.pairs) << c.what;
        EXPECT_EQ(s.Passed, c.passed) << c.what;
        EXPECT_EQ(s.Counted, c.counted) << c.what;
        for (int i = 0; i < 9; ++i) {
            const bool end = c.low_point >= 0 && (i == c.low_point || i == c.low_point + 1);
            EXPECT_EQ(s.Count[size_t(i)], end ? 1 : 0) << c.what << " point " << i;
            EXPECT_EQ(s.Sum[size_t(i)], end ? c.correction : 0) << c.what << " point " << i;
        }
    }
}

TEST(MapCount, ColumnsBeyondTheControllersCountOrTheCellsAreIgnored)
{
    Fixture f;
    f.Column(20, 6000, 4500);
    EXPECT_EQ(f.Count(19).Pairs, 0);
    EXPECT_EQ(f.Count(20).Counted, 1);
    EXPECT_EQ(f.Count(500).Counted, 1); // bounded by the 32 cells
    EXPECT_EQ(CLB_Map_Count_Calc(f.m, nullptr, f.petrol, 32).Pairs, 0);
    // A petrol time at or left of the first point has no segment below it.
    Fixture g;
    g.m.Points.Petrol[0] = 1000;
    g.Column(1, 800, 3000);
    const CLB_Map_Count_Sums s = g.Count();
    EXPECT_EQ(s.Passed, 1);
    EXPECT_EQ(s.Counted, 0);
}

TEST(MapCount, ProposedCurveCorrectsAndExtrapolatesTheTop)
{
    Fixture f;
    f.Column(5, 6000, 4500); // points 2 and 3 (1-based 3 and 4) lowered by 1.5 ms
    CLB_Map_Count_Apply(f.m, f.Count(), 30);
    const CLB_Model &m = f.m;
    // Corrected points; the top from point 5 (the first at 12 ms) on with the mean slope of the
    // segments 1..6 (1 + 0.25 + 1 + 1.5 + 1 + 1) / 6. The line through points 0 and 8 leaves
    // through the right edge below the top, so point 8 stays where it is on that line.
    EXPECT_EQ(m.Proposed.Gas, (CLB_Nine{2000, 4000, 4500, 6500, 11000, 14000, 17833, 21666, 26457}));
    EXPECT_EQ(m.Proposed.Petrol, m.Points.Petrol);
    // The curve itself is untouched, the factors of the proposal follow it.
    EXPECT_EQ(m.Points.Gas[2], 6000);
    EXPECT_EQ(m.Proposed.Factor[8], 26457 * 10000 / 25000);
    EXPECT_EQ(m.Proposed.Factor[0], m.Proposed.Factor[1]);
    EXPECT_TRUE(m.Proposed.Present());
}

TEST(MapCount, TheLastPointGoesAlongTheLineThroughTheEndsToTheTop)
{
    struct Case
    {
        const char *what;
        CLB_Nine petrol, gas;
        std::int32_t petrol8, gas8;
    } const cases[] = {
        // 3 us of gas per us of petrol from 2 ms: the top (32 ms) is reached at 10 ms of petrol.
        {"the top within the petrol axis", {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000},
         {2000, 5000, 8000, 11000, 14000, 17000, 20000, 23000, 26000}, 10000, 32000},
        // The line meets the right edge at 27 ms: the point stays on it there, not in the corner.
        {"the right edge before the top", {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000},
         {2000, 4000, 6000, 8000, 11000, 14000, 18000, 22000, 27000}, 25000, 27000},
        {"a point 8 short of the axis goes to the edge on the line", {0, 2000, 4000, 6000, 9000, 12000, 14000, 16000, 20000},
         {2000, 3000, 4000, 5000, 6500, 8000, 9000, 10000, 12000}, 25000, 14500},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.m.Points.Petrol = c.petrol;
        f.m.Points.Gas = c.gas;
        CLB_Map_Count_Apply(f.m, CLB_Map_Count_Sums{}, 30); // nothing counted: only the last point moves
        EXPECT_EQ(f.m.Proposed.Petrol[8], c.petrol8) << c.what;
        EXPECT_EQ(f.m.Proposed.Gas[8], c.gas8) << c.what;
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(f.m.Proposed.Gas[i], c.gas[i]) << c.what << " point " << i;
    }
}

TEST(MapCount, TheInjectionRangeCapsTheTopAndKeepsTheLastPoint)
{
    Fixture f;
    f.Column(5, 6000, 4500);
    CLB_Map_Count_Apply(f.m, f.Count(), 25); // 14000 + 12458 would pass 25 ms
    EXPECT_EQ(f.m.Proposed.Gas, (CLB_Nine{2000, 4000, 4500, 6500, 11000, 14000, 17384, 20768, 24998}));
    EXPECT_EQ(f.m.Proposed.Petrol[8], 25000);
}

TEST(MapCount, WithTheIdleBoxTheCorrectionsStartAboveTheIdlePoints)
{
    Fixture f;
    f.m.Env.Idle_Run_Checked = true;
    f.m.Diagram.Idle_Points = 2; // points 1 and 2 are idle: corrections from point 3 on
    f.Column(5, 6000, 4500);
    CLB_Map_Count_Apply(f.m, f.Count(), 30);
    EXPECT_EQ(f.m.Proposed.Gas[2], 6000);
    EXPECT_EQ(f.m.Proposed.Gas[3], 6500);
}

TEST(MapCount, ACorrectionBelowTheFirstGasValueStopsThere)
{
    Fixture f;
    CLB_Map_Count_Sums s;
    s.Counted = 1;
    s.Count[1] = 1;
    s.Sum[1] = -3000; // 4000 - 3000 would lie below point 0's 2000
    CLB_Map_Count_Apply(f.m, s, 30);
    EXPECT_EQ(f.m.Proposed.Gas[1], 2000);
}

TEST(MapCount, ClearedProposalIsNotPresent)
{
    Fixture f;
    f.Column(5, 6000, 4500);
    CLB_Map_Count_Apply(f.m, f.Count(), 30);
    f.m.Proposed.Clear();
    EXPECT_FALSE(f.m.Proposed.Present());
}

} // namespace
