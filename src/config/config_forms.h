#pragma once

// Windows of the configuration editor.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"

// clients database
#include "config/form_dtb.h"

// quick-configuration pop-up: config/form_cfg_group.h
#include "config/form_cfg_group.h"

// service time
#include "config/form_ts.h"

// gas-level sensor calibration
#include "config/form_gls.h"

// gas consumption settings
#include "config/form_cnp.h"
