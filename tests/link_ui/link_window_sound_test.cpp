// The sounds a status reply found reach the sound alerts (the live events 9..12, the fault events,
// the lambda watch), and the link's quiet time after connecting follows the connection.

#include "link_ui/link_window.h"
#include "link_ui/live_actions.h"
#include "mainwindow/sound_test_scope.h"

namespace {

using Link_Window_Sound = Sound_Test;

TEST_F(Link_Window_Sound, LiveEventsEvaluateTheFourLimits)
{
    // Needed first, since a sound is not played while the quiet time runs, and Played would stay
    // empty.
    Connected_And_Quiet_Time_Over();
    Live.Live_Work_Mode = 4;
    Live.Found.Sound_Readings = {250, 300, 150}; // difference above 200, vaporizer below 400, gas above 100
    Live.Found.Sounds = {{Live_Sound_Kind::Live_Events, 0}};
    Live_Sounds_Play();
    EXPECT_FALSE(Sound.Sound_Raised[9]);
    EXPECT_TRUE(Sound.Sound_Raised[10]);
    EXPECT_TRUE(Sound.Sound_Raised[11]);
    EXPECT_FALSE(Sound.Sound_Raised[12]);
    // Both raised events wait in the order of their numbers, yet only one sound has started: the
    // second has to wait for the first.
    EXPECT_EQ(Sound.Sound_Pending, (QList<int>{10, 11}));
    EXPECT_EQ(player.Played, QStringList{QStringLiteral("High_DiffPress")});
}

TEST_F(Link_Window_Sound, TheQuietTimeFollowsTheConnection)
{
    Link_Window_Implementation().Sound_Timer(true);
    EXPECT_TRUE(quiet.isActive());
    Link_Connected = true;
    // The link is up, but the quiet timer is still running, so the event must not start a sound.
    Sound_Event(2);
    EXPECT_TRUE(player.Played.isEmpty());
    Link_Window_Implementation().Sound_Timer(false);
    EXPECT_FALSE(quiet.isActive());
}

TEST_F(Link_Window_Sound, FaultEventsAreCancelledAndReset)
{
    // The entries are carried out in list order: 19 and 22 are raised, then 19 is cancelled, which
    // leaves 22. With the cancel ahead of its raise, 19 would remain.
    Live.Found.Sounds = {{Live_Sound_Kind::Raise, 19}, {Live_Sound_Kind::Raise, 22}, {Live_Sound_Kind::Cancel, 19}};
    Live_Sounds_Play();
    EXPECT_EQ(Sound.Sound_Pending, QList<int>{22});
    Sound.Sound_Raised[22] = true;
    // Replaces the earlier list, so the second call handles the reset alone. The flag was set by
    // hand just before to give it something to clear.
    Live.Found.Sounds = {{Live_Sound_Kind::Fault_Reset, 0}};
    Live_Sounds_Play();
    EXPECT_FALSE(Sound.Sound_Raised[22]);
}

TEST_F(Link_Window_Sound, TheLambdaWatchTurnsToTheRichSide)
{
    // The sensor type has to be set before the sounds are played, since the reading of 121 is
    // judged by it. The watch then sets the rich side and a timer interval of 10 seconds.
    Config_Object.Liambda_Type = QStringLiteral("0,8 - 1,6 V");
    Live.Live_Lambda = 121;
    Live.Found.Sounds = {{Live_Sound_Kind::Lambda_Watch, 0}};
    Live_Sounds_Play();
    EXPECT_TRUE(Sound.Lambda_Rich);
    EXPECT_EQ(Sound_Lambda_Timer()->interval(), 10000);
}

} // namespace
