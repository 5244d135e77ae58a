// The service functions' timers, folders and log files, and the few of their routines that the
// layers above need now. The FTP services (usage log upload, update check, newsletters, support
// messenger, master mode exchange), the firmware loader and the print report come with the service
// functions themselves; until then their hooks stay empty: no FTP connection ever exists, so the
// shutdown does not wait, and Log_Event records nothing (false).

#include "service/service_services.h"

#include "core/globals.h"
#include "core/services.h"
#include "core/settings.h"
#include "mainwindow/form_orvix.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
// master-mode window is shown. The file exchange with a client comes with the FTP services.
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

} // namespace

void Service_Services_Register()
{
    Services.Viewer_Folders = Viewer_Folders;
    Services.Log_Files_Delete = Log_Files_Delete;
    Services.Log_Timer_Set = Log_Timer_Set;
    // No usage log is kept yet: there is nothing to upload, so the upload timer stops.
    Services.Log_Upload_Timer = [] {
        if (Form_Orvix)
            Form_Orvix->Timer_Log_FTP->stop();
    };
    Services.Messenger_Timer_Set = Messenger_Timer_Set;
    Services.Master_Poll = Master_Poll;
}
