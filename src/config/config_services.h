#pragma once

// The configuration editor's routines that the core, the link and the main window call, filled
// into `Services` (core/services.h) at start-up.
void Config_Services_Register();

// The configuration page shown for a request (CFG_Page_Show): N below 1 shows none; otherwise the
// nearest enabled page from N in the direction of travel (from `current` towards N), N above 10
// giving the last enabled page. Returns the page to show.
int CFG_Page_Resolve(int requested, int current);
