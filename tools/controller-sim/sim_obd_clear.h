#pragma once
// The controller's automatic trouble-code clearing as the simulator keeps it: the 64 data bytes of
// the settings (written by command 201, read by 202) and the clearing counter (read by 203, reset
// by bit 256 of the control word).

#include <QByteArray>
#include <QtGlobal>

class Sim_OBD_Clear
{
public:
    Sim_OBD_Clear() { defaults(); }

    // As a controller leaves the factory: list mode with the counter on, below 1200 rpm, every 60
    // seconds, no codes listed, counter 0.
    void defaults();
    // Command 201: the data bytes as sent (a shorter frame leaves the rest as it was).
    void write(const QByteArray &data);
    // Command 202: the 64 data bytes.
    QByteArray settings() const { return settings_; }
    // Command 203: the counter in the byte order the program joins (bytes 2 and 3 the high word,
    // each word low byte second).
    QByteArray counter_reply() const;
    // Command 53: bit 256 resets the counter.
    void control_word(quint16 word);

    // What the settings say.
    bool clearing_on() const { return quint8(settings_[0]) & 0x01; }
    int codes_listed() const { return qMin(25, int(quint8(settings_[5]))); }
    quint16 code(int n) const; // 1..25

    // A clearing the controller made (the test stands in for the car's codes).
    void count_clearing() { ++counter; }
    quint32 counter = 0;

private:
    QByteArray settings_;
};
