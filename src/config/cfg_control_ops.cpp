/*
 * Finds configuration controls by name and sets their enabled state, tick or selected item,
 * skipping absent ones. A dynamic property on the widget tells a greying made for a send from one
 * made by a rule, so the end of a send revives only the former.
 */
#include "config/cfg_control_ops.h"

#include "core_ui/named_widgets.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>
#include <QWidget>

QWidget *CFG_Control(const char *name)
{
    if (!Form_Orvix)
        return nullptr;
    return Named_Widget<QWidget>(Form_Orvix, name);
}

void CFG_Enable_Named(std::initializer_list<const char *> names, bool on)
{
    for (const char *name : names)
        if (QWidget *w = CFG_Control(name))
            w->setEnabled(on);
}

void CFG_Enable_List(std::initializer_list<QWidget *> controls, bool on)
{
    for (QWidget *w : controls)
        if (w) {
            // Were the mark left on a control greyed here, the next CFG_Self_Guarded_Follow with
            // on true would enable it against the rule.
            CFG_Sending_Grey_Forget(w);
            w->setEnabled(on);
        }
}

namespace {

// The property a control greyed only while a parameter is sent carries.
constexpr const char *Greyed_For_Sending = "CFG_Greyed_For_Sending";

} // namespace

void CFG_Self_Guarded_Follow(QWidget *control, bool on)
{
    if (!control)
        return;
    if (!on) {
        // A control already greyed gets no mark, so it stays greyed afterwards.
        if (control->isEnabled()) {
            control->setEnabled(false);
            control->setProperty(Greyed_For_Sending, true);
        }
        return;
    }
    if (CFG_Usable_Apart_From_Sending(control)) {
        CFG_Sending_Grey_Forget(control);
        control->setEnabled(true);
    }
}

bool CFG_Usable_Apart_From_Sending(const QWidget *control)
{
    return control && (control->isEnabled() || control->property(Greyed_For_Sending).toBool());
}

void CFG_Sending_Grey_Forget(QWidget *control)
{
    // An invalid QVariant removes the dynamic property.
    if (control && control->property(Greyed_For_Sending).isValid())
        control->setProperty(Greyed_For_Sending, QVariant());
}

void CFG_Untick(QCheckBox *box)
{
    if (box)
        box->setChecked(false);
}

void CFG_Untick_Named(const char *name)
{
    // The cast yields nullptr for another widget type too.
    CFG_Untick(qobject_cast<QCheckBox *>(CFG_Control(name)));
}

int CFG_Combo_Select(QComboBox *box, const QString &text)
{
    if (!box)
        return -1;
    const QSignalBlocker quiet(box);
    // Empty text clears the selection without a search, even if the list holds a blank item.
    const int index = text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(index);
    return index;
}
