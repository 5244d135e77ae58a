/*
 * Single definitions of the slots through which main-window handlers call link_ui without
 * including it.
 */
#include "mainwindow/link_forms_interface.h"

Interface_Slot<Injector_Averaging_Interface> Injector_Averaging("Injector_Averaging");
Interface_Slot<Serial_Number_Window_Interface> Serial_Number_Window("Serial_Number_Window");
Interface_Slot<Fault_Check_Inputs_Interface> Fault_Check_Inputs("Fault_Check_Inputs");
