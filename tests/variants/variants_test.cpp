// The earlier builds beside 5.20: identity, and each routine that differs against the stock one.
#include "variants/variants.h"

#include "config/car_file.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_types_ui.h"
#include "core_ui/spin_edit_float.h"
#include "support/car_file_write_key.h"
#include "support/main_window_test.h"
#include "config/config_types.h"
#include "core/globals.h"
#include "core/prm_file.h"
#include "link/calibration_data.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/decoders.h"
#include "link/engine_test_util.h"
#include "link/model_test_util.h"
#include "link/param_lists.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

class Variants : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_config = Config_Object;
        saved_ident = FW_Ident;
    }
    void TearDown() override
    {
        Variants_Select(Program_Build::B5_20);
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        MAP_Types_Build();
    }
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
};

TEST_F(Variants, EachBuildSavesItsOwnVersionAndDateInACarFile)
{
    struct Row { Program_Build build; const char *option, *version, *date; };
    const Row rows[] = {
        {Program_Build::B5_20, "5.20", "5.20", "2020.05.25"},
        {Program_Build::B5_17, "5.17", "5.17", "2019.12.12"},
        {Program_Build::B5_14, "5.14", "5.14", "2019.12.04"},
        {Program_Build::B5_14_0529, "5.14-2019.05.29", "5.14", "2019.05.29"},
        {Program_Build::B5_12, "5.12", "5.12", "2018.03.22"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.option);
        EXPECT_EQ(Program_Build_From_Option(row.option), row.build);
        Variants_Select(row.build);
        EXPECT_EQ(Program_Build_Current(), row.build);
        const QString path = dir.filePath(QStringLiteral("QV000001.cfg"));
        ASSERT_EQ(CFG_File_Write_All(path, {}, {}), Car_File_Result::Done) << qPrintable(Car_File_Error);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains(QByteArray("APP_Version").leftJustified(29, ' ') + row.version + " {}\r\n"));
        EXPECT_TRUE(bytes.contains(QByteArray("APP_Date").leftJustified(29, ' ') + row.date + " {}\r\n"));
    }
    EXPECT_FALSE(Program_Build_From_Option("5.13"));
    EXPECT_EQ(Program_Build_Default(), Program_Build::B5_20);
}

TEST_F(Variants, Parameter87IsTheWholeWordOnlyIn514)
{
    struct Row { Program_Build build; int level; bool flags; };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Row rows[] = {
        {Program_Build::B5_20, 476, true}, {Program_Build::B5_17, 476, true},
        {Program_Build::B5_14, 1500, false}, {Program_Build::B5_14_0529, 1500, false},
        {Program_Build::B5_12, 476, true},
    };
    for (bool byte_order : {false, true})
        for (const Row &row : rows) {
            SCOPED_TRACE(testing::Message() << Program_Build_Identity_Of(row.build).Option << (byte_order ? " low first" : " high first"));
            Variants_Select(row.build);
            FW_Ident = FW_Ident_Class();
            FW_Ident.FW_Byte_Order_Flag = byte_order;
            FW_Ident.FW_Version_Number = 687;
            Config_Object.GLS_CNP_Show_DIN_On = false;
            // 0x25DC: level 0x1DC, bit 5 of the high byte (a consumption switch) set.
            const quint8 hi = 0x25, lo = 0xDC;
            ASSERT_TRUE(byte_order ? Param_Decode_Bytes(87, lo, hi) : Param_Decode_Bytes(87, hi, lo));
            EXPECT_EQ(Config_Object.Level4, row.flags ? 476 : 0x25DC);
            EXPECT_EQ(Config_Object.GLS_CNP_Show_DIN_On, row.flags && FW_Level_87());
            // The pair: 0x05DC.
            ASSERT_TRUE(byte_order ? Param_Decode_Bytes(87, 0xDC, 0x05) : Param_Decode_Bytes(87, 0x05, 0xDC));
            EXPECT_EQ(Config_Object.Level4, row.level);
            // The level goes into the build's car file and comes back from it as it is.
            ASSERT_TRUE(byte_order ? Param_Decode_Bytes(87, lo, hi) : Param_Decode_Bytes(87, hi, lo));
            const qint32 level = Config_Object.Level4;
            ASSERT_EQ(CFG_File_Write_All(dir.filePath(QStringLiteral("level.cfg")), {}, {}), Car_File_Result::Done);
            Config_Object.Level4 = 0;
            Car_File_Data data;
            EXPECT_EQ(CFG_File_Read_All(dir.filePath(QStringLiteral("level.cfg")), data, {}), Car_File_Result::Done)
                << Car_File_Error.toStdString();
            EXPECT_EQ(Config_Object.Level4, level);
        }
}

TEST_F(Variants, TwoPassLedDrawingEqualsTheStockDrawingForEveryState)
{
    QWidget parent;
    std::array<std::unique_ptr<QLabel>, 28> labels;
    for (auto &l : labels)
        l = std::make_unique<QLabel>(&parent);
    F1_Led_Pictures stock_off{}, stock_on{}, older_off{}, older_on{};
    for (int i = 0; i < 7; ++i) {
        stock_off[size_t(i)] = labels[size_t(i)].get();
        stock_on[size_t(i)] = labels[size_t(7 + i)].get();
        older_off[size_t(i)] = labels[size_t(14 + i)].get();
        older_on[size_t(i)] = labels[size_t(21 + i)].get();
    }
    parent.show();
    F1_Pult_Leds_Two_Pass older;
    Variants_Select(Program_Build::B5_20);
    for (int bits = 0; bits < 128; ++bits) {
        std::array<bool, 7> state{};
        for (int i = 0; i < 7; ++i)
            state[size_t(i)] = bits & (1 << i);
        // Start each state from a different mix of shown pictures.
        for (int i = 0; i < 28; ++i)
            labels[size_t(i)]->setVisible((bits + i) % 3 == 0);
        F1_Pult_Leds_Drawer().Leds_Draw(state, stock_off, stock_on);
        older.Leds_Draw(state, older_off, older_on);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(testing::Message() << "state " << bits << " led " << i);
            EXPECT_EQ(stock_off[size_t(i)]->isHidden(), state[size_t(i)]);
            EXPECT_EQ(older_off[size_t(i)]->isHidden(), stock_off[size_t(i)]->isHidden());
            EXPECT_EQ(older_on[size_t(i)]->isHidden(), stock_on[size_t(i)]->isHidden());
            EXPECT_NE(older_on[size_t(i)]->isHidden(), older_off[size_t(i)]->isHidden());
        }
    }
    for (Program_Build b : {Program_Build::B5_17, Program_Build::B5_14, Program_Build::B5_14_0529, Program_Build::B5_12}) {
        Variants_Select(b);
        EXPECT_FALSE(F1_Pult_Leds_Drawer.Standard()) << Program_Build_Identity_Of(b).Option;
    }
    Variants_Select(Program_Build::B5_20);
    EXPECT_TRUE(F1_Pult_Leds_Drawer.Standard());
}

TEST_F(Variants, Build512ListsThreeMapTypesAndSetsOnlyTheOneBarValue)
{
    Variants_Select(Program_Build::B5_12);
    MAP_Types_Build();
    ASSERT_EQ(MAP_Types.size(), 3);
    EXPECT_EQ(MAP_Types[0].Name, QStringLiteral("MAP 4 Bar"));
    EXPECT_EQ(MAP_Types[1].Name, QStringLiteral("MAP 4 Bar + Tgas"));
    EXPECT_EQ(MAP_Types[2].Name, QStringLiteral("ANOTHER"));
    Config_Object.PS_Press_Type = 2;
    Config_Object.PS_PressOffset = 41;
    EXPECT_EQ(MAP_Type_Select(QStringLiteral("MAP 4 Bar + Tgas")), 2);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, 1316);
    EXPECT_EQ(Config_Object.PS_Press_Type, 2);
    EXPECT_EQ(Config_Object.PS_PressOffset, 41);
    EXPECT_EQ(MAP_Type_Select(QStringLiteral("MAP 4 pin")), 0);

    Variants_Select(Program_Build::B5_20);
    MAP_Types_Build();
    EXPECT_EQ(MAP_Types.size(), 4);
    EXPECT_EQ(MAP_Types[0].Name, QStringLiteral("MAP 4 pin"));
}

// The older quantisation: the byte by each kind, the 255 cap, a temperature beyond the table
// stopping at 0, and the stored value left as it was.
TEST_F(Variants, Build512QuantisesFourKindsWithoutWritingBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved_dir = Program_Dir, saved_name = Dat_File_Name;
    Program_Dir = dir.path();
    Dat_File_Name = QStringLiteral("ORVIX 5.dat");
    {
        // The type-0 table: raw i reads i tenths of a degree.
        QFile table(DATA_Temp_Table_Path(0));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        for (int i = 0; i < 1024; ++i) {
            const char entry[2] = {char(i & 0xFF), char(i >> 8)};
            table.write(entry, 2);
        }
    }
    DATA_Temp_Tables_Check_Now();
    Variants_Select(Program_Build::B5_12);
    struct Row { int curve, point; std::int32_t value; int byte; };
    const Row rows[] = {
        {3, 2, 600, 75},    // engine speed: 4 x 75 x 2 = 600 reaches it at once
        {3, 2, 601, 76},    // raised once
        {3, 2, 2046, 255},  // capped
        {2, 2, 500, 125},   // temperature: raw 500 reads 50.0 degrees
        {2, 2, 5000, 0},    // beyond the table: lowered down to 0
        {5, 2, 500, 125},   // a fifth curve as the stock build places it (vaporiser sensor, type 0)
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "curve " << row.curve << " value " << row.value);
        FAC_Axis(row.curve, row.point) = row.value;
        EXPECT_EQ(FAC_Quantise_Point(row.curve, row.point), row.byte);
        EXPECT_EQ(FAC_Axis(row.curve, row.point), row.value); // not written back
    }
    // The stock form writes the re-expanded value back.
    Variants_Select(Program_Build::B5_20);
    FAC_Axis(3, 2) = 601;
    EXPECT_EQ(FAC_Quantise_Point(3, 2), 76);
    EXPECT_EQ(FAC_Axis(3, 2), 608);
    Program_Dir = saved_dir;
    Dat_File_Name = saved_name;
    DATA_Temp_Tables_Check_Now();
}

// The older quantisation gives a controller's temperature bytes back unchanged, below 0 degrees
// too, and the fifth curve, which the build did not know, keeps its axis bytes: byte -> axis value
// (as the reply decodes it) -> byte through the one table, for every byte whose next one reads colder.
TEST_F(Variants, Build512GivesTheControllersTemperatureBytesBack)
{
    const model_test::Shipped_Temp_Tables tables;
    Config_Object.TS_Type = 0;
    FW_Ident.FW_Version_Number = 587;
    Variants_Select(Program_Build::B5_12);
    int below_zero = 0;
    for (int b = 0; b <= 255; ++b) {
        const std::int32_t v = DATA_Temp_Type_From_Table(0, 4 * b);
        if (b < 255 && DATA_Temp_Type_From_Table(0, 4 * (b + 1)) >= v)
            continue;
        below_zero += v < 0;
        for (const int c : {2, 5}) {
            SCOPED_TRACE(testing::Message() << "curve " << c << " byte " << b);
            FAC_Axis(c, 3) = v;
            EXPECT_EQ(FAC_Quantise_Point(c, 3), b);
            EXPECT_EQ(FAC_Axis(c, 3), v);
        }
    }
    EXPECT_GT(below_zero, 20);
    // A five-curve controller's curve 5 as it was read (E6 D2 BE AA ...) goes back as it came.
    const int bytes[8] = {0xE6, 0xD2, 0xBE, 0xAA, 0x96, 0x82, 0x6E, 0x5A};
    for (int p = 0; p < 8; ++p)
        FAC_Axis(5, p) = DATA_Temp_Type_From_Table(0, 4 * bytes[p]);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(FAC_Quantise_Point(5, p), bytes[p]) << p;
    Calibration_Data.FAC_Curve_Table = {};
}

// The 5.12 build on a controller whose vaporiser sensor is of type 1 (parameter 180 = 6): the
// connect script reads the fifth curve before the parameter block that brings the type, and the
// curve still goes back with the controller's axis bytes.
TEST_F(Variants, Build512GivesATypeOneControllersFifthCurveBackAfterTheConnect)
{
    const model_test::Shipped_Temp_Tables tables;
    Variants_Select(Program_Build::B5_12);
    Config_Object.TS_Type = 0; // a fresh program
    ASSERT_TRUE(model_test::Identify_Version(687));
    const int bytes[8] = {0xEC, 0xE6, 0xDC, 0xD2, 0xC8, 0xBE, 0xB4, 0xAA};
    QByteArray curve;
    for (const int b : bytes)
        curve.append(char(1)).append(char(0)).append(char(128)).append(char(b));
    engine_test::Reply_Set(193, curve);
    Reply_Injector_Table_5();
    Param_List_Build();
    QByteArray block(2 * Param_ID_List.Count, '\0');
    block[Param_Reply_Index(180) - 2] = char(6);
    engine_test::Reply_Set(36, block);
    Reply_Param_Block();
    ASSERT_EQ(Config_Object.TS_Type, 6);
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(FAC_Axis(5, p), DATA_Temp_Type_From_Table(1, 4 * bytes[p])) << p;
        EXPECT_EQ(FAC_Quantise_Point(5, p), bytes[p]) << p;
    }
    Calibration_Data.FAC_Curve_Table = {};
    Decoders = Decoders_State_Class{};
}

// The controller's correction curves as replies 199 (curves 1..4) and 193 (curve 5) bring them, then
// its parameter block with the sensor types: each point [slope][slope][factor 128][axis byte].
void Curves_And_Types_Received(const QByteArray &axis2, const QByteArray &axis5, int types)
{
    auto curve = [](const QByteArray &axis) {
        QByteArray bytes;
        for (const char b : axis)
            bytes.append(char(1)).append(char(0)).append(char(128)).append(b);
        return bytes;
    };
    const QByteArray neutral = curve(QByteArray(8, char(0x40)));
    engine_test::Reply_Set(199, neutral + curve(axis2) + neutral + neutral);
    Reply_Injector_Tables();
    engine_test::Reply_Set(193, curve(axis5));
    Reply_Injector_Table_5();
    Param_List_Build();
    QByteArray block(2 * Param_ID_List.Count, '\0');
    block[Param_Reply_Index(180) - 2] = char(types);
    engine_test::Reply_Set(36, block);
    Reply_Param_Block();
}

// What S sends of the temperature curves' axes: curve 2's eight points (its ends the bytes read,
// which the program does not decode; with `ends` false points 1..6 only), curve 5's eight points.
QByteArray Temperature_Axes_Sent(bool ends = true)
{
    QByteArray sent;
    for (int p = ends ? 0 : 1; p < (ends ? 8 : 7); ++p)
        sent.append(char(FAC_Quantise_Point(2, p)));
    for (int p = 0; p < 8; ++p)
        sent.append(char(FAC_Quantise_Point(5, p)));
    return sent;
}

// The 5.12 build on controllers with sensor types of their own: the gas-temperature curve and the
// fifth curve go back through the table their bytes were read with, at S, after R and S again and
// from the temperatures alone (a car file, a new program), with nothing drifting. Before, curve 2
// went back through the type-0 table (gas type 2: C8 B4 A0 8C 78 64 became A5 88 6E 57 44 33).
TEST_F(Variants, Build512SendsTheTemperatureCurvesThroughTheTablesTheyWereReadWith)
{
    const model_test::Shipped_Temp_Tables tables;
    Variants_Select(Program_Build::B5_12);
    struct Row { int types; const char *note; };
    const Row rows[] = {{6, "gas type 2, vaporiser type 1"}, {1, "gas type 1"}, {9, "gas type 1, vaporiser type 2"},
                        {0, "type 0"}};
    const QByteArray axis2 = QByteArray::fromHex("FFC8B4A08C786400"), axis5 = QByteArray::fromHex("ECE6DCD2C8BEB4AA");
    const QByteArray expected = axis2 + axis5;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.note);
        Config_Object.TS_Type = 0;
        ASSERT_TRUE(model_test::Identify_Version(687));
        Curves_And_Types_Received(axis2, axis5, row.types);
        ASSERT_EQ(Config_Object.TS_Type, row.types);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(testing::Message() << "S number " << round);
            const QByteArray sent = Temperature_Axes_Sent();
            EXPECT_EQ(sent.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
            Curves_And_Types_Received(sent.left(8), sent.mid(8), row.types); // R
        }
        // The temperatures alone, as a car file gives them.
        Config_Object.Wire_Read = CFG_Wire_Bytes{};
        EXPECT_EQ(Temperature_Axes_Sent(false).toHex(' ').toStdString(),
                  (axis2.mid(1, 6) + axis5).toHex(' ').toStdString());
    }
    Calibration_Data.FAC_Curve_Table = {};
    Decoders = Decoders_State_Class{};
}

// Every axis byte of the temperature curves comes back as the controller gave it, in every build
// and for every sensor type, the bytes of a table's flat ends too (type 0: 250..255 and 0..5 read
// one temperature each, type 1: 237..255 and 0..3, type 2: 251..255 and 0..16), which went back as
// the other end of their run (F4 as FF, 0C as 10).
TEST_F(Variants, EveryTemperatureAxisByteGoesBackAsTheControllerGaveIt)
{
    const model_test::Shipped_Temp_Tables tables;
    for (const Program_Build build : {Program_Build::B5_20, Program_Build::B5_12}) {
        Variants_Select(build);
        for (const int type : {0, 1, 2}) {
            ASSERT_TRUE(model_test::Identify_Version(687));
            int flat = 0;
            for (int b = 0; b <= 255; ++b) {
                SCOPED_TRACE(testing::Message() << Program_Build_Identity_Of(build).Option << ", type " << type
                                                << ", byte " << b);
                const QByteArray axis(8, char(b));
                Curves_And_Types_Received(axis, axis, type | type << 2);
                flat += (b > 0 && DATA_Temp_Type_From_Table(type, 4 * b) == DATA_Temp_Type_From_Table(type, 4 * (b - 1)));
                const QByteArray sent = Temperature_Axes_Sent();
                ASSERT_EQ(sent, QByteArray(16, char(b))) << sent.toHex(' ').constData();
            }
            EXPECT_GE(flat, 8) << "type " << type; // the table has flat ends to test
        }
    }
    Calibration_Data.FAC_Curve_Table = {};
    Decoders = Decoders_State_Class{};
}

// One table for all sensors before 5.20: a missing table greys the vaporiser-temperature limit and
// hides the temperature panel; found again, both come back; the variant controllers never show the
// panel. The stock build greys the sensor's own controls and leaves the panel alone.
class VariantsWindow : public Main_Window_Test<Variants>
{
};

TEST_F(VariantsWindow, OlderBuildsGreyOnlyTheVaporiserLimitWithoutTheTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved_dir = Program_Dir, saved_name = Dat_File_Name;
    Program_Dir = dir.path();
    Dat_File_Name = QStringLiteral("ORVIX 5.dat");
    Config_Object.TS_Type = 0;
    FW_Ident = FW_Ident_Class();
    FW_Ident.FW_Version_Number = 587;
    form->show();
    CFG_Page_Controls &pg = *CFG_Pages();
    QString path;
    for (Program_Build build : {Program_Build::B5_17, Program_Build::B5_14, Program_Build::B5_12}) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        QFile::remove(DATA_Temp_Table_Path(0));
        EXPECT_FALSE(CFG_TMP_Table_File_Check(false, 2, path));
        EXPECT_FALSE(pg.EditFloat_CFG_TVapPG->isEnabled());
        EXPECT_FALSE(pg.Label_CFG_TVapPG->isEnabled());
        EXPECT_TRUE(form->Panel_GEN_Temp->isHidden());
        EXPECT_TRUE(form->Label_GEN_TVap->isEnabled()); // the sensor's other controls stay as they were
        QFile table(DATA_Temp_Table_Path(0));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write(QByteArray(2048, '\0'));
        table.close();
        EXPECT_TRUE(CFG_TMP_Table_File_Check(false, 2, path));
        EXPECT_TRUE(pg.EditFloat_CFG_TVapPG->isEnabled());
        EXPECT_FALSE(form->Panel_GEN_Temp->isHidden());
        FW_Ident.FW_Variant_Flag = true;
        EXPECT_TRUE(CFG_TMP_Table_File_Check(false, 2, path));
        EXPECT_TRUE(form->Panel_GEN_Temp->isHidden());
        FW_Ident.FW_Variant_Flag = false;
    }
    Variants_Select(Program_Build::B5_20);
    QFile::remove(DATA_Temp_Table_Path(0));
    form->Panel_GEN_Temp->show();
    EXPECT_FALSE(CFG_TMP_Table_File_Check(false, 2, path));
    EXPECT_FALSE(pg.EditFloat_CFG_TVapPG->isEnabled());
    EXPECT_FALSE(form->Label_GEN_TVap->isEnabled());
    EXPECT_FALSE(form->Panel_GEN_Temp->isHidden());
    Program_Dir = saved_dir;
    Dat_File_Name = saved_name;
}

// With sensor types of their own (firmware level 85), only the vaporiser sensor's table decides the
// vaporiser controls: the gas and inside sensors' checks, whatever they find, leave them alone.
TEST_F(VariantsWindow, OlderBuildsFollowTheVaporiserSensorsTableOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved_dir = Program_Dir, saved_name = Dat_File_Name;
    Program_Dir = dir.path();
    Dat_File_Name = QStringLiteral("ORVIX 5.dat");
    FW_Ident = FW_Ident_Class();
    FW_Ident.FW_Version_Number = 687;
    ASSERT_TRUE(FW_Level(85));
    // Gas and inside sensors on table 1, the vaporiser on table 0.
    Config_Object.TS_Type = 0x01 | (0 << 2) | (0x01 << 4);
    form->show();
    CFG_Page_Controls &pg = *CFG_Pages();
    QFile table(DATA_Temp_Table_Path(1));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(QByteArray(2048, '\0'));
    table.close();
    QString path;
    for (Program_Build build : {Program_Build::B5_17, Program_Build::B5_14, Program_Build::B5_12}) {
        SCOPED_TRACE(Program_Build_Identity_Of(build).Option);
        Variants_Select(build);
        QFile::remove(DATA_Temp_Table_Path(0));
        // Missing for the vaporiser; then the gas and inside sensors' tables are found.
        EXPECT_FALSE(CFG_TMP_Table_File_Check(false, 2, path));
        EXPECT_TRUE(CFG_TMP_Table_File_Check(false, 1, path));
        EXPECT_TRUE(CFG_TMP_Table_File_Check(false, 3, path));
        EXPECT_FALSE(pg.EditFloat_CFG_TVapPG->isEnabled());
        EXPECT_TRUE(form->Panel_GEN_Temp->isHidden());
        // The other way round: the vaporiser's table there, the others' gone.
        Config_Object.TS_Type = 0x02 | (0 << 2) | (0x02 << 4);
        QFile zero(DATA_Temp_Table_Path(0));
        ASSERT_TRUE(zero.open(QIODevice::WriteOnly));
        zero.write(QByteArray(2048, '\0'));
        zero.close();
        EXPECT_TRUE(CFG_TMP_Table_File_Check(false, 2, path));
        EXPECT_FALSE(CFG_TMP_Table_File_Check(false, 1, path));
        EXPECT_FALSE(CFG_TMP_Table_File_Check(false, 3, path));
        EXPECT_TRUE(pg.EditFloat_CFG_TVapPG->isEnabled());
        EXPECT_FALSE(form->Panel_GEN_Temp->isHidden());
        Config_Object.TS_Type = 0x01 | (0 << 2) | (0x01 << 4);
    }
    Program_Dir = saved_dir;
    Dat_File_Name = saved_name;
}

} // namespace
