/*
 * Defines the two slots through which the main window reaches diagnostics.
 */
#include "mainwindow/diagnostics_window_interface.h"

Interface_Slot<Diagnostics_Windows_Interface> Diagnostics_Windows("Diagnostics_Windows");
Interface_Slot<Diagnostics_Layout_Interface> Diagnostics_Layout("Diagnostics_Layout");
