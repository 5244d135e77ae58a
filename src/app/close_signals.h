#pragma once

// SIGTERM and SIGINT (logging out, shutting the machine down, Ctrl+C in a terminal) run the same
// close request as closing the main window, so the settings are written as usual. The signal
// handler only writes one byte into a pipe; the close request runs on the user-interface thread.

#include <functional>

// Installs the handlers; close_request runs once per signal received. False when the pipe cannot
// be made (the default signal handling then stays).
bool Close_Signals_Install(std::function<void()> close_request);
// Restores the default handling (for tests).
void Close_Signals_Remove();
