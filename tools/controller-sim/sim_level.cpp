/*
 * Picks which of the two simulated float inputs a level reading comes from.
 */
#include "controller-sim/sim_level.h"

#include "controller-sim/sim_engine.h"

namespace sim {

int Sim_Level_Reading(const Sim_Readings &readings, quint16 param_84)
{
    return (param_84 & 0x2000) ? readings.level_raw_low : readings.level_raw;
}

} // namespace sim
