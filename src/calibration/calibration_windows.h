#pragma once
// The calibration's windows as one window's routines reach another: the window, or the controls of
// its own that a routine works on; null until the window is made at start-up (and where a test makes
// no such window). The windows themselves are declared and made in calibration_forms.

class QWidget;
struct ADJ_Form_Controls;
struct ADJ_Set_Controls;

QWidget *CTRL_Window();        // "Direct injection control"
QWidget *ACB_Compare_Window(); // "autocalibration"
QWidget *DC_Window();          // "Diagram control"

// The injector adjustment's window and its settings window.
QWidget *ADJ_Window();
ADJ_Form_Controls *ADJ_Window_Controls();
QWidget *ADJ_Set_Window();
ADJ_Set_Controls *ADJ_Set_Window_Controls();
