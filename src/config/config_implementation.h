#pragma once

#include "core/config_editor_interface.h"

// The implementation of the Config_Editor interface that src/app registers at start-up.
Config_Editor_Interface &Config_Editor_Instance();

// The configuration page shown for a request (CFG_Page_Show): N below 1 shows none; otherwise the
// nearest enabled page from N in the direction of travel (from `current` towards N), N above 10
// giving the last enabled page. Returns the page to show.
int CFG_Page_Resolve(int requested, int current);
