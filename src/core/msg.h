#pragma once
// The message window's logic: every user message of the program goes through MSG_Show. A caller
// names a message kind, a text or language key and a text colour; the kind fixes the text, the
// buttons, whether the window closes by itself after a countdown, and what each button does.
// A message already showing is replaced. The window is shown 100 ms after the call (Timer_MSG_run),
// so a handler can call MSG_Show and return at once.
//
// This unit needs no widgets: the window (TForm_MSG, core_ui) is told through Message_Window
// (core/message_window_interface.h) when to show, count down and hide; the port search window's
// part (kinds 16 and 17) goes through Port_Window. Button actions and texts that belong to other
// subsystems go through their interfaces: the firmware loader and the support chat through
// Service_Answers, the auto-calibration, diagram and RPM table through Calibration_Prompt_Answers,
// the configuration's defaults and their transfer through Config_Editor.
// User-interface thread only.

#include "core/msg_show.h"
#include "core/settings.h"

#include <QString>

#include <cstdint>

enum MSG_Button_Type : int {
    MSG_Button_None = 0,
    MSG_Button_OK = 1,       // "OK", not translated
    MSG_Button_Yes = 2,      // text of "Error_Yes"
    MSG_Button_No = 3,       // text of "Error_No"
    MSG_Button_Cancel = 4,   // text of "Error_Cancel"
    MSG_Button_Setting = 5,  // text of "Error_Setting" (no kind uses it)
};

enum class MSG_Layout { Normal, Large, Strip };

// What a kind looks like: its buttons left to right, their width as per cent of the free row, the
// automatic close time (0: none), the font size of the text and the layout.
struct MSG_Kind_Form
{
    int B1 = 0, B2 = 0, B3 = 0;
    int Percent = 0;
    int Auto_Ms = 0;
    int Font_Size = 16;
    MSG_Layout Layout = MSG_Layout::Normal;
};

// False for a kind the window does not show (it then closes at once); else the form of the kind.
bool MSG_Kind_Form_Of(MSG_Kinds kind, MSG_Kind_Form &form);

// ---- Globals -------------------------------------------------------------------------------------
extern MSG_Kinds MSG_Kind;            // kind shown or about to be shown; None when none
extern QString MSG_Text;              // text or language key given to MSG_Show
extern QString Loader_CFG_Name;       // car file saved before a firmware update (the loader's messages)
extern TColor MSG_Colour;             // text colour given to MSG_Show
extern bool MSG_Open;                 // the window is showing
extern std::int32_t MSG_Countdown_Ms;     // milliseconds left before an automatic close
extern std::int32_t MSG_Countdown_Ticks;  // Timer_MSG ticks left; 0 ends the window at the next tick
extern std::uint8_t Default_Kind;     // set by the Default menu before kind 9: 0 all, 1 configuration,
                                      // 2 RPM table, 3 diagram, 4 injector adjustment

// Texts loaded each time the window shows (MSG_Texts_Load).
struct MSG_Texts_Class
{
    QString Caption;          // menu text of "Error_Message"
    QString Not_Show;         // "MSG_Not_Show_Message" (check box, never shown)
    QString Countdown_Prefix; // "URL_Msg_Loader_Close"
    QString Seconds_Unit;     // "Dim_Sec_Long"
    QString Yes, No, Cancel, Setting;   // "Error_Yes", "Error_No", "Error_Cancel", "Error_Setting"
};
extern MSG_Texts_Class MSG_Texts;

// ---- Routines ------------------------------------------------------------------------------------
// Loads the caption, check-box, countdown and button texts into MSG_Texts.
void MSG_Texts_Load();
// The text shown for MSG_Kind / MSG_Text (language texts, LF CR between lines).
QString MSG_Text_Fill();
// Caption of a button type.
QString MSG_Button_Caption(int type);
// The action of a pressed button of the given type for MSG_Kind.
void MSG_Button_Action(int type);
// A button was clicked: stops the countdown, runs its action and closes the window 200 ms later.
void MSG_Button_Click(int type);
// Ends the countdown; the window closes at the next Timer_MSG tick, 200 ms later.
void MSG_Close_Soon();
// Closes the message now (the title-bar button, a replacing message, the end of the countdown):
// MSG_Open false, timers off, Close_Pending for kinds 5 and 7, MSG_Kind 0, MSG_Text empty.
void MSG_Close();
// True while a message waits for its 100 ms to pass.
bool MSG_Pending();
// Interval of Timer_MSG: 100 ms, 200 ms from the first button click on.
int MSG_Timer_Interval();
// The countdown label for ms left: prefix + " " + seconds with one decimal + " " + unit.
QString MSG_Countdown_Text(int ms_left);
