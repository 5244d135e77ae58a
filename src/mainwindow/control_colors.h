#pragma once
// The small routines that put a colour value on a control, and the colour values as QColors.
// User-interface thread only.

#include "core/settings.h"

#include <QColor>

class QPalette;
class QWidget;

// A colour value 0x00BBGGRR as a QColor. A system colour (high byte FF) gives the application
// palette's colour of that role: button face (clBtnFace), window background (clWindow), window
// text for every other one.
QColor Color_To_QColor(TColor colour);
// The QColor back as a colour value 0x00BBGGRR.
TColor Color_From_QColor(const QColor &colour);

// The text colour of a control: window text, input text and button text alike.
void Color_Font_Set(QWidget *control, TColor colour);
// The background colour of a control (its window colour); whether the background is filled is
// the control's transparency, set apart.
void Color_Back_Set(QWidget *control, TColor colour);
// The fore colour of a gauge (a progress bar's bar).
void Color_Gauge_Set(QWidget *gauge, TColor colour);
// The palette set on a control, unless it holds that palette already (its colours and the roles
// it sets itself alike): fills paint the same colours again and again.
void Color_Palette_Set(QWidget *control, const QPalette &palette);
// A control is transparent exactly when its background is not filled.
void Color_Transparent_Set(QWidget *control, bool transparent);
