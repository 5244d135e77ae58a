/*
 * Creates a pseudo-terminal pair, readies both ends for serial traffic and publishes the slave's
 * path under a stable link name. Pty_Open_Master comes first, and its descriptor goes to
 * Pty_Open_Slave, which yields the path that the two link functions take as the device. The caller
 * owns the descriptors returned. Error texts come from errno, so they are made before any clean-up
 * call that could change it.
 */
#include "controller-sim/sim_pty.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

QString Errno_Text(const QString &what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

bool Pty_Make_Raw(int fd)
{
    struct termios t;
    if (::tcgetattr(fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    // CLOCAL ignores the modem control lines and CREAD enables receiving.
    t.c_cflag |= CLOCAL | CREAD;
    // With these two settings a blocking read waits, without a time limit, for at least one byte.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

int Pty_Open_Master(QString *error)
{
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0) {
        *error = Errno_Text(QStringLiteral("posix_openpt"));
        return -1;
    }
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0) {
        *error = Errno_Text(QStringLiteral("pseudo-terminal set-up"));
        ::close(m);
        return -1;
    }
    return m;
}

int Pty_Open_Slave(int master_fd, QString *slave_path, QString *error)
{
    char name[128] = {};
    if (master_fd < 0 || ::ptsname_r(master_fd, name, sizeof name) != 0) {
        *error = Errno_Text(QStringLiteral("ptsname"));
        return -1;
    }
    // The slave in raw mode before anyone else opens it.
    const int s = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (s < 0 || !Pty_Make_Raw(s)) {
        *error = Errno_Text(QStringLiteral("pseudo-terminal slave %1").arg(QString::fromLocal8Bit(name)));
        // The open may itself have failed, in which case there is no descriptor to close.
        if (s >= 0)
            ::close(s);
        return -1;
    }
    // The master side too: no echo, no translation of what the far side writes.
    Pty_Make_Raw(master_fd);
    ::fcntl(master_fd, F_SETFL, ::fcntl(master_fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_fd, F_SETFD, FD_CLOEXEC);
    *slave_path = QString::fromLocal8Bit(name);
    return s;
}

bool Pty_Link_Make(const QString &link, const QString &device, QString *error)
{
    const QByteArray name = QFile::encodeName(link);
    const QByteArray target = QFile::encodeName(device);
    // The temporary name stays in the link's own directory, so the rename does not cross file
    // systems, and the process number keeps two simulators from using the same name.
    const QByteArray temporary = name + ".new." + QByteArray::number(qint64(::getpid()));
    ::unlink(temporary.constData());
    if (::symlink(target.constData(), temporary.constData()) != 0) {
        if (error)
            *error = Errno_Text(QStringLiteral("cannot link %1").arg(link));
        return false;
    }
    if (::rename(temporary.constData(), name.constData()) != 0) {
        if (error)
            *error = Errno_Text(QStringLiteral("cannot link %1").arg(link));
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

void Pty_Link_Remove_Own(const QString &link, const QString &device)
{
    const QByteArray name = QFile::encodeName(link);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target);
    // readlink adds no terminating zero and cuts a long target silently, so a result that fills
    // the buffer may be incomplete and is not compared.
    if (n <= 0 || size_t(n) >= sizeof target)
        return;
    if (QByteArray(target, int(n)) == QFile::encodeName(device))
        ::unlink(name.constData());
}

} // namespace sim
