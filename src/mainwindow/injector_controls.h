#pragma once
// The routines on the per-cylinder controls of the main window (injector_rows.h).

#include "core_ui/window_fonts_interface.h" // Injector_Gauge_Set
#include "core/settings.h"
#include "mainwindow/injector_rows.h"

class QWidget;

// The built rows of set 1 (petrol: bars, first and second labels) or set 2 (gas: bars and value
// labels) of the indicator column, in cylinder order.
Injector_Gauge_Set Injector_Gauge_Set_Of(int set);
// A bar gauge of the injector rows in its bar and background colours.
void Injector_Gauge_Colours(QWidget *gauge, TColor bar, TColor background);
// Timer_Injection_Diagram ran out (six seconds after an identification): it stops, "D" is
// released and its click handler runs, so the timing bars give way to the gauges again.
void Injection_Diagram_Timer_Run();
