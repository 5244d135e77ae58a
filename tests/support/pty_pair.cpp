/*
 * Drives the far side of a serial line on a pseudo-terminal, either by hand or through the
 * controller simulator. Pty_Pair's timed helpers try the master first and, when it has nothing to
 * give or take, wait in wait_ready, which lets a port in the same thread go on working. Sim_Line
 * starts a simulator, binds the link engine to a new port on its slave path and takes both down
 * again. It also writes the global Settings.Port_Name, which Close leaves as set.
 */
#include "support/pty_pair.h"

#include "controller-sim/sim_pty.h"
#include "core/settings.h"
#include "link/comport.h"
#include "link/link_engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Waits up to ms for the master to become ready for events, running Qt events meanwhile.
bool wait_ready(int fd, short events, int ms)
{
    // The descriptor is polled at least once, even with ms at 0. A hang-up or error without the
    // wanted event returns false before the time is up, so false alone does not prove a timeout.
    QElapsedTimer clock;
    clock.start();
    const bool have_app = QCoreApplication::instance() != nullptr;
    for (;;) {
        if (have_app)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        struct pollfd p{fd, events, 0};
        const int left = ms - int(clock.elapsed());
        // With an application the poll sleeps at most 2 ms, so that events get their turn again
        // soon; without one there is nothing else to serve and it sleeps for all the time left.
        const int slice = have_app ? qBound(0, left, 2) : qMax(0, left);
        const int r = ::poll(&p, 1, slice);
        if (r > 0 && (p.revents & (events | POLLERR | POLLHUP)))
            return (p.revents & events) != 0;
        if (r < 0 && errno != EINTR)
            return false;
        if (clock.elapsed() >= ms)
            return false;
    }
}

} // namespace

bool Pty_Pair::make_raw(int fd)
{
    return sim::Pty_Make_Raw(fd);
}

Pty_Pair::Pty_Pair(bool keep_slave_open)
{
    const int m = sim::Pty_Open_Master(&error_);
    if (m < 0)
        return;
    const int s = sim::Pty_Open_Slave(m, &slave_path_, &error_);
    if (s < 0) {
        ::close(m);
        return;
    }
    // The master is stored only once the slave has opened too, so ok() stays false after a failure
    // at either step and error_ holds what the helpers reported.
    master_fd_ = m;
    if (keep_slave_open)
        slave_fd_ = s;
    else
        ::close(s);
}

Pty_Pair::~Pty_Pair()
{
    close_master();
    if (slave_fd_ >= 0)
        ::close(slave_fd_);
}

bool Pty_Pair::write_master(const QByteArray &bytes, int timeout_ms)
{
    if (master_fd_ < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        // The terminal may accept only part of the bytes; done keeps the position and the next
        // write goes on from there. All the waits share the one timeout.
        const ssize_t n = ::write(master_fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const int left = timeout_ms - int(clock.elapsed());
        if (left <= 0 || !wait_ready(master_fd_, POLLOUT, left))
            return false;
    }
    return true;
}

QByteArray Pty_Pair::read_master(int count, int timeout_ms)
{
    QByteArray out;
    if (master_fd_ < 0)
        return out;
    QElapsedTimer clock;
    clock.start();
    char buf[512];
    while (out.size() < count) {
        // The read never asks for more than is still missing, so later bytes stay in the line for
        // the next call: for a count of 600 the requests are at most 512 and then, if that came
        // whole, 88.
        const ssize_t n = ::read(master_fd_, buf, size_t(qMin<qsizetype>(sizeof buf, count - out.size())));
        if (n > 0) {
            out.append(buf, n);
            continue;
        }
        // On Linux a master reads EIO while no slave descriptor is open, so it counts as nothing
        // yet and the reading goes on until the timeout.
        if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO)
            break;
        const int left = timeout_ms - int(clock.elapsed());
        if (left <= 0)
            break;
        // A hang-up ends the wait early, hence the second look at the clock before giving up.
        if (!wait_ready(master_fd_, POLLIN, left) && clock.elapsed() >= timeout_ms)
            break;
    }
    return out;
}

QByteArray Pty_Pair::read_master_until_silent(int silence_ms, int timeout_ms)
{
    QByteArray out;
    if (master_fd_ < 0)
        return out;
    QElapsedTimer clock, quiet;
    clock.start();
    // Silence counts from the call, not from the first byte: with the default 50 ms a line that
    // sends nothing gives an empty result after about 50 ms.
    quiet.start();
    char buf[512];
    while (clock.elapsed() < timeout_ms) {
        const ssize_t n = ::read(master_fd_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, n);
            quiet.restart();
            continue;
        }
        if (quiet.elapsed() >= silence_ms)
            break;
        // The wait is cut to the nearer limit: with 50 ms of silence and a 1000 ms timeout, a last
        // byte at 980 ms leaves a wait of 20 ms. Its result is not needed, as the clocks decide at
        // the next pass.
        wait_ready(master_fd_, POLLIN, qMin<int>(silence_ms - int(quiet.elapsed()), timeout_ms - int(clock.elapsed())));
    }
    return out;
}

void Pty_Pair::drain_master()
{
    if (master_fd_ < 0)
        return;
    // One round of events first lets a port in this thread hand over writes it still has queued,
    // so that they are discarded too.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    char buf[512];
    while (::read(master_fd_, buf, sizeof buf) > 0) {
    }
}

void Pty_Pair::close_master()
{
    if (master_fd_ >= 0)
        ::close(master_fd_);
    master_fd_ = -1;
}

int Pty_Pair::take_master_fd()
{
    const int fd = master_fd_;
    master_fd_ = -1;
    return fd;
}

// ---- Sim_Line -----------------------------------------------------------------------------------

Sim_Line::Sim_Line() = default;

Sim_Line::~Sim_Line()
{
    Close();
}

bool Sim_Line::Open(const sim::Sim_Firmware &firmware, int master, int baud)
{
    // A master of zero or above is handed to the simulator; otherwise the simulator starts on one
    // of its own. On failure neither the settings nor the port have been touched.
    if (!(master >= 0 ? sim.start_on_master(master, firmware) : sim.start(firmware)))
        return false;
    if (prepare)
        sim.with_controller(prepare);
    if (prepare_line)
        prepare_line(sim);
    Sim_Line_Options line;
    line.baud = baud;
    sim.set_line(line);
    Settings.Port_Name = sim.slave_path();
    port = std::make_unique<TComPort>();
    // The port is told the line's speed: it rests while the rest of a reply is on its way.
    if (baud > 0)
        port->BaudRate = baud;
    port->Set_Port(sim.slave_path());
    Link_Engine_Init(port.get());
    port->Com_Open();
    return true;
}

void Sim_Line::Close()
{
    if (port) {
        port->Com_Close();
        // The global is cleared before the port object is destroyed, so it does not dangle. The
        // simulator stops last, keeping the far side of the line present while the port closes.
        ComPort = nullptr;
        port.reset();
    }
    sim.stop();
}

int Sim_Line::Open_Master()
{
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. The slave
    // can be opened only after both the grant and the unlock, so a failure of either closes the
    // master.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && (::grantpt(master) != 0 || ::unlockpt(master) != 0)) {
        ::close(master);
        return -1;
    }
    return master;
}
