// The hot keys of the main window: each key pressed into the window as the platform delivers it (to
// the focused control, the window previewing it), by page, focus and the conditions of its row.

#include "core/calibration_interface.h"
#include "support/mock_calibration_pages.h"
#include "support/fake_config_editor.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/hot_keys.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/work_mode.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the close requests of a window and keeps them from closing it.
class Close_Counter : public QObject
{
public:
    // Stands at zero for a new counter and grows by one per Close event, so a test can read it as
    // a running total over several key presses.
    int requests = 0;

protected:
    // Returning false lets other events go on to the window untouched. A Close event is swallowed
    // by returning true, and it must also be marked ignored, because a close event starts out
    // accepted and QWidget::close() takes an accepted one as leave to close.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        ++requests;
        event->ignore();
        return true;
    }
};

// Chooses where Focus_On puts the keyboard focus before a key is sent. The two edits differ for
// the hot keys: a digit typed into the range edit stays text, while one typed into the key catcher
// still acts.
enum class Focus
{
    None,       // the window itself
    Page_Edit,  // an edit field of the window (the RPM table's range edit)
    CLB_Key,    // the calibration page's key-catching edit
};

class Hot_Keys_Test : public Main_Window_Test<>
{
protected:
    // Resets the globals and fakes first, then opens the window, then gives the fakes their
    // default actions. Those actions write into the calls list or answer a query, so a test sees
    // what a key did without the real subsystems.
    void SetUp() override
    {
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Action_Queue_Clear();
        // Saved before Inject_Num is changed below, so that TearDown puts back the value from
        // before the test and not the four cylinders set here.
        saved_config = Config_Object;
        saved_ident = FW_Ident;
        // Four cylinders let V (cylinder 4) act and stop B and N (cylinders 5 and 6), although the
        // fake column reports six enabled buttons.
        Config_Object.Inject_Num = 4;
        Link_Connected = true;
        Work_Mode_Display = Work_Mode_State{};
        Scale_Percent = 100;

        // The window must exist before the two edits below, since its panels become their parents.
        Open_Main_Window();
        // The calibration's key catcher of page 0 and an edit of the RPM table's page, in their
        // panels: every key is written into the catcher as the calibration's pages do it.
        clb_key = new QLineEdit(form->Panel_CLB);
        clb_key->setObjectName(QStringLiteral("Edit_CLB_Key"));
        tab_range = new QLineEdit(form->Panel_TAB);
        tab_range->setObjectName(QStringLiteral("Edit_TAB_RPM_Range"));
        ON_CALL(pages, Key_Code_Show).WillByDefault([this](int code) { clb_key->setText(QString::number(code)); });
        form->show();
        // The hot keys act only while this window is the active one, so without this line the
        // table rows that expect a call would record nothing.
        QApplication::setActiveWindow(form.get());
        // The editor's own rule: an edit field other than the two key-catching edits.
        ON_CALL(Config_Fakes().Config_Commands, CFG_Edit_Focused).WillByDefault([] {
            auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return edit && edit->objectName() != QLatin1String("Edit_CLB_Key")
                   && edit->objectName() != QLatin1String("Edit_FAC_Key");
        });
        ON_CALL(Config_Fakes().Config_Commands, CFG_Page_Show).WillByDefault([this](std::int16_t page) { calls << QStringLiteral("CFG_Page_Show %1").arg(page); });
        ON_CALL(Config_Fakes().Config_Commands, CFG_Open_Dialog).WillByDefault([this] { calls << "CFG_Open_Dialog"; });
        ON_CALL(Config_Fakes().Config_Commands, CFG_Save_Dialog).WillByDefault([this] { calls << "CFG_Save_Dialog"; });
        ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Button_Master_Click).WillByDefault([this] { calls << "Gas_Button_Master_Click"; });
        // Buttons 1 to 6 exist and are enabled, so in the table test it is the cylinder count
        // alone that holds back B and N.
        ON_CALL(Config_Fakes().Gas_Button_Column, Cylinder_Gas_Button_Enabled).WillByDefault([](int c) { return c <= 6; });
        // Only cylinder 2 starts pressed. A gas key toggles, so X is expected to send 0 (up),
        // while Z and V send 1 (down).
        ON_CALL(Config_Fakes().Gas_Button_Column, Cylinder_Gas_Button_Down).WillByDefault([](int c) { return c == 2; });
        ON_CALL(Config_Fakes().Gas_Button_Column, Cylinder_Gas_Button_Set).WillByDefault([this](int c, bool down) {
            calls << QStringLiteral("Cylinder_Gas_Button_Set %1 %2").arg(c).arg(down);
        });
        ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_Commit).WillByDefault([this] { calls << "Gas_Buttons_Commit"; });
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        // Builds an action that records the function's name and the key code it was given, as in
        // "CLB_Map_Key_Move 37". The lambda keeps just the pointer to the name, which holds
        // because the names passed in are string literals.
        const auto key_call = [this](const char *name) {
            return [this, name](std::uint16_t key) { calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(key); };
        };
        ON_CALL(Fake_Calibration().Calibration_Hot_Keys, CLB_Map_Key_Move).WillByDefault(key_call("CLB_Map_Key_Move"));
        ON_CALL(Fake_Calibration().Calibration_Hot_Keys, CLB_Point_Key_Move).WillByDefault(key_call("CLB_Point_Key_Move"));
        ON_CALL(Fake_Calibration().Calibration_Hot_Keys, CLB_Map_Key_Select).WillByDefault(key_call("CLB_Map_Key_Select"));
        ON_CALL(Fake_Calibration().Calibration_Hot_Keys, CLB_Point_Key_Select).WillByDefault(key_call("CLB_Point_Key_Select"));
        ON_CALL(Fake_Calibration().Calibration_Hot_Keys, FAC_Point_Key_Move).WillByDefault(key_call("FAC_Point_Key_Move"));
        ON_CALL(Fake_Calibration().Calibration_Hot_Keys, FAC_Point_Key_Select).WillByDefault(key_call("FAC_Point_Key_Select"));
        ON_CALL(Fake_Calibration().Calibration_Hot_Keys, FAC_Point_Unselect).WillByDefault([this] { calls << "FAC_Point_Unselect"; });
        ON_CALL(Fake_Calibration().Calibration_Reply_Views, CLB_Diagram_Draw).WillByDefault([this] { calls << "CLB_Diagram_Draw"; });
        ON_CALL(Fake_Calibration().Calibration_Reply_Views, FAC_Diagram_Draw).WillByDefault([this] { calls << "FAC_Diagram_Draw"; });
    }
    // Closes the window while the fakes still have their actions, and only then restores the saved
    // configuration and identity and resets the shared state for the next test.
    void TearDown() override
    {
        Close_Main_Window();
        Main_Shown = false;
        UI_Action_Clear();
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        Link_Connected = false;
        Action_Queue_Clear();
        Work_Mode_Display = Work_Mode_State{};
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Window_Fakes_Reset();
    }

    // Puts the focus where a row asks for it. The edits sit in panels that may be hidden, and a
    // hidden widget cannot receive the focus, so the panel and the edit are shown first.
    void Focus_On(Focus focus)
    {
        QWidget *target = focus == Focus::Page_Edit ? static_cast<QWidget *>(tab_range)
                          : focus == Focus::CLB_Key ? static_cast<QWidget *>(clb_key)
                                                    : static_cast<QWidget *>(form.get());
        if (focus == Focus::None) {
            // A window remembers its focused child. Clearing it makes Press fall back to the
            // window itself and not to the edit that an earlier row had used.
            if (QWidget *f = form->focusWidget())
                f->clearFocus();
            form->setFocus();
        } else {
            target->parentWidget()->show();
            target->show();
            target->setFocus();
        }
    }

    // A key pressed and released as the platform delivers it: to the focused control.
    void Press(int qt_key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The events go out through sendEvent, which delivers them before it returns, so a test
        // can check the outcome right after Press. Both the press and the release are sent; a test
        // that needs the state in between must send them itself.
        QWidget *target = form->focusWidget() ? form->focusWidget() : form.get();
        QKeyEvent press(QEvent::KeyPress, qt_key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qt_key, modifiers);
        QApplication::sendEvent(target, &release);
    }

    // What the key did besides the calls: the action queue.
    QStringList Record()
    {
        // Calls come first and queued actions after them, whatever order they happened in. The
        // queue counts from 1, so slots 1 to Count are read: one queued action 6 gives "queue 6".
        QStringList all = calls;
        for (int i = 1; i <= Action_Queue.Count; ++i)
            all << QStringLiteral("queue %1").arg(Action_Queue.Slot[i]);
        return all;
    }

    // Filled by the fakes' actions in the order of the calls. Tests that press several keys clear
    // it in between, or the earlier calls would show up in the next comparison.
    QStringList calls;
    ::testing::NiceMock<Mock_Calibration_Pages> pages;
    // Both edits are created in SetUp as children of the window's panels, so Qt's parent rule owns
    // them and the fixture does not delete them.
    QLineEdit *clb_key = nullptr, *tab_range = nullptr;
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
};

// One row of the key table: the key, the state it is pressed in and what must come of it. The test
// sets the whole state anew for a row, so rows can be added or moved without regard to their
// neighbours.
struct Hot_Key_Case
{
    const char *what;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    Focus focus;
    int page;         // Settings.Page_Number
    // Matters while page 1 is shown. The row with page 3 and configuration page 5 expects nothing
    // from an arrow key.
    int cfg_page;     // CFG_Page_Current
    bool clb_diagram; // the alternative calibration diagram
    // Decides whether the factor page has its arrow keys: the rows expect them for 377 and 580 but
    // not for 376, where left goes from page 9 to page 8 instead. Digits on that page work even
    // with 0.
    int firmware;     // FW_Version_Number
    const char *expected; // the calls, "|"-separated; empty: nothing
};

// Short names keep the rows below on one line. This None is the absence of modifiers and is
// separate from Focus::None in the next column.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// The number after a call is the key code passed on. Left is 37, up 38, down 40, and the digit 3
// is 51. A keypad digit arrives as the main digit: keypad 3 is also expected as 51, and keypad 8
// as 56.
const Hot_Key_Case Cases[] = {
    {"left on page 0 moves the map point", Qt::Key_Left, None, Focus::None, 0, 0, false, 0, "CLB_Map_Key_Move 37"},
    {"left on page 0 with the alternative diagram", Qt::Key_Left, None, Focus::None, 0, 0, true, 0, "CLB_Point_Key_Move 37"},
    {"down on page 0", Qt::Key_Down, None, Focus::None, 0, 0, false, 0, "CLB_Map_Key_Move 40"},
    {"left on configuration page 5", Qt::Key_Left, None, Focus::None, 1, 5, false, 0, "CFG_Page_Show 4"},
    {"right on configuration page 5", Qt::Key_Right, None, Focus::None, 1, 5, false, 0, "CFG_Page_Show 6"},
    // A page number below 1 would show no configuration page at all: the first page stays.
    {"left on the first configuration page stays there", Qt::Key_Left, None, Focus::None, 1, 1, false, 0, ""},
    {"left on the factor page with factor keys", Qt::Key_Left, None, Focus::None, 1, 9, false, 377, "FAC_Point_Key_Move 37"},
    {"left on the factor page of an older controller", Qt::Key_Left, None, Focus::None, 1, 9, false, 376, "CFG_Page_Show 8"},
    {"up on the factor page with factor keys", Qt::Key_Up, None, Focus::None, 1, 9, false, 580, "FAC_Point_Key_Move 38"},
    {"up outside the factor page", Qt::Key_Up, None, Focus::None, 1, 5, false, 377, ""},
    {"up on the factor page of an older controller", Qt::Key_Up, None, Focus::None, 1, 9, false, 376, ""},
    {"arrows on another page", Qt::Key_Right, None, Focus::None, 3, 5, false, 377, ""},
    {"digit on page 0", Qt::Key_3, None, Focus::None, 0, 0, false, 0, "CLB_Map_Key_Select 51"},
    {"digit on page 0, alternative diagram", Qt::Key_0, None, Focus::None, 0, 0, true, 0, "CLB_Point_Key_Select 48"},
    {"keypad digit acts as the digit", Qt::Key_3, Keypad, Focus::None, 0, 0, false, 0, "CLB_Map_Key_Select 51"},
    {"keypad 8 on the factor page", Qt::Key_8, Keypad, Focus::None, 1, 9, false, 0, "FAC_Point_Key_Select 56"},
    {"digit on the factor page needs no firmware", Qt::Key_2, None, Focus::None, 1, 9, false, 0, "FAC_Point_Key_Select 50"},
    {"9 is no hot key", Qt::Key_9, None, Focus::None, 0, 0, false, 0, ""},
    {"digit typed into an edit field", Qt::Key_3, None, Focus::Page_Edit, 0, 0, false, 0, ""},
    {"digit typed into the diagram's key edit", Qt::Key_3, None, Focus::CLB_Key, 0, 0, false, 0, "CLB_Map_Key_Select 51"},
    {"esc on the factor page", Qt::Key_Escape, None, Focus::None, 1, 9, false, 0, "FAC_Point_Unselect|FAC_Diagram_Draw"},
    {"esc on page 0", Qt::Key_Escape, None, Focus::None, 0, 0, false, 0, "CLB_Diagram_Draw"},
    {"esc on another configuration page", Qt::Key_Escape, None, Focus::None, 1, 4, false, 0, ""},
    {"A toggles the gas master", Qt::Key_A, None, Focus::None, 2, 0, false, 0, "Gas_Button_Master_Click"},
    {"keypad * toggles the gas master", Qt::Key_Asterisk, Keypad, Focus::None, 2, 0, false, 0, "Gas_Button_Master_Click"},
    {"Z: cylinder 1", Qt::Key_Z, None, Focus::None, 0, 0, false, 0, "Cylinder_Gas_Button_Set 1 1|Gas_Buttons_Commit"},
    {"X: cylinder 2 (down: goes up)", Qt::Key_X, None, Focus::None, 0, 0, false, 0, "Cylinder_Gas_Button_Set 2 0|Gas_Buttons_Commit"},
    {"V: cylinder 4 of four", Qt::Key_V, None, Focus::None, 0, 0, false, 0, "Cylinder_Gas_Button_Set 4 1|Gas_Buttons_Commit"},
    {"B: no fifth cylinder", Qt::Key_B, None, Focus::None, 0, 0, false, 0, ""},
    {"N: no sixth cylinder", Qt::Key_N, None, Focus::None, 0, 0, false, 0, ""},
    {"L loads a car file", Qt::Key_L, None, Focus::None, 3, 0, false, 0, "CFG_Open_Dialog"},
    {"Ctrl+S acts as S", Qt::Key_S, Ctrl, Focus::None, 3, 0, false, 0, "CFG_Save_Dialog"},
    {"S typed into an edit field", Qt::Key_S, None, Focus::Page_Edit, 3, 0, false, 0, ""},
    {"M asks for the other work mode", Qt::Key_M, None, Focus::None, 4, 0, false, 0, "queue 1"},
    {"R receives the configuration", Qt::Key_R, None, Focus::None, 4, 0, false, 0, "queue 6"},
    {"T transmits the configuration", Qt::Key_T, None, Focus::None, 4, 0, false, 0, "queue 5"},
    {"other letters do nothing", Qt::Key_Q, None, Focus::None, 0, 0, false, 0, ""},
};

// Runs the rows in one window. A mismatch does not stop the loop, and the trace names the row it
// belongs to.
TEST_F(Hot_Keys_Test, TableOfKeysByPageAndFocus)
{
    for (const Hot_Key_Case &c : Cases) {
        SCOPED_TRACE(c.what);
        // The list and the queue are emptied for each row, since Record joins both and would
        // otherwise report the row before.
        calls.clear();
        Action_Queue_Clear();
        Settings.Page_Number = c.page;
        Settings.CLB_Diagram = c.clb_diagram;
        Config_Editor_Data.CFG_Page_Current = std::int16_t(c.cfg_page);
        FW_Ident.FW_Version_Number = c.firmware;
        Focus_On(c.focus);
        Press(c.qt_key, c.modifiers);
        const QString expected = QString::fromLatin1(c.expected);
        // A row without calls joins to an empty string, so the rows that expect nothing also prove
        // that no call was made and no action was queued.
        EXPECT_EQ(Record().join(QLatin1Char('|')), expected);
    }
}

// The code is written down whether or not the key acts: Q has no hot key and the 5 goes to an edit
// field, yet both codes appear. The keypad 5 keeps its own code here, 96 + 5 = 101, unlike the 53
// of the main key.
TEST_F(Hot_Keys_Test, EveryKeyWritesItsCodeIntoTheDiagramKeyEdit)
{
    const struct
    {
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        Focus focus;
        const char *code;
    } keys[] = {{Qt::Key_A, None, Focus::None, "65"},
                {Qt::Key_Q, None, Focus::None, "81"},          // no hot key
                {Qt::Key_5, None, Focus::Page_Edit, "53"},     // an edit field has the focus
                {Qt::Key_5, Keypad, Focus::None, "101"},
                {Qt::Key_F5, None, Focus::None, "116"}};
    // The five codes differ from one another, so text left by the previous key cannot pass for the
    // current one.
    for (const auto &k : keys) {
        Focus_On(k.focus);
        Press(k.qt_key, k.modifiers);
        EXPECT_EQ(clb_key->text(), QLatin1String(k.code));
    }
}

// Takes the activation away by giving it to a second window, then sends keys straight to the main
// window. The focus and the page would allow the digit, so the inactive window is what stops it.
TEST_F(Hot_Keys_Test, NothingActsWhileAnotherWindowIsActive)
{
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    Settings.Page_Number = 0;
    Focus_On(Focus::None);
    Press(Qt::Key_3);
    // L comes last, so its code 76 is what the key edit holds at the end.
    Press(Qt::Key_L);
    EXPECT_TRUE(Record().isEmpty());
    // The key is still written down.
    EXPECT_EQ(clb_key->text(), QStringLiteral("76"));
}

// Separates the conditions of the gas keys: the cylinder count, the enabled state of a cylinder's
// button, and the enabled state of the master button.
TEST_F(Hot_Keys_Test, GasKeysFollowTheButtonsAndTheCylinderCount)
{
    // Z and X act with fewer than two cylinders when their buttons exist and are enabled.
    Config_Object.Inject_Num = 1;
    Press(Qt::Key_X);
    EXPECT_EQ(Record(), QStringList({"Cylinder_Gas_Button_Set 2 0", "Gas_Buttons_Commit"}));
    calls.clear();
    // A disabled or missing button is passed over.
    ON_CALL(Config_Fakes().Gas_Button_Column, Cylinder_Gas_Button_Enabled).WillByDefault([](int) { return false; });
    // With six cylinders the count no longer stops N, so the disabled button is the only reason
    // left for it to do nothing.
    Config_Object.Inject_Num = 6;
    Press(Qt::Key_Z);
    Press(Qt::Key_N);
    EXPECT_TRUE(Record().isEmpty());
    // The gas master acts only while its button is enabled, and toggles it first.
    form->Button_GEN_GI->setEnabled(false);
    Press(Qt::Key_A);
    EXPECT_TRUE(Record().isEmpty());
    form->Button_GEN_GI->setEnabled(true);
    // Starts the master button from a known state, so that finding it checked inside the click
    // handler proves that the toggle came first.
    form->Button_GEN_GI->setChecked(false);
    bool down_when_clicked = false;
    // Replaces the recording action from SetUp, so this last A leaves no entry in calls. It reads
    // the button at the moment of the call, because afterwards the order of toggle and click could
    // not be told.
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Button_Master_Click).WillByDefault([&] { down_when_clicked = form->Button_GEN_GI->isChecked(); });
    Press(Qt::Key_A);
    EXPECT_TRUE(down_when_clicked);
}

// Follows the pick through press and release. P holds it only while pressed, whereas O keeps it
// after the release, and the left and right action flags tell which of the two was armed.
TEST_F(Hot_Keys_Test, KnikPickIsArmedByPAndOAndDisarmedByReleasingP)
{
    Calibration_State &c = Calibration_Data;
    Settings.Page_Number = 0;
    // P arms the setting pick while held; its release disarms it.
    Focus_On(Focus::None);
    // Press and release are sent separately here, because Press() would already have disarmed the
    // pick before it could be checked.
    QWidget *target = form->focusWidget() ? form->focusWidget() : form.get();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    EXPECT_TRUE(c.CLB_Knik_Pick);
    EXPECT_TRUE(c.CLB_Right_Action);
    EXPECT_FALSE(c.CLB_Left_Action);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    EXPECT_FALSE(c.CLB_Knik_Pick);
    // O without a knik point does nothing; with one it arms the removing pick, which its release keeps.
    c.CLB_Knik_On = false;
    c.CLB_Right_Action = false;
    Press(Qt::Key_O);
    EXPECT_FALSE(c.CLB_Knik_Pick);
    c.CLB_Knik_On = true;
    // Set beforehand so that the check further down sees O clear it, and not a flag that was false
    // all along.
    c.CLB_Right_Action = true;
    Press(Qt::Key_O);
    EXPECT_TRUE(c.CLB_Knik_Pick);
    EXPECT_TRUE(c.CLB_Left_Action);
    EXPECT_FALSE(c.CLB_Right_Action);
    // Esc clears the selection but not the pick.
    c.CLB_Point_Selected = 3;
    c.CLB_Map_Point_Selected = 4;
    c.CLB_Point_Marked = true;
    Press(Qt::Key_Escape);
    EXPECT_EQ(c.CLB_Point_Selected, -1);
    EXPECT_EQ(c.CLB_Map_Point_Selected, -1);
    EXPECT_FALSE(c.CLB_Point_Marked);
    EXPECT_FALSE(c.CLB_Left_Action);
    EXPECT_TRUE(c.CLB_Knik_Pick);
    // Off page 0 neither key arms anything.
    c = Calibration_State{};
    // With a knik point present, the page is the only thing that can keep O from arming the pick.
    c.CLB_Knik_On = true;
    Settings.Page_Number = 1;
    Press(Qt::Key_P);
    Press(Qt::Key_O);
    EXPECT_FALSE(c.CLB_Knik_Pick);
}

// Checks F, F11 and F12 in a row on the same window, each against the state the window had before
// that key.
TEST_F(Hot_Keys_Test, WindowKeysFullScreenColumnSideAndNextPage)
{
    // F: normal -> maximised -> normal.
    form->showNormal();
    // The window is made active again after its state was changed, as the hot keys need an active
    // window.
    QApplication::setActiveWindow(form.get());
    Press(Qt::Key_F);
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    Press(Qt::Key_F);
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    // F11: the column changes sides.
    QApplication::setActiveWindow(form.get());
    const bool right = Settings.IND_Location;
    // The position is compared along with the setting, because a setting that flips without a new
    // layout would leave the column where it was.
    const int column_left = GEN_Design_Rect(form->Panel_GEN_Ind).left();
    Press(Qt::Key_F11);
    EXPECT_NE(Settings.IND_Location, right);
    EXPECT_NE(GEN_Design_Rect(form->Panel_GEN_Ind).left(), column_left);
    // F12 goes to the next page, but not in injector set mode; E likewise does nothing then.
    Page_Available = {1, 1, 1, 1, 1, 1};
    // With the six pages marked as available, F12 leads from page 2 to page 3. Checking
    // Menu_Tools_Stroke then turns injector set mode on, and the second F12 must leave it at 3 and
    // not go on to 4.
    GEN_Select_Page(2);
    Press(Qt::Key_F12);
    EXPECT_EQ(Settings.Page_Number, 3);
    form->Menu_Tools_Stroke->setChecked(true);
    Press(Qt::Key_F12);
    EXPECT_EQ(Settings.Page_Number, 3);
}

// The old values are read and not assumed, so the test holds for either default. A second press
// must bring each setting back, which shows a toggle and not a one-way switch.
TEST_F(Hot_Keys_Test, EAndISwitchTheViewsAsTheirMenuItemsDo)
{
    Focus_On(Focus::None);
    const bool extended = Settings.GEN_Extended;
    Press(Qt::Key_E);
    EXPECT_NE(Settings.GEN_Extended, extended);
    EXPECT_EQ(form->Menu_View_Extended->isChecked(), Settings.GEN_Extended);
    Press(Qt::Key_E);
    EXPECT_EQ(Settings.GEN_Extended, extended);
    // In injector set mode E does nothing.
    form->Menu_Tools_Stroke->setChecked(true);
    Press(Qt::Key_E);
    EXPECT_EQ(Settings.GEN_Extended, extended);
    form->Menu_Tools_Stroke->setChecked(false);

    const bool interactive = Settings.F1_Design;
    Press(Qt::Key_I);
    EXPECT_NE(Settings.F1_Design, interactive);
    EXPECT_EQ(form->Menu_View_Interactive->isChecked(), Settings.F1_Design);
    Press(Qt::Key_I);
    EXPECT_EQ(Settings.F1_Design, interactive);
}

// F10 is both a hot key and the short-cut of the Exit item, so one press could ask for closing
// twice. The counter keeps the window open, which allows both paths to be tried in one test.
TEST_F(Hot_Keys_Test, F10ClosesTheWindowOnceThoughTheMenuCarriesTheSameKey)
{
    Close_Counter counter;
    form->installEventFilter(&counter);
    // The Exit item's own handler closes the window too.
    // While an edit field has the focus the hot key stays out, and the menu's short-cut closes.
    Focus_On(Focus::Page_Edit);
    Press(Qt::Key_F10);
    EXPECT_EQ(counter.requests, 1);
    // The hot key acts: one close request, not a second one through the menu.
    Focus_On(Focus::None);
    Press(Qt::Key_F10);
    // The total includes the request from the edit field: 1 + 1 = 2. Had the menu answered this
    // press as well, it would be 3.
    EXPECT_EQ(counter.requests, 2);
}

// Fixes the numbers the key table is written in. Letters ignore Shift, main digits start at 48,
// keypad digits at 96 and function keys at 112, so F10 is 112 + 9 = 121.
TEST_F(Hot_Keys_Test, KeyCodesOfTheQtKeys)
{
    EXPECT_EQ(Hot_Key_Code(Qt::Key_A, Qt::ShiftModifier), 65);
    EXPECT_EQ(Hot_Key_Code(Qt::Key_0, Qt::NoModifier), 48);
    EXPECT_EQ(Hot_Key_Code(Qt::Key_0, Qt::KeypadModifier), 96);
    EXPECT_EQ(Hot_Key_Code(Qt::Key_Asterisk, Qt::KeypadModifier), 106);
    // The asterisk has a code on the keypad only; on the main keys it yields 0, meaning no code.
    EXPECT_EQ(Hot_Key_Code(Qt::Key_Asterisk, Qt::NoModifier), 0);
    EXPECT_EQ(Hot_Key_Code(Qt::Key_Escape, Qt::NoModifier), 27);
    EXPECT_EQ(Hot_Key_Code(Qt::Key_Left, Qt::NoModifier), 37);
    EXPECT_EQ(Hot_Key_Code(Qt::Key_Down, Qt::NoModifier), 40);
    EXPECT_EQ(Hot_Key_Code(Qt::Key_F10, Qt::NoModifier), 121);
    EXPECT_EQ(Hot_Key_Code(Qt::Key_F12, Qt::NoModifier), 123);
    // Every row of the table has its own key.
    QList<int> seen;
    // Two rows with the same key would make the lookup by code ambiguous, so a duplicate is
    // reported with the name of its row.
    for (const Hot_Key_Row &row : Hot_Key_Table()) {
        EXPECT_FALSE(seen.contains(row.Key)) << row.Name;
        seen << row.Key;
    }
    // The digits 0 to 8 are hot keys and 9 is not, in either form: 48 + 9 = 57 and 96 + 9 = 105.
    EXPECT_EQ(Hot_Key_Find(57), nullptr);  // 9
    EXPECT_EQ(Hot_Key_Find(105), nullptr); // keypad 9
}

// Fires the timers' signals by hand, so nothing depends on intervals or on waiting.
TEST_F(Hot_Keys_Test, HandOverTimersAndThePortButton)
{
    QStringList leds;
    // Writes the seven lamps as red, five greens and yellow. "0 00001 1" therefore means red off,
    // only the fifth green lit and yellow lit.
    ON_CALL(Config_Fakes().Config_Indicators, GLS_Leds_Set).WillByDefault([&](bool r, bool g1, bool g2, bool g3, bool g4, bool g5, bool y) {
        leds << QStringLiteral("%1 %2%3%4%5%6 %7").arg(r).arg(g1).arg(g2).arg(g3).arg(g4).arg(g5).arg(y);
    });
    // The timeout signal cannot be emitted from outside QTimer in the ordinary way, so it is
    // invoked by name. A direct call runs the connected handlers before it returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(form->Timer_BlinkLedAuto, "timeout", Qt::DirectConnection));
    ASSERT_TRUE(QMetaObject::invokeMethod(form->Timer_BlinkLedAuto, "timeout", Qt::DirectConnection));
    // Two ticks make one blink: the fifth green goes on at the first and off at the second, while
    // yellow stays lit.
    EXPECT_EQ(leds, QStringList({"0 00001 1", "0 00000 1"}));
    int ticks = 0;
    ON_CALL(Fake_Calibration().Calibration_Hot_Keys, TAB_Tail_Tick).WillByDefault([&] { ++ticks; });
    ASSERT_TRUE(QMetaObject::invokeMethod(form->Timer_TailRPM, "timeout", Qt::DirectConnection));
    EXPECT_EQ(ticks, 1);
}

} // namespace
