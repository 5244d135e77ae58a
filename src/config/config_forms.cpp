#include "config/config_forms.h"

TForm_DTB *Form_DTB = nullptr;

TForm_DTB::TForm_DTB(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DTB"), QString(), QString(), parent)
{
}

TForm_TS *Form_TS = nullptr;

TForm_TS::TForm_TS(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_TS"), QString(), QString(), parent)
{
}

TForm_GLS *Form_GLS = nullptr;

TForm_GLS::TForm_GLS(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_GLS"), QString(), QString(), parent)
{
}

TForm_CNP *Form_CNP = nullptr;

TForm_CNP::TForm_CNP(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_CNP"), QStringLiteral("Form_CNP"), QString(), parent)
{
}
