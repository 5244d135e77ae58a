#pragma once
// The innovational auto-calibration monitor's controls: petrol and vacuum supports and current
// values, the vacuum bar with its tolerance, the message with the three convergence lights and,
// in service mode, the technician panel (offset, factor, step, type box, direction history and
// offset trace).

#include <QString>

#include <array>
#include <cstdint>
#include <deque>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;
class QTimer;
class QWidget;

struct ACB_Monitor_Controls
{
    QLabel *Label_ACB_Innov_Petrol = nullptr, *Label_ACB_Innov_Vacuum = nullptr; // column titles
    QLabel *Label_ACB_Innov_Pet_Supp = nullptr, *Label_ACB_Innov_Pet_Curr = nullptr;
    QLabel *Panel_ACB_Innov_Pet_Supp = nullptr, *Panel_ACB_Innov_Pet_Curr = nullptr;
    QLabel *Label_ACB_Innov_Vac_Supp = nullptr, *Label_ACB_Innov_Vac_Curr = nullptr;
    QLabel *Panel_ACB_Innov_Vac_Supp = nullptr, *Panel_ACB_Innov_Vac_Curr = nullptr;
    QLabel *Image_ACB_Innov_Vacuum = nullptr;
    QCheckBox *CheckBox_ACB_Innov_Vac_Ctrl = nullptr;
    QLabel *Label_ACB_Innov_Vac_Ctrl = nullptr, *Label_ACB_Innov_Vac_PerCent = nullptr;
    QSpinBox *UpDown_ACB_Innov_Vac_PerCent = nullptr;
    QFrame *Panel_ACB_Innov_MSG = nullptr;
    QLabel *Label_ACB_Innov_MSG = nullptr;
    std::array<QLabel *, 4> Label_ACB_Innov_S{}; // [1..3]
    QFrame *Panel_ACB_Innov_Secret = nullptr;
    QLabel *Label_ACB_Innov_Gas_Offset = nullptr, *Label_ACB_Innov_Factor_Calc = nullptr, *Label_ACB_Innov_Step = nullptr;
    std::array<QLabel *, 4> Label_ACB_Innov_Step_N{}; // [1..3]
    QComboBox *ComboBox_Innov_Type = nullptr;
    QLabel *Image_ACB_Innov_Mass = nullptr, *Image_ACB_Offset = nullptr;
    QTimer *Timer_Close = nullptr;
};

// Builds the controls on the window and connects them.
void Create_ACB_Monitor_Controls(QWidget &window, ACB_Monitor_Controls &c);
// Captions and titles from the current language.
void ACB_Monitor_Translate(ACB_Monitor_Controls &c);
// Shown: colours, message 42, the technician panel in service mode, the vacuum controls from the
// settings.
void ACB_Monitor_Show(QWidget &window, ACB_Monitor_Controls &c);
void ACB_Monitor_Message(ACB_Monitor_Controls &c, const QString &text);
void ACB_Monitor_Label(ACB_Monitor_Controls &c, const char *name, const QString &text);
// S1..S3 and Step_1..Step_3: green up to reversals, red after.
void ACB_Monitor_Steps_Lit(ACB_Monitor_Controls &c, int reversals);
// The current petrol time and vacuum, then the vacuum bar.
void ACB_Monitor_Live(ACB_Monitor_Controls &c, std::int32_t petrol_smooth, std::int32_t press_coll);
void ACB_Monitor_Vacuum_Draw(ACB_Monitor_Controls &c, std::int32_t support, std::int32_t diff_percent,
                             std::int32_t press_coll);
void ACB_Monitor_History_Draw(ACB_Monitor_Controls &c, const std::array<std::int8_t, 8> &history);
void ACB_Monitor_Trace_Draw(ACB_Monitor_Controls &c, const std::deque<bool> &trace);

// The marker of the vacuum bar: its left pixel for the current pressure in a bar of width pixels,
// pinned to the edges outside support +/- c, c = support x diff / 50; -1 (no marker) when c is 0.
int ACB_Vacuum_Marker_X(std::int32_t support, std::int32_t diff_percent, std::int32_t current, int width);
