/*
 * Converts colours to settings text and back. Color_To_Text prefers a name from the table and
 * otherwise writes "$" with hexadecimal digits; Text_To_Color tries the same table first and then
 * reads the text as a number through Text_To_Int64. Both directions share the one table, so a name
 * written by the first is found again by the second.
 */
#include "core/colour.h"

#include <limits>

namespace {

struct Color_Name
{
    TColor value;
    const char *name;
};

// The top byte FF marks a system colour and keeps it apart from plain colour values: index 15
// becomes 0xFF00000F.
constexpr TColor System_Color(unsigned index) { return 0xFF000000u | index; }

// Standard and system colour names in the order they are looked up (first match wins).
constexpr Color_Name Color_Names[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {System_Color(0), "clScrollBar"},
    {System_Color(1), "clBackground"},
    {System_Color(2), "clActiveCaption"},
    {System_Color(3), "clInactiveCaption"},
    {System_Color(4), "clMenu"},
    {System_Color(5), "clWindow"},
    {System_Color(6), "clWindowFrame"},
    {System_Color(7), "clMenuText"},
    {System_Color(8), "clWindowText"},
    {System_Color(9), "clCaptionText"},
    {System_Color(10), "clActiveBorder"},
    {System_Color(11), "clInactiveBorder"},
    {System_Color(12), "clAppWorkSpace"},
    {System_Color(13), "clHighlight"},
    {System_Color(14), "clHighlightText"},
    {System_Color(15), "clBtnFace"},
    {System_Color(16), "clBtnShadow"},
    {System_Color(17), "clGrayText"},
    {System_Color(18), "clBtnText"},
    {System_Color(19), "clInactiveCaptionText"},
    {System_Color(20), "clBtnHighlight"},
    {System_Color(21), "cl3DDkShadow"},
    {System_Color(22), "cl3DLight"},
    {System_Color(23), "clInfoText"},
    {System_Color(24), "clInfoBk"},
    {System_Color(26), "clHotLight"},
    {System_Color(27), "clGradientActiveCaption"},
    {System_Color(28), "clGradientInactiveCaption"},
    {System_Color(29), "clMenuHighlight"},
    {System_Color(30), "clMenuBar"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
};

// Integer text as the settings files hold it: leading blanks, optional sign, decimal digits or
// hexadecimal after "$" or "0x". The value must fit 32 bits (signed, or unsigned for hexadecimal).
bool Text_To_Int64(const QString &text, qint64 &value)
{
    QString t = text;
    int i = 0;
    // Every character up to code 32 is skipped, so tabs and other control characters count as
    // blanks too.
    while (i < t.size() && t.at(i).unicode() <= 32)
        ++i;
    t = t.mid(i);
    bool negative = false;
    // The sign comes before the base prefix: "-$10" is read as -16, while "$-10" fails at the
    // digit loop.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.at(0) == QLatin1Char('-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    // Counted after sign and prefix, leading zeros included. Ten digits are enough for any 32-bit
    // decimal, and ten hexadecimal digits stay below 2^40, so the sum below cannot overflow 64
    // bits.
    if (t.isEmpty() || t.size() > 10)
        return false;
    qint64 v = 0;
    for (const QChar c : t) {
        const int d = c.isDigit() ? c.unicode() - '0'
                      : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                          ? c.toLower().unicode() - 'a' + 10
                          : -1;
        // Also refuses digits of other scripts: isDigit accepts them, but their distance from '0'
        // is far above the base.
        if (d < 0 || d >= base)
            return false;
        v = v * base + d;
    }
    if (negative)
        v = -v;
    // Only hexadecimal may use the full unsigned range: "$FF00000F" passes, while the same value
    // in decimal, 4278190095, is refused. The lower limit is the signed one for both bases.
    const qint64 high = base == 16 ? qint64(std::numeric_limits<quint32>::max())
                                   : qint64(std::numeric_limits<qint32>::max());
    if (v < std::numeric_limits<qint32>::min() || v > high)
        return false;
    value = v;
    return true;
}

} // namespace

QString Color_To_Text(TColor color)
{
    for (const Color_Name &c : Color_Names)
        if (c.value == color)
            return QString::fromLatin1(c.name);
    // Padded to eight digits, so 0x123456 without a name becomes "$00123456", within the ten
    // digits the reader accepts.
    return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

bool Text_To_Color(const QString &text, TColor &color)
{
    // Blanks at both ends are removed because a name must match in full; only its case is ignored.
    const QString t = text.trimmed();
    for (const Color_Name &c : Color_Names) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            color = c.value;
            return true;
        }
    }
    qint64 v = 0;
    // On failure, as with empty text, color keeps the caller's value.
    if (!Text_To_Int64(t, v))
        return false;
    // The cast wraps negatives to their 32-bit pattern: "-16777201" gives 0xFF00000F, the same
    // colour as "clBtnFace".
    color = static_cast<TColor>(static_cast<quint32>(v));
    return true;
}
