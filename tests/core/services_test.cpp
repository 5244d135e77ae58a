/*
 * Checks how unassigned service hooks answer, how correction factors are packed into single bytes,
 * and how small range, text, path and queue helpers behave at their limits. Values go straight
 * into the functions and the results are compared with hand-worked numbers, so no window or device
 * is needed. The command queue and the oscilloscope folder are globals, so the queue case empties
 * the queue before and after itself.
 */
#include "core/globals.h"
#include "core/services.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceHook, EmptyHookDoesNothingAndAnswersNeutralValues)
{
    // A hook with nothing assigned can still be called and gives the zero or empty value of its
    // return type, so callers need no test beforehand. Assigning nullptr later brings that state
    // back.
    Services_Class s;
    s.CFG_Page_Init();
    EXPECT_FALSE(s.CFG_Edit_Focused());
    EXPECT_EQ(s.MAP_Type_Select(QStringLiteral("x")), 0);
    EXPECT_TRUE(s.ACB_Prompt_Text(3).isEmpty());
    EXPECT_EQ(s.CLB_Scale_X(40), 0);

    int calls = 0;
    s.CFG_Page_Init = [&calls] { ++calls; };
    s.ACB_Prompt_Text = [](int n) { return QStringLiteral("prompt %1").arg(n); };
    s.CFG_Page_Init();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.ACB_Prompt_Text(3), QStringLiteral("prompt 3"));
    s.CFG_Page_Init = nullptr;
    s.CFG_Page_Init();
    EXPECT_EQ(calls, 1);
}

TEST(FactorEncoding, PercentFactorWithItsSupportByte)
{
    std::uint8_t b1 = 0, b2 = 0;
    // The search starts at 10 * 128 div 100 = 12, but 12 * 100 div 128 is 9, one short, so the
    // next value is taken.
    FAC_Encode_Percent(10, 100, 12800, b1, b2);
    EXPECT_EQ(b1, 13); // the smallest k from 12 up with k * 100 div 128 = 10
    EXPECT_EQ(b2, 13); // 13 * (12800 div 128) div 100
    // The magnitude is encoded as for +10; bit 7 alone carries the sign.
    FAC_Encode_Percent(-10, 100, 12800, b1, b2);
    EXPECT_EQ(b1, 0x80 | 13);
    // A zero factor and a zero second argument end alike: 5 in the first byte, 0 in the second.
    FAC_Encode_Percent(0, 100, 12800, b1, b2);
    EXPECT_EQ(b1, 5);
    EXPECT_EQ(b2, 0);
    FAC_Encode_Percent(25, 0, 12800, b1, b2);
    EXPECT_EQ(b1, 5);
    EXPECT_EQ(b2, 0);
    // Every magnitude the seven bits hold comes back through k * 100 div 128.
    for (int f = 1; f <= 99; ++f) {
        // The mask drops the sign bit. For 99 the start value 126 gives only 98, while 127 gives
        // 12700 div 128 = 99.
        FAC_Encode_Percent(f, 1, 128, b1, b2);
        EXPECT_EQ((b1 & 0x7F) * 100 / 128, f) << f;
    }
}

TEST(FactorEncoding, ScaledAndSignedBytes)
{
    // The second byte starts at 9 so that the 0 expected below proves the call wrote it.
    std::uint8_t b1 = 0, b2 = 9;
    // This form rounds the product: 10 * 1.28 = 12.8 becomes 13, and 3 * 1.31072 = 3.93 becomes 4.
    FAC_Encode_Scaled(10, 1.28, b1, b2);
    EXPECT_EQ(b1, 13);
    EXPECT_EQ(b2, 0);
    FAC_Encode_Scaled(-3, 1.31072, b1, b2);
    EXPECT_EQ(b1, 0x80 | 4);
    FAC_Encode_Scaled(0, 1.28, b1, b2);
    EXPECT_EQ(b1, 5);
    // Seven bits hold the magnitude: 99 % is 127, and 100 % or more stays at 127 (never wraps to 0
    // nor spills into the sign bit).
    const std::pair<int, int> edges[] = {{99, 127}, {100, 127}, {-100, 0x80 | 127}, {250, 127}, {97, 124}};
    for (const auto &[factor, byte] : edges) {
        FAC_Encode_Scaled(factor, 1.28, b1, b2);
        EXPECT_EQ(b1, byte) << factor;
    }
    FAC_Encode_Scaled(97, 1.31072, b1, b2);
    EXPECT_EQ(b1, 127); // 127.14 rounds to 127
    FAC_Encode_Scaled(98, 1.31072, b1, b2);
    EXPECT_EQ(b1, 127); // 128.45 would not fit
    EXPECT_EQ(FAC_Encode_Signed(0), 5);
    EXPECT_EQ(FAC_Encode_Signed(10), 13);
    EXPECT_EQ(FAC_Encode_Signed(-10), 0x80 | 13);
    EXPECT_EQ(FAC_Encode_Signed(1), 2); // 1 * 128 div 100 = 1, and 1 * 100 div 128 = 0 is too small
}

TEST(ConsumptionText, OneDecimalBelowTenThenWholeNumbers)
{
    const std::pair<int, const char *> cases[] = {{0, "0.0"}, {95, "9.5"}, {99, "9.9"}, {100, "10"}, {1234, "123"}};
    for (const auto &[tenths, text] : cases)
        EXPECT_EQ(CNP_Value_Text(tenths), QString::fromLatin1(text)) << tenths;
}

TEST(InjectorTypes, TimeWindowOfTheJetIndicator)
{
    struct Case
    {
        int type, lo, hi;
    };
    const Case cases[] = {{1, 4500, 5500}, {2, 3500, 5000}, {3, 4000, 5500}, {6, 4000, 5000}, {9, 3000, 4500},
                          {18, 3500, 4500}, {21, 5000, 6000}, {22, 4000, 6000}, {26, 4500, 6500}, {27, 3500, 6000},
                          {31, 4500, 5500}};
    for (const Case &c : cases) {
        std::int32_t lo = 0, hi = 0;
        EXPECT_TRUE(Injector_Type_RPM_Range(c.type, lo, hi)) << c.type;
        EXPECT_EQ(lo, c.lo) << c.type;
        EXPECT_EQ(hi, c.hi) << c.type;
    }
    // An unknown type leaves both outputs alone, which the odd start values 7 and 8 show.
    for (int type : {0, 32, -1}) {
        std::int32_t lo = 7, hi = 8;
        EXPECT_FALSE(Injector_Type_RPM_Range(type, lo, hi));
        EXPECT_EQ(lo, 7);
        EXPECT_EQ(hi, 8);
    }
}

TEST(LearnedMap, ColumnsFromTheFirstUsableUpToThirteen)
{
    // The first argument is the column, the second the first usable one; both ends of the range
    // count as valid.
    EXPECT_TRUE(DIC_Column_Valid(5, 3));
    EXPECT_TRUE(DIC_Column_Valid(3, 3));
    EXPECT_TRUE(DIC_Column_Valid(13, 13));
    EXPECT_FALSE(DIC_Column_Valid(2, 3));
    EXPECT_FALSE(DIC_Column_Valid(14, 3));
}

TEST(ObdQueue, TwentyCommandsAtMostWithoutDuplicates)
{
    OBD_Command_Queue.clear();
    EXPECT_TRUE(OBD_Command_Queue_Push(5));
    EXPECT_FALSE(OBD_Command_Queue_Push(5));
    // Command 5 is already queued, so 100 to 118 fill the other 19 places.
    for (int c = 100; OBD_Command_Queue.size() < 20; ++c)
        EXPECT_TRUE(OBD_Command_Queue_Push(c));
    // 7 is not in the queue, so only the limit can refuse it.
    EXPECT_FALSE(OBD_Command_Queue_Push(7));
    EXPECT_EQ(OBD_Command_Queue.size(), 20);
    OBD_Command_Queue.clear();
}

TEST(ObdQueue, ScannerWorkingFileLiesInTheOscilloscopeFolder)
{
    Oscilloscope_Dir = QStringLiteral("/data/ORVIX 5/Oscilloscope/");
    EXPECT_EQ(OBD_Scan_File(), QStringLiteral("/data/ORVIX 5/Oscilloscope/Scan.tmp"));
}

} // namespace
