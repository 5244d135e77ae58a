/*
 * Passes the port search window's object name and caption key to TForm_Base.
 */
#include "link_ui/link_forms.h"

TForm_Port *Form_Port = nullptr;

TForm_Port::TForm_Port(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Port"), QStringLiteral("Button_Find_Ports"), QString(), parent)
{
}
