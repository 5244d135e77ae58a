// Frames of the remote view as hexadecimal text from a peer: any bytes as the text, the first byte
// as the expected reply code. A decoded frame fits a reply buffer, carries the application address
// and that code, has a right sum, and writes back as the same text in upper case.
#include "fuzz_support.h"

#include "service/master_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Env();
    if (size < 1)
        return 0;
    const quint8 code = data[0];
    const QByteArray hex(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    QByteArray frame;
    if (!Master_Frame_Decode(hex, code, frame))
        return 0;
    if (frame.size() < 3 || frame.size() > 255 || quint8(frame[0]) != 0x1A || quint8(frame[1]) != code)
        fuzz::Finding("Master_Frame_Decode", "accepted " + fuzz::Hex(frame));
    quint8 sum = 0;
    for (int i = 0; i + 1 < frame.size(); ++i)
        sum = quint8(sum + quint8(frame[i]));
    if (sum != quint8(frame.back()))
        fuzz::Finding("Master_Frame_Decode", "bad sum accepted " + fuzz::Hex(frame));
    if (Master_Frame_Hex(frame) != hex.toUpper())
        fuzz::Finding("Master_Frame_Hex", "round trip " + fuzz::Hex(hex));
    return 0;
}
