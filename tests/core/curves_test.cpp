#include "core/curves.h"
#include "support/qt_print.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

TEST(Curves, CurveMapping)
{
    EXPECT_EQ(Linear_Map(10, 0, 5, 100, 0), 50);
    EXPECT_EQ(Linear_Map(100, 20, 60, 0, 1000), 500);
    EXPECT_EQ(Linear_Map(5, 5, 7, 100, 40), 40);   // a range of no width gives its low end

    const std::array<qint32, 9> A{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
    const std::array<qint32, 9> B{100, 0, 0, 0, 0, 0, 0, 0, 900};
    EXPECT_EQ(Curve_Point_Map(A, B, 4), 500);
    EXPECT_EQ(Curve_Point_Map(A, B, 8), 900);
    const std::array<qint32, 9> flat{5, 5, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(Curve_Point_Map(flat, B, 3), 100);   // no width: the first point

    std::array<qint32, 9> src = A, dst{};
    bool flag = false;
    Curve_Map_Range(src, dst, QPoint(8000, 16000), QPoint(0, 0), 20000, flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(dst, (std::array<qint32, 9>{0, 2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000}));
    EXPECT_EQ(src, A);

    flag = false;
    Curve_Map_Range(src, dst, QPoint(8000, 16000), QPoint(0, 0), 12000, flag);
    EXPECT_EQ(dst[7], 14000);   // only the last point is capped
    EXPECT_EQ(dst[8], 12000);
    EXPECT_EQ(src[8], 6000);    // moved to where the line reaches the cap

    std::array<qint32, 9> X = A;
    std::array<qint32, 9> Y{0, 2000, 4000, 6000, 8000, 9000, 9500, 9800, 10000};
    Curve_Rescale_From(X, Y, 9, 0, 13000);
    EXPECT_EQ(Y[8], 10000);   // from beyond the last point: nothing
    Curve_Rescale_From(X, Y, 4, 0, 13000);
    EXPECT_EQ(Y, (std::array<qint32, 9>{0, 2000, 4000, 6000, 8000, 10000, 12000, 13000, 13000}));
    EXPECT_EQ(X[6], 6000);
    EXPECT_EQ(X[7], 7428);   // 13000 / 14000 of the axis
    EXPECT_EQ(X[8], 6500);   // 13000 / 16000 of the axis
}
