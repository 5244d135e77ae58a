#pragma once

// The gas-level sensor calibration window ("GLS settings"): the readings of both sensor inputs as
// bars with their ranges, the tank-state buttons and the step gauge of the measuring program that
// the status replies drive (gls_model.h decides; this window shows).

#include "config/gls_model.h"
#include "core_ui/form_base.h"

#include <QImage>

class QLabel;
class QProgressBar;
class QPushButton;

class TForm_GLS : public TForm_Base
{
public:
    explicit TForm_GLS(QWidget *parent = nullptr);

    QLabel *Label_GLS_Min = nullptr, *Label_GLS_Current = nullptr, *Label_GLS_Max = nullptr;   // column captions
    QLabel *Label_GLS_Type_Low = nullptr, *Label_GLS_Type_High = nullptr;
    QLabel *Label_GLS_Low_Min = nullptr, *Label_GLS_Low_Current = nullptr, *Label_GLS_Low_Max = nullptr;
    QLabel *Label_GLS_High_Min = nullptr, *Label_GLS_High_Current = nullptr, *Label_GLS_High_Max = nullptr;
    QLabel *Image_GLS_Low = nullptr, *Image_GLS_High = nullptr;
    QLabel *Label_GLS_Msg = nullptr;
    QProgressBar *Gauge_GLS_Timer = nullptr;
    QPushButton *Button_GLS_Empty = nullptr, *Button_GLS_Full = nullptr, *Button_GLS_Start = nullptr;
    // Bar pixels per reading: bar width / 1024.
    double Bar_Scale = 0;

    // Texts of the current language and the user font (activation).
    void Texts_Apply();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
extern TForm_GLS *Form_GLS;

// Shows the window centred 8 pixels right of the centre of Button_CFG_GLS_Set and 60 below it
// (kept on the screen).
void GLS_Window_Show();
// Start (and a type change): both tank states unmeasured, the ranges and bars again, the car file
// saved, plotting on, the texts.
void GLS_Calibration_Reset();
// The tank-state buttons.
void Button_GLS_EmptyClick();
void Button_GLS_FullClick();
// The window from GLS_Calibration: buttons, gauge, message, hints, type labels; bars when asked.
void GLS_Window_Update(bool bars);

// A bar: grey with a black frame, a set range filled lime (at least a pen width inside both ends),
// and on the bar of the input in use a red line 2 pixels wide at the reading (clipped to the bar).
QImage GLS_Bar_Picture(QSize size, const GLS_Range_Class &range, bool in_use, qint32 reading, double scale);
