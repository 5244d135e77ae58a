// Temporary until the scanner recording lands (see obd_ui_pending.h).
#include "diagnostics/obd_ui_pending.h"

void OBD_Trace_Reset(int) {}
void OBD_Trace_Add(int) {}
void OBD_Trace_Draw(int) {}
void OBD_Scan_File_Create() {}
