/*
 * Defines the slots through which the core reaches the diagnostics' implementations.
 */
#include "core/diagnostics_interface.h"

Interface_Slot<Diagnostics_Settings_Interface> Diagnostics_Settings("Diagnostics_Settings");
Interface_Slot<Diagnostics_UI_Actions_Interface> Diagnostics_UI_Actions("Diagnostics_UI_Actions");
