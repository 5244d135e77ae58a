/*
 * Defines the master window's global pointer, null at first, and its constructor.
 */
#include "service/service_forms.h"

TForm_Master *Form_Master = nullptr;

TForm_Master::TForm_Master(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Master"), QString(), QString(), parent)
{
}
