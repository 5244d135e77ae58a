/*
 * Keeps the 64 settings bytes and the counter of automatic trouble-code clearing, and hands both
 * out as reply data.
 */
#include "controller-sim/sim_obd_clear.h"

void Sim_OBD_Clear::defaults()
{
    settings_ = QByteArray(64, char(0));
    settings_[0] = char(0x0C);        // list mode, counter on
    // Low byte first: 0x61 * 256 + 0xA8 = 25000.
    settings_[2] = char(0xA8);        // period 25000: 1200 rpm
    settings_[3] = char(0x61);
    settings_[4] = char(60);          // every 60 seconds
    counter = 0;
}

void Sim_OBD_Clear::write(const QByteArray &data)
{
    for (int i = 0; i < data.size() && i < settings_.size(); ++i)
        settings_[i] = data[i];
}

QByteArray Sim_OBD_Clear::counter_reply() const
{
    // A counter of 0x01020304 goes out as 02 01 04 03.
    const quint32 c = counter;
    QByteArray d;
    d.append(char((c >> 16) & 0xFF)).append(char(c >> 24)).append(char(c & 0xFF)).append(char((c >> 8) & 0xFF));
    return d;
}

void Sim_OBD_Clear::control_word(quint16 word)
{
    if (word & 256)
        counter = 0;
}

quint16 Sim_OBD_Clear::code(int n) const
{
    if (n < 1 || n > 25)
        return 0;
    // Code 25 takes bytes 62 and 63, the last two.
    const int at = 14 + 2 * (n - 1);
    return quint16(quint8(settings_[at]) | (quint8(settings_[at + 1]) << 8));
}
