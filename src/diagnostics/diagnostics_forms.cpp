#include "diagnostics/diagnostics_forms.h"
#include "core/globals.h"

TForm_Bv_Drive *Form_Bv_Drive = nullptr;

TForm_Bv_Drive::TForm_Bv_Drive(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Bv_Drive"), QStringLiteral("Form_Drive"), QString(), parent)
{
}

TForm_Inject_Detect *Form_Inject_Detect = nullptr;

TForm_Inject_Detect::TForm_Inject_Detect(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Inject_Detect"), QStringLiteral("Form_Inject_Detect"), QString(), parent)
{
}

void TForm_Inject_Detect::closeEvent(QCloseEvent *event)
{
    Inject_Detect_Closed = true;
    TForm_Base::closeEvent(event);
}

TForm_Min_Max *Form_Min_Max = nullptr;

TForm_Min_Max::TForm_Min_Max(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Min_Max"), QString(), QString(), parent)
{
}

TForm_RxTx_Data *Form_RxTx_Data = nullptr;

TForm_RxTx_Data::TForm_RxTx_Data(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_RxTx_Data"), QString(), QString(), parent)
{
}

TForm_PV *Form_PV = nullptr;

TForm_PV::TForm_PV(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_PV"), QString(), QString(), parent)
{
}

TForm_OBD_Err_Show *Form_OBD_Err_Show = nullptr;

TForm_OBD_Err_Show::TForm_OBD_Err_Show(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_OBD_Err_Show"), QString(), QString(), parent)
{
}
