/*
 * Describes the OBD requests and turns their answer bytes A to D into text, units and raw numbers.
 * A command number is an index into OBD_Command_Table; for 0..96 it equals the PID of the service
 * 01 request, and the functions rely on that, while 97 and 98 are the requests of services 03 and
 * 04. The predicates near the top sort the PIDs into groups that the value, unit and raw functions
 * share, so a PID moved between groups changes in all of them. PIDs that carry states instead of a
 * quantity have line functions of their own, which look up language texts by keys built from the
 * command and its bits.
 */
#include "diagnostics/obd_commands.h"

#include "core/lng.h"
#include "diagnostics/obd_scan_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Request, map byte, map mask, request length, answer bytes, maximum.
const std::array<OBD_Command_Record, OBD_Command_Count> OBD_Command_Table = {{
    {{'0', '1', '0', '0'}, 0, 0x00, 4, 4, 0xFFFFFFFF}, // 0
    {{'0', '1', '0', '1'}, 1, 0x80, 4, 4, 0xFFFFFFFF}, // 1
    {{'0', '1', '0', '2'}, 1, 0x40, 4, 2, 0xFFFF}, // 2
    {{'0', '1', '0', '3'}, 1, 0x20, 4, 2, 0xFFFF}, // 3
    {{'0', '1', '0', '4'}, 1, 0x10, 4, 1, 0xFF}, // 4
    {{'0', '1', '0', '5'}, 1, 0x08, 4, 1, 0xFF}, // 5
    {{'0', '1', '0', '6'}, 1, 0x04, 4, 1, 0xFF}, // 6
    {{'0', '1', '0', '7'}, 1, 0x02, 4, 1, 0xFF}, // 7
    {{'0', '1', '0', '8'}, 1, 0x01, 4, 1, 0xFF}, // 8
    {{'0', '1', '0', '9'}, 2, 0x80, 4, 1, 0xFF}, // 9
    {{'0', '1', '0', 'a'}, 2, 0x40, 4, 1, 0xFF}, // 10
    {{'0', '1', '0', 'b'}, 2, 0x20, 4, 1, 0xFF}, // 11
    {{'0', '1', '0', 'c'}, 2, 0x10, 4, 2, 0x7D00}, // 12
    {{'0', '1', '0', 'd'}, 2, 0x08, 4, 1, 0xFF}, // 13
    {{'0', '1', '0', 'e'}, 2, 0x04, 4, 1, 0xFF}, // 14
    {{'0', '1', '0', 'f'}, 2, 0x02, 4, 1, 0xFF}, // 15
    {{'0', '1', '1', '0'}, 2, 0x01, 4, 2, 0xFFFF}, // 16
    {{'0', '1', '1', '1'}, 3, 0x80, 4, 1, 0xFF}, // 17
    {{'0', '1', '1', '2'}, 3, 0x40, 4, 1, 0xFF}, // 18
    {{'0', '1', '1', '3'}, 3, 0x20, 4, 1, 0xFF}, // 19
    {{'0', '1', '1', '4'}, 3, 0x10, 4, 2, 0xFF}, // 20
    {{'0', '1', '1', '5'}, 3, 0x08, 4, 2, 0xFF}, // 21
    {{'0', '1', '1', '6'}, 3, 0x04, 4, 2, 0xFF}, // 22
    {{'0', '1', '1', '7'}, 3, 0x02, 4, 2, 0xFF}, // 23
    {{'0', '1', '1', '8'}, 3, 0x01, 4, 2, 0xFF}, // 24
    {{'0', '1', '1', '9'}, 4, 0x80, 4, 2, 0xFF}, // 25
    {{'0', '1', '1', 'a'}, 4, 0x40, 4, 2, 0xFF}, // 26
    {{'0', '1', '1', 'b'}, 4, 0x20, 4, 2, 0xFF}, // 27
    {{'0', '1', '1', 'c'}, 4, 0x10, 4, 1, 0xFF}, // 28
    {{'0', '1', '1', 'd'}, 4, 0x08, 4, 1, 0xFF}, // 29
    {{'0', '1', '1', 'e'}, 4, 0x04, 4, 1, 0xFF}, // 30
    {{'0', '1', '1', 'f'}, 4, 0x02, 4, 2, 0xFFFF}, // 31
    {{'0', '1', '2', '0'}, 4, 0x01, 4, 4, 0xFFFFFFFF}, // 32
    {{'0', '1', '2', '1'}, 1, 0x80, 4, 2, 0xFFFF}, // 33
    {{'0', '1', '2', '2'}, 1, 0x40, 4, 2, 0xFFFF}, // 34
    {{'0', '1', '2', '3'}, 1, 0x20, 4, 2, 0xFFFF}, // 35
    {{'0', '1', '2', '4'}, 1, 0x10, 4, 4, 0xFFFF}, // 36
    {{'0', '1', '2', '5'}, 1, 0x08, 4, 4, 0xFFFF}, // 37
    {{'0', '1', '2', '6'}, 1, 0x04, 4, 4, 0xFFFF}, // 38
    {{'0', '1', '2', '7'}, 1, 0x02, 4, 4, 0xFFFF}, // 39
    {{'0', '1', '2', '8'}, 1, 0x01, 4, 4, 0xFFFF}, // 40
    {{'0', '1', '2', '9'}, 2, 0x80, 4, 4, 0xFFFF}, // 41
    {{'0', '1', '2', 'a'}, 2, 0x40, 4, 4, 0xFFFF}, // 42
    {{'0', '1', '2', 'b'}, 2, 0x20, 4, 4, 0xFFFF}, // 43
    {{'0', '1', '2', 'c'}, 2, 0x10, 4, 1, 0xFF}, // 44
    {{'0', '1', '2', 'd'}, 2, 0x08, 4, 1, 0xFF}, // 45
    {{'0', '1', '2', 'e'}, 2, 0x04, 4, 1, 0xFF}, // 46
    {{'0', '1', '2', 'f'}, 2, 0x02, 4, 1, 0xFF}, // 47
    {{'0', '1', '3', '0'}, 2, 0x01, 4, 1, 0xFF}, // 48
    {{'0', '1', '3', '1'}, 3, 0x80, 4, 2, 0xFFFF}, // 49
    {{'0', '1', '3', '2'}, 3, 0x40, 4, 2, 0xFFFF}, // 50
    {{'0', '1', '3', '3'}, 3, 0x20, 4, 1, 0xFF}, // 51
    {{'0', '1', '3', '4'}, 3, 0x10, 4, 4, 0xFFFF}, // 52
    {{'0', '1', '3', '5'}, 3, 0x08, 4, 4, 0xFFFF}, // 53
    {{'0', '1', '3', '6'}, 3, 0x04, 4, 4, 0xFFFF}, // 54
    {{'0', '1', '3', '7'}, 3, 0x02, 4, 4, 0xFFFF}, // 55
    {{'0', '1', '3', '8'}, 3, 0x01, 4, 4, 0xFFFF}, // 56
    {{'0', '1', '3', '9'}, 4, 0x80, 4, 4, 0xFFFF}, // 57
    {{'0', '1', '3', 'a'}, 4, 0x40, 4, 4, 0xFFFF}, // 58
    {{'0', '1', '3', 'b'}, 4, 0x20, 4, 4, 0xFFFF}, // 59
    {{'0', '1', '3', 'c'}, 4, 0x10, 4, 2, 0xFFFF}, // 60
    {{'0', '1', '3', 'd'}, 4, 0x08, 4, 2, 0xFFFF}, // 61
    {{'0', '1', '3', 'e'}, 4, 0x04, 4, 2, 0xFFFF}, // 62
    {{'0', '1', '3', 'f'}, 4, 0x02, 4, 2, 0xFFFF}, // 63
    {{'0', '1', '4', '0'}, 4, 0x01, 4, 4, 0xFFFFFFFF}, // 64
    {{'0', '1', '4', '1'}, 1, 0x80, 4, 4, 0xFFFFFFFF}, // 65
    {{'0', '1', '4', '2'}, 1, 0x40, 4, 2, 0xFFFF}, // 66
    {{'0', '1', '4', '3'}, 1, 0x20, 4, 2, 0xFFFF}, // 67
    {{'0', '1', '4', '4'}, 1, 0x10, 4, 2, 0xFFFF}, // 68
    {{'0', '1', '4', '5'}, 1, 0x08, 4, 1, 0xFF}, // 69
    {{'0', '1', '4', '6'}, 1, 0x04, 4, 1, 0xFF}, // 70
    {{'0', '1', '4', '7'}, 1, 0x02, 4, 1, 0xFF}, // 71
    {{'0', '1', '4', '8'}, 1, 0x01, 4, 1, 0xFF}, // 72
    {{'0', '1', '4', '9'}, 2, 0x80, 4, 1, 0xFF}, // 73
    {{'0', '1', '4', 'a'}, 2, 0x40, 4, 1, 0xFF}, // 74
    {{'0', '1', '4', 'b'}, 2, 0x20, 4, 1, 0xFF}, // 75
    {{'0', '1', '4', 'c'}, 2, 0x10, 4, 1, 0xFF}, // 76
    {{'0', '1', '4', 'd'}, 2, 0x08, 4, 2, 0xFFFF}, // 77
    {{'0', '1', '4', 'e'}, 2, 0x04, 4, 2, 0xFFFF}, // 78
    {{'0', '1', '4', 'f'}, 2, 0x02, 4, 4, 0xFFFFFFFF}, // 79
    {{'0', '1', '5', '0'}, 2, 0x01, 4, 4, 0xFF}, // 80
    {{'0', '1', '5', '1'}, 3, 0x80, 4, 1, 0xFF}, // 81
    {{'0', '1', '5', '2'}, 3, 0x40, 4, 1, 0xFF}, // 82
    {{'0', '1', '5', '3'}, 3, 0x20, 4, 2, 0xFFFF}, // 83
    {{'0', '1', '5', '4'}, 3, 0x10, 4, 2, 0xFFFF}, // 84
    {{'0', '1', '5', '5'}, 3, 0x08, 4, 2, 0xFFFF}, // 85
    {{'0', '1', '5', '6'}, 3, 0x04, 4, 2, 0xFFFF}, // 86
    {{'0', '1', '5', '7'}, 3, 0x02, 4, 2, 0xFFFF}, // 87
    {{'0', '1', '5', '8'}, 3, 0x01, 4, 2, 0xFFFF}, // 88
    {{'0', '1', '5', '9'}, 4, 0x80, 4, 2, 0xFFFF}, // 89
    {{'0', '1', '5', 'a'}, 4, 0x40, 4, 1, 0xFF}, // 90
    {{'0', '1', '5', 'b'}, 4, 0x20, 4, 1, 0xFF}, // 91
    {{'0', '1', '5', 'c'}, 4, 0x10, 4, 1, 0xFF}, // 92
    {{'0', '1', '5', 'd'}, 4, 0x08, 4, 2, 0xFFFF}, // 93
    {{'0', '1', '5', 'e'}, 4, 0x04, 4, 2, 0xFFFF}, // 94
    {{'0', '1', '5', 'f'}, 4, 0x02, 4, 1, 0xFF}, // 95
    {{'0', '1', '6', '0'}, 4, 0x01, 4, 4, 0xFFFFFFFF}, // 96
    {{'0', '3', '0', '0'}, 0, 0x00, 2, 0, 0x0}, // 97
    {{'0', '4', '0', '0'}, 0, 0x00, 2, 0, 0x0}, // 98
}};


namespace {

// Both ends belong to the range.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The first byte is the high one: A = 0x1A and B = 0xF8 give 6904.
int AB(const OBD_Data_Bytes &b) { return b.A * 256 + b.B; }
int CD(const OBD_Data_Bytes &b) { return b.C * 256 + b.D; }

QString Whole(int value) { return QString::number(value); }

// Language keys are built from this, so the width and the upper case matter: 12 gives "0C". Higher
// bits are cut off.
QString Hex2(int value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

const QString Line_End = QStringLiteral("\n\r");

// Percent and trim values: 4 significant digits; sensor voltages 5; the two-byte formulas 6.
QString Percent(double v) { return OBD_Format_Fixed(v, 4); }
QString Volts(double v) { return OBD_Format_Fixed(v, 5); }
QString Wide(double v) { return OBD_Format_Fixed(v, 6); }

// PIDs whose byte A spreads 0..100 % over 0..255. OBD_Value_Text, OBD_Unit_Text and Raw_Kind_Of
// all ask this, so an entry here sets the formula, the unit and the raw byte together.
bool Percent_Of_A(int pid)
{
    return pid == 0x04 || pid == 0x11 || pid == 0x2C || pid == 0x2E || pid == 0x2F || pid == 0x45
        || In(pid, 0x47, 0x4C) || pid == 0x52 || pid == 0x5A || pid == 0x5B;
}
bool Temperature_Of_A(int pid) { return pid == 0x05 || pid == 0x0F || pid == 0x46 || pid == 0x5C; }
// PIDs whose byte A is a signed percentage with 128 as zero.
bool Trim_Of_A(int pid) { return In(pid, 0x06, 0x09) || pid == 0x2D; }

// The kinds of raw value: A, A*256+B, C*256+D, B; none.
enum class Raw_Kind { None, A, AB, CD, B };

// Tells which answer bytes hold the number of a PID. OBD_Raw_Value and OBD_Raw_Store both go by
// it, so they agree on the place. The choice has to match the bytes that OBD_Value_Text uses in
// its formula.
Raw_Kind Raw_Kind_Of(int pid)
{
    if (Percent_Of_A(pid) || Temperature_Of_A(pid) || Trim_Of_A(pid) || pid == 0x0A || pid == 0x0B || pid == 0x33
        || pid == 0x0D || pid == 0x0E || pid == 0x30 || pid == 0x50 || In(pid, 0x14, 0x1B))
        return Raw_Kind::A;
    if (pid == 0x0C || pid == 0x10 || pid == 0x1F || In(pid, 0x21, 0x23) || pid == 0x31 || pid == 0x32
        || In(pid, 0x3C, 0x3F) || In(pid, 0x42, 0x44) || pid == 0x4D || pid == 0x4E || pid == 0x53 || pid == 0x54
        || pid == 0x59 || pid == 0x5D || pid == 0x5E)
        return Raw_Kind::AB;
    // These answers have four bytes; the value shown comes from the second pair, and A and B are
    // left out.
    if (In(pid, 0x24, 0x2B) || In(pid, 0x34, 0x3B))
        return Raw_Kind::CD;
    // Byte B, the same one OBD_Value_Text converts for these PIDs.
    if (In(pid, 0x55, 0x58))
        return Raw_Kind::B;
    // Covers, among others, the state PIDs 0x01, 0x03, 0x12 and 0x51, and the -1 that callers pass
    // for a command outside 0..96.
    return Raw_Kind::None;
}

void Append_Line(QString &out, const QString &line) { out += line + Line_End; }


} // namespace

const OBD_Command_Record &OBD_Command(int command)
{
    // A number outside the table gives record 0, so the returned reference is valid for any
    // argument.
    return OBD_Command_Table[static_cast<std::size_t>(In(command, 0, OBD_Command_Count - 1) ? command : 0)];
}

// Command 12 gives "OBD_Command_0C"; the number is in hexadecimal, so command 97 has the key
// ending in "61".
QString OBD_Command_Key(int command) { return QStringLiteral("OBD_Command_") + Hex2(command); }

// Rounds to at most two decimals and at most the given number of significant digits, then pads
// with zeros so that two decimals are shown in each case.
QString OBD_Format_Fixed(double value, int significant)
{
    // NaN and infinity would break the logarithm below and have no digits to show.
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    // One rounding, at whichever comes first: the second decimal or the last significant digit.
    int decimals = 2;
    // Zero is left out because its logarithm is minus infinity; it keeps two decimals.
    if (value != 0.0 && significant > 0) {
        // The number of digits before the point: 3 for 123.4, and 0 or less for values below 0.1.
        const int magnitude = int(std::floor(std::log10(std::fabs(value)))) + 1;
        // With 4 significant digits, 50.196 keeps 2 decimals and becomes "50.20", while 123.45
        // keeps 1 and is padded to two later. The result is negative when the whole part alone has
        // too many digits.
        decimals = std::min(2, significant - magnitude);
    }
    char buffer[64];
    if (decimals >= 0) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value); // the C locale: '.' as the point
    } else {
        // Rounds inside the whole part: 10069.4 with 4 digits has decimals = -1 and scale = 10,
        // which gives 10070 and in the end "10070.00".
        const double scale = std::pow(10.0, -decimals);
        std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value / scale) * scale);
        decimals = 0;
    }
    QString text = QString::fromLatin1(buffer);
    // Without decimals snprintf writes no point, so it is added before the zeros.
    if (decimals == 0)
        text += QLatin1Char('.');
    text += QString(2 - decimals, QLatin1Char('0'));
    // A small negative value such as -0.001 rounds to a zero that still carries its sign.
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    // snprintf follows the numeric locale of the process; a decimal comma would become a point
    // here.
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Converts the answer bytes into the number shown, without its unit. The PID groups are tested
// first, the single PIDs go through the switch and the remaining ranges follow. An empty text
// means that the command has no single number.
QString OBD_Value_Text(int command, const OBD_Data_Bytes &b)
{
    const int pid = command;
    if (!In(pid, 0, 96))
        return {};
    // A = 128 gives 50.196 and so "50.20".
    if (Percent_Of_A(pid))
        return Percent(b.A * 100.0 / 255.0);
    // The offset allows for cold: A = 0 means -40 and A = 123 means 83.
    if (Temperature_Of_A(pid))
        return Whole(b.A - 40);
    // A = 128 gives 0, A = 0 gives -100 and A = 255 gives 99.22.
    if (Trim_Of_A(pid))
        return Percent((b.A * 100.0 - 12800.0) / 128.0);
    // The same trim formula, applied to B.
    if (In(pid, 0x55, 0x58))
        return Percent((b.B * 100.0 - 12800.0) / 128.0);
    switch (pid) {
    case 0x0A: return Whole(b.A * 3);
    case 0x0B: case 0x33: case 0x0D: case 0x30: return Whole(b.A);
    // The word counts quarter turns per minute; the integer division drops the fraction, so 6907
    // gives 1726.
    case 0x0C: return Whole(AB(b) / 4);
    // Half degrees around 64, again with integer division: A = 128 gives 0 and A = 127 gives -1.
    case 0x0E: return Whole(b.A / 2 - 64);
    case 0x10: return Wide(AB(b) / 100.0);
    case 0x1F: case 0x21: case 0x31: case 0x4D: case 0x4E: return Whole(AB(b));
    case 0x22: return Wide(AB(b) * 0.079);
    case 0x23: case 0x59: return Wide(AB(b) * 10.0);
    case 0x32: return Wide(AB(b) / 4.0);
    case 0x42: return Volts(AB(b) / 1000.0);
    // Two bytes over 255, so the result can go well beyond 100 %: the word 510 gives 200.
    case 0x43: return Percent(100.0 * AB(b) / 255.0);
    case 0x44: return Wide(AB(b) / 32768.0);
    case 0x50: return Whole(b.A * 10);
    case 0x53: return Wide(AB(b) / 200.0);
    // The unsigned word is shifted to get a sign: 32767 stands for 0, and 0 for -32767.
    case 0x54: return Wide(AB(b) - 32767.0);
    case 0x5D: return Wide(AB(b) / 128.0 - 210.0);
    case 0x5E: return Wide(AB(b) * 0.05);
    default: break;
    }
    // Steps of 5 mV from byte A; byte B of the two-byte answer is not used.
    if (In(pid, 0x14, 0x1B))
        return Volts(b.A / 200.0);
    // The word 8192 is 1 volt, so the full range ends just below 8.
    if (In(pid, 0x24, 0x2B))
        return Volts(CD(b) / 8192.0);
    // 0x8000 is the zero point: 32768 / 256 - 128 = 0, with lower words giving negative currents.
    if (In(pid, 0x34, 0x3B))
        return Wide(CD(b) / 256.0 - 128.0);
    // Tenths of a degree with the offset of 40: the word 4400 gives 400.
    if (In(pid, 0x3C, 0x3F))
        return Wide(AB(b) / 10.0 - 40.0);
    return {};
}

// Goes through the same groups as OBD_Value_Text, so a PID's unit has to be changed along with its
// formula. Percent and degree signs are fixed; the other units come from the language texts.
QString OBD_Unit_Text(int command)
{
    const int pid = command;
    if (!In(pid, 0, 96))
        return {};
    const QString percent = QStringLiteral("%");
    // The degree sign is made from its code, so it does not depend on the encoding of the source.
    const QString celsius = QString(QChar(176)) + QLatin1Char('C');
    const QString degree = QString(QChar(176));
    if (Percent_Of_A(pid) || Trim_Of_A(pid) || In(pid, 0x55, 0x58) || pid == 0x43)
        return percent;
    if (Temperature_Of_A(pid) || In(pid, 0x3C, 0x3F))
        return celsius;
    if (pid == 0x0E || pid == 0x5D)
        return degree;
    // Stays null for values without a unit, such as the ratio of 0x44, and the result is then
    // empty.
    const char *key = nullptr;
    if (pid == 0x0A || pid == 0x0B || pid == 0x33 || pid == 0x22 || pid == 0x23 || pid == 0x59 || pid == 0x53)
        key = "Dim_kPa_Short";
    else if (pid == 0x0C)
        key = "Dim_RPM_Short";
    else if (pid == 0x0D)
        key = "Dim_Km_H_Short";
    else if (pid == 0x10 || pid == 0x50)
        key = "Dim_Grams_Sec_Short";
    else if (In(pid, 0x14, 0x1B) || In(pid, 0x24, 0x2B) || pid == 0x42)
        key = "Dim_Volt_Short";
    else if (pid == 0x1F)
        key = "Dim_Sec_Long";
    else if (pid == 0x21 || pid == 0x31)
        key = "Dim_Km_Short";
    else if (pid == 0x32 || pid == 0x54)
        key = "Dim_Pa_Short";
    else if (In(pid, 0x34, 0x3B))
        key = "Dim_mA_Short";
    else if (pid == 0x4D || pid == 0x4E)
        key = "Dim_min_Long";
    else if (pid == 0x5E)
        key = "Dim_L_H_Short";
    return key ? LNG_Text_Or_Key(QLatin1String(key)) : QString();
}

// Gives the unscaled number of an answer. A command without one yields 0, which the result alone
// does not tell apart from a real reading of 0.
std::uint16_t OBD_Raw_Value(int command, const OBD_Data_Bytes &b)
{
    switch (Raw_Kind_Of(In(command, 0, 96) ? command : -1)) {
    case Raw_Kind::A: return b.A;
    case Raw_Kind::AB: return std::uint16_t(AB(b));
    case Raw_Kind::CD: return std::uint16_t(CD(b));
    case Raw_Kind::B: return b.B;
    case Raw_Kind::None: break;
    }
    return 0;
}

// Writes a raw number to the place OBD_Raw_Value reads it from. For AB, 0x1AF8 is stored as A =
// 0x1A and B = 0xF8. Bytes outside the chosen pair keep their content, and a command without a raw
// number changes nothing.
void OBD_Raw_Store(int command, std::uint16_t raw, OBD_Data_Bytes &b)
{
    const auto low = std::uint8_t(raw & 0xFF);
    const auto high = std::uint8_t(raw >> 8);
    switch (Raw_Kind_Of(In(command, 0, 96) ? command : -1)) {
    // One-byte kinds read back the low byte alone; the high byte goes into the neighbour, so
    // 0x0123 is stored as A = 0x23 and B = 0x01 and read as 0x23.
    case Raw_Kind::A: b.A = low; b.B = high; break;
    case Raw_Kind::AB: b.A = high; b.B = low; break;
    case Raw_Kind::CD: b.C = high; b.D = low; break;
    case Raw_Kind::B: b.B = low; b.A = high; break;
    case Raw_Kind::None: break;
    }
}

// Builds the lines for the monitor status of commands 0x01 and 0x41. The digits in the keys are
// masks over the four bytes taken as one number with A highest: _80000000 is bit 7 of A and
// _00080000 is bit 3 of B. A test with none of its bits set gets no line.
QString OBD_Monitor_Status_Lines(int command, const OBD_Data_Bytes &b)
{
    if (command != 0x01 && command != 0x41)
        return {};
    const QString stem = OBD_Command_Key(command);
    const QString sep = QStringLiteral(" : ");
    const QString available = LNG_Text_Or_Key(QStringLiteral("MSG_Available"));
    const QString incomplete = LNG_Text_Or_Key(QStringLiteral("MSG_Incomplete"));
    // Bit 3 of B selects the compression-ignition tests. It is looked at for 0x01 alone, so 0x41
    // uses the other set of names.
    const bool compression = command == 0x01 && (b.B & 0x08);
    QString out;
    if (command == 0x01) {
        Append_Line(out, LNG_Text_Or_Key(stem + ((b.A & 0x80) ? QStringLiteral("_80000000_1") : QStringLiteral("_80000000_0"))));
        // The lower seven bits are the number of stored codes: A = 0x83 gives 3, with bit 7
        // reported by the line before.
        Append_Line(out, LNG_Text_Or_Key(stem + QStringLiteral("_7F000000")) + sep + QString::number(b.A & 0x7F));
        Append_Line(out, LNG_Text_Or_Key(stem + (compression ? QStringLiteral("_00080000_1") : QStringLiteral("_00080000_0"))));
        Append_Line(out, LNG_Text_Or_Key(QStringLiteral("MSG_Test")) + sep);
    }
    static const char *const pairs[3] = {"_00110000", "_00220000", "_00440000"};
    for (int i = 0; i < 3; ++i) {
        const QString name = LNG_Text_Or_Key(stem + QLatin1String(pairs[i]));
        // Each test has two bits in B, four apart: bit i says that it is available, bit i + 4 that
        // it is incomplete. B = 0x11 gives both lines for the first name.
        if (b.B & (1 << i))
            Append_Line(out, name + sep + available);
        if (b.B & (0x10 << i))
            Append_Line(out, name + sep + incomplete);
    }
    // Bits 3 and 4 are left out for compression ignition, so they produce no line even when set.
    static const int compression_bits[6] = {0, 1, 2, 5, 6, 7};
    const auto bit_lines = [&](int bit, const QString &suffix) {
        const QString name = LNG_Text_Or_Key(stem + suffix);
        // The same bit position serves both bytes, C for available and D for incomplete.
        if (b.C & (1 << bit))
            Append_Line(out, name + sep + available);
        if (b.D & (1 << bit))
            Append_Line(out, name + sep + incomplete);
    };
    if (compression) {
        // The mask appears twice in the key, once for C and once for D: bit 5 gives "_00082020",
        // and without compression ignition "_00002020".
        for (int bit : compression_bits)
            bit_lines(bit, QStringLiteral("_0008") + Hex2(1 << bit) + Hex2(1 << bit));
    } else {
        for (int bit = 0; bit < 8; ++bit)
            bit_lines(bit, QStringLiteral("_0000") + Hex2(1 << bit) + Hex2(1 << bit));
    }
    return out;
}

QString OBD_Fuel_System_Line(const OBD_Data_Bytes &b)
{
    // Exactly one of the five lowest bits may be set; 0 or a combination such as 3 counts as an
    // invalid answer. For 16 the key ends in "10".
    if (b.A == 1 || b.A == 2 || b.A == 4 || b.A == 8 || b.A == 16)
        return LNG_Text_Or_Key(QStringLiteral("OBD_Command_03_") + Hex2(b.A));
    return LNG_Text_Or_Key(QStringLiteral("MSG_Invalid_Response"));
}

QString OBD_Secondary_Air_Line(const OBD_Data_Bytes &b)
{
    // As with the fuel system, a single bit is expected, here one of the lowest four.
    if (b.A == 1 || b.A == 2 || b.A == 4 || b.A == 8)
        return LNG_Text_Or_Key(QStringLiteral("OBD_Command_12_") + Hex2(b.A));
    return LNG_Text_Or_Key(QStringLiteral("MSG_Invalid_Response"));
}

QString OBD_Fuel_Type_Line(const OBD_Data_Bytes &b)
{
    if (b.A == 0)
        return LNG_Text_Or_Key(QStringLiteral("MSG_Not_Available"));
    // The key takes the number in hexadecimal, so type 23 looks up the ending "17".
    if (b.A <= 23)
        return LNG_Text_Or_Key(QStringLiteral("OBD_Command_51_") + Hex2(b.A));
    return LNG_Text_Or_Key(QStringLiteral("MSG_Invalid_Response"));
}

QString OBD_Standard_Line(const OBD_Data_Bytes &b)
{
    // The index is byte A, so the entries must keep their places; nullptr marks a number inside
    // the range that has no name.
    static const char *const names[34] = {
        "", "OBD-II (CARB)", "OBD (EPA)", "OBD & OBD II", "OBD-I", "Not OBD", "EOBD (Europe)", "EOBD & OBD-II",
        "EOBD & OBD", "EOBD, OBD & OBD-II", "JOBD (Japan)", "JOBD & OBD-II", "JOBD & EOBD", "JOBD, EOBD & OBD-II",
        nullptr, nullptr, nullptr, "EMD", "EMD+", "HD OBD-C", "HD OBD", "WWH OBD", nullptr, "HD EOBD-I",
        "HD EOBD-I N", "HD EOBD-II", "HD EOBD-II N", nullptr, "Brazil OBDBr-1", "Brazil OBDBr-2", "Korean KOBD",
        "India IOBD-I", "India IOBD-II", "HD EOBD-IV"};
    // The range test comes first and protects the array access.
    if (b.A <= 33 && names[b.A])
        return QString::fromLatin1(names[b.A]);
    if (b.A >= 251)
        return LNG_Text_Or_Key(QStringLiteral("MSG_Not_Available")) + QStringLiteral(" SAE J1939");
    // Reached by the gaps in the table and by 34..250.
    return LNG_Text_Or_Key(QStringLiteral("MSG_Reserved"));
}

// Turns the protocol character into its name: '0'..'9' are entries 0 to 9 and 'A'..'C' entries 10
// to 12, so 'A' gives the J1939 name. Another character, lower-case letters included, gives an
// empty text.
QString OBD_Protocol_Name(QChar protocol)
{
    static const char *const names[13] = {
        "Automatic",
        "SAE J1850 PWM (41.6 kbaud)",
        "SAE J1850 VPW (10.4 kbaud)",
        "ISO 9141-2 (5 baud init, 10.4 kbaud)",
        "ISO 14230-4 KWP (5 baud init, 10.4 kbaud)",
        "ISO 14230-4 KWP (Fast, 10.4 kbaud)",
        "ISO 15765-4 CAN (11 bit ID, 500 kbaud)",
        "ISO 15765-4 CAN (29 bit ID, 500 kbaud)",
        "ISO 15765-4 CAN (11 bit ID, 250 kbaud)",
        "ISO 15765-4 CAN (29 bit ID, 250 kbaud)",
        "SAE J1939 CAN (29 bit ID, 250 kbaud)",
        "USER1 CAN (11 bit ID, 125 kbaud)",
        "USER2 CAN (11 bit ID, 50 kbaud)"};
    const char16_t c = protocol.unicode();
    int index = -1;
    if (c >= u'0' && c <= u'9')
        index = c - u'0';
    else if (c >= u'A' && c <= u'C')
        index = 10 + (c - u'A');
    return index >= 0 ? QString::fromLatin1(names[index]) : QString();
}
