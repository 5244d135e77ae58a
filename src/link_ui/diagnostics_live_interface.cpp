/*
 * Defines the two named slots through which callers reach the registered diagnostics.
 */
#include "link_ui/diagnostics_live_interface.h"

Interface_Slot<Diagnostics_Live_Interface> Diagnostics_Live("Diagnostics_Live");
Interface_Slot<Diagnostics_Frame_Monitor_Interface> Diagnostics_Frame_Monitor("Diagnostics_Frame_Monitor");
