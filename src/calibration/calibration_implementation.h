#pragma once

#include "core/calibration_interface.h"

#include <array>
#include <cstdint>

// The implementation of the Calibration interface that src/app registers at start-up.
Calibration_Interface &Calibration_Instance();

// Stage points of the innovational auto-calibration (type 3): per-cent stage and step.
struct ACB_Innov_Point
{
    std::int32_t Percent = 0;
    std::int32_t Step = 0;
};
extern std::array<ACB_Innov_Point, 3> ACB_Innov_Points;
