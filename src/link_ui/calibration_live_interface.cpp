/*
 * Defines the two slots through which link code reaches the calibration.
 */
#include "link_ui/calibration_live_interface.h"

Interface_Slot<Calibration_Live_Views_Interface> Calibration_Live_Views("Calibration_Live_Views");
Interface_Slot<Calibration_Live_Actions_Interface> Calibration_Live_Actions("Calibration_Live_Actions");
