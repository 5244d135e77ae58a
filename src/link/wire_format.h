#pragma once
// Parameter wire formats: for each parameter ID 65..182, how its two data bytes are decoded into
// Config_Object and built from it.
//
// Two kinds of value: a word W (16-bit unsigned) is sent high byte first by both families and
// received high byte first from the small family, low byte first from the big family
// (FW_Byte_Order_Flag); a byte pair D1, D2 travels in this order both ways. Which kind an ID is can
// depend on the firmware level (146, 149, 163).

#include <QtGlobal>

#include <functional>

enum class Param_Kind { None, Word, Pair };

// Kind of an ID for the connected firmware; None for an ID that does not exist.
Param_Kind Param_Wire_Kind(int id);

// The two bytes to send for an ID (b1 goes first: the high byte of a word). Runs the encoder's
// side effects (Period_Save_Map := 242, a new Car_ID, the factor limits, the DIC/OBD exchange).
// False, bytes untouched, for an ID that does not exist.
bool Param_Encode_Bytes(int id, quint8 &b1, quint8 &b2);
// Decodes the two bytes of an ID as received (b1 first on the line). False for an unknown ID.
bool Param_Decode_Bytes(int id, quint8 b1, quint8 b2);
// Decodes the value of an ID at reply bytes pos and pos + 1; false (nothing changed) when the
// reply is too short for it or the ID does not exist.
bool Param_Decode(int id, const quint8 *reply, int length, int pos);

// The controller's car identity from the last block read (parameter 95); the block-read handler
// compares it with Config_Object.Car_ID.
extern qint32 Controller_Car_ID;

// Factor encodings shared with the correction-factor pages.
// Signed-percent magnitude code: 5 stands for 0, bit 7 the sign, bits 0..6 the smallest m from
// |percent| * 128 div 100 upward with m * 100 div 128 >= |percent| (at most 127).
quint8 FAC_Encode_Signed(qint32 percent);
// Percent code and companion byte: factor or support 0 gives (5, 0); otherwise the magnitude is the
// smallest k from |factor| * 128 div 100 upward with k * 100 div 128 = |factor| (at most 127),
// bit 7 for a negative factor, and d2 := k * (scale div 128) div support, kept to 8 bits.
void FAC_Encode_Percent(qint32 factor, qint32 support, qint32 scale, quint8 &d1, quint8 &d2);

struct Wire_Format_Hooks {
    // CFG_Car_ID_New: a new Car_ID and Date_Save := today (encoder of 95).
    std::function<void()> Car_ID_New;
    // true while the start button of the RPM tool window is down (0x80 in parameter 128).
    std::function<bool()> RPM_Tool_Running;
    // The limit routine of a factor before the percent encoding (147, 148, 150, 151, 153); it may
    // change the factor field.
    std::function<void(int id)> Factor_Limits;
};
extern Wire_Format_Hooks Wire_Hooks;
