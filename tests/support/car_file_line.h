#pragma once
// One line of a car file formed by hand, as the program writes it: the key padded to 29 characters,
// the value, " {}", CR LF. The tests build the files they open from such lines.
#include <QByteArray>

inline QByteArray Line(const QByteArray &key, const QByteArray &value)
{
    QByteArray line = key;
    while (line.size() < 29)
        line += ' ';
    return line + value + " {}\r\n";
}
