/*
 * Converts between numbers and their texts and does the small integer calculations around them.
 * Real_To_Int is the common way from a real to 32 bits, and the percentage and scaling routines
 * build on it. The text readers walk the characters by hand where the caller needs the position of
 * an error, and otherwise leave the work to Qt. Failures are reported through a flag or position,
 * because the 0 returned with them is also a valid result.
 */
#include "core/number_routines.h"

#include <algorithm>
#include <climits>
#include <cmath>

// ---- Numbers ----------------------------------------------------------------------------------

qint32 Real_To_Int(double x)
{
    // NaN is caught first because every later comparison with it is false and it would reach the
    // final cast, which is undefined for it.
    if (std::isnan(x) || x == 0) return 0;
    // The integer part is taken from the value's decimal text of 15 significant digits, so a
    // product such as 2.9999999999999996 (a computed 3) gives 3 and not 2. That text moves the value
    // by less than 1e-14 of itself: a value farther than that from every whole number keeps its
    // integer part, which is taken without the text (the drawings call this for every point).
    const double whole = std::trunc(x), part = std::fabs(x - whole), margin = 1e-13 * std::fabs(x);
    // 2.5 leaves here as 2. 2.9999999999999996 lies within the margin of 3 and goes on to the
    // text, as do values too large for 32 bits.
    if (std::fabs(x) < 2147483647.0 && (part == 0 || (part > margin && part < 1.0 - margin)))
        return qint32(whole); // a whole number reads back from its text as itself
    const double shown = QString::number(x, 'g', 15).toDouble();
    const double t = std::trunc(shown);
    // Clamped before the cast, which is undefined outside the 32-bit range; 3e9 gives 2147483647,
    // and infinities end here too.
    if (t >= double(INT_MAX)) return INT_MAX;
    if (t <= double(INT_MIN)) return INT_MIN;
    return qint32(t);
}

// The 64-bit product lets 2000000000 with 50 per cent pass through 100000000000 and still give
// 1000000000.
qint32 Percent_Of(qint32 a, quint8 b) { return qint32(qint64(a) * b / 100); }

qint32 Percent_Of_Real(double a, double b) { return Real_To_Int(a * b / 100); }

qint32 Scale_128_Inverse(qint32 a)
{
    // Truncation can make the first guess too small. For a = 2 it is 2, which scales back to 1, so
    // the loop goes to 3, which scales back to 2. The INT_MAX test ends the loop for large a and
    // keeps ++b from overflowing.
    qint32 b = Real_To_Int(a * 1.28);
    while (Real_To_Int(b / 1.28) < a && b < INT_MAX) ++b;
    return b;
}

qint32 Moving_Average_Push(std::span<qint32> history, int n, qint32 sample)
{
    // Without room for the mean and one sample nothing is stored.
    if (history.size() < 2) return sample;
    n = std::clamp<int>(n, 1, int(history.size()) - 1);
    // A mean of 0 or below counts as no history: all slots take the new sample, so the first push
    // into a zeroed history returns the sample itself.
    if (history[0] <= 0) {
        for (int k = 2; k <= n; ++k) history[k] = sample;
    } else {
        // Runs from the top down so that each sample is copied before it is overwritten; the
        // oldest, history[n], drops out.
        for (int k = n; k >= 2; --k) history[k] = history[k - 1];
    }
    history[1] = sample;
    // Summed in 64 bits, as n large samples can exceed 32. With n = 3, old samples of 10 and a new
    // 16 the mean is 36 / 3 = 12.
    qint64 sum = sample;
    for (int k = 2; k <= n; ++k) sum += history[k];
    history[0] = qint32(sum / n);
    return history[0];
}

quint32 Make_RGB(quint8 r, quint8 g, quint8 b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

// ---- Number texts -----------------------------------------------------------------------------

double Text_To_Real(const QString &text, bool *ok)
{
    if (ok) *ok = true;
    if (text.isEmpty()) return 0;
    QString t = text;
    // Every comma is replaced, so "1,234.5" becomes "1.234.5" and is refused, not read as a
    // thousand.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = t.toDouble(&good);
    if (!good || !std::isfinite(v)) {
        if (ok) *ok = false;
        return 0;
    }
    return v;
}

namespace {
// Gives -1 for anything but a hexadecimal digit. It knows no base, so a decimal reader must also
// refuse values of 10 and above.
int Digit_Value(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// QChar::isDigit would also accept digits of other scripts, which the arithmetic on '0' cannot
// handle.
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
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone fails.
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
        // Moved on before the test, so "1e" reports its end as the place where the exponent's
        // digits are missing.
        stop = q;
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
        if (error_pos) *error_pos = at + 1;
        return false;
    };
    while (p < n && text[p] == QLatin1Char(' ')) ++p;
    bool negative = false;
    if (p < n && (text[p] == QLatin1Char('-') || text[p] == QLatin1Char('+'))) negative = text[p++] == QLatin1Char('-');
    int base = 10;
    // The sign comes before the prefix: "-$10" is -16.
    if (p < n && text[p] == QLatin1Char('$')) {
        base = 16;
        ++p;
    } else if (p + 1 < n && text[p] == QLatin1Char('0') && (text[p + 1] == QLatin1Char('x') || text[p + 1] == QLatin1Char('X'))) {
        base = 16;
        p += 2;
    }
    // Nothing follows the sign or prefix: an empty text reports position 1, "$" position 2.
    if (p >= n) return fail(p);
    quint64 v = 0;
    for (; p < n; ++p) {
        const int d = Digit_Value(text[p]);
        if (d < 0 || d >= base) return fail(p);
        v = v * base + d;
        // Checked after each digit, so v fits 32 bits before the next multiplication and cannot
        // overflow 64.
        if (v > 0xFFFFFFFFull) return fail(p);
    }
    if (base == 10) {
        // The negative side reaches one further, to -2147483648. A value out of range is reported
        // at the last character: "2147483648" gives position 10.
        if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return fail(n - 1);
        value = negative ? qint32(-qint64(v)) : qint32(v);
    } else {
        const quint32 w = quint32(v);
        // Unsigned subtraction wraps by definition, so "-$1" gives the bits FFFFFFFF, which is -1.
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
    // Only the comma that stopped the scan is changed: "1,5" gives 1.5, while "1,2,3" stops again
    // at the second comma and reports position 4. The length stays the same, so positions still
    // fit the caller's text.
    if (!ok && stop < s.size() && s[stop] == QLatin1Char(',')) {
        s[stop] = QLatin1Char('.');
        ok = Scan_Real(s, v, stop);
    }
    error_pos = ok ? 0 : stop + 1;
    return ok ? v : 0;
}

qint32 Text_To_Fixed_Point(const QString &text, int n, int &error_pos)
{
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
        // With n = 2, "1.239" builds 1, 12, 123 and skips the 9, so decimals are cut and not
        // rounded. Skipped digits must still be digits.
        if (decimals >= 0 && decimals++ >= n) continue;   // digits beyond n decimals are cut off
        v = v * 10 + (c.unicode() - '0');
        // Leaves p on the offending digit, so the check after the loop reports it; one above
        // INT_MAX is let through for -2147483648.
        if (v > qint64(INT_MAX) + 1) break;
    }
    // Supplies the missing decimals: with n = 2, "1.5" goes from 15 to 150 and "7" to 700. It
    // stops once the limit is passed, before v could overflow.
    for (int d = std::max(decimals, 0); d < n && v <= qint64(INT_MAX) + 1; ++d) v *= 10;
    const qint64 limit = negative ? qint64(INT_MAX) + 1 : qint64(INT_MAX);
    if (p < len || digits == 0 || v > limit) {
        // When the text was read to its end but holds no digit or grew too large by scaling, the
        // position is one past the end.
        error_pos = p < len ? p + 1 : len + 1;
        return 0;
    }
    error_pos = 0;
    return qint32(negative ? -v : v);
}

quint8 Hex_Chars_To_Byte(QChar c1, QChar c2, bool *ok)
{
    const int h = Digit_Value(c1), l = Digit_Value(c2);
    // A result of 0 may be "00" or an error; only this flag tells them apart.
    if (ok) *ok = h >= 0 && l >= 0;
    if (h < 0 || l < 0) return 0;
    return quint8(h * 16 + l);
}

quint8 Hex_Pair_To_Byte(const QString &text, bool *ok)
{
    // Characters after the first two are ignored.
    if (text.size() < 2) {
        if (ok) *ok = false;
        return 0;
    }
    return Hex_Chars_To_Byte(text[0], text[1], ok);
}

bool Is_Digits(const QString &text)
{
    // An empty text is not a number here. Length is not limited, so true does not mean that the
    // value fits 32 bits.
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// PRM_Get_Boolean reads these two words back, in any letter case.
QString Bool_To_Text(bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }
