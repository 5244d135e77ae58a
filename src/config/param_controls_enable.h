#pragma once
// The map from a configuration parameter ID to its controls on the configuration pages, and the
// three walks over it that grey the other parameters' controls while one change waits to be sent.
//
// Each row names its controls and, for some of them, a guard read at the moment the row is
// applied: plain (the control takes the state), follows a guard (the state while the guard control
// is enabled, else disabled), only while a guard is enabled (else untouched) and only while a box
// is ticked (else untouched). Because guards are read as the rows go, the order of the rows
// matters: row 92 comes before rows 129 and 130.

#include <cstdint>

// Applies the row of id (34, 65..182) with the state on, after the control table's rows greyed with
// id (CFG_Rows_Enable_With_Parameter); ids without a row change nothing.
void Param_Controls_Enable(int id, bool on);
// Every row from 65 to 182 in rising order, then row 34.
void Param_Controls_Enable_All(bool on);
// Every row from 65 to 182 in rising order: on_id for id itself, on_others for the rest; row 34 is
// left alone.
void Param_Controls_Enable_Only(int id, bool on_id, bool on_others);
