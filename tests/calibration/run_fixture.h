#pragma once
// What the tests of the auto-calibration and adjustment runs start from: fresh settings, a
// four-cylinder configuration, no firmware, no transfer, the fakes reset and an empty action queue.

#include "calibration/adj_run.h"
#include "calibration/acb_interpreter.h"
#include "core/globals.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "support/fake_subsystems.h"

#include <vector>

#include <gtest/gtest.h>

inline void Run_State_Reset()
{
    Settings = Settings_Class{};
    Config_Object = Config_Class{};
    Config_Object.Inject_Num = 4;
    FW_Ident = FW_Ident_Class{};
    CFG_Transfer = CFG_Transfer_State_Class{};
    Fakes_Reset();
    Action_Queue_Clear();
}

// The action codes queued since the last call, in order.
inline std::vector<int> Queued_Actions()
{
    std::vector<int> codes;
    while (const int c = Action_Queue_Take())
        codes.push_back(c);
    return codes;
}

// The adjustment run with the link up and nothing begun.
class Adjustment_Run_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Run_State_Reset();
        Calibration_Data = Calibration_State{};
        Live = Live_Values_Record{};
        ADJ = ADJ_Run_State{};
        ADJ_Machine().Running = false;
        Link_Connected = true;
    }
    void TearDown() override
    {
        ADJ_Machine().Running = false;
        ADJ = ADJ_Run_State{};
        Calibration_Data = Calibration_State{};
        Live = Live_Values_Record{};
        Action_Queue_Clear();
        Link_Connected = false;
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
    }
    std::vector<int> Queued() { return Queued_Actions(); }
};
