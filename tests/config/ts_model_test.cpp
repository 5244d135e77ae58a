/*
 * Checks the calculations behind the service time window without any window: hours from mileage,
 * mileage from hours, the text of the time left, and whether the time has run out.
 */
#include "config/ts_model.h"

#include "link/config_class.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceTimeHours, MileageOverSpeedTruncated)
{
    struct Case
    {
        int mileage, speed, hours_now, hours;
    };
    // 32000 / 5 = 6400 is the largest result the edits' limits allow with a speed of 5.
    const Case cases[] = {
        {10000, 20, 7, 500},
        {10050, 20, 7, 502},
        {0, 20, 7, 0},
        {32000, 5, 7, 6400},
        {10000, 0, 7, 7},  // no speed: the hours stay
        {10000, -3, 9, 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TS_Hours_From_Mileage(c.mileage, c.speed, c.hours_now), c.hours) << c.mileage << "/" << c.speed;
}

TEST(ServiceTimeMileage, SpeedTimesHoursWithinTheEditsRange)
{
    EXPECT_EQ(TS_Mileage_Of(20, 500), 10000);
    EXPECT_EQ(TS_Mileage_Of(0, 500), 0);
    // 200 x 32000 = 6400000 is capped at the maximum; a negative product becomes 0.
    EXPECT_EQ(TS_Mileage_Of(200, 32000), TS_Mileage_Max);
    EXPECT_EQ(TS_Mileage_Of(-4, 10), 0);
}

TEST(ServiceTimeRemains, MinutesAsHoursWithTwoDecimals)
{
    EXPECT_EQ(TS_Remains_Text(QStringLiteral("Remains, h"), 18000), QStringLiteral("Remains, h 300.00"));
    EXPECT_EQ(TS_Remains_Text(QStringLiteral("R"), 0), QStringLiteral("R 0.00"));
    // 90 minutes / 60 = 1.50 hours.
    EXPECT_EQ(TS_Remains_Text(QStringLiteral("R"), 90), QStringLiteral("R 1.50"));
}

TEST(ServiceTimeRunOut, OnlyWithAnIntervalAndNothingLeft)
{
    Config_Class c;
    // A new configuration has no interval, so its zero counter does not count as run out.
    EXPECT_FALSE(TS_Time_Run_Out(c));
    c.Service_Time = 100;
    EXPECT_TRUE(TS_Time_Run_Out(c));
    c.Service_Time_Cnt = 1;
    EXPECT_FALSE(TS_Time_Run_Out(c));
}

} // namespace
