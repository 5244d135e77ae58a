/*
 * Drives the message logic through its functions and globals, with the window and the other
 * subsystems replaced by mocks that write their calls into one ordered log. A message passes from
 * MSG_Show through a 100 ms wait to Window_Show, and ends by a button, a countdown, a replacement
 * or MSG_Close. The tests compare the log, globals such as MSG_Kind, MSG_Open and Close_Pending,
 * and measured times at these stages. Since that state is global, the fixture resets it before and
 * after each test. The delays are real, so lower time bounds are checked with a clock and waits
 * have a timeout.
 */
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/qt_print.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Records what the message logic asks of the window and of the other subsystems.
class Message : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything below overwrites them, so that TearDown can put the globals back
        // for later tests.
        saved_language = Settings.Language;
        saved_acb = Settings.ACB_Active;
        saved_program = Program_Name;
        // The expected texts in the tests are English literals, so the language must be fixed.
        Settings.Language = QStringLiteral("English");
        Close_Pending = false;
        // Closes a leftover message before the logging handlers are installed, so its hide does
        // not enter this test's log.
        MSG_Close();
        Fakes_Reset();
        Window_Fakes_Reset();
        auto &window = Window_Fakes().Message_Window;
        // MSG_Kind is read when the window is shown, not when the handler is installed, so the
        // entry tells which message really came up.
        ON_CALL(window, Window_Show).WillByDefault([this] { log << QStringLiteral("show %1").arg(int(MSG_Kind)); });
        ON_CALL(window, Window_Hide).WillByDefault([this] { log << QStringLiteral("hide"); });
        ON_CALL(window, Window_Countdown).WillByDefault([this](const QString &text) { countdown << text; });
        ON_CALL(Window_Fakes().Port_Window, Port_Search_Timer_Start).WillByDefault([this] { log << QStringLiteral("Port_Search_Timer_Start"); });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, ACB_Begin).WillByDefault([this] { log << QStringLiteral("ACB_Begin"); });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, ADJ_Begin).WillByDefault([this] { log << QStringLiteral("ADJ_Begin"); });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, ACB_Monitor_Close).WillByDefault([this] { log << QStringLiteral("ACB_Monitor_Close"); });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, CLB_Default_Diagram).WillByDefault([this] { log << QStringLiteral("CLB_Default_Diagram"); });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, TAB_Default).WillByDefault([this] { log << QStringLiteral("TAB_Default"); });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, ADJ_Factors_Reset).WillByDefault([this] { log << QStringLiteral("ADJ_Factors_Reset"); });
        ON_CALL(Fake_Calibration().Calibration_Prompt_Answers, TAB_Color).WillByDefault([this] { log << QStringLiteral("TAB_Color"); });
        ON_CALL(Config_Fakes().Config_Answers, CFG_Reset_Defaults).WillByDefault([this] { log << QStringLiteral("CFG_Reset_Defaults"); });
        // The code is logged too, because the kinds of reset differ in what they transmit, for
        // example 5 for a full reset and 16 for the factors.
        ON_CALL(Config_Fakes().Config_Answers, CFG_Transmit).WillByDefault([this](int code) { log << QStringLiteral("CFG_Transmit(%1)").arg(code); });
        ON_CALL(Service_Fakes().Service_Answers, Loader_Exit).WillByDefault([this] { log << QStringLiteral("Loader_Exit"); });
        ON_CALL(Service_Fakes().Service_Answers, Messenger_History_Clear).WillByDefault([this] { log << QStringLiteral("Messenger_History_Clear"); });
        // This name appears in the expected texts of kinds 2 and 11 and at the end of the restore
        // path.
        Loader_CFG_Name = QStringLiteral("Car 7.cfg");
        // These four answers together make up the text of kind 10: "Firmware", a line break, then
        // "QV4.hex 4.21 2020.01.02".
        ON_CALL(Service_Fakes().Service_Answers, Loader_Prompt).WillByDefault([] { return QStringLiteral("Firmware"); });
        ON_CALL(Service_Fakes().Service_Answers, Loader_File_Name).WillByDefault([] { return QStringLiteral("QV4.hex"); });
        ON_CALL(Service_Fakes().Service_Answers, Loader_File_Version).WillByDefault([] { return QStringLiteral("4.21"); });
        ON_CALL(Service_Fakes().Service_Answers, Loader_File_Date).WillByDefault([] { return QStringLiteral("2020.01.02"); });
        ON_CALL(Service_Fakes().Service_Answers, Loader_Restore_Path_Set).WillByDefault([this](const QString &path) { log << QStringLiteral("restore ") + path; });
    }
    void TearDown() override
    {
        // Closing comes before Close_Pending is cleared below, because closing a message of kind 5
        // or 7 sets that flag. The handlers also capture this fixture, so none of them may run
        // once it is destroyed.
        MSG_Close();
        Fakes_Reset();
        Window_Fakes_Reset();
        Settings.Language = saved_language;
        Settings.ACB_Active = saved_acb;
        Program_Name = saved_program;
        Close_Pending = false;
        Default_Kind = 0;
    }
    // Shows a message and waits until its 100 ms have passed and the window is up.
    void Show(MSG_Kinds kind, const QString &text = QString())
    {
        MSG_Show(kind, text, clRed);
        // A failed ASSERT returns from this helper only; the calling test goes on, and must check
        // MSG_Open itself if it depends on it.
        ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "message shown"));
        // Drops the "show" entry, so that a test sees only what happens after the message is up.
        // Tests that need that entry call MSG_Show directly.
        log.clear();
    }
    // One log for all mocks keeps the order of calls across subsystems. Countdown texts are kept
    // apart so that ticks do not disturb comparisons of the log.
    QStringList log, countdown;
    QString saved_language, saved_program;
    bool saved_acb = false;
};

} // namespace

// The rejected numbers are 0, the gap at 15 and values above 17; a kind is cast from a plain int,
// so such values can reach the lookup.
TEST_F(Message, KindsWithoutAFormCloseAtOnce)
{
    // What each kind shows is checked on the message window itself.
    MSG_Kind_Form form;
    for (int kind : {1, 9, 14, 17})
        EXPECT_TRUE(MSG_Kind_Form_Of(MSG_Kinds(kind), form)) << kind;
    for (int kind : {0, 15, 18, 255})
        EXPECT_FALSE(MSG_Kind_Form_Of(MSG_Kinds(kind), form)) << kind;
}

// Calls MSG_Text_Fill directly on the globals it reads, MSG_Kind and MSG_Text, so no window or
// delay is involved.
TEST_F(Message, KindsComposeTheirTexts)
{
    Program_Name = QStringLiteral("ORVIX 5");
    // The text column goes into MSG_Text and shown is the composed result. Kind 3 treats its text
    // as a key: "Error_ID" becomes "Configuration is changed", while an unknown key is shown as it
    // stands and an empty one stays empty. Kind 4 appends its text as the version, and kinds 1, 6
    // and 17 pass theirs through.
    const struct {
        int kind;
        const char *text;
        const char *shown;
    } cases[] = {
        {1, "Error In Script", "Error In Script"},
        {2, "", "Configuration data is saved to a file\n\r \"Car 7.cfg\", \"Temp.cfg\""},
        {3, "Error_ID", "Configuration is changed"},
        {3, "No_Such_Key", "No_Such_Key"},
        {3, "", ""},
        {4, "4.30", "Recommended to change the firmware (software in the unit) to the newer 4.30"},
        {5, "", "To work with this device you need to install a new version of the program"},
        {6, "plain", "plain"},
        {7, "", "This unit is not compatible with the software\n\r<< ORVIX 5 >>"},
        {9, "", "Are you sure"},
        {10, "", "Firmware\n\rQV4.hex 4.21 2020.01.02"},
        {11, "", "Configuration restored\n\r \"Car 7.cfg\""},
        {12, "", "Premature exit from the process of updating the firmware can lead to inadequate functioning of the "
                 "device. Abort the process ?"},
        {13, "", "Are you sure"},
        {14, "", "It closes the program ..."},
        {16, "", "Analyzing and verifying connection ports"},
        {17, "COM3 Bluetooth", "COM3 Bluetooth"},
    };
    for (const auto &c : cases) {
        MSG_Kind = MSG_Kinds(c.kind);
        MSG_Text = QString::fromUtf8(c.text);
        EXPECT_EQ(MSG_Text_Fill(), QString::fromUtf8(c.shown)) << c.kind;
    }
    // The globals were set by hand and not by MSG_Show, so they are cleared by hand as well.
    MSG_Kind = MSG_Kinds::None;
    MSG_Text.clear();
}

TEST_F(Message, ShowsAfterItsHundredMillisecondsAndOnlyTheLastOfTwo)
{
    QElapsedTimer clock;
    clock.start();
    // Nothing is shown inside the call itself: the message is pending and the window still closed
    // when MSG_Show returns.
    MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_ID"), clRed);
    EXPECT_TRUE(MSG_Pending());
    EXPECT_FALSE(MSG_Open);
    ASSERT_TRUE(Wait_Until([&clock] { return clock.elapsed() >= 40; }, Event_Timeout, "40 ms"));
    ASSERT_FALSE(MSG_Open) << "shown before its 100 ms";
    // Restarted before the second call, so the measured time cannot come out shorter than the real
    // delay. Had the first call's delay run on, the window would come up about 60 ms from here and
    // fail the 100 ms check.
    clock.restart();
    MSG_Show(MSG_Kinds::Text, QStringLiteral("second"), clBlue);
    ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "message shown"));
    EXPECT_GE(clock.elapsed(), 100) << "100 ms count from the second call";
    // A single entry proves that the first message never reached the window.
    EXPECT_EQ(log, QStringList{QStringLiteral("show 1")});
    EXPECT_EQ(MSG_Text, QStringLiteral("second"));
    EXPECT_EQ(MSG_Colour, clBlue);
    EXPECT_EQ(MSG_Texts.Yes, QStringLiteral("Yes"));
    EXPECT_EQ(MSG_Texts.Caption, QStringLiteral("Message"));
}

TEST_F(Message, KindsFiveAndSevenAskToCloseTheProgramWhenTheyClose)
{
    for (int kind : {5, 7}) {
        // Cleared for each kind, otherwise the flag set by kind 5 would hide a failure of kind 7.
        Close_Pending = false;
        Show(MSG_Kinds(kind));
        MSG_Show(MSG_Kinds::Text, QStringLiteral("next"), clRed);   // replaced: still counts as closed
        EXPECT_TRUE(Close_Pending) << kind;
        // Also drops the "next" message, which is still waiting for its 100 ms, before the
        // following round.
        MSG_Close();
    }
    Close_Pending = false;
    // The counter-case: closing an ordinary message must leave the program running.
    Show(MSG_Kinds::Key_Text, QStringLiteral("Error_ID"));
    MSG_Close();
    EXPECT_FALSE(Close_Pending);
    Show(MSG_Kinds::Version_Error);
    MSG_Close();   // the title-bar button
    EXPECT_TRUE(Close_Pending);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::None);
    EXPECT_TRUE(MSG_Text.isEmpty());
}

TEST_F(Message, ButtonClosesTheWindowTwoHundredMillisecondsLater)
{
    Show(MSG_Kinds::Key_Text, QStringLiteral("Error_ID"));
    // Repeats the check made in Show, whose ASSERT cannot stop this test; without an open window
    // the wait below would succeed at once.
    ASSERT_TRUE(MSG_Open);
    QElapsedTimer clock;
    // Started before the click, so the 200 ms bound holds however late the close is noticed.
    clock.start();
    MSG_Button_Click(MSG_Button_OK);
    EXPECT_TRUE(MSG_Open);
    ASSERT_TRUE(Wait_Until([] { return !MSG_Open; }, Event_Timeout, "window closed"));
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_EQ(log, QStringList{QStringLiteral("hide")});
    EXPECT_EQ(MSG_Timer_Interval(), 200);   // stays 200 ms for later countdowns
}

// Checks which subsystem calls each button makes, and in which order, for the kinds that ask
// something.
TEST_F(Message, ButtonActionsByKind)
{
    // For kind 9, default_kind picks what is reset: 0 takes all parts and ends with one
    // CFG_Transmit(5), while 1 to 4 take one part each. For kind 8, acb_active decides whether OK
    // begins ACB or ADJ. An empty list means that the button only closes the message.
    const struct {
        int kind;
        int default_kind;
        bool acb_active;
        int button;
        QStringList actions;
    } cases[] = {
        {9, 0, false, MSG_Button_Yes,
         {"CFG_Reset_Defaults", "CLB_Default_Diagram", "TAB_Default", "ADJ_Factors_Reset", "CFG_Transmit(5)"}},
        {9, 1, false, MSG_Button_Yes, {"CFG_Reset_Defaults"}},
        {9, 2, false, MSG_Button_Yes, {"TAB_Default", "CFG_Transmit(18)", "TAB_Color"}},
        {9, 3, false, MSG_Button_Yes, {"CLB_Default_Diagram"}},
        {9, 4, false, MSG_Button_Yes, {"ADJ_Factors_Reset", "CFG_Transmit(16)"}},
        {9, 1, false, MSG_Button_No, {}},
        {8, 0, true, MSG_Button_OK, {"ACB_Begin"}},
        {8, 0, false, MSG_Button_OK, {"ADJ_Begin"}},
        {8, 0, true, MSG_Button_Cancel, {"ACB_Monitor_Close"}},
        {12, 0, false, MSG_Button_Yes, {"Loader_Exit"}},
        {12, 0, false, MSG_Button_No, {}},
        {13, 0, false, MSG_Button_Yes, {"Messenger_History_Clear"}},
        {13, 0, false, MSG_Button_No, {}},
        {4, 0, false, MSG_Button_Yes, {}},
        {4, 0, false, MSG_Button_No, {}},
        {3, 0, false, MSG_Button_OK, {}},
    };
    for (const auto &c : cases) {
        Show(MSG_Kinds(c.kind), QStringLiteral("x"));
        // Both values are set once the message is up, because it is the click that acts on them.
        Default_Kind = std::uint8_t(c.default_kind);
        Settings.ACB_Active = c.acb_active;
        MSG_Button_Click(c.button);
        // Compared right after the click: the actions run inside MSG_Button_Click, while the hide
        // comes 200 ms later and is not yet in the log.
        EXPECT_EQ(log, c.actions) << c.kind << " " << c.default_kind << " " << c.button;
        // Ends the message without waiting for the delayed close. The hide this may log is cleared
        // by the next Show.
        MSG_Close();
    }
}

TEST_F(Message, UnknownKindsCloseAtOnce)
{
    for (int kind : {0, 15, 18}) {
        MSG_Show(MSG_Kinds(kind), QStringLiteral("x"), clRed);
        ASSERT_TRUE(Wait_Until([] { return MSG_Kind == MSG_Kinds::None; }, Event_Timeout, "message closed")) << kind;
        EXPECT_FALSE(MSG_Open) << kind;
        EXPECT_EQ(MSG_Kind, MSG_Kinds::None) << kind;
        // An empty log means the window was neither shown nor hidden.
        EXPECT_TRUE(log.isEmpty()) << kind;
    }
}

TEST_F(Message, BluetoothCheckStartsThePortSearchAndStays)
{
    // Called directly and not through Show, which would clear the entries compared below.
    MSG_Show(MSG_Kinds::Bluetooth_Check, QString(), clBlue);
    ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "message shown"));
    // The window must be up before the port search starts.
    EXPECT_EQ(log, (QStringList{QStringLiteral("show 16"), QStringLiteral("Port_Search_Timer_Start")}));
    // No button, no countdown: stays until replaced, longer than a countdown tick or a close.
    EXPECT_TRUE(Holds_For([] { return MSG_Open; }, 300ms, "message open"));
}

TEST_F(Message, LoaderPromptKeepsTheRestorePath)
{
    // Joined with the loader's file name, this gives "/data/Config/Car 7.cfg".
    Config_Dir = QStringLiteral("/data/Config");
    MSG_Show(MSG_Kinds::Loader_Prompt, QString(), clBlue);
    ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "message shown"));
    // The restore path is handed over before the window appears, so it is already set when the
    // user can answer.
    EXPECT_EQ(log, (QStringList{QStringLiteral("restore /data/Config/Car 7.cfg"), QStringLiteral("show 10")}));
}

// The handler set here takes precedence over the fixture's, since gmock uses the latest matching
// ON_CALL.
TEST_F(Message, ActionThatShowsAMessageKeepsIt)
{
    // A Yes whose action puts up a message of its own: only the asking message closes.
    ON_CALL(Config_Fakes().Config_Answers, CFG_Reset_Defaults).WillByDefault([] { MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_Data_Transmitt"), clRed); });
    Show(MSG_Kinds::Restore_Defaults);
    // Kind 1 calls CFG_Reset_Defaults alone, the action that puts up the new message.
    Default_Kind = 1;
    MSG_Button_Click(MSG_Button_Yes);
    // The new message shows (100 ms); the asking window's close (200 ms) comes to pass meanwhile.
    ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "new message shown"));
    // The hold runs from about 100 to 400 ms after the click, so the old window's close, due at
    // 200 ms, falls within it.
    EXPECT_TRUE(Holds_For([] { return MSG_Open && MSG_Kind == MSG_Kinds::Key_Text; }, 300ms, "new message open"));
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Key_Text);
}

TEST_F(Message, CountdownRunsThreeSecondsThenCloses)
{
    MSG_Show(MSG_Kinds::Text_Auto_Close, QStringLiteral("Saved"), clGreen);
    ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "message shown"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Wait_Until([] { return !MSG_Open; }, 3000ms + Event_Timeout, "countdown end"));
    // The clock starts only once the open window has been noticed, when part of the countdown may
    // have passed; hence 2900 and not 3000.
    EXPECT_GE(clock.elapsed(), 2900);
    // The tick length is asked for because it depends on earlier messages: a button click leaves
    // it at 200 ms. With 200 there are 3000 / 200 = 15 texts, from "2.8" down to "0.0", as the
    // first one comes after a full tick.
    const int interval = MSG_Timer_Interval();
    ASSERT_EQ(countdown.size(), 3000 / interval);
    EXPECT_EQ(countdown.last(), QStringLiteral("The window will close after 0.0 sec"));
    EXPECT_EQ(countdown.first(),
              QStringLiteral("The window will close after %1 sec").arg((3000 - interval) / 1000.0, 0, 'f', 1));
}

// Asking whether a message waits must not put it off: it still shows after its 100 ms.
TEST_F(Message, AskingWhetherAMessageIsPendingDoesNotDelayIt)
{
    MSG_Show(MSG_Kinds::Closing, QString(), clRed);
    EXPECT_TRUE(Wait_Until(
        [] {
            // Asked on every poll with the answer unused. If asking restarted the delay, the polls
            // would keep putting the message off until the wait timed out.
            MSG_Pending();
            return MSG_Open;
        },
        Event_Timeout, "message shown while it is asked about"));
    EXPECT_EQ(log, QStringList{QStringLiteral("show 14")});
}
