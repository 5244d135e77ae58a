#pragma once
// Parameter wire formats: for each parameter ID 65..182, how its two data bytes are decoded into
// Config_Object and built from it.
//
// Two kinds of value: a word W (16-bit unsigned) is sent high byte first by both families and
// received high byte first from the small family, low byte first from the big family
// (FW_Byte_Order_Flag); a byte pair D1, D2 travels in this order both ways. Which kind an ID is can
// depend on the firmware level (146, 149, 163).

#include "core/variant_slot.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <QtGlobal>

struct Config_Class;
struct CFG_Wire_Bytes;

enum class Param_Kind { None, Word, Pair };

// True for the 79 existing IDs: 65..75, 79, 82..92, 95, 128..182.
bool Param_ID_Exists(int id);

// Kind of an ID for the connected firmware; None for an ID that does not exist.
Param_Kind Param_Wire_Kind(int id);

// The two bytes to send for an ID (b1 goes first: the high byte of a word). Runs the encoder's
// side effects (Period_Save_Map := 242, a new Car_ID, the factor limits, the DIC/OBD exchange).
// False, bytes untouched, for an ID that does not exist.
bool Param_Encode_Bytes(int id, quint8 &b1, quint8 &b2);
// A value that still reads as the bytes it came in from the controller (Config_Class::Wire_Read)
// goes as those bytes.
// Decodes the two bytes of an ID as received (b1 first on the line) and keeps them in
// Config_Object.Wire_Read. False for an unknown ID.
bool Param_Decode_Bytes(int id, quint8 b1, quint8 b2);
// The same two routines on a configuration of a check: they change nothing but `c`, ask no other
// unit and keep no bytes (the temperatures go through the tables of c's sensor types). On
// Config_Object they are the routines above.
bool Param_Encode_Bytes_Of(Config_Class &c, int id, quint8 &b1, quint8 &b2);
bool Param_Decode_Bytes_Into(Config_Class &c, int id, quint8 b1, quint8 b2);
// The two bytes the send gives for an ID on a configuration of a check, as Param_Encode_Bytes gives
// them on the program's: the bytes c's values came in (c.Wire_Read) while the values still read as
// them. Only `c` changes (as its encoders change it).
bool Param_Sent_Bytes_Of(Config_Class &c, int id, quint8 &b1, quint8 &b2);
// What the controller reads of `value` put into `field` of Config_Object and sent in parameter id:
// through its encoder and back through its decoder, on a copy (`value` where id does not exist).
qint32 Param_Field_As_Carried(int id, qint32 Config_Class::*field, qint32 value);
// Config_Object with the bytes the controller gave the parameters `ids` in decoded over it, in
// that order: the values those parameters held as read (one not read keeps the value held). A
// control set back to what it showed at the read takes from it what its change had set for it.
Config_Class Param_Values_As_Read(std::initializer_list<int> ids);
// Whether the controller gave every parameter of `ids` at the read (what a set back compares with).
bool Params_Read(std::initializer_list<int> ids);
// An RPM as the period word it goes to the controller in (first byte high): the word it was read in
// (`read`, CFG_Wire_Bytes::None when none) while the RPM still reads as that word, else its own
// period (DATA_RPM_To_Period). Many periods read as one RPM: the controller's own goes back.
void Wire_RPM_Period(qint32 rpm, qint32 read, quint8 &hi, quint8 &lo);
// The bytes read of the RPM fields whose period lies beyond the fastest an RPM reads (a period below
// 3750 reads as 8000 rpm, the end of every RPM range) are forgotten for the fields `taken` names by
// their car-file keys (the parameters' RPM words, the petrol-by-RPM points, the trouble-code clearing
// RPM): a car file's 8000 names 8000 rpm and goes out as its own period, not as the controller's
// faster one that the program only shows as 8000 (at L and at the restore after a load alike). What
// the user sets back on a page still goes as read.
void Wire_Read_Rpm_Beyond_Forget(CFG_Wire_Bytes &read, const Config_Class &c, const std::function<bool(const QString &key)> &taken);
// Decodes the value of an ID at reply bytes pos and pos + 1; false (nothing changed) when the
// reply is too short for it or the ID does not exist.
bool Param_Decode(int id, const quint8 *reply, int length, int pos);

// Whether the RPM signal's threshold (128) is the program's own rather than the user's: below level
// 72 with a virtual source, and on the variant firmware below it.
bool RPM_Threshold_Fixed(const Config_Class &c);

// Parameter 87 taken apart: the level word (the low 10 bits) and the flag bits of its high byte
// (the vaporiser-temperature break from firmware of 2019.11.06 on, the consumption switches from
// firmware level 87). Builds 5.14 took the whole word as the level and no flags.
class Level4_Decoding
{
public:
    virtual ~Level4_Decoding() = default;
    virtual void Level4_Decode(quint16 word, Config_Class &c) = 0;
};
extern Variant_Slot<Level4_Decoding> Level4_Decoder;

// The controller's car identity from the last block read (parameter 95); the block-read handler
// compares it with Config_Object.Car_ID.
extern qint32 Controller_Car_ID;

// Side effects of the encoders through the subsystems' interfaces: CFG_Car_ID_New (95), RPM_Start_Down (0x80
// of 128), the factor limit routines FAC_*_Limits (147, 148, 150, 151, 153); the factor bytes come
// from FAC_Encode_Scaled, FAC_Encode_Percent and FAC_Encode_Signed (core/factor_codec.h).
