#pragma once
// Recolouring the main window in the colour scheme (color_scheme.h), and the small routines that
// put a colour value on a control (control_colors.h). User-interface thread only.

#include "mainwindow/control_colors.h"

#include <QObject>

// Recolours the main window: the cached colours, the indicator column, the per-cylinder injector
// widgets, the status line and connection label, the work-mode label, the calibration page, the
// oscilloscope legend (always in colour-mode values), the auto-calibration gauge and prompt, the
// transparency of the labels and pictures that carry a background, the calibration diagram, and
// last the windows that connected to Color_Apply_Notifier (the colour editor). Controls that do
// not exist are passed over.
void Color_Apply_Main();

// Tells the windows that show the colours, which connect while they exist, that the main window
// has been recoloured (the last step of Color_Apply_Main).
class Color_Apply_Events : public QObject
{
    Q_OBJECT
signals:
    void Applied();
};
Color_Apply_Events &Color_Apply_Notifier();
