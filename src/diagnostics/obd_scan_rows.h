#pragma once

#include <array>
#include <cstdint>

// The OBD scanner's command rows 1..8 (keys OBD_Scan_CMD_On_n, OBD_Scan_CMD_Num_n): enabled, and
// the OBD command each row shows. The page defaults (OBD_Page_Reset) give every row its standard
// command; the settings change rows 3..8.
struct OBD_Scan_Row
{
    bool On = true;
    std::int32_t Num = 0;
};
extern std::array<OBD_Scan_Row, 9> OBD_Scan_Rows; // [1..8]
// The standard commands of rows 1..8: short trim, long trim, engine speed, load, coolant
// temperature, oxygen sensor 1, intake manifold pressure, fuel pressure.
constexpr std::array<std::int32_t, 9> OBD_Row_Default_Commands = {0, 6, 7, 12, 4, 5, 20, 11, 10};
