// The auto-calibration interpreter: control words, conditions, the script error, the programs'
// words, the cumulative groups, the count-down and a whole run against a fake controller.
#include "calibration/acb_interpreter.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// This host stands in for the page and the controller. It records what the machine asks for and
// answers with fixed values that a test can change between calls; nothing is sent, so a test
// reports a finished write itself through Write_Done.
struct Fake_Host : ACB_Host
{
    QStringList Errors, Shown, Gas_Groups;
    std::vector<int> Actions, Transmits;
    int Support_Calls = 0, Ended = 0, Released = 0;
    int Cleared = 0, Held_OBD = 0, Recoloured = 0;
    // This is the state of the Start button. Begin_Release clears it, so a test that reuses the
    // host for another run has to set it again.
    bool Down = true;
    std::int32_t RPM = 800, Petrol = 3000, Gas = 4500;
    std::int32_t Held = 3000;
    void Script_Error(const QString &text) override { Errors << text; }
    void Queue_Action(int a) override { Actions.push_back(a); }
    void CFG_Transmit(int c) override { Transmits.push_back(c); }
    void Prompt_Show(const QString &text, bool) override { Shown << text; }
    bool Begin_Down() override { return Down; }
    void Begin_Release() override { ++Released; Down = false; }
    void Cylinders_Gas(const QString &digits) override { Gas_Groups << digits; }
    std::int32_t Live_RPM() override { return RPM; }
    std::int32_t Live_Petrol_Average() override { return Petrol; }
    std::int32_t Live_Gas_Average() override { return Gas; }
    // The cylinder number is ignored, so setting Held to 0 takes the petrol signal away from every
    // cylinder at once.
    std::int32_t Held_Petrol(int) override { return Held; }
    // The counter serves as the measure of how often the sampling loop ran its body.
    std::array<std::int32_t, 5> Support_Values() override { ++Support_Calls; return {1, 2, 3, 4, 5}; }
    void Default_Curve(CLB_Points_Class &c) override
    {
        c.Petrol = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
        // Gas lies 1000 above petrol at every point. This gives round numbers in the curve tests
        // and leaves 6000 between the last gas point and the scale of 32000.
        c.Gas = {1000, 3000, 5000, 7000, 10000, 13000, 17000, 21000, 26000};
    }
    void Run_Ended() override { ++Ended; }
    void Factors_Clear() override { ++Cleared; }
    void OBD_Hold() override { ++Held_OBD; }
    void Controls_Recolour() override { ++Recoloured; }
};

struct Machine_Fixture : ::testing::Test
{
    Fake_Host Host;
    CLB_Points_Class Curve;
    std::int32_t Scale = 32000;
    bool Capped = false;
    // The machine is declared last because it is handed the host, curve, scale and flag above,
    // which have to exist when it is built.
    ACB_Machine M{Host, Curve, Scale, Capped};

    void SetUp() override
    {
        // The flag is static and shared by all machines, so without this reset a script error in
        // one test would hide the message expected in another.
        ACB_Machine::Script_Error_Shown = false;
        Settings_Class s;
        s.ACB_SCR_Type = QStringLiteral("Progressive");
        // The steps are loaded first because both the tick table and the copy in the options are
        // taken from them.
        ACB_Steps_Load(s, 4, 0);
        M.Options.Steps = s.ACB_Steps;
        M.Options.Ticks = ACB_Timing_Compute(60, 100, s.ACB_Steps);
        M.Options.Group_Text = s.ACB_Script;
        Host.Default_Curve(Curve);
    }
    void Load(std::initializer_list<std::int32_t> words)
    {
        // Words of a longer earlier program would otherwise remain behind the new one and be run.
        M.Program.fill(0);
        int at = 0;
        for (const std::int32_t w : words)
            M.Program[++at] = w;
        // Word 1 is the first one used, and PC names the word last run; with 0 the machine begins
        // at word 1.
        M.PC = 0;
        M.Running = true;
    }
};

TEST_F(Machine_Fixture, TheLoopRunsItsBody31TimesAndLeavesItsCounterAt0)
{
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // The loop word stands at 3: back distance 1 leads to word 2, 30 is the number of repeats
        // and word 6 holds the running counter. As the body runs before the loop word is reached,
        // 30 repeats make 31 passes.
        Load({37, 38, 2, 1, 30, 0, 58, 39});
        Host.Support_Calls = 0;
        Host.Transmits.clear();
        M.Run(); // 37, then the first sample stops the burst
        // The tick limit turns a program that never reaches its write into a failed check instead
        // of an endless test.
        for (int tick = 0; tick < 100 && Host.Transmits.empty(); ++tick)
            M.Reply_Tick();
        EXPECT_EQ(Host.Support_Calls, 31);
        // The counter is kept inside the program itself, so it must be back at 0 or a second pass
        // through the same words would loop a different number of times.
        EXPECT_EQ(M.Program[6], 0);
        EXPECT_EQ(M.PC, 8); // word 39 sent the factors
        EXPECT_EQ(Host.Transmits, std::vector<int>{11});
    }
}

TEST_F(Machine_Fixture, AConditionGoesOnAtP2WhenMetElseAtPPlusOperandPlus1)
{
    struct Row { const char *name; std::int32_t wait; int start; std::initializer_list<std::int32_t> words; int stop_at; int code; };
    // Condition 212 is met when Wait is 0. Forwards from word 1 with operand 4, met goes to 1 + 2
    // = 3 and not met to 1 + 4 + 1 = 6. Backwards from word 5 with operand -3, not met goes to 5 -
    // 3 + 1 = 3. Word 32 sends 13 and word 39 sends 11, so the code shows which way was taken.
    const Row rows[] = {
        {"met", 0, 0, {212, 4, 32, 0, 0, 39}, 3, 13},
        {"not met", 1, 0, {212, 4, 32, 0, 0, 39}, 6, 11},
        {"not met, backwards", 2, 4, {0, 0, 39, 0, 212, -3, 32}, 3, 11},
        {"met, backwards", 0, 4, {0, 0, 39, 0, 212, -3, 32}, 7, 13},
        {"unknown condition counts as met", 5, 0, {250, 4, 32, 0, 0, 39}, 3, 13},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Load(r.words);
        M.PC = r.start;
        M.Wait = r.wait;
        Host.Transmits.clear();
        M.Run();
        EXPECT_EQ(M.PC, r.stop_at);
        EXPECT_EQ(Host.Transmits, std::vector<int>{r.code});
    }
}

// Word 22: firmware with correction curves keeps its factors, but the OBD correction is held for
// the run whatever the firmware, and the configuration controls are recoloured.
TEST_F(Machine_Fixture, Word22HoldsTheObdCorrectionWithOrWithoutCurves)
{
    for (const bool curves : {false, true}) {
        SCOPED_TRACE(curves ? "curves" : "numeric factors");
        Host.Cleared = Host.Held_OBD = Host.Recoloured = 0;
        Host.Transmits.clear();
        M.Options.Curves_Flag = curves;
        Load({22});
        M.Run();
        // The two results are checked apart because they have different conditions: clearing the
        // factors depends on the curves flag, while the hold, the recolouring and the write happen
        // in both cases.
        EXPECT_EQ(Host.Cleared, curves ? 0 : 1);
        EXPECT_EQ(Host.Held_OBD, 1);
        EXPECT_EQ(Host.Recoloured, 1);
        EXPECT_EQ(Host.Transmits, std::vector<int>{11});
    }
}

TEST_F(Machine_Fixture, JumpAndWaitLeadStraightOnToTheirTarget)
{
    // A jump adds its operand to its own position without the extra 1 of a condition: 1 + 3 = 4.
    // There word 5 takes 7 as its wait, and word 32 follows. Landing on word 3 instead would have
    // sent code 11.
    Load({1, 3, 39, 5, 7, 32});
    M.Run();
    EXPECT_EQ(M.PC, 6);
    EXPECT_EQ(M.Wait, 7);
    EXPECT_EQ(M.Countdown, M.Options.Ticks.Second);
    EXPECT_EQ(Host.Transmits, std::vector<int>{13});
}

TEST_F(Machine_Fixture, TheScriptErrorIsShownOncePerApplicationRunAndTheRunGoesOn)
{
    Load({0, 200, 300, -1, 12, 32});
    M.Run();
    ASSERT_EQ(Host.Errors.size(), 1);
    // The message gives the position first and then the word found there: word 0 at position 1.
    EXPECT_EQ(Host.Errors[0], QStringLiteral("Error In Script\n\rScript number : 1\n\rScript : 0"));
    EXPECT_EQ(M.PC, 6);
    EXPECT_EQ(Host.Transmits, std::vector<int>{13});
    EXPECT_EQ(Host.Ended, 0);
    // A second run of another machine does not show it again.
    ACB_Machine other{Host, Curve, Scale, Capped};
    other.Program[1] = 0;
    other.Program[2] = 32;
    other.Run();
    EXPECT_EQ(Host.Errors.size(), 1);
}

TEST_F(Machine_Fixture, AProgramThatRunsPastWord100OrNeverStopsEndsTheRun)
{
    struct Row { const char *name; std::initializer_list<std::int32_t> words; };
    // In the second program the jump at word 2 has operand 0 and leads back to itself. In the
    // third, 1 - 5 gives -4, which lies before the first word.
    const Row rows[] = {{"runs off the end", {53, 53, 53}}, {"jumps onto itself", {53, 1, 0}}, {"jumps before the start", {1, -5}}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one host and one message flag, so everything a failed run changes is set
        // back here; otherwise the later rows would see no error and a Start button that is
        // already up.
        ACB_Machine::Script_Error_Shown = false;
        Host.Errors.clear();
        Host.Ended = 0;
        Host.Down = true;
        Load(r.words);
        M.Run();
        EXPECT_EQ(Host.Errors.size(), 1);
        EXPECT_EQ(Host.Ended, 1);
        EXPECT_FALSE(M.Running);
        EXPECT_FALSE(Host.Down);
    }
}

TEST_F(Machine_Fixture, EachProgramsWords)
{
    const std::vector<std::int32_t> head = {37, 38, 2, 1, 30, 0, 58, 39, 59};
    const std::vector<std::int32_t> tail = {34, 35, 37, 38, 2, 1, 30, 0, 58, 39, 199, 197};
    struct Row { const char *type; std::vector<std::int32_t> middle; };
    const Row rows[] = {
        {"Progressive", {21, 22, 53, 203, 18, 23, 24, 27, 56, 28, 31, 201, -10, 208, 5, 32, 29, 1, -7, 33, 1, -17}},
        {"Fast calibration", {21, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 208, 5, 32, 29, 1, -7, 33, 1, -16}},
        {"ANOTHER", {21, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 208, 5, 32, 29, 1, -7, 33, 1, -16}},
        {"Only OFFSET calibration", {54, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 213, 5, 32, 29, 1, -7, 55, 1, -16}},
        {"High R.P.M. calibration",
         {21, 22, 50, 24, 27, 51, 5, 0, 45, 44, 47, 210, -2, 23, 49, 46, 44, 5, 6, 48, 210, -15, 212, -4, 5, 0, 43, 39,
          47, 211, -2, 43, 40, 52, 29, 31, 201, 10, 209, 4, 33, 1, 7, 32, 29, 1, -10, 53}},
    };
    for (const Row &r : rows)
        for (const bool obd : {false, true}) {
            SCOPED_TRACE(std::string(r.type) + (obd ? " with OBD" : ""));
            std::vector<std::int32_t> expected = head;
            // Word 57 goes between the head and the program's own part. Jumps and conditions are
            // relative, so shifting the words behind it leaves their operands valid.
            if (obd)
                expected.push_back(57);
            expected.insert(expected.end(), r.middle.begin(), r.middle.end());
            expected.insert(expected.end(), tail.begin(), tail.end());
            EXPECT_EQ(ACB_Program_Words(QLatin1String(r.type), obd), expected);
            M.Options.Type = QLatin1String(r.type);
            M.Options.OBD_On = obd;
            M.Program_Build();
            EXPECT_EQ(M.PC, 0);
            EXPECT_EQ(std::vector<std::int32_t>(M.Program.begin() + 1, M.Program.begin() + 1 + expected.size()), expected);
            // The word behind the program has to be 0, so that nothing of a longer program built
            // before in the same machine is left there.
            EXPECT_EQ(M.Program[expected.size() + 1], 0);
        }
    EXPECT_EQ(ACB_Stop_Words(), (std::vector<std::int32_t>{40, 36, 39, 199, 197}));
}

TEST(AutoCalibrationGroups, StepsAreCumulative)
{
    struct Row { const char *text; std::vector<QString> steps; };
    // Each step is the previous step's digits with the next group appended. Empty groups and
    // groups without digits add no step, and the number of steps ends at six, so the last two of
    // eight groups are not reached.
    const Row rows[] = {
        {"1+2+3+4", {"1", "12", "123", "1234"}},
        {"14+25+36", {"14", "1425", "142536"}},
        {"15+26+37+48", {"15", "1526", "152637", "15263748"}},
        {"1234", {"1234"}},
        {"1+2+", {"1", "12"}},
        {"+1++2", {"1", "12"}},
        {"1+2+3+4+5+6+7+8", {"1", "12", "123", "1234", "12345", "123456"}},
        {"", {}},
        {"x+y", {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ACB_Group_Steps(QLatin1String(r.text)), r.steps);
    }
}

TEST_F(Machine_Fixture, NextStepTakesTheGroupsAndTheirTicks)
{
    M.Options.Group_Text = QStringLiteral("14+25+36");
    M.Program_Build();
    QStringList digits;
    while (M.Group_Next_Step())
        digits << M.Group_Digits;
    EXPECT_EQ(digits, (QStringList{"14", "1425", "142536"}));
    EXPECT_EQ(M.Step, 3);
    // Asking again after the last group must keep failing and not start over with the first group.
    EXPECT_FALSE(M.Group_Next_Step());
}

TEST_F(Machine_Fixture, GaugeOfProgressiveOn4CylindersAtT160)
{
    M.Options.Type = QStringLiteral("Progressive");
    M.Program_Build();
    EXPECT_EQ(M.Gauge_Max, 429);
    // No step: the range stays as it was.
    M.Options.Group_Text.clear();
    // The value 77 is a marker: with no group there is nothing to compute a range from, and the
    // build has to leave it alone.
    M.Gauge_Max = 77;
    M.Program_Build();
    EXPECT_EQ(M.Gauge_Max, 77);
}

TEST_F(Machine_Fixture, ReplyTicksCountDownAndAWriteLoadsTheNextCountDown)
{
    Load({32, 39});
    M.Run(); // 32: the reload waits for the write
    EXPECT_EQ(M.Countdown_Reload, 3);
    // Words run on the tick that brings the count to exactly 0. Starting from 0 the tick leads to
    // -1, so the machine stays idle until a finished write loads a new count.
    M.Countdown = 0;
    M.Reply_Tick(); // below zero: nothing runs
    EXPECT_EQ(M.PC, 1);
    M.Write_Done();
    EXPECT_EQ(M.Countdown, 3);
    EXPECT_TRUE(M.Pause_Phase);
    M.Reply_Tick();
    M.Reply_Tick();
    EXPECT_EQ(M.PC, 1);
    // The reload set 3, so the first two ticks leave 2 and 1 and this third one reaches 0 and runs
    // word 39.
    M.Reply_Tick();
    EXPECT_EQ(M.PC, 2);
    // With Start up and no stop request the write does not reload.
    Host.Down = false;
    M.Countdown = -4;
    M.Write_Done();
    EXPECT_EQ(M.Countdown, -4);
}

TEST_F(Machine_Fixture, NoPetrolSignalStopsTheRun)
{
    Host.Held = 0;
    M.Start();
    M.Reply_Tick();
    EXPECT_FALSE(Host.Down);
    EXPECT_TRUE(M.Stopping);
    EXPECT_EQ(M.Result, QStringLiteral("ACB_Prompt_Failed ACB_Prompt_Not_Petrol"));
    // The stop program has replaced the running one: 40 is its first word.
    EXPECT_EQ(M.Program[1], 40);
    EXPECT_EQ(M.Countdown, M.Options.Ticks.End);
}

TEST_F(Machine_Fixture, CompareAndRecalculationWithNothingToDivideBy)
{
    struct Row { const char *name; bool load; std::int32_t petrol, gas, petrol_load, gas_load; bool in_range; bool recalculated; };
    // Without a time, or without load values in load mode, there is no ratio to form and the
    // comparison reports out of range. In the last row gas and gas load both exceed their petrol
    // counterparts by a tenth (3300 to 3000, 55 to 50), so the two sides agree.
    const Row rows[] = {
        {"equal", false, 3000, 3000, 0, 0, true, true},
        {"no petrol time", false, 0, 3000, 0, 0, false, false},
        {"no gas time", false, 3000, 0, 0, 0, false, false},
        {"on the load without load values", true, 3000, 3000, 0, 0, false, true},
        {"on the load", true, 3000, 3300, 50, 55, true, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Host.Default_Curve(Curve);
        M.Options.Load = r.load;
        M.Step = 1;
        // Sum and count are set so that the average comes out as the row's time: four samples of
        // 3000 add up to 12000.
        M.Petrol_Sum = r.petrol * 4;
        M.Petrol_Count = 4;
        M.Gas_Sum = r.gas * 4;
        M.Gas_Count = 4;
        M.Petrol_Load = r.petrol_load;
        M.Gas_Load = r.gas_load;
        M.Best_Dev = Scale;
        M.Compared = false;
        EXPECT_EQ(M.Compare_In_Range(), r.in_range);
        EXPECT_EQ(M.Recalculate(), r.recalculated);
        // A comparison counts as done even when it had nothing to divide by, so the flag must not
        // be read as a valid result.
        EXPECT_TRUE(M.Compared);
    }
}

TEST_F(Machine_Fixture, CurveScaleKeepsTheFirstPointAndNeverGoesBelowIt)
{
    CLB_Points_Class c;
    c.Gas = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    // Scaling stretches the distance from the first point, not the value itself: 1000 + (2000 -
    // 1000) * 1.5 = 2500.
    CLB_Curve_Scale(c, 1.5);
    EXPECT_EQ(c.Gas, (std::array<std::int32_t, 9>{1000, 2500, 4000, 5500, 7000, 8500, 10000, 11500, 13000}));
    c.Gas[3] = 500;
    CLB_Curve_Scale(c, 2.0);
    // The point lies below the first one, and stretching would take it to 1000 + (500 - 1000) * 2
    // = 0, so it is lifted to the first point's 1000.
    EXPECT_EQ(c.Gas[3], 1000);
}

TEST_F(Machine_Fixture, OffsetShiftStaysWithinTheScale)
{
    struct Row { const char *name; std::int32_t petrol, gas; bool shifted; std::int32_t gas1; };
    // The curve moves by gas minus petrol as a whole or not at all. From the last point 26000, a
    // shift of 6500 would pass the scale and is refused, while 6000 lands exactly on 32000 and is
    // allowed. A shift of -1500 would take the first point from 1000 to -500.
    const Row rows[] = {
        {"gas longer", 3000, 3500, true, 1500},
        {"top above the scale", 3000, 9500, false, 1000},
        {"top just at the scale", 3000, 9000, true, 7000},
        {"first point below 0", 3000, 1500, false, 1000},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Host.Default_Curve(Curve);
        M.Avg_Petrol = r.petrol;
        M.Avg_Gas = r.gas;
        M.Best_Dev = Scale;
        EXPECT_EQ(M.Offset_Shift(), r.shifted);
        EXPECT_EQ(Curve.Gas[0], r.gas1);
    }
}

TEST_F(Machine_Fixture, FinalCurvePlacesThePointsAroundTheIdleTime)
{
    Host.Default_Curve(Curve);
    M.Avg_Gas = 3000;
    M.Final_Curve();
    // The points stand 30 percent, here 900, around the idle time of 3000: 2100 below it, 3900
    // above it and 4800 one further step on.
    EXPECT_EQ(Curve.Petrol[1], 2100);
    EXPECT_EQ(Curve.Petrol[2], 3900);
    EXPECT_EQ(Curve.Petrol[3], 4800);
    for (int i = 1; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(Curve.Petrol[i], Curve.Petrol[i - 1]);
    }
}

TEST_F(Machine_Fixture, FinalCurveOnTheLoadStaysWithinTheScale)
{
    // Weighted by the manifold pressure the idle time can pass the scale: the points would wrap
    // when sent, so the calibrated curve is kept.
    struct Row { const char *name; std::int32_t gas, load; bool shaped; };
    const Row rows[] = {
        {"small load", 3000, 1, true},
        {"load past the scale", 3000, 60, false},
        {"no gas time", 0, 60, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Host.Default_Curve(Curve);
        // The copy is needed because refusal is defined as the petrol points staying unchanged;
        // the limits below are checked in the refused rows as well.
        const CLB_Points_Class before = Curve;
        M.Options.Load = true;
        M.Avg_Gas = r.gas;
        M.Gas_Load = r.load;
        M.Final_Curve();
        EXPECT_EQ(Curve.Petrol != before.Petrol, r.shaped);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(Curve.Petrol[i], 0);
            EXPECT_LE(Curve.Petrol[i], Scale);
            EXPECT_GE(Curve.Gas[i], 0);
            EXPECT_LE(Curve.Gas[i], Scale);
        }
    }
    M.Options.Load = false;
}

TEST_F(Machine_Fixture, FinalCheckByTheInjectorWindow)
{
    struct Row { const char *name; bool down; std::int32_t gas; bool passes; const char *result; };
    // The petrol time is 3000 throughout, so the rows vary the gas time alone. Passing clears an
    // older result and leaving the window replaces it with advice, but with Start up the check
    // fails without touching the result.
    const Row rows[] = {
        {"inside", true, 4500, true, ""},
        {"above", true, 6000, false, "ACB_Prompt_Recommend_Max"},
        {"below", true, 3000, false, "ACB_Prompt_Recommend_Min"},
        {"Start up", false, 4500, false, "kept"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Host.Down = r.down;
        Host.Gas = r.gas;
        M.Result = QStringLiteral("kept");
        EXPECT_EQ(M.Final_Check(), r.passes);
        EXPECT_EQ(M.Result, QLatin1String(r.result));
    }
}

// A whole Progressive run on 4 cylinders whose gas times match the petrol times: every step is in
// range, the run ends with the completion and has switched the cumulative groups to gas.
TEST_F(Machine_Fixture, ProgressiveRunEndsWithTheCompletion)
{
    M.Options.Type = QStringLiteral("Progressive");
    M.Start();
    int ticks = 0;
    std::size_t writes = 0;
    // The limit keeps a machine that never ends from blocking the test run; the check of Running
    // below then reports it.
    while (M.Running && ticks++ < 5000) {
        // This plays the controller: when a new transmission has been recorded, its write is
        // reported as finished before the next tick. Without that report the count-down would not
        // be reloaded and the program would stand still.
        if (Host.Transmits.size() > writes) {
            writes = Host.Transmits.size();
            M.Write_Done();
        }
        // The same time is given in the petrol and the gas phase, which is what keeps every step
        // in range.
        M.Sample(3000, 40);
        M.Reply_Tick();
    }
    EXPECT_FALSE(M.Running);
    EXPECT_EQ(Host.Ended, 1);
    EXPECT_EQ(M.Result, QStringLiteral("ACB_Prompt_Completion"));
    EXPECT_EQ(Host.Gas_Groups, (QStringList{"1", "1", "12", "12", "123", "123", "1234", "1234"}));
    // The sampling loop stands once in the head and once in the tail of the program, and 2 * 31 =
    // 62.
    EXPECT_EQ(Host.Support_Calls, 62);
    EXPECT_TRUE(Host.Errors.isEmpty());
}

TEST_F(Machine_Fixture, StopProgramRestoresAndEnds)
{
    M.Start();
    // The stop comes before the first tick, so the started program has sent nothing and both
    // transmissions below belong to the stop program.
    M.Stop_Request();
    EXPECT_EQ(M.Result, QStringLiteral("ACB_Prompt_Stoped"));
    int ticks = 0;
    std::size_t writes = 0;
    while (M.Running && ticks++ < 500) {
        if (Host.Transmits.size() > writes) {
            writes = Host.Transmits.size();
            M.Write_Done();
        }
        M.Reply_Tick();
    }
    EXPECT_FALSE(M.Running);
    EXPECT_EQ(Host.Transmits, (std::vector<int>{13, 11}));
    EXPECT_FALSE(M.Stopping);
    EXPECT_TRUE(Host.Shown.contains(QStringLiteral("ACB_Prompt_Stoped")));
}

TEST(AutoCalibrationPrompts, TextsByNumber)
{
    // The lookup returns the key itself, so the expected strings show which keys a prompt is
    // composed of and how they are joined.
    const auto text = [](const QString &key) { return key; };
    EXPECT_EQ(ACB_Prompt_Text(1, text), QStringLiteral("ACB_Prompt_Wait ACB_Prompt_Run_AutoCalibration"));
    EXPECT_EQ(ACB_Prompt_Text(19, text), QStringLiteral("ACB_Prompt_Stoped"));
    EXPECT_EQ(ACB_Prompt_Text(40, text), QStringLiteral("ACB_Prompt_ACB_Continue"));
    EXPECT_EQ(ACB_Prompt_Text(42, text), QStringLiteral("ACB_Prompt_Innov_Step_00"));
    EXPECT_EQ(ACB_Prompt_Text(43, text), QStringLiteral("ACB_Prompt_Innov_Step_10\n\rACB_Prompt_Innov_Step_11"));
    EXPECT_EQ(ACB_Prompt_Text(48, text), QStringLiteral("ACB_Prompt_Innov_Step_60\n\rACB_Prompt_Innov_Step_61"));
    EXPECT_EQ(ACB_Prompt_Text(60, text), QStringLiteral("ACB_Prompt_Run_Adjustment"));
    // Numbers outside the defined ranges, including negative ones, give an empty text instead of a
    // wrong prompt.
    for (const int n : {0, 49, 59, 61, -1})
        EXPECT_TRUE(ACB_Prompt_Text(n, text).isEmpty()) << n;
}

} // namespace

namespace {

TEST_F(Machine_Fixture, PointRecalculationByProgramAndRange)
{
    struct Row
    {
        const char *name, *type;
        std::int32_t petrol, gas, shift, gas1_before;
        bool done;
        std::int32_t petrol2, petrol9, gas1, gas2, gas9, shift_after;
    };
    const Row rows[] = {
        {"scaled by the ratio", "Fast calibration", 3000, 3300, 0, 1000, true, 2000, 25000, 1000, 3200, 28500, 0},
        {"progressive: the petrol axis by t", "Progressive", 3000, 3300, 0, 1000, true, 1939, 24242, 1000, 3000, 26000, 0},
        {"progressive above the scale", "Progressive", 3000, 4000, 0, 1000, true, 1833, 22916, 1000, 3000, 26000, 0},
        {"above the scale: up by 500", "Fast calibration", 3000, 4000, 0, 1000, true, 2000, 25000, 1500, 3500, 26500, 1},
        {"above the scale five times", "Fast calibration", 3000, 4000, 5, 1000, false, 2000, 25000, 1000, 3000, 26000, 5},
        {"below 12000: down by 500", "Fast calibration", 3000, 1200, 0, 1000, true, 2000, 25000, 500, 2500, 25500, -1},
        {"below 12000 with a low first point", "Fast calibration", 3000, 1200, 0, 400, false, 2000, 25000, 400, 3000, 26000, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Host.Default_Curve(Curve);
        Curve.Gas[0] = r.gas1_before;
        Capped = false;
        M.Options.Type = QLatin1String(r.type);
        M.Avg_Petrol = r.petrol;
        M.Avg_Gas = r.gas;
        M.Shift_Count = r.shift;
        M.Best_Dev = Scale;
        M.Step = 1;
        EXPECT_EQ(M.Recalculate(), r.done);
        EXPECT_EQ(Curve.Petrol[1], r.petrol2);
        EXPECT_EQ(Curve.Petrol[8], r.petrol9);
        EXPECT_EQ(Curve.Gas[0], r.gas1);
        EXPECT_EQ(Curve.Gas[1], r.gas2);
        EXPECT_EQ(Curve.Gas[8], r.gas9);
        EXPECT_EQ(M.Shift_Count, r.shift_after);
        // The best curve is saved before the points are changed, so even a successful
        // recalculation leaves the old end point here for a later restore.
        EXPECT_EQ(M.Best_Gas9, 26000); // the last gas point before the change
    }
    // Progressive with the last point in the top corner and gas still short: nothing is left to
    // raise, so the recalculation fails instead of repeating the sample for ever.
    Host.Default_Curve(Curve);
    Curve.Gas[8] = Scale;
    Capped = true;
    M.Options.Type = QStringLiteral("Progressive");
    M.Avg_Petrol = 3000;
    M.Avg_Gas = 4000;
    EXPECT_FALSE(M.Recalculate());
    Curve.Gas[8] = 30000; // below the corner: the last point moves there
    EXPECT_TRUE(M.Recalculate());
    EXPECT_EQ(Curve.Gas[8], Scale);
}

} // namespace

namespace {

// Gas times that never come near the petrol times: every step recalculates until it cannot, restores
// its best curve and goes on; the run ends with the failure and its recommendation.
TEST_F(Machine_Fixture, ARunThatNeverComesInRangeEndsWithTheFailure)
{
    struct Row { const char *type; std::int32_t gas; const char *advice; };
    const Row rows[] = {
        {"Progressive", 3600, "ACB_Prompt_Recommend_Max"},
        {"Fast calibration", 2400, "ACB_Prompt_Recommend_Min"},
        {"Only OFFSET calibration", 3600, "ACB_Prompt_Recommend_Max"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.type);
        Host.Default_Curve(Curve);
        // The same machine and host serve all rows. The previous run has changed the curve and the
        // Start button, and a stale transmission count would confuse the write detection below.
        Host.Down = true;
        Host.Ended = 0;
        Host.Transmits.clear();
        M.Options.Type = QLatin1String(r.type);
        M.Start();
        int ticks = 0;
        std::size_t writes = 0;
        while (M.Running && ticks++ < 200000) {
            if (Host.Transmits.size() > writes) {
                writes = Host.Transmits.size();
                M.Write_Done();
            }
            // Petrol_Phase tells which time the machine is collecting, so the petrol time stays at
            // 3000 while the gas time stays wrong however the curve is changed.
            M.Sample(M.Petrol_Phase ? 3000 : r.gas, 40);
            M.Reply_Tick();
        }
        EXPECT_FALSE(M.Running) << "PC " << M.PC << " word " << M.Program[M.PC] << " countdown " << M.Countdown
                                << " step " << M.Step << " shift " << M.Shift_Count << " petrol9 " << Curve.Petrol[8]
                                << " gas9 " << Curve.Gas[8] << " gas1 " << Curve.Gas[0];
        EXPECT_EQ(Host.Ended, 1);
        // The advice follows the direction of the error: gas times longer than petrol end with the
        // Max text, shorter ones with the Min text.
        EXPECT_EQ(M.Result, QStringLiteral("ACB_Prompt_Failed ") + QLatin1String(r.advice));
        EXPECT_GT(Host.Transmits.size(), std::size_t(8)); // the recalculated curves were sent
        EXPECT_TRUE(Host.Errors.isEmpty());
    }
}

} // namespace
