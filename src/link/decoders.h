#pragma once

// Reply decoders: each runs as one action word of the sequencer right after the valid reply to
// its request has arrived, so it may rely on the reply's length, address and command (the reply
// check has tested them). They copy the data bytes of Link_Rx_Frame (0 address, 1 command, data
// from 2) into Config_Object, into the tables of the link and of the calibration, or into the
// windows through hooks. The calibration's tables (CLB_Points, FAC_Curve_Table, Inject_Factors,
// RPM_Table_Packed) and the editor's GPG_PET_RPM_Table are the state of those subsystems, reached
// through their interfaces. None sends a frame. The status reply is DATA_Live_Decode (live_data.h).

#include "link/decoders_state.h"

#include <QString>

// ---- Decoders (no arguments; they read Link_Rx_Frame) ---------------------------------------------
// What the program held before it held any car's configuration (the configuration, the
// petrol-by-RPM table, the correction curves, the trouble codes of the automatic clearing): kept
// at the first controller's first answer or the first car file opened since the start, whichever
// comes first. A controller identified after another (no car file opened between) starts from it,
// so that what its firmware does not read is what a fresh start on it holds, not the other
// controller's values. Keep takes it only once; Forget (at the start of the run) lets it be taken
// anew.
void Config_Start_Keep();
void Config_Start_Forget();
void Reply_Identify();          // word 15 (with the engine's Bluetooth step), command 33
void Reply_Car_ID();            // word 34, command 44
void Reply_Param_Block();       // word 38, command 36
void Reply_Injector_Table();    // word 42, command 37
void Reply_Table_39();          // word 70, commands 39 and 41
void Reply_Table_40();          // word 74, commands 40 and 42
void Reply_Table_By_Mode();     // word 78
void Reply_Cylinder_Data();     // word 46, command 43
void Reply_RPM_Table_Size();    // word 54, command 47
void Reply_RPM_Table_Chunk();   // word 58, command 55
void Reply_Password_Owner();    // word 50, command 57
void Reply_Service_Timer();     // word 82, command 59
void Reply_Injector_Table_5();  // word 63, command 193
void Reply_Injector_Tables();   // word 68, command 199
void Reply_ADJ_Sample();        // word 104, command 194
void Reply_Memory_Block();      // word 108, command 197
void Reply_OBD_Err_Settings();  // word 97, command 202
void Reply_OBD_Err_Counter();   // word 100, command 203
// Correction curve c (1..5) from reply position pos: eight points of slope (2), correction and
// axis bytes; returns the position after the curve. The temperature axes (curves 2 and 5) keep
// their bytes in Decoders.FAC_Temp_Axes; decoded before the controller's sensor types are known
// (the connect script reads the fifth curve before the parameter block), they are decoded again
// by Reply_Param_Block with the types it brings.
int Reply_Curve_Decode(int c, int pos);
// The owner record text (bytes 10..73 of the password reply, 0xFF left out) split into its date
// and its fields.
PSW_Owner_Class PSW_Owner_Parse(const QString &record);
