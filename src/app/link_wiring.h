#pragma once

// The link's part of the start-up wiring: registers the windows' implementation of the link's
// window interfaces (link_window_interface.h) and of the main window's interfaces on link_ui, and subscribes the live-data displays to the status decoding in their
// refresh order. Run by Startup_Wiring, before anything talks to the controller.
void Link_Wiring();
