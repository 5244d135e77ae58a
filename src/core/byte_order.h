#pragma once
// The byte order of controller values.

#include <QtGlobal>

// ---- Byte order of controller values (high byte first) ----------------------------------------
void Word_To_Hi_Lo(qint32 value, quint8 &hi, quint8 &lo);
qint32 Hi_Lo_To_Word(quint8 hi, quint8 lo);
qint32 Bytes3_To_Int(quint8 b2, quint8 b1, quint8 b0);
qint32 Bytes4_To_Int(quint8 b3, quint8 b2, quint8 b1, quint8 b0);
// hi := lowest 8 bits of (value / 256, truncating toward zero), lo := lowest 8 bits of value.
void Int_To_Hi_Lo(qint32 value, quint8 &hi, quint8 &lo);
void Int_To_Bytes4(qint32 value, quint8 &b3, quint8 &b2, quint8 &b1, quint8 &b0);
