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
// Sets the Enabled state of every control of the list that exists (a rule of the pages: what a send
// left of a control's greying ends, CFG_Self_Guarded_Follow).
void CFG_Enable_List(std::initializer_list<QWidget *> controls, bool on);
// A control that guards its own greying with a parameter (it takes the state only while it is itself
// enabled), greyed (on false) or enabled (on true) while a parameter is sent: greyed from enabled, it
// comes back with the others once the send is done and meanwhile counts as usable for the controls it
// guards; greyed by a rule of the pages, it stays greyed. A rule that sets its state
// (CFG_Enable_List, CFG_Sending_Grey_Forget) ends what the send left.
void CFG_Self_Guarded_Follow(QWidget *control, bool on);
// Whether the control is enabled, or greyed only while a parameter is sent (CFG_Self_Guarded_Follow).
bool CFG_Usable_Apart_From_Sending(const QWidget *control);
// The control's state is a rule's from now on: a greying while a parameter is sent is forgotten.
void CFG_Sending_Grey_Forget(QWidget *control);
// Unticks a check box (its change handler runs as on a click); nullptr is ignored.
void CFG_Untick(QCheckBox *box);
void CFG_Untick_Named(const char *name);
// Selects the item whose text is text, quietly; nothing is selected (index -1) when there is none.
// Returns the index.
int CFG_Combo_Select(QComboBox *box, const QString &text);
