#pragma once
// Hot keys of the main window: page and view switching, configuration transfer, car files, the gas
// buttons of the cylinders and the point keys of the calibration and correction-factor diagrams.
//
// The window previews every key (TForm_Orvix's key filter) and hands its virtual-key code here.
// Every key, hot or not, is written into Edit_CLB_Key as decimal text; a key acts only while the
// main window is the active window and no edit field of it (other than the two key-catching edits
// of the diagrams) has the input focus. The key is never swallowed: the focused control and the
// menu still receive it.

#include <Qt>

#include <cstdint>
#include <span>

class QKeyEvent;

// When a row acts.
enum class Hot_Key_When
{
    Always,
    Page_0,              // the calibration page is the main page
    Page_0_Knik_On,      // ... and the diagram has a knik point
    Stroke_Off,          // Menu_Tools_Stroke carries no check mark (injector set mode off)
    Gas_Master_Enabled,  // Button_GEN_GI is enabled
    Cylinders_At_Least,  // Inject_Num >= the row's argument
};

struct Hot_Key_Row
{
    std::uint16_t Key;             // virtual-key code
    const char *Name;              // the key as the hot-key help names it
    Qt::KeyboardModifiers Modifiers; // needed besides any others; none: Shift, Ctrl, Alt change nothing
    Hot_Key_When When;
    int Argument;                  // the cylinder of a gas-button key; else 0
    void (*Routine)(std::uint16_t key, int argument);
};

// The table, one row per key.
std::span<const Hot_Key_Row> Hot_Key_Table();
// The row of a key code, nullptr for a key that is no hot key.
const Hot_Key_Row *Hot_Key_Find(std::uint16_t key);

// The virtual-key code of a key event: letters and main-row digits as their upper-case characters,
// keypad digits 96..105 and keypad * 106, arrows 37..40, Esc 27, F1..F12 112..123; 0 for a key
// without one.
std::uint16_t Hot_Key_Code(int qt_key, Qt::KeyboardModifiers modifiers);
std::uint16_t Hot_Key_Code(const QKeyEvent &event);

// The key handlers of the main window. FormKeyDown answers whether a row acted.
bool FormKeyDown(std::uint16_t key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void FormKeyUp(std::uint16_t key);

// Three handlers of the main window that only hand over.
void Timer_BlinkLedAutoTimer();   // the automatic-mode LED blinks (green 5, yellow lit)
void Timer_TailRPMTimer();        // the trail of the RPM table
void Button_INF_SelectPortClick(); // the automatic port search switched on
