#pragma once

// One running copy per user session: a newer copy asks the running one to close (which runs its
// own close request, so it may wait for its controller's next reply) and goes on without waiting.
// The copies meet on a local socket named after the program; only the same user can reach it.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// The local socket name of a program name for the current user and home folder.
QString Instance_Server_Name(const QString &program_name);

class Single_Instance : public QObject
{
public:
    // close_request runs (on the user-interface thread) when a newer copy asks this one to close.
    Single_Instance(const QString &server_name, std::function<void()> close_request, QObject *parent = nullptr);
    ~Single_Instance() override;

    // Asks a running copy to close; true when one was reached. Does not wait for it to close.
    bool Ask_Running_Copy_To_Close(int timeout_ms = 1000);
    // Takes over the name (from now on newer copies reach this one). False when the socket cannot
    // be made; the program then runs without the hand-over.
    bool Listen();

private:
    QString name_;
    std::function<void()> close_request_;
    QLocalServer *server_ = nullptr;
};
