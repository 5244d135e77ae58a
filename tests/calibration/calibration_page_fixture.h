#pragma once
// The state the calibration tools' page tests build their main window on.

#include "support/fake_config_editor.h"
#include "core/settings.h"
#include "mainwindow/layout.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

// Fresh settings (windowed, changes sent at once), every page available, the fakes reset with the
// table files present and the main window enabled, the design scale.
inline void Calibration_Page_State_Reset()
{
    Settings = Settings_Class{};
    Settings.Full_Screen = false;
    Settings.Send_Immediately = true;
    Page_Available = {1, 1, 1, 1, 1, 1};
    Window_Fakes_Reset();
    Fakes_Reset();
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Main_Window_Enabled).WillByDefault([] { return true; });
    Scale_Percent = 100;
}
