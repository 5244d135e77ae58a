#pragma once

// Connects every handler to its control once per main window (from CFG_Page_Init).
void CFG_Handlers_Connect();
