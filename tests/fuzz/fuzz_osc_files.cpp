// The oscilloscope's files: any bytes as a recording (.osc) and as its channel map (.cp). Every
// rewind position reads whole samples only, the same words the file holds, and fills the traces up
// to their capacity at most; a channel map holds codes 1..11 only and reads back the same once
// written.
#include "fuzz_support.h"

#include "diagnostics/osc_files.h"

#include <QBuffer>
#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Env();
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Channel map.
    const OSC_Channel_Map map = OSC_Channel_Map_Parse(bytes);
    for (int n = 1; n <= 8; ++n)
        if (map[size_t(n)] < 1 || map[size_t(n)] > OSC_Quantity_Count)
            fuzz::Finding("OSC_Channel_Map_Parse", "code " + QByteArray::number(map[size_t(n)]));
    if (OSC_Channel_Map_Parse(OSC_Channel_Map_Bytes(map)) != map)
        fuzz::Finding("OSC_Channel_Map_Bytes", "does not read back [" + fuzz::Hex(bytes) + "]");

    // Recording.
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const int maximum = OSC_Rewind_Max(bytes.size() / 2);
    if (maximum != bytes.size() / 16)
        fuzz::Finding("OSC_Rewind_Max", QByteArray::number(maximum));
    for (int p = 0; p <= std::min(maximum + 2, 40); ++p) {
        const auto samples = OSC_Samples_Read(file, p, 12);
        if (qint64(samples.size()) != std::clamp<qint64>(maximum - p, 0, 12))
            fuzz::Finding("OSC_Samples_Read", "position " + QByteArray::number(p) + " gave " + QByteArray::number(qint64(samples.size())));
        for (size_t s = 0; s < samples.size(); ++s)
            for (int w = 0; w < 8; ++w)
                if (samples[s][size_t(w)] != qFromLittleEndian<qint16>(bytes.constData() + (p + qint64(s)) * 16 + w * 2))
                    fuzz::Finding("OSC_Samples_Read", "a word differs from the file");
        for (int selected = 1; selected <= 2; ++selected) {
            OSC_Trace_Sets sets;
            sets.Reset(OSC_Scales{}, 1);
            OSC_Playback_Fill(sets, selected, {nullptr, &samples, selected == 2 ? &samples : nullptr});
            if (sets.Count > sets.Capacity || sets.Count < -1 || sets.Count >= qint64(samples.size()))
                fuzz::Finding("OSC_Playback_Fill", "count " + QByteArray::number(sets.Count));
        }
    }
    return 0;
}
