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

#include <cstdint>

// The state of the link's scripts.
struct Scripts_State_Class
{
    // Set while the connect script runs (built until word 117); sends then do not update the viewer.
    bool Connect_Script_Running = false;
    // Set while the controller's configuration is read: in the connect script from the controller's
    // first answer (its reply to the identify frame, word 15: the identification decoded at word 18
    // sets the firmware's defaults) to its end (word 117), in a read-again script (R, which is action
    // 12; actions 6 and 8, the whole configuration) and in every other script that reads what the
    // car file holds (the injection-type detection's read-back, action 22; the service timer, action
    // 24) from its first word of the read (21) to its last (22), and
    // until the link ends when it ends first. The correction curves read before the parameter block are
    // decoded for good only by it: a save of the car file waits meanwhile (CFG_Save).
    bool Config_Read_Running = false;
    // Set when the connect script has read the identified controller's whole configuration (word
    // 117); cleared at the controller's first answer in a connect script (word 15), when a read is
    // cut short by the link's end, and when the link to the application is lost (what answers next
    // may be another controller). Only a configuration read whole is saved before a firmware load and
    // restored after it.
    bool Config_Read_Whole = false;
};
extern Scripts_State_Class Scripts_State;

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
