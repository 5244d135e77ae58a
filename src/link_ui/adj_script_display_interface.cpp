/*
 * Defines the one program-wide slot that the script displays call through.
 */
#include "link_ui/adj_script_display_interface.h"

Interface_Slot<ADJ_Script_Display_Interface> ADJ_Script_Display("ADJ_Script_Display");
