#include "diagnostics/obd_scan_file.h"

#include "core/file_routines.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace {

void Put_Record(QByteArray &bytes, std::uint16_t value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

std::uint16_t Record_At(const QByteArray &bytes, qint64 index)
{
    const auto low = std::uint8_t(bytes[index * 2]);
    const auto high = std::uint8_t(bytes[index * 2 + 1]);
    return std::uint16_t(low | (high << 8));
}

} // namespace

QByteArray OBD_Scan_Header_Bytes(const QList<int> &commands)
{
    QByteArray bytes;
    Put_Record(bytes, std::uint16_t(commands.size()));
    for (const int command : commands)
        Put_Record(bytes, std::uint16_t(command));
    return bytes;
}

QByteArray OBD_Scan_Sample_Bytes(const QList<std::uint16_t> &values)
{
    QByteArray bytes;
    for (const std::uint16_t value : values)
        Put_Record(bytes, value);
    return bytes;
}

std::optional<OBD_Scan_Header> OBD_Scan_Header_Read(QIODevice &file)
{
    if (!file.seek(0))
        return std::nullopt;
    const qint64 records = file.size() / 2;
    const QByteArray first = file.read(2);
    if (first.size() < 2)
        return std::nullopt;
    const int channels = Record_At(first, 0);
    if (channels < 1 || channels > OBD_Scan_Channels_Max || records < channels + 1)
        return std::nullopt;
    const QByteArray commands = file.read(qint64(channels) * 2);
    if (commands.size() < channels * 2)
        return std::nullopt;
    OBD_Scan_Header header;
    header.Records = records;
    for (int c = 0; c < channels; ++c) {
        const int command = Record_At(commands, c);
        if (command > OBD_Scan_Command_Max)
            return std::nullopt;
        header.Commands.append(command);
    }
    return header;
}

std::optional<OBD_Scan_Header> OBD_Scan_Header_Parse(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return OBD_Scan_Header_Read(buffer);
}

qint64 OBD_Scan_Position_Max(qint64 records, int channels)
{
    if (channels < 1)
        return 0;
    return std::max<qint64>((records - channels - 1) / channels, 0);
}

QList<QList<std::uint16_t>> OBD_Scan_Samples_Read(QIODevice &file, const OBD_Scan_Header &header, qint64 position)
{
    QList<QList<std::uint16_t>> samples;
    const int n = header.Channels();
    if (n < 1 || position < 0 || position >= file.size() / 2 / n)
        return samples; // beyond the end (no overflow for any position)
    // Sample p starts at record N × (p + 1) + 1.
    const qint64 first = qint64(n) * (position + 1) + 1;
    if (!file.seek(first * 2))
        return samples;
    const QByteArray bytes = file.read(qint64(n) * OBD_Scan_View_Samples * 2);
    const qint64 whole = bytes.size() / 2 / n; // a cut-off sample at the end is left out
    for (qint64 s = 0; s < whole; ++s) {
        QList<std::uint16_t> sample;
        sample.reserve(n);
        for (int c = 0; c < n; ++c)
            sample.append(Record_At(bytes, s * n + c));
        samples.append(sample);
    }
    return samples;
}

bool OBD_Scan_File_Start(const QString &path, const QList<int> &commands)
{
    // The working file is made afresh: the one standing at its name (a regular file) goes first.
    // What else stands there (a named pipe, a device, a folder or a link to one) is not the
    // program's: it stays, never opened, and the recording is refused.
    File_Remove_Regular(path);
    return File_Write_Atomic(path, OBD_Scan_Header_Bytes(commands));
}

OBD_Scan_Append_Result OBD_Scan_File_Append_Sample(const QString &path, const QList<int> &commands,
                                                   const QList<std::uint16_t> &values, qint64 records_max)
{
    // A working file that is gone, or is no regular file any more, is started anew.
    QFile file;
    if (File_Open_Regular(path, file, QIODevice::ReadWrite) != File_Read_Result::Read) {
        return OBD_Scan_File_Start(path, commands) ? OBD_Scan_Append_Result::Started
                                                   : OBD_Scan_Append_Result::Failed;
    }
    if (file.size() / 2 >= records_max)
        return OBD_Scan_Append_Result::Too_Big;
    const QByteArray sample = OBD_Scan_Sample_Bytes(values);
    // Records start at even offsets: a stray odd byte at the end is overwritten.
    if (!file.seek(file.size() / 2 * 2) || file.write(sample) != sample.size() || !file.flush())
        return OBD_Scan_Append_Result::Failed;
    return OBD_Scan_Append_Result::Written;
}
