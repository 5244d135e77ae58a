#pragma once
// The RPM signal tools as the rest of the program reaches them: the configuration page's two
// buttons, and the link's calls after each reply and status reply.

// Connects the page's "Scaler" (divider detection) and "Set" (sensitivity window) buttons.
void RPM_Tools_Connect();
void RPM_Tools_Diagnostics_Reply();
bool RPM_Tools_Start_Down();
void RPM_Tools_Form_Translate();
int RPM_Tools_Level_Index(int level);
void RPM_Tools_Histogram_Draw();
void RPM_Tools_Div_Live();
// The RPM diagnostics window, while it is open, shows the engine speed of the status reply.
void RPM_Tools_Diagnostics_Live();
void RPM_Tools_Div_Close();
