/*
 * Defines the slot through which the link's window routines reach the configuration pages.
 */
#include "link_ui/cfg_page_link_interface.h"

Interface_Slot<CFG_Page_Link_Interface> CFG_Page_Link("CFG_Page_Link");
