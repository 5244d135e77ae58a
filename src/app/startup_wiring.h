#pragma once

// The start-up wiring of every library: the lower libraries fill the neighbour services table and
// the hooks that the upper libraries offer. Run once by the program entry before the main window
// is created (and by tests that build the program's windows).
void Startup_Wiring();

// Starts the link: the program's serial port and request/reply engine, the port search (before the
// windows exist, since the settings set its automatic flag), and the hooks between them and the
// main window. Once per process, by the program entry.
void Link_Start();
// Builds the port search's controls into its window; after the windows are created.
void Link_Windows_Attach();

// The close request of the main window, as the window's close button, a newer copy of the program
// and SIGTERM/SIGINT make it.
void Main_Close_Request();
