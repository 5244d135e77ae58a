// Configuration requests and the pending send of a changed parameter.
#include "link/engine_test_util.h"

#include "support/pty_pair.h"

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
        Services.TMP_Table_Files_Check_All = [] { return true; };
    }
    void TearDown() override { Engine_Reset(); }
};

} // namespace

TEST_F(CfgTest, TransmitIsWidenedToEverythingUnlessCalibrationRuns)
{
    Settings.All_Togetheer = true;
    CFG_Transmit(11);
    EXPECT_EQ(Action_Queue_Take(), 5);
    Services.ACB_Begin_Down = [] { return true; };
    CFG_Transmit(11);
    EXPECT_EQ(Action_Queue_Take(), 11);
    EXPECT_TRUE(CFG_Write_Pending);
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

TEST_F(CfgTest, MissingTemperatureTableRefusesEveryWrite)
{
    Services.TMP_Table_Files_Check_All = [] { return false; };
    CFG_Request(11);
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_FALSE(CFG_Write_Pending);
}

TEST_F(CfgTest, ChangedCarFileQueuesTheCarIdFirst)
{
    Settings.All_Togetheer = false;
    Settings.CFG_File_Name = QStringLiteral("NEW.cfg");
    Services.CFG_Number_Changed = [] { return Config_Object.Car_Number != QLatin1String("NEW"); };
    CFG_Transmit(13);
    EXPECT_EQ(Config_Object.Car_Number, QStringLiteral("NEW"));
    EXPECT_EQ(Action_Queue_Take(), 7);
    EXPECT_EQ(Action_Queue_Take(), 13);
    CFG_Transmit(13);
    EXPECT_EQ(Action_Queue_Take(), 13) << "the same car file again: only the requested code";
}

TEST_F(CfgTest, RunOfChangesSendsTheLastParameterOnce700msAfterTheLastChange)
{
    Settings.Send_Immediately = true;
    QList<int> greyed;
    int all_enabled = 0;
    Link_Hooks.Param_Controls_Enable_Only.Set([&greyed](int id) { greyed << id; });
    Link_Hooks.Param_Controls_Enable_All.Set([&all_enabled] { ++all_enabled; });
    CFG_Param_Changed(66);
    Pty_Wait(300);
    CFG_Param_Changed(68);
    Pty_Wait(300);
    CFG_Param_Changed(66);
    EXPECT_EQ(Action_Queue.Count, 0);
    Pty_Wait(500);
    EXPECT_EQ(Action_Queue.Count, 0) << "700 ms after the last change, not the first";
    Pty_Wait(400);
    EXPECT_EQ(Action_Queue_Take(), 36);
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_EQ(CFG_Pending_ID, 66);
    EXPECT_EQ(greyed, (QList<int>{66, 68, 66}));
    EXPECT_EQ(all_enabled, 0);
    Pty_Wait(1100);
    EXPECT_EQ(all_enabled, 1);
}

TEST_F(CfgTest, InjectorTableChangeGreysNothingAndRequestsItsCode)
{
    Settings.Send_Immediately = true;
    Settings.All_Togetheer = false;
    int greyed = 0;
    Link_Hooks.Param_Controls_Enable_Only.Set([&greyed](int) { ++greyed; });
    CFG_Param_Changed(13);
    Pty_Wait(800);
    EXPECT_EQ(greyed, 0);
    EXPECT_EQ(Action_Queue_Take(), 13);
}

TEST_F(CfgTest, NothingIsSentWhileTheControlsAreFilledOrSendImmediatelyIsOff)
{
    Settings.Send_Immediately = false;
    CFG_Param_Changed(66);
    Settings.Send_Immediately = true;
    CFG_Controls_Ready = false;
    CFG_Param_Changed(66);
    EXPECT_FALSE(CFG_Timer_Transmit()->isActive());
    // The quick-configuration pop-up sends whatever Send_Immediately says.
    CFG_Controls_Ready = true;
    Settings.Send_Immediately = false;
    Link_Hooks.CFG_Group_Open.Set([] { return true; });
    CFG_Param_Changed(66);
    EXPECT_TRUE(CFG_Timer_Transmit()->isActive());
}
