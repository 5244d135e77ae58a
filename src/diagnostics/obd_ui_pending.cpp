// Temporary until the command table and the scanner recording land (see obd_ui_pending.h).
#include "diagnostics/obd_ui_pending.h"

QString OBD_PID_Unit_Text(int) { return {}; }
QString OBD_PID_Value_Text(int) { return {}; }
void OBD_Trace_Add(int) {}
void OBD_Trace_Draw(int) {}
void OBD_Trace_Reset(int) {}
void OBD_Traces_Reset_All() {}
void OBD_Scan_File_Create() {}
void OBD_Manual_Request_Set(const QByteArray &) {}
