#pragma once
// The calibration's tables on the line: the program's link and port on a pseudo-terminal against
// the controller simulator, with the real calibration behind its interface. What crossed the line
// is read from the simulator's frame log.

#include "link/engine_test_util.h"

#include "calibration/fac_curves.h"
#include "calibration/tab_rpm.h"
#include "controller-sim/controller_sim.h"
#include "support/fake_link_window.h"
#include "support/pty_pair.h"
#include "support/sim_writes.h"
#include "support/wait_until.h"
#include "link/calibration_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

class Calibration_On_The_Line : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        engine_test::Line_Reset();
                Settings.All_Togetheer = false;
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
        TAB = TAB_State_Class{};
        TAB_Set_Size(TAB_Max_Cols, TAB_Max_Rows);
        Calibration_Data.RPM_Table_Packed.clear();
        Calibration_Data.FAC_Curve_Table = {};
        FAC_Diagram = FAC_Diagram_State_Class{};
        FAC_Geometry_Init(440, 320);
    }
    void TearDown() override
    {
        writes.Check_And_Restart();
        line.Close();
        engine_test::Engine_Reset();
        TAB = TAB_State_Class{};
        FAC_Diagram = FAC_Diagram_State_Class{};
        Calibration_Data.RPM_Table_Packed.clear();
        Calibration_Data.FAC_Curve_Table = {};
    }

    // Connected at a fast line, the connect script's reading done and the poll running.
    void Connect()
    {
        sim::Sim_Firmware fw;
        Firmware_Set(fw);
        writes.Check_And_Restart();
        ASSERT_TRUE(line.Open(fw)) << sim.error().toStdString();
        ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout,
                               "connect script done"));
        Wait_Polls(2);
    }

    // The firmware the simulated controller runs: the test's version (its name and date the simulator's).
    virtual void Firmware_Set(sim::Sim_Firmware &fw) { fw.version = GetParam(); }

    void Wait_Polls(int n)
    {
        int from = sim.frame_count();
        for (int i = 0; i < n; ++i) {
            const int at = sim.wait_for_command(35, 3000, from);
            ASSERT_GE(at, 0) << "no status request";
            from = at + 1;
        }
    }

    // The application requests of a command from position `from` of the log.
    std::vector<QByteArray> Requests(int command, int from = 0) const
    {
        std::vector<QByteArray> out;
        const QList<Sim_Frame> frames = sim.frames_received();
        for (int i = from; i < frames.size(); ++i)
            if (frames[i].sum_ok && frames[i].address() == 0x1A && frames[i].command() == command)
                out.push_back(frames[i].request);
        return out;
    }

    Sim_Line line;
    Controller_Sim &sim = line.sim;
    // What the test did to cause writes: each user action marked with the commands it may send,
    // the rest idle. Every write frame the simulator received must fall under a user action or be
    // the car ID of a new car: checked at the test's end and before the simulator starts anew.
    sim_writes::Ledger writes{sim, 0};
    // What a change of the correction curves sends: parameter 85 with what follows it (50), curves
    // 1-4 (200) and the fifth curve or the RPM points after it (192).
    const std::set<int> curve_writes = {50, 192, 200};
};
