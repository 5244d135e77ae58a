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
// After table RPM point k went up: the next point, while it is not above point k, is raised by 100
// (its own change pushing the points after it on). Points the push does not reach stay as they are,
// also where they were read out of order.
void GPG_RPM_Points_Raise(int k);
// After point k went down: the point before it, while it is not below point k, is lowered by 100
// (pushing the points before it on).
void GPG_RPM_Points_Lower(int k);
