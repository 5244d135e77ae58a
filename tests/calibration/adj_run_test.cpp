// The injector adjustment run driven without its window: the fields the window's controls would
// set, the steps the sequencer and the interpreter call, what the run queues and sends, and what it
// leaves for a window to show.
#include "calibration/acb_interpreter.h"
#include "calibration/adj_run.h"
#include "calibration/calibration_forms.h"
#include "core/calibration_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/calibration_link_interface.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "link/sequencer.h"
#include "link_ui/calibration_live_interface.h"
#include "support/fake_subsystems.h"
#include "run_fixture.h"

#include <QObject>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// With Form_ADJ null, the checks read the shared ADJ state, Calibration_Data and the action queue
// instead of widgets, and count the Changed notifications a window would have received.
class AdjustmentRun : public Adjustment_Run_Test
{
protected:
    void SetUp() override
    {
        Adjustment_Run_Test::SetUp();
        ASSERT_EQ(Form_ADJ, nullptr) << "no window";
        // The listener is the connection's context object: when it is destroyed with the fixture
        // the connection goes too, so the notifier cannot call a lambda whose captured fixture is
        // gone.
        QObject::connect(&ADJ_Run_Notifier(), &ADJ_Run_Events::Changed, &listener, [this] { ++changes; });
    }
    // The program of `mode` selected with its default timing and the window open.
    void Open(int mode)
    {
        // The key goes in before ADJ_Script_Select, which turns it into the script index: row 2 of
        // the table gives index 2.
        Settings.ADJ_SCR_Type = QLatin1String(Calibration_Data.ADJ_SCR_Table[std::size_t(mode)].Key);
        ADJ_Script_Select();
        ADJ_Row_Defaults();
        ADJ_Window_Opened();
        ADJ_Gauge_Init();
    }
    QObject listener;
    int changes = 0;
};

TEST_F(AdjustmentRun, TheStandProgramStepsThroughEveryCylinderAndSetsTheFactors)
{
    Open(2);
    EXPECT_EQ(Settings.ADJ_Script_Index, 2);
    EXPECT_TRUE(ADJ.Prompt.contains(LNG_Text_Or_Key(QStringLiteral("ADJ_SCR_By_Stand_Start")))) << "the start prompt";
    // ADJ_Start_Stop goes by the button state it finds: down starts the program, up stops it. With
    // no window to do it, the test sets the state before the call.
    ADJ.Start_Down = true; // Start pressed
    // Notifications raised while opening must not satisfy the later check, so the count restarts
    // here.
    changes = 0;
    ADJ_Start_Stop();
    EXPECT_EQ(Queued(), std::vector<int>{44}) << "the stand script";
    EXPECT_TRUE(ADJ.Controls_Locked);
    EXPECT_TRUE(Calibration_Data.ADJ_Active);
    EXPECT_EQ(ADJ.Gauge_Max, 310);
    EXPECT_GT(changes, 0) << "a window is told";

    // The script's steps, cylinder by cylinder.
    Settings.ADJ_Compar = 20;
    Calibration_Script_Words().ADJ_Step_Group_All();
    // Entry 0 is unused because cylinders count from 1. The mean of the other four is 105000.
    const std::uint32_t measured[] = {0, 100000, 100000, 100000, 120000};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // Each successful call moves on by one cylinder and leaves its number in Group_Digits; the
        // fifth call, after the loop, returns false.
        ASSERT_TRUE(Calibration_Script_Conditions().ACB_Group_Next());
        ASSERT_EQ(ADJ.Group_Digits, QString::number(k));
        ADJ.Values.Petrol[std::size_t(k)] = 50;
        Calibration_Script_Words().ADJ_Step_Cylinder();
        // The expected numbers fit together: 40 is 50 less 20 per cent, the bar's range is 50 - 40
        // = 10, and the 46 set below reads as 46 - 40 = 6.
        EXPECT_EQ(ADJ.Window, 40);
        EXPECT_TRUE(ADJ.Pressure[std::size_t(k)].Shown);
        EXPECT_EQ(ADJ.Pressure[std::size_t(k)].Max, 10);
        EXPECT_EQ(Calibration_Data.ADJ_Stand.Period, Settings.ADJ_Period) << "command 60 carries the stand's timing";
        EXPECT_EQ(Calibration_Data.ADJ_Stand.Time, Settings.ADJ_Time);
        const std::uint32_t v = measured[k];
        // The top bit of byte 0 says that the measurement is running. Bytes 6 to 9 hold the value,
        // high byte first: 100000 is 0, 1, 0x86, 0xA0.
        Calibration_Data.ADJ_Sample_Buffer = {0x80, 0, 0, 0, 0, 0, std::uint8_t(v >> 24), std::uint8_t(v >> 16),
                                              std::uint8_t(v >> 8), std::uint8_t(v)};
        Live.Live_Press_Diff = 46;
        EXPECT_TRUE(Calibration_Script_Conditions().ADJ_Cylinder_Sample());
        EXPECT_EQ(ADJ.Values.Sample[std::size_t(k)], std::int32_t(v));
        EXPECT_TRUE(ADJ.Pressure[std::size_t(k)].Sampling);
        EXPECT_EQ(ADJ.Pressure[std::size_t(k)].Diff, 46);
        EXPECT_EQ(ADJ.Pressure[std::size_t(k)].Value, 6);
        // Only the flag byte is cleared. The sample stored by the call before has to outlast this,
        // since the factors are worked out after the last cylinder.
        Calibration_Data.ADJ_Sample_Buffer[0] = 0;
        EXPECT_FALSE(Calibration_Script_Conditions().ADJ_Cylinder_Sample()) << "the measurement ended";
        EXPECT_FALSE(ADJ.Pressure[std::size_t(k)].Shown);
        EXPECT_FALSE(ADJ.Pressure[std::size_t(k)].Sampling);
        // "Injector loop" repeats the cylinder while it is down.
        ADJ.Injector_Loop = k == 2;
        EXPECT_EQ(Calibration_Script_Conditions().ADJ_Loop_Active(), k == 2);
    }
    EXPECT_FALSE(Calibration_Script_Conditions().ACB_Group_Next()) << "four cylinders, four groups";
    Calibration_Script_Words().ADJ_Step_Factors();
    // 100000 / 105000 is cut to 95 %, and 95 * 1.28 + 0.5 to 122; 120000 gives 114 % and 146.
    // Entries 5 to 8, without a cylinder, hold 128, which is 100 %.
    EXPECT_EQ(Calibration_Data.Inject_Factors, (std::array<std::int32_t, 9>{0, 122, 122, 122, 146, 128, 128, 128, 128}));
    Calibration_Script_Words().ADJ_Step_Completion();
    Calibration_Script_Words().ADJ_Finish();
    EXPECT_FALSE(ADJ.Start_Down) << "Start comes up";
    EXPECT_FALSE(ADJ.Controls_Locked);
    EXPECT_FALSE(ADJ.Running);
    EXPECT_FALSE(Calibration_Data.ADJ_Active);
    EXPECT_FALSE(Calibration_Data.ADJ_Stand.On);
    EXPECT_EQ(ADJ.Prompt, LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Test_Completion")));
    EXPECT_EQ(ADJ.Prompt_Colour, 2);
    EXPECT_EQ(ADJ.Gauge_Progress, ADJ.Gauge_Max);
}

// Mode 0 is left out because reply ticks drive it through ADJ_Machine() instead of one queued
// script.
TEST_F(AdjustmentRun, ReleasingStartQueuesTheClosingScriptOfEachSequencerProgram)
{
    const struct
    {
        int mode, start, stop;
    } rows[] = {{1, 42, 43}, {2, 44, 45}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.mode);
        Open(r.mode);
        ADJ.Start_Down = true;
        ADJ_Start_Stop();
        // Queued empties the queue as it reads it, so the check after the release sees the closing
        // script alone.
        EXPECT_EQ(Queued(), std::vector<int>{r.start});
        ADJ.Start_Down = false;
        ADJ_Start_Stop();
        EXPECT_EQ(Queued(), std::vector<int>{r.stop});
        EXPECT_EQ(ADJ.Prompt_Colour, 1);
        EXPECT_EQ(ADJ.Result, LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Test_Stoped")));
        EXPECT_FALSE(Calibration_Data.ADJ_Active);
        // The release ends ADJ_Active at once, but the controls are expected to be free only after
        // this finishing step.
        Calibration_Script_Words().ADJ_Finish();
        EXPECT_FALSE(ADJ.Controls_Locked);
    }
}

TEST_F(AdjustmentRun, ByLambdaRunsOnRepliesMarksEachCylinderAndWritesItsFactors)
{
    Settings.ADJ_Pause = Settings.ADJ_Stabil = 1000;
    Open(0);
    // Open loads the program's default timing, so both times are set again after it.
    Settings.ADJ_Pause = Settings.ADJ_Stabil = 1000;
    Calibration_Prompt_Answers().ADJ_Begin(); // the start message's OK
    ASSERT_TRUE(ADJ.Start_Down);
    ACB_Machine &m = ADJ_Machine();
    ASSERT_TRUE(m.Running);
    std::vector<int> sent = Queued();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 3) << "all cylinders to petrol at once";
    for (int c = 1; c <= 4; ++c)
        Live.Live_Petrol_Inject[c] = 3000;
    std::array<bool, 9> gas_marked{};
    int replies = 0;
    // The limit turns a program that never ends into a failed assertion below instead of a hanging
    // test.
    while (m.Running && replies < 5000) {
        // One per cent longer on gas than on petrol: a factor of 104 %.
        Live.Live_Petrol_Avg = m.Petrol_Phase ? 30000 : 30300;
        // The tick moves the program on and may change its phase, so the average is chosen anew
        // before each one.
        Calibration_Link_Events().ADJ_Reply_Tick();
        // A mark is on only during its cylinder's turn, so it is collected after each tick; the
        // final state would show none.
        for (std::size_t k = 1; k <= 4; ++k)
            gas_marked[k] = gas_marked[k] || ADJ.Gas_Mark[k];
        const std::vector<int> more = Queued();
        sent.insert(sent.end(), more.begin(), more.end());
        ++replies;
    }
    ASSERT_FALSE(m.Running) << "the program ended";
    for (std::size_t k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(gas_marked[k]) << "each cylinder ran on gas in its turn";
        EXPECT_FALSE(ADJ.Gas_Mark[k]) << "every mark off at the end";
        // 104 * 1.28 + 0.5 is 133.62, cut to 133.
        EXPECT_EQ(Calibration_Data.Inject_Factors[k], 133);
        EXPECT_EQ(ADJ.Values.Petrol[k], 3000);
        EXPECT_EQ(ADJ.Values.Gas[k], 3030);
    }
    // Each cylinder's turn on gas is one gas switch (action 2); the run ends with every cylinder back
    // on petrol (action 3).
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 2), 4);
    EXPECT_EQ(sent.back(), 3);
    EXPECT_FALSE(ADJ.Start_Down);
    EXPECT_FALSE(ADJ.Controls_Locked);
    EXPECT_EQ(ADJ.Prompt, LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Test_Completion")));
}

TEST_F(AdjustmentRun, ClosingTheWindowStopsARunningProgram)
{
    Open(2);
    ADJ.Start_Down = true;
    ADJ_Start_Stop();
    // Takes the start script out of the queue, so that the check after closing finds only what
    // closing queued.
    Queued();
    ADJ_Window_Closed();
    EXPECT_FALSE(ADJ.Start_Down);
    EXPECT_FALSE(ADJ.Window_Shown);
    EXPECT_EQ(Queued(), std::vector<int>{45});
    EXPECT_FALSE(Calibration_Data.ADJ_Active);
}

} // namespace
