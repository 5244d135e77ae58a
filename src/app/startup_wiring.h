#pragma once

// The start-up wiring of every library: the lower libraries fill the neighbour services table and
// the hooks that the upper libraries offer. Run once by the program entry before the main window
// is created (and by tests that build the program's windows).
void Startup_Wiring();

// The close request of the main window, as the window's close button, a newer copy of the program
// and SIGTERM/SIGINT make it.
void Main_Close_Request();
