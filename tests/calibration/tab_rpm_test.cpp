// The RPM table: default headers, the packed image and its reading, the live cell and trail, the
// edit ranges and the car-file keys.
#include "calibration/tab_rpm.h"
#include "calibration/tab_rpm_page.h"
#include "link/calibration_link_interface.h"
#include "core/prm_file.h"
#include "link/frames.h"
#include "link/calibration_data.h"
#include "link/config_class.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TabRpm : public ::testing::Test
{
protected:
    void SetUp() override { TAB_Set_Size(TAB_Max_Cols, TAB_Max_Rows); }
    void TearDown() override
    {
        TAB = TAB_State_Class{};
        Calibration_Data.RPM_Table_Packed.clear();
        Calibration_Data.RPM_Table_Offset = Calibration_Data.RPM_Table_Total = 0;
    }
    static quint8 At(const QByteArray &image, int i) { return quint8(image[i]); }
};

TEST_F(TabRpm, DefaultHeadersExistForEverySize)
{
    for (int cols = 2; cols <= TAB_Max_Cols; ++cols) {
        const auto v = TAB_Default_Cols(cols);
        ASSERT_EQ(int(v.size()), cols) << cols;
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << cols;
    }
    for (int rows = 2; rows <= TAB_Max_Rows; rows += 2) {
        const auto v = TAB_Default_Rows(rows);
        ASSERT_EQ(int(v.size()), rows) << rows;
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << rows;
    }
    EXPECT_EQ(TAB_Default_Cols(8), (std::vector<std::int32_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 4000}));
    EXPECT_EQ(TAB_Default_Cols(11).back(), 5500);
    EXPECT_EQ(TAB_Default_Rows(16), (std::vector<std::int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200}));
    EXPECT_EQ(TAB_Default_Rows(20).back(), 240);
    TAB_Set_Size(8, 12);
    EXPECT_EQ(TAB.Col_Header[2], QStringLiteral("500"));
    EXPECT_EQ(TAB.Row_Header[12], QStringLiteral("22.0"));
    EXPECT_EQ(TAB.Cells[7][11], QStringLiteral("1,00"));
}

TEST_F(TabRpm, SmallFamilyDefaultImageIs126Bytes)
{
    TAB_Set_Size(8, 12);
    QByteArray image;
    EXPECT_TRUE(TAB_Pack(image, false));
    ASSERT_EQ(image.size(), 126);
    EXPECT_EQ(At(image, 0), 8);
    EXPECT_EQ(At(image, 1), 12);
    EXPECT_EQ(At(image, 2), 255); // column 1 without bound
    EXPECT_EQ(At(image, 3), 255);
    EXPECT_EQ(At(image, 4), 0xEA); // 500 rpm: period 60000, high byte first
    EXPECT_EQ(At(image, 5), 0x60);
    EXPECT_EQ(At(image, 2 + 16), 0); // rows 0.0, 1.0, ... ms
    EXPECT_EQ(At(image, 2 + 17), 10);
    for (int i = 2 + 16 + 12; i < 126; ++i)
        EXPECT_EQ(At(image, i), 128) << i;
    // Packing the same table again changes nothing.
    EXPECT_FALSE(TAB_Pack(image, false));
}

TEST_F(TabRpm, LargeTableImageAndByteOrder)
{
    QByteArray image;
    TAB_Pack(image, true);
    EXPECT_EQ(image.size(), 13 * 24 + 26 + 24 + 2);
    EXPECT_EQ(image.size(), 364);
    EXPECT_EQ(At(image, 4), 0x60); // low byte first in the big family
    EXPECT_EQ(At(image, 5), 0xEA);
    EXPECT_EQ(TAB_Image_Length(13, 24) + 2, 364);
}

TEST_F(TabRpm, ColumnBoundsWithoutOrBelowSixteenBitPeriods)
{
    TAB_Set_Size(2, 2);
    QByteArray image;
    struct Case { QString text; quint8 hi, lo; };
    const Case cases[] = {
        {QString(), 255, 255},           // empty header: no bound
        {QStringLiteral("0"), 255, 255},
        {QStringLiteral("458"), 0xFF, 0xDE}, // 30000000 / 458 = 65502
        {QStringLiteral("400"), 0xFF, 0xFE}, // beyond 16 bits: the longest period, never wrapped
        {QStringLiteral("3000"), 0x27, 0x10},
    };
    for (const Case &k : cases) {
        TAB.Col_Header[2] = k.text;
        TAB_Pack(image, false);
        EXPECT_EQ(At(image, 4), k.hi) << k.text.toStdString();
        EXPECT_EQ(At(image, 5), k.lo) << k.text.toStdString();
    }
}

TEST_F(TabRpm, RowBoundsTravelAsOneByteOfTenths)
{
    TAB_Set_Size(2, 2);
    QByteArray image;
    struct Case { QString text; quint8 byte; };
    // A bound beyond the byte (a car file's 30 ms) is held at 25.5 ms instead of wrapping.
    const Case cases[] = {{QStringLiteral("2.5"), 25}, {QStringLiteral("2,5"), 25}, {QStringLiteral("30.0"), 255},
                          {QStringLiteral("x"), 0}};
    for (const Case &k : cases) {
        TAB.Row_Header[2] = k.text;
        TAB_Pack(image, false);
        EXPECT_EQ(At(image, 2 + 4 + 1), k.byte) << k.text.toStdString();
    }
}

TEST_F(TabRpm, CellsPackAndReadBack)
{
    struct Case { const char *text; quint8 byte; const char *back; };
    // Each factor as its nearest byte, which reads back as that factor (1.99 as FF, not FE = 1.98).
    const Case cases[] = {{"1.00", 128, "1.00"}, {"1,00", 128, "1.00"}, {"0.01", 1, "0.01"},
                          {"1.99", 255, "1.99"}, {"0.99", 127, "0.99"}, {"2.50", 255, "1.99"}, {"1,5", 192, "1.50"}};
    for (const Case &k : cases) {
        EXPECT_EQ(TAB_Cell_Byte(QLatin1String(k.text)), k.byte) << k.text;
        EXPECT_EQ(TAB_Cell_From_Byte(k.byte), QLatin1String(k.back)) << k.text;
    }
    // Two decimals cannot hold every byte: 254 reads as 1.98 and goes out as 253, which reads alike.
    EXPECT_EQ(TAB_Cell_Byte(TAB_Cell_From_Byte(254)), 253);
}

TEST_F(TabRpm, FillingFromAReadImage)
{
    TAB_Set_Size(3, 2);
    QByteArray image;
    for (quint8 b : {0xFF, 0xFF, 0x27, 0x10, 0x1D, 0x4C}) // none, 3000, 4000 rpm
        image.append(char(b));
    image.append(char(25));
    image.append(char(120));
    for (quint8 b : {128, 1, 254, 192, 64, 255})
        image.append(char(b));
    ASSERT_TRUE(TAB_Fill(image, false));
    EXPECT_EQ(TAB.Col_Header[1], QStringLiteral("0"));
    EXPECT_EQ(TAB.Col_Header[2], QStringLiteral("3000"));
    EXPECT_EQ(TAB.Col_Header[3], QStringLiteral("4000"));
    EXPECT_EQ(TAB.Row_Header[1], QStringLiteral("2.5"));
    EXPECT_EQ(TAB.Row_Header[2], QStringLiteral("12.0"));
    EXPECT_EQ(TAB.Cells[0][0], QStringLiteral("1.00"));
    EXPECT_EQ(TAB.Cells[0][1], QStringLiteral("0.01"));
    EXPECT_EQ(TAB.Cells[1][0], QStringLiteral("1.98"));
    EXPECT_EQ(TAB.Cells[2][1], QStringLiteral("1.99"));
    // A short image leaves the table.
    TAB.Cells[0][0] = QStringLiteral("1.23");
    EXPECT_FALSE(TAB_Fill(image.left(image.size() - 1), false));
    EXPECT_EQ(TAB.Cells[0][0], QStringLiteral("1.23"));
}

// A table read goes back byte for byte while it still reads as read, in both byte orders: many
// periods read as one RPM (the longest share one, every period below 3750 reads 8000, 0 reads as no
// bound like FF FF) and two cell bytes can show as one factor (02 and 03 as 0.02). Without the
// bytes kept, FF FD went as FF FE, 00 00 as FF FF, 0E A5 as 0E A6, cell 02 as 03 and FE as FD.
// A changed cell goes as its own byte; the rows read exactly.
TEST_F(TabRpm, AReadTableGoesBackAsItCame)
{
    const quint16 periods[4] = {0xFFFD, 0x0000, 0x0EA5, 0x0001};
    const QByteArray rows_and_cells = QByteArray::fromHex("00ff" "0203" "00ff" "817f" "01fe");
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "byte-order family" : "small family");
        TAB_Set_Size(4, 2);
        QByteArray image;
        for (const quint16 p : periods)
            image.append(char(big ? p & 0xFF : p >> 8)).append(char(big ? p >> 8 : p & 0xFF));
        image += rows_and_cells;
        ASSERT_TRUE(TAB_Fill(image, big));
        CFG_Wire_Bytes read;
        read.RPM_Table_Cols = 4;
        read.RPM_Table_Rows = 2;
        read.RPM_Table = image;
        QByteArray packed;
        TAB_Pack(packed, big, &read);
        EXPECT_EQ(packed.mid(2).toHex(' ').toStdString(), image.toHex(' ').toStdString());
        QByteArray own;
        TAB_Pack(own, big);
        EXPECT_NE(own.mid(2), image) << "the table would go back as read without the bytes kept";
        TAB.Cells[0][0] = QStringLiteral("0.50");
        TAB_Pack(packed, big, &read);
        EXPECT_EQ(At(packed, 2 + 8 + 2), TAB_Cell_Byte(QStringLiteral("0.50")));
        EXPECT_EQ(packed.mid(2 + 8 + 2 + 1).toHex().toStdString(), image.mid(8 + 2 + 1).toHex().toStdString());
    }
}

TEST_F(TabRpm, TransmitOnlyWhenThePackedTableChanged)
{
    Calibration_State &s = Calibration_Data;
    EXPECT_TRUE(Calibration_Script_Conditions().TAB_Transmit_Next());
    EXPECT_EQ(s.RPM_Table_Total, 364);
    EXPECT_EQ(s.RPM_Table_Offset, 0);
    EXPECT_FALSE(Calibration_Script_Conditions().TAB_Transmit_Next());
    TAB.Cells[3][4] = QStringLiteral("1.10");
    EXPECT_TRUE(Calibration_Script_Conditions().TAB_Transmit_Next());
    EXPECT_FALSE(Calibration_Script_Conditions().TAB_Transmit_Next());
}

TEST_F(TabRpm, ChunksCopyTheImageInFrameSizedPieces)
{
    Calibration_State &s = Calibration_Data;
    Calibration_Script_Conditions().TAB_Transmit_Next();
    const QByteArray image = s.RPM_Table_Packed;
    QByteArray sent;
    int frames = 0;
    while (s.RPM_Table_Offset < s.RPM_Table_Total) {
        const int rest = s.RPM_Table_Total - s.RPM_Table_Offset;
        Link_Frames.Link_Tx_Length = quint8(rest >= 64 ? 67 : rest + 3);
        std::memset(Link_Frames.Link_Tx_Frame, 0, sizeof Link_Frames.Link_Tx_Frame);
        Calibration_Frame_Inputs().TAB_Pack_Chunk();
        sent.append(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame + 2), Link_Frames.Link_Tx_Length - 3);
        ++frames;
    }
    EXPECT_EQ(frames, 6); // 5 x 64 + 44
    EXPECT_EQ(sent, image);
    // A frame too short for data copies nothing.
    Link_Frames.Link_Tx_Length = 3;
    const int offset = s.RPM_Table_Offset;
    Calibration_Frame_Inputs().TAB_Pack_Chunk();
    EXPECT_EQ(s.RPM_Table_Offset, offset);
}

TEST_F(TabRpm, LiveCellFromSpeedAndPetrolTime)
{
    TAB_Set_Size(2, 2); // 500, 1500 rpm; 3.0, 5.0 ms
    struct Case { std::int32_t rpm, us; QPoint cell; };
    const Case cases[] = {
        {400, 4000, {0, 1}},  // below the first bound: no column
        {500, 4000, {1, 1}},
        {1600, 6000, {2, 2}},
        {1500, 2000, {1, 0}}, // below the first row bound
    };
    for (const Case &k : cases)
        EXPECT_EQ(TAB_Cell_Of(k.rpm, k.us), k.cell) << k.rpm << " " << k.us;
}

TEST_F(TabRpm, TrailKeepsTheLastFifteenCellsAndFades)
{
    for (int i = 1; i <= 16; ++i)
        TAB_Live_Take(QPoint(i % 13 + 1, i));
    ASSERT_EQ(int(TAB.Trail.size()), 15);
    EXPECT_EQ(TAB.Trail.front(), QPoint(3, 2));
    EXPECT_EQ(TAB.Live_Cell, QPoint(4, 16));
    TAB_Live_Take(QPoint(4, 16));
    EXPECT_EQ(int(TAB.Trail.size()), 15);
    TAB_Live_Take(QPoint(0, 3)); // no cell: the trail stays, no live cell
    EXPECT_EQ(TAB.Live_Cell, QPoint());
    EXPECT_EQ(TAB_Trail_Fade(), QPoint(3, 2));
    EXPECT_EQ(int(TAB.Trail.size()), 14);
    while (!TAB.Trail.empty())
        TAB_Trail_Fade();
    EXPECT_TRUE(TAB_Trail_Fade().isNull());
}

TEST_F(TabRpm, EditRangesComeFromTheNeighbours)
{
    TAB_Set_Size(8, 12);
    struct Case { TAB_Edit_Mode mode; int index; const char *label; const char *typed; const char *result; };
    const Case cases[] = {
        {TAB_Edit_Mode::Column, 3, "600 .. 1400", "1234", "1200"},
        {TAB_Edit_Mode::Column, 3, "600 .. 1400", "99999", "1400"},
        {TAB_Edit_Mode::Column, 1, "0 .. 400", "450", "400"},
        {TAB_Edit_Mode::Column, 8, "3100 .. 4000", "9000", "4000"},
        {TAB_Edit_Mode::Row, 2, "0.1 .. 1.9", "1,55", "1.6"},
        {TAB_Edit_Mode::Row, 12, "18.1 .. 22.0", "30", "22.0"},
    };
    for (const Case &k : cases) {
        TAB_Set_Size(8, 12);
        TAB.Edit_Mode = k.mode;
        TAB.Edit_Index = k.index;
        EXPECT_EQ(TAB_Range_Label_Text(), QLatin1String(k.label)) << k.typed;
        ASSERT_TRUE(TAB_Apply(QLatin1String(k.typed)));
        EXPECT_EQ(TAB_Mode_Text(), QLatin1String(k.result)) << k.typed;
    }
    // Cells: the whole selection, clamped to 0.01 .. 1.99.
    TAB.Edit_Mode = TAB_Edit_Mode::Cells;
    TAB.Selection = QRect(QPoint(1, 2), QPoint(2, 3));
    EXPECT_EQ(TAB_Range_Label_Text(), QStringLiteral("0.01 .. 1.99"));
    ASSERT_TRUE(TAB_Apply(QStringLiteral("2.5")));
    for (int c = 1; c <= 2; ++c)
        for (int r = 2; r <= 3; ++r)
            EXPECT_EQ(TAB.Cells[size_t(c)][size_t(r)], QStringLiteral("1.99"));
    EXPECT_EQ(TAB.Cells[0][2], QStringLiteral("1,00"));
    EXPECT_FALSE(TAB_Apply(QStringLiteral("abc")));
    EXPECT_EQ(TAB_Step_Text(QStringLiteral("1.99"), 1), QStringLiteral("1.99"));
    EXPECT_EQ(TAB_Step_Text(QStringLiteral("1.00"), -1), QStringLiteral("0.99"));
}

TEST_F(TabRpm, RangeTextValidationByMode)
{
    struct Case { TAB_Edit_Mode mode; const char *text; bool valid; };
    const Case cases[] = {
        {TAB_Edit_Mode::Cells, "1.25", true},  {TAB_Edit_Mode::Cells, "1,2", true},   {TAB_Edit_Mode::Cells, "1.255", false},
        {TAB_Edit_Mode::Cells, "1a", false},   {TAB_Edit_Mode::Cells, "", true},      {TAB_Edit_Mode::Row, "2.5", true},
        {TAB_Edit_Mode::Row, "2.55", false},   {TAB_Edit_Mode::Column, "1500", true}, {TAB_Edit_Mode::Column, "1500.", false},
        {TAB_Edit_Mode::Column, "1234567", false}, {TAB_Edit_Mode::Column, "-100", false},
    };
    for (const Case &k : cases) {
        TAB.Edit_Mode = k.mode;
        EXPECT_EQ(TAB_Range_Text_Valid(QLatin1String(k.text)), k.valid) << k.text;
    }
}

TEST_F(TabRpm, CarFileKeysRoundTrip)
{
    QTemporaryDir dir;
    PRM_Load_Or_New(dir.filePath(QStringLiteral("car.prm")));
    TAB_Set_Size(3, 4);
    TAB.Col_Header[2] = QStringLiteral("1200");
    TAB.Row_Header[1] = QStringLiteral("2.5");
    TAB.Cells[2][3] = QStringLiteral("1.37");
    TAB_Save_Keys();
    EXPECT_EQ(PRM_Keys.mid(0, 4), (QStringList{QStringLiteral("Cols_Number"), QStringLiteral("Rows_Number"),
                                                QStringLiteral("Cols_1"), QStringLiteral("Cols_2")}));
    EXPECT_EQ(PRM_Keys.size(), 2 + 3 + 4 + 12);
    EXPECT_EQ(PRM_Keys.last(), QStringLiteral("Cell_2_3"));
    EXPECT_EQ(PRM_Keys.at(2 + 3 + 4 + 1), QStringLiteral("Cell_0_1")); // column by column
    TAB_Set_Size(13, 24);
    TAB_Load_Keys(false);
    EXPECT_EQ(TAB.Cols, 3);
    EXPECT_EQ(TAB.Rows, 4);
    EXPECT_EQ(TAB.Col_Header[2], QStringLiteral("1200"));
    EXPECT_EQ(TAB.Row_Header[1], QStringLiteral("2.5"));
    EXPECT_EQ(TAB.Cells[2][3], QStringLiteral("1.37"));
    EXPECT_EQ(TAB.Cells[1][1], QStringLiteral("1,00"));
    PRM_Free();
}

// Every cell byte 00..FF, read from a controller, through a car file onto a controller that did not
// give it, and again through as many files: the file's two decimals come back as a byte that reads as
// them, and from then on as that same byte, in both families' tables. The controller it came from
// gets its own bytes back. Before, the cell went out as the byte below its factor (7F, 0.99, as 7E;
// FE as FD; FF as FE) and lost one more at each further file.
TEST_F(TabRpm, EveryCellByteSettlesAfterOneCarFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("car.prm"));
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "byte-order family, 13 x 24" : "small family, 8 x 12");
        const int cols = big ? TAB_Max_Cols : 8, rows = big ? TAB_Max_Rows : 12, cells = cols * rows;
        const int heads = 2 * cols + rows;
        for (int first = 0; first < 256; first += cells) {
            // The controller's image: the default bounds and the cells from byte `first` on.
            TAB_Set_Size(cols, rows);
            QByteArray read;
            TAB_Pack(read, big);
            read.remove(0, 2);
            for (int i = 0; i < cells; ++i)
                read[heads + i] = char((first + i) & 0xFF);
            ASSERT_TRUE(TAB_Fill(read, big));
            CFG_Wire_Bytes kept;
            kept.RPM_Table_Cols = cols;
            kept.RPM_Table_Rows = rows;
            kept.RPM_Table = read;
            QByteArray packed;
            TAB_Pack(packed, big, &kept);
            EXPECT_EQ(packed.mid(2).toHex().toStdString(), read.toHex().toStdString()) << "the same controller";

            QByteArray settled;
            for (int pass = 1; pass <= 4; ++pass) {
                SCOPED_TRACE(testing::Message() << "file " << pass);
                QFile::remove(path);
                PRM_Load_Or_New(path);
                TAB_Save_Keys();
                ASSERT_TRUE(PRM_Save(path));
                PRM_Free();
                TAB = TAB_State_Class{};
                TAB_Set_Size(TAB_Max_Cols, TAB_Max_Rows);
                ASSERT_TRUE(PRM_Load(path));
                EXPECT_TRUE(TAB_Key_Not_Carried(!big).isEmpty());
                TAB_Load_Keys(!big);
                PRM_Free();
                ASSERT_EQ(TAB.Cols, cols);
                ASSERT_EQ(TAB.Rows, rows);
                QByteArray sent;
                TAB_Pack(sent, big); // another controller: no bytes kept
                sent.remove(0, 2);
                for (int i = 0; i < cells && first + i < 256; ++i) {
                    const quint8 was = quint8(read[heads + i]), now = quint8(sent[heads + i]);
                    ASSERT_EQ(TAB_Cell_From_Byte(now), TAB_Cell_From_Byte(was))
                        << "byte " << int(was) << " went out as " << int(now);
                    if (pass > 1)
                        ASSERT_EQ(now, quint8(settled[heads + i])) << "byte " << int(was) << " moved again";
                }
                settled = sent;
                ASSERT_TRUE(TAB_Fill(sent, big)); // what that controller gives back
            }
        }
    }
}

TEST_F(TabRpm, CarFileWithBadKeysKeepsDefaults)
{
    QTemporaryDir dir;
    struct Case { const char *cols, *rows; int want_cols, want_rows; };
    const Case cases[] = {
        {"99", "1", 13, 2},       // clamped
        {"x", "70000", 13, 24},   // not whole numbers: the family default
        {"0", "6", 2, 3},         // a zero count: the present header keys are counted
    };
    for (const Case &k : cases) {
        PRM_Load_Or_New(dir.filePath(QStringLiteral("bad.prm")));
        PRM_Set_Text(QStringLiteral("Cols_Number"), QLatin1String(k.cols));
        PRM_Set_Text(QStringLiteral("Rows_Number"), QLatin1String(k.rows));
        PRM_Set_Text(QStringLiteral("Cols_1"), QStringLiteral("700"));
        PRM_Set_Text(QStringLiteral("Cols_2"), QStringLiteral("fast"));
        for (int r = 1; r <= 3; ++r)
            PRM_Set_Text(QStringLiteral("Rows_%1").arg(r), QString::number(r));
        PRM_Set_Text(QStringLiteral("Cell_0_0"), QStringLiteral("lots"));
        TAB_Load_Keys(false);
        EXPECT_EQ(TAB.Cols, k.want_cols) << k.cols;
        EXPECT_EQ(TAB.Rows, k.want_rows) << k.rows;
        EXPECT_EQ(TAB.Col_Header[1], QStringLiteral("700"));
        EXPECT_EQ(TAB.Col_Header[2], TAB_Col_Text(TAB_Default_Cols(TAB.Cols)[1]));
        EXPECT_EQ(TAB.Cells[0][0], QStringLiteral("1,00"));
        PRM_Free();
    }
    // The small family's table is always 8 x 12.
    PRM_Load_Or_New(dir.filePath(QStringLiteral("small.prm")));
    PRM_Set_Text(QStringLiteral("Cols_Number"), QStringLiteral("5"));
    TAB_Load_Keys(true);
    EXPECT_EQ(TAB.Cols, 8);
    EXPECT_EQ(TAB.Rows, 12);
    PRM_Free();
}

// A bound or cell the load would take that the packed image cannot carry as it stands (a period
// beyond its word, a byte clamped) is what damages a car file; a value one step of its grid from what
// it reads back as, and the values at the ends of each form, go out as they stand.
TEST_F(TabRpm, CarFileKeysThatWouldNotGoOutAsTheyStandAreNamed)
{
    struct Case {
        const char *name;
        const char *key, *value;
        bool small_family;
        const char *damaged;   // "" when every key goes out as it stands
    } cases[] = {
        {"a column bound below the longest period went out as FF FE", "Cols_2", "100", false, "Cols_2"},
        {"a column bound above what any period reads", "Cols_4", "9000", false, "Cols_4"},
        {"a column bound one step of its period from 8000", "Cols_3", "7999", false, ""},
        {"the column bound the program writes for FF FE", "Cols_2", "457", false, ""},
        {"a row bound above a byte of tenths was clamped", "Rows_1", "30", false, "Rows_1"},
        {"the largest row bound", "Rows_2", "25.5", false, ""},
        {"a row bound between two tenths", "Rows_3", "2.55", false, ""},
        {"a cell above a byte was clamped", "Cell_0_0", "2.5", false, "Cell_0_0"},
        {"a negative cell went out as 0", "Cell_4_7", "-1", false, "Cell_4_7"},
        {"the largest cell", "Cell_0_0", "1.99", false, ""},
        {"a cell between two of its byte's steps", "Cell_1_1", "1.375", false, ""},
        {"a cell past the small family's 8 x 12 is not read", "Cell_9_0", "5", true, ""},
        {"the same in the big family", "Cell_9_0", "5", false, "Cell_9_0"},
        {"a text that is no number is not read", "Cell_0_0", "lots", false, ""},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PRM_Load_Or_New(dir.filePath(QStringLiteral("car.prm")));
        TAB_Set_Size(TAB_Max_Cols, TAB_Max_Rows);
        TAB_Save_Keys();
        PRM_Set_Text(QLatin1String(c.key), QLatin1String(c.value));
        const TAB_State_Class before = TAB;
        EXPECT_EQ(TAB_Key_Not_Carried(c.small_family), QLatin1String(c.damaged));
        EXPECT_EQ(TAB.Cells, before.Cells) << "the table is not touched";
        PRM_Free();
    }
}

} // namespace
