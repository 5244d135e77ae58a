#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray Close_Command = QByteArrayLiteral("close\n");
// A peer sends the one line; more than this is not a command.
constexpr int Longest_Message = 64;

bool Address_Of(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= int(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

int Local_Socket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits until the socket is ready for the events or the time is up.
bool Wait_For(int fd, short events, int timeout_ms)
{
    pollfd p = {fd, events, 0};
    int r;
    do
        r = ::poll(&p, 1, timeout_ms);
    while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events) && !(p.revents & (POLLERR | POLLNVAL));
}

// Only a peer of this user is heard.
bool Peer_Is_This_User(int fd)
{
    ucred who = {};
    socklen_t size = sizeof who;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &who, &size) == 0 && who.uid == ::getuid();
}

} // namespace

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

QString Instance_Socket_Path(const QString &server_name)
{
    if (server_name.startsWith(QLatin1Char('/')))
        return server_name;
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + server_name;
}

Single_Instance::Single_Instance(const QString &server_name, QObject *parent)
    : QObject(parent), name_(server_name)
{
}

Single_Instance::~Single_Instance()
{
    Stop_Listening();
}

bool Single_Instance::Ask_Running_Copy_To_Close(int timeout_ms)
{
    sockaddr_un address;
    if (!Address_Of(QFile::encodeName(Instance_Socket_Path(name_)), address))
        return false;
    const int fd = Local_Socket();
    if (fd < 0)
        return false;
    bool sent = false;
    int r;
    do
        r = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    while (r < 0 && errno == EINTR);
    // A busy listener keeps the connection pending for a moment.
    const bool connected = r == 0 || (errno == EAGAIN || errno == EINPROGRESS ? Wait_For(fd, POLLOUT, timeout_ms) : false);
    if (connected) {
        qsizetype done = 0;
        while (done < Close_Command.size()) {
            const ssize_t n = ::send(fd, Close_Command.constData() + done, size_t(Close_Command.size() - done), MSG_NOSIGNAL);
            if (n > 0)
                done += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && errno == EAGAIN && Wait_For(fd, POLLOUT, timeout_ms))
                continue;
            else
                break;
        }
        sent = done == Close_Command.size();
    }
    ::close(fd);
    return sent;
}

bool Single_Instance::Listen()
{
    Stop_Listening();
    const QString path = Instance_Socket_Path(name_);
    const QByteArray final_path = QFile::encodeName(path);
    sockaddr_un address;
    if (!Address_Of(final_path, address))
        return false;
    // The socket is made in a folder of this user's alone, made the user's only, and then moved to
    // its name: no other user can ever reach it, not even for a moment.
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.orvix-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return false;
    const QByteArray made_path = folder + "/s";
    sockaddr_un made;
    const int fd = Local_Socket();
    bool ok = fd >= 0 && Address_Of(made_path, made)
              && ::bind(fd, reinterpret_cast<const sockaddr *>(&made), sizeof made) == 0
              && ::chmod(made_path.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 16) == 0;
    // The older copy keeps its connections, but the name passes to this copy.
    if (ok)
        ok = ::rename(made_path.constData(), final_path.constData()) == 0;
    if (!ok)
        ::unlink(made_path.constData());
    ::rmdir(folder.constData());
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    listen_fd_ = fd;
    listener_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, &Single_Instance::Accept);
    return true;
}

void Single_Instance::Accept()
{
    for (;;) {
        const int peer = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!Peer_Is_This_User(peer)) {
            ::close(peer);
            continue;
        }
        auto *notifier = new QSocketNotifier(qintptr(peer), QSocketNotifier::Read, this);
        auto received = std::make_shared<QByteArray>();
        connect(notifier, &QSocketNotifier::activated, this,
                [this, peer, notifier, received] { Peer_Read(peer, notifier, *received); });
    }
}

void Single_Instance::Peer_Read(int fd, QSocketNotifier *notifier, QByteArray &received)
{
    char buffer[Longest_Message + 1];
    bool closed = false;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            received.append(buffer, n);
            if (received.size() > Longest_Message)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        closed = n == 0 || errno != EAGAIN;
        break;
    }
    // Only the one command is understood; anything else, or too much, is dropped with the peer.
    const int line_end = received.indexOf('\n');
    const bool request = line_end >= 0 && received.left(line_end + 1) == Close_Command;
    if (line_end >= 0 || closed || received.size() > Longest_Message) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(fd);
    }
    if (request)
        emit Close_Requested();
}

void Single_Instance::Stop_Listening()
{
    delete listener_;
    listener_ = nullptr;
    if (listen_fd_ >= 0)
        ::close(listen_fd_);
    listen_fd_ = -1;
}
