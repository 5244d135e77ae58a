/*
 * Gives the single definitions behind the header's extern slots, each built with its own variable
 * name as text; calls go through an implementation registered at start-up.
 */
#include "mainwindow/calibration_window_interface.h"

Interface_Slot<Calibration_Layout_Interface> Calibration_Layout("Calibration_Layout");
Interface_Slot<Calibration_Hot_Keys_Interface> Calibration_Hot_Keys("Calibration_Hot_Keys");
Interface_Slot<Calibration_Work_Mode_Interface> Calibration_Work_Mode("Calibration_Work_Mode");
Interface_Slot<Calibration_Main_Window_Interface> Calibration_Main_Window("Calibration_Main_Window");
Interface_Slot<Dashboard_Map_Interface> Dashboard_Map("Dashboard_Map");
