#pragma once
// Text routines: line forms, alignment, font styles, dates and times.
// Texts read from or written to files and the controller are byte strings (one QString character
// per byte, Latin-1 mapping).

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// ---- Texts -----------------------------------------------------------------------------------
QChar Cyr_To_Latin_Char(QChar c);          // one Windows-1251 Cyrillic letter (byte 192..255) -> Latin
QString Cyr_To_Latin(const QString &text);
// The locale's short date with a four-digit year and no blanks ("07.03.2020"): the one form of a
// date the car page, the car files, their register and the print page show.
QString Short_Date_Text(const QDate &date, const QLocale &locale);
// The locale's short date format with the year widened to four digits.
QString Short_Date_Format(const QLocale &locale);
QString Text_One_Line(const QString &text);               // CR dropped, LF -> blank
QString Memo_To_Line(const QString &memo);                // CR -> char 29, LF -> char 26
void Memo_To_Line(const QString &memo, QString &line);
QString Line_To_Memo(const QString &line);                // char 29 -> CR, 26 -> LF
// mode 0 centred (may exceed the length by one), 1 right-aligned, other left-aligned.
QString Text_Pad_Align(const QString &text, int length, int mode);

// Font styles as a set of flags (the user interface maps them onto QFont).
enum Font_Style_Flag : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using Font_Styles = unsigned;
QString Font_Style_To_Text(Font_Styles styles);   // "fsBold fsItalic " ...
Font_Styles Text_To_Font_Style(const QString &text);
// Alignment codes: 0 left, 1 right, 2 centre.
enum Text_Alignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
int Text_To_Alignment(const QString &text);
QString Alignment_To_Text(int alignment);
// Dates "yyyy.mm.dd": true when a is the same day as b or later; false when either is malformed.
bool Date_Not_Before(const QString &a, const QString &b);
QTime Minutes_To_Time(int minutes);   // 1440 or more: 23:59:59; below 0: 0:00:00
