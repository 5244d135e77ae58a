/*
 * Gathers the small helpers the rest of the program leans on: checksums and file writing, counted
 * string arrays, byte packing, integer scaling, number parsing, text conversion and look-ups in
 * /proc. They are free functions that keep no state between calls, so apart from files and
 * processes a result depends on the arguments alone. The scaling and curve functions compute in
 * double and come back to integers through Real_To_Int, which sets the rounding and the saturation
 * for them. The checked number parsers report a failure as a 1-based character position, with 0
 * for success.
 */
#include "core/general.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>

#include <sys/types.h>
#include <unistd.h>
#include <zlib.h>

// ---- CRC-32 -----------------------------------------------------------------------------------

quint32 CRC32_Update(quint32 crc, const void *buffer, qint64 length)
{
    // zlib inverts on entry and exit; this routine keeps the running register as it is.
    uLong c = ~crc & 0xFFFFFFFFul;
    // A length of zero or less skips the loop; the two inversions then cancel and crc comes back
    // unchanged.
    auto *p = static_cast<const Bytef *>(buffer);
    while (length > 0) {
        // zlib takes a 32-bit length, so a larger buffer goes in pieces of at most 2^30 bytes; a
        // direct cast of the 64-bit length would drop its upper bits.
        const uInt chunk = uInt(std::min<qint64>(length, 1 << 30));
        c = crc32(c, p, chunk);
        p += chunk;
        length -= chunk;
    }
    // Undoes zlib's closing inversion, so the result can be passed straight in as crc for the next
    // block.
    return ~quint32(c);
}

quint32 CRC32_Of_File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    quint32 crc = 0xFFFFFFFFu;
    QByteArray block(32768, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        // A read error midway gives 0 and not the checksum of the part read, so a damaged read
        // cannot pass for a shorter file.
        if (got < 0) return 0;
        if (got == 0) break;
        crc = CRC32_Update(crc, block.constData(), got);
    }
    // For an empty file the register is still 0xFFFFFFFF here, and its inversion is the 0 promised
    // for that case.
    return ~crc;
}

// The size is asked of the opened file, so a file that exists but may not be read gives -1 as
// well.
qint64 File_Size(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return file.size();
}

// QSaveFile collects the bytes in a temporary file and commit() puts it in place of path; until
// then the old file is untouched. Empty bytes skip the loop and commit an empty file.
bool File_Write_Atomic(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Unbuffered, write() reports what really reached the file; a short count means a full disk.
    for (qint64 done = 0; ok && done < bytes.size();) {
        // One write may take only part of the bytes, so the loop goes on from done. A count of 0
        // must end it as a failure, or it would repeat the same write forever.
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        done += std::max<qint64>(n, 0);
    }
    // Only a complete write is committed; otherwise cancelWriting() discards the temporary file
    // and the old one stays.
    if (ok) ok = file.commit();
    else file.cancelWriting();
    // A write that stopped without an error from the device has no text of its own, hence the
    // fixed words.
    if (!ok && error)
        *error = file.error() == QFileDevice::NoError ? QStringLiteral("short write") : file.errorString();
    return ok;
}

// ---- Counted string arrays --------------------------------------------------------------------

namespace {
// Element 0 holds the number of items as text and the items follow from element 1. A count that is
// no number or is negative means no items: {"5", "a", "b"} gives 2, {"x", "a"} gives 0.
int Array_Count(const QStringList &array)
{
    if (array.isEmpty()) return 0;
    bool ok = false;
    const int count = array[0].trimmed().toInt(&ok);
    if (!ok || count < 0) return 0;
    return std::min<qsizetype>(count, array.size() - 1);   // never past the entries present
}
} // namespace

// Items are numbered from 1. An index outside the count gives the text "Error", which a caller
// cannot tell from an item that reads so.
QString Array_Item(int i, const QStringList &array)
{
    if (i < 1 || i > Array_Count(array)) return QStringLiteral("Error");
    return array[i];
}

QString Array_Member_Or(const QString &text, const QStringList &array, const QString &default_text)
{
    const int count = Array_Count(array);
    for (int i = 1; i <= count; ++i)
        if (array[i] == text) return text;
    return default_text;
}

// Unlike Array_Member_Or the search starts at element 0, so 0 stands both for no match and for a
// match of the count text. The first of several equal entries wins.
int Array_Index_Of(const QString &text, const QStringList &array)
{
    const int count = Array_Count(array);
    if (array.isEmpty()) return 0;
    for (int i = 0; i <= count; ++i)
        if (array[i] == text) return i & 0xFF;   // a match of element 0, the count text, gives 0
    return 0;
}

// ---- Byte order -------------------------------------------------------------------------------

void Word_To_Hi_Lo(qint32 value, quint8 &hi, quint8 &lo)
{
    // The cast to unsigned makes the shift work on the bit pattern of a negative value; the upper
    // 16 bits are dropped.
    hi = quint8((quint32(value) >> 8) & 0xFF);
    lo = quint8(quint32(value) & 0xFF);
}

// The result lies in 0..65535 and is never negative: -1 split by Word_To_Hi_Lo gives 255 and 255,
// which join to 65535.
qint32 Hi_Lo_To_Word(quint8 hi, quint8 lo) { return qint32(hi) * 256 + lo; }
qint32 Hi_Lo_To_Word_2(quint8 hi, quint8 lo) { return Hi_Lo_To_Word(hi, lo); }
qint32 Bytes3_To_Int(quint8 b2, quint8 b1, quint8 b0) { return qint32(b2) * 65536 + qint32(b1) * 256 + b0; }

qint32 Bytes4_To_Int(quint8 b3, quint8 b2, quint8 b1, quint8 b0)
{
    // Each byte is widened to unsigned before its shift, since b3 of 128 or more would run into
    // the sign bit of an int. The top bit becomes the sign at the end: FF FF FF FE gives -2.
    return qint32((quint32(b3) << 24) | (quint32(b2) << 16) | (quint32(b1) << 8) | b0);
}

qint32 Bytes_To_Long(quint8 b3, quint8 b2, quint8 b1, quint8 b0) { return Bytes4_To_Int(b3, b2, b1, b0); }

void Int_To_Hi_Lo(qint32 value, quint8 &hi, quint8 &lo)
{
    // This differs from Word_To_Hi_Lo for negative values: -1 / 256 is 0, so -1 gives hi 0 and lo
    // 255, where the shift there gives 255 and 255.
    hi = quint8(quint32(value / 256) & 0xFF);   // C++ division truncates toward zero, as intended
    lo = quint8(quint32(value) & 0xFF);
}

// The exact inverse of Bytes4_To_Int for every value, negative ones included, because the bits are
// moved as unsigned.
void Int_To_Bytes4(qint32 value, quint8 &b3, quint8 &b2, quint8 &b1, quint8 &b0)
{
    const quint32 v = quint32(value);
    b3 = quint8(v >> 24);
    b2 = quint8(v >> 16);
    b1 = quint8(v >> 8);
    b0 = quint8(v);
}

// ---- Numbers ----------------------------------------------------------------------------------

qint32 Real_To_Int(double x)
{
    if (std::isnan(x) || x == 0) return 0;
    // The integer part is taken from the value's decimal text of 15 significant digits, so a
    // product such as 2.9999999999999996 (a computed 3) gives 3 and not 2.
    const double shown = QString::number(x, 'g', 15).toDouble();
    // Truncation goes toward zero, so -2.7 gives -2.
    const double t = std::trunc(shown);
    // The limits are tested before the cast, because casting a double outside the int range is
    // undefined; larger values saturate.
    if (t >= double(INT_MAX)) return INT_MAX;
    if (t <= double(INT_MIN)) return INT_MIN;
    return qint32(t);
}

// The product is formed in 64 bits, as a * b can pass the 32-bit range long before the quotient
// does. The fraction is cut off: 50 percent of 199 is 99.
qint32 Percent_Of(qint32 a, quint8 b) { return qint32(qint64(a) * b / 100); }

qint32 Percent_Of_Real(double a, double b) { return Real_To_Int(a * b / 100); }

qint32 Scale_128_Inverse(qint32 a)
{
    // The truncated product can fall one step short, so b is raised until dividing it by 1.28
    // gives at least a again. For a = 3 the start is 3 (from 3.84), 3 / 1.28 truncates to 2, and 4
    // / 1.28 gives 3, so 4 is returned.
    qint32 b = Real_To_Int(a * 1.28);
    while (Real_To_Int(b / 1.28) < a && b < INT_MAX) ++b;
    return b;
}

// history[0] keeps the current average, history[1] the newest sample and history[n] the oldest.
// The caller owns the array and must pass the same one each time.
qint32 Moving_Average_Push(std::span<qint32> history, int n, qint32 sample)
{
    if (history.size() < 2) return sample;
    // Slot 0 is not a sample, so at most size - 1 samples fit; n below 1 would also divide by
    // zero.
    n = std::clamp<int>(n, 1, int(history.size()) - 1);
    // An average of zero or less counts as a history not yet filled: all n slots take the sample,
    // so the average starts at it and does not climb from 0. With n = 3, a first 10 gives 10, and
    // a following 16 gives (16 + 10 + 10) / 3 = 12.
    if (history[0] <= 0) {
        for (int k = 2; k <= n; ++k) history[k] = sample;
    } else {
        // Runs from the oldest slot down, so that each value is copied before it is overwritten.
        for (int k = n; k >= 2; --k) history[k] = history[k - 1];
    }
    history[1] = sample;
    qint64 sum = sample;
    for (int k = 2; k <= n; ++k) sum += history[k];
    history[0] = qint32(sum / n);
    return history[0];
}

qint32 Linear_Map(double x_max, double x_min, double x, double y_max, double y_min)
{
    // An empty x range has no slope, and the division would be by zero. Otherwise x is not limited
    // to the range: with 0..10 mapped to 0..100, x = 12 gives 120.
    if (x_max == x_min) return Real_To_Int(y_min);
    return Real_To_Int(y_min + (x - x_min) * (y_max - y_min) / (x_max - x_min));
}

// Puts point i of curve A at the same relative place between the ends of B. With A from 0 to 200,
// A[i] = 50 and B from 100 to 300, the result is 100 + 0.25 * 200 = 150.
qint32 Curve_Point_Map(std::span<const qint32, 9> A, std::span<const qint32, 9> B, int i)
{
    i = std::clamp(i, 0, 8);
    if (A[8] == A[0]) return B[0];
    return Real_To_Int(B[0] + double(A[i] - A[0]) / double(A[8] - A[0]) * double(B[8] - B[0]));
}

void Curve_Map_Range(std::span<qint32, 9> src, std::span<qint32, 9> dst, QPoint hi, QPoint lo,
                     qint32 maximum, bool &last_point_flag)
{
    const double x_max = hi.x(), y_max = hi.y(), x_min = lo.x(), y_min = lo.y();
    // Two points with the same x define no line; src, dst and the flag are then left as they were.
    if (x_max == x_min) return;
    for (int i = 0; i <= 8; ++i)
        dst[i] = Real_To_Int(y_min + (src[i] - x_min) / (x_max - x_min) * (y_max - y_min));
    last_point_flag = true;
    // Only the last point is held to maximum, and src[8] moves back to where the line reaches it,
    // so the pair stays on the line. With lo (0, 0), hi (100, 200), src[8] = 80 and maximum 150,
    // dst[8] goes from 160 to 150 and src[8] to 75.
    if (dst[8] > maximum) {
        dst[8] = maximum;
        if (y_max != y_min)
            src[8] = Real_To_Int(x_min + (maximum - y_min) / (y_max - y_min) * (x_max - x_min));
    }
}

void Curve_Rescale_From(std::span<qint32, 9> X, std::span<qint32, 9> Y, int from, int ref, qint32 maximum)
{
    // Points before from are never written, and an index outside 0..8 changes nothing.
    if (from > 8 || from < 0 || ref < 0 || ref > 8) return;
    for (int i = from; i <= 8; ++i) {
        // X[from] and Y[from] are read as they stand at each step: a capped point moves them.
        const double span = double(X[from]) - X[ref];
        // With no distance between the two points there is no slope; this also ends the call at
        // once when from equals ref.
        if (span == 0) return;
        // Places the point on the line through ref and from. With ref at (0, 0), from at (40, 80)
        // and X[i] = 50 it gives 100.
        const qint32 v = Real_To_Int(Y[ref] + (X[i] - double(X[ref])) / span * (double(Y[from]) - Y[ref]));
        if (v > maximum) {
            Y[i] = maximum;
            // Guards the division below against a zero height.
            if (v != Y[0])
                X[i] = Real_To_Int(X[0] + (double(maximum) - Y[0]) / (double(v) - Y[0]) * (double(X[8]) - X[0]));
        } else {
            Y[i] = v;
        }
    }
}

// Red takes the lowest byte: 0x12, 0x34, 0x56 give 0x563412.
quint32 Make_RGB(quint8 r, quint8 g, quint8 b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

// ---- Number texts -----------------------------------------------------------------------------

double Text_To_Real(const QString &text, bool *ok)
{
    if (ok) *ok = true;
    // An empty text is a valid 0 here, with ok left true.
    if (text.isEmpty()) return 0;
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = t.toDouble(&good);
    // Texts such as "inf" and "nan" convert without complaint, so finiteness is tested separately.
    if (!good || !std::isfinite(v)) {
        if (ok) *ok = false;
        return 0;
    }
    return v;
}

namespace {
// Accepts hexadecimal digits whatever the base, so a decimal caller must still compare the result
// with its base.
int Digit_Value(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

bool Is_Ascii_Digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Locale-independent conversion of a real: leading blanks, sign, digits, ".", digits, exponent.
// Gives the 0-based index where the conversion stopped (text.size() when it ran to the end) and
// true, with value set, when the whole text converted.
bool Scan_Real(const QString &s, double &value, int &stop)
{
    const int n = s.size();
    int p = 0;
    while (p < n && s[p] == QLatin1Char(' ')) ++p;
    const int start = p;
    if (p < n && (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-'))) ++p;
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "."
    // alone fails.
    int digits = 0;
    while (p < n && Is_Ascii_Digit(s[p])) ++p, ++digits;
    if (p < n && s[p] == QLatin1Char('.')) {
        ++p;
        while (p < n && Is_Ascii_Digit(s[p])) ++p, ++digits;
    }
    stop = p;
    if (digits == 0) return false;
    if (p < n && (s[p] == QLatin1Char('e') || s[p] == QLatin1Char('E'))) {
        int q = p + 1;
        if (q < n && (s[q] == QLatin1Char('+') || s[q] == QLatin1Char('-'))) ++q;
        const int exp_start = q;
        while (q < n && Is_Ascii_Digit(s[q])) ++q;
        stop = q;
        // An exponent mark needs at least one digit: "1e+" fails with stop at 3, the end of the
        // text.
        if (q == exp_start) return false;
        p = q;
    }
    if (p < n) return false;
    value = s.mid(start).toDouble();
    return true;
}
} // namespace

bool Text_To_Integer(const QString &text, qint32 &value, int *error_pos)
{
    const int n = text.size();
    int p = 0;
    auto fail = [&](int at) {
        // Positions are reported from 1, since 0 means success. On failure value is not touched.
        if (error_pos) *error_pos = at + 1;
        return false;
    };
    while (p < n && text[p] == QLatin1Char(' ')) ++p;
    bool negative = false;
    if (p < n && (text[p] == QLatin1Char('-') || text[p] == QLatin1Char('+'))) negative = text[p++] == QLatin1Char('-');
    int base = 10;
    if (p < n && text[p] == QLatin1Char('$')) {
        base = 16;
        ++p;
    } else if (p + 1 < n && text[p] == QLatin1Char('0') && (text[p + 1] == QLatin1Char('x') || text[p + 1] == QLatin1Char('X'))) {
        base = 16;
        p += 2;
    }
    // Empty text, a lone sign or a lone prefix ends here, with the error placed just past the end.
    if (p >= n) return fail(p);
    quint64 v = 0;
    for (; p < n; ++p) {
        const int d = Digit_Value(text[p]);
        if (d < 0 || d >= base) return fail(p);
        v = v * base + d;
        // Testing after every digit keeps v below 2^32 before the next multiplication, so the
        // 64-bit sum cannot overflow however long the text is.
        if (v > 0xFFFFFFFFull) return fail(p);
    }
    if (base == 10) {
        // The negative range reaches one further: "-2147483648" passes, while "2147483648" fails
        // at its last character.
        if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return fail(n - 1);
        value = negative ? qint32(-qint64(v)) : qint32(v);
    } else {
        const quint32 w = quint32(v);
        // Hexadecimal texts may use all 32 bits and are read as a bit pattern, so "$FFFFFFFF"
        // gives -1. The unsigned subtraction wraps instead of overflowing.
        value = qint32(negative ? 0u - w : w);
    }
    if (error_pos) *error_pos = 0;
    return true;
}

double Text_To_Real_Checked(const QString &text, int &error_pos)
{
    QString s = text;
    double v = 0;
    int stop = 0;
    bool ok = Scan_Real(s, v, stop);
    // A comma is accepted only where the scan stopped on it. "1,5" stops at index 1 and passes as
    // "1.5"; "1.5,2" becomes "1.5.2" and fails at position 4. The swap keeps the length, so the
    // position also fits the caller's text.
    if (!ok && stop < s.size() && s[stop] == QLatin1Char(',')) {
        s[stop] = QLatin1Char('.');
        ok = Scan_Real(s, v, stop);
    }
    error_pos = ok ? 0 : stop + 1;
    return ok ? v : 0;
}

qint32 Text_To_Fixed_Point(const QString &text, int n, int &error_pos)
{
    // The result is the number times 10^n; nine decimals are the most for which 1 still fits 32
    // bits.
    n = std::clamp(n, 0, 9);
    const int len = text.size();
    int p = 0;
    while (p < len && text[p] == QLatin1Char(' ')) ++p;
    bool negative = false;
    if (p < len && (text[p] == QLatin1Char('-') || text[p] == QLatin1Char('+'))) negative = text[p++] == QLatin1Char('-');
    qint64 v = 0;
    int digits = 0, decimals = -1;   // decimals: -1 before the separator
    for (; p < len; ++p) {
        const QChar c = text[p];
        if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (!Is_Ascii_Digit(c)) break;
        ++digits;
        // The counter moves on for each digit after the separator, kept or cut, and stops the
        // padding below. With n = 2, "12.345" gives 1234 and is not rounded.
        if (decimals >= 0 && decimals++ >= n) continue;   // digits beyond n decimals are cut off
        v = v * 10 + (c.unicode() - '0');
        // Leaves p on the digit that went too far, so the error names it.
        if (v > qint64(INT_MAX) + 1) break;
    }
    // Fills up missing decimals: "1,5" with n = 2 has one, so 15 becomes 150. The range test stops
    // the growth before 64 bits could overflow.
    for (int d = std::max(decimals, 0); d < n && v <= qint64(INT_MAX) + 1; ++d) v *= 10;
    const qint64 limit = negative ? qint64(INT_MAX) + 1 : qint64(INT_MAX);
    if (p < len || digits == 0 || v > limit) {
        // Without an offending character (no digits, or a range passed only by the padding) the
        // position is one past the end.
        error_pos = p < len ? p + 1 : len + 1;
        return 0;
    }
    error_pos = 0;
    return qint32(negative ? -v : v);
}

QString Comma_To_Point(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char(','), QLatin1Char('.'));
}

quint8 Hex_Chars_To_Byte(QChar c1, QChar c2, bool *ok)
{
    const int h = Digit_Value(c1), l = Digit_Value(c2);
    if (ok) *ok = h >= 0 && l >= 0;
    if (h < 0 || l < 0) return 0;
    return quint8(h * 16 + l);
}

// Only the first two characters are read; what follows them is ignored.
quint8 Hex_Pair_To_Byte(const QString &text, bool *ok)
{
    if (text.size() < 2) {
        if (ok) *ok = false;
        return 0;
    }
    return Hex_Chars_To_Byte(text[0], text[1], ok);
}

// Empty text is not a number here, which lets the date parser and the /proc scan reject it without
// a test of their own.
bool Is_Digits(const QString &text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString Bool_To_Text(bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

// ---- Texts ------------------------------------------------------------------------------------

QChar Cyr_To_Latin_Char(QChar c)
{
    // Windows-1251 capitals 192..223 in alphabetical order, small letters 224..255 alike.
    static const char latin[] = "ABVGDEZZIJKLMNOPRSTUFHCCSS`Y`EJJ";
    const ushort u = c.unicode();
    if (u < 192 || u > 255) return c;
    // The character's own number must be the Windows-1251 code; letters at their Unicode Cyrillic
    // code points lie above 255 and were returned unchanged above. The mask folds both cases onto
    // one table: 192 and 224 both reach index 0, "A", and 224 then becomes "a".
    const char l = latin[(u - 192) & 31];
    // The backquote stands for letters without a Latin counterpart and has no small form.
    if (u >= 224 && l != '`') return QLatin1Char(char(l + 32));
    return QLatin1Char(l);
}

QString Cyr_To_Latin(const QString &text)
{
    QString r = text;
    for (QChar &c : r)
        if (c.unicode() >= 128) c = Cyr_To_Latin_Char(c);
    return r;
}

QString Text_One_Line(const QString &text)
{
    QString r = text;
    // Removed first, so that a CR LF pair becomes one blank and not two.
    r.remove(QLatin1Char('\r'));
    return r.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString Memo_To_Line(const QString &memo)
{
    QString r = memo;
    return r.replace(QLatin1Char('\r'), QChar(29)).replace(QLatin1Char('\n'), QChar(26));
}

void Memo_To_Line(const QString &memo, QString &line) { line = Memo_To_Line(memo); }

QString Line_To_Memo(const QString &line)
{
    QString r = line;
    return r.replace(QChar(29), QLatin1Char('\r')).replace(QChar(26), QLatin1Char('\n'));
}

QString Text_Pad_Align(const QString &text, int length, int mode)
{
    if (text.isEmpty() || text.size() >= length) return text;
    if (mode == 0) {
        // Both sides get the same padding, rounded up, so a centred text can come out one longer
        // than length: "abc" for 6 gets two blanks on each side and has 7 characters.
        const int steps = (length - int(text.size()) + 1) / 2;
        const QString pad(steps, QLatin1Char(' '));
        return pad + text + pad;
    }
    if (mode == 1) return text.rightJustified(length, QLatin1Char(' '));
    return text.leftJustified(length, QLatin1Char(' '));
}

namespace {
// The word carries its trailing blank as separator; the reading side trims it off.
struct Style_Word {
    Font_Style_Flag flag;
    const char *word;
};
// In the order written; each next word is at least as long as the one before it.
constexpr Style_Word Style_Words[] = {
    {fsBold, "fsBold "}, {fsItalic, "fsItalic "}, {fsUnderline, "fsUnderline "}, {fsStrikeOut, "fsStrikeOut "}};
} // namespace

QString Font_Style_To_Text(Font_Styles styles)
{
    QString r;
    for (const Style_Word &w : Style_Words)
        if (styles & w.flag) r += QLatin1String(w.word);
    return r;
}

Font_Styles Text_To_Font_Style(const QString &text)
{
    Font_Styles r = 0;
    // Each word is searched anywhere in the text, so order, separators and unknown words do not
    // matter.
    for (const Style_Word &w : Style_Words)
        if (text.contains(QLatin1String(w.word).trimmed(), Qt::CaseInsensitive)) r |= w.flag;
    return r;
}

// Anything unrecognised, empty text included, becomes right alignment; Alignment_To_Text treats
// unknown numbers the same way.
int Text_To_Alignment(const QString &text)
{
    if (text.compare(QLatin1String("taCenter"), Qt::CaseInsensitive) == 0) return taCenter;
    if (text.compare(QLatin1String("taLeftJustify"), Qt::CaseInsensitive) == 0) return taLeftJustify;
    return taRightJustify;
}

QString Alignment_To_Text(int alignment)
{
    if (alignment == taCenter) return QStringLiteral("taCenter");
    if (alignment == taLeftJustify) return QStringLiteral("taLeftJustify");
    return QStringLiteral("taRightJustify");
}

bool Date_Not_Before(const QString &a, const QString &b)
{
    auto parse = [](const QString &d, int out[3]) {
        const QStringList parts = d.trimmed().split(QLatin1Char('.'));
        if (parts.size() != 3) return false;
        for (int i = 0; i < 3; ++i) {
            if (!Is_Digits(parts[i])) return false;
            out[i] = parts[i].toInt();
        }
        return true;
    };
    int x[3], y[3];
    // A text that is not three dotted numbers makes the answer false, whichever side it is on.
    if (!parse(a, x) || !parse(b, y)) return false;
    // The first part weighs most, so the texts must run from the largest unit to the smallest.
    // Parts compare as numbers: "2024.3.1" is before "2024.12.1", though not as text.
    return std::lexicographical_compare(y, y + 3, x, x + 3) || std::equal(x, x + 3, y);
}

QTime Minutes_To_Time(int minutes)
{
    // A day ends at minute 1439 and QTime has no 24:00, so later values stop at the last second.
    if (minutes >= 1440) return QTime(23, 59, 59);
    if (minutes < 0) return QTime(0, 0, 0);
    return QTime(minutes / 60, minutes % 60, 0);
}

// ---- System -----------------------------------------------------------------------------------

QString Special_Folder_Path(int csidl)
{
    QStandardPaths::StandardLocation where;
    switch (csidl) {
    case CSIDL_PERSONAL: where = QStandardPaths::DocumentsLocation; break;
    case CSIDL_DESKTOPDIRECTORY: where = QStandardPaths::DesktopLocation; break;
    case CSIDL_APPDATA: where = QStandardPaths::GenericConfigLocation; break;
    case CSIDL_LOCAL_APPDATA: where = QStandardPaths::GenericDataLocation; break;
    case CSIDL_COMMON_APPDATA: {
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        // The first entry is the user's own folder and shared ones follow, so a single entry means
        // there is no common folder to name.
        return all.size() > 1 ? all.last() : QString();
    }
    default: return QString();
    }
    return QStandardPaths::writableLocation(where);
}

QString System_Folder() { return QStringLiteral("/usr/bin"); }

namespace {
QString Process_Executable_Name(const QString &pid_dir)
{
    // The link can be read only with sufficient rights over the process, so the name falls back on
    // the first command-line word and then on comm, which the kernel cuts to 15 characters.
    const QString exe = QFileInfo(pid_dir + QStringLiteral("/exe")).symLinkTarget();
    if (!exe.isEmpty()) return QFileInfo(exe).fileName();
    QFile cmdline(pid_dir + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray arg0 = cmdline.readAll().split('\0').value(0);
        if (!arg0.isEmpty()) return QFileInfo(QString::fromLocal8Bit(arg0)).fileName();
    }
    QFile comm(pid_dir + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly)) return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return QString();
}
} // namespace

bool Process_Find(const QString &name, bool kill)
{
    QString wanted = name;
    if (wanted.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) wanted.chop(4);
    // Every name starts with an empty text, so without this test the first process found would
    // match.
    if (wanted.isEmpty()) return false;
    const QString own = QString::number(::getpid());
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!Is_Digits(entry) || entry == own) continue;
        const QString exe = Process_Executable_Name(proc.filePath(entry));
        // A match is a case-insensitive prefix: "note" also finds "notepad".
        if (exe.isEmpty() || !exe.startsWith(wanted, Qt::CaseInsensitive)) continue;
        // SIGTERM only asks, and its outcome is not waited for: true means a match was found, and
        // the process may still be running. The scan ends at the first match, so further ones are
        // not signalled.
        if (kill) ::kill(pid_t(entry.toLongLong()), SIGTERM);
        return true;
    }
    return false;
}
