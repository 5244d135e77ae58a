#pragma once

#include <array>
#include <cstdint>

// The calibration's routines that the core, the link and the main window call, filled into
// `Services` (core/services.h) at start-up.
void Calibration_Services_Register();

// Stage points of the innovational auto-calibration (type 3): per-cent stage and step.
struct ACB_Innov_Point
{
    std::int32_t Percent = 0;
    std::int32_t Step = 0;
};
extern std::array<ACB_Innov_Point, 3> ACB_Innov_Points;
