#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair for link tests: the slave end is a serial device path that
// QSerialPort opens like any port (put in raw mode first, so no byte is translated),
// the master end is the far side of the line (the controller, the simulator or the test).
//
// The master fd is non-blocking. The read and write helpers keep the Qt event loop running
// while they wait (when a QCoreApplication exists), so a QSerialPort in the same thread
// keeps writing and reading meanwhile.
class Pty_Pair
{
public:
    // Opens the pair. keep_slave_open holds one slave descriptor for the lifetime of the
    // pair, so the master never sees a hang-up while the port under test is closed.
    explicit Pty_Pair(bool keep_slave_open = true);
    ~Pty_Pair();
    Pty_Pair(const Pty_Pair &) = delete;
    Pty_Pair &operator=(const Pty_Pair &) = delete;

    bool ok() const { return master_fd_ >= 0; }
    QString error() const { return error_; }

    int master_fd() const { return master_fd_; }
    QString slave_path() const { return slave_path_; }

    // Writes all bytes to the master (what the port will receive); false on a timeout or error.
    bool write_master(const QByteArray &bytes, int timeout_ms = 1000);
    // Reads from the master (what the port sent) until count bytes came or timeout_ms passed.
    QByteArray read_master(int count, int timeout_ms = 1000);
    // Reads from the master until the line has been silent for silence_ms (or timeout_ms passed).
    QByteArray read_master_until_silent(int silence_ms = 50, int timeout_ms = 1000);
    // Discards whatever the port has sent so far.
    void drain_master();

    // Closes the master: the device goes away under the port (hang-up on the slave side).
    void close_master();
    // Hands the master fd to another owner (the in-process simulator); the pair no longer closes it.
    int take_master_fd();

    // Puts a terminal descriptor in raw mode (cfmakeraw) at 9600 baud; false on failure.
    static bool make_raw(int fd);

private:
    int master_fd_ = -1;
    int slave_fd_ = -1;
    QString slave_path_;
    QString error_;
};

#include "controller-sim/controller_sim.h"

#include <functional>
#include <memory>

class TComPort;

// The program's port on a pseudo-terminal against the controller simulator, as the link's tests
// use it: Open() starts the simulator (on a master the test opened, when given) at a fast line,
// points Port_Name at it, makes the port, binds the link engine to it and opens it; Close() (also
// on destruction) closes and drops the port and stops the simulator. What the link engine holds
// beside the port is the test's to reset.
class Sim_Line
{
public:
    Sim_Line();
    ~Sim_Line();
    Sim_Line(const Sim_Line &) = delete;
    Sim_Line &operator=(const Sim_Line &) = delete;

    // The whole configuration crosses the line on every connection: a line twelve times as fast as
    // the controller's keeps the tests short; the timing under test (reply delay, reply window,
    // pauses) does not depend on it. False when the simulator could not start (sim.error()).
    bool Open(const sim::Sim_Firmware &firmware, int master = -1, int baud = 115200);
    void Close();

    // A pseudo-terminal master (granted and unlocked) for Open(firmware, master); -1 on failure.
    static int Open_Master();

    // Run by Open on the started controller before the port opens: the controller the connect
    // script reads (its parameters, tables). Empty: the factory state.
    std::function<void(sim::Sim_Controller &)> prepare;
    // Run by Open on the started simulator before the port opens (its faults ordered for the connect).
    std::function<void(Controller_Sim &)> prepare_line;
    Controller_Sim sim;
    std::unique_ptr<TComPort> port;
};
