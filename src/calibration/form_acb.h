#pragma once
// "autocalibration": the comparison window. It measures the petrol time on petrol (Pa) and on gas
// (Pc) over a chosen time and steps the gas offset of direct control by its increment.

#include "calibration/ic_control.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QTimer;
class QWidget;

struct ACB_Compare_Controls
{
    QLabel *Label_ACB_Info = nullptr;
    QProgressBar *Gauge_ACB_Delay = nullptr;
    QLabel *Label_ACB_Timer = nullptr;
    QSpinBox *UpDown_ACB_Timer = nullptr; // tenths of a second
    QLineEdit *Edit_ACB_Timer = nullptr;
    QLabel *Label_ACB_Pet_Avr = nullptr, *Label_ACB_Pet_Avr_Data = nullptr;
    QLabel *Label_ACB_Pet_Curr = nullptr, *Label_ACB_Pet_Curr_Data = nullptr;
    QLabel *Label_ACB_Gas_Curr = nullptr, *Label_ACB_Gas_Curr_Data = nullptr;
    QLabel *Label_ACB_Pet_Percent = nullptr, *Label_ACB_Pet_Percent_Data = nullptr;
    QLabel *Label_ACB_Pa = nullptr, *Label_ACB_Pc = nullptr, *Label_ACB_Compar = nullptr, *Label_ACB_Ga = nullptr;
    QLabel *Label_ACB_Gas_Offset = nullptr, *Label_ACB_Gas_Offset_Data = nullptr;
    QTimer *Timer_Delay = nullptr;
    IC_Compare_Record Compare;
};

void Create_ACB_Compare_Controls(QWidget &window, ACB_Compare_Controls &c);
// Shown: open flag on, the timer at 3.0 s, percent mode ticked in the direct-control window, the
// measurement stopped, action 25 queued.
void ACB_Compare_Show(ACB_Compare_Controls &c);
void ACB_Compare_Close(ACB_Compare_Controls &c);
// After every status reply.
void ACB_Compare_Live_Show(ACB_Compare_Controls &c);
void ACB_Compare_Measure_Start(ACB_Compare_Controls &c);
void ACB_Compare_Measure_Stop(ACB_Compare_Controls &c);
// One tick of Timer_Delay.
void ACB_Compare_Timer_Tick(ACB_Compare_Controls &c);
