#include "calibration/calibration_forms.h"

#include "calibration/adj_run.h"
#include "core/settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>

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
    : TForm_Base(QStringLiteral("Form_ADJ"), QStringLiteral("TabSheet_ACB_Adjustment"), QString(), parent)
{
    Create_ADJ_Form_Controls(*this, *this);
}

void TForm_ADJ::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    ADJ_Window_Show();
}

void TForm_ADJ::closeEvent(QCloseEvent *event)
{
    ADJ_Window_Close();
    TForm_Base::closeEvent(event);
}

// A click on the loop label toggles the loop box.
bool TForm_ADJ::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label_ADJ_Stand_Loop && event->type() == QEvent::MouseButtonRelease && CheckBox_ADJ_Stand_Loop
        && CheckBox_ADJ_Stand_Loop->isEnabled())
        CheckBox_ADJ_Stand_Loop->toggle();
    return TForm_Base::eventFilter(watched, event);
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
    Create_ADJ_Set_Controls(*this, *this);
}

void TForm_ADJ_Set::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    Settings.ACB_Active = false;
    ADJ.Set_Shown = true;
    ADJ_Window_Translate();
    ADJ_Script_List_Build();
    ADJ_Settings_Show();
}

void TForm_ADJ_Set::hideEvent(QHideEvent *event)
{
    ADJ.Set_Shown = false;
    TForm_Base::hideEvent(event);
}

TForm_MAP_Temper *Form_MAP_Temper = nullptr;

TForm_MAP_Temper::TForm_MAP_Temper(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_MAP_Temper"), QString(), QString(), parent)
{
}
