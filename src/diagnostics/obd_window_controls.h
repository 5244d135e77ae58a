#pragma once
// The set-up the OBD windows and page share: a label that acts on its box or button when clicked,
// a number box with its range shown as its hint, a read-only text box.

#include "diagnostics/obd_label_click.h"

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QWidget;
class TSpinEditFloat;

// A click on the label clicks the box while the box is enabled.
void OBD_Toggle_On_Label(QLabel *label, QCheckBox *box);
// A click on the label takes the focus to the button and selects it while it is enabled.
void OBD_Select_On_Label(QLabel *label, QRadioButton *button);

// A whole or decimal number box at a fixed place, `width` x 22, over min..max with `precision`
// decimals; `step` replaces the box's own increment when above 0. Its hint names the range.
TSpinEditFloat *OBD_Spin(QWidget *parent, const char *name, int left, int top, int width, int min, int max,
                         int precision, int step = 0);
// A read-only text box at a fixed place.
QPlainTextEdit *OBD_Memo(QWidget *parent, const char *name, int left, int top, int width, int height);
