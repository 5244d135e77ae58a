#pragma once

#include "mainwindow/program_interface.h"

// The implementation of the Program interface that the start-up wiring registers.
Program_Interface &Program_Implementation();
// From now on the closing of the main window ends the message loop (the program entry sets it once
// the windows are wired).
void Program_Quit_When_Main_Closed(bool on);
