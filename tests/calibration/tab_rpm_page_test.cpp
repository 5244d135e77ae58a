// Page 2's grid: header buttons, the range edit's three edit modes with the keyboard and mouse,
// the button colour and the live trail on the painted grid.
#include "calibration/tab_rpm.h"
#include "calibration/clb_page_controls.h"
#include "calibration/tab_rpm_page.h"
#include "link/calibration_link_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/cfg_transfer.h"
#include "link/live_data.h"
#include "link/param_lists.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/startup_deferral.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "support/wait_until.h"
#include "calibration_page_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QPaintEvent>
#include <QRegion>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The page's grid while the program starts: its window is built with nothing waiting to be shown.
class TabRpmPageAtStart : public Main_Window_Test<>
{
protected:
    // The window isn't opened here, unlike in the page fixture below: the test must begin the
    // startup deferral first, because the grid is held back only in a window built after that.
    void SetUp() override
    {
        Calibration_Page_State_Reset();
        TAB_Page = TAB_Page_Controls{};
        TAB = TAB_State_Class{};
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so a deferral the test began is ended here
        // before its window closes.
        Startup_Deferral::Instance().Release();
        Close_Main_Window();
        TAB_Page = TAB_Page_Controls{};
        TAB = TAB_State_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
    }
};

class TabRpmPage : public Main_Window_Test<>
{
protected:
    // The table is set up in an open window, and then the page is shown and laid out. The transmit
    // timer is stopped last, after the link and CFG_Controls_Ready are set, so that a timer found
    // running in a test comes from the test's own edit.
    void SetUp() override
    {
        Calibration_Page_State_Reset();
        Open_Main_Window();
        TAB_Init();
        Settings.Page_Number = 2;
        form->Panel_TAB->show();
        form->show();
        Calibration_Layout().TAB_Show(true);
        QApplication::processEvents();
        Link_Connected = true;
        CFG_Transfer.CFG_Controls_Ready = true;
        CFG_Timer_Transmit()->stop();
    }
    void TearDown() override
    {
        CFG_Timer_Transmit()->stop();
        Link_Connected = false;
        Close_Main_Window();
        TAB_Page = TAB_Page_Controls{};
        TAB = TAB_State_Class{};
        Live = Live_Values_Record{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
    }

    QToolButton *Header(const char *name) const { return form->findChild<QToolButton *>(QLatin1String(name)); }
    QLineEdit *Range() const { return TAB_RPM_Page().Edit_TAB_RPM_Range; }
    TAB_String_Grid *Grid() const { return TAB_Page.StringGrid_TAB_RPM; }
    // Takes the column first, counted from 0, while the model's index takes the row first.
    QPoint Cell_Centre(int col, int row) const { return Grid()->visualRect(Grid()->model()->index(row, col)).center(); }
    // Real key presses, so each character passes the edit's own checks; selecting all first makes
    // the first one replace the old text. The value is applied only when the test presses Enter.
    void Type(const QString &text)
    {
        Range()->selectAll();
        QTest::keyClicks(Range(), text);
    }
    bool Sent_18() const { return CFG_Timer_Transmit()->isActive() && CFG_Pending_ID == 18; }
};

TEST_F(TabRpmPage, GridHeadersAndCornerAreBuilt)
{
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->objectName(), QStringLiteral("StringGrid_TAB_RPM"));
    EXPECT_EQ(Grid()->columnCount(), 13);
    EXPECT_EQ(Grid()->rowCount(), 24);
    ASSERT_NE(Header("RPM_Col_13"), nullptr);
    ASSERT_NE(Header("RPM_Row_24"), nullptr);
    EXPECT_EQ(Header("RPM_Col_2")->text(), QStringLiteral("500"));
    EXPECT_EQ(Header("RPM_Row_3")->text(), QStringLiteral("2.0"));
    EXPECT_TRUE(Header("RPM_Col_2")->font().bold());
    auto *corner = form->findChild<QLabel *>(QStringLiteral("Panel_CFG_StringGrid_TAB_RPM"));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->text(), QStringLiteral("ms\\RPM"));
    EXPECT_TRUE(Range()->isReadOnly());
}

TEST_F(TabRpmPage, TheCornerShowsItsWholeTextAtEveryTableSizeAndWindowSize)
{
    auto *corner = form->findChild<QLabel *>(QStringLiteral("Panel_CFG_StringGrid_TAB_RPM"));
    ASSERT_NE(corner, nullptr);
    const struct { int cols, rows, width, height; } cases[] = {
        {13, 24, 1024, 700}, {8, 12, 1024, 700}, {13, 24, 1400, 1000}, {8, 12, 800, 560}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows << " at " << c.width << " x " << c.height);
        form->resize(c.width, c.height);
        TAB_Set_Size(c.cols, c.rows);
        TAB_Layout();
        QApplication::processEvents();
        EXPECT_LE(corner->fontMetrics().horizontalAdvance(corner->text()), corner->contentsRect().width());
        EXPECT_LE(corner->fontMetrics().height(), corner->contentsRect().height());
        // The font may shrink to make the caption fit, but not below 4. pixelSize gives -1 for a
        // font set in points, and then the point size is checked instead.
        EXPECT_GE(corner->font().pixelSize() > 0 ? corner->font().pixelSize() : corner->font().pointSize(), 4);
        // A picture of the table's corner for a look, where one is asked for.
        if (const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR"); !out.isEmpty()) {
            QDir().mkpath(out);
            TAB_RPM_Page().Panel_TAB_RPM->grab(QRect(0, 0, corner->geometry().right() + 4 * corner->width(),
                                            corner->geometry().bottom() + 3 * corner->height()))
                .save(out + QStringLiteral("/tab_corner_%1x%2_%3.png").arg(c.cols).arg(c.rows).arg(c.width));
        }
    }
}

// A column is held off its neighbours: the third may go down to 600, which is 100 above the 500 of
// the second. A typed 1234 goes down to the whole hundred, 1200. Enter applies the value, lifts
// the button and returns to the cells.
TEST_F(TabRpmPage, ColumnHeaderEditingClampsAndRoundsDown)
{
    QTest::mouseClick(Header("RPM_Col_3"), Qt::LeftButton);
    ASSERT_TRUE(Header("RPM_Col_3")->isChecked());
    EXPECT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Column);
    EXPECT_FALSE(Range()->isReadOnly());
    EXPECT_EQ(TAB_RPM_Page().Label_TAB_RPM_Range->text(), QStringLiteral("600 .. 1400"));
    Type(QStringLiteral("1234"));
    QTest::keyClick(Range(), Qt::Key_Return);
    EXPECT_EQ(Header("RPM_Col_3")->text(), QStringLiteral("1200"));
    EXPECT_FALSE(Header("RPM_Col_3")->isChecked());
    EXPECT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Cells); // back to the cells
    EXPECT_TRUE(Sent_18());
    // Another header: one button down at a time; Up steps by 100 and applies.
    QTest::mouseClick(Header("RPM_Col_4"), Qt::LeftButton);
    QTest::mouseClick(Header("RPM_Row_2"), Qt::LeftButton);
    EXPECT_FALSE(Header("RPM_Col_4")->isChecked());
    EXPECT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Row);
    QTest::keyClick(Range(), Qt::Key_Up);
    EXPECT_EQ(Range()->text(), QStringLiteral("1.1"));
    EXPECT_EQ(Header("RPM_Row_2")->text(), QStringLiteral("1.1"));
    // Esc leaves the header as it is.
    QTest::keyClick(Range(), Qt::Key_Escape);
    EXPECT_FALSE(Header("RPM_Row_2")->isChecked());
    EXPECT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Cells);
}

// Dragging from cell 1, 1 to 2, 2 selects a block of four cells. The one value typed must reach
// both of its corners, while cell 0, 0 outside the block keeps its own.
TEST_F(TabRpmPage, CellEditingWritesTheWholeSelection)
{
    const QPoint from = Cell_Centre(1, 1), to = Cell_Centre(2, 2);
    QTest::mousePress(Grid()->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Grid()->viewport(), to);
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Cells);
    EXPECT_EQ(TAB_RPM_Page().Label_TAB_RPM_Range->text(), QStringLiteral("0.01 .. 1.99"));
    EXPECT_EQ(Range()->text(), QStringLiteral("1,00"));
    Type(QStringLiteral("1.37"));
    QTest::keyClick(Range(), Qt::Key_Enter);
    EXPECT_TRUE(Sent_18());
    // Cells hold text, column first. The typed value keeps its point, while an untouched cell
    // reads 1,00 with a comma.
    EXPECT_EQ(TAB.Cells[1][1], QStringLiteral("1.37"));
    EXPECT_EQ(TAB.Cells[2][2], QStringLiteral("1.37"));
    EXPECT_EQ(TAB.Cells[0][0], QStringLiteral("1,00"));
    // The page button turns blue with a changed cell, back to red after Clear.
    EXPECT_EQ(form->Button_TAB->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    QTest::mouseClick(TAB_RPM_Page().Button_TAB_RPM_Clear, Qt::LeftButton);
    EXPECT_EQ(TAB.Cells[1][1], QStringLiteral("1,00"));
    EXPECT_EQ(form->Button_TAB->palette().color(QPalette::ButtonText), QColor(Qt::red));
}

// The checks act on the text as a whole and not just on the keys, so even setText with seven
// digits is undone and 1.55 returns. Of the two fives typed after 1.5 the first is taken and the
// second is refused.
TEST_F(TabRpmPage, LettersAndOverlongTextPutThePreviousTextBack)
{
    // The range edit is read-only outside the edit modes, so a cell is clicked before anything is
    // typed.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Cell_Centre(0, 0));
    ASSERT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Cells);
    Type(QStringLiteral("1.5"));
    QTest::keyClicks(Range(), QStringLiteral("x"));
    EXPECT_EQ(Range()->text(), QStringLiteral("1.5"));
    QTest::keyClicks(Range(), QStringLiteral("55"));
    EXPECT_EQ(Range()->text(), QStringLiteral("1.55")); // a third decimal is refused
    Range()->setText(QStringLiteral("1234567"));
    EXPECT_EQ(Range()->text(), QStringLiteral("1.55"));
    // Enter in the grid enters cell editing with the selected cell's text.
    TAB_Leave_Edit_Modes();
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Cells);
    EXPECT_FALSE(Range()->isReadOnly());
}

// The click is split into press and release because the state between them matters: the press ends
// the column mode and locks the edit, and the release opens cell editing.
TEST_F(TabRpmPage, MousePressLeavesTheEditModes)
{
    QTest::mouseClick(Header("RPM_Col_2"), Qt::LeftButton);
    ASSERT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Column);
    QTest::mousePress(Grid()->viewport(), Qt::LeftButton, {}, Cell_Centre(4, 4));
    EXPECT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::None);
    EXPECT_TRUE(Range()->isReadOnly());
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, Cell_Centre(4, 4));
    EXPECT_EQ(TAB.Edit_Mode, TAB_Edit_Mode::Cells);
}

// Setting the text is enough to resize the table; no Enter is needed. Buttons past the new size
// are hidden, not removed, so column 6 can still be looked up. The headers are set anew as well:
// column 5 now reads 4000, where the full table reaches only 2500 at column 6.
TEST_F(TabRpmPage, SizeSpinEditsRebuildTheGrid)
{
    TAB_RPM_Page().EditFloat_TAB_RPM_Cols->setText(QStringLiteral("5"));
    EXPECT_EQ(Grid()->columnCount(), 5);
    EXPECT_FALSE(Header("RPM_Col_6")->isVisible());
    EXPECT_EQ(Header("RPM_Col_5")->text(), QStringLiteral("4000"));
}

TEST_F(TabRpmPage, CornerAndColumnCaptionsFitTheirHeaders)
{
    struct Size
    {
        const char *name, *cols, *rows;
    };
    const Size sizes[] = {{"13 x 24", "13", "24"}, {"12 x 8", "12", "8"}, {"5 x 5", "5", "5"}};
    auto *corner = form->findChild<QLabel *>(QStringLiteral("Panel_CFG_StringGrid_TAB_RPM"));
    ASSERT_NE(corner, nullptr);
    for (const Size &size : sizes) {
        SCOPED_TRACE(size.name);
        TAB_RPM_Page().EditFloat_TAB_RPM_Cols->setText(QLatin1String(size.cols));
        TAB_RPM_Page().EditFloat_TAB_RPM_Rows->setText(QLatin1String(size.rows));
        QApplication::processEvents();
        EXPECT_LE(corner->fontMetrics().horizontalAdvance(corner->text()), corner->contentsRect().width())
            << "the corner reads all of " << corner->text().toStdString();
        const int cols = QString::fromLatin1(size.cols).toInt();
        for (int c = 1; c <= cols; ++c) {
            QToolButton *b = Header(QStringLiteral("RPM_Col_%1").arg(c).toLatin1().constData());
            ASSERT_NE(b, nullptr);
            SCOPED_TRACE(b->text().toStdString());
            // A caption clear of its frame on both sides, so neighbours never touch.
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 6, b->width());
        }
    }
}

// A petrol time of 3500 is 3.5 ms and the live cell counts from 1, so the first reply falls into
// column 3 and row 4, the last ones whose headers aren't above the reading. The move to 2600 rpm
// adds a second trail entry, and a tick drops one.
TEST_F(TabRpmPage, LiveCellAndTrailFollowTheReplies)
{
    Live.Live_RPM = 1200;
    Live.Live_Petrol_Avg = 3500;
    Calibration_Link_Events().TAB_Reply_Refresh();
    EXPECT_EQ(TAB.Live_Cell, QPoint(3, 4)); // from 1000 rpm, from 3.0 ms
    Live.Live_RPM = 2600;
    Calibration_Link_Events().TAB_Reply_Refresh();
    EXPECT_EQ(TAB.Live_Cell, QPoint(6, 4)); // from 2500 rpm
    EXPECT_EQ(int(TAB.Trail.size()), 2);
    Calibration_Hot_Keys().TAB_Tail_Tick();
    EXPECT_EQ(int(TAB.Trail.size()), 1);
    // The grid paints the live cell in the live colour.
    const QImage shot = Grid()->grab().toImage();
    // Model row 3 and column 5, counted from 0, are the live cell 6, 4. The point lies 3 pixels in
    // from the cell's corner, to meet the background rather than the text.
    const QPoint centre = Grid()->visualRect(Grid()->model()->index(3, 5)).topLeft() + QPoint(3, 3);
    EXPECT_EQ(QColor(shot.pixel(centre)), Color_To_QColor(Color_Get(Color_Pet_Background))); // petrol mode
    const QPoint other = Grid()->visualRect(Grid()->model()->index(10, 10)).topLeft() + QPoint(3, 3);
    EXPECT_NE(QColor(shot.pixel(other)), Color_To_QColor(Color_Get(Color_Pet_Background)));
}

// A reply repaints the cells whose colour it changed, and nothing when the live cell and the trail
// stay as they were; the fading trail repaints the cell it leaves.
TEST_F(TabRpmPage, AReplyRepaintsOnlyTheCellsItChanged)
{
    // Adds up the regions of the paint events, since one change may arrive as several. Returning
    // false lets the viewport paint as usual.
    struct Paint_Watch : QObject
    {
        QRegion region;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } watch;
    QWidget *viewport = Grid()->viewport();
    const auto cell = [this](int col, int row) { // 1-based, as the table counts
        return Grid()->visualRect(Grid()->model()->index(row - 1, col - 1));
    };
    // What the next paint covers, with a pixel of the corner marked so that a paint comes anyway.
    const auto painted = [&] {
        // Without the marked pixel a reply that changes nothing would bring no paint, and the wait
        // would time out. update only schedules a paint, so the region can be cleared after it and
        // still catch that paint. The mark is then taken out of the result.
        const QRect mark(0, 0, 1, 1);
        viewport->update(mark);
        watch.region = QRegion();
        EXPECT_TRUE(Wait_Until([&] { return !watch.region.isEmpty(); }, Event_Timeout, "grid paint"));
        return watch.region - mark;
    };
    Live.Live_RPM = 1200;
    Live.Live_Petrol_Avg = 3500;
    Calibration_Link_Events().TAB_Reply_Refresh();
    viewport->installEventFilter(&watch);
    // The first reply's repaint is drawn here and its region dropped, so the steps start with
    // nothing pending.
    painted();

    struct Step
    {
        const char *what;
        int rpm;
        QRegion repainted;
    };
    // A move repaints two cells: the new one takes the live colour and the one left behind loses
    // it. A reply in the same cell must leave the region empty.
    const Step steps[] = {
        {"the same cell", 1200, QRegion()},
        {"the next column", 2600, QRegion(cell(3, 4)) + cell(6, 4)},
        {"the same again", 2600, QRegion()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        Live.Live_RPM = s.rpm;
        Calibration_Link_Events().TAB_Reply_Refresh();
        EXPECT_EQ(painted(), s.repainted);
    }
    // The replies in the same cell added nothing to the trail, which holds the two cells visited.
    // The tick drops the older one, 3, 4, and that cell alone is repainted.
    ASSERT_EQ(int(TAB.Trail.size()), 2);
    Calibration_Hot_Keys().TAB_Tail_Tick();
    EXPECT_EQ(painted(), QRegion(cell(3, 4)));
    viewport->removeEventFilter(&watch);
}

// The keys go to the grid, so it takes the focus first. Location and size are compared with their
// values before the key, so the test doesn't depend on the defaults. F12 comes last because it
// turns away from page 2.
TEST_F(TabRpmPage, GridKeysPlaceTheColumnTurnThePageAndMaximise)
{
    Grid()->setFocus();
    const bool location = Settings.IND_Location;
    QTest::keyClick(Grid(), Qt::Key_F11);
    EXPECT_NE(Settings.IND_Location, location) << "F11 moves the indicator column";
    const bool maximised = form->isMaximized();
    QTest::keyClick(Grid(), Qt::Key_F);
    EXPECT_NE(form->isMaximized(), maximised) << "F toggles the window's size";
    QTest::keyClick(Grid(), Qt::Key_F);
    EXPECT_EQ(form->isMaximized(), maximised);
    QTest::keyClick(Grid(), Qt::Key_F12);
    EXPECT_EQ(Settings.Page_Number, 3) << "F12 goes to the next page";
}

} // namespace

namespace {

// The grid, a button per column and row fitted to the page, is made once the main window has painted;
// the table it shows is set up at once, and a table filled before the paint is the one it shows.
TEST_F(TabRpmPageAtStart, WhileStartingTheGridIsMadeAfterTheFirstPaintWithTheTableAsItStands)
{
    // Begin must come before the window is opened, or the grid would be made with it. Until the
    // deferred work runs, TAB_Page has no grid and no column buttons, yet TAB already has its full
    // size and its headers.
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    Open_Main_Window();
    EXPECT_TRUE(TAB_Page.StringGrid_TAB_RPM.isNull());
    EXPECT_TRUE(TAB_Page.Col_Buttons.empty());
    EXPECT_EQ(TAB.Cols, TAB_Max_Cols);
    EXPECT_EQ(TAB.Rows, TAB_Max_Rows);
    EXPECT_FALSE(TAB.Col_Header[1].isEmpty());
    // Written before the grid exists; making the grid later must show this table and not set it up
    // afresh.
    TAB.Cells[2][3] = QStringLiteral("7.5");
    // The window takes the user's font (not bold) before its first paint.
    Settings.Font_Style = 0;
    Apply_User_Font(form->Panel_Orvix, UF_All);
    ASSERT_FALSE(form->Panel_Orvix->font().bold());

    // Watch with no window runs what was waiting at once, so the test needs no real paint.
    deferral.Watch(nullptr);
    EXPECT_FALSE(Startup_Waiting());
    TAB_String_Grid *grid = TAB_Page.StringGrid_TAB_RPM;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), TAB_Max_Cols);
    EXPECT_EQ(grid->rowCount(), TAB_Max_Rows);
    EXPECT_EQ(TAB.Cells[2][3], QStringLiteral("7.5"));
    ASSERT_EQ(TAB_Page.Col_Buttons.size(), size_t(TAB_Max_Cols));
    EXPECT_EQ(TAB_Page.Col_Buttons[0]->text(), TAB.Col_Header[1]);
    EXPECT_EQ(TAB_Page.Row_Buttons[0]->text(), TAB.Row_Header[1]);
    // The cells and the corner in the window's design face, bold, as when made with the window.
    EXPECT_TRUE(grid->font().bold());
    EXPECT_TRUE(TAB_Page.Panel_CFG_StringGrid_TAB_RPM->font().bold());
    // Laid out as a layout of the page lays it out.
    const QRect placed = grid->geometry();
    const int font = grid->font().pixelSize();
    EXPECT_FALSE(placed.isEmpty());
    TAB_Layout();
    EXPECT_EQ(grid->geometry(), placed);
    EXPECT_EQ(grid->font().pixelSize(), font);
}

} // namespace
