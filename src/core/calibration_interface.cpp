/*
 * Defines the three slot objects through which the core reaches the calibration; each is
 * registered separately.
 */
#include "core/calibration_interface.h"

Interface_Slot<Calibration_Settings_Interface> Calibration_Settings("Calibration_Settings");
Interface_Slot<Calibration_Prompt_Answers_Interface> Calibration_Prompt_Answers("Calibration_Prompt_Answers");
Interface_Slot<Calibration_UI_Actions_Interface> Calibration_UI_Actions("Calibration_UI_Actions");
