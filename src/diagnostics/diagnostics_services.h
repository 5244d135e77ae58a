#pragma once

#include <array>
#include <cstdint>

// The diagnostics' routines that the core, the link and the main window call, filled into
// `Services` (core/services.h) at start-up.
void Diagnostics_Services_Register();

// The OBD scanner's command rows 3..8 (keys OBD_Scan_CMD_On_n, OBD_Scan_CMD_Num_n).
struct OBD_Scan_Row
{
    bool On = false;
    std::int32_t Num = 0;
};
extern std::array<OBD_Scan_Row, 9> OBD_Scan_Rows; // [3..8]
