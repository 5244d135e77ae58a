// The dashboard: its learning conditions, the dial's geometry and angles, the drawing with map
// values out of range, the resize steps, the readout of the pointer, opening by the calibration
// button, closing through the design size with the place kept in the settings file, and its
// picture on an X server.

#include "core/globals.h"
#include "support/mock_calibration_pages.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/dic_map_model.h"
#include "mainwindow/form_dic_map.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/layout.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/settings_file_scope.h"
#include "support/still_picture.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"
#include "link/calibration_data.h"
#include "link/diagnostics_data.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

namespace {

// ---- Conditions ---------------------------------------------------------------------------------

DIC_Map_Condition_Input Idle_Input()
{
    // The starting point for the condition table and for the drawing tests. It meets the four
    // idle-run conditions: 800 is below 1200 rpm, pressure 30 lies between 20 and the limit 40,
    // 600 tenths are 60 degrees against the 40 required, and 2500 thousandths are 2.5 ms against
    // 3.5 ms. Changing a value here moves the baseline of several tests.
    DIC_Map_Condition_Input in;
    in.RPM = 800;
    in.Press_Coll = 30;
    in.Temp_Vap = 600;
    in.Petrol_Avg = 2500;
    in.SaveMap_TempVap = 40;
    in.SaveMap_RPM_From = 1500;
    in.SaveMap_RPM_To = 4000;
    in.OBD_Idle_Run = 35; // 3.5 ms
    in.Vacuum_Limit = 40;
    return in;
}

// One row of the limit table: a change applied to a fresh idle input, the cell to look at, and
// whether that cell must then hold for idle run (IR) and for power (PW). The other cells of the
// result are not compared, so a row may leave them in whatever state the change gives.
struct Condition_Case
{
    const char *What;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    // Capturing a local variable in a row would no longer compile.
    void (*Change)(DIC_Map_Condition_Input &);
    int Cell;
    bool IR, PW;
};

TEST(DIC_Map_Conditions, CellsAtTheirLimits)
{
    // The rows sit on both sides of each limit. Idle run needs a speed below 1200, a pressure from
    // 20 to just under V, and a petrol time below the limit. Power needs a speed from From to To,
    // a pressure from V to 90 inclusive, and a petrol time at or above the limit. The temperature
    // cell is shared: 400 tenths meet the 40 degree threshold for both modes, 399 for neither.
    const Condition_Case cases[] = {
        {"rpm 1199: idle run only", [](DIC_Map_Condition_Input &in) { in.RPM = 1199; }, DIC_Cell_Speed, true, false},
        {"rpm 1200 below the power range", [](DIC_Map_Condition_Input &in) { in.RPM = 1200; }, DIC_Cell_Speed, false,
         false},
        {"rpm 1200 inside the power range",
         [](DIC_Map_Condition_Input &in) { in.RPM = 1200, in.SaveMap_RPM_From = 1200; }, DIC_Cell_Speed, false, true},
        {"rpm above the power range", [](DIC_Map_Condition_Input &in) { in.RPM = 4001; }, DIC_Cell_Speed, false, false},
        {"pressure exactly V: power only", [](DIC_Map_Condition_Input &in) { in.Press_Coll = 40; }, DIC_Cell_Vacuum,
         false, true},
        {"pressure 19: neither", [](DIC_Map_Condition_Input &in) { in.Press_Coll = 19; }, DIC_Cell_Vacuum, false, false},
        {"pressure 20: idle run", [](DIC_Map_Condition_Input &in) { in.Press_Coll = 20; }, DIC_Cell_Vacuum, true, false},
        {"pressure 39: idle run", [](DIC_Map_Condition_Input &in) { in.Press_Coll = 39; }, DIC_Cell_Vacuum, true, false},
        {"pressure 90: power", [](DIC_Map_Condition_Input &in) { in.Press_Coll = 90; }, DIC_Cell_Vacuum, false, true},
        {"pressure 91: neither", [](DIC_Map_Condition_Input &in) { in.Press_Coll = 91; }, DIC_Cell_Vacuum, false, false},
        {"other V: pressure 50 is below it",
         [](DIC_Map_Condition_Input &in) { in.Press_Coll = 50, in.Vacuum_Limit = 55; }, DIC_Cell_Vacuum, true, false},
        {"petrol time below the idle-run limit", [](DIC_Map_Condition_Input &in) { in.Petrol_Avg = 3499; },
         DIC_Cell_Petrol, true, false},
        {"petrol time at the idle-run limit", [](DIC_Map_Condition_Input &in) { in.Petrol_Avg = 3500; },
         DIC_Cell_Petrol, false, true},
        {"vaporizer one tenth too cold", [](DIC_Map_Condition_Input &in) { in.Temp_Vap = 399; }, DIC_Cell_Temp, false,
         false},
        {"vaporizer warm enough", [](DIC_Map_Condition_Input &in) { in.Temp_Vap = 400; }, DIC_Cell_Temp, true, true},
    };
    for (const Condition_Case &c : cases) {
        // A fresh input for each row keeps one row's change from leaking into the next.
        DIC_Map_Condition_Input in = Idle_Input();
        c.Change(in);
        const DIC_Map_Conditions_Class r = DIC_Map_Conditions(in);
        EXPECT_EQ(r.IR[c.Cell], c.IR) << c.What;
        EXPECT_EQ(r.PW[c.Cell], c.PW) << c.What;
    }
    // The unchanged input meets idle run as a whole, while power fails because just its
    // temperature condition holds: 800 rpm is below 1500, pressure 30 is below 40, and 2.5 ms is
    // below 3.5 ms.
    EXPECT_TRUE(DIC_Map_Conditions(Idle_Input()).IR_All());
    EXPECT_FALSE(DIC_Map_Conditions(Idle_Input()).PW_All());
}

TEST(DIC_Map_Conditions, VacuumLimitFollowsTheFirmware)
{
    // The configured value 55 differs from the fixed 40 on purpose, so the result shows which of
    // the two sources was used. Both globals are put back at the end because this test has no
    // fixture to do it.
    Config_Object.OBD_Vacuum = 55;
    Config_Object.Program_Name.clear();
    FW_Ident = FW_Ident_Class{};
    EXPECT_EQ(DIC_Map_Vacuum_Limit(), 40); // no controller: the fixed limit
    FW_Ident.FW_Version_Number = 585;      // level 80 of the big family, past the date gate
    EXPECT_EQ(DIC_Map_Vacuum_Limit(), 55);
    FW_Ident = FW_Ident_Class{};
    Config_Object.OBD_Vacuum = 0;
}

// ---- Geometry and angles ------------------------------------------------------------------------

TEST(DIC_Map_Geometry, DesignNumbers)
{
    // The numbers depend on each other. The outermost dot reaches r3 + h + Dot_Limit + Dot_Radius
    // = 167 + 9 + 15 + 7 = 198, just inside R = 199, and the centre x of 262 is half the design
    // width of 525, rounded down. Enlarging one ring or the dot limit alone can push dots past the
    // dial.
    const DIC_Map_Geometry_Class g = DIC_Map_Geometry_Of();
    EXPECT_EQ(g.R, 199);
    EXPECT_EQ(g.cx, 262);
    EXPECT_EQ(g.cy, 205);
    EXPECT_EQ(g.r1, 71);
    EXPECT_EQ(g.r2, 139);
    EXPECT_EQ(g.r3, 167);
    EXPECT_EQ(g.h, 9);
    EXPECT_EQ(g.Dot_Limit, 15);
    EXPECT_EQ(g.Dot_Radius, 7);
}

TEST(DIC_Map_Geometry, AngleMapping)
{
    // Angles are in degrees, with 0 pointing straight down and 90 to the right, so a point is cx +
    // r * sin, cy + r * cos. The scale spans 240 degrees downwards from 300: a fraction f gives
    // 300 - 240 * f, and 0.125 gives 270, straight left. For radius 100 at 300 degrees the offsets
    // are -86 and +50 after rounding towards zero.
    const DIC_Map_Geometry_Class g = DIC_Map_Geometry_Of();
    // 0 at the lower left, the middle at the top, full scale at the lower right.
    EXPECT_DOUBLE_EQ(DIC_Map_Angle(0), 300);
    EXPECT_DOUBLE_EQ(DIC_Map_Angle(0.5), 180);
    EXPECT_DOUBLE_EQ(DIC_Map_Angle(1), 60);
    // The 32 columns share the 240 degrees, which is 7.5 each, so column position 1 lies at 300 -
    // 7.5.
    EXPECT_DOUBLE_EQ(DIC_Map_Column_Angle(1), 292.5); // columns of 7.5 degrees
    // The speed scale ends at 8000 rpm, so 4000 is the fraction 0.5 and points to the top.
    EXPECT_DOUBLE_EQ(DIC_Map_RPM_Angle(4000), 180);
    EXPECT_EQ(DIC_Map_Point(g, 100, DIC_Map_Angle(0)), QPoint(262 - 86, 205 + 50));
    EXPECT_EQ(DIC_Map_Point(g, 100, DIC_Map_Angle(0.5)), QPoint(262, 205 - 100));
    EXPECT_EQ(DIC_Map_Point(g, 100, DIC_Map_RPM_Angle(8000)), QPoint(262 + 86, 205 + 50));
    EXPECT_EQ(DIC_Map_Point(g, 100, DIC_Map_Angle(0.125)), QPoint(262 - 100, 205)); // a quarter turn left of the top
    EXPECT_EQ(DIC_Map_Point(g, 100, DIC_Map_Angle(0.375)), QPoint(262 - 50, 205 - 86));
}

TEST(DIC_Map_Geometry, PointerFindsEveryColumnOfTheRing)
{
    const DIC_Map_Geometry_Class g = DIC_Map_Geometry_Of();
    // Column n covers the positions n - 1 to n, so n - 0.5 aims at its middle. Aiming at a border
    // instead would let the rounding to whole pixels tip the point into the neighbouring column.
    for (int column = 1; column <= DIC_Map_Columns; ++column) {
        const QPoint at = DIC_Map_Point(g, g.r3, DIC_Map_Column_Angle(column - 0.5));
        EXPECT_EQ(DIC_Map_Hover_Column(g, at.x(), at.y()), column) << "column " << column;
    }
    EXPECT_EQ(DIC_Map_Hover_Column(g, g.cx, 40), 0); // the centre column reads nothing
}

TEST(DIC_Map_Geometry, CollectorPressureStaysOnTheScale)
{
    // raw div 16, kept within the 32 columns: the raw range goes up to 1023 (column 63).
    const struct { std::int32_t Raw; int Column; } cases[] = {
        {0, 0}, {15, 0}, {16, 1}, {500, 31}, {511, 31}, {512, 31}, {1023, 31}, {-1, 0}, {-5000, 0}, {INT_MAX, 31}};
    // The result is a zero-based index from 0 to 31. For example 500 / 16 gives 31, while 1023 /
    // 16 gives 63 and is cut to 31. Negative readings end at 0, so the result can be used as a
    // dial position without a further range check.
    for (const auto &c : cases)
        EXPECT_EQ(DIC_Map_Column_Of_Raw(c.Raw), c.Column) << "raw " << c.Raw;
}

TEST(DIC_Map_Geometry, ArrowsAndBarsStayOnTheirScales)
{
    // The arguments are value, pixels per unit, top and bottom of the scale, and the window ratio.
    // The value is turned into pixels and held on the scale, then 9 is taken off: 100 * 0.805 is
    // 80 whole pixels, so 181 - 80 - 9 = 92. The limits therefore show up as 20 - 9 = 11 and 384 -
    // 9 = 375. The ratio multiplies the finished position, so 172 becomes 206 at 1.2.
    EXPECT_EQ(DIC_Map_Arrow_Top(0, 0.805, 20, 181, 1.0), 172);        // zero at the bottom
    EXPECT_EQ(DIC_Map_Arrow_Top(100, 0.805, 20, 181, 1.0), 181 - 80 - 9);
    EXPECT_EQ(DIC_Map_Arrow_Top(1e9, 0.805, 20, 181, 1.0), 11);       // past full scale: the top
    EXPECT_EQ(DIC_Map_Arrow_Top(-1e9, 0.00604, 233, 384, 1.0), 375);  // below zero: the bottom
    EXPECT_EQ(DIC_Map_Arrow_Top(0, 0.805, 20, 181, 1.2), int(1.2 * 172));
    EXPECT_EQ(DIC_Map_Temp_Bar_Y(40), 181 - 53);
    EXPECT_EQ(DIC_Map_Temp_Bar_Y(INT_MAX), 20);
    EXPECT_EQ(DIC_Map_Temp_Bar_Y(-50), 183);
    // The petrol threshold is in tenths of a millisecond. 35 is 3500 thousandths, and 3500 *
    // 0.00604 gives 21 pixels, so the bar uses the same scale as the petrol arrow above.
    EXPECT_EQ(DIC_Map_Petrol_Bar_Y(35), 384 - 21);
    EXPECT_EQ(DIC_Map_Petrol_Bar_Y(INT_MIN), 384);
    EXPECT_EQ(DIC_Map_Petrol_Bar_Y(INT_MAX), 233);
}

// ---- Drawing ------------------------------------------------------------------------------------

DIC_Map_Draw_Input Draw_Input()
{
    // Raw pressure 160 is column 10, between the V mark at 8 and the 95 mark at 19. No cell has a
    // value and none is learned, so a test sets just the cells it is about.
    DIC_Map_Draw_Input in;
    in.Conditions = Idle_Input();
    in.Press_Coll_Raw = 160;
    in.First_Column = 3;
    in.Column_25 = 5, in.Column_V = 8, in.Column_95 = 19;
    return in;
}

TEST(DIC_Map_Draw, SegmentColours)
{
    using namespace DIC_Map_Colors;
    // The second argument is a zero-based segment while the cells count from 1: segment 4 shows
    // Gas[5], segment 5 shows Gas[6], and segment 19 shows Gas[20]. The third argument is the
    // number of learned columns, where 1 still blinks and 4 is steady. The last is the colour of
    // the current blink phase.
    DIC_Map_Draw_Input in = Draw_Input();
    in.Cells.Gas[5] = 300;
    in.Gas_Learned[5] = true;
    in.Cells.Gas[6] = 300;
    in.Cells.Gas[20] = 300;
    const QRgb blink = Learned_Segment;
    EXPECT_EQ(DIC_Map_Segment_Color(in, 0, 1, blink), blink);                 // column 1 empty blinks
    EXPECT_EQ(DIC_Map_Segment_Color(in, 0, 1, Window_Frame), Window_Frame);
    EXPECT_EQ(DIC_Map_Segment_Color(in, 2, 1, blink), blink);                 // empty, valid, few learned
    EXPECT_EQ(DIC_Map_Segment_Color(in, 1, 1, blink), Window_Frame);          // empty, before the first column
    EXPECT_EQ(DIC_Map_Segment_Color(in, 13, 1, blink), Window_Frame);         // empty, past column 13
    EXPECT_EQ(DIC_Map_Segment_Color(in, 2, 4, blink), Window_Frame);          // empty, enough learned
    EXPECT_EQ(DIC_Map_Segment_Color(in, 4, 1, blink), Learned_Segment);       // learned
    // A cell with a value that is not learned does not take the blink colour itself. It shows its
    // own colour in the bright phase and the frame colour in the dark one, so it stays
    // distinguishable from a learned cell.
    EXPECT_EQ(DIC_Map_Segment_Color(in, 5, 1, blink), Segment);               // value, not learned, blinking
    EXPECT_EQ(DIC_Map_Segment_Color(in, 5, 1, Window_Frame), Window_Frame);   // ... in the dark phase
    EXPECT_EQ(DIC_Map_Segment_Color(in, 19, 1, Window_Frame), Segment);       // past column 13
    EXPECT_EQ(DIC_Map_Segment_Color(in, 5, 4, Black), Segment);               // steady: yellow
}

TEST(DIC_Map_Draw, DotOffsetIsLimited)
{
    // The arguments are the petrol value, the gas value and the limit. A larger gas value moves
    // the dot outwards, a smaller one inwards, and a zero on either side means there is nothing to
    // compare, so the dot stays on its ring.
    EXPECT_EQ(DIC_Map_Dot_Offset(100, 200, 15), 6);
    EXPECT_EQ(DIC_Map_Dot_Offset(200, 100, 15), -6);
    EXPECT_EQ(DIC_Map_Dot_Offset(100, 0, 15), 0);
    EXPECT_EQ(DIC_Map_Dot_Offset(0, 100, 15), 0);
    EXPECT_EQ(DIC_Map_Dot_Offset(1, INT_MAX, 15), 15);
    // The difference of these two values does not fit in a 32-bit integer, so this line fails if
    // the calculation wraps round and changes its sign before the limit is applied.
    EXPECT_EQ(DIC_Map_Dot_Offset(INT_MAX, INT_MIN, 15), -15);
}

TEST(DIC_Map_Draw, BlinksWhileFewColumnsAreLearned)
{
    DIC_Map_Draw_Input in = Draw_Input();
    bool phase = false;
    // The drawing flips the phase it is given, so two consecutive calls show the two blink states
    // and bring the flag back to its starting value. The caller must keep the flag between calls,
    // or the picture would never change.
    const QImage first = DIC_Map_Draw(in, phase);
    EXPECT_TRUE(phase);
    const QImage second = DIC_Map_Draw(in, phase);
    EXPECT_FALSE(phase);
    EXPECT_NE(first, second);
    // Column 1 has a value and four columns are learned: steady.
    for (int c = 1; c <= 4; ++c)
        in.Cells.Gas[c] = 250, in.Gas_Learned[c] = true;
    // Once the map is steady the phase must stay as it was, which is why the two drawings compared
    // next are identical.
    DIC_Map_Draw(in, phase);
    EXPECT_FALSE(phase);
    EXPECT_EQ(DIC_Map_Draw(in, phase), DIC_Map_Draw(in, phase));
}

TEST(DIC_Map_Draw, ValuesOutOfRangeDrawWithinTheDashboard)
{
    const DIC_Map_Geometry_Class g = DIC_Map_Geometry_Of();
    DIC_Map_Draw_Input in = Draw_Input();
    // Extreme and small values of both signs. Gas uses the entry after the one petrol uses, so the
    // two values of a column differ and the dot offset is exercised with very unequal pairs.
    const std::int32_t wild[] = {INT_MAX, INT_MIN, -1, 1, 100000, -100000};
    for (int column = 1; column <= DIC_Map_Columns; ++column) {
        in.Cells.Petrol[column] = wild[column % 6];
        in.Cells.Gas[column] = wild[(column + 1) % 6];
        in.Gas_Learned[column] = column % 3 == 0;
        in.Petrol_Learned[column] = column % 2 == 0;
    }
    in.First_Column = INT_MIN;
    in.Column_25 = -40, in.Column_V = 1000, in.Column_95 = INT_MAX;
    in.Conditions.RPM = 1000000;
    in.Conditions.SaveMap_RPM_From = -5000, in.Conditions.SaveMap_RPM_To = INT_MAX;
    in.Conditions.SaveMap_TempVap = INT_MIN, in.Conditions.OBD_Idle_Run = INT_MAX;
    in.Press_Coll_Raw = 1023;
    // Both signs of the speed are drawn, so the speed needle is pushed against each end of its
    // scale.
    for (const std::int32_t rpm : {1000000, -1000000}) {
        in.Conditions.RPM = rpm;
        bool phase = false;
        const QImage image = DIC_Map_Draw(in, phase);
        ASSERT_EQ(image.size(), QSize(DIC_Map_Design_Width, DIC_Map_Design_Height));
        // Every drawn pixel lies on the dial (ring, dots) or on one of the two threshold bars.
        const double outer = g.r3 + g.h + g.Dot_Limit + g.Dot_Radius + 2;
        int stray = 0, drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) == 0)
                    continue;
                ++drawn;
                // The allowed circle has a radius of 167 + 9 + 15 + 7 + 2 = 200, the last 2
                // leaving room for rounding. The bars are the narrow strips at the right and left
                // edges, whose heights match the limits of DIC_Map_Temp_Bar_Y and
                // DIC_Map_Petrol_Bar_Y.
                const bool on_dial = std::hypot(x - g.cx, y - g.cy) <= outer;
                const bool on_bar = (x >= 500 && x <= 510 && y >= 20 && y <= 183)
                                    || (x >= 18 && x <= 28 && y >= 233 && y <= 384);
                stray += on_dial || on_bar ? 0 : 1;
            }
        // An empty picture would also have no stray pixels, so a minimum of drawn pixels is
        // required as well.
        EXPECT_GT(drawn, 1000);
        EXPECT_EQ(stray, 0) << "rpm " << rpm;
        // The needles point at the ends of their scales: the vacuum needle's tip at column 31.5.
        const QPoint tip = DIC_Map_Point(g, g.r2 + 2, DIC_Map_Column_Angle(31.5));
        // Raw 1023 is held at column index 31, and the needle points to the middle of that column,
        // hence 31.5.
        EXPECT_EQ(image.pixel(tip), DIC_Map_Colors::Vacuum_Needle);
    }
}

TEST(DIC_Map_Draw, ReadoutKindOfTheDrawnColour)
{
    using namespace DIC_Map_Colors;
    // The readout recognises what lies under the pointer by its drawn colour alone. A new item on
    // the dial must not reuse one of these colours, or pointing at it would show the wrong
    // quantity.
    EXPECT_EQ(DIC_Map_Readout_Kind_Of(Dot), DIC_Readout_Petrol_Cell);
    EXPECT_EQ(DIC_Map_Readout_Kind_Of(Dot_Learned), DIC_Readout_Petrol_Cell);
    EXPECT_EQ(DIC_Map_Readout_Kind_Of(Segment), DIC_Readout_Gas_Cell);
    EXPECT_EQ(DIC_Map_Readout_Kind_Of(Learned_Segment), DIC_Readout_Gas_Cell);
    EXPECT_EQ(DIC_Map_Readout_Kind_Of(Vacuum_Needle), DIC_Readout_Press_Coll);
    EXPECT_EQ(DIC_Map_Readout_Kind_Of(Olive), DIC_Readout_None);
    EXPECT_EQ(DIC_Map_Readout_Kind_Of(0x00000000), DIC_Readout_None); // transparent
}

// ---- Resizing -------------------------------------------------------------------------------------

TEST(DIC_Map_Resize, PercentSteps)
{
    // The step follows the width: 630 * 100 / 525 is 120. It is then lowered until the height fits
    // the work area: twice 425 is 850 and too high for 600, 142 % would be 603, and 141 % is 599.
    // A last size of zero cannot be divided by, so it gives 100.
    const struct { int Width, Last_Width, Last_Height, Work_Height, Percent; } cases[] = {
        {630, 525, 425, 1000, 120},   // a fifth wider: a fifth larger
        {525, 525, 425, 1000, 100},   // unchanged
        {420, 525, 425, 1000, 80},    // smaller
        {1050, 525, 425, 600, 141},   // twice as wide does not fit: the largest step that does
        {525, 525, 425, 0, 1},        // no work area: the loop stops at 1 %
        {525, 525, 425, -20, 1},
        {600, 0, 0, 500, 100},        // no last size: unchanged
    };
    for (const auto &c : cases)
        EXPECT_EQ(DIC_Map_Fit_Percent(c.Width, c.Last_Width, c.Last_Height, c.Work_Height), c.Percent)
            << c.Width << " after " << c.Last_Width << " x " << c.Last_Height << " in " << c.Work_Height;
}

// ---- The window -----------------------------------------------------------------------------------

class Dashboard_Test : public ::testing::Test
{
protected:
    // The globals and fakes are reset before the main window is opened, since opening may read
    // them. The settings file scope is set up first too, so that reads and writes go to a file in
    // the temporary directory. The dashboard comes last and is published through Form_DIC_MAP, the
    // pointer cleared again before the dashboard is destroyed.
    void SetUp() override
    {
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Live = Live_Values_Record{};
        FW_Ident = FW_Ident_Class{};
        Scale_Percent = 100;
        PSW.PSW_Unlocked = true;
        ASSERT_TRUE(dir.isValid());
        scope = std::make_unique<Settings_File_Scope>(dir.filePath(QStringLiteral("ORVIX 5.ini")));
        // Without this the button would ignore setChecked, and Click_Button could not press it.
        dic_button.setCheckable(true);
        ON_CALL(pages, Dashboard_Button).WillByDefault(::testing::Return(&dic_button));
        main = Main_Window_Open();
        DIC_Map_State = DIC_Map_State_Class{};
        dashboard = std::make_unique<TForm_DIC_MAP>();
        Form_DIC_MAP = dashboard.get();
        Config_Object.SaveMap_TempVap = 40;
        Config_Object.SaveMap_RPM_From = 1500;
        Config_Object.SaveMap_RPM_To = 4000;
        Config_Object.OBD_Idle_Run = 35;
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed, so that nothing run during the rest of the
        // teardown can reach a deleted dashboard through the global pointer.
        Form_DIC_MAP = nullptr;
        dashboard.reset();
        Main_Window_Close(main);
        scope.reset();
        DIC_Map_State = DIC_Map_State_Class{};
        Live = Live_Values_Record{};
        Config_Object = Config_Class{};
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Window_Fakes_Reset();
    }

    // The calibration button pressed or released by the technician.
    void Click_Button(bool down)
    {
        // Setting the state from code does not emit clicked, so the click handler is called by
        // hand. The order matters: the button must already have its new state when the handler
        // runs, as it would after a real click.
        dic_button.setChecked(down);
        DIC_Map_Button_Click();
    }
    // Runs the resize timer's tick as the timer would.
    void Resize_Tick()
    {
        // The assertion proves that the code under test has started the timer, and the direct call
        // then avoids waiting for it. A failed assertion leaves just this helper, so the calling
        // test goes on without its tick.
        ASSERT_TRUE(dashboard->Timer_DIC_Resize->isActive());
        dashboard->Timer_DIC_ResizeTimer();
    }
    // The live counterpart of Idle_Input. Temperatures are in tenths of a degree, pressures in
    // hundredths of a bar and the petrol and gas averages in thousandths of a millisecond.
    // Live_Temp[1] is the vaporizer reading that the tests later find in the readout as 60.0.
    void Idle_Live()
    {
        Live.Live_RPM = 800;
        Live.Live_Press_Coll = 30;
        Live.Live_Press_Coll_Raw = 160;
        Live.Live_Temp[1] = 600;
        Live.Live_Temp[2] = 250;
        Live.Live_Press_Diff = 120;
        Live.Live_Petrol_Avg = 2500;
        Live.Live_Gas_Avg = 3100;
    }

    // Members are destroyed in reverse order, so the directory outlives the scope that points into
    // it, and the mock that hands out the address of dic_button goes before the button.
    QTemporaryDir dir;
    std::unique_ptr<Settings_File_Scope> scope;
    std::unique_ptr<TForm_Orvix> main;
    std::unique_ptr<TForm_DIC_MAP> dashboard;
    // The calibration page's dashboard switch, as the calibration's pages hand it out.
    QPushButton dic_button;
    ::testing::NiceMock<Mock_Calibration_Pages> pages;
};

TEST_F(Dashboard_Test, ButtonOpensAndClosesIt)
{
    Click_Button(true);
    EXPECT_TRUE(dashboard->isVisible());
    EXPECT_TRUE(DIC_Map_State.Dashboard_Open);
    EXPECT_EQ(dashboard->size(), QSize(525, 425));
    EXPECT_FALSE(DIC_Map_State.Drawing.isNull()); // drawn on showing
    EXPECT_EQ(dashboard->windowTitle(), QStringLiteral("Dashboard"));
    EXPECT_EQ(dashboard->Label_DIC_IR->text(), QStringLiteral("Idle run mode"));
    EXPECT_EQ(dashboard->PW.Cells[DIC_Cell_Temp]->text(), QStringLiteral("T.Vaporizer"));
    // Opening starts the resize timer, and closing is refused while it is active, so the tick has
    // to run before the button can close the window.
    Resize_Tick();
    Click_Button(false);
    EXPECT_FALSE(dashboard->isVisible());
    EXPECT_FALSE(DIC_Map_State.Dashboard_Open);
    EXPECT_FALSE(Settings.Dashboard_On);
    // The settings file says so.
    EXPECT_EQ(PRM_Read_Key_Of_File(Settings_File, QStringLiteral("Dashboard_On")), QStringLiteral("False"));
}

TEST_F(Dashboard_Test, DeferredOpeningFollowsTheSetting)
{
    Settings.Dashboard_On = true;
    // Opening from the setting also has to press the calibration button. Otherwise the button
    // would show released beside an open window and the next click would open instead of close.
    DIC_Map_Open_As_Set();
    EXPECT_TRUE(dic_button.isChecked());
    EXPECT_TRUE(dashboard->isVisible());
}

TEST_F(Dashboard_Test, RedrawnOnlyWhileOpen)
{
    // While the window is closed a redraw leaves the stored picture null. Once it is open, the
    // arrows follow the live values: a differential pressure of 120 times 0.805 gives 96 pixels
    // above the zero mark at 181.
    Idle_Live();
    DIC_Map_Redraw();
    EXPECT_TRUE(DIC_Map_State.Drawing.isNull());
    Click_Button(true);
    Live.Live_RPM = 2345;
    DIC_Map_Redraw();
    EXPECT_EQ(dashboard->Label_DIC_RPM->text(), QStringLiteral("2345"));
    // The arrows sit on their scales: the differential pressure 1.20 bar.
    EXPECT_EQ(dashboard->Image_DIC_PressDiff->y(), 181 - 96 - 9);
    EXPECT_EQ(dashboard->Image_DIC_Gas->x(), 66);
}

TEST_F(Dashboard_Test, ConditionCellsAndBlocks)
{
    Click_Button(true);
    Idle_Live();
    // 1199 is the last speed that still counts as idle run, so going to 1200 below changes this
    // one condition and nothing else.
    Live.Live_RPM = 1199;
    DIC_Map_Redraw();
    // All four idle-run conditions hold: title green and opaque, cells green, the mode field blinks.
    const QColor green = QColor::fromRgb(DIC_Map_Colors::Block_On);
    EXPECT_TRUE(dashboard->Label_DIC_IR->autoFillBackground());
    EXPECT_EQ(dashboard->Label_DIC_IR->palette().color(QPalette::Window), green);
    for (QLabel *cell : dashboard->IR.Cells)
        EXPECT_EQ(cell->palette().color(QPalette::Window), green) << cell->objectName().toStdString();
    // The mode field flips with each redraw while its block is complete. The test therefore
    // remembers the state and compares after one more redraw rather than expecting a fixed colour.
    const bool mode = dashboard->Label_DIC_IR_Mode->autoFillBackground();
    DIC_Map_Redraw();
    EXPECT_NE(dashboard->Label_DIC_IR_Mode->autoFillBackground(), mode);
    // Power: only the temperature cell holds.
    EXPECT_FALSE(dashboard->Label_DIC_PW->autoFillBackground());
    // A cell that holds while its block is incomplete has its own colour, here magenta for the
    // temperature and further down blue for the vacuum. Green is kept for a complete block, and
    // silver with black text marks a condition that fails.
    EXPECT_EQ(dashboard->PW.Cells[DIC_Cell_Temp]->palette().color(QPalette::Window), QColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(dashboard->PW.Cells[DIC_Cell_Speed]->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(dashboard->PW.Cells[DIC_Cell_Speed]->palette().color(QPalette::WindowText), QColor(Qt::black));

    // 1200 rpm: the idle-run speed cell goes out (silver), so the block goes dark.
    Live.Live_RPM = 1200;
    DIC_Map_Redraw();
    EXPECT_FALSE(dashboard->Label_DIC_IR->autoFillBackground());
    EXPECT_FALSE(dashboard->Label_DIC_IR_Mode->autoFillBackground());
    EXPECT_EQ(dashboard->IR.Cells[DIC_Cell_Speed]->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(dashboard->IR.Cells[DIC_Cell_Vacuum]->palette().color(QPalette::Window), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(dashboard->IR.Cells[DIC_Cell_Vacuum]->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(Dashboard_Test, FactorLabelsFollowTheLearningSwitches)
{
    Diagnostics_Data.OBD_Status_Texts.IdleRun_Factor = QStringLiteral("1.05");
    Diagnostics_Data.OBD_Status_Texts.IdleRun_Counter = 1;
    Diagnostics_Data.OBD_Status_Texts.Power_Factor = QStringLiteral("0.97");
    Diagnostics_Data.OBD_Status_Texts.Power_Counter = 0;
    Click_Button(true);
    DIC_Map_Redraw();
    // The texts are already filled, yet the labels stay hidden because no learning switch is on:
    // visibility depends on the switches, not on the presence of a value.
    EXPECT_TRUE(dashboard->Label_DIC_IR_Factor->isHidden());
    EXPECT_TRUE(dashboard->sGauge_DIC_PW->isHidden());
    Config_Object.Auto_Corr_MAP = true;
    Config_Object.DIC_Idle_Run_ON = true;
    Config_Object.DIC_Power_ON = true;
    DIC_Map_Redraw();
    EXPECT_EQ(dashboard->Label_DIC_IR_Factor->text(), QStringLiteral("1.05%"));
    // The gauge counts down from 16 and is held at its maximum of 15: counter 1 gives 15, counter
    // 0 would give 16 and also shows 15, and counter 5 gives 11.
    EXPECT_EQ(dashboard->sGauge_DIC_IR->value(), 15);
    EXPECT_EQ(dashboard->Label_DIC_PW_Factor->text(), QStringLiteral("0.97"));
    EXPECT_EQ(dashboard->sGauge_DIC_PW->value(), 15); // 16 - 0, at most the maximum
    // This firmware flag changes the unit of the idle-run factor from percent to milliseconds. The
    // number itself is passed through as text and is not converted.
    FW_Ident.FW_DIC_Power_Flag = true;
    Diagnostics_Data.OBD_Status_Texts.IdleRun_Counter = 5;
    DIC_Map_Redraw();
    EXPECT_EQ(dashboard->Label_DIC_IR_Factor->text(), QStringLiteral("1.05 ms"));
    EXPECT_EQ(dashboard->sGauge_DIC_IR->value(), 11);
    // Without the map's own learning: the OBD switches count.
    Config_Object.Auto_Corr_MAP = false;
    Config_Object.OBD_ON = true;
    Config_Object.OBD_Corr_IR_ON = true;
    DIC_Map_Redraw();
    EXPECT_FALSE(dashboard->Label_DIC_IR_Factor->isHidden());
    EXPECT_TRUE(dashboard->Label_DIC_PW_Factor->isHidden());
}

TEST_F(Dashboard_Test, PointerReadsTheDrawnColourBack)
{
    // Cell values are in hundredths of a millisecond, so 345 reads 3.45 ms, unlike the live
    // averages, which are in thousandths.
    Calibration_Data.DIC_Map_Cells.Gas[6] = 345;     // 3.45 ms
    Calibration_Data.DIC_Map_Cells.Petrol[6] = 300;
    // Kind 1 marks the gas cell here. Just column 6 counts as learned, so its segment has the
    // learned colour while its petrol dot keeps the other one, and both must still be recognised.
    ON_CALL(Fake_Calibration().Dashboard_Map, DIC_Cell_Learned).WillByDefault([](int kind, int column) { return kind == 1 && column == 6; });
    Idle_Live();
    Click_Button(true);
    DIC_Map_Redraw();
    const DIC_Map_Geometry_Class g = DIC_Map_Geometry_Of();
    // The event is delivered synchronously, so the readout can be checked right after the call
    // without running the event loop.
    const auto move_to = [&](QWidget *target, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    };
    // The segment of column 6, inside its ring (the learned colour).
    move_to(dashboard->Image_DIC_Map, DIC_Map_Point(g, g.r3 - g.h + 3, DIC_Map_Column_Angle(5.8)));
    // The pointer was placed at position 5.8, inside column 6 but away from its middle, where the
    // dot is drawn. The dot itself lies 0.06 radians, about 3.4 of the 7.5 degrees, into the
    // column, and is moved outwards because gas 345 exceeds petrol 300.
    EXPECT_EQ(DIC_Map_State.Readout_Kind, DIC_Readout_Gas_Cell);
    EXPECT_EQ(DIC_Map_State.Hover_Column, 6);
    EXPECT_TRUE(dashboard->Label_DIC_Curr->isVisible());
    EXPECT_EQ(dashboard->Label_DIC_Curr->text(), QStringLiteral("3.45 ms"));
    EXPECT_TRUE(dashboard->Panel_DIC_MAP->rect().contains(dashboard->Label_DIC_Curr->geometry()));
    // Column 6's dot: its petrol value.
    move_to(dashboard->Image_DIC_Map,
            DIC_Map_Point(g, g.r3 + DIC_Map_Dot_Offset(300, 345, g.Dot_Limit), DIC_Map_Column_Angle(5) - 0.06 * 180 / M_PI));
    EXPECT_EQ(DIC_Map_State.Readout_Kind, DIC_Readout_Petrol_Cell);
    EXPECT_EQ(dashboard->Label_DIC_Curr->text(), QStringLiteral("3.00 ms"));
    // The vacuum needle: the collector pressure.
    move_to(dashboard->Image_DIC_Map, DIC_Map_Point(g, g.r2 - 5, DIC_Map_Column_Angle(10.5)));
    EXPECT_EQ(dashboard->Label_DIC_Curr->text(), QStringLiteral("0.30 bar"));
    // An arrow: its quantity; the readout is refreshed by the next drawing.
    move_to(dashboard->Image_DIC_TempVap, QPoint(10, 9));
    EXPECT_EQ(dashboard->Label_DIC_Curr->text(), QStringLiteral("60.0 \u00B0C"));
    Live.Live_Temp[1] = 655;
    // The kind of readout is kept in DIC_Map_State, so a redraw can renew the text while the
    // pointer rests. Without that, the label would show the old value until the next mouse move.
    DIC_Map_Redraw();
    EXPECT_EQ(dashboard->Label_DIC_Curr->text(), QStringLiteral("65.5 \u00B0C"));
    // The lime threshold bar is no dot of the map: nothing to read.
    move_to(dashboard->Image_DIC_Map, QPoint(505, 25));
    EXPECT_FALSE(dashboard->Label_DIC_Curr->isVisible());
    // Anything else hides it.
    move_to(dashboard->Image_DIC_Map, DIC_Map_Point(g, g.r2 - 5, DIC_Map_Column_Angle(10.5)));
    ASSERT_TRUE(dashboard->Label_DIC_Curr->isVisible());
    move_to(dashboard->Image_DIC_Map, QPoint(g.cx, g.cy - 60));
    EXPECT_FALSE(dashboard->Label_DIC_Curr->isVisible());
    EXPECT_EQ(DIC_Map_State.Readout_Kind, DIC_Readout_None);
}

TEST_F(Dashboard_Test, ResizedInPercentStepsAndClosedThroughTheDesignSize)
{
    Click_Button(true);
    Resize_Tick();
    // Made a fifth wider: the panel and its controls follow by 120 %, the height too.
    dashboard->resize(630, 440);
    // The tick takes the step from the width and sets the height from it: 630 is 120 % of 525, so
    // the 440 asked for becomes 425 * 1.2 = 510. Control positions are cut to whole pixels, for
    // example 66 * 1.2 = 79.2 to 79.
    Resize_Tick();
    EXPECT_EQ(dashboard->size(), QSize(630, 510));
    EXPECT_EQ(dashboard->Panel_DIC_MAP->size(), QSize(630, 510));
    EXPECT_DOUBLE_EQ(DIC_Map_State.Ratio_W, 1.2);
    EXPECT_EQ(dashboard->Image_DIC_Gas->x(), int(66 * 1.2));
    EXPECT_EQ(dashboard->Label_DIC_IR->geometry().left(), int(117 * 1.2));
    dashboard->move(150, 120);
    const QPoint place = dashboard->pos();

    // Closing: refused while it shrinks back to the design size, with the place written.
    dashboard->close();
    EXPECT_TRUE(dashboard->isVisible());
    EXPECT_EQ(dashboard->size(), QSize(525, 425));
    EXPECT_FALSE(dic_button.isChecked());
    EXPECT_TRUE(Settings.Dashboard_On); // closed by its own frame while the button was down
    // The getters below read from the loaded file, so it has to be loaded after the close has
    // written it and is released once the values are checked.
    ASSERT_TRUE(PRM_Load(Settings_File));
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("Form_DIC_MAP_Width")), 630);
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("Form_DIC_MAP_Height")), 510);
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("Form_DIC_MAP_Left")), place.x());
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("Form_DIC_MAP_Top")), place.y());
    EXPECT_EQ(PRM_Get_Boolean(QStringLiteral("Dashboard_On")), true);
    PRM_Free();
    Resize_Tick();
    EXPECT_FALSE(dashboard->isVisible());
    EXPECT_EQ(dashboard->Panel_DIC_MAP->size(), QSize(525, 425));

    // Reopened: the saved size and place.
    Click_Button(true);
    // Reopening starts from controls at the design size, and this tick brings them up to the saved
    // 630 x 510. It works from exact design positions because closing went back to them first.
    Resize_Tick();
    EXPECT_EQ(dashboard->size(), QSize(630, 510));
    EXPECT_EQ(dashboard->Panel_DIC_MAP->size(), QSize(630, 510));
    EXPECT_EQ(dashboard->pos(), place);
}

TEST_F(Dashboard_Test, NoCloseWhileTheResizeTimerRuns)
{
    Click_Button(true);
    ASSERT_TRUE(dashboard->Timer_DIC_Resize->isActive());
    // The close is refused and leaves the open state untouched, because the pending tick still has
    // to scale the controls. After the tick the window has its design size, so no shrinking step
    // is needed.
    dashboard->close();
    EXPECT_TRUE(dashboard->isVisible());
    EXPECT_TRUE(DIC_Map_State.Dashboard_Open);
    Resize_Tick();
    dashboard->close(); // design size: closes at once
    EXPECT_FALSE(dashboard->isVisible());
}

TEST_F(Dashboard_Test, EnlargedBeyondTheWorkAreaIsScaledToFit)
{
    Click_Button(true);
    Resize_Tick();
    const QRect area = Screen_Work_Area(dashboard.get());
    dashboard->resize(525 * 4, 425);
    Resize_Tick();
    // The frame's height counts against the work area as well, so it is measured here and added to
    // the client height in both checks.
    const int frame = dashboard->frameGeometry().height() - dashboard->geometry().height();
    EXPECT_LE(dashboard->height() + frame, area.height());
    // The largest step: one percent more would not fit.
    EXPECT_GT(425 * (dashboard->width() * 100 / 525 + 2) / 100 + frame, area.height());
    EXPECT_EQ(dashboard->size(), dashboard->Panel_DIC_MAP->size());
}

// A saved size no window of it can have, or a place on no screen, gives the design size and the
// place beside the indicator column, on the work area; what was saved is not kept.
TEST_F(Dashboard_Test, BadSavedPlaceOpensAtTheDesignSizeOnTheScreen)
{
    // One saved place with the expected outcome. The values are strings so that a row can also
    // hold text that is not a number. Place_Kept says that the saved position is still used
    // although the size beside it is rejected.
    struct Case
    {
        const char *Name, *Top, *Left, *Width, *Height;
        bool Place_Kept;
    };
    const Case cases[] = {
        {"100000 x 0", "120", "150", "100000", "0", true},
        {"0 x not a number", "120", "150", "0", "wide", true},
        {"far too high", "120", "150", "525", "90000", true},
        {"off every screen", "-90000", "90000", "630", "510", false},
        {"below every screen", "90000", "150", "525", "425", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Settings.Dashboard_On = true;
        // The four keys are written again for each row because closing the window at the end of
        // the previous row saves its own size and place.
        ASSERT_TRUE(PRM_Write_Key(Settings_File, QStringLiteral("Form_DIC_MAP_Top"), QLatin1String(c.Top)));
        ASSERT_TRUE(PRM_Write_Key(Settings_File, QStringLiteral("Form_DIC_MAP_Left"), QLatin1String(c.Left)));
        ASSERT_TRUE(PRM_Write_Key(Settings_File, QStringLiteral("Form_DIC_MAP_Width"), QLatin1String(c.Width)));
        ASSERT_TRUE(PRM_Write_Key(Settings_File, QStringLiteral("Form_DIC_MAP_Height"), QLatin1String(c.Height)));
        Click_Button(true);
        Resize_Tick();
        const QRect area = Screen_Work_Area(dashboard.get());
        EXPECT_TRUE(area.contains(QRect(dashboard->pos(), dashboard->size()))) << dashboard->x() << "," << dashboard->y();
        if (c.Place_Kept) {
            EXPECT_EQ(dashboard->pos(), QPoint(150, 120));
        }
        // One row saves the usable width 630, and its size may survive even though its place is
        // rejected. The other rows must end at 525 x 425, either because the size was refused or
        // because that is what was saved.
        const bool size_bad = QByteArray(c.Width) != "630";
        if (size_bad) {
            EXPECT_EQ(dashboard->size(), QSize(525, 425));
        }
        EXPECT_EQ(dashboard->size(), dashboard->Panel_DIC_MAP->size());
        Click_Button(false);
        // At the design size the window has closed at once and no timer runs. An enlarged one
        // needs this tick to finish closing before the next row opens it.
        if (dashboard->Timer_DIC_Resize->isActive())
            Resize_Tick();
        ASSERT_FALSE(dashboard->isVisible());
    }
}

TEST_F(Dashboard_Test, XvfbPicture)
{
    // The picture test runs on request: the variable names the output directory, and without it or
    // without the xcb platform the test is skipped.
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    // A map half learned, the engine at idle with every idle-run condition met.
    for (int c = 1; c <= 14; ++c) {
        Calibration_Data.DIC_Map_Cells.Gas[c] = 250 + 12 * c;
        Calibration_Data.DIC_Map_Cells.Petrol[c] = c % 4 == 0 ? 0 : 240 + 11 * c;
    }
    ON_CALL(Fake_Calibration().Dashboard_Map, DIC_Cell_Learned).WillByDefault([](int kind, int column) { return column >= 2 && column <= 9 && kind >= 0; });
    ON_CALL(Fake_Calibration().Dashboard_Map, DIC_First_Column).WillByDefault([] { return 3; });
    Config_Object.Auto_Corr_MAP = Config_Object.DIC_Idle_Run_ON = Config_Object.DIC_Power_ON = true;
    Config_Object.Pressure_1_Bar = 1316; // the factory MAP sensor: the learning ranges on the vacuum scale
    Diagnostics_Data.OBD_Status_Texts.IdleRun_Factor = QStringLiteral("1.04");
    Diagnostics_Data.OBD_Status_Texts.Power_Factor = QStringLiteral("0.98");
    Diagnostics_Data.OBD_Status_Texts.IdleRun_Counter = 4;
    Diagnostics_Data.OBD_Status_Texts.Power_Counter = 9;
    Idle_Live();
    dashboard->move(60, 60);
    Click_Button(true);
    Resize_Tick();
    // Moved again because opening places the window itself, so the position set before showing
    // need not last.
    dashboard->move(60, 60);
    DIC_Map_Redraw();
    // Until the X server has exposed the window, a grab could show unpainted content.
    ASSERT_TRUE(Wait_Until([&] { return dashboard->windowHandle() && dashboard->windowHandle()->isExposed(); },
                           Event_Timeout, "the window on the screen"));
    const auto picture = [&](const QString &name) {
        bool still = false;
        QImage last = Still_Picture(dashboard.get(), &still, Grab_Area::Window, "a still picture of the window");
        EXPECT_TRUE(still);
        ASSERT_FALSE(last.isNull());
        EXPECT_TRUE(last.save(out + QLatin1Char('/') + name));
        // Every block text fits its label.
        for (const DIC_Map_Block *block : {&dashboard->IR, &dashboard->PW}) {
            // The size hint is the width the text needs in the current font, so a hint wider than
            // the label means the text would be cut off. The check runs at both sizes and covers
            // fonts growing faster than their labels.
            EXPECT_LE(block->Title->sizeHint().width(), block->Title->width()) << block->Title->objectName().toStdString();
            for (QLabel *cell : block->Cells)
                EXPECT_LE(cell->sizeHint().width(), cell->width()) << cell->objectName().toStdString();
        }
    };
    picture(QStringLiteral("form_dic_map.png"));
    // A fifth larger: everything in proportion.
    dashboard->resize(630, 425);
    // On an X server the resize may reach the window later, so the test waits until the resize has
    // started the timer. Calling the tick earlier would scale from the old width.
    ASSERT_TRUE(Wait_Until([&] { return dashboard->Timer_DIC_Resize->isActive(); }, Event_Timeout, "the resize timer"));
    dashboard->Timer_DIC_ResizeTimer();
    ASSERT_TRUE(Wait_Until([&] { return dashboard->size() == QSize(630, 510); }, Event_Timeout, "the larger window"));
    DIC_Map_Redraw();
    DIC_Map_Redraw(); // the same blink phase as the first picture
    picture(QStringLiteral("form_dic_map_120.png"));
}

} // namespace
