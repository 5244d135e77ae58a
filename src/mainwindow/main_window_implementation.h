#pragma once

#include "core/ui_action_window_interface.h"
#include "core/window_settings_interface.h"
#include "core_ui/message_spinner_interface.h"
#include "core_ui/window_fonts_interface.h"
#include "core_ui/window_texts_interface.h"

// The main window's implementations of the interfaces that the layers below it call, which
// src/app registers at start-up.
Window_Settings_Interface &Window_Settings_Instance();
Window_Settings_Apply_Interface &Window_Settings_Apply_Instance();
UI_Action_Window_Interface &UI_Action_Window_Instance();
Window_Texts_Interface &Window_Texts_Instance();
Window_Fonts_Interface &Window_Fonts_Instance();
Message_Spinner_Interface &Message_Spinner_Instance();

// Registers every one of them in its slot (the program at start-up, and tests that run the real
// main window behind the lower libraries).
void Main_Window_Register();

// The user's font on the first n OBD value labels, its size shown at the window's scale.
void OBD_Labels_Design_Font(int n);
