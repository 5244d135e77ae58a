#pragma once
// Showing a user message: what a unit needs that only reports something to the user. The window's
// logic, its texts and its buttons are in core/msg.h.

#include "core/colour.h"

#include <QString>

#include <cstdint>

// ---- Message kinds -----------------------------------------------------------------------------
// What the caller of MSG_Show names; the kind fixes the text, the buttons and the button actions.
// Any other kind (None, 15, above 17) closes the window at once when it is due to show.
enum class MSG_Kinds : std::uint8_t {
    None = 0,
    Text = 1,                 // the given text, OK
    Loader_CFG_Saved = 2,     // "Loader_Save_CFG" + car file name, OK, closes after 3 s
    Key_Text = 3,             // the text of the given language key, OK
    New_Version = 4,          // "New_HEX_Version" + " " + text, Yes/No (both only close)
    Version_Error = 5,        // "Error_Version", OK; closing sets Close_Pending
    Text_Auto_Close = 6,      // the given text, OK, closes after 3 s
    Incompatible = 7,         // "MSG_Incompatible" + program name, OK; sets Close_Pending
    ACB_Prompt = 8,           // "ACB_Prompt_General", OK/Cancel: OK starts the
                              // auto-calibration or the injector adjustment
    Restore_Defaults = 9,     // "Error_Sure", Yes/No: Yes restores what Default_Kind names
    Loader_Prompt = 10,       // the firmware loader's prompt and file, OK
    Loader_Restore_CFG = 11,  // "MSG_Loader_Restore_CFG" + car file, OK
    Loader_Exit = 12,         // "MSG_Loader_Exit" + " ?", Yes/No: Yes leaves the loader
    Chat_History_Clear = 13,  // "Error_Sure", Yes/No: Yes clears the support chat history
    Closing = 14,             // "MSG_Close_Program", no button, large
    Bluetooth_Check = 16,     // "MSG_Bluetooth_Check", no button, large; starts the port
                              // search window's timer when shown
    Port_Strip = 17,          // the given text, no button, a strip below the port search window
};

// Closes a message that is showing or waiting to show (its close rules apply), then sets MSG_Kind,
// MSG_Text, MSG_Colour and starts Timer_MSG_run; its first tick (100 ms) shows the message.
void MSG_Show(MSG_Kinds kind, const QString &text, TColor colour);
