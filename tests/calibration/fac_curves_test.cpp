// The correction-factor curves: axis bytes, default curves, moves, keys, picking by colour and
// the controller's live factors.
#include "calibration/calibration_implementation_class.h"
#include "calibration/fac_curves.h"
#include "calibration/fac_curves_page.h"
#include "link/calibration_link_interface.h"
#include "core/settings.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "link/model_test_util.h"
#include "mainwindow/color_scheme.h"
#include "link/calibration_data.h"
#include "link/decoders.h"
#include "link/frame_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

class FacCurves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Config_Object = Config_Class{};
        Config_Object.Pressure_1_Bar = 1316;
        Config_Object.Supp_DiffPress = 100;
        Config_Object.Supp_TempGas = 40;
        Config_Object.Supp_Power = 1400;
        Config_Object.Supp_TempVap = 70;
        MAP_Sensor_Scale = 0.8479;
        Settings = Settings_Class{};
        Color_Defaults();
        Live = Live_Values_Record{};
        Calibration_Data.FAC_Curve_Table = {};
        FAC_Diagram = FAC_Diagram_State_Class{};
        FAC_Geometry_Init(440, 320);
    }
    void TearDown() override
    {
        Config_Object = Config_Class{};
        Calibration_Data.FAC_Curve_Table = {};
        FAC_Diagram = FAC_Diagram_State_Class{};
    }

    // Curve c laid out evenly over its axis with all factors at f.
    static void Even(int c, std::int32_t f = 10000)
    {
        const FAC_Curve_Info &info = FAC_Curve_Infos[size_t(c)];
        for (int p = 0; p < 8; ++p) {
            FAC_Axis(c, p) = info.Start + p * info.Step * 8 / 7;
            FAC_Factor(c, p) = f;
        }
        FAC_Axis(c, 7) = info.End();
    }
    static int Raw(std::int32_t factor) { return DATA_Factor_To_Raw(factor); }
};

TEST_F(FacCurves, GeometryFollowsTheDesignSize)
{
    EXPECT_EQ(FAC_Diagram.Plot_Width, 384);
    EXPECT_EQ(FAC_Diagram.Plot_Height, 240);
    EXPECT_EQ(FAC_Diagram.Left_Margin, 28);
    EXPECT_EQ(FAC_Diagram.Top_Margin, 40);
    EXPECT_EQ(FAC_Diagram.Axis_Offset, 20);
    EXPECT_EQ(FAC_Y(0), 240);
    EXPECT_EQ(FAC_Y(FAC_Factor_Max), 0);
    EXPECT_EQ(FAC_X(3, 1600), 384);
}

TEST_F(FacCurves, SupplyAxisSnapsInteriorPointsUpToTheirByte)
{
    FAC_Axis(3, 2) = 1250;
    EXPECT_EQ(FAC_Quantise_Point(3, 2), 157);
    EXPECT_EQ(FAC_Axis(3, 2), 1256);
    // The link asks by the same point index.
    FAC_Axis(3, 2) = 1250;
    EXPECT_EQ(Calibration_Frame_Inputs().FAC_Axis_Quantise(3, 2), 157);
    EXPECT_EQ(FAC_Axis(3, 2), 1256);
    // The end points keep their exact value.
    FAC_Axis(3, 7) = 1601;
    EXPECT_EQ(FAC_Quantise_Point(3, 7), 201);
    EXPECT_EQ(FAC_Axis(3, 7), 1601);
}

TEST_F(FacCurves, PressureAboveTheSensorRangeTravelsAs255)
{
    FAC_Axis(1, 3) = 1000;
    EXPECT_EQ(FAC_Quantise_Point(1, 3), 255);
    FAC_Axis(1, 3) = 100;
    const int n = FAC_Quantise_Point(1, 3);
    EXPECT_GE(FAC_Axis(1, 3), 100);
    EXPECT_LT(DATA_MAP_From_Raw(4 * (n - 1)), 100); // the smallest byte that reaches the value
}

TEST_F(FacCurves, TemperatureAxesGoThroughTheSensorTable)
{
    {
        model_test::Temp_Tables tables;
        tables.Write_Linear(0); // entry i = 1500 - i tenths
        DATA_Temp_Tables_Check_Now();
        FAC_Axis(2, 2) = 500;
        EXPECT_EQ(FAC_Quantise_Point(2, 2), 250);
        EXPECT_EQ(FAC_Axis(2, 2), 500);
        // Above the hottest entry: byte 0.
        FAC_Axis(2, 3) = 1600;
        EXPECT_EQ(FAC_Quantise_Point(2, 3), 0);
    }
    // Without a table: byte 0 and the axis as it was.
    DATA_Temp_Tables_Check_Now();
    FAC_Axis(5, 2) = 333;
    EXPECT_EQ(FAC_Quantise_Point(5, 2), 0);
    EXPECT_EQ(FAC_Axis(5, 2), 333);
}

// A controller's temperature-curve bytes come back unchanged through every shipped sensor table,
// below 0 degrees too: byte -> axis value (as the reply decodes it) -> byte, for every byte whose
// next one reads colder (where two bytes read the same the higher one is taken).
TEST_F(FacCurves, TemperatureBytesComeBackUnchangedThroughEveryTable)
{
    const model_test::Shipped_Temp_Tables tables;
    const FW_Ident_Class ident = FW_Ident;
    FW_Ident.FW_Version_Number = 687; // the sensor types count
    for (int type = 0; type <= 2; ++type) {
        for (const int c : {2, 5}) {
            const int sensor = c == 2 ? 1 : 2;
            Config_Object.TS_Type = std::uint8_t(type << (2 * (sensor - 1)));
            int below_zero = 0;
            for (int b = 0; b <= 255; ++b) {
                const std::int32_t v = DATA_Temp_From_Table(sensor, 4 * b);
                if (b < 255 && DATA_Temp_From_Table(sensor, 4 * (b + 1)) >= v)
                    continue;
                below_zero += v < 0;
                for (const int p : {0, 3, 7}) {
                    SCOPED_TRACE(testing::Message() << "type " << type << " curve " << c << " byte " << b << " point " << p);
                    FAC_Axis(c, p) = v;
                    EXPECT_EQ(FAC_Quantise_Point(c, p), b);
                    EXPECT_EQ(FAC_Axis(c, p), v);
                }
            }
            EXPECT_GT(below_zero, 20) << "type " << type;
        }
    }
    FW_Ident = ident;
}

// Whole degrees toward the colder side: the start of the temperature search.
TEST_F(FacCurves, WholeDegreeBelowRoundsTowardTheColderSide)
{
    const std::int32_t rows[][2] = {{25, 2}, {20, 2}, {0, 0}, {-1, -1}, {-10, -1}, {-12, -2}, {-20, -2}, {-173, -18}};
    for (const auto &row : rows)
        EXPECT_EQ(FAC_Whole_Degree_Below(row[0]), row[1]) << row[0];
}

// A curve nothing gave the program: its eight points spread over the whole axis, factors 1.00.
TEST_F(FacCurves, FactoryCurvesSpanTheirAxesWithFactorsOne)
{
    FAC_Curves_Factory();
    for (int c = 1; c <= 5; ++c) {
        SCOPED_TRACE(c);
        const FAC_Curve_Info &info = FAC_Curve_Infos[size_t(c)];
        EXPECT_EQ(FAC_Axis(c, 0), info.Start);
        EXPECT_EQ(FAC_Axis(c, 7), info.End());
        for (int p = 0; p < 8; ++p) {
            EXPECT_EQ(FAC_Factor(c, p), 10000);
            if (p > 0) {
                EXPECT_GT(FAC_Axis(c, p), FAC_Axis(c, p - 1));
            }
        }
    }
    EXPECT_EQ(FAC_Axis(5, 0), -200);
    EXPECT_EQ(FAC_Axis(5, 7), 1000);
}

TEST_F(FacCurves, SupplyDefaultCurveRunsFrom163Through128To93)
{
    Config_Object.Supp_Power = 1200;
    FAC_Diagram.Shown[3] = true;
    FAC_Support_From_Config();
    EXPECT_EQ(FAC_Axis(3, 0), 800);
    EXPECT_EQ(FAC_Axis(3, 4), 1200);
    EXPECT_EQ(FAC_Axis(3, 7), 1600);
    EXPECT_EQ(Raw(FAC_Factor(3, 0)), 163);
    EXPECT_EQ(Raw(FAC_Factor(3, 4)), 128);
    EXPECT_EQ(Raw(FAC_Factor(3, 7)), 93);
    EXPECT_EQ(FAC_Factor(3, 4), 10000);
    for (int p = 1; p < 8; ++p)
        EXPECT_LE(FAC_Factor(3, p), FAC_Factor(3, p - 1)) << p;
}

TEST_F(FacCurves, OnlyTheVaporiserCurveStaysNeutralAfterTheDefaults)
{
    for (int c = 1; c <= 5; ++c) {
        Even(c);
        FAC_Diagram.Shown[size_t(c)] = true;
    }
    FAC_Support_From_Config();
    for (int c = 1; c <= 5; ++c) {
        bool neutral = true;
        for (int p = 0; p < 8; ++p)
            neutral = neutral && FAC_Factor(c, p) == 10000;
        EXPECT_EQ(neutral, c == 5) << "curve " << c;
        EXPECT_EQ(FAC_Factor(c, FAC_Curve_Infos[size_t(c)].Support_Index), 10000) << "curve " << c;
    }
    // An unticked curve is left alone; nothing happens without a manifold-pressure scale.
    FAC_Diagram.Shown = {};
    Even(3, 12000);
    FAC_Support_From_Config();
    EXPECT_EQ(FAC_Factor(3, 0), 12000);
    FAC_Diagram.Shown[3] = true;
    MAP_Sensor_Scale = 0;
    FAC_Support_From_Config();
    EXPECT_EQ(FAC_Factor(3, 0), 12000);
    MAP_Sensor_Scale = 0.8479;
}

TEST_F(FacCurves, CurveSelectionByValvetronicAndFirmware)
{
    struct Case { bool level_86, valvetronic, vap_before; std::array<bool, 6> shown; };
    const Case cases[] = {
        {false, false, false, {false, true, true, true, true, false}},
        {false, false, true, {false, true, true, true, true, true}},
        {true, false, false, {false, true, true, true, true, true}},
        {false, true, false, {false, false, true, true, false, false}},
    };
    for (const Case &k : cases) {
        for (int c = 1; c <= 5; ++c)
            Even(c, 12000);
        FAC_Diagram.Shown = {};
        FAC_Diagram.Shown[5] = k.vap_before;
        FAC_Curves_Select_Default(k.level_86, k.valvetronic);
        EXPECT_EQ(FAC_Diagram.Shown, k.shown);
        if (k.valvetronic) {
            EXPECT_EQ(FAC_Factor(1, 0), 10000); // set neutral while shown
            EXPECT_EQ(FAC_Factor(4, 7), 10000);
        }
    }
}

TEST_F(FacCurves, InteriorMovesStayBetweenTheNeighboursAndInsideThePlot)
{
    Even(3);
    for (int p = 0; p < 8; ++p)
        FAC_Quantise_Point(3, p);
    const FAC_Curve_Record before = Calibration_Data.FAC_Curve_Table[3];
    const std::int32_t gap = FAC_Axis(3, 3) - FAC_Axis(3, 2);
    EXPECT_FALSE(FAC_Point_Move(3, 2, gap, 0)) << "onto the neighbour";
    EXPECT_FALSE(FAC_Point_Move(3, 2, 0, 10000)) << "above the plot";
    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[3].Correction, before.Correction);
    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[3].Axis, before.Axis);
    ASSERT_TRUE(FAC_Point_Move(3, 2, 0, 1000));
    EXPECT_EQ(FAC_Factor(3, 2), DATA_Factor_From_Raw(DATA_Factor_To_Raw(11000)));
    // The support point moves along its axis only.
    ASSERT_TRUE(FAC_Point_Move(3, 4, 16, 3000));
    EXPECT_EQ(FAC_Factor(3, 4), 10000);
    EXPECT_EQ(FAC_Axis(3, 4), before.Axis[4] + 16);
}

TEST_F(FacCurves, FirstPointAloneMovesTheWholeCurve)
{
    Even(3, 10000);
    FAC_Factor(3, 5) = 12000;
    ASSERT_TRUE(FAC_Point_Move(3, 0, 0, 1000));
    EXPECT_EQ(FAC_Factor(3, 0), DATA_Factor_From_Raw(DATA_Factor_To_Raw(11000)));
    EXPECT_EQ(FAC_Factor(3, 5), DATA_Factor_From_Raw(DATA_Factor_To_Raw(13000)));
    // A whole curve that would leave the plot stays.
    EXPECT_FALSE(FAC_Point_Move(3, 0, 0, 8000));
}

TEST_F(FacCurves, EndPointsRespreadAgainstThePivot)
{
    struct Case { const char *name; std::array<std::int32_t, 8> f; bool support; int mark; int point; std::int32_t delta;
                  std::array<std::int32_t, 8> expected; };
    // Curve 3 (support index 4); expected factors before re-quantisation.
    const Case cases[] = {
        // Proportional: the pivot stays, the range scales by (fp - d - fe) / (fp - fe).
        {"scaled", {16000, 15000, 14000, 13000, 10000, 9000, 8000, 7000}, true, 0, 7, -1000,
         {16000, 15000, 14000, 13000, 10000, 8667, 7333, 6000}},
        // Flat range: laid on the straight line from the pivot to the moved end.
        {"straight", {10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000}, true, 0, 7, 3000,
         {10000, 10000, 10000, 10000, 10000, -1, -1, 13000}},
        // Hidden supports, point 2 marked: point 0 re-spreads against it. Its factor lies above the
        // pivot's (pivot - end <= 2), so the range is laid on the straight line.
        {"marked", {13000, 12000, 11000, 10000, 10000, 10000, 10000, 10000}, false, 2, 0, 2000,
         {15000, -1, 11000, 10000, 10000, 10000, 10000, 10000}},
        // Marked point 6 and a falling range: proportional towards point 7.
        {"marked-scaled", {10000, 10000, 10000, 10000, 10000, 10000, 9000, 7000}, false, 6, 7, 1000,
         {10000, 10000, 10000, 10000, 10000, 10000, 9000, 8000}},
    };
    for (const Case &k : cases) {
        Even(3);
        for (int p = 0; p < 8; ++p)
            FAC_Quantise_Point(3, p);
        for (int p = 0; p < 8; ++p)
            FAC_Factor(3, p) = k.f[size_t(p)];
        FAC_Diagram.Support_Shown = k.support;
        FAC_Diagram.Marked_Point[3] = std::uint8_t(k.mark);
        ASSERT_TRUE(FAC_Point_Move(3, k.point, 0, k.delta)) << k.name;
        for (int p = 0; p < 8; ++p) {
            std::int32_t want = k.expected[size_t(p)];
            if (want < 0) { // on the line between the pivot and the moved end
                const int pivot = k.support ? 4 : k.mark;
                const std::int32_t f0 = k.f[size_t(pivot)], f1 = k.expected[size_t(k.point)];
                want = f0 + std::int32_t(double(f1 - f0) * (FAC_Axis(3, p) - FAC_Axis(3, pivot)) /
                                         (FAC_Axis(3, k.point) - FAC_Axis(3, pivot)));
            }
            EXPECT_EQ(FAC_Factor(3, p), DATA_Factor_From_Raw(DATA_Factor_To_Raw(want))) << k.name << " point " << p;
        }
    }
}

TEST_F(FacCurves, ArrowKeysMoveTheSelectedPointOneByteOfItsWireForm)
{
    Even(3);
    for (int p = 0; p < 8; ++p)
        FAC_Quantise_Point(3, p);
    FAC_Diagram.Current_Curve = 3;
    FAC_Diagram.Selected_Point = 2;
    const std::int32_t axis = FAC_Axis(3, 2);
    // Left: the supply axis's bytes lie 0.08 V apart.
    ASSERT_TRUE(FAC_Key_Move(37));
    EXPECT_EQ(FAC_Axis(3, 2), axis - 8);
    // Up: from 10000 (byte 80) the byte above it, 81, though the factor's hundreds stay.
    ASSERT_TRUE(FAC_Key_Move(38));
    EXPECT_EQ(FAC_Factor(3, 2), 10078);
    // End points move only vertically, one byte down from 10000 (80 to 7F).
    FAC_Diagram.Selected_Point = 7;
    EXPECT_FALSE(FAC_Key_Move(39));
    ASSERT_TRUE(FAC_Key_Move(40));
    EXPECT_EQ(FAC_Factor(3, 7), DATA_Factor_From_Raw(DATA_Factor_To_Raw(9900)));
    // Nothing below 0.
    for (int p = 0; p < 8; ++p)
        FAC_Factor(3, p) = 0;
    EXPECT_FALSE(FAC_Key_Move(40));
    EXPECT_EQ(FAC_Factor(3, 7), 0);
    // No selection, no move.
    FAC_Diagram.Selected_Point = -1;
    EXPECT_FALSE(FAC_Key_Move(38));
}

namespace {

// The axis value byte n of curve c reads as (the reply's conversion).
std::int32_t Axis_Of_Byte(int c, int n)
{
    switch (c) {
    case 1:
    case 4: return DATA_MAP_From_Raw(4 * n);
    case 3: return DATA_Raw10_Double(4 * n);
    default: return DATA_Temp_From_Table(c == 2 ? 1 : 2, 4 * n);
    }
}

// The next axis value a byte of curve c holds above (or below) v; nothing past the axis's ends.
std::optional<std::int32_t> Next_Axis_Value(int c, std::int32_t v, bool up)
{
    std::optional<std::int32_t> next;
    for (int n = 0; n <= 255; ++n) {
        const std::int32_t a = Axis_Of_Byte(c, n);
        if (up ? a > v && (!next || a < *next) : a < v && (!next || a > *next))
            next = a;
    }
    return next;
}

} // namespace

// Every curve, every point, every arrow key, from the bytes a controller of each family gives, across
// their range (factors 00 and FF too, axes of every sensor type): Up and Down take the point's factor
// to the byte above or below its own, the same one back, nothing past 00 or FF; Left and Right take
// an interior point's axis to the next value a byte holds that way (not onto a neighbour, not past
// the axis's end), whatever the distance; the ends never move sideways; a factor moves also where
// the controller holds equal or reversed neighbours (sorted random bytes repeat). A key that moves nothing
// says so, so nothing is sent. Before, a point at its read byte often did not go down at all, Up
// skipped bytes (6A to 6F in four), and a temperature point whose next byte was more than 1.2 degrees
// away never moved sideways.
TEST_F(FacCurves, ArrowKeysTakeAPointToTheNextValueItsByteHolds)
{
    const model_test::Shipped_Temp_Tables tables;
    const FW_Ident_Class ident = FW_Ident;
    std::mt19937 random(5103);
    auto byte = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const int version : {387, 687}) {
        FW_Ident.FW_Version_Number = version;
        FW_Ident.FW_Byte_Order_Flag = version >= 400;
        for (int c = 1; c <= 5; ++c) {
            for (int round = 0; round < 12; ++round) {
                SCOPED_TRACE(testing::Message() << "firmware " << version << ", curve " << c << ", round " << round);
                Config_Object.TS_Type = std::uint8_t(byte(0, 2) * 5); // both temperature sensors of one type
                // Axis bytes in the order of rising values, at the ends of the byte in some rounds.
                std::array<int, 8> axis{};
                for (int &a : axis)
                    a = byte(0, 255);
                if (round % 3 == 0) {
                    axis[0] = 0;
                    axis[7] = 255;
                }
                std::sort(axis.begin(), axis.end());
                if (c == 2 || c == 5)
                    std::reverse(axis.begin(), axis.end());
                std::memset(Link_Frames.Link_Rx_Frame, 0, sizeof Link_Frames.Link_Rx_Frame);
                for (int p = 0; p < 8; ++p) {
                    const int f = round == 0 ? 0 : round == 1 ? 255 : byte(0, 255);
                    Link_Frames.Link_Rx_Frame[2 + 4 * p + 2] = quint8(f);
                    Link_Frames.Link_Rx_Frame[2 + 4 * p + 3] = quint8(axis[size_t(p)]);
                }
                Link_Frames.Link_Rx_Expected = 2 + 32 + 1;
                Even(c);
                Reply_Curve_Decode(c, 2);
                const FAC_Curve_Record read = Calibration_Data.FAC_Curve_Table[size_t(c)];
                for (int p = 0; p < 8; ++p) {
                    const bool interior = p >= 1 && p <= 6;
                    for (const std::uint16_t key : {37, 38, 39, 40}) {
                        SCOPED_TRACE(testing::Message() << "point " << p << ", key " << key);
                        Calibration_Data.FAC_Curve_Table[size_t(c)] = read;
                        FAC_Diagram.Current_Curve = c;
                        FAC_Diagram.Selected_Point = p;
                        const std::int32_t axis_before = FAC_Axis(c, p), factor_before = FAC_Factor(c, p);
                        const int raw_before = Raw(factor_before);
                        const bool moved = FAC_Key_Move(key);
                        const FAC_Curve_Record after = Calibration_Data.FAC_Curve_Table[size_t(c)];
                        EXPECT_EQ(moved, after.Axis != read.Axis || after.Correction != read.Correction)
                            << "a key reports a move exactly when the curve changed";
                        if (key == 38 || key == 40) {
                            const bool up = key == 38;
                            const bool fixed = interior && p == FAC_Curve_Infos[size_t(c)].Support_Index;
                            const int raw_wanted = raw_before + (up ? 1 : -1);
                            EXPECT_EQ(FAC_Axis(c, p), axis_before);
                            if (moved) {
                                EXPECT_EQ(Raw(FAC_Factor(c, p)), raw_wanted);
                                // And the other way, back onto the byte read.
                                if (interior) {
                                    ASSERT_TRUE(FAC_Key_Move(up ? 40 : 38));
                                    EXPECT_EQ(FAC_Factor(c, p), factor_before);
                                }
                            } else if (!fixed && interior) {
                                EXPECT_TRUE(raw_wanted < 0 || raw_wanted > 255)
                                    << "factor byte " << raw_before << " did not move";
                            } else if (!fixed && raw_wanted >= 0 && raw_wanted <= 255) {
                                // An end whose move would put the curve out of the plot.
                                EXPECT_FALSE(FAC_Point_Move(c, p, 0, DATA_Factor_From_Raw(raw_wanted) - factor_before));
                            }
                            continue;
                        }
                        EXPECT_EQ(after.Correction, read.Correction) << "a sideways key keeps the factors";
                        if (!interior) {
                            EXPECT_FALSE(moved) << "the ends move only up and down";
                            continue;
                        }
                        const std::optional<std::int32_t> next = Next_Axis_Value(c, axis_before, key == 39);
                        if (moved) {
                            ASSERT_TRUE(next.has_value());
                            EXPECT_EQ(FAC_Axis(c, p), *next) << "from " << axis_before;
                            for (int i = 0; i < 8; ++i) {
                                if (i != p) {
                                    EXPECT_EQ(FAC_Axis(c, i), read.Axis[size_t(i)]) << "point " << i;
                                }
                            }
                        } else if (next) {
                            const int x = FAC_X(c, *next);
                            EXPECT_FALSE(FAC_X(c, read.Axis[size_t(p - 1)]) < x && x < FAC_X(c, read.Axis[size_t(p + 1)]))
                                << "axis " << axis_before << " did not move to " << *next;
                        }
                    }
                }
            }
        }
    }
    FW_Ident = ident;
    Config_Object.Wire_Read = CFG_Wire_Bytes{};
}

// The reported case: a factor read as 6A goes up to 6E in four presses and down to 6A in four.
TEST_F(FacCurves, UpFourTimesAndDownFourTimesComeBackToTheByteRead)
{
    Even(1, DATA_Factor_From_Raw(0x6A));
    for (int p = 0; p < 8; ++p)
        FAC_Quantise_Point(1, p);
    FAC_Diagram.Current_Curve = 1;
    FAC_Diagram.Selected_Point = 2;
    for (const int want : {0x6B, 0x6C, 0x6D, 0x6E}) {
        ASSERT_TRUE(FAC_Key_Move(38));
        EXPECT_EQ(Raw(FAC_Factor(1, 2)), want);
    }
    for (const int want : {0x6D, 0x6C, 0x6B, 0x6A, 0x69}) {
        ASSERT_TRUE(FAC_Key_Move(40));
        EXPECT_EQ(Raw(FAC_Factor(1, 2)), want);
    }
}

// The first point moved by keys while supports are hidden and no point is marked moves the whole
// curve: every point's factor byte by one, alike, whatever part of a byte its 1/10000 value carries.
// Every curve, from the bytes a controller of each family and curve count gives (random, near and
// at 00 and FF, the reported 64 .. 6B), random runs of Up and Down that cancel: after each key every
// point holds its byte read plus the moves taken, a move that would take any point past 00 or FF is
// refused and changes nothing, and where every move was taken the curve comes back to the bytes
// read. ORVIX_FAC_SEED widens the sample.
TEST_F(FacCurves, WholeCurveMovesEveryPointAByteAndMovesThatCancelGiveBackTheBytesRead)
{
    const model_test::Shipped_Temp_Tables tables;
    struct Kept {
        FW_Ident_Class ident = FW_Ident;
        ~Kept() { FW_Ident = ident; Config_Object.Wire_Read = CFG_Wire_Bytes{}; }
    } kept;
    const char *seed_text = std::getenv("ORVIX_FAC_SEED");
    const unsigned seed = seed_text ? unsigned(std::strtoul(seed_text, nullptr, 0)) : 5103u;
    const int rounds = seed_text ? 200 : 16;
    std::mt19937 random(seed);
    auto in = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const int version : {385, 386, 387, 684, 686, 687}) {
        FW_Ident.FW_Version_Number = version;
        FW_Ident.FW_Byte_Order_Flag = version >= 400;
        for (int c = 1; c <= 5; ++c) {
            for (int round = 0; round < rounds; ++round) {
                Config_Object.TS_Type = std::uint8_t(in(0, 2) * 5);
                std::array<int, 8> factor{};
                const int base = round == 0 ? 0x64 : round == 1 ? 0 : round == 2 ? 252 : in(0, 255);
                for (int p = 0; p < 8; ++p) {
                    switch (round) {
                    case 0: factor[size_t(p)] = 0x64 + p; break;      // the reported curve
                    case 1: factor[size_t(p)] = in(0, 3); break;       // at 00
                    case 2: factor[size_t(p)] = in(252, 255); break;   // at FF
                    default: factor[size_t(p)] = std::clamp(base + in(-40, 40), 0, 255); break;
                    }
                }
                std::array<int, 8> axis{};
                for (int &a : axis)
                    a = in(0, 255);
                std::sort(axis.begin(), axis.end());
                if (c == 2 || c == 5)
                    std::reverse(axis.begin(), axis.end());
                std::memset(Link_Frames.Link_Rx_Frame, 0, sizeof Link_Frames.Link_Rx_Frame);
                for (int p = 0; p < 8; ++p) {
                    Link_Frames.Link_Rx_Frame[2 + 4 * p + 2] = quint8(factor[size_t(p)]);
                    Link_Frames.Link_Rx_Frame[2 + 4 * p + 3] = quint8(axis[size_t(p)]);
                }
                Link_Frames.Link_Rx_Expected = 2 + 32 + 1;
                Even(c);
                Reply_Curve_Decode(c, 2);
                const FAC_Curve_Record read = Calibration_Data.FAC_Curve_Table[size_t(c)];
                FAC_Diagram.Current_Curve = c;
                FAC_Diagram.Support_Shown = false;
                FAC_Diagram.Marked_Point[size_t(c)] = 0;
                FAC_Diagram.Selected_Point = -1;
                ASSERT_TRUE(FAC_Key_Select('0'));
                // Up and Down as many times each, in random order (the reported run first).
                std::vector<std::uint16_t> keys;
                if (round == 0) {
                    keys = {40, 38, 40, 40, 38, 38};
                } else {
                    const int n = in(1, 6);
                    keys.assign(size_t(n), 38);
                    keys.insert(keys.end(), size_t(n), 40);
                    std::shuffle(keys.begin(), keys.end(), random);
                }
                const auto [low, high] = std::minmax_element(factor.begin(), factor.end());
                int moved = 0, refused = 0;
                std::string run;
                for (const std::uint16_t key : keys) {
                    run += key == 38 ? 'U' : 'D';
                    SCOPED_TRACE(testing::Message() << "firmware " << version << ", curve " << c << ", round " << round
                                                    << ", keys " << run);
                    const int step = key == 38 ? 1 : -1;
                    const bool can = *low + moved + step >= 0 && *high + moved + step <= 255;
                    EXPECT_EQ(FAC_Key_Move(key), can);
                    if (can)
                        moved += step;
                    else
                        ++refused;
                    QByteArray held, wanted;
                    bool exact = true;
                    for (int p = 0; p < 8; ++p) {
                        held.append(char(Raw(FAC_Factor(c, p))));
                        wanted.append(char(factor[size_t(p)] + moved));
                        exact = exact && FAC_Factor(c, p) == DATA_Factor_From_Raw(factor[size_t(p)] + moved);
                    }
                    ASSERT_EQ(held.toHex(' ').toStdString(), wanted.toHex(' ').toStdString());
                    ASSERT_TRUE(exact) << "a factor between two bytes";
                    ASSERT_EQ(Calibration_Data.FAC_Curve_Table[size_t(c)].Axis, read.Axis);
                }
                if (refused == 0) {
                    EXPECT_EQ(Calibration_Data.FAC_Curve_Table[size_t(c)].Correction, read.Correction)
                        << "firmware " << version << ", curve " << c << ", round " << round << ", keys " << run;
                }
            }
        }
    }
}

TEST_F(FacCurves, DigitsSelectDeselectAndSkipTheShownSupport)
{
    FAC_Diagram.Current_Curve = 3;
    EXPECT_TRUE(FAC_Key_Select('2'));
    EXPECT_EQ(FAC_Diagram.Selected_Point, 2);
    EXPECT_TRUE(FAC_Key_Select('2'));
    EXPECT_EQ(FAC_Diagram.Selected_Point, -1);
    FAC_Diagram.Support_Shown = true;
    EXPECT_FALSE(FAC_Key_Select('4'));
    EXPECT_EQ(FAC_Diagram.Selected_Point, -1);
    EXPECT_FALSE(FAC_Key_Select('8'));
}

TEST_F(FacCurves, PickingReadsTheColourOfTheDesignImage)
{
    for (int c = 1; c <= 5; ++c)
        Even(c, 8000 + 1500 * c);
    FAC_Diagram.Shown = {false, true, true, true, true, false};
    const QImage image = FAC_Diagram_Image(false);
    ASSERT_EQ(image.size(), QSize(440, 320));
    auto at = [](int c, int p) {
        return QPoint(FAC_Diagram.Left_Margin + FAC_X(c, FAC_Axis(c, p)), FAC_Diagram.Top_Margin + FAC_Y(FAC_Factor(c, p)));
    };
    const QPoint point = at(3, 2);
    EXPECT_EQ(image.pixel(point) & 0xFFFFFF, FAC_Curve_Color(3).rgb() & 0xFFFFFF);
    EXPECT_EQ(FAC_Curve_At(image, point.x(), point.y(), false), 3);
    EXPECT_EQ(FAC_Point_At(3, point.x(), point.y()), 2);
    ASSERT_TRUE(FAC_Pick(image, false, point.x(), point.y(), false));
    EXPECT_EQ(FAC_Diagram.Current_Curve, 3);
    EXPECT_EQ(FAC_Diagram.Selected_Point, 2);
    EXPECT_TRUE(FAC_Diagram.Dragging);
    // Right click marks and unmarks.
    const QPoint other = at(2, 5);
    ASSERT_TRUE(FAC_Pick(image, true, other.x(), other.y(), false));
    EXPECT_EQ(FAC_Diagram.Marked_Point[2], 5);
    ASSERT_TRUE(FAC_Pick(image, true, other.x(), other.y(), false));
    EXPECT_EQ(FAC_Diagram.Marked_Point[2], 0);
    // The background picks nothing; neither does the shown support point.
    EXPECT_FALSE(FAC_Pick(image, false, 2, 2, false));
    FAC_Diagram.Support_Shown = true;
    const QImage shown = FAC_Diagram_Image(false);
    const QPoint support = at(3, 4);
    FAC_Diagram.Selected_Point = -1;
    EXPECT_FALSE(FAC_Pick(shown, false, support.x(), support.y(), false));
    EXPECT_EQ(FAC_Diagram.Selected_Point, -1);
}

TEST_F(FacCurves, PlainSchemeCurvesOfOneColourStillPickTheirOwnPoint)
{
    Settings.Colors_ON = false; // every curve black
    for (int c = 1; c <= 5; ++c)
        Even(c, 8000 + 1500 * c);
    FAC_Diagram.Shown = {false, true, true, true, true, false};
    ASSERT_EQ(FAC_Curve_Color(2), FAC_Curve_Color(4));
    const QImage image = FAC_Diagram_Image(false);
    const QPoint point(FAC_Diagram.Left_Margin + FAC_X(2, FAC_Axis(2, 6)), FAC_Diagram.Top_Margin + FAC_Y(FAC_Factor(2, 6)));
    ASSERT_TRUE(FAC_Pick(image, false, point.x(), point.y(), false));
    EXPECT_EQ(FAC_Diagram.Current_Curve, 2);
    EXPECT_EQ(FAC_Diagram.Selected_Point, 6);
}

TEST_F(FacCurves, LiveFactorsComeFromTheStatusBytesOfTheFamily)
{
    struct Case { bool big, level_87; std::array<int, 5> bytes; };
    const Case cases[] = {
        {false, false, {56, 57, 58, 59, 60}},
        {true, true, {94, 95, 96, 97, 98}},
        {true, false, {94, 95, 96, 97, 99}},
    };
    for (const Case &k : cases) {
        std::uint8_t rx[120] = {};
        FAC_Diagram.Live_Factor = {};
        for (int c = 1; c <= 5; ++c)
            rx[k.bytes[size_t(c - 1)]] = std::uint8_t(100 + c);
        FAC_Live_From_Reply(rx, 120, k.big, k.level_87);
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(FAC_Diagram.Live_Factor[size_t(c)], DATA_Factor_From_Raw(100 + c)) << c;
    }
    // A reply too short for the bytes leaves the factors.
    std::uint8_t rx[40] = {};
    FAC_Live_From_Reply(rx, 40, false, false);
    EXPECT_EQ(FAC_Diagram.Live_Factor[1], DATA_Factor_From_Raw(101));
}

TEST_F(FacCurves, PointTextsShowQuantityValueAndFactor)
{
    EXPECT_EQ(FAC_Point_Text(3, 1256, 12734), QStringLiteral("Power 12.56 v\n\rFactor 1.27"));
    EXPECT_EQ(FAC_Point_Text(2, 405, 10000), QStringLiteral("Temperature gas 40.5 °C\n\rFactor 1.00"));
    EXPECT_EQ(FAC_Point_Text(1, 150, 9000), QStringLiteral("Differential pressure 1.50 bar\n\rFactor 0.90"));
}

TEST_F(FacCurves, ConditionNeedsTheLaidOutPageAndTheDiagramMode)
{
    Config_Object.FAC_Diagram_ON = true;
    EXPECT_FALSE(Calibration_Implementation::Instance().FAC_Diagram_Active());
    FAC_Diagram.Page_Laid_Out = true;
    EXPECT_TRUE(Calibration_Implementation::Instance().FAC_Diagram_Active());
    Config_Object.FAC_Diagram_ON = false;
    EXPECT_FALSE(Calibration_Script_Conditions().FAC_Diagram_Active());
}

} // namespace
