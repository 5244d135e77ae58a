#pragma once

// The windows' part of the injection-time averaging and the petrol-time comparison: the
// comparison button Button_GEN_IRC, the two label rows of the injector gauges (through the
// configuration editor, which builds them), the averaging timer Timer_AVR and the averaging button
// Button_GEN_AVR of the main window that Link_Window_Attach gave the link. Without that window the
// routines do their work on the histories and the calibration points and leave the controls alone.
// The histories, flags and the arithmetic are in link/averaging.h.

// The averaging step of each status reply while Settings.AVR_Inject_On is on: the comparison
// check (unless an auto-calibration run measures), then the moving means of the shown times.
void DATA_Avg_Step();
// Recomputes the comparison flag of the work mode now and enables Button_GEN_IRC when the
// difference of the label rows may move the calibration point before the selected one and the
// selected one. With no point selected, or the first one (it has no point before it), the button
// is disabled.
void DATA_IRC_Check();
// The button's part of it, on the fill flags as they stand (the status decoding takes them before
// a reply's samples go in).
void DATA_IRC_Button_Check();
// The comparison button's work: the difference is added to the two calibration points, both flags
// are cleared, the button is disabled, the row of the other mode shows "0.00" with its histories
// emptied, averaging restarts and the curve is sent (CFG_Transmit 13). With no point before the
// selected one, or when the difference no longer keeps the two points inside the curve, nothing is
// touched but the button, which is disabled.
void DATA_IRC_Apply();
// Only while averaging is on: the petrol histories emptied (in gas mode the gas ones too) and
// Timer_AVR started. Run on every work-mode change.
void DATA_Avg_Restart();
// Timer_AVR stopped, "A" on Button_GEN_AVR, both label rows transparent.
void DATA_Avg_Stop();
// The difference d of the label rows of cylinders 1 .. Inject_Num (hundredths of a millisecond).
int DATA_IRC_Row_Difference();
