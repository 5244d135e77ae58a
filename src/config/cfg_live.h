#pragma once

// The live values of the configuration pages, shown after every status reply: the engine speed
// in the RPM-source and switching-by-speed edits, the vaporiser and manifold pressures in the MAP
// sensor group, and the RPM-source caption, which turns red with a warning while the engine turns
// too slowly (or not at all) for the speed signal to be judged.

#include <cstdint>

// Above this engine speed the RPM signal counts as present.
inline constexpr std::int32_t CFG_Live_RPM_Minimum = 459;

// Fills the edits and the caption from `Live`; controls that do not exist are passed over, and a
// text or colour that stands already is not set again.
void CFG_Live_Show();
// The pointer over the pressure displays and the RPM source's live edit shows their captions' hints
// (with the page handlers).
void CFG_Live_Hints_Connect();
