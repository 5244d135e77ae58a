/*
 * Tests the pictures of design_art both as drawn in memory by Draw and as written by
 * Write_Pictures into a temporary folder and read back. The expected names and sizes come from
 * Pictures(), so a picture added there is checked without a change here. Two sampling helpers tell
 * a real drawing from a flat or empty one. The last test writes nothing itself and needs the
 * program folder already filled by the build.
 */
#include "make-design-art/design_art.h"
#include "make-design-art/design_art_layout.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Distinct colours among every eighth pixel of every eighth row: a flat placeholder has a few,
// a drawn schematic with gradients and antialiased outlines has many.
int Colour_Count(const QImage &image)
{
    // The set keeps a colour once however often it is met. A 160 by 80 picture gives 20 times 10,
    // so 200 samples.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// The share of sampled pixels that differ from the panel colour by more than JPEG noise.
double Drawn_Share(const QImage &image)
{
    int drawn = 0, all = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            // 0xF0 is 240, and the three channel distances are added up: (232, 232, 232) gives 24
            // and still counts as panel, (231, 232, 232) gives 25 and counts as drawn.
            if (std::abs(c.red() - 0xF0) + std::abs(c.green() - 0xF0) + std::abs(c.blue() - 0xF0) > 24) ++drawn;
        }
    // An image without pixels gives 0 instead of a division by zero.
    return all ? double(drawn) / all : 0;
}

} // namespace

TEST(DesignArt, WritesEveryPictureAsAJpegOfItsSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Just the path is built here; Write_Pictures has to make the folder.
    const QString folder = dir.filePath(QStringLiteral("Config_F1"));
    QString error;
    ASSERT_TRUE(design_art::Write_Pictures(folder, &error)) << error.toStdString();

    ASSERT_GE(design_art::Pictures().size(), 16u);
    QSet<QString> names;
    for (const design_art::Picture &pic : design_art::Pictures()) {
        SCOPED_TRACE(pic.Name.toStdString());
        // Two pictures of one name would share one file, the later written over the earlier.
        EXPECT_FALSE(names.contains(pic.Name));
        names.insert(pic.Name);
        const QString path = QDir(folder).filePath(pic.Name);
        ASSERT_GT(QFileInfo(path).size(), 2000);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), pic.Size);
        EXPECT_GE(std::max(pic.Size.width(), pic.Size.height()), 160) << "too small to scale up cleanly";
        EXPECT_GT(Colour_Count(image), 20);
        EXPECT_GT(Drawn_Share(image), 0.08);
        EXPECT_LT(Drawn_Share(image), 0.95) << "the picture should sit on the panel colour";
    }
    // Nothing else lands in the folder (no temporary files left behind).
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), qsizetype(names.size()));
}

TEST(DesignArt, BackgroundsKeepTheProportionsOfTheirPlace)
{
    const QRect place = design_art::Background_Rect;
    for (const int n : {4, 6, 8}) {
        const QImage image = design_art::Draw(QStringLiteral("Background_%1cyl.jpg").arg(n));
        ASSERT_FALSE(image.isNull());
        // Multiplying crosswise compares the two ratios in whole numbers, so no rounding can hide
        // a small distortion.
        EXPECT_EQ(image.width() * place.height(), image.height() * place.width());
        // The corners stay in the panel colour, so the view's own panel blends with them.
        for (const QPoint p : {QPoint(1, 1), QPoint(image.width() - 2, 1), QPoint(image.width() - 2, image.height() - 2)})
            EXPECT_EQ(image.pixelColor(p), QColor(0xF0, 0xF0, 0xF0)) << n << " cylinders at " << p.x() << "," << p.y();
    }
    // The cylinder counts give different engines.
    EXPECT_NE(design_art::Draw(QStringLiteral("Background_4cyl.jpg")), design_art::Draw(QStringLiteral("Background_8cyl.jpg")));
    EXPECT_TRUE(design_art::Draw(QStringLiteral("No_Such.jpg")).isNull());
}

TEST(DesignArt, UnchangedPicturesAreNotWrittenAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(design_art::Write_Pictures(dir.path()));
    const QString path = dir.filePath(QStringLiteral("Reducer.jpg"));
    const QString other = dir.filePath(QStringLiteral("Gas_Filter.jpg"));
    // Mark one file as stale and one as foreign: only the foreign one is replaced.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile f(path);
        // ReadWrite does not truncate, so the picture keeps its bytes and just its time changes.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a picture");
    }
    ASSERT_TRUE(design_art::Write_Pictures(dir.path()));
    // Writing the file again would have moved its time an hour forward, to the present.
    EXPECT_EQ(QFileInfo(path).lastModified(), old);
    EXPECT_FALSE(QImage(other).isNull());
}

TEST(DesignArt, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file takes this name, so no folder can be made below it.
    const QString blocker = dir.filePath(QStringLiteral("Config_F1"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString error;
    EXPECT_FALSE(design_art::Write_Pictures(blocker + QStringLiteral("/inner"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("could not be made"))) << error.toStdString();
}

TEST(DesignArt, TheBuildPutsEveryPictureIntoTheProgramFolder)
{
    // A missing or unreadable file loads as a null image of size 0 by 0, so the size check catches
    // that too.
    const QDir folder(QStringLiteral(ORVIX_PROGRAM_DIR "/Config_F1"));
    for (const design_art::Picture &pic : design_art::Pictures()) {
        const QImage image(folder.filePath(pic.Name));
        EXPECT_EQ(image.size(), pic.Size) << pic.Name.toStdString();
    }
}
