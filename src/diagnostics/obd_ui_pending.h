#pragma once
// Routines of the OBD exchange (command table) and of the scanner recording that the page and its
// windows call. Temporary until the command table and the scanner recording land: their own
// headers then declare these and this file goes.

#include <QString>
#include <QStringList>

// The unit and the value text of the PID a row shows (command table).
QString OBD_PID_Unit_Text(int row);
QString OBD_PID_Value_Text(int row);
// Resets one row's trace, or every trace (scanner recording).
void OBD_Trace_Reset(int row);
void OBD_Traces_Reset_All();
// Appends the row's value to its trace, and draws the trace (scanner recording).
void OBD_Trace_Add(int row);
void OBD_Trace_Draw(int row);
// Starts the working scanner file anew (scanner recording).
void OBD_Scan_File_Create();
// The typed request of the detail window goes out next (sets the manual flag, the bytes and the
// send-pending flag of the exchange).
#include <QByteArray>
void OBD_Manual_Request_Set(const QByteArray &bytes);
