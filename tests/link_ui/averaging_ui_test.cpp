// The petrol-time comparison on the main window: when Button_GEN_IRC is enabled, what its work
// does to the calibration curve, the label rows, the histories and Timer_AVR, and the averaging
// switch's stop.
#include "core/globals.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/averaging.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "link_ui/averaging_ui.h"
#include "link_ui/link_window.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "link/calibration_data.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Values the tests write to Live.Live_Work_Mode. The mode decides which run a reply counts
// towards, and on applying a correction it decides which label row is cleared.
constexpr uint8_t Petrol = 1, Gas = 4;

// Runs the averaging step and the comparison against a real main window, with fakes behind the
// label rows. The usual path is Rows for the label texts, then Replies or Both_Runs to fill the
// histories, then a look at the button or a call of DATA_IRC_Apply. The state behind it is global,
// so SetUp and TearDown both reset it.
class AveragingUi : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Averaging_Reset();
        Live_Data_Reset();
        Action_Queue_Clear();
        Config_Object = Config_Class{};
        Config_Object.Inject_Num = 4;
        Settings.AVR_Inject_On = true;
        // The history length the tests count on: three samples fill a history, so the four replies
        // of Both_Runs fill it and leave one more step.
        Settings.AVR_Inject_Max = 3;
        Settings.All_Togetheer = false;
        Link_Connected = true;
        Open_Main_Window();
        // Needs the window from the line before, so this order must stay.
        Link_Window_Attach(form.get());
        // The label rows of the injector gauges, as the configuration editor keeps them.
        ON_CALL(Config_Fakes().Live_Config_Views, IRC_Label_Text).WillByDefault([this](int row, int c) { return rows[row][c]; });
        // Both lambdas work on this fixture's rows, so a text written by the code under test is
        // read back by its next comparison.
        ON_CALL(Config_Fakes().Live_Config_Views, IRC_Label_Set_Text).WillByDefault([this](int row, int c, const QString &t) { rows[row][c] = t; });
        ON_CALL(Config_Fakes().Live_Config_Views, IRC_Labels_Transparent).WillByDefault([this] { ++transparent; });
        // A mocked bool function without a default action returns false, so the passing answer has
        // to be given here.
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        // Points 0 .. 8 with gas times 1000 .. 9000; point 4 selected.
        for (int i = 0; i < 9; ++i) {
            Curve().Petrol[size_t(i)] = 1000 * (i + 1);
            Curve().Gas[size_t(i)] = 1000 * (i + 1);
        }
        // A middle point: it and point 3 can move by 40 either way without reaching a neighbour,
        // as the points lie 1000 apart.
        Calibration_Data.CLB_Point_Selected = 4;
    }
    void TearDown() override
    {
        Close_Main_Window();
        Settings = saved;
        Link_Connected = false;
        Config_Object = Config_Class{};
        Averaging_Reset();
        Live_Data_Reset();
        Action_Queue_Clear();
        CFG_Transfer = CFG_Transfer_State_Class{};
        Fakes_Reset();
    }

    static CLB_Points_Class &Curve() { return Calibration_Data.CLB_Points; }

    // Status replies of one work mode with these petrol times (and gas times on) for cylinders
    // 1 .. 4; each runs the averaging step.
    void Replies(uint8_t mode, int count, std::array<int32_t, 4> petrol = {3000, 3000, 3000, 3000})
    {
        // The mode stays set after the call, so a later DATA_IRC_Apply acts in the mode of the
        // last replies.
        Live.Live_Work_Mode = mode;
        for (int c = 1; c <= 4; ++c) {
            // The live arrays count cylinders from 1 and the petrol argument from 0, hence c - 1.
            Live.Live_Petrol_Inject[c] = petrol[size_t(c - 1)];
            Live.Live_Gas_Inject[c] = 3500;
            Live.Live_Gas_Switch[c] = true;
        }
        for (int k = 0; k < count; ++k)
            DATA_Avg_Step();
    }
    // The label rows of cylinders 1 .. 4: the first with `first`, the second with `second`.
    void Rows(const char *first, const char *second)
    {
        for (int c = 1; c <= 4; ++c) {
            rows[1][c] = QString::fromLatin1(first);
            rows[2][c] = QString::fromLatin1(second);
        }
    }
    // Both runs complete: petrol then gas, each long enough to fill the histories and be checked.
    void Both_Runs()
    {
        // Petrol comes first, so the work mode is gas afterwards and applying then clears the
        // petrol row.
        Replies(Petrol, 4);
        Replies(Gas, 4);
    }

    // Indexed by row and cylinder, both from 1: row 1 holds the petrol texts and row 2 the gas
    // texts. Row 0 and column 0 stay unused.
    QString rows[3][9];
    int transparent = 0;
    // Copied when the fixture is constructed, before SetUp changes the settings, so TearDown can
    // put the earlier ones back.
    Settings_Class saved = Settings;
};

TEST_F(AveragingUi, DifferenceOfFiveHundredthsLeavesTheButtonSixEnablesIt)
{
    // The difference is the second row minus the first, in hundredths, summed over the four
    // cylinders. The button is enabled once its size passes 5, whatever the sign.
    const struct
    {
        const char *first, *second;
        bool enabled;
    } cases[] = {
        {"3.00", "3.01", false}, // 4 x 1 = 4
        {"3.00", "3.02", true},  // 4 x 2 = 8
        {"3.02", "3.00", true},  // -8
        {"3.00", "2.99", false}, // -4
    };
    for (const auto &c : cases) {
        Rows(c.first, c.second);
        Both_Runs();
        EXPECT_EQ(form->Button_GEN_IRC->isEnabled(), c.enabled) << c.first << " / " << c.second;
        // A small difference does not disable an enabled button, so it is disabled by hand.
        // Otherwise the last case would pass or fail on what the case before it left.
        form->Button_GEN_IRC->setEnabled(false);
    }
    // Exactly 5 and 6 hundredths: cylinder 1 alone differs.
    Rows("3.00", "3.00");
    rows[2][1] = QStringLiteral("3.05");
    EXPECT_EQ(DATA_IRC_Row_Difference(), 5);
    // Both runs are still marked complete from the loop above, so the check can be called directly
    // without new replies.
    DATA_IRC_Check();
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
    rows[2][1] = QStringLiteral("2.94");
    EXPECT_EQ(DATA_IRC_Row_Difference(), -6);
    DATA_IRC_Check();
    EXPECT_TRUE(form->Button_GEN_IRC->isEnabled());
    // A difference of 5 leaves an enabled button as it is.
    rows[2][1] = QStringLiteral("2.95");
    DATA_IRC_Check();
    EXPECT_TRUE(form->Button_GEN_IRC->isEnabled());
}

TEST_F(AveragingUi, FourCylindersWaitForBothRunsInEitherOrder)
{
    Rows("3.00", "3.10");
    // Cylinder 4 injects nothing on petrol: its history stays empty.
    Replies(Petrol, 6, {3000, 3000, 3000, 0});
    // Six gas replies are more than enough to fill the histories, so only the empty petrol history
    // of cylinder 4 can hold the button back.
    Replies(Gas, 6);
    EXPECT_TRUE(Averaging.Gas_Full);
    EXPECT_FALSE(Averaging.Petrol_Full);
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled()) << "the petrol run of cylinder 4 is missing";
    Replies(Petrol, 4);
    EXPECT_TRUE(Averaging.Petrol_Full);
    EXPECT_TRUE(form->Button_GEN_IRC->isEnabled()) << "gas first, then petrol";

    // Applying uses up both runs: the two flags fall, and the button stays disabled until petrol
    // and gas have each been measured again.
    DATA_IRC_Apply();
    EXPECT_FALSE(Averaging.Petrol_Full);
    EXPECT_FALSE(Averaging.Gas_Full);
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
    // Applying restarted averaging, and a running Timer_AVR keeps the button from being enabled.
    // It is stopped so that the missing gas run is the reason tested next.
    form->Timer_AVR->stop();
    // Applying on petrol set the gas row to 0.00, so the rows are written again to bring the
    // difference back to 4 x 10 = 40.
    Rows("3.00", "3.10");
    Replies(Petrol, 4);
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled()) << "a further correction needs both runs again";
    Replies(Gas, 4);
    EXPECT_TRUE(form->Button_GEN_IRC->isEnabled());
}

TEST_F(AveragingUi, ButtonNotEnabledWhileTimerAvrRuns)
{
    Rows("3.00", "3.10");
    form->Timer_AVR->start();
    Both_Runs();
    // The runs are still recorded while the timer runs; just the enabling is held back. That is
    // why one check after the stop is enough, with no further replies.
    EXPECT_TRUE(Averaging.Petrol_Full && Averaging.Gas_Full);
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
    form->Timer_AVR->stop();
    DATA_IRC_Check();
    EXPECT_TRUE(form->Button_GEN_IRC->isEnabled());
}

TEST_F(AveragingUi, NoCylindersDisablesTheButtonOnlyWhileTimerAvrRuns)
{
    Config_Object.Inject_Num = 0;
    form->Button_GEN_IRC->setEnabled(true);
    DATA_IRC_Check();
    // With no cylinders and the timer stopped, the check leaves the button alone, even when it is
    // enabled.
    EXPECT_TRUE(form->Button_GEN_IRC->isEnabled());
    form->Timer_AVR->start();
    DATA_IRC_Check();
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
}

TEST_F(AveragingUi, ShiftLeavingTheCurveKeepsTheButtonAsItIs)
{
    // The last point of the curve has no point after it to bound a rise, so this is the case where
    // the direction of the shift decides.
    Calibration_Data.CLB_Point_Selected = 8;
    Rows("3.00", "3.10"); // +40: G[8] + 40 is not below G[8]
    Both_Runs();
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
    Rows("3.10", "3.00"); // -40 fits
    DATA_IRC_Check();
    EXPECT_TRUE(form->Button_GEN_IRC->isEnabled());
}

TEST_F(AveragingUi, ApplyMovesTwoPointsClearsTheOtherRowRestartsAndSendsTheCurve)
{
    Rows("3.00", "3.10");
    Both_Runs(); // ends in gas mode
    ASSERT_TRUE(form->Button_GEN_IRC->isEnabled());
    // Both histories must hold samples here, or the zero counts expected after applying would
    // prove nothing.
    ASSERT_GT(Averaging.Petrol_History[1].Count, 0);
    ASSERT_GT(Averaging.Gas_History[1].Count, 0);
    DATA_IRC_Apply();
    // The row difference of 40 is added to the selected point and the one before it: 4000 becomes
    // 4040 and 5000 becomes 5040. The neighbours at 3000 and 6000 must not move.
    EXPECT_EQ(Curve().Gas[3], 4040);
    EXPECT_EQ(Curve().Gas[4], 5040);
    EXPECT_EQ(Curve().Gas[2], 3000);
    EXPECT_EQ(Curve().Gas[5], 6000);
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(rows[1][c], QStringLiteral("0.00")) << "gas mode: the petrol row";
        EXPECT_EQ(rows[2][c], QStringLiteral("3.10"));
    }
    EXPECT_EQ(rows[1][5], QString()) << "no label for a fifth cylinder";
    EXPECT_EQ(Averaging.Petrol_History[1].Count, 0);
    EXPECT_EQ(Averaging.Gas_History[1].Count, 0) << "the restart in gas mode empties the gas histories too";
    EXPECT_TRUE(form->Timer_AVR->isActive()) << "averaging restarted";
    // Exactly one request may be queued; the queue's slots are read from 1.
    ASSERT_EQ(Action_Queue.Count, 1);
    EXPECT_EQ(Action_Queue.Slot[1], 13) << "the calibration curve is sent";
}

TEST_F(AveragingUi, ApplyOnPetrolClearsTheGasRow)
{
    // The second row is 10 hundredths lower for each of four cylinders, which makes -40: 4000
    // becomes 3960 and 5000 becomes 4960.
    Rows("3.10", "3.00");
    Replies(Gas, 4);
    Replies(Petrol, 4);
    ASSERT_TRUE(form->Button_GEN_IRC->isEnabled());
    // Switched off after the button was enabled, so the correction still goes through but the
    // restart is skipped. This separates what applying clears itself, the other fuel's history,
    // from what the restart clears.
    Settings.AVR_Inject_On = false;
    DATA_IRC_Apply();
    EXPECT_EQ(Curve().Gas[3], 3960);
    EXPECT_EQ(Curve().Gas[4], 4960);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(rows[1][c], QStringLiteral("3.10"));
        EXPECT_EQ(rows[2][c], QStringLiteral("0.00"));
    }
    EXPECT_EQ(Averaging.Gas_History[1].Count, 0);
    EXPECT_GT(Averaging.Petrol_History[1].Count, 0) << "averaging off: no restart";
    EXPECT_FALSE(form->Timer_AVR->isActive());
}

TEST_F(AveragingUi, FirstPointSelectedKeepsTheButtonDisabledAndTouchesNothing)
{
    // A correction moves the selected point and the one before it. Point 0 has none before it, and
    // -1 is no point of the curve.
    for (int s : {0, -1}) {
        Calibration_Data.CLB_Point_Selected = s;
        Rows("3.00", "3.10");
        Both_Runs();
        EXPECT_FALSE(form->Button_GEN_IRC->isEnabled()) << "point " << s;
        // A copy, not a reference, so it keeps the curve as it was before applying.
        const CLB_Points_Class before = Curve();
        form->Button_GEN_IRC->setEnabled(true); // enabled for another point before
        DATA_IRC_Check();
        // Unlike a small difference, a point that cannot be corrected does disable an enabled
        // button.
        EXPECT_FALSE(form->Button_GEN_IRC->isEnabled()) << "point " << s;
        form->Timer_AVR->stop();
        // Called although the button is disabled: applying has to refuse by itself and keep the
        // finished runs, so they can still be used for another point.
        DATA_IRC_Apply();
        EXPECT_EQ(Curve().Gas, before.Gas) << "point " << s;
        EXPECT_TRUE(Averaging.Petrol_Full && Averaging.Gas_Full) << "point " << s;
        EXPECT_EQ(rows[1][1], QStringLiteral("3.00"));
        EXPECT_FALSE(form->Timer_AVR->isActive());
        EXPECT_EQ(Action_Queue.Count, 0);
    }
}

TEST_F(AveragingUi, ApplyWithARowDifferenceThatNoLongerFitsChangesNothing)
{
    Rows("3.00", "3.10");
    Both_Runs();
    ASSERT_TRUE(form->Button_GEN_IRC->isEnabled());
    // The button was enabled at 40 and the difference is now 4 x 1 = 4. Applying must read the
    // rows again and not rely on the earlier check.
    Rows("3.00", "3.01"); // the rows moved on: 4 hundredths
    const CLB_Points_Class before = Curve();
    DATA_IRC_Apply();
    EXPECT_EQ(Curve().Gas, before.Gas);
    // The refused correction still disables the button.
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
    EXPECT_EQ(Action_Queue.Count, 0);
}

TEST_F(AveragingUi, MeasuringAutoCalibrationHoldsTheComparisonBack)
{
    Rows("3.00", "3.10");
    // Set for one entry, this is enough to keep the petrol run from being marked complete.
    Calibration_Data.ACB_Compare_Stop[1] = true;
    Both_Runs();
    EXPECT_FALSE(Averaging.Petrol_Full);
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
    EXPECT_EQ(Live.Live_Petrol_Shown[1], 3000) << "the times are still averaged";
}

TEST_F(AveragingUi, RestartOnlyWhileAveragingIsOnStopEndsTheRun)
{
    // Two samples leave the history of three unfilled, so the count shows plainly whether a
    // restart emptied it.
    Replies(Petrol, 2);
    Settings.AVR_Inject_On = false;
    DATA_Avg_Restart();
    EXPECT_EQ(Averaging.Petrol_History[1].Count, 2);
    EXPECT_FALSE(form->Timer_AVR->isActive());
    Settings.AVR_Inject_On = true;
    DATA_Avg_Restart();
    EXPECT_EQ(Averaging.Petrol_History[1].Count, 0);
    EXPECT_TRUE(form->Timer_AVR->isActive());

    // Blanked first, so the letter expected below must have been written by the stop.
    form->Button_GEN_AVR->setText(QString());
    DATA_Avg_Stop();
    EXPECT_FALSE(form->Timer_AVR->isActive());
    EXPECT_EQ(form->Button_GEN_AVR->text(), QStringLiteral("A"));
    // Counted over the whole test, so the two restarts above did not touch the label backgrounds.
    EXPECT_EQ(transparent, 1);
}

TEST_F(AveragingUi, LinkWindowRoutinesAverageAndEmptyTheHistories)
{
    Link_Window_Class &w = Link_Window_Implementation();
    Live.Live_Work_Mode = Gas;
    Live.Live_Petrol_Inject[1] = 2000;
    Live.Live_Gas_Inject[1] = 2400;
    Live.Live_Gas_Switch[1] = true;
    DATA_Avg_Step();
    Live.Live_Petrol_Inject[1] = 4000;
    DATA_Avg_Step();
    DATA_Avg_Step();
    DATA_Avg_Step();
    // Four steps ran, yet the expected average is of the first three samples: 10000 / 3 = 3333 in
    // whole numbers.
    EXPECT_EQ(Live.Live_Petrol_Shown[1], (2000 + 4000 + 4000) / 3);
    EXPECT_EQ(Live.Live_Gas_Shown[1], 2400);
    w.DATA_Avg_Clear_Gas();
    EXPECT_EQ(Averaging.Gas_History[1].Count, 0);
    // The two clearing routines are independent: emptying gas leaves the three petrol samples in
    // place.
    EXPECT_EQ(Averaging.Petrol_History[1].Count, 3);
    w.DATA_Avg_Clear_Petrol();
    EXPECT_EQ(Averaging.Petrol_History[1].Count, 0);
}

} // namespace
