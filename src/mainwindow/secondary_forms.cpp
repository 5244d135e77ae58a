/*
 * Defines the global pointers of four secondary windows, null until set elsewhere, and their
 * constructors, which do no more than hand TForm_Base the object name; Form_DIC_MAP alone passes a
 * second non-empty text.
 */
#include "mainwindow/secondary_forms.h"

TForm_ICO *Form_ICO = nullptr;

TForm_ICO::TForm_ICO(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ICO"), QString(), QString(), parent)
{
}

TForm_NY *Form_NY = nullptr;

TForm_NY::TForm_NY(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_NY"), QString(), QString(), parent)
{
}

TForm_Logo *Form_Logo = nullptr;

TForm_Logo::TForm_Logo(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Logo"), QString(), QString(), parent)
{
}

TForm_DIC_MAP *Form_DIC_MAP = nullptr;

TForm_DIC_MAP::TForm_DIC_MAP(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DIC_MAP"), QStringLiteral("Form_DIC_MAP"), QString(), parent)
{
}
