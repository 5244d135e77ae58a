#pragma once
// Numbers and their texts.

#include <QString>

#include <cstdint>
#include <span>

// ---- Numbers ---------------------------------------------------------------------------------
// Integer part (truncation toward zero); values outside the 32-bit range are clamped, NaN gives 0.
qint32 Real_To_Int(double x);
qint32 Percent_Of(qint32 a, quint8 b);            // a * b / 100, truncated
qint32 Percent_Of_Real(double a, double b);       // Real_To_Int(a * b / 100)
qint32 Scale_128_Inverse(qint32 a);               // smallest b >= Real_To_Int(a * 1.28) with Real_To_Int(b / 1.28) >= a
// history[0] is the mean, history[1..n] the samples; returns the new mean (also in history[0]).
// n is limited to history.size() - 1 and taken as at least 1.
qint32 Moving_Average_Push(std::span<qint32> history, int n, qint32 sample);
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
quint8 Hex_Pair_To_Byte(const QString &text, bool *ok = nullptr);
quint8 Hex_Chars_To_Byte(QChar c1, QChar c2, bool *ok = nullptr);
bool Is_Digits(const QString &text);
QString Bool_To_Text(bool flag);   // "True" / "False"
