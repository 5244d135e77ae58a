// The work-mode label, its side effects in the other subsystems, the gas-level LEDs and the level
// mode text, the calibration curve lookup and the active-corrections readout.

#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/user_font.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/work_mode.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "link/calibration_data.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPalette>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Expected captions are looked up by key instead of being written out, so the checks do not depend
// on the wording of the texts.
QString Text(const char *key)
{
    return LNG_Text_Or_Key(QString::fromLatin1(key));
}

// Replaces the neighbouring subsystems with fakes whose calls are logged as strings in three
// lists: LED patterns, side effects and legend writes. Comparing a whole list checks the order of
// the calls and that no other logged call was made.
class Work_Mode_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Color_Defaults();
        Live = Live_Values_Record{};
        // The configuration and the controller's identity are copied here and put back in
        // TearDown, so a test may change their fields freely.
        saved_config = Config_Object;
        saved_ident = FW_Ident;
        // This state remembers the last mode shown, and an unchanged mode is not painted again. A
        // leftover value could make a test's first update do nothing.
        Work_Mode_Display = Work_Mode_State{};
        Corrections_Shown = Corrections_Record{};
        MAP_Sensor_Scale = 0.8479;
        // The pattern reads red, five greens, yellow: "1 00000 0" is red alone and "0 11111 0" the
        // five greens.
        ON_CALL(Config_Fakes().Config_Indicators, GLS_Leds_Set).WillByDefault([this](bool r, bool g1, bool g2, bool g3, bool g4, bool g5, bool y) {
            leds << QString::fromLatin1("%1 %2%3%4%5%6 %7").arg(r).arg(g1).arg(g2).arg(g3).arg(g4).arg(g5).arg(y);
        });
        // Entries hold the name of the call, followed by its argument as 0 or 1 where it has one.
        ON_CALL(Config_Fakes().Config_Indicators, GLS_Controls_Fill).WillByDefault([this] { calls << "GLS_Controls_Fill"; });
        ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_Set_Down).WillByDefault([this](bool down) { calls << QStringLiteral("Gas_Buttons_Set_Down %1").arg(down); });
        ON_CALL(Config_Fakes().Config_Indicators, CNP_Show_Level_Mode).WillByDefault([this](bool on) { calls << QStringLiteral("CNP_Show_Level_Mode %1").arg(on); });
        ON_CALL(Config_Fakes().Config_Indicators, CNP_Show_Level_Start).WillByDefault([this] { calls << "CNP_Show_Level_Start"; });
        ON_CALL(Fake_Calibration().Calibration_Work_Mode, DIC_Wait_Arm).WillByDefault([this] { calls << "DIC_Wait_Arm"; });
        ON_CALL(Fake_Calibration().Calibration_Frame_Inputs, ACB_Measure_Start).WillByDefault([this] { calls << "ACB_Measure_Start"; });
        ON_CALL(Fake_Calibration().Calibration_Work_Mode, ACB_Measure_Stop).WillByDefault([this] { calls << "ACB_Measure_Stop"; });
        ON_CALL(Fake_Link_Window().Injector_Averaging, DATA_Avg_Clear_Petrol).WillByDefault([this] { calls << "DATA_Avg_Clear_Petrol"; });
        ON_CALL(Fake_Link_Window().Injector_Averaging, DATA_Avg_Clear_Gas).WillByDefault([this] { calls << "DATA_Avg_Clear_Gas"; });
        // The legend's visibility and its lines go into one list, so a test can also check that
        // the visibility is set first.
        ON_CALL(Fake_Calibration().Calibration_Work_Mode, CLB_Legend_Show).WillByDefault([this](bool on) { legend << QStringLiteral("show %1").arg(on); });
        ON_CALL(Fake_Calibration().Calibration_Work_Mode, CLB_Legend_Item_Text).WillByDefault([this](int line, bool on) {
            legend << QStringLiteral("line %1 %2").arg(line).arg(on);
        });
    }
    void TearDown() override
    {
        // The window closes while the fakes still answer. They are reset afterwards because their
        // actions hold a pointer to this fixture.
        Close_Main_Window();
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        Live = Live_Values_Record{};
        Work_Mode_Display = Work_Mode_State{};
        Corrections_Shown = Corrections_Record{};
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Window_Fakes_Reset();
    }

    // The label is a child of a panel of the form and is deleted with it; QPointer then turns null
    // instead of dangling.
    QPointer<QLabel> mode_label;

    // Tests that update the work mode or level mode call this first. Those that only compute LED
    // patterns, curve values or corrections do without a window.
    void Make_Form()
    {
        Scale_Percent = 100;
        Open_Main_Window();
        // The level-sensor group's mode label, which the configuration pages build into their box.
        mode_label = new QLabel(form->Panel_CFG_Sensor);
        // The code under test is never handed this label, so the object name is what lets it be
        // found.
        mode_label->setObjectName(QStringLiteral("Label_CFG_GLS_SW_Mode"));
    }

    // The readout's inputs for gas mode with a controller that reports its factors directly, and a
    // straight calibration curve (gas = 1.5 x petrol, 1000 .. 9000 us).
    void Readout_Inputs()
    {
        FW_Ident = FW_Ident_Class{};
        FW_Ident.FW_Version_Number = 363;
        FW_Ident.FW_Factor_Direct_Flag = true;
        Live.Live_Work_Mode = 4;
        Config_Object.FAC_Diagram_ON = false;
        Config_Object.Sensor_OFF = false;
        Config_Object.CFG_PI_Valvetronic_ON = false;
        Config_Object.Pressure_1_Bar = 100;
        // Point 0 becomes 1000 and 1500, point 8 becomes 9000 and 13500. The curve is a global, so
        // writing through the reference changes what the corrections read.
        CLB_Points_Class &curve = Calibration_Data.CLB_Points;
        for (int i = 0; i < 9; ++i) {
            curve.Petrol[i] = 1000 * (i + 1);
            curve.Gas[i] = 1500 * (i + 1);
        }
        // This hits the third point exactly, so the curve gives a gas time of 4500, the base that
        // the corrections start from.
        Live.Live_Petrol_Avg20.Mean = 3000;
    }

    QStringList leds, calls, legend;
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
};

// ---- Work mode ----------------------------------------------------------------------------------

TEST_F(Work_Mode_Test, LabelTextAndColoursByMode)
{
    Make_Form();
    struct Case
    {
        int mode;
        const char *key;
        // Numbers of colour items; the text item directly follows its background.
        int ground, text;
    } const cases[] = {{1, "Panel_WorkMode_Petrol", 14, 15}, {2, "Panel_WorkMode_Automat", 16, 17}, {4, "Panel_WorkMode_Gas", 12, 13}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        Live.Live_Work_Mode = std::uint8_t(c.mode);
        GEN_Update_Work_Mode();
        const QLabel *label = form->Label_GEN_Status;
        EXPECT_EQ(label->text(), Text(c.key));
        EXPECT_EQ(label->palette().color(QPalette::Window), Color_Value_To_QColor(Color_Get(Color_Item_Id(c.ground))));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), TColor_To_QColor(Color_Get(Color_Item_Id(c.text))));
        EXPECT_TRUE(label->autoFillBackground());
        // The mode is kept in two places, the display state and the window texts, and both must
        // follow the change.
        EXPECT_EQ(Work_Mode_Display.Last_Shown_Mode, c.mode);
        EXPECT_EQ(Window_Texts_Instance().Work_Mode(), c.mode);
    }
    // Another value keeps text and colours but is remembered.
    Live.Live_Work_Mode = 3;
    // The gas text is expected only because mode 4 is the last row of the table; with another row
    // order this check would need another key.
    GEN_Update_Work_Mode();
    EXPECT_EQ(form->Label_GEN_Status->text(), Text("Panel_WorkMode_Gas"));
    EXPECT_EQ(Work_Mode_Display.Last_Shown_Mode, 3);
}

TEST_F(Work_Mode_Test, TheSameModeAgainRepaintsNothing)
{
    Make_Form();
    Live.Live_Work_Mode = 4;
    GEN_Update_Work_Mode();
    // A marker that no update would write: if it survives, the label was not set again.
    form->Label_GEN_Status->setText(QStringLiteral("untouched"));
    leds.clear();
    calls.clear();
    GEN_Update_Work_Mode();
    EXPECT_EQ(form->Label_GEN_Status->text(), "untouched");
    EXPECT_TRUE(leds.isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Work_Mode_Test, SideEffectsOfAModeChange)
{
    Make_Form();
    // These three switches open the optional side effects: clearing the averages and starting
    // their timer, the measurement of the comparison window, and the gas level calls.
    Settings.AVR_Inject_On = true;
    Calibration_Data.ACB_Compare_Open = true;
    Config_Object.GLS_Consumption_On = true;
    struct Case
    {
        int mode;
        // The calls expected, in this order. Petrol stops the measurement and gas starts it, while
        // modes 2 and 3 leave it alone; the gas averages are cleared only on entering gas.
        QStringList calls;
    } const cases[] = {
        {1, {"DATA_Avg_Clear_Petrol", "DIC_Wait_Arm", "ACB_Measure_Stop", "Gas_Buttons_Set_Down 0", "CNP_Show_Level_Mode 1"}},
        {2, {"DATA_Avg_Clear_Petrol", "Gas_Buttons_Set_Down 0", "CNP_Show_Level_Mode 1"}},
        {4, {"DATA_Avg_Clear_Petrol", "DATA_Avg_Clear_Gas", "DIC_Wait_Arm", "ACB_Measure_Start", "CNP_Show_Level_Start"}},
        {3, {"DATA_Avg_Clear_Petrol"}},
    };
    // Each row has another mode than the one before it, so each update counts as a change.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        calls.clear();
        // Stopped first, so finding it active afterwards proves that this update started it.
        form->Timer_AVR->stop();
        Live.Live_Work_Mode = std::uint8_t(c.mode);
        GEN_Update_Work_Mode();
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(form->Timer_AVR->isActive());
    }

    // Without averaging, with the comparison window closed and no consumption count-down.
    Settings.AVR_Inject_On = false;
    Calibration_Data.ACB_Compare_Open = false;
    Config_Object.GLS_Consumption_On = false;
    form->Timer_AVR->stop();
    calls.clear();
    // The table ended with mode 3, so this is again a change to gas. DIC_Wait_Arm remains because
    // it depends on none of the three switches.
    Live.Live_Work_Mode = 4;
    GEN_Update_Work_Mode();
    EXPECT_EQ(calls, QStringList{"DIC_Wait_Arm"});
    EXPECT_FALSE(form->Timer_AVR->isActive());
}

TEST_F(Work_Mode_Test, LevelLedPatterns)
{
    struct Case
    {
        int work_mode;
        // True for the level sensor of type "RESERVE". Only then does the level mode count, and
        // only in gas: level mode 4 gives red alone with it and five greens without it.
        bool reserve;
        // One of the codes 1 wait, 2 etalon, 4 pause and 8 work, as the level mode texts further
        // down name them.
        int level_mode;
        const char *pattern; // red, greens 1..5, yellow; "" none
    } const cases[] = {
        {1, false, 0, "0 00000 1"}, {2, false, 0, "0 00000 1"}, {4, false, 0, "0 11111 0"},
        {4, false, 4, "0 11111 0"}, {4, true, 2, "1 11111 0"},  {4, true, 4, "1 00000 0"},
        {4, true, 8, "0 11111 1"},  {4, true, 1, "0 11111 0"},  {1, true, 4, "0 00000 1"},
        {0, false, 0, ""},          {3, true, 4, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.work_mode << " " << c.reserve << " " << c.level_mode);
        const auto p = Level_LEDs_Of(c.work_mode, c.reserve, c.level_mode);
        QString text;
        // Without a pattern the text stays empty, which differs from "0 00000 0", a pattern with
        // all LEDs off.
        if (p)
            text = QString::fromLatin1("%1 %2%3%4%5%6 %7").arg((*p)[0]).arg((*p)[1]).arg((*p)[2]).arg((*p)[3]).arg((*p)[4]).arg((*p)[5]).arg((*p)[6]);
        EXPECT_EQ(text, QString::fromLatin1(c.pattern));
    }
}

TEST_F(Work_Mode_Test, LedsFollowTheModeAndBlinkInAutomatic)
{
    Make_Form();
    // Counts over the whole test and is not reset between the modes.
    int cache_clears = 0;
    ON_CALL(Config_Fakes().Config_Indicators, GLS_Leds_Cache_Clear).WillByDefault([&] { ++cache_clears; });
    Config_Object.Level_Type = QStringLiteral("RESERVE");
    Live.Live_Level_Mode = 4;

    Live.Live_Work_Mode = 2;
    // Set to true beforehand, so that reading false after the update shows that entering automatic
    // mode restarts the phase.
    Work_Mode_Display.Auto_Blink_Phase = true;
    GEN_Update_Work_Mode();
    EXPECT_EQ(leds, QStringList{"0 00000 1"});
    EXPECT_TRUE(form->Timer_BlinkLedAuto->isActive());
    EXPECT_FALSE(Work_Mode_Display.Auto_Blink_Phase);
    EXPECT_EQ(cache_clears, 1);

    // Gas with the "RESERVE" sensor in pause lights the red LED only.
    leds.clear();
    Live.Live_Work_Mode = 4;
    GEN_Update_Work_Mode();
    EXPECT_EQ(leds, QStringList{"1 00000 0"});
    // Leaving automatic mode must stop the blinking, or the timer would go on changing the LEDs in
    // gas mode.
    EXPECT_FALSE(form->Timer_BlinkLedAuto->isActive());
    EXPECT_EQ(cache_clears, 2);

    leds.clear();
    Live.Live_Work_Mode = 1;
    GEN_Update_Work_Mode();
    EXPECT_EQ(leds, QStringList{"0 00000 1"});
    EXPECT_FALSE(form->Timer_BlinkLedAuto->isActive());

    // Another mode empties only the cache.
    leds.clear();
    Live.Live_Work_Mode = 0;
    GEN_Update_Work_Mode();
    EXPECT_TRUE(leds.isEmpty());
    // Four mode changes, four clears: the petrol step above added the third and mode 0 the fourth,
    // although mode 0 sets no LEDs.
    EXPECT_EQ(cache_clears, 4);
}

TEST_F(Work_Mode_Test, LevelModeTextAndAReserveSensorsNewModeInGas)
{
    Make_Form();
    Config_Object.Level_Type = QStringLiteral("RESERVE");
    Live.Live_Work_Mode = 4;
    Live.Live_Level_Mode = 8;
    GEN_Update_Work_Mode();
    // Only the latest pattern is looked at, since this first update merely sets the starting point
    // for the change of level mode.
    EXPECT_EQ(leds.last(), "0 11111 1");

    // The same work mode with a new level mode: only the level mode is shown anew.
    leds.clear();
    calls.clear();
    Live.Live_Level_Mode = 4;
    GEN_Update_Work_Mode();
    EXPECT_EQ(leds, QStringList{"1 00000 0"});
    // None of the side effects of a work mode change may appear, such as DIC_Wait_Arm: the work
    // mode is still 4 and only the level mode went from 8 to 4.
    EXPECT_EQ(calls, QStringList{"GLS_Controls_Fill"});
    EXPECT_EQ(Work_Mode_Display.Last_Shown_Level_Mode, 4);
    EXPECT_EQ(mode_label->text(), Text("Mode_Level_Pause"));
    EXPECT_EQ(mode_label->toolTip(), Text("Level_Mode_Pause_Hint"));

    struct Case
    {
        int level_mode;
        // Keys of the text and the hint; a null pointer means that both must be empty, as for code
        // 0.
        const char *text, *hint;
    } const cases[] = {{1, "Mode_Level_Wait", "Level_Mode_Wait_Hint"},
                       {2, "Mode_Level_Etalon", "Level_Mode_Etalon_Hint"},
                       {8, "Mode_Level_Work", "Level_Mode_Work_Hint"},
                       {0, nullptr, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level_mode);
        Live.Live_Level_Mode = std::uint8_t(c.level_mode);
        // Called directly, so these rows do not depend on the rule by which GEN_Update_Work_Mode
        // decides to pass a new level mode on.
        GEN_Update_Level_Mode();
        EXPECT_EQ(mode_label->text(), c.text ? Text(c.text) : QString());
        EXPECT_EQ(mode_label->toolTip(), c.hint ? Text(c.hint) : QString());
    }
    // An unknown code leaves text and hint.
    mode_label->setText(QStringLiteral("kept"));
    // 16 is none of the codes in the table. The marker must survive, unlike with code 0, which
    // empties the label.
    Live.Live_Level_Mode = 16;
    GEN_Update_Level_Mode();
    EXPECT_EQ(mode_label->text(), "kept");

    // Another sensor type does not follow the level mode while the work mode stays.
    Config_Object.Level_Type = QStringLiteral("AEB 1050");
    // The work mode stays 4 while the level mode goes from 16 to 2. With the "RESERVE" type such a
    // step filled the controls again; here nothing may be called.
    calls.clear();
    Live.Live_Level_Mode = 2;
    GEN_Update_Work_Mode();
    EXPECT_TRUE(calls.isEmpty());
}

// ---- Calibration curve --------------------------------------------------------------------------

TEST_F(Work_Mode_Test, CurveGasAtPetrol)
{
    using Points = std::array<std::int32_t, 9>;
    const Points x = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    const Points y = {1500, 3000, 4500, 6000, 7500, 9000, 10500, 12000, 13500};
    // This array and the next two each contain a segment of zero length, where the slope between
    // two points cannot be computed.
    const Points x_first_twice = {1000, 1000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    const Points x_last_twice = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 9000, 9000};
    const Points x_flat = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case
    {
        const char *name;
        const Points &x;
        // The petrol time asked for and the gas time expected. For 2500 the segment from 2000 to
        // 3000 gives 3000 + 500 x 1500 / 1000 = 3750. For 1 the first segment runs on downwards to
        // 1500 - 999 x 1.5 = 1.5, and the fraction is dropped, leaving 1.
        std::int32_t a, gas;
    } const cases[] = {
        {"no petrol time", x, 0, 0},
        {"a negative petrol time", x, -300, 0},
        {"between two points", x, 2500, 3750},
        {"on a point", x, 4000, 6000},
        {"on the first point", x, 1000, 1500},
        // Below the first point the first segment is extended (the rule's segment (-1, 0) does not exist).
        {"below the first point", x, 500, 750},
        {"far below the first point", x, 1, 1},
        {"above the last point", x, 10000, 15000},
        // Two points at the same petrol time give that point's gas time, never a division by zero.
        {"below two first points alike", x_first_twice, 500, 1500},
        {"beyond two last points alike", x_last_twice, 9500, 13500},
        {"all points at 0", x_flat, 100, 13500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The gas times are the same in all rows. With all petrol times at 0 a value of 100 lies
        // beyond the last point, so the last gas time, 13500, comes back.
        EXPECT_EQ(Curve_Gas_At_Petrol(c.a, c.x, y), c.gas);
    }
    // From the calibration's curve and the 20-reply mean.
    CLB_Points_Class &curve = Calibration_Data.CLB_Points;
    // The overload without arguments takes its curve and its petrol time from the globals, so it
    // must agree with the row for 2500 above.
    curve.Petrol = x;
    curve.Gas = y;
    Live.Live_Petrol_Avg20.Mean = 2500;
    EXPECT_EQ(Curve_Gas_At_Petrol(), 3750);
}

// ---- Active-corrections readout -----------------------------------------------------------------

TEST_F(Work_Mode_Test, GasTemperatureCorrectionAsPercent)
{
    Readout_Inputs();
    Config_Object.Supp_TempGas = 20;
    // The influence above the support temperature; the next field is the one below it.
    Config_Object.Infl_TempGas_B = 100;
    Config_Object.Infl_TempGas_S = -50;
    // The reading is in tenths of a degree. The half degree does not count: a difference of 10.5
    // would give 16.80%.
    Live.Live_Temp[2] = 305;  // 30.5 degrees: h = 10 x 100 x 0.00016 + 1 = 1.16
    const Corrections_Record r = Corrections_Compute();
    // The lines are worth checking only when the readout is shown, so the test ends here
    // otherwise.
    ASSERT_TRUE(r.Shown);
    // Corrections_Compute also stores the base in the display state: 3000 x 1.5 = 4500.
    EXPECT_EQ(Work_Mode_Display.Trim_Base, 4500);
    EXPECT_TRUE(r.Line[1].Enabled);
    EXPECT_EQ(r.Line[1].Value, "16.00%");
    EXPECT_EQ(r.Line[1].Text, "- " + LNG_Text(QStringLiteral("Trim_TempGas")) + " = 16.00%");
    EXPECT_FALSE(r.Line[4].Enabled);
    EXPECT_TRUE(r.Line[4].Touched);
    EXPECT_FALSE(r.Line[7].Touched);

    // Below the support temperature the other influence counts: 10 degrees under, -50.
    Live.Live_Temp[2] = 100;
    // Both factors are negative, so the correction is again positive: -10 x -50 x 0.00016 = 0.08.
    EXPECT_EQ(Corrections_Compute().Line[1].Value, "8.00%");

    // Written into the legend.
    Live.Live_Temp[2] = 305;
    Corrections_Readout();
    EXPECT_EQ(legend.first(), "show 1");
    EXPECT_TRUE(legend.contains("line 1 1"));
    EXPECT_TRUE(legend.contains("line 4 0"));
    EXPECT_FALSE(legend.contains("line 7 0") || legend.contains("line 7 1"));
    // Corrections_Readout also keeps the record it has written, which the checks of the hidden
    // readout rely on.
    EXPECT_EQ(Corrections_Shown.Line[1].Value, "16.00%");
}

TEST_F(Work_Mode_Test, ReportedFactorsWithTheFactorDiagram)
{
    Readout_Inputs();
    Config_Object.FAC_Diagram_ON = true;
    Calibration_Data.FAC_Reported_Factors = {10000, 10000, 10250, 9800, 11000};
    Corrections_Record r = Corrections_Compute();
    ASSERT_TRUE(r.Shown);
    EXPECT_EQ(r.Line[1].Value, "1.00");
    EXPECT_EQ(r.Line[2].Value, "1.00");
    EXPECT_EQ(r.Line[3].Value, "1.02");
    EXPECT_EQ(r.Line[4].Value, "0.98");
    EXPECT_FALSE(r.Line[7].Touched); // only from level 86

    FW_Ident.FW_Version_Number = 386;
    Live.Fault_Byte_36 = 0x10;  // gas temperature sensor fault
    Live.Fault_Byte_37 = 0x01;  // vaporizer pressure sensor fault
    r = Corrections_Compute();
    EXPECT_EQ(r.Line[7].Value, "1.10");
    EXPECT_FALSE(r.Line[1].Enabled);
    EXPECT_FALSE(r.Line[2].Enabled);
    EXPECT_FALSE(r.Line[4].Enabled);
    EXPECT_TRUE(r.Line[3].Enabled);
}

TEST_F(Work_Mode_Test, ReadoutHiddenOutsideGasAndWithoutACurveBase)
{
    struct Case
    {
        const char *name;
        // A plain function pointer is enough, because the lambdas capture nothing and change only
        // globals and the fakes.
        void (*change)();
    } const cases[] = {
        {"petrol mode", [] { Live.Live_Work_Mode = 1; }},
        {"factors not reported directly", [] { FW_Ident.FW_Factor_Direct_Flag = false; }},
        {"auto-calibration running", [] { ON_CALL(Fake_Calibration().Calibration_Run_State, ACB_Begin_Down).WillByDefault([] { return true; }); }},
        {"no petrol time", [] { Live.Live_Petrol_Avg20.Mean = 0; }},
        {"a curve giving no gas time", [] { Calibration_Data.CLB_Points.Gas.fill(0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the valid inputs that the previous row spoiled, so each row proves that its
        // one change is enough to hide the readout. The mock is cleared as well, or the running
        // auto-calibration would hide all later rows.
        Readout_Inputs();
        ::testing::Mock::VerifyAndClear(&Fake_Calibration().Calibration_Run_State);
        c.change();
        legend.clear();
        Corrections_Readout();
        // One entry only: a hidden readout switches the legend off and writes no line.
        EXPECT_EQ(legend, QStringList{"show 0"});
        EXPECT_FALSE(Corrections_Shown.Shown);
    }
}

TEST_F(Work_Mode_Test, DifferentialPressureAndSupplyCorrections)
{
    Readout_Inputs();
    Config_Object.Supp_DiffPress = 100;
    Config_Object.Infl_DiffPress_B = 50;
    Config_Object.Infl_DiffPress_S = 50;
    Config_Object.Supp_Power = 2800;
    Config_Object.Infl_Power = 0;
    Live.Live_Press_Diff = 100;
    Live.Live_Power = 1400;
    Corrections_Record r = Corrections_Compute();
    EXPECT_EQ(r.Line[2].Value, "0.00%");  // at the support pressure
    EXPECT_EQ(r.Line[3].Value, "0.00%");  // no influence of the supply

    // From level 75 the formula divides by the pressure itself: with no pressure the line is off.
    FW_Ident.FW_Version_Number = 375;
    // 20 above the support pressure, so a correction must appear, and the pressure is now also the
    // divisor.
    Live.Live_Press_Diff = 120;
    r = Corrections_Compute();
    EXPECT_TRUE(r.Line[2].Enabled);
    EXPECT_EQ(r.Line[2].Value, "-33.33%"); // h = 1 - 20 / 100 x 4 x 0.5 x 100 / 120
    Live.Live_Press_Diff = 0;
    r = Corrections_Compute();
    EXPECT_TRUE(r.Line[2].Touched);
    EXPECT_FALSE(r.Line[2].Enabled);
    EXPECT_TRUE(r.Line[1].Enabled);

    // Without a MAP reading at 1 bar the pressure line is off.
    Live.Live_Press_Diff = 120;
    // The pressure is back at 120, so only the missing reading at 1 bar can switch the line off.
    Config_Object.Pressure_1_Bar = 0;
    EXPECT_FALSE(Corrections_Compute().Line[2].Enabled);
}

} // namespace
