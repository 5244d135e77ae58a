#pragma once
// Car files (".cfg"): one car's controller configuration, its car and owner data, the live texts
// and OBD figures at the moment of saving, written and read through the parameter-file store.
//
// The format is the one the Windows builds write, byte for byte: each line the key padded to 29
// characters, the value, " {}", CR LF; no BOM; booleans "True"/"False"; integers in decimal; the
// keys in the spelling of Car_File_Key_Order(). An existing file keeps its lines: a key already
// present is rewritten in place, a new key is appended, keys this build does not write stay.
//
// Texts are byte strings in the language's code page (one QString character per byte, as the
// store holds them): the text fields of Config_Object carry them unchanged from file to file, so a
// value nobody edited goes back byte for byte. Pages show them through LNG_Bytes_To_Display and
// store typed text through LNG_Display_To_Bytes.
//
// No widgets here: what the pages own (the live texts, the OBD texts, the petrol-by-RPM table, the
// correction curves, the trouble-code list, the software level sensor) travels in Car_File_Data.

#include "core/prm_file.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"
#include "link/config_class.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Most trouble-code words the clearing list holds; a file naming more gives its first 25.
constexpr int CFG_OBD_Error_Max = 25;

// What a car file holds beside Config_Object.
struct Car_File_Data
{
    // Live texts shown at save time (GEN_RPM .. GEN_Pet, table order).
    std::array<QString, 10> GEN_Texts;
    // OBD page texts (GEN_OBD_Short_Trim .. GEN_OBD_Protocol, table order).
    std::array<QString, 7> GEN_OBD_Texts;
    // The OBD page's idle-run and power factor texts and its protocol text.
    QString OBD_Factor_IR_K;
    QString OBD_Factor_PW_K;
    QString OBD_Protocol;
    GPG_PET_RPM_Table_Class GPG_PET_RPM_Table;           // [1..8]
    std::array<FAC_Curve_Record, 6> FAC_Curve_Table{};   // [1..5], points [0..7]
    std::array<std::uint16_t, CFG_OBD_Error_Max + 1> OBD_ERR_Codes{};   // [1..25]
    // The SOFTWARE level sensor (mode and four current bytes, most significant first).
    std::int32_t GLS_Software_Mode = 0;
    std::uint32_t GLS_Software_Current = 0;
    bool GLS_Software_Pending = false;   // read from a file: to be sent to the controller
};

// Error summary of a save: written only while a controller is connected.
struct Car_File_Summary
{
    bool Connected = false;
    std::uint8_t Sensor_Flags = 0;   // sensor-fault flags of the status reply
    std::uint8_t Error_Flags = 0;    // error flags byte of the status reply
    bool Open_Injector_Check = false;   // the open-injector label is enabled
};

struct Car_File_Read_Options
{
    bool Connected = false;            // a controller is connected: firmware and OBD texts stay
    bool FAC_Diagram_Exists = false;   // the correction-curve diagram exists: curves are read
    // The values go to a controller of the identification in force although none is connected as
    // the file is read (the restore after a firmware load): they are judged with it, not with the
    // firmware the file names. Implied by Connected.
    bool Judged_With_Ident_In_Force = false;
    // While the values go to a controller (Connected or Judged_With_Ident_In_Force): a field that
    // the program reads from it but not from a controller of the firmware the file names (the file
    // holds for it only what the program started with) keeps the controller's value, taken from
    // this configuration (the program's own when none is given).
    const Config_Class *Fields_Kept_From = nullptr;
    // Likewise the petrol-by-RPM points, which the program reads and sends only at some levels
    // (FW_Pet_RPM_Points_Carried): the controller's are taken from here (the program's own when
    // none is given).
    const GPG_PET_RPM_Table_Class *Points_Kept_From = nullptr;
    // Where a text field's value is none of its list's (RPM_Source, Inject_Type, Liambda_Type: the
    // file was written of a controller holding a code outside the list) the field keeps its value,
    // which is then taken from here (the restore: the controller's before the load, whose bytes go
    // back as read, as L of the file keeps the controller's), else from the configuration read into.
    const Config_Class *Listed_Fields_Kept_From = nullptr;
};

enum class Car_File_Result {
    Done,
    Truncated,     // read: the file ended inside its last line, which was left out
    Missing,       // nothing read, nothing changed
    Empty,         // nothing read, nothing changed
    Binary,        // not a parameter file: nothing read, nothing changed, never written over
    Damaged,       // a value the controller could not be sent as it stands: nothing read, nothing changed
    Write_Failed,  // the old file stands whole (Car_File_Error says why)
};
// Message text of the last result other than Done.
extern QString Car_File_Error;

// ---- The key table -------------------------------------------------------------------------------
// Keys a new file holds, in writer order, for the switches of the conditional rows and the number
// of trouble-code words (at most 25); the RPM table and the error summary not included. The builds
// before 5.20 write only the keys they had: 5.12 none of "PS_Press_Type", "PS_PressOffset" (from
// 5.14 of 2019.05.29), "PG_TempVapBreak_ON" (from 5.17), "TS_Type" and the "GLS_" keys (5.20).
QStringList Car_File_Key_Order(bool auto_corr_map, bool fac_diagram_on, bool pi_extra_on, int obd_errors);
// The fields a car file of the build in force does not carry, taken into Config_Object: the keys a
// build before 5.20 does not write (the sensor types) from `from`, except those named in `from_lacks`
// (fields the controller `from` was read from did not read); those, and the fields without a key
// (the second start impulse, the raw parameters), from `otherwise`. The car number and the lambda
// scale (which follows the lambda type read) stay as they are.
// The keys of the fields that the car file of the build in force does not carry (those of later builds).
QStringList CFG_Keys_Not_Of_Build();
void CFG_Fields_Not_Of_Build_Copy(const Config_Class &from, const QStringList &from_lacks, const Config_Class &otherwise);

// ---- Writing -------------------------------------------------------------------------------------
// What writing a car file asks for. Only the saving routines of config/car_files_ui.cpp
// (Car_File_Saves) make one, so that every save goes their way (CFG_Save); the tests of the file
// format make theirs through tests/support/car_file_write_key.h. It is neither copied nor moved:
// nobody keeps one for later.
class Car_File_Write_Key
{
public:
    // The parameter store's key for the one write of a car file this key allows.
    PRM_Car_File_Key Store_Key() const { return PRM_Car_File_Key{}; }

private:
    Car_File_Write_Key() = default;
    Car_File_Write_Key(const Car_File_Write_Key &) = delete;
    Car_File_Write_Key &operator=(const Car_File_Write_Key &) = delete;
    friend class Car_File_Saves;
#ifdef ORVIX_TEST_DOORS
    // The tests' door (tests/support): only the test targets define ORVIX_TEST_DOORS, so no unit of
    // the program's build is let in by naming it.
    friend struct Car_File_Write_Key_For_Tests;
#endif
};
// While connected: the summary lines of earlier saves go (read back as key "TOTAL", value "error
// ..."), the current one is appended in the Windows form ("Total error <n>"). Offline nothing
// changes: those lines stay as any unknown key.
void CFG_Error_Summary_Write(const Car_File_Summary &summary);
// What a write does with the keys of the factor texts that the other Auto_Corr_MAP writes: a save
// keeps them as it keeps every key it does not write; a write that switched Auto_Corr_MAP itself
// (the restore after a firmware load, with the new firmware's defaults) leaves only its own.
enum class Car_File_Factor_Keys { Others_Kept, Own_Only };
// One complete write of one file: load it (or start empty), the table's keys from Config_Object and
// `data` in table order, the summary, save
// atomically. A file that is not a parameter file is never written over. A name that stands for no
// regular file (a named pipe, a device, a folder) is left as it is: Write_Failed, and Car_File_Error
// says the file could not be written.
Car_File_Result CFG_File_Write_All(const Car_File_Write_Key &key, const QString &path, const Car_File_Data &data,
                                   const Car_File_Summary &summary,
                                   Car_File_Factor_Keys factor_keys = Car_File_Factor_Keys::Others_Kept);
// A text value as it goes into the file: characters outside one byte through the language's code
// page, a lone line feed as carriage return and line feed, "{" left out (the store ends values there).
QString Car_File_Text(const QString &value);

// ---- Reading -------------------------------------------------------------------------------------
// The table's keys of the held store into Config_Object and `data` (read rules: an absent key, a
// boolean other than "True" or "False" and a text none of its list's leave the field as it was; a
// number that does not parse refuses the file at CFG_File_Read_All). The car and owner keys are left
// to CFG_Car_Owner_Keys_Read.
void CFG_File_Read(Car_File_Data &data, const Car_File_Read_Options &options);
// Firmware name, version, date and work counters (only when no controller is connected).
void CFG_Program_Read();
void CFG_Car_Owner_Clear();
void CFG_Car_Owner_Keys_Read();
// Loads the file and reads it whole (CFG_File_Read, the per-cylinder injection factors for the
// cylinder count read, CFG_Car_Owner_Clear, CFG_Car_Owner_Keys_Read), then frees the store. On
// Missing, Empty, Binary and Damaged nothing changes. The file is first read whole into a copy of
// the configuration, and each number the reader would take goes through the encoder that sends it,
// with the fields it depends on as the file gives them and the controller's identification (offline:
// the firmware the file names), and back through its decoder (Wire_File_Check, link/wire_check.h;
// the calibration's keys through Car_File_Key_Not_Carried). A file is damaged at the first number
// the reader would take that does not parse (the field would keep the value held before: the work
// counters and the car ID, set before they are read, keep their rules), at the first key whose bytes
// do not read back as its value, to within one step of the field's grid (wrapped into other bits or
// clamped into another value; between two readings of an evenly spaced form such as a halved one),
// or at a correction curve's point that breaks the rule
// every curve keeps (FAC_Curve_Fault); Car_File_Error names the key and its value.
Car_File_Result CFG_File_Read_All(const QString &path, Car_File_Data &data, const Car_File_Read_Options &options);
