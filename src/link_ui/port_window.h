#pragma once

#include "core/message_window_interface.h"
#include "core_ui/port_window_frame_interface.h"

// The port search window as the message logic and the message window see it; src/app registers
// it at start-up.
Port_Window_Interface &Port_Window_Implementation();
Port_Window_Frame_Interface &Port_Window_Frame_Implementation();
