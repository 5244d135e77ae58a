// The injector load, cylinder spread and jet gauges of the indicator column: the values, the peak
// that holds and decays on its timer, the spread histories, the bars drawn onto the main window.

#include "core/lng.h"
#include "core/number_routines.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "core_ui/on_screen_refresh.h"
#include "mainwindow/gauges.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/layout.h"
#include "mainwindow/work_mode.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The peak timer as a plain record.
struct Driven_Timer final : Load_Timer_Interface
{
    bool running = false;
    int interval = Load_Hold_Ms;
    int starts = 0;
    bool Running() const override { return running; }
    int Interval() const override { return interval; }
    void Start(int ms) override
    {
        running = true;
        interval = ms;
        ++starts;
    }
    void Stop(int ms) override
    {
        running = false;
        interval = ms;
    }
};

QColor Colour_Of(TColor c)
{
    return Color_Value_To_QColor(c);
}

QColor Item(int item)
{
    return Color_Value_To_QColor(Color_Get(Color_Item_Id(item)));
}

class Gauges_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Color_Defaults();
        Live = Live_Values_Record{};
        Gauges = Gauges_State{};
        saved_names = Injector_Type_Names;
        Injector_Type_Names = {QStringLiteral("2"), QStringLiteral("Type A"), QStringLiteral("Free")};
        Config_Object.Inject_Type = QStringLiteral("Type A");
        Config_Object.Inject_Num = 4;
        // Type 1 has the window 4000 .. 5500 us, type 2 none.
        ON_CALL(Config_Fakes().Config_Indicators, Injector_Type_RPM_Range).WillByDefault([](int type, std::int32_t &lo, std::int32_t &hi) {
            if (type != 1)
                return false;
            lo = 4000;
            hi = 5500;
            return true;
        });
    }
    void TearDown() override
    {
        Close_Main_Window();
        Work_Mode_Display = Work_Mode_State{};
        Injector_Type_Names = saved_names;
        Live = Live_Values_Record{};
        Gauges = Gauges_State{};
        Fakes_Reset();
        Window_Fakes_Reset();
    }

    void Make_Form()
    {
        Scale_Percent = 100;
        Open_Main_Window();
    }

    static QImage Picture(const QLabel *image) { return image->pixmap().toImage(); }

    QStringList saved_names;
};

// ---- Injector load --------------------------------------------------------------------------------

TEST_F(Gauges_Test, LoadIsGasTimeAgainstTheCycleAndNothingWithoutACycle)
{
    struct Case
    {
        std::int32_t gas, cycle, load;
    } const cases[] = {
        {3000, 5000, 60},  {6000, 5000, 120}, {4999, 10000, 49}, {0, 5000, 0},
        {3000, 0, 0},      {3000, -20000, 0}, {-500, 10000, -5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.gas << " / " << c.cycle);
        EXPECT_EQ(Load_Gauge_Value(c.gas, c.cycle), c.load);
    }
    Live.Live_Gas_Avg = 3000;
    Live.Live_Timing[1] = 5000;
    EXPECT_EQ(Load_Gauge_Value(), 60);
}

TEST_F(Gauges_Test, PeakHoldsFiveSecondsThenFallsOnePercentPerTickToTheLoad)
{
    Driven_Timer timer;
    Load_Peak_Update(60, timer);
    EXPECT_EQ(Gauges.Load_Peak, 60);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.interval, Load_Hold_Ms);

    // A lower load while the hold runs changes nothing.
    Load_Peak_Update(50, timer);
    EXPECT_EQ(Gauges.Load_Peak, 60);
    EXPECT_EQ(timer.interval, Load_Hold_Ms);

    // The end of the hold: the timer stops with the decay interval, the redraw starts the decay.
    Load_Peak_Tick(50, timer);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(Gauges.Load_Peak, 60);
    Load_Peak_Update(50, timer);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.interval, Load_Decay_Ms);

    for (int expected = 59; expected >= 50; --expected) {
        Load_Peak_Tick(50, timer);
        Load_Peak_Update(50, timer);
        EXPECT_EQ(Gauges.Load_Peak, expected);
        EXPECT_TRUE(timer.running);
    }
    Load_Peak_Tick(50, timer);
    Load_Peak_Update(50, timer);
    EXPECT_EQ(Gauges.Load_Peak, 50);
    EXPECT_FALSE(timer.running);

    // A new higher load during the decay holds again.
    Load_Peak_Update(70, timer);
    EXPECT_EQ(Gauges.Load_Peak, 70);
    EXPECT_EQ(timer.interval, Load_Hold_Ms);
}

TEST_F(Gauges_Test, LoadDrawnOnTheWindowWithItsTimer)
{
    Make_Form();
    QTimer *timer = form->Timer_INJ_Load;
    Live.Live_Timing[1] = 10000;
    Live.Live_Gas_Avg = 6000;
    Load_Gauge_Draw();
    EXPECT_EQ(form->Data_GEN_Load->text(), "60%");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    QImage bar = Picture(form->Image_GEN_Load);
    ASSERT_EQ(bar.size(), QSize(164, 6));
    EXPECT_EQ(bar.pixelColor(97, 3), Colour_Of(clBlue));  // 60 % of 164 is 98 pixels
    EXPECT_EQ(bar.pixelColor(120, 3), QColor(Qt::white));
    EXPECT_EQ(bar.pixelColor(163, 0), Colour_Of(clBlue));  // the frame

    // The load falls to 50: the hold runs out, then each tick takes 1 % off the peak.
    Live.Live_Gas_Avg = 5000;
    Load_Gauge_Draw();
    Load_Gauge_Tick();
    EXPECT_EQ(timer->interval(), 50);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(form->Data_GEN_Load->text(), "60%");
    for (int k = 0; k < 10; ++k)
        Load_Gauge_Tick();
    EXPECT_EQ(form->Data_GEN_Load->text(), "50%");
    EXPECT_TRUE(timer->isActive());
    Load_Gauge_Tick();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(form->Data_GEN_Load->text(), "50%");
    // The peak block covers the 3 % below the peak.
    bar = Picture(form->Image_GEN_Load);
    EXPECT_EQ(bar.pixelColor(Percent_Of_Real(164, 48), 3), Colour_Of(clRed));
}

TEST_F(Gauges_Test, AReplyThatLeavesTheGaugesAsTheyWereHandsThemNoNewPicture)
{
    Make_Form();
    Live.Live_Timing[1] = 10000;
    Live.Live_Gas_Avg = 6000;
    Load_Gauge_Draw(); // the first draw sets the peak the second one shows
    Load_Gauge_Draw();
    Range_Gauge_Update();
    const qint64 load = form->Image_GEN_Load->pixmap().cacheKey();
    const qint64 range = form->Image_GEN_Range->pixmap().cacheKey();
    ASSERT_NE(load, 0);
    ASSERT_NE(range, 0);
    // The same readings again: both labels keep their pictures (and are not painted again).
    Load_Gauge_Draw();
    Range_Gauge_Update();
    EXPECT_EQ(form->Image_GEN_Load->pixmap().cacheKey(), load);
    EXPECT_EQ(form->Image_GEN_Range->pixmap().cacheKey(), range);
    // Another load: a new picture.
    Live.Live_Gas_Avg = 9000;
    Load_Gauge_Draw();
    EXPECT_NE(form->Image_GEN_Load->pixmap().cacheKey(), load);
    EXPECT_EQ(Picture(form->Image_GEN_Load).pixelColor(140, 3), Colour_Of(clBlue)); // 90 % of 164
    // A picture put there by another hand is replaced by the gauge's own, even when unchanged.
    Load_Gauge_Draw();
    const QImage own = Picture(form->Image_GEN_Load);
    form->Image_GEN_Load->setPixmap(QPixmap(own.size()));
    Load_Gauge_Draw();
    EXPECT_EQ(Picture(form->Image_GEN_Load), own);
}

TEST_F(Gauges_Test, TimerOfTheWindowRunsTheTick)
{
    Make_Form();
    Live.Live_Timing[1] = 10000;
    Live.Live_Gas_Avg = 6000;
    Load_Gauge_Draw();
    Live.Live_Gas_Avg = 5800;
    form->Timer_INJ_Load->start(1);  // neither hold nor decay: every tick lowers the peak
    EXPECT_TRUE(Wait_Until([] { return Gauges.Load_Peak == 58; }, Event_Timeout, "the peak down to the load"));
    EXPECT_TRUE(Wait_Until([&] { return !form->Timer_INJ_Load->isActive(); }, Event_Timeout, "the timer stopped"));
    EXPECT_EQ(Gauges.Load_Peak, 58);
}

TEST_F(Gauges_Test, LoadAboveAHundredFillsPastThePeakButShowsAHundred)
{
    Make_Form();
    Live.Live_Timing[1] = 10000;
    Live.Live_Gas_Avg = 15000;
    Load_Gauge_Draw();
    Load_Gauge_Draw();
    EXPECT_EQ(Gauges.Load_Peak, 100);
    EXPECT_EQ(form->Data_GEN_Load->text(), "100%");
    const QImage bar = Picture(form->Image_GEN_Load);
    EXPECT_EQ(bar.pixelColor(160, 3), Colour_Of(clRed));  // the peak block at 97..100 %
    EXPECT_EQ(bar.pixelColor(163, 3), Colour_Of(clBlue)); // the fill goes on beyond it
}

TEST_F(Gauges_Test, NonsenseLoadDrawsOnlyInsideTheBar)
{
    for (const std::int32_t load : {-500, -3, 0, 100, 100000}) {
        for (const std::int32_t peak : {-50, 0, 2, 100, 5000}) {
            const QImage bar = Load_Bar_Image(164, 6, load, peak);
            ASSERT_EQ(bar.size(), QSize(164, 6));
        }
    }
    EXPECT_TRUE(Load_Bar_Image(0, 6, 50, 50).isNull());
    // A negative load leaves the inside white; the frame stays.
    const QImage bar = Load_Bar_Image(164, 6, -20, 0);
    EXPECT_EQ(bar.pixelColor(1, 3), QColor(Qt::white));
    EXPECT_EQ(bar.pixelColor(0, 3), Colour_Of(clBlue));
}

// ---- Cylinder spread ------------------------------------------------------------------------------

TEST_F(Gauges_Test, SpreadOfTheInjectionIntervals)
{
    struct Case
    {
        const char *name;
        int cylinders;
        std::int32_t t[9];
        bool computed;
        std::int32_t spread;
    } const cases[] = {
        {"even four", 4, {0, 20000, 5000, 10000, 15000}, true, 0},
        {"even six", 6, {0, 30000, 5000, 10000, 15000, 20000, 25000}, true, 0},
        {"even eight out of order", 8, {0, 40000, 25000, 10000, 35000, 20000, 5000, 30000, 15000}, true, 0},
        {"one short interval", 4, {0, 20000, 4000, 10000, 15000}, true, 2000},
        {"three, uneven", 3, {0, 30000, 12000, 20000}, true, 4000},
        {"seven cylinders", 7, {0, 35000, 5000, 10000, 15000, 20000, 25000, 30000}, false, 0},
        {"two cylinders", 2, {0, 20000, 10000}, false, 0},
        {"no cylinders", 0, {0}, false, 0},
        {"a missing value", 4, {0, 20000, 5000, 0, 15000}, false, 0},
        {"a negative value", 4, {0, 20000, -5000, 10000, 15000}, false, 0},
        {"beyond a cycle", 4, {0, 3000000, 5000, 10000, 15000}, false, 0},
        // Injections all at one time (no cycle): the loop ends, the whole time lands on cylinder 1.
        {"all alike", 4, {0, 5000, 5000, 5000, 5000}, true, 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Gauges = Gauges_State{};
        EXPECT_EQ(Spread_Compute(c.t, c.cylinders, 1), c.computed);
        EXPECT_EQ(Gauges.Spread_Petrol, c.spread);
        EXPECT_EQ(Gauges.Spread_Gas, 0);
        EXPECT_TRUE(Gauges.Spread_Cleared);
    }
}

TEST_F(Gauges_Test, SpreadIntervalsPerCylinderAndTheModeThatKeepsIt)
{
    const std::int32_t t[9] = {0, 20000, 4000, 10000, 15000};
    ASSERT_TRUE(Spread_Compute(t, 4, 4));
    // From the largest value down each cylinder gets the gap to the next smaller one.
    EXPECT_EQ(Gauges.Spread_History_A[1][0], 5000);
    EXPECT_EQ(Gauges.Spread_History_A[2][0], 4000);
    EXPECT_EQ(Gauges.Spread_History_A[3][0], 6000);
    EXPECT_EQ(Gauges.Spread_History_A[4][0], 5000);
    EXPECT_EQ(Gauges.Spread_History_B[2][0], 1000);
    EXPECT_EQ(Gauges.Spread_History_B[3][0], -1000);
    EXPECT_EQ(Gauges.Spread_Gas, 2000);
    EXPECT_EQ(Gauges.Spread_Petrol, 0);

    // A missing value later leaves what was computed.
    const std::int32_t incomplete[9] = {0, 20000, 0, 10000, 15000};
    EXPECT_FALSE(Spread_Compute(incomplete, 4, 4));
    EXPECT_EQ(Gauges.Spread_Gas, 2000);
    EXPECT_EQ(Gauges.Spread_History_A[3][0], 6000);

    // The histories are means of the last 50 replies: one even reply moves them by a fiftieth.
    const std::int32_t even[9] = {0, 20000, 5000, 10000, 15000};
    ASSERT_TRUE(Spread_Compute(even, 4, 1));
    EXPECT_EQ(Gauges.Spread_History_A[2][0], (49 * 4000 + 5000) / 50);
    EXPECT_EQ(Gauges.Spread_History_A[3][0], (49 * 6000 + 5000) / 50);
    EXPECT_GT(Gauges.Spread_Petrol, 0);
    EXPECT_EQ(Gauges.Spread_Gas, 2000);
}

TEST_F(Gauges_Test, AnotherCylinderCountStartsTheHistoriesAgain)
{
    // Replies decoded before the configuration was read carry four cylinders; the car has six.
    const std::int32_t four[9] = {0, 150000, 37500, 75000, 112500};
    ASSERT_TRUE(Spread_Compute(four, 4, 4));
    EXPECT_EQ(Gauges.Spread_History_A[1][0], 37500);

    const std::int32_t six[9] = {0, 150000, 25000, 50000, 75000, 100000, 125000};
    ASSERT_TRUE(Spread_Compute(six, 6, 4));
    // Without the fresh start cylinder 1 would keep a mean of 37500 for fifty replies.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(Gauges.Spread_History_A[c][0], 25000) << "cylinder " << c;
    EXPECT_EQ(Gauges.Spread_Gas, 0);

    // The same count again keeps averaging.
    const std::int32_t uneven[9] = {0, 150000, 24000, 50000, 75000, 100000, 125000};
    ASSERT_TRUE(Spread_Compute(uneven, 6, 4));
    EXPECT_EQ(Gauges.Spread_History_A[2][0], (49 * 25000 + 24000) / 50);
}

TEST_F(Gauges_Test, SpreadBarBandsAndMarkers)
{
    const QImage bar = Range_Bar_Image(164, 6, 200, 100, true);
    ASSERT_EQ(bar.size(), QSize(164, 6));
    // Scale 164 / 400: lime to 61, yellow to 123, red to the end.
    EXPECT_EQ(bar.pixelColor(10, 3), Colour_Of(clLime));
    EXPECT_EQ(bar.pixelColor(60, 3), Colour_Of(clLime));
    EXPECT_EQ(bar.pixelColor(61, 3), Colour_Of(clYellow));
    EXPECT_EQ(bar.pixelColor(122, 3), Colour_Of(clYellow));
    EXPECT_EQ(bar.pixelColor(123, 3), Colour_Of(clRed));
    // Gas marker at 82 (80..83), petrol marker at 41 (39..42).
    EXPECT_EQ(bar.pixelColor(80, 3), Colour_Of(clGreen));
    EXPECT_EQ(bar.pixelColor(83, 3), Colour_Of(clGreen));
    EXPECT_NE(bar.pixelColor(84, 3), Colour_Of(clGreen));
    EXPECT_EQ(bar.pixelColor(39, 3), Colour_Of(clOlive));
    EXPECT_EQ(bar.pixelColor(42, 3), Colour_Of(clOlive));

    struct Case
    {
        std::int32_t spread;
        int first, last;
    } const edges[] = {{5, 0, 3}, {1, 0, 3}, {395, 159, 162}, {399, 160, 163}, {100000, 160, 163}};
    for (const Case &c : edges) {
        SCOPED_TRACE(c.spread);
        const QImage edge = Range_Bar_Image(164, 6, c.spread, 0, true);
        EXPECT_EQ(edge.pixelColor(c.first, 3), Colour_Of(clGreen));
        EXPECT_EQ(edge.pixelColor(c.last, 3), Colour_Of(clGreen));
    }
    // No spread, no marker; the current mode's marker lies on top of the other.
    const QImage plain = Range_Bar_Image(164, 6, 0, 0, false);
    EXPECT_EQ(plain.pixelColor(1, 3), Colour_Of(clLime));
    EXPECT_EQ(Range_Bar_Image(164, 6, 200, 200, false).pixelColor(82, 3), Colour_Of(clOlive));
    EXPECT_EQ(Range_Bar_Image(164, 6, 200, 200, true).pixelColor(82, 3), Colour_Of(clGreen));
    EXPECT_TRUE(Range_Bar_Image(0, 0, 200, 200, true).isNull());
}

TEST_F(Gauges_Test, SpreadUpdateShowsTheCurrentModesSpread)
{
    Make_Form();
    Config_Object.Inject_Num = 4;
    Live.Live_Work_Mode = 4;
    const std::int32_t t[9] = {0, 20000, 4000, 10000, 15000};
    std::copy(std::begin(t), std::end(t), Live.Live_Timing);
    Range_Gauge_Update();
    EXPECT_EQ(form->Data_GEN_Range->text(), "2000");
    EXPECT_EQ(Picture(form->Image_GEN_Range).size(), QSize(164, 6));
    Live.Live_Work_Mode = 1;
    Range_Gauge_Draw();
    EXPECT_EQ(form->Data_GEN_Range->text(), "0");
}

// The interactive view lies over the column's spread gauge: it is not drawn while the view shows,
// and shows the last reply's spread when the view goes.
TEST_F(Gauges_Test, UnderTheViewTheSpreadGaugeWaitsUntilItGoes)
{
    Make_Form();
    Config_Object.Inject_Num = 4;
    Live.Live_Work_Mode = 4;
    form->Panel_GEN->show();
    form->Panel_GEN->raise();
    form->show();
    ASSERT_EQ(Cover_Over(form->Image_GEN_Range, form->Panel_GEN), form->Panel_GEN);
    const qint64 before = form->Image_GEN_Range->pixmap().cacheKey();
    const QString text_before = form->Data_GEN_Range->text();
    const std::int32_t t[9] = {0, 20000, 4000, 10000, 15000};
    std::copy(std::begin(t), std::end(t), Live.Live_Timing);
    Range_Gauge_Update();
    EXPECT_EQ(form->Image_GEN_Range->pixmap().cacheKey(), before);
    EXPECT_EQ(form->Data_GEN_Range->text(), text_before);
    form->Panel_GEN->hide();
    EXPECT_EQ(form->Data_GEN_Range->text(), "2000");
    EXPECT_EQ(Picture(form->Image_GEN_Range).size(), QSize(164, 6));
}

// ---- Jet indicator -------------------------------------------------------------------------------

TEST_F(Gauges_Test, JetBarBandsOfTheWindow)
{
    // Window 4000 .. 5500: mid 4750, origin 3050, 3400 us over 164 pixels.
    const QImage bar = Jet_Bar_Image(164, 4, 4000, 5500, 4750);
    ASSERT_EQ(bar.size(), QSize(164, 4));
    EXPECT_EQ(Gauges.Jet_Scale.Origin, 3050);
    EXPECT_EQ(Gauges.Jet_Scale.X1, 22);
    EXPECT_EQ(Gauges.Jet_Scale.X2, 45);
    EXPECT_EQ(Gauges.Jet_Scale.X4, 118);
    EXPECT_EQ(Gauges.Jet_Scale.X3, 141);
    EXPECT_EQ(bar.pixelColor(10, 1), Item(30));
    EXPECT_EQ(bar.pixelColor(30, 1), Item(28));
    EXPECT_EQ(bar.pixelColor(60, 1), Item(26));
    EXPECT_EQ(bar.pixelColor(130, 1), Item(28));
    EXPECT_EQ(bar.pixelColor(150, 1), Item(30));
    // The marker of 4750 us: 82, drawn over 79..84.
    EXPECT_EQ(bar.pixelColor(79, 1), Item(32));
    EXPECT_EQ(bar.pixelColor(84, 1), Item(32));
    EXPECT_EQ(bar.pixelColor(85, 1), Item(26));
}

TEST_F(Gauges_Test, JetMarkerAtTheEdgesAndNoneWithoutGas)
{
    struct Case
    {
        const char *name;
        std::int32_t gas;
        int first, last; // marker columns; -1: none
    } const cases[] = {
        {"below the bar's start", 1000, 1, 6},
        {"just below it", 3000, 1, 6},
        {"beyond the end", 9000, 158, 163},
        {"no gas time", 0, -1, -1},
        {"negative gas time", -400, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage bar = Jet_Bar_Image(164, 4, 4000, 5500, c.gas);
        if (c.first < 0) {
            EXPECT_EQ(bar.pixelColor(3, 1), Item(30));
            EXPECT_EQ(bar.pixelColor(160, 1), Item(30));
            continue;
        }
        EXPECT_EQ(bar.pixelColor(c.first, 1), Item(32));
        EXPECT_EQ(bar.pixelColor(c.last, 1), Item(32));
        if (c.first > 0) {
            EXPECT_EQ(bar.pixelColor(c.first - 1, 1), Item(30));
        }
        if (c.last < 163) {
            EXPECT_EQ(bar.pixelColor(c.last + 1, 1), Item(30));
        }
    }
    // A window that is none draws nothing.
    EXPECT_TRUE(Jet_Bar_Image(164, 4, 5500, 4000, 4750).isNull());
    EXPECT_TRUE(Jet_Bar_Image(164, 4, 0, 0, 4750).isNull());
    EXPECT_TRUE(Jet_Bar_Image(0, 4, 4000, 5500, 4750).isNull());
}

TEST_F(Gauges_Test, JetIndicatorShownBelow1200RpmForATypeWithAWindow)
{
    Make_Form();
    Live.Live_Gas_Avg = 4750;
    struct Case
    {
        const char *name;
        std::int32_t rpm;
        const char *type;
        bool shown;
    } const cases[] = {
        {"idle", 800, "Type A", true},
        {"1199 rpm", 1199, "Type A", true},
        {"1200 rpm", 1200, "Type A", false},
        {"driving", 3000, "Type A", false},
        {"a type without a window", 800, "Free", false},
        {"an unknown type", 800, "Nobody's", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Live.Live_RPM = c.rpm;
        Config_Object.Inject_Type = QString::fromLatin1(c.type);
        GEN_Update_Jets();
        EXPECT_EQ(!form->Label_GEN_JET->isHidden(), c.shown);
        EXPECT_EQ(!form->Image_GEN_JET->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(Picture(form->Image_GEN_JET).pixelColor(82, 1), Item(32));
        }
    }
}

// The interactive view's jets widget made, its indicator 80 x 8, idle speed on gas, the view on.
QLabel *Jets_Widget_Ready(QWidget *&panel)
{
    F1_Widgets_Create();
    panel = F1_Widget_Panel(6);
    auto *indicator = panel ? panel->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Jets_Indic")) : nullptr;
    if (indicator)
        indicator->resize(80, 8);
    Live.Live_RPM = 800;
    Live.Live_Gas_Avg = 4750;
    Settings.F1_Design = true;
    return indicator;
}

TEST_F(Gauges_Test, JetIndicatorOfTheInteractiveView)
{
    Make_Form();
    QWidget *panel = nullptr;
    QLabel *indicator = Jets_Widget_Ready(panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(indicator, nullptr);

    // A design without the jets widget never shows it; the column's own bar stays hidden under the view.
    F1_View.Design.F1_Widget_Present[5] = false;
    panel->hide();
    GEN_Update_Jets();
    EXPECT_TRUE(panel->isHidden());

    F1_View.Design.F1_Widget_Present[5] = true;
    GEN_Update_Jets();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(indicator->pixmap().size(), QSize(80, 8));
    EXPECT_TRUE(form->Label_GEN_JET->isHidden());
    EXPECT_TRUE(form->Image_GEN_JET->isHidden());
    EXPECT_FALSE(form->Button_GEN->isHidden());

    Settings.F1_Design = false;
    GEN_Update_Jets();
    EXPECT_FALSE(form->Label_GEN_JET->isHidden());
    EXPECT_TRUE(form->Button_GEN->isHidden());

    Live.Live_RPM = 2000;
    GEN_Update_Jets();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(form->Label_GEN_JET->isHidden());
    F1_View.Design.F1_Widget_Present[5] = false;
}

// Under the view's jets widget, reply after reply, the column's own bar is neither shown and hidden
// again (each of which repaints the view over it) nor drawn.
TEST_F(Gauges_Test, UnderTheViewTheColumnsJetBarIsLeftAloneReplyAfterReply)
{
    Make_Form();
    QWidget *panel = nullptr;
    QLabel *indicator = Jets_Widget_Ready(panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(indicator, nullptr);
    F1_View.Design.F1_Widget_Present[5] = true;
    GEN_Update_Jets();
    ASSERT_FALSE(panel->isHidden());

    // Shows and hides of the column's two controls.
    struct Show_Count : QObject
    {
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::ShowToParent
                || e->type() == QEvent::HideToParent)
                ++changes;
            return false;
        }
        int changes = 0;
    } shows;
    form->Label_GEN_JET->installEventFilter(&shows);
    form->Image_GEN_JET->installEventFilter(&shows);
    const qint64 column_picture = form->Image_GEN_JET->pixmap().cacheKey();
    for (std::int32_t gas : {4700, 4600, 4500}) {
        Live.Live_Gas_Avg = gas;
        GEN_Update_Jets();
    }
    EXPECT_EQ(shows.changes, 0);
    EXPECT_TRUE(form->Label_GEN_JET->isHidden());
    EXPECT_TRUE(form->Image_GEN_JET->isHidden());
    EXPECT_EQ(form->Image_GEN_JET->pixmap().cacheKey(), column_picture);
    // The view's own bar follows every reply.
    EXPECT_EQ(indicator->pixmap().size(), QSize(80, 8));
    F1_View.Design.F1_Widget_Present[5] = false;
}

// ---- The column as the technician sees it ---------------------------------------------------------

// Draws the three gauges from a plausible idle reply in gas mode and keeps a picture of the
// indicator column when ORVIX_GAUGES_PICTURE names a file (the Xvfb check of the main window).
TEST_F(Gauges_Test, IndicatorColumnWithTheGauges)
{
    Make_Form();
    Config_Object.Inject_Num = 4;
    Live.Live_Work_Mode = 4;
    Live.Live_RPM = 820;
    // One injection every 36.5 ms at 820 rpm, cylinders 1 and 2 60 us apart from the mean.
    const std::int32_t t[9] = {0, 146000, 36440, 72940, 109440};
    std::copy(std::begin(t), std::end(t), Live.Live_Timing);
    form->Label_GEN_JET->setText(QStringLiteral(">0< / ") + LNG_Text(QStringLiteral("Label_GEN_Jets")) +
                                 QStringLiteral(" / <0>"));
    form->Label_GEN_Range->setText(LNG_Text(QStringLiteral("Instability_IR")));
    form->Label_GEN_Load->setText(LNG_Text(QStringLiteral("Value_Injectors")));
    // The column's fonts as the program gives them.
    ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([this] { return form.get(); });
    ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([this] { return form.get(); });
    Main_Fonts_Refresh();
    // A blip of the throttle, then idle again: the peak holds at 20 %, the load is 3 %.
    Live.Live_Gas_Avg = 29200;
    Load_Gauge_Draw();
    Live.Live_Gas_Avg = 4600;
    GEN_Update_Work_Mode();
    GEN_Update_Jets();
    Range_Gauge_Update();
    Load_Gauge_Draw();
    EXPECT_EQ(form->Label_GEN_Status->text(), LNG_Text_Or_Key(QStringLiteral("Panel_WorkMode_Gas")));
    EXPECT_EQ(form->Data_GEN_Load->text(), "20%");
    EXPECT_EQ(form->Data_GEN_Range->text(), "120");
    EXPECT_FALSE(form->Image_GEN_JET->isHidden());

    const QString path = qEnvironmentVariable("ORVIX_GAUGES_PICTURE");
    if (path.isEmpty())
        return;
    form->show();
    ASSERT_TRUE(Wait_Until([&] { return form->isVisible(); }, Event_Timeout, "the window shown"));
    QApplication::processEvents();
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(form->Panel_GEN_Ind->grab().save(path));
}

} // namespace
