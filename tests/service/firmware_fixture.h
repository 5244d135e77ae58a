#pragma once
// Makes firmware files for the tests from records given in plain form: the sums are computed, a
// scrambled record is scrambled with the program's own routine's inverse.

#include "service/firmware_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace fixture {

inline std::uint8_t Sum(const QByteArray &bytes)
{
    std::uint8_t s = 0;
    for (char c : bytes)
        s = std::uint8_t(s + std::uint8_t(c));
    return s;
}

// The family byte of family entry `family` (1..7).
inline QByteArray Family_Byte(int family)
{
    return QByteArray(1, char(0x80 | Loader_Family[size_t(family)].Letter));
}

// Kind 64 with a short header (h = n - 2; n from 2 to 33 or 66 to 97 stay clear of the long mark).
inline QByteArray Plain(const QByteArray &data)
{
    return QByteArray(1, char(data.size() - 2)) + data + QByteArray(1, char(Sum(data)));
}

// Kind 64 with the long mark: data of the family's long plain length + 2.
inline QByteArray Plain_Long(const QByteArray &data)
{
    return QByteArray(1, char(0x60)) + data + QByteArray(1, char(Sum(data)));
}

// Kind 128: 0 to 15 data bytes.
inline QByteArray Short(const QByteArray &data)
{
    return QByteArray(1, char(240 + data.size())) + data + QByteArray(1, char(Sum(data)));
}

// Kind 192: key byte (the plain bytes' sum), then the bytes scrambled with key + the family nibble.
inline QByteArray Scrambled(int family, const QByteArray &plain, bool long_mark = false)
{
    const std::uint8_t key = Sum(plain);
    QByteArray stored = plain;
    Firmware_Scramble(std::uint8_t(key + (Loader_Family[size_t(family)].Letter & 0x0F)),
                      reinterpret_cast<std::uint8_t *>(stored.data()), int(stored.size()));
    const char h = long_mark ? char(0xE0) : char(0x80 | (plain.size() - 2));
    return QByteArray(1, h) + QByteArray(1, char(key)) + stored;
}

// The information record: 0, marker, name (15), one byte, date (10), two bytes, version (4).
inline QByteArray Info(int family, const QByteArray &name, const QByteArray &date, const QByteArray &version)
{
    QByteArray data;
    data += char(0);
    data += char(Loader_Family[size_t(family)].Info_Marker);
    data += name.leftJustified(15, ' ', true);
    data += ' ';
    data += date.leftJustified(10, ' ', true);
    data += "  ";
    data += version.leftJustified(4, ' ', true);
    return Plain(data);
}

// Counting bytes from `start`.
inline QByteArray Bytes(int n, int start = 1)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(start + i * 3);
    return b;
}

inline bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace fixture
