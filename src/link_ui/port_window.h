#pragma once

#include "core/message_window_interface.h"

// The port search window as the message logic sees it; src/app registers it at start-up.
Port_Window_Interface &Port_Window_Implementation();
