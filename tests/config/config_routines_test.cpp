/*
 * Checks two stateless conversions: tenths into display text, and an injector type number into a
 * lower and an upper limit returned through reference arguments.
 */
#include "config/config_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsumptionText, OneDecimalBelowTenThenWholeNumbers)
{
    const std::pair<int, const char *> cases[] = {{0, "0.0"}, {95, "9.5"}, {99, "9.9"}, {100, "10"}, {1234, "123"}};
    for (const auto &[tenths, text] : cases)
        EXPECT_EQ(CNP_Value_Text(tenths), QString::fromLatin1(text)) << tenths;
}

TEST(InjectorTypes, TimeWindowOfTheJetIndicator)
{
    struct Case
    {
        int type, lo, hi;
    };
    const Case cases[] = {{1, 4500, 5500}, {2, 3500, 5000}, {3, 4000, 5500}, {6, 4000, 5000}, {9, 3000, 4500},
                          {18, 3500, 4500}, {21, 5000, 6000}, {22, 4000, 6000}, {26, 4500, 6500}, {27, 3500, 6000},
                          {31, 4500, 5500}};
    for (const Case &c : cases) {
        std::int32_t lo = 0, hi = 0;
        EXPECT_TRUE(Injector_Type_RPM_Range(c.type, lo, hi)) << c.type;
        EXPECT_EQ(lo, c.lo) << c.type;
        EXPECT_EQ(hi, c.hi) << c.type;
    }
    // Numbers without a window return false and leave both outputs untouched, so a caller can
    // preset its own limits before the call. 7 and 8 play the part of such a preset.
    for (int type : {0, 32, -1}) {
        std::int32_t lo = 7, hi = 8;
        EXPECT_FALSE(Injector_Type_RPM_Range(type, lo, hi));
        EXPECT_EQ(lo, 7);
        EXPECT_EQ(hi, 8);
    }
}

} // namespace
