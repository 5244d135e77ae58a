#pragma once

#include "core/calibration_interface.h"

#include <array>
#include <cstdint>

// The implementation of the Calibration interface that src/app registers at start-up.
Calibration_Interface &Calibration_Instance();

