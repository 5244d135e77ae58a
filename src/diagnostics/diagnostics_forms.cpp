/*
 * Defines two diagnostics windows that add nothing to the base form but an object name, and their
 * global pointers, which are null at first.
 */
#include "diagnostics/diagnostics_forms.h"
#include "core/globals.h"

TForm_Min_Max *Form_Min_Max = nullptr;

TForm_Min_Max::TForm_Min_Max(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Min_Max"), QString(), QString(), parent)
{
}

TForm_OBD_Err_Show *Form_OBD_Err_Show = nullptr;

TForm_OBD_Err_Show::TForm_OBD_Err_Show(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_OBD_Err_Show"), QString(), QString(), parent)
{
}
