#pragma once

// The link's scripts in the word language of the sequencer: the connect script that wakes and
// identifies the controller and reads its whole configuration, the status poll that runs for as
// long as the link is up, and one short script per action code. Each builder sets Script_PC := 0,
// emits its words and, for most scripts, ends by calling the status poll (script 4) again.
//
// Scripts callable by control word 8 (with the action code that starts them):
//   0..3 work mode (1..4)   4 status poll            5 car ID, then 10 (8)   6 receive parameters (12)
//   7 receive RPM table (19) 8 receive calibration curve (14)   9 receive cylinder data (17)
//   10 receive everything (6)   11 send car ID (7)   12 send parameters (11)  13 send RPM table (18)
//   14 send calibration curve (13)  15 send cylinder data (16)  16 send OBD scan configuration (40)
//   17 send everything (5)  18 clear error memory (15)  19..22 map tables (28..31)
//   23 switch to the bootloader (37)  24 send the changed parameter (36)  25 parameter 128 alone (35)
//   26, 27 the innovational auto-calibration's own scripts (38, 39)

#include "link/scripts_state.h"

#include <cstdint>


// Builds the connect script and runs the sequencer (the wake frame is built at once).
void Connect_Script_Start();
// Builds the connect script without running it (action code 52 does so at the idle word).
void Connect_Script_Build();
// Builds script 4, the status poll.
void Script_Status_Polling();
// Registers the link's action words, conditions, scripts and action codes with the sequencer.
// Link_Engine_Init calls it; the routines that belong to other subsystems are reached through
// their interfaces and the window interfaces of link_window_interface.h.
void Link_Words_Register();
