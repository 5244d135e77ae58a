#pragma once

#include "core/main_window_interface.h"

// The implementation of the Main_Window interface that src/app registers at start-up.
Main_Window_Interface &Main_Window_Instance();
