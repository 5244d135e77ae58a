#pragma once

// The main window's part of the firmware feature switches: after every identification (and at
// start-up, after a car file, after a firmware update, in master mode) the link decides which
// features the connected firmware has (FW_Features_Apply) and this part shows, hides, enables
// or disables the main window's own controls accordingly. It also carries out the firmware
// update check's message, download page and window lock, and the firmware menu item.

#include "core/msg.h"

struct FW_Feature_Switches;

// The switches applied to Form_Orvix (nothing while it does not exist).
void FW_Switches_Show(const FW_Feature_Switches &sw);

// Menu_About_FirmWare enabled or disabled.
void FW_About_Firmware_Enable(bool on);
// The firmware update check: kind 5 tells the technician to update the program (and the download
// page opens), kind 7 names the controller the program cannot serve.
void FW_Update_Message(MSG_Kinds kind);
void FW_Download_Page_Open();
// The main window enabled or disabled (locked while the firmware needs an update).
void FW_Main_Window_Enable(bool on);
