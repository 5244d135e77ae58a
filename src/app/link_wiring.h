#pragma once

// The link's part of the start-up wiring: registers the windows' implementation of the link's
// interface (Link_Window) and subscribes the live-data displays to the status decoding in their
// refresh order. Run by Startup_Wiring, before anything talks to the controller.
void Link_Wiring();
