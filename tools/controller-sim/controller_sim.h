#pragma once
// The controller simulator on a serial line: a simulated gas-injection controller (Sim_Controller)
// served on the master end of a pseudo-terminal, in a thread of its own. The program under test
// opens the slave path (slave_path()) as its serial port.
//
// A pseudo-terminal passes bytes at once; the simulator waits the time the line would take at
// 9600 baud (10 bits a byte, about 1.04 ms): a reply starts no earlier than the request would have
// finished arriving, plus the controller's turnaround, and each byte leaves when it would have
// finished on the wire. Every request is logged with its reply. Faults can be ordered: silence,
// dropped, delayed, corrupted, cut or split replies.
//
// All public members are thread-safe. Hooks run on the simulator's thread.

#include "controller-sim/sim_controller.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>

// One request as the simulator received it, with what it did about it.
struct Sim_Frame
{
    qint64 seq = 0;             // running number since the start
    qint64 time_us = 0;         // when the request's last byte arrived, microseconds since the start
    qint64 first_byte_us = 0;   // when its first byte arrived
    QByteArray request;
    bool sum_ok = false;
    bool fragment = false;      // bytes that never became a frame (given up after a silent gap)
    QByteArray reply;           // bytes sent back (after any ordered fault); empty when none
    qint64 reply_start_us = -1; // when the reply's first byte left and when its last byte left
    qint64 reply_end_us = -1;
    QString note;               // what the controller made of it
    quint8 address() const { return request.size() > 0 ? quint8(request[0]) : 0; }
    quint8 command() const { return request.size() > 1 ? quint8(request[1]) : 0; }
};

// Timing of the line.
struct Sim_Line_Options
{
    int baud = 9600;            // pacing at 10 bits a byte; 0: no pacing at all
    int turnaround_ms = 2;      // controller's processing time before it answers
    int gap_ms = 20;            // a partial frame is given up after this much silence
};

class Controller_Sim
{
public:
    Controller_Sim();
    ~Controller_Sim();
    Controller_Sim(const Controller_Sim &) = delete;
    Controller_Sim &operator=(const Controller_Sim &) = delete;

    // Opens a pseudo-terminal and serves a controller of that firmware version (below 400 the
    // small family, 400 and above the byte-order family) or of a full firmware description.
    // False with error() on failure; a running simulator is stopped first.
    bool start(int version = 687);
    bool start(const sim::Sim_Firmware &firmware);
    // Serves on a master descriptor opened elsewhere (taken over: the simulator closes it).
    bool start_on_master(int master_fd, const sim::Sim_Firmware &firmware);
    void stop();
    bool running() const { return thread_.joinable(); }
    QString slave_path() const;
    QString error() const;

    void set_line(const Sim_Line_Options &line);
    Sim_Line_Options line() const;

    // ---- Ordered faults (each counts replies the controller would have sent) ------------------
    void set_silent(bool silent);           // answer nothing until cleared (requests are still logged)
    bool silent() const;
    void drop_next(int n = 1);              // leave the next n replies out
    // Answers the next n requests that are not wake frames, then hears nothing from the one after
    // (silent as set_silent(true), and the requests, still logged, leave the controller as it was)
    // until set_silent(false); -1: off. It ends a silence at once.
    void set_silent_after(int n);
    void corrupt_next_sum(int n = 1);       // the next n replies carry their sum plus one
    void truncate_next(int n, int keep_bytes);   // the next n replies are cut after keep_bytes bytes
    void split_next(int n, int first_bytes, int pause_ms);   // pause inside the next n replies
    void delay_replies(int ms);             // extra delay before every reply (0: none)
    // The next reply to a request of that command (-1: to any request) is held back for ms while
    // the controller goes on taking requests; the replies of those queue behind it, and when the
    // time is up all of them leave back to back, as a controller that stalled and caught up.
    void hold_next(int ms, int command = -1);
    bool holding() const;                   // a reply is held, or a hold waits for its reply

    // ---- Log ----------------------------------------------------------------------------------
    QList<Sim_Frame> frames_received() const;
    int frame_count() const;
    void clear_frames();
    // Waits until at least count frames are logged (keeps the Qt event loop of the calling thread
    // running while it waits); false on the timeout.
    bool wait_for_frames(int count, int timeout_ms) const;
    // Waits for a logged request of that command at or after position `from` of the log; returns
    // its position, or -1 on the timeout.
    int wait_for_command(quint8 command, int timeout_ms, int from = 0) const;
    void set_frame_hook(std::function<void(const Sim_Frame &)> hook);
    void set_log(std::function<void(const QString &)> log);   // one text line per frame and reply

    // ---- Controller state ---------------------------------------------------------------------
    quint16 param(int id) const;
    void set_param(int id, quint16 value);
    sim::Sim_Engine engine() const;
    void set_engine(const sim::Sim_Engine &engine);
    void set_rpm(int rpm);
    int work_mode() const;
    void set_work_mode(int mode);
    void patch_status(int index, int value);
    void clear_status_patches();
    sim::Sim_Firmware firmware() const;
    // Back to the factory state of a firmware (as after loading new firmware).
    void reset(const sim::Sim_Firmware &firmware);
    // Runs f on the controller under the simulator's lock: every other piece of state.
    void with_controller(const std::function<void(sim::Sim_Controller &)> &f);

private:
    void run();
    void process(const QByteArray &frame, qint64 first_us, bool fragment);
    void release_held();
    bool send_paced(const QByteArray &reply, qint64 not_before_us, int split_at, int split_pause_ms,
                    qint64 &start_us, qint64 &end_us);
    qint64 now_us() const;

    mutable std::mutex mutex_;
    // Set while a reply is on the wire and its log entry not yet complete: a reader of the log
    // who has just received the reply's last byte waits for the entry instead of seeing it half done.
    bool reply_in_flight_ = false;
    mutable std::condition_variable reply_logged_;
    sim::Sim_Controller controller_;
    QList<Sim_Frame> frames_;
    qint64 next_seq_ = 0;
    Sim_Line_Options line_;
    bool silent_ = false;
    int silent_after_ = -1;
    bool deaf_ = false; // silent, and the requests not handled
    int drop_ = 0, corrupt_ = 0, truncate_ = 0, truncate_keep_ = 0, split_ = 0, split_first_ = 0,
        split_pause_ = 0, delay_ms_ = 0;
    int hold_ms_ = 0, hold_command_ = -1;   // an armed hold (0: none)
    qint64 release_us_ = -1;                // when the held replies leave (-1: none held)
    struct Held_Reply
    {
        qint64 seq = 0;
        QByteArray reply;
    };
    QList<Held_Reply> held_;
    std::function<void(const Sim_Frame &)> hook_;
    std::function<void(const QString &)> log_;

    int master_fd_ = -1;
    int slave_fd_ = -1;          // held open so the line never hangs up while the program's port is closed
    int wake_read_ = -1, wake_write_ = -1;
    QString slave_path_;
    QString error_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    qint64 start_ns_ = 0;
};
