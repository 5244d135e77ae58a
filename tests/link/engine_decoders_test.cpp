// The reply decoders: car ID, owner record, cylinder data, service timer, trouble-code settings,
// calibration curve.
#include "link/engine_test_util.h"
#include "support/fake_subsystems.h"
#include "support/fake_link_window.h"
#include "link/calibration_data.h"
#include "link/codec.h"
#include "link/config_editor_data.h"

#include <QStringList>

#include <array>
#include <cstring>
#include <random>
#include <utility>

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

class DecodersTest : public ::testing::Test
{
protected:
    void SetUp() override { Engine_Reset(); }
    void TearDown() override { Engine_Reset(); }
};

} // namespace

TEST_F(DecodersTest, CarIdOfEightFFEmptiesTheCarNumberAndTheCarFile)
{
    Config_Object.Car_Number = QStringLiteral("OLD");
    Settings.CFG_File_Name = QStringLiteral("OLD.cfg");
    Reply_Set(44, QByteArray(8, char(0xFF)));
    Reply_Car_ID();
    EXPECT_TRUE(Config_Object.Car_Number.isEmpty());
    EXPECT_TRUE(Settings.CFG_File_Name.isEmpty());
}

TEST_F(DecodersTest, CarIdEndsAtTheFirstFFAndNamesTheCarFile)
{
    QString owner_read;
    ON_CALL(Config_Fakes().Config_Hooks, CFG_Car_Owner_Read).WillByDefault([&owner_read](const QString &file) { owner_read = file; });
    Reply_Set(44, Bytes({'A', 'B', '1', '2', 0xFF, 'X', 'Y', 'Z'}));
    Reply_Car_ID();
    EXPECT_EQ(Config_Object.Car_Number, QStringLiteral("AB12"));
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("AB12.cfg"));
    EXPECT_EQ(owner_read, QStringLiteral("AB12.cfg"));
}

TEST_F(DecodersTest, CarIdFromTheControllerCannotLeaveTheCarFileFolder)
{
    Reply_Set(44, Bytes({'.', '.', '/', '.', '.', '\\', 'x', 0}));
    Reply_Car_ID();
    EXPECT_EQ(Config_Object.Car_Number, QStringLiteral(".._.._x"));
    EXPECT_FALSE(Settings.CFG_File_Name.contains(u'/'));
    EXPECT_FALSE(Settings.CFG_File_Name.contains(u'\\'));
}

// The receive buffer full of what earlier replies left ("STALE!!" over and over), then a reply
// over its start: address, command, data, sum.
static void Stale_Reply_Set(quint8 command, const QByteArray &data)
{
    for (int i = 0; i < Link_Buffer_Size; ++i)
        Link_Frames.Link_Rx_Frame[i] = quint8("STALE!!"[i % 7]);
    Link_Frames.Link_Rx_Frame[0] = Link_Address_App;
    Link_Frames.Link_Rx_Frame[1] = command;
    std::memcpy(Link_Frames.Link_Rx_Frame + 2, data.constData(), size_t(data.size()));
    const int n = int(data.size()) + 3;
    Link_Frames.Link_Rx_Frame[n - 1] = Link_Sum(Link_Frames.Link_Rx_Frame, n - 1);
    Link_Frames.Link_Rx_Expected = quint8(n);
}

TEST_F(DecodersTest, PasswordReplyReadsOnlyItsOwnDataBytes)
{
    const QByteArray record = QByteArrayLiteral("2023.05.17/clutch ok//+370 600");
    struct Case
    {
        const char *what;
        QByteArray data;
    };
    QByteArray padded = QByteArrayLiteral("PSW12345") + record;
    padded.append(QByteArray(64 - int(padded.size()), char(0xFF)));
    const Case cases[] = {
        {"the whole 64-byte block", padded},
        {"a shorter reply", QByteArrayLiteral("PSW12345") + record},
        {"owner record up to the last data byte",
         QByteArrayLiteral("PSW12345") + "2023.05.17/" + QByteArray(56 - 11 - 9, char(0xFF)) + "clutch ok"},
    };
    for (const Case &c : cases) {
        Decoders = Decoders_State_Class{};
        Stale_Reply_Set(57, c.data);
        Reply_Password_Owner();
        EXPECT_EQ(Decoders.PSW_Password, QStringLiteral("PSW12345")) << c.what;
        EXPECT_EQ(Decoders.PSW_Owner.Date, QStringLiteral("2023.05.17")) << c.what;
        EXPECT_EQ(Decoders.PSW_Owner.Name, QStringLiteral("clutch ok")) << c.what;
    }
}

TEST_F(DecodersTest, OwnerRecordGivesDateNamePhoneAndComments)
{
    const PSW_Owner_Class o =
        PSW_Owner_Parse(QStringLiteral("2023.05.17/John Smith//+370 600///first note///second note"));
    EXPECT_EQ(o.Date, QStringLiteral("2023.05.17"));
    EXPECT_EQ(o.Name, QStringLiteral("John Smith"));
    EXPECT_EQ(o.Phone, QStringLiteral("+370 600"));
    EXPECT_EQ(o.Comments, (QStringList{QStringLiteral("first note"), QStringLiteral("second note")}));
}

TEST_F(DecodersTest, OwnerRecordDropsUnknownFieldsAndTextBeforeTheFirstSlash)
{
    const PSW_Owner_Class o = PSW_Owner_Parse(QStringLiteral("2023.05.17junk////four/Name"));
    EXPECT_EQ(o.Name, QStringLiteral("Name"));
    EXPECT_TRUE(o.Phone.isEmpty());
    EXPECT_TRUE(o.Comments.isEmpty());
}

TEST_F(DecodersTest, ServiceTimeRunOutPutsTheReminderOnTheStatusLine)
{
    QString shown;
    ON_CALL(Fake_Link_Window().Link_Status_Line, IND_Add_Message).WillByDefault([&shown](const QString &text, int colour) {
        shown = text;
        EXPECT_EQ(colour, Color_MSG_Service_BG);
    });
    // Small family without the block switch: T (16-bit) then the minutes left (32-bit).
    Reply_Set(59, Bytes({0, 100, 0, 0, 0, 0}));
    Reply_Service_Timer();
    EXPECT_EQ(Config_Object.Service_Time, 100);
    EXPECT_EQ(Config_Object.Service_Time_Cnt, 0);
    EXPECT_FALSE(shown.isEmpty());
}

TEST_F(DecodersTest, ServiceTimerOfTheByteOrderFamilyWithTheBlockSwitch)
{
    ASSERT_TRUE(model_test::Identify_Version(585));
    ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
    // [nothing][speed][T low][T high][counter bytes: 2nd, 1st | block, 4th, 3rd]
    Reply_Set(59, Bytes({0, 45, 0x2C, 0x01, 0x34, 0x92, 0x78, 0x56}));
    Reply_Service_Timer();
    EXPECT_EQ(Config_Object.Service_Time_Speed, 45);
    EXPECT_EQ(Config_Object.Service_Time, 300);
    EXPECT_TRUE(Config_Object.Service_Time_Block);
    EXPECT_EQ(Config_Object.Service_Time_Cnt, 0x12345678);
}

TEST_F(DecodersTest, TroubleCodeSettingsKeepAtMost25Codes)
{
    QByteArray data(64, '\0');
    data[0] = char(0x0B);
    data[5] = char(30);
    for (int i = 0; i < 25; ++i) {
        data[14 + 2 * i] = char(i + 1);
        data[15 + 2 * i] = char(0x10);
    }
    Reply_Set(202, data);
    Reply_OBD_Err_Settings();
    EXPECT_TRUE(Config_Object.OBD_ERR_Clear_ON);
    EXPECT_TRUE(Config_Object.OBD_ERR_Clr_All_ON);
    EXPECT_FALSE(Config_Object.OBD_ERR_Clr_Sel_ON);
    EXPECT_TRUE(Config_Object.OBD_ERR_Counter_ON);
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 25);
    EXPECT_EQ(Decoders.OBD_ERR_Codes[1], 0x1001);
    EXPECT_EQ(Decoders.OBD_ERR_Codes[25], 0x1019);
}

TEST_F(DecodersTest, TroubleCodeSettingsSpeedFromThePeriod)
{
    struct Row
    {
        const char *name;
        quint8 lo, hi;
        qint32 rpm;
    };
    const Row rows[] = {
        {"Period25000", 0xA8, 0x61, 1200},
        {"PeriodZeroIsNoLimit", 0x00, 0x00, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray data(64, '\0');
        data[0] = char(0x0D);
        data[1] = char(3);
        data[2] = char(row.lo);
        data[3] = char(row.hi);
        data[4] = char(60);
        data[5] = char(1);
        data[14] = char(0x33);
        data[15] = char(0x01);
        Reply_Set(202, data);
        Decoders.OBD_ERR_Codes[2] = 0x1234; // beyond the count: cleared
        Reply_OBD_Err_Settings();
        EXPECT_TRUE(Config_Object.OBD_ERR_Clear_ON);
        EXPECT_FALSE(Config_Object.OBD_ERR_Clr_All_ON);
        EXPECT_TRUE(Config_Object.OBD_ERR_Clr_Sel_ON);
        EXPECT_TRUE(Config_Object.OBD_ERR_Counter_ON);
        EXPECT_EQ(Config_Object.OBD_ERR_Number, 3);
        EXPECT_EQ(Config_Object.OBD_ERR_RPM, row.rpm);
        EXPECT_EQ(Config_Object.OBD_ERR_Timer, 60);
        EXPECT_EQ(Config_Object.OBD_ERR_Error, 1);
        EXPECT_EQ(Decoders.OBD_ERR_Codes[1], 0x0133);
        EXPECT_EQ(Decoders.OBD_ERR_Codes[2], 0);
    }
}

TEST_F(DecodersTest, CalibrationCurveOfBothFamiliesWithTheSelectedPoint)
{
    for (const int version : {365, 585}) {
        ASSERT_TRUE(model_test::Identify_Version(version));
        const bool big = FW_Ident.FW_Byte_Order_Flag;
        QByteArray data;
        data.append(2, '\0'); // level 80 and later: two leading bytes
        for (int i = 0; i < 9; ++i) {
            const int gas = 1000 + 100 * i, petrol = 900 + 100 * i;
            const int flag = i == 4 ? 0x80 : 0;
            data.append(2, '\0'); // slope
            if (big) {
                data.append(char(gas & 0xFF)).append(char(gas >> 8));
                data.append(char(petrol & 0xFF)).append(char((petrol >> 8) | flag));
            } else {
                data.append(char(gas >> 8)).append(char(gas & 0xFF));
                data.append(char((petrol >> 8) | flag)).append(char(petrol & 0xFF));
            }
        }
        if (!FW_Level_80())
            data.remove(0, 2);
        Reply_Set(37, data);
        Calibration_Data.CLB_Point_Selected = -1;
        Reply_Injector_Table();
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(Calibration_Data.CLB_Points.Gas[size_t(i)], 1000 + 100 * i) << version;
            EXPECT_EQ(Calibration_Data.CLB_Points.Petrol[size_t(i)], 900 + 100 * i) << version;
        }
        EXPECT_EQ(Calibration_Data.CLB_Point_Selected, 4) << version;
    }
}

TEST_F(DecodersTest, SerialNumberWordCopiesOnlyASerialNumberReply)
{
    const quint8 memory_count = std::exchange(Link_Frames.Memory_Count, quint8(16));
    int received = 0;
    ON_CALL(Fake_Link_Window().Reply_Displays, NUM_Block_Received).WillByDefault([&received] { ++received; });
    // Below level 76 the connect script skips the reads and the word finds the identification
    // reply in the buffer: it is not a serial-number block.
    Reply_Set(48, QByteArray(46, 'V'));
    Decoders.NUM_Block_Bytes.clear();
    Reply_Memory_Block();
    EXPECT_TRUE(Decoders.NUM_Block_Bytes.isEmpty());
    EXPECT_EQ(received, 0);

    QByteArray block;
    for (int i = 0; i < 16; ++i)
        block.append(char(0x30 + i));
    Reply_Set(197, block);
    Reply_Memory_Block();
    EXPECT_EQ(Decoders.NUM_Block_Bytes, block);
    EXPECT_EQ(received, 1);
    Link_Frames.Memory_Count = memory_count;
}

TEST_F(DecodersTest, CurveDecodersStopAtTheEndOfAShortReply)
{
    ASSERT_TRUE(model_test::Identify_Version(365));
    // Three calibration points of a reply cut short; the bytes after it in the buffer are not part
    // of it.
    QByteArray data;
    for (int i = 0; i < 3; ++i)
        data.append(Bytes({0, 0, 0x03, 0xE8, 0x03, 0x84}));
    Reply_Set(37, data);
    std::memset(Link_Frames.Link_Rx_Frame + Link_Frames.Link_Rx_Expected, 0x55, size_t(Link_Buffer_Size - Link_Frames.Link_Rx_Expected));
    for (int i = 0; i < 9; ++i)
        Calibration_Data.CLB_Points.Gas[size_t(i)] = Calibration_Data.CLB_Points.Petrol[size_t(i)] = -1;
    Reply_Injector_Table();
    EXPECT_EQ(Calibration_Data.CLB_Points.Gas[2], 1000);
    EXPECT_EQ(Calibration_Data.CLB_Points.Petrol[2], 900);
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(Calibration_Data.CLB_Points.Gas[size_t(i)], -1) << i;

    // Correction curves 1..4: one point of curve 1 only.
    Reply_Set(199, Bytes({0, 0, 128, 50}));
    std::memset(Link_Frames.Link_Rx_Frame + Link_Frames.Link_Rx_Expected, 0x55, size_t(Link_Buffer_Size - Link_Frames.Link_Rx_Expected));
    for (int c = 1; c <= 4; ++c)
        Calibration_Data.FAC_Curve_Table[c].Correction.fill(-7);
    Reply_Injector_Tables();
    EXPECT_NE(Calibration_Data.FAC_Curve_Table[1].Correction[0], -7);
    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[1].Correction[1], -7);
    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[4].Correction[7], -7);
}

// ---- Temperature axes and the controller's sensor types ------------------------------------------

namespace {

// A vaporiser curve's axis bytes, all below 0 degrees in the type-1 table.
constexpr std::array<int, 8> Vaporiser_Bytes = {0xEC, 0xE6, 0xDC, 0xD2, 0xC8, 0xBE, 0xB4, 0xAA};

// The values the bytes stand for in the table of a sensor type.
std::array<std::int32_t, 8> Axis_Of_Type(int type, const std::array<int, 8> &bytes = Vaporiser_Bytes)
{
    std::array<std::int32_t, 8> axis{};
    for (int i = 0; i < 8; ++i)
        axis[size_t(i)] = DATA_Temp_Type_From_Table(type, 4 * bytes[size_t(i)]);
    return axis;
}

// Reply 193 of a level-87 controller: the fifth curve's eight points (slope, factor 1.00, axis byte).
void Curve_5_Reply_Set(const std::array<int, 8> &bytes = Vaporiser_Bytes)
{
    QByteArray data;
    for (const int b : bytes)
        data.append(Bytes({1, 0, 128, b}));
    Reply_Set(193, data);
}

// Reply 36: every value 0 but the sensor types (the first byte of parameter 180).
void Param_Block_Reply_Set(int types)
{
    Param_List_Build();
    QByteArray data(2 * Param_ID_List.Count, '\0');
    data[Param_Reply_Index(180) - 2] = char(types);
    Reply_Set(36, data);
}

} // namespace

// The connect script reads the fifth curve (193) before the parameter block (36) that brings the
// controller's sensor types: the curve's axis comes out of the types the block brings, whatever
// types the program held before, and is redrawn then. A read after the types are known decodes
// at once; a curve that changed between reply and block (a car file) stays as it was changed.
TEST_F(DecodersTest, TheFifthCurveAxisFollowsTheSensorTypesOfTheBlockAfterIt)
{
    const model_test::Shipped_Temp_Tables tables;
    struct Case
    {
        const char *what;
        int held;           // the program's sensor types before the read
        int known;          // the controller's types as last read; -1 none
        bool identified;    // a controller identified before the read (connect)
        int types;          // the controller's types (parameter 180), vaporiser = bits 2..3
        bool changed;       // the curve changed between reply and block
        int at_reply;       // the type the reply decodes with
        int after_block;    // the type of the axis after the block; -1: the changed curve
        bool redrawn;
    } cases[] = {
        {"a fresh program, a type-1 controller", 0, -1, true, 6, false, 0, 1, true},
        {"a type-1 program, then a type-0 controller", 6, 6, true, 0, false, 1, 0, true},
        {"the same controller again", 6, 6, true, 6, false, 1, 1, false},
        {"read again with the types known", 6, 6, false, 6, false, 1, 1, false},
        {"read again, a type changed and not sent", 0, 6, false, 6, false, 0, 1, true},
        {"a car file opened between reply and block", 0, -1, true, 6, true, 0, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Engine_Reset();
        ASSERT_TRUE(model_test::Identify_Version(687));
        Config_Object.TS_Type = quint8(c.held);
        Decoders.TS_Type_Read = c.known;
        if (c.identified) {
            ASSERT_TRUE(model_test::Identify_Version(687));
        }
        Curve_5_Reply_Set();
        Reply_Injector_Table_5();
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[5].Axis, Axis_Of_Type(c.at_reply));
        std::array<std::int32_t, 8> file{};
        for (int i = 0; i < 8; ++i)
            file[size_t(i)] = -200 + 150 * i;
        if (c.changed)
            Calibration_Data.FAC_Curve_Table[5].Axis = file;
        EXPECT_CALL(Fake_Calibration().Calibration_Reply_Views, FAC_Diagram_Draw).Times(c.redrawn ? 1 : 0);
        Param_Block_Reply_Set(c.types);
        Reply_Param_Block();
        testing::Mock::VerifyAndClearExpectations(&Fake_Calibration().Calibration_Reply_Views);
        EXPECT_EQ(Config_Object.TS_Type, c.types);
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[5].Axis, c.after_block < 0 ? file : Axis_Of_Type(c.after_block));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Calibration_Data.FAC_Curve_Table[5].Correction[size_t(i)], 10000) << i;
    }
}

// Below level 85 the controller has no sensor types (every sensor reads the table without a
// digit): the gas-temperature curve decodes at once, whatever types the program held, and the
// block leaves it.
TEST_F(DecodersTest, WithoutSensorTypesATemperatureAxisDecodesAtOnce)
{
    const model_test::Shipped_Temp_Tables tables;
    ASSERT_TRUE(model_test::Identify_Version(584));
    Config_Object.TS_Type = 0x06;
    QByteArray data;
    for (int c = 1; c <= 4; ++c)
        for (int i = 0; i < 8; ++i)
            data.append(Bytes({1, 0, 128, c == 2 ? Vaporiser_Bytes[size_t(i)] : 50}));
    Reply_Set(199, data);
    Calibration_Data.FAC_Curve_Table[2].Axis = {-200, 0, 0, 0, 0, 0, 0, 1000};
    Reply_Injector_Tables();
    std::array<std::int32_t, 8> expected = Axis_Of_Type(0);
    expected[0] = -200; // the first and last points of curves 1..4 stay
    expected[7] = 1000;
    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[2].Axis, expected);
    Param_Block_Reply_Set(0x06);
    Reply_Param_Block();
    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[2].Axis, expected);
}

namespace {

// The frame just built, from byte `at`, `n` bytes.
QByteArray Sent(int at, int n)
{
    return QByteArray(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame + at), n);
}

QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

} // namespace

// What the controller gives goes back as it came, also at the ends of its wire form. Many periods
// read as one RPM (every period below 3750 reads 8000, 65535 reads as none like 0, the longest ones
// share an RPM): the controller's own period goes back while the RPM still reads as it, for the
// trouble-code clearing (202 -> 201, low byte first) and the petrol-RPM points (193 -> 192). A
// changed RPM goes as its own period. The curves' factor bytes, the calibration curve's points and
// the cylinder factors decode exactly: every byte at their ends goes back through their encoding.
TEST_F(DecodersTest, WhatIsReadGoesBackAsItCameAtTheEndsOfItsWireForm)
{
    const char *periods[] = {"fffd", "fffe", "ffff", "0000", "0001", "0ea5", "0ea6", "61a8", "7fff"};
    ASSERT_TRUE(model_test::Identify_Version(385));
    for (const char *period : periods) {
        SCOPED_TRACE(testing::Message() << "period " << period);
        const QByteArray word = Hex(period);
        // The trouble-code clearing: the period low byte first both ways.
        QByteArray data(64, '\0');
        data[2] = word[1];
        data[3] = word[0];
        Reply_Set(202, data);
        Reply_OBD_Err_Settings();
        OBD_Err_Settings_Send();
        EXPECT_EQ(Sent(4, 2).toHex().toStdString(), data.mid(2, 2).toHex().toStdString());
        // The petrol-RPM points of a controller below level 86: period high byte first, cycles.
        QByteArray points;
        for (int i = 1; i <= 8; ++i)
            points += word + char(i);
        Reply_Set(193, points);
        Reply_Injector_Table_5();
        Write_Len_Injector_Table_5();
        Injector_Table_5_Send();
        EXPECT_EQ(Sent(2, 24).toHex().toStdString(), points.toHex().toStdString());
    }
    // A changed RPM goes as its own period; set back, as the period read.
    Config_Object.OBD_ERR_RPM = 1000;
    Config_Editor_Data.GPG_PET_RPM_Table.RPM[3] = 1000;
    OBD_Err_Settings_Send();
    EXPECT_EQ(Sent(4, 2).toHex().toStdString(), "3075");
    Injector_Table_5_Send();
    EXPECT_EQ(Sent(2 + 6, 2).toHex().toStdString(), "7530");
    Config_Object.OBD_ERR_RPM = DATA_RPM_From_Period(0x7F, 0xFF);
    OBD_Err_Settings_Send();
    EXPECT_EQ(Sent(4, 2).toHex().toStdString(), "ff7f");

    // The curves' factor bytes, all 256 of them, go back as they came.
    ASSERT_TRUE(model_test::Identify_Version(687));
    for (int first = 0; first < 256; first += 32) {
        QByteArray curves(128, '\0');
        for (int k = 0; k < 32; ++k)
            curves[4 * k + 2] = char(first + k);
        Reply_Set(199, curves);
        Reply_Injector_Tables();
        Write_Len_Injector_Tables();
        Injector_Tables_Send();
        for (int k = 0; k < 32; ++k)
            EXPECT_EQ(quint8(Link_Frames.Link_Tx_Frame[2 + 4 * k + 2]), first + k);
    }

    // The calibration curve's points at the ends of their words, in both families: gas in sixteen
    // bits, petrol in fifteen beside the selected point's flag.
    for (const int version : {365, 585}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(model_test::Identify_Version(version));
        const bool big = FW_Ident.FW_Byte_Order_Flag;
        const int gas[9] = {0, 0xFFFF, 1, 0xFFFE, 0x8000, 0x7FFF, 0x00FF, 0xFF00, 0x1234};
        const int petrol[9] = {0x7FFF, 0, 0x7FFE, 1, 0x4000, 0x3FFF, 0x00FF, 0x7F00, 0x1234};
        QByteArray data;
        if (FW_Level_80())
            data.append(2, '\0');
        for (int i = 0; i < 9; ++i) {
            const int flag = i == 0 ? 0x80 : 0;
            data.append(2, '\0');
            if (big) {
                data.append(char(gas[i] & 0xFF)).append(char(gas[i] >> 8));
                data.append(char(petrol[i] & 0xFF)).append(char((petrol[i] >> 8) | flag));
            } else {
                data.append(char(gas[i] >> 8)).append(char(gas[i] & 0xFF));
                data.append(char((petrol[i] >> 8) | flag)).append(char(petrol[i] & 0xFF));
            }
        }
        Reply_Set(37, data);
        Reply_Injector_Table();
        Write_Len_Injector_Table();
        Injector_Table_Send();
        // Triples [slope][gas][petrol] per point, after the level-80 triple of ID 96; words high byte first.
        const int start = FW_Level_80() ? 5 : 2;
        for (int i = 0; i < 9; ++i) {
            const quint8 *t = Link_Frames.Link_Tx_Frame + start + 9 * i;
            EXPECT_EQ((t[4] << 8) | t[5], gas[i]) << "point " << i;
            EXPECT_EQ(((t[7] & 0x7F) << 8) | t[8], petrol[i]) << "point " << i;
            EXPECT_EQ(bool(t[7] & 0x80), i == 0) << "point " << i;
        }
    }

    // The cylinder factors, a byte each.
    Config_Object.Inject_Num = 8;
    Reply_Set(43, Hex("00ff017f80fe0203"));
    Reply_Cylinder_Data();
    Write_Len_Cylinder_Data();
    Cylinder_Data_Send();
    EXPECT_EQ((Sent(3, 2) + Sent(6, 2) + Sent(9, 2) + Sent(12, 2)).toHex().toStdString(), "00ff017f80fe0203");
}

// Command 52 sends the factors in pairs (115, 116, 117, 127): for every cylinder count each byte it
// sends is the byte reply 43 gave, the pair of an odd count's last cylinder too. Before, a count of 7
// sent cylinders 7 and 8 as the held 1.00 (or a car's before), and 3 and 5 the next cylinder's byte
// held before.
TEST_F(DecodersTest, EveryCylinderCountSendsBackTheFactorBytesRead)
{
    const QByteArray read = Bytes({101, 102, 103, 104, 105, 106, 107, 108});
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(testing::Message() << n << " cylinders");
        Config_Object.Inject_Num = n;
        for (int c = 1; c <= 8; ++c)
            Calibration_Data.Inject_Factors[size_t(c)] = 128;
        Reply_Set(43, read);
        Reply_Cylinder_Data();
        Write_Len_Cylinder_Data();
        Cylinder_Data_Send();
        const int groups = 1 + (n > 2) + (n > 4) + (n > 6);
        for (int j = 1; j <= groups; ++j)
            EXPECT_EQ(Sent(3 * j, 2).toHex().toStdString(), read.mid(2 * (j - 1), 2).toHex().toStdString()) << "pair " << j;
    }
}

// The small family's eight petrol-RPM points (period high byte first, cycles) follow the fifth
// curve's 32 data bytes at once, at level 86 and from level 87 alike (a 3.87 returns eight bytes
// more after them); below level 86 they open the data. Random bytes, each level. Before, a 3.87's
// points were taken two bytes late (data bytes 34-57).
TEST_F(DecodersTest, ThePetrolRpmPointsAreReadRightAfterTheFifthCurve)
{
    std::mt19937 random(1930);
    for (const int version : {375, 386, 387}) {
        ASSERT_TRUE(model_test::Identify_Version(version));
        const int at = FW_Level_86() ? 32 : 0;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(testing::Message() << "firmware " << version << ", round " << round);
            Injector_Table_5_Read();
            QByteArray data(Link_Frames.Link_Rx_Expected - 3, '\0');
            for (char &b : data)
                b = char(random() & 0xFF);
            Reply_Set(193, data);
            Reply_Injector_Table_5();
            for (int i = 1; i <= 8; ++i) {
                const quint8 *p = reinterpret_cast<const quint8 *>(data.constData()) + at + 3 * (i - 1);
                EXPECT_EQ(Config_Editor_Data.GPG_PET_RPM_Table.RPM[i], DATA_RPM_From_Period(p[0], p[1])) << "point " << i;
                EXPECT_EQ(Config_Editor_Data.GPG_PET_RPM_Table.Cyc[i], p[2]) << "point " << i;
                EXPECT_EQ(Config_Object.Wire_Read.Pet_RPM_Period[size_t(i)], (p[0] << 8) | p[1]) << "point " << i;
            }
        }
    }
}

// Command 192 carries what the program fills from its own fields (the fifth curve from level 86;
// the small family's petrol-RPM points below level 87); every other byte of its frame goes back as
// reply 193 gave it: from level 87 the 24 bytes after the curve (a 3.87 keeps its petrol-RPM points
// there), and all the byte-order family holds after the curve, or without it. Random bytes, each
// level and family. Before, those bytes went out as 00. Nothing read (a new identification): 00.
TEST_F(DecodersTest, TheFifthCurveFrameGivesBackEveryByteTheProgramDoesNotFill)
{
    std::mt19937 random(193);
    for (const int version : {375, 386, 387, 584, 586, 687}) {
        ASSERT_TRUE(model_test::Identify_Version(version));
        const int curve_end = FW_Level_86() ? 32 : 0; // the bytes after the curve, or all of them
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(testing::Message() << "firmware " << version << ", round " << round);
            Injector_Table_5_Read();
            QByteArray data(Link_Frames.Link_Rx_Expected - 3, '\0');
            for (char &b : data)
                b = char(round == 0 ? 0xFF : round == 1 ? 0x00 : int(random() & 0xFF));
            Reply_Set(193, data);
            Reply_Injector_Table_5();
            Write_Len_Injector_Table_5();
            Injector_Table_5_Send();
            const int n = Link_Frames.Link_Tx_Length - 3;
            ASSERT_LE(n, data.size());
            EXPECT_EQ(Sent(2 + curve_end, n - curve_end).toHex().toStdString(),
                      data.mid(curve_end, n - curve_end).toHex().toStdString());
        }
        ASSERT_TRUE(model_test::Identify_Version(version));
        Write_Len_Injector_Table_5();
        Injector_Table_5_Send();
        if (FW_Ident.FW_Byte_Order_Flag || FW_Level_87()) {
            const int n = Link_Frames.Link_Tx_Length - 3;
            EXPECT_EQ(Sent(2 + curve_end, n - curve_end), QByteArray(n - curve_end, '\0')) << "nothing read";
        }
    }
}
