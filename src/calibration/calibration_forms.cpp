/*
 * Gives each calibration window its life cycle: a constructor fills the form with controls, and
 * the show, hide or close handlers pass the event to a refresh or shutdown routine and then to
 * TForm_Base. Each form is both a window and its own set of controls, so it hands itself over
 * twice. The global pointers start null and the accessors at the end return them as they are, so a
 * caller must allow for null until the forms are created.
 */
#include "calibration/calibration_forms.h"
#include "calibration/calibration_windows.h"
#include <QTimer>

#include "calibration/adj_run.h"
#include "core/settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>

TForm_CTRL *Form_CTRL = nullptr;

TForm_CTRL::TForm_CTRL(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_CTRL"), QString(), QStringLiteral("Direct injection control"), parent)
{
    Create_CTRL_Controls(*this, *this);
}

void TForm_CTRL::showEvent(QShowEvent *event)
{
    // The values are refreshed before the base class handles the event; the adjustment, monitor
    // and adjustment settings windows do it the other way round.
    CTRL_Show(*this);
    TForm_Base::showEvent(event);
}

void TForm_CTRL::hideEvent(QHideEvent *event)
{
    CTRL_Close(*this);
    TForm_Base::hideEvent(event);
}

TForm_ACB *Form_ACB = nullptr;

TForm_ACB::TForm_ACB(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ACB"), QString(), QStringLiteral("autocalibration"), parent)
{
    Create_ACB_Compare_Controls(*this, *this);
}

void TForm_ACB::showEvent(QShowEvent *event)
{
    ACB_Compare_Show(*this);
    TForm_Base::showEvent(event);
}

void TForm_ACB::hideEvent(QHideEvent *event)
{
    ACB_Compare_Close(*this);
    TForm_Base::hideEvent(event);
}

TForm_DC *Form_DC = nullptr;

TForm_DC::TForm_DC(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DC"), QString(), QStringLiteral("Diagram control"), parent)
{
    Create_DC_Controls(*this, *this);
}

void TForm_DC::showEvent(QShowEvent *event)
{
    DC_Apply(*this);
    TForm_Base::showEvent(event);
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
    ADJ_Window_Show(*this, *this);
}

void TForm_ADJ::closeEvent(QCloseEvent *event)
{
    // Hangs on the close event, so a plain hide() does not run it; the other windows do their
    // shutdown in hideEvent, which close() also reaches.
    ADJ_Window_Close();
    TForm_Base::closeEvent(event);
}

// A click on the loop label toggles the loop box.
bool TForm_ADJ::eventFilter(QObject *watched, QEvent *event)
{
    // The box is tested for null because a filter can receive events before the control exists. A
    // disabled box ignores the label too, and the event still goes on to the base filter.
    if (watched == Label_ADJ_Stand_Loop && event->type() == QEvent::MouseButtonRelease && CheckBox_ADJ_Stand_Loop
        && CheckBox_ADJ_Stand_Loop->isEnabled())
        CheckBox_ADJ_Stand_Loop->toggle();
    return TForm_Base::eventFilter(watched, event);
}

TForm_ACB_Monitor *Form_ACB_Monitor = nullptr;

TForm_ACB_Monitor::TForm_ACB_Monitor(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_ACB_Monitor"), QString(), QString(), parent)
{
    Create_ACB_Monitor_Controls(*this, *this);
}

void TForm_ACB_Monitor::showEvent(QShowEvent *event)
{
    // Set before the base call and the refresh, so whatever they run already finds the monitor
    // marked open.
    Calibration_Data.ACB_Monitor_Open = true;
    TForm_Base::showEvent(event);
    ACB_Monitor_Show(*this, *this);
}

void TForm_ACB_Monitor::hideEvent(QHideEvent *event)
{
    Calibration_Data.ACB_Monitor_Open = false;
    // Stopped so that a countdown still pending cannot fire on the hidden window or carry over
    // into its next showing.
    Timer_Close->stop();
    TForm_Base::hideEvent(event);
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
    // Cleared on every showing, before the controls are refreshed, so the refresh sees the flag
    // already off.
    Settings.ACB_Active = false;
    ADJ_Set_Window_Show(*this, *this);
}

void TForm_ADJ_Set::hideEvent(QHideEvent *event)
{
    ADJ.Set_Shown = false;
    TForm_Base::hideEvent(event);
}

QWidget *CTRL_Window() { return Form_CTRL; }
QWidget *ACB_Compare_Window() { return Form_ACB; }
QWidget *DC_Window() { return Form_DC; }
QWidget *ADJ_Window() { return Form_ADJ; }
// The conversion to the controls base may shift the address but keeps null as null, so don't
// replace it with a reinterpreting cast of the QWidget pointer.
ADJ_Form_Controls *ADJ_Window_Controls() { return Form_ADJ; }
QWidget *ADJ_Set_Window() { return Form_ADJ_Set; }
ADJ_Set_Controls *ADJ_Set_Window_Controls() { return Form_ADJ_Set; }
