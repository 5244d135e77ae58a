#pragma once
// A peer of the service tests started by the test itself: the FTP server (pyftpdlib) with one
// account on a temporary folder, a server that never answers, or a web server with a fixed answer.
// It listens on a free loopback port and ends with the object.

#include "support/wait_until.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Test_Peer
{
public:
    explicit Test_Peer(const QStringList &arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The system's interpreter, which sees the Debian package of the FTP server.
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                    : QStringLiteral("python3");
        process_.start(python, QStringList{QStringLiteral(FTP_TEST_SERVER)} + arguments);
        Wait_Until(
            [this] {
                output_ += process_.readAllStandardOutput();
                const int at = output_.indexOf("PORT ");
                const int end = output_.indexOf('\n', at);
                if (at < 0 || end < 0)
                    return process_.state() == QProcess::NotRunning;
                port_ = output_.mid(at + 5, end - at - 5).trimmed().toInt();
                return true;
            },
            Process_Timeout, "test peer listening");
    }
    ~Test_Peer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    int Port() const { return port_; }

private:
    QProcess process_;
    QByteArray output_;
    int port_ = 0;
};

// The FTP server with the account "orvix" / "secret-word" on a fresh temporary folder.
class Ftp_Peer
{
public:
    explicit Ftp_Peer(bool stall = false) : Ftp_Peer(stall ? QStringList{QStringLiteral("stall")} : QStringList{}) {}
    // The option that makes every download send its first `bytes` bytes and then nothing more,
    // holding the connection open.
    static QStringList Halting(int bytes) { return {QStringLiteral("halt:%1").arg(bytes)}; }
    explicit Ftp_Peer(const QStringList &option)
        : peer_(QStringList{QStringLiteral("ftp"), root_.path(), QStringLiteral("orvix"), QStringLiteral("secret-word")} +
                option)
    {
    }
    int Port() const { return peer_.Port(); }
    QString Root() const { return root_.path(); }

private:
    QTemporaryDir root_;
    Test_Peer peer_;
};
