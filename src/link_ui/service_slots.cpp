/*
 * Defines the slot through which Gas_Level_Show reaches the service report.
 */
#include "link_ui/report_live_values_interface.h"

Interface_Slot<Report_Live_Values_Interface> Report_Live_Values("Report_Live_Values (service functions)");
