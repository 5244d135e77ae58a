// The configuration editor's navigator: its geometry, paging with the Close, Back and Next buttons
// and the arrow keys, the paging lock, and an icon drawn from its caption when its file is missing.

#include "config/config_implementation.h"
#include "config/cfg_navigator.h"

#include "config/cfg_page_controls.h"
#include "core/globals.h"
#include "core/settings.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/startup_deferral.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "link/config_editor_data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

namespace {

std::array<bool, 11> All_Pages()
{
    std::array<bool, 11> pages;
    pages.fill(true);
    pages[0] = false;
    return pages;
}

struct Geometry_Case
{
    const char *what;
    int W, H, help_width;
    std::array<bool, 11> enabled;
    int rows, size, top0, left0;
    int page;          // a page whose rectangles are checked
    QRect icon, caption, small;
};

std::array<bool, 11> Without(std::initializer_list<int> pages)
{
    std::array<bool, 11> enabled = All_Pages();
    for (int p : pages)
        enabled[p] = false;
    return enabled;
}

class NavigatorGeometry : public ::testing::TestWithParam<Geometry_Case>
{
};

TEST_P(NavigatorGeometry, IconsInRowsOfFourAndTheStrip)
{
    const Geometry_Case c = GetParam();
    const CFG_Navigator_Geometry g = CFG_Navigator_Compute(c.W, c.H, c.help_width, c.enabled);
    EXPECT_EQ(g.Rows, c.rows);
    EXPECT_EQ(g.Size, c.size);
    EXPECT_EQ(g.Top0, c.top0);
    EXPECT_EQ(g.Left0, c.left0);
    EXPECT_EQ(g.Icon[c.page], c.icon);
    EXPECT_EQ(g.Caption[c.page], c.caption);
    EXPECT_EQ(g.Small_Icon[c.page], c.small);
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(g.Icon[p].isEmpty(), !c.enabled[p]) << p;
}

// At 800 x 540 the page area is 632 x 496 and the help line 505 wide: icons of 95, the first at
// (51, 60), columns 145 and rows 125 apart; small icons of 48 from a margin of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorGeometry,
    ::testing::Values(
        Geometry_Case{"design size, first icon", 632, 496, 505, All_Pages(), 3, 95, 60, 51, 1, QRect(51, 60, 95, 95),
                      QRect(29, 157, 139, 16), QRect(3, 4, 48, 48)},
        Geometry_Case{"design size, second column", 632, 496, 505, All_Pages(), 3, 95, 60, 51, 2,
                      QRect(196, 60, 95, 95), QRect(174, 157, 139, 16), QRect(53, 4, 48, 48)},
        Geometry_Case{"design size, second row", 632, 496, 505, All_Pages(), 3, 95, 60, 51, 5, QRect(51, 185, 95, 95),
                      QRect(29, 282, 139, 16), QRect(203, 4, 48, 48)},
        Geometry_Case{"design size, last page", 632, 496, 505, All_Pages(), 3, 95, 60, 51, 10,
                      QRect(196, 310, 95, 95), QRect(174, 407, 139, 16), QRect(453, 4, 48, 48)},
        // Too low for three rows of 95: the size goes down by 5 until 3 x 60 + 4 x 30 fits 300.
        Geometry_Case{"low page area", 632, 300, 505, All_Pages(), 3, 60, 15, 121, 6, QRect(231, 105, 60, 60),
                      QRect(209, 167, 104, 16), QRect(253, 4, 48, 48)},
        // A narrower area (scaled down): smaller icons and strip.
        Geometry_Case{"narrow page area", 500, 400, 400, All_Pages(), 3, 62, 62, 51, 4, QRect(387, 62, 62, 62),
                      QRect(365, 126, 106, 16), QRect(123, 4, 37, 37)},
        // A disabled page takes no place: page 4 moves into the third column.
        Geometry_Case{"page 3 disabled", 632, 496, 505, Without({3}), 3, 95, 60, 51, 4, QRect(341, 60, 95, 95),
                      QRect(319, 157, 139, 16), QRect(103, 4, 48, 48)},
        // Eight pages: two rows.
        Geometry_Case{"two rows", 632, 496, 505, Without({9, 10}), 2, 95, 123, 51, 8, QRect(486, 248, 95, 95),
                      QRect(464, 345, 139, 16), QRect(353, 4, 48, 48)}),
    [](const ::testing::TestParamInfo<Geometry_Case> &info) {
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(NavigatorGeometryFrame, FrameSurroundsTheSmallIcon)
{
    EXPECT_EQ(CFG_Navigator_Frame_Rect(QRect(103, 4, 48, 48)), QRect(101, 2, 52, 52));
}

// ---- Paging on the real window --------------------------------------------------------------------

class NavigatorPaging : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Scale_Percent = 100;
        Config_Editor_Data.CFG_Page_Enabled = All_Pages();
        Config_Editor_Data.CFG_Page_Lock = false;
        Config_Editor_Data.CFG_Page_Current = 0;
        Open_Main_Window();
        CFG_Navigator_Build();
    }
    void TearDown() override
    {
        Config_Editor_Data.CFG_Page_Enabled = All_Pages();
        Config_Editor_Data.CFG_Page_Lock = false;
        Close_Main_Window();
        Fakes_Reset();
    }
};

enum class Act { Click, Close, Back, Next, Key, Lock, Disable5 };

struct Step
{
    Act act;
    int page;          // Click: the page clicked; Key: the page asked for by the arrow keys
    int current;       // page shown afterwards
    bool back, next;   // Back and Next enabled (checked when a page is shown)
    bool locked;
};

TEST_F(NavigatorPaging, ButtonsKeysAndLock)
{
    const Step steps[] = {
        {Act::Click, 1, 1, false, true, false},  // first page: Back disabled
        {Act::Next, 0, 2, true, true, false},
        {Act::Back, 0, 1, false, true, false},
        {Act::Key, 2, 2, true, true, false},     // arrow key
        {Act::Lock, 0, 2, true, true, true},     // a petrol-to-gas edit changed
        {Act::Key, 3, 2, true, true, true},      // the arrow keys do not page while locked
        {Act::Key, 1, 2, true, true, true},
        {Act::Next, 0, 3, true, true, false},    // a page button clears the lock
        {Act::Lock, 0, 3, true, true, true},
        {Act::Click, 9, 9, true, true, false},   // so does a click on an icon
        {Act::Next, 0, 10, true, false, false},  // last page: Next disabled
        {Act::Next, 0, 10, true, false, false},  // Next from 10 stays on 10
        {Act::Key, 11, 10, true, false, false},  // beyond the end: the last page
        {Act::Click, 1, 1, false, true, false},
        {Act::Back, 0, 1, false, true, false},   // Back from 1 stays on 1
        {Act::Disable5, 0, 1, false, true, false},
        {Act::Click, 4, 4, true, true, false},
        {Act::Next, 0, 6, true, true, false},    // over the disabled page forwards
        {Act::Back, 0, 4, true, true, false},    // and backwards
        {Act::Click, 5, 6, true, true, false},   // a disabled page asked for directly: on in the direction of travel
        {Act::Close, 0, 0, false, true, false},  // the overview
    };
    for (const Step &s : steps) {
        switch (s.act) {
        case Act::Click: CFG_Page_Click(s.page); break;
        case Act::Close: CFG_Pages()->Button_CFG_Btn_Close->click(); break;
        case Act::Back: CFG_Pages()->Button_CFG_Btn_Back->click(); break;
        case Act::Next: CFG_Pages()->Button_CFG_Btn_Next->click(); break;
        case Act::Key: Config_Commands_Instance().CFG_Page_Show(std::int16_t(s.page)); break;
        case Act::Lock: Config_Editor_Data.CFG_Page_Lock = true; break;
        case Act::Disable5: Config_Editor_Data.CFG_Page_Enabled[5] = false; break;
        }
        const int n = int(&s - steps);
        EXPECT_EQ(Config_Editor_Data.CFG_Page_Current, s.current) << "step " << n;
        EXPECT_EQ(Config_Editor_Data.CFG_Page_Lock, s.locked) << "step " << n;
        if (s.current != 0) {
            EXPECT_EQ(CFG_Pages()->Button_CFG_Btn_Back->isEnabled(), s.back) << "step " << n;
            EXPECT_EQ(CFG_Pages()->Button_CFG_Btn_Next->isEnabled(), s.next) << "step " << n;
        }
        // The help line, the buttons, the page panels, the big icons and the frame follow the page.
        EXPECT_EQ(!CFG_Pages()->Panel_CFG_Help->isHidden(), s.current != 0) << "step " << n;
        EXPECT_EQ(!CFG_Pages()->Panel_CFG_Buttons->isHidden(), s.current != 0) << "step " << n;
        QWidget *const panels[] = {form->Panel_CFG_RPM, form->Panel_CFG_PG,  form->Panel_CFG_GP,
                                   form->Panel_CFG_GPG, form->Panel_CFG_GI,  form->Panel_CFG_PI,
                                   form->Panel_CFG_Map, form->Panel_CFG_Sensor, form->Panel_CFG_Fac,
                                   form->Panel_CFG_Car};
        for (int p = 1; p <= 10; ++p)
            EXPECT_EQ(!panels[p - 1]->isHidden(), p == s.current) << "step " << n << " panel " << p;
        EXPECT_EQ(!CFG_Navigator().Icon[1]->isHidden(), s.current == 0) << "step " << n;
        EXPECT_EQ(!CFG_Navigator().Caption[10]->isHidden(), s.current == 0) << "step " << n;
        EXPECT_EQ(!CFG_Navigator().Frame->isHidden(), s.current != 0) << "step " << n;
        if (s.current != 0) {
            EXPECT_EQ(GEN_Design_Rect(CFG_Navigator().Frame),
                      CFG_Navigator_Frame_Rect(GEN_Design_Rect(CFG_Navigator().Small[s.current])))
                << "step " << n;
        }
    }
}

TEST_F(NavigatorPaging, NoPageEnabledShowsTheOverview)
{
    Config_Editor_Data.CFG_Page_Enabled.fill(false);
    CFG_Page_Click(3);
    EXPECT_EQ(Config_Editor_Data.CFG_Page_Current, 0);
    EXPECT_TRUE(CFG_Pages()->Panel_CFG_Help->isHidden());
}

TEST_F(NavigatorPaging, MouseOnAnIconShowsItsPageAndLightsItsCaption)
{
    Config_Editor_Data.CFG_Page_Lock = true;
    QLabel *icon = CFG_Navigator().Icon[7];
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(icon, &move);
    EXPECT_EQ(CFG_Navigator().Caption[7]->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_NE(CFG_Navigator().Caption[6]->palette().color(QPalette::Window), QColor(Qt::yellow));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(icon, &press);
    EXPECT_EQ(Config_Editor_Data.CFG_Page_Current, 7);
    EXPECT_FALSE(Config_Editor_Data.CFG_Page_Lock);
    // A small icon pages too.
    QApplication::sendEvent(CFG_Navigator().Small[2], &press);
    EXPECT_EQ(Config_Editor_Data.CFG_Page_Current, 2);
}

// ---- Icons ------------------------------------------------------------------------------------

bool Has_Ink(const QImage &image, const QRect &area)
{
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// The icons' folder moved to an empty temporary one while it lives (restored whatever the test
// ends with); Save_Icon puts a red 32 x 32 picture in place of a page's icon file.
class Icon_Folder
{
public:
    Icon_Folder() : saved_(Config_PNG_Dir) { Config_PNG_Dir = dir_.path() + QLatin1Char('/'); }
    ~Icon_Folder() { Config_PNG_Dir = saved_; }
    bool Valid() const { return dir_.isValid(); }
    QString File(int page) const { return Config_PNG_Dir + CFG_Page_Icon_File(page); }
    bool Save_Icon(int page) const
    {
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        return red.save(File(page));
    }

private:
    QTemporaryDir dir_;
    QString saved_;
};

TEST(NavigatorIcons, MissingIconShowsItsCaptionAtItsCorner)
{
    const QImage image = CFG_Navigator_Caption_Image(95, 95, QStringLiteral("MAP"), 18);
    ASSERT_EQ(image.size(), QSize(95, 95));
    // The text starts 6 pixels in and 3 above the top: its glyphs lie in the top-left corner.
    EXPECT_TRUE(Has_Ink(image, QRect(6, 0, 40, 18)));
    EXPECT_FALSE(Has_Ink(image, QRect(0, 0, 6, 95)));
    EXPECT_FALSE(Has_Ink(image, QRect(0, 25, 95, 70)));
}

TEST_F(NavigatorPaging, IconFilesLoadedAndMissingOnesCaptioned)
{
    const Icon_Folder icons;
    ASSERT_TRUE(icons.Valid());
    ASSERT_TRUE(icons.Save_Icon(1));
    Close_Main_Window();
    // A fresh window builds fresh icons.
    Open_Main_Window();
    CFG_Navigator_Build();
    CFG_Navigator_Hints();
    const QImage with_file = CFG_Navigator().Icon[1]->pixmap().toImage();
    EXPECT_EQ(with_file.size(), QSize(32, 32));
    const QImage without = CFG_Navigator().Icon[2]->pixmap().toImage();
    EXPECT_EQ(without.size(), GEN_Design_Rect(CFG_Navigator().Icon[2]).size());
    EXPECT_TRUE(Has_Ink(without, QRect(6, 0, 60, 18)));
    EXPECT_FALSE(CFG_Navigator().Small[3]->pixmap().isNull());
}

// While the program starts on another page, even the navigator's first build reads no picture
// file (the first one read loads the toolkit's image plug-ins); the pictures come after the first
// paint, as read at once.
TEST_F(NavigatorPaging, WhileStartingOnAnotherPageTheFirstBuildReadsNoPicture)
{
    const Icon_Folder icons;
    ASSERT_TRUE(icons.Valid());
    ASSERT_TRUE(icons.Save_Icon(1));
    const QImage file = QPixmap(icons.File(1)).toImage();
    const std::int32_t page = Settings.Page_Number;
    Settings.Page_Number = 0;

    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    Close_Main_Window();
    Open_Main_Window();
    CFG_Navigator_Build();
    ASSERT_TRUE(CFG_Navigator().Icon[1]);
    EXPECT_TRUE(CFG_Navigator().Icon[1]->pixmap().isNull()) << "read before the first paint";
    EXPECT_TRUE(CFG_Navigator().Small[1]->pixmap().isNull());
    deferral.Watch(nullptr);
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_EQ(CFG_Navigator().Icon[1]->pixmap().toImage(), file);
    EXPECT_EQ(CFG_Navigator().Small[1]->pixmap().toImage(), file);

    Settings.Page_Number = page;
}

// While the program starts, the captions are set at once and the icons' pictures (read from their
// files or drawn from the captions) wait for the main window's first paint; they are then the ones
// made at once otherwise.
TEST_F(NavigatorPaging, WhileStartingTheIconsAreMadeAfterTheFirstPaint)
{
    const Icon_Folder icons;
    ASSERT_TRUE(icons.Valid());
    // The icons' files come after the page is built, as the program folder does in the program.
    Close_Main_Window();
    Open_Main_Window();
    CFG_Navigator_Build();
    ASSERT_TRUE(icons.Save_Icon(1));
    CFG_Navigator_Hints();
    const QImage file_at_once = CFG_Navigator().Icon[1]->pixmap().toImage();
    const QImage caption_at_once = CFG_Navigator().Icon[2]->pixmap().toImage();
    ASSERT_FALSE(caption_at_once.isNull());

    ASSERT_TRUE(QFile::remove(icons.File(1)));
    Close_Main_Window();
    Open_Main_Window();
    CFG_Navigator_Build();
    ASSERT_TRUE(icons.Save_Icon(1));
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    CFG_Navigator_Hints();
    CFG_Navigator_Hints();
    EXPECT_FALSE(CFG_Navigator().Caption[2]->text().isEmpty());
    EXPECT_TRUE(CFG_Navigator().Icon[1]->pixmap().isNull()) << "read before the first paint";
    EXPECT_TRUE(CFG_Navigator().Icon[2]->pixmap().isNull());
    deferral.Watch(nullptr);
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_EQ(CFG_Navigator().Icon[1]->pixmap().toImage(), file_at_once);
    EXPECT_EQ(CFG_Navigator().Icon[2]->pixmap().toImage(), caption_at_once);

    // A window that opens on the configuration page shows its icons with its first paint.
    Close_Main_Window();
    Open_Main_Window();
    CFG_Navigator_Build();
    const std::int32_t page = Settings.Page_Number;
    Settings.Page_Number = 1;
    deferral.Begin();
    CFG_Navigator_Hints();
    EXPECT_EQ(CFG_Navigator().Icon[2]->pixmap().toImage(), caption_at_once);
    deferral.Release();
    Settings.Page_Number = page;
}

} // namespace
