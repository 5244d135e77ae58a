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

TForm_Edit *Form_Edit = nullptr;

TForm_Edit::TForm_Edit(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Edit"), QStringLiteral("Form_Edit"), QString(), parent)
{
}

TForm_Logo *Form_Logo = nullptr;

TForm_Logo::TForm_Logo(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Logo"), QString(), QString(), parent)
{
}
