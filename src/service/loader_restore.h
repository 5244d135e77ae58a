#pragma once
// The configuration around a firmware load: saved before the load (the car file and "Temp.cfg" with
// its history copy) and restored into the controller running the new firmware.
//
// The restore reads the saved car file, or "Temp.cfg" when that is gone; when neither can be read
// nothing is sent and the message names the file. Firmware name, date and version come from the
// file loaded (kept at Load), not from whatever file was read since.

#include <QString>

// Before the load: the car file under its current name and "Temp.cfg" beside it with its history
// copy (CFG_Save with CFG_Save_Also::Temp_Copy); right after it, its name kept as Loader_CFG_Name
// (message kind 2 once the file was written; a file that could not be written keeps the save's
// message). While a read of the configuration runs the save waits as action 10, and the load
// queued after it runs after both. False when "Temp.cfg" could not be written at once.
// A configuration not read whole from the controller (Scripts_State.Config_Read_Whole: the loader
// opened before the connect script's read ended, with no controller answering, or after the link to
// the controller read was lost, when another may answer) is not saved:
// the user is told that no configuration was read, and nothing is restored after the load.
bool Loader_Configuration_Save();
// False when the last Load saved nothing (no configuration read whole): no restore follows it.
bool Loader_Restore_Due();
// After the load, once the controller is connected: the car file name back into the settings and
// the restore queued (action 49); nothing when the Load saved nothing.
void Loader_Restore_Queue();
// Action 49: defaults, the saved file read, what the build's car file does not carry (the sensor
// types before 5.20) as the controller had it when the load began, the new firmware's information
// and its defaults, the file written back and the pages refilled; then actions 46 and 5 are queued. False (nothing queued,
// an error shown) when no file could be read. A car file that could not be written back is told at
// once and again at the end (action 46), beside the configuration restored.
bool Loader_Config_Restore();
// The file the restore reads: the saved car file, else "Temp.cfg"; empty when neither exists.
QString Loader_Restore_Source();
