#pragma once
// The OBD commands the controller can pass on to the car: service 01 PIDs 0x00..0x60 (command
// number = PID), 97 service 03 (read trouble codes) and 98 service 04 (clear them). For each its
// request text, where its bit sits in the supported-PID answers, the length of its answer and the
// top of its trace; the value text and unit of a PID's data bytes, the raw 16-bit value the scanner
// records and its way back, the texts of the bit-coded PIDs and the names of the OBD protocols.

#include <QString>

#include <array>
#include <cstdint>

// ---- The command table ---------------------------------------------------------------------------
constexpr int OBD_Command_Count = 99;     // 0..98
constexpr int OBD_Command_Read_DTC = 97;  // "03"
constexpr int OBD_Command_Clear_DTC = 98; // "04"
constexpr std::int32_t OBD_Command_Last = 98;  // the highest command a row or a setting may name

struct OBD_Command_Record
{
    char Request[4];             // lower-case hex; characters beyond Request_Length are '0'
    std::uint8_t Map_Byte;       // 1..4: byte A..D of the supported-PID answer holding the bit; 0: none
    std::uint8_t Map_Mask;       // the bit within that byte
    std::uint8_t Request_Length; // characters sent: 4, or 2 for "03" and "04"
    std::uint8_t Answer_Bytes;   // data bytes of the answer: 1, 2 or 4; 0 for "03" and "04"
    std::uint32_t Maximum;       // raw value at the top of the trace
};
extern const std::array<OBD_Command_Record, OBD_Command_Count> OBD_Command_Table;

// The record of a command; a number outside 0..98 reads as command 0.
const OBD_Command_Record &OBD_Command(int command);
// "OBD_Command_" and the two upper-case hex digits of the number: the language key of its name.
QString OBD_Command_Key(int command);

// ---- Values of the data bytes ----------------------------------------------------------------------
// The four data bytes of an answer or of a row of the OBD page.
struct OBD_Data_Bytes
{
    std::uint8_t A = 0, B = 0, C = 0, D = 0;
};

// Fixed notation, two decimals, '.' as the point, the value first rounded to the given number of
// significant digits ("99.22" for 99.21875 at 4).
QString OBD_Format_Fixed(double value, int significant);

// The value text of a PID's data bytes without unit; empty for PIDs that carry no plain value.
QString OBD_Value_Text(int command, const OBD_Data_Bytes &bytes);
// The unit of the PID in the current language; empty where it has none.
QString OBD_Unit_Text(int command);
// The raw 16-bit value the scanner records for the PID, and its way back into the data bytes.
std::uint16_t OBD_Raw_Value(int command, const OBD_Data_Bytes &bytes);
void OBD_Raw_Store(int command, std::uint16_t raw, OBD_Data_Bytes &bytes);

// ---- Bit-coded PIDs --------------------------------------------------------------------------------
// Each line ends with a line feed and a carriage return. Texts in the current language.
QString OBD_Monitor_Status_Lines(int command, const OBD_Data_Bytes &bytes); // PIDs 0x01 and 0x41
QString OBD_Fuel_System_Line(const OBD_Data_Bytes &bytes);                  // 0x03
QString OBD_Secondary_Air_Line(const OBD_Data_Bytes &bytes);                // 0x12
QString OBD_Standard_Line(const OBD_Data_Bytes &bytes);                     // 0x1C
QString OBD_Fuel_Type_Line(const OBD_Data_Bytes &bytes);                    // 0x51

// The OBD protocol named by the character the controller reports; empty for an unknown one.
QString OBD_Protocol_Name(QChar protocol);
