#pragma once
// The consultant's side of the remote view: one exchange with the maker's server per poll, in the
// server's folder "Viewer", with the files named after the client's address: the request ".get",
// the client's data ".ini", the master's data ".set" and its flag ".ok". Each step runs on an FTP
// session's worker; the window thread only reacts to results.

#include "service/ftp_session.h"

#include <QObject>
#include <QString>

#include <memory>

class Master_Exchange : public QObject
{
    Q_OBJECT
public:
    static Master_Exchange &Instance();

    // Starts one exchange with the client at address ip (an IP literal); false when none starts.
    bool Start(const QString &ip);
    // At shutdown: removes the request and the client's data from the server; no exchange starts
    // after it.
    bool Cleanup(const QString &ip);
    void Close(); // cancels a running exchange at once
    bool Exists() const { return session_ != nullptr; }

    bool Master_Sending = false;      // the master has changes to send; receiving waits
    bool Master_Sent_Waiting = false; // the master's data is on the server, not yet taken
    QString Status;                   // what the master window's status line shows
    bool Closing = false;             // the shutdown's clean-up has begun

signals:
    void Finished(); // the exchange ended (the poll timer may start again)
    void Received(const QString &path); // the client's data arrived at path

private:
    enum class Step {
        None,
        Login,
        Folder,
        Folder_Make,
        Folder_Again,
        Send_Check,
        Send_Set,
        Send_Ok,
        Send_Stale,
        Waiting_Check,
        Get_Check,
        Ini_Check,
        Ini_Get,
        Ini_Delete,
        Request,
        Clean_Login,
        Clean_Folder,
        Clean_Get,
        Clean_Ini
    };
    bool Session_Start(const QString &ip);
    void On_Result(const Ftp_Session::Result &r);
    void Send_Step();
    void Waiting_Step();
    void Receive_Step();
    void Request_Place();
    void Sending_Restore();
    void End();
    QString Local(const QString &name) const;

    std::unique_ptr<Ftp_Session> session_;
    Step step_ = Step::None;
    QString ip_;
};
