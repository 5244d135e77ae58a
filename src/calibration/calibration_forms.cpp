#include "calibration/calibration_forms.h"

TForm_CTRL *Form_CTRL = nullptr;

TForm_CTRL::TForm_CTRL(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_CTRL"), QString(), QString(), parent)
{
}

TForm_ACB *Form_ACB = nullptr;

TForm_ACB::TForm_ACB(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ACB"), QString(), QString(), parent)
{
}

TForm_DC *Form_DC = nullptr;

TForm_DC::TForm_DC(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DC"), QString(), QString(), parent)
{
}

TForm_ACB_Set *Form_ACB_Set = nullptr;

TForm_ACB_Set::TForm_ACB_Set(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ACB_Set"), QStringLiteral("Form_ACB_Another"), QString(), parent)
{
    Create_ACB_Set_Controls(*this, *this);
}

void TForm_ACB_Set::showEvent(QShowEvent *event)
{
    ACB_Set_Show(*this);
    TForm_Base::showEvent(event);
}

TForm_ADJ *Form_ADJ = nullptr;

TForm_ADJ::TForm_ADJ(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ADJ"), QString(), QString(), parent)
{
}

TForm_ACB_Monitor *Form_ACB_Monitor = nullptr;

TForm_ACB_Monitor::TForm_ACB_Monitor(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ACB_Monitor"), QString(), QString(), parent)
{
}

TForm_ADJ_Set *Form_ADJ_Set = nullptr;

TForm_ADJ_Set::TForm_ADJ_Set(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ADJ_Set"), QString(), QString(), parent)
{
}

