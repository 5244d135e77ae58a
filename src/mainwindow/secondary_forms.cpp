#include "mainwindow/secondary_forms.h"

TForm_Edit *Form_Edit = nullptr;

TForm_Edit::TForm_Edit(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Edit"), QStringLiteral("Form_Edit"), QString(), parent)
{
}

TForm_DIC_MAP *Form_DIC_MAP = nullptr;

TForm_DIC_MAP::TForm_DIC_MAP(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DIC_MAP"), QStringLiteral("Form_DIC_MAP"), QString(), parent)
{
}
