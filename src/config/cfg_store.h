#pragma once
// The small store routines shared by several change handlers of the configuration pages: each
// reads its control(s), stores the configuration field(s), reports the parameter ID to the link
// (CFG_Param_Changed) and recolours the controls that differ from their factory defaults, unless
// noted.

void CFG_Map_RPM_Store();           // map-recording RPM range, 132
void CFG_Pressure_1_Bar_Store();    // MAP one-bar value, then the MAP type shown again, 90
void CFG_RPM_Filter_Store();        // 129, no highlighting
// The 15 petrol-by-RPM table edits into the table (entry 16 := 1), request 34; no highlighting.
void GPG_Table_Store();
// After a table RPM point went up: each later point not above the one before is raised by 100.
void GPG_RPM_Points_Raise();
// After a point went down: each point not below the next one is lowered by 100, from the top.
void GPG_RPM_Points_Lower();
