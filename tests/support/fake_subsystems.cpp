#include "support/fake_subsystems.h"

#include "support/fake_link_window.h"

#include "core/msg.h"
#include "core/settings.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"
#include "link/diagnostics_data.h"
#include "link/service_functions_data.h"

Fake_Subsystems &Fakes()
{
    static Fake_Subsystems fakes;
    return fakes;
}

void Fakes_Register()
{
    Fake_Subsystems &f = Fakes();
    Config_Fakes_Register();
    Calibration.Register(&f.Calibration);
    Diagnostics.Register(&f.Diagnostics);
    Service_Fakes_Register();
    Fake_Link_Window_Register();
}

void Fakes_Reset()
{
    Fake_Subsystems &f = Fakes();
    Config_Fakes_Reset();
    f.Calibration = Fake_Calibration();
    f.Diagnostics = Fake_Diagnostics();
    Service_Fakes_Reset();
    Calibration_Data = Calibration_State();
    Config_Editor_Data = Config_Editor_State();
    Diagnostics_Data = Diagnostics_State();
    Service_Functions_Data = Service_Functions_State();
    Loader_CFG_Name.clear();
    ACB_Column_Count = 20;
    Fake_Link_Window_Reset();
}
