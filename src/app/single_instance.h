#pragma once

// One running copy per user session: a newer copy asks the running one to close (which runs its
// own close request, so it may wait for its controller's next reply) and goes on without waiting.
// The copies meet on a local socket named after the program, in the temporary folder; only the same
// user can reach it (the socket is the user's alone and a peer of another user is refused).

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The local socket name of a program name for the current user and home folder.
QString Instance_Server_Name(const QString &program_name);
// The socket's path for a name: the temporary folder's entry of that name.
QString Instance_Socket_Path(const QString &server_name);

class Single_Instance : public QObject
{
    Q_OBJECT

public:
    explicit Single_Instance(const QString &server_name, QObject *parent = nullptr);
    ~Single_Instance() override;

    // Asks a running copy to close; true when one was reached. Does not wait for it to close.
    bool Ask_Running_Copy_To_Close(int timeout_ms = 1000);
    // Takes over the name (from now on newer copies reach this one). False when the socket cannot
    // be made; the program then runs without the hand-over.
    bool Listen();

signals:
    // A newer copy asks this one to close (on the user-interface thread).
    void Close_Requested();

private:
    void Accept();
    void Peer_Read(int fd, QSocketNotifier *notifier, QByteArray &received);
    void Stop_Listening();

    QString name_;
    int listen_fd_ = -1;
    QSocketNotifier *listener_ = nullptr;
};
