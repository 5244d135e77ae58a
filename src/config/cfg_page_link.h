#pragma once

#include "link_ui/cfg_page_link_interface.h"

// The configuration pages' answers to the link's window routines, registered by src/app.
CFG_Page_Link_Interface &CFG_Page_Link_Instance();
