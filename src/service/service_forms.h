#pragma once

// Windows of the service functions.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"
#include "service/form_loader.h" // firmware loader

// update and newsletter pop-up
#include "service/form_ftp.h"

// support chat
#include "service/messenger_window.h"

// master mode
#include "service/master_window.h"

// print window, print view, progress and layout window
#include "service/form_prn.h"
