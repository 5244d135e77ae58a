/*
 * Runs the queue of delayed window actions against fakes and checks which actions ran, in what
 * order and when. A test posts kinds with delays in milliseconds, waits in Run_Queue until nothing
 * is pending, then compares the two lists that the fakes filled. The queue, the settings and the
 * fakes are shared by the whole process, so the fixture clears them on both sides of a test. Lower
 * time bounds lie a few milliseconds under the nominal delay, and upper bounds leave room for a
 * slow machine.
 */
#include "core/settings.h"
#include "core/ui_action.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/qt_print.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Each action records its name and the time it ran, counted from the test's start.
class Deferred_Action : public ::testing::Test
{
protected:
    // The queue is emptied before the fakes are set up, so an action left from an earlier test
    // cannot write into this test's log. The clock starts before anything is posted, so a recorded
    // time includes the whole delay.
    void SetUp() override
    {
        saved_skin = Settings.Skin_On;
        saved_sound = Settings.Sound_ON;
        UI_Action_Clear();
        Window_Fakes_Reset();
        Fakes_Reset();
        clock.start();
        // Builds an action for a given name. The name is kept as a pointer, so it must be a string
        // literal or live as long as the fake.
        auto record = [this](const char *name) {
            return [this, name] {
                log << QLatin1String(name);
                times << clock.elapsed();
            };
        };
        ON_CALL(Window_Fakes().UI_Action_Window, Color_Apply_Main).WillByDefault(record("colours"));
        ON_CALL(Window_Fakes().UI_Action_Window, Main_Fonts_Refresh).WillByDefault(record("fonts"));
        ON_CALL(Window_Fakes().UI_Action_Window, LNG_Apply_Pages).WillByDefault(record("texts"));
        ON_CALL(Fake_Calibration().Calibration_UI_Actions, Dashboard_Show).WillByDefault(record("dashboard"));
        ON_CALL(Fake_Diagnostics().Diagnostics_UI_Actions, OSC_Channel_Pick_Apply).WillByDefault(record("channels"));
        // This one adds to the log but not to the times, so after it the indexes of the two lists
        // no longer match.
        ON_CALL(Window_Fakes().UI_Action_Window, OBD_Labels_Font).WillByDefault([this](int n) { log << QStringLiteral("OBD %1").arg(n); });
        // The fake keeps the state it was last given, so code that reads the state, minimises and
        // restores later sees consistent values.
        ON_CALL(Window_Fakes().UI_Action_Window, Main_Window_State).WillByDefault([this] { return window_state; });
        ON_CALL(Window_Fakes().UI_Action_Window, Main_Window_State_Set).WillByDefault([this](int state) {
            window_state = state;
            log << QStringLiteral("window %1").arg(state);
            times << clock.elapsed();
        });
        ON_CALL(Window_Fakes().UI_Action_Window, Skin_Manager_Active).WillByDefault([this](bool on) { log << (on ? "skin on" : "skin off"); times << clock.elapsed(); });
        ON_CALL(Window_Fakes().UI_Action_Window, Skin_Manager_Skin).WillByDefault([this](const QString &skin) { log << QStringLiteral("skin ") + skin; times << clock.elapsed(); });
        ON_CALL(Window_Fakes().UI_Action_Window, ICO_Minimise_All).WillByDefault([this] { log << QStringLiteral("ICO minimised"); times << clock.elapsed(); });
        ON_CALL(Window_Fakes().UI_Action_Window, ICO_Restore_All).WillByDefault([this] { log << QStringLiteral("ICO restored"); times << clock.elapsed(); });
        ON_CALL(Window_Fakes().UI_Action_Window, Options_Skin_Enable).WillByDefault([this] { log << QStringLiteral("options enabled"); times << clock.elapsed(); });
    }
    // The fakes' actions hold a pointer to this fixture, so the queue and the fakes are reset
    // before the fixture goes away.
    void TearDown() override
    {
        UI_Action_Clear();
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings.Skin_On = saved_skin;
        Settings.Sound_ON = saved_sound;
    }
    // Waits until the queue is empty.
    void Run_Queue()
    {
        // A failure here is recorded but does not end the test, so the checks after Run_Queue
        // still run and show what did happen.
        EXPECT_TRUE(Wait_Until([] { return UI_Action_Count == 0 && !UI_Action_Timer_Active(); }, 3000ms,
                               "empty action queue"));
    }
    QElapsedTimer clock;
    QStringList log;
    QList<qint64> times;
    int window_state = UI_Window_Normal;
    bool saved_skin = false, saved_sound = true;
};

} // namespace

// The delays add up: fonts at 60 ms, colours at 60 + 40 = 100 ms, texts right after. Were they
// counted from the posting, the texts with delay 0 would come first.
TEST_F(Deferred_Action, RunInOrderEachAfterItsOwnDelay)
{
    UI_Action_Post(5, 60);
    UI_Action_Post(4, 40);
    UI_Action_Post(11, 0);
    EXPECT_EQ(UI_Action_Count, 3);
    Run_Queue();
    ASSERT_EQ(log, (QStringList{QStringLiteral("fonts"), QStringLiteral("colours"), QStringLiteral("texts")}));
    EXPECT_GE(times[0], 55);
    EXPECT_GE(times[1], times[0] + 35);   // counted from the end of the previous action
    EXPECT_GE(times[2], times[1]);
    EXPECT_LT(times[2], 400);
    EXPECT_EQ(UI_Action_Count, 0);
}

TEST_F(Deferred_Action, PendingKindIsNotPostedAgainNorRearmed)
{
    UI_Action_Post(5, 150);
    // The second post must come while the first still waits: at 100 ms of 150. The bounds 145 and
    // 240 then tell the first deadline from a new one at 250 ms.
    ASSERT_TRUE(Wait_Until([this] { return clock.elapsed() >= 100; }, Event_Timeout, "100 ms"));
    ASSERT_TRUE(log.isEmpty());
    UI_Action_Post(5, 150);   // nothing happens, not even a re-arm (which would run it at 250 ms)
    EXPECT_EQ(UI_Action_Count, 1);
    Run_Queue();
    ASSERT_EQ(log, QStringList{QStringLiteral("fonts")});
    EXPECT_GE(times[0], 145);
    EXPECT_LT(times[0], 240);
}

// Kind 3 leaves nothing in the log but holds its place for its whole delay, so the colours come at
// 150 + 30 = 180 ms.
TEST_F(Deferred_Action, HoldingKindDelaysTheActionsAfterIt)
{
    UI_Action_Post(3, 150);
    UI_Action_Post(4, 30);
    Run_Queue();
    ASSERT_EQ(log, QStringList{QStringLiteral("colours")});
    EXPECT_GE(times[0], 175);
}

TEST_F(Deferred_Action, EleventhDistinctKindIsDropped)
{
    // Ten of these fit: 13 is the tenth and lands in the last place, and 15 finds the queue full.
    // The delay of a second keeps them waiting during the checks, and TearDown drops them before
    // they are due.
    const int kinds[] = {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15};
    for (int kind : kinds)
        UI_Action_Post(kind, 1000);
    EXPECT_EQ(UI_Action_Count, UI_Action_Max);
    EXPECT_EQ(UI_Action_Kinds[UI_Action_Max - 1], 13);
    for (int i = 0; i < UI_Action_Count; ++i)
        EXPECT_NE(UI_Action_Kinds[size_t(i)], 15);
}

TEST_F(Deferred_Action, ActionPostedWhileAnotherRunsKeepsTheChainInOrder)
{
    // A later ON_CALL takes the place of the one from SetUp. The post from inside the action goes
    // behind the fonts that already wait: colours at 20 ms, fonts at 80, texts at 110.
    ON_CALL(Window_Fakes().UI_Action_Window, Color_Apply_Main).WillByDefault([this] {
        log << QStringLiteral("colours");
        times << clock.elapsed();
        UI_Action_Post(11, 30);
    });
    UI_Action_Post(4, 20);
    UI_Action_Post(5, 60);
    Run_Queue();
    ASSERT_EQ(log, (QStringList{QStringLiteral("colours"), QStringLiteral("fonts"), QStringLiteral("texts")}));
    EXPECT_GE(times[1], times[0] + 55);
    EXPECT_GE(times[2], times[1] + 25);
}

TEST_F(Deferred_Action, CalibrationSettingsCanBePostedAgainWhileTheyRun)
{
    int runs = 0;
    // Kind 10 has left the queue before its action starts; otherwise the post from inside would
    // count as a repeat and be ignored. The counter posts only in the first run, so the chain ends
    // after two.
    ON_CALL(Fake_Calibration().Calibration_UI_Actions, ACB_Settings_Apply).WillByDefault([&] {
        EXPECT_FALSE(UI_Action_Waiting_For(10));
        if (++runs == 1)
            UI_Action_Post(10, 20);
    });
    UI_Action_Post(10, 20);
    EXPECT_TRUE(UI_Action_Waiting_For(10));
    Run_Queue();
    EXPECT_EQ(runs, 2);
}

// Posting kind 1 minimises the window at once, and the rest follows in steps. Starting from
// maximised proves that the earlier state comes back, since a plain return to normal would log
// "window 0".
TEST_F(Deferred_Action, SkinSwitchMinimisesAppliesRestoresThenColours)
{
    Settings.Skin_On = true;
    Settings.Skin_Data = QStringLiteral(" Air ");
    window_state = UI_Window_Maximised;
    UI_Action_Post(1, 20);
    EXPECT_EQ(log, QStringList{QStringLiteral("window 1")});   // minimised at once
    Run_Queue();
    // The two blanks in "skin  Air " are the log's own and the first of the name, which is passed
    // on untrimmed.
    const QStringList expected = {QStringLiteral("window 1"),       QStringLiteral("skin  Air "),
                                  QStringLiteral("skin on"),        QStringLiteral("window 2"),
                                  QStringLiteral("options enabled"), QStringLiteral("ICO restored"),
                                  QStringLiteral("colours")};
    ASSERT_EQ(log, expected);
    EXPECT_GE(times[1], 15);         // kind 2 is applied when kind 1 is due
    EXPECT_GE(times[3], times[1] + 490);   // restored 500 ms later
    EXPECT_GE(times[6], times[3] + 190);   // colours 200 ms after that
    EXPECT_EQ(window_state, UI_Window_Maximised);
}

TEST_F(Deferred_Action, SkinSwitchOffRefreshesTheFonts)
{
    Settings.Skin_On = false;
    UI_Action_Post(2, 20);
    Run_Queue();
    // Kind 2 posted by itself also minimises the window and logs "ICO minimised", which is absent
    // when kind 1 went first. With the skin off, the fonts are refreshed before the window is
    // restored.
    const QStringList expected = {QStringLiteral("window 1"),     QStringLiteral("ICO minimised"),
                                  QStringLiteral("skin off"),     QStringLiteral("fonts"),
                                  QStringLiteral("window 0"),     QStringLiteral("options enabled"),
                                  QStringLiteral("ICO restored"), QStringLiteral("colours")};
    EXPECT_EQ(log, expected);
}

TEST_F(Deferred_Action, NotSavedWarningGoesToTheStatusLineWithItsSound)
{
    QString text;
    int item = 0, sound = 0;
    ON_CALL(Window_Fakes().UI_Action_Window, IND_Add_Message).WillByDefault([&](const QString &t, int i) {
        text = t;
        item = i;
    });
    ON_CALL(Window_Fakes().UI_Action_Window, Sound_Event).WillByDefault([&](int e) { sound = e; });
    Settings.Sound_ON = true;
    UI_Action_Post(12, 0);
    Run_Queue();
    EXPECT_EQ(text, QStringLiteral("Go idling RPM"));
    EXPECT_EQ(item, 58);
    EXPECT_EQ(sound, 7);
    // Set back to 0, so that the 7 of the first run cannot pass for a sound of the second.
    sound = 0;
    Settings.Sound_ON = false;
    UI_Action_Post(12, 0);
    Run_Queue();
    EXPECT_EQ(sound, 0);
}

TEST_F(Deferred_Action, ObdFontUsesTheRowCount)
{
    Settings.OBD_Max_Types = 6;
    UI_Action_Post(8, 0);
    Run_Queue();
    EXPECT_EQ(log, QStringList{QStringLiteral("OBD 6")});
    // TearDown restores only the skin and sound switches, so this setting is put back by hand.
    Settings.OBD_Max_Types = 8;
}
