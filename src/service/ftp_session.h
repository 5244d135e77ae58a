#pragma once

// One FTP session (one control connection, one transfer at a time) driven from the window thread.
// Every operation runs on the session's own worker thread: a call only starts it and returns; the
// result arrives later as Finished() on the window thread, so timers, the link and painting keep
// running while the network is slow or silent. Progress() reports the bytes moved.
//
// The password goes to the connection as an option, never into a URL, a log line or an error text.
// Cancel() and the destructor return at once; the worker notices within a fraction of a second,
// closes the connection and ends by itself (Ftp_Workers_Wait lets the program's end wait for it).

#include "core/file_routines.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Where a session connects: host, port, account, and its time-out (connect and silence, ms).
struct Ftp_Endpoint
{
    QString Host;
    int Port = 21;
    QString User;
    QString Password;
    int Timeout_ms = 4000;
};

// A settings address "host" or "host:port" (port 1..65535, else 21) into an endpoint's host and
// port; false for an empty or malformed address (blanks, control characters, a slash, an "@").
// An IPv6 address as written without brackets, with or without a zone ("fe80::1%eth0").
bool IPv6_Address_Text(const QString &text);
bool Ftp_Address_Parse(const QString &address, QString &host, int &port);

class Ftp_Session : public QObject
{
    Q_OBJECT
public:
    enum class Operation { None, Login, Change_Dir, Make_Dir, List, Size, Get, Put, Append, Delete, Http_Get };

    struct Result
    {
        Operation Op = Operation::None;
        bool Ok = false;
        bool Cancelled = false;
        bool Timed_Out = false;
        QString Error;     // a short text for the log; never holds the password
        QByteArray Data;   // LIST: the listing; HTTP GET: the body
        qint64 Size = -1;  // SIZE: the file's size, -1 when the server gives none
    };

    explicit Ftp_Session(const Ftp_Endpoint &endpoint, QObject *parent = nullptr);
    ~Ftp_Session() override; // cancels a running transfer; does not wait for it

    bool Busy() const { return busy_; }
    // The session's folder below the account's start folder ("" = the start folder).
    QString Current_Dir() const { return dir_.join(QLatin1Char('/')); }

    // Each starts one operation and answers false (starting nothing) while another one runs or when
    // a name is unfit (empty, a separator where a plain name is due, "..", control characters).
    bool Login();
    bool Change_Dir(const QString &folder); // "a/b" below the current folder, ".." one up, "/" the start folder
    bool Make_Dir(const QString &name);
    bool List();
    bool Size(const QString &name);
    // Fetches into local_path through a temporary name beside it, renamed when complete; fails when
    // local_path exists already (no overwrite, no resume).
    bool Get(const QString &name, const QString &local_path);
    // Stores, replacing; links as File_Open_Regular takes them for the local file.
    bool Put(const QString &local_path, const QString &name, File_Links links = File_Links::Followed);
    // Appends, creating when missing; with max_bytes at most that many bytes from the file's start,
    // whatever is added to the file while it is on its way. links: what a link at local_path is
    // taken for (Refused: the upload fails, nothing is read through it).
    bool Append(const QString &local_path, const QString &name, qint64 max_bytes = -1,
                File_Links links = File_Links::Followed);
    bool Delete(const QString &name);
    bool Http_Get(const QString &url); // an HTTP GET of url with the session's time-out

    // Aborts the running operation; its Finished() still comes, with Cancelled set.
    void Cancel();

    static bool Plain_Name(const QString &name);

    struct Shared; // what the session shares with its worker thread

signals:
    void Progress(qint64 done, qint64 total);
    void Finished(const Ftp_Session::Result &result);

private:
    friend void Ftp_Session_Deliver(Ftp_Session *session, const Ftp_Session::Result &result);
    bool Start(Operation op, const QString &url, const QString &local_path, const QString &command,
               qint64 max_bytes = -1, File_Links links = File_Links::Followed);
    QString Folder_Url(const QStringList &dir) const;
    void Deliver(const Result &result);

    Ftp_Endpoint endpoint_;
    QStringList dir_;
    QStringList pending_dir_;
    bool busy_ = false;
    std::shared_ptr<Shared> shared_;
};

Q_DECLARE_METATYPE(Ftp_Session::Result)

// Waits up to ms for the workers of closed sessions to end; true when none runs any more.
bool Ftp_Workers_Wait(int ms);
