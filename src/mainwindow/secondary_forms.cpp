#include "mainwindow/secondary_forms.h"

TForm_Edit *Form_Edit = nullptr;

TForm_Edit::TForm_Edit(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Edit"), QStringLiteral("Form_Edit"), QString(), parent)
{
}
