#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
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
// A copy that asks sends its line at once; a peer still silent after this is dropped.
constexpr int Peer_Time_Limit_ms = 1000;

bool Address_Of(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= int(sizeof address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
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

// The user a connected peer runs as (for a listener: the user who made it listen).
bool Peer_Is_This_User(int fd)
{
    ucred who = {};
    socklen_t size = sizeof who;
    const bool read = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &who, &size) == 0 && size == sizeof who;
    return Instance_Peer_Accepted(read ? &who.uid : nullptr, ::geteuid());
}

QString Errno_Text(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The signals that end the program (logging out, shutting down, Ctrl+C, a closed terminal).
constexpr int Ending_Signals[] = {SIGTERM, SIGINT, SIGHUP};
// The first ending signal that came while one was held back (0: none).
std::atomic<int> Held_Signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void Hold_Handler(int signal)
{
    int none = 0;
    Held_Signal.compare_exchange_strong(none, signal);
}

// While it lives, an ending signal is held back and comes when it ends, once the steps in between
// are all done: the program ends then as it would have, with nothing half made left behind. The
// handlers are the process's, so a signal that any thread takes waits as well.
class Ending_Signals_Held
{
public:
    Ending_Signals_Held()
    {
        Held_Signal = 0;
        struct sigaction hold = {};
        hold.sa_handler = Hold_Handler;
        sigemptyset(&hold.sa_mask);
        hold.sa_flags = SA_RESTART;
        for (size_t i = 0; i < std::size(Ending_Signals); ++i)
            ::sigaction(Ending_Signals[i], &hold, &before_[i]);
    }
    ~Ending_Signals_Held()
    {
        for (size_t i = 0; i < std::size(Ending_Signals); ++i)
            ::sigaction(Ending_Signals[i], &before_[i], nullptr);
        // Now handled as it would have been: the program's handler, or the end of the program.
        if (const int signal = Held_Signal.exchange(0))
            ::raise(signal);
    }
    Ending_Signals_Held(const Ending_Signals_Held &) = delete;
    Ending_Signals_Held &operator=(const Ending_Signals_Held &) = delete;

private:
    struct sigaction before_[std::size(Ending_Signals)] = {};
};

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

QString Instance_Folder_Fault(const struct stat &folder, uid_t user, bool own_folder)
{
    if (!S_ISDIR(folder.st_mode))
        return QStringLiteral("it is not a folder");
    if (folder.st_uid != user)
        return QStringLiteral("it belongs to user %1").arg(qulonglong(folder.st_uid));
    if (own_folder ? (folder.st_mode & (S_IRWXG | S_IRWXO)) != 0 : (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("other users have access to it (mode %1)").arg(folder.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

Instance_Folder Instance_Folder_Find()
{
    // Files and sockets are made as the effective user, and a peer is known by it.
    const uid_t user = ::geteuid();
    // The session's runtime folder, when it is set and fit.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) {
        struct stat st = {};
        if (::stat(runtime.constData(), &st) == 0 && Instance_Folder_Fault(st, user, false).isEmpty())
            return {QDir::cleanPath(QFile::decodeName(runtime)), QString()};
    }
    // Else a folder of the program's for this user in the temporary folder. Another user may have
    // made one of that name first: its owner and mode are looked at without following a link, and
    // the temporary folder's sticky bit keeps anybody else from replacing it afterwards.
    const QString path = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/orvix-") + QString::number(qulonglong(user));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {QString(), path + QStringLiteral(": ") + Errno_Text(errno)};
    struct stat st = {};
    if (::lstat(native.constData(), &st) != 0)
        return {QString(), path + QStringLiteral(": ") + Errno_Text(errno)};
    const QString fault = Instance_Folder_Fault(st, user, true);
    if (!fault.isEmpty())
        return {QString(), path + QStringLiteral(": ") + fault};
    return {path, QString()};
}

QString Instance_Socket_Path(const QString &server_name)
{
    const Instance_Folder folder = Instance_Folder_Find();
    return folder.path.isEmpty() ? QString() : folder.path + QLatin1Char('/') + server_name;
}

bool Instance_Peer_Accepted(const uid_t *who, uid_t user)
{
    return who && *who == user;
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
    error_.clear();
    const Instance_Folder folder = Instance_Folder_Find();
    if (folder.path.isEmpty()) {
        error_ = folder.fault;
        return false;
    }
    const QString path = folder.path + QLatin1Char('/') + name_;
    sockaddr_un address;
    if (!Address_Of(QFile::encodeName(path), address)) {
        error_ = path + QStringLiteral(": the path is too long for a local socket");
        return false;
    }
    const int fd = Local_Socket();
    if (fd < 0) {
        error_ = Errno_Text(errno);
        return false;
    }
    bool sent = false;
    int r;
    do
        r = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    while (r < 0 && errno == EINTR);
    // A busy listener keeps the connection pending for a moment.
    const bool connected = r == 0 || (errno == EAGAIN || errno == EINPROGRESS ? Wait_For(fd, POLLOUT, timeout_ms) : false);
    // Only a copy of this user is asked; the request is not even sent to anybody else.
    if (connected && !Peer_Is_This_User(fd)) {
        error_ = path + QStringLiteral(": the listener is not this user's");
    } else if (connected) {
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
    error_.clear();
    const auto fail = [this](const QString &why) {
        error_ = why;
        return false;
    };
    const Instance_Folder folder = Instance_Folder_Find();
    if (folder.path.isEmpty())
        return fail(folder.fault);
    const QString path = folder.path + QLatin1Char('/') + name_;
    const QByteArray final_path = QFile::encodeName(path);
    sockaddr_un address;
    if (!Address_Of(final_path, address))
        return fail(path + QStringLiteral(": the path is too long for a local socket"));
    // The socket is made under a name of its own and then moved to the common name, in one step:
    // a newer copy takes the name from a running older one (which keeps its connections), and a
    // socket left behind by a copy that ended is replaced. A signal that would end the program
    // meanwhile waits until the folder of its own is gone again.
    auto held = std::make_unique<Ending_Signals_Held>();
    QByteArray folder_made = QFile::encodeName(folder.path) + "/.made-XXXXXX";
    if (!::mkdtemp(folder_made.data())) {
        const int error = errno;
        held.reset();
        return fail(folder.path + QStringLiteral(": ") + Errno_Text(error));
    }
    const QByteArray made_path = folder_made + "/s";
    sockaddr_un made;
    const int fd = Local_Socket();
    int error = fd < 0 ? errno : 0;
    struct stat st = {};
    const auto step = [&error](bool ok) {
        if (!ok && !error)
            error = errno;
        return ok;
    };
    bool ok = fd >= 0 && step(Address_Of(made_path, made))
              && step(::bind(fd, reinterpret_cast<const sockaddr *>(&made), sizeof made) == 0)
              && step(::chmod(made_path.constData(), S_IRUSR | S_IWUSR) == 0) && step(::listen(fd, 16) == 0)
              && step(::lstat(made_path.constData(), &st) == 0)
              && step(::rename(made_path.constData(), final_path.constData()) == 0);
    if (!ok)
        ::unlink(made_path.constData());
    ::rmdir(folder_made.constData());
    held.reset();
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return fail(path + QStringLiteral(": ") + Errno_Text(error));
    }
    listen_fd_ = fd;
    socket_path_ = path;
    socket_dev_ = st.st_dev;
    socket_ino_ = st.st_ino;
    listener_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, &Single_Instance::Accept);
    return true;
}

// A connected peer of this user, until it has sent its line, closed, or run out of time.
struct Single_Instance::Peer
{
    int fd = -1;
    QSocketNotifier *notifier = nullptr; // deletes the time limit with it
    QTimer *deadline = nullptr;
    QByteArray received;

    // The connection ends here, once (the objects go with the next turn of the event loop).
    void Drop()
    {
        if (fd < 0)
            return;
        deadline->stop();
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(fd);
        fd = -1;
    }
    ~Peer()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

void Single_Instance::Accept()
{
    for (;;) {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!Peer_Is_This_User(fd)) {
            ::close(fd);
            continue;
        }
        // A peer that says nothing is not waited for beyond the time limit.
        auto peer = std::make_shared<Peer>();
        peer->fd = fd;
        peer->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        peer->deadline = new QTimer(peer->notifier);
        peer->deadline->setSingleShot(true);
        connect(peer->notifier, &QSocketNotifier::activated, this, [this, peer] { Peer_Read(*peer); });
        connect(peer->deadline, &QTimer::timeout, this, [peer] { peer->Drop(); });
        peer->deadline->start(Peer_Time_Limit_ms);
    }
}

void Single_Instance::Peer_Read(Peer &peer)
{
    if (peer.fd < 0)
        return;
    QByteArray &received = peer.received;
    char buffer[Longest_Message + 1];
    bool closed = false;
    for (;;) {
        const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, 0);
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
    if (line_end >= 0 || closed || received.size() > Longest_Message)
        peer.Drop();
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
    // The name goes with this copy, unless a newer copy has taken it over meanwhile.
    if (!socket_path_.isEmpty()) {
        const QByteArray native = QFile::encodeName(socket_path_);
        struct stat st = {};
        if (::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == socket_dev_ && st.st_ino == socket_ino_)
            ::unlink(native.constData());
    }
    socket_path_.clear();
}
