#include "core/factor_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(FactorEncoding, PercentFactorWithItsSupportByte)
{
    std::uint8_t b1 = 0, b2 = 0;
    FAC_Encode_Percent(10, 100, 12800, b1, b2);
    EXPECT_EQ(b1, 13); // the smallest k from 12 up with k * 100 div 128 = 10
    EXPECT_EQ(b2, 13); // 13 * (12800 div 128) div 100
    FAC_Encode_Percent(-10, 100, 12800, b1, b2);
    EXPECT_EQ(b1, 0x80 | 13);
    FAC_Encode_Percent(0, 100, 12800, b1, b2);
    EXPECT_EQ(b1, 5);
    EXPECT_EQ(b2, 0);
    FAC_Encode_Percent(25, 0, 12800, b1, b2);
    EXPECT_EQ(b1, 5);
    EXPECT_EQ(b2, 0);
    // The companion ends at FF: 50 % on a support of 50 is 64 x 256 / 50 = 327, not cut to 71.
    FAC_Encode_Percent(50, 50, 32768, b1, b2);
    EXPECT_EQ(b1, 64);
    EXPECT_EQ(b2, 0xFF);
    // Every magnitude the seven bits hold comes back through k * 100 div 128.
    for (int f = 1; f <= 99; ++f) {
        FAC_Encode_Percent(f, 1, 128, b1, b2);
        EXPECT_EQ((b1 & 0x7F) * 100 / 128, f) << f;
    }
}

TEST(FactorEncoding, ScaledAndSignedBytes)
{
    std::uint8_t b1 = 0, b2 = 9;
    FAC_Encode_Scaled(10, 1.28, b1, b2);
    EXPECT_EQ(b1, 13);
    EXPECT_EQ(b2, 0);
    FAC_Encode_Scaled(-3, 1.31072, b1, b2);
    EXPECT_EQ(b1, 0x80 | 4);
    FAC_Encode_Scaled(0, 1.28, b1, b2);
    EXPECT_EQ(b1, 5);
    // Seven bits hold the magnitude: 99 % is 127, and 100 % or more stays at 127 (never wraps to 0
    // nor spills into the sign bit).
    const std::pair<int, int> edges[] = {{99, 127}, {100, 127}, {-100, 0x80 | 127}, {250, 127}, {97, 124}};
    for (const auto &[factor, byte] : edges) {
        FAC_Encode_Scaled(factor, 1.28, b1, b2);
        EXPECT_EQ(b1, byte) << factor;
    }
    FAC_Encode_Scaled(97, 1.31072, b1, b2);
    EXPECT_EQ(b1, 127); // 127.14 rounds to 127
    FAC_Encode_Scaled(98, 1.31072, b1, b2);
    EXPECT_EQ(b1, 127); // 128.45 would not fit
    EXPECT_EQ(FAC_Encode_Signed(0), 5);
    EXPECT_EQ(FAC_Encode_Signed(10), 13);
    EXPECT_EQ(FAC_Encode_Signed(-10), 0x80 | 13);
    EXPECT_EQ(FAC_Encode_Signed(1), 2); // 1 * 128 div 100 = 1, and 1 * 100 div 128 = 0 is too small
}

} // namespace
