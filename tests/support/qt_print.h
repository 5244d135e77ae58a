#pragma once
// Readable GoogleTest output for Qt texts: a failed EXPECT_EQ on QString, QStringList or
// QByteArray prints the text, with characters outside printable ASCII as \xNN.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

namespace orvix_test_detail {
inline void Print_Units(const QString &s, std::ostream *os)
{
    *os << '"';
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u >= 32 && u < 127 && u != '"' && u != '\\') *os << char(u);
        else {
            static const char hex[] = "0123456789ABCDEF";
            *os << "\\x";
            if (u > 0xFF) *os << hex[(u >> 12) & 15] << hex[(u >> 8) & 15];
            *os << hex[(u >> 4) & 15] << hex[u & 15];
        }
    }
    *os << '"';
}
} // namespace orvix_test_detail

inline void PrintTo(const QString &s, std::ostream *os) { orvix_test_detail::Print_Units(s, os); }
inline void PrintTo(const QByteArray &b, std::ostream *os) { orvix_test_detail::Print_Units(QString::fromLatin1(b), os); }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (i) *os << ", ";
        orvix_test_detail::Print_Units(l[i], os);
    }
    *os << '}';
}
