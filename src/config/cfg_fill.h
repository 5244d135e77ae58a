#pragma once
// Filling the configuration pages from Config_Object (CFG_To_Controls). The small helpers that the
// fill, the dependency routines and the feature switches share are in config/cfg_control_ops.h.

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QString;
class QWidget;

// Every configuration control from Config_Object, in page order, with the rules that tie controls
// and fields together; the spin edits are muted and CFG_Controls_Ready is cleared meanwhile, so
// filling sends nothing.
void CFG_To_Controls();

// Handler of the three injection-kind radio buttons of page 6: the fields, the options that only
// sequential or group injection allow, then parameter 82 reported.
void CFG_Injection_Type_Changed();
// The injector timing of Config_Object on page 5: the free type ("ANOTHER") shows its stored
// timings with the edits enabled; any other type takes its own timing defaults with the edits
// greyed. Sets CFG_Controls_Ready at its end.
void CFG_Injector_Timing_Show();
// Consequences of a new cylinder count: settings, auto-calibration grouping, per-cylinder panels,
// gas buttons.
void CFG_Cylinders_Changed();
