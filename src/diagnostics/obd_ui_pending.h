#pragma once
// Routines of the scanner recording that the OBD page calls. Temporary until the scanner recording
// lands: its own header then declares these and this file goes.

// Resets one row's trace.
void OBD_Trace_Reset(int row);
// Appends the row's value to its trace, and draws the trace.
void OBD_Trace_Add(int row);
void OBD_Trace_Draw(int row);
// Starts the working scanner file anew.
void OBD_Scan_File_Create();
