#pragma once
// Filling the configuration pages from Config_Object (CFG_To_Controls). The small helpers that the
// fill, the dependency routines and the feature switches share are in config/cfg_control_ops.h;
// what follows a new injection kind, injector type or cylinder count is in
// config/cfg_injection_changes.h.

#include "config/cfg_injection_changes.h"

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QString;
class QWidget;

// Every configuration control from Config_Object, in page order, with the rules that tie controls
// and fields together; the spin edits are muted and CFG_Controls_Ready is cleared meanwhile, so
// filling sends nothing.
void CFG_To_Controls();
