// The main window's structure, layout engine, page switch and scaling, on the offscreen platform.

#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/spin_edit_float.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/range_check_page.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/skin_manager.h"
#include "mainwindow/startup_deferral.h"
#include "link/live_data.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "support/mock_osc_page.h"
#include "support/wait_until.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QToolButton>

#include <new>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest finds this overload through the argument's own namespace, so it has to stay outside
// the unnamed namespace below. With it a failed comparison prints x, y, width and height, such as
// QRect(0, 496, 632, 24).
void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
// Prints the colour as #rrggbb, so Red below appears as #ff0000. The alpha value is not part of
// the name: two colours that differ only in alpha print alike.
void PrintTo(const QColor &c, std::ostream *os)
{
    *os << c.name().toStdString();
}

namespace {

// Wide and high enough for the design size of 800 x 540 at 150 %, which is 1200 x 810. Tests about
// fitting to the screen set a smaller area themselves.
const QRect Big_Screen(0, 0, 1920, 1080);

// Each test gets a newly opened window over known global state. Settings, page mask, fakes, work
// area and scale are globals shared with the window code, so they are put back around every test.
class MainWindow : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // Assigning a default-constructed value drops whatever an earlier test left in the global
        // settings.
        Settings = Settings_Class{};
        Settings.Full_Screen = false;
        Page_Available = {1, 1, 1, 1, 1, 1};
        Window_Fakes_Reset();
        Fakes_Reset();
        // The work area is fixed rather than asked from the platform, so the fitting results don't
        // depend on the machine that runs the tests.
        Main_Work_Area_Fix(Big_Screen);
        // The diagram's own scale: design distances unchanged.
        Scale_Percent = 100;
        // Comes last, so that the window is created with the settings, mask, fakes and scale set
        // above.
        Open_Main_Window();
    }
    void TearDown() override
    {
        // The window goes first and the fakes after it, so the window's closing still runs against
        // the fakes this test used.
        Close_Main_Window();
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    // Every named control below the root panel (not the inner parts of compound widgets).
    QList<QWidget *> Controls() const
    {
        // findChildren searches the whole tree, so controls nested inside bars and pages are
        // included. The qt_ prefix is how Qt names its internal children, such as the line edit of
        // a spin box.
        QList<QWidget *> controls;
        for (QWidget *w : form->Panel_Orvix->findChildren<QWidget *>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                controls << w;
        return controls;
    }

    // The page switch marks the current page by caption colour, and the tests read that mark from
    // the button's palette.
    QColor Caption(const QPushButton *button) const { return button->palette().color(QPalette::ButtonText); }

    // Lets the window settle and runs the scaling step now.
    void Scale_Now()
    {
        // Pending resize events are delivered first, so the scaling step sees the final window
        // size. Calling the timer's handler directly saves waiting for the interval, and the
        // second round delivers the events the step itself caused.
        QApplication::processEvents();
        form->Timer_ScaleTimer();
        QApplication::processEvents();
    }

    // Resizes the window so its client area is width x height, then scales.
    void Resize_Client(int width, int height)
    {
        // The difference is the height the window needs besides the root panel, that is, its menu
        // bar. Adding it back makes the panel, not the whole window, get the requested height: 540
        // asked for gives a form of 540 plus the menu.
        const int menu = form->height() - form->Panel_Orvix->height();
        form->resize(width, height + menu);
        Scale_Now();
    }

};

// Caption colour of the button whose page is showing; the other page buttons have Black.
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// ---- Structure ----------------------------------------------------------------------------------

TEST_F(MainWindow, ControlsCarryTheirNamesAndSitOnTheRootPanel)
{
    EXPECT_EQ(Form_Orvix, form.get());
    EXPECT_EQ(form->objectName(), "Form_Orvix");
    EXPECT_EQ(form->centralWidget(), form->Panel_Orvix);
    const QStringList names = {"Panel_GEN_Ind", "Panel_GEN_RPM", "Data_GEN_RPM", "Panel_GEN_Press", "Label_GEN_Press",
                               "Panel_GEN_Status", "Button_GEN_Status", "Panel_GEN_Info", "Label_INF_Error",
                               "Panel_GEN", "Panel_GEN_Pages", "Button_OBD", "Panel_CLB", "Panel_CFG", "Panel_TAB",
                               "Panel_OSC", "Panel_ERR", "Panel_OBD", "Panel_GEN_ACB", "Panel_GEN_Inject_Set",
                               "Label_GEN_Inject_Set", "Panel_CFG_Car",
                               "Panel_ERR_Check"};
    for (const QString &name : names) {
        QWidget *control = form->Panel_Orvix->findChild<QWidget *>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
    }
    // Direct children of the root panel in creation order: a later one lies above an earlier one.
    QStringList order;
    // The cast drops children that are not widgets, such as layouts or actions, so only panels
    // enter the order.
    for (QObject *child : form->Panel_Orvix->children())
        if (auto *w = qobject_cast<QWidget *>(child))
            order << w->objectName();
    EXPECT_EQ(order, (QStringList{"Panel_GEN_Ind", "Panel_GEN_Info", "Panel_GEN", "Panel_CLB", "Panel_GEN_Pages",
                                  "Panel_CFG", "Panel_OSC", "Panel_ERR", "Panel_OBD", "Panel_TAB", "Panel_GEN_ACB",
                                  "Panel_GEN_Inject_Set"}));
    // isHidden() reports the control's own flag. isVisible() would also depend on the window and
    // every parent being shown, so it could not tell these cases apart here.
    EXPECT_TRUE(form->Panel_GEN_Inject_Set->isHidden());
    EXPECT_TRUE(form->Label_GEN_Press->isHidden());
    EXPECT_TRUE(form->Button_GEN_MT->isHidden());
    EXPECT_TRUE(form->SpeedButton_GEN_LS_Fac->isHidden());
    EXPECT_FALSE(form->Button_GEN_IRC->isEnabled());
    EXPECT_TRUE(form->Button_GEN_ID->isCheckable());
    EXPECT_TRUE(form->Button_GEN_GI->isCheckable());
    EXPECT_TRUE(form->Button_GEN_AVR->isCheckable());
    // The ampersand belongs to the text: Qt turns it into the keyboard mnemonic for M, and text()
    // returns it unchanged.
    EXPECT_EQ(form->Button_GEN_Status->text(), "&Mode");
    // Half of the 800 x 540 design size, so the window cannot be dragged below 50 %.
    EXPECT_EQ(form->minimumSize(), QSize(400, 270));
}

TEST_F(MainWindow, TimersHaveTheirDesignIntervalsAndNoneRunsAtCreation)
{
    const struct { QTimer *timer; const char *name; int interval; } table[] = {
        {form->Timer_ViewMSG, "Timer_ViewMSG", 2000}, {form->Timer_RightBtn, "Timer_RightBtn", 200},
        {form->Timer_Scale, "Timer_Scale", 500}, {form->Timer_ExtraInj, "Timer_ExtraInj", 10000},
        {form->Timer_BlinkLedAuto, "Timer_BlinkLedAuto", 500}, {form->Timer_TailRPM, "Timer_TailRPM", 500},
        {form->Timer_Sound, "Timer_Sound", 10000}, {form->Timer_Event, "Timer_Event", 1000},
        {form->Timer_AVR, "Timer_AVR", 250}, {form->Timer_SoftWare, "Timer_SoftWare", 1000},
        {form->Timer_Countner, "Timer_Countner", 100}, {form->Timer_OBD_Composite, "Timer_OBD_Composite", 5000},
        {form->Timer_Injection_Diagram, "Timer_Injection_Diagram", 6000},
        {form->Timer_Log_FTP, "Timer_Log_FTP", 30000}, {form->Timer_MSG_FTP, "Timer_MSG_FTP", 1000},
        {form->Timer_Close, "Timer_Close", 100}, {form->Timer_View_FTP, "Timer_View_FTP", 200},
        {form->Timer_MAP_Wait, "Timer_MAP_Wait", 100}, {form->Timer_EB, "Timer_EB", 10000},
        {form->Timer_INJ_Load, "Timer_INJ_Load", 5000}};
    // Together with the table of 20 rows this makes the list complete: a timer added to the window
    // fails here until it gets its own row. Only direct children count, so timers inside child
    // controls don't disturb the number.
    EXPECT_EQ(form->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).size(), 20);
    // The injection stop watch is the link's own timer, not one of the window's.
    EXPECT_EQ(form->findChild<QTimer *>(QStringLiteral("Timer_CutOff"), Qt::FindDirectChildrenOnly), nullptr);
    for (const auto &t : table) {
        ASSERT_NE(t.timer, nullptr) << t.name;
        EXPECT_EQ(t.timer->objectName(), t.name);
        EXPECT_EQ(t.timer->interval(), t.interval) << t.name;
        EXPECT_FALSE(t.timer->isActive()) << t.name;
    }
}

TEST_F(MainWindow, MenuItemsAreReachedByPositionWithTheirShortCuts)
{
    const char *tops[12] = {"Menu_File", "Menu_Port", "Menu_View", "Menu_Default", "Menu_Language", "Menu_Tools",
                            "Menu_Help", "Menu_Internet", "Menu_About", "Menu_Manager", "Menu_Messenger", "Menu_Number"};
    for (int i = 0; i < 12; ++i) {
        QAction *item = form->Menu_Item(i);
        ASSERT_NE(item, nullptr) << i;
        // An item that opens a menu carries its name on the QMenu, a plain item on the action
        // itself, so the name is taken from whichever applies.
        const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
        EXPECT_EQ(name, tops[i]);
    }
    // The valid positions are 0 to 11. The first one past the end gives a null pointer, and so
    // does a sub item of an entry that has none, as with position 9 below.
    EXPECT_EQ(form->Menu_Item(12), nullptr);
    EXPECT_EQ(form->Menu_Sub_Item(9, 0), nullptr);
    EXPECT_EQ(form->Menu_Sub_Item(0, 6), form->Menu_File_Exit);
    EXPECT_EQ(form->Menu_File_Exit->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_EQ(form->Menu_Sub_Item(2, 0), form->Menu_View_Interactive);
    EXPECT_EQ(form->Menu_Sub_Item(2, 1), form->Menu_View_Extended);
    // The six page items follow the two view items at positions 0 and 1, so page k sits at
    // position 2 + k: F1 at 2, F6 at 7.
    const Qt::Key keys[6] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(form->Menu_Sub_Item(2, 2 + k)->shortcut(), QKeySequence(keys[k])) << k;
    EXPECT_EQ(form->Menu_Sub_Item(5, 2), form->Menu_Tools_Stroke);
    EXPECT_EQ(form->Menu_Sub_Item(5, 10), form->Menu_Tools_Options);
    EXPECT_EQ(form->Menu_Sub_Item(8, 5), form->Menu_About_RxTx);
    // Both menus exist but are still empty when the window has just been created.
    EXPECT_TRUE(form->Menu_Port->actions().isEmpty());
    EXPECT_TRUE(form->Menu_Language->actions().isEmpty());
}

TEST_F(MainWindow, FileDialogsShowTheirMaskOnceAndKeepItWhenTheDescriptionDiffers)
{
    EXPECT_EQ(form->OpenDialog_CFG->Qt_Filters(), QStringList{"configuration files (*.cfg)"});
    EXPECT_EQ(form->SaveDialog_CFG->Qt_Filters(), QStringList{"configuration files (*.cfg)"});
    // Here the description's own mask, *.ipg, differs from the filter's mask, *.jpg, so both stay
    // in the text. Above, the two were equal and the mask appears once.
    EXPECT_EQ(form->OpenDialog_SCH->Qt_Filters(),
              (QStringList{"Scheme (Diagram) files (*.ipg) (*.jpg)", "All files (*.*)"}));
    // The default extension is added only to a name without one: run becomes run.osc, while
    // run.old keeps its ending.
    EXPECT_EQ(form->SaveDialog_OSC->With_Default_Ext("/tmp/run"), "/tmp/run.osc");
    EXPECT_EQ(form->SaveDialog_OSC->With_Default_Ext("/tmp/run.old"), "/tmp/run.old");
    EXPECT_TRUE(form->SaveDialog_CFG->OverwritePrompt);
    EXPECT_TRUE(form->SaveDialog_CFG->CreatePrompt);
    EXPECT_TRUE(form->SaveDialog_OSC->OverwritePrompt);
    EXPECT_FALSE(form->SaveDialog_OBD->OverwritePrompt);
}

TEST_F(MainWindow, SkinManagerListsAppliesAndMirrorsItsSkins)
{
    // The folder and its files are deleted when this object goes out of scope, so the skins live
    // just as long as the test.
    QTemporaryDir skins;
    ASSERT_TRUE(skins.isValid());
    // The QFile closes when the lambda returns, so the text is on disk before the manager reads
    // it. A failed ASSERT_TRUE in here leaves only the lambda; the test is marked as failed but
    // goes on.
    const auto write = [&](const char *name, const QByteArray &text) {
        QFile file(QDir(skins.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("Night.qss", "QWidget { color: #123456; }");
    write("Bright.qss", "QWidget { color: #654321; }");
    write("notes.txt", "not a skin");
    TSkinManager &m = *form->sSkinManager;
    EXPECT_EQ(m.objectName(), "sSkinManager");
    EXPECT_EQ(m.SkinName(), "Air (internal)");
    m.SkinDirectory = skins.path();
    // The built-in entry comes first, then the .qss files sorted by name and without their ending.
    // Night was written before Bright, so the order does not come from creation, and notes.txt is
    // left out.
    EXPECT_EQ(m.Skin_Names(), (QStringList{"Air (internal)", "Bright", "Night"}));

    // Blanks around the name are ignored, so this selects Night.qss. Setting a name while the
    // manager is inactive only remembers it; the style sheet changes with the activation below.
    m.Set_SkinName(" Night ");
    EXPECT_TRUE(qApp->styleSheet().isEmpty()); // not active yet
    m.Set_Active(true);
    EXPECT_TRUE(form->ActionSkinned->isChecked());
    EXPECT_EQ(qApp->styleSheet(), "QWidget { color: #123456; }");
    // A name that points out of the skin folder, or a missing skin, shows the platform's look.
    for (const char *bad : {"../Night", "Missing", "Air (internal)"}) {
        // The manager stays active during this loop, so an empty style sheet comes from the
        // rejected or built-in name and not from the manager being off.
        m.Set_SkinName(QString::fromLatin1(bad));
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << bad;
    }
    // The deferred skin switch reaches the manager through the window.
    UI_Action_Window_Instance().Skin_Manager_Skin(QStringLiteral("Bright"));
    // No new activation is needed: the manager is still active, so a valid name takes effect at
    // once even after the names that gave no skin.
    EXPECT_EQ(qApp->styleSheet(), "QWidget { color: #654321; }");
    UI_Action_Window_Instance().Skin_Manager_Active(false);
    EXPECT_FALSE(form->ActionSkinned->isChecked());
    // The style sheet belongs to the whole application, not to this window, so ending with an
    // empty one also keeps the skin out of later tests.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// ---- Layout at design size ------------------------------------------------------------------------

struct View_Case
{
    // Becomes the suffix of the generated test name, so it must be unique within the list and hold
    // only characters GoogleTest accepts there.
    const char *name;
    // True puts the indicator column on the right side of the window.
    bool right;
    // True lets the pages take the full 800 of width, over the column; false keeps them in the 632
    // beside it.
    bool extended;
};

// MainWindow already brings the test base class, so only the parameter interface is added to it.
class MainWindowViews : public MainWindow, public ::testing::WithParamInterface<View_Case>
{
};

// The design geometry and the shown geometry agree at 100 %; both are checked.
void Expect_At(QWidget *control, const QRect &expected)
{
    // The first check reads the design rectangle, the second what the widget really has. The two
    // can only be equal at 100 %, so this helper must not be used after a resize to another scale.
    // A failure is reported at this line, hence the control's name in the message.
    EXPECT_EQ(GEN_Design_Rect(control), expected) << control->objectName().toStdString();
    EXPECT_EQ(control->geometry(), expected) << control->objectName().toStdString();
}

TEST_P(MainWindowViews, DesignGeometryOfColumnBarsButtonsAndPages)
{
    const View_Case c = GetParam();
    // The view mode is read from the settings and must be set before the layout runs. The column's
    // side is passed as an argument instead, and the layout stores it in IND_Location.
    Settings.GEN_Extended = c.extended;
    GEN_Layout_Main_Window(c.right);
    GEN_Select_Page(0);
    EXPECT_EQ(Settings.IND_Location, c.right);

    // The 800 of design width split into 168 for the column and 632 for the rest. A column on the
    // right starts at 632 and the rest at 0; on the left the column starts at 0 and the rest at
    // 168.
    const int column_left = c.right ? 632 : 0;
    const int side_left = c.right ? 0 : 168;
    Expect_At(form->Panel_GEN_Ind, QRect(column_left, 0, 168, 540));
    // The rows are stacked without gaps, each top being the previous top plus its height: 0 + 20 =
    // 20, 20 + 52 = 72, down to 520 + 20 = 540, the full height. Changing one height moves every
    // row below it.
    const struct { QWidget *row; int top, height; } rows[] = {
        {form->Panel_GEN_RPM, 0, 20},    {form->Panel_GEN_Press, 20, 52}, {form->Panel_GEN_Temp, 72, 52},
        {form->Panel_GEN_Power, 124, 20}, {form->Panel_GEN_LS, 144, 32},  {form->Panel_GEN_PB, 176, 24},
        {form->Panel_GEN_PI, 200, 110},  {form->Panel_GEN_GB, 310, 24},  {form->Panel_GEN_GI, 334, 110},
        {form->Panel_GEN_JET, 444, 24},  {form->Panel_GEN_Range, 468, 26}, {form->Panel_GEN_Load, 494, 26},
        {form->Panel_GEN_Status, 520, 20}};
    for (const auto &r : rows)
        Expect_At(r.row, QRect(0, r.top, 168, r.height));

    // The bars stack upwards from the bottom edge: 540 - 20 = 520 for the info bar, 520 - 24 = 496
    // for the page bar, 496 - 66 = 430 for the auto-calibration bar.
    Expect_At(form->Panel_GEN_Info, QRect(side_left, 520, 632, 20));
    Expect_At(form->Panel_GEN_Pages, QRect(side_left, 496, 632, 24));
    Expect_At(form->Panel_GEN_ACB, QRect(side_left, 430, 632, 66));
    // A step of 105 is a button of 103 and a gap of 2. The sixth button ends at 525 + 103 = 628,
    // inside the bar's 632.
    for (int k = 0; k < 6; ++k)
        Expect_At(GEN_Page_Button(k), QRect(105 * k, 2, 103, 20));

    const QRect page = c.extended ? QRect(0, 0, 800, 496) : QRect(side_left, 0, 632, 496);
    // Starts at 1 because page 0 can have a height of its own, checked separately below.
    for (int k = 1; k < 6; ++k)
        Expect_At(GEN_Page_Panel(k), page);
    // In the classic view page 0 gives up 66 at the bottom for the auto-calibration bar: 496 - 66
    // = 430. In the extended view that bar is hidden and the panel has the full page area.
    Expect_At(form->Panel_CLB, c.extended ? page : QRect(side_left, 0, 632, 430));
    EXPECT_EQ(Pages_Left, page.left());
    EXPECT_EQ(Pages_Width, page.width());
    // The recorded height is that of the general page area, so it stays 496 even where the panel
    // of page 0 is only 430 high.
    EXPECT_EQ(Pages_Height, 496);
    // The auto-calibration bar shows on page 0 in the classic view only.
    EXPECT_EQ(form->Panel_GEN_ACB->isHidden(), c.extended);

    // Work-mode row: the label is on the outer side of the button when the column is on the right.
    Expect_At(form->Button_GEN_Status, QRect(c.right ? 85 : 2, 2, 81, 16));
    // Label and button are both 81 wide, with 2 before each: 2 + 81 + 2 = 85. Changing sides
    // therefore just swaps the left edges 2 and 85.
    Expect_At(form->Label_GEN_Status, QRect(c.right ? 2 : 85, 2, 81, 16));
    // Rows' inner controls.
    Expect_At(form->Label_GEN_PDiff, QRect(4, 34, 125, 16));
    // The value starts where its label ends, 4 + 125 = 129, and leaves 4 at the right: 129 + 35 =
    // 164 of 168.
    Expect_At(form->Data_GEN_PDiff, QRect(129, 34, 35, 16));
    Expect_At(form->Image_GEN_LS, QRect(4, 16, 160, 14));
    Expect_At(form->Label_GEN_PI, QRect(44, 2, 85, 20));
    Expect_At(form->Data_GEN_GI, QRect(129, 2, 35, 20));
    Expect_At(form->Image_GEN_JET, QRect(2, 18, 164, 4));
    Expect_At(form->Data_GEN_Load, QRect(131, 2, 35, 16));
    Expect_At(form->Label_INF_Error, QRect(32, 2, 598, 16));
    Expect_At(form->Button_GEN, QRect(2, 2, 164, 20));
    // The overlay covers the page bar and the page area beside the column.
    Expect_At(form->Panel_GEN_Inject_Set, QRect(side_left, 0, 632, 520));
}

// The cases are the four combinations of column side and view mode. The lambda turns each case's
// name into the test name.
INSTANTIATE_TEST_SUITE_P(Views, MainWindowViews,
                         ::testing::Values(View_Case{"ClassicLeft", false, false}, View_Case{"ClassicRight", true, false},
                                           View_Case{"ExtendedLeft", false, true}, View_Case{"ExtendedRight", true, true}),
                         [](const ::testing::TestParamInfo<View_Case> &info) { return std::string(info.param.name); });

TEST_F(MainWindow, ExtendedViewLeavesTheBottomOfTheColumnVisible)
{
    // With the column on the left the extended pages start at 0 as well, so they cover the column
    // down to where they end.
    Settings.GEN_Extended = true;
    GEN_Layout_Main_Window(false);
    GEN_Select_Page(1);
    // The pages end at 496; the work-mode row and most of the load row lie below them.
    EXPECT_EQ(GEN_Design_Rect(form->Panel_CFG).bottom() + 1, 496);
    EXPECT_EQ(540 - 496, 44);
    EXPECT_GE(GEN_Design_Rect(form->Panel_GEN_Status).top(), 496);
    EXPECT_TRUE(form->Panel_GEN_ACB->isHidden());
    GEN_Select_Page(0);
    EXPECT_TRUE(form->Panel_GEN_ACB->isHidden());
}

// What start-up leaves for after the first paint is built before a page of the shown window is
// switched to; while the window is still being made, switching pages leaves it waiting.
TEST_F(MainWindow, SwitchingPagesOnTheShownWindowBuildsWhatStartUpLeftForLater)
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    deferral.Begin();
    int built = 0;
    // Counts how often the deferred work is called for; the window is the context object, so the
    // connection ends with it.
    QObject::connect(&deferral, &Startup_Deferral::First_Paint_Due, form.get(), [&built] { ++built; });
    // Hiding the window brings back the state of start-up, in which a page switch must not release
    // the waiting work.
    form->hide();
    GEN_Select_Page(1);
    EXPECT_TRUE(Startup_Waiting()) << "released before the window shows";
    EXPECT_EQ(built, 0);
    form->show();
    // show() alone does not mean the window is on the screen yet. The test waits for the exposure,
    // so that the next switch meets a window that is really showing.
    ASSERT_TRUE(Wait_Until([this] { return form->windowHandle() && form->windowHandle()->isExposed(); }, Event_Timeout,
                           "the window on the screen"));
    GEN_Select_Page(3);
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_EQ(built, 1);
    GEN_Select_Page(0);
    // The release happens once per Begin(): a further switch finds nothing waiting and the count
    // stays at 1.
    EXPECT_EQ(built, 1);
}

TEST_F(MainWindow, PlacingTheColumnMovesEveryPanelBesideIt)
{
    GEN_Layout_Main_Window(false);
    Settings.IND_Location = true;
    // Unlike GEN_Layout_Main_Window, which takes the side as an argument, this call reads it from
    // Settings.IND_Location, so the setting has to be changed first.
    GEN_Place_Indicator_Column();
    Expect_At(form->Panel_GEN_Ind, QRect(632, 0, 168, 540));
    // The casts give the list one element type; the three panels' own types may differ, and a
    // braced list needs a common one.
    for (QWidget *bar : {(QWidget *)form->Panel_GEN_Pages, (QWidget *)form->Panel_GEN_ACB, (QWidget *)form->Panel_GEN_Info})
        EXPECT_EQ(GEN_Design_Rect(bar).left(), 0) << bar->objectName().toStdString();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(GEN_Design_Rect(GEN_Page_Panel(k)).left(), 0);
    EXPECT_EQ(GEN_Design_Rect(form->Label_GEN_Status).left(), 2);
    EXPECT_EQ(GEN_Design_Rect(form->Button_GEN_Status).left(), 85);
    // Going back checks that the move can be reversed and leaves no panel at the left edge of the
    // other arrangement.
    Settings.IND_Location = false;
    GEN_Place_Indicator_Column();
    EXPECT_EQ(GEN_Design_Rect(form->Panel_GEN_Ind).left(), 0);
    EXPECT_EQ(GEN_Design_Rect(form->Panel_OBD).left(), 168);
    EXPECT_EQ(GEN_Design_Rect(form->Panel_GEN_Inject_Set).left(), 168);
}

TEST_F(MainWindow, PageInteriorsFollowTheirRules)
{
    GEN_Layout_Main_Window(false);
    // The calibration's pages (the auto-calibration bar, the RPM table) place their own controls.
    // The oscilloscope places its own controls (diagnostics).
    // Errors page: range-check panel under the details, rows of (height - 4) div 7.
    Expect_At(form->Panel_ERR_Check, QRect(4, 234, 624, 258));
    // Integer division: 624 * 5 / 100 is 31.2, cut to 31.
    EXPECT_EQ(Range_Swatch_Width, 624 * 5 / 100);
    Expect_At(form->Label_ERR_Parameters_Name, QRect(2, 2, 220, 36));
    // The OBD page places its own controls (diagnostics).
    // Recorded sizes for the drawing routines.
    EXPECT_EQ(GEN_Sizes.LS_Width, 160);
    // The same 4 as the height of Image_GEN_JET in the design geometry, as LS_Width is the width
    // of Image_GEN_LS. The images and these recorded sizes have to change together.
    EXPECT_EQ(GEN_Sizes.JET_Height, 4);
}

TEST_F(MainWindow, RangeRowsArePlacedThroughTheirOwner)
{
    // Rows made by their own part, handed to the layout by it.
    ERR_Range_Create_Rows();
    // Filled in by ERR_Range_Row_Get, which passes the row's widgets back through references; the
    // null start values let the check below notice one that was not set.
    QWidget *check = nullptr, *caption = nullptr;
    std::array<QWidget *, ERR_Range_Thresholds> edits{};
    ASSERT_TRUE(ERR_Range_Row_Get(2, check, caption, edits));
    ASSERT_TRUE(check && caption && edits[3]);
    // The rows have to exist before this call, since it is the layout that places them.
    GEN_Layout_Main_Window(false);

    // With numbers: h = 254 / 7 = 36, g = 3120 / 100 = 31, and 624 - 2 - 224 leaves 398 for the
    // edits and the gaps around them.
    const int h = (258 - 4) / 7, g = 624 * 5 / 100, control_width = 624 - 2 - 224;
    // Four edits share what five gaps of g leave: (398 - 155) / 4 = 60, less 2 gives 58. The
    // divisions cut the fraction, so the check has to use the same order of operations as the
    // layout.
    const int e = (control_width - 5 * g) / 4 - 2;
    // The top is 2 + 36 + 2 + 36 = 76: the heading row, a gap of 2, then one row before this one.
    EXPECT_EQ(GEN_Design_Rect(check), QRect(4, 2 + h + 2 + h, 18, h));
    EXPECT_EQ(GEN_Design_Rect(caption), QRect(22, 2 + h + 2 + h, 202, h));
    // The fourth edit starts at 224 + 31 + 3 * (58 + 2 + 31) = 528. Its height of 24 is centred in
    // the row of 36, so its top is 76 + 6 = 82.
    EXPECT_EQ(GEN_Design_Rect(edits[3]), QRect(224 + g + 3 * (e + 2 + g), 2 + h + 2 + h + (h - 24) / 2, e, 24));
}

// ---- Page switch ----------------------------------------------------------------------------------

struct Page_Case
{
    const char *name;
    // One entry per page, 0 for a page that must not be offered.
    std::array<std::uint8_t, 6> available;
    // May lie outside 0 to 5; it is passed on as an 8-bit number, so 255 is the largest request.
    int request;
    // The page expected to show, which differs from the request when that page is unavailable or
    // out of range.
    int shown;
};

class MainWindowPages : public MainWindow, public ::testing::WithParamInterface<Page_Case>
{
};

TEST_P(MainWindowPages, RequestShowsAnAvailablePageAndMarksItsButton)
{
    const Page_Case c = GetParam();
    // The mask is set before the layout, so that the buttons are already placed for the pages this
    // case offers.
    Page_Available = c.available;
    GEN_Layout_Main_Window(false);
    GEN_Select_Page(std::uint8_t(c.request));
    // The setting holds the page that really shows, not the one asked for.
    EXPECT_EQ(Settings.Page_Number, c.shown);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(!GEN_Page_Panel(k)->isHidden(), k == c.shown) << "panel " << k;
        // GEN_Page_Button is used as a plain widget elsewhere; the cast is needed to read the
        // caption colour, and holds because the page buttons are push buttons.
        auto *button = static_cast<QPushButton *>(GEN_Page_Button(k));
        EXPECT_EQ(button->isHidden(), c.available[k] == 0) << "button " << k;
        EXPECT_EQ(Caption(button), k == c.shown ? Red : Black) << "button " << k;
    }
    // The shown buttons are packed from the left with the same width.
    int n = 0;
    // n counts only the offered pages. With just pages 3 and 5 available, button 3 is at 0 and
    // button 5 at 105, with no holes for the missing ones.
    for (int k = 0; k < 6; ++k) {
        if (c.available[k]) {
            EXPECT_EQ(GEN_Design_Rect(GEN_Page_Button(k)), QRect(105 * n, 2, 103, 20)) << k;
            ++n;
        }
    }
    EXPECT_EQ(form->Panel_GEN_ACB->isHidden(), c.shown != 0);
}

// These cases fix the fallback: a request that cannot be met shows the lowest available page, not
// the nearest. Request 2 without page 2 gives 0, and with only 3 and 5 available both 0 and 9 give
// 3. An available page is unaffected by gaps elsewhere in the mask.
INSTANTIATE_TEST_SUITE_P(
    Masks, MainWindowPages,
    ::testing::Values(Page_Case{"AllPage0", {1, 1, 1, 1, 1, 1}, 0, 0}, Page_Case{"AllPage1", {1, 1, 1, 1, 1, 1}, 1, 1},
                      Page_Case{"AllPage2", {1, 1, 1, 1, 1, 1}, 2, 2}, Page_Case{"AllPage3", {1, 1, 1, 1, 1, 1}, 3, 3},
                      Page_Case{"AllPage4", {1, 1, 1, 1, 1, 1}, 4, 4}, Page_Case{"AllPage5", {1, 1, 1, 1, 1, 1}, 5, 5},
                      Page_Case{"Page7ShowsFirst", {1, 1, 1, 1, 1, 1}, 7, 0},
                      Page_Case{"Page255ShowsFirst", {1, 1, 1, 1, 1, 1}, 255, 0},
                      Page_Case{"NoTableGivesFirst", {1, 1, 0, 1, 1, 1}, 2, 0},
                      Page_Case{"NoTableOtherPagesStay", {1, 1, 0, 1, 1, 1}, 5, 5},
                      Page_Case{"NoDiagramGivesConfig", {0, 1, 1, 1, 1, 1}, 0, 1},
                      Page_Case{"OnlyOscAndObd", {0, 0, 0, 1, 0, 1}, 0, 3},
                      Page_Case{"OnlyOscAndObdOutOfRange", {0, 0, 0, 1, 0, 1}, 9, 3},
                      Page_Case{"OnlyObd", {0, 0, 0, 0, 0, 1}, 5, 5}),
    [](const ::testing::TestParamInfo<Page_Case> &info) { return std::string(info.param.name); });

TEST_F(MainWindow, InteractiveViewTogglesWithTheDiagramOnPageZero)
{
    GEN_Layout_Main_Window(false);
    // Only with this setting on does a repeated request for page 0 alternate between the view and
    // the diagram. With it off, page 0 shows the diagram.
    Settings.F1_Design = true;
    // Starting from another page makes sure the view is hidden, so that the first request for page
    // 0 has to show it.
    GEN_Select_Page(1);
    EXPECT_TRUE(form->Panel_GEN->isHidden());
    GEN_Select_Page(0); // view was hidden: it shows
    EXPECT_FALSE(form->Panel_GEN->isHidden());
    EXPECT_EQ(Caption(form->Button_GEN), Red);
    EXPECT_EQ(Caption(form->Button_CLB), Black);
    GEN_Select_Page(0); // now the diagram
    EXPECT_TRUE(form->Panel_GEN->isHidden());
    EXPECT_EQ(Caption(form->Button_CLB), Red);
    EXPECT_EQ(Caption(form->Button_GEN), Black);
    GEN_Select_Page(0); // and the view again
    EXPECT_FALSE(form->Panel_GEN->isHidden());
    EXPECT_EQ(Caption(form->Button_GEN), Red);
    EXPECT_TRUE(form->Menu_View_Interactive->isChecked());
    // Switching between view and diagram leaves the setting alone; it says whether the view is in
    // use, not which of the two shows at the moment.
    EXPECT_TRUE(Settings.F1_Design);
}

TEST_F(MainWindow, NextPageWalksThePagesAndTogglesTheView)
{
    GEN_Layout_Main_Window(false);
    Settings.F1_Design = true;
    GEN_Select_Page(3);
    // The whole walk is 3, 4, 5, 0 with the view, 0 with the diagram, then 1. Page 0 takes two
    // steps, so seven states make up a full round when every page is available.
    GEN_Next_Page();
    EXPECT_EQ(Settings.Page_Number, 4);
    GEN_Next_Page();
    EXPECT_EQ(Settings.Page_Number, 5);
    GEN_Next_Page(); // past the last page: page 0, which shows the view that was hidden
    EXPECT_EQ(Settings.Page_Number, 0);
    EXPECT_FALSE(form->Panel_GEN->isHidden());
    GEN_Next_Page(); // on page 0 with the view showing: the diagram
    EXPECT_EQ(Settings.Page_Number, 0);
    EXPECT_TRUE(form->Panel_GEN->isHidden());
    GEN_Next_Page();
    EXPECT_EQ(Settings.Page_Number, 1);
    // An unavailable page is skipped.
    Page_Available[2] = 0;
    // The mask is read at the moment of the step, so clearing an entry works without a new layout:
    // from 1 the next page is 3.
    GEN_Next_Page();
    EXPECT_EQ(Settings.Page_Number, 3);
}

TEST_F(MainWindow, TheOscilloscopePageIsPlacedByItsOwnerAndLeavingItEndsMeasure)
{
    ::testing::NiceMock<Mock_OSC_Page> osc_page;
    // Its fixed sizes before the pages, then the page in its panel's size.
    {
        ::testing::InSequence order;
        // Ref compares addresses, so the call has to receive this very window. The sequence makes
        // the test fail if the page is laid out before the fixed sizes.
        EXPECT_CALL(osc_page, Window_Layout(::testing::Ref(*form)));
        EXPECT_CALL(osc_page, Layout(::testing::Ref(*form)));
    }
    GEN_Layout_Main_Window(false);
    ::testing::Mock::VerifyAndClearExpectations(&osc_page);
    // Entering the page must not end a measurement. Verifying after each step ties a wrong call to
    // the switch that made it instead of to the end of the test.
    EXPECT_CALL(osc_page, Measure_Off()).Times(0);
    GEN_Select_Page(3);
    ::testing::Mock::VerifyAndClearExpectations(&osc_page);
    EXPECT_CALL(osc_page, Measure_Off()).Times(1);
    GEN_Select_Page(4);
}

TEST_F(MainWindow, PageRequestsReachTheirOwners)
{
    int tab_shows = 0, tab_true = 0;
    // Adding the bool counts the calls made with true, while tab_shows counts them all.
    ON_CALL(Fake_Calibration().Calibration_Layout, TAB_Show).WillByDefault([&](bool on) { ++tab_shows; tab_true += on; });
    // The open tool window's interactive switch follows every page switch.
    TForm_Tools tools;
    // The window code reaches the tool window through this global pointer, which here points at a
    // local object. It is set back to null below, before that object is destroyed.
    Form_Tools = &tools;
    Tools_Window_Open = true;
    GEN_Layout_Main_Window(false);
    for (int page : {2, 4}) {
        SCOPED_TRACE(page);
        // The box is first set to the opposite of the setting, so the check after the switch can
        // only pass if the switch has updated it.
        tools.CheckBox_TLS_Interactive->setChecked(!Settings.F1_Design);
        GEN_Select_Page(page);
        EXPECT_EQ(tools.CheckBox_TLS_Interactive->isChecked(), Settings.F1_Design);
    }
    Form_Tools = nullptr;
    Tools_Window_Open = false;
    // One call for each of the two switches, and just one of them with true. Counting began before
    // the layout, so this also shows that the layout makes no such call.
    EXPECT_EQ(tab_shows, 2);
    EXPECT_EQ(tab_true, 1);
    // Page buttons and View items go through the page switch.
    form->Button_OSC->click();
    EXPECT_EQ(Settings.Page_Number, 3);
    form->Menu_View_OBD->trigger();
    EXPECT_EQ(Settings.Page_Number, 5);
    form->Button_CLB->click();
    EXPECT_EQ(Settings.Page_Number, 0);
    EXPECT_TRUE(form->Panel_GEN->isHidden()); // view off: the diagram
}

// ---- Scaling --------------------------------------------------------------------------------------

TEST_F(MainWindow, ResizingTo150AndBackRestoresEveryControl)
{
    GEN_Layout_Main_Window(false);
    GEN_Select_Page(0);
    form->show();
    Resize_Client(800, 540);
    ASSERT_EQ(Scale_Percent, 100);
    // Snapshots at 100 %, keyed by widget. Geometry is relative to the parent, so each control is
    // compared on its own, whatever happened to its parent.
    QHash<QWidget *, QRect> design;
    QHash<QWidget *, int> fonts;
    for (QWidget *control : Controls()) {
        design[control] = control->geometry();
        fonts[control] = control->fontInfo().pixelSize();
    }

    Resize_Client(1200, 810);
    EXPECT_EQ(Scale_Percent, 150);
    // Each design value times 1.5: 168 gives 252 and 540 gives 810.
    EXPECT_EQ(form->Panel_GEN_Ind->geometry(), QRect(0, 0, 252, 810));
    // Edges are scaled, not the width. The design rectangle runs from 525 to 628, so the left edge
    // is 787.5, rounded to 788, and the right edge 942, which leaves 154. Scaling the width of 103
    // alone would not keep neighbouring controls aligned.
    EXPECT_EQ(form->Button_OBD->geometry(), QRect(788, 3, 154, 30));
    EXPECT_EQ(form->Panel_Orvix->fontInfo().pixelSize(), 20); // 13 px at 150 %, rounded
    EXPECT_EQ(form->Panel_Orvix->size(), QSize(1200, 810));

    // Through a few odd sizes, then back to the design size.
    for (int width : {1096, 731, 1499, 800})
        Resize_Client(width, width * 540 / 800);
    // After sizes that don't scale evenly, everything must be exactly as before. That holds only
    // if each step starts from the design values; scaling the last shown pixels would add up
    // rounding errors.
    EXPECT_EQ(Scale_Percent, 100);
    int moved = 0;
    for (QWidget *control : Controls()) {
        if (control->geometry() != design[control] || control->fontInfo().pixelSize() != fonts[control]) {
            ++moved;
            // Every control that differs is reported with its place and font, instead of stopping
            // at the first one.
            ADD_FAILURE() << control->objectName().toStdString() << " " << ::testing::PrintToString(control->geometry())
                          << " font " << control->fontInfo().pixelSize();
        }
    }
    EXPECT_EQ(moved, 0);
}

TEST_F(MainWindow, ControlsMadeByOtherPartsScaleFromTheirOwnPlace)
{
    GEN_Layout_Main_Window(false);
    form->show();
    Resize_Client(1200, 810);
    // A gauge made at run time at 150 %, in the pixels of that moment.
    auto *gauge = new QFrame(form->Panel_GEN_PI);
    // No design rectangle is set for it. The scaling has to work one out from the current pixels
    // and the current percent: 30, 15, 60, 45 at 150 % stands for 20, 10, 40, 30.
    gauge->setGeometry(30, 15, 60, 45);
    // A label with a font size of its own, and one that only makes its font bold.
    auto *sized = new QLabel(form->Panel_GEN_PI);
    QFont font = sized->font();
    // 36 pixels at 150 % stands for a design size of 24, which is what the label must show at 100
    // %.
    font.setPixelSize(36);
    sized->setFont(font);
    auto *bold = new QLabel(form->Panel_GEN_PI);
    // A default font with only bold set leaves the size open, so the label must keep following its
    // parent's size while staying bold.
    QFont bold_font;
    bold_font.setBold(true);
    bold->setFont(bold_font);
    auto *copied = new QLabel(form->Panel_GEN_PI); // the font copied from the control, made italic
    // A copied font already contains the size of the moment, 20 pixels here, yet it must not count
    // as a size of its own.
    QFont copied_font = copied->font();
    copied_font.setItalic(true);
    copied->setFont(copied_font);
    Resize_Client(800, 540);
    // 13 is the design size; staying at 20 would mean that the copied font had been frozen at its
    // 150 % value.
    EXPECT_EQ(copied->fontInfo().pixelSize(), 13);
    EXPECT_EQ(gauge->geometry(), QRect(20, 10, 40, 30));
    EXPECT_EQ(sized->fontInfo().pixelSize(), 24);
    EXPECT_EQ(bold->fontInfo().pixelSize(), 13);
    EXPECT_TRUE(bold->font().bold());
    Resize_Client(1200, 810);
    // Growing again gives the original pixels, so the design values worked out on the way down
    // were not lost or rounded away.
    EXPECT_EQ(gauge->geometry(), QRect(30, 15, 60, 45));
    EXPECT_EQ(sized->fontInfo().pixelSize(), 36);
    EXPECT_EQ(bold->fontInfo().pixelSize(), 20);
    EXPECT_EQ(copied->fontInfo().pixelSize(), 20);
    EXPECT_TRUE(copied->font().italic());
}

TEST_F(MainWindow, WindowLargerThanTheScreenShrinksOntoIt)
{
    Main_Work_Area_Fix(QRect(0, 0, 1024, 768));
    GEN_Layout_Main_Window(false);
    form->show();
    form->move(300, 200);
    Resize_Client(3000, 2000);
    // What the window needs around the root panel: its frame and the menu bar. These don't grow
    // with the percent, so the fit has to subtract them first.
    const int extra_h = form->frameGeometry().height() - form->Panel_Orvix->height();
    const int extra_w = form->frameGeometry().width() - form->Panel_Orvix->width();
    EXPECT_LE(form->frameGeometry().height(), 768);
    EXPECT_LE(form->frameGeometry().width(), 1024);
    // The largest percent that fits: one more would not.
    const int next = Scale_Percent + 1;
    // Width decides here: 128 % of 800 is already 1024, while the height alone would allow 142 %,
    // which is 766 of 768. Frame and menu can only lower these limits.
    EXPECT_TRUE(next * 540 / 100 + extra_h > 768 || next * 800 / 100 + extra_w > 1024) << Scale_Percent;
    // The window was moved to 300, 200 before, so shrinking is not enough; it also has to be moved
    // back.
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(form->frameGeometry()));
    // A window that is too large is not the same as a maximised one, so the flag must stay off.
    EXPECT_FALSE(Settings.Full_Screen);
}

TEST_F(MainWindow, WindowOffTheWorkAreaComesBackOntoIt)
{
    Main_Work_Area_Fix(QRect(0, 0, 1280, 1024));
    GEN_Layout_Main_Window(false);
    form->show();
    form->move(-500, -300);
    // The size does not change, so it is the scaling step run by Resize_Client, not a resize, that
    // moves the window.
    Resize_Client(800, 540);
    EXPECT_GE(form->frameGeometry().left(), 0);
    EXPECT_GE(form->frameGeometry().top(), 0);
    form->move(1200, 900);
    Resize_Client(800, 540);
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(form->frameGeometry()));
    // Sticking out by less than the centring tolerance still brings it fully back on.
    form->move(1280 - form->frameGeometry().width() + 6, 1024 - form->frameGeometry().height() + 6);
    // The window sticks out by 6 pixels to the right and at the bottom, a small amount that must
    // still be corrected in full.
    Resize_Client(800, 540);
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(form->frameGeometry()));
}

TEST_F(MainWindow, LeavingTheMaximisedStateReturnsToTheDesignSize)
{
    Main_Work_Area_Fix(QRect(0, 0, 1920, 1080));
    GEN_Layout_Main_Window(false);
    form->show();
    // With the flag on and the window in its normal state, the scaling step takes this as the
    // moment the maximised state was left.
    Settings.Full_Screen = true; // the window was maximised before
    Resize_Client(1500, 1000);
    // The requested 1500 x 1000 is not used for scaling in this case: the window goes back to 800
    // x 540, and the flag is cleared so that later resizes scale as usual.
    EXPECT_EQ(Scale_Percent, 100);
    EXPECT_FALSE(Settings.Full_Screen);
    EXPECT_EQ(form->Panel_Orvix->size(), QSize(800, 540));
}

TEST_F(MainWindow, MaximisedWindowFitsThePanelIntoWhatItHas)
{
    Main_Work_Area_Fix(QRect(0, 0, 1280, 1024));
    GEN_Layout_Main_Window(false);
    form->showMaximized();
    Scale_Now();
    // The scaling step sets the flag from the window's state; the test itself never does.
    EXPECT_TRUE(Settings.Full_Screen);
    const QRect column = form->Panel_GEN_Ind->geometry();
    EXPECT_LE(column.bottom(), form->Panel_Orvix->height());
    // A maximised window keeps its size, so only the percent can adapt. Both directions must fit,
    // because the two sides have one common percent.
    EXPECT_LE(GEN_Scaled_Rect(QRect(0, 0, 800, 540), Scale_Percent).width(), form->Panel_Orvix->width());
    EXPECT_LE(GEN_Scaled_Rect(QRect(0, 0, 800, 540), Scale_Percent).height(), form->Panel_Orvix->height());
}

// A fresh installation starts maximised and shows its splash over the window: the root panel is
// hidden at the first scaling. The percent still follows what the window has, and once the panel
// shows (filling the whole client area, wider than the scaled pages) the extended view and the
// column on the right stay inside the scaled panel.
TEST_F(MainWindow, MaximisedBehindTheSplashScalesToTheWorkArea)
{
    Main_Work_Area_Fix(QRect(0, 0, 1366, 768));
    GEN_Layout_Main_Window(false);
    // A hidden root panel is not laid out, so its own size says nothing about the room there is.
    form->Panel_Orvix->hide();
    form->show();
    form->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    Scale_Now();
    // The rest of the test only makes sense if the platform has accepted the maximised state, so
    // it stops here otherwise.
    ASSERT_TRUE(form->windowState() & Qt::WindowMaximized);
    // What the window has for the panel: its client area under the menu bar (on this platform the
    // maximised window is the screen's size, within the work area fixed above).
    const int menu = form->Frame_Extra().height() - (form->frameGeometry().height() - form->height());
    // Frame_Extra covers everything around the panel. Taking away the window frame's share leaves
    // the menu bar, and the client height less that bar is the panel's room.
    const QSize room(form->width(), form->height() - menu);
    const int p = Scale_Percent;
    EXPECT_LE(GEN_Scaled(800, p), room.width());
    EXPECT_LE(GEN_Scaled(540, p), room.height());
    EXPECT_TRUE(GEN_Scaled(800, p + 1) > room.width() || GEN_Scaled(540, p + 1) > room.height())
        << "one percent more would still fit: " << p;

    form->Panel_Orvix->show(); // the splash closes
    QApplication::processEvents();
    const int panel_width = GEN_Scaled(800, p);
    // Height limits the percent on this screen: 142 % of 540 is 766 of 768, so the pages are at
    // most 1136 wide against 1366. Without such a difference the edge checks below could not tell
    // the scaled width from the client's.
    ASSERT_GT(form->Panel_Orvix->width(), panel_width) << "the client area is wider than the pages";
    Settings.GEN_Extended = true;
    GEN_Relayout();
    // QRect::right() is the last pixel inside, so the edge is one further. It must lie at the
    // scaled 800, not at the edge of the wider client area.
    EXPECT_EQ(form->Panel_CLB->geometry().right() + 1, panel_width);
    EXPECT_EQ(form->Panel_GEN_Pages->geometry().right() + 1, panel_width);
    Settings.GEN_Extended = false;
    GEN_Relayout();
    Settings.IND_Location = true;
    GEN_Place_Indicator_Column();
    EXPECT_EQ(form->Panel_GEN_Ind->geometry().right() + 1, panel_width) << "no gap beside the column";
    EXPECT_EQ(form->Panel_CLB->geometry().left(), 0);
}

TEST_F(MainWindow, ScalingWithoutAControllerRefreshesTheLiveValues)
{
    GEN_Layout_Main_Window(false);
    form->show();
    // Both values are made different from the expected ones, so the checks can only pass if the
    // scaling step has rewritten them.
    Live.Live_CPU_MHz.clear();
    Live.Live_RPM = 1234;
    Scale_Now();
    EXPECT_EQ(Live.Live_RPM, 0);              // zeros without a controller
    EXPECT_EQ(Live.Live_CPU_MHz, "32");
}

TEST_F(MainWindow, ResizeRestartsTheScaleTimerWith100ms)
{
    form->show();
    QApplication::processEvents();
    // Showing the window can start the timer by itself; stopping it here makes sure that the
    // resize below is what starts it again.
    form->Timer_Scale->stop();
    form->resize(900, 700);
    QApplication::processEvents();
    EXPECT_TRUE(form->Timer_Scale->isActive());
    // The timer is created with 500 ms; a resize shortens this to 100.
    EXPECT_EQ(form->Timer_Scale->interval(), 100);
}

TEST_F(MainWindow, ScreenshotShowsColumnPageBarAndInfoBar)
{
    GEN_Layout_Main_Window(false);
    GEN_Select_Page(1);
    form->show();
    Resize_Client(800, 540);
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The pictures are written only when this variable names a folder, so a normal run leaves no
    // files behind.
    const QString folder = qEnvironmentVariable("ORVIX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        shot.save(QDir(folder).filePath(QStringLiteral("main_window.png")));
    // isVisible() is the right question here, unlike in the layout tests, because the window and
    // all parents are shown.
    for (QWidget *visible : {(QWidget *)form->Panel_GEN_Ind, (QWidget *)form->Panel_GEN_Pages,
                             (QWidget *)form->Panel_GEN_Info, (QWidget *)form->Panel_CFG})
        EXPECT_TRUE(visible->isVisible()) << visible->objectName().toStdString();
    // The page bar lies between the pages and the info bar, beside the column.
    const QPoint bar = form->Panel_GEN_Pages->mapTo(form.get(), QPoint(0, 0));
    const QPoint info = form->Panel_GEN_Info->mapTo(form.get(), QPoint(0, 0));
    // Just the column's width: the bar starts where the column on the left ends. mapTo gives
    // window coordinates, which are needed because each panel's geometry is relative to its
    // parent.
    EXPECT_EQ(bar.x(), 168);
    // The height of the page bar, 520 - 496, so the info bar follows it without a gap.
    EXPECT_EQ(info.y() - bar.y(), 24);
    // The image is counted in device pixels, the form in logical ones; the ratio makes both
    // comparable on a high-density screen.
    EXPECT_EQ(shot.size(), form->size() * shot.devicePixelRatio());

    // The same at 150 %: everything grows together.
    Resize_Client(1200, 810);
    const QImage large = form->grab().toImage();
    if (!folder.isEmpty())
        large.save(QDir(folder).filePath(QStringLiteral("main_window_150.png")));
    // 168 at 150 % is 252, and the bar's height of 24 becomes 36.
    EXPECT_EQ(form->Panel_GEN_Pages->mapTo(form.get(), QPoint(0, 0)).x(), 252);
    EXPECT_EQ(form->Panel_GEN_Info->mapTo(form.get(), QPoint(0, 0)).y() - form->Panel_GEN_Pages->mapTo(form.get(), QPoint(0, 0)).y(), 36);
}

} // namespace

// A control made where a destroyed one was does not take over the destroyed one's design values.
TEST(Design_Geometry, AControlMadeWhereADestroyedOneWasStartsWithoutItsDesignValues)
{
    QWidget panel;
    // Placement into one aligned buffer guarantees that both labels have the same address. With
    // ordinary new the second might land elsewhere, and values stored per address would go
    // unnoticed.
    alignas(QLabel) unsigned char place[sizeof(QLabel)];
    auto *first = new (place) QLabel(&panel);
    GEN_Set_Design_Rect(first, 10, 20, 30, 40);
    GEN_Set_Design_Font_Size(first, 17);
    ASSERT_EQ(GEN_Design_Rect(first), QRect(10, 20, 30, 40));
    ASSERT_EQ(GEN_Design_Font_Size(first), 17);
    // The destructor is called directly because the memory belongs to the array and must not be
    // freed. It also takes the label off the panel's list of children.
    first->~QLabel();

    auto *second = new (place) QLabel(&panel);
    second->setGeometry(GEN_Scaled_Rect(QRect(10, 20, 30, 40), Scale_Percent)); // where the first was shown
    // 0 means that no design font size is set, so the 17 of the first label has not been carried
    // over. Having the same address and the same place must not be enough to match them.
    EXPECT_EQ(GEN_Design_Font_Size(second), 0);
    second->setGeometry(GEN_Scaled_Rect(QRect(1, 2, 3, 4), Scale_Percent));
    // Without a stored rectangle the design place is worked out from the current geometry. The
    // test scales by Scale_Percent because, without the fixture, that global has whatever value it
    // was left with.
    EXPECT_EQ(GEN_Design_Rect(second), QRect(1, 2, 3, 4));
    GEN_Set_Design_Rect(second, 5, 6, 7, 8);
    EXPECT_EQ(GEN_Design_Rect(second), QRect(5, 6, 7, 8));
    // Must happen before the panel goes: a parent deletes the children it still has, and this one
    // was not allocated on the heap.
    second->~QLabel();
}
