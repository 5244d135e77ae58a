/*
 * Plays a controller at the master end of a pseudo-terminal, so that a program can talk to it as
 * to a serial line. A worker thread started by start_on_master() runs run(), which cuts the
 * incoming bytes into frames by their length or by a quiet line. process() logs each frame, asks
 * controller_ for the reply, applies the faults that were set and passes the reply to
 * send_paced(), or keeps it for release_held(). The controller, the log and the faults are shared
 * with the calling threads under mutex_, which is released before a reply is written or the hook
 * is called. stop() joins the worker before it closes the descriptors.
 */
#include "controller-sim/controller_sim.h"
#include "controller-sim/sim_pty.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Steady clock, so a change of the wall clock moves no deadline. Sleep_Until_Ns() waits on the
// same clock and takes these values as they are.
qint64 Monotonic_Ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Sleeps until the monotonic clock reaches ns (or returns at once when it has).
void Sleep_Until_Ns(qint64 ns)
{
    // The deadline is absolute, so a sleep broken by a signal is simply started again without
    // growing longer. 2500000000 ns becomes 2 s and 500000000 ns.
    struct timespec ts;
    ts.tv_sec = time_t(ns / 1000000000LL);
    ts.tv_nsec = long(ns % 1000000000LL);
    // steady_clock is CLOCK_MONOTONIC on Linux.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// Reads errno when called, so it has to come before any other call that may change it.
QString Errno_Text(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Writes one byte to a non-blocking descriptor, waiting up to 200 ms for room.
bool Write_Byte(int fd, char c)
{
    for (int tries = 0; tries < 2; ++tries) {
        const ssize_t n = ::write(fd, &c, 1);
        if (n == 1)
            return true;
        // A full buffer or a signal leads to the wait and another try; other errors end the write
        // at once.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        struct pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 200);
    }
    return false;
}

// False means that the reply is incomplete, not that nothing left: the bytes before the failing
// one are already on the line.
bool Write_All(int fd, const QByteArray &bytes)
{
    for (char c : bytes) {
        if (!Write_Byte(fd, c))
            return false;
    }
    return true;
}

} // namespace

Controller_Sim::Controller_Sim() = default;

// Destroying a std::thread that is still joinable would terminate the program, so the worker is
// joined first.
Controller_Sim::~Controller_Sim()
{
    stop();
}

bool Controller_Sim::start(int version)
{
    sim::Sim_Firmware fw;
    fw.version = version;
    return start(fw);
}

bool Controller_Sim::start(const sim::Sim_Firmware &firmware)
{
    // The previous run ends even when opening the new terminal then fails.
    stop();
    QString error;
    const int m = sim::Pty_Open_Master(&error);
    if (m < 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = error;
        return false;
    }
    // The descriptor now belongs to start_on_master(), which closes it on failure or leaves it to
    // stop().
    return start_on_master(m, firmware);
}

// Takes over master_fd whatever the outcome: a failed start closes it, a successful one keeps it
// until stop(). The line options, the hook and the log callback are not reset here, so they may be
// set before the start.
bool Controller_Sim::start_on_master(int master_fd, const sim::Sim_Firmware &firmware)
{
    if (running())
        stop();
    // The slave in raw mode (no echo, no translation) before anyone opens it, and held open.
    QString name, error;
    // While a slave descriptor stays open here, a program that closes its own end does not hang up
    // the master.
    const int s = sim::Pty_Open_Slave(master_fd, &name, &error);
    if (s < 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = error;
        if (master_fd >= 0)
            ::close(master_fd);
        return false;
    }
    // With nothing pending, run() polls without a time limit; a byte in this pipe is how stop()
    // wakes it.
    int wake[2];
    if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The text is made before the closes below, which could change errno.
        error_ = Errno_Text("pipe");
        ::close(s);
        ::close(master_fd);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        controller_.reset(firmware);
        frames_.clear();
        next_seq_ = 0;
        silent_ = false;
        silent_after_ = -1;
        deaf_ = false;
        drop_ = corrupt_ = truncate_ = split_ = delay_ms_ = 0;
        hold_ms_ = 0;
        hold_command_ = -1;
        release_us_ = -1;
        held_.clear();
        error_.clear();
        master_fd_ = master_fd;
        slave_fd_ = s;
        wake_read_ = wake[0];
        wake_write_ = wake[1];
        slave_path_ = name;
        // Zero point of now_us() and so of the times in the log; the worker needs it from its
        // first pass.
        start_ns_ = Monotonic_Ns();
    }
    // Cleared before the thread exists, or run() would leave its loop at once after an earlier
    // stop().
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

// Does nothing when no worker was started. It must not be called from the hook or the log
// callback: these run on the worker, which cannot join itself. The frames and the slave path stay
// readable afterwards.
void Controller_Sim::stop()
{
    if (!thread_.joinable())
        return;
    // Set before the wake byte, so that the woken thread finds it.
    stop_ = true;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_write_, &c, 1);
    // Joined without mutex_, since the worker may need the lock to finish its frame. The
    // descriptors are closed only after this because the worker uses them unlocked.
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (int *fd : {&master_fd_, &slave_fd_, &wake_read_, &wake_write_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

QString Controller_Sim::slave_path() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return slave_path_;
}

QString Controller_Sim::error() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

// Takes effect while running: the gap is read on each pass of run(), the baud rate and the
// turnaround for each reply.
void Controller_Sim::set_line(const Sim_Line_Options &line)
{
    std::lock_guard<std::mutex> lock(mutex_);
    line_ = line;
}

Sim_Line_Options Controller_Sim::line() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return line_;
}

// ---- Faults -------------------------------------------------------------------------------------

void Controller_Sim::set_silent(bool silent)
{
    // Silence set here only withholds replies; the controller still handles the requests, so
    // writes change it. Ending the silence also ends the deafness that set_silent_after() brings.
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = silent;
    if (!silent)
        deaf_ = false;
}

bool Controller_Sim::silent() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return silent_;
}

// The next n frames are handled as usual, and the one after them starts the silence and is itself
// not heard: with n = 2 the third frame is lost. Wake frames and fragments are not counted. A
// negative n cancels the countdown but leaves a silence that has already begun.
void Controller_Sim::set_silent_after(int n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    silent_after_ = n;
    if (n >= 0)
        silent_ = deaf_ = false;
}

// Counts replies, not requests: a frame that the controller leaves unanswered uses up none of the
// n.
void Controller_Sim::drop_next(int n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    drop_ = std::max(0, n);
}

void Controller_Sim::corrupt_next_sum(int n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    corrupt_ = std::max(0, n);
}

// A reply no longer than keep_bytes goes out whole but still uses up one of the n.
void Controller_Sim::truncate_next(int n, int keep_bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    truncate_ = std::max(0, n);
    truncate_keep_ = std::max(0, keep_bytes);
}

// A reply too short to be split leaves the count as it is. At least one byte goes first, because
// send_paced() takes a split position of 0 as no split.
void Controller_Sim::split_next(int n, int first_bytes, int pause_ms)
{
    std::lock_guard<std::mutex> lock(mutex_);
    split_ = std::max(0, n);
    split_first_ = std::max(1, first_bytes);
    split_pause_ = std::max(0, pause_ms);
}

void Controller_Sim::delay_replies(int ms)
{
    std::lock_guard<std::mutex> lock(mutex_);
    delay_ms_ = std::max(0, ms);
}

// Arms one hold: the next reply to the given command, or to any command when it is negative, waits
// ms and later replies queue behind it. A second call replaces a hold not yet used, and 0 disarms
// it.
void Controller_Sim::hold_next(int ms, int command)
{
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ms_ = std::max(0, ms);
    hold_command_ = command;
}

// True from the arming until the release begins; the held replies may still be on their way out
// when it turns false.
bool Controller_Sim::holding() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return hold_ms_ > 0 || !held_.isEmpty();
}

// ---- Log ----------------------------------------------------------------------------------------

QList<Sim_Frame> Controller_Sim::frames_received() const
{
    // The worker logs a request before its reply is sent, so this waits for the reply to be
    // entered too. After 2 s the log is returned as it stands. A reply that is being held is not
    // waited for until its release begins.
    std::unique_lock<std::mutex> lock(mutex_);
    reply_logged_.wait_for(lock, std::chrono::seconds(2), [this] { return !reply_in_flight_; });
    return frames_;
}

// Does not wait for a reply in flight, and counts fragments too. The value serves as the from of
// wait_for_command().
int Controller_Sim::frame_count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(frames_.size());
}

// Positions taken earlier no longer fit the log, but the sequence numbers run on, so a late reply
// cannot land in another frame's entry.
void Controller_Sim::clear_frames()
{
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
}

namespace {

// One wait step: runs the Qt events of the calling thread when it is the application's thread.
void Wait_Step()
{
    // A program under test living in this same thread sends its frames from the event loop; only
    // sleeping here would keep the awaited frame from ever coming.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QThread::usleep(500);
}

} // namespace

bool Controller_Sim::wait_for_frames(int count, int timeout_ms) const
{
    // Widened to 64 bits before the multiplication: 3000 ms is 3000000000 ns, too much for an int.
    const qint64 deadline = Monotonic_Ns() + qint64(timeout_ms) * 1000000;
    for (;;) {
        // Looked at before the deadline, so a timeout of 0 still gives one check.
        if (frame_count() >= count)
            return true;
        if (Monotonic_Ns() >= deadline)
            return false;
        Wait_Step();
    }
}

// Gives the position in the log of the first whole frame with this command at or after from, or -1
// at the timeout.
int Controller_Sim::wait_for_command(quint8 command, int timeout_ms, int from) const
{
    const qint64 deadline = Monotonic_Ns() + qint64(timeout_ms) * 1000000;
    for (;;) {
        {
            // Held only for the search: the events run by Wait_Step() may call back into this
            // object, and the mutex is not recursive.
            std::lock_guard<std::mutex> lock(mutex_);
            for (int i = std::max(0, from); i < frames_.size(); ++i) {
                if (!frames_[i].fragment && frames_[i].command() == command)
                    return i;
            }
        }
        if (Monotonic_Ns() >= deadline)
            return -1;
        Wait_Step();
    }
}

// The hook runs on the worker without the lock, so it may call the accessors here, but the line
// stands still until it returns. A frame already in process() still uses the hook it copied.
void Controller_Sim::set_frame_hook(std::function<void(const Sim_Frame &)> hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
}

void Controller_Sim::set_log(std::function<void(const QString &)> log)
{
    std::lock_guard<std::mutex> lock(mutex_);
    log_ = std::move(log);
}

// ---- Controller state ---------------------------------------------------------------------------

quint16 Controller_Sim::param(int id) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return controller_.param(id);
}

// The worker handles a frame under the same lock, so a change falls between two frames and never
// in the middle of one.
void Controller_Sim::set_param(int id, quint16 value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    controller_.set_param(id, value);
}

sim::Sim_Engine Controller_Sim::engine() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return controller_.engine;
}

void Controller_Sim::set_engine(const sim::Sim_Engine &engine)
{
    std::lock_guard<std::mutex> lock(mutex_);
    controller_.engine = engine;
}

// Changes one field under a single lock, where engine() followed by set_engine() could overwrite a
// change made in between.
void Controller_Sim::set_rpm(int rpm)
{
    std::lock_guard<std::mutex> lock(mutex_);
    controller_.engine.rpm = rpm;
}

int Controller_Sim::work_mode() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return controller_.work_mode();
}

void Controller_Sim::set_work_mode(int mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    controller_.set_work_mode(mode);
}

void Controller_Sim::patch_status(int index, int value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    controller_.patch_status(index, value);
}

void Controller_Sim::clear_status_patches()
{
    std::lock_guard<std::mutex> lock(mutex_);
    controller_.clear_status_patches();
}

sim::Sim_Firmware Controller_Sim::firmware() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return controller_.firmware();
}

// Resets the controller alone; the log, the faults and the worker carry on.
void Controller_Sim::reset(const sim::Sim_Firmware &firmware)
{
    std::lock_guard<std::mutex> lock(mutex_);
    controller_.reset(firmware);
}

// No frame is handled while f runs, so several changes appear to the line as one. f must not call
// other methods of this class: they take the same mutex and would deadlock.
void Controller_Sim::with_controller(const std::function<void(sim::Sim_Controller &)> &f)
{
    std::lock_guard<std::mutex> lock(mutex_);
    f(controller_);
}

// ---- The line -----------------------------------------------------------------------------------

qint64 Controller_Sim::now_us() const
{
    return (Monotonic_Ns() - start_ns_) / 1000;
}

void Controller_Sim::run()
{
    QByteArray buffer;
    // Arrival times of the first byte of the frame at the head of the buffer and of the latest
    // byte read. The first sets the earliest moment of the reply, the second measures the quiet on
    // the line.
    qint64 first_us = -1, last_us = -1;
    char chunk[4096];
    while (!stop_) {
        int gap_ms;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            gap_ms = std::max(1, line_.gap_ms);
        }
        // Without a time limit unless bytes are left over or a release is due. The extra
        // millisecond makes up for rounding down: with a gap of 5 ms and 2300 us gone, 5 - 2 + 1 =
        // 4 ms, and the wait ends past the gap.
        int timeout = -1;
        if (!buffer.isEmpty())
            timeout = int(std::max<qint64>(0, gap_ms - (now_us() - last_us) / 1000)) + 1;
        qint64 release_us;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            release_us = release_us_;
        }
        if (release_us >= 0) {
            // Rounded up, so that 1200 us left gives 2 ms; rounding down would wake too early and
            // poll again for nothing.
            const int until_release = int(std::max<qint64>(0, (release_us - now_us() + 999) / 1000));
            timeout = timeout < 0 ? until_release : std::min(timeout, until_release);
        }
        struct pollfd p[2] = {{master_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
        const int r = ::poll(p, 2, timeout);
        if (stop_)
            break;
        if (r < 0 && errno != EINTR)
            break;
        if (r > 0 && (p[0].revents & POLLIN)) {
            // Reads until nothing is left, which relies on a non-blocking master; a blocking read
            // would hold up the thread here.
            for (;;) {
                const ssize_t n = ::read(master_fd_, chunk, sizeof chunk);
                if (n <= 0)
                    break;
                if (buffer.isEmpty())
                    first_us = now_us();
                buffer.append(chunk, n);
                last_us = now_us();
            }
        } else if (r > 0 && (p[0].revents & (POLLHUP | POLLERR))) {
            // Nobody holds the slave open (cannot happen while we hold it): wait for a new opener.
            ::usleep(20000);
        }
        // Before the frames just read are handled, so that the held replies leave ahead of the
        // answers to them.
        if (release_us >= 0 && now_us() >= release_us)
            release_held();
        // Every complete frame at the head of the buffer.
        while (buffer.size() >= 2) {
            int length;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The length depends on the controller's state as well as on the bytes, hence the
                // lock. A result of 0 or less, or more than has arrived, leaves the bytes for the
                // next read or the quiet line.
                length = controller_.frame_length(buffer);
            }
            if (length <= 0 || buffer.size() < length)
                break;
            const QByteArray frame = buffer.left(length);
            buffer.remove(0, length);
            process(frame, first_us, false);
            // The next frame's bytes came in the same reads and have no arrival time of their own,
            // so they count from now.
            first_us = buffer.isEmpty() ? -1 : now_us();
            if (stop_)
                return;
        }
        // A quiet line ends whatever is left: a five-byte frame (a read sent where a block was
        // announced, for instance), a frame of a length only the line can tell, or a fragment.
        if (!buffer.isEmpty() && (now_us() - last_us) / 1000 >= gap_ms) {
            int length;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Asked before the announcement is forgotten, so that the bytes are judged by what
                // was expected when they came.
                length = controller_.frame_length(buffer);
                controller_.forget_announcement();
            }
            // Five bytes with a good sum are taken as a frame and the rest stays. Of 8 bytes, 3
            // remain; the new last_us gives them a whole gap of their own before they are judged.
            if (buffer.size() > 5 && sim::Frame_Sum_Ok(buffer.left(5)) && length != -1) {
                const QByteArray frame = buffer.left(5);
                buffer.remove(0, 5);
                process(frame, first_us, false);
                last_us = now_us();
                first_us = buffer.isEmpty() ? -1 : last_us;
                continue;
            }
            // What is left counts as whole if its length was -1 or it is five bytes with a good
            // sum; otherwise it is logged as a fragment and does not reach the controller.
            process(buffer, first_us, length != -1 && !(buffer.size() == 5 && sim::Frame_Sum_Ok(buffer)));
            buffer.clear();
            first_us = -1;
        }
    }
}

void Controller_Sim::process(const QByteArray &frame, qint64 first_us, bool fragment)
{
    Sim_Frame entry;
    QByteArray reply;
    int split_at = 0, split_pause = 0;
    qint64 not_before = 0;
    std::function<void(const Sim_Frame &)> hook;
    std::function<void(const QString &)> log;
    {
        // One lock covers the handling, the faults and the log entry, so a fault set by another
        // thread applies to a whole frame or not at all.
        std::lock_guard<std::mutex> lock(mutex_);
        entry.seq = next_seq_++;
        entry.time_us = now_us();
        entry.first_byte_us = first_us >= 0 ? first_us : entry.time_us;
        entry.request = frame;
        entry.sum_ok = sim::Frame_Sum_Ok(frame);
        entry.fragment = fragment;
        // Counted before the handling, so the frame that finds the count at 0 is already unheard.
        if (silent_after_ >= 0 && !fragment && !frame.isEmpty() && quint8(frame[0]) != sim::Address_Wake) {
            if (silent_after_ == 0) {
                silent_ = deaf_ = true;
                silent_after_ = -1;
            } else {
                --silent_after_;
            }
        }
        if (fragment) {
            entry.note = QStringLiteral("fragment, dropped");
        } else if (deaf_) {
            entry.note = QStringLiteral("not heard");
        } else {
            // Called even when the reply will be withheld, so under plain silence or a dropped
            // reply the request still takes effect. The time is passed in seconds.
            reply = controller_.handle(frame, entry.time_us / 1e6, &entry.note);
        }
        // A frame that changes the controller says so in the log, as the ledgers of writes read it,
        // before its note, so that the note still ends as the controller's handling left it.
        if (!fragment && sim::Change_Code(frame) >= 0)
            entry.note = QStringLiteral("[changes the controller] ") + entry.note;
        if (!reply.isEmpty()) {
            // Silence and a drop exclude the other faults and leave their counts alone;
            // corruption, cutting and splitting can fall on the same reply.
            if (silent_) {
                reply.clear();
                entry.note += QStringLiteral(" [silent]");
            } else if (drop_ > 0) {
                --drop_;
                reply.clear();
                entry.note += QStringLiteral(" [reply dropped]");
            } else {
                if (corrupt_ > 0) {
                    --corrupt_;
                    // Changes the last byte by one, with 0xFF wrapping to 0x00. A cut that follows
                    // can take this byte away again.
                    reply[reply.size() - 1] = char(quint8(reply[reply.size() - 1]) + 1);
                    entry.note += QStringLiteral(" [sum corrupted]");
                }
                if (truncate_ > 0) {
                    --truncate_;
                    if (truncate_keep_ < reply.size()) {
                        reply.truncate(truncate_keep_);
                        entry.note += QStringLiteral(" [cut to %1 bytes]").arg(truncate_keep_);
                    }
                }
                if (split_ > 0 && split_first_ < reply.size()) {
                    --split_;
                    split_at = split_first_;
                    split_pause = split_pause_;
                    entry.note += QStringLiteral(" [paused %1 ms after %2 bytes]").arg(split_pause).arg(split_at);
                }
            }
        }
        // A held reply, or one that queues behind it: it leaves with the others at the release.
        if (!reply.isEmpty() && held_.isEmpty() && hold_ms_ > 0 && (hold_command_ < 0 || hold_command_ == entry.command())) {
            // Counted from the handling of the request: a hold of 300 ms at 1000000 us releases at
            // 1300000 us. The hold is used up here.
            release_us_ = entry.time_us + qint64(hold_ms_) * 1000;
            hold_ms_ = 0;
            entry.note += QStringLiteral(" [held]");
            held_.append({entry.seq, reply});
            reply.clear();
        } else if (!reply.isEmpty() && !held_.isEmpty()) {
            // Queued even if its command was not the one held, so replies keep the order of their
            // requests.
            entry.note += QStringLiteral(" [queued behind a held reply]");
            held_.append({entry.seq, reply});
            reply.clear();
        }
        // The request takes its own time on the wire; then the controller's turnaround and delay.
        const qint64 byte_us = line_.baud > 0 ? 10000000LL / line_.baud : 0;
        // At 9600 baud a byte of ten bits takes 1041 us, so a five-byte request ends 5205 us after
        // its first byte; turnaround and delay are added to that.
        not_before = entry.first_byte_us + qint64(frame.size()) * byte_us
            + qint64(line_.turnaround_ms + delay_ms_) * 1000;
        // Logged before the reply goes out, so that waiters see the request at once. The flag is
        // set under the same lock, and frames_received() cannot take the entry for finished.
        frames_.append(entry);
        reply_in_flight_ = !reply.isEmpty();
        hook = hook_;
        log = log_;
    }
    // The lines are only formatted when someone reads them.
    if (log)
        log(QStringLiteral("%1 RX %2  %3")
                .arg(entry.time_us / 1e6, 10, 'f', 3)
                .arg(sim::Hex_Text(frame), entry.note));
    if (!reply.isEmpty()) {
        qint64 start_us = -1, end_us = -1;
        const bool sent = send_paced(reply, not_before, split_at, split_pause, start_us, end_us);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Found again by its number, since the log may have been cleared while the lock was
            // free. The newest entries are last, so the search starts there.
            for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
                if (it->seq == entry.seq) {
                    it->reply = sent ? reply : QByteArray();
                    it->reply_start_us = start_us;
                    it->reply_end_us = end_us;
                    // The hook below then gets the frame with its reply and times.
                    entry = *it;
                    break;
                }
            }
            reply_in_flight_ = false;
        }
        reply_logged_.notify_all();
        if (log)
            log(QStringLiteral("%1 TX %2%3")
                    .arg(end_us / 1e6, 10, 'f', 3)
                    .arg(sim::Hex_Text(reply), sent ? QString() : QStringLiteral("  (not delivered)")));
    }
    // Called for fragments and unanswered frames too, and after the reply has been sent. A held
    // reply is not yet in the entry.
    if (hook)
        hook(entry);
}

void Controller_Sim::release_held()
{
    // The hook saw each of these requests when it came; the log line tells the reply.
    QList<Held_Reply> held;
    std::function<void(const QString &)> log;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole queue at once, so the next reply is no longer queued behind it.
        held.swap(held_);
        release_us_ = -1;
        reply_in_flight_ = !held.isEmpty();
        log = log_;
    }
    for (const Held_Reply &h : held) {
        qint64 start_us = -1, end_us = -1;
        // No earliest time and no split: the replies follow one another at the pace of the line.
        const bool sent = send_paced(h.reply, 0, 0, 0, start_us, end_us);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
                if (it->seq == h.seq) {
                    it->reply = sent ? h.reply : QByteArray();
                    it->reply_start_us = start_us;
                    it->reply_end_us = end_us;
                    break;
                }
            }
        }
        if (log)
            log(QStringLiteral("%1 TX %2  (held)%3")
                    .arg(end_us / 1e6, 10, 'f', 3)
                    .arg(sim::Hex_Text(h.reply), sent ? QString() : QStringLiteral("  (not delivered)")));
        // Replies not yet sent are given up and their log entries stay without one. The flag is
        // still cleared below, so that a waiter is not kept to its timeout.
        if (stop_)
            break;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_in_flight_ = false;
    }
    reply_logged_.notify_all();
}

// Writes one reply at the pace of the line and tells whether all of it was written. Times are in
// microseconds since the start; end_us keeps the caller's value when a stop cuts the reply short.
bool Controller_Sim::send_paced(const QByteArray &reply, qint64 not_before_us, int split_at, int split_pause_ms,
                                qint64 &start_us, qint64 &end_us)
{
    int baud;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Read once, so a change of the line options does not alter the pace in the middle of a
        // reply.
        baud = line_.baud;
    }
    // A moment already past means no wait. Microseconds since the start are turned into absolute
    // nanoseconds here.
    Sleep_Until_Ns(start_ns_ + std::max(not_before_us, now_us()) * 1000);
    start_us = now_us();
    if (baud <= 0) {
        bool ok;
        if (split_at > 0) {
            ok = Write_All(master_fd_, reply.left(split_at));
            ::usleep(useconds_t(split_pause_ms) * 1000);
            // The second part is written even if the first failed; the result is true only when
            // both went out.
            ok = Write_All(master_fd_, reply.mid(split_at)) && ok;
        } else {
            ok = Write_All(master_fd_, reply);
        }
        end_us = now_us();
        return ok;
    }
    // Each byte leaves when its ten bits would have passed the line.
    const qint64 byte_ns = 10000000000LL / baud;
    // Each byte's moment is counted from the start of the reply and not from the last wake-up, so
    // late wake-ups do not add up. At 9600 baud the step is 1041666 ns.
    qint64 t = start_ns_ + start_us * 1000;
    for (int i = 0; i < reply.size(); ++i) {
        if (stop_)
            return false;
        // Moves this byte and all that follow it, so the pace after the pause is unchanged.
        if (split_at > 0 && i == split_at)
            t += qint64(split_pause_ms) * 1000000;
        t += byte_ns;
        Sleep_Until_Ns(t);
        if (!Write_Byte(master_fd_, reply[i])) {
            end_us = now_us();
            return false;
        }
    }
    end_us = now_us();
    return true;
}
