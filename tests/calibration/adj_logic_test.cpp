// The injector adjustment's arithmetic, groups, stand samples, programs and factor keys.
#include "calibration/acb_programs.h"
#include "calibration/adj_logic.h"
#include "core/prm_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the injector adjustment's calculations against literal results. Petrol time sums or stand
// measurements become percentages, percentages become stored factors on a scale where 128 is 100
// per cent, and the factors are kept per cylinder in the key store. The adjustment programs are
// compared as flat lists of words, in which jump offsets count words, so an inserted or dropped
// word inside a loop matters. The key tests share the global PRM store: each opens it with
// PRM_Load_Or_New before saving or loading factors and ends with PRM_Free.
TEST(AdjustmentFactor, FromTheRatioOfGasPhaseToPetrolPhasePetrolTimes)
{
    // a and b are the sum and count on gas, c and d those on petrol. The first row has means 1010
    // and 1000, one per cent apart, which counts fourfold and gives 104. Ten per cent either way
    // would give 60 or 140, hence the limits 80 and 120. The means are whole numbers, so 5 over 10
    // samples is 0 and gives the neutral 100, as a missing sum or count does.
    const struct
    {
        const char *name;
        std::int64_t a, b, c, d;
        std::int32_t percent;
    } rows[] = {
        {"one per cent longer on gas: four per cent more", 10100, 10, 10000, 10, 104},
        {"ten per cent shorter: limited to 80", 9000, 10, 10000, 10, 80},
        {"ten per cent longer: limited to 120", 11000, 10, 10000, 10, 120},
        {"the same: 100", 5000, 5, 3000, 3, 100},
        {"no gas samples", 10100, 0, 10000, 10, 100},
        {"no petrol samples", 10100, 10, 10000, 0, 100},
        {"no petrol sum", 10100, 10, 0, 10, 100},
        {"gas mean 0", 5, 10, 10000, 10, 100},
        {"petrol mean 0", 10100, 10, 5, 10, 100},
        {"sums past 32 bits", 10100LL * 1000000, 1000000, 10000LL * 1000000, 1000000, 104},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ADJ_Factor_From_Ratio(r.a, r.b, r.c, r.d), r.percent);
    }
}

TEST(AdjustmentFactor, PercentAndStoredFactorConvertBothWays)
{
    // The factor is percent * 128 / 100, rounded to nearest: 95 gives 121.6, stored as 122. The
    // percentage is limited to 80..120 first, so 70 stores the same 102 as 80, and 130 the same
    // 154 as 120.
    const std::pair<std::int32_t, std::int32_t> stored[] = {{80, 102}, {100, 128}, {120, 154}, {70, 102}, {130, 154}, {95, 122}};
    for (const auto &[percent, factor] : stored) {
        SCOPED_TRACE(percent);
        EXPECT_EQ(ADJ_Factor_From_Percent(percent), factor);
    }
    // Rounding keeps the way back exact at the limits: 154 is 120.3 per cent and 102 is 79.7,
    // shown as 120 and 80. This direction has no limit, so 255 gives 199.
    EXPECT_EQ(ADJ_Percent_From_Factor(128), 100);
    EXPECT_EQ(ADJ_Percent_From_Factor(154), 120);
    EXPECT_EQ(ADJ_Percent_From_Factor(102), 80);
    EXPECT_EQ(ADJ_Percent_From_Factor(255), 199) << "a factor from the controller is shown as it is";
}

TEST(AdjustmentFactor, FromStandMeasurementsRelativeToTheirMean)
{
    // The sum 420 over four gives a mean of 105; 100 is then 95 per cent of it and 120 is 114,
    // fractions dropped.
    EXPECT_EQ(ADJ_Factors_From_Measurements({100, 100, 100, 120}), (std::vector<std::int32_t>{95, 95, 95, 114}));
    EXPECT_EQ(ADJ_Factors_From_Measurements({0, 0, 0, 0}), (std::vector<std::int32_t>{100, 100, 100, 100}));
    // The mean is 2, so 8 is 400 per cent. In the next case 3 / 4 divides to 0, which cannot serve
    // as a divisor, and all cylinders get 100.
    EXPECT_EQ(ADJ_Factors_From_Measurements({0, 0, 0, 8}), (std::vector<std::int32_t>{0, 0, 0, 400}))
        << "limited only when set as a factor";
    EXPECT_EQ(ADJ_Factors_From_Measurements({0, 0, 0, 3}), (std::vector<std::int32_t>{100, 100, 100, 100}))
        << "a mean that divides to 0 counts as 0";
    // Four measurements near the top of 32 bits: their sum needs 64.
    const std::int64_t big = 4000000000LL;
    EXPECT_EQ(ADJ_Factors_From_Measurements({big, big, big, big}), (std::vector<std::int32_t>{100, 100, 100, 100}));
    EXPECT_TRUE(ADJ_Factors_From_Measurements({}).empty());
}

TEST(AdjustmentGroups, OneCylinderPerGroupForTwoToEightCylinders)
{
    EXPECT_EQ(ADJ_Group_Text(2), QStringLiteral("1+2"));
    EXPECT_EQ(ADJ_Group_Text(4), QStringLiteral("1+2+3+4"));
    EXPECT_EQ(ADJ_Group_Text(8), QStringLiteral("1+2+3+4+5+6+7+8"));
    // A count outside 2..8 gives an empty text rather than a shortened or limited one.
    EXPECT_TRUE(ADJ_Group_Text(1).isEmpty());
    EXPECT_TRUE(ADJ_Group_Text(9).isEmpty());

    const QString text = QStringLiteral("1+2+3");
    // ADJ_Group_Take moves position past each group it returns, so the same variable must be
    // passed from call to call until it answers false.
    int position = 0;
    QString digits;
    QStringList taken;
    while (ADJ_Group_Take(text, position, digits))
        taken << digits;
    EXPECT_EQ(taken, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_FALSE(ADJ_Group_Take(text, position, digits)) << "at the end it stays at the end";
    // The position is set back to 0 within the call, so the false comes from the empty text and
    // not from the old end position.
    EXPECT_FALSE(ADJ_Group_Take(QString(), position = 0, digits));

    // 0 means no cylinder: an empty text gives it, and so does a digit outside 1..8.
    EXPECT_EQ(ADJ_Group_Cylinder(QStringLiteral("3")), 3);
    EXPECT_EQ(ADJ_Group_Cylinder(QStringLiteral("0")), 0);
    EXPECT_EQ(ADJ_Group_Cylinder(QString()), 0);
    EXPECT_EQ(ADJ_Group_Cylinder(QStringLiteral("9")), 0);
}

TEST(AdjustmentStandSample, MeasuringBitAndTheValueInBothByteOrders)
{
    // The top bit of byte 0 is the measuring mark and bytes 6 to 9 hold the value, high byte
    // first. The other order swaps the bytes within each 16-bit half but leaves the halves in
    // place.
    const std::array<std::uint8_t, 10> measuring = {0x80, 0, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04};
    ADJ_Stand_Sample s = ADJ_Stand_Sample_Decode(measuring, false);
    EXPECT_TRUE(s.Measuring);
    EXPECT_EQ(s.Value, 0x01020304u);
    s = ADJ_Stand_Sample_Decode(measuring, true);
    EXPECT_EQ(s.Value, 0x02010403u) << "bytes 7, 6, 9, 8";
    // 0x7F sets all the bits except the top one, so a test of the whole byte for non-zero would
    // fail here.
    const std::array<std::uint8_t, 10> done = {0x7F, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    s = ADJ_Stand_Sample_Decode(done, false);
    EXPECT_FALSE(s.Measuring);
    EXPECT_EQ(s.Value, 0xFFFFFFFFu) << "the full 32 bits, unsigned";
}

TEST(AdjustmentGauge, MaximaAndProgressOfBothKindsOfProgram)
{
    // Times are in milliseconds and the last argument is the interval. One cylinder takes (3000 +
    // 3000) / 100 = 60 ticks, so progress grows by 120 from cylinder 1 to cylinder 3, from 50 to
    // 170.
    EXPECT_EQ(ADJ_Gauge_Max_Script(3000, 3000, 4, 100), 310);
    EXPECT_EQ(ADJ_Progress_Of(1, 3000, 3000, 100), 50);
    EXPECT_EQ(ADJ_Progress_Of(3, 3000, 3000, 100), 170);
    // The result is 310 times 100, the same total left undivided.
    EXPECT_EQ(ADJ_Gauge_Max_Script(3000, 3000, 4, 0), 31000) << "no interval: no division by zero";
    std::array<ACB_Step_Record, 7> steps{};
    steps.fill({10000, 10000, 0});
    const ACB_Ticks_Record t = ACB_Timing_Compute(100, 60, steps); // a tick of 160 ms
    // Unlike the script gauge, this one takes pause and stabilising times already converted to
    // ticks, so no interval is passed.
    EXPECT_EQ(ADJ_Gauge_Max_Lambda(t.Steps[1].Pause, t.Steps[1].Stabil, QStringLiteral("1+2+3+4"), t.Wait), 1001);
}

TEST(AdjustmentPrograms, ByLambdaAndItsStopProgram)
{
    // The pair 1 -10 closes the loop: counted from the word 1 at index 13, it leads back to index
    // 3, the 205.
    EXPECT_EQ(ADJ_Lambda_Words(), (std::vector<std::int32_t>{100, 9, 60, 205, 11, 104, 24, 27, 102, 28, 31, 103, 101, 1, -10,
                                                             20, 105, 106, 199, 198}));
    EXPECT_EQ(ADJ_Lambda_Stop_Words(), (std::vector<std::int32_t>{42, 199, 198}));
}

TEST(AdjustmentPrograms, SequencerScriptsWordForWord)
{
    // The two times differ so that a builder that swapped them would not match the lists.
    const std::int32_t P = 3000, S = 4000;
    const std::vector<std::int32_t> consumption70 = {
        31, 23, 32, 143, 156, 43, 23, 44, 20, 92, 4, 174, 23, 36, 20, 28, 146, 101, 23, 102, 20, 28, 9, 60, 26, 7, 5000, 29, 30,
        200, 203, -4, 145, 222, 42, 154, 137, 25, 139, 141, 142, 7, P, 29, 30, 200, 203, -4, 7, S, 142, 138, 29, 30, 200, 203, -4,
        152, 139, 140, 148, 101, 23, 102, 20, 28, 29, 30, 103, 104, 200, 223, -6, 153, 1, -41, 156, 149, 43, 23, 44, 20, 28, 26,
        93, 4, 174, 23, 36, 20, 28, 146, 101, 23, 102, 20, 28, 7, 2000, 29, 30, 203, -3, 150, 151, 8, 4};
    EXPECT_EQ(ADJ_Consumption_Words(true, P, S), consumption70);
    std::vector<std::int32_t> consumption = consumption70;
    // The later block goes first: removing the words at 9 first would move this one from 84 to 79.
    // Both blocks lie outside the cylinder loop, so its relative offsets stay the same.
    consumption.erase(consumption.begin() + 84, consumption.begin() + 89); // 93 4 174 23 36
    consumption.erase(consumption.begin() + 9, consumption.begin() + 14);  // 92 4 174 23 36
    EXPECT_EQ(ADJ_Consumption_Words(false, P, S), consumption);

    const std::vector<std::int32_t> stand_loop = {
        31, 23, 32, 143, 156, 43, 23, 44, 20, 20, 28, 9, 60, 147, 101, 23, 102, 20, 28, 26, 7, 5000, 29, 30, 200, 203, -4, 145,
        144, 222, 45, 157, 154, 137, 25, 139, 141, 142, 7, P, 29, 30, 200, 203, -4, 7, S, 142, 138, 29, 30, 200, 203, -4, 152, 139,
        140, 148, 101, 23, 102, 20, 28, 29, 30, 103, 104, 200, 223, -6, 153, 224, -41, 1, -44, 156, 149, 43, 23, 44, 20, 28, 26,
        11, 50, 29, 30, 1, -60, 20, 28, 146, 101, 23, 102, 20, 28, 7, 2000, 29, 30, 203, -3, 150, 151, 8, 4};
    // The 50 appears after the word 11 in the repeat block. The block's closing 1 -60, at index
    // 87, leads back to index 27, the 145 before the cylinder loop.
    EXPECT_EQ(ADJ_Stand_Words(false, P, S, true, 50), stand_loop);
    std::vector<std::int32_t> stand = stand_loop;
    stand.erase(stand.begin() + 83, stand.begin() + 89); // 11 N 29 30 1 -60
    EXPECT_EQ(ADJ_Stand_Words(false, P, S, false, 50), stand);

    EXPECT_EQ(ADJ_End_Words(false), (std::vector<std::int32_t>{118, 156, 146, 101, 23, 102, 20, 28, 26, 29, 30, 7, 2000, 29, 30,
                                                              203, -3, 151, 8, 4}));
    // The longer form puts seven words, 93 to 28, before the closing 7 2000. The final 203 -3 is
    // relative and needs no change.
    EXPECT_EQ(ADJ_End_Words(true), (std::vector<std::int32_t>{118, 156, 146, 101, 23, 102, 20, 28, 26, 29, 30, 93, 4, 174, 23,
                                                             36, 20, 28, 7, 2000, 29, 30, 203, -3, 151, 8, 4}));
}

// The jumps of a cylinder loop land where they must: 222's skip past "1 -41", the loop back onto 222.
TEST(AdjustmentPrograms, CylinderLoopJumpsMeetTheirTargets)
{
    for (const bool level_70 : {false, true}) {
        SCOPED_TRACE(level_70);
        const std::vector<std::int32_t> w = ADJ_Consumption_Words(level_70, 3000, 3000);
        const auto at = [&w](std::int32_t word) { return int(std::find(w.begin(), w.end(), word) - w.begin()); };
        // Without the extra blocks 222 stands at index 28 and its offset is 42, which puts the
        // jump at 69. From there -41 leads back to 28, and the skip lands on 71. With them each
        // index is 5 higher.
        const int condition = at(222), jump = condition + w[std::size_t(condition) + 1] - 1;
        ASSERT_EQ(w[std::size_t(jump)], 1);
        EXPECT_EQ(jump + w[std::size_t(jump) + 1], condition);
        EXPECT_EQ(w[std::size_t(condition + w[std::size_t(condition) + 1] + 1)], 156) << "the skip lands after the loop";
    }
}

TEST(AdjustmentFactorKeys, WrittenAndReadForTheConfiguredCylindersAndLimitedTo0To255)
{
    QTemporaryDir dir;
    PRM_Load_Or_New(dir.filePath(QStringLiteral("car.prm"))); // a new file: an empty store
    // Index 0 is unused, so that cylinder numbers index the array directly.
    std::array<std::int32_t, 9> factors = {0, 102, 128, 154, 140, 111, 111, 111, 111};
    ADJ_Factors_Save(factors, 4);
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("ACB_Inject_Factor1")), 102);
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("ACB_Inject_Factor4")), 140);
    EXPECT_FALSE(PRM_Get_Integer(QStringLiteral("ACB_Inject_Factor5")).has_value()) << "only cylinders 1..4";

    PRM_Set_Text(QStringLiteral("ACB_Inject_Factor2"), QStringLiteral("300"));
    PRM_Set_Text(QStringLiteral("ACB_Inject_Factor3"), QStringLiteral("-5"));
    PRM_Set_Text(QStringLiteral("ACB_Inject_Factor4"), QStringLiteral("abc"));
    PRM_Set_Text(QStringLiteral("ACB_Inject_Factor5"), QStringLiteral("99"));
    // The 1s mark entries the load leaves alone. Factor 1 comes back as saved, 300 is limited to
    // 255 and -5 to 0; "abc" leaves the old 1, and factor 5 is beyond the four cylinders.
    std::array<std::int32_t, 9> loaded = {0, 1, 1, 1, 1, 1, 1, 1, 1};
    ADJ_Factors_Load(loaded, 4);
    EXPECT_EQ(loaded, (std::array<std::int32_t, 9>{0, 102, 255, 0, 1, 1, 1, 1, 1}));
    ADJ_Factors_Load(loaded, 0);
    EXPECT_EQ(loaded[5], 1) << "no cylinders: nothing read";
    PRM_Free();
}

// A factor the load would take that its byte cannot carry (it is clamped into another value) is what
// damages a car file: the first such key of the cylinders read.
TEST(AdjustmentFactorKeys, AFactorItsByteCannotCarryIsNamed)
{
    // Loading limits such values silently, as the test above shows; this check reports the key
    // instead, before the limited value stands in for the one in the file.
    struct Case {
        const char *name;
        const char *key, *value;
        int cylinders;
        const char *damaged;   // "" when the factors go out as they stand
    } cases[] = {
        {"999 went out as FF", "ACB_Inject_Factor1", "999", 4, "ACB_Inject_Factor1"},
        {"a negative factor went out as 00", "ACB_Inject_Factor3", "-1", 4, "ACB_Inject_Factor3"},
        {"the largest byte", "ACB_Inject_Factor2", "255", 4, ""},
        {"0", "ACB_Inject_Factor2", "0", 4, ""},
        {"a cylinder past the count is not read", "ACB_Inject_Factor6", "999", 4, ""},
        {"the same with six cylinders", "ACB_Inject_Factor6", "999", 6, "ACB_Inject_Factor6"},
        // (The factor held before, another car's, would go out in its place.)
        {"a text that is no number", "ACB_Inject_Factor1", "abc", 4, "ACB_Inject_Factor1"},
        {"a text that is no number past the count is not read", "ACB_Inject_Factor6", "abc", 4, ""},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PRM_Load_Or_New(dir.filePath(QStringLiteral("car.prm")));
        // All eight factors are written afresh for each row, so the one key changed next is the
        // only bad one and cylinder 6 has a key even when only four are checked.
        ADJ_Factors_Save({0, 102, 128, 154, 140, 111, 111, 111, 111}, 8);
        PRM_Set_Text(QLatin1String(c.key), QLatin1String(c.value));
        EXPECT_EQ(ADJ_Factors_Key_Not_Carried(c.cylinders), QLatin1String(c.damaged));
        PRM_Free();
    }
}

} // namespace
