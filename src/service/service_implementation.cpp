// The service functions as the layers below them see them: their timers, folders and log files,
// the firmware loader and the service report. The FTP services are not built yet: their stand-ins
// are the block at the end of the implementation class.

#include "service/service_implementation.h"

#include "config/car_registry.h"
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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace {

bool Viewer_Folders()
{
    const QString viewer = Program_Dir + QLatin1String("/Viewer/");
    const QString data = viewer + QLatin1String("Data/");
    return (QFileInfo(viewer).isDir() || QDir().mkpath(viewer)) && (QFileInfo(data).isDir() || QDir().mkpath(data));
}

void Log_Files_Delete()
{
    for (const QString &file : {Program_Dir + QLatin1Char('/') + Program_Name + QLatin1String(".log"),
                                Program_Dir + QLatin1String("/Address.log")})
        if (QFileInfo(file).isFile())
            QFile::remove(file);
}

void Log_Timer_Set(int ms)
{
    if (!Form_Orvix)
        return;
    QTimer *t = Form_Orvix->Timer_Log_FTP;
    t->stop();
    t->setInterval(ms);
    if (Settings.Internet_On)
        t->start();
}

void Messenger_Timer_Set(int ms)
{
    if (!Form_Orvix)
        return;
    QTimer *t = Form_Orvix->Timer_MSG_FTP;
    t->stop();
    t->setInterval(ms);
    t->start();
}

// The master-mode tick: the poll interval follows the settings; without a client address the
// master-mode window is shown; there is no file exchange with a client.
void Master_Poll()
{
    if (!Form_Orvix)
        return;
    Form_Orvix->Timer_View_FTP->setInterval(Settings.FTP_View_Dalay);
    if (!Master_Argument.isEmpty())
        return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form_Master") && !w->isVisible())
            w->show();
}

// The implementation registered at start-up.
class Service_Functions_Implementation final : public Service_Functions_Interface
{
public:
    // ---- Usage log ----------------------------------------------------------------------------------
    void Log_Files_Delete() override { ::Log_Files_Delete(); }
    void Log_Timer_Set(int ms) override { ::Log_Timer_Set(ms); }
    // No usage log is kept yet: there is nothing to upload, so the upload timer stops.
    void Log_Upload_Timer() override
    {
        if (Form_Orvix)
            Form_Orvix->Timer_Log_FTP->stop();
    }
    // ---- Remote support -----------------------------------------------------------------------------
    void Master_Poll() override { ::Master_Poll(); }
    void Messenger_Timer_Set(int ms) override { ::Messenger_Timer_Set(ms); }
    bool Viewer_Folders() override { return ::Viewer_Folders(); }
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
    void Loader_Family_Table() override { ::Loader_Family_Table(); }
    void Loader_Reply() override { ::Loader_Reply(); }
    void Loader_Link_Lost() override { ::Loader_Link_Lost(); }
    void Loader_Connect() override { ::Loader_Connect(); }
    void Loader_Retry() override { ::Loader_Retry(); }

    // ==== Not built yet ==============================================================================
    // Each stand-in below does nothing and answers the neutral value. No FTP connection ever exists,
    // so the shutdown does not wait, and Log_Event records nothing (false).

    // ---- FTP services -------------------------------------------------------------------------------
    void FTP_Close_Timer_Start() override {}
    bool FTP_News_Show_Newest() override { return false; }
    void Log_FTP_Close() override {}
    void FTP_Close() override {}
    void Master_FTP_Close() override {}
    bool Log_FTP_Exists() override { return false; }
    bool FTP_Exists() override { return false; }
    bool Master_FTP_Exists() override { return false; }
    // ---- Usage log ----------------------------------------------------------------------------------
    bool Log_Event(std::uint8_t, const QString &) override { return false; }
    // ---- Remote support: master mode and messenger --------------------------------------------------
    void Master_Server_Cleanup() override {}
    void Messenger_History_Clear() override {}
    void Messenger_History_Load() override {}
    void Messenger_Incoming_Mark() override {}
    void Messenger_Poll(bool) override {}
    void Messenger_Chat_Label_Set(const QString &) override {}
    // ---- Remote support: viewer ---------------------------------------------------------------------
    void Viewer_Capture_Car_ID() override {}
    void Viewer_Capture_Tables() override {}
    void Viewer_Frame_Save(const QByteArray &) override {}
    void Viewer_Reply_Save(const QByteArray &) override {}
    void Viewer_Data_Write() override {}
    void Viewer_Data_Clear() override {}
    void Viewer_Check() override {}
    void Viewer_GAS_Write(bool) override {}
    void Viewer_Windows_Write() override {}
};

} // namespace

Service_Functions_Interface &Service_Functions_Instance()
{
    static Service_Functions_Implementation implementation;
    return implementation;
}

