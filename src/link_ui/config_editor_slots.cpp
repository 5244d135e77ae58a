/*
 * Defines the slot for the live configuration views, labelled as the configuration editor's.
 */
#include "link_ui/live_config_views_interface.h"

Interface_Slot<Live_Config_Views_Interface> Live_Config_Views("Live_Config_Views (configuration editor)");
