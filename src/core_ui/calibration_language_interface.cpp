/*
 * Defines the two slots that lead to the calibration's texts and labels.
 */
#include "core_ui/calibration_language_interface.h"

Interface_Slot<Calibration_Language_Interface> Calibration_Language("Calibration_Language");
Interface_Slot<Calibration_Fonts_Interface> Calibration_Fonts("Calibration_Fonts");
