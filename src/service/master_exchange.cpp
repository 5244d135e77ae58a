#include "service/master_exchange.h"
#include "service/service_implementation_class.h"

#include "core/globals.h"
#include "core/ini_file.h"
#include "core/settings.h"
#include "service/ftp_services.h"
#include "service/master_data.h"
#include "service/messenger.h"
#include "service/flag_file.h"
#include "core/file_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int Master_Timeout_ms = 3000;

// The data file on its way to the server lies aside under this name until its flag is there too: a
// change made meanwhile writes a new "Data.ini" with its flag, which waits for the next exchange.
const QString Sending_Name = QStringLiteral("Data.snd");

// A file of the exchange that may go to the server: the program's own regular file, no link and no
// second name of another file (Viewer_Sent_Files).
bool Sendable(const QString &path)
{
    return File_Kind_At(path, Viewer_Sent_Files) == File_Kind::Regular;
}

} // namespace

Master_Exchange &Master_Exchange::Instance()
{
    static Master_Exchange exchange;
    return exchange;
}

QString Master_Exchange::Local(const QString &name) const
{
    return Viewer_Dir() + name;
}

bool Master_Exchange::Start(const QString &ip)
{
    if (session_ || !IP_Literal(ip) || Closing)
        return false;
    return Session_Start(ip);
}

bool Master_Exchange::Session_Start(const QString &ip)
{
    Ftp_Endpoint endpoint;
    if (!FTP_Server_Endpoint(FTP_Server_User(), Master_Timeout_ms, endpoint))
        return false;
    if (!Viewer_Folders())
        return false;
    ip_ = ip;
    session_ = std::make_unique<Ftp_Session>(endpoint);
    connect(session_.get(), &Ftp_Session::Finished, this, &Master_Exchange::On_Result);
    step_ = Step::Login;
    return session_->Login();
}

bool Master_Exchange::Cleanup(const QString &ip)
{
    // The last exchange: a poll still running gives way, and no poll follows.
    Closing = true;
    Close();
    if (!IP_Literal(ip) || !Session_Start(ip))
        return false;
    step_ = Step::Clean_Login;
    return true;
}

void Master_Exchange::Close()
{
    if (!session_)
        return;
    step_ = Step::None;
    // A result the cancelled session still reports belongs to no step of a later exchange.
    QObject::disconnect(session_.get(), nullptr, this, nullptr);
    session_.release()->deleteLater();
}

void Master_Exchange::End()
{
    Close();
    emit Finished();
}

// A one-byte flag placed on the server under its own name, through a local file of that name.
void Master_Exchange::Request_Place()
{
    const QString name = ip_ + QLatin1String(".get");
    if (!Viewer_Name_Own(Local(name)) || !Flag_File_Create(Local(name), Viewer_Sent_Files)) {
        End();
        return;
    }
    step_ = Step::Request;
    if (!session_->Put(Local(name), name, Viewer_Sent_Files))
        End();
}

// A file that did not reach the server goes back, the changes made since over it, with its flag.
void Master_Exchange::Sending_Restore()
{
    const QString sending = Local(Sending_Name), data = Local(QStringLiteral("Data.ini"));
    // Only the program's own file goes back: a link (or a second name) there is left as it is.
    Ini_File file;
    if (!file.Load(sending, Viewer_Sent_Files))
        return;
    if (QFileInfo::exists(data)) {
        Ini_File newer;
        if (newer.Load(data, Viewer_Sent_Files))
            Viewer_Data_Merge(file, newer, false);
    }
    if (!file.Save(data, File_Access::Kept, Viewer_Sent_Files))
        return;
    Viewer_File_Remove(sending);
    const QString flag = Local(QStringLiteral("Data.ok"));
    if (!QFileInfo::exists(flag))
        Flag_File_Create(flag, Viewer_Sent_Files);
}

void Master_Exchange::Send_Step()
{
    Sending_Restore();
    // A link where the data file or its flag should be is no data of the program's: nothing is sent.
    const QString data = Local(QStringLiteral("Data.ini"));
    if (Viewer_Name_Own(data) && Sendable(Local(QStringLiteral("Data.ok"))) && Sendable(data) && Master_Sending) {
        step_ = Step::Send_Check;
        if (!session_->Size(ip_ + QLatin1String(".ok")))
            End();
        return;
    }
    Waiting_Step();
}

void Master_Exchange::Waiting_Step()
{
    if (Master_Sent_Waiting) {
        step_ = Step::Waiting_Check;
        if (!session_->Size(ip_ + QLatin1String(".ok")))
            End();
        return;
    }
    Receive_Step();
}

void Master_Exchange::Receive_Step()
{
    if (Master_Sending) {
        End();
        return;
    }
    step_ = Step::Get_Check;
    if (!session_->Size(ip_ + QLatin1String(".get")))
        End();
}

void Master_Exchange::On_Result(const Ftp_Session::Result &r)
{
    const Step step = step_;
    step_ = Step::None;
    switch (step) {
    case Step::Login:
        if (!r.Ok)
            return End();
        step_ = Step::Folder;
        session_->Change_Dir(QStringLiteral("Viewer"));
        return;
    case Step::Folder:
        if (r.Ok)
            return Send_Step();
        step_ = Step::Folder_Make;
        session_->Make_Dir(QStringLiteral("Viewer"));
        return;
    case Step::Folder_Make:
        if (!r.Ok)
            return End();
        step_ = Step::Folder_Again;
        session_->Change_Dir(QStringLiteral("Viewer"));
        return;
    case Step::Folder_Again:
        if (!r.Ok)
            return End();
        return Send_Step();
    case Step::Send_Check:
        if (!r.Ok)
            return End();
        if (r.Size >= 0)
            return Waiting_Step(); // the client has not taken the last one yet
        Status = QStringLiteral("sending data to the client");
        if (!Viewer_Name_Own(Local(Sending_Name)))
            return End();
        Viewer_File_Remove(Local(Sending_Name));
        if (!QFile::rename(Local(QStringLiteral("Data.ini")), Local(Sending_Name)))
            return End();
        step_ = Step::Send_Set;
        if (!session_->Put(Local(Sending_Name), ip_ + QLatin1String(".set"), Viewer_Sent_Files)) {
            Sending_Restore();
            End();
        }
        return;
    case Step::Send_Set:
        if (!r.Ok) {
            Sending_Restore();
            return End();
        }
        step_ = Step::Send_Ok;
        if (!session_->Put(Local(QStringLiteral("Data.ok")), ip_ + QLatin1String(".ok"), Viewer_Sent_Files))
            End();
        return;
    case Step::Send_Ok:
        if (!r.Ok)
            return End(); // the file goes out again with the next exchange, flag and all
        Viewer_File_Remove(Local(Sending_Name));
        // A change written while the file was on its way keeps its flag for the next exchange.
        if (!QFileInfo::exists(Local(QStringLiteral("Data.ini"))))
            Viewer_File_Remove(Local(QStringLiteral("Data.ok")));
        Master_Sent_Waiting = true;
        step_ = Step::Send_Stale;
        session_->Delete(ip_ + QLatin1String(".ini")); // a stale answer, if any
        return;
    case Step::Send_Stale:
        return Waiting_Step();
    case Step::Waiting_Check:
        if (!r.Ok)
            return End();
        if (r.Size < 0)
            Master_Sent_Waiting = Master_Sending = false;
        return Receive_Step();
    case Step::Get_Check:
        if (!r.Ok || r.Size >= 0)
            return End(); // the request is not served yet
        step_ = Step::Ini_Check;
        session_->Size(ip_ + QLatin1String(".ini"));
        return;
    case Step::Ini_Check:
        if (!r.Ok)
            return End();
        if (r.Size < 0)
            return Request_Place();
        // The client's data comes in only at a name free for it: an old copy of the program's goes
        // first, a link standing there stays and nothing is fetched.
        if (!Viewer_Name_Own(Local(ip_ + QLatin1String(".ini"))))
            return End();
        Status = QStringLiteral("processing the input data");
        Viewer_File_Remove(Local(ip_ + QLatin1String(".ini")));
        step_ = Step::Ini_Get;
        if (!session_->Get(ip_ + QLatin1String(".ini"), Local(ip_ + QLatin1String(".ini"))))
            End();
        return;
    case Step::Ini_Get:
        if (!r.Ok)
            return End();
        step_ = Step::Ini_Delete;
        session_->Delete(ip_ + QLatin1String(".ini"));
        return;
    case Step::Ini_Delete:
        if (!Master_Sending)
            emit Received(Local(ip_ + QLatin1String(".ini")));
        Status = QStringLiteral("a request for data from the client");
        return Request_Place();
    case Step::Request:
        Viewer_File_Remove(Local(ip_ + QLatin1String(".get")));
        return End();
    case Step::Clean_Login:
        if (!r.Ok)
            return End();
        step_ = Step::Clean_Folder;
        session_->Change_Dir(QStringLiteral("Viewer"));
        return;
    case Step::Clean_Folder:
        if (!r.Ok)
            return End();
        step_ = Step::Clean_Get;
        session_->Delete(ip_ + QLatin1String(".get"));
        return;
    case Step::Clean_Get:
        step_ = Step::Clean_Ini;
        session_->Delete(ip_ + QLatin1String(".ini"));
        return;
    case Step::Clean_Ini:
        return End();
    case Step::None:
        return;
    }
}

void Service_Implementation::Master_Server_Cleanup() { Master_Exchange::Instance().Cleanup(Master_Argument); }

void Service_Implementation::Master_FTP_Close() { Master_Exchange::Instance().Close(); }

bool Service_Implementation::Master_FTP_Exists() { return Master_Exchange::Instance().Exists(); }
