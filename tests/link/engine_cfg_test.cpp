// Configuration requests and the pending send of a changed parameter.
#include "link/engine_test_util.h"
#include "support/fake_subsystems.h"

#include "support/fake_link_window.h"
#include "support/wait_until.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

class CfgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine_Reset();
        Link_Connected = true;
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    }
    void TearDown() override { Engine_Reset(); }
};

} // namespace

TEST_F(CfgTest, TransmitIsWidenedToEverythingUnlessCalibrationRuns)
{
    Settings.All_Togetheer = true;
    CFG_Transmit(11);
    EXPECT_EQ(Action_Queue_Take(), 5);
    ON_CALL(Fake_Calibration().Calibration_Run_State, ACB_Begin_Down).WillByDefault([] { return true; });
    CFG_Transmit(11);
    EXPECT_EQ(Action_Queue_Take(), 11);
    EXPECT_TRUE(CFG_Transfer.CFG_Write_Pending);
}

TEST_F(CfgTest, ReadRequestWithoutAControllerQueuesNothing)
{
    Link_Connected = false;
    Controller_Command_Request(14);
    EXPECT_EQ(Action_Queue.Count, 0);
    Link_Connected = true;
    Settings.All_Togetheer = false;
    Controller_Command_Request(14);
    EXPECT_EQ(Action_Queue_Take(), 14);
}

TEST_F(CfgTest, LockedControllerIsNeitherReadNorWritten)
{
    Settings.Send_Immediately = true;
    CFG_Transfer.CFG_Controls_Ready = true;
    bool locked = true;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Controller_Locked).WillByDefault([&locked] { return locked; });
    struct Case
    {
        const char *name;
        void (*start)();
    };
    const Case cases[] = {
        {"transmit everything", [] { CFG_Transmit(5); }},
        {"receive everything", [] { Controller_Command_Request(6); }},
        {"injector table write", [] { CFG_Request(13); }},
        {"RPM table read", [] { Controller_Command_Request(19); }},
        {"changed parameter", [] { CFG_Param_Changed(66); }},
        {"changed parameter of the group", [] { CFG_Param_Changed_Group(66); }},
    };
    for (const bool lock : {true, false}) {
        locked = lock;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (lock ? ", locked" : ", unlocked"));
            Action_Queue_Clear();
            CFG_Transfer.CFG_Write_Pending = false;
            CFG_Transfer.Pending_Count = 0;
            c.start();
            const bool started = Action_Queue.Count > 0 || CFG_Timer_Transmit()->isActive();
            EXPECT_EQ(started, !lock);
            if (lock) {
                EXPECT_FALSE(CFG_Transfer.CFG_Write_Pending);
            }
            CFG_Timer_Transmit()->stop();
        }
    }
}

TEST_F(CfgTest, MissingTemperatureTableRefusesEveryWrite)
{
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return false; });
    CFG_Request(11);
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_FALSE(CFG_Transfer.CFG_Write_Pending);
}

TEST_F(CfgTest, ChangedCarFileQueuesTheCarIdFirst)
{
    Settings.All_Togetheer = false;
    Settings.CFG_File_Name = QStringLiteral("NEW.cfg");
    ON_CALL(Config_Fakes().Config_Hooks, CFG_Number_Changed).WillByDefault([] { return Config_Object.Car_Number != QLatin1String("NEW"); });
    CFG_Transmit(13);
    EXPECT_EQ(Config_Object.Car_Number, QStringLiteral("NEW"));
    EXPECT_EQ(Action_Queue_Take(), 7);
    EXPECT_EQ(Action_Queue_Take(), 13);
    CFG_Transmit(13);
    EXPECT_EQ(Action_Queue_Take(), 13) << "the same car file again: only the requested code";
}

// Three changes of 66, 68 and 66 within the quiet time: both parameters go, each once with its
// follow-ups, 700 ms after the last change (a later change no longer drops an earlier one).
TEST_F(CfgTest, RunOfChangesSendsEveryChangedParameterOnce700msAfterTheLastChange)
{
    Settings.Send_Immediately = true;
    QList<int> greyed, greyed_at_send;
    QElapsedTimer clock;
    clock.start();
    qint64 sent_at = -1, all_enabled_at = -1;
    int all_enabled = 0;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable_Only).WillByDefault([&greyed](int id) { greyed << id; });
    // The sends are queued together with the greying of the pending parameters' controls.
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable).WillByDefault([&](int id, bool enabled) {
        EXPECT_FALSE(enabled);
        greyed_at_send << id;
        sent_at = clock.elapsed();
    });
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable_All).WillByDefault([&] {
        ++all_enabled;
        all_enabled_at = clock.elapsed();
    });
    // Each change comes while the send of the one before is still 400 ms or more away.
    const auto send_due_within_400ms = [] { return CFG_Timer_Transmit()->remainingTime() <= 400; };
    CFG_Param_Changed(66);
    ASSERT_TRUE(Wait_Until(send_due_within_400ms, Event_Timeout, "send timer 300 ms on"));
    CFG_Param_Changed(68);
    ASSERT_TRUE(Wait_Until(send_due_within_400ms, Event_Timeout, "send timer 300 ms on"));
    CFG_Param_Changed(66);
    const qint64 last_change = clock.elapsed();
    EXPECT_EQ(Action_Queue.Count, 0);
    ASSERT_TRUE(Wait_Until([&sent_at] { return sent_at >= 0; }, 700ms + Event_Timeout, "parameter send"));
    // The timer is a coarse one: it may run out a few per cent early.
    EXPECT_GE(sent_at - last_change, 650) << "700 ms after the last change, not the first";
    EXPECT_EQ(greyed, (QList<int>{66, 68, 66}));
    EXPECT_EQ(greyed_at_send, (QList<int>{66, 68})) << "each changed parameter once";
    EXPECT_EQ(Action_Queue_Take(), 36);
    EXPECT_EQ(Action_Queue.Count, 0);
    // The send script builds 66 first (with its follow-up 68 and the car ID), then 68's own send.
    EXPECT_EQ(CFG_Pending_ID, 66);
    Param_Followups();
    EXPECT_EQ(Param_ID_List.Ids[1], 66);
    EXPECT_EQ(CFG_Pending_ID, 68);
    EXPECT_EQ(Action_Queue_Take(), 36);
    Param_Followups();
    EXPECT_EQ(Param_ID_List.Ids[1], 68);
    EXPECT_EQ(Action_Queue.Count, 0) << "68 goes once";
    EXPECT_EQ(CFG_Send_Queue.Count, 0);
    EXPECT_EQ(all_enabled, 0);
    ASSERT_TRUE(Wait_Until([&all_enabled] { return all_enabled > 0; }, 1000ms + Event_Timeout, "controls enabled again"));
    EXPECT_EQ(all_enabled, 1);
    // The two readings of the millisecond clock round down: the difference may lose 1 ms.
    EXPECT_GE(all_enabled_at - sent_at, 1000 - 1) << "every control enabled again a second after the send";
}

// One click that changes two parameters (Mazda on, Lanos off: 159 then 84) sends both; the same
// parameter changed twice still goes once; a script's own parameter send in between does not
// drop the queued one.
TEST_F(CfgTest, CascadeOfTwoParametersSendsBothInOrder)
{
    Settings.Send_Immediately = true;
    CFG_Param_Changed(159);
    CFG_Param_Changed(84);
    CFG_Param_Changed(159);
    Timer_TransmitCFGTimer();
    EXPECT_EQ(Action_Queue_Take(), 36);
    EXPECT_EQ(Action_Queue.Count, 0);
    ASSERT_EQ(CFG_Send_Queue.Count, 2);
    EXPECT_EQ(CFG_Send_Queue.Ids[0], 159);
    EXPECT_EQ(CFG_Send_Queue.Ids[1], 84);
    // A script sends parameter 85 of its own before the queued send is built.
    CFG_Pending_ID = 85;
    Param_Followups();
    EXPECT_EQ(Param_ID_List.Ids[1], 85);
    EXPECT_EQ(CFG_Pending_ID, 159) << "the queued send is still due";
    Param_Followups();
    EXPECT_EQ(Param_ID_List.Ids[1], 159);
    EXPECT_EQ(CFG_Pending_ID, 84);
    EXPECT_EQ(Action_Queue_Take(), 36);
    Param_Followups();
    EXPECT_EQ(Param_ID_List.Ids[1], 84);
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_EQ(CFG_Send_Queue.Count, 0);
    Timer_EnabledCFGTimer();
}

// The quick-configuration entry greys nothing for a table write (no re-enable would follow).
TEST_F(CfgTest, GroupEntryGreysNothingForTableWrites)
{
    int greyed = 0;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable_Only).WillByDefault([&greyed](int) { ++greyed; });
    for (int code : {13, 18, 32, 34}) {
        CFG_Param_Changed_Group(quint8(code));
        EXPECT_EQ(greyed, 0) << code;
    }
    CFG_Param_Changed_Group(66);
    EXPECT_EQ(greyed, 1);
    Timer_TransmitCFGTimer();
    EXPECT_EQ(Action_Queue_Take(), 13);
    EXPECT_EQ(Action_Queue_Take(), 18);
    EXPECT_EQ(Action_Queue_Take(), 32);
    EXPECT_EQ(Action_Queue_Take(), 34);
    EXPECT_EQ(Action_Queue_Take(), 36);
    CFG_Timer_Enabled()->stop();
}

// The quiet time before a changed parameter is sent and the re-enable after the send never run
// out early (a coarse timer may fire up to 5 % before its time).
TEST_F(CfgTest, QuietTimeAndReEnableNeverRunOutEarly)
{
    Settings.Send_Immediately = true;
    QElapsedTimer clock;
    qint64 sent_ns = -1, enabled_ns = -1;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable).WillByDefault([&](int, bool) { sent_ns = clock.nsecsElapsed(); });
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable_All).WillByDefault([&] { enabled_ns = clock.nsecsElapsed(); });
    for (int round = 0; round < 2; ++round) {
        sent_ns = enabled_ns = -1;
        Action_Queue_Clear();
        clock.start();
        CFG_Param_Changed(66);
        ASSERT_TRUE(Wait_Until([&] { return sent_ns >= 0; }, 700ms + Event_Timeout, "parameter send"));
        EXPECT_GE(sent_ns, 700'000'000) << "round " << round << ": sent before the quiet time was over";
        EXPECT_LE(sent_ns, 700'000'000 + 500'000'000) << "round " << round;
        const qint64 sent = sent_ns;
        ASSERT_TRUE(Wait_Until([&] { return enabled_ns >= 0; }, 1000ms + Event_Timeout, "controls enabled again"));
        EXPECT_GE(enabled_ns - sent, 1000'000'000) << "round " << round << ": enabled again before a second had passed";
        EXPECT_LE(enabled_ns - sent, 1000'000'000 + 500'000'000) << "round " << round;
    }
}

TEST_F(CfgTest, InjectorTableChangeGreysNothingAndRequestsItsCode)
{
    Settings.Send_Immediately = true;
    Settings.All_Togetheer = false;
    int greyed = 0;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable_Only).WillByDefault([&greyed](int) { ++greyed; });
    CFG_Param_Changed(13);
    ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count > 0; }, 700ms + Event_Timeout, "request queued"));
    EXPECT_EQ(greyed, 0);
    EXPECT_EQ(Action_Queue_Take(), 13);
}

TEST_F(CfgTest, NothingIsSentWhileTheControlsAreFilledOrSendImmediatelyIsOff)
{
    Settings.Send_Immediately = false;
    CFG_Param_Changed(66);
    Settings.Send_Immediately = true;
    CFG_Transfer.CFG_Controls_Ready = false;
    CFG_Param_Changed(66);
    EXPECT_FALSE(CFG_Timer_Transmit()->isActive());
    // The quick-configuration pop-up sends whatever Send_Immediately says.
    CFG_Transfer.CFG_Controls_Ready = true;
    Settings.Send_Immediately = false;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, CFG_Group_Open).WillByDefault([] { return true; });
    CFG_Param_Changed(66);
    EXPECT_TRUE(CFG_Timer_Transmit()->isActive());
}

TEST_F(CfgTest, ChangeWhileTheMainWindowIsDisabledIsHeld)
{
    Settings.Send_Immediately = true;
    bool enabled = false;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Main_Window_Enabled).WillByDefault([&enabled] { return enabled; });
    CFG_Param_Changed(66);
    EXPECT_FALSE(CFG_Timer_Transmit()->isActive()) << "no send is scheduled";
    enabled = true;
    CFG_Param_Changed(66);
    EXPECT_TRUE(CFG_Timer_Transmit()->isActive());
}
