// The calibration curve's numbers: the default curve, the drags of both views, the scale, the
// enrichment point, the maximum-RPM constant and the car-file keys.
#include "calibration/clb_model.h"
#include "link/frame_fields.h"
#include "core/prm_file.h"
#include "link/calibration_data.h"

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Fixture
{
    Calibration_State state;
    CLB_Model m{state};
    Fixture()
    {
        m.Env.FW_Version_Number = 300;
        CLB_Scale_Set(m, CLB_Gas_Scale);
        CLB_Default_Points(m, 1, false, false);
    }
    void Pick(int n)
    {
        CLB_Selected(m) = n;
        m.Diagram.Drag_Active = true;
        if (m.Env.Factor_View)
            CLB_Factors_From_Gas(m);
        CLB_Save_Copies(m);
        m.Diagram.Origin_Petrol = m.Points.Petrol[size_t(n)];
        m.Diagram.Origin_Value = (m.Env.Factor_View ? m.Points.Factor : m.Points.Gas)[size_t(n)];
    }
};

struct Default_Case
{
    int type_position;
    bool lpg_on, pmc;
    CLB_Nine gas;
};

TEST(CalibrationCurve, DefaultCurveIsExactForEveryOffsetAndSwitch)
{
    const Default_Case cases[] = {
        // C = 2.0: point 7 is 15880 exactly (a double would give 15879).
        {1, false, false, {2000, 3840, 5680, 7520, 10280, 13040, 14440, 15880, 17680}},
        {1, true, false, {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000}},
        {1, false, true, {1000, 2840, 4680, 6520, 9280, 12040, 13440, 14880, 16680}},
        // C = 1.0 (positions 6, 7, 9).
        {6, false, false, {1000, 2840, 4680, 6520, 9280, 12040, 13440, 14880, 16680}},
        {9, true, true, {0, 1840, 3680, 5520, 8280, 11040, 14720, 18400, 23000}},
        // C = 1.5 (positions 10, 13, 16..23, 28).
        {10, false, false, {1500, 3340, 5180, 7020, 9780, 12540, 13440, 14880, 16680}},
        {28, true, false, {1500, 3340, 5180, 7020, 9780, 12540, 16220, 19900, 24500}},
        // A type not in the list: 2.0.
        {0, false, false, {2000, 3840, 5680, 7520, 10280, 13040, 14440, 15880, 17680}},
    };
    for (const Default_Case &c : cases) {
        Fixture f;
        f.m.Diagram.Idle_Points = 0;
        f.m.Diagram.Last_Point_On_Right = false;
        CLB_Default_Points(f.m, c.type_position, c.lpg_on, c.pmc);
        EXPECT_EQ(f.m.Points.Gas, c.gas) << "type " << c.type_position << " lpg " << c.lpg_on << " pmc " << c.pmc;
        EXPECT_EQ(f.m.Points.Petrol, (CLB_Nine{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000}));
        EXPECT_EQ(f.m.Diagram.Idle_Points, 2);
        EXPECT_TRUE(f.m.Diagram.Last_Point_On_Right);
    }
}

TEST(CalibrationCurve, InteriorDragSnapsToTheFiftyInsideItsHundred)
{
    struct Case { int point; std::int32_t x, y, petrol, gas; };
    const Case cases[] = {
        {1, 1234, 3001, 1250, 3050},
        {1, 1200, 3000, 1200, 3000}, // whole hundreds stay
        {3, 5234, 4321, 5250, 4350},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.Pick(c.point);
        CLB_Gas_Drag(f.m, c.x, c.y);
        EXPECT_EQ(f.m.Points.Petrol[size_t(c.point)], c.petrol);
        EXPECT_EQ(f.m.Points.Gas[size_t(c.point)], c.gas);
    }
}

TEST(CalibrationCurve, NeighbourGasLimitsHoldUpToFirmware204)
{
    // Point 3 (gas 7520) dragged below point 2's gas (5680).
    for (const auto &[version, variant, moved] : {std::tuple{204, false, false}, std::tuple{205, false, true},
                                                   std::tuple{204, true, true}}) {
        Fixture f;
        f.m.Env.FW_Version_Number = version;
        f.m.Env.FW_Variant_Flag = variant;
        f.Pick(3);
        CLB_Gas_Drag(f.m, 6000, 4350);
        EXPECT_EQ(f.m.Points.Gas[3], moved ? 4350 : 7520) << version << " " << variant;
    }
    // Never past a neighbour's petrol.
    Fixture f;
    f.Pick(3);
    CLB_Gas_Drag(f.m, 9050, 8000);
    EXPECT_EQ(f.m.Points.Petrol[3], 6000);
}

TEST(CalibrationCurve, FactorNeighbourLimitsHoldBelowFirmware360)
{
    for (const auto &[version, moved] : {std::tuple{359, false}, std::tuple{360, true}}) {
        Fixture f;
        f.m.Env.FW_Version_Number = version;
        f.m.Env.Factor_View = true;
        CLB_Scale_Set(f.m, CLB_Factor_Scale);
        f.Pick(4); // factor 11422 between 12533 (point 3) and 10866 (point 5)
        const std::int32_t before = f.m.Points.Factor[4];
        CLB_Factor_Drag(f.m, 9000, before + 2000); // above point 3's factor
        CLB_Factors_From_Gas(f.m);
        if (moved)
            EXPECT_GT(f.m.Points.Factor[4], before + 1900) << version;
        else // the gas is recomputed from the factor: one unit of rounding at most
            EXPECT_LE(std::abs(f.m.Points.Factor[4] - before), 1) << version;
    }
}

TEST(CalibrationCurve, FactorDragMovesInWholeStepsOfFifty)
{
    Fixture f;
    f.m.Env.FW_Version_Number = 360;
    f.m.Env.Factor_View = true;
    CLB_Scale_Set(f.m, CLB_Factor_Scale);
    f.Pick(4);
    const std::int32_t origin = f.m.Diagram.Origin_Value;
    CLB_Factor_Drag(f.m, 9000, origin - 49); // under one step: stays
    EXPECT_EQ(f.m.Diagram.Origin_Value, origin);
    CLB_Factor_Drag(f.m, 9000, origin - 149); // one whole step of 100 down
    EXPECT_EQ(f.m.Diagram.Origin_Value, origin - 100);
    EXPECT_EQ(f.m.Points.Gas[4], 9000 * (origin - 100) / 10000);
}

// A curve as a controller sends it: gas values no integer factor gives back exactly.
constexpr CLB_Nine Read_Gas = {2000, 3117, 5683, 7521, 10283, 13041, 14443, 15881, 17683};

TEST(CalibrationCurve, FactorViewMovesOnlyTheGasOfThePointsItMoved)
{
    struct Case
    {
        const char *name;
        int point;
        std::uint16_t key;
        std::vector<int> moved; // the points whose gas may change
    };
    const Case cases[] = {
        {"point 4 up", 4, 38, {4}},
        {"point 4 left", 4, 37, {4}},
        {"point 6 down", 6, 40, {6}},
        // Point 0 lifts the whole curve: every point with a petrol time, never point 0's gas at petrol 0.
        {"point 0 up", 0, 38, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.m.Env.FW_Version_Number = 360;
        f.m.Env.Factor_View = true;
        f.m.Points.Gas = Read_Gas;
        CLB_Scale_Set(f.m, CLB_Factor_Scale);
        CLB_Factors_From_Gas(f.m);
        CLB_Key_Select(f.m, std::uint16_t('0' + c.point));
        ASSERT_TRUE(CLB_Key_Move(f.m, c.key));
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            if (!moved) {
                EXPECT_EQ(f.m.Points.Gas[size_t(i)], Read_Gas[size_t(i)]);
            }
        }
        if (c.moved.size() == 1) {
            EXPECT_NE(f.m.Points.Gas[size_t(c.point)], Read_Gas[size_t(c.point)]);
        }
        // The redraw's recomputation and a switch back to the gas view change nothing more.
        const CLB_Nine after = f.m.Points.Gas;
        CLB_Factors_From_Gas(f.m);
        CLB_Gas_From_Factors(f.m);
        EXPECT_EQ(f.m.Points.Gas, after);
    }
}

TEST(CalibrationCurve, FactorDragStepsBackToTheStartRestoreTheGasRead)
{
    Fixture f;
    f.m.Env.FW_Version_Number = 360;
    f.m.Env.Factor_View = true;
    f.m.Points.Gas = Read_Gas;
    CLB_Scale_Set(f.m, CLB_Factor_Scale);
    f.Pick(4);
    const std::int32_t origin = f.m.Diagram.Origin_Value;
    CLB_Factor_Drag(f.m, 9000, origin + 300);
    EXPECT_NE(f.m.Points.Gas[4], Read_Gas[4]);
    CLB_Factors_From_Gas(f.m); // the redraw between two mouse moves
    CLB_Factor_Drag(f.m, 9000, origin);
    EXPECT_EQ(f.m.Points.Gas, Read_Gas);
}

TEST(CalibrationCurve, PointZeroReSpreadsProportionallyAgainstTheFixedPoint)
{
    Fixture f;
    f.m.Diagram.Fixed_Point = 4; // gas 10280
    f.Pick(0);
    CLB_Gas_Drag(f.m, 0, 3000);
    // gas[i] = 10280 - Round(7280 / 8280 x (10280 - gas[i])); points 4..8 stay.
    EXPECT_EQ(f.m.Points.Gas, (CLB_Nine{3000, 4618, 6236, 7853, 10280, 13040, 14440, 15880, 17680}));
}

TEST(CalibrationCurve, PointZeroLevelWithThePivotLaysAStraightLine)
{
    Fixture f;
    f.m.Points.Gas.fill(5000);
    f.m.Diagram.Fixed_Point = 4;
    f.Pick(0);
    CLB_Gas_Drag(f.m, 0, 3000);
    // s = (3000 - 5000) / (0 - 9000); gas[i] = 3000 + Int(s x petrol + 0.5).
    EXPECT_EQ(f.m.Points.Gas, (CLB_Nine{3000, 3444, 3889, 4333, 5000, 5000, 5000, 5000, 5000}));
}

TEST(CalibrationCurve, PointZeroWithoutPivotShiftsTheWholeCurve)
{
    Fixture f;
    f.Pick(0);
    CLB_Gas_Drag(f.m, 0, 3000);
    EXPECT_EQ(f.m.Points.Gas, (CLB_Nine{3000, 4840, 6680, 8520, 11280, 14040, 15440, 16880, 18680}));
}

TEST(CalibrationCurve, LastPointGoesAlongTheRightAndTopEdges)
{
    Fixture f;
    f.Pick(8);
    CLB_Gas_Drag(f.m, 25000, 20000); // along the right edge
    EXPECT_EQ(f.m.Points.Gas[8], 20000);
    EXPECT_EQ(f.m.Points.Petrol[8], 25000);
    f.Pick(8);
    CLB_Gas_Drag(f.m, 25000, 32000); // onto the top edge
    EXPECT_FALSE(f.m.Diagram.Last_Point_On_Right);
    EXPECT_EQ(f.m.Points.Gas[8], 32000);
    f.Pick(8);
    CLB_Gas_Drag(f.m, 20000, 32000); // along the top edge: the petrol axis compressed about point 0
    EXPECT_EQ(f.m.Points.Petrol[8], 20000);
    EXPECT_EQ(f.m.Points.Petrol[7], 16000);
    EXPECT_EQ(f.m.Points.Petrol[4], 7200);
    // Never below 10000 along the top edge.
    f.Pick(8);
    CLB_Gas_Drag(f.m, 9000, 32000);
    EXPECT_EQ(f.m.Points.Petrol[8], 20000);
    CLB_Last_Point_Move(f.m, 9999, 0);
    EXPECT_EQ(f.m.Points.Petrol[8], 20000);
    // Past 25000: stretched back to the right edge, the excess a drop from the top.
    CLB_Last_Point_Move(f.m, 26000, 0);
    EXPECT_TRUE(f.m.Diagram.Last_Point_On_Right);
    EXPECT_EQ(f.m.Points.Petrol[8], 25000);
    EXPECT_EQ(f.m.Points.Petrol[7], 20000);
    EXPECT_EQ(f.m.Points.Gas[8], 31000);
}

TEST(CalibrationCurve, RejectedCurvesFallBackOnTheSavedCopy)
{
    Fixture f;
    const CLB_Nine before = f.m.Points.Gas;
    f.m.Points.Gas[3] = 32000; // an interior point at the scale
    EXPECT_FALSE(CLB_Curve_Accept(f.m));
    EXPECT_EQ(f.m.Points.Gas, before);
    f.m.Points.Gas[8] = 32000; // the last point may reach it
    EXPECT_TRUE(CLB_Curve_Accept(f.m));
    f.m.Points.Gas[0] = -1;
    EXPECT_FALSE(CLB_Curve_Accept(f.m));
    EXPECT_EQ(f.m.Points.Gas[0], 2000);
}

TEST(CalibrationCurve, FactorScaleAndGasCap)
{
    EXPECT_EQ(CLB_Factor_Scale_For(25000), 25000);
    EXPECT_EQ(CLB_Factor_Scale_For(25001), 27001);
    EXPECT_EQ(CLB_Factor_Scale_For(0), 25000);
    Fixture f;
    f.m.Points.Factor = {13000, 13000, 13000, 13000, 13000, 13000, 13000, 13000, 13000};
    CLB_Gas_From_Factors(f.m);
    EXPECT_EQ(f.m.Points.Gas[8], 32000); // 25000 x 1.30 capped
    EXPECT_EQ(f.m.Points.Factor[8], 12800);
    EXPECT_EQ(f.m.Points.Gas[7], 26000);
    // A point at petrol 0 shows factor 1's value.
    f.m.Points.Gas[0] = 999;
    CLB_Factors_From_Gas(f.m);
    EXPECT_EQ(f.m.Points.Factor[0], f.m.Points.Factor[1]);
    // The release scale: 25000 up to 25000, else the largest + 1000.
    f.m.Points.Factor[5] = 26000;
    CLB_Factor_Release_Scale(f.m);
    EXPECT_EQ(f.m.Scale.Max, 27000);
    EXPECT_EQ(f.m.Scale.Step, 27000 * 2 / 25);
}

TEST(CalibrationCurve, EnrichmentPointTiesAndEnds)
{
    Fixture f;
    EXPECT_EQ(CLB_Nearest_Point(f.m, 30), 1); // 3000 between 2000 and 4000: the lower index
    EXPECT_EQ(CLB_Nearest_Point(f.m, 105), 4);
    const CLB_Nine before = f.m.Points.Petrol;
    EXPECT_FALSE(CLB_Enrich_Point(f.m, 1, true, 30));   // nearest point 0
    EXPECT_FALSE(CLB_Enrich_Point(f.m, 250, true, 30)); // nearest point 8
    EXPECT_EQ(f.m.Points.Petrol, before);
    EXPECT_TRUE(CLB_Enrich_Point(f.m, 100, true, 30));
    EXPECT_EQ(f.m.Diagram.Fixed_Point, 4);
    EXPECT_EQ(f.m.Points.Petrol[4], 10000);
    EXPECT_EQ(f.m.Points.Gas[4], 2000 + 15680 * 10000 / 25000); // on the line through points 0 and 8
    EXPECT_EQ(f.m.Points.Gas[5], f.m.Points.Gas[4]); // a flat top
    EXPECT_EQ(f.m.Points.Gas[8], f.m.Points.Gas[4]);
    EXPECT_EQ(f.m.Points.Petrol[5], 10000 + 15000 / 4);
    // Without enrichment: spread evenly from point 3 and the fixed point cleared.
    EXPECT_TRUE(CLB_Enrich_Point(f.m, 100, false, 30));
    EXPECT_EQ(f.m.Diagram.Fixed_Point, 0);
}

TEST(CalibrationCurve, MaximumRpmConstantPerInjectionKind)
{
    EXPECT_EQ(CLB_Max_RPM_Constant(0, false) / 20000, 6000); // sequential, 20 ms of gas
    EXPECT_EQ(CLB_Max_RPM_Constant(1, true), 60000000);
    // Group injection without pair gas: 30,000,000 (the larger constant would read ten times too fast).
    EXPECT_EQ(CLB_Max_RPM_Constant(1, false), 30000000);
    EXPECT_EQ(CLB_Max_RPM_Constant(2, false), 30000000);
}

TEST(CalibrationCurve, KeysSelectDeselectAndMoveOnePoint)
{
    Fixture f;
    CLB_Key_Select(f.m, '3');
    EXPECT_EQ(f.m.Diagram.Gas_Selected, 3);
    EXPECT_TRUE(f.m.Diagram.Keyboard_Mode);
    const CLB_Nine gas = f.m.Points.Gas;
    EXPECT_TRUE(CLB_Key_Move(f.m, 38)); // up 50 (snapped to the 50 inside the hundred)
    EXPECT_EQ(f.m.Points.Gas[3], 7550);
    EXPECT_TRUE(CLB_Key_Move(f.m, 37)); // left 50
    EXPECT_EQ(f.m.Points.Petrol[3], 5950);
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8})
        EXPECT_EQ(f.m.Points.Gas[size_t(i)], gas[size_t(i)]);
    CLB_Key_Select(f.m, '3'); // the same digit deselects
    EXPECT_EQ(f.m.Diagram.Gas_Selected, -1);
    EXPECT_FALSE(f.m.Diagram.Keyboard_Mode);
    EXPECT_FALSE(CLB_Key_Move(f.m, 38));
    CLB_Key_Select(f.m, '9');
    EXPECT_EQ(f.m.Diagram.Gas_Selected, -1);
}

// An arrow moves the point along its own axis: the other coordinate is kept to the microsecond, also
// off the 50 grid; only the coordinate it moved is snapped.
TEST(CalibrationCurve, ArrowKeysKeepTheCoordinateTheyDoNotMove)
{
    struct Case
    {
        std::uint16_t key;
        std::int32_t petrol, gas;
    };
    const Case cases[] = {
        {37, 5950, 7537}, // Left
        {39, 6050, 7537}, // Right
        {38, 6037, 7550}, // Up
        {40, 6037, 7450}, // Down
    };
    for (const Case &c : cases) {
        Fixture f;
        f.m.Points.Petrol[3] = 6037;
        f.m.Points.Gas[3] = 7537;
        CLB_Key_Select(f.m, '3');
        EXPECT_TRUE(CLB_Key_Move(f.m, c.key));
        EXPECT_EQ(f.m.Points.Petrol[3], c.petrol) << "key " << c.key;
        EXPECT_EQ(f.m.Points.Gas[3], c.gas) << "key " << c.key;
    }
}

TEST(CalibrationCurve, FixedPointByRightClick)
{
    Fixture f;
    CLB_Fixed_Point_Click(f.m, 3, false);
    EXPECT_EQ(f.m.Diagram.Fixed_Point, 3);
    CLB_Fixed_Point_Click(f.m, 0, false); // point 0 never fixed
    CLB_Fixed_Point_Click(f.m, 8, false);
    EXPECT_EQ(f.m.Diagram.Fixed_Point, 3);
    EXPECT_TRUE(f.m.Diagram.Fixed_Mode);
    CLB_Fixed_Point_Click(f.m, 3, true); // a quick left click on it removes it
    EXPECT_EQ(f.m.Diagram.Fixed_Point, 0);
    EXPECT_FALSE(f.m.Diagram.Fixed_Mode);
}

TEST(CalibrationCurve, IdlePointsCannotBePicked)
{
    Fixture f;
    EXPECT_EQ(CLB_Pick(f.m, 2000, 3840), 1);
    f.m.Env.Idle_Run_Checked = true;
    EXPECT_EQ(CLB_Pick(f.m, 2000, 3840), -1);
    EXPECT_EQ(CLB_Pick(f.m, 4000, 5680), -1);
    EXPECT_EQ(CLB_Pick(f.m, 6000, 7520), 3);
    EXPECT_EQ(CLB_Pick(f.m, 26000, 7520), -1); // outside the diagram
}

TEST(CalibrationCurve, CarFileKeysRoundTripAtTheEndInOrder)
{
    QTemporaryDir dir;
    Fixture f;
    PRM_Load_Or_New(dir.filePath(QStringLiteral("car.cfg")));
    PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_0"), QStringLiteral("1")); // an old key moves to the end
    PRM_Set_Text(QStringLiteral("Car_Model"), QStringLiteral("X"));
    std::int32_t map_gas[4] = {120, 0, 130, 0}, map_petrol[4] = {0, 0, 140, 0};
    CLB_Mass_Save(f.m, map_gas, map_petrol, 4);
    QStringList expected = {QStringLiteral("Car_Model")};
    for (int n = 0; n < 9; ++n)
        expected << QStringLiteral("CLB_GasP_Mass_%1").arg(n) << QStringLiteral("CLB_PetP_Mass_%1").arg(n);
    expected << QStringLiteral("MAP_Gas_1") << QStringLiteral("MAP_Gas_3") << QStringLiteral("MAP_Petrol_3");
    EXPECT_EQ(PRM_Keys, expected);
    const CLB_Nine gas = f.m.Points.Gas, petrol = f.m.Points.Petrol;
    f.m.Points.Gas.fill(0);
    f.m.Points.Petrol.fill(0);
    std::int32_t in_gas[4] = {9, 9, 9, 9}, in_petrol[4] = {9, 9, 9, 9};
    CLB_Mass_Load(f.m, in_gas, in_petrol, 4, false); // connected: the map stays
    EXPECT_EQ(f.m.Points.Gas, gas);
    EXPECT_EQ(f.m.Points.Petrol, petrol);
    EXPECT_EQ(in_gas[0], 9);
    CLB_Mass_Load(f.m, in_gas, in_petrol, 4, true);
    EXPECT_EQ(std::vector<int>(in_gas, in_gas + 4), (std::vector<int>{120, 0, 130, 0}));
    EXPECT_EQ(std::vector<int>(in_petrol, in_petrol + 4), (std::vector<int>{0, 0, 140, 0}));
    // Missing, non-numeric and out-of-range keys leave their points as they were.
    PRM_Delete(QStringLiteral("CLB_GasP_Mass_2"));
    PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_3"), QStringLiteral("abc"));
    PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_4"), QStringLiteral("70000"));
    PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_5"), QStringLiteral("-3"));
    f.m.Points.Gas.fill(77);
    CLB_Mass_Load(f.m, in_gas, in_petrol, 4, false);
    EXPECT_EQ(f.m.Points.Gas[1], gas[1]);
    for (int i : {2, 3, 4, 5})
        EXPECT_EQ(f.m.Points.Gas[size_t(i)], 77) << i;
    PRM_Free();
}

// A petrol mass of the curve that its frame cannot carry (past the 15 bits beside the mark of the
// selected point: 40000 went out as 7232 with the mark), and a mass below 0 or beyond a word (the
// mass held before went out in its place), damages the car file at its key; the ends of what it
// carries do not.
TEST(CalibrationCurve, APetrolMassItsFrameCannotCarryIsFound)
{
    QTemporaryDir dir;
    PRM_Load_Or_New(dir.filePath(QStringLiteral("car.cfg")));
    for (int n = 0; n < 9; ++n) {
        PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_%1").arg(n), QStringLiteral("65535"));
        PRM_Set_Text(QStringLiteral("CLB_PetP_Mass_%1").arg(n), QString::number(n == 0 ? 0 : 32767));
    }
    EXPECT_EQ(CLB_Mass_Key_Not_Carried(), QString());
    PRM_Set_Text(QStringLiteral("CLB_PetP_Mass_8"), QStringLiteral("40000"));
    EXPECT_EQ(CLB_Mass_Key_Not_Carried(), QStringLiteral("CLB_PetP_Mass_8"));
    PRM_Set_Text(QStringLiteral("CLB_PetP_Mass_8"), QStringLiteral("32768"));
    EXPECT_EQ(CLB_Mass_Key_Not_Carried(), QStringLiteral("CLB_PetP_Mass_8"));
    // A number the load passes over would leave the mass held before in its place: the file is
    // damaged at its key, a gas mass's too.
    for (const char *number : {"70000", "-1"}) {
        PRM_Set_Text(QStringLiteral("CLB_PetP_Mass_8"), QLatin1String(number));
        EXPECT_EQ(CLB_Mass_Key_Not_Carried(), QStringLiteral("CLB_PetP_Mass_8")) << number;
    }
    PRM_Set_Text(QStringLiteral("CLB_PetP_Mass_8"), QStringLiteral("32767"));
    for (const char *number : {"65536", "-1"}) {
        PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_1"), QLatin1String(number));
        EXPECT_EQ(CLB_Mass_Key_Not_Carried(), QStringLiteral("CLB_GasP_Mass_1")) << number;
    }
    // No number: the mass held before would go out in its place just as well.
    for (const char *text : {"abc", "", "1.5"}) {
        PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_1"), QLatin1String(text));
        EXPECT_EQ(CLB_Mass_Key_Not_Carried(), QStringLiteral("CLB_GasP_Mass_1")) << text;
    }
    PRM_Set_Text(QStringLiteral("CLB_GasP_Mass_1"), QStringLiteral("65535"));
    EXPECT_EQ(CLB_Mass_Key_Not_Carried(), QString());
    // The frame and the reply share the word's form: the mark and the mass apart.
    EXPECT_EQ(CLB_Petrol_Word(7232, true), 0x9C40);
    EXPECT_EQ(CLB_Petrol_Of_Word(0x9C40), 7232);
    EXPECT_TRUE(CLB_Selected_Of_Word(0x9C40));
    EXPECT_FALSE(CLB_Selected_Of_Word(CLB_Petrol_Word(32767, false)));
    PRM_Free();
}

TEST(CalibrationCurve, ACurveReplySetsTheEdgeFlagAndTheFixedPoint)
{
    Fixture f;
    f.m.Diagram.Gas_Selected = 4;
    f.m.Diagram.Factor_Selected = 2;
    f.m.Points.Petrol[8] = 24000;
    CLB_Curve_Received(f.m, true, 100); // enrichment at 10 ms: point 4 (9000) is nearest
    EXPECT_FALSE(f.m.Diagram.Last_Point_On_Right);
    EXPECT_EQ(f.m.Diagram.Fixed_Point, 4);
    EXPECT_EQ(f.m.Diagram.Gas_Selected, -1);
    EXPECT_EQ(f.m.Diagram.Factor_Selected, -1);
    f.m.Points.Petrol[8] = 25000;
    CLB_Curve_Received(f.m, false, 100);
    EXPECT_TRUE(f.m.Diagram.Last_Point_On_Right);
    EXPECT_EQ(f.m.Diagram.Fixed_Point, 0);
}

} // namespace
