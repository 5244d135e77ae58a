#pragma once

// The OBD scanner's recordings (.obd files, and the working file "Scan.tmp" of the same format):
// 16-bit records, low byte first, with no other header:
//   record 0            N, the number of channels (1..8)
//   records 1 .. N      the OBD command number of each channel (0..98)
//   then                samples of N records each, one raw value per channel in channel order.
// No widgets here: the page's part is obd_recording.h.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class QIODevice;

constexpr int OBD_Scan_Channels_Max = 8;
constexpr int OBD_Scan_Command_Max = 98;
// A working file of this many records or more is not extended.
constexpr qint64 OBD_Scan_Records_Max = 0x7FFFFFF0;
// Samples shown at once from a position (the length of a row's trace).
constexpr int OBD_Scan_View_Samples = 100;

// What the head of a recording holds.
struct OBD_Scan_Header
{
    QList<int> Commands; // one per channel; its size is N
    qint64 Records = 0;  // the file's size in whole records
    int Channels() const { return int(Commands.size()); }
};

// The head of a new recording for these channel commands.
QByteArray OBD_Scan_Header_Bytes(const QList<int> &commands);
// One sample: the raw values of the channels in channel order.
QByteArray OBD_Scan_Sample_Bytes(const QList<std::uint16_t> &values);

// Reads the head of a recording from the start of the device. Nothing (a corrupt file) when N is 0
// or above 8, a command is above 98, or the head is longer than the file.
std::optional<OBD_Scan_Header> OBD_Scan_Header_Read(QIODevice &file);
std::optional<OBD_Scan_Header> OBD_Scan_Header_Parse(const QByteArray &bytes);

// The last position of the position bar: (records - N - 1) div N, 0 for a file without samples
// (a file of 10 whole samples allows positions 0..10, the last one empty).
qint64 OBD_Scan_Position_Max(qint64 records, int channels);

// Up to OBD_Scan_View_Samples whole samples from sample `position` on, each N values.
QList<QList<std::uint16_t>> OBD_Scan_Samples_Read(QIODevice &file, const OBD_Scan_Header &header, qint64 position);

// ---- The working file --------------------------------------------------------------------------------
// Deletes the file and writes a new head for these commands; false when it cannot be written (also
// when a named pipe, a device, a folder or a link to one stands at the name: it is left there).
bool OBD_Scan_File_Start(const QString &path, const QList<int> &commands);

enum class OBD_Scan_Append_Result {
    Written,  // the sample was appended
    Started,  // there was no file to append to: a new one was started, without the sample
    Too_Big,  // the file holds OBD_Scan_Records_Max records or more: nothing written
    Failed,   // the file could neither be opened nor created
};
// Appends one sample at the end of the file; a file that cannot be opened is started anew for
// `commands` instead. `records_max` is the size limit (a smaller one in tests).
OBD_Scan_Append_Result OBD_Scan_File_Append_Sample(const QString &path, const QList<int> &commands,
                                                   const QList<std::uint16_t> &values,
                                                   qint64 records_max = OBD_Scan_Records_Max);
