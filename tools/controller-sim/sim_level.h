#pragma once
// The gas-level sensor as the simulated controller reads it. The float has two inputs: the
// high-resistance input (the engine's level_raw) and the 90-ohm input (level_raw_low); the
// configuration chooses one (parameter 84, bit 13: the 90-ohm input), and the status reply carries
// the reading of the input chosen, so a calibration that switches the input sees the reading jump.

#include <QtGlobal>

namespace sim {

struct Sim_Readings;

// The 10-bit reading the status reply carries for the configured input.
int Sim_Level_Reading(const Sim_Readings &readings, quint16 param_84);

} // namespace sim
