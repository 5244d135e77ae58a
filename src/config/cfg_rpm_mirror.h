#pragma once
// The RPM signal tools window (Form_RPM) seen from the configuration pages: it is open while the
// page's "Set" button (Button_CFG_DiagnosticsRPM) is down, and while it is open its source box,
// sensitivity, filter and auto filter show what page 1 shows. The window's controls are reached by
// their object names, so the pages need nothing of the calibration library.

// True while the window is open (diagnostics mode: the page's "Set" button is down).
bool RPM_Form_Open();
// When the window is open: ComboBox_RPM_Source shows RPM_Source; UpDown_RPM_Sensitiv takes the
// step and position of EditFloat_CFG_SourceRPM; UpDown_RPM_Filter shows RPM_Filter;
// CheckBox_RPM_AutoFilter shows RPM_AutoFilter, the filter row enabled exactly when it is off.
// Quietly: the window's own handlers do not run.
void RPM_Form_Mirror();
// Closes an open window: it is hidden and the page's "Set" button released (diagnostics mode off).
void RPM_Form_Close();

// What the window asks of page 1, by meaning; each does nothing without the pages, and none runs a
// page handler. The sensitivity edit's position and step (false without the pages):
bool RPM_Page_Sensitivity(int &position, int &step);
// the sensitivity edit takes position and step;
void RPM_Page_Sensitivity_Show(int position, int step);
// the filter edit shows RPM_Filter, the auto-filter box RPM_AutoFilter;
void RPM_Page_Filter_Show();
void RPM_Page_Auto_Filter_Show();
// the "Set" button released (the window closes on its own).
void RPM_Page_Set_Release();
