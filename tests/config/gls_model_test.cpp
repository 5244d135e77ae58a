// The gas-level sensor without widgets: thresholds from the tank readings, the measuring program
// driven by status replies, the lamp rules and the numbers of the SOFTWARE type.
#include "config/gls_model.h"
#include "link/config_class.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<qint32> Levels(const Config_Class &c)
{
    return {c.Level1, c.Level2, c.Level3, c.Level4, c.Level5};
}

Config_Class Measured(qint32 empty_low, qint32 full_low, qint32 empty_high, qint32 full_high)
{
    Config_Class c;
    c.GLS_Set_Empty_On = c.GLS_Set_Full_On = true;
    c.GLS_Set_Empty_Low = empty_low;
    c.GLS_Set_Full_Low = full_low;
    c.GLS_Set_Empty_High = empty_high;
    c.GLS_Set_Full_High = full_high;
    return c;
}

TEST(GlsThresholds, NinetyOhmEmpty300Full100GiveStep33Inverted)
{
    GLS_Calibration_Class s;
    Config_Class c = Measured(300, 100, 900, 700);
    c.Level_90 = false;
    const GLS_Step_Effects e = GLS_Thresholds_Compute(s, c);
    EXPECT_TRUE(c.Level_90);
    EXPECT_TRUE(c.Level_Invert);
    EXPECT_EQ(Levels(c), (std::vector<qint32>{265, 232, 199, 166, 133}));   // e = 200 div 6 = 33
    EXPECT_EQ(e.Reported, (QList<std::uint8_t>{83}));
    EXPECT_TRUE(e.Program_Started);
    // The sending program [5, 6, 7] waits 10 replies first.
    EXPECT_EQ(s.Program[1], 5);
    EXPECT_EQ(s.Program[2], 6);
    EXPECT_EQ(s.Program[3], 7);
    EXPECT_EQ(s.Cursor, 0);
    EXPECT_TRUE(s.Gauge_Visible);
    EXPECT_EQ(s.Gauge_Max, 10);
    EXPECT_FALSE(s.Start_Enabled || s.Empty_Enabled || s.Full_Enabled);
}

TEST(GlsThresholds, ANinetyOhmReadingAbove480SwitchesToTheHighResistanceReadings)
{
    struct Case { qint32 a, b, c, d; bool ninety; bool invert; std::vector<qint32> levels; };
    const Case cases[] = {
        // empty 90-ohm above 480: high readings 900 -> 300, e = 100, inverted from the full side
        {481, 100, 900, 300, false, true, {800, 700, 600, 500, 400}},
        // full 90-ohm above 480: high readings 200 -> 800, not inverted, from the empty side
        {100, 600, 200, 800, false, false, {300, 400, 500, 600, 700}},
        // exactly 480 stays on the 90-ohm readings (not inverted: 180 -> 480, e = 50)
        {180, 480, 900, 300, true, false, {230, 280, 330, 380, 430}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << "/" << k.b);
        GLS_Calibration_Class s;
        Config_Class c = Measured(k.a, k.b, k.c, k.d);
        c.Level_90 = !k.ninety;
        GLS_Thresholds_Compute(s, c);
        EXPECT_EQ(c.Level_90, k.ninety);
        EXPECT_EQ(c.Level_Invert, k.invert);
        EXPECT_EQ(Levels(c), k.levels);
    }
}

TEST(GlsThresholds, NothingComputedUntilBothTankStatesAreMeasured)
{
    GLS_Calibration_Class s;
    Config_Class c = Measured(300, 100, 900, 700);
    c.GLS_Set_Full_On = false;
    c.Level1 = 7;
    const GLS_Step_Effects e = GLS_Thresholds_Compute(s, c);
    EXPECT_TRUE(e.Reported.isEmpty());
    EXPECT_FALSE(e.Program_Started);
    EXPECT_EQ(c.Level1, 7);
    EXPECT_EQ(s.Message_Keys, QStringList{QStringLiteral("MSG_GLS_Full")});
}

TEST(GlsProgram, AJumpOfExactly50EndsNeitherWait)
{
    EXPECT_FALSE(GLS_Jumped(100, 150));
    EXPECT_FALSE(GLS_Settled(100, 150));
    EXPECT_FALSE(GLS_Jumped(150, 100));
    EXPECT_TRUE(GLS_Jumped(100, 151));
    EXPECT_TRUE(GLS_Settled(100, 149));

    // Driven: the wait for the jump runs its whole 10 replies when the reading moves exactly 50.
    GLS_Calibration_Class s;
    Config_Class c;
    c.Level_90 = true;
    s.Window_Open = true;
    GLS_Measure_Start(s, c, GLS_Target::Empty, 300);
    GLS_Calibration_Step_State(s, c, 300);   // the stored step ends, the mode flips
    ASSERT_EQ(s.Program[size_t(s.Cursor)], 1);
    for (int reply = 1; reply < 10; ++reply) {
        GLS_Calibration_Step_State(s, c, 350);
        EXPECT_EQ(s.Program[size_t(s.Cursor)], 1) << reply;
    }
    GLS_Calibration_Step_State(s, c, 350);
    ASSERT_EQ(s.Program[size_t(s.Cursor)], 2);
    EXPECT_EQ(s.Reference, 350);
    // The settling wait: exactly 50 away is not settled, so all 20 replies run.
    for (int reply = 1; reply < 20; ++reply) {
        GLS_Calibration_Step_State(s, c, 400);
        EXPECT_EQ(s.Program[size_t(s.Cursor)], 2) << reply;
    }
    GLS_Calibration_Step_State(s, c, 400);
    EXPECT_EQ(s.Program[size_t(s.Cursor)], 3);
}

// One measurement of each tank state through the replies a controller would give: the input
// switched and back (84 reported at each flip), both readings stored, then the thresholds (83),
// the sending program and the read-back.
TEST(GlsProgram, EmptyThenFullDrivenByReplies)
{
    GLS_Calibration_Class s;
    Config_Class c;
    GLS_Calibration_Clear(s, c);
    c.Level_90 = true;
    s.Window_Open = true;
    QList<std::uint8_t> reported;
    int read_backs = 0;
    const auto reply = [&](qint32 r) {
        const GLS_Step_Effects e = GLS_Calibration_Step_State(s, c, r);
        reported << e.Reported;
        read_backs += e.Read_Back ? 1 : 0;
    };

    // Empty tank: 90-ohm input reads 300, the high-resistance input 800.
    const GLS_Step_Effects start = GLS_Measure_Start(s, c, GLS_Target::Empty, 300);
    EXPECT_TRUE(start.Reported.isEmpty());
    EXPECT_TRUE(c.GLS_Set_Empty_On);
    EXPECT_EQ(c.GLS_Set_Empty_Low, 300);
    EXPECT_EQ(c.GLS_Set_Full_Low, 300);   // the full tank not measured yet takes the reading too
    EXPECT_TRUE(s.Gauge_Visible);
    EXPECT_FALSE(s.Start_Enabled || s.Empty_Enabled || s.Full_Enabled);
    reply(300);                           // stored step over: the input flips
    EXPECT_FALSE(c.Level_90);
    EXPECT_EQ(s.Message_Keys, QStringList{QStringLiteral("Error_Transmission")});
    reply(300);
    reply(300);
    reply(800);                           // the jump ends the wait at once
    EXPECT_EQ(s.Message_Keys, QStringList{QStringLiteral("MSG_Stabilization_Data")});
    reply(700);                           // 100 away: still settling
    reply(790);                           // settled: the high-resistance reading is stored
    EXPECT_EQ(c.GLS_Set_Empty_High, 790);
    EXPECT_TRUE(s.Plotting);
    reply(790);                           // back to the 90-ohm input
    EXPECT_TRUE(c.Level_90);
    reply(300);
    reply(305);                           // settled again: the program ends
    EXPECT_FALSE(s.Gauge_Visible);
    EXPECT_TRUE(s.Start_Enabled);
    EXPECT_FALSE(s.Empty_Enabled);
    EXPECT_TRUE(s.Full_Enabled);
    EXPECT_EQ(reported, (QList<std::uint8_t>{84, 84}));
    EXPECT_EQ(c.GLS_Set_Empty_Low, 300);  // the 90-ohm reading stays as first stored
    reply(100);                           // no program: replies change nothing
    EXPECT_EQ(reported.size(), 2);

    // Full tank: 90-ohm 100, high-resistance 700.
    GLS_Measure_Start(s, c, GLS_Target::Full, 100);
    EXPECT_EQ(c.GLS_Set_Full_Low, 100);
    EXPECT_EQ(c.GLS_Set_Empty_Low, 300);  // the empty tank keeps its readings
    // stored at 100; flip (84); jump to 700; settled, stored; flip back (84); jump to 100; settled
    for (qint32 r : {100, 700, 700, 700, 100, 100})
        reply(r);
    EXPECT_EQ(c.GLS_Set_Full_High, 700);
    // Both measured: thresholds from the 90-ohm readings, 83 reported, the sending program.
    EXPECT_EQ(Levels(c), (std::vector<qint32>{265, 232, 199, 166, 133}));
    EXPECT_TRUE(c.Level_Invert);
    EXPECT_EQ(reported, (QList<std::uint8_t>{84, 84, 84, 84, 83}));
    EXPECT_EQ(s.Message_Keys, QStringList{QStringLiteral("Error_Transmission")});
    EXPECT_TRUE(s.Gauge_Visible);
    for (int i = 0; i < 10; ++i)
        reply(100);
    EXPECT_EQ(s.Message_Keys, QStringList{QStringLiteral("Error_Save_Data")});
    EXPECT_EQ(read_backs, 0);
    for (int i = 0; i < 10; ++i)
        reply(100);
    EXPECT_EQ(read_backs, 1);
    EXPECT_EQ(s.Message_Keys, QStringList{QStringLiteral("Error_Receiv_Data_On")});
    for (int i = 0; i < 10; ++i)
        reply(100);
    EXPECT_EQ(s.Message_Keys, QStringList{QStringLiteral("MSG_GLS_Finish")});
    EXPECT_FALSE(s.Gauge_Visible);
    EXPECT_TRUE(s.Start_Enabled);
    EXPECT_FALSE(s.Empty_Enabled || s.Full_Enabled);
    EXPECT_EQ(read_backs, 1);
}

TEST(GlsProgram, TheJumpWaitEndsAfterTenRepliesAndTheSettlingAfterTwenty)
{
    GLS_Calibration_Class s;
    Config_Class c;
    c.Level_90 = true;
    GLS_Measure_Start(s, c, GLS_Target::Full, 500);
    GLS_Calibration_Step_State(s, c, 500);
    int replies = 0;
    while (s.Program[size_t(s.Cursor)] == 1 && replies < 100) {
        GLS_Calibration_Step_State(s, c, 500);   // never jumps
        ++replies;
    }
    EXPECT_EQ(replies, 10);
    replies = 0;
    while (s.Program[size_t(s.Cursor)] == 2 && replies < 100) {
        GLS_Calibration_Step_State(s, c, replies % 2 ? 900 : 100);   // never settles
        ++replies;
    }
    EXPECT_EQ(replies, 20);
}

TEST(GlsProgram, TextsByTheMeasuredStates)
{
    struct Case { bool empty, full; QStringList message; const char *empty_hint, *full_hint; };
    const Case cases[] = {
        {false, false, {"MSG_GLS_Status"}, "Button_GLS_Empty_1_Hint", "Button_GLS_Full_1_Hint"},
        {true, false, {"MSG_GLS_Full"}, "Button_GLS_Empty_2_Hint", "Button_GLS_Full_1_Hint"},
        {false, true, {"MSG_GLS_Empty"}, "Button_GLS_Empty_1_Hint", "Button_GLS_Full_2_Hint"},
        {true, true, {"MSG_GLS_Finish", "MSG_GLS_Start"}, "Button_GLS_Empty_2_Hint", "Button_GLS_Full_2_Hint"},
    };
    for (const Case &k : cases) {
        GLS_Calibration_Class s;
        Config_Class c;
        c.GLS_Set_Empty_On = k.empty;
        c.GLS_Set_Full_On = k.full;
        GLS_Texts_State(s, c);
        EXPECT_EQ(s.Message_Keys, k.message);
        EXPECT_EQ(s.Empty_Hint_Key, QLatin1String(k.empty_hint));
        EXPECT_EQ(s.Full_Hint_Key, QLatin1String(k.full_hint));
    }
}

TEST(GlsProgram, ResetClearsBothTankStatesAndWidensOnlyTheInputInUse)
{
    GLS_Calibration_Class s;
    Config_Class c = Measured(300, 100, 900, 700);
    c.Level_90 = false;
    GLS_Calibration_Reset_State(s, c, 612);
    EXPECT_FALSE(c.GLS_Set_Empty_On || c.GLS_Set_Full_On);
    EXPECT_EQ(c.GLS_Set_Empty_Low, 1024);
    EXPECT_EQ(c.GLS_Set_Full_High, -1);
    EXPECT_TRUE(s.Plotting && s.Empty_Enabled && s.Full_Enabled);
    EXPECT_FALSE(s.Low.Is_Set());
    EXPECT_EQ(s.High.Min, 612);
    EXPECT_EQ(s.High.Max, 612);
    GLS_Ranges_Update(s, c, 640);
    EXPECT_EQ(s.High.Max, 640);
    // Readings beyond the 10 bits are not ranges.
    GLS_Ranges_Update(s, c, 5000);
    EXPECT_EQ(s.High.Max, 640);
}

TEST(GlsLamps, RulesOfTheFiveThresholds)
{
    const std::array<qint32, 5> p = {100, 200, 300, 400, 500};
    struct Case { bool disabled, inverted; qint32 r; bool red; std::array<bool, 5> green; };
    const Case cases[] = {
        {true, true, 250, false, {true, false, false, false, false}},
        {true, false, 250, false, {false, false, false, false, true}},
        {false, false, 250, false, {true, true, false, false, false}},
        {false, false, 300, false, {true, true, true, false, false}},   // at a threshold: lit
        {false, false, 50, true, {false, false, false, false, false}},  // below all: red
        {false, false, 600, false, {true, true, true, true, true}},
        {false, true, 250, false, {false, false, true, true, true}},
        {false, true, 300, false, {false, false, false, true, true}},   // at a threshold: dark
        {false, true, 600, true, {false, false, false, false, false}},  // above all: red
        {false, true, 500, false, {false, false, false, false, false}}, // not above all: no red
        {false, true, 50, false, {true, true, true, true, true}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.disabled << k.inverted << " r " << k.r);
        const GLS_Lamp_States l = GLS_Lamps_Of(k.disabled, k.inverted, k.r, p);
        EXPECT_EQ(l.Red, k.red);
        EXPECT_EQ(l.Green, k.green);
    }
}

TEST(GlsSoftware, FullCylinderConversionAndItsDisplay)
{
    EXPECT_EQ(GLS_Etalon_Of_Hours(100), 54);     // 1.00 h
    EXPECT_EQ(GLS_Etalon_Of_Hours(1000), 537);   // 10.00 h
    EXPECT_EQ(GLS_Etalon_Of_Hours(12000), 6438); // 120.00 h
    EXPECT_EQ(GLS_Etalon_Of_Hours(0), 0);
    EXPECT_EQ(GLS_Etalon_Hours(54), 100);        // shown back: 54 x 1.864135, fraction dropped
    EXPECT_EQ(GLS_Etalon_Hours(537), 1001);
    for (int v : {100, 1000, 12000})
        EXPECT_GE(GLS_Etalon_Hours(GLS_Etalon_Of_Hours(v)), v);
    EXPECT_EQ(GLS_Software_Threshold_Texts(12000),
              (QStringList{"10.00", "8.00", "6.00", "4.00", "2.00"}));
    EXPECT_EQ(GLS_Software_Max_Text(12000), QStringLiteral("12.00"));
    EXPECT_EQ(GLS_Software_Hours_Text(3600000000ULL), QStringLiteral("1.00000"));
    EXPECT_EQ(GLS_Software_Hours_Text(36000), QStringLiteral("0.00001"));
}

TEST(GlsMarker, LineAtTheReadingClippedToTheScale)
{
    EXPECT_EQ(GLS_Marker_Y(96, 0, 1023), 0);
    EXPECT_EQ(GLS_Marker_Y(96, 1023, 1023), 96);
    EXPECT_EQ(GLS_Marker_Y(96, 512, 1023), 48);
    EXPECT_EQ(GLS_Marker_Y(96, 5000, 1023), 96);
    EXPECT_EQ(GLS_Marker_Y(96, -3, 1023), 0);
    EXPECT_EQ(GLS_Marker_Y(96, 10, 0), -1);   // no scale: no line
}

} // namespace
