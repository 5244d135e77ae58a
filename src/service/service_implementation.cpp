// The service functions as the layers below them see them: their timers, folders and log files,
// the firmware loader, the service report, the FTP services and the remote view.

#include "service/service_implementation.h"

#include "config/car_registry.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/frames.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "service/form_loader.h"
#include "service/loader_exchange.h"
#include "service/loader_restore.h"
#include "service/prn_report.h"
#include "service/service_forms.h"
#include "service/master_data.h"
#include "service/master_exchange.h"
#include "service/messenger.h"
#include "service/internet_menus.h"
#include "service/usage_log.h"
#include "service/viewer_apply.h"
#include "link/service_functions_data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

bool Viewer_Folders()
{
    const QString viewer = Program_Dir + QLatin1String("/Viewer/");
    const QString data = viewer + QLatin1String("Data/");
    return (QFileInfo(viewer).isDir() || QDir().mkpath(viewer)) && (QFileInfo(data).isDir() || QDir().mkpath(data));
}

namespace {

void Log_Files_Delete()
{
    for (const QString &file : {Program_Dir + QLatin1Char('/') + Program_Name + QLatin1String(".log"),
                                Program_Dir + QLatin1String("/Address.log")})
        if (QFileInfo(file).isFile())
            QFile::remove(file);
}

// The usage log's retry timer is the main window's.
Usage_Log &Log()
{
    Usage_Log &log = Usage_Log::Instance();
    if (!log.Timer() && Form_Orvix)
        log.Timer_Use(Form_Orvix->Timer_Log_FTP);
    return log;
}

} // namespace

void Messenger_Timer_Set(int ms)
{
    if (!Form_Orvix)
        return;
    QTimer *t = Form_Orvix->Timer_MSG_FTP;
    t->stop();
    t->setInterval(ms);
    t->start();
}

void Log_Timer_Set(int ms)
{
    Log().Log_Timer_Set(ms);
}

namespace {

// The master-mode tick: one exchange with the client named on the command line, the timer
// started again when it ends; without a client address the master-mode window is shown.
void Master_Poll()
{
    if (!Form_Orvix)
        return;
    QTimer *timer = Form_Orvix->Timer_View_FTP;
    timer->stop();
    timer->setInterval(Settings.FTP_View_Dalay);
    Master_Exchange &exchange = Master_Exchange::Instance();
    static const bool wired = [&] {
        QObject::connect(&exchange, &Master_Exchange::Received, Form_Orvix, &Viewer_Master_Received);
        QObject::connect(&exchange, &Master_Exchange::Finished, Form_Orvix, [] {
            if (Master_Exchange::Instance().Closing)
                return;
            if (Form_Orvix && Master_Mode)
                Form_Orvix->Timer_View_FTP->start();
            Viewer_Caption_Keep();
            if (Form_Master && Master_Exchange::Instance().Master_Sending && !Form_Master->isVisible())
                Form_Master->show();
            if (Form_Master && Form_Master->isVisible())
                Form_Master->Status_Refresh();
        });
        return true;
    }();
    (void)wired;
    Viewer_ADJ_Watch();
    if (!Master_Argument.isEmpty()) {
        if (!exchange.Start(Master_Argument))
            timer->start();
        return;
    }
    // The window is built after the main window's first paint: until it exists, ask again.
    if (!Form_Master) {
        timer->start();
        return;
    }
    if (!Form_Master->isVisible())
        Form_Master->show();
}

// The implementation registered at start-up.
class Service_Functions_Implementation final : public Service_Answers_Interface,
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
    // ---- Usage log ----------------------------------------------------------------------------------
    void Log_Files_Delete() override { ::Log_Files_Delete(); }
    void Log_Upload_Timer() override { Log().Log_Upload_Timer(); }
    // True when an upload started; at shutdown (kind 3) the log deletes its files itself when that
    // upload fails or is cut off by the closing wait.
    bool Log_Event(std::uint8_t kind, const QString &text) override { return Log().Log_Event(kind, text); }
    void Log_FTP_Close() override { Log().Log_FTP_Close(); }
    bool Log_FTP_Exists() override { return Log().Log_FTP_Exists(); }
    // ---- Update and newsletter ----------------------------------------------------------------------
    // At start-up (step 1) the pop-up waits 5 s before its first check, without showing.
    void FTP_Close_Timer_Start() override
    {
        if (!Form_FTP)
            return;
        if (Service_Functions_Data.FTP_Step == 1) {
            Service_Functions_Data.FTP_Step = 0;
            Form_FTP->FTP_Popup_Type = 1;
        }
        Form_FTP->FTP_Close_Timer_Start();
    }
    bool FTP_News_Show_Newest() override { return Form_FTP && Form_FTP->FTP_News_Show_Newest(); }
    void FTP_Close() override
    {
        if (Form_FTP)
            Form_FTP->FTP_Close();
    }
    bool FTP_Exists() override { return Form_FTP && Form_FTP->FTP_Exists(); }
    // ---- Remote support -----------------------------------------------------------------------------
    void Master_Poll() override { ::Master_Poll(); }
    void Master_Server_Cleanup() override { Master_Exchange::Instance().Cleanup(Master_Argument); }
    void Master_FTP_Close() override { Master_Exchange::Instance().Close(); }
    bool Master_FTP_Exists() override { return Master_Exchange::Instance().Exists(); }
    // The poll: in master mode the timer stays off; otherwise one poll, then every second.
    void Messenger_Poll(bool write_identity) override
    {
        if (Form_Orvix)
            Form_Orvix->Timer_MSG_FTP->stop();
        if (Master_Mode)
            return;
        ::Messenger_Poll(write_identity);
        Service_Functions_Data.Messenger_Consultant_Online = Messenger.Consultant_Online;
        Service_Functions_Data.Messenger_Not_Received = Messenger.Message_Pending;
        Service_Functions_Data.Viewer_Running = Messenger.Viewer_Running;
        Messenger_Menu_Follow();
        Viewer_Session_Show(Messenger.Viewer_Running);
        ::Messenger_Timer_Set(1000);
    }
    void Messenger_History_Clear() override { ::Messenger_History_Clear(); }
    void Messenger_Chat_Label_Set(const QString &label) override
    {
        if (Form_FTP_Messenger)
            Form_FTP_Messenger->Label_Set(label);
    }
    void Messenger_History_Load() override { ::Messenger_History_Load(); }
    void Messenger_Incoming_Mark() override { ::Messenger_Incoming_Mark(); }
    void Messenger_Companion_Retry() override { ::Messenger_Companion_Retry(); }
    // ---- Remote view, installer's side ---------------------------------------------------------------
    void Viewer_Frame_Save(const QByteArray &frame) override
    {
        if (Messenger.Viewer_Running || Master_Mode)
            ::Viewer_Frame_Save(frame);
    }
    void Viewer_Reply_Save(const QByteArray &frame) override
    {
        if (Messenger.Viewer_Running && !Master_Mode)
            ::Viewer_Reply_Save(frame);
    }
    void Viewer_Data_Write() override
    {
        if (Messenger.Viewer_Running && !Master_Mode)
            Viewer_Client_Data_Write();
    }
    void Viewer_Data_Clear() override { ::Viewer_Data_Clear(); }
    // The end of the re-read of every block: the data file follows while the viewer runs.
    void Viewer_Check() override
    {
        Messenger.Viewer_Running = Messenger_Companion_Running(QStringLiteral("Viewer.exe"));
        Service_Functions_Data.Viewer_Running = Messenger.Viewer_Running;
        Viewer_Session_Show(Messenger.Viewer_Running);
        if (Messenger.Viewer_Running)
            Viewer_Client_Data_Write();
    }
    // ---- Windows ------------------------------------------------------------------------------------
    void PRN_Show() override { Show_Centred(Form_PRN); }
    // ---- Service report -----------------------------------------------------------------------------
    void PRN_Live_Values_Fill() override { ::PRN_Live_Values_Fill(); }
    void PRN_Cells_Car_File_Write() override { ::PRN_Service_Time_Write(); }
    void PRN_Cells_Car_File_Read() override { ::PRN_Service_Time_Read(); }
    void Loader_Show() override { Show_Centred(Form_Loader); }
    // ---- Firmware loader ----------------------------------------------------------------------------
    void LDR_Captions_Create() override
    {
        if (Form_Loader)
            Form_Loader->Captions_Create();
    }
    void LDR_Captions_Free() override
    {
        if (Form_Loader)
            Form_Loader->Captions_Free();
    }
    void LDR_Captions_Translate() override
    {
        if (Form_Loader)
            Form_Loader->Captions_Translate();
    }
    // After the application's last frame the controller is first switched to its bootloader
    // (action 37, whose script ends by showing the window).
    void LDR_Open() override
    {
        if (Link_Frames.Link_Sent_Frame[0] == Link_Address_App)
            Action_Queue_Add(37);
        else
            Show_Centred(Form_Loader);
    }
    void LDR_Update_Check() override { ::LDR_Update_Check(); }
    void Loader_Config_Restore() override { ::Loader_Config_Restore(); }
    void Loader_Config_Restore_Done() override { ::Loader_Config_Restore_Done(); }
    void Loader_Exit() override
    {
        ::Loader_Exit();
        if (Form_Orvix)
            Form_Orvix->setEnabled(true);
    }
    QString Loader_Prompt() override { return Form_Loader ? Form_Loader->Label_Loader_Prompt->text() : QString(); }
    QString Loader_File_Name() override { return Form_Loader ? Form_Loader->Edit_Loader_File_Name->text() : QString(); }
    QString Loader_File_Version() override { return Form_Loader ? Form_Loader->Edit_Loader_File_Ver->text() : QString(); }
    QString Loader_File_Date() override { return Form_Loader ? Form_Loader->Edit_Loader_File_Data->text() : QString(); }
    void Loader_Restore_Path_Set(const QString &path) override { Car_Registry.CFG_File_Path = path; }
    void Loader_Reply() override { ::Loader_Reply(); }
    void Loader_Link_Lost() override { ::Loader_Link_Lost(); }
    void Loader_Connect() override { ::Loader_Connect(); }
    void Loader_Retry() override { ::Loader_Retry(); }

    // ---- Remote view, master's side ------------------------------------------------------------------
    void Viewer_Capture_Car_ID() override { ::Viewer_Capture_Car_ID(); }
    void Viewer_Capture_Tables() override { ::Viewer_Capture_Tables(); }
    void Viewer_GAS_Write(bool mode) override { ::Viewer_GAS_Write(mode); }
    void Viewer_Windows_Write() override { ::Viewer_Windows_Write(); }
};

} // namespace

void Service_Register_All()
{
    static Service_Functions_Implementation implementation;
    Service_Answers.Register(&implementation);
    Loader_Captions.Register(&implementation);
    Loader_Link.Register(&implementation);
    Viewer_Capture.Register(&implementation);
    Connection_Services.Register(&implementation);
    Report_Live_Values.Register(&implementation);
    Service_Commands.Register(&implementation);
    Service_Timers.Register(&implementation);
    Service_Shutdown.Register(&implementation);
    Messenger_Views.Register(&implementation);
    Viewer_Window_Capture.Register(&implementation);
    Car_File_Service_Book.Register(&implementation);
}

