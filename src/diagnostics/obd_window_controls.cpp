/*
 * Makes labels act as part of their check box or radio button, and builds number and text boxes at
 * fixed places. The label handlers keep plain pointers, so a box or button must still exist
 * whenever its label is clicked.
 */
#include "diagnostics/obd_window_controls.h"

#include "core_ui/spin_edit_float.h"
#include "mainwindow/control_make.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>

void OBD_Toggle_On_Label(QLabel *label, QCheckBox *box)
{
    On_Label_Click(label, [box] {
        if (box->isEnabled())
            box->click();
    });
}

void OBD_Select_On_Label(QLabel *label, QRadioButton *button)
{
    On_Label_Click(label, [button] {
        if (!button->isEnabled())
            return;
        button->setFocus();
        // Clicking a radio button that is already checked would emit its clicked signal again, so
        // a repeated click on the label only moves the focus.
        if (!button->isChecked())
            button->click();
    });
}

TSpinEditFloat *OBD_Spin(QWidget *parent, const char *name, int left, int top, int width, int min, int max,
                         int precision, int step)
{
    auto *edit = Fixed_Controls::Make<TSpinEditFloat>(parent, name, left, top, width, 22);
    edit->Precision = precision;
    edit->MinValue = min;
    edit->MaxValue = max;
    if (step > 0)
        edit->Increment = step;
    // The hint is taken after the precision and limits are set, since it has to name this box's
    // range.
    edit->setToolTip(edit->SPF_Hint_Range());
    return edit;
}

QPlainTextEdit *OBD_Memo(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *memo = Fixed_Controls::Make<QPlainTextEdit>(parent, name, left, top, width, height);
    memo->setReadOnly(true);
    return memo;
}
