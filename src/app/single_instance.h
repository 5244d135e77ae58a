#pragma once

// One running copy per user session: a newer copy asks the running one to close (which runs its
// own close request, so it may wait for its controller's next reply) and goes on without waiting.
// A peer that connects and does not send its line within a second is dropped.
// The copies meet on a local socket named after the program, in a folder that is the user's alone:
// the user's runtime folder (XDG_RUNTIME_DIR) where the session has one, else a folder the program
// makes for the user in the temporary folder, readable by nobody else. A folder that another user
// owns or may write into is never used. Both ends check that the peer runs as the same user, and
// the copy that holds the name removes the socket when it ends.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

class QSocketNotifier;

// The local socket name of a program name for the current user and home folder.
QString Instance_Server_Name(const QString &program_name);

// The folder that holds the socket, or why there is none.
struct Instance_Folder
{
    QString path;  // empty when no folder is fit
    QString fault; // what is wrong, when path is empty
};

// Why a folder cannot hold the socket for user (empty: it can). The runtime folder must be a
// folder of the user's that nobody else may write into; the program's own folder (own_folder)
// must be the user's alone, closed to everybody else.
QString Instance_Folder_Fault(const struct stat &folder, uid_t user, bool own_folder);

// The runtime folder when it is fit, else the program's own folder in the temporary folder
// (made with mode 0700 when it does not exist yet).
Instance_Folder Instance_Folder_Find();

// The socket's path for a name: the name inside Instance_Folder_Find's folder (empty when there
// is none).
QString Instance_Socket_Path(const QString &server_name);

// Whether a peer is heard: its credentials could be read (who is not null) and it runs as user.
bool Instance_Peer_Accepted(const uid_t *who, uid_t user);

class Single_Instance : public QObject
{
    Q_OBJECT

public:
    explicit Single_Instance(const QString &server_name, QObject *parent = nullptr);
    // Stops listening and removes the socket while it is still this copy's.
    ~Single_Instance() override;

    // Asks a running copy of this user to close; true when one was reached. Does not wait for it to
    // close. A listener of another user is left without a word.
    bool Ask_Running_Copy_To_Close(int timeout_ms = 1000);
    // Takes over the name (from now on newer copies reach this one); a socket left behind by a copy
    // that has ended is replaced. False when the socket cannot be made: Error() says why, and the
    // program runs without the hand-over.
    bool Listen();
    // The socket's path once Listen has taken the name.
    QString Socket_Path() const { return socket_path_; }
    // Why the last Listen failed or why the last request reached nobody (empty when nothing failed).
    QString Error() const { return error_; }

signals:
    // A newer copy asks this one to close (on the user-interface thread).
    void Close_Requested();

private:
    struct Peer;
    void Accept();
    void Peer_Read(Peer &peer);
    void Stop_Listening();

    QString name_;
    QString socket_path_;
    QString error_;
    int listen_fd_ = -1;
    // The socket file this copy made: removed at the end only while the name still leads to it.
    dev_t socket_dev_ = 0;
    ino_t socket_ino_ = 0;
    QSocketNotifier *listener_ = nullptr;
};
