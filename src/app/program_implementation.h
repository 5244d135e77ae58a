#pragma once

#include "mainwindow/program_interface.h"

// The implementation of the Program interface that the start-up wiring registers.
Program_Interface &Program_Implementation();
// From now on the closing of the main window ends the message loop (the program entry sets it once
// the windows are wired), and any loop a waiting box runs: a close request (SIGTERM, a newer copy)
// while a message or question waits, at start or later, closes the box and then the program.
void Program_Quit_When_Main_Closed(bool on);
// Whether the main window has closed for good since then (at start: the program then ends without
// entering its message loop).
bool Program_Main_Closed();
// The message loop, unless the main window has closed for good already; the loop's exit code (0
// when it was not entered).
int Program_Main_Loop();
