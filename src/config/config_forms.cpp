#include "config/config_forms.h"

TForm_CFG_Group *Form_CFG_Group = nullptr;

TForm_CFG_Group::TForm_CFG_Group(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_CFG_Group"), QString(), QString(), parent)
{
}

TForm_GLS *Form_GLS = nullptr;

TForm_GLS::TForm_GLS(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_GLS"), QString(), QString(), parent)
{
}
