// The automatic trouble-code clearing end to end: the program's port on a pseudo-terminal against
// the controller simulator. The settings are read at connect, written back by action 51, and the
// clearing counter is read in the poll and reset by control word 256.
#include "link/engine_test_util.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include "controller-sim/controller_sim.h"
#include "support/fake_link_window.h"
#include "support/sim_writes.h"
#include "support/wait_until.h"
#include "link/action_queue.h"
#include "link/decoders.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine_test;

namespace {

class OBDClearLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine_Reset();
        Settings.Delay_Answer = 5;
        Settings.Reply_Number = 3;
        Settings.Search_Port = false;
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        ON_CALL(Fake_Calibration().Calibration_Reply_Views, TAB_Size_Set).WillByDefault([] {
            Calibration_Data.RPM_Table_Total = 2 + Decoders.RPM_Table_Columns + Decoders.RPM_Table_Rows
                                             + Decoders.RPM_Table_Columns * Decoders.RPM_Table_Rows;
        });
        ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
    }
    void TearDown() override
    {
        if (port) {
            port->Com_Close();
            ComPort = nullptr;
            port.reset();
        }
        writes.Check_And_Restart();
        sim.stop();
        Engine_Reset();
    }

    // A big-family controller with its own OBD link, holding clearing settings of its own.
    void Connect()
    {
        sim::Sim_Firmware fw;
        fw.version = 585;
        fw.name = QStringLiteral("BVflux6OBD");
        writes.Check_And_Restart();
        ASSERT_TRUE(sim.start(fw)) << sim.error().toStdString();
        Sim_Line_Options line;
        line.baud = 115200;
        sim.set_line(line);
        QByteArray settings(64, char(0));
        settings[0] = char(0x0D); // on, listed codes, counted
        settings[1] = char(3);
        settings[2] = char(0xA8); // 1200 rpm
        settings[3] = char(0x61);
        settings[4] = char(90);
        settings[5] = char(1);
        settings[14] = char(0x33); // P0133
        settings[15] = char(0x01);
        sim.with_controller([&](sim::Sim_Controller &c) {
            c.obd_clear.write(settings);
            c.obd_clear.counter = 7;
        });
        Settings.Port_Name = sim.slave_path();
        port = std::make_unique<TComPort>();
        port->Set_Port(sim.slave_path());
        Link_Engine_Init(port.get());
        port->Com_Open();
        ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout,
                               "connect script done"));
    }

    Controller_Sim sim;
    // Every write frame the simulator received falls under a user action the test marked, or is the
    // car ID of a new car: checked at the test's end and before the simulator starts anew.
    sim_writes::Ledger writes{sim, 0};
    std::unique_ptr<TComPort> port;
};

TEST_F(OBDClearLink, SettingsAreReadAtConnectWrittenBackAndTheCounterFollows)
{
    Connect();
    EXPECT_TRUE(Config_Object.OBD_ERR_Clear_ON);
    EXPECT_TRUE(Config_Object.OBD_ERR_Clr_Sel_ON);
    EXPECT_EQ(Config_Object.OBD_ERR_Number, 3);
    EXPECT_EQ(Config_Object.OBD_ERR_RPM, 1200);
    EXPECT_EQ(Config_Object.OBD_ERR_Timer, 90);
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 1);
    EXPECT_EQ(Decoders.OBD_ERR_Codes[1], 0x0133);

    // While clearing is on, the poll reads the counter.
    ASSERT_TRUE(Wait_Until([] { return Config_Object.OBD_ERR_Counter == 7; }, Reply_Timeout, "counter read"));

    // Edited and written back.
    Config_Object.OBD_ERR_Timer = 120;
    Config_Object.OBD_ERR_Error = 2;
    Decoders.OBD_ERR_Codes[2] = 0x4300; // C0300
    writes.Action("the OBD clearing settings edited", {201});
    Action_Queue_Add(51);
    const auto written = [this] {
        bool done = false;
        sim.with_controller([&](sim::Sim_Controller &c) {
            done = quint8(c.obd_clear.settings()[4]) == 120 && c.obd_clear.codes_listed() == 2 && c.obd_clear.code(2) == 0x4300;
        });
        return done;
    };
    ASSERT_TRUE(Wait_Until(written, Reply_Timeout, "settings written"));

    // The counter Clear: control word 256.
    writes.Action("the clearing counter cleared", {53});
    Link_Frames.Link_Control_Word = 256;
    Action_Queue_Add(33);
    ASSERT_TRUE(Wait_Until([] { return Config_Object.OBD_ERR_Counter == 0; }, Reply_Timeout, "counter reset"));
}

} // namespace
