#include "mainwindow/startup_deferral.h"

#include "support/wait_until.h"
#include "support/main_window_test.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<int> Drawn;
bool First_Pending = false;
bool Second_Pending = false;

void Draw_First()
{
    Drawn.push_back(1);
}

void Draw_Second()
{
    Drawn.push_back(2);
}

class Startup_Deferral_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Drawn.clear();
        First_Pending = Second_Pending = false;
    }
    void TearDown() override
    {
        // The deferral is the program's one instance: no test leaves it waiting.
        Startup_Deferral::Instance().Release();
        QCoreApplication::processEvents();
    }

    // Asks for a drawing the way the pages do: later while starting, else at once.
    static void Draw(bool &pending, void (*draw)())
    {
        if (!Startup_Draw_Later(pending, draw))
            draw();
    }
};

TEST_F(Startup_Deferral_Test, OutsideTheStartNothingWaits)
{
    EXPECT_FALSE(Startup_Waiting());
    Draw(First_Pending, &Draw_First);
    Draw(First_Pending, &Draw_First);
    EXPECT_EQ(Drawn, (std::vector<int>{1, 1}));
    EXPECT_FALSE(First_Pending);
}

// While the program starts, drawings wait until the main window is exposed; repeated requests come
// to one drawing each, in the order first asked for, and they run when the expose reaches the
// window, before it paints: its first picture already shows them.
TEST_F(Startup_Deferral_Test, DrawingsWaitForTheExposeAndTheFirstPaintShowsThem)
{
    static int drawn_at_first_paint = -1;
    drawn_at_first_paint = -1;
    class Painted : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent *) override
        {
            if (drawn_at_first_paint < 0)
                drawn_at_first_paint = int(Drawn.size());
        }
    };
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    ASSERT_TRUE(Startup_Waiting());
    Draw(Second_Pending, &Draw_Second);
    Draw(First_Pending, &Draw_First);
    Draw(Second_Pending, &Draw_Second);
    EXPECT_TRUE(Drawn.empty());
    EXPECT_TRUE(First_Pending);

    QMainWindow window;
    window.setCentralWidget(new Painted());
    window.resize(200, 150);
    deferral.Watch(&window);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Drawn.empty()) << "the window is not shown yet";

    window.show();
    ASSERT_TRUE(Wait_Until([] { return drawn_at_first_paint >= 0; }, Event_Timeout, "the first paint"));
    EXPECT_EQ(drawn_at_first_paint, 2) << "the first paint came before the drawings";
    EXPECT_EQ(Drawn, (std::vector<int>{2, 1}));
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_FALSE(First_Pending);
    EXPECT_FALSE(Second_Pending);

    // After the start, a request draws at once.
    Draw(First_Pending, &Draw_First);
    EXPECT_EQ(Drawn, (std::vector<int>{2, 1, 1}));
}

// Work for what is not on the screen waits longer than the drawings: after them and after the
// paint that shows what they drew, once however often asked for; outside the start it runs at once.
TEST_F(Startup_Deferral_Test, WorkOffTheScreenRunsAfterTheDrawingsArePainted)
{
    static int paints = 0;
    static int paints_before_build = -1;
    paints = 0;
    paints_before_build = -1;
    class Painted : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent *) override { ++paints; }
    };
    QMainWindow window;
    auto *content = new Painted();
    window.setCentralWidget(content);
    window.resize(200, 150);

    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    static QWidget *drawn_on = nullptr;
    drawn_on = content;
    static bool build_pending = false;
    build_pending = false;
    const auto build = [] {
        Drawn.push_back(3);
        paints_before_build = paints;
    };
    EXPECT_TRUE(Startup_Build_Later(build_pending, build));
    EXPECT_TRUE(Startup_Build_Later(build_pending, build));
    EXPECT_TRUE(Startup_Draw_Later(First_Pending, [] {
        Drawn.push_back(1);
        drawn_on->update();
    }));
    deferral.Watch(&window);
    window.show();
    ASSERT_TRUE(Wait_Until([] { return !Startup_Offscreen_Waiting(); }, Event_Timeout, "the work off the screen"));
    EXPECT_EQ(Drawn, (std::vector<int>{1, 3}));
    EXPECT_FALSE(build_pending);
    // The first paint, which shows what the drawing changed, before the build.
    EXPECT_GE(paints_before_build, 1);

    EXPECT_FALSE(Startup_Build_Later(build_pending, build));
    EXPECT_EQ(Drawn, (std::vector<int>{1, 3}));
}

TEST_F(Startup_Deferral_Test, WithoutAMainWindowTheWaitEndsAtOnce)
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    Draw(First_Pending, &Draw_First);
    EXPECT_TRUE(Drawn.empty());
    deferral.Watch(nullptr);
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_EQ(Drawn, (std::vector<int>{1}));
}

// A main window that is shown but never exposed (started minimised, on another desktop) holds
// back what waits only for a moment: the windows and pages are built all the same.
TEST_F(Startup_Deferral_Test, AShownWindowThatIsNeverExposedEndsTheWaitSoonAfter)
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    Draw(First_Pending, &Draw_First);
    QMainWindow window;
    deferral.Watch(&window);
    QShowEvent shown;
    QCoreApplication::sendEvent(&window, &shown);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Startup_Waiting()) << "released at the show itself";
    ASSERT_EQ(window.windowHandle(), nullptr) << "the window was exposed after all";
    ASSERT_TRUE(Wait_Until([] { return !Startup_Waiting(); }, Event_Timeout, "the wait's end"));
    EXPECT_EQ(Drawn, (std::vector<int>{1}));
}

// A page chosen by a timer of the start while the main window is shown but not yet on the screen
// (its first expose late on a busy display) builds nothing early: what waits is built after the
// window's first paint, as always.
TEST_F(Startup_Deferral_Test, APageChosenBeforeTheFirstPaintLeavesTheWaitAlone)
{
    std::unique_ptr<TForm_Orvix> form = Main_Window_Open();
    form->setAttribute(Qt::WA_DontShowOnScreen);
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    Draw(First_Pending, &Draw_First);
    deferral.Watch(form.get());
    form->show();
    ASSERT_TRUE(form->isVisible());
    ASSERT_FALSE(form->windowHandle() && form->windowHandle()->isExposed());
    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
        GEN_Select_Page(0);
        chosen = true;
    });
    ASSERT_TRUE(Wait_Until([&chosen] { return chosen; }, Event_Timeout, "the page chosen"));
    EXPECT_TRUE(Startup_Waiting());
    EXPECT_TRUE(Drawn.empty());
    deferral.Release();
    EXPECT_EQ(Drawn, (std::vector<int>{1}));
    Main_Window_Close(form);
}

// ---- The style of the start ----------------------------------------------------------------------

// True when a library of the toolkit's image plug-ins is loaded into this process.
bool Image_Plugin_Loaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Building a menu bar reads no picture: the overflow arrow's file, read through every image
// plug-in of the toolkit, is read when the arrow is drawn, and it draws as the style's own. In a
// process of its own, where nothing has read a picture yet.
TEST(Startup_Style, AMenuBarIsBuiltWithoutImagePlugInsAndItsArrowDrawsAsTheStylesOwn)
{
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    if (plugins.entryList(QDir::Files).isEmpty())
        GTEST_SKIP() << "no image plug-ins in " << plugins.path().toStdString();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (Image_Plugin_Loaded())
                std::_Exit(4);
            Startup_Style_Install();
            {
                QMainWindow window;
                window.menuBar()->addMenu(QStringLiteral("File"));
                window.menuBar()->sizeHint();
            }
            if (Image_Plugin_Loaded())
                std::_Exit(1);
            auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
            if (!proxy || !proxy->baseStyle())
                std::_Exit(2);
            for (const QStyle::StandardPixmap which :
                 {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
                const QIcon later = QApplication::style()->standardIcon(which);
                const QIcon own = proxy->baseStyle()->standardIcon(which);
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                    if (later.pixmap(QSize(16, 16), 1.0, mode).toImage()
                        != own.pixmap(QSize(16, 16), 1.0, mode).toImage())
                        std::_Exit(3);
            }
            // The check sees a plug-in once a picture has been read.
            std::_Exit(Image_Plugin_Loaded() ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
