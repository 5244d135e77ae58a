/*
 * Checks the table of diagnostic requests and the functions that turn answer bytes into text. One
 * record per command number holds the request, the answer length, the place of its support bit and
 * a trace maximum; numbers 0 to 96 are service 01 PIDs, 97 and 98 two further services. From the
 * answer bytes the tests follow two paths, straight to a value text and through a 16-bit raw value
 * that is stored and shown again. Status and coded answers are compared as lines of text.
 */
#include "diagnostics/obd_commands.h"
#include "diagnostics/obd_page_model.h"

#include "core/lng.h"
#include "diagnostics/diagnostics_implementation.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Answer bytes and trace maximum of a service 01 PID, written out from the PID ranges.
struct Range_Row
{
    int first, last, bytes;
    std::uint32_t maximum;
};
// First and last are inclusive, and the rows must cover 0x00 to 0x60 without gap or overlap,
// because the test expects exactly one match per PID. The maximum doesn't follow from the length
// alone: 0x14 to 0x1B answer with two bytes but have 0xFF.
constexpr Range_Row Ranges[] = {
    {0x00, 0x01, 4, 0xFFFFFFFF}, {0x02, 0x03, 2, 0xFFFF}, {0x04, 0x0B, 1, 0xFF}, {0x0C, 0x0C, 2, 32000},
    {0x0D, 0x0F, 1, 0xFF},       {0x10, 0x10, 2, 0xFFFF}, {0x11, 0x13, 1, 0xFF}, {0x14, 0x1B, 2, 0xFF},
    {0x1C, 0x1E, 1, 0xFF},       {0x1F, 0x1F, 2, 0xFFFF}, {0x20, 0x20, 4, 0xFFFFFFFF}, {0x21, 0x23, 2, 0xFFFF},
    {0x24, 0x2B, 4, 0xFFFF},     {0x2C, 0x30, 1, 0xFF},   {0x31, 0x32, 2, 0xFFFF}, {0x33, 0x33, 1, 0xFF},
    {0x34, 0x3B, 4, 0xFFFF},     {0x3C, 0x3F, 2, 0xFFFF}, {0x40, 0x41, 4, 0xFFFFFFFF}, {0x42, 0x44, 2, 0xFFFF},
    {0x45, 0x4C, 1, 0xFF},       {0x4D, 0x4E, 2, 0xFFFF}, {0x4F, 0x4F, 4, 0xFFFFFFFF}, {0x50, 0x50, 4, 0xFF},
    {0x51, 0x52, 1, 0xFF},       {0x53, 0x59, 2, 0xFFFF}, {0x5A, 0x5C, 1, 0xFF},   {0x5D, 0x5E, 2, 0xFFFF},
    {0x5F, 0x5F, 1, 0xFF},       {0x60, 0x60, 4, 0xFFFFFFFF},
};

QString Request_Of(const OBD_Command_Record &r) { return QString::fromLatin1(r.Request, 4); }

TEST(OBD_Command_Table, EveryRecordFollowsTheRules)
{
    ASSERT_EQ(OBD_Command_Table.size(), 99u);
    for (int n = 0; n <= 96; ++n) {
        SCOPED_TRACE(n);
        const OBD_Command_Record &r = OBD_Command_Table[std::size_t(n)];
        EXPECT_EQ(Request_Of(r), QStringLiteral("01%1").arg(n, 2, 16, QLatin1Char('0')));
        EXPECT_EQ(r.Request_Length, 4);
        if (n == 0) {
            EXPECT_EQ(r.Map_Byte, 0);
            EXPECT_EQ(r.Map_Mask, 0);
        } else {
            // The bit of the PID within the 32-bit answer to the supported-PID request before it:
            // bit 31 (A bit 7) for the first PID of the block, bit 0 (D bit 0) for the last.
            const int position = 31 - (n - 1) % 32;
            // Bytes count from 1 for A to 4 for D. PID 0x0C lies at position 20, so it is byte 4 -
            // 2 = 2 with mask 1 << 4 = 0x10; PID 0x21 starts the next block and lands on byte 1,
            // mask 0x80 again.
            EXPECT_EQ(r.Map_Byte, 4 - position / 8);
            EXPECT_EQ(r.Map_Mask, 1 << (position % 8));
        }
        int ranges_found = 0;
        for (const Range_Row &range : Ranges) {
            if (n < range.first || n > range.last)
                continue;
            ++ranges_found;
            EXPECT_EQ(r.Answer_Bytes, range.bytes);
            EXPECT_EQ(r.Maximum, range.maximum);
        }
        EXPECT_EQ(ranges_found, 1);
    }
    const struct
    {
        int n;
        const char *request;
    } services[] = {{97, "0300"}, {98, "0400"}};
    for (const auto &s : services) {
        SCOPED_TRACE(s.n);
        const OBD_Command_Record &r = OBD_Command_Table[std::size_t(s.n)];
        EXPECT_EQ(Request_Of(r), QLatin1String(s.request));
        // Request_Of shows four characters, but just the first two count as the request here.
        EXPECT_EQ(r.Request_Length, 2);
        EXPECT_EQ(r.Answer_Bytes, 0);
        EXPECT_EQ(r.Map_Byte, 0);
        EXPECT_EQ(r.Maximum, 0u);
    }
    // The two ends named by the rules.
    EXPECT_EQ(OBD_Command_Table[1].Map_Byte, 1);
    EXPECT_EQ(OBD_Command_Table[1].Map_Mask, 0x80);
    EXPECT_EQ(OBD_Command_Table[0x20].Map_Byte, 4);
    EXPECT_EQ(OBD_Command_Table[0x20].Map_Mask, 0x01);
    // Compares addresses, so a number outside 0 to 98 must give record 0 itself and not a copy. 99
    // is the first number past the table.
    EXPECT_EQ(&OBD_Command(-1), &OBD_Command_Table[0]);
    EXPECT_EQ(&OBD_Command(99), &OBD_Command_Table[0]);
}

TEST(OBD_Command_Table, ValueTextsOfDataBytes)
{
    // Worked rows: 0x0C takes 0x1AF8 = 6904 and divides by 4, giving 1726; 0x06 takes (255 - 128)
    // * 100 / 128 = 99.21875, shown as 99.22; 0x34 reads its third and fourth bytes, 0x8100 / 256
    // - 128 = 1.00. Whether decimals are written depends on the PID and not on the value: 0x06
    // shows 0.00, while 0x05 shows -40.
    const struct
    {
        int pid;
        OBD_Data_Bytes bytes;
        const char *value;
    } rows[] = {
        {0x0C, {0x1A, 0xF8, 0, 0}, "1726"},
        {0x05, {0, 0, 0, 0}, "-40"},
        {0x06, {128, 0, 0, 0}, "0.00"},
        {0x06, {0, 0, 0, 0}, "-100.00"},
        {0x06, {255, 0, 0, 0}, "99.22"},
        {0x5D, {26880 / 256, 26880 % 256, 0, 0}, "0.00"},
        {0x42, {0x30, 0xD4, 0, 0}, "12.50"},
        {0x04, {255, 0, 0, 0}, "100.00"},
        {0x04, {128, 0, 0, 0}, "50.20"},
        {0x0A, {100, 0, 0, 0}, "300"},
        {0x0D, {88, 0, 0, 0}, "88"},
        {0x0E, {0, 0, 0, 0}, "-64"},
        {0x10, {0x01, 0x2C, 0, 0}, "3.00"},
        {0x14, {150, 0x80, 0, 0}, "0.75"},
        {0x1F, {1, 2, 0, 0}, "258"},
        {0x22, {0, 100, 0, 0}, "7.90"},
        {0x23, {0, 25, 0, 0}, "250.00"},
        {0x24, {0, 0, 0x20, 0x00}, "1.00"},
        {0x32, {0, 10, 0, 0}, "2.50"},
        {0x34, {0, 0, 0x81, 0x00}, "1.00"},
        {0x3C, {0x0F, 0xA0, 0, 0}, "360.00"},
        {0x44, {0x80, 0x00, 0, 0}, "1.00"},
        {0x50, {3, 0, 0, 0}, "30"},
        {0x54, {0x80, 0x00, 0, 0}, "1.00"},
        {0x56, {0, 128, 0, 0}, "0.00"},
        {0x5E, {0, 20, 0, 0}, "1.00"},
        // PIDs without a plain value.
        {0x00, {1, 2, 3, 4}, ""},
        {0x01, {1, 2, 3, 4}, ""},
        {0x1C, {1, 0, 0, 0}, ""},
        {0x51, {1, 0, 0, 0}, ""},
        {97, {1, 0, 0, 0}, ""},
        {98, {1, 0, 0, 0}, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringLiteral("PID %1 -> %2").arg(row.pid, 2, 16).arg(QLatin1String(row.value)).toStdString());
        EXPECT_EQ(OBD_Value_Text(row.pid, row.bytes), QLatin1String(row.value));
    }
}

TEST(OBD_Command_Table, UnitsAreLiteralOrLanguageTexts)
{
    const QString degree = QString(QChar(176));
    const struct
    {
        int pid;
        QString unit;
    } rows[] = {
        {0x0C, LNG_Text_Or_Key(QStringLiteral("Dim_RPM_Short"))},
        {0x42, LNG_Text_Or_Key(QStringLiteral("Dim_Volt_Short"))},
        {0x0B, LNG_Text_Or_Key(QStringLiteral("Dim_kPa_Short"))},
        {0x06, QStringLiteral("%")},
        {0x05, degree + QLatin1Char('C')},
        {0x3C, degree + QLatin1Char('C')},
        {0x0E, degree},
        {0x30, QString()},
        {0x44, QString()},
        {0x01, QString()},
        {97, QString()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pid);
        EXPECT_EQ(OBD_Unit_Text(row.pid), row.unit);
    }
    // The rows above compare two lookups, which would also agree if both came back empty; this
    // rules that out for one unit.
    EXPECT_FALSE(OBD_Unit_Text(0x0C).isEmpty());
}

TEST(OBD_Command_Table, RawValueStoredBackShowsTheSameText)
{
    // The raw value has 16 bits and keeps just the bytes that the shown text is made from: 0x14
    // drops its second byte 0x7F, and 0x03 gives 0 although its first byte is 2.
    const struct
    {
        int pid;
        OBD_Data_Bytes bytes;
        std::uint16_t raw;
    } rows[] = {
        {0x56, {0x00, 0x9A, 0, 0}, 0x9A},    // long secondary trim: the second byte
        {0x0C, {0x1A, 0xF8, 0, 0}, 0x1AF8},
        {0x06, {0x85, 0, 0, 0}, 0x85},
        {0x14, {0x80, 0x7F, 0, 0}, 0x80},    // the voltage byte
        {0x24, {0, 0, 0x12, 0x34}, 0x1234},
        {0x3C, {0x0F, 0xA0, 0, 0}, 0x0FA0},
        {0x03, {0x02, 0, 0, 0}, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pid);
        EXPECT_EQ(OBD_Raw_Value(row.pid, row.bytes), row.raw);
        // Starts from zeros, so the comparison shows that the raw value alone is enough to bring
        // back the text.
        OBD_Data_Bytes played{};
        OBD_Raw_Store(row.pid, OBD_Raw_Value(row.pid, row.bytes), played);
        EXPECT_EQ(OBD_Value_Text(row.pid, played), OBD_Value_Text(row.pid, row.bytes));
        EXPECT_EQ(OBD_Raw_Value(row.pid, played), row.raw);
    }
    // Through a row of the page.
    OBD_Scan_Rows[3].Num = 0x56;
    OBD_Model().Rows[3].Value.Bytes = {0x00, 0x9A, 0, 0};
    const QString shown = OBD_PID_Value_Text(3);
    const std::uint16_t recorded = OBD_PID_Raw_Value(3);
    // The bytes are wiped before storing, or the old ones would make the check pass by themselves.
    OBD_Model().Rows[3].Value.Bytes = {};
    OBD_PID_Raw_Store(3, recorded);
    EXPECT_EQ(OBD_PID_Value_Text(3), shown);
    // 0x9A is 154, and (154 - 128) * 100 / 128 = 20.3125, rounded to 20.31.
    EXPECT_EQ(shown, QStringLiteral("20.31"));
    EXPECT_EQ(OBD_PID_Value_Text(0), QString());
    EXPECT_EQ(OBD_PID_Raw_Value(9), 0);
}

TEST(OBD_Command_Table, FormatterRoundsToSignificantDigits)
{
    // The digits limit the significant figures, while two decimals are written in every row:
    // 123.456 with 4 digits becomes 123.5 and then 123.50. A smaller number is bound by the
    // decimals instead, 1.23456 giving 1.23, and -0.001 must lose its sign along with its digits.
    const struct
    {
        double value;
        int digits;
        const char *text;
    } rows[] = {
        {99.21875, 4, "99.22"}, {-100.0, 4, "-100.00"}, {0.0, 4, "0.00"}, {12.5, 5, "12.50"},
        {1.23456, 4, "1.23"},   {123.456, 4, "123.50"}, {-0.001, 4, "0.00"}, {16383.75, 6, "16383.80"},
        {25700.0, 4, "25700.00"}, {655350.0, 6, "655350.00"}, {1.005, 4, "1.00"}, {0.999, 2, "1.00"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(OBD_Format_Fixed(row.value, row.digits), QLatin1String(row.text));
    }
}

QStringList Lines(const QString &text)
{
    // The closing line end leaves an empty last piece after the split, which is checked and
    // removed. An empty text yields one empty piece and so an empty list.
    QStringList lines = text.split(QStringLiteral("\n\r"));
    EXPECT_TRUE(lines.last().isEmpty()); // every line is closed
    lines.removeLast();
    return lines;
}

QString T(const char *key) { return LNG_Text_Or_Key(QLatin1String(key)); }

TEST(OBD_Command_Table, MonitorStatusLines)
{
    const QString sep = QStringLiteral(" : ");
    // Lamp on, three codes, spark ignition; misfire available, fuel system incomplete; catalyst
    // available, EGR incomplete.
    const QStringList spark = Lines(OBD_Monitor_Status_Lines(0x01, {0x83, 0x21, 0x01, 0x80}));
    // The four bytes read as the word 0x83210180, and the digits in a key are a mask in that word.
    // 0x83 is the lamp bit plus the count 3. A monitor has two bits: for 00110000, B bit 0 is set
    // and bit 4 clear, so it is available; for 00220000, B bit 5 is set, which makes it incomplete
    // even with bit 1 clear. Monitors with neither bit set get no line.
    const QStringList expected = {
        T("OBD_Command_01_80000000_1"),
        T("OBD_Command_01_7F000000") + sep + QStringLiteral("3"),
        T("OBD_Command_01_00080000_0"),
        T("MSG_Test") + sep,
        T("OBD_Command_01_00110000") + sep + T("MSG_Available"),
        T("OBD_Command_01_00220000") + sep + T("MSG_Incomplete"),
        T("OBD_Command_01_00000101") + sep + T("MSG_Available"),
        T("OBD_Command_01_00008080") + sep + T("MSG_Incomplete"),
    };
    EXPECT_EQ(spark, expected);
    // Pins the actual wording, since the comparison above would hold for any text behind the key.
    EXPECT_EQ(T("OBD_Command_01_80000000_1"), QStringLiteral("Check-engine lamp on"));

    // Compression ignition: C and D bits 0, 1, 2, 5, 6, 7 with their own names; bit 3 is skipped.
    const QStringList compression = Lines(OBD_Monitor_Status_Lines(0x01, {0x00, 0x08, 0x09, 0x00}));
    ASSERT_EQ(compression.size(), 5);
    EXPECT_EQ(compression[0], T("OBD_Command_01_80000000_0"));
    EXPECT_EQ(compression[2], T("OBD_Command_01_00080000_1"));
    // The key joins the ignition bit 00080000 with the C and D mask 0101, which keeps it apart
    // from the spark ignition text for the same bits.
    EXPECT_EQ(compression[4], T("OBD_Command_01_00080101") + sep + T("MSG_Available"));

    // 0x41: only the pair and bit lines.
    const QStringList drive = Lines(OBD_Monitor_Status_Lines(0x41, {0xFF, 0x40, 0x00, 0x08}));
    // A is 0xFF and still yields no lamp or count line. D bit 3 does give a line here, with B bit
    // 3 clear, unlike C bit 3 in the compression case above.
    const QStringList drive_expected = {
        T("OBD_Command_41_00440000") + sep + T("MSG_Incomplete"),
        T("OBD_Command_41_00000808") + sep + T("MSG_Incomplete"),
    };
    EXPECT_EQ(drive, drive_expected);
    EXPECT_TRUE(OBD_Monitor_Status_Lines(0x03, {1, 2, 3, 4}).isEmpty());
}

TEST(OBD_Command_Table, CodedStatesAndStandards)
{
    // Fuel system and secondary air states are single bits, so 3, two bits at once, is invalid.
    // Key endings are hex: 16 gives 10 and 23 gives 17. Among the standards, 14 and 22 are gaps
    // inside the list and count as reserved, just like 34 and 250 beyond it, while 251 has a text
    // of its own.
    const struct
    {
        const char *name;
        QString (*decode)(const OBD_Data_Bytes &);
        std::uint8_t a;
        QString text;
    } rows[] = {
        {"fuel system 2", OBD_Fuel_System_Line, 2, T("OBD_Command_03_02")},
        {"fuel system 16", OBD_Fuel_System_Line, 16, T("OBD_Command_03_10")},
        {"fuel system 3", OBD_Fuel_System_Line, 3, T("MSG_Invalid_Response")},
        {"secondary air 8", OBD_Secondary_Air_Line, 8, T("OBD_Command_12_08")},
        {"secondary air 16", OBD_Secondary_Air_Line, 16, T("MSG_Invalid_Response")},
        {"fuel type 0", OBD_Fuel_Type_Line, 0, T("MSG_Not_Available")},
        {"fuel type 5", OBD_Fuel_Type_Line, 5, T("OBD_Command_51_05")},
        {"fuel type 23", OBD_Fuel_Type_Line, 23, T("OBD_Command_51_17")},
        {"fuel type 24", OBD_Fuel_Type_Line, 24, T("MSG_Invalid_Response")},
        {"standard 0", OBD_Standard_Line, 0, QString()},
        {"standard 1", OBD_Standard_Line, 1, QStringLiteral("OBD-II (CARB)")},
        {"standard 6", OBD_Standard_Line, 6, QStringLiteral("EOBD (Europe)")},
        {"standard 14", OBD_Standard_Line, 14, T("MSG_Reserved")},
        {"standard 22", OBD_Standard_Line, 22, T("MSG_Reserved")},
        {"standard 33", OBD_Standard_Line, 33, QStringLiteral("HD EOBD-IV")},
        {"standard 34", OBD_Standard_Line, 34, T("MSG_Reserved")},
        {"standard 250", OBD_Standard_Line, 250, T("MSG_Reserved")},
        {"standard 251", OBD_Standard_Line, 251, T("MSG_Not_Available") + QStringLiteral(" SAE J1939")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.decode({row.a, 0, 0, 0}), row.text);
    }
    EXPECT_EQ(T("MSG_Reserved"), QStringLiteral("Reserved"));
}

TEST(OBD_Command_Table, ProtocolNames)
{
    EXPECT_EQ(OBD_Protocol_Name(QLatin1Char('0')), QStringLiteral("Automatic"));
    EXPECT_EQ(OBD_Protocol_Name(QLatin1Char('6')), QStringLiteral("ISO 15765-4 CAN (11 bit ID, 500 kbaud)"));
    EXPECT_EQ(OBD_Protocol_Name(QLatin1Char('A')), QStringLiteral("SAE J1939 CAN (29 bit ID, 250 kbaud)"));
    EXPECT_EQ(OBD_Protocol_Name(QLatin1Char('C')), QStringLiteral("USER2 CAN (11 bit ID, 50 kbaud)"));
    // The characters lie just outside the accepted ones: D follows C, the slash comes right before
    // 0 in ASCII, and the lower-case a shows that letters aren't folded to upper case.
    for (QChar c : {QLatin1Char('D'), QLatin1Char('a'), QLatin1Char(' '), QLatin1Char('/')}) {
        SCOPED_TRACE(c.toLatin1());
        EXPECT_TRUE(OBD_Protocol_Name(c).isEmpty());
    }
}

} // namespace
