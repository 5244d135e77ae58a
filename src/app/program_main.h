#pragma once

#include <QList>

class QWidget;

// The program entry: command line, single instance, the windows, the after-create step and the
// message loop. Returns the process's exit code when the message loop has ended and the settings
// are written.
int Program_Main(int argc, char **argv);

// Creates the main window (running its creation step and then the start of every subsystem,
// Program_Start_Subsystems) and the 54 secondary windows in the order of
// the window table, each into its global reference. Returns them in creation order.
QList<QWidget *> Windows_Create();
// Writes the settings (the main window's last stage) and destroys the windows, last first.
void Windows_Destroy(QList<QWidget *> &windows);
