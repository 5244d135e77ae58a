/*
 * Splits integers into bytes and joins them again by arithmetic, so the result does not depend on
 * the host's own byte order.
 */
#include "core/byte_order.h"

// ---- Byte order -------------------------------------------------------------------------------

void Word_To_Hi_Lo(qint32 value, quint8 &hi, quint8 &lo)
{
    hi = quint8((quint32(value) >> 8) & 0xFF);
    lo = quint8(quint32(value) & 0xFF);
}

qint32 Hi_Lo_To_Word(quint8 hi, quint8 lo) { return qint32(hi) * 256 + lo; }
qint32 Bytes3_To_Int(quint8 b2, quint8 b1, quint8 b0) { return qint32(b2) * 65536 + qint32(b1) * 256 + b0; }

qint32 Bytes4_To_Int(quint8 b3, quint8 b2, quint8 b1, quint8 b0)
{
    // Unsigned shifts keep a top byte of 0x80 or more well defined; FF FF FF FE gives -2.
    return qint32((quint32(b3) << 24) | (quint32(b2) << 16) | (quint32(b1) << 8) | b0);
}


void Int_To_Hi_Lo(qint32 value, quint8 &hi, quint8 &lo)
{
    // Differs from Word_To_Hi_Lo for negatives: -300 gives FF D4 here, FE D4 there.
    hi = quint8(quint32(value / 256) & 0xFF);   // C++ division truncates toward zero, as intended
    lo = quint8(quint32(value) & 0xFF);
}

void Int_To_Bytes4(qint32 value, quint8 &b3, quint8 &b2, quint8 &b1, quint8 &b0)
{
    const quint32 v = quint32(value);
    b3 = quint8(v >> 24);
    b2 = quint8(v >> 16);
    b1 = quint8(v >> 8);
    b0 = quint8(v);
}
