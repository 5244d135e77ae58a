/*
 * Turns key presses in the main window into actions by way of one table. Hot_Key_Code maps a Qt
 * key to a virtual-key code; FormKeyDown looks that code up in Rows, tests the row's modifiers and
 * condition, and calls its routine with the key and the row's argument. Several routines then
 * choose by Settings.Page_Number, so one key can move a diagram point on one page and turn pages
 * on another. O and P leave flags in Calibration_Data for a later digit, and the release of P has
 * to reach FormKeyUp to drop the pick.
 */
#include "mainwindow/hot_keys.h"
#include "mainwindow/page_builders.h"

#include "link/calibration_link_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/config_commands_interface.h"
#include "mainwindow/config_indicators_interface.h"
#include "link/gas_button_column_interface.h"
#include "core/settings.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/port_search.h"
#include "mainwindow/column_handlers.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/work_mode.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>


namespace {

// Same number as the P row of the table; the two must agree, or the release of the key would not
// end the pick.
constexpr std::uint16_t VK_P = 80;

bool Page_0()
{
    return Settings.Page_Number == 0;
}

bool Page_1()
{
    return Settings.Page_Number == 1;
}

// The correction-factor page: configuration page 9 on the configuration main page.
bool Factor_Page()
{
    return Page_1() && Config_Editor_Data.CFG_Page_Current == 9;
}

// The point keys of the correction-factor diagram need a controller of a level that has it.
bool Factor_Keys_Allowed()
{
    return FW_Level_77_No_1();
}

bool Stroke_Checked()
{
    // A missing menu item counts as not checked, so the Stroke_Off rows (E and F12) then stay
    // active.
    return Form_Orvix && Form_Orvix->Menu_Tools_Stroke && Form_Orvix->Menu_Tools_Stroke->isChecked();
}

// The point keys of the calibration diagram go to the diagram in use.
void CLB_Key_Move(std::uint16_t key)
{
    if (Settings.CLB_Diagram)
        Calibration_Hot_Keys().CLB_Point_Key_Move(key);
    else
        Calibration_Hot_Keys().CLB_Map_Key_Move(key);
}

// ---- The routines of the rows ---------------------------------------------------------------------

void Key_Escape(std::uint16_t, int)
{
    // Both selections are dropped whichever diagram is in use. -1 stands for no point, as digit 0
    // selects one too. The fields are reset before the draw call so that the picture follows the
    // cleared state.
    if (Page_0()) {
        Calibration_State &c = Calibration_Data;
        c.CLB_Map_Point_Selected = -1;
        c.CLB_Point_Selected = -1;
        c.CLB_Left_Action = false;
        c.CLB_Point_Marked = false;
        Calibration_Reply_Views().CLB_Diagram_Draw();
    } else if (Factor_Page()) {
        Calibration_Hot_Keys().FAC_Point_Unselect();
        Calibration_Data.FAC_Point_Picked = false;
        Calibration_Reply_Views().FAC_Diagram_Draw();
    }
}

// Left and right: a point of the diagram on page 0; on page 1 a point of the correction-factor
// diagram, or the configuration page before or after the current one. Left on the first
// configuration page stays there (a page number below 1 would show no page at all).
void Key_Left_Right(std::uint16_t key, int)
{
    if (Page_0())
        CLB_Key_Move(key);
    if (!Page_1())
        return;
    // Where the point keys are not allowed, this test fails and the arrows turn pages here as
    // well: from page 9, Left (37) asks for page 8 and Right (39) for page 10.
    if (Factor_Page() && Factor_Keys_Allowed()) {
        Calibration_Hot_Keys().FAC_Point_Key_Move(key);
        return;
    }
    const int current = Config_Editor_Data.CFG_Page_Current;
    const int next = key == 37 ? current - 1 : current + 1;
    if (next >= 1)
        Config_Commands().CFG_Page_Show(std::int16_t(next));
}

void Key_Up_Down(std::uint16_t key, int)
{
    // Up and Down do not turn pages: on a configuration page other than 9 they do nothing.
    if (Page_0())
        CLB_Key_Move(key);
    else if (Factor_Page() && Factor_Keys_Allowed())
        Calibration_Hot_Keys().FAC_Point_Key_Move(key);
}

// Digits 0..8 select a point. A keypad digit acts as the digit of the main row.
void Key_Digit(std::uint16_t key, int)
{
    // Num 3 arrives as 99 and becomes 51, the code of the main-row 3, so the select routines below
    // see one range, 48..56.
    if (key >= 96 && key <= 104)
        key = std::uint16_t(key - 48);
    if (Page_0()) {
        if (Settings.CLB_Diagram)
            Calibration_Hot_Keys().CLB_Point_Key_Select(key);
        else
            Calibration_Hot_Keys().CLB_Map_Key_Select(key);
    } else if (Factor_Page()) {
        Calibration_Hot_Keys().FAC_Point_Key_Select(key);
    }
}

void Key_Gas_Master(std::uint16_t, int)
{
    QPushButton *master = Form_Orvix ? Form_Orvix->Button_GEN_GI : nullptr;
    if (!master)
        return;
    // setChecked emits toggled but not clicked, so the click handler is called by hand, after the
    // state has turned over as in a real click.
    master->setChecked(!master->isChecked());
    Button_GEN_GIClick();
}

void Key_Gas_Cylinder(std::uint16_t, int cylinder)
{
    // The row's condition looks at the cylinder count at most; whether this cylinder's button can
    // be used at the moment is tested here, for Z and X too.
    if (!Gas_Button_Column().Cylinder_Gas_Button_Enabled(cylinder))
        return;
    Gas_Button_Column().Cylinder_Gas_Button_Set(cylinder, !Gas_Button_Column().Cylinder_Gas_Button_Down(cylinder));
    Gas_Button_Column().Gas_Buttons_Commit();
}

// The View menu's extended and interactive items, as if clicked: the item's check mark turns
// over and its handler runs.
void Key_View_Extended(std::uint16_t, int)
{
    if (Form_Orvix && Form_Orvix->Menu_View_Extended)
        Form_Orvix->Menu_View_Extended->trigger();
}

void Key_View_Interactive(std::uint16_t, int)
{
    if (Form_Orvix && Form_Orvix->Menu_View_Interactive)
        Form_Orvix->Menu_View_Interactive->trigger();
}

void Key_Full_Screen(std::uint16_t, int)
{
    if (!Form_Orvix)
        return;
    // Toggles between normal and maximized; a minimized or full-screen window also goes back to
    // normal. The test is by bits because windowState can carry several flags at once.
    if (Form_Orvix->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        Form_Orvix->showNormal();
    else
        Form_Orvix->showMaximized();
}

void Key_Load(std::uint16_t, int)
{
    Config_Commands().CFG_Open_Dialog();
}

void Key_Save(std::uint16_t, int)
{
    Config_Commands().CFG_Save_Dialog();
}

void Key_Mode(std::uint16_t, int)
{
    Button_GEN_StatusClick();
}

// O and P arm a knik pick that the next digit finishes: P sets the knik point (as the right mouse
// button), O removes it (as the left one).
void Key_Knik_Remove(std::uint16_t, int)
{
    // Both side flags are written, not just the one wanted: pressing P and then O must not leave
    // the right action set beside the left one.
    Calibration_State &c = Calibration_Data;
    c.CLB_Knik_Pick = true;
    c.CLB_Left_Action = true;
    c.CLB_Right_Action = false;
}

void Key_Knik_Set(std::uint16_t, int)
{
    Calibration_State &c = Calibration_Data;
    c.CLB_Knik_Pick = true;
    c.CLB_Right_Action = true;
    c.CLB_Left_Action = false;
}

void Key_Receive(std::uint16_t, int)
{
    Controller_Command_Request(6);
}

void Key_Transmit(std::uint16_t, int)
{
    CFG_Transmit(5);
}

void Key_Close(std::uint16_t, int)
{
    // close() sends a close event, which the window may still refuse.
    if (Form_Orvix)
        Form_Orvix->close();
}

void Key_Column_Side(std::uint16_t, int)
{
    Settings.IND_Location = !Settings.IND_Location;
    GEN_Place_Indicator_Column();
}

void Key_Next_Page(std::uint16_t, int)
{
    GEN_Next_Page();
}

using W = Hot_Key_When;
// Zero used as a mask: (modifiers & 0) == 0 holds for whatever is pressed, so Shift+Z acts like Z.
constexpr Qt::KeyboardModifiers Any = Qt::NoModifier;

// In the Cylinders_At_Least rows the argument serves twice, as the smallest count that enables the
// key and as the cylinder the routine switches: C needs 3 cylinders and toggles the third.
const Hot_Key_Row Rows[] = {
    {27, "Esc", Any, W::Always, 0, Key_Escape},
    {37, "Left", Any, W::Always, 0, Key_Left_Right},
    {38, "Up", Any, W::Always, 0, Key_Up_Down},
    {39, "Right", Any, W::Always, 0, Key_Left_Right},
    {40, "Down", Any, W::Always, 0, Key_Up_Down},
    {48, "0", Any, W::Always, 0, Key_Digit},
    {49, "1", Any, W::Always, 0, Key_Digit},
    {50, "2", Any, W::Always, 0, Key_Digit},
    {51, "3", Any, W::Always, 0, Key_Digit},
    {52, "4", Any, W::Always, 0, Key_Digit},
    {53, "5", Any, W::Always, 0, Key_Digit},
    {54, "6", Any, W::Always, 0, Key_Digit},
    {55, "7", Any, W::Always, 0, Key_Digit},
    {56, "8", Any, W::Always, 0, Key_Digit},
    {96, "Num 0", Any, W::Always, 0, Key_Digit},
    {97, "Num 1", Any, W::Always, 0, Key_Digit},
    {98, "Num 2", Any, W::Always, 0, Key_Digit},
    {99, "Num 3", Any, W::Always, 0, Key_Digit},
    {100, "Num 4", Any, W::Always, 0, Key_Digit},
    {101, "Num 5", Any, W::Always, 0, Key_Digit},
    {102, "Num 6", Any, W::Always, 0, Key_Digit},
    {103, "Num 7", Any, W::Always, 0, Key_Digit},
    {104, "Num 8", Any, W::Always, 0, Key_Digit},
    {65, "A", Any, W::Gas_Master_Enabled, 0, Key_Gas_Master},
    {106, "Num *", Any, W::Gas_Master_Enabled, 0, Key_Gas_Master},
    {90, "Z", Any, W::Always, 1, Key_Gas_Cylinder},
    {88, "X", Any, W::Always, 2, Key_Gas_Cylinder},
    {67, "C", Any, W::Cylinders_At_Least, 3, Key_Gas_Cylinder},
    {86, "V", Any, W::Cylinders_At_Least, 4, Key_Gas_Cylinder},
    {66, "B", Any, W::Cylinders_At_Least, 5, Key_Gas_Cylinder},
    {78, "N", Any, W::Cylinders_At_Least, 6, Key_Gas_Cylinder},
    {69, "E", Any, W::Stroke_Off, 0, Key_View_Extended},
    {70, "F", Any, W::Always, 0, Key_Full_Screen},
    {73, "I", Any, W::Always, 0, Key_View_Interactive},
    {76, "L", Any, W::Always, 0, Key_Load},
    {77, "M", Any, W::Always, 0, Key_Mode},
    {79, "O", Any, W::Page_0_Knik_On, 0, Key_Knik_Remove},
    {80, "P", Any, W::Page_0, 0, Key_Knik_Set},
    {82, "R", Any, W::Always, 0, Key_Receive},
    {83, "S", Any, W::Always, 0, Key_Save},
    {84, "T", Any, W::Always, 0, Key_Transmit},
    {121, "F10", Any, W::Always, 0, Key_Close},
    {122, "F11", Any, W::Always, 0, Key_Column_Side},
    {123, "F12", Any, W::Stroke_Off, 0, Key_Next_Page},
    // The digit 9 and cylinders 7 and 8 have no key.
};

bool Condition_Holds(const Hot_Key_Row &row)
{
    switch (row.When) {
    case W::Always:
        return true;
    case W::Page_0:
        return Page_0();
    case W::Page_0_Knik_On:
        // Removing needs an existing knik point; setting one (P) needs only the page.
        return Page_0() && Calibration_Data.CLB_Knik_On;
    case W::Stroke_Off:
        return !Stroke_Checked();
    case W::Gas_Master_Enabled:
        return Form_Orvix && Form_Orvix->Button_GEN_GI && Form_Orvix->Button_GEN_GI->isEnabled();
    case W::Cylinders_At_Least:
        // With Inject_Num 4, C and V act while B and N do not.
        return Config_Object.Inject_Num >= row.Argument;
    }
    // Reached only by a value that is no enumerator. The switch has no default, so a compiler can
    // warn when a new condition is left out.
    return false;
}

// The window is in front and no edit field of it is being typed into.
bool Hot_Keys_Live()
{
    // While a dialog is the active window the comparison fails and no hot key acts.
    return Form_Orvix && QApplication::activeWindow() == Form_Orvix && !Config_Commands().CFG_Edit_Focused();
}

} // namespace

std::span<const Hot_Key_Row> Hot_Key_Table()
{
    // The array has static storage, so the span and the row pointers from Hot_Key_Find stay valid
    // while the program runs.
    return Rows;
}

const Hot_Key_Row *Hot_Key_Find(std::uint16_t key)
{
    // The first match wins, so a second row for the same key would not be reached. A key with
    // several meanings has to choose inside its routine, as Key_Left_Right does.
    for (const Hot_Key_Row &row : Hot_Key_Table())
        if (row.Key == key)
            return &row;
    return nullptr;
}

std::uint16_t Hot_Key_Code(int qt_key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    // Qt's digit and letter keys equal their character codes, so they pass unchanged; only the
    // keypad moves, 7 giving 96 + 7 = 103.
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return std::uint16_t(keypad ? 96 + (qt_key - Qt::Key_0) : qt_key);
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return std::uint16_t(qt_key);
    // F1 is 112, so F10 gives 112 + 9 = 121, the code of the closing row.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
        return std::uint16_t(112 + (qt_key - Qt::Key_F1));
    switch (qt_key) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    // The operator signs have a code only on the keypad; typed on the main keys they give 0, which
    // no row carries.
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 0;
    case Qt::Key_Minus: return keypad ? 109 : 0;
    case Qt::Key_Slash: return keypad ? 111 : 0;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

std::uint16_t Hot_Key_Code(const QKeyEvent &event)
{
    // Uses Qt's own key value, not the native code, so the mapping does not depend on the
    // platform.
    return Hot_Key_Code(event.key(), event.modifiers());
}

bool FormKeyDown(std::uint16_t key, Qt::KeyboardModifiers modifiers)
{
    if (!Form_Orvix)
        return false;
    // Comes before the checks below, so the code is shown even for a key that does nothing. The
    // builder pointer may be null.
    if (Calibration_Pages_Builder *pages = Page_Builders.CLB_Pages)
        pages->Key_Code_Show(key);
    if (!Hot_Keys_Live())
        return false;
    const Hot_Key_Row *row = Hot_Key_Find(key);
    // Modifiers beyond those the row asks for do not matter. The condition is tested last because
    // it needs a row.
    if (!row || (modifiers & row->Modifiers) != row->Modifiers || !Condition_Holds(*row))
        return false;
    // The key goes on unfolded, keypad codes included. True means that the routine ran, not that
    // it changed something: Esc on configuration page 3 also gives true.
    row->Routine(key, row->Argument);
    return true;
}

void FormKeyUp(std::uint16_t key)
{
    // No test of page or focus here, so the pick ends even if either changed while P was held
    // down.
    if (key == VK_P)
        Calibration_Data.CLB_Knik_Pick = false;
}

void Timer_BlinkLedAutoTimer()
{
    // A reference into the shared display state: each tick flips it, so a full on-off cycle takes
    // two ticks.
    bool &phase = Work_Mode_Display.Auto_Blink_Phase;
    phase = !phase;
    Config_Indicators().GLS_Leds_Set(false, false, false, false, false, phase, true);
}

void Timer_TailRPMTimer()
{
    Calibration_Hot_Keys().TAB_Tail_Tick();
}

void Button_INF_SelectPortClick()
{
    Port_Auto_Search_Set(true);
}
