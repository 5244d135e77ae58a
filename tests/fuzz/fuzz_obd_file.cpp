// The OBD scanner's recordings (.obd): any bytes as a recording. The head is refused or holds 1..8
// channels with commands up to 98 and fits the file; every position of the position bar, and a few
// beyond it, gives at most a view of whole samples of N values; a file written back from the head
// and the samples read reads the same.
#include "fuzz_support.h"

#include "diagnostics/obd_scan_file.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Env();
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const auto header = OBD_Scan_Header_Read(file);
    if (!header)
        return 0;
    const int n = header->Channels();
    if (n < 1 || n > OBD_Scan_Channels_Max)
        fuzz::Finding("OBD_Scan_Header_Read", "channel count " + QByteArray::number(n));
    for (const int command : header->Commands)
        if (command < 0 || command > OBD_Scan_Command_Max)
            fuzz::Finding("OBD_Scan_Header_Read", "command " + QByteArray::number(command));
    if (header->Records != qint64(size) / 2 || header->Records < n + 1)
        fuzz::Finding("OBD_Scan_Header_Read", "records " + QByteArray::number(header->Records));
    const qint64 maximum = OBD_Scan_Position_Max(header->Records, n);
    if (maximum < 0)
        fuzz::Finding("OBD_Scan_Position_Max", "negative");
    QList<std::uint16_t> all;
    for (qint64 p = 0; p <= maximum + 2; ++p) {
        const auto samples = OBD_Scan_Samples_Read(file, *header, p);
        if (samples.size() > OBD_Scan_View_Samples)
            fuzz::Finding("OBD_Scan_Samples_Read", "view of " + QByteArray::number(samples.size()));
        for (const auto &sample : samples)
            if (sample.size() != n)
                fuzz::Finding("OBD_Scan_Samples_Read", "sample of " + QByteArray::number(sample.size()));
        if (!samples.isEmpty())
            all += samples.front();
        if (p > maximum && !samples.isEmpty())
            fuzz::Finding("OBD_Scan_Samples_Read", "samples beyond the last position");
    }
    // The head and the first sample of every position written back give the file's whole samples.
    const QByteArray again = OBD_Scan_Header_Bytes(header->Commands) + OBD_Scan_Sample_Bytes(all);
    const qint64 whole = (header->Records - 1 - n) / n * n + 1 + n;
    if (again != bytes.left(whole * 2))
        fuzz::Finding("OBD_Scan_Samples_Read", "written back [" + fuzz::Hex(again) + "] read [" + fuzz::Hex(bytes) + "]");
    return 0;
}
