/*
 * Both windows pass one string as object name and caption key and no fixed caption, so their
 * titles follow the language.
 */
#include "core_ui/core_forms.h"

TForm_SET *Form_SET = nullptr;

TForm_SET::TForm_SET(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_SET"), QStringLiteral("Form_SET"), QString(), parent)
{
}

TForm_Software *Form_Software = nullptr;

TForm_Software::TForm_Software(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Software"), QStringLiteral("Form_Software"), QString(), parent)
{
}
