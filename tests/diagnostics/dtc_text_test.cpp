/*
 * Checks how trouble code words become text: the formatted code, the description looked up in
 * per-area tables, and the lines built from a list of received codes. A word carries its area in
 * the top two bits, a first digit in the next two and three hex digits below. The table tests read
 * the tables directly and then reach the same entries through the description lookup, so both ways
 * must agree. The record tests share one global list counted from 1, which their fixture empties
 * before and after each test.
 */
#include "diagnostics/dtc_text.h"

#include "core/lng.h"

#include <QSet>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Raises the case because QString::arg writes hex letters in lower case. Without that, a check
// that "010A" is absent from a set would pass whatever the table held.
QString Hex_Code(std::uint16_t code)
{
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

// The codes of a table that carry a text, as "0133"-style hex strings.
QSet<QString> Codes_Of(DTC_Table table)
{
    QSet<QString> codes;
    const DTC_Text_Span span = DTC_Text_Table(table);
    for (std::size_t i = 0; i < span.Count; ++i)
        codes.insert(Hex_Code(span.Entries[i].Code));
    return codes;
}

TEST(DTC_Text, FormatsAreaDigitAndThreeHexDigits)
{
    // Worked split of 0x9234: the top bits 10 pick B, the next two bits 01 give the digit 1, and
    // the low twelve bits follow as 234.
    const struct
    {
        std::uint16_t word;
        const char *text;
    } rows[] = {
        {0x0133, "P0133"}, {0x4300, "C0300"}, {0x9234, "B1234"}, {0xC100, "U0100"},
        {0x0A0F, "P0A0F"}, {0x3FFF, "P3FFF"}, {0xFFFF, "U3FFF"}, {0x0000, "P0000"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DTC_Text_Format(row.word), QString::fromLatin1(row.text));
    }
}

TEST(DTC_Text, DescriptionComesFromTheTableOfAreaAndFirstDigit)
{
    // The lookup depends on area and first digit, and within P0 on the high byte as well: 0x0A00
    // has a table and 0x0B00 has none. A word without a text must give an empty string, not a
    // neighbouring entry.
    const struct
    {
        std::uint16_t word;
        const char *text; // nullptr: no description
    } rows[] = {
        {0x0133, "02 Sensor Circuit Slow Response (Bank 1 Sensor 1)"},
        {0x1100, "MAF Sensor Intermittent/ Check of all OBDII Systems Not Complete"},
        {0x4200, "RF WHEEL SPD SENS CIRCUIT MALFUNCTION"},
        {0x8100, "DRIVER AIR BAG CIRCUIT MALFUNCTION"},
        {0x0B00, nullptr},  // high byte 0B: no P0 table
        {0x0FFF, nullptr},
        {0xC100, nullptr},  // network codes have no table
        {0xC133, nullptr},
        {0x9234, nullptr},  // B1234 lies outside the body ranges
        {0x110A, nullptr},  // P1 holds decimal codes only
        {0x3400, nullptr},
        {0x3497, nullptr},
        {0x0000, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(DTC_Text_Format(row.word).toStdString());
        const QString text = DTC_Description(row.word);
        if (!row.text)
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        else
            EXPECT_EQ(text, QString::fromLatin1(row.text));
    }
    // C0300 and P1104 have texts of their own tables; the key is the word without its area bits,
    // so codes of equal low bits in different areas differ.
    EXPECT_FALSE(DTC_Description(0x4300).isEmpty());
    EXPECT_FALSE(DTC_Description(0x1104).isEmpty());
    // Both words have the low fourteen bits 0x0300 and differ just in the area, so a lookup that
    // dropped the top two bits would give them the same text.
    EXPECT_NE(DTC_Description(0x4300), DTC_Description(0x0300));
    EXPECT_NE(DTC_Description(0x8300), DTC_Description(0x4300));
}

TEST(DTC_Text, QuotedTextsStandAsWritten)
{
    // The comparison is character for character: the digits in "02 Sensor" and the space after the
    // slash in "Intermittent/ Check" are part of what a table must hold. Tidying such a text in a
    // table means changing its row here too.
    const struct
    {
        std::uint16_t word;
        const char *text;
    } rows[] = {
        {0x0001, "Fuel Volume Regulator Control Circuit/Open"},
        {0x0100, "Mass or Volume Air Flow Circuit Malfunction"},
        {0x0133, "02 Sensor Circuit Slow Response (Bank 1 Sensor 1)"},
        {0x0300, "Random/Multiple Cylinder Misfire Detected"},
        {0x0A00, "Motor Electronics Coolant Temperature Sensor Circuit"},
        {0x1100, "MAF Sensor Intermittent/ Check of all OBDII Systems Not Complete"},
        {0x1441, "Evaporative Emission (EVAP) System Flow During Non-Purge Chevrolet Only"},
        {0x2000, "NOx Trap Efficiency Below Threshold (Bank 1)"},
        {0x3401, "Cylinder 1 Deactivation/Intake Valve Control Circuit/Open"},
        {0x3496, "Cylinder 12 Exhaust Valve Control Circuit High"},
        {0x8100, "DRIVER AIR BAG CIRCUIT MALFUNCTION"},
        {0x8848, "DEVICE 5 VOLT REF CIRCUIT HIGH INPUT"},
        {0x4200, "RF WHEEL SPD SENS CIRCUIT MALFUNCTION"},
        {0x4758, "RR POSITION SENSOR CIRCUIT HIGH INPUT"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(DTC_Text_Format(row.word).toStdString());
        EXPECT_EQ(DTC_Description(row.word), QString::fromLatin1(row.text));
    }
}

// The hex codes of the ranges a table covers; decimal_only keeps the codes whose last two
// characters are decimal digits.
QSet<QString> Range_Codes(std::initializer_list<std::pair<int, int>> ranges, bool decimal_only)
{
    QSet<QString> codes;
    for (const auto &[first, last] : ranges) {
        for (int c = first; c <= last; ++c) {
            // Looks at the two low hex digits separately: 0x110A fails on the last one, 0x11A0 on
            // the one before. Both range ends count, so 0x3401 to 0x3496 gives 150 values, of
            // which 96 pass; that is the count expected for P3.
            if (decimal_only && ((c & 0x0F) > 9 || ((c >> 4) & 0x0F) > 9))
                continue;
            codes.insert(Hex_Code(static_cast<std::uint16_t>(c)));
        }
    }
    return codes;
}

TEST(DTC_Text_Table, CountsPerTable)
{
    const struct
    {
        DTC_Table table;
        const char *name;
        std::size_t count;
    } rows[] = {
        {DTC_Table::P0_00, "P0 00", 208}, {DTC_Table::P0_01, "P0 01", 150}, {DTC_Table::P0_02, "P0 02", 241},
        {DTC_Table::P0_03, "P0 03", 186}, {DTC_Table::P0_04, "P0 04", 220}, {DTC_Table::P0_05, "P0 05", 141},
        {DTC_Table::P0_06, "P0 06", 230}, {DTC_Table::P0_07, "P0 07", 204}, {DTC_Table::P0_08, "P0 08", 157},
        {DTC_Table::P0_09, "P0 09", 114}, {DTC_Table::P0_0A, "P0 0A", 256}, {DTC_Table::P1, "P1", 661},
        {DTC_Table::P2, "P2", 639},       {DTC_Table::P3, "P3", 96},        {DTC_Table::B, "B", 253},
        {DTC_Table::C, "C", 185},
    };
    std::size_t total = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const DTC_Text_Span span = DTC_Text_Table(row.table);
        EXPECT_EQ(span.Count, row.count);
        total += span.Count;
        QSet<QString> texts; // no two codes of a table share a text
        for (std::size_t i = 0; i < span.Count; ++i) {
            SCOPED_TRACE(Hex_Code(span.Entries[i].Code).toStdString());
            // Fatal, because strlen on the next line reads through the pointer. A failure here
            // ends the whole test, so later tables go unchecked in that run.
            ASSERT_NE(span.Entries[i].Text, nullptr);
            EXPECT_GT(std::strlen(span.Entries[i].Text), 10u);
            EXPECT_FALSE(texts.contains(QString::fromLatin1(span.Entries[i].Text)));
            texts.insert(QString::fromLatin1(span.Entries[i].Text));
            // Entry 0 has no predecessor, and i - 1 would wrap round since i is unsigned.
            if (i > 0) {
                EXPECT_LT(span.Entries[i - 1].Code, span.Entries[i].Code); // sorted, no doubles
            }
            // Every entry is found again through the description of its word.
            const std::uint16_t area = row.table == DTC_Table::B ? 0x8000 : row.table == DTC_Table::C ? 0x4000 : 0;
            // Table entries leave out the area, so it is put back before the lookup: body entry
            // 0x0100 becomes 0x8100, chassis entry 0x0200 becomes 0x4200. P codes need nothing
            // added, as their area bits are 0 and the first digit is already in the entry, as in
            // 0x1100.
            EXPECT_EQ(DTC_Description(static_cast<std::uint16_t>(area | span.Entries[i].Code)),
                      QString::fromLatin1(span.Entries[i].Text));
        }
    }
    EXPECT_EQ(total, 3941u);
}

TEST(DTC_Text_Table, CodesLieInTheirRanges)
{
    const struct
    {
        DTC_Table table;
        const char *name;
        QSet<QString> codes;
    } rows[] = {
        {DTC_Table::P0_00, "P0 00", Range_Codes({{0x001, 0x0D0}}, false)},
        {DTC_Table::P0_01, "P0 01", Range_Codes({{0x100, 0x12E}, {0x130, 0x15D}, {0x160, 0x17E}, {0x180, 0x199}}, false)},
        {DTC_Table::P0_02, "P0 02", Range_Codes({{0x200, 0x26D}, {0x270, 0x27D}, {0x280, 0x289}, {0x290, 0x2FA}}, false)},
        {DTC_Table::P0_03, "P0 03",
         Range_Codes({{0x300, 0x309}, {0x310, 0x319}, {0x320, 0x32E}, {0x330, 0x33E}, {0x340, 0x349}, {0x350, 0x359},
                      {0x360, 0x369}, {0x370, 0x379}, {0x37D, 0x382}, {0x385, 0x389}, {0x390, 0x3E4}},
                     false)},
        {DTC_Table::P0_04, "P0 04", Range_Codes({{0x400, 0x4DB}}, false)},
        {DTC_Table::P0_05, "P0 05",
         Range_Codes({{0x500, 0x53D}, {0x53F, 0x55D}, {0x560, 0x56C}, {0x570, 0x57E}, {0x580, 0x589}, {0x590, 0x599}},
                     false)},
        {DTC_Table::P0_06, "P0 06", Range_Codes({{0x600, 0x6E5}}, false)},
        {DTC_Table::P0_07, "P0 07", Range_Codes({{0x700, 0x7CB}}, false)},
        {DTC_Table::P0_08, "P0 08",
         Range_Codes({{0x800, 0x80D}, {0x810, 0x81E}, {0x820, 0x85E}, {0x860, 0x86E}, {0x870, 0x87E}, {0x880, 0x88B},
                      {0x890, 0x8A6}},
                     false)},
        {DTC_Table::P0_09, "P0 09",
         Range_Codes({{0x900, 0x90D}, {0x910, 0x919}, {0x920, 0x92D}, {0x930, 0x939}, {0x940, 0x949}, {0x950, 0x959},
                      {0x960, 0x969}, {0x970, 0x979}, {0x980, 0x989}, {0x990, 0x99F}},
                     false)},
        {DTC_Table::P0_0A, "P0 0A", Range_Codes({{0xA00, 0xAFF}}, false)},
        {DTC_Table::P2, "P2",
         Range_Codes({{0x2000, 0x2071}, {0x2075, 0x2347}, {0x2400, 0x2447}, {0x2500, 0x2577}, {0x2600, 0x2671},
                      {0x2700, 0x2795}},
                     true)},
        {DTC_Table::P3, "P3", Range_Codes({{0x3401, 0x3496}}, true)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Comparing sets fails on a missing code as well as on an extra one; a count alone would
        // miss one code swapped for another.
        EXPECT_EQ(Codes_Of(row.table), row.codes);
    }
    // P1: decimal codes only, each within one of the ranges; spot checks at range ends and gaps.
    const QSet<QString> p1 = Codes_Of(DTC_Table::P1);
    // 1411 stands alone, as its neighbours 1410 and 1412 are among the absent codes below. 1144,
    // 1886 and 1918 each come right before a gap.
    for (const char *code : {"1100", "1144", "1336", "1411", "1670", "1765", "1886", "1918"})
        EXPECT_TRUE(p1.contains(QString::fromLatin1(code))) << code;
    for (const char *code : {"1145", "1160", "1207", "1310", "1410", "1412", "1887", "1919", "11A0"})
        EXPECT_FALSE(p1.contains(QString::fromLatin1(code))) << code;
}

TEST(DTC_Text_Table, BodyAndChassisRuns)
{
    // Body: runs xx0-xx3 and xx5-xx8 in the groups B03 and B05, xx0-xx3 and xx5-xx9 elsewhere.
    const QSet<QString> body = Codes_Of(DTC_Table::B);
    for (const char *code : {"0100", "0103", "0105", "0109", "0138", "0300", "0381", "0448", "0568", "0608", "0848"})
        EXPECT_TRUE(body.contains(QString::fromLatin1(code))) << code;
    for (const char *code : {"0104", "0139", "0309", "0304", "0382", "0509", "0609", "0849", "0200", "010A"})
        EXPECT_FALSE(body.contains(QString::fromLatin1(code))) << code;
    // Chassis: runs xx0-xx3 and xx5-xx8; the last run of C02 reaches C0279.
    const QSet<QString> chassis = Codes_Of(DTC_Table::C);
    for (const char *code : {"0200", "0203", "0205", "0208", "0279", "0300", "0373", "0513", "0700", "0758"})
        EXPECT_TRUE(chassis.contains(QString::fromLatin1(code))) << code;
    // 0209 and 0269 are absent because these runs stop at 8, while 0279 in the list above is the
    // exception. 0204 and 0274 fall between two runs.
    for (const char *code : {"0204", "0209", "0269", "0274", "0309", "0374", "0514", "0759", "0400"})
        EXPECT_FALSE(chassis.contains(QString::fromLatin1(code))) << code;
}

// The record list is global, so each test must start from an empty one; clearing afterwards as
// well keeps the records out of tests that don't use this fixture.
class DTC_Records : public ::testing::Test
{
protected:
    void SetUp() override { DTC_Records_Clear(); }
    void TearDown() override { DTC_Records_Clear(); }
};

TEST_F(DTC_Records, MemoWithoutRecordsSaysNoErrors)
{
    // The first check ties the line to the language key, the second to the words themselves, so a
    // changed or missing translation shows up too.
    EXPECT_EQ(DTC_Records_Show(), QStringList{QStringLiteral("DTC ") + LNG_Text(QStringLiteral("MSG_Not_Error"))});
    EXPECT_EQ(DTC_Records_Show(), QStringList{QStringLiteral("DTC Not errors")});
}

TEST_F(DTC_Records, TwoCodesEachDescribedFromItsOwnTable)
{
    // The high byte comes first, so 0x01 and 0x33 make 0x0133. The returned line ends in line feed
    // and carriage return, in that order, whereas the lines from DTC_Records_Show carry no ending.
    EXPECT_EQ(DTC_Record_Add(0x01, 0x33), QStringLiteral("Error code : P0133\n\r"));
    EXPECT_EQ(DTC_Record_Add(0x11, 0x00), QStringLiteral("Error code : P1100\n\r"));
    ASSERT_EQ(DTC_Record_Count, 2);
    EXPECT_EQ(DTC_Record_List[1].Area, 0);
    EXPECT_EQ(DTC_Record_List[1].Digit, 0);
    EXPECT_EQ(DTC_Record_List[1].System, 1);
    EXPECT_EQ(DTC_Record_List[1].Code, 0x0133);
    EXPECT_EQ(DTC_Record_List[2].Digit, 1);
    // Code keeps the first digit that Digit also holds: P1100 is stored as 0x1100, not as 0x0100.
    EXPECT_EQ(DTC_Record_List[2].Code, 0x1100);

    // Each record takes six entries, five texts and an empty one after them, the last record
    // included.
    const QStringList expected = {
        QStringLiteral("Block : Powertrain"),
        QStringLiteral("Type : Generic code"),
        QStringLiteral("System : Fuel and air metering"),
        QStringLiteral("Error code : P0133"),
        QStringLiteral("Description : 02 Sensor Circuit Slow Response (Bank 1 Sensor 1)"),
        QString(),
        QStringLiteral("Block : Powertrain"),
        QStringLiteral("Type : Manufacturer code"),
        QStringLiteral("System : Fuel and air metering"),
        QStringLiteral("Error code : P1100"),
        QStringLiteral("Description : MAF Sensor Intermittent/ Check of all OBDII Systems Not Complete"),
        QString(),
    };
    EXPECT_EQ(DTC_Records_Show(), expected);
}

TEST_F(DTC_Records, LinesOfEachAreaAndSystemDigit)
{
    // The high byte alone settles area, digit and system: 0x92 is 10 01 0010, so B, digit 1 and
    // system 2, while 0x3A is 00 11 1010, so P, digit 3 and system A.
    DTC_Record_Add(0x43, 0x00); // C0300
    DTC_Record_Add(0x92, 0x34); // B1234
    DTC_Record_Add(0xC1, 0x00); // U0100
    DTC_Record_Add(0x3A, 0xBC); // P3ABC
    ASSERT_EQ(DTC_Record_Count, 4);
    EXPECT_EQ(DTC_Area_Line(1), QStringLiteral("Block : Chassis"));
    EXPECT_EQ(DTC_Code_Line(1), QStringLiteral("Error code : C0300"));
    EXPECT_EQ(DTC_Area_Line(2), QStringLiteral("Block : Body"));
    EXPECT_EQ(DTC_Type_Line(2), QStringLiteral("Type : Manufacturer code"));
    EXPECT_EQ(DTC_Code_Line(2), QStringLiteral("Error code : B1234"));
    // B1234 has no text in the body table, yet the label is still given, so the line ends after
    // the colon and the space.
    EXPECT_EQ(DTC_Description_Line(2), QStringLiteral("Description : "));
    EXPECT_EQ(DTC_Area_Line(3), QStringLiteral("Block : Network"));
    EXPECT_EQ(DTC_Code_Line(3), QStringLiteral("Error code : U0100"));
    EXPECT_EQ(DTC_Description_Line(3), QStringLiteral("Description : "));
    EXPECT_EQ(DTC_Type_Line(4), QStringLiteral("Type : Generic or manufacturer code"));
    EXPECT_EQ(DTC_System_Line(4), LNG_Text(QStringLiteral("System")) + QStringLiteral(" : ") +
                                      LNG_Text(QStringLiteral("ERR_System_A")));
    EXPECT_EQ(DTC_Code_Line(4), QStringLiteral("Error code : P3ABC"));
    // Outside the list: no line.
    EXPECT_TRUE(DTC_Code_Line(0).isEmpty());
    EXPECT_TRUE(DTC_Area_Line(5).isEmpty());
}

TEST_F(DTC_Records, ListHoldsFiftyRecordsAndNoMore)
{
    // Fills the list to its limit with P0300 to P0331, as i ends at 49, which is 0x31.
    for (int i = 0; i < DTC_Record_Max; ++i)
        DTC_Record_Add(0x03, static_cast<std::uint8_t>(i));
    ASSERT_EQ(DTC_Record_Count, 50);
    // A 51st code is not stored (the list is full), but its line is still given.
    EXPECT_EQ(DTC_Record_Add(0x01, 0x71), QStringLiteral("Error code : P0171\n\r"));
    EXPECT_EQ(DTC_Record_Count, 50);
    // The last slot still holds the fiftieth code, so the extra 0x0171 has not overwritten it.
    EXPECT_EQ(DTC_Record_List[50].Code, 0x0331);
    EXPECT_EQ(DTC_Records_Show().size(), 50 * 6);
    DTC_Records_Clear();
    EXPECT_EQ(DTC_Record_Count, 0);
}

} // namespace
