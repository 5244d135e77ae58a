/*
 * Checks the consumption display from the number down to the pixel: the value text, the lamp
 * states, the geometry of the switch and digit pictures, and the images painted from them. The
 * layout functions turn a width and a height into a geometry struct; the drawing functions take
 * that struct plus colours or digit patterns, so a test can ask the geometry where to sample a
 * pixel. Digit text passes through a character table into segment bits, with a counter for the
 * running segment that the caller keeps between readings.
 */
#include "config/cnp_model.h"
#include "config/config_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsumptionValueText, TenthsAreDroppedFromTenLitresOn)
{
    // The input is in tenths and the decimal is cut off, not rounded: 159 gives "15". 99 and 100
    // sit on either side of the change of format.
    const std::pair<int, const char *> cases[] = {{99, "9.9"}, {100, "10"}, {159, "15"}, {999, "99"}, {5, "0.5"}};
    for (const auto &[tenths, text] : cases)
        EXPECT_EQ(CNP_Value_Text(tenths), QString::fromLatin1(text)) << tenths;
}

TEST(ConsumptionLampBar, GreensLightFromTheLeftAsTheConsumptionRises)
{
    struct Case
    {
        int v;
        // Index 0 is expected to stay false, so that an index equals the number of its green lamp.
        std::array<bool, 6> lit; // [1..5] green 1..5
    };
    // The lamps come on at 20, 40, 60, 100 and 150, so the steps are uneven. Green 5 is the
    // leftmost lamp and lights first, which is why the true values grow from the end of the array.
    const Case cases[] = {
        {0, {false, false, false, false, false, false}},   {19, {false, false, false, false, false, false}},
        {20, {false, false, false, false, false, true}},   {39, {false, false, false, false, false, true}},
        {40, {false, false, false, false, true, true}},    {60, {false, false, false, true, true, true}},
        {99, {false, false, false, true, true, true}},     {100, {false, false, true, true, true, true}},
        {149, {false, false, true, true, true, true}},     {150, {false, true, true, true, true, true}},
        {-5, {false, false, false, false, false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CNP_Lamp_Bar(c.v), c.lit) << c.v;
}

TEST(ConsumptionSwitchLayout, LampsOfAHundredPixelSwitch)
{
    // a = 23, b = 5, c = 3: n starts at 17 with g = 8 and shrinks until five lamps fit in 90 px.
    const CNP_RC_Geometry g = CNP_RC_Layout(100, 100);
    EXPECT_EQ(g.a, 23);
    EXPECT_EQ(g.n, 16);
    EXPECT_EQ(g.g, 2);
    // With n = 16 and g = 2 the row takes 5 * 16 + 4 * 2 = 88 of the 90 px between the margins.
    EXPECT_LE(5 * g.n + 4 * g.g, g.W - 2 * g.b);
    EXPECT_EQ(g.Lamp[CNP_Green5], QRect(5, 3, 16, 16));  // green 5 on the left
    // Neighbouring lamps are n + g = 18 px apart, so green 1 starts at 5 + 4 * 18 = 77.
    EXPECT_EQ(g.Lamp[CNP_Green1], QRect(77, 3, 16, 16)); // green 1 on the right
    // The lower lamps end c above the baseline: 97 - 3 - 16 = 78.
    EXPECT_EQ(g.Lamp[CNP_Red], QRect(77, 78, 16, 16));   // under green 1
    EXPECT_EQ(g.Lamp[CNP_Yellow], QRect(5, 78, 16, 16)); // under green 5
    EXPECT_EQ(g.Baseline, 97);
    EXPECT_EQ(g.Pump_X, 0);
    EXPECT_EQ(g.Cylinder_X, 77);
    // Each point is the origin plus its own rounded product: (15, 2) at s = 20 / 13.
    const auto pump = CNP_Pump_Lines(g);
    ASSERT_EQ(pump.size(), 4);
    EXPECT_EQ(pump[0].size(), 9);
    // 15 * 20 / 13 rounds to 23 and 2 * 20 / 13 rounds to 3. Since y grows downwards, the point
    // lies 3 px above the baseline: 97 - 3 = 94.
    EXPECT_EQ(pump[0][6], QPoint(23, 94));
    EXPECT_EQ(pump[3].size(), 4);
    EXPECT_EQ(CNP_Cylinder_Line(g).size(), 13);
}

TEST(ConsumptionSwitchLayout, TinyPicturesKeepLampsOfAtLeastOnePixel)
{
    // A QImage of 0 by 0 is null, so the first size passes only if the painter makes the image at
    // least one pixel wide and high.
    for (const QSize size : {QSize(0, 0), QSize(3, 3), QSize(10, 200)}) {
        const CNP_RC_Geometry g = CNP_RC_Layout(size.width(), size.height());
        EXPECT_GE(g.n, 1) << size.width();
        EXPECT_FALSE(CNP_RC_Image(g, {}, Qt::lightGray).isNull());
    }
}

TEST(ConsumptionSwitchPicture, LampsInTheirColours)
{
    const CNP_RC_Geometry g = CNP_RC_Layout(110, 190);
    std::array<QColor, CNP_Lamps> colours;
    colours.fill(Qt::darkGray);
    colours[CNP_Green5] = Qt::green;
    colours[CNP_Red] = Qt::red;
    const QImage image = CNP_RC_Image(g, colours, Qt::lightGray);
    EXPECT_EQ(image.size(), QSize(110, 190));
    EXPECT_EQ(image.pixelColor(g.Lamp[CNP_Green5].center()), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(g.Lamp[CNP_Green1 + 1].center()), QColor(Qt::darkGray));
    EXPECT_EQ(image.pixelColor(g.Lamp[CNP_Red].center()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)); // the frame
    EXPECT_EQ(image.pixelColor(55, g.a), QColor(Qt::black)); // the line under the lamp zone
}

TEST(ConsumptionDinLayout, SegmentAOfBothDigitsInAHundredPixelPicture)
{
    const CNP_DIN_Geometry g = CNP_DIN_Layout(100, 100);
    // A QRect built from two points includes both corners, so segment a covers x 15 to 34 and y 10
    // to 17. The second digit lies 46 px further right.
    EXPECT_EQ(g.Segment[0][0], QRect(QPoint(15, 10), QPoint(34, 17)));
    EXPECT_EQ(g.Segment[1][0], QRect(QPoint(61, 10), QPoint(80, 17)));

    // By pixels: only segment a of each digit lit; the right and bottom edges stay unfilled.
    CNP_DIN_Digits digits;
    digits.Pattern = {0x01, 0x01};
    digits.Count = 2;
    const QImage image = CNP_DIN_Image(g, digits, Qt::darkGray, Qt::lightGray);
    const QColor red(Qt::red);
    // Here right is the first column outside the segment (34 + 1 = 35), so right - 1 must be red
    // and right must not.
    for (const auto &[left, right] : {std::pair{15, 35}, std::pair{61, 81}}) {
        EXPECT_EQ(image.pixelColor(left, 10), red) << left;
        EXPECT_EQ(image.pixelColor(right - 1, 17), red) << left;
        EXPECT_NE(image.pixelColor(right, 10), red) << left;
        EXPECT_NE(image.pixelColor(left - 1, 10), red) << left;
        EXPECT_NE(image.pixelColor(left, 18), red) << left;
        EXPECT_NE(image.pixelColor(left, 9), red) << left;
    }
    // Segment g of the first digit is unlit: the dark colour.
    EXPECT_EQ(image.pixelColor(g.Segment[0][6].center()), QColor(Qt::darkGray));
}

TEST(ConsumptionDinPattern, CharactersOfTheTable)
{
    // Bit 0 is segment a, bit 6 is segment g and bit 7 is the point: '-' is 0x40 and '0' is the
    // six outer segments, 0x3F. 'K' gives 0 just as a space does, so the result cannot tell an
    // unknown character from a blank.
    const std::pair<char, int> cases[] = {{'0', 0x3F}, {'O', 0x3F}, {'1', 0x06}, {'5', 0x6D}, {'S', 0x6D}, {'s', 0x6D},
                                          {'8', 0x7F}, {'.', 0x80}, {',', 0x80}, {'-', 0x40}, {'_', 0x08}, {'o', 0x5C},
                                          {'u', 0x1C}, {'U', 0x3E}, {'a', 0x77}, {'C', 0x39}, {'c', 0x58}, {'G', 0x3D},
                                          {'I', 0x30}, {'i', 0x10}, {'r', 0x50}, {'?', 0x00}, {' ', 0x00}, {'K', 0x00}};
    for (const auto &[ch, pattern] : cases)
        EXPECT_EQ(CNP_Char_Pattern(QLatin1Char(ch)), pattern) << ch;
}

TEST(ConsumptionDinReading, TwoDigitsAtMostWithPointsBlanksAndTheRunningSegment)
{
    struct Case
    {
        const char *text;
        int count;
        int first, second;
    };
    const Case cases[] = {
        {"12.5", 2, 0x06, 0x5B | 0x80}, // the 5 would be a third digit: not shown
        {"3.9", 2, 0x4F | 0x80, 0x6F},
        {"123", 2, 0x06, 0x5B},
        {".5", 2, 0x80, 0x6D},          // a point with no digit before it is a digit of its own
        {"?1", 2, 0x00, 0x06},          // an unknown first character is a blank digit
        {"1?2", 2, 0x06, 0x5B},         // later ones are skipped
        {" G", 2, 0x00, 0x3D},
        {"", 0, 0, 0},
        {"7", 1, 0x07, 0},
    };
    for (const Case &c : cases) {
        int running = 0;
        const CNP_DIN_Digits d = CNP_DIN_Read(QString::fromLatin1(c.text), running);
        EXPECT_EQ(d.Count, c.count) << c.text;
        EXPECT_EQ(d.Pattern[0], c.first) << c.text;
        EXPECT_EQ(d.Pattern[1], c.second) << c.text;
    }
}

TEST(ConsumptionDinReading, TheRunningSegmentGoesRoundTheOuterSegments)
{
    // The caller owns this counter and passes it by reference. The seventh reading shows 0x01
    // again, so the round has six steps and leaves out segment g.
    int running = 0;
    QList<int> lit;
    for (int i = 0; i < 7; ++i)
        lit << CNP_DIN_Read(QStringLiteral("[ G"), running).Pattern[0];
    EXPECT_EQ(lit, QList<int>({0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x01}));
    // Both brackets move it, each reading on from where the last one stopped.
    const CNP_DIN_Digits d = CNP_DIN_Read(QStringLiteral("]["), running);
    // The seven readings above stopped at 0x01, so the two brackets continue with 0x02 and 0x04.
    EXPECT_EQ(d.Pattern[0], 0x02);
    EXPECT_EQ(d.Pattern[1], 0x04);
}

TEST(ConsumptionCountDown, TextWithTheSecondsLeft)
{
    // The count is in tenths of a second, and the decimal stays even at zero.
    EXPECT_EQ(CNP_Count_Down_Text(QStringLiteral("Level 1"), 25, QStringLiteral("Level 2")),
              QStringLiteral("Level 1 2.5 Level 2"));
    EXPECT_EQ(CNP_Count_Down_Text(QStringLiteral("a"), 0, QStringLiteral("b")), QStringLiteral("a 0.0 b"));
}

} // namespace
