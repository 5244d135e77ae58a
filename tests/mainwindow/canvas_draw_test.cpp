#include "mainwindow/canvas_draw.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {
QColor Pixel(const QImage &image, int x, int y) { return QColor::fromRgba(image.pixel(x, y)); }
} // namespace

TEST(CanvasDraw, SpinnerHighlightsTheAdvancedSpoke)
{
    // Port-search spinner: 21 spokes over a full circle (18 degrees apart), pen 4, on 100 x 100.
    const QColor highlight(0, 0, 255), base(0xA6, 0xCA, 0xF0);
    const QPoint up(50, 15), down(50, 85), left(15, 50), right(85, 50);
    struct {
        int index, next;
        QPoint lit;           // a point on the highlighted spoke
        QPoint plain;         // a point on a spoke in the base colour
    } rows[] = {
        {9, 10, up, right},      // spoke 10: 360 - 180 degrees points up
        {20, 0, down, up},       // after the last spoke comes spoke 0, pointing down
        {4, 5, left, down},      // spoke 5: 270 degrees points left
        {14, 15, right, left},   // spoke 15: 90 degrees points right
    };
    for (auto &r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(Spinner_Frame_Draw(0, 0, 360, highlight, base, r.index, 100, 100, 4, 20), r.next);
        ASSERT_EQ(Spinner_Bitmap.size(), QSize(100, 100));
        EXPECT_EQ(Pixel(Spinner_Bitmap, r.lit.x(), r.lit.y()), highlight);
        EXPECT_EQ(Pixel(Spinner_Bitmap, r.plain.x(), r.plain.y()), base);
        EXPECT_EQ(Pixel(Spinner_Bitmap, 3, 3).alpha(), 0);   // between the spokes: transparent
    }
}

TEST(CanvasDraw, SpinnerMarginShortensTheSpokes)
{
    EXPECT_EQ(Spinner_Frame_Draw(30, 0, 360, Qt::white, Qt::black, 0, 100, 100, 2, 25), 1);
    EXPECT_EQ(Pixel(Spinner_Bitmap, 50, 60), QColor(Qt::black));   // spoke 0 down, radius 20
    EXPECT_EQ(Pixel(Spinner_Bitmap, 50, 80).alpha(), 0);
    // A spinner without further spokes does not divide by zero.
    EXPECT_EQ(Spinner_Frame_Draw(0, 0, 360, Qt::white, Qt::black, 0, 20, 20, 2, 0), 0);
}

TEST(CanvasDraw, TachometerNeedlePointsAlongTheScale)
{
    // The interactive view's tachometer: margin 15 %, base 7 %, scale 0..8000 from 300 to 60
    // degrees, pivot offset 4 % down and 4 % left, on 200 x 200: pivot (96, 104), length 85.
    const QColor red(255, 0, 0), grey(128, 128, 128);
    struct {
        double rpm;
        QPoint on_needle;     // half way from the pivot to the tip
        QPoint off_needle;
    } rows[] = {
        {0, QPoint(60, 125), QPoint(132, 125)},      // lower left
        {4000, QPoint(96, 40), QPoint(96, 170)},     // straight up
        {8000, QPoint(132, 125), QPoint(60, 125)},   // lower right
    };
    for (auto &r : rows) {
        SCOPED_TRACE(r.rpm);
        Gauge_Needle_Draw(15, 7, red, 200, 200, r.rpm, 8000, 0, 300, 60, 4, -4);
        ASSERT_EQ(Needle_Bitmap.size(), QSize(200, 200));
        EXPECT_EQ(Pixel(Needle_Bitmap, r.on_needle.x(), r.on_needle.y()), red);
        EXPECT_EQ(Pixel(Needle_Bitmap, r.off_needle.x(), r.off_needle.y()), grey);
        EXPECT_EQ(Pixel(Needle_Bitmap, 0, 0), grey);
    }
    // The tip at 0 rpm: pivot + (trunc(85 sin 300), trunc(85 cos 300)) = (23, 146).
    Gauge_Needle_Draw(15, 7, red, 200, 200, 0, 8000, 0, 300, 60, 4, -4);
    EXPECT_EQ(Pixel(Needle_Bitmap, 25, 145), red);
    EXPECT_EQ(Pixel(Needle_Bitmap, 18, 150), grey);
}

TEST(CanvasDraw, NeedleOnAScaleOfNoWidthStaysAtTheStart)
{
    Gauge_Needle_Draw(15, 7, Qt::red, 200, 200, 500, 1000, 1000, 300, 60, 0, 0);
    EXPECT_EQ(Pixel(Needle_Bitmap, 64, 121), QColor(Qt::red));   // 300 degrees: lower left
}
