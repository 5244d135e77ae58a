#pragma once
// Recolouring the main window in the colour scheme (color_scheme.h), and the small routines that
// put a colour value on a control. User-interface thread only.

#include "core/settings.h"

#include <QColor>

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
// A control is transparent exactly when its background is not filled.
void Color_Transparent_Set(QWidget *control, bool transparent);

// Recolours the main window: the cached colours, the indicator column, the per-cylinder injector
// widgets, the status line and connection label, the work-mode label, the calibration page, the
// oscilloscope legend (always in colour-mode values), the auto-calibration gauge and prompt, the
// transparency of the labels and pictures that carry a background, the calibration diagram, and
// the colour editor. Controls that do not exist are passed over.
void Color_Apply_Main();
