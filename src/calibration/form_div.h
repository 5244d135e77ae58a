#pragma once
// The RPM divider detection window: finds the divider that puts the idling engine into the
// idle-run window (the run itself is RPM_Div_Run, calibration/rpm_tools.h).

#include "calibration/rpm_tools.h"
#include "core_ui/form_base.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TSpinEditFloat;

class TForm_DIV : public TForm_Base, public RPM_Div_Host
{
public:
    explicit TForm_DIV(QWidget *parent = nullptr);

    QLabel *Label_DIV_IR = nullptr;
    QLabel *Label_DIV_IR_From = nullptr;
    TSpinEditFloat *SpinEditFloat_Div_MinIR = nullptr;
    QLabel *Label_DIV_IR_To = nullptr;
    TSpinEditFloat *SpinEditFloat_Div_MaxIR = nullptr;
    QLabel *Panel_DIV_RPM_IR = nullptr;
    QLabel *Label_DIV_Current = nullptr;
    QLabel *Label_DIV_RPM = nullptr;
    QLabel *Label_DIV_RPM_Curr = nullptr;
    QLabel *Label_DIV_Div = nullptr;
    QLabel *Label_DIV_Div_Curr = nullptr;
    QLabel *Label_DIV_Range = nullptr;
    QPushButton *Button_DIV_Range = nullptr;
    QPushButton *Button_DIV_Start = nullptr;
    QLabel *Label_DIV_Rem = nullptr;
    QProgressBar *Gauge_DIV_Timer_Cnt = nullptr;
    QTimer *Timer_DIV = nullptr;

    RPM_Div_Run Run;
    bool Live_On = false; // RPM_Div_Live runs

    // Handlers.
    void FormShow();
    void FormActivate();
    void SpinEditFloat_Div_MinIRChange();
    void SpinEditFloat_Div_MaxIRChange();
    void Button_DIV_RangeClick();
    void Button_DIV_StartClick();
    void Timer_DIVTimer();
    // After each status reply while the window is shown.
    void RPM_Div_Live();

    // RPM_Div_Host.
    void Busy() override;
    void Finish(const QString &key) override;
    void Remark(const QString &text) override;
    void Gauge(int maximum, int progress) override;
    void Timer(bool on) override;
    void Apply_Divider(int n, int count) override;
    void Range_Set(bool low) override;
    bool Range_Low() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Inputs_Refresh();
    void Target_Show();
};
extern TForm_DIV *Form_DIV;

// The page's divider box changed (also from the interactive view's quick list): RPM_Source from
// its text when that is a divider, else the box back to RPM_Source; parameter 69 sent; mirrored
// into the sensitivity window while it is open.
void RPM_Divider_Changed();
