#pragma once
// The program's end of the simulator's line for these tests: the slave device opened with plain
// POSIX calls in raw mode, and frames built by hand.

#include <QByteArray>
#include <QString>

#include <initializer_list>

class Sim_Port
{
public:
    explicit Sim_Port(const QString &path);
    ~Sim_Port();
    Sim_Port(const Sim_Port &) = delete;
    Sim_Port &operator=(const Sim_Port &) = delete;

    bool ok() const { return fd_ >= 0; }
    bool write(const QByteArray &bytes);
    // Reads until count bytes came or timeout_ms passed.
    QByteArray read(int count, int timeout_ms = 1000);
    // Reads until the line has been silent for silence_ms (or timeout_ms passed).
    QByteArray read_until_silent(int silence_ms = 40, int timeout_ms = 1000);
    // Writes a request and reads a reply of count bytes.
    QByteArray exchange(const QByteArray &request, int count, int timeout_ms = 1000);

private:
    int fd_ = -1;
};

// [bytes][sum]
QByteArray Frame(std::initializer_list<int> bytes);
QByteArray Frame(const QByteArray &body);
// Read request: [0x1A][command][command][command][sum]
QByteArray Read_Request(int command);
// Whether a reply echoes the request's address and command and carries its sum.
bool Reply_Ok(const QByteArray &reply, int address, int command);
