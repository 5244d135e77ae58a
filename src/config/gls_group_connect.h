#pragma once
// Connects the controls of the gas-level sensor group (config/gls_group_controls.h) to the
// editor's handlers of the group (config/gls_group.h) and to the calibration window's button. The
// page builder runs it once the group's controls are made, so the controls know no handler and the
// handlers reach the controls only through GLS_Group_Page().

class GLS_Group_Controls;

void GLS_Group_Connect(GLS_Group_Controls &group);
