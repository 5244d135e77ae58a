#pragma once

#include "link_ui/cfg_page_link_interface.h"

// The configuration pages' answers to the link's window routines, registered by src/app.
CFG_Page_Link_Interface &CFG_Page_Link_Instance();

// The feature switches last shown, again on the pages (for controls built after them).
void CFG_FW_Switches_Show_Again();
