/*
 * Turns two-byte trouble codes into texts. Adding a code splits it into fields, appends it to a
 * shared global list and returns a short line for it; the line routines later fetch a record by
 * its number, counted from 1, and build captions in the current language, which the show routine
 * joins for the whole list. Descriptions come from sorted tables chosen by the code's leading
 * bits. Adding only appends, so the list must be cleared before a new set of codes.
 */
#include "diagnostics/dtc_text.h"

#include "core/lng.h"

#include <algorithm>

// Records occupy elements 1 to DTC_Record_Count, hence the extra element.
std::array<DTC_Record, DTC_Record_Max + 1> DTC_Record_List{};
int DTC_Record_Count = 0;

namespace {

// Indexed by the top two bits of a code, so the order of the letters is fixed.
constexpr char Area_Letters[4] = {'P', 'C', 'B', 'U'};

QString Hex4(std::uint16_t code)
{
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

QString Label(const char *key)
{
    return LNG_Text(QString::fromLatin1(key)) + QStringLiteral(" : ");
}

const DTC_Record *Record(int i)
{
    // Every line routine relies on this bounds check and answers an empty string when it gets
    // null.
    if (i < 1 || i > DTC_Record_Count)
        return nullptr;
    return &DTC_Record_List[static_cast<std::size_t>(i)];
}

QString Lookup(DTC_Table table, std::uint16_t code)
{
    const DTC_Text_Span span = DTC_Text_Table(table);
    const DTC_Text_Entry *end = span.Entries + span.Count;
    // The binary search needs entries in ascending order of Code. It finds the first entry not
    // below the code, which may be a different one, hence the equality test that follows.
    const DTC_Text_Entry *it = std::lower_bound(
        span.Entries, end, code, [](const DTC_Text_Entry &e, std::uint16_t c) { return e.Code < c; });
    if (it == end || it->Code != code)
        return {};
    return QString::fromLatin1(it->Text);
}

} // namespace

QString DTC_Text_Format(std::uint16_t word)
{
    // For example, 0x4123 has 1 in its top two bits and 0x0123 in the other fourteen, giving
    // C0123.
    return QChar::fromLatin1(Area_Letters[word >> 14]) + Hex4(word & 0x3FFF);
}

QString DTC_Description(std::uint16_t word)
{
    const std::uint16_t code = word & 0x3FFF;
    switch (word >> 14) {
    case 0: // P: the table of the code's own first digit
        switch (code >> 12) {
        case 0: {
            const int high = code >> 8;
            if (high > 0x0A)
                return {};
            // Code 0x0301 has high byte 3 and so uses the third table after P0_00. The eleven P0
            // enumerators must therefore stay consecutive.
            return Lookup(static_cast<DTC_Table>(static_cast<int>(DTC_Table::P0_00) + high), code);
        }
        case 1:
            return Lookup(DTC_Table::P1, code);
        case 2:
            return Lookup(DTC_Table::P2, code);
        // Only digit 3 gets here, since a 14-bit code shifted by twelve is at most 3.
        default:
            return Lookup(DTC_Table::P3, code);
        }
    case 1:
        return Lookup(DTC_Table::C, code);
    case 2:
        return Lookup(DTC_Table::B, code);
    default:
        return {}; // network codes have no table
    }
}

void DTC_Records_Clear()
{
    DTC_Record_List.fill(DTC_Record{});
    DTC_Record_Count = 0;
}

QString DTC_Record_Add(std::uint8_t high, std::uint8_t low)
{
    DTC_Record record;
    // Bytes 0xD2 and 0x34 give area 3, digit 1, system 2 and code 0x1234, which reads U1234. Digit
    // and system stay contained in Code as well.
    record.Area = high >> 6;
    record.Digit = (high >> 4) & 0x03;
    record.System = high & 0x0F;
    record.Code = static_cast<std::uint16_t>(((high & 0x3F) << 8) | low);
    // When the list is full the record is not stored, yet its text is still returned.
    if (DTC_Record_Count < DTC_Record_Max) {
        ++DTC_Record_Count;
        DTC_Record_List[static_cast<std::size_t>(DTC_Record_Count)] = record;
    }
    const std::uint16_t word = static_cast<std::uint16_t>((record.Area << 14) | record.Code);
    return Label("ERR_Code_Error") + DTC_Text_Format(word) + QStringLiteral("\n\r");
}

QString DTC_Area_Line(int i)
{
    const DTC_Record *r = Record(i);
    if (!r)
        return {};
    return Label("Block") + LNG_Text(QStringLiteral("ERR_Block_") + QChar::fromLatin1(Area_Letters[r->Area]));
}

QString DTC_Type_Line(int i)
{
    const DTC_Record *r = Record(i);
    if (!r)
        return {};
    return Label("Type") + LNG_Text(QStringLiteral("ERR_Type_") + QString::number(r->Digit));
}

QString DTC_System_Line(int i)
{
    const DTC_Record *r = Record(i);
    if (!r)
        return {};
    // The system is one hexadecimal digit, so 10 looks up the key ERR_System_A.
    return Label("System") + LNG_Text(QStringLiteral("ERR_System_") + QString::number(r->System, 16).toUpper());
}

QString DTC_Code_Line(int i)
{
    const DTC_Record *r = Record(i);
    if (!r)
        return {};
    return Label("ERR_Code_Error") + QChar::fromLatin1(Area_Letters[r->Area]) + Hex4(r->Code);
}

QString DTC_Description_Line(int i)
{
    const DTC_Record *r = Record(i);
    if (!r)
        return {};
    // The area bits are put back because they choose the description table. An unknown code leaves
    // the caption with nothing after it.
    return Label("OBD_Description") + DTC_Description(static_cast<std::uint16_t>((r->Area << 14) | r->Code));
}

QStringList DTC_Records_Show()
{
    QStringList lines;
    if (DTC_Record_Count == 0) {
        lines << QStringLiteral("DTC ") + LNG_Text(QStringLiteral("MSG_Not_Error"));
        return lines;
    }
    // Each record takes six lines, the last one empty as a separator.
    for (int i = 1; i <= DTC_Record_Count; ++i) {
        lines << DTC_Area_Line(i) << DTC_Type_Line(i) << DTC_System_Line(i) << DTC_Code_Line(i)
              << DTC_Description_Line(i) << QString();
    }
    return lines;
}
