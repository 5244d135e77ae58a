#include "link_ui/link_forms.h"

TForm_Bv_Error *Form_Bv_Error = nullptr;

TForm_Bv_Error::TForm_Bv_Error(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Bv_Error"), QString(), QStringLiteral("BrelvaneGas Rx Tx Errors"), parent)
{
}

TForm_Port *Form_Port = nullptr;

TForm_Port::TForm_Port(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Port"), QStringLiteral("Button_Find_Ports"), QString(), parent)
{
}

TForm_NUM *Form_NUM = nullptr;

TForm_NUM::TForm_NUM(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_NUM"), QStringLiteral("Form_Serial_Number"), QString(), parent)
{
}
