#pragma once
// The RPM signal tools window (Form_RPM) seen from the configuration pages: it is open while the
// page's tools button ("Set") is down, and while it is open its source box, sensitivity, filter and
// auto filter show what page 1 shows. The window's controls are reached by their object names, so
// the pages need nothing of the calibration library.

// True while the window is open (diagnostics mode: the page's "Set" button is down).
bool RPM_Form_Open();
// When the window is open: ComboBox_RPM_Source shows RPM_Source; UpDown_RPM_Sensitiv takes the
// step and position of page 1's threshold edit; UpDown_RPM_Filter shows RPM_Filter;
// CheckBox_RPM_AutoFilter shows RPM_AutoFilter, the filter row enabled exactly when it is off.
// Quietly: the window's own handlers do not run.
void RPM_Form_Mirror();
// Closes an open window: it is hidden and the page's "Set" button released (diagnostics mode off).
void RPM_Form_Close();

// The "Set" button released without its handler (the window closes on its own).
void RPM_Page_Set_Release();

// Page 1's threshold edit as the window reads and sets it; nothing without the pages, and no page
// handler runs. Its position and step (false without the pages):
bool RPM_Page_Sensitivity(int &position, int &step);
// the threshold edit takes position and step.
void RPM_Page_Sensitivity_Show(int position, int step);
