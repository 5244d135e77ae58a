// The diagram's round markers copied from pictures drawn once per kind give the pixels of drawing
// each marker afresh, on any background and wherever they lie, also cut at the picture's edge;
// hairline outlines are drawn afresh.
#include "calibration/clb_markers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A background of every shade, so each blended pixel is tested against many underlying colours.
QImage Background()
{
    QImage image(60, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7 + 90) % 256));
    return image;
}

struct Marker
{
    int x, y, r;
    QColor colour;
    int pen;
    bool filled;
};

} // namespace

TEST(CLB_Markers, ACopiedMarkerHasThePixelsOfOneDrawnAfresh)
{
    // The kinds the diagram draws: points, idle and fixed marks, learned cells, live values and the
    // ring of the pointed cell; at the edges they are cut.
    std::vector<Marker> markers = {
        {20, 20, 3, QColor(0, 0, 255), 15, true},  {30, 24, 2, QColor(255, 128, 0), 12, true},
        {12, 30, 7, QColor(20, 200, 20), 2, false}, {40, 10, 6, QColor(90, 90, 90), 2, false},
        {25, 25, 3, QColor(0, 255, 255), 6, true},  {25, 25, 7, Qt::white, 2, false},
        {33, 33, 5, Qt::black, 1, false},          {33, 33, 5, QColor(200, 0, 200), 2, false},
        {33, 33, 2, Qt::green, 4, true},           {45, 30, 7, Qt::red, 2, false},
        {0, 0, 3, QColor(10, 20, 30), 6, true},    {59, 47, 7, Qt::white, 2, false},
        {-3, 20, 5, Qt::black, 1, false},          {58, 2, 2, QColor(179, 174, 0), 4, true},
        {20, -3, 5, Qt::black, 1, false},          {62, 20, 5, Qt::black, 1, false},
        {20, 50, 5, QColor(20, 40, 60), 1, false}, {6, 30, 5, Qt::black, 1, false},
        {-1, 30, 3, QColor(10, 20, 30), 6, true},  {30, -2, 3, QColor(0, 255, 255), 6, true},
        {-4, 10, 7, Qt::white, 2, false},          {30, 52, 7, Qt::white, 2, false},
    };
    // The live markers across the whole picture and beyond its edges, one pixel step apart.
    for (int i = -10; i < 72; ++i) {
        markers.push_back({i, i * 3 / 4 - 4, 3, QColor(0, 128, 255), 6, true});
        markers.push_back({i, i * 3 / 4 - 4, 7, Qt::white, 2, false});
    }
    CLB_Marker_Cache cache;
    for (const bool translated : {false, true}) {
        SCOPED_TRACE(translated ? "through a moved and clipped painter" : "straight");
        QImage drawn = Background(), copied = Background();
        {
            QPainter a(&drawn), b(&copied);
            for (QPainter *p : {&a, &b}) {
                p->setRenderHint(QPainter::Antialiasing, true);
                if (translated) {
                    p->translate(4, 3);
                    p->setClipRect(0, 0, 50, 40);
                }
            }
            for (const Marker &m : markers) {
                a.setPen(QPen(m.colour, m.pen));
                a.setBrush(m.filled ? QBrush(m.colour) : Qt::NoBrush);
                a.drawEllipse(QPoint(m.x, m.y), m.r, m.r);
                cache.Draw(b, m.x, m.y, m.r, m.colour, m.pen, m.filled);
            }
        }
        ASSERT_NE(drawn, Background()); // the markers did draw
        int different = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                different += drawn.pixel(x, y) != copied.pixel(x, y);
        EXPECT_EQ(different, 0);
    }
    // Each kind was drawn into its pictures once, however often it was placed; hairlines are never
    // copied.
    EXPECT_EQ(cache.Kinds_Drawn(), 12);
}
