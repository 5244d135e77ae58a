/*
 * Holds the single calibration state, which starts with the header's defaults.
 */
#include "link/calibration_data.h"

Calibration_State Calibration_Data;
