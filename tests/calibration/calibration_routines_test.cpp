/*
 * Pins both ends of DIC_Column_Valid: the second argument is the lowest valid column, 13 the
 * highest, both included.
 */
#include "calibration/calibration_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(LearnedMap, ColumnsFromTheFirstUsableUpToThirteen)
{
    EXPECT_TRUE(DIC_Column_Valid(5, 3));
    EXPECT_TRUE(DIC_Column_Valid(3, 3));
    EXPECT_TRUE(DIC_Column_Valid(13, 13));
    EXPECT_FALSE(DIC_Column_Valid(2, 3));
    EXPECT_FALSE(DIC_Column_Valid(14, 3));
}

} // namespace
