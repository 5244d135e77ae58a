// The RPM signal tools without their windows: sensitivity bins, divider evaluation, sweep timing,
// stable ranges, and the divider detection and sensitivity sweep runs against recording hosts.
#include "calibration/rpm_tools.h"

#include <QStringList>

#include <algorithm>

#include <vector>

#include <gtest/gtest.h>

namespace {

// A level is rounded to the nearest step of a grid that widens twice: steps of 1 up to 10, of 10
// up to 300, of 50 above. An exact half goes down, so 15 stays in bin 10 while 16 moves to bin 11,
// which is level 20. Levels 0 and 2501 lie off the grid and hand back the current bin passed in.
TEST(RPMBins, LevelsFallIntoTheNearestBinHalfwayGoingLower)
{
    struct Row
    {
        int level, current, bin;
    } rows[] = {{1, 5, 1},     {10, 5, 10},   {11, 5, 10},   {15, 5, 10},   {16, 5, 11},  {25, 5, 11},
                {26, 5, 12},   {296, 5, 39},  {325, 5, 39},  {326, 5, 40},  {375, 5, 40}, {376, 5, 41},
                {2000, 5, 73}, {2476, 5, 83}, {2500, 5, 83}, {0, 17, 17},   {2501, 17, 17}, {2600, 17, 17}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level);
        EXPECT_EQ(RPM_Level_Bin(r.level, r.current), r.bin);
    }
    const std::pair<int, const char *> volts[] = {{1, "0.01"}, {10, "0.10"}, {11, "0.20"}, {39, "3.00"},
                                                  {40, "3.50"}, {73, "20.00"}, {83, "25.00"}, {0, "0.00"}, {84, "0.00"}};
    for (const auto &[bin, text] : volts) {
        SCOPED_TRACE(testing::Message() << "bin " << bin);
        EXPECT_EQ(RPM_Bin_Volts_Text(bin), QLatin1String(text));
    }
}

// Each row gives a period read at 1:k and asks which divider from 1 to count brings the speed
// nearest the target. Period 37500 at 1:1 gives 800, 400 and 266 for dividers 1, 2 and 3, so 1
// wins for a target of 800. A result of 0 means that no divider qualified.
TEST(RPMDivider, EvaluationPicksTheSpeedNearestTheIdleTarget)
{
    using F = RPM_Div_Formula;
    struct Row
    {
        const char *name;
        F formula;
        std::int64_t period;
        int k, count, target, best;
    } rows[] = {
        {"byte order, 37500 at 1:1", F::Byte_Order, 37500, 1, 10, 800, 1},
        {"dated level 81, 9375 at 1:5", F::Level_81, 9375, 5, 6, 800, 3},
        {"older firmware, 5000 at 1:3", F::Older, 5000, 3, 6, 800, 6},
        // 30,000,000 div 65217 = 460: never chosen, nothing else in the window.
        {"exactly 460", F::Byte_Order, 65217, 1, 10, 800, 0},
        // 30,000,000 div 3759 = 7980 is nearer 7000 than 3990, and still loses.
        {"exactly 7980", F::Byte_Order, 3759, 1, 10, 7000, 2},
        // 1000 and 500 are both 250 from 750.
        {"tie keeps the smaller", F::Byte_Order, 30000, 1, 10, 750, 1},
        // 7894 is 7094 from the target: too far.
        {"far candidates never win", F::Byte_Order, 3800, 1, 1, 800, 0},
        // 65536 mod 65536 is 0 for divider 7: passed over; divider 6 gives 915.
        {"a zero divisor is passed over", F::Older, 32768, 6, 7, 800, 6},
        {"a period below the divider", F::Byte_Order, 3, 5, 10, 800, 0},
        {"no period", F::Level_81, 0, 3, 6, 800, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(RPM_Div_Best(r.formula, r.period, r.k, r.count, r.target), r.best);
    }
    EXPECT_EQ(RPM_Div_Speed(F::Older, 32768, 6, 7), 0);
    EXPECT_EQ(RPM_Div_Speed(F::Byte_Order, 37500, 1, 1), 800);
    EXPECT_EQ(RPM_Div_Speed(F::Level_81, 9375, 5, 3), 800);
    EXPECT_EQ(RPM_Div_Speed(F::Older, 5000, 3, 6), 750);
}

// Each stage length is a number of replies, a time in ms divided by the reply time: with T 160,
// 4000 gives 25, 10000 gives 62 and the level time 960 gives 6. Small counts are raised to a
// floor, so T 1000 gives an L1 of 5, not 4, and an L3 of 3, not 0.
TEST(RPMSweepTiming, StageLengthsFollowTheReplyTime)
{
    struct Row
    {
        int T, level_ms, L1, L2, L3, change, gauge;
    } rows[] = {{160, 960, 25, 62, 6, 960, 631},
                {1000, 960, 5, 10, 3, 3000, 251},
                {1000, 4000, 5, 10, 4, 4000, 323},
                {0, 960, 4000, 10000, 960, 960, 12000 + 20000 + 72 * 960}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "T " << r.T << " level " << r.level_ms);
        const RPM_Timing t = RPM_Diag_Timing(r.T, r.level_ms);
        EXPECT_EQ(t.L1, r.L1);
        EXPECT_EQ(t.L2, r.L2);
        EXPECT_EQ(t.L3, r.L3);
        EXPECT_EQ(t.Change_Time, r.change);
        // The gauge maximum is the sweep counted in replies, 3 x L1 + 2 x L2 + 72 x L3: 75 + 124 +
        // 432 = 631 in the first row. With T 0 the times themselves stand as the counts, as if T
        // were 1.
        EXPECT_EQ(t.Gauge_Max, r.gauge);
    }
}

// Bins count from 1 and the array from 0, hence b - 1. The wobble goes to odd bins only, so
// neighbours differ by exactly that much along the whole run: 1000 with 20 fills bins 5 to 9 with
// 1020, 1000, 1020, 1000, 1020.
void Fill(RPM_Bin_Values &v, int first, int last, int value, int wobble = 0)
{
    for (int b = first; b <= last; ++b)
        v[size_t(b - 1)] = std::uint16_t(value + ((b % 2) ? wobble : 0));
}

// With the last argument false the longest run decides. Bins 20 to 30 and 40 to 50 are both 11
// long, and the earlier run stays because a later one must be strictly longer to replace it.
TEST(RPMRangeSelect, LongestRunWinsTheFirstOfEqualOnes)
{
    RPM_Bin_Values v{};
    Fill(v, 5, 9, 1000, 20);    // 5 bins within 2 %
    Fill(v, 20, 30, 800, 30);   // 11 bins within 4 %
    v[30] = 2000;               // bin 31 jumps
    Fill(v, 40, 50, 1500);      // 11 bins as well, later
    v[50] = 100;
    const RPM_Range_Result r = RPM_Range_Select(v, 1, 73, 5, false);
    EXPECT_EQ(r.First, 20);
    EXPECT_EQ(r.Last, 30);
    EXPECT_EQ(r.Middle, 25);
    // Three runs lie in the data but two are counted: a run is listed when it beats the best so
    // far, first with 5 bins and then with 11, and the third with 11 beats nothing. The prompt
    // gives the ends in volts, bin 20 being level 110 or 1.10.
    EXPECT_EQ(r.Runs, 2);
    EXPECT_EQ(r.Prompt, QStringLiteral("Num 2 [Min 0.05 P 5 Max 0.09] [Min 1.10 P 11 Max 2.10]"));

    // A tighter tolerance breaks the wobbling runs; the flat one is then the longest.
    const RPM_Range_Result tight = RPM_Range_Select(v, 1, 73, 1, false);
    EXPECT_EQ(tight.First, 40);
    EXPECT_EQ(tight.Last, 50);

    // Only the part between the two bins is searched.
    const RPM_Range_Result part = RPM_Range_Select(v, 1, 12, 5, false);
    EXPECT_EQ(part.First, 5);
    EXPECT_EQ(part.Last, 9);
}

// With the last argument true a run is ranked by the difference between its first two bins, not by
// its length. A opens with 10 and B betters it with 4. The later differences of 6 and 5 inside B
// don't end it, since they stay within 5 percent.
TEST(RPMRangeSelect, SmallestDifferenceStartsTheWinningRun)
{
    RPM_Bin_Values v{};
    // Run A starts with a difference of 10, run B with 4, run C with 6 (not below 4: not a run).
    const int a[] = {1000, 1010, 1020, 1030};
    const int b[] = {900, 904, 910, 915, 920};
    const int c[] = {700, 706, 710};
    for (int i = 0; i < 4; ++i)
        v[size_t(2 + i)] = std::uint16_t(a[i]); // bins 3..6
    for (int i = 0; i < 5; ++i)
        v[size_t(14 + i)] = std::uint16_t(b[i]); // bins 15..19
    for (int i = 0; i < 3; ++i)
        v[size_t(29 + i)] = std::uint16_t(c[i]); // bins 30..32
    const RPM_Range_Result r = RPM_Range_Select(v, 1, 73, 5, true);
    EXPECT_EQ(r.Runs, 2);
    EXPECT_EQ(r.First, 15);
    EXPECT_EQ(r.Last, 19);
    EXPECT_EQ(r.Middle, 17);
    EXPECT_EQ(r.Prompt, QStringLiteral("Num 2 [Min 0.03 Diff 10 Max 0.06] [Min 0.60 Diff 4 Max 1.00]"));
}

// All the bins hold 0 and so are equal, which would otherwise make one perfect run of 73. Zero
// bins must not count as stable in either mode.
TEST(RPMRangeSelect, NothingStableGivesZeros)
{
    RPM_Bin_Values v{};
    for (bool min_diff : {false, true}) {
        SCOPED_TRACE(min_diff ? "min diff" : "min point");
        const RPM_Range_Result r = RPM_Range_Select(v, 1, 73, 5, min_diff);
        EXPECT_EQ(r.First, 0);
        EXPECT_EQ(r.Last, 0);
        EXPECT_EQ(r.Middle, 0);
        EXPECT_EQ(r.Prompt, QStringLiteral("Num 0"));
    }
}

// ---- Divider detection -------------------------------------------------------------------------------

struct Div_Host : RPM_Div_Host
{
    std::vector<int> dividers;
    std::vector<bool> ranges;
    QStringList remarks;
    // A marker that differs from the empty key, because an empty key is a real result: a run that
    // sees the engine start and settle finishes with one.
    QString finished = QStringLiteral("<none>");
    bool busy = false, timer = false, low = false;
    int finishes = 0;
    void Busy() override { busy = true; }
    void Finish(const QString &key) override
    {
        busy = false;
        finished = key;
        ++finishes;
    }
    void Remark(const QString &text) override { remarks << text; }
    void Gauge(int, int) override {}
    void Timer(bool on) override { timer = on; }
    void Apply_Divider(int n, int) override { dividers.push_back(n); }
    void Range_Set(bool l) override
    {
        low = l;
        ranges.push_back(l);
    }
    bool Range_Low() override { return low; }
};

// Ticks with a reply each, the engine at rpm, until the run ends or the limit of ticks passes.
int Run_Until_End(RPM_Div_Run &run, Div_Host &host, int rpm, int limit = 5000)
{
    int ticks = 0;
    while (run.Running && ticks < limit) {
        // The speed is set and reported through Live before each Tick, because a tick with no
        // reply since the last one isn't counted. The limit ends the loop when a run doesn't
        // finish, and the caller's check of the finish key then fails.
        run.In.Live_RPM = rpm;
        run.Live();
        run.Tick(host);
        ++ticks;
    }
    return ticks;
}

RPM_Div_Run Big_Run(int rpm, std::int64_t period, int source = 1)
{
    RPM_Div_Run run;
    run.In.Connected = true;
    run.In.Byte_Order = true;
    run.In.Live_RPM = rpm;
    run.In.Period = period;
    run.In.Source_Index = source;
    run.Show();
    return run;
}

TEST(RPMDividerRun, IdleInTheWindowKeepsTheDividerAndEndsSettled)
{
    RPM_Div_Run run = Big_Run(800, 37500);
    Div_Host host;
    EXPECT_EQ(run.Count, 10);
    run.Start(host);
    EXPECT_TRUE(host.busy);
    EXPECT_EQ(host.dividers, std::vector<int>{1});
    EXPECT_EQ(run.State, 7);
    Run_Until_End(run, host, 800);
    EXPECT_EQ(host.finished, QStringLiteral("Label_RPM_Comment_Set_Good_S"));
    EXPECT_TRUE(host.remarks.contains(QStringLiteral("Stabilization of data")));
    EXPECT_FALSE(host.timer);
    EXPECT_TRUE(host.ranges.empty());

    // Not connected: Start does nothing.
    RPM_Div_Run offline = Big_Run(800, 37500);
    offline.In.Connected = false;
    Div_Host quiet;
    offline.Start(quiet);
    EXPECT_FALSE(offline.Running);
    EXPECT_FALSE(quiet.busy);
}

// With the speed at 0, Start waits in state 0 for the engine. From there the run ends with the
// engine off message, or with an empty key once the engine holds a steady speed, and either way it
// is no longer running.
TEST(RPMDividerRun, EngineOffEndsOrFreesStart)
{
    {
        SCOPED_TRACE("stays off");
        RPM_Div_Run run = Big_Run(0, 0);
        Div_Host host;
        run.Start(host);
        EXPECT_EQ(run.State, 0);
        Run_Until_End(run, host, 0);
        EXPECT_EQ(host.finished, QStringLiteral("MSG_Engine_OFF"));
    }
    {
        SCOPED_TRACE("starts and runs steadily");
        RPM_Div_Run run = Big_Run(0, 0);
        Div_Host host;
        run.Start(host);
        Run_Until_End(run, host, 900);
        EXPECT_EQ(host.finishes, 1);
        EXPECT_EQ(host.finished, QString());
        EXPECT_FALSE(run.Running);
        EXPECT_FALSE(host.busy);
    }
    {
        SCOPED_TRACE("ticks without replies are not counted");
        RPM_Div_Run run = Big_Run(0, 0);
        Div_Host host;
        run.Start(host);
        // Tick is called alone, without Live. Fifty such ticks leave the count at 0, so a silent
        // line can't run the engine off wait to its end.
        for (int i = 0; i < 50; ++i)
            run.Tick(host);
        EXPECT_TRUE(run.Running);
        EXPECT_EQ(run.Ticks, 0);
    }
}

// Replies that jump between 800 and 1100 are 300 apart, more than even the widest tolerance of
// 200, so each settling fails and is tried again 10 rpm wider. At 200 the run gives up instead of
// widening until the jumps pass.
TEST(RPMDividerRun, AnUnstableEngineRaisesTheToleranceTo200ThenFails)
{
    RPM_Div_Run run = Big_Run(800, 37500);
    Div_Host host;
    run.Start(host);
    int ticks = 0;
    bool high = false;
    while (run.Running && ticks < 20000) {
        high = !high;
        run.In.Live_RPM = high ? 1100 : 800; // 300 rpm apart every reply
        run.Live();
        run.Tick(host);
        ++ticks;
    }
    EXPECT_EQ(host.finished, QStringLiteral("MSG_Not_Stabil_RPM"));
    EXPECT_EQ(run.Tolerance, 200);
    // One settling after the divider, then one per 10 rpm from 50 to 200.
    EXPECT_EQ(host.remarks.count(QStringLiteral("Stabilization of data")), 1 + 15);
}

// When no divider fits, a controller with Level_82_Date gets one more try in the low range, and
// one without it ends before a single tick. The period stays at 3000 after the switch, so the
// second try fails too and must not switch the range again.
TEST(RPMDividerRun, TheRangeSwitchesOncePerRunFromDatedLevel82)
{
    {
        SCOPED_TRACE("level 82 dated");
        // 10000 div n: the best of them, 1000 at 1:10, is at the top of the idle window.
        RPM_Div_Run run = Big_Run(800, 3000);
        run.In.Level_82_Date = true;
        Div_Host host;
        run.Start(host);
        EXPECT_EQ(host.ranges, std::vector<bool>{true});
        EXPECT_EQ(host.remarks.last(), QStringLiteral("Changed range to \"Low\""));
        EXPECT_EQ(run.State, 5);
        Run_Until_End(run, host, 800);
        EXPECT_EQ(host.ranges, std::vector<bool>{true});
        EXPECT_EQ(host.finished, QStringLiteral("MSG_Divider_Not_Found"));
    }
    {
        SCOPED_TRACE("older");
        RPM_Div_Run run = Big_Run(800, 3000);
        Div_Host host;
        run.Start(host);
        EXPECT_TRUE(host.ranges.empty());
        EXPECT_EQ(host.finished, QStringLiteral("MSG_Divider_Not_Found"));
    }
}

// 30,000,000 div 100000 is 300 rpm, below the window that opens above 460, so no divider can be
// chosen from it. The run steps up through the dividers from state 1 until a usable reading
// arrives.
TEST(RPMDividerRun, ASlowSignalStepsTheDividerUpUntilTheSpeedShows)
{
    RPM_Div_Run run = Big_Run(300, 100000);
    Div_Host host;
    run.Start(host);
    EXPECT_EQ(run.State, 1);
    EXPECT_EQ(host.dividers, std::vector<int>{1});
    // Too slow to read at 1:1 and 1:2; from 1:3 the controller reads 800 rpm (period 37500).
    int ticks = 0;
    while (run.Running && ticks < 5000) {
        const bool shows = run.K >= 3;
        run.In.Live_RPM = shows ? 800 : 300;
        run.In.Period = shows ? 37500 : 100000;
        run.Live();
        run.Tick(host);
        ++ticks;
    }
    // The steps apply 1, 2 and 3. The second 3 comes after the good reading has arrived and
    // divider 3 is itself the choice, so it is applied again although already in force.
    EXPECT_EQ(host.dividers, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(host.finished, QStringLiteral("Label_RPM_Comment_Set_Good_S"));
}

// Without Byte_Order and with source 5 the run has six dividers instead of ten and opens in state
// 10, with divider 1 applied first. The choice that follows lands on 1 as well.
TEST(RPMDividerRun, TheSmallFamilyStartsFromDividerOneAndKeepsTheRangeAlone)
{
    RPM_Div_Run run;
    run.In.Connected = true;
    run.In.Live_RPM = 800;
    run.In.Period = 37500;
    run.In.Source_Index = 5;
    run.In.Level_81_Date = true;
    run.Show();
    EXPECT_EQ(run.Count, 6);
    Div_Host host;
    run.Start(host);
    EXPECT_EQ(run.State, 10);
    EXPECT_EQ(host.dividers, std::vector<int>{1});
    // At 1:1 the dated formula gives 800 rpm for divider 1 from period 37500.
    Run_Until_End(run, host, 800);
    EXPECT_EQ(host.dividers.back(), 1);
    EXPECT_TRUE(host.ranges.empty());
    EXPECT_EQ(host.finished, QStringLiteral("Label_RPM_Comment_Set_Good_S"));
}

// ---- Sensitivity sweep -------------------------------------------------------------------------------

struct Sweep_Host : RPM_Sweep_Host
{
    std::vector<int> shown, stored, actions, groups, gauge_max;
    std::vector<std::pair<bool, bool>> filters;
    std::vector<bool> enables;
    bool start_down = true, ended = false, released = false;
    void Sensitivity_Show(int position, int step) override
    {
        shown.push_back(position);
        EXPECT_EQ(step, RPM_Sweep::Step_At(position));
    }
    void Sensitivity_Store(int level) override { stored.push_back(level); }
    void Auto_Filter(bool on, bool click) override { filters.emplace_back(on, click); }
    void Param_Group(int id) override { groups.push_back(id); }
    void Action(int code) override { actions.push_back(code); }
    void Controls_Enable(bool on) override { enables.push_back(on); }
    bool Start_Down() override { return start_down; }
    void Start_Release() override
    {
        released = true;
        start_down = false;
    }
    void Ended() override { ended = true; }
    void Gauge(int maximum, int) override
    {
        // The sweep may report the same maximum many times; only a change is kept, so a full sweep
        // leaves one entry and a stopped one adds its shorter maximum.
        if (gauge_max.empty() || gauge_max.back() != maximum)
            gauge_max.push_back(maximum);
    }
};

std::vector<int> Sweep_Levels()
{
    std::vector<int> levels;
    for (int v = 1; v <= 10; ++v)
        levels.push_back(v);
    for (int v = 20; v <= 300; v += 10)
        levels.push_back(v);
    for (int v = 350; v <= 2000; v += 50)
        levels.push_back(v);
    return levels;
}

// The last two arguments of Start are what must come back at the end: level 250 and the filter
// off, though the sweep itself turns the filter on.
TEST(RPMSweep, EveryLevelOnceThenTheSavedSettingsBack)
{
    RPM_Sweep sweep;
    Sweep_Host host;
    const RPM_Timing t = RPM_Diag_Timing(160, 960);
    sweep.Start(host, t, 250, false);
    int replies = 0;
    while (sweep.Running && replies < 10000) {
        sweep.Reply(host);
        ++replies;
    }
    EXPECT_TRUE(host.ended);
    // This is the gauge maximum plus one reply, 1 + 75 + 124 + 432 = 632. L3 counts 72 times, one
    // fewer than the levels.
    EXPECT_EQ(replies, 1 + 3 * t.L1 + 2 * t.L2 + 72 * t.L3);
    EXPECT_EQ(host.gauge_max, std::vector<int>{631});
    const std::vector<int> levels = Sweep_Levels();
    ASSERT_EQ(levels.size(), 73u);
    std::vector<int> expected = levels;
    expected.push_back(250);
    EXPECT_EQ(host.shown, expected);
    // The saved level is stored as the setting and again as the synchronised position.
    expected.push_back(250);
    EXPECT_EQ(host.stored, expected);
    EXPECT_EQ(std::count(host.actions.begin(), host.actions.end(), 35), 73);
    EXPECT_EQ(std::count(host.actions.begin(), host.actions.end(), 3), 1);
    EXPECT_EQ(host.actions.front(), 3);
    EXPECT_EQ(host.groups, (std::vector<int>{92, 128, 92}));
    EXPECT_EQ(host.filters, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
    EXPECT_EQ(host.enables, (std::vector<bool>{false, true}));
    EXPECT_TRUE(host.released);
    // Each level's bin is its own: the 73 levels fill the 73 plotted bins in order.
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(RPM_Level_Bin(levels[i], 0), int(i) + 1) << levels[i];
}

// A stop doesn't cut the level short: the replies left for it are used up first, then the saved
// level goes back in stage 5 and the filter in stage 6. The gauge maximum drops to those two
// stages, 62 + 25 = 87 replies.
TEST(RPMSweep, AUserStopRestoresAfterTheCurrentLevelAndCountsL1PlusL2)
{
    RPM_Sweep sweep;
    Sweep_Host host;
    const RPM_Timing t = RPM_Diag_Timing(160, 960);
    sweep.Start(host, t, 120, true);
    while (sweep.Position < 30)
        sweep.Reply(host);
    ASSERT_EQ(sweep.Stage, 4);
    const int left = sweep.Left;
    host.start_down = false;
    sweep.Stop();
    for (int i = 0; i < left; ++i)
        sweep.Reply(host);
    EXPECT_EQ(sweep.Stage, 5);
    EXPECT_EQ(host.stored.back(), 120);
    EXPECT_EQ(host.groups.back(), 128);
    EXPECT_EQ(host.gauge_max.back(), t.L1 + t.L2);
    for (int i = 0; i < t.L2; ++i)
        sweep.Reply(host);
    EXPECT_EQ(sweep.Stage, 6);
    EXPECT_EQ(host.filters.back(), std::make_pair(true, false));
    int rest = 0;
    while (sweep.Running && rest < 1000) {
        sweep.Reply(host);
        ++rest;
    }
    EXPECT_EQ(rest, t.L1);
    EXPECT_TRUE(host.ended);
    // No level above 30 was sent.
    EXPECT_EQ(std::count(host.actions.begin(), host.actions.end(), 35), 1 + 10 + 1);
}

} // namespace
