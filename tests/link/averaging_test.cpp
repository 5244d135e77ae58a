// Averaging of the injection times and the arithmetic of the petrol-time comparison, without
// windows: the moving mean, the histories of one status reply, the full flags, the label-row
// difference and the check on the calibration points.
#include "core/settings.h"
#include "link/averaging.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "support/fake_subsystems.h"
#include "link/calibration_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture for the averaging tests. The code under test works on the globals Averaging, Live,
// Config_Object and Settings, so a test sets those directly, calls the routines and reads the
// results back from Live and Averaging. The first three are reset both before and after a test;
// Settings is put back from a copy, so a test may change AVR_Inject_Max freely.
class Averaging_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Averaging_Reset();
        Live_Data_Reset();
        Config_Object = Config_Class{};
    }
    void TearDown() override
    {
        Averaging_Reset();
        Live_Data_Reset();
        Config_Object = Config_Class{};
        Settings = saved_;
    }

    // Passes the values through one history in order and returns what each call gave. The history
    // is taken by reference and stays filled, so tests also use this to bring a cylinder to a
    // known count.
    std::vector<int32_t> Feed(AVR_History_Record &h, std::initializer_list<int32_t> values, int depth)
    {
        std::vector<int32_t> out;
        for (int32_t v : values)
            out.push_back(AverageInjectionTime(h, v, depth));
        return out;
    }

    // A curve of nine points with rising gas times 1000, 2000, ... 9000.
    static CLB_Points_Class Curve()
    {
        // Gas and petrol start out equal, with index i holding 1000 * (i + 1), so the ends are
        // Gas[0] = 1000 and Gas[8] = 9000. A change to one row then shows against the other.
        CLB_Points_Class points;
        for (int i = 0; i < 9; ++i) {
            points.Petrol[size_t(i)] = 1000 * (i + 1);
            points.Gas[size_t(i)] = 1000 * (i + 1);
        }
        return points;
    }

    // GoogleTest builds a new fixture object for each test, so this copy is taken before the test
    // body can change Settings.
    Settings_Class saved_ = Settings;
};

TEST_F(Averaging_Test, ZeroIsNotStoredUntilTheHistoryIsFullThenTheMeanOfTheStoredSamples)
{
    AVR_History_Record h;
    // Until the history is full, a call hands back its own input, not a partial mean. The zero is
    // returned too but takes no place, so four calls leave three samples.
    EXPECT_EQ(Feed(h, {100, 0, 200, 300}, 3), (std::vector<int32_t>{100, 0, 200, 300}));
    EXPECT_EQ(h.Count, 3);
    EXPECT_EQ(AverageInjectionTime(h, 400, 3), 200) << "the mean of 100, 200 and 300, before 400 goes in";
    EXPECT_EQ(h.Count, 3);
    // The oldest sample, 100, has dropped out and the rest moved down one; the newest sits at
    // Count - 1.
    EXPECT_EQ(h.Sample[0], 200);
    EXPECT_EQ(h.Sample[1], 300);
    EXPECT_EQ(h.Sample[2], 400);
    // Once full, a zero goes in like any value.
    EXPECT_EQ(AverageInjectionTime(h, 0, 3), 300);
    EXPECT_EQ(h.Sample[2], 0);
    EXPECT_EQ(AverageInjectionTime(h, 0, 3), 233) << "(300 + 400 + 0) div 3";
}

TEST_F(Averaging_Test, DepthComesFromTheSettingsAndStaysWithinTheHistory)
{
    Settings.AVR_Inject_Max = 2;
    AVR_History_Record h;
    // Without a depth argument the limit is AVR_Inject_Max. With 2, the third call returns (10 +
    // 30) / 2 = 20, and 50 counts from the next call on.
    EXPECT_EQ(AverageInjectionTime(h, 10), 10);
    EXPECT_EQ(AverageInjectionTime(h, 30), 30);
    EXPECT_EQ(AverageInjectionTime(h, 50), 20);
    // A depth out of the settings' range is taken at its limit: 0 as 1, 500 as 100.
    AVR_History_Record one;
    EXPECT_EQ(AverageInjectionTime(one, 70, 0), 70);
    // At depth 1 the result lags one call behind: 90 is stored, while the mean of the single older
    // sample, 70, comes back.
    EXPECT_EQ(AverageInjectionTime(one, 90, 0), 70);
    AVR_History_Record deep;
    for (int k = 1; k <= AVR_History_Size; ++k)
        EXPECT_EQ(AverageInjectionTime(deep, 7, 500), 7);
    EXPECT_EQ(deep.Count, AVR_History_Size);
    EXPECT_EQ(AverageInjectionTime(deep, 1000, 500), 7);
}

TEST_F(Averaging_Test, LoweredDepthKeepsTheNewestSamples)
{
    AVR_History_Record h;
    // Five samples stay below the depth of 20, so all are stored and none has been pushed out when
    // the depth drops to 3.
    Feed(h, {100, 200, 300, 400, 500}, 20);
    ASSERT_EQ(h.Count, 5);
    EXPECT_EQ(AverageInjectionTime(h, 600, 3), 400) << "the newest three: 300, 400, 500";
    EXPECT_EQ(h.Count, 3);
    EXPECT_EQ(h.Sample[2], 600);
}

TEST_F(Averaging_Test, TwentySlotMeanFollowsItsRule)
{
    Avg20_Class m;
    m.Take(50);
    EXPECT_EQ(m.Mean, 50) << "a first slot of 0 takes the value into all twenty";
    for (int32_t s : m.Slot)
        EXPECT_EQ(s, 50);
    m.Take(250);
    EXPECT_EQ(m.Slot[19], 250);
    EXPECT_EQ(m.Slot[0], 50);
    // Unlike AverageInjectionTime, this mean already includes the value just taken: (950 + 250) /
    // 20 = 60.
    EXPECT_EQ(m.Mean, (19 * 50 + 250) / 20);
    m.Restart();
    m.Take(80);
    EXPECT_EQ(m.Mean, 80) << "cleared first slot: the next value fills all 20";
    Avg20_Class negative;
    negative.Slot[0] = -5;
    negative.Take(30);
    EXPECT_EQ(negative.Mean, 30) << "a first slot below 0 counts as empty";
}

TEST_F(Averaging_Test, OneReplyAveragesPetrolAlwaysAndGasOnlyInGasMode)
{
    Settings.AVR_Inject_Max = 2;
    Config_Object.Inject_Num = 4;
    Live.Live_Work_Mode = 1; // petrol
    for (int c = 1; c <= 4; ++c) {
        Live.Live_Petrol_Inject[c] = 3000;
        Live.Live_Gas_Inject[c] = 3500;
        Live.Live_Gas_Switch[c] = true;
    }
    DATA_Avg_Histories_Step();
    for (int c = 1; c <= 4; ++c) {
        Live.Live_Petrol_Inject[c] = 5000;
    }
    DATA_Avg_Histories_Step();
    // With a depth of 2, the first two steps fill the petrol history with 3000 and 5000; the third
    // is the first to show a mean.
    DATA_Avg_Histories_Step();
    EXPECT_EQ(Live.Live_Petrol_Shown[1], 4000) << "mean of 3000 and 5000";
    EXPECT_EQ(Live.Live_Gas_Shown[1], 3500) << "outside gas mode the received gas time";
    EXPECT_EQ(Averaging.Gas_History[1].Count, 0);

    Live.Live_Work_Mode = 4; // gas
    // The other cylinders keep their switch on, so cylinder 1 can collect two samples while
    // cylinder 2 starts over at each step.
    Live.Live_Gas_Switch[2] = false;
    DATA_Avg_Histories_Step();
    Live.Live_Gas_Inject[1] = 4500;
    DATA_Avg_Histories_Step();
    DATA_Avg_Histories_Step();
    EXPECT_EQ(Live.Live_Gas_Shown[1], 4000) << "mean of 3500 and 4500";
    EXPECT_EQ(Averaging.Gas_History[1].Count, 2);
    EXPECT_EQ(Averaging.Gas_History[2].Count, 1) << "switched off: emptied before each reply's sample";

    DATA_Avg_Clear_Petrol();
    EXPECT_EQ(Averaging.Petrol_History[1].Count, 0);
    EXPECT_EQ(Averaging.Gas_History[1].Count, 2);
    DATA_Avg_Clear_Gas();
    EXPECT_EQ(Averaging.Gas_History[1].Count, 0);
}

TEST_F(Averaging_Test, ReceivedTimesCopiedIntoTheShownOnes)
{
    Live.Live_Petrol_Inject[5] = 2100;
    Live.Live_Gas_Inject[6] = 2600;
    DATA_Petrol_Shown_Copy();
    EXPECT_EQ(Live.Live_Petrol_Shown[5], 2100);
    // A gas time is already waiting in Live here, so the 0 shows that the petrol copy leaves the
    // gas row alone.
    EXPECT_EQ(Live.Live_Gas_Shown[6], 0);
    DATA_Gas_Shown_Copy();
    EXPECT_EQ(Live.Live_Gas_Shown[6], 2600);
}

TEST_F(Averaging_Test, FullFlagsWaitForEveryCylinderOfTheirOwnMode)
{
    Settings.AVR_Inject_Max = 3;
    Config_Object.Inject_Num = 4;
    for (int c = 1; c <= 3; ++c)
        Feed(Averaging.Petrol_History[c], {10, 20, 30}, 3);
    // The argument selects the mode: false for petrol, true for gas.
    AVR_Full_Flags_Update(false);
    EXPECT_FALSE(Averaging.Petrol_Full) << "cylinder 4 is not full yet";
    // Cylinder 4 holds nothing, so the count is 0 although the other three hold three samples
    // each.
    EXPECT_EQ(AVR_Sample_Count(false), 0);
    Feed(Averaging.Petrol_History[4], {10, 20, 30}, 3);
    AVR_Full_Flags_Update(false);
    EXPECT_TRUE(Averaging.Petrol_Full);
    EXPECT_FALSE(Averaging.Gas_Full) << "the other mode's flag keeps its value";
    // Emptying the histories does not lower the flag; it keeps its last value until an update for
    // its own mode.
    DATA_Avg_Clear_Petrol();
    AVR_Full_Flags_Update(true);
    EXPECT_TRUE(Averaging.Petrol_Full) << "a gas run leaves the petrol flag";
    EXPECT_FALSE(Averaging.Gas_Full);

    // One cylinder still counts as two.
    Averaging_Reset();
    Config_Object.Inject_Num = 1;
    Feed(Averaging.Gas_History[1], {10, 20, 30}, 3);
    EXPECT_FALSE(AVR_Histories_Full(true));
    Feed(Averaging.Gas_History[2], {10, 20, 30}, 3);
    EXPECT_TRUE(AVR_Histories_Full(true));
    EXPECT_EQ(AVR_Sample_Count(true), 3);
}

TEST_F(Averaging_Test, LabelTimesReadAsExactHundredths)
{
    // Point and comma both separate the decimals, and outer blanks are ignored. Digits past the
    // second are cut, not rounded: 3.789 gives 378. Text without a number gives 0.
    const struct
    {
        const char *text;
        int32_t hundredths;
    } cases[] = {{"1.23", 123}, {"2.29", 229}, {"4,56", 456}, {"0.00", 0}, {"3.789", 378},
                 {"", 0},       {"abc", 0},    {" 5.10 ", 510}, {"12", 1200}};
    for (const auto &c : cases)
        EXPECT_EQ(IRC_Label_Hundredths(QString::fromLatin1(c.text)), c.hundredths) << c.text;
}

TEST_F(Averaging_Test, DifferenceIsZeroWhenEitherRowSumIsOneMillisecondOrLess)
{
    // The result is the second sum minus the first, in hundredths of a millisecond. A sum of 100
    // is exactly 1 ms and still gives 0; 101 is the first that counts.
    EXPECT_EQ(IRC_Difference(1000, 1006), 6);
    EXPECT_EQ(IRC_Difference(1006, 1000), -6);
    EXPECT_EQ(IRC_Difference(100, 500), 0);
    EXPECT_EQ(IRC_Difference(500, 100), 0);
    EXPECT_EQ(IRC_Difference(101, 107), 6);
}

TEST_F(Averaging_Test, CorrectionFitsOnlyWithSixHundredthsAndInsideTheCurve)
{
    // A correction d shifts the points s - 1 and s together, so s must lie in 1..8. The lower one
    // must stay above G[0] and the upper one below G[8]. For s = 5 and d = 2999 they become 7999
    // and 8999, just under 9000.
    const CLB_Points_Class g = Curve();
    const struct
    {
        int s;
        int32_t d;
        bool fits;
        const char *why;
    } cases[] = {
        {4, 5, false, "5 hundredths is too little"},
        {4, -5, false, "either sign"},
        {4, 6, true, "6 moves the points"},
        {4, -6, true, "either sign"},
        {1, -6, false, "G[0] - 6 is not above G[0]"},
        {1, 6, true, "G[0] + 6 is above G[0]"},
        {8, 6, false, "G[8] + 6 is not below G[8]"},
        {8, -6, true, "both stay below G[8]"},
        {5, 4001, false, "G[5] + d reaches G[8]"},
        {5, 3999, false, "G[4] + d fits but G[5] + d = 9999 is above G[8]"},
        {5, 2999, true, "both inside"},
        {0, 6, false, "the first point has no point before it"},
        {-1, 6, false, "no point selected"},
        {9, -6, false, "no such point"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IRC_Correction_Fits(g, c.s, c.d), c.fits) << "s " << c.s << ", d " << c.d << ": " << c.why;
}

TEST_F(Averaging_Test, CorrectionMovesThePointBeforeTheSelectedOneAndTheSelectedOne)
{
    CLB_Points_Class g = Curve();
    // Selecting point 3 shifts Gas[2] from 3000 to 2960 and Gas[3] from 4000 to 3960; the
    // neighbours on both sides stay.
    ASSERT_TRUE(IRC_Correction_Apply(g, 3, -40));
    EXPECT_EQ(g.Gas[1], 2000);
    EXPECT_EQ(g.Gas[2], 2960);
    EXPECT_EQ(g.Gas[3], 3960);
    EXPECT_EQ(g.Gas[4], 5000);
    EXPECT_EQ(g.Petrol[2], 3000) << "petrol times stay";
    // Taken after the successful correction, so the comparison below shows that a refused one
    // changes no gas time.
    const CLB_Points_Class before = g;
    EXPECT_FALSE(IRC_Correction_Apply(g, 0, 50)) << "nothing outside the nine points";
    EXPECT_FALSE(IRC_Correction_Apply(g, -1, 50));
    EXPECT_EQ(g.Gas, before.Gas);
}

} // namespace
