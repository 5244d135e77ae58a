// The tool window: where it opens and closes, its captions, its arrangement with and without the
// transmit and receive buttons, its switches, and its picture on an X server.

#include "core/globals.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_implementation.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/settings_file_scope.h"
#include "support/still_picture.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Tool_Window_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Action_Queue_Clear();
        Scale_Percent = 100;
        PSW.PSW_Unlocked = true;
        main = Main_Window_Open();
        tools = std::make_unique<TForm_Tools>();
        Form_Tools = tools.get();
        Tools_Window_Open = false;
    }
    void TearDown() override
    {
        Form_Tools = nullptr;
        tools.reset();
        Main_Window_Close(main);
        Tools_Window_Open = false;
        Link_Connected = false;
        Action_Queue_Clear();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Window_Fakes_Reset();
    }

    std::unique_ptr<TForm_Orvix> main;
    std::unique_ptr<TForm_Tools> tools;
};

TEST_F(Tool_Window_Test, PositionKeysRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ORVIX 5.ini"));
    const Settings_File_Scope scope(path);

    // Opens where the settings say, closes into them.
    Settings.GEN_Tools_Pos_X = 140;
    Settings.GEN_Tools_Pos_Y = 90;
    Tools_Window_Show();
    EXPECT_TRUE(Tools_Window_Open);
    EXPECT_EQ(tools->pos(), QPoint(140, 90));
    tools->move(312, 205);
    tools->close();
    EXPECT_FALSE(Tools_Window_Open);
    EXPECT_EQ(Settings.GEN_Tools_Pos_X, 312);
    EXPECT_EQ(Settings.GEN_Tools_Pos_Y, 205);

    // Through the settings file and back.
    PRM_Load_Or_New(path);
    Settings_Write();
    ASSERT_TRUE(PRM_Save(path));
    Settings.GEN_Tools_Pos_X = Settings.GEN_Tools_Pos_Y = 0;
    ASSERT_TRUE(Settings_Read());
    EXPECT_EQ(Settings.GEN_Tools_Pos_X, 312);
    EXPECT_EQ(Settings.GEN_Tools_Pos_Y, 205);
    Tools_Window_Show();
    EXPECT_EQ(tools->pos(), QPoint(312, 205));
}

TEST_F(Tool_Window_Test, ArrangementFollowsSendImmediately)
{
    // Changes sent by hand: the transmit and receive buttons below the view button.
    Settings.Send_Immediately = false;
    tools->show();
    EXPECT_EQ(tools->CheckBox_TLS_Interactive->geometry(), QRect(4, 4, 18, 16));
    EXPECT_EQ(tools->Label_TLS_Interactive->geometry(), QRect(22, 4, 120, 16));
    EXPECT_EQ(tools->Button_TLS_Full_Screen->geometry(), QRect(4, 22, 138, 20));
    EXPECT_EQ(tools->Button_TLS_Transmit->geometry(), QRect(4, 44, 138, 20));
    EXPECT_EQ(tools->Button_TLS_Receive->geometry(), QRect(4, 66, 138, 20));
    EXPECT_TRUE(tools->Button_TLS_Transmit->isVisible());
    EXPECT_EQ(tools->size(), QSize(146, 90));
    // Sent at once: only the check box and the view button, 4 + 16 + 2 + 20 + 4 high.
    Settings.Send_Immediately = true;
    TLS_Arrange();
    EXPECT_FALSE(tools->Button_TLS_Transmit->isVisible());
    EXPECT_FALSE(tools->Button_TLS_Receive->isVisible());
    EXPECT_EQ(tools->size(), QSize(146, 46));
    EXPECT_EQ(tools->Panel_Tools->size(), tools->size());
}

TEST_F(Tool_Window_Test, CaptionsNameTheShortCutsAndTheViewToSwitchTo)
{
    // The design gives the four menu items no short-cuts.
    tools->show();
    EXPECT_EQ(tools->windowTitle(), QString());
    EXPECT_EQ(tools->Label_TLS_Interactive->text(), QStringLiteral("\"\" - Interactive"));
    EXPECT_EQ(tools->Button_TLS_Full_Screen->text(), QStringLiteral("\"\" - Extended"));
    EXPECT_EQ(tools->Button_TLS_Transmit->text(), QStringLiteral("\"\" - &Transmit"));
    EXPECT_EQ(tools->Button_TLS_Receive->text(), QStringLiteral("\"\" - &Receive"));
    // A short-cut of the item appears in the quotes; the extended view names the normal one.
    main->Menu_View_Extended->setShortcut(QKeySequence(Qt::Key_F8));
    Settings.GEN_Extended = true;
    TLS_Extended_Caption();
    EXPECT_EQ(tools->Button_TLS_Full_Screen->text(), QStringLiteral("\"F8\" - Normal"));
    EXPECT_TRUE(tools->Button_TLS_Full_Screen->isChecked());
}

TEST_F(Tool_Window_Test, SwitchesSetTheViewAndTransferButtonsQueueTheirActions)
{
    tools->show();
    // The interactive switch, also through its label; the page is not switched.
    Settings.Page_Number = 1;
    tools->CheckBox_TLS_Interactive->click();
    EXPECT_TRUE(Settings.F1_Design);
    EXPECT_FALSE(main->Panel_GEN->isHidden());
    EXPECT_TRUE(main->Menu_View_Interactive->isChecked());
    EXPECT_EQ(Settings.Page_Number, 1);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), tools->Label_TLS_Interactive->mapToGlobal(QPointF(3, 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tools->Label_TLS_Interactive, &press);
    EXPECT_FALSE(Settings.F1_Design);
    EXPECT_FALSE(tools->CheckBox_TLS_Interactive->isChecked());
    EXPECT_TRUE(main->Panel_GEN->isHidden());
    // The page switch tells the open window.
    TLS_Interactive_Show(true);
    EXPECT_TRUE(tools->CheckBox_TLS_Interactive->isChecked());

    // The view button.
    tools->Button_TLS_Full_Screen->click();
    EXPECT_TRUE(Settings.GEN_Extended);
    EXPECT_TRUE(main->Menu_View_Extended->isChecked());
    EXPECT_EQ(tools->Button_TLS_Full_Screen->text(), QStringLiteral("\"\" - Normal"));

    // Transmit and receive.
    Link_Connected = true;
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    tools->Button_TLS_Receive->click();
    tools->Button_TLS_Transmit->click();
    ASSERT_EQ(Action_Queue.Count, 2);
    EXPECT_EQ(Action_Queue.Slot[1], 6);
    EXPECT_EQ(Action_Queue.Slot[2], 5);
}

TEST_F(Tool_Window_Test, StaysOnTopAndDocksAtTheWorkAreasRightEdge)
{
    EXPECT_TRUE(tools->windowFlags() & Qt::WindowStaysOnTopHint);
    Settings.GEN_Tools_Show = true;
    tools->show();
    const QRect area(0, 0, 1280, 1000);
    Tools_Window_Dock(area, 42);
    EXPECT_EQ(tools->frameGeometry().right(), area.right());
    EXPECT_EQ(tools->frameGeometry().top(), 42);
    // Not shown at start-up: not moved.
    Settings.GEN_Tools_Show = false;
    tools->move(10, 10);
    Tools_Window_Dock(area, 42);
    EXPECT_EQ(tools->pos(), QPoint(10, 10));
}

// Its place is decided by the main window's state, whichever comes first at start-up: the tool
// window showing (after the main window's first picture) or the main window's first scaling (which
// docks it). A fresh installation's stored place (0, 0) lies over the main window's menu bar.
TEST_F(Tool_Window_Test, OpensWhereTheMainWindowsStateSaysWhicheverComesFirst)
{
    Main_Work_Area_Fix(QRect(0, 0, 1366, 768));
    Settings.GEN_Tools_Show = true;
    main->show();
    main->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    const int under_menu = main->Frame_Extra().height();
    ASSERT_GT(under_menu, 0) << "the menu bar counts";

    struct Order { const char *name; bool scaled_first; };
    for (const Order order : {Order{"scaled, then shown", true}, Order{"shown, then scaled", false}}) {
        SCOPED_TRACE(order.name);
        Settings.GEN_Tools_Pos_X = Settings.GEN_Tools_Pos_Y = 0;
        if (order.scaled_first)
            Tools_Window_Dock(Main_Work_Area(), under_menu);
        Tools_Window_Show();
        if (!order.scaled_first)
            Tools_Window_Dock(Main_Work_Area(), under_menu);
        EXPECT_EQ(tools->frameGeometry().right(), 1365);
        EXPECT_EQ(tools->frameGeometry().top(), under_menu);
        EXPECT_EQ(tools->pos(), Tools_Window_Place());
        tools->close();
    }

    // A normal main window: the stored place, also where the main window's scaling ran before.
    main->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    Settings.GEN_Tools_Pos_X = 140;
    Settings.GEN_Tools_Pos_Y = 90;
    Tools_Window_Show();
    EXPECT_EQ(tools->pos(), QPoint(140, 90));
}

// Beside a normal main window with no place stored (a fresh settings file: (0, 0)), the window
// opens just outside the main window's right edge under its menu bar, where it covers nothing of
// the main window; where the work area has no room there, at the work area's right edge. Never over
// the caption and menu bar, where the menus could not be reached.
TEST_F(Tool_Window_Test, BesideANormalMainWindowNeverOverItsMenuBar)
{
    const QRect area(0, 0, 1024, 768);
    Main_Work_Area_Fix(area);
    main->setWindowState(Qt::WindowNoState);
    main->show();
    QApplication::processEvents();
    struct Corner
    {
        QPoint at;
        bool room; // for the tool window right of the main window
    };
    for (const Corner corner : {Corner{{0, 0}, true}, Corner{{100, 80}, false}}) {
        SCOPED_TRACE(corner.at.x());
        main->move(corner.at);
        QApplication::processEvents();
        Settings.GEN_Tools_Pos_X = Settings.GEN_Tools_Pos_Y = 0;
        Tools_Window_Show();
        // The caption down to the client, and the menu bar.
        const QRect frame = main->frameGeometry();
        const QRect bar(frame.topLeft(),
                        QSize(frame.width(), main->geometry().top() - frame.top() + main->layout()->menuBar()->height()));
        const QRect tool = tools->frameGeometry();
        ASSERT_EQ(frame.right() + tool.width() <= area.right(), corner.room) << "the case this corner stands for";
        EXPECT_FALSE(tool.intersects(bar)) << "over the menu bar";
        EXPECT_EQ(tool.top(), bar.bottom() + 1);
        if (corner.room) {
            EXPECT_EQ(tool.left(), frame.right() + 1);
            EXPECT_FALSE(tool.intersects(frame)) << "over the main window";
        } else {
            EXPECT_EQ(tool.right(), area.right());
        }
        tools->close();
    }
}

// The frame's place beside the main window: docked when it is maximised, else at the stored corner,
// else beside it where there is room, on several work areas.
TEST(Tool_Window_Frame_Place, DockedMaximisedStoredKeptNoneBesideTheMainWindowWhereThereIsRoom)
{
    const QSize frame(141, 140);
    const int bar = 45; // caption and menu bar
    struct Row
    {
        const char *name;
        QRect area;
        QPoint stored;
        QRect main;
        bool maximised;
        QPoint place;
    };
    const QRect small(0, 0, 1024, 768), laptop(0, 0, 1366, 768), wide(0, 30, 1920, 1050), left_panel(64, 0, 1302, 768),
        second(1366, 0, 1920, 1080);
    const Row rows[] = {
        // No place stored: room beside the main window.
        {"1024: main window in the corner", small, {0, 0}, {0, 0, 818, 640}, false, {818, 45}},
        {"1024: just room beside it", small, {0, 0}, {0, 0, 883, 640}, false, {883, 45}},
        {"1024: main window low, kept on the work area", small, {0, 0}, {0, 700, 818, 60}, false, {818, 628}},
        {"1366: the stored size at 40, 20", laptop, {0, 0}, {40, 20, 1018, 713}, false, {1058, 65}},
        {"1920 under a top panel", wide, {0, 0}, {40, 50, 1018, 713}, false, {1058, 95}},
        {"1366 beside a left panel", left_panel, {0, 0}, {64, 0, 1018, 713}, false, {1082, 45}},
        {"second screen", second, {0, 0}, {1400, 100, 818, 640}, false, {2218, 145}},
        // No place stored and no room: at the work area's right edge.
        {"1024: one pixel short of room", small, {0, 0}, {0, 0, 884, 640}, false, {883, 45}},
        {"1024: main window at 100, 80", small, {0, 0}, {100, 80, 818, 640}, false, {883, 125}},
        {"1024: main window past the right edge", small, {0, 0}, {300, 80, 818, 640}, false, {883, 125}},
        {"1366: main window at the right", laptop, {0, 0}, {300, 0, 1018, 713}, false, {1225, 45}},
        {"1366 beside a left panel, main window at the right", left_panel, {0, 0}, {300, 0, 1018, 713}, false, {1225, 45}},
        {"1920: a main window as wide as the work area", wide, {0, 0}, {0, 30, 1920, 900}, false, {1779, 75}},
        // Maximised: docked at the work area's right edge under the caption and menu bar.
        {"1024 maximised", small, {0, 0}, small, true, {883, 45}},
        {"1366 maximised", laptop, {0, 0}, laptop, true, {1225, 45}},
        {"1920 maximised under a top panel", wide, {0, 0}, wide, true, {1779, 75}},
        {"1366 maximised, a place stored", laptop, {140, 90}, laptop, true, {1225, 45}},
        // A stored place is kept, but never over the caption and menu bar.
        {"stored beside the main window", small, {870, 300}, {0, 0, 818, 640}, false, {870, 300}},
        {"stored over the lower part of the main window", small, {20, 400}, {0, 0, 818, 640}, false, {20, 400}},
        {"stored above a lower main window", small, {20, 10}, {0, 300, 818, 440}, false, {20, 10}},
        {"stored off the work area", laptop, {1300, 700}, {40, 20, 1018, 713}, false, {1300, 700}},
        {"stored over the menu bar", small, {50, 10}, {0, 0, 818, 640}, false, {50, 45}},
        {"stored reaching down onto the caption", small, {500, 200}, {100, 300, 818, 440}, false, {500, 345}},
        {"1920: stored over the menu bar", wide, {600, 60}, {40, 50, 1018, 713}, false, {600, 95}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint place = Tools_Frame_Place(row.stored, frame, row.main, bar, row.area, row.maximised);
        EXPECT_EQ(place, row.place) << "at " << place.x() << ", " << place.y();
        if (row.maximised)
            continue;
        const QRect tool(place, frame);
        EXPECT_FALSE(tool.intersects(QRect(row.main.topLeft(), QSize(row.main.width(), bar)))) << "over the menu bar";
        // With none stored: on the work area, and clear of the main window wherever there is room.
        if (row.stored.isNull()) {
            EXPECT_TRUE(row.area.contains(tool)) << "off the work area";
            if (row.main.right() + frame.width() <= row.area.right()) {
                EXPECT_FALSE(tool.intersects(row.main)) << "over the main window with room beside it";
            }
        }
    }
}

// A picture of the window on an X server (ORVIX_XVFB_SHOT_DIR/form_tools.png), both arrangements.
TEST_F(Tool_Window_Test, XvfbPicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    for (const bool at_once : {false, true}) {
        Settings.Send_Immediately = at_once;
        Settings.GEN_Tools_Pos_X = 60;
        Settings.GEN_Tools_Pos_Y = 60;
        tools->show();
        TLS_Arrange();
        ASSERT_TRUE(Wait_Until([&] { return tools->windowHandle() && tools->windowHandle()->isExposed(); },
                               Event_Timeout, "the window on the screen"));
        bool still = false;
        QImage last = Still_Picture(tools.get(), &still, Grab_Area::Window, "a still picture of the window");
        EXPECT_TRUE(still);
        ASSERT_FALSE(last.isNull());
        EXPECT_TRUE(last.save(out + (at_once ? QStringLiteral("/form_tools_at_once.png") : QStringLiteral("/form_tools.png"))));
        // Every control lies inside the window and shows its text whole.
        for (QWidget *w : {static_cast<QWidget *>(tools->CheckBox_TLS_Interactive),
                           static_cast<QWidget *>(tools->Label_TLS_Interactive),
                           static_cast<QWidget *>(tools->Button_TLS_Full_Screen)})
            EXPECT_TRUE(tools->rect().contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_LE(tools->Label_TLS_Interactive->sizeHint().width(), tools->Label_TLS_Interactive->width());
        tools->close();
    }
}

} // namespace
