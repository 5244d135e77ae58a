#pragma once

// The start of every subsystem, once the main window has built itself (TForm_Orvix::FormCreate)
// and before it is first shown: folders and names, run state, the settings and the window's layout,
// each subsystem's start, the status line, the window's placement and the service timers.
void Program_Start_Subsystems();
