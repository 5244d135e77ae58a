/*
 * Gathers the register and reset calls of the separate doubles into one call each, and the reset
 * also puts back the link state and settings a test may have changed.
 */
#include "support/fake_subsystems.h"

#include "support/fake_link_window.h"

#include "core/msg.h"
#include "core/settings.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"
#include "link/diagnostics_data.h"
#include "link/service_functions_data.h"

void Fakes_Register()
{
    Config_Fakes_Register();
    Fake_Calibration_Register();
    Fake_Diagnostics_Register();
    Service_Fakes_Register();
    Fake_Link_Window_Register();
}

void Fakes_Reset()
{
    Config_Fakes_Reset();
    Fake_Calibration_Reset();
    Fake_Diagnostics_Reset();
    Service_Fakes_Reset();
    Calibration_Data = Calibration_State();
    Config_Editor_Data = Config_Editor_State();
    Diagnostics_Data = Diagnostics_State();
    Service_Functions_Data = Service_Functions_State();
    // These two globals sit outside the state objects renewed above, so each needs its own line.
    Loader_CFG_Name.clear();
    ACB_Column_Count = 20;
    Fake_Link_Window_Reset();
}
