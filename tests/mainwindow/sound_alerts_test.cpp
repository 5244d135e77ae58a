// Sound alerts: limits with hysteresis, held events, the queue with its quiet time and spacing,
// the master switch, the welcome, the lambda watch, the sound files and the settings keys.

#include "core/prm_file.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/main_window_implementation_class.h"
#include "support/settings_file_scope.h"
#include "sound_test_scope.h"


namespace {

using Sound_Alerts = Sound_Test;

// Turns event numbers into the names the player records. Order and repeats are kept, so {9, 9}
// means that the same sound was heard twice.
QStringList Names(std::initializer_list<int> events)
{
    QStringList names;
    for (int e : events)
        names << Sound_Event_Name(e);
    return names;
}

TEST_F(Sound_Alerts, EventNamesAreTheFileStems)
{
    EXPECT_EQ(Sound_Event_Name(0), QStringLiteral("Welcome"));
    EXPECT_EQ(Sound_Event_Name(1), QStringLiteral("New_Year"));
    EXPECT_EQ(Sound_Event_Name(6), QStringLiteral("DIC_made"));
    EXPECT_EQ(Sound_Event_Name(7), QStringLiteral("NotSave_Data"));
    EXPECT_EQ(Sound_Event_Name(17), QStringLiteral("Err_Leakage_Gas"));
    EXPECT_EQ(Sound_Event_Name(23), QStringLiteral("Blow_Off_Gas"));
    // Valid events run from 0 to 23. A number on either side gives an empty name instead of
    // reading outside the table.
    EXPECT_TRUE(Sound_Event_Name(24).isEmpty());
    EXPECT_TRUE(Sound_Event_Name(-1).isEmpty());
}

// The gap between the raising limit and the release value stops a pressure that hovers around 70
// from sounding again and again.
TEST_F(Sound_Alerts, LowDifferentialPressureSoundsOnceAndIsReleasedOnlyAbove80_5)
{
    Connected_And_Quiet_Time_Over();
    Live.Live_Work_Mode = 4;
    ASSERT_EQ(Sound.Sound_Param[9], 70);

    // 71 is just above the limit and stays silent; 70 itself raises the event, so this limit is
    // inclusive.
    Live.Live_Press_Diff = 71;
    Sound_Event(9);
    EXPECT_TRUE(player.Played.isEmpty());

    Live.Live_Press_Diff = 70;
    Sound_Event(9);
    EXPECT_EQ(player.Played, Names({9}));
    EXPECT_TRUE(Sound.Sound_Raised[9]);
    // The event that sounds stays at the head of the queue until this tick. Without it the second
    // alarm at the end of the test would find the queue occupied and could not play at once.
    Timer_SoundTimer(); // its 10 s are over: the queue is empty again

    // Held until the pressure rises above 70 x 1.15 = 80.5.
    for (int p : {70, 60, 75, 80}) {
        Live.Live_Press_Diff = p;
        Sound_Event(9);
        EXPECT_TRUE(Sound.Sound_Raised[9]) << p;
    }
    // Out of gas mode the event is neither raised nor released.
    Live.Live_Work_Mode = 1;
    // 90 is well above the release value of 80.5, so the event staying raised can be due to the
    // mode alone.
    Live.Live_Press_Diff = 90;
    Sound_Event(9);
    EXPECT_TRUE(Sound.Sound_Raised[9]);
    Live.Live_Work_Mode = 4;
    Live.Live_Press_Diff = 81;
    Sound_Event(9);
    EXPECT_FALSE(Sound.Sound_Raised[9]);
    // Releasing makes no sound; it just arms the event again, which the next drop to 70 proves.
    EXPECT_EQ(player.Played, Names({9}));

    Live.Live_Press_Diff = 70;
    Sound_Event(9);
    EXPECT_EQ(player.Played, Names({9, 9}));
}

TEST_F(Sound_Alerts, LowDifferentialPressureOutsideGasModeStaysSilent)
{
    Connected_And_Quiet_Time_Over();
    Live.Live_Press_Diff = 10;
    // 10 is far below the limit of 70, so in gas mode it would raise the event. Outside it the
    // event must not even reach the queue, or it would be heard later.
    for (int mode : {0, 1, 2}) {
        Live.Live_Work_Mode = std::uint8_t(mode);
        Sound_Event(9);
    }
    EXPECT_FALSE(Sound.Sound_Raised[9]);
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty());
}

TEST_F(Sound_Alerts, HighDifferentialPressureIsReleasedOnlyBelow173_9)
{
    Connected_And_Quiet_Time_Over();
    Live.Live_Work_Mode = 4;
    ASSERT_EQ(Sound.Sound_Param[10], 200);
    // The upper limit is exclusive: 200 is still accepted and 201 raises the event. Event 9
    // differs here, as it is raised at its limit.
    Live.Live_Press_Diff = 200;
    Sound_Event(10);
    EXPECT_FALSE(Sound.Sound_Raised[10]);
    Live.Live_Press_Diff = 201;
    Sound_Event(10);
    EXPECT_TRUE(Sound.Sound_Raised[10]);
    // Both values are back under the limit but not under 173.9, so the event is held.
    for (int p : {190, 174}) {
        Live.Live_Press_Diff = p;
        Sound_Event(10);
        EXPECT_TRUE(Sound.Sound_Raised[10]) << p;
    }
    Live.Live_Press_Diff = 173; // below 200 / 1.15 = 173.9
    Sound_Event(10);
    EXPECT_FALSE(Sound.Sound_Raised[10]);
    EXPECT_EQ(player.Played, Names({10}));
}

// A case walks one event through four values: at the limit, below it, at the release value and
// just past it. For a limit of 400 the release value is 400 x 1.15 = 460, so 460 still holds and
// 461 releases.
TEST_F(Sound_Alerts, LowTemperaturesRaiseBelowTheLimitAndReleaseFifteenPercentAbove)
{
    struct Case
    {
        int event;
        std::int32_t limit;
        std::int32_t raises;  // below the limit
        std::int32_t holds;   // still at or below the release value
        std::int32_t releases;
    };
    // Limits in tenths of a degree. A limit below zero is released 15 % of its size above it
    // (-100: above -85), so that the hysteresis keeps its direction.
    const Case cases[] = {
        {11, 400, 399, 460, 461},
        {12, 100, 99, 115, 116},
        {12, -100, -101, -85, -84},
        {12, 0, -1, 0, 1},
    };
    for (const Case &c : cases) {
        // Event 12 is used by several cases, so a raised flag left over from one must not decide
        // the next.
        Sound_Release_All();
        Sound.Sound_Param[std::size_t(c.event)] = c.limit;
        // Event 11 watches temperature 1 and event 12 temperature 2. The reference makes the
        // assignments below go straight into the live record.
        std::int32_t &value = Live.Live_Temp[c.event == 11 ? 1 : 2];
        value = c.limit;
        Sound_Event(c.event);
        // Being at the limit is not yet too cold; these events need a value strictly below it.
        EXPECT_FALSE(Sound.Sound_Raised[std::size_t(c.event)]) << c.event << " at the limit " << c.limit;
        value = c.raises;
        Sound_Event(c.event);
        EXPECT_TRUE(Sound.Sound_Raised[std::size_t(c.event)]) << c.event << " " << c.raises;
        value = c.holds;
        Sound_Event(c.event);
        EXPECT_TRUE(Sound.Sound_Raised[std::size_t(c.event)]) << c.event << " " << c.holds;
        value = c.releases;
        Sound_Event(c.event);
        EXPECT_FALSE(Sound.Sound_Raised[std::size_t(c.event)]) << c.event << " " << c.releases;
    }
}

TEST_F(Sound_Alerts, HeldEventsAndTheirRelease)
{
    // 13 is released by the next call: a double injection reported on every reply sounds on
    // every second one.
    Sound_Event(13);
    EXPECT_TRUE(Sound.Sound_Raised[13]);
    Sound_Event(13);
    EXPECT_FALSE(Sound.Sound_Raised[13]);

    // 14..16 stay raised.
    for (int e : {14, 15, 16}) {
        // The second call must leave the event raised. This is the difference from 13, which the
        // second call releases.
        Sound_Event(e);
        Sound_Event(e);
        EXPECT_TRUE(Sound.Sound_Raised[std::size_t(e)]) << e;
    }
    // The end of the short-pulse warning releases 14, only with the master switch on.
    Settings.Sound_ON = false;
    // With the master switch off the release is ignored and 14 stays raised, so the same call has
    // to be repeated once the switch is on.
    Sound_Release_Event(14);
    EXPECT_TRUE(Sound.Sound_Raised[14]);
    Settings.Sound_ON = true;
    Sound_Release_Event(14);
    EXPECT_FALSE(Sound.Sound_Raised[14]);

    // One-shot events are queued, not held; a switched-off event does nothing.
    Sound_Event(2);
    EXPECT_FALSE(Sound.Sound_Raised[2]);
    // Neither the switched-off 3 nor the welcome, 0, shows up in the queue checked below.
    Sound.Sound_Enabled[3] = false;
    Sound_Event(3);
    Sound_Event(0);
    // 13 was reported twice but is queued once, because its second call only released it. No quiet
    // time has ended, so nothing has left the queue and the order is that of the first reports.
    EXPECT_EQ(Sound.Sound_Pending, (QList<int>{13, 14, 15, 16, 2}));
}

TEST_F(Sound_Alerts, QueuedSoundsWaitForTheQuietTimeThenPlayTenSecondsApartEachOnce)
{
    Link_Connected = true;
    // While this timer runs, events are collected but not played, even though the link is already
    // connected.
    Sound_Quiet_Timer_Set(true); // the controller has just connected
    ASSERT_TRUE(quiet.isActive());
    EXPECT_EQ(quiet.interval(), 10000);

    Sound_Event(2);
    Sound_Event(3);
    // A waiting event is not added again and keeps its place, so 2 stays ahead of 3.
    Sound_Event(2); // already waiting
    Sound_Event(17);
    EXPECT_TRUE(player.Played.isEmpty());
    EXPECT_EQ(Sound.Sound_Pending, (QList<int>{2, 3, 17}));
    EXPECT_FALSE(Sound_Timer()->isActive());

    // The end of the quiet time starts the oldest entry and with it the spacing timer, which then
    // drives the rest of the queue.
    Sound_Quiet_Timer_Tick();
    EXPECT_FALSE(quiet.isActive());
    EXPECT_EQ(player.Played, Names({2}));
    ASSERT_TRUE(Sound_Timer()->isActive());
    EXPECT_EQ(Sound_Timer()->interval(), 10000);

    // A new event while one plays waits for its turn.
    Sound_Event(4);
    EXPECT_EQ(player.Played, Names({2}));

    // A tick removes the entry that has sounded and plays the one behind it.
    Timer_SoundTimer();
    EXPECT_EQ(player.Played, Names({2, 3}));
    EXPECT_TRUE(Sound_Timer()->isActive());
    Timer_SoundTimer();
    Timer_SoundTimer();
    EXPECT_EQ(player.Played, Names({2, 3, 17, 4}));
    // The last sound has its ten seconds too. The timer keeps running after 4 has started, and the
    // following tick empties the queue and stops it.
    EXPECT_TRUE(Sound_Timer()->isActive());
    Timer_SoundTimer();
    EXPECT_FALSE(Sound_Timer()->isActive());
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty());
    EXPECT_EQ(player.Played, Names({2, 3, 17, 4}));

    // The link stops the quiet time when the controller goes.
    Sound_Quiet_Timer_Set(true);
    Sound_Quiet_Timer_Set(false);
    EXPECT_FALSE(quiet.isActive());
}

TEST_F(Sound_Alerts, WithoutAControllerSoundsWaitInTheQueue)
{
    Sound_Event(5);
    Sound_Event(6);
    EXPECT_TRUE(player.Played.isEmpty());
    EXPECT_FALSE(Sound_Timer()->isActive());
    EXPECT_EQ(Sound.Sound_Pending, (QList<int>{5, 6}));

    // The quiet time after connecting ends: the oldest plays.
    Link_Connected = true;
    Sound_Quiet_Timer_Tick();
    EXPECT_EQ(player.Played, Names({5}));
    // A second end of a quiet time while a sound is being spaced does not play it twice.
    Sound_Quiet_Timer_Tick();
    EXPECT_EQ(player.Played, Names({5}));
}

TEST_F(Sound_Alerts, TheQueueHoldsEveryEventOnce)
{
    Connected_And_Quiet_Time_Over();
    // The second round offers the same numbers again and must change neither the size nor the
    // order. Event 0 is accepted here, while Sound_Event() does not queue it.
    for (int round = 0; round < 2; ++round)
        for (int e = 0; e < Sound_Event_Count; ++e)
            Sound_Queue(e);
    // The first event begins to sound at once but still counts, since it leaves the queue with the
    // next tick and no tick happens here.
    ASSERT_EQ(Sound.Sound_Pending.size(), Sound_Event_Count);
    for (int e = 0; e < Sound_Event_Count; ++e)
        EXPECT_EQ(Sound.Sound_Pending.at(e), e);
    // A space stands before each number, the first included, so the number of spaces equals the
    // number of entries.
    EXPECT_EQ(Sound_Pending_Text().count(QLatin1Char(' ')), Sound_Event_Count);
    EXPECT_TRUE(Sound_Pending_Text().startsWith(QStringLiteral(" 0 1 2 ")));
    EXPECT_TRUE(Sound_Pending_Text().endsWith(QStringLiteral(" 22 23")));
}

TEST_F(Sound_Alerts, TheQueueTextFollowsEveryChange)
{
    QStringList texts;
    // The connection ends with this object. It is declared after the list, so it is destroyed
    // first and the notifier cannot call the lambda once the list it refers to is gone.
    QObject context;
    QObject::connect(&Sound_Notifier(), &Sound_Signals::Pending_Changed, &context,
                     [&texts](const QString &text) { texts << text; });
    // There is no controller, so no entry is played or removed in between and the texts come from
    // these calls alone.
    Sound_Event(19);
    Sound_Event(20);
    Sound_Cancel_Event(19);
    Sound_Cancel_Event(18); // not queued: no change
    EXPECT_EQ(texts, (QStringList{QStringLiteral(" 19"), QStringLiteral(" 19 20"), QStringLiteral(" 20")}));
    // Clearing has to report as well, otherwise a display fed by this signal would go on showing
    // the last entries.
    Sound_Queue_Clear();
    EXPECT_EQ(texts.last(), QString());
}

// A tick normally drops the head as already heard. After the sounding event has been cancelled the
// head is one that nobody has heard, so the tick must play it instead of dropping it.
TEST_F(Sound_Alerts, CancellingTheSoundingEventLeavesTheNextItsTurn)
{
    Connected_And_Quiet_Time_Over();
    Sound_Event(19);
    Sound_Event(20);
    Sound_Event(21);
    EXPECT_EQ(player.Played, Names({19}));
    // The vaporizer temperature sensor is fine again: 19 leaves the queue; 20 was never heard
    // and sounds at the next tick.
    Sound_Cancel_Event(19);
    // The sounding 19 was still in the queue and is taken out, but 20 does not start early: the
    // spacing of ten seconds is kept.
    EXPECT_EQ(Sound.Sound_Pending, (QList<int>{20, 21}));
    Timer_SoundTimer();
    EXPECT_EQ(player.Played, Names({19, 20}));
    // A later entry just leaves.
    Sound_Cancel_Event(21);
    Timer_SoundTimer();
    EXPECT_EQ(player.Played, Names({19, 20}));
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty());
}

TEST_F(Sound_Alerts, TheFaultResetReleasesTheFaultEvents)
{
    Sound.Sound_Raised.fill(true);
    Sound_Fault_Reset();
    // Events 17 to 22 are released; those on both sides keep their raised flag, so the reset does
    // not make other warnings sound again.
    for (int e = 0; e < Sound_Event_Count; ++e)
        EXPECT_EQ(Sound.Sound_Raised[std::size_t(e)], e < 17 || e > 22) << e;
}

TEST_F(Sound_Alerts, WithTheMasterSwitchOffNothingPlaysThoughEventsQueue)
{
    Connected_And_Quiet_Time_Over();
    Settings.Sound_ON = false;
    // The master switch is tested when a sound is to be played, not when an event is queued, so
    // both entries appear below.
    Sound_Event(2);
    Sound_Event(7);
    EXPECT_EQ(Sound.Sound_Pending, (QList<int>{2, 7}));
    Timer_SoundTimer();
    Timer_SoundTimer();
    // A direct request is refused too, and the return value tells the caller that nothing was
    // played.
    EXPECT_FALSE(Sound_Play(3));
    EXPECT_TRUE(player.Played.isEmpty());
    // The quiet time ends without starting anything.
    Sound_Event(4);
    Sound_Quiet_Timer_Tick();
    EXPECT_TRUE(player.Played.isEmpty());
}

TEST_F(Sound_Alerts, TheMasterSwitchEmptiesTheQueueAndReleasesEveryEvent)
{
    // Without a controller both events wait in the queue, and 14 is also held, so the switch has
    // both kinds of state to clear.
    Sound_Event(14);
    Sound_Event(2);
    Sound_Master_Set(false);
    EXPECT_FALSE(Settings.Sound_ON);
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty());
    EXPECT_FALSE(Sound.Sound_Raised[14]);
    // A sound that is already running is stopped as well, not just those still waiting.
    EXPECT_EQ(player.Stops, 1);
    Sound_Master_Set(true);
    EXPECT_TRUE(Settings.Sound_ON);
}

// The two greetings bypass the queue and its quiet time. Their own switches still decide whether
// they play and whether their raised flag is set.
TEST_F(Sound_Alerts, WelcomeAndNewYearFollowTheirSwitches)
{
    Sound.Sound_Enabled[0] = false;
    // The return value says whether a greeting was started; with the switch off the raised flag
    // stays clear too.
    EXPECT_FALSE(Sound_Welcome()); // no greeting armed
    EXPECT_FALSE(Sound.Sound_Raised[0]);
    EXPECT_TRUE(player.Played.isEmpty());
    Sound.Sound_Enabled[1] = false;
    Sound_New_Year();
    EXPECT_TRUE(player.Played.isEmpty());
    EXPECT_FALSE(Sound.Sound_Raised[1]);

    Sound.Sound_Enabled[0] = Sound.Sound_Enabled[1] = true;
    EXPECT_TRUE(Sound_Welcome());
    EXPECT_TRUE(Sound.Sound_Raised[0]);
    Sound_New_Year();
    EXPECT_TRUE(Sound.Sound_Raised[1]);
    EXPECT_EQ(player.Played, Names({0, 1}));
    // Neither waits in the queue: they play at once, connected or not.
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty());
}

TEST_F(Sound_Alerts, DefaultsFollowTheGasKind)
{
    struct Case
    {
        bool lpg;
        std::int32_t low, high;
    };
    // The gas kind decides the two differential pressure limits: 70 and 200 for LPG, 100 and 300
    // for CNG. The other limits checked below are the same for both.
    for (const Case &c : {Case{true, 70, 200}, Case{false, 100, 300}}) {
        Config_Object.LPG_on = c.lpg;
        // Limits, switches and raised flags are set to states that differ from the expected ones,
        // so a field the reset leaves alone would fail. The loop repeats this for the second gas
        // kind, because the first pass has left good defaults behind.
        Sound.Sound_Param.fill(5);
        Sound.Sound_Enabled.fill(false);
        Sound.Sound_Raised.fill(true);
        Settings.Sound_ON = false;
        Sound_Defaults();
        EXPECT_EQ(Sound.Sound_Param[9], c.low);
        EXPECT_EQ(Sound.Sound_Param[10], c.high);
        EXPECT_EQ(Sound.Sound_Param[11], 400);
        EXPECT_EQ(Sound.Sound_Param[12], 100);
        EXPECT_EQ(Sound.Sound_Param[15], 10);
        EXPECT_EQ(Sound.Sound_Param[16], 10);
        EXPECT_TRUE(Settings.Sound_ON);
        for (int e = 0; e < Sound_Event_Count; ++e) {
            // Event 8 is the one that starts switched off.
            EXPECT_EQ(Sound.Sound_Enabled[std::size_t(e)], e != 8) << e;
            EXPECT_FALSE(Sound.Sound_Raised[std::size_t(e)]) << e;
        }
    }
}

// A fresh configuration does not yet say which gas is used. If it were taken for CNG, 70 and 200
// would turn into 100 and 300.
TEST_F(Sound_Alerts, BeforeTheConfigurationIsMadeTheLimitsKeepTheirValues)
{
    Config_Object = Config_Class{};
    Sound.Sound_Param[9] = 70;
    Sound.Sound_Param[10] = 200;
    Sound_Defaults();
    EXPECT_EQ(Sound.Sound_Param[9], 70);
    EXPECT_EQ(Sound.Sound_Param[10], 200);
}

TEST_F(Sound_Alerts, SettingsKeysAreWrittenInEventOrderAndReadBack)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    Settings_File_Scope scope(path);
    const QStringList keys = Sound_Keys();
    // One master switch and two keys for each of the 24 events make 49. Event e has its switch at
    // index 1 + 2e and its limit at 2 + 2e, so event 9 is found at 19 and 20.
    ASSERT_EQ(keys.size(), 1 + 2 * Sound_Event_Count);
    EXPECT_EQ(keys.at(0), QStringLiteral("Sound_ON"));
    EXPECT_EQ(keys.at(1), QStringLiteral("Sound_Welcome"));
    EXPECT_EQ(keys.at(2), QStringLiteral("Sound_Welcome_AP"));
    EXPECT_EQ(keys.at(19), QStringLiteral("Sound_Low_DiffPress"));
    EXPECT_EQ(keys.at(20), QStringLiteral("Sound_Low_DiffPress_AP"));
    EXPECT_EQ(keys.last(), QStringLiteral("Sound_Blow_Off_Gas_AP"));
    // The names are put together from the event names, so a long event name could push a key past
    // the length the store allows.
    for (const QString &key : keys)
        EXPECT_LE(key.size(), PRM_Key_Max_Length) << key.toStdString();

    Settings.Sound_ON = false;
    // The chosen values differ from the defaults, which have event 3 on, event 8 off and the
    // limits 70, 100 and 10. The negative limit also checks that the sign is kept.
    Sound.Sound_Enabled[3] = false;
    Sound.Sound_Enabled[8] = true;
    Sound.Sound_Param[9] = 85;
    Sound.Sound_Param[12] = -150;
    Sound.Sound_Param[16] = 42;
    PRM_Load_Or_New(path); // a new, empty store
    Window_Settings_Instance().Sound_Save();
    ASSERT_EQ(PRM_Keys.size(), keys.size());
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(PRM_Keys.at(i).toUpper(), keys.at(i).toUpper()) << i;
    EXPECT_EQ(PRM_Values.at(0), QStringLiteral("False"));
    EXPECT_EQ(PRM_Values.at(1), QStringLiteral("True"));
    // Keys and values share their index, so 20 is the limit of event 9.
    EXPECT_EQ(PRM_Values.at(20), QStringLiteral("85"));
    ASSERT_TRUE(PRM_Save(path));
    PRM_Free();

    // The defaults wipe the values set above, so they can return only from the file.
    Sound_Defaults();
    ASSERT_TRUE(PRM_Load(path));
    Window_Settings_Instance().Sound_Load();
    PRM_Free();
    EXPECT_FALSE(Settings.Sound_ON);
    EXPECT_FALSE(Sound.Sound_Enabled[3]);
    EXPECT_TRUE(Sound.Sound_Enabled[8]);
    EXPECT_EQ(Sound.Sound_Param[9], 85);
    EXPECT_EQ(Sound.Sound_Param[12], -150);
    EXPECT_EQ(Sound.Sound_Param[16], 42);
}

TEST_F(Sound_Alerts, MissingOrBadKeysKeepTheirValues)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    Settings_File_Scope scope(path);
    PRM_Load_Or_New(path); // a new, empty store
    // A negative limit is a valid entry and is taken over, unlike the two below that are neither a
    // switch state nor a number.
    ASSERT_TRUE(PRM_Set_Text(QStringLiteral("Sound_Low_TempGas_AP"), QStringLiteral("-250")));
    ASSERT_TRUE(PRM_Set_Text(QStringLiteral("Sound_Welcome"), QStringLiteral("perhaps")));
    ASSERT_TRUE(PRM_Set_Text(QStringLiteral("Sound_Rich_Mixture_AP"), QStringLiteral("ten")));
    ASSERT_TRUE(PRM_Set_Text(QStringLiteral("Sound_ON"), QStringLiteral("false")));
    // The load is called on the main window this time; the round trip above goes through the
    // settings window.
    Main_Window_Implementation::Instance().Sound_Load();
    PRM_Free();
    EXPECT_EQ(Sound.Sound_Param[12], -250);
    EXPECT_TRUE(Sound.Sound_Enabled[0]);
    EXPECT_EQ(Sound.Sound_Param[15], 10);
    // This limit has no key in the store and keeps the value it had before.
    EXPECT_EQ(Sound.Sound_Param[9], 70);
    EXPECT_FALSE(Settings.Sound_ON);
}

// A language folder is used when the language has its .lng file and the folder holds the sound;
// otherwise the path points to the common folder. English skips its own folder even though one
// exists here.
TEST_F(Sound_Alerts, SoundFilesFollowTheLanguageWithTheCommonFolderBehind)
{
    const QString common = dir.filePath(QStringLiteral("Sound/Welcome.wav"));
    Make_File(QStringLiteral("Language/Deutsch.lng"));
    Make_File(QStringLiteral("Sound/Deutsch/Welcome.wav"));
    Make_File(QStringLiteral("Sound/English/Welcome.wav"));
    Make_File(QStringLiteral("Sound/Klingon/Welcome.wav")); // no language file of that name

    struct Case
    {
        const char *language;
        int event;
        QString expected;
    };
    const Case cases[] = {
        {"English", 0, common}, // always the common folder
        {"Deutsch", 0, dir.filePath(QStringLiteral("Sound/Deutsch/Welcome.wav"))},
        {"Deutsch", 2, dir.filePath(QStringLiteral("Sound/New_Gas_Point_MAP.wav"))}, // not translated
        {"Klingon", 0, common},
    };
    for (const Case &c : cases) {
        Settings.Language = QString::fromLatin1(c.language);
        EXPECT_EQ(Sound_File(c.event), c.expected) << c.language;
    }
}

TEST_F(Sound_Alerts, ALanguageThatNamesAPathNeverLeavesTheSoundFolder)
{
    // Files a language with a path could reach.
    Make_File(QStringLiteral("Language/Deutsch.lng"));
    Make_File(QStringLiteral("Welcome.wav"));
    Make_File(QStringLiteral("Sound/Deutsch/Welcome.wav"));
    Make_File(QStringLiteral("Other/Welcome.wav"));
    const QString common = dir.filePath(QStringLiteral("Sound/Welcome.wav"));
    // The list mixes parent folders, both kinds of slash, an absolute path, an empty name and a
    // single dot. Even "Deutsch/" falls back to the common folder, although the plain name would
    // be accepted.
    for (const char *language : {"..", "../Other", "..\\Other", "Deutsch/../..", "Sound/../Other", "Deutsch/",
                                 "/tmp", "", "."}) {
        Settings.Language = QString::fromLatin1(language);
        EXPECT_EQ(Sound_File(0), common) << language;
    }
    Connected_And_Quiet_Time_Over();
    Settings.Language = QStringLiteral("../Other");
    // Playing is checked as well as looking up the path, since the player receives the path that
    // is really opened.
    EXPECT_TRUE(Sound_Play(0));
    EXPECT_EQ(player.Paths, QStringList{common});
}

TEST_F(Sound_Alerts, AMissingFileIsPassedOverSilently)
{
    Connected_And_Quiet_Time_Over();
    Remove_File(QStringLiteral("Sound/Corr_Gas_Point_MAP.wav"));
    EXPECT_FALSE(Sound_File_Exists(4));
    EXPECT_FALSE(Sound_Play(4));
    // 4 goes to the head of the queue and uses up its turn in silence. 5 waits behind it and is
    // heard at the next tick, so a missing file delays the queue but does not block it.
    Sound_Event(4);
    Sound_Event(5);
    EXPECT_TRUE(player.Played.isEmpty());
    Timer_SoundTimer();
    EXPECT_EQ(player.Played, Names({5}));
    // A switched-off event does not play even from its button.
    Sound.Sound_Enabled[5] = false;
    EXPECT_FALSE(Sound_Play(5));
}

TEST_F(Sound_Alerts, AnEventWithoutItsFileCannotBeSwitchedOn)
{
    Remove_File(QStringLiteral("Sound/DIC_made.wav"));
    Sound.Sound_Raised[6] = Sound.Sound_Raised[7] = true;
    // The return value is the state the event ends up in, not whether the call worked. The refused
    // request gives false, and so does switching 7 off, while switching 7 on gives true.
    EXPECT_FALSE(Sound_Enable_Set(6, true));
    EXPECT_FALSE(Sound.Sound_Enabled[6]);
    // The raised flag is cleared even when switching on is refused.
    EXPECT_FALSE(Sound.Sound_Raised[6]);
    EXPECT_FALSE(Sound_Enable_Set(7, false));
    EXPECT_TRUE(Sound_Enable_Set(7, true));
    EXPECT_FALSE(Sound.Sound_Raised[7]);
}

TEST_F(Sound_Alerts, LambdaThresholdsByType)
{
    struct Case
    {
        const char *type;
        int threshold;
    };
    // The threshold is chosen by the text of the sensor type, with the comma as written there. A
    // type without a threshold gives -1, and a bare "5" is not enough to match the 5 V type.
    const Case cases[] = {{"0 - 1 V", 40}, {"0 - 5 V +", 250}, {"0,8 - 1,6 V", 120},
                          {"QV-R7", -1}, {"QV-N5", -1}, {"", -1}, {"5", -1}};
    for (const Case &c : cases) {
        Config_Object.Liambda_Type = QString::fromLatin1(c.type);
        EXPECT_EQ(Sound_Lambda_Threshold(), c.threshold) << c.type;
    }
}

TEST_F(Sound_Alerts, TheLambdaWatchTimesTheRichAndLeanSounds)
{
    Connected_And_Quiet_Time_Over();
    Config_Object.Liambda_Type = QStringLiteral("0 - 1 V");
    Config_Object.Liambda_Sensor = true;
    // Different delays for rich and lean show in the timer interval which of the two was used: 7 s
    // becomes 7000 ms and 12 s becomes 12000 ms.
    Sound.Sound_Param[15] = 7;
    Sound.Sound_Param[16] = 12;

    Live.Live_Lambda = 40; // on the threshold: no side change
    Sound_Lambda_Watch();
    EXPECT_FALSE(Sound.Lambda_Rich);
    EXPECT_FALSE(Sound_Lambda_Timer()->isActive());

    Live.Live_Lambda = 41;
    // Going above the threshold is a side change: it sets the flag and starts the delay, but the
    // sound itself has to wait for the timer.
    Sound_Lambda_Watch();
    EXPECT_TRUE(Sound.Lambda_Rich);
    ASSERT_TRUE(Sound_Lambda_Timer()->isActive());
    EXPECT_EQ(Sound_Lambda_Timer()->interval(), 7000);
    // Staying rich does not restart the delay.
    Sound_Lambda_Watch();
    Timer_Sound_LambdaTimer();
    EXPECT_EQ(player.Played, Names({15}));
    Timer_Sound_LambdaTimer(); // held: once per side change
    EXPECT_TRUE(Sound_Lambda_Timer()->isActive());
    // This empties the queue after 15. Otherwise 16 would have to wait behind it, and a second 15
    // could be hidden there unheard.
    Timer_SoundTimer();
    EXPECT_EQ(player.Played, Names({15}));

    Live.Live_Lambda = 10;
    // Changing to lean releases 15, so it can sound at the next rich phase, and the timer is
    // started again with the delay for lean.
    Sound_Lambda_Watch();
    EXPECT_FALSE(Sound.Lambda_Rich);
    EXPECT_FALSE(Sound.Sound_Raised[15]);
    EXPECT_EQ(Sound_Lambda_Timer()->interval(), 12000);
    Timer_Sound_LambdaTimer();
    EXPECT_EQ(player.Played, Names({15, 16}));

    // Without a lambda sensor the ticks stay silent; without a threshold the watch does nothing.
    Timer_SoundTimer();
    Live.Live_Lambda = 80;
    Sound_Lambda_Watch();
    // The sensor is removed after the watch has started the delay, so it is the tick that has to
    // notice and stay silent.
    Config_Object.Liambda_Sensor = false;
    Timer_Sound_LambdaTimer();
    EXPECT_EQ(player.Played, Names({15, 16}));
    Config_Object.Liambda_Type = QStringLiteral("QV-R7");
    Live.Live_Lambda = 0;
    Sound_Lambda_Watch();
    // A value of 0 would count as lean for a type with a threshold. The flag staying rich shows
    // that the watch returned without comparing.
    EXPECT_TRUE(Sound.Lambda_Rich);
}

TEST_F(Sound_Alerts, ADelayBelowOneSecondCountsAsOneSecond)
{
    Config_Object.Liambda_Type = QStringLiteral("0 - 5 V +");
    // A delay of 0 taken literally would give an interval of 0 ms, and the timer would fire as
    // fast as the event loop runs.
    Sound.Sound_Param[15] = 0;
    // 300 is above the threshold of 250 for this type, so the watch sees a change to rich and
    // starts the timer.
    Live.Live_Lambda = 300;
    Sound_Lambda_Watch();
    EXPECT_EQ(Sound_Lambda_Timer()->interval(), 1000);
}

} // namespace
