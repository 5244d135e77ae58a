#pragma once
// The controller's OBD status block (reply to read request 62) as it is held between replies: its
// bytes by position, the status word and the values of the OBD rows read from its slots.
//
// Positions in the status reply count from 1 at the address byte:
//   1 address, 2 command 62, 3-4 status word (high byte first; low byte first for the big family),
//   5 IR average, 6 PW average, 7 IR factor, 8 PW factor, 9 protocol character (also the IR gauge),
//   10 PW gauge, 11 row 1 raw byte, 12 row 2 raw byte, 13-36 rows 3..8 as four hex digits each,
//   37-38 the gauges of the big family, 39 DIC.
// Only positions the reply really holds are taken; the others keep their last values.

#include "diagnostics/obd_commands.h"

#include <array>
#include <cstdint>
#include <span>

// ---- Status word bits ------------------------------------------------------------------------------
constexpr std::uint16_t OBD_Status_Driver_Connected = 0x0004;
constexpr std::uint16_t OBD_Status_Row_Bits = 0x1FE0;      // rows 1..8: 0x0020 .. 0x1000
constexpr std::uint16_t OBD_Status_Answer_Ready = 0x2000;
constexpr int OBD_Status_Last_Position = 39;

// The bit of row 1..8 (0 for any other row).
std::uint16_t OBD_Status_Row_Bit(int row);
// The value of one hex digit of the module's text ('0'-'9', 'A'-'F', 'a'-'f'); -1 for any other byte.
int OBD_Hex_Digit(std::uint8_t c);

struct OBD_Status_Image_Class
{
    std::array<std::uint8_t, OBD_Status_Last_Position + 1> Byte{}; // [1..39]
    std::uint16_t Word = 0;                                       // OBD_Status_Word
    // Takes the positions 1..39 a reply holds; positions beyond the reply keep their last values.
    // Forms the status word when the reply holds it.
    void Take(std::span<const std::uint8_t> reply, bool big_family);
    // Bytes 3 to 39 and the word cleared (the link is lost).
    void Clear();
    bool Driver_Connected() const { return Word & OBD_Status_Driver_Connected; }
    bool Any_Row_Valid() const { return Word & OBD_Status_Row_Bits; }
    bool Row_Valid(int row) const { return Word & OBD_Status_Row_Bit(row); }
    // The factor gauge bytes: PW 10 (38 for the big family), IR 9 (37).
    std::uint8_t PW_Gauge(bool big_family) const { return Byte[big_family ? 38 : 10]; }
    std::uint8_t IR_Gauge(bool big_family) const { return Byte[big_family ? 37 : 9]; }
};

// The data bytes of a row (1..8) from the image: rows 1 and 2 the raw byte as A; rows 3..8 from their
// slot's four hex digits, A the last two for a one-byte PID, else A the first two and B the last two.
// A slot whose characters are not hex digits gives zeros.
OBD_Data_Bytes OBD_Status_Row_Bytes(const OBD_Status_Image_Class &image, int row, int command);
// Whether a row shows a value: its valid bit is set and its PID fits in a slot (PIDs answering four
// bytes do not: the slot carries only two of them).
bool OBD_Status_Row_Has_Value(const OBD_Status_Image_Class &image, int row, int command);
