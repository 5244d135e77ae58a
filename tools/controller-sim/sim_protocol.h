#pragma once
// The controller's side of the serial protocol: frame layout, firmware levels, the parameter
// lists and kinds, and the raw encodings of the measured values.
//
// Everything here is written from the protocol itself and shares no code with the program's link,
// so that the simulator checks the program instead of repeating it.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

namespace sim {

// ---- Frames ------------------------------------------------------------------------------------
// Frame: [address][command][data ...][sum]; the sum is the 8-bit sum of every byte before it.
constexpr quint8 Address_App = 0x1A;    // application
constexpr quint8 Address_Wake = 0x17;   // wake-up
constexpr quint8 Address_Boot = 0xF1;   // bootloader

quint8 Sum8(const QByteArray &bytes, int count);          // sum of bytes 0 .. count-1, modulo 256
QByteArray Frame_Finish(QByteArray body);                  // appends the sum byte
bool Frame_Sum_Ok(const QByteArray &frame);                // at least 3 bytes and the last is the sum
QByteArray Reply_Frame(quint8 address, quint8 command, const QByteArray &data);
QString Hex_Text(const QByteArray &bytes);                 // "1A 23 23 23 89"

// ---- Frames that change the controller ---------------------------------------------------------
// The code by which a request frame that changes what the controller holds or does is named: for
// the application its command, for the bootloader Boot_Code + its command; -1 for every other
// frame. Of the application: the work mode and cylinder switches (34), the error memory cleared
// (38), the car ID (45), the RPM table (46, 54), the parameter block (50), the calibration curve
// (51), the cylinder data (52), the control word (53), the password record (56), the service timer
// (58), the direct control (60), the fifth curve or RPM points (192), the level sensor (195), the
// correction curves (200), the trouble-code clearing (201), the temperature-correction list read
// and cleared (204) and one parameter alone (65 .. 182, as the five-byte frame it is taken in). Of
// the bootloader: the record header and the record data it writes. Not: the bootloader's connect,
// which only begins a transfer; a read, the length announcement (49) that only frames the write after it,
// the memory address (196) that selects a read, the OBD exchange's scan list and requests (61, 63),
// which ask the car behind the controller, the wake frame, a frame with a bad sum.
constexpr int Boot_Code = 0x100;
int Change_Code(const QByteArray &frame);

// ---- Firmware levels ---------------------------------------------------------------------------
// Version number v = x * 100 + y for the version text "x.y"; the hundreds digit is the family.
// Level n (63 .. 87): v lies in x00 + n .. x99 for one of the families 1, 3, 5, 6, 8.
bool Level(int version, int n);
bool Big_Family(int version);                              // 400 and above: replies low byte first
// Dates are "yyyy.mm.dd"; true when date is the same as or later than ref.
bool Date_Not_Before(const QString &date, const QString &ref);
// The date-gated level 80: versions 180, 380, 580, 680 and 880 pass only from ref on.
bool Level_80_Date(int version, const QString &date, const QString &ref);
QString Version_Text(int version);                         // 687 -> "6.87"

// ---- Parameters --------------------------------------------------------------------------------
// IDs 65 .. 75, 79, 82 .. 92, 95 and 128 .. 182 exist.
bool Param_Exists(int id);
// The parameters a block read (command 36) returns, in order, for a firmware.
QVector<quint8> Param_List(int version, const QString &date);
// A pair travels as two separate bytes in both families; a word travels high byte first when
// written, and comes back low byte first from the big family.
bool Param_Is_Pair(int id, int version);

// ---- Raw encodings of measured values -----------------------------------------------------------
// Engine speed travels as a period: 30,000,000 / rpm; 0 for a stopped engine.
quint16 Rpm_To_Period(int rpm);
// Pressures: 10-bit readings scaled by the sensor's reading at 1 bar.
int Kpa_To_Raw(double kpa, int pressure_1_bar);
double Raw_To_Kpa(int raw, int pressure_1_bar);
// Supply voltage: the reading times 2 is hundredths of a volt.
int Volts_To_Supply_Raw(double volts);
// Lambda and other 5 V signals: 10-bit readings of 0 .. 5 V.
int Volts_To_Raw5(double volts);

// Temperature sensors (1 gas, 2 vaporizer, 3 inside) give 10-bit readings. Without a table the
// simulator uses an NTC thermistor (10 kOhm at 25 C, beta 3950) under a 10 kOhm pull-up; with a
// table (1024 entries of tenths of a degree, as the program's conversion files hold) the reading
// is the entry nearest to the temperature.
class Temperature_Model
{
public:
    int raw(double celsius) const;
    void set_table(const QVector<qint16> &tenths);          // empty: back to the thermistor
    bool has_table() const { return !table_.isEmpty(); }
    // Reads a conversion file: 16-bit signed little-endian entries; false when unreadable.
    static bool Load_Table(const QString &path, QVector<qint16> &out);

private:
    QVector<qint16> table_;
};

} // namespace sim
