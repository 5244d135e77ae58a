#pragma once

// The service functions as the layers below them call them: one class for all the small interfaces
// they declare. Each routine is defined in the unit that owns it (the firmware loader and its
// exchange, the configuration restore, the usage log's files, the messenger, the remote view and
// the master's exchange and poll); the usage log and the messenger on the main window's timers and
// what else belongs to no single unit are defined in service_implementation.cpp, which also
// registers the class.

#include "config/car_file_service_book_interface.h"
#include "core/loader_captions_interface.h"
#include "core/service_answers_interface.h"
#include "link/connection_services_interface.h"
#include "link/loader_link_interface.h"
#include "link/viewer_capture_interface.h"
#include "link_ui/report_live_values_interface.h"
#include "mainwindow/messenger_views_interface.h"
#include "mainwindow/service_commands_interface.h"
#include "mainwindow/service_shutdown_interface.h"
#include "mainwindow/service_timers_interface.h"
#include "mainwindow/viewer_window_capture_interface.h"

class Service_Implementation final : public Service_Answers_Interface,
                                     public Loader_Captions_Interface,
                                     public Loader_Link_Interface,
                                     public Viewer_Capture_Interface,
                                     public Connection_Services_Interface,
                                     public Report_Live_Values_Interface,
                                     public Service_Commands_Interface,
                                     public Service_Timers_Interface,
                                     public Service_Shutdown_Interface,
                                     public Messenger_Views_Interface,
                                     public Viewer_Window_Capture_Interface,
                                     public Car_File_Service_Book_Interface
{
public:
    static Service_Implementation &Instance();

    // ---- Usage log ----------------------------------------------------------------------------------
    void Log_Files_Delete() override;
    void Log_Upload_Timer() override;
    // True when an upload started; at shutdown (kind 3) the log deletes its files itself when that
    // upload fails or is cut off by the closing wait.
    bool Log_Event(std::uint8_t kind, const QString &text) override;
    void Log_FTP_Close() override;
    bool Log_FTP_Exists() override;
    // ---- Update and newsletter ----------------------------------------------------------------------
    // At start-up (step 1) the pop-up waits 5 s before its first check, without showing.
    void FTP_Close_Timer_Start() override;
    bool FTP_News_Show_Newest() override;
    void FTP_Close() override;
    bool FTP_Exists() override;
    // ---- Remote support -----------------------------------------------------------------------------
    void Master_Poll() override;
    void Master_Server_Cleanup() override;
    void Master_FTP_Close() override;
    bool Master_FTP_Exists() override;
    // The poll: in master mode the timer stays off; otherwise one poll, then every second.
    void Messenger_Poll(bool write_identity) override;
    void Messenger_History_Clear() override;
    void Messenger_Chat_Label_Set(const QString &label) override;
    void Messenger_History_Load() override;
    void Messenger_Incoming_Mark() override;
    void Messenger_Companion_Retry() override;
    // ---- Remote view, installer's side ---------------------------------------------------------------
    void Viewer_Frame_Save(const QByteArray &frame) override;
    void Viewer_Reply_Save(const QByteArray &frame) override;
    void Viewer_Data_Write() override;
    void Viewer_Data_Clear() override;
    // The end of the re-read of every block: the data file follows while the viewer runs.
    void Viewer_Check() override;
    // ---- Windows ------------------------------------------------------------------------------------
    void PRN_Show() override;
    // ---- Service report -----------------------------------------------------------------------------
    void PRN_Live_Values_Fill() override;
    void PRN_Cells_Car_File_Write() override;
    void PRN_Cells_Car_File_Read() override;
    void Loader_Show() override;
    // ---- Firmware loader ----------------------------------------------------------------------------
    void LDR_Captions_Create() override;
    void LDR_Captions_Free() override;
    void LDR_Captions_Translate() override;
    // After the application's last frame the controller is first switched to its bootloader
    // (action 37, whose script ends by showing the window).
    void LDR_Open() override;
    void LDR_Update_Check() override;
    void Loader_Config_Restore() override;
    void Loader_Config_Restore_Done() override;
    void Loader_Exit() override;
    QString Loader_Prompt() override;
    QString Loader_File_Name() override;
    QString Loader_File_Version() override;
    QString Loader_File_Date() override;
    void Loader_Restore_Path_Set(const QString &path) override;
    void Loader_Reply() override;
    void Loader_Link_Lost() override;
    void Loader_Connect() override;
    void Loader_Retry() override;

    // ---- Remote view, master's side ------------------------------------------------------------------
    void Viewer_Capture_Car_ID() override;
    void Viewer_Capture_Tables() override;
    void Viewer_GAS_Write(bool mode) override;
    void Viewer_Windows_Write() override;
};
