/*
 * Tests how firmware files are read, checked and offered. A file is one family byte followed by
 * records whose headers tell their kind and length, so the tests go from the family table and
 * header byte up to whole files in memory and on disk. Firmware_Bytes_Verify and
 * Loader_File_Verify check sums and keys; Firmware_Bytes_Read_Info and Firmware_File_Read_Info
 * walk the same records unchecked for the name, date and version. The later tests pass hand-made
 * results to the update check and the list filter, which choose by version code, family letter and
 * model. Loader_Family is shared by the tests and the fixture makers, and Firmware_Info_Last
 * outlives a single read.
 */
#include "service/firmware_file.h"

#include "firmware_fixture.h"
#include "support/named_pipe.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Tests mostly choose a family by its property, not its number, so they still hold if the table
// entries change places.
class FirmwareFile : public ::testing::Test
{
protected:
    // Family and the fixture makers read Loader_Family directly, so the table call has to come
    // before the test body.
    void SetUp() override { Loader_Family_Table(); }
    // The first family with (flag true) or without cylinder variants.
    static int Family(bool flagged)
    {
        // Entries are numbered from 1, which leaves 0 free to mean no family, as in
        // Firmware_Family_Find.
        for (int i = 1; i <= Loader_Family_Count; ++i)
            if (Loader_Family[size_t(i)].Cylinder_Variants == flagged)
                return i;
        // Callers use the result as an index without testing it for 0. They rely on the table
        // holding both sorts of family, which the first test confirms with three flagged out of
        // seven.
        return 0;
    }
};

TEST_F(FirmwareFile, FamilyTableHasSevenDistinctLettersThreeFlagged)
{
    // The set swallows duplicates, so its size equals the number of entries only if the letters
    // are all different; one repeated letter among seven would leave six.
    QSet<int> letters;
    int flagged = 0;
    for (int i = 1; i <= Loader_Family_Count; ++i) {
        // A letter must stay below 0x80 because the family byte is the letter with bit 7 set: 'M'
        // is 0x4D and its family byte is 0xCD.
        const Loader_Family_Entry &e = Loader_Family[size_t(i)];
        letters.insert(e.Letter);
        EXPECT_LT(e.Letter, 0x80);
        flagged += e.Cylinder_Variants;
        EXPECT_EQ(Firmware_Family_Find(std::uint8_t(0x80 | e.Letter)), i);
        EXPECT_EQ(Firmware_Family_Find(e.Letter), 0) << "bit 7 clear is no family byte";
        // The longest data frame (kind 192 with the long mark) fits one frame.
        EXPECT_LE(e.Long_Scrambled + 2 + 4, 255);
    }
    EXPECT_EQ(letters.size(), Loader_Family_Count);
    EXPECT_EQ(flagged, 3);
    EXPECT_EQ(Firmware_Family_Find(0x80 | 'Z'), 0);
}

// The header alone decides kind and length. Up to 0x5F it is kind 64 with n = h + 2, so 0x1F gives
// 33. From 0x80 to 0xDF it is kind 192 with n = (h & 0x7F) + 2, so 0xBF gives 63 + 2 = 65. From
// 0xF0 it is kind 128 with n in the low four bits, so 0xF7 gives 7.
TEST_F(FirmwareFile, HeaderByteGivesKindAndLength)
{
    // One family of each sort is tried, since the long lengths come from the family's table entry
    // and not from the header.
    for (int flagged : {0, 1}) {
        const int family = Family(flagged);
        const Loader_Family_Entry &e = Loader_Family[size_t(family)];
        struct Row { int h, kind, n; };
        QList<Row> rows = {{0x00, 64, 2}, {0x1F, 64, 33}, {0x20, 64, 34}, {0x40, 64, 66}, {0x5F, 64, 97},
                           {0x80, 192, 2}, {0xBF, 192, 65}, {0xDF, 192, 97}, {0xF0, 128, 0}, {0xF7, 128, 7},
                           {0xFF, 128, 15}};
        // The low five bits do not count here: the 32 values from 0x60 to 0x7F all mean the
        // family's long plain length.
        for (int h = 0x60; h <= 0x7F; ++h)
            rows.append({h, 64, e.Long_Plain + 2});
        // The long scrambled mark ends at 0xEF, because 0xF0 already starts the short records of
        // kind 128.
        for (int h = 0xE0; h <= 0xEF; ++h)
            rows.append({h, 192, e.Long_Scrambled + 2});
        for (const Row &row : rows) {
            SCOPED_TRACE(QStringLiteral("family %1 h 0x%2").arg(family).arg(row.h, 2, 16).toStdString());
            const Firmware_Record_Head head = Firmware_Record_Kind(std::uint8_t(row.h), family);
            EXPECT_EQ(head.Kind, row.kind);
            EXPECT_EQ(head.N, row.n);
        }
    }
}

// Two pairs of routines are checked on one buffer, in place. The second pair starts from the plain
// bytes the first pair restored, so a failure in the first also spoils the second.
TEST_F(FirmwareFile, ScramblingRoutinesUndoTheirInverses)
{
    const QByteArray plain = fixture::Bytes(40, 7);
    for (int key : {0, 1, 0x5A, 0xFF}) {
        SCOPED_TRACE(key);
        QByteArray b = plain;
        // The non-const data() detaches b from plain, which shared its bytes after the assignment;
        // the in-place changes therefore leave plain intact for the comparisons.
        auto *p = reinterpret_cast<std::uint8_t *>(b.data());
        Firmware_Scramble(std::uint8_t(key), p, int(b.size()));
        // Without this check a pair of routines that did nothing would pass. It also holds for key
        // 0, so a zero key still changes the bytes.
        EXPECT_NE(b, plain);
        Firmware_Scrambler().Unscramble(std::uint8_t(key), p, int(b.size()));
        EXPECT_EQ(b, plain);
        Firmware_Scrambler().Scramble_For_Old_Boot(std::uint8_t(key), p, int(b.size()));
        EXPECT_NE(b, plain);
        Firmware_Unscramble_Old_Boot(std::uint8_t(key), p, int(b.size()));
        EXPECT_EQ(b, plain);
    }
}

TEST_F(FirmwareFile, VerificationCases)
{
    const int f = Family(true);
    const QByteArray head = fixture::Family_Byte(f);
    const QByteArray info = fixture::Info(f, "BVflux6", "2020.03.14", "5.80");
    // Holds the three record kinds, both long marks and a record of no data, which is just 0xF0
    // and a sum of 0.
    const QByteArray good = head + info + fixture::Plain(fixture::Bytes(20)) + fixture::Short(fixture::Bytes(5))
                            + fixture::Short({}) + fixture::Scrambled(f, fixture::Bytes(30))
                            + fixture::Plain_Long(fixture::Bytes(Loader_Family[size_t(f)].Long_Plain + 2))
                            + fixture::Scrambled(f, fixture::Bytes(Loader_Family[size_t(f)].Long_Scrambled + 2), true);
    QByteArray bad_sum = good;
    // The family byte and the 36-byte information record put the next header at offset 37, so
    // offset 42 is the fifth data byte. Its value goes from 13 to 12, which breaks the sum but
    // leaves the record lengths alone.
    bad_sum[int(head.size() + info.size()) + 5] = char(bad_sum.at(int(head.size() + info.size()) + 5) ^ 1);
    QByteArray bad_key = head + info + fixture::Scrambled(f, fixture::Bytes(30));
    // The byte after a kind 192 header is the key, which must equal the sum of the plain bytes.
    // Raised by one, it no longer agrees with what the record unscrambles to.
    bad_key[int(head.size() + info.size()) + 1] = char(bad_key.at(int(head.size() + info.size()) + 1) + 1);
    QByteArray other_family = good;
    other_family[0] = char(0x80 | Loader_Family[size_t(Family(false))].Letter);
    struct Row { const char *name; QByteArray bytes; bool ok; };
    // A lone family byte fails, so a file needs at least one record. The trailing 0x10 announces
    // 18 data bytes and a sum that do not follow.
    const QList<Row> rows = {
        {"good", good, true},
        {"empty", {}, false},
        {"family byte alone", head, false},
        {"unknown letter", QByteArray(1, char(0x80 | 'Z')) + info, false},
        {"bit 7 clear", QByteArray(1, char(Loader_Family[size_t(f)].Letter)) + info, false},
        {"truncated last record", good.left(good.size() - 1), false},
        {"header byte alone at the end", good + QByteArray(1, char(0x10)), false},
        {"bad sum", bad_sum, false},
        {"key mismatch", bad_key, false},
        // The marker and long lengths belong to the family: another family reads other lengths.
        {"records of another family", other_family, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Firmware_File_Result r = Firmware_Bytes_Verify(row.bytes);
        EXPECT_EQ(r.Ok, row.ok) << r.Error.toStdString();
        // The error text is empty exactly when the result is Ok, so a refusal always brings a
        // reason.
        EXPECT_EQ(r.Error.isEmpty(), row.ok);
    }
    const Firmware_File_Result r = Firmware_Bytes_Verify(good);
    EXPECT_EQ(r.Family, f);
    ASSERT_TRUE(r.Info_Found);
    // The name keeps the padding of its 15-byte field, here seven letters and eight blanks, so
    // comparisons elsewhere have to allow for blanks.
    EXPECT_EQ(r.Info.Name, QStringLiteral("BVflux6        "));
    EXPECT_EQ(r.Info.Date, QStringLiteral("2020.03.14"));
    EXPECT_EQ(r.Info.Version, QStringLiteral("5.80"));
    EXPECT_EQ(r.Info.Code, 580);
}

// A record takes n + 2 bytes with its header: with one byte more per record the walk loses step.
TEST_F(FirmwareFile, RecordTakesLengthPlusTwoWithItsHeader)
{
    const int f = Family(false);
    const QByteArray record = fixture::Plain(fixture::Bytes(4));
    ASSERT_EQ(record.size(), 4 + 2);
    // The information record stands second on purpose: it is found only if the walk steps over the
    // first record exactly, from offset 1 to offset 7.
    const QByteArray file = fixture::Family_Byte(f) + record + fixture::Info(f, "BVfluxKB", "2019.01.02", "3.61");
    const Firmware_File_Result info = Firmware_Bytes_Read_Info(file);
    EXPECT_TRUE(info.Ok);
    EXPECT_TRUE(info.Info_Found);
    EXPECT_EQ(info.Info.Code, 361);
    EXPECT_TRUE(Firmware_Bytes_Verify(file).Ok);
    // The added zero at offset 7 is itself read as a header, 0x00, for two data bytes and a sum,
    // so the walk enters the information record in its middle.
    const QByteArray padded = fixture::Family_Byte(f) + record + QByteArray(1, 0) + fixture::Info(f, "BVfluxKB", "2019.01.02", "3.61");
    EXPECT_FALSE(Firmware_Bytes_Verify(padded).Ok);
}

// The code is the three digits without the separator, which may be a point or a comma. Malformed
// or short text gives 0, the same as "0.00", so 0 cannot tell the two apart.
TEST_F(FirmwareFile, VersionCodes)
{
    const QList<std::pair<QString, int>> rows = {{"5.80", 580}, {"1.60", 160}, {"0.00", 0}, {"9.99", 999},
                                                 {"5.8a", 0},   {"x.80", 0},   {"5.a0", 0}, {"5.8", 0},
                                                 {"", 0},       {"5,80", 580}};
    for (const auto &[text, code] : rows) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Firmware_Version_Code(text), code);
    }
}

TEST_F(FirmwareFile, InformationRecordReadsOnlyWhatItHolds)
{
    const int f = Family(true);
    const std::uint8_t marker = Loader_Family[size_t(f)].Info_Marker;
    struct Row { const char *name; QByteArray data; bool found; QString version; int code; };
    // Info returns a whole record; dropping the header and the sum leaves the 34 data bytes that
    // Firmware_Info_Read takes.
    QByteArray full = fixture::Info(f, "BV flux 6", "2020.03.14", "5.90").mid(1);
    full.chop(1);
    // The first two bytes, 0 and the family's marker, decide whether the record is found, even if
    // the rest is cut off. With 33 of 34 bytes the version is "5.9", too short for a code, so the
    // code is 0.
    const QList<Row> rows = {
        {"full", full, true, "5.90", 590},
        {"ends inside the version", full.left(2 + 15 + 1 + 10 + 2 + 3), true, "5.9", 0},
        {"ends inside the name", full.left(8), true, "", 0},
        {"first byte not 0", QByteArray(1, 1) + full.mid(1), false, "", 0},
        {"other marker", QByteArray(1, 0) + QByteArray(1, char(marker + 1)) + full.mid(2), false, "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Firmware_Info info;
        // The preset shows two things: a record that is not the information leaves info alone,
        // while a cut one replaces the old version, if need be with an empty text.
        info.Version = QStringLiteral("old");
        bool found = false;
        const std::uint8_t sum = Firmware_Info_Read(reinterpret_cast<const std::uint8_t *>(row.data.constData()),
                                                    int(row.data.size()), marker, 5, info, found);
        // The sum carries on from the value passed in, here 5, and covers all the bytes even when
        // the record is not the information one, so the caller can use it for the record check.
        EXPECT_EQ(sum, std::uint8_t(5 + fixture::Sum(row.data)));
        EXPECT_EQ(found, row.found);
        EXPECT_EQ(info.Version, row.found ? row.version : QStringLiteral("old"));
        if (row.found) {
            EXPECT_EQ(info.Code, row.code);
        }
    }
}

TEST_F(FirmwareFile, InformationWalkPassesUncheckedRecordsAndKeepsTheLastInformation)
{
    const int f = Family(true);
    QByteArray file = fixture::Family_Byte(f) + fixture::Plain(fixture::Bytes(6)) + fixture::Info(f, "BVflux8", "2021.01.01", "8.81");
    file[3] = char(file.at(3) + 1); // a bad sum: the walk does not check
    // Firmware_Info_Last is global and may still hold another test's information. Clearing it
    // makes sure the 881 expected further down was set here.
    Firmware_Info_Last = {};
    const Firmware_File_Result r = Firmware_Bytes_Read_Info(file);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Info.Code, 881);
    EXPECT_FALSE(Firmware_Bytes_Verify(file).Ok);
    // A file without an information record: its own result is empty, the last one stays.
    const Firmware_File_Result none = Firmware_Bytes_Read_Info(fixture::Family_Byte(f) + fixture::Short(fixture::Bytes(3)));
    EXPECT_TRUE(none.Ok);
    EXPECT_FALSE(none.Info_Found);
    EXPECT_TRUE(none.Info.Name.isEmpty());
    EXPECT_EQ(Firmware_Info_Last.Code, 881);
    // Even the unchecked walk needs a known family letter and some bytes, since the family sets
    // the long lengths and the information marker.
    EXPECT_FALSE(Firmware_Bytes_Read_Info(QByteArray(1, char(0x80 | 'Z')) + fixture::Short({})).Ok);
    EXPECT_FALSE(Firmware_Bytes_Read_Info({}).Ok);
}

TEST_F(FirmwareFile, FilesOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int f = Family(true);
    // The blank in the name checks that the path is taken whole.
    const QString good = dir.filePath(QStringLiteral("good file.hex"));
    ASSERT_TRUE(fixture::Write(good, fixture::Family_Byte(f) + fixture::Info(f, "BVflux6", "2020.03.14", "5.80")));
    EXPECT_TRUE(Loader_File_Verify(good).Ok);
    EXPECT_TRUE(Firmware_File_Read_Info(good).Ok);
    EXPECT_FALSE(Loader_File_Verify(dir.filePath(QStringLiteral("missing.hex"))).Ok);
    EXPECT_FALSE(Firmware_File_Read_Info(dir.filePath(QStringLiteral("missing.hex"))).Ok);
    EXPECT_FALSE(Loader_File_Verify(dir.path()).Ok) << "a folder is no file";
}

// A named pipe chosen as a firmware file: refused at once, saying why, not waited on.
TEST_F(FirmwareFile, ANamedPipeIsRefusedAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.hex"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    for (const auto &reader : {&Loader_File_Verify, &Firmware_File_Read_Info}) {
        Firmware_File_Result r;
        // Ok starts as true so that the false below must come from the reader; a call that never
        // finished would leave it true.
        r.Ok = true;
        EXPECT_TRUE(Returns_At_Once(pipe, [&] { r = reader(pipe); }));
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Error, QStringLiteral("not a regular file"));
    }
}

// Two gates and a range are checked here. The ranges run from 60 to 99 within the hundreds 1, 3,
// 5, 6 and 8, so 378 belongs to 360..399.
TEST_F(FirmwareFile, UpdateGateAndFamilyRanges)
{
    for (int v : {160, 161, 360, 361, 560, 660, 860})
        EXPECT_TRUE(FW_Update_Check_Version(v, "BVf6")) << v;
    for (int v : {162, 359, 580, 0, 460})
        EXPECT_FALSE(FW_Update_Check_Version(v, "BVf6")) << v;
    // The model code narrows the gate: 560 passes for "BVf6" but not for "KC", while 360 passes
    // for both.
    EXPECT_TRUE(FW_Update_Check_Version(360, "KC"));
    EXPECT_TRUE(FW_Update_Check_Version(361, "KC"));
    EXPECT_FALSE(FW_Update_Check_Version(560, "KC"));
    for (int v : {178, 378, 578, 678, 878})
        EXPECT_TRUE(FW_Is_Level_78(v)) << v;
    EXPECT_FALSE(FW_Is_Level_78(478));
    EXPECT_FALSE(FW_Is_Level_78(580));

    const QList<std::tuple<int, int, int>> ranges = {{160, 160, 199}, {199, 160, 199}, {378, 360, 399},
                                                     {590, 560, 599}, {660, 660, 699}, {899, 860, 899}};
    for (const auto &[v, lo, hi] : ranges) {
        SCOPED_TRACE(v);
        const auto r = Firmware_Family_Range(v);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->first, lo);
        EXPECT_EQ(r->second, hi);
    }
    // 159 and 200 lie just outside the first range, 460 is in a hundred that has none, and 520
    // lies below 560.
    for (int v : {0, 159, 200, 460, 520, 759})
        EXPECT_FALSE(Firmware_Family_Range(v).has_value()) << v;
}

TEST_F(FirmwareFile, UpdateCheckOffersTheNewestFileOfTheModel)
{
    // Builds the result a reader would give, so the choice is tested without any bytes or files.
    auto file = [](const char *name, int code) {
        Firmware_File_Result r;
        r.Ok = true;
        r.Family = 3;
        r.Info_Found = true;
        r.Info.Name = QString::fromLatin1(name);
        r.Info.Code = code;
        return r;
    };
    // For a controller at 578 the range is 560..599. That drops 605 although it is the highest
    // code, and 595 carries another model's name, so 592 wins over 590 and 585.
    const QList<Firmware_File_Result> files = {file("BVflux6", 585), file("BV flux 6 ", 590), file("BVflux8", 595),
                                               file("BVflux6", 605), file("bvflux6obd", 592)};
    // The last field is the code offered, with 0 for no offer. 578 is a level 78 number and 560
    // passes the version gate, while 580 fails both in the test above.
    struct Row { const char *name; int number; int model; const char *code; bool allowed; int best; };
    const QList<Row> rows = {
        {"578 offered 592 (prefix, case, blanks ignored)", 578, 5, "BVf6", true, 592},
        {"580 runs no check", 580, 5, "BVf6", true, 0},
        {"560 offered within its range", 560, 5, "BVf6", true, 592},
        {"loader not allowed", 578, 5, "BVf6", false, 0},
        {"model without files", 578, 8, "KC", true, 0},
        {"no model", 578, 0, "", true, 0},
        {"newest is the controller's own", 592, 5, "BVf6", true, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto range = Firmware_Family_Range(row.number);
        // A number without a range would pass 0 and 0; the numbers in these rows all lie in
        // 560..599.
        const int lo = range ? range->first : 0, hi = range ? range->second : 0;
        EXPECT_EQ(Firmware_Update_Best(row.number, row.model, row.code, row.allowed, lo, hi, files), row.best);
    }
}

// A filter stands for whole version ranges, not for a digit of the code: 4 takes 160, 399 and 580
// but not 460, which has no range. Filters 5 and 6 are seen to take codes from the 660 and 860
// ranges.
TEST_F(FirmwareFile, CylinderFilters)
{
    struct Row { int filter, code; bool match; };
    const QList<Row> rows = {{4, 160, true}, {4, 399, true}, {4, 580, true}, {4, 460, false}, {5, 580, false},
                             {5, 660, true}, {6, 899, true}, {6, 599, false}, {8, 860, true}, {8, 699, false},
                             {3, 860, false}, {0, 160, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.filter).arg(row.code).toStdString());
        EXPECT_EQ(Firmware_Cylinder_Match(row.filter, row.code), row.match);
    }
    // The number is taken from "QVflux 6" but not from "QVflux 6 OBD", which gives 0 like an empty
    // text. Filter 0 then matches no code tried above.
    EXPECT_EQ(Firmware_Cylinder_From_Device("QVflux 6"), 6);
    EXPECT_EQ(Firmware_Cylinder_From_Device("QVflux 4"), 4);
    EXPECT_EQ(Firmware_Cylinder_From_Device("QVflux 6 OBD"), 0);
    EXPECT_EQ(Firmware_Cylinder_From_Device(""), 0);
}

TEST_F(FirmwareFile, ListFilter)
{
    const int flagged = Family(true), plain = Family(false);
    auto file = [](int family, const char *name, int code) {
        Firmware_File_Result r;
        r.Ok = true;
        r.Family = family;
        r.Info_Found = true;
        r.Info.Name = QString::fromLatin1(name);
        r.Info.Code = code;
        return r;
    };
    const std::uint8_t flagged_letter = Loader_Family[size_t(flagged)].Letter;
    struct Row { const char *name; Firmware_File_Result file; QString model; Firmware_Filter_Input in; bool accepted; int shown; };
    // With Filter_On left unset, a file must have the bootloader's letter, a code in 560..599 and
    // the connected model. The quotes belong to the model text.
    Firmware_Filter_Input unfiltered;
    unfiltered.Boot_Letter = flagged_letter;
    unfiltered.Family_Low = 560;
    unfiltered.Family_High = 599;
    unfiltered.Connected_Model_Quoted = "\"QVflux 6\"";
    // The range 560..599 is copied along but does not count once the filter is on: code 660 is
    // accepted, while 590 is refused by cylinder number 6.
    Firmware_Filter_Input device6 = unfiltered;
    device6.Filter_On = true;
    device6.Device_Filter = "QVflux 6";
    Firmware_Filter_Input device6obd = device6;
    device6obd.Device_Filter = "QVflux 6 OBD";
    // With no device named, the cylinder filter set here decides: 880 passes for 8 and 660 does
    // not.
    Firmware_Filter_Input all = device6;
    all.Device_Filter.clear();
    all.Cylinder_Filter = 8;
    Firmware_Filter_Input unknown_boot = unfiltered;
    unknown_boot.Boot_Letter = 'Z';
    // The last field is the cylinder number the result asks to show, which is set even for a
    // refused file, as in the row with code 590. The "QV - KA" row shows that with the filter on a
    // file may have another letter than the bootloader.
    const QList<Row> rows = {
        {"unfiltered, same model in range", file(flagged, "BVflux6", 590), "QVflux 6", unfiltered, true, 0},
        {"unfiltered, out of range", file(flagged, "BVflux6", 660), "QVflux 6", unfiltered, false, 0},
        {"unfiltered, other model", file(flagged, "BVflux8", 590), "QVflux 8", unfiltered, false, 0},
        {"unfiltered, other letter", file(plain, "BVflux6", 590), "QVflux 6", unfiltered, false, 0},
        {"device QVflux 6, code 660", file(flagged, "BVflux6", 660), "QVflux 6", device6, true, 6},
        {"device QVflux 6, code 860", file(flagged, "BVflux6", 860), "QVflux 6", device6, true, 6},
        {"device QVflux 6, code 590", file(flagged, "BVflux6", 590), "QVflux 6", device6, false, 6},
        {"device QVflux 6 OBD accepts nothing", file(flagged, "BVflux6OBD", 660), "QVflux 6 OBD", device6obd, false, 0},
        {"all, cylinders 8", file(flagged, "BVflux8", 880), "QVflux 8", all, true, 0},
        {"all, cylinders 8, code 660", file(flagged, "BVflux6", 660), "QVflux 6", all, false, 0},
        {"other letter, model 3 named in the filter", file(plain, "VarnelKA", 160), "QV - KA",
         [&] { auto in = device6; in.Device_Filter = "QV - KA"; return in; }(), true, 4},
        {"bootloader letter of no family", file(flagged, "BVflux6", 590), "QVflux 6", unknown_boot, false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Firmware_Filter_Result r = Firmware_File_Match(row.file, row.model, row.in);
        EXPECT_EQ(r.Accepted, row.accepted);
        EXPECT_EQ(r.Cylinder_Shown, row.shown);
    }
    all.Device_Filter.clear();
    EXPECT_TRUE(Firmware_File_Match(file(flagged, "BVflux8", 880), "QVflux 8", all).Cylinder_Box_Enabled);
    // A bootloader letter found in no family means the loader is not allowed at all, whatever the
    // file's name and code.
    EXPECT_FALSE(Firmware_File_Match(file(flagged, "BVflux8", 880), "QVflux 8", unknown_boot).Loader_Allowed);
}

// The number counts hundredths and the part after the separator always has two digits, so 9
// becomes "0.09". 255 is the highest value a byte can hold.
TEST_F(FirmwareFile, BootVersionTexts)
{
    const QList<std::pair<int, QString>> rows = {{12, "0.12"}, {9, "0.09"}, {50, "0.50"}, {100, "1.00"}, {0, "0.00"}, {255, "2.55"}};
    for (const auto &[v, text] : rows) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Loader_Boot_Version_Text(v), text);
    }
    EXPECT_EQ(Loader_Boot_Version_Text(12, QLatin1Char(',')), QStringLiteral("0,12"));
}

TEST_F(FirmwareFile, ListEntryColumns)
{
    // Texts are padded on the left to line up in columns: the 13 letters of the file name get 12
    // blanks, a width of 25. The 34-letter name below exceeds that and is not cut.
    const QString entry = Firmware_List_Entry("flux6_590.hex", "Name", "QVflux 6", "Date", "2020.03.14", "Ver", "5.90");
    EXPECT_EQ(entry, QStringLiteral("            flux6_590.hex    Name :         QVflux 6   Date : 2020.03.14   Ver : 5.90"));
    // Empty texts are not padded; a long name stays whole.
    EXPECT_EQ(Firmware_List_Entry("a_very_long_firmware_file_name.hex", "N", "", "D", "", "V", ""),
              QStringLiteral("a_very_long_firmware_file_name.hex    N :    D :    V : "));
}


// The firmware folder the loader check from outside lists (tests/data/firmware): the committed
// files are the fixture maker's, byte for byte, so a change of the family table or the scrambling
// shows here first. Two files of a cylinder-variants family (5.78 and 5.80, records of the three
// kinds and one of no bytes), one of another family and one with a bad sum.
struct Fixture_File
{
    // The code is what the information record says and holds even where ok is false: broken.hex
    // fails verification but still reads as 580.
    const char *name;
    QByteArray bytes;
    bool ok;
    int code;
};

QList<Fixture_File> Fixture_Folder()
{
    // Fixed entry numbers are used here instead of Family, because the bytes have to equal files
    // already on disk.
    constexpr int m = 5, h = 1; // letters M and H
    // Each round adds records of 42, 32 and 2 + i bytes, so the record of no data comes from round
    // 0. Two rounds make 1 + 36 + 76 + 77 = 190 bytes.
    auto flux6 = [](const QByteArray &version, int rounds) {
        QByteArray file = fixture::Family_Byte(m) + fixture::Info(m, "BVflux6", "2020.03.14", version);
        for (int i = 0; i < rounds; ++i)
            file += fixture::Plain(fixture::Bytes(40, i)) + fixture::Scrambled(m, fixture::Bytes(30, 2 * i))
                    + fixture::Short(fixture::Bytes(i));
        return file;
    };
    QByteArray broken = flux6("5.80", 2);
    // The last byte is the sum of the final short record, whose one data byte is 1. The sum turns
    // from 0x01 into 0x5B, so the walk gets through the whole file before it fails.
    broken[broken.size() - 1] = char(broken[broken.size() - 1] ^ 0x5A);
    return {
        {"broken.hex", broken, false, 580},
        {"flux4_590.hex", fixture::Family_Byte(h) + fixture::Info(h, "BVflux4", "2021.06.01", "5.90")
                              + fixture::Plain(fixture::Bytes(20)) + fixture::Short(fixture::Bytes(3)), true, 590},
        {"flux6_578.hex", flux6("5.78", 2), true, 578},
        {"flux6_580.hex", flux6("5.80", 6), true, 580},
    };
}

TEST_F(FirmwareFile, CommittedFixtureFolderIsTheFixtureMakers)
{
    // The stored bytes depend on these entries. If the table has moved, the test stops here
    // instead of reporting byte differences file by file.
    ASSERT_EQ(Loader_Family[5].Letter, 'M');
    ASSERT_TRUE(Loader_Family[5].Cylinder_Variants);
    ASSERT_EQ(Loader_Family[1].Letter, 'H');
    const QDir folder(QStringLiteral(ORVIX_TEST_DATA "/firmware"));
    // The count catches a stray extra file, which the loop over the expected names would not
    // notice.
    EXPECT_EQ(folder.entryList({QStringLiteral("*.hex")}, QDir::Files).size(), 4);
    for (const Fixture_File &f : Fixture_Folder()) {
        SCOPED_TRACE(f.name);
        const QString path = folder.filePath(QString::fromLatin1(f.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), f.bytes);
        const Firmware_File_Result r = Loader_File_Verify(path);
        EXPECT_EQ(r.Ok, f.ok) << r.Error.toStdString();
        EXPECT_EQ(Firmware_File_Read_Info(path).Info.Code, f.code);
    }
}

} // namespace
