#include "service/service_forms.h"

TForm_Loader *Form_Loader = nullptr;

TForm_Loader::TForm_Loader(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Loader"), QStringLiteral("Form_Loader"), QString(), parent)
{
}

TForm_Master *Form_Master = nullptr;

TForm_Master::TForm_Master(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Master"), QString(), QString(), parent)
{
}
