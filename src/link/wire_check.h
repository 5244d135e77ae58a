#pragma once
// Whether the values of a car file go to the controller as they stand: each value is put through the
// encoder that sends it and the decoder that reads it back, with the fields it depends on as the file
// gives them (the cylinders, the group switch, the injection period, the MAP setting, the sensor
// types) and the controller's identification in force (FW_Ident). Nothing but copies is touched.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>

struct Config_Class;
struct FW_Ident_Class;

// A value's wire form: the bytes its encoder gives for a value (as the frame holds them) and the
// value its decoder takes back from bytes.
struct Wire_Codec
{
    std::function<QByteArray(double value)> Encode;
    std::function<double(const QByteArray &bytes)> Decode;
};

// True when `value` goes out as itself: its bytes decode to it, or to a value one step of the
// field's grid from it (see wire_check.cpp). False when it would go out wrapped into other bits or
// clamped into another value.
//
// With `even_grid_exact`, a value between two readings of a form whose readings are evenly spaced
// more than 1 apart over every code of the byte that carries it (a value sent halved and read
// doubled, a period per cylinder) is not taken either: such a form holds no value between its
// readings (15 of a halved threshold goes out as 14), so a file naming one names no value it can
// have. The readings of forms that are not evenly spaced (an RPM's period, a temperature's table,
// a threshold in 1023ths) stand for the values between them as nearly as the form can.
bool Wire_Value_Carried(double value, const Wire_Codec &codec, bool even_grid_exact = false);

// The car-file keys of the fields that the block of a controller of the identification in force
// (what the program reads from it) reads from its bytes (as `base` or `file` decodes them: a switch
// can make a parameter read a field, Auto_Corr_MAP the DIC flags from 174) but the block of a
// controller of `other` does not (as neither decodes them): a car file written from a controller of
// `other` holds for them only what the program started with. Likewise the keys of the petrol-by-RPM
// points (GPG_PET_RPM_RPM_n, GPG_PET_RPM_Cyc_n) when only the identification in force carries them
// (FW_Pet_RPM_Points_Carried). `other_date` is the date of the firmware `other` (its date-gated
// parameters and bits: 178 of an x.80 dated before 2016.11.16); the firmware in force has that of
// Config_Object. The same version under a date whose block reads the same fields lists none.
QStringList Wire_Field_Keys_Not_Sent(const Config_Class &base, const Config_Class &file, const FW_Ident_Class &other,
                                     const QString &other_date);

// Of the car-file keys `keys`, those of the fields that the block of a controller of the
// identification in force sets whatever its bytes (its decoding writes them, no bytes read them
// otherwise: the MAP sensor type below the level that lets one be chosen). Such a controller holds
// them so, and the forms of what it is sent follow them. A switch the block turns off whatever its
// bytes is a feature the firmware lacks, held in no way by the controller: not listed.
QStringList Wire_Field_Keys_Fixed(const Config_Class &base, const QStringList &keys);

// The fields named `keys` of `c` as the controller holds them: each parameter of the block of the
// identification in force that reads one of them from its bytes (as `c` decodes them) takes the bytes
// the program sends `controller` (Param_Sent_Bytes_Of: the bytes read while its values still read as
// them), decoded with the other fields as `c` holds them, in the block's order; `c`'s other fields
// stay. A value whose form follows fields of `c` that `controller` holds otherwise (the accelerator
// the injection period, a pressure the 1-bar reading, a temperature the sensor types, the DIC flags
// of 174 Auto_Corr_MAP) so stands for the controller's bytes, not for its number. Those parameters
// keep the bytes read from `controller` (Wire_Read), where it gave any: a value that several byte
// pairs read as goes back in the controller's own.
void Wire_Fields_From_Controller(Config_Class &c, const Config_Class &controller, const QStringList &keys);

// The configuration a car file reads into (a copy), checked key by key.
class Wire_File_Check
{
public:
    // `file`: the configuration as the whole file reads into it; `codes`: its trouble-code list [1..25].
    Wire_File_Check(const Config_Class &file, const std::uint16_t codes[26]);
    ~Wire_File_Check();
    Wire_File_Check(const Wire_File_Check &) = delete;
    Wire_File_Check &operator=(const Wire_File_Check &) = delete;

    // Whether the number `value` of `key`, as the reader takes it, goes to the controller as it
    // stands: a field of the parameters through the parameter that carries it among those a
    // controller of the identification in force is ever sent (Param_Ids_Sent: a field none of them
    // carries goes nowhere and is taken; with no firmware known, version 0, every parameter in the
    // forms without any level),
    // the trouble-code settings and list through command 201, the petrol-by-RPM table through its
    // frame (192), the service time through command 58. True for a key none of them carries, and
    // for a field whose parameter does not carry it as things stand (a fixed byte sent in its place,
    // a decoding that reads a fixed value while a switch is off, a temperature without its table).
    bool Carried(const QString &key, qint64 value) const;

private:
    struct Probes;
    std::unique_ptr<Probes> P;
};
