#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
const QByteArray Close_Command = QByteArrayLiteral("close\n");
}

QString Instance_Server_Name(const QString &program_name)
{
    // The user and home folder make the name private to one session's data (two users, or a test
    // with its own home folder, never meet).
    const QByteArray who = QByteArray::number(qulonglong(::getuid())) + '\0' + QDir::homePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex().left(12);
    QString name = program_name;
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return QStringLiteral("orvix-") + name + QLatin1Char('-') + QString::fromLatin1(hash);
}

Single_Instance::Single_Instance(const QString &server_name, QObject *parent)
    : QObject(parent), name_(server_name)
{
}

Single_Instance::~Single_Instance() = default;

bool Single_Instance::Ask_Running_Copy_To_Close(int timeout_ms)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeout_ms))
        return false;
    socket.write(Close_Command);
    const bool sent = socket.waitForBytesWritten(timeout_ms);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeout_ms);
    return sent;
}

bool Single_Instance::Listen()
{
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The older copy keeps its connections, but the name passes to this copy.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_))
        return false;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // Only the one command is understood; anything else is dropped.
                if (peer->bytesAvailable() > 64 || !peer->canReadLine()) {
                    if (peer->bytesAvailable() > 64)
                        peer->abort();
                    return;
                }
                const QByteArray line = peer->readLine(64);
                if (line == Close_Command)
                    emit Close_Requested();
            });
        }
    });
    return true;
}
