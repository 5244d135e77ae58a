/*
 * Checks how numbers are split into bytes and put together again, high byte first, and where the
 * two ways of splitting a negative number differ.
 */
#include "core/byte_order.h"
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

TEST(ByteOrder, ByteOrderOfControllerValues)
{
    EXPECT_EQ(Hi_Lo_To_Word(0x12, 0x34), 0x1234);
    EXPECT_EQ(Bytes3_To_Int(0x01, 0x02, 0x03), 0x010203);
    EXPECT_EQ(Bytes4_To_Int(0x12, 0x34, 0x56, 0x78), 0x12345678);

    // For -257 the division gives -257 / 256 = -1, so the high byte is 0xFF, while the two's
    // complement word is 0xFEFF with the high byte 0xFE.
    struct {
        qint32 value;
        quint8 hi, lo;           // Int_To_Hi_Lo
        quint8 word_hi, word_lo; // Word_To_Hi_Lo
    } rows[] = {
        {0x1234, 0x12, 0x34, 0x12, 0x34},
        {0, 0, 0, 0, 0},
        {65535, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x12345, 0x23, 0x45, 0x23, 0x45},
        // negative values: the high byte of a division toward zero differs from the two's complement
        {-1, 0x00, 0xFF, 0xFF, 0xFF},
        {-256, 0xFF, 0x00, 0xFF, 0x00},
        {-257, 0xFF, 0xFF, 0xFE, 0xFF},
    };
    for (auto &r : rows) {
        // No row expects 7, so an output left unwritten would show.
        quint8 hi = 7, lo = 7;
        Int_To_Hi_Lo(r.value, hi, lo);
        EXPECT_EQ(hi, r.hi) << r.value;
        EXPECT_EQ(lo, r.lo) << r.value;
        Word_To_Hi_Lo(r.value, hi, lo);
        EXPECT_EQ(hi, r.word_hi) << r.value;
        EXPECT_EQ(lo, r.word_lo) << r.value;
    }

    quint8 b3, b2, b1, b0;
    // -2 is 0xFFFFFFFE, which checks the sign through all four bytes.
    Int_To_Bytes4(-2, b3, b2, b1, b0);
    EXPECT_EQ((std::array<int, 4>{b3, b2, b1, b0}), (std::array<int, 4>{0xFF, 0xFF, 0xFF, 0xFE}));
    Int_To_Bytes4(0x01020304, b3, b2, b1, b0);
    EXPECT_EQ(Bytes4_To_Int(b3, b2, b1, b0), 0x01020304);
}
