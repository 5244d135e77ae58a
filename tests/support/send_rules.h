#pragma once
// The rules by which the program sends a parameter on purpose otherwise than the controller gave it,
// where the checks of several suites meet them. Each rule once, with the reason.
#include "link/ident.h"

#include <QtGlobal>

#include <utility>

namespace send_rules {

// Below level 72 the threshold of a virtual RPM source is fixed, and the screen shows it: the
// manifold pressure of the 10-bit reading 205 (the variant firmware: the battery voltage of the
// reading 660 doubled). Parameter 128 then goes out as that threshold's bytes, whatever the
// controller held. `virtual_source` is the source kind read (bit 1 of 159's first byte).
inline bool RPM_Threshold_Fixed(int id, bool virtual_source)
{
    return id == 128 && !FW_Level_72() && (virtual_source || FW_Ident.FW_Variant_Flag);
}

// Edits kept apart on a change: the first stays below the second (the gas-to-petrol differential
// pressure and vaporiser temperature below the petrol-to-gas ones, the petrol idle RPM below the
// petrol-to-gas RPM, the blow-off's low pressure below its high one). Where the pair read lies the wrong way round, a value set on either moves the
// other to its side, and the screen shows it: the pair then goes out other than read.
// (The pairs kept in order by the control table, the map recording's RPM range and the petrol-by-RPM
// switch points, follow the same rule on the values shown, a value held beyond an edit's range among
// them: the other then goes at most to the end of the range the technician may set on it.)
inline constexpr std::pair<const char *, const char *> Kept_Apart[] = {
    {"EditFloat_CFG_PDiffLowGP", "EditFloat_CFG_PDiffPG"},
    {"EditFloat_CFG_TVapGP", "EditFloat_CFG_TVapPG"},
    {"EditFloat_CFG_GPG_RPM_IR_Petrol", "EditFloat_CFG_RpmPG"},
    {"EditFloat_CFG_GPG_BO_PressL", "EditFloat_CFG_GPG_BO_PressH"},
};

} // namespace send_rules
