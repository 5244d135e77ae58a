#pragma once

// What the core, the link and the main window ask of the service functions (firmware loader,
// service report, FTP services, usage log, remote support): their routines (one virtual function
// each); the state the link reads is Service_Functions_Data (link/service_functions_data.h). The
// service functions register their implementation in `Service_Functions` at start-up.

#include "core/interface_slot.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class Service_Functions_Interface
{
public:
    virtual ~Service_Functions_Interface() = default;

    virtual void FTP_Close_Timer_Start() = 0;
    virtual bool FTP_News_Show_Newest() = 0;
    virtual void LDR_Captions_Create() = 0;
    virtual void LDR_Captions_Free() = 0;
    virtual void LDR_Captions_Translate() = 0;
    virtual void LDR_Open() = 0;
    virtual void LDR_Update_Check() = 0;
    virtual void Loader_Config_Restore() = 0;
    virtual void Loader_Config_Restore_Done() = 0;
    virtual void Loader_Exit() = 0;
    // The firmware loader's texts in its messages: the prompt label and the firmware file's name,
    // version and date edits; and the car file restored after an update (Config_Dir/car file).
    virtual QString Loader_Prompt() = 0;
    virtual QString Loader_File_Name() = 0;
    virtual QString Loader_File_Version() = 0;
    virtual QString Loader_File_Date() = 0;
    virtual void Loader_Restore_Path_Set(const QString &path) = 0;
    virtual void Loader_Family_Table() = 0;
    virtual void Loader_Reply() = 0;
    virtual void Loader_Link_Lost() = 0;
    virtual void Loader_Connect() = 0;
    // A frame of the bootloader address went unanswered below the link's try limit.
    virtual void Loader_Retry() {}
    virtual bool Log_Event(std::uint8_t type, const QString &text) = 0;
    virtual void Log_Files_Delete() = 0;
    virtual void Log_FTP_Close() = 0; // the three FTP connections: close when open ...
    virtual void FTP_Close() = 0;
    virtual void Master_FTP_Close() = 0;
    virtual bool Log_FTP_Exists() = 0; // ... and whether each one exists
    virtual bool FTP_Exists() = 0;
    virtual bool Master_FTP_Exists() = 0;
    virtual void Log_Timer_Set(int ms) = 0;
    virtual void Log_Upload_Timer() = 0;
    virtual void Master_Poll() = 0;
    virtual void Master_Server_Cleanup() = 0;
    virtual void Messenger_History_Clear() = 0;
    virtual void Messenger_History_Load() = 0;
    virtual void Messenger_Incoming_Mark() = 0;
    virtual void Messenger_Poll(bool now) = 0;
    virtual void Messenger_Timer_Set(int ms) = 0;
    virtual void PRN_Live_Values_Fill() = 0;
    virtual void PRN_Show() = 0;    // the service-report window
    virtual void Loader_Show() = 0; // the firmware loader window, without a controller
    virtual void Viewer_Capture_Car_ID() = 0;
    virtual void Viewer_Capture_Tables() = 0;
    virtual bool Viewer_Folders() = 0; // false when a viewer folder cannot be created
    virtual void Viewer_Frame_Save(const QByteArray &frame) = 0;
    virtual void Viewer_Reply_Save(const QByteArray &frame) = 0;
    virtual void Viewer_Data_Write() = 0;
    virtual void Viewer_Data_Clear() = 0;
    virtual void Viewer_Check() = 0;
    virtual void Viewer_GAS_Write(bool mode) = 0;
    virtual void Viewer_Windows_Write() = 0;
    // The chat window's state label.
    virtual void Messenger_Chat_Label_Set(const QString &label) = 0;
    // The service-book cells of the print layout (PRN_ST_ keys) into and out of the car file held by
    // the parameter-file store.
    virtual void PRN_Cells_Car_File_Write() = 0;
    virtual void PRN_Cells_Car_File_Read() = 0;
};

extern Interface_Slot<Service_Functions_Interface> Service_Functions;
