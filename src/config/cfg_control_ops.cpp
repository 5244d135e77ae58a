#include "config/cfg_control_ops.h"

#include "core_ui/named_widgets.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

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
        if (w)
            w->setEnabled(on);
}

void CFG_Untick(QCheckBox *box)
{
    if (box)
        box->setChecked(false);
}

void CFG_Untick_Named(const char *name)
{
    CFG_Untick(qobject_cast<QCheckBox *>(CFG_Control(name)));
}

int CFG_Combo_Select(QComboBox *box, const QString &text)
{
    if (!box)
        return -1;
    const QSignalBlocker quiet(box);
    const int index = text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(index);
    return index;
}
