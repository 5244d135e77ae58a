// The link's sound calls reach the sound alerts: the live events 9..12, the quiet time after
// connecting, the fault events and the lambda watch.

#include "link_ui/link_window.h"
#include "mainwindow/sound_test_scope.h"

namespace {

using Link_Window_Sound = Sound_Test;

TEST_F(Link_Window_Sound, LiveEventsEvaluateTheFourLimits)
{
    Connected_And_Quiet_Time_Over();
    Live.Live_Work_Mode = 4;
    Live.Live_Press_Diff = 250; // above the high limit 200
    Live.Live_Temp[1] = 300;    // vaporizer below 400
    Live.Live_Temp[2] = 150;    // gas above 100
    Link_Window_Implementation().Sound_Live_Events();
    EXPECT_FALSE(Sound.Sound_Raised[9]);
    EXPECT_TRUE(Sound.Sound_Raised[10]);
    EXPECT_TRUE(Sound.Sound_Raised[11]);
    EXPECT_FALSE(Sound.Sound_Raised[12]);
    EXPECT_EQ(Sound.Sound_Pending, (QList<int>{10, 11}));
    EXPECT_EQ(player.Played, QStringList{QStringLiteral("High_DiffPress")});
}

TEST_F(Link_Window_Sound, TheQuietTimeFollowsTheConnection)
{
    Link_Window_Implementation().Sound_Timer(true);
    EXPECT_TRUE(quiet.isActive());
    Link_Connected = true;
    Link_Window_Implementation().Sound_Event(2);
    EXPECT_TRUE(player.Played.isEmpty());
    Link_Window_Implementation().Sound_Timer(false);
    EXPECT_FALSE(quiet.isActive());
}

TEST_F(Link_Window_Sound, FaultEventsAreCancelledAndReset)
{
    Link_Window_Implementation().Sound_Event(19);
    Link_Window_Implementation().Sound_Event(22);
    Link_Window_Implementation().Sound_Cancel_Event(19);
    EXPECT_EQ(Sound.Sound_Pending, QList<int>{22});
    Sound.Sound_Raised[22] = true;
    Link_Window_Implementation().Sound_Fault_Reset();
    EXPECT_FALSE(Sound.Sound_Raised[22]);
}

TEST_F(Link_Window_Sound, TheLambdaWatchTurnsToTheRichSide)
{
    Config_Object.Liambda_Type = QStringLiteral("0,8 - 1,6 V");
    Live.Live_Lambda = 121;
    Link_Window_Implementation().Sound_Lambda_Watch();
    EXPECT_TRUE(Sound.Lambda_Rich);
    EXPECT_EQ(Sound_Lambda_Timer()->interval(), 10000);
}

} // namespace
