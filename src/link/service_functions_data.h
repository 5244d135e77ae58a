#pragma once

// The service functions' state that the link and the main window read: the firmware loader's and
// the remote support's switches. One instance, Service_Functions_Data. The car file saved before a
// firmware update is Loader_CFG_Name (core/msg.h).

#include <QString>

#include <cstdint>

// The service functions' state.
struct Service_Functions_State
{
    std::uint8_t FTP_Step = 0;        // what the update pop-up does next (1: update check)
    std::uint8_t LDR_Update_Flag = 0;
    std::int32_t LDR_Newer_Version = 0; // x * 100 + y
    bool Loader_Active = false;       // replies of the bootloader address go to the loader
    bool Loader_Shown = false;        // the firmware loader window is showing
    bool Messenger_Consultant_Online = false;
    bool Messenger_Chat_Open = false;
    bool Messenger_Not_Received = false; // a sent message is still marked as not received
    bool PRN_Window_Open = false;
    bool Viewer_Running = false;
    // The row of the language table last chosen for the update window or the printed manual
    // (0 none yet; 1, 2, 3 English, Russian, Lithuanian) and its two-letter code.
    int Language_Row = 0;
    QString Language_Code;
};

extern Service_Functions_State Service_Functions_Data;
