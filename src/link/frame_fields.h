#pragma once
// The configuration's values that travel in frames of their own rather than in the parameter block:
// how the senders put them into their frames and how the reply handlers take them back, on any
// configuration (the program's own or the copy of a check), with no other effect.

#include <QtGlobal>

#include <cstdint>

struct Config_Class;

// ---- Command 201: the trouble-code clearing settings ------------------------------------------------
// The frame and its reply share one layout: the switches at byte 2, the number of engine starts at 3,
// the RPM's period at 4 and 5 (low byte first for every controller), the reading interval at 6, the
// count of codes at 7 and the 25 code words from byte 16 (low byte first).
constexpr int OBD_Err_Frame_Length = 16 + 2 * 25;
// codes[1..25]: the clearing list. The RPM's period goes as the controller gave it
// (c.Wire_Read) while the RPM still reads as it; the decoding keeps it there.
void OBD_Err_Settings_Encode(const Config_Class &c, const std::uint16_t codes[26], quint8 *frame);
// Takes the settings back from a reply; codes past the count read as 0.
void OBD_Err_Settings_Decode(Config_Class &c, std::uint16_t codes[26], const quint8 *reply);

// ---- Commands 192 / 193: a point of the petrol-by-RPM table --------------------------------------------
// Three bytes: the RPM's period (high byte first) and the cycles. A period the controller gave
// (`read`, CFG_Wire_Bytes) goes back while the RPM still reads as it.
void GPG_Point_Encode(qint32 rpm, qint32 cycles, quint8 *bytes, qint32 read = -1);
void GPG_Point_Decode(const quint8 *bytes, qint32 &rpm, qint32 &cycles);

// ---- Command 51 / its reply: a point of the calibration curve ------------------------------------------
// The petrol mass goes in the low 15 bits of its word, bit 15 marking the point selected; the gas
// mass is a word of its own.
quint16 CLB_Petrol_Word(qint32 petrol, bool selected);
qint32 CLB_Petrol_Of_Word(quint16 word);
bool CLB_Selected_Of_Word(quint16 word);

// ---- Command 52 / its reply: a cylinder's injection factor --------------------------------------------
quint8 ADJ_Factor_Byte(qint32 factor);
qint32 ADJ_Factor_From_Byte(quint8 byte);

// ---- Command 58: the service timer ---------------------------------------------------------------------
// The service time goes as a word (high byte first), the speed as a byte.
void Service_Time_Encode(qint32 hours, quint8 &hi, quint8 &lo);
qint32 Service_Time_Decode(quint8 hi, quint8 lo);
quint8 Service_Speed_Byte(qint32 speed);
