#pragma once
// Trouble codes: the five-character code text of a 16-bit trouble-code word, its English
// description from the built-in text table, the record list of the last service 03 answer and the
// explanation lines of the "Error set" window's description memo.
//
// A trouble-code word: bits 15-14 the area (0 P, 1 C, 2 B, 3 U), bits 13-12 the first digit (0..3),
// bits 11-8, 7-4 and 3-0 the three further hex digits. A service 03 answer carries it high byte
// first.

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>

// ---- Code text and description -----------------------------------------------------------------
// "P0133", "C0300", "B1234", "U0100": the area letter, the first digit and three upper-case hex
// digits.
QString DTC_Text_Format(std::uint16_t word);
// The English description of the code, empty for a code the table does not hold (and for every U
// code).
QString DTC_Description(std::uint16_t word);

// ---- The text table ----------------------------------------------------------------------------
// One table per area and first digit; the generic powertrain codes of digit 0 are split further by
// the code's high byte (P0_00 for P00xx to P0_0A for P0Axx). Network (U) codes have no table.
enum class DTC_Table
{
    P0_00, P0_01, P0_02, P0_03, P0_04, P0_05, P0_06, P0_07, P0_08, P0_09, P0_0A,
    P1, P2, P3, B, C
};
constexpr int DTC_Table_Count = 16;

// Key: the code word without its area bits (first digit and three hex digits).
struct DTC_Text_Entry
{
    std::uint16_t Code;
    const char *Text;
};
struct DTC_Text_Span
{
    const DTC_Text_Entry *Entries;
    std::size_t Count;
};
// The entries of one table, sorted by code (compiled-in constant data).
DTC_Text_Span DTC_Text_Table(DTC_Table table);

// ---- Records of the last service 03 answer -----------------------------------------------------
struct DTC_Record
{
    int Area = 0;            // 0 P, 1 C, 2 B, 3 U (bits 7-6 of the first byte)
    int Digit = 0;           // first digit 0..3 (bits 5-4)
    int System = 0;          // third character 0..15 (bits 3-0)
    std::uint16_t Code = 0;  // the code without its area bits: (first byte & 0x3F) * 256 + second
};
// An answer of at most 255 characters carries no more than 50 codes.
constexpr int DTC_Record_Max = 50;
extern std::array<DTC_Record, DTC_Record_Max + 1> DTC_Record_List; // [1..DTC_Record_Count]
extern int DTC_Record_Count;                                        // 0..50

// Forgets the records (the service 03 parser calls it before each answer).
void DTC_Records_Clear();
// Appends the code of the two bytes (high first) and returns its code line followed by a line feed
// and a carriage return. With the list full the code is not stored; its line is still returned.
QString DTC_Record_Add(std::uint8_t high, std::uint8_t low);

// The explanation lines of record i (1..DTC_Record_Count); labels in the current language.
// "Block : Powertrain", "Type : Generic code", "System : Ignition system or misfire",
// "Error code : P0300", "Description : Random/Multiple Cylinder Misfire Detected".
QString DTC_Area_Line(int i);
QString DTC_Type_Line(int i);
QString DTC_System_Line(int i);
QString DTC_Code_Line(int i);
QString DTC_Description_Line(int i);

// The lines of the description memo: with no record only "DTC " and the "no errors" text; else per
// record its five lines and an empty line.
QStringList DTC_Records_Show();
