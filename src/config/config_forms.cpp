#include "config/config_forms.h"

TForm_CFG_Group *Form_CFG_Group = nullptr;

TForm_CFG_Group::TForm_CFG_Group(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_CFG_Group"), QString(), QString(), parent)
{
}
