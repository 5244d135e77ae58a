#pragma once
// The RPM signal sensitivity window: sweeps the input sensitivity over its whole range while the
// engine runs, plots the engine speed read at each level and helps to choose a level from the
// plot. Open only while the configuration page's "Set" button is down (diagnostics mode).

#include "calibration/rpm_form_controls.h"
#include "calibration/rpm_tools.h"
#include "core_ui/form_base.h"

#include <QImage>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

class TForm_RPM : public TForm_Base, public RPM_Form_Controls, public RPM_Sweep_Host
{
public:
    explicit TForm_RPM(QWidget *parent = nullptr);

    QLabel *Image_RPM = nullptr;
    QLabel *Label_RPM_Current = nullptr;
    QLineEdit *Edit_RPM_Current = nullptr;
    QLabel *Label_RPM_RPM = nullptr;
    QLabel *Label_RPM_Selected = nullptr;
    QLineEdit *Edit_RPM_Cursor = nullptr;
    QLineEdit *Edit_RPM_Sensitiv_Cursor = nullptr;
    QLabel *Label_RPM_Level_From = nullptr;
    QLabel *Label_RPM_New_Sensitiv_Min = nullptr;
    QLabel *Label_RPM_Level_To = nullptr;
    QLabel *Label_RPM_New_Sensitiv_Max = nullptr;
    QLabel *Label_RPM_Time = nullptr;
    TSpinEditFloat *UpDown_RPM_Timer = nullptr;
    QLabel *Label_RPM_Time_ms = nullptr;
    QPushButton *Button_RPM_StartStop = nullptr;
    QPushButton *Button_RPM_Clear = nullptr;
    QPushButton *Button_RPM_Scaler = nullptr;
    QPushButton *Button_RPM_Transmitt = nullptr;
    QProgressBar *Gauge_RPM_Diagnistics = nullptr;
    QLineEdit *Edit_RPM_Gauge_Cnt = nullptr;
    QLabel *Label_RPM_Prompt = nullptr;
    QWidget *Panel_RPM_Auto = nullptr; // hidden at design
    QPushButton *Button_RPM_AutoSelect = nullptr;
    TSpinEditFloat *UpDown_RPM_Proc = nullptr;
    QRadioButton *RadioButton_RPM_Min_Point = nullptr;
    QRadioButton *RadioButton_RPM_Min_Diff = nullptr;

    // Sweep and plot state.
    RPM_Sweep Sweep;
    RPM_Timing Timing;
    bool Diagnostics_Mode = false;
    int Current_Bin = RPM_Plot_Bins;   // also the number of bins drawn
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    double X_Step = 1, Y_Scale = 0;
    int Selection_X1 = 0, Selection_X2 = 0;
    bool Selection_Shown = false, Dragging = false, Cursor_Shown = false;
    int Cursor_Bin = 0;
    int First_Drawn = 0, Last_Nonzero = 0, Largest_Bin = 0, Smallest_Bin = 0;
    QImage Plot;

    void RPM_Form_Prepare();
    void RPM_Form_Translate();
    void RPM_Diagnostics_Start();
    void RPM_Diag_Timing();
    void RPM_Diagnostics_Reply();
    // Edit_RPM_Current shows the engine speed of the status reply (set only when it changed).
    void RPM_Live_Show();
    void RPM_Histogram_Draw();
    void RPM_Range_Select(int a, int b);
    void RPM_Controls_Enable(bool on);
    // The decoder's part in diagnostics mode: Live_RPM shown, the level's bin made current and
    // returned for the decoder to store the speed in; 0 for a level past the plot (that reply is
    // neither stored nor drawn).
    int RPM_Level_Index(int level);

    void Button_RPM_StartStopClick();
    void Button_RPM_ClearClick();
    void Button_RPM_AutoSelectClick();
    void Button_RPM_TransmittClick();
    void Button_RPM_ScalerClick();
    void UpDown_RPM_SensitivChange();
    void UpDown_RPM_TimerChange();
    void UpDown_RPM_FilterChange();
    void CheckBox_RPM_AutoFilterClick();
    void Label_RPM_AutoFilterClick();
    void ComboBox_RPM_SourceChange();
    void Image_RPMMouseDown(int x, int y, bool right);
    void Image_RPMMouseMove(int x, int y);
    void Image_RPMMouseUp(int x, int y, bool right);
    int Bin_At(int x) const;

    // RPM_Sweep_Host.
    void Sensitivity_Show(int position, int step) override;
    void Sensitivity_Store(int level) override;
    void Auto_Filter(bool on, bool by_click) override;
    void Param_Group(int id) override;
    void Action(int code) override;
    void Controls_Enable(bool on) override;
    bool Start_Down() override;
    void Start_Release() override;
    void Ended() override;
    void Gauge(int maximum, int progress) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
extern TForm_RPM *Form_RPM;

// The configuration page's "Set" button: down opens the window in diagnostics mode, up closes it.
void Button_CFG_DiagnosticsRPMClick();
