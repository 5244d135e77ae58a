#pragma once
// What follows a new injection kind, injector type or cylinder count on the configuration pages.
// The row handlers of those controls run them after storing the field; the fill of the pages runs
// them too, and they are defined with it in cfg_fill.cpp. Declared here so that the row handlers
// need not include the fill, which itself runs the rows' fills.

// Handler of the three injection-kind radio buttons of page 6: the fields, the options that only
// sequential or group injection allow, then parameter 82 reported.
void CFG_Injection_Type_Changed();
// The injector timing of Config_Object on page 5: the free type ("ANOTHER") shows its stored
// timings with the edits enabled; any other type greys the edits, and takes its own timing defaults
// when the user chose it (`type_chosen`); a type read or opened keeps the timings it came with, which
// go back as they were. Sets CFG_Controls_Ready at its end.
void CFG_Injector_Timing_Show(bool type_chosen = false);
// Consequences of a new cylinder count: settings, auto-calibration grouping, per-cylinder panels,
// gas buttons.
void CFG_Cylinders_Changed();
