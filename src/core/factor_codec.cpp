#include "core/factor_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void FAC_Encode_Percent(std::int32_t factor, std::int32_t support, std::int32_t scale, std::uint8_t &byte1,
                        std::uint8_t &byte2)
{
    if (factor == 0 || support == 0) {
        byte1 = 5;
        byte2 = 0;
        return;
    }
    // In 64 bits, so no factor or support overflows; k * 100 div 128 grows by at most one per
    // step, so every magnitude is met; 127 is the largest the seven bits hold (100 % and more).
    const std::int64_t magnitude = std::llabs(std::int64_t(factor));
    std::int64_t k = std::min<std::int64_t>(magnitude * 128 / 100, 127);
    while (k < 127 && k * 100 / 128 != magnitude)
        ++k;
    if (k == 0)
        k = 5; // 5 stands for zero; no magnitude gives it otherwise
    byte1 = static_cast<std::uint8_t>((k & 0x7F) | (factor < 0 ? 0x80 : 0));
    // The companion ends at FF: a factor more than it can scale to on this support goes with the most
    // it holds, not cut to its low bits (50 % on a support of 50 would be 327, cut to 71).
    byte2 = static_cast<std::uint8_t>(std::clamp<std::int64_t>(k * (scale / 128) / support, 0, 255));
}

void FAC_Encode_Scaled(std::int32_t factor, double scale, std::uint8_t &byte1, std::uint8_t &byte2)
{
    byte2 = 0;
    if (factor == 0) {
        byte1 = 5;
        return;
    }
    // Rounded half to even; seven bits carry the magnitude, so a factor whose scaled value would
    // reach 128 (100 % and more) goes as the largest, 127, instead of wrapping to 0.
    const double scaled = std::nearbyint(std::abs(double(factor)) * scale);
    const auto magnitude = static_cast<std::int32_t>(std::min(scaled, 127.0));
    byte1 = static_cast<std::uint8_t>(magnitude | (factor < 0 ? 0x80 : 0));
}

std::uint8_t FAC_Encode_Signed(std::int32_t value)
{
    if (value == 0)
        return 5;
    const std::int64_t magnitude = std::llabs(std::int64_t(value));
    std::int64_t m = std::min<std::int64_t>(magnitude * 128 / 100, 127);
    while (m < 127 && m * 100 / 128 < magnitude)
        ++m;
    return static_cast<std::uint8_t>((m & 0x7F) | (value < 0 ? 0x80 : 0));
}

