#pragma once
// The OBD windows as the OBD page reaches them: each window, null until it is made at start-up (and
// where a test makes none). The windows are declared and made in their own units.

class QWidget;

QWidget *OBD_Set_Window();     // the OBD settings (form_obd_set.cpp)
QWidget *OBD_Err_Set_Window(); // the trouble codes and their clearing (form_obd_err_set.cpp)

// Ticks both factor boxes of the OBD settings and sets both factor options (OBD or its correction
// switched on).
void OBD_Mode_Factors_On();
