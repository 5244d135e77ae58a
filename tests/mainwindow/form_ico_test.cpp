// Floating indicator windows: the trace with its growing scale, the values and texts of the
// quantities, one window per quantity for the whole run, rescaling on resize, the places kept in
// the settings file (saved, restored, removed at once on closing) and stored places that cannot
// be used as they stand.

#include "core/prm_file.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/gauges.h"
#include "mainwindow/main_window_implementation_class.h"
#include "support/fake_subsystems.h"
#include "support/settings_file_scope.h"
#include "support/main_window_test.h"
#include "link/config_editor_data.h"
#include "link/diagnostics_data.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "support/prm_car_file_key.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- The trace ------------------------------------------------------------------------------------

ICO_Trace_Record Trace_With_Scale(float scale)
{
    ICO_Trace_Record trace;
    // The scale goes in before the clear, so the tests built on this helper also depend on
    // ICO_Trace_Clear leaving Scale as it is.
    trace.Scale = scale;
    ICO_Trace_Clear(trace);
    return trace;
}

// Count is the index of the newest point, not the number of points: it starts at -1, reaches 49
// after 50 refreshes and stays there. From then on an advance moves the points down one slot and
// frees slot 49 for the new value.
TEST(ICO_Trace, The51stRefreshDropsTheOldestPoint)
{
    ICO_Trace_Record trace = Trace_With_Scale(1.0f);
    // With height 100 and scale 1 a value v lands at y = 100 - v, so refresh 1 gives 99 and
    // refresh 50 gives 50. The values stay well under 100, so no rescale disturbs the shift being
    // tested.
    for (int refresh = 1; refresh <= 50; ++refresh) {
        ICO_Trace_Advance(trace);
        ICO_Trace_Put(trace, refresh, 100);
    }
    EXPECT_EQ(trace.Count, 49);
    EXPECT_EQ(trace.Points[0], 99);   // refresh 1
    EXPECT_EQ(trace.Points[49], 50);  // refresh 50
    ICO_Trace_Advance(trace);
    ICO_Trace_Put(trace, 51, 100);
    EXPECT_EQ(trace.Count, 49);
    EXPECT_EQ(trace.Points[0], 98);   // refresh 2 is now the oldest
    EXPECT_EQ(trace.Points[48], 50);
    EXPECT_EQ(trace.Points[49], 49);  // refresh 51
}

// A value v is drawn at y = h - int(v x scale), with y 0 as the top. For 40 at scale 0.25 and h 24
// that is 24 - 10 = 14. Only a value above h / scale changes the scale, and ICO_Trace_Put reports
// this by returning true.
TEST(ICO_Trace, ScaleGrowsOnlyWhenAValueLeavesTheTop)
{
    // h 24 (a picture 28 high); a first point, then the value under test.
    const struct
    {
        const char *what;
        float scale;
        std::int32_t first, value;
        bool rescaled;
        float new_scale;
        // The newest point after a rescale is not always at 0. The new scale is held in single
        // precision: 24 / 97 rounds slightly down, so 97 x scale falls just short of 24, is cut to
        // 23 and gives y 1. For 3 units the scale 8 is exact and the point gets y 0.
        std::int32_t first_point, newest_point;
    } cases[] = {
        // v x scale = h: the top itself, no rescale.
        {"exactly at the top", 0.25f, 40, 96, false, 0.25f, 14, 0},
        // The RPM scale 24 / 3000 is not exact in single precision: 3000 rpm is still the top.
        {"at the top of the RPM range", 24.0f / 3000.0f, 1500, 3000, false, 24.0f / 3000.0f, 12, 0},
        {"one rpm above", 24.0f / 3000.0f, 1500, 3001, true, 24.0f / 3001.0f, 12, 1},
        // One unit more: the scale becomes h / v; points 1..count move, point 0 keeps its place.
        {"one unit above", 0.25f, 40, 97, true, 24.0f / 97.0f, 14, 1},
        // The auto-formatted scale (2 units fill the picture): 3 units touch the top.
        {"auto-format, 2 units", 12.0f, 1, 2, false, 12.0f, 12, 0},
        {"auto-format, 3 units", 12.0f, 1, 3, true, 8.0f, 12, 0},
        {"negative values never rescale", 0.25f, 40, -50, false, 0.25f, 14, 36},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ICO_Trace_Record trace = Trace_With_Scale(c.scale);
        ICO_Trace_Advance(trace);
        // The first values all lie below the top, so this put must leave the scale alone; it fills
        // Points[0].
        EXPECT_FALSE(ICO_Trace_Put(trace, c.first, 24));
        ICO_Trace_Advance(trace);
        // The second of these two advances makes slot 2 the newest and leaves slot 1 without a
        // put. The next line fills it by hand, which gives the rescale an earlier point to move
        // besides point 0.
        ICO_Trace_Advance(trace);
        trace.Points[1] = 24 - std::int32_t(c.first * c.scale); // an earlier point at the same value
        EXPECT_EQ(ICO_Trace_Put(trace, c.value, 24), c.rescaled);
        EXPECT_FLOAT_EQ(trace.Scale, c.new_scale);
        EXPECT_EQ(trace.Points[0], c.first_point);
        EXPECT_EQ(trace.Points[2], c.newest_point);
        if (c.rescaled) {
            // A rescale turns the old y back into a value with the old scale and draws that again
            // with the new one, cutting to an integer both times. For 97 at scale 0.25: (24 - 14)
            // / 0.25 = 40, then 40 x 24 / 97 = 9.9, cut to 9, so point 1 moves from y 14 to y 15.
            EXPECT_EQ(trace.Points[1], 24 - std::int32_t(std::int32_t((24 - c.first_point) / c.scale) * c.new_scale));
        }
    }
}

TEST(ICO_Trace, ScalesFollowTheDivisorOrTheAutoFormat)
{
    // Four of the 28 pixels are not used for the trace, which leaves h = 24. Without auto-format
    // the scale is h divided by the quantity's full range, here 3000, 10000 and 100; with it the
    // scale is h / 2 = 12 whatever the quantity.
    const int image = 28;
    EXPECT_FLOAT_EQ(ICO_Trace_Scale_For(7, image, false), 24.0f / 3000.0f);
    EXPECT_FLOAT_EQ(ICO_Trace_Scale_For(9, image, false), 24.0f / 10000.0f);
    EXPECT_FLOAT_EQ(ICO_Trace_Scale_For(2, image, false), 24.0f / 100.0f);
    EXPECT_FLOAT_EQ(ICO_Trace_Scale_For(7, image, true), 12.0f);
}

TEST(ICO_Trace, PictureDrawsTheLineInThePenColour)
{
    ICO_Trace_Record trace = Trace_With_Scale(1.0f);
    const QSize size = ICO_Design_Image_Size();
    // Taken before the first advance, while Count is still -1: a trace without points must give a
    // plain background.
    const QImage empty = ICO_Trace_Image(trace, size, Qt::white, Qt::red);
    for (int refresh = 0; refresh < 10; ++refresh) {
        ICO_Trace_Advance(trace);
        ICO_Trace_Put(trace, 12, 24);
    }
    const QImage drawn = ICO_Trace_Image(trace, size, Qt::white, Qt::red);
    ASSERT_EQ(drawn.size(), size);
    EXPECT_EQ(empty.pixelColor(10, 12), QColor(Qt::white));
    // The flat line at y 12 runs from x 0 to the tenth point at 10 steps (x 35).
    EXPECT_EQ(drawn.pixelColor(20, 12), QColor(Qt::red));
    // Right of the newest point nothing may be drawn, so the unused slots of the trace must not
    // show up as a line.
    EXPECT_EQ(drawn.pixelColor(size.width() - 5, 12), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(20, 3), QColor(Qt::white));
}

TEST(ICO_Model, ObdTextsThatAreNotNumbersReadAsZero)
{
    EXPECT_DOUBLE_EQ(ICO_Text_Number(QStringLiteral("12.5")), 12.5);
    // Blanks around the number are ignored and a comma is accepted as the decimal sign.
    EXPECT_DOUBLE_EQ(ICO_Text_Number(QStringLiteral(" -3,25 ")), -3.25);
    EXPECT_DOUBLE_EQ(ICO_Text_Number(QStringLiteral("---")), 0.0);
    EXPECT_DOUBLE_EQ(ICO_Text_Number(QString()), 0.0);
    // These two must not pass as numbers: "nan" would give a value that is not finite, and 1e400
    // is beyond the range of a double. Turning such a value into an integer trace value has no
    // defined result in C++, so both read as 0.
    EXPECT_DOUBLE_EQ(ICO_Text_Number(QStringLiteral("nan")), 0.0);
    EXPECT_DOUBLE_EQ(ICO_Text_Number(QStringLiteral("1e400")), 0.0);
}

// ICO_Place_Check deals with size and position separately. If either dimension is unusable, both
// go back to the design size 184 x 142, while a usable position is kept. A window that cannot be
// reached is moved just far enough to lie inside the work area.
TEST(ICO_Model, StoredPlacesThatCannotBeUsedAreMended)
{
    const QList<QRect> screens = {QRect(0, 0, 1280, 1000)};
    const QRect work(0, 0, 1280, 1000);
    const struct
    {
        const char *what;
        // The mended positions follow from the work area less the window size: far off the bottom
        // right gives 1280 - 300 = 980 and 1000 - 230 = 770, and a window of the lost second
        // screen gives 1280 - 184 = 1096 with its y of 100 kept. At x 1200 a strip of 80 pixels is
        // still on the screen, so that place stays.
        QRect stored, expected;
    } cases[] = {
        {"a good place stays", QRect(100, 200, 300, 230), QRect(100, 200, 300, 230)},
        {"partly off the right edge stays", QRect(1200, 200, 300, 230), QRect(1200, 200, 300, 230)},
        {"no width gives the design size", QRect(100, 200, 0, 0), QRect(100, 200, 184, 142)},
        {"a huge width gives the design size", QRect(100, 200, 100000, 230), QRect(100, 200, 184, 142)},
        {"a huge height gives the design size", QRect(100, 200, 300, 100000), QRect(100, 200, 184, 142)},
        {"far off the top left", QRect(-5000, -5000, 300, 230), QRect(0, 0, 300, 230)},
        {"far off the bottom right", QRect(90000, 90000, 300, 230), QRect(980, 770, 300, 230)},
        {"title strip above the screen", QRect(300, -100, 300, 230), QRect(300, 0, 300, 230)},
        {"on a second screen that is gone", QRect(1500, 100, 184, 142), QRect(1096, 100, 184, 142)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ICO_Place_Check(c.stored, screens, work), c.expected) << c.what;
}

// ---- The windows ----------------------------------------------------------------------------------

class Form_ICO_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The scope must not create the file itself: the test without a settings file expects it
        // to be absent after a restore.
        scope = std::make_unique<Settings_File_Scope>(dir.filePath(QStringLiteral("ORVIX 5.ini")));
        Settings = Settings_Class{};
        Color_Defaults();
        Live = Live_Values_Record{};
        // Kept as a copy because a test changes the lambda type in this global; TearDown puts it
        // back.
        saved_config = Config_Object;
        ICO_Reset();
        template_window = std::make_unique<TForm_ICO>();
        // The global points at a template window that belongs to the fixture. Its timer also does
        // the delayed rescale after ICO_Places_Restore, so the restore tests need it to be in
        // place.
        Form_ICO = template_window.get();
    }
    void TearDown() override
    {
        ICO_Reset();
        // Cleared before the template is destroyed, so that the global never points at a dead
        // window.
        Form_ICO = nullptr;
        template_window.reset();
        Config_Object = saved_config;
        Live = Live_Values_Record{};
        Gauges = Gauges_State{};
        Diagnostics_Data.OBD_Status_Texts = OBD_Status_Texts_Class{};
        scope.reset();
    }

    // Gives null for a quantity not opened since the last ICO_Reset. A closed window is still
    // returned, because closing only hides it. Quantities count from 1.
    TForm_ICO *Window(int q) const { return ICO_State.ICO_Windows[q].data(); }
    QString Settings_Path() const { return Settings_File; }

    // The settings file as the settings writer leaves it: the windows' keys and one of another part.
    void Save_Settings()
    {
        // Loading first keeps the keys already in the file. ICO_Places_Save then adds the windows'
        // keys to the store that is held, and PRM_Save writes the whole store out, so the order
        // matters.
        PRM_Load_Or_New(Settings_Path());
        PRM_Set_Text(QStringLiteral("Sound_ON"), QStringLiteral("True"));
        Main_Window_Implementation::Instance().ICO_Places_Save();
        // A failed ASSERT leaves only this helper; the calling test goes on and will most likely
        // fail at its next check of the file.
        ASSERT_TRUE(PRM_Save(Settings_Path()));
    }
    void Write_Settings(const QList<QPair<QString, QString>> &keys)
    {
        PRM_Load_Or_New(Settings_Path());
        for (const auto &[key, value] : keys)
            PRM_Set_Text(key, value);
        ASSERT_TRUE(PRM_Save(Settings_Path()));
    }
    // Reads the file itself, not the store in memory, so it can be used while the store holds
    // something else. The result is empty if the key is absent.
    std::optional<QString> Stored(const QString &key) const { return PRM_Read_Key_Of_File(Settings_Path(), key); }

    // Declared before the scope, so the directory is destroyed after it even if TearDown did not
    // reset the scope.
    QTemporaryDir dir;
    std::unique_ptr<Settings_File_Scope> scope;
    std::unique_ptr<TForm_ICO> template_window;
    Config_Class saved_config;
};

TEST_F(Form_ICO_Test, OpeningShowsTheQuantityInItsOwnWindow)
{
    // Set before the opening, because the window must show the current value at once and not wait
    // for the first refresh.
    Live.Live_RPM = 2150;
    ICO_Show(7);
    TForm_ICO *w = Window(7);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Tag, 7);
    EXPECT_TRUE(ICO_State.ICO_Open_Flags[7]);
    EXPECT_TRUE(ICO_State.ICO_Any_Open);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("R.P.M."));
    EXPECT_EQ(w->Panel_ICO_Dig->text(), QStringLiteral("2150"));
    EXPECT_EQ(w->Panel_ICO_Dim->text(), QStringLiteral("r.p.m."));
    // Opening fills in the texts but adds no point: the trace stays empty until the first
    // ICO_Update_All.
    EXPECT_EQ(ICO_State.ICO_Trace[7].Count, -1);
    EXPECT_EQ(w->size(), QSize(184, 142));
    // The large digits fill the value panel: the sample "8000" fits, one size more would not.
    const QFont font = w->Panel_ICO_Dig->font();
    EXPECT_GT(font.pointSize(), 20);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(QStringLiteral("8000")), w->Panel_ICO_Dig->width());
    // The trace and the unit below the value, all inside the window.
    EXPECT_LT(w->Panel_ICO_Dig->geometry().bottom(), w->Panel_ICO_OSC->geometry().top());
    EXPECT_LT(w->Panel_ICO_OSC->geometry().bottom(), w->Panel_ICO_Dim->geometry().top());
    EXPECT_LE(w->Panel_ICO_Dim->geometry().bottom(), w->height());
    EXPECT_LE(QFontMetrics(w->Panel_ICO_Dim->font()).horizontalAdvance(w->Panel_ICO_Dim->text()),
              w->Panel_ICO_Dim->width());
}

TEST_F(Form_ICO_Test, EachRefreshShowsTheValueAndAdvancesTheTrace)
{
    ICO_Show(7);
    ICO_Show(4);
    Live.Live_RPM = 1500;
    // Temperatures are held in tenths of a degree, so 655 reads "65.5".
    Live.Live_Temp[1] = 655;
    ICO_Update_All();
    EXPECT_EQ(Window(7)->Panel_ICO_Dig->text(), QStringLiteral("1500"));
    EXPECT_EQ(Window(4)->Panel_ICO_Dig->text(), QStringLiteral("65.5"));
    EXPECT_EQ(ICO_State.ICO_Trace[7].Count, 0);
    // 1500 of 3000 rpm: half of the 24 pixels.
    EXPECT_EQ(ICO_State.ICO_Trace[7].Points[0], 12);
    Live.Live_RPM = 3000;
    ICO_Update_All();
    EXPECT_EQ(ICO_State.ICO_Trace[7].Count, 1);
    // 3000 is the full range of the RPM scale: 24 - 24 = 0, the top row.
    EXPECT_EQ(ICO_State.ICO_Trace[7].Points[1], 0);
    // Closed windows are passed over.
    Window(4)->close();
    ICO_Update_All();
    // Quantity 4 took part in two refreshes before it was closed (Count 0, then 1) and must stop
    // there, while 7 goes on to 2.
    EXPECT_EQ(ICO_State.ICO_Trace[4].Count, 1);
    EXPECT_EQ(ICO_State.ICO_Trace[7].Count, 2);
    // The trace picture shows the line.
    const QImage picture = Window(7)->Image_ICO->pixmap().toImage();
    EXPECT_EQ(picture.size(), Window(7)->Image_ICO->size());
    const QColor pen = Window(7)->Panel_ICO_Dig->palette().color(QPalette::WindowText);
    bool line = false;
    // The whole column is searched instead of one pixel, because the line climbs steeply here,
    // from the middle to the top between the first two points, and its exact row at x 4 is not
    // what matters.
    for (int y = 0; y < picture.height() && !line; ++y)
        line = picture.pixelColor(4, y) == pen;
    EXPECT_TRUE(line);
}

TEST_F(Form_ICO_Test, ALeftClickOnTheIndicatorColumnOpensTheWindow)
{
    Scale_Percent = 100;
    auto main_window = Main_Window_Open();
    const struct
    {
        const char *control;
        Qt::MouseButton button;
        int opened;
    } cases[] = {{"Data_GEN_RPM", Qt::LeftButton, 7},    {"Label_GEN_TVap", Qt::LeftButton, 4},
                 {"Data_GEN_Load", Qt::LeftButton, 16},  {"Data_GEN_PVap", Qt::RightButton, 0},
                 {"Label_GEN_PColl", Qt::MiddleButton, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        // Each case starts without open windows, so a flag found set below can only come from this
        // click.
        ICO_Reset();
        auto *control = main_window->findChild<QWidget *>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), c.button,
                          c.button, Qt::NoModifier);
        // sendEvent delivers the press before it returns, so the flags can be checked straight
        // away. A case with opened 0 matches no q, as the loop starts at 1, and so demands that
        // nothing opened.
        QApplication::sendEvent(control, &press);
        for (int q = 1; q <= ICO_Quantities; ++q)
            EXPECT_EQ(ICO_State.ICO_Open_Flags[q], q == c.opened) << q;
        if (c.opened) {
            ASSERT_NE(Window(c.opened), nullptr);
            EXPECT_TRUE(Window(c.opened)->isVisible());
            // On the screen's work area (the offscreen screen is narrower than the main window).
            EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(Window(c.opened)->frameGeometry()));
        }
    }
    // The indicators go while the main window still exists: main_window is destroyed at the end of
    // this body, before TearDown runs.
    ICO_Reset();
}

// The text is what the user reads; the trace value is an integer in the finest unit of the
// quantity, for example "13.84" against 1384. OBD texts are shown unchanged and are multiplied by
// 100 for the trace. Trims get 10000 added, which keeps negative ones above zero: -3.1 becomes
// -310 + 10000 = 9690.
TEST_F(Form_ICO_Test, ValuesAndTraceValuesOfTheQuantities)
{
    Live.Live_Press_Vap = 125;
    Live.Live_Press_Coll = 40;
    Live.Live_Press_Diff = 85;
    Live.Live_Temp[2] = 212;
    Live.Live_Temp[3] = -35;
    Live.Live_Power = 1384;
    Live.Live_Lambda = 45;
    Live.Live_Lambda_Percent = 192;
    Live.Live_Petrol_Avg20.Mean = 4250;
    Live.Live_Gas_Avg20.Mean = 5125;
    // The work mode picks the source of quantity 17: mode 4 takes the gas spread of 210, and mode
    // 1, set further down, the petrol spread of 77.
    Live.Live_Work_Mode = 4;
    Gauges.Spread_Gas = 210;
    Gauges.Spread_Petrol = 77;
    OBD_Status_Texts_Class &obd = Diagnostics_Data.OBD_Status_Texts;
    obd.IdleRun_Factor = QStringLiteral("1.25");
    obd.Power_Factor = QStringLiteral("n/a");
    obd.Short_Trim = QStringLiteral("-3.1");
    obd.Long_Trim = QStringLiteral("---");
    Config_Editor_Data.CNP_Per_Hour = 85;
    Config_Editor_Data.CNP_Per_Distance = 123;
    Config_Object.Liambda_Type = LS_Type_Names.value(1);
    const struct
    {
        int q;
        const char *text;
        std::int32_t trace;
    } cases[] = {
        {1, "1.25", 125},    {2, "0.40", 40},   {3, "0.85", 85},     {5, "21.2", 212},
        {6, "-3.5", -35},    {8, "4.25", 4250}, {9, "5.12", 5125},   {10, "1.25", 125},
        // OBD texts that are no numbers give 0 (the trims 0 + 10000).
        {11, "n/a", 0},      {12, "-3.1", 9690}, {13, "---", 10000}, {14, "13.84", 1384},
        {15, "0.45", 45},    {17, "210", 210},  {18, "8.5", 85},     {19, "12", 123},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ICO_Value_Text(c.q), QLatin1String(c.text)) << c.q;
        EXPECT_EQ(ICO_Trace_Value(c.q), c.trace) << c.q;
    }
    Live.Live_Work_Mode = 1;
    EXPECT_EQ(ICO_Trace_Value(17), 77);
    // The percent lambda type: the OBD lambda byte as signed percent, its own caption and unit.
    Config_Object.Liambda_Type = LS_Type_Names.value(4);
    // The byte 192 is centred on 128: (192 - 128) x 100 / 128 = 50.00.
    EXPECT_EQ(ICO_Value_Text(15), QStringLiteral("50.00"));
    EXPECT_EQ(ICO_Caption_Text(15), QStringLiteral("OBD QV-R7"));
    EXPECT_EQ(ICO_Unit_Text(15), QStringLiteral("OBD QV-R7, %"));
}

// Closing hides the window and clears its flags but keeps the object, so the pointer taken here
// stays valid and the next ICO_Show must bring back the same one. Only a real reopening empties
// the trace; ICO_Show on an open window must not.
TEST_F(Form_ICO_Test, ReopeningShowsTheSameWindowWithAnEmptyTrace)
{
    ICO_Show(7);
    TForm_ICO *first = Window(7);
    Live.Live_RPM = 900;
    ICO_Update_All();
    ICO_Update_All();
    ICO_Show(7); // open already: nothing happens
    EXPECT_EQ(ICO_State.ICO_Trace[7].Count, 1);
    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(ICO_State.ICO_Open_Flags[7]);
    EXPECT_FALSE(ICO_State.ICO_Any_Open);
    ICO_Show(7);
    EXPECT_EQ(Window(7), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(ICO_State.ICO_Trace[7].Count, -1);
}

TEST_F(Form_ICO_Test, AResizeRescalesTheContentOneTickLater)
{
    ICO_Show(7);
    TForm_ICO *w = Window(7);
    const int small_font = w->Panel_ICO_Dig->font().pointSize();
    // The height of 150 does not fit the width on purpose. The width decides: 368 is twice the
    // design width, so the tick corrects the height to 2 x 142 = 284.
    w->resize(368, 150);
    EXPECT_EQ(ICO_State.ICO_Current, 7);
    EXPECT_TRUE(w->Timer_ICO->isActive());
    // The handler is called directly in place of the tick, so the test needs no event loop and
    // does not depend on time.
    w->Timer_ICOTimer();
    EXPECT_EQ(w->size(), QSize(368, 284));
    EXPECT_EQ(w->Panel_ICO->size(), QSize(368, 284));
    EXPECT_EQ(w->Stored_Client_Width, 368);
    EXPECT_GT(w->Panel_ICO_Dig->font().pointSize(), small_font);
    EXPECT_EQ(w->Image_ICO->pixmap().size(), w->Image_ICO->size());
}

TEST_F(Form_ICO_Test, AHiddenWindowFitsItsFontsWhenShown)
{
    // Fitting loads the font at many sizes: the template and a window not shown yet leave it.
    TForm_ICO w(7);
    const int built_value = w.font().pointSize();
    EXPECT_EQ(w.Panel_ICO_Dig->font().pointSize(), built_value);
    EXPECT_EQ(w.Panel_ICO_Dim->font().pointSize(), built_value);
    EXPECT_EQ(Form_ICO->Panel_ICO_Dig->font().pointSize(), built_value);
    // While the window is hidden a rescale lays out the panels but leaves the fonts alone; the
    // fitting is made up for at the first show.
    w.Rescale(368);
    EXPECT_EQ(w.Panel_ICO_Dig->font().pointSize(), built_value);
    EXPECT_EQ(w.Panel_ICO->size(), QSize(368, 284));

    w.show();
    const int shown_value = w.Panel_ICO_Dig->font().pointSize();
    const int shown_unit = w.Panel_ICO_Dim->font().pointSize();
    EXPECT_GT(shown_value, 0);
    EXPECT_GT(shown_unit, 0);
    // The same fonts as a rescale of the shown window gives.
    w.Rescale(w.width());
    EXPECT_EQ(w.Panel_ICO_Dig->font().pointSize(), shown_value);
    EXPECT_EQ(w.Panel_ICO_Dim->font().pointSize(), shown_unit);
}

TEST_F(Form_ICO_Test, AutoFormatSwitchResetsEveryScale)
{
    ICO_Show(7);
    EXPECT_FLOAT_EQ(ICO_State.ICO_Trace[7].Scale, 24.0f / 3000.0f);
    Settings.ICO_AutoFormat_On = true;
    // The new switch takes effect through this call, and it must reach the closed quantities too,
    // or one opened later would start with the old scale.
    ICO_Set_Trace_Scales();
    for (int q = 1; q <= ICO_Quantities; ++q)
        EXPECT_FLOAT_EQ(ICO_State.ICO_Trace[q].Scale, 12.0f) << q;
    // The first value above 2 units rescales the trace so that it touches the top.
    Live.Live_RPM = 1;
    ICO_Update_All();
    Live.Live_RPM = 3;
    ICO_Update_All();
    EXPECT_FLOAT_EQ(ICO_State.ICO_Trace[7].Scale, 8.0f);
    EXPECT_EQ(ICO_State.ICO_Trace[7].Points[1], 0);
}

TEST_F(Form_ICO_Test, OpenWindowsAreSavedAndRestoredAtTheirPlaces)
{
    ICO_Show(4);
    ICO_Show(7);
    Window(7)->move(200, 150);
    // The tick that follows a resize is not run here, so the height is still 230 when the places
    // are saved. This is why 230 is expected in the file and 232 after the restore.
    Window(7)->resize(300, 230);
    Window(4)->move(20, 30);
    Save_Settings();
    EXPECT_EQ(Stored(QStringLiteral("Form_ICO_Flag_7")), QStringLiteral("True"));
    EXPECT_EQ(Stored(QStringLiteral("Form_ICO_Left_7")), QStringLiteral("200"));
    EXPECT_EQ(Stored(QStringLiteral("Form_ICO_Top_7")), QStringLiteral("150"));
    EXPECT_EQ(Stored(QStringLiteral("Form_ICO_Width_7")), QStringLiteral("300"));
    EXPECT_EQ(Stored(QStringLiteral("Form_ICO_Height_7")), QStringLiteral("230"));
    EXPECT_EQ(Stored(QStringLiteral("Form_ICO_Left_4")), QStringLiteral("20"));
    EXPECT_FALSE(Stored(QStringLiteral("Form_ICO_Flag_5")));

    // The next start: windows 4 and 7 open again where they were; 7 takes its width one tick later.
    ICO_Reset();
    ICO_Places_Restore();
    for (int q = 1; q <= ICO_Quantities; ++q)
        EXPECT_EQ(ICO_State.ICO_Open_Flags[q], q == 4 || q == 7) << q;
    EXPECT_EQ(ICO_State.ICO_Current, 0);
    EXPECT_EQ(Window(7)->pos(), QPoint(200, 150));
    EXPECT_EQ(Window(4)->pos(), QPoint(20, 30));
    // After a restore the template's timer, not those of the windows, does the rescale for the
    // restored windows. It waits 500 ms this once and goes back to 100 ms after the tick.
    EXPECT_TRUE(Form_ICO->Timer_ICO->isActive());
    EXPECT_EQ(Form_ICO->Timer_ICO->interval(), 500);
    EXPECT_EQ(Window(7)->Panel_ICO->width(), 184);
    Form_ICO->Timer_ICOTimer();
    EXPECT_EQ(Window(7)->Panel_ICO->width(), 300);
    // The height is worked out from the width, not taken from the file: 300 x 142 / 184 = 231.5,
    // rounded to 232.
    EXPECT_EQ(Window(7)->size(), QSize(300, 232));
    EXPECT_EQ(Window(4)->size(), QSize(184, 142));
    EXPECT_EQ(Form_ICO->Timer_ICO->interval(), 100);
}

// A window stands at its place before it shows: a window manager frames it where it stands when it
// is mapped, and a later move places its client, not its frame (the frame then lies off by the
// caption, above the screen, and a stored place creeps at every start). The first place beside the
// main window and a stored place alike.
TEST_F(Form_ICO_Test, PlacedBeforeItShows)
{
    struct First_Show : QObject
    {
        QMap<int, QPoint> at;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Only the first show of each window counts, so a later one cannot hide that it first
            // appeared in the wrong place. Returning false lets the event go on to the window.
            if (event->type() == QEvent::Show)
                if (auto *w = dynamic_cast<TForm_ICO *>(watched); w && !at.contains(w->Tag))
                    at.insert(w->Tag, w->pos());
            return false;
        }
    } shows;
    ICO_Show(7);
    Window(7)->move(200, 150);
    Save_Settings();
    ICO_Reset();
    // A filter on the application sees the events of all its widgets. It goes in only after the
    // preparation above, or the first opening of window 7 would be recorded instead of the
    // restored one.
    qApp->installEventFilter(&shows);
    ICO_Show(4);
    const QPoint first = Window(4)->pos();
    ICO_Places_Restore();
    qApp->removeEventFilter(&shows);
    // The position at the moment of showing must equal the one read after ICO_Show returned; a
    // difference would mean the window was moved once it was visible.
    EXPECT_EQ(shows.at.value(4), first) << "the first place";
    // QMap::value gives a default point for a missing key, so the entry must be known to exist
    // before its position is compared.
    ASSERT_TRUE(shows.at.contains(7));
    EXPECT_EQ(Window(7)->pos(), QPoint(200, 150));
    EXPECT_EQ(shows.at.value(7), QPoint(200, 150)) << "the stored place";
}

TEST_F(Form_ICO_Test, NothingIsRestoredWithoutASettingsFile)
{
    ICO_Places_Restore();
    for (int q = 1; q <= ICO_Quantities; ++q)
        EXPECT_EQ(Window(q), nullptr);
    // With nothing to restore there is nothing to rescale, so the timer stays off, and the attempt
    // must not leave an empty file behind.
    EXPECT_FALSE(Form_ICO->Timer_ICO->isActive());
    EXPECT_FALSE(QFile::exists(Settings_Path()));
}

// Closing has to change the settings file although the parameter store, which is shared, may hold
// another file at that moment. The keys of window 7 and the sound key are there to show that only
// those of window 4 go.
TEST_F(Form_ICO_Test, ClosingWindow4RemovesItsSevenKeysAtOnce)
{
    QList<QPair<QString, QString>> keys = {{"Sound_ON", "True"}};
    for (const char *stem : {"Form_ICO_Flag_", "Form_ICO_Left_", "Form_ICO_Top_", "Form_ICO_Width_", "Form_ICO_Height_",
                             "Form_ICO_Size_Dig_", "Form_ICO_Size_Dim_"}) {
        keys << qMakePair(QLatin1String(stem) + QLatin1Char('4'), stem == QLatin1String("Form_ICO_Flag_") ? QStringLiteral("True") : QStringLiteral("40"));
        keys << qMakePair(QLatin1String(stem) + QLatin1Char('7'), stem == QLatin1String("Form_ICO_Flag_") ? QStringLiteral("True") : QStringLiteral("70"));
    }
    Write_Settings(keys);
    ICO_Places_Restore();
    ASSERT_NE(Window(4), nullptr);

    // Another routine holds a car file in the store meanwhile: it stays held, untouched.
    const QString car = dir.filePath(QStringLiteral("car.cfg"));
    PRM_Load_Or_New(car);
    ASSERT_TRUE(PRM_Set_Text(QStringLiteral("Car_Num"), QStringLiteral("AB 123")));
    ASSERT_TRUE(PRM_Car_File_Key_For_Tests::Save(car));
    ASSERT_TRUE(PRM_Load(car));
    // Set in memory only and not saved. If closing the window reloaded the car file instead of
    // keeping the held store, this value would be lost, whereas Car_Num would come back from the
    // disk and show nothing.
    PRM_Set_Text(QStringLiteral("Car_Model"), QStringLiteral("Estate"));

    Window(4)->close();

    EXPECT_TRUE(PRM_Held);
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("Car_Model")), QStringLiteral("Estate"));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("Car_Num")), QStringLiteral("AB 123"));
    // No key of the settings file may be left in the held store, or the next save would write it
    // into the car file.
    EXPECT_FALSE(PRM_Get_Text(QStringLiteral("Sound_ON")));
    PRM_Free();
    EXPECT_FALSE(PRM_Read_Key_Of_File(car, QStringLiteral("Sound_ON")));

    for (const auto &[key, value] : keys) {
        const bool of_4 = key.endsWith(QLatin1Char('4'));
        EXPECT_EQ(Stored(key).has_value(), !of_4) << qPrintable(key);
    }
    EXPECT_FALSE(ICO_State.ICO_Open_Flags[4]);
    EXPECT_TRUE(ICO_State.ICO_Any_Open);
}

TEST_F(Form_ICO_Test, WindowsClosedAfterTheMainWindowStayForTheNextStart)
{
    Write_Settings({{"Form_ICO_Flag_7", "True"}, {"Form_ICO_Width_7", "250"}});
    ICO_Places_Restore();
    Scale_Percent = 100;
    auto main_window = Main_Window_Open();
    // The closing code has to find the main window through this global to tell a user's close from
    // one that comes with the end of the program.
    Form_Orvix = main_window.get();
    main_window->show();
    main_window->hide(); // the main window has gone: the toolkit closes the others
    // With the main window hidden, the close keeps both the open flag and the keys. In the other
    // tests, where no main window has gone, the same call removes them.
    Window(7)->close();
    EXPECT_TRUE(ICO_State.ICO_Open_Flags[7]);
    EXPECT_EQ(Stored(QStringLiteral("Form_ICO_Flag_7")), QStringLiteral("True"));
    // The settings writer then keeps it.
    Save_Settings();
    EXPECT_EQ(Stored(QStringLiteral("Form_ICO_Width_7")), QStringLiteral("250"));
    // Cleared before main_window is destroyed at the end of the body, so that the global does not
    // dangle.
    Form_Orvix = nullptr;
}

TEST_F(Form_ICO_Test, ClosingWithoutASettingsFileStartsOne)
{
    ICO_Show(9);
    Window(9)->close();
    // Removing the keys writes the file even if there was none and there is nothing to remove.
    EXPECT_TRUE(QFile::exists(Settings_Path()));
    EXPECT_FALSE(Stored(QStringLiteral("Form_ICO_Flag_9")));
}

TEST_F(Form_ICO_Test, StoredPlacesThatCannotBeUsedAreMendedAtStart)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The flag is compared without regard to case, so "true" and "TRUE" open a window but "yes"
    // does not. Number 99 lies outside the quantities and is ignored. A Left that is no number
    // does not stop window 8 from opening, nor does it spoil its stored width.
    Write_Settings({{"Form_ICO_Flag_1", "True"},     {"Form_ICO_Left_1", "-5000"},   {"Form_ICO_Top_1", "-5000"},
                    {"Form_ICO_Flag_2", "true"},     {"Form_ICO_Width_2", "0"},      {"Form_ICO_Height_2", "0"},
                    {"Form_ICO_Flag_3", "TRUE"},     {"Form_ICO_Width_3", "100000"}, {"Form_ICO_Height_3", "100000"},
                    {"Form_ICO_Flag_5", "yes"},      {"Form_ICO_Flag_6", "False"},   {"Form_ICO_Flag_99", "True"},
                    {"Form_ICO_Flag_8", "True"},     {"Form_ICO_Left_8", "many"},    {"Form_ICO_Width_8", "250"}});
    ICO_Places_Restore();
    // Runs the delayed rescale, so the sizes checked below are the final ones.
    Form_ICO->Timer_ICOTimer();
    for (int q = 1; q <= ICO_Quantities; ++q)
        EXPECT_EQ(ICO_State.ICO_Open_Flags[q], q == 1 || q == 2 || q == 3 || q == 8) << q;
    EXPECT_TRUE(work.contains(Window(1)->geometry().topLeft())) << Window(1)->pos().x();
    EXPECT_EQ(Window(2)->size(), QSize(184, 142));
    EXPECT_EQ(Window(3)->size(), QSize(184, 142));
    EXPECT_EQ(Window(8)->width(), 250);
}

TEST_F(Form_ICO_Test, ColourSchemeRecoloursTheOpenWindows)
{
    ICO_Show(7);
    ICO_Show(12);
    ICO_Show(18);
    // The lowest byte of a table entry is red, the reverse of the usual RRGGBB order.
    Color_Table.ON[0] = 0x0000FF;   // item 0 (RPM) red in colour mode
    Settings.Colors_ON = true;
    Settings.Colors_OFF = false;    // the items' own colours, not the user font's
    Color_Cache_Refresh();
    ICO_Colors_Apply();
    EXPECT_EQ(Window(7)->Panel_ICO_Dig->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Window(7)->Panel_ICO_Dim->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Window(12)->Panel_ICO_Dig->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Quantity 18 takes its colour from the same item as RPM, while quantity 12 has another one
    // and stays black.
    EXPECT_EQ(Window(18)->Panel_ICO_Dig->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The main window's recolouring takes the floating windows with it.
    Scale_Percent = 100;
    auto main_window = Main_Window_Open();
    Color_Table.ON[0] = 0x00FF00; // green
    // The cache is not refreshed by hand this time, so Color_Apply_Main has to pick up the changed
    // table itself.
    Color_Apply_Main();
    EXPECT_EQ(Window(7)->Panel_ICO_Dig->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

TEST_F(Form_ICO_Test, MinimiseAndRestoreAllTakeOnlyOpenWindows)
{
    ICO_Show(7);
    ICO_Show(9);
    // The closed window still exists as a hidden object, so both calls must go by what is open;
    // otherwise restoring all would bring it back.
    Window(9)->close();
    Main_Window_Implementation::Instance().ICO_Minimise_All();
    EXPECT_TRUE(Window(7)->isMinimized());
    EXPECT_FALSE(Window(9)->isVisible());
    Main_Window_Implementation::Instance().ICO_Restore_All();
    EXPECT_FALSE(Window(7)->isMinimized());
    EXPECT_FALSE(Window(9)->isVisible());
}

} // namespace
