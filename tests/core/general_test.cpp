/*
 * Checks the general helper routines with GoogleTest: checksums and file writes, counted string
 * lists, byte order, number and curve arithmetic, text conversion, folders and processes. Many
 * cases are tables of inputs and expected results walked by a loop, with the input streamed into
 * the failure message so that a failing row can be told apart. Each test builds its own data, and
 * those that need files make their own temporary folder, so the tests need no fixed order. Inside
 * a test order can matter: the moving average, the curves and the process search check state left
 * by earlier calls.
 */
#include "core/general.h"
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

TEST(GeneralRoutines, Crc32OfKnownTexts)
{
    // The standard check value of CRC-32 and the same bytes fed in two pieces.
    const QByteArray check("123456789");
    // CRC32_Update takes and returns the raw running value; the caller supplies the all-ones start
    // and does the final inversion. That is why the result of the first four bytes can be passed
    // straight back in for the other five.
    EXPECT_EQ(~CRC32_Update(0xFFFFFFFFu, check.constData(), check.size()), 0xCBF43926u);
    quint32 crc = CRC32_Update(0xFFFFFFFFu, check.constData(), 4);
    crc = CRC32_Update(crc, check.constData() + 4, check.size() - 4);
    EXPECT_EQ(~crc, 0xCBF43926u);
}

TEST(GeneralRoutines, Crc32AndSizeOfFiles)
{
    const QString fixture = QStringLiteral(ORVIX_TEST_DATA "/prm/crc_sample.bin");
    EXPECT_EQ(CRC32_Of_File(fixture), 0x05780C15u);   // as gzip records it for the same bytes
    EXPECT_EQ(File_Size(fixture), 22);

    QTemporaryDir dir;
    const QString empty = dir.filePath("empty");
    // The unnamed QFile is destroyed at the end of the statement, which closes it and leaves a
    // file of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    // With no bytes the start value is merely inverted, giving 0. A missing file also gives 0, so
    // only File_Size tells the two apart: 0 against -1.
    EXPECT_EQ(CRC32_Of_File(empty), 0u);
    EXPECT_EQ(File_Size(empty), 0);
    EXPECT_EQ(CRC32_Of_File(dir.filePath("missing")), 0u);
    EXPECT_EQ(File_Size(dir.filePath("missing")), -1);

    // A file longer than one 32 KiB block gives the CRC of all its bytes.
    QByteArray big(100000, '\0');
    // 100000 bytes make three full blocks of 32768 and a rest of 1696, so both the carrying of the
    // CRC between blocks and a short last read are covered.
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    const QString big_path = dir.filePath("big");
    QFile f(big_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
    // Closing flushes the buffered bytes; CRC32_Of_File opens the file by its path and must find
    // all of them.
    f.close();
    EXPECT_EQ(CRC32_Of_File(big_path), ~CRC32_Update(0xFFFFFFFFu, big.constData(), big.size()));
}

TEST(GeneralRoutines, AtomicWriteReplacesWholeFileOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    ASSERT_TRUE(File_Write_Atomic(path, "first"));
    ASSERT_TRUE(File_Write_Atomic(path, "second"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
    QString error;
    // The parent folder is not created on demand: the write fails and puts a text into the
    // optional error argument.
    EXPECT_FALSE(File_Write_Atomic(dir.filePath("no/such/folder/x"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // Only the target may remain in the folder, so neither the two good writes nor the failed one
    // may leave a helper file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.bin"});
}

TEST(GeneralRoutines, CountedStringArrays)
{
    // Entry 0 holds the number of items as text and the items start at index 1. Index 0 is
    // therefore free to mean "not found", and the count "3" is itself never matched as an item.
    const QStringList list{"3", "alpha", "Beta", "gamma"};
    struct {
        int i;
        const char *item;
    } items[] = {{0, "Error"}, {1, "alpha"}, {3, "gamma"}, {4, "Error"}, {-1, "Error"}};
    for (auto &r : items) EXPECT_EQ(Array_Item(r.i, list), r.item) << r.i;

    struct {
        const char *text;
        int index;
    } indexes[] = {{"alpha", 1}, {"gamma", 3}, {"beta", 0}, {"3", 0}, {"delta", 0}};
    for (auto &r : indexes) EXPECT_EQ(Array_Index_Of(r.text, list), r.index) << r.text;

    EXPECT_EQ(Array_Member_Or("Beta", list, "none"), "Beta");
    EXPECT_EQ(Array_Member_Or("beta", list, "none"), "none");
    EXPECT_EQ(Array_Member_Or("3", list, "none"), "none");

    // A count larger than the entries present is never read past.
    const QStringList short_list{"9", "one"};
    // The list claims nine items but holds one, so index 2 is refused. An empty list or a count
    // that is no number gives "Error" in the same way.
    EXPECT_EQ(Array_Item(2, short_list), "Error");
    EXPECT_EQ(Array_Index_Of("x", short_list), 0);
    EXPECT_EQ(Array_Item(1, QStringList{}), "Error");
    EXPECT_EQ(Array_Item(1, QStringList{"many"}), "Error");
}

TEST(GeneralRoutines, ByteOrderOfControllerValues)
{
    EXPECT_EQ(Hi_Lo_To_Word(0x12, 0x34), 0x1234);
    EXPECT_EQ(Hi_Lo_To_Word_2(0xFF, 0xFF), 65535);
    EXPECT_EQ(Bytes3_To_Int(0x01, 0x02, 0x03), 0x010203);
    EXPECT_EQ(Bytes4_To_Int(0x12, 0x34, 0x56, 0x78), 0x12345678);
    // The four-byte result is signed: FF FF FF FE is -2.
    EXPECT_EQ(Bytes_To_Long(0xFF, 0xFF, 0xFF, 0xFE), -2);

    // Int_To_Hi_Lo divides by 256 toward zero, while Word_To_Hi_Lo takes the bits as they stand.
    // For -257 the quotient is -1, so the high byte is FF, but the low word is FEFF, so its high
    // byte is FE. Bits above the low 16 are dropped: 0x12345 gives 23 45.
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
        // 7 occurs in no expected row, so an output the routine failed to write would show.
        quint8 hi = 7, lo = 7;
        Int_To_Hi_Lo(r.value, hi, lo);
        EXPECT_EQ(hi, r.hi) << r.value;
        EXPECT_EQ(lo, r.lo) << r.value;
        Word_To_Hi_Lo(r.value, hi, lo);
        EXPECT_EQ(hi, r.word_hi) << r.value;
        EXPECT_EQ(lo, r.word_lo) << r.value;
    }

    quint8 b3, b2, b1, b0;
    Int_To_Bytes4(-2, b3, b2, b1, b0);
    // The extra parentheses keep the preprocessor from splitting the braced lists at their commas.
    EXPECT_EQ((std::array<int, 4>{b3, b2, b1, b0}), (std::array<int, 4>{0xFF, 0xFF, 0xFF, 0xFE}));
    Int_To_Bytes4(0x01020304, b3, b2, b1, b0);
    EXPECT_EQ(Bytes4_To_Int(b3, b2, b1, b0), 0x01020304);
}

TEST(GeneralRoutines, NumberRoutines)
{
    // The fraction is cut toward zero, but a value a rounding error below a whole number counts as
    // that number: 0.29 * 100 is slightly under 29 in binary and must give 29, while 2.9 stays 2.
    // Values out of range stop at the integer limits and NaN gives 0.
    struct {
        double x;
        qint32 result;
    } reals[] = {{0, 0}, {2.9, 2}, {-2.9, -2}, {2.9999999999999996, 3}, {0.29 * 100, 29},
                 {1e12, INT_MAX}, {-1e12, INT_MIN}, {std::nan(""), 0}};
    for (auto &r : reals) EXPECT_EQ(Real_To_Int(r.x), r.result) << r.x;

    EXPECT_EQ(Percent_Of(250, 50), 125);
    // The exact value -3.5 is cut toward zero, not rounded down to -4.
    EXPECT_EQ(Percent_Of(-7, 50), -3);
    EXPECT_EQ(Percent_Of_Real(15, 400), 60);

    // The inverse is the smallest b for which b / 1.28, cut to an integer, reaches a. For 3 the
    // product 3.84 cuts to 3, but 3 / 1.28 gives only 2, so b must be 4.
    struct {
        qint32 a, b;
    } inverses[] = {{0, 0}, {1, 2}, {100, 128}, {3, 4}, {50, 64}};
    for (auto &r : inverses) {
        EXPECT_EQ(Scale_128_Inverse(r.a), r.b) << r.a;
        EXPECT_GE(Real_To_Int(r.b / 1.28), r.a);
        // Where b was raised above the cut product, one less must fall short, which proves that it
        // was not raised too far.
        if (r.b > Real_To_Int(r.a * 1.28)) EXPECT_LT(Real_To_Int((r.b - 1) / 1.28), r.a);
    }

    // The two ends of the source range come first, then the value, then the two ends of the target
    // range. The target may run backwards, as in the next line: 60 is halfway from 20 to 100,
    // hence 500.
    EXPECT_EQ(Linear_Map(10, 0, 5, 100, 0), 50);
    EXPECT_EQ(Linear_Map(100, 20, 60, 0, 1000), 500);
    EXPECT_EQ(Linear_Map(5, 5, 7, 100, 40), 40);   // a range of no width gives its low end
    EXPECT_EQ(Make_RGB(0x01, 0x02, 0x03), 0x030201u);
}

TEST(GeneralRoutines, MovingAverage)
{
    // Slot 0 is the mean and the newest sample goes into slot 1. The first sample put into a
    // zeroed history counts for all slots, so the mean starts at 30 and not 10; then (60 + 30 +
    // 30) / 3 = 40, (90 + 60 + 30) / 3 = 60 and (0 + 90 + 60) / 3 = 50.
    std::array<qint32, 4> history{0, 0, 0, 0};   // mean and three samples
    struct {
        qint32 sample, mean;
    } steps[] = {{30, 30}, {60, 40}, {90, 60}, {0, 50}};
    for (auto &s : steps) {
        EXPECT_EQ(Moving_Average_Push(history, 3, s.sample), s.mean) << s.sample;
        EXPECT_EQ(history[0], s.mean);
    }
    EXPECT_EQ(history, (std::array<qint32, 4>{50, 0, 90, 60}));
    // n beyond the history's slots is held to them
    std::array<qint32, 3> small{0, 0, 0};
    EXPECT_EQ(Moving_Average_Push(small, 10, 8), 8);
}

TEST(GeneralRoutines, CurveMapping)
{
    const std::array<qint32, 9> A{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
    // The zeros between the ends show that only the first and last points of B count: 4000 is
    // halfway along A, so the result is halfway from 100 to 900.
    const std::array<qint32, 9> B{100, 0, 0, 0, 0, 0, 0, 0, 900};
    EXPECT_EQ(Curve_Point_Map(A, B, 4), 500);
    EXPECT_EQ(Curve_Point_Map(A, B, 8), 900);
    const std::array<qint32, 9> flat{5, 5, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(Curve_Point_Map(flat, B, 3), 100);   // no width: the first point

    std::array<qint32, 9> src = A, dst{};
    bool flag = false;
    // The line through (0, 0) and (8000, 16000) doubles each value. The cap of 20000 is not
    // reached, so src must stay as it was.
    Curve_Map_Range(src, dst, QPoint(8000, 16000), QPoint(0, 0), 20000, flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(dst, (std::array<qint32, 9>{0, 2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000}));
    EXPECT_EQ(src, A);

    flag = false;
    // The doubled end, 16000, now exceeds the cap, so src itself is changed: its last point
    // becomes 12000 / 2 = 6000.
    Curve_Map_Range(src, dst, QPoint(8000, 16000), QPoint(0, 0), 12000, flag);
    EXPECT_EQ(dst[7], 14000);   // only the last point is capped
    EXPECT_EQ(dst[8], 12000);
    EXPECT_EQ(src[8], 6000);    // moved to where the line reaches the cap

    std::array<qint32, 9> X = A;
    std::array<qint32, 9> Y{0, 2000, 4000, 6000, 8000, 9000, 9500, 9800, 10000};
    Curve_Rescale_From(X, Y, 9, 0, 13000);
    EXPECT_EQ(Y[8], 10000);   // from beyond the last point: nothing
    // Points after index 4 are put on the line from the origin through (4000, 8000), replacing the
    // flatter tail: 10000, 12000, then 14000 and 16000, which the limit of 13000 holds.
    Curve_Rescale_From(X, Y, 4, 0, 13000);
    EXPECT_EQ(Y, (std::array<qint32, 9>{0, 2000, 4000, 6000, 8000, 10000, 12000, 13000, 13000}));
    EXPECT_EQ(X[6], 6000);
    // Both capped points scale the original axis end of 8000: 8000 * 13000 / 14000 is 7428 when
    // cut, and 8000 * 13000 / 16000 is 6500.
    EXPECT_EQ(X[7], 7428);   // 13000 / 14000 of the axis
    EXPECT_EQ(X[8], 6500);   // 13000 / 16000 of the axis
}

TEST(GeneralRoutines, NumberTexts)
{
    // Here an empty text is a valid 0, unlike in Text_To_Real_Checked below, where it is an error
    // at position 1.
    struct {
        const char *text;
        double value;
        bool ok;
    } reals[] = {{"", 0, true}, {"1.5", 1.5, true}, {"1,5", 1.5, true}, {" 2 ", 2, true},
                 {"-0,25", -0.25, true}, {"abc", 0, false}, {"1.2.3", 0, false}};
    for (auto &r : reals) {
        // Starting from the opposite of the expected flag makes the check fail if the routine
        // leaves it unset.
        bool ok = !r.ok;
        EXPECT_DOUBLE_EQ(Text_To_Real(r.text, &ok), r.value) << r.text;
        EXPECT_EQ(ok, r.ok) << r.text;
    }

    // Position 0 means success; otherwise it is the place of the offending character counted from
    // 1. A text that breaks off too early points one past its end, so "1e" gives 3.
    struct {
        const char *text;
        double value;
        int error_pos;
    } checked[] = {{"1.5", 1.5, 0}, {"1,5", 1.5, 0}, {" 7", 7, 0}, {"-3e2", -300, 0}, {"1,5,6", 0, 4},
                   {"abc", 0, 1}, {"", 0, 1}, {"12x", 0, 3}, {"-", 0, 2}, {"1e", 0, 3}};
    for (auto &r : checked) {
        int pos = -1;
        EXPECT_DOUBLE_EQ(Text_To_Real_Checked(r.text, pos), r.value) << r.text;
        EXPECT_EQ(pos, r.error_pos) << r.text;
    }

    // The result is the number times ten to the power n, with surplus decimals cut: "1,25" with
    // one decimal is 12. Overflow is reported at the digit that causes it, the tenth nine, yet
    // INT_MIN itself must still pass.
    struct {
        const char *text;
        int n;
        qint32 value;
        int error_pos;
    } fixed[] = {{"1.5", 2, 150, 0}, {"-0.5", 1, -5, 0}, {"2", 1, 20, 0}, {"1.234", 2, 123, 0}, {"1,25", 1, 12, 0},
                 {" 3.", 2, 300, 0}, {"x", 1, 0, 1}, {"1.2.3", 1, 0, 4}, {"", 1, 0, 1}, {"12a", 0, 0, 3},
                 {"99999999999", 0, 0, 10}, {"-2147483.648", 3, INT_MIN, 0}};
    for (auto &r : fixed) {
        int pos = -1;
        EXPECT_EQ(Text_To_Fixed_Point(r.text, r.n, pos), r.value) << r.text;
        EXPECT_EQ(pos, r.error_pos) << r.text;
    }

    // Both "$" and "0x" start a hexadecimal number, which may use all 32 bits, so $FFFFFFFF is -1,
    // while decimal 2147483648 is out of range. Leading blanks are accepted, trailing ones are
    // not.
    struct {
        const char *text;
        bool ok;
        qint32 value;
    } ints[] = {{"42", true, 42}, {" -7", true, -7}, {"$ff", true, 255}, {"0X10", true, 16}, {"$FFFFFFFF", true, -1},
                {"2147483648", false, 0}, {"-2147483648", true, INT_MIN}, {"4 ", false, 0}, {"", false, 0}, {"$", false, 0}};
    for (auto &r : ints) {
        qint32 v = 0;
        EXPECT_EQ(Text_To_Integer(r.text, v), r.ok) << r.text;
        EXPECT_EQ(v, r.value) << r.text;
    }

    EXPECT_EQ(Comma_To_Point("1,5,6"), "1.5.6");
    bool ok = false;
    EXPECT_EQ(Hex_Pair_To_Byte("fF", &ok), 255);
    EXPECT_TRUE(ok);
    // Only the first two characters count, here "0a"; a text shorter than two fails.
    EXPECT_EQ(Hex_Pair_To_Byte("0a9"), 10);
    EXPECT_EQ(Hex_Chars_To_Byte('7', 'E'), 0x7E);
    Hex_Pair_To_Byte("g1", &ok);
    EXPECT_FALSE(ok);
    Hex_Pair_To_Byte("1", &ok);
    EXPECT_FALSE(ok);

    for (auto [text, digits] : std::initializer_list<std::pair<const char *, bool>>{
             {"", false}, {"0123", true}, {"12a", false}, {" 1", false}, {"-1", false}})
        EXPECT_EQ(Is_Digits(text), digits) << text;
    EXPECT_EQ(Bool_To_Text(true), "True");
    EXPECT_EQ(Bool_To_Text(false), "False");
}

TEST(GeneralRoutines, TextRoutines)
{
    // Windows-1251 bytes as the byte strings hold them
    EXPECT_EQ(Cyr_To_Latin(QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2 Car-1")), "Privet Car-1");
    EXPECT_EQ(Cyr_To_Latin(QString::fromLatin1("\xDA\xFA\xDB\xFF\xD9")), "``YjS");
    EXPECT_EQ(Cyr_To_Latin_Char(QChar(0xB8)), QChar(0xB8));   // outside the letters: unchanged

    EXPECT_EQ(Text_One_Line("a\r\nb\nc"), "a b c");
    // CR becomes character 29 and LF character 26, each on its own, so Line_To_Memo can restore
    // the exact line ends.
    EXPECT_EQ(Memo_To_Line("a\r\nb"), QString("a") + QChar(29) + QChar(26) + "b");
    QString line;
    Memo_To_Line("x\ny", line);
    EXPECT_EQ(line, QString("x") + QChar(26) + "y");
    EXPECT_EQ(Line_To_Memo(Memo_To_Line("one\r\ntwo\r\n")), "one\r\ntwo\r\n");

    // Mode 0 centres, 1 pads on the left and 2 on the right. Centring rounds the half gap up on
    // both sides: "ab" in 5 has a gap of 3, gets two blanks each side and ends up 6 long. An empty
    // text stays empty and a longer one is not cut.
    struct {
        const char *text;
        int length, mode;
        const char *result;
    } pads[] = {{"ab", 5, 0, "  ab  "}, {"abc", 5, 0, " abc "}, {"ab", 5, 1, "   ab"}, {"ab", 5, 2, "ab   "},
                {"", 5, 0, ""}, {"abcdef", 5, 1, "abcdef"}};
    for (auto &p : pads) EXPECT_EQ(Text_Pad_Align(p.text, p.length, p.mode), p.result) << p.text << " " << p.mode;

    EXPECT_EQ(Font_Style_To_Text(fsBold | fsUnderline), "fsBold fsUnderline ");
    EXPECT_EQ(Font_Style_To_Text(fsBold | fsItalic | fsUnderline | fsStrikeOut), "fsBold fsItalic fsUnderline fsStrikeOut ");
    EXPECT_EQ(Font_Style_To_Text(0), "");
    // Names are matched without regard to case, and the blank written after each name, the last
    // included, must be accepted on reading.
    EXPECT_EQ(Text_To_Font_Style("FSITALIC fsstrikeout "), Font_Styles(fsItalic | fsStrikeOut));
    EXPECT_EQ(Text_To_Font_Style(Font_Style_To_Text(fsBold | fsUnderline)), Font_Styles(fsBold | fsUnderline));
    EXPECT_EQ(Text_To_Font_Style(""), 0u);

    // An unknown name falls back to right alignment, 1, and an unknown number is likewise written
    // as taRightJustify.
    struct {
        const char *text;
        int alignment;
    } aligns[] = {{"taCenter", 2}, {"TACENTER", 2}, {"taLeftJustify", 0}, {"taRightJustify", 1}, {"rubbish", 1}};
    for (auto &a : aligns) EXPECT_EQ(Text_To_Alignment(a.text), a.alignment) << a.text;
    for (int a : {0, 1, 2}) EXPECT_EQ(Text_To_Alignment(Alignment_To_Text(a)), a);
    EXPECT_EQ(Alignment_To_Text(7), "taRightJustify");

    struct {
        const char *a, *b;
        bool not_before;
    } dates[] = {{"2024.05.01", "2024.05.01", true}, {"2024.05.02", "2024.05.01", true},
                 {"2024.04.30", "2024.05.01", false}, {"2025.01.01", "2024.12.31", true},
                 {"2023.12.31", "2024.01.01", false}, {"2024.5.1", "2024.04.30", true},
                 {"2024-05-01", "2024.01.01", false}, {"", "2024.01.01", false}};
    for (auto &d : dates) EXPECT_EQ(Date_Not_Before(d.a, d.b), d.not_before) << d.a << " " << d.b;

    // QTime cannot hold 24:00, so 1440 minutes and more become the last second of the day, while
    // 1439 is still 23:59:00. Negative minutes give midnight.
    struct {
        int minutes;
        QTime time;
    } times[] = {{1500, QTime(23, 59, 59)}, {1440, QTime(23, 59, 59)}, {75, QTime(1, 15, 0)},
                 {0, QTime(0, 0, 0)}, {1439, QTime(23, 59, 0)}, {-5, QTime(0, 0, 0)}};
    for (auto &t : times) EXPECT_EQ(Minutes_To_Time(t.minutes), t.time) << t.minutes;
}

TEST(GeneralRoutines, SpecialFolders)
{
    Temp_Home home;
    EXPECT_EQ(QDir(Special_Folder_Path(CSIDL_PERSONAL)).absolutePath(), QDir(home.documents()).absolutePath());
    EXPECT_TRUE(Special_Folder_Path(CSIDL_APPDATA).startsWith(home.path()));
    EXPECT_EQ(Special_Folder_Path(12345), "");
    EXPECT_TRUE(QFileInfo(System_Folder()).isDir());
}

// Other test processes run beside this one (ctest runs in parallel), so every name here is
// made unique to this process.
static int Processes_Named(const QString &name)
{
    int count = 0;
    const QStringList pids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        // The kernel keeps at most 15 characters of a name in comm and ends it with a newline,
        // hence the trimming and the shortened comparison. A process that has ended since the
        // listing fails to open and is not counted.
        QFile comm("/proc/" + pid + "/comm");
        if (pid.toLongLong() != QCoreApplication::applicationPid() && comm.open(QIODevice::ReadOnly)
            && QString::fromLocal8Bit(comm.readAll()).trimmed() == name.left(15))
            ++count;
    }
    return count;
}

TEST(GeneralRoutines, ProcessFindAndStop)
{
    // A copy of sleep under a name no other process has.
    QTemporaryDir dir;
    // With a process id of seven digits the name is 2 + 7 + 6 = 15 characters, which still fits
    // uncut into comm.
    const QString base = QString("op%1_sleep").arg(QCoreApplication::applicationPid());
    const QString exe = dir.filePath(base);
    ASSERT_TRUE(QFile::copy("/bin/sleep", exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
    QProcess child;
    child.start(exe, {"30"});
    ASSERT_TRUE(child.waitForStarted(3000));

    // Part of the name in another case is enough to match. With false the call only looks, which
    // the check of the running state below confirms.
    EXPECT_TRUE(Process_Find(base.left(base.size() - 2).toUpper(), false));
    EXPECT_TRUE(Process_Find(base + ".exe", false));   // the Windows name of the program
    EXPECT_EQ(child.state(), QProcess::Running);
    EXPECT_FALSE(Process_Find(base + "_nothing", false));
    // An empty text is contained in any name, so it must match nothing, above all with true, which
    // stops what is found.
    EXPECT_FALSE(Process_Find("", true));
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (Processes_Named(self) == 0)
        EXPECT_FALSE(Process_Find(self, false));   // never this program itself

    EXPECT_TRUE(Process_Find(base, true));
    // The child would sleep 30 seconds, so ending within 3 shows that it was stopped. Waiting also
    // collects the ended child, which could otherwise still be listed when the last search runs.
    EXPECT_TRUE(child.waitForFinished(3000));
    EXPECT_FALSE(Process_Find(base, false));
}
