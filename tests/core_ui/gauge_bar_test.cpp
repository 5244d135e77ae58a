#include "core_ui/gauge_bar.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Counts, inside `area` of the bar's picture, the pixels near `colour`.
int Pixels_Near(const QImage &image, const QRect &area, QColor colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                ++count;
        }
    return count;
}

struct Bar_Case
{
    int value;
    int dark_in_centre_min, dark_in_centre_max; // text pixels drawn dark around the middle
    int light_in_centre_min;                    // text pixels drawn light around the middle
};

} // namespace

// A blue-chunked bar as the loader shows it: its percentage must read on the chunk (light) and
// on the groove (dark). A text drawn in one colour over both disappears into the chunk at 100 %.
TEST(GaugeBar, TextIsLightOverTheChunkAndDarkOverTheGroove)
{
    const Bar_Case cases[] = {
        {0, 20, 100000, 0},   // all groove: dark text only
        {100, 0, 0, 20},      // all chunk: light text only
    };
    for (const Bar_Case &row : cases) {
        SCOPED_TRACE(row.value);
        Gauge_Bar bar;
        bar.resize(300, 22);
        bar.setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; text-align: center; background: "
                                         "white; } QProgressBar::chunk { background-color: #0000ff; }"));
        bar.setFormat(QStringLiteral("%p%"));
        bar.setRange(0, 100);
        bar.setValue(row.value);
        const QImage picture = bar.grab().toImage();
        const QRect centre(100, 2, 100, 18);
        const int dark = Pixels_Near(picture, centre, Qt::black);
        const int light = Pixels_Near(picture, centre, Qt::white);
        EXPECT_GE(dark, row.dark_in_centre_min);
        EXPECT_LE(dark, row.dark_in_centre_max);
        if (row.value == 100) {
            EXPECT_GE(light, row.light_in_centre_min) << "the percentage vanished into the chunk";
        }
    }
}

TEST(GaugeBar, ChunkCoversTheShareOfTheRange)
{
    Gauge_Bar bar;
    bar.resize(102, 20);
    bar.setRange(10, 110);
    bar.setValue(10);
    EXPECT_TRUE(bar.Chunk_Rect().isEmpty());
    bar.setValue(60);
    EXPECT_EQ(bar.Chunk_Rect(), QRect(1, 1, 50, 18));
    bar.setValue(110);
    EXPECT_EQ(bar.Chunk_Rect(), QRect(1, 1, 100, 18));
    bar.setInvertedAppearance(true);
    bar.setValue(60);
    EXPECT_EQ(bar.Chunk_Rect(), QRect(51, 1, 50, 18));
}

