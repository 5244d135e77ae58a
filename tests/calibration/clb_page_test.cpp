// The calibration page on the main window, offscreen: a drag on Image_CLB sends the curve on
// release, keys move one point, the readouts and both views draw.
#include "calibration/clb_model.h"
#include "calibration/clb_page_controls.h"
#include "calibration/clb_page.h"
#include "config/cfg_group.h"
#include "config/cfg_page_controls.h"
#include "config/form_cfg_group.h"
#include "core/globals.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/ident.h"
#include "core/prm_file.h"
#include "link/live_data.h"
#include "core_ui/lng_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/startup_deferral.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"
#include "core_ui/user_font.h"
#include "config/calibration_car_file_interface.h"
#include "core/calibration_interface.h"
#include "link/calibration_link_interface.h"
#include "mainwindow/calibration_window_interface.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Every colour item shows its own number as its colour in the colour mode (one item may be given
// another colour), until the stock scheme comes back at the end of the scope.
class Numbered_Colours
{
public:
    explicit Numbered_Colours(Color_Item_Id item = Color_Item_Id(-1), TColor colour = 0)
        : colors_on(Settings.Colors_ON), colors_off(Settings.Colors_OFF)
    {
        Settings.Colors_ON = true;
        Settings.Colors_OFF = false;
        for (std::size_t i = 0; i < std::size_t(Color_Items); ++i)
            Color_Table.ON[i] = TColor(i);
        if (item >= 0)
            Color_Table.ON[std::size_t(item)] = colour;
        Color_Cache_Refresh();
    }
    ~Numbered_Colours()
    {
        Settings.Colors_ON = colors_on;
        Settings.Colors_OFF = colors_off;
        Color_Defaults();
    }

private:
    bool colors_on, colors_off;
};

class CalibrationPage : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.Send_Immediately = true;
        Settings.All_Togetheer = false; // the curve alone, not widened to everything
        Config_Object = Config_Class{};
        FW_Ident = FW_Ident_Class{};
        FW_Ident.FW_Version_Number = 300;
        CFG_Transfer = CFG_Transfer_State_Class{};
        Fakes_Reset();
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        Action_Queue_Clear();
        Open_Main_Window();
        form->resize(816, 598);
        CLB_Page_Geometry_Init();
    }
    void TearDown() override
    {
        Link_Connected = false;
        Live = Live_Values_Record{};
        Action_Queue_Clear();
        Close_Main_Window();
        Settings = Settings_Class{};
    }

    // Image_CLB pixels of a diagram value (design size scaled to the image's current size).
    QPoint At(std::int32_t petrol, std::int32_t value) const
    {
        const CLB_Model &m = CLB();
        const QLabel *image = CLB_Diagram_Page().Image_CLB;
        const int x = CLB_Petrol_To_X(m, petrol) + 30, y = CLB_Value_To_Y(m, value) + 20;
        return {x * image->width() / CLB_Page.W0, y * image->height() / CLB_Page.H0};
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), CLB_Diagram_Page().Image_CLB->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QApplication::sendEvent(CLB_Diagram_Page().Image_CLB, &e);
    }
    bool Queued(std::uint8_t code) const
    {
        for (int i = 1; i <= Action_Queue.Count; ++i)
            if (Action_Queue.Slot[i] == code)
                return true;
        return false;
    }

    // The "To count" question or warning showing, null when none.
    static QMessageBox *Map_Message()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CLB_Map_Msg") && w->isVisible())
                return static_cast<QMessageBox *>(w);
        return nullptr;
    }
    // Answers the message with the given key; false when it is not the one showing.
    static bool Answer(const char *key, const char *button)
    {
        QMessageBox *box = nullptr;
        if (!Wait_Until([&] { return (box = Map_Message()) != nullptr; }, std::chrono::milliseconds(2000), key))
            return false;
        if (box->property("Message_Key").toString() != QLatin1String(key))
            return false;
        const QPointer<QMessageBox> answered = box;
        box->findChild<QPushButton *>(QLatin1String(button))->click();
        return Wait_Until([&] { return !answered || !answered->isVisible(); }, std::chrono::milliseconds(2000),
                          "message closed");
    }
    static int Count_Colour(const QImage &image, const QColor &colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }
};

TEST_F(CalibrationPage, ADragOnTheImageSendsTheCurveOnRelease)
{
    Link_Connected = true;
    const CLB_Nine before = CLB().Points.Gas;
    Mouse(QEvent::MouseMove, At(6000, 7520)); // hover picks point 3
    EXPECT_EQ(CLB().Diagram.Gas_Selected, 3);
    Mouse(QEvent::MouseButtonPress, At(6000, 7520));
    Mouse(QEvent::MouseMove, At(6000, 9000));
    EXPECT_FALSE(Queued(13)) << "nothing is sent while the button is down";
    Mouse(QEvent::MouseButtonRelease, At(6000, 9000));
    EXPECT_TRUE(Queued(13));
    EXPECT_GT(CLB().Points.Gas[3], 8500);
    EXPECT_LT(CLB().Points.Gas[3], 9500);
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8})
        EXPECT_EQ(CLB().Points.Gas[size_t(i)], before[size_t(i)]) << i;
    EXPECT_EQ(CLB().Diagram.Gas_Selected, -1);
}

TEST_F(CalibrationPage, NothingIsSentWithoutAConnectionOrWithoutSendImmediately)
{
    for (const auto &[connected, immediately] : {std::pair{false, true}, std::pair{true, false}}) {
        Link_Connected = connected;
        Settings.Send_Immediately = immediately;
        Action_Queue_Clear();
        Mouse(QEvent::MouseMove, At(9000, 10280));
        Mouse(QEvent::MouseButtonPress, At(9000, 10280));
        Mouse(QEvent::MouseMove, At(9000, 11000));
        Mouse(QEvent::MouseButtonRelease, At(9000, 11000));
        EXPECT_FALSE(Queued(13)) << connected << immediately;
    }
}

TEST_F(CalibrationPage, AClickWithoutAPointChangesNothingAndSendsNothing)
{
    Link_Connected = true;
    const CLB_Nine before = CLB().Points.Gas;
    Mouse(QEvent::MouseMove, At(3000, 25000));
    Mouse(QEvent::MouseButtonPress, At(3000, 25000));
    Mouse(QEvent::MouseMove, At(3500, 20000));
    Mouse(QEvent::MouseButtonRelease, At(3500, 20000));
    EXPECT_FALSE(Queued(13));
    EXPECT_EQ(CLB().Points.Gas, before);
}

// A point on the diagram moves only along the axis the pointer moved it on, and only once the
// pointer has gone the drag distance: a click, a hand that shakes, a move along an axis the point
// cannot take, or a drag that comes back to where it started leave the curve as it was, to the
// microsecond, and the release sends nothing.
TEST_F(CalibrationPage, AClickOrAMoveThePointCannotTakeLeavesTheCurveAndSendsNothing)
{
    Link_Connected = true;
    FW_Ident.FW_Version_Number = 400; // factors free of their neighbours' order
    struct Row
    {
        const char *what;
        bool factor_view;
        int point;
        std::vector<QPoint> path; // pointer positions after the press, relative to it
    };
    const Row rows[] = {
        {"a click, gas view", false, 5, {}},
        {"a click, factor view", true, 4, {}},
        {"a click on a point off the 50 grid", false, 3, {}},
        {"a hand that shakes", false, 5, {{1, 0}, {0, -1}, {1, 1}}},
        {"a hand that shakes, factor view", true, 4, {{-1, 0}, {0, 1}}},
        {"point 0 sideways", false, 0, {{30, 0}}},
        {"point 0 sideways, factor view", true, 0, {{30, 0}}},
        {"point 8 on the right edge sideways", false, 8, {{-40, 0}}},
        {"point 8 sideways, factor view", true, 8, {{-40, 0}}},
        {"up and back to the press", false, 5, {{0, -30}, {0, 0}}},
        {"round and back to the press, factor view", true, 4, {{20, -30}, {0, 0}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Settings.CLB_Diagram = row.factor_view;
        CLB_Page_Alt_Diagram_Switch();
        CLB_Model &m = CLB();
        CLB_Page_Default_Points();
        m.Points.Gas[3] = 7537;  // off the 50 grid, as a controller may give it
        m.Points.Gas[4] = 9289;  // petrol 9000: factor 10321
        m.Points.Gas[5] = 14400; // petrol 12000
        m.Points.Saved_Gas = m.Points.Gas;
        m.Diagram.Last_Point_On_Right = true;
        CLB_Page_Diagram_Draw();
        const CLB_Nine petrol = m.Points.Petrol, gas = m.Points.Gas;
        const std::int32_t value = (row.factor_view ? m.Points.Factor : gas)[size_t(row.point)];
        if (row.factor_view && row.point == 4)
            ASSERT_EQ(value, 10321);
        const QPoint press = At(petrol[size_t(row.point)], value);
        Action_Queue_Clear();
        Mouse(QEvent::MouseMove, press);
        ASSERT_EQ(CLB_Selected(m), row.point);
        Mouse(QEvent::MouseButtonPress, press);
        for (const QPoint step : row.path)
            Mouse(QEvent::MouseMove, press + step);
        const QPoint release = press + (row.path.empty() ? QPoint() : row.path.back());
        Mouse(QEvent::MouseButtonRelease, release);
        EXPECT_EQ(m.Points.Petrol, petrol);
        EXPECT_EQ(m.Points.Gas, gas);
        EXPECT_FALSE(Queued(13)) << "nothing is sent";
    }
}

// A real drag still moves the point: by the value under the pointer along the axis it went, the
// other coordinate kept exactly; the release sends the curve.
TEST_F(CalibrationPage, ADragMovesThePointOnlyAlongTheAxisItWent)
{
    Link_Connected = true;
    FW_Ident.FW_Version_Number = 400;
    struct Row
    {
        const char *what;
        bool factor_view;
        int point;
        QPoint by;
        bool petrol_moves, value_moves;
    };
    const Row rows[] = {
        {"sideways, gas view", false, 3, {25, 0}, true, false},
        {"up, gas view", false, 3, {0, -25}, false, true},
        {"sideways, factor view", true, 4, {25, 0}, true, false},
        {"up, factor view", true, 4, {0, -25}, false, true},
        {"point 8 up the right edge", false, 8, {0, 30}, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Settings.CLB_Diagram = row.factor_view;
        CLB_Page_Alt_Diagram_Switch();
        CLB_Model &m = CLB();
        CLB_Page_Default_Points();
        m.Points.Gas[3] = 7537;
        m.Points.Gas[4] = 9289;
        m.Points.Saved_Gas = m.Points.Gas;
        m.Diagram.Last_Point_On_Right = true;
        CLB_Page_Diagram_Draw();
        const std::size_t n = std::size_t(row.point);
        const std::int32_t petrol = m.Points.Petrol[n], gas = m.Points.Gas[n];
        const std::int32_t factor = m.Points.Factor[n];
        const QPoint press = At(petrol, row.factor_view ? factor : gas);
        Action_Queue_Clear();
        Mouse(QEvent::MouseMove, press);
        ASSERT_EQ(CLB_Selected(m), row.point);
        Mouse(QEvent::MouseButtonPress, press);
        Mouse(QEvent::MouseMove, press + row.by / 2);
        Mouse(QEvent::MouseMove, press + row.by);
        EXPECT_FALSE(Queued(13)) << "nothing is sent while the button is down";
        Mouse(QEvent::MouseButtonRelease, press + row.by);
        EXPECT_TRUE(Queued(13));
        EXPECT_EQ(m.Points.Petrol[n] != petrol, row.petrol_moves) << m.Points.Petrol[n];
        if (row.petrol_moves && !row.factor_view)
            EXPECT_EQ(m.Points.Petrol[n] % 50, 0) << "the pointer's petrol is snapped";
        if (row.factor_view) {
            // The factor view keeps the factor of a sideways move: the gas follows the petrol.
            if (!row.value_moves)
                EXPECT_EQ(m.Points.Gas[n], std::int64_t(m.Points.Petrol[n]) * factor / 10000);
            else
                EXPECT_GT(m.Points.Gas[n], gas);
        } else {
            EXPECT_EQ(m.Points.Gas[n] != gas, row.value_moves) << m.Points.Gas[n];
        }
    }
}

TEST_F(CalibrationPage, BothViewsDrawAndTheFactorViewRescales)
{
    const QImage gas = CLB_Page.Last_Image;
    ASSERT_FALSE(gas.isNull());
    EXPECT_EQ(gas.size(), QSize(CLB_Page.W0, CLB_Page.H0));
    CLB_Diagram_Page().CheckBox_CLB_AltDiagram->click();
    EXPECT_TRUE(Settings.CLB_Diagram);
    EXPECT_EQ(CLB().Scale.Max, 25000);
    EXPECT_NE(CLB_Page.Last_Image, gas);
    EXPECT_EQ(CLB_Diagram_Page().Label_CLB_Y_Left->text().isEmpty(), false);
    // With the map shown the left bar is the pressure axis in both views.
    auto colours = std::make_unique<Numbered_Colours>();
    Settings.CLB_Map_Points = true;
    CLB_Page_Diagram_Draw();
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(10, 100), TColor_To_QColor(18));
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(CLB_Page.W0 - 10, 100), TColor_To_QColor(84));
    CLB_Diagram_Page().CheckBox_CLB_AltDiagram->click();
    EXPECT_EQ(CLB().Scale.Max, 32000);
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(10, 100), TColor_To_QColor(18));
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(CLB_Page.W0 - 10, 100), TColor_To_QColor(12));
    colours.reset();
}

// After every status reply the diagram is drawn only while it is on the screen: not while another
// page shows or the interactive view covers it. When it comes back it shows the values of the last
// reply at once.
TEST_F(CalibrationPage, TheDiagramIsDrawnOnlyWhileItShowsAndAfreshWhenItComesBack)
{
    form->show();
    QApplication::processEvents();
    QLabel *image = CLB_Diagram_Page().Image_CLB;
    ASSERT_TRUE(image->isVisible());
    Settings.CLB_Map_Points = false;
    Live.Live_Work_Mode = 4;
    const auto reply = [](int petrol) {
        Live.Live_Petrol_Avg = petrol;
        Live.Live_Gas_Avg = petrol + 900;
        Calibration_Reply_Views().CLB_Diagram_Draw();
    };
    reply(4000);
    const qint64 shown = image->pixmap().cacheKey();
    const QImage at_4000 = CLB_Page.Last_Image;
    // The same readings again draw the same picture: the label keeps the one it shows (a new one
    // would repaint the label and the axis labels over it for nothing).
    reply(4000);
    EXPECT_EQ(image->pixmap().cacheKey(), shown);

    struct Row
    {
        const char *what;
        std::function<void()> away, back;
    };
    const Row rows[] = {
        {"another page", [&] { form->Panel_CLB->hide(); }, [&] { form->Panel_CLB->show(); }},
        {"the interactive view over it", [&] { form->Panel_GEN->show(); }, [&] { form->Panel_GEN->hide(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        reply(4000);
        const qint64 before = image->pixmap().cacheKey();
        ASSERT_EQ(CLB_Page.Last_Image, at_4000);
        row.away();
        reply(6000);
        reply(7000);
        EXPECT_EQ(image->pixmap().cacheKey(), before);
        EXPECT_EQ(CLB_Page.Last_Image, at_4000);
        row.back();
        EXPECT_NE(image->pixmap().cacheKey(), before);
        EXPECT_NE(CLB_Page.Last_Image, at_4000);
        const QImage at_7000 = CLB_Page.Last_Image;
        reply(7000);
        EXPECT_EQ(CLB_Page.Last_Image, at_7000);
    }
}

// A reply that moves only the live values lays its markers over the layer drawn before: the grid,
// the curve, its points and the learned map are drawn again only after one of them changed, and the
// picture is the one a drawing from nothing gives. A reply that moves no marker by a pixel draws
// nothing.
TEST_F(CalibrationPage, AReplyThatMovesOnlyTheLiveValuesLeavesTheCurveLayerAsDrawn)
{
    form->show();
    QApplication::processEvents();
    Settings.CLB_Map_Points = true;
    Settings.CLB_View_Grid = true;
    Live.Live_Work_Mode = 4;
    Decoders.CLB_Map_Cells = 16;
    Decoders.CLB_Map_Petrol[3] = 500;
    Decoders.CLB_Map_Gas[3] = 560;
    int petrol = 3000;
    const auto reply = [&petrol] {
        petrol += 700;
        Live.Live_Petrol_Avg = petrol;
        Live.Live_Gas_Avg = petrol + 900;
        Live.Live_Press_Coll = 30 + petrol / 300;
        Calibration_Reply_Views().CLB_Diagram_Draw();
    };
    reply();
    struct Row
    {
        const char *what;
        std::function<void()> change;
        int draws; // of the layer, in the two replies after the change
    };
    const Row rows[] = {
        {"live values only", [] {}, 0},
        {"a point of the curve", [] { CLB().Points.Gas[4] += 500; }, 1},
        {"the selected point", [] { CLB().Diagram.Gas_Selected = 3; }, 1},
        {"the grid switched off", [] { Settings.CLB_View_Grid = false; }, 1},
        {"a learned cell", [] { Decoders.CLB_Map_Gas[5] = 700, Decoders.CLB_Map_Petrol[5] = 650; }, 1},
        {"the curve's colour", [] { Color_Table.ON[Color_CLB_Diagram_Line] ^= 0x00ff00; }, 1},
        {"the engine stopped: the markers on the frame", [&petrol] { petrol = -700; }, 0},
        {"live values only, again", [] {}, 0},
    };
    // Where two pictures of one size differ.
    const auto difference = [](const QImage &a, const QImage &b) {
        QRect r;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    Settings.Colors_ON = true;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        row.change();
        const int before = CLB_Page.Plot_Base_Draws;
        reply();
        const QImage first = CLB_Page.Last_Image;
        reply();
        EXPECT_EQ(CLB_Page.Plot_Base_Draws - before, row.draws);
        // The label is told the part that changed: the markers' places before and after.
        QRect told;
        for (const auto &marks : CLB_Page.Work_Marks)
            for (const QRect &r : marks)
                told |= r;
        const QRect changed = difference(first, CLB_Page.Last_Image);
        EXPECT_FALSE(changed.isEmpty());
        EXPECT_TRUE(told.contains(changed)) << "changed " << changed.x() << "," << changed.y() << " "
                                            << changed.width() << "x" << changed.height();
        const QImage layered = CLB_Page.Last_Image;
        CLB_Page.Plot_Base_Key.clear(); // drawn from nothing
        CLB_Page.Page_Base_Key.clear();
        petrol -= 700;
        reply();
        EXPECT_EQ(CLB_Page.Last_Image, layered);
    }
    // A reply that moves the markers by less than a pixel lays no markers and hands the label
    // nothing.
    const int laid = CLB_Page.Live_Draws;
    const qint64 shown = CLB_Diagram_Page().Image_CLB->pixmap().cacheKey();
    const CLB_Model &m = CLB();
    const int x = CLB_Petrol_To_X(m, Live.Live_Petrol_Avg), y = CLB_Value_To_Y(m, Live.Live_Gas_Avg);
    for (const int step : {1, -1})
        if (CLB_Petrol_To_X(m, Live.Live_Petrol_Avg + step) == x && CLB_Value_To_Y(m, Live.Live_Gas_Avg + step) == y) {
            Live.Live_Petrol_Avg += step;
            Live.Live_Gas_Avg += step;
            break;
        }
    ASSERT_NE(Live.Live_Petrol_Avg, petrol); // the values did move
    Calibration_Reply_Views().CLB_Diagram_Draw();
    EXPECT_EQ(CLB_Page.Live_Draws, laid);
    EXPECT_EQ(CLB_Diagram_Page().Image_CLB->pixmap().cacheKey(), shown);
    // Unless another picture was put on the label meanwhile.
    CLB_Diagram_Page().Image_CLB->setPixmap(QPixmap());
    Calibration_Reply_Views().CLB_Diagram_Draw();
    EXPECT_EQ(CLB_Page.Live_Draws, laid + 1);
    EXPECT_EQ(CLB_Diagram_Page().Image_CLB->pixmap().toImage().convertToFormat(CLB_Page.Last_Image.format()),
              CLB_Page.Last_Image);
    Color_Defaults();
    Decoders = Decoders_State_Class{};
}

// While the program starts the page is behind the splash: its diagram is drawn once, after the main
// window's first paint, and is the one drawn at once otherwise.
TEST_F(CalibrationPage, WhileStartingTheDiagramIsDrawnOnceAfterTheFirstPaint)
{
    const QImage at_once = CLB_Page.Last_Image;
    ASSERT_FALSE(at_once.isNull());
    CLB_Page.Last_Image = QImage();
    CLB_Diagram_Page().Image_CLB->setPixmap(QPixmap());
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    CLB_Page_Background_Draw();
    CLB_Page_Diagram_Draw();
    CLB_Page_Diagram_Draw();
    EXPECT_TRUE(CLB_Page.Last_Image.isNull());
    EXPECT_TRUE(CLB_Diagram_Page().Image_CLB->pixmap().isNull());
    deferral.Watch(nullptr);
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_EQ(CLB_Page.Last_Image, at_once);
    EXPECT_EQ(CLB_Diagram_Page().Image_CLB->pixmap().toImage().convertToFormat(at_once.format()), at_once);
}

TEST_F(CalibrationPage, LinkLostClearsTheIdlePoints)
{
    CLB_Diagram_Page().CheckBox_CLB_IdleRun->setChecked(true);
    CLB_Page_Link_Lost();
    EXPECT_EQ(CLB().Diagram.Idle_Points, 0);
    EXPECT_FALSE(CLB_Diagram_Page().CheckBox_CLB_IdleRun->isChecked());
    CLB_Diagram_Page().CheckBox_CLB_IdleRun->click(); // ticked again while 0: back to 2
    EXPECT_EQ(CLB().Diagram.Idle_Points, 2);
}

TEST_F(CalibrationPage, MaximumRpmReadoutForSequentialInjection)
{
    Settings.CLB_Max_RPM = true;
    auto *seq = form->findChild<QWidget *>(QStringLiteral("RadioButton_CFG_PI_Inj_Seq"));
    if (seq)
        seq->setProperty("checked", true);
    Live.Live_Work_Mode = 4; // on gas
    Live.Live_Petrol_Avg = 20000;
    Live.Live_Gas_Avg = 20000;
    CLB_Page_Diagram_Draw();
    if (seq)
        EXPECT_EQ(CLB_Diagram_Page().Label_CLB_Max_RPM_Data->text().section(u' ', 0, 0), QStringLiteral("6000"));
    else
        EXPECT_EQ(CLB_Diagram_Page().Label_CLB_Max_RPM_Data->text().section(u' ', 0, 0), QStringLiteral("1500"));
}

TEST_F(CalibrationPage, MaximumRpmReadoutFollowsTheInjectionTypeReadAfterIt)
{
    // The first status replies come before the parameter block: the readout is taken with the
    // page's default injection type, and the configuration read later must re-text it at the same
    // marker height.
    Settings.CLB_Max_RPM = true;
    auto *seq = form->findChild<QWidget *>(QStringLiteral("RadioButton_CFG_PI_Inj_Seq"));
    auto *group = form->findChild<QWidget *>(QStringLiteral("RadioButton_CFG_PI_Inj_Group"));
    auto *pair = form->findChild<QWidget *>(QStringLiteral("CheckBox_CFG_PI_PairGas_On"));
    ASSERT_TRUE(seq && group && pair);
    seq->setProperty("checked", true);
    Live.Live_Work_Mode = 4; // on gas
    Live.Live_Petrol_Avg = 20000;
    Live.Live_Gas_Avg = 20000;
    CLB_Page_Diagram_Draw();
    const auto readout = [&] { return CLB_Diagram_Page().Label_CLB_Max_RPM_Data->text().section(u' ', 0, 0); };
    EXPECT_EQ(readout(), QStringLiteral("6000"));
    struct Step
    {
        const char *name;
        QWidget *checked;
        bool pair;
        const char *expected;
    };
    const Step steps[] = {
        {"group read", group, false, "1500"}, // 30,000,000 / 20,000
        {"pair gas read", group, true, "3000"},
        {"sequential again", seq, false, "6000"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.checked->setProperty("checked", true);
        pair->setProperty("checked", s.pair);
        CLB_Page_Diagram_Draw(); // the next status reply, the marker at the same height
        EXPECT_EQ(readout(), QLatin1String(s.expected));
    }
    // Without live gas nothing new is measured, but the readout keeps following the configuration.
    Live.Live_Gas_Avg = 0;
    group->setProperty("checked", true);
    CLB_Page_Diagram_Draw();
    EXPECT_EQ(readout(), QStringLiteral("1500"));
}

TEST_F(CalibrationPage, MapColumnsFromTheControllerAreBoundedByTheCells)
{
    QTemporaryDir dir;
    Decoders.CLB_Map_Cells = 200; // more columns than the learned map holds
    for (int i = 0; i < CLB_Map_Size; ++i)
        Decoders.CLB_Map_Gas[i] = 50;
    CLB_Page_Diagram_Draw();
    PRM_Load_Or_New(dir.filePath(QStringLiteral("car.cfg")));
    Calibration_Car_File().CLB_Car_File_Write();
    EXPECT_TRUE(PRM_Get_Integer(QStringLiteral("MAP_Gas_32")).has_value());
    EXPECT_FALSE(PRM_Get_Integer(QStringLiteral("MAP_Gas_33")).has_value());
    PRM_Free();
    Decoders = Decoders_State_Class{};
}

TEST_F(CalibrationPage, CountingTheMapProposesACurveAndTakesItOnTheUsersWord)
{
    // Color_CLB_Diagram_Calc bright, the rest dark.
    auto colours = std::make_unique<Numbered_Colours>(Color_CLB_Diagram_Calc, TColor(0x00FF00));
    const QColor calc = TColor_To_QColor(0x00FF00);
    Link_Connected = true;
    Config_Object.Inject_Range = 30;
    Decoders.CLB_Map_Cells = 16;
    Decoders.CLB_Map_Petrol[4] = 600; // 6 ms of petrol learned at 4.5 ms of gas: point 3 too high
    Decoders.CLB_Map_Gas[4] = 450;
    const CLB_Nine before = CLB().Points.Gas;
    for (const char *transmit : {"No", "Yes"}) {
        Action_Queue_Clear();
        CLB_Diagram_Page().Button_CLB_CountMap->click();
        EXPECT_TRUE(Queued(28)) << "the maps are read again";
        ASSERT_TRUE(Answer("Error_MAP_Ctrl", "Yes"));
        // The proposal is drawn over the curve while the second question waits.
        EXPECT_TRUE(CLB().Proposed.Present());
        EXPECT_GT(Count_Colour(CLB_Page.Last_Image, calc), 20);
        EXPECT_LT(CLB().Proposed.Gas[3], before[3]);
        ASSERT_TRUE(Answer("Error_MAP_Ctrl_Transmit", transmit));
        EXPECT_FALSE(CLB().Proposed.Present()) << transmit;
        EXPECT_EQ(Count_Colour(CLB_Page.Last_Image, calc), 0) << transmit;
        if (QLatin1String(transmit) == QLatin1String("No")) {
            EXPECT_EQ(CLB().Points.Gas, before);
            EXPECT_FALSE(Queued(29));
        }
    }
    EXPECT_LT(CLB().Points.Gas[3], before[3]);
    EXPECT_NE(CLB().Points.Gas, before);
    EXPECT_TRUE(Queued(29)) << "sent after the map of table 41 was read";
    colours.reset();
    Decoders = Decoders_State_Class{};
}

TEST_F(CalibrationPage, CountingWithoutUsablePairsOnlyWarns)
{
    struct Case
    {
        std::int32_t petrol, gas; // cells, 10 us
        const char *key;
    } const cases[] = {{0, 0, "Error_MAP_Ctrl_No_Pair"}, {600, 550, "Error_MAP_Ctrl_No_Calc"}};
    for (const Case &c : cases) {
        Decoders = Decoders_State_Class{};
        Decoders.CLB_Map_Cells = 16;
        Decoders.CLB_Map_Petrol[4] = c.petrol;
        Decoders.CLB_Map_Gas[4] = c.gas;
        const CLB_Nine before = CLB().Points.Gas;
        CLB_Diagram_Page().Button_CLB_CountMap->click();
        ASSERT_TRUE(Answer(c.key, "OK")) << c.key;
        EXPECT_FALSE(CLB().Proposed.Present());
        EXPECT_EQ(CLB().Points.Gas, before);
    }
    Decoders = Decoders_State_Class{};
}

// The counting's messages belong to the window the modal box routines choose, as every box of the
// program does: the stay-on-top window open (which the manager stacks them with), else the main
// window. They hold back the whole program, their owner or not, and stand where the page puts them.
TEST_F(CalibrationPage, TheCountingsMessagesBelongToAStayOnTopWindowWhileOneIsOpen)
{
    QWidget chat;
    chat.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    chat.setGeometry(10, 10, 160, 120);
    form->setGeometry(40, 40, 816, 598);
    form->show();
    Decoders.CLB_Map_Cells = 16;
    for (const bool chat_open : {true, false}) {
        SCOPED_TRACE(chat_open ? "the chat open" : "no stay-on-top window");
        chat.setVisible(chat_open);
        CLB_Diagram_Page().Button_CLB_CountMap->click();
        QMessageBox *box = nullptr;
        ASSERT_TRUE(Wait_Until([&] { return (box = Map_Message()) != nullptr; }, std::chrono::milliseconds(2000),
                               "the warning"));
        EXPECT_EQ(box->parentWidget(), chat_open ? &chat : static_cast<QWidget *>(form.get()));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        EXPECT_EQ(box->pos().y(), form->Panel_CLB->height() + (Settings.Full_Screen ? 0 : form->y()))
            << "placed by the page";
        ASSERT_TRUE(Answer("Error_MAP_Ctrl_No_Pair", "OK"));
    }
    Decoders = Decoders_State_Class{};
}

TEST_F(CalibrationPage, TheCellTheDicWindowPointsAtIsRingedInRed)
{
    // A scheme without red: only the ring is.
    const Numbered_Colours colours;
    std::int32_t gas[32] = {}, petrol[32] = {};
    gas[4] = 800;
    petrol[4] = 600;
    CLB_Draw_Input in;
    in.Grid = false;
    in.Map_Gas = gas;
    in.Map_Petrol = petrol;
    in.Map_Columns = 16;
    const auto red = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return n;
    };
    EXPECT_EQ(red(CLB_Plot_Draw(in)), 0);
    struct Case
    {
        int kind, column;
        bool ringed;
    } const cases[] = {{10, 5, true}, {3, 5, true}, {10, 6, false}, {4, 5, false}};
    for (const Case &c : cases) {
        in.Pointed_Kind = c.kind;
        in.Pointed_Column = c.column;
        EXPECT_EQ(red(CLB_Plot_Draw(in)) > 20, c.ringed) << c.kind << " " << c.column;
    }
}

TEST_F(CalibrationPage, HidingTheLegendHidesTheDicDisplayAndTheReadoutsFollowTheItems)
{
    Calibration_Settings().CLB_Legend_Create();
    CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt->show();
    CLB_Diagram_Page().sGauge_CLB_DIC_Gas_Cnt->show();
    CLB_Diagram_Page().Label_CLB_DIC_On_Off->show();
    CLB_Page.Legend.Gauge[5]->show();
    CLB_Legend_Hide_All();
    EXPECT_TRUE(CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt->isHidden());
    EXPECT_TRUE(CLB_Diagram_Page().sGauge_CLB_DIC_Gas_Cnt->isHidden());
    EXPECT_TRUE(CLB_Diagram_Page().Label_CLB_DIC_On_Off->isHidden());
    EXPECT_TRUE(CLB_Page.Legend.Gauge[5]->isHidden());
    EXPECT_TRUE(CLB_Page.Legend.Header->isHidden());
    Calibration_Reply_Views().DIC_Counters_Show(true);
    EXPECT_FALSE(CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt->isHidden());
    EXPECT_TRUE(CLB_Diagram_Page().sGauge_CLB_DIC_Pet_Cnt->isHidden());

    Config_Object.Auto_Corr_MAP = true;
    Config_Object.DIC_Idle_Run_ON = true;
    Config_Object.DIC_Power_ON = true;
    for (bool power_feature : {false, true}) {
        FW_Ident.FW_DIC_Power_Flag = power_feature;
        CFG_Pages()->Label_DIC_Idle_Run_Data->setEnabled(true);
        CFG_Pages()->Label_DIC_Power_Mode_Data->setEnabled(true);
        Calibration_Work_Mode().CLB_Legend_Item_Text(6, false);
        Calibration_Work_Mode().CLB_Legend_Item_Text(5, false);
        EXPECT_FALSE(CFG_Pages()->Label_DIC_Idle_Run_Data->isEnabled());
        EXPECT_EQ(CFG_Pages()->Label_DIC_Power_Mode_Data->isEnabled(), !power_feature) << power_feature;
    }
    Config_Object.Auto_Corr_MAP = false; // without DIC the readouts are left alone
    Calibration_Work_Mode().CLB_Legend_Item_Text(6, true);
    EXPECT_FALSE(CFG_Pages()->Label_DIC_Idle_Run_Data->isEnabled());
}

// The folder of the X server's pictures, with the stock colour scheme and the language texts set as
// the program shows them; empty where the tests do not run on an X server.
QString Xvfb_Picture_Folder()
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QDir().mkpath(out);
    Color_Defaults();
    Color_Cache_Refresh();
    LNG_Apply_Main();
    return out;
}

// The calibration page on an X server while "To count" asks whether to send its proposal: the
// proposed curve over the curve, the learned cells and pairs (tests/CMakeLists.txt runs it under
// xvfb-run and keeps the picture in xvfb_clb/clb_proposed.png).
TEST_F(CalibrationPage, XvfbProposedCurvePicture)
{
    const QString out = Xvfb_Picture_Folder();
    if (out.isEmpty())
        GTEST_SKIP() << "only on an X server";
    Settings.CLB_Map_Points = true;
    Settings.CLB_View_Grid = true;
    Config_Object.Inject_Range = 30;
    Decoders.CLB_Map_Cells = 32;
    const std::pair<int, int> map[] = {{230, 260}, {310, 330}, {410, 440}, {600, 450}, {760, 780}, {900, 760}, {1200, 1050}};
    for (size_t n = 0; n < std::size(map); ++n) {
        Decoders.CLB_Map_Petrol[n + 1] = map[n].first;
        Decoders.CLB_Map_Gas[n + 1] = map[n].second;
    }
    form->setGeometry(40, 40, 816, 598);
    form->show();
    CLB_Page_Map_Tools_Enable();
    CLB_Diagram_Page().Button_CLB_CountMap->click();
    ASSERT_TRUE(Answer("Error_MAP_Ctrl", "Yes"));
    QMessageBox *box = nullptr;
    ASSERT_TRUE(Wait_Until([&] { return (box = Map_Message()) != nullptr; }, std::chrono::milliseconds(2000), "question"));
    ASSERT_TRUE(CLB().Proposed.Present());
    // The diagram with the question below it (the page's captions and buttons are pictured from
    // outside by xvfb_clb_check.py).
    const QImage page = CLB_Diagram_Page().Image_CLB->grab().toImage();
    const QImage question = box->grab().toImage();
    QImage picture(std::max(page.width(), question.width()), page.height() + question.height(), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    {
        QPainter p(&picture);
        p.drawImage(0, 0, page);
        p.drawImage(0, page.height(), question);
    }
    EXPECT_TRUE(picture.save(out + QStringLiteral("/clb_proposed.png")));
    ASSERT_TRUE(Answer("Error_MAP_Ctrl_Transmit", "No"));
    EXPECT_FALSE(CLB().Proposed.Present());
    Decoders = Decoders_State_Class{};
}

// Page 0 on an X server before and after point 3 is dragged up (xvfb_clb/clb_dragged.png, the two
// side by side): the point is drawn at its new place, the rest of the page as before.
TEST_F(CalibrationPage, XvfbPictureAfterADrag)
{
    const QString out = Xvfb_Picture_Folder();
    if (out.isEmpty())
        GTEST_SKIP() << "only on an X server";
    Settings.CLB_Map_Points = false;
    Settings.CLB_View_Grid = true;
    form->setGeometry(40, 40, 816, 598);
    form->show();
    QLabel *image = CLB_Diagram_Page().Image_CLB;
    ASSERT_TRUE(Wait_Until([&] { return image->isVisible() && !image->pixmap().isNull(); }, std::chrono::milliseconds(3000),
                           "the diagram shown"));
    CLB_Model &m = CLB();
    CLB_Page_Default_Points();
    CLB_Page_Diagram_Draw();
    const QImage before = image->grab().toImage();
    const QImage plot_before = CLB_Page.Last_Image;
    const QPoint old_centre(CLB_Petrol_To_X(m, m.Points.Petrol[3]) + 30, CLB_Value_To_Y(m, m.Points.Gas[3]) + 20);
    const QPoint press = At(m.Points.Petrol[3], m.Points.Gas[3]);
    Mouse(QEvent::MouseMove, press);
    ASSERT_EQ(m.Diagram.Gas_Selected, 3);
    Mouse(QEvent::MouseButtonPress, press);
    Mouse(QEvent::MouseMove, press - QPoint(0, 20));
    Mouse(QEvent::MouseMove, press - QPoint(0, 40));
    Mouse(QEvent::MouseButtonRelease, press - QPoint(0, 40));
    EXPECT_EQ(m.Points.Petrol[3], 6000) << "straight up: the petrol stays";
    EXPECT_GT(m.Points.Gas[3], 9000);
    QApplication::processEvents();
    const QImage after = image->grab().toImage();
    EXPECT_NE(after, before);
    const QPoint new_centre(CLB_Petrol_To_X(m, m.Points.Petrol[3]) + 30, CLB_Value_To_Y(m, m.Points.Gas[3]) + 20);
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(new_centre), plot_before.pixelColor(old_centre))
        << "the point's marker at its new place";
    QImage picture(before.width() * 2 + 8, before.height(), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    {
        QPainter p(&picture);
        p.drawImage(0, 0, before);
        p.drawImage(before.width() + 8, 0, after);
    }
    EXPECT_TRUE(picture.save(out + QStringLiteral("/clb_dragged.png")));
}

TEST_F(CalibrationPage, ARightClickOnTheMapBoxOpensTheDicGroup)
{
    // The configuration editor's group pop-up, shown for the group asked.
    TForm_CFG_Group popup;
    Form_CFG_Group = &popup;
    const std::uint8_t &group = CFG_Group.CFG_Group_Id;
    for (QWidget *w : {static_cast<QWidget *>(CLB_Diagram_Page().CheckBox_CLB_Cartogram), static_cast<QWidget *>(CLB_Diagram_Page().Label_CLB_Cartogram)}) {
        CFG_Group_Close();
        CFG_Group.CFG_Group_Id = 0;
        const bool before = CLB_Diagram_Page().CheckBox_CLB_Cartogram->isChecked();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        EXPECT_EQ(group, 7) << w->objectName().toStdString();
        EXPECT_TRUE(popup.isVisible()) << w->objectName().toStdString();
        EXPECT_EQ(CLB_Diagram_Page().CheckBox_CLB_Cartogram->isChecked(), before);
    }
    CFG_Group_Close();
    CFG_Group = CFG_Group_State_Class{};
    Form_CFG_Group = nullptr;
}

TEST_F(CalibrationPage, RightClickFixesAPointAndAQuickLeftClickReleasesIt)
{
    const CLB_Model &m = CLB();
    const QPoint p3 = At(m.Points.Petrol[3], m.Points.Gas[3]);
    const QPoint p8 = At(m.Points.Petrol[8], m.Points.Gas[8]);
    const auto click = [&](QPoint at, Qt::MouseButton button) {
        Mouse(QEvent::MouseMove, at);
        Mouse(QEvent::MouseButtonPress, at, button);
        Mouse(QEvent::MouseButtonRelease, at, button);
    };
    click(p8, Qt::RightButton);
    EXPECT_EQ(m.Diagram.Fixed_Point, 0) << "an end point is never fixed";
    form->Timer_RightBtn->stop();
    click(p3, Qt::RightButton);
    EXPECT_EQ(m.Diagram.Fixed_Point, 3);
    EXPECT_TRUE(m.Diagram.Fixed_Mode);
    EXPECT_EQ(m.Diagram.Gas_Selected, -1);
    form->Timer_RightBtn->stop();
    const CLB_Nine gas = m.Points.Gas;
    click(p3, Qt::LeftButton); // released within the 200 ms of Timer_RightBtn
    EXPECT_EQ(m.Diagram.Fixed_Point, 0);
    EXPECT_FALSE(m.Diagram.Fixed_Mode);
    EXPECT_EQ(m.Points.Gas, gas);
}

} // namespace
