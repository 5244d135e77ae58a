/*
 * Checks the number helpers against tables of inputs and literal results, and Real_To_Int also
 * against a slower model over a wide sweep of values. The text routines report failure either
 * through a bool or through an error position, which counts from 1 and is 0 when the text is good.
 * The tests share no state and can run in any order.
 */
#include "core/number_routines.h"
#include "support/qt_print.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

// The integer part is that of the value's decimal text of 15 significant digits, also for values
// just beside a whole number and for the computed steps and scales the drawings use.
TEST(NumberRoutines, RealToIntIsTheIntegerPartOfTheFifteenDigitText)
{
    // The model rounds to 15 digits before cutting off the fraction. 0.29 * 100 is stored just
    // below 29, so a plain cast would give 28, but its text is "29".
    const auto by_text = [](double x) {
        const double t = std::trunc(QString::number(x, 'g', 15).toDouble());
        // Held to the limits before the cast, since converting a double outside the range of int
        // is undefined.
        return t >= double(INT_MAX) ? INT_MAX : t <= double(INT_MIN) ? INT_MIN : qint32(t);
    };
    // 6.999999999999999 has 16 digits and rounds up to 7, while 1.0 - 1e-15 still fits in 15
    // digits and gives 0.
    std::vector<double> values = {1.0 - 1e-15, 1.0 + 1e-15, -1.0 + 1e-15, 7.000000000000001, 6.999999999999999,
                                  1e-300, -1e-300, 0.5, 123456.99999999999, 2147483646.9999999, -2147483647.5};
    for (int k = -3000; k <= 3000; ++k) {
        values.push_back(k * 0.1);
        values.push_back(double(k) * 1000.0);
        values.push_back(k / 1.28);
        values.push_back(k * 1.28);
        values.push_back(k * 0.29 * 100);
        values.push_back(k * 3.3 / 1023);
        // The nearest doubles above and below k differ from it far beyond the 15th digit, so both
        // must count as k.
        values.push_back(std::nextafter(double(k), 1e9));
        values.push_back(std::nextafter(double(k), -1e9));
    }
    for (const double x : values)
        ASSERT_EQ(Real_To_Int(x), by_text(x)) << QString::number(x, 'g', 17).toStdString();
}

TEST(NumberRoutines, NumberRoutines)
{
    // Values out of range are held to the qint32 limits, and NaN gives 0.
    struct {
        double x;
        qint32 result;
    } reals[] = {{0, 0}, {2.9, 2}, {-2.9, -2}, {2.9999999999999996, 3}, {0.29 * 100, 29},
                 {1e12, INT_MAX}, {-1e12, INT_MIN}, {std::nan(""), 0}};
    for (auto &r : reals) EXPECT_EQ(Real_To_Int(r.x), r.result) << r.x;

    EXPECT_EQ(Percent_Of(250, 50), 125);
    // -3.5 is cut towards zero, not rounded down to -4.
    EXPECT_EQ(Percent_Of(-7, 50), -3);
    EXPECT_EQ(Percent_Of_Real(15, 400), 60);

    struct {
        qint32 a, b;
    } inverses[] = {{0, 0}, {1, 2}, {100, 128}, {3, 4}, {50, 64}};
    // The inverse is the smallest b whose b / 1.28 still reaches a. For a = 1, b = 1 gives 0.78
    // and so 0, while b = 2 gives 1.56 and so 1.
    for (auto &r : inverses) {
        EXPECT_EQ(Scale_128_Inverse(r.a), r.b) << r.a;
        EXPECT_GE(Real_To_Int(r.b / 1.28), r.a);
        // Only where b was raised above the plain product must b - 1 fall short. 100 maps to
        // exactly 128 and skips this.
        if (r.b > Real_To_Int(r.a * 1.28)) {
            EXPECT_LT(Real_To_Int((r.b - 1) / 1.28), r.a);
        }
    }

    // Red is the lowest byte and blue the third.
    EXPECT_EQ(Make_RGB(0x01, 0x02, 0x03), 0x030201u);
}

TEST(NumberRoutines, MovingAverage)
{
    std::array<qint32, 4> history{0, 0, 0, 0};   // mean and three samples
    struct {
        // The first sample stands for all three: 30 gives 30, then (60 + 30 + 30) / 3 = 40, (90 +
        // 60 + 30) / 3 = 60 and (0 + 90 + 60) / 3 = 50.
        qint32 sample, mean;
    } steps[] = {{30, 30}, {60, 40}, {90, 60}, {0, 50}};
    for (auto &s : steps) {
        EXPECT_EQ(Moving_Average_Push(history, 3, s.sample), s.mean) << s.sample;
        EXPECT_EQ(history[0], s.mean);
    }
    // Slot 0 holds the mean, followed by the samples from newest to oldest.
    EXPECT_EQ(history, (std::array<qint32, 4>{50, 0, 90, 60}));
    // n beyond the history's slots is held to them
    std::array<qint32, 3> small{0, 0, 0};
    EXPECT_EQ(Moving_Average_Push(small, 10, 8), 8);
}

TEST(NumberRoutines, NumberTexts)
{
    struct {
        const char *text;
        double value;
        bool ok;
    } reals[] = {{"", 0, true}, {"1.5", 1.5, true}, {"1,5", 1.5, true}, {" 2 ", 2, true},
                 {"-0,25", -0.25, true}, {"abc", 0, false}, {"1.2.3", 0, false}};
    for (auto &r : reals) {
        // Starts as the opposite of the expected result, so a routine that leaves it unset is
        // caught.
        bool ok = !r.ok;
        EXPECT_DOUBLE_EQ(Text_To_Real(r.text, &ok), r.value) << r.text;
        EXPECT_EQ(ok, r.ok) << r.text;
    }

    // Here an empty text is an error, unlike above. A text that ends too early reports the place
    // after its end: "-" gives 2 and "1e" gives 3.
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

    // The result is the value times 10 to the power n, with surplus digits dropped: "1.234" with n
    // = 2 gives 123. "99999999999" fails at position 10, the first digit that overflows qint32.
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

    // Hex may fill all 32 bits, so "$FFFFFFFF" is -1, while decimal 2147483648 is refused. A
    // leading blank is accepted, a trailing one is not.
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

    bool ok = false;
    EXPECT_EQ(Hex_Pair_To_Byte("fF", &ok), 255);
    EXPECT_TRUE(ok);
    // Only the first two characters count, and the ok pointer may be left out.
    EXPECT_EQ(Hex_Pair_To_Byte("0a9"), 10);
    EXPECT_EQ(Hex_Chars_To_Byte('7', 'E'), 0x7E);
    Hex_Pair_To_Byte("g1", &ok);
    EXPECT_FALSE(ok);
    Hex_Pair_To_Byte("1", &ok);
    EXPECT_FALSE(ok);

    // An empty text does not count as digits, and neither a sign nor a blank is allowed.
    for (auto [text, digits] : std::initializer_list<std::pair<const char *, bool>>{
             {"", false}, {"0123", true}, {"12a", false}, {" 1", false}, {"-1", false}})
        EXPECT_EQ(Is_Digits(text), digits) << text;
    EXPECT_EQ(Bool_To_Text(true), "True");
    EXPECT_EQ(Bool_To_Text(false), "False");
}
