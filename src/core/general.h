#pragma once
// General routines shared by every subsystem: CRC-32 of a file, counted string arrays, the byte
// order of controller values, number and text conversions, and a few system queries.
// Texts read from or written to files and the controller are byte strings (one QString character
// per byte, Latin-1 mapping). Routines that need fonts or widgets live in core_ui/general_ui.h.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <span>

// ---- CRC-32 (reflected polynomial 0xEDB88320, as zlib) ---------------------------------------
// crc after the bytes, without the initial and final inversion (start with 0xFFFFFFFF, invert at
// the end for the standard CRC-32).
quint32 CRC32_Update(quint32 crc, const void *buffer, qint64 length);
// Standard CRC-32 of the whole file; 0 for an empty file or one that cannot be opened.
quint32 CRC32_Of_File(const QString &path);
qint64 File_Size(const QString &path);   // -1 when the file cannot be opened

// Writes bytes to path through a temporary file beside it and renames it over the old one.
// False (error text set, old file whole, no temporary left) when anything fails, a short write on a
// full disk included (a buffered QSaveFile reports success there, so this writes unbuffered).
bool File_Write_Atomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// ---- Counted string arrays: element 0 holds the count as decimal text, entries 1..count --------
// The count is taken as no more than the entries actually present.
QString Array_Item(int i, const QStringList &array);   // "Error" outside 1..count
QString Array_Member_Or(const QString &text, const QStringList &array, const QString &default_text);
int Array_Index_Of(const QString &text, const QStringList &array);   // 0 when absent; modulo 256

// ---- Byte order of controller values (high byte first) ----------------------------------------
void Word_To_Hi_Lo(qint32 value, quint8 &hi, quint8 &lo);
qint32 Hi_Lo_To_Word(quint8 hi, quint8 lo);
qint32 Hi_Lo_To_Word_2(quint8 hi, quint8 lo);
qint32 Bytes3_To_Int(quint8 b2, quint8 b1, quint8 b0);
qint32 Bytes4_To_Int(quint8 b3, quint8 b2, quint8 b1, quint8 b0);
qint32 Bytes_To_Long(quint8 b3, quint8 b2, quint8 b1, quint8 b0);
// hi := lowest 8 bits of (value / 256, truncating toward zero), lo := lowest 8 bits of value.
void Int_To_Hi_Lo(qint32 value, quint8 &hi, quint8 &lo);
void Int_To_Bytes4(qint32 value, quint8 &b3, quint8 &b2, quint8 &b1, quint8 &b0);

// ---- Numbers ---------------------------------------------------------------------------------
// Integer part (truncation toward zero); values outside the 32-bit range are clamped, NaN gives 0.
qint32 Real_To_Int(double x);
qint32 Percent_Of(qint32 a, quint8 b);            // a * b / 100, truncated
qint32 Percent_Of_Real(double a, double b);       // Real_To_Int(a * b / 100)
qint32 Scale_128_Inverse(qint32 a);               // smallest b >= Real_To_Int(a * 1.28) with Real_To_Int(b / 1.28) >= a
// history[0] is the mean, history[1..n] the samples; returns the new mean (also in history[0]).
// n is limited to history.size() - 1 and taken as at least 1.
qint32 Moving_Average_Push(std::span<qint32> history, int n, qint32 sample);
// Straight line through (x_min, y_min) and (x_max, y_max) at x; a range of zero width gives y_min.
qint32 Linear_Map(double x_max, double x_min, double x, double y_max, double y_min);
// Point i of axis A mapped onto the line of axis B (two 9-point axes); A[8] = A[0] gives B[0].
qint32 Curve_Point_Map(std::span<const qint32, 9> A, std::span<const qint32, 9> B, int i);
// dst := src mapped on the line through lo = (x_min, y_min) and hi = (x_max, y_max); the last point
// sets last_point_flag and is capped at maximum (src[8] moved to where the line reaches it).
// The calibration passes CLB_Point_Maximum and CLB_Last_Point_Flag. A range of zero width changes nothing.
void Curve_Map_Range(std::span<qint32, 9> src, std::span<qint32, 9> dst, QPoint hi, QPoint lo,
                     qint32 maximum, bool &last_point_flag);
// Points from..8 of Y laid on the line through points ref and from; capped at maximum (X moved).
void Curve_Rescale_From(std::span<qint32, 9> X, std::span<qint32, 9> Y, int from, int ref, qint32 maximum);
quint32 Make_RGB(quint8 r, quint8 g, quint8 b);   // 0x00BBGGRR

// ---- Number texts ----------------------------------------------------------------------------
// 0 for an empty text; "," and "." both read as the decimal separator. A text that is not a number
// gives 0 with *ok false.
double Text_To_Real(const QString &text, bool *ok = nullptr);
// The platform's integer conversion: leading blanks, optional sign, decimal digits or hexadecimal
// after "$" or "0x" (hexadecimal covers all 32 bits, "$FFFFFFFF" is -1); the whole text must
// convert. error_pos := 1-based position where it stopped, 0 on success. value untouched on failure.
bool Text_To_Integer(const QString &text, qint32 &value, int *error_pos = nullptr);
// Locale-independent conversion; a "," where it stops is read as "." once. error_pos := 1-based
// position where the conversion stopped, 0 on success.
double Text_To_Real_Checked(const QString &text, int &error_pos);
// Decimal text as an integer scaled by 10^n ("1.5", 2 -> 150); error_pos as above, 0 on error.
qint32 Text_To_Fixed_Point(const QString &text, int n, int &error_pos);
QString Comma_To_Point(const QString &text);
quint8 Hex_Pair_To_Byte(const QString &text, bool *ok = nullptr);
quint8 Hex_Chars_To_Byte(QChar c1, QChar c2, bool *ok = nullptr);
bool Is_Digits(const QString &text);
QString Bool_To_Text(bool flag);   // "True" / "False"

// ---- Texts -----------------------------------------------------------------------------------
QChar Cyr_To_Latin_Char(QChar c);          // one Windows-1251 Cyrillic letter (byte 192..255) -> Latin
QString Cyr_To_Latin(const QString &text);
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

// ---- System ----------------------------------------------------------------------------------
// Special folders by their Windows CSIDL number.
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
QString Special_Folder_Path(int csidl);   // empty on failure or for an unknown folder
QString System_Folder();
// True when a running process's executable name starts with name (case-blind; a trailing ".exe"
// of name is ignored, Linux programs have none); with kill that process is asked to terminate
// (SIGTERM) first. Found by a scan of /proc; this program itself is never matched. An empty name
// finds nothing.
bool Process_Find(const QString &name, bool kill);
