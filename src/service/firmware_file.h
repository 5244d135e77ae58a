#pragma once
// Firmware files (".hex" in the program folder's HEX folder), the controller-family table, the
// model tables and the checks the firmware list and the update check make. No widgets here.
//
// A firmware file, read from its first byte:
//   family byte   bit 7 set, bits 0-6 the family letter (a letter of no family: no firmware file)
//   records       to the end of the file: a header byte h, then the body
// Header byte h: 240..255 kind 128, n = h AND 15; below 240 with bit 7 set kind 192, clear kind 64,
// n = base + 2 with base = h AND 127, or the family's long length when h AND 96 = 96 (the scrambled
// length for kind 192, the plain one for kind 64).
// Body: kinds 64 and 128 n data bytes and their 8-bit sum; kind 192 a key byte and n scrambled
// bytes whose unscrambled sum equals the key. A record therefore takes n + 2 bytes with its header.
// The information record is a kind-64 record whose data begin 0, the family's marker: name (15),
// one byte, date (10, "yyyy.mm.dd"), two bytes, version (4, "x.yz"); 5.80 gives the code 580.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// ---- Controller models ---------------------------------------------------------------------------
constexpr int Firmware_Model_Count = 12;
// Display names, firmware names and short codes by model index 1..12 (index 0 of the firmware
// names is the stock program's name; 1 and 2 are blanks: no model).
extern const std::array<const char *, Firmware_Model_Count + 1> Model_Name_Table;
extern const std::array<const char *, Firmware_Model_Count + 1> Firmware_Name_Table;
extern const std::array<const char *, Firmware_Model_Count + 1> Model_Short_Table;
// The model index (1..12) whose firmware name equals `name` without blanks, case ignored; 0 none.
int Firmware_Model_Index(const QString &name);

// ---- Controller families -------------------------------------------------------------------------
struct Loader_Family_Entry
{
    std::uint8_t Letter = 0;          // identifier letter (7 bits); its low four bits are the key nibble
    bool Cylinder_Variants = false;   // the family's firmware exists in variants by cylinder count
    std::uint8_t Long_Scrambled = 0;  // base of a kind-192 record whose header has the long mark
    std::uint8_t Long_Plain = 0;      // base of a kind-64 record whose header has the long mark
    std::uint8_t Info_Marker = 0;     // second data byte of the family's information record
};
constexpr int Loader_Family_Count = 7;
// Entries 1..7 (entry 0 unused); filled by Loader_Family_Table at start-up.
extern std::array<Loader_Family_Entry, Loader_Family_Count + 1> Loader_Family;
// Builds the table (idempotent).
void Loader_Family_Table();
// The entry (1..7) whose letter is the low seven bits of `byte` when its bit 7 is set; 0 otherwise.
int Firmware_Family_Find(std::uint8_t byte);
// The entry whose letter is `letter` (7 bits); 0 none.
int Firmware_Family_Of_Letter(std::uint8_t letter);

// ---- Record scrambling ---------------------------------------------------------------------------
// The two routines a kind-192 record goes through, in place on its n bytes: the file's scrambling
// undone with the record's key plus the family's key nibble, and the older bootloaders' scrambling
// (below boot version 10) made with the record's key alone.
class Firmware_Scrambling
{
public:
    virtual ~Firmware_Scrambling() = default;
    virtual void Unscramble(std::uint8_t key, std::uint8_t *bytes, int n) const = 0;
    virtual void Scramble_For_Old_Boot(std::uint8_t key, std::uint8_t *bytes, int n) const = 0;
};
const Firmware_Scrambling &Firmware_Scrambler();
// The inverses, for whoever makes files or plays the bootloader (test fixtures, the simulator).
void Firmware_Scramble(std::uint8_t key, std::uint8_t *bytes, int n);
void Firmware_Unscramble_Old_Boot(std::uint8_t key, std::uint8_t *bytes, int n);

// ---- Records ---------------------------------------------------------------------------------------
struct Firmware_Record_Head
{
    int Kind = 0; // 64, 128 or 192
    int N = 0;    // data bytes
};
// Kind and data length of header byte h in family `family` (1..7).
Firmware_Record_Head Firmware_Record_Kind(std::uint8_t h, int family);

// ---- Information ---------------------------------------------------------------------------------
struct Firmware_Info
{
    QString Name;    // firmware name as stored (blanks included)
    QString Date;
    QString Version; // "x.yz"
    int Code = 0;    // 580 for 5.80; 0 when a digit is missing
};
// 100 x first digit + 10 x third + fourth of a version text; 0 when one is no digit or missing.
int Firmware_Version_Code(const QString &version);
// Reads the data bytes `data` of a kind-64 record: an information record (data[0] = 0, data[1] =
// `marker`) fills `info` and sets `found`. Returns start_sum plus the 8-bit sum of the data.
std::uint8_t Firmware_Info_Read(const std::uint8_t *data, int n, std::uint8_t marker, std::uint8_t start_sum,
                                Firmware_Info &info, bool &found);

// Result of reading a whole file.
struct Firmware_File_Result
{
    bool Ok = false;            // verification: the family is known and every record's check holds
    int Family = 0;             // 1..7, 0 when the family byte is unknown
    bool Info_Found = false;    // an information record was read
    Firmware_Info Info;         // empty when none was read
    QString Error;              // why it failed (for the log and the tests)
};
// Files above this size are no firmware files.
constexpr qint64 Firmware_File_Max_Size = 4 * 1024 * 1024;
// Verification of the bytes of a file: every record checked, none may run past the end.
Firmware_File_Result Firmware_Bytes_Verify(const QByteArray &bytes);
// The information walk: records passed unchecked (a record past the end ends the walk).
Firmware_File_Result Firmware_Bytes_Read_Info(const QByteArray &bytes);
// The same on a file (one that cannot be read fails).
Firmware_File_Result Loader_File_Verify(const QString &path);
Firmware_File_Result Firmware_File_Read_Info(const QString &path);

// The information of the last file whose information record was read (kept across files that
// have none, as the list and the update check see them).
extern Firmware_Info Firmware_Info_Last;

// ---- Versions and families of firmware numbers ---------------------------------------------------
// 160, 161, 360, 361, 560, 660, 860; with the short code "KC" only 360 and 361.
bool FW_Update_Check_Version(int number, const QString &short_code);
// 178, 378, 578, 678, 878.
bool FW_Is_Level_78(int number);
// The family range of a firmware number (160-199, 360-399, 560-599, 660-699, 860-899); nothing for
// any other number.
std::optional<std::pair<int, int>> Firmware_Family_Range(int number);
// Whether the cylinder filter (4, 5, 6 or 8) accepts a model code.
bool Firmware_Cylinder_Match(int cylinder_filter, int code);
// The cylinder count a device filter ends in ("4", "5", "6", "8"); 0 for any other ending.
int Firmware_Cylinder_From_Device(const QString &device_filter);
// A bootloader version byte as text: 12 gives "0.12", 100 "1.00", 0 "0.00".
QString Loader_Boot_Version_Text(int version, QChar decimal_point = QLatin1Char('.'));

// ---- Update check --------------------------------------------------------------------------------
struct Firmware_Candidate
{
    Firmware_File_Result File; // its information walk
};
// The best model code to offer a controller of firmware number `number` (model index
// `model_index`, short code `short_code`) among `files`, within [low, high]: the highest code above
// `number` whose firmware name without blanks begins, case ignored, with the model's firmware name.
// 0 when the gate is shut (`loader_allowed` false or a number that is not checked) or none is newer.
int Firmware_Update_Best(int number, int model_index, const QString &short_code, bool loader_allowed, int low, int high,
                         const QList<Firmware_File_Result> &files);

// ---- The list ----------------------------------------------------------------------------------
// Right- or left-aligned in `width` columns (an empty text stays empty); longer texts stay whole.
QString Text_Pad_Align(const QString &text, int width, bool right);
// One entry of the list: the file name right-aligned in 25, the model name in 16, date 10 and
// version 4 left-aligned, with their labels.
QString Firmware_List_Entry(const QString &file_name, const QString &label_name, const QString &model_name,
                            const QString &label_date, const QString &date, const QString &label_version,
                            const QString &version);

// What the list's filter needs to decide on one verified file.
struct Firmware_Filter_Input
{
    std::uint8_t Boot_Letter = 0;   // the bootloader's family letter
    bool Filter_On = false;
    int Family_Low = 0, Family_High = 0;
    QString Connected_Model_Quoted; // FW_Model_Quoted of the connected controller
    QString Device_Filter;          // empty for all
    int Cylinder_Filter = 4;
};
struct Firmware_Filter_Result
{
    bool Loader_Allowed = false;     // the bootloader's letter is a family's
    bool Accepted = false;
    int Cylinder_Shown = 0;          // what the cylinder box shows (0: unchanged)
    bool Cylinder_Box_Enabled = false;
};
// `file` is a verified file's result; `model_name` its model display name.
Firmware_Filter_Result Firmware_File_Match(const Firmware_File_Result &file, const QString &model_name,
                                           const Firmware_Filter_Input &in);
