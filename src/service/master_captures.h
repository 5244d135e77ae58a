#pragma once

#include "config/master_captures_interface.h"

// The remote view's captures as the configuration editor sees them; src/app registers it.
Master_Captures_Interface &Master_Captures_Instance();
