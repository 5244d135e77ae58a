#pragma once

// The byte forms of the signed percent correction factors that travel to the controller.

#include <cstdint>

// Factor byte pair of a signed percent factor (support: the support point, scale: the factor's scale);
// the companion byte 2 (byte 1 scaled by the support) is at most FF.
void FAC_Encode_Percent(std::int32_t factor, std::int32_t support, std::int32_t scale, std::uint8_t &byte1,
                        std::uint8_t &byte2);
// byte 1 = abs(factor) x scale (1.28 or 1.31072) rounded half to even and kept to 127, bit 7 for a
// negative factor, 5 for 0; byte 2 = 0.
void FAC_Encode_Scaled(std::int32_t factor, double scale, std::uint8_t &byte1, std::uint8_t &byte2);
// One byte for a signed percent: 5 for 0, else the magnitude with bit 7 for a negative value.
std::uint8_t FAC_Encode_Signed(std::int32_t value);
