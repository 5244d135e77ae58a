/*
 * Defines the slot through which configuration pages reach the diagnostics.
 */
#include "config/diagnostics_config_interface.h"

Interface_Slot<Diagnostics_Config_Page_Interface> Diagnostics_Config_Page("Diagnostics_Config_Page");
