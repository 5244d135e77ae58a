/*
 * Converts texts, font styles, alignments, dates and times between their forms, working only on
 * the arguments and keeping no state between calls. Memo_To_Line and Line_To_Memo are inverses, as
 * are the writers and readers of font styles and alignments, so a change to one side needs the
 * same change on the other. Input that can't be read gives a fallback value, not an error.
 */
#include "core/text_routines.h"
#include "core/number_routines.h"

#include <algorithm>

// ---- Texts ------------------------------------------------------------------------------------

QChar Cyr_To_Latin_Char(QChar c)
{
    // Windows-1251 capitals 192..223 in alphabetical order, small letters 224..255 alike.
    static const char latin[] = "ABVGDEZZIJKLMNOPRSTUFHCCSS`Y`EJJ";
    const ushort u = c.unicode();
    if (u < 192 || u > 255) return c;
    // Masking with 31 folds both cases onto one table: 230 gives 38 & 31 = 6, a Z, which the next
    // line lowers to z. The backquote is left as it is, since 96 + 32 would leave ASCII.
    const char l = latin[(u - 192) & 31];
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
    // CR goes first so that a CR LF pair becomes one blank; a lone CR vanishes without leaving
    // one.
    r.remove(QLatin1Char('\r'));
    return r.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString Memo_To_Line(const QString &memo)
{
    QString r = memo;
    // Swapping one character for one lets Line_To_Memo restore the text exactly, provided the memo
    // holds no character 29 or 26 of its own.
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
        // Rounding up keeps both sides equal: 7 characters in a length of 10 get 2 blanks on each
        // side, 11 in all.
        const int steps = (length - int(text.size()) + 1) / 2;
        const QString pad(steps, QLatin1Char(' '));
        return pad + text + pad;
    }
    if (mode == 1) return text.rightJustified(length, QLatin1Char(' '));
    return text.leftJustified(length, QLatin1Char(' '));
}

namespace {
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
    // Words are found anywhere in the text, so their order and separators don't matter and unknown
    // words are ignored.
    for (const Style_Word &w : Style_Words)
        if (text.contains(QLatin1String(w.word).trimmed(), Qt::CaseInsensitive)) r |= w.flag;
    return r;
}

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
    if (!parse(a, x) || !parse(b, y)) return false;
    // Numbers are compared, year first, so 2020.10.01 is later than 2020.9.30, which a plain text
    // comparison would reverse.
    return std::lexicographical_compare(y, y + 3, x, x + 3) || std::equal(x, x + 3, y);
}

QTime Minutes_To_Time(int minutes)
{
    if (minutes >= 1440) return QTime(23, 59, 59);
    if (minutes < 0) return QTime(0, 0, 0);
    return QTime(minutes / 60, minutes % 60, 0);
}

QString Short_Date_Format(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Without this test a format that already has yyyy would end up with eight letters.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString Short_Date_Text(const QDate &date, const QLocale &locale)
{
    QString text = locale.toString(date, Short_Date_Format(locale));
    text.removeIf([](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
    return text;
}
