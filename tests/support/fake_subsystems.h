#pragma once

// Test doubles of the subsystems as the lower libraries see them: gmock doubles of their interfaces
// (support/fake_config_editor.h, fake_calibration.h, fake_diagnostics.h, fake_service.h). Every
// routine does nothing and answers the neutral value unless a test says otherwise.
//
// Each test binary registers the doubles once (Fakes_Register) and a fixture starts from fresh ones
// (Fakes_Reset), which also resets the subsystems' state (Calibration_Data, Config_Editor_Data,
// Diagnostics_Data, Service_Functions_Data).

#include "support/fake_calibration.h"
#include "support/fake_config_editor.h"
#include "support/fake_diagnostics.h"
#include "support/fake_service.h"
#include "link/calibration_data.h"

// Registers the doubles in the interface slots (those of the configuration editor, the calibration,
// the diagnostics and the service functions).
void Fakes_Register();
// Fresh doubles: no behaviour given, the subsystems' state as at start.
void Fakes_Reset();
