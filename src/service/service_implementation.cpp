// The service functions as the layers below them see them: one implementation of every interface
// they declare for them, registered in each slot. Its members are defined in the units that own the
// work; here are only those of no single unit: the usage log and the messenger on the main window's
// timers, a window shown, a routine of a window or of the remote view guarded by the window's being
// there or the viewer's running, a value read from the loader's window.

#include "service/service_implementation.h"
#include "service/service_implementation_class.h"

#include "config/car_registry.h"
#include "core/globals.h"
#include "link/action_queue.h"
#include "link/frames.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "service/form_loader.h"
#include "service/loader_exchange.h"
#include "service/service_forms.h"
#include "service/master_data.h"
#include "service/messenger.h"
#include "service/internet_menus.h"
#include "service/usage_log.h"
#include "service/viewer_apply.h"
#include "link/service_functions_data.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// The usage log's retry timer is the main window's.
Usage_Log &Log()
{
    // The timer is handed over on the first call made once the main window exists. Every use of
    // the log in this unit comes through here, so calls before that work on the same log, just
    // without a timer from here.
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
    // The wait begins anew with each call: 900 ms into a running wait, a call with 1000 makes the
    // timer fire 1000 ms from now.
    t->stop();
    t->setInterval(ms);
    t->start();
}

void Log_Timer_Set(int ms)
{
    Log().Log_Timer_Set(ms);
}

void Service_Implementation::Log_Upload_Timer() { Log().Log_Upload_Timer(); }

bool Service_Implementation::Log_Event(std::uint8_t kind, const QString &text) { return Log().Log_Event(kind, text); }

void Service_Implementation::Log_FTP_Close() { Log().Log_FTP_Close(); }

bool Service_Implementation::Log_FTP_Exists() { return Log().Log_FTP_Exists(); }

void Service_Implementation::FTP_Close_Timer_Start()
{
    if (!Form_FTP)
        return;
    // The step is set back to 0 here, so a repeated call does not take the start-up case again.
    // The pop-up type is set before the timer is started.
    if (Service_Functions_Data.FTP_Step == 1) {
        Service_Functions_Data.FTP_Step = 0;
        Form_FTP->FTP_Popup_Type = 1;
    }
    Form_FTP->FTP_Close_Timer_Start();
}

// Without the window the answer is false, the same as when the window itself says no.
bool Service_Implementation::FTP_News_Show_Newest() { return Form_FTP && Form_FTP->FTP_News_Show_Newest(); }

void Service_Implementation::FTP_Close()
{
    if (Form_FTP)
        Form_FTP->FTP_Close();
}

bool Service_Implementation::FTP_Exists() { return Form_FTP && Form_FTP->FTP_Exists(); }

void Service_Implementation::Messenger_Poll(bool write_identity)
{
    // Stopped first, so that the timer cannot start a second poll while this one runs. Master mode
    // returns right after and so leaves it stopped. The next wait starts only when the poll is
    // done: a poll of 300 ms gives one about every 1.3 s.
    if (Form_Orvix)
        Form_Orvix->Timer_MSG_FTP->stop();
    if (Master_Mode)
        return;
    ::Messenger_Poll(write_identity);
    // Copied after the poll, which may change them. Code in the link layer can read this shared
    // data without knowing the messenger.
    Service_Functions_Data.Messenger_Consultant_Online = Messenger.Consultant_Online;
    Service_Functions_Data.Messenger_Not_Received = Messenger.Message_Pending;
    Service_Functions_Data.Viewer_Running = Messenger.Viewer_Running;
    Messenger_Menu_Follow();
    Viewer_Session_Show(Messenger.Viewer_Running);
    ::Messenger_Timer_Set(1000);
}

void Service_Implementation::Messenger_Chat_Label_Set(const QString &label)
{
    if (Form_FTP_Messenger)
        Form_FTP_Messenger->Label_Set(label);
}

void Service_Implementation::Viewer_Frame_Save(const QByteArray &frame)
{
    // In master mode frames are saved whether or not the viewer runs; otherwise only while it
    // runs.
    if (Messenger.Viewer_Running || Master_Mode)
        ::Viewer_Frame_Save(frame);
}

void Service_Implementation::Viewer_Reply_Save(const QByteArray &frame)
{
    // Narrower than the test for frames: replies are not saved in master mode, even with the
    // viewer running.
    if (Messenger.Viewer_Running && !Master_Mode)
        ::Viewer_Reply_Save(frame);
}

void Service_Implementation::Viewer_Data_Write()
{
    if (Messenger.Viewer_Running && !Master_Mode)
        Viewer_Client_Data_Write();
}

void Service_Implementation::Viewer_Check()
{
    // The process is looked up now instead of trusting the last poll. The result goes into both
    // flags, so that the guards above and the link layer agree until the next poll.
    Messenger.Viewer_Running = Messenger_Companion_Running(QStringLiteral("Viewer.exe"));
    Service_Functions_Data.Viewer_Running = Messenger.Viewer_Running;
    Viewer_Session_Show(Messenger.Viewer_Running);
    if (Messenger.Viewer_Running)
        Viewer_Client_Data_Write();
}

void Service_Implementation::PRN_Show() { Show_Centred(Form_PRN); }

void Service_Implementation::Loader_Show() { Show_Centred(Form_Loader); }

void Service_Implementation::LDR_Captions_Create()
{
    if (Form_Loader)
        Form_Loader->Captions_Create();
}

void Service_Implementation::LDR_Captions_Free()
{
    if (Form_Loader)
        Form_Loader->Captions_Free();
}

void Service_Implementation::LDR_Captions_Translate()
{
    if (Form_Loader)
        Form_Loader->Captions_Translate();
}

void Service_Implementation::LDR_Open()
{
    // The first byte of the last sent frame is the address it went to. For the application only
    // the action is queued and the window is not shown here; for any other address it opens at
    // once.
    if (Link_Frames.Link_Sent_Frame[0] == Link_Address_App)
        Action_Queue_Add(37);
    else
        Show_Centred(Form_Loader);
}

// The global routine runs first and the main window is enabled after it. The leading colons
// matter: without them the method would call itself.
void Service_Implementation::Loader_Exit()
{
    ::Loader_Exit();
    if (Form_Orvix)
        Form_Orvix->setEnabled(true);
}

// This and the next three getters return a null string while the loader window does not exist, so
// callers need no test of their own.
QString Service_Implementation::Loader_Prompt() { return Form_Loader ? Form_Loader->Label_Loader_Prompt->text() : QString(); }

QString Service_Implementation::Loader_File_Name() { return Form_Loader ? Form_Loader->Edit_Loader_File_Name->text() : QString(); }

QString Service_Implementation::Loader_File_Version() { return Form_Loader ? Form_Loader->Edit_Loader_File_Ver->text() : QString(); }

QString Service_Implementation::Loader_File_Date() { return Form_Loader ? Form_Loader->Edit_Loader_File_Data->text() : QString(); }

void Service_Implementation::Loader_Restore_Path_Set(const QString &path)
{
    if (Loader_State.Loader_Nothing_Saved)
        return; // no car file was saved at Load: the current one stays
    Car_Registry.CFG_File_Path = path;
    Car_Registry.Chosen = {}; // the restore reads this file, not one chosen before
}

Service_Implementation &Service_Implementation::Instance()
{
    // Created on first use and kept until the program exits, so the pointers handed to the slots
    // stay valid for the whole run.
    static Service_Implementation implementation;
    return implementation;
}

void Service_Register_All()
{
    // Every slot gets the same object, converted to that slot's interface. A new interface needs
    // both a base in the class and a line here, or its slot is never filled from this routine.
    Service_Implementation &implementation = Service_Implementation::Instance();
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

