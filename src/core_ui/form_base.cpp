/*
 * Gives a secondary window its name, title and Shown flag. The title is set at construction and
 * again at each showing, so a language changed while the window was hidden appears when it next
 * opens.
 */
#include "core_ui/form_base.h"

#include "core/lng.h"

TForm_Base::TForm_Base(const QString &object_name, const QString &caption_key, const QString &fixed_caption,
                       QWidget *parent)
    : QWidget(parent, Qt::Window), Caption_Key(caption_key), Fixed_Caption(fixed_caption)
{
    setObjectName(object_name);
    Apply_Caption();
}

void TForm_Base::Apply_Caption()
{
    // A fixed caption wins over a key; with neither, the title is left untouched.
    if (!Fixed_Caption.isEmpty())
        setWindowTitle(Fixed_Caption);
    else if (!Caption_Key.isEmpty())
        setWindowTitle(LNG_Menu_Text_Or_Key(Caption_Key));
}

void TForm_Base::showEvent(QShowEvent *event)
{
    Shown = true;
    Apply_Caption();
    QWidget::showEvent(event);
}

void TForm_Base::hideEvent(QHideEvent *event)
{
    Shown = false;
    QWidget::hideEvent(event);
}
