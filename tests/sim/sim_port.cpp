/*
 * Opens a terminal device for raw, non-blocking byte traffic, moves bytes under poll, and builds
 * and checks frames that end in an 8-bit sum. A request goes from the frame builders through
 * exchange, which writes all of it before it starts reading. Timeouts are not reported separately:
 * a read returns whatever arrived, so the caller judges the reply by its size or with Reply_Ok.
 */
#include "sim_port.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

Sim_Port::Sim_Port(const QString &path)
{
    // Non-blocking mode makes read and write return at once, which leaves all waiting to poll and
    // its limits.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    struct termios t;
    if (::tcgetattr(fd, &t) != 0) {
        ::close(fd);
        return;
    }
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIOFLUSH);
    // Stored only after the setup, so the early returns leave -1 and ok() false.
    fd_ = fd;
}

Sim_Port::~Sim_Port()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool Sim_Port::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            struct pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
    }
    return true;
}

// Reads until count bytes came (count < 0: no limit), timeout_ms passed, or (silence_ms >= 0) the
// line stayed silent that long.
static QByteArray Read_From(int fd, int count, int timeout_ms, int silence_ms)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    char buf[512];
    while (count < 0 || out.size() < count) {
        const int left = timeout_ms - int(clock.elapsed());
        if (left <= 0)
            break;
        struct pollfd p{fd, POLLIN, 0};
        // The silence limit restarts with each chunk and also covers the wait for the first byte;
        // with 30 ms left and a 40 ms limit, the wait is 30 ms.
        if (::poll(&p, 1, silence_ms >= 0 ? std::min(left, silence_ms) : left) <= 0)
            break;
        // Asking for no more than is missing leaves later bytes queued for the next read: with
        // count 5 and 3 held, it asks for 2.
        const qsizetype room = count < 0 ? qsizetype(sizeof buf) : std::min<qsizetype>(sizeof buf, count - out.size());
        const ssize_t n = ::read(fd, buf, size_t(room));
        if (n > 0)
            out.append(buf, n);
    }
    return out;
}

QByteArray Sim_Port::read(int count, int timeout_ms)
{
    return Read_From(fd_, count, timeout_ms, -1);
}

QByteArray Sim_Port::read_until_silent(int silence_ms, int timeout_ms)
{
    return Read_From(fd_, -1, timeout_ms, silence_ms);
}

QByteArray Sim_Port::exchange(const QByteArray &request, int count, int timeout_ms)
{
    if (!write(request))
        return {};
    return read(count, timeout_ms);
}

QByteArray Frame(const QByteArray &body)
{
    quint32 sum = 0;
    for (char c : body)
        sum += quint8(c);
    return body + QByteArray(1, char(sum & 0xFF));
}

QByteArray Frame(std::initializer_list<int> bytes)
{
    QByteArray body;
    for (int b : bytes)
        body.append(char(b & 0xFF));
    return Frame(body);
}

QByteArray Read_Request(int command)
{
    // For command 48 the sum is 26 + 3 * 48 = 170, so the frame ends in 0xAA.
    return Frame({0x1A, command, command, command});
}

bool Reply_Ok(const QByteArray &reply, int address, int command)
{
    // The size test comes first to keep the indexing in range.
    if (reply.size() < 3 || quint8(reply[0]) != address || quint8(reply[1]) != command)
        return false;
    quint32 sum = 0;
    for (int i = 0; i < reply.size() - 1; ++i)
        sum += quint8(reply[i]);
    return quint8(reply[reply.size() - 1]) == (sum & 0xFF);
}
