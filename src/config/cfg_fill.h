#pragma once
// Filling the configuration pages from Config_Object (CFG_To_Controls) and the small helpers the
// fill, the dependency routines and the feature switches share: a control of the main window by
// its name (also the controls that other units of the editor create), and enabling a list of them.

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QString;
class QWidget;

// The control of the main window whose objectName is name, or nullptr (no main window, or the
// control is not built on this screen).
QWidget *CFG_Control(const char *name);
// Sets the Enabled state of every named control that exists.
void CFG_Enable_Named(std::initializer_list<const char *> names, bool on);
// Sets the Enabled state of every control of the list that exists.
void CFG_Enable_List(std::initializer_list<QWidget *> controls, bool on);
// Unticks a check box (its change handler runs as on a click); nullptr is ignored.
void CFG_Untick(QCheckBox *box);
void CFG_Untick_Named(const char *name);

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
// Selects the item whose text is text, quietly; nothing is selected (index -1) when there is none.
// Returns the index.
int CFG_Combo_Select(QComboBox *box, const QString &text);
