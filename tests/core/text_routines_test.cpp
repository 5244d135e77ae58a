/*
 * Compares the results of the text, date and time helpers with exact values, mostly from tables of
 * input and expected output. The inputs include the odd cases too: an empty text, an unknown name,
 * a number out of range. Pairs of opposite conversions are also run there and back, so a change to
 * one side of a pair shows up here. A second test passes the locale in as an argument, so its
 * results do not depend on the machine's own.
 */
#include "core/text_routines.h"
#include "support/qt_print.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

TEST(TextRoutines, TextRoutines)
{
    // Windows-1251 bytes as the byte strings hold them
    EXPECT_EQ(Cyr_To_Latin(QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2 Car-1")), "Privet Car-1");
    // One character comes out for each byte, and two letters may share one: 0xDA and 0xFA, the two
    // cases of one letter, both give a backquote, so the result cannot be turned back.
    EXPECT_EQ(Cyr_To_Latin(QString::fromLatin1("\xDA\xFA\xDB\xFF\xD9")), "``YjS");
    EXPECT_EQ(Cyr_To_Latin_Char(QChar(0xB8)), QChar(0xB8));   // outside the letters: unchanged

    // The pair "\r\n" counts as one break and gives one blank, not two.
    EXPECT_EQ(Text_One_Line("a\r\nb\nc"), "a b c");
    // The return becomes character 29 and the line feed character 26, each on its own, so
    // Line_To_Memo can restore the exact breaks.
    EXPECT_EQ(Memo_To_Line("a\r\nb"), QString("a") + QChar(29) + QChar(26) + "b");
    QString line;
    Memo_To_Line("x\ny", line);
    EXPECT_EQ(line, QString("x") + QChar(26) + "y");
    EXPECT_EQ(Line_To_Memo(Memo_To_Line("one\r\ntwo\r\n")), "one\r\ntwo\r\n");

    // Mode 0 pads both sides alike and may pass the length: "ab" to 5 lacks 3 blanks and gets 2 on
    // each side, 6 characters in total. An empty text stays empty, and a longer text is not cut.
    struct {
        const char *text;
        int length, mode;
        const char *result;
    } pads[] = {{"ab", 5, 0, "  ab  "}, {"abc", 5, 0, " abc "}, {"ab", 5, 1, "   ab"}, {"ab", 5, 2, "ab   "},
                {"", 5, 0, ""}, {"abcdef", 5, 1, "abcdef"}};
    for (auto &p : pads) EXPECT_EQ(Text_Pad_Align(p.text, p.length, p.mode), p.result) << p.text << " " << p.mode;

    // A blank follows each name, the last one included.
    EXPECT_EQ(Font_Style_To_Text(fsBold | fsUnderline), "fsBold fsUnderline ");
    EXPECT_EQ(Font_Style_To_Text(fsBold | fsItalic | fsUnderline | fsStrikeOut), "fsBold fsItalic fsUnderline fsStrikeOut ");
    EXPECT_EQ(Font_Style_To_Text(0), "");
    EXPECT_EQ(Text_To_Font_Style("FSITALIC fsstrikeout "), Font_Styles(fsItalic | fsStrikeOut));
    EXPECT_EQ(Text_To_Font_Style(Font_Style_To_Text(fsBold | fsUnderline)), Font_Styles(fsBold | fsUnderline));
    EXPECT_EQ(Text_To_Font_Style(""), 0u);

    // Unknown text reads as 1, right, and below an unknown number gives the name for right.
    struct {
        const char *text;
        int alignment;
    } aligns[] = {{"taCenter", 2}, {"TACENTER", 2}, {"taLeftJustify", 0}, {"taRightJustify", 1}, {"rubbish", 1}};
    for (auto &a : aligns) EXPECT_EQ(Text_To_Alignment(a.text), a.alignment) << a.text;
    for (int a : {0, 1, 2}) EXPECT_EQ(Text_To_Alignment(Alignment_To_Text(a)), a);
    EXPECT_EQ(Alignment_To_Text(7), "taRightJustify");

    // Equal dates count as not before. An empty date or one with dashes gives false, even where
    // the day is later.
    struct {
        const char *a, *b;
        bool not_before;
    } dates[] = {{"2024.05.01", "2024.05.01", true}, {"2024.05.02", "2024.05.01", true},
                 {"2024.04.30", "2024.05.01", false}, {"2025.01.01", "2024.12.31", true},
                 {"2023.12.31", "2024.01.01", false}, {"2024.5.1", "2024.04.30", true},
                 {"2024-05-01", "2024.01.01", false}, {"", "2024.01.01", false}};
    for (auto &d : dates) EXPECT_EQ(Date_Not_Before(d.a, d.b), d.not_before) << d.a << " " << d.b;

    // The result stays within one day: 1439 is still 23:59:00, from 1440 on it is 23:59:59, and a
    // negative number gives midnight.
    struct {
        int minutes;
        QTime time;
    } times[] = {{1500, QTime(23, 59, 59)}, {1440, QTime(23, 59, 59)}, {75, QTime(1, 15, 0)},
                 {0, QTime(0, 0, 0)}, {1439, QTime(23, 59, 0)}, {-5, QTime(0, 0, 0)}};
    for (auto &t : times) EXPECT_EQ(Minutes_To_Time(t.minutes), t.time) << t.minutes;
}

// One form of a short date everywhere: the locale's order and separators, a four-digit year, no
// blanks.
TEST(TextRoutines, ShortDateHasAFourDigitYearInEveryLocale)
{
    const struct
    {
        const char *locale;
        const char *text;
    } rows[] = {{"ru_RU", "07.03.2020"}, {"de_DE", "07.03.2020"}, {"en_US", "3/7/2020"}, {"ko_KR", "2020.3.7."}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.locale);
        const QLocale locale(QLatin1String(row.locale));
        EXPECT_EQ(Short_Date_Text(QDate(2020, 3, 7), locale), QLatin1String(row.text));
        EXPECT_TRUE(Short_Date_Format(locale).contains(QLatin1String("yyyy")));
    }
}
