#pragma once

// The calibration as the lower libraries reach it: one implementation of every interface they declare
// for it, and the routines of its own that the implementation and src/app call.

// Registers the implementation in the slot of every interface the lower libraries declare for the
// calibration (src/app at start-up, and the calibration's tests).
void Calibration_Register_All();

// The ACB_* keys into the held settings file.
void ACB_Settings_Save();
// Start-up of the calibration tools: the injector factors at 1.00, the RPM tools connected.
void ACB_Init();
// The auto-calibration monitor's live values and vacuum trace, while the monitor is shown.
void ACB_Innov_Vacuum_Draw();
