#pragma once
// The small helpers that the fill, the dependency routines, the feature switches and the handlers
// of the configuration pages share: a control of the main window by its name (also the controls
// that other units of the editor create), enabling a list of them, unticking, picking a list item.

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
// Selects the item whose text is text, quietly; nothing is selected (index -1) when there is none.
// Returns the index.
int CFG_Combo_Select(QComboBox *box, const QString &text);
