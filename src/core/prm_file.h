#pragma once
// The parameter-file store: the program's own key/value text format, used for the settings file,
// car files, interactive-view designs, print layouts and the password list.
//
// One store holds one file at a time in two parallel lists. A caller loads (or starts an empty
// store), reads or sets keys, then saves or frees before any other file is used. Main thread only.
//
// Every text the store keeps is a byte string: a QString in which each character is one byte of the
// file (Latin-1 mapping), so files written by other builds round-trip byte for byte.
//
// Line format written by PRM_Save:  key padded with blanks to 29 characters, value, " {}", CR LF.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// ---- Globals of the store -------------------------------------------------------------------
extern QStringList PRM_Keys;     // keys in file order (loaded keys upper-cased)
extern QStringList PRM_Values;   // values parallel to PRM_Keys
extern bool PRM_Held;            // true while a file is held (the lists are "present")
extern QString PRM_Error;        // text of the last failure of PRM_Set_Text / PRM_Save / PRM_Write_Key

// Longest key the writer accepts: the key column is 29 characters and at least one blank must
// separate key and value.
constexpr int PRM_Key_Max_Length = 28;

// Largest file the store reads: no parameter file comes near it.
constexpr qint64 PRM_File_Max_Bytes = 1024 * 1024;

// ---- Loading ---------------------------------------------------------------------------------
// False when the file does not exist, is not a regular file, is larger than PRM_File_Max_Bytes or
// cannot be read (store untouched); else the held lists are replaced by the file's entries and the
// result is true. An empty file gives an empty store.
// A loaded line that the writer could not form so that it reads back the same (an empty key, a
// key longer than PRM_Key_Max_Length, a key without a value, ...) is written back by PRM_Save as
// it stood, as long as its entry keeps its key and value.
bool PRM_Load(const QString &path);
// As PRM_Load, but each value is the first n characters of the trimmed value part, trimmed again
// ("{" has no meaning).
bool PRM_Load_Cut(const QString &path, int n);
// PRM_Load; when that fails, an empty store is started. Returns the result of PRM_Load.
bool PRM_Load_Or_New(const QString &path);

// ---- Lookups (case-blind keys, first occurrence wins) -----------------------------------------
// Empty when the key is absent, or its value is not of the type.
std::optional<QString> PRM_Get_Text(const QString &key);
std::optional<qint32> PRM_Get_Integer(const QString &key);   // the whole value an integer ("$1F", "0x1F" hex)
std::optional<bool> PRM_Get_Boolean(const QString &key);     // TRUE/FALSE in any letter case
std::optional<int> PRM_Has_Value(const QString &text);       // index of the first value equal to text (case-blind)

// ---- Reading a few keys without the store -----------------------------------------------------
// The values of keys in the bytes of a parameter file, by the store's own rules (lines, key case,
// value trimming and "{" comments as PRM_Load reads them; the first occurrence wins): entry i is
// the value of keys[i], empty when the file lacks it. Only the wanted keys' values are formed, and
// no global is touched, so a long list of files is read quickly and from any thread.
std::vector<std::optional<QString>> PRM_Values_In(const QByteArray &bytes, const QStringList &keys);

// ---- Changes ---------------------------------------------------------------------------------
// Replaces the first entry of the key in place (the key stored exactly as passed) or appends it.
// Refused (false, PRM_Error set, store unchanged) for a key that would not read back: empty, longer
// than PRM_Key_Max_Length, or holding a blank, "=" or a control character. Without a held file an
// empty store is started first.
bool PRM_Set_Text(const QString &key, const QString &value);
bool PRM_Delete(const QString &key);        // false when absent

// ---- Writing ---------------------------------------------------------------------------------
// Writes every entry in list order and atomically replaces the file (temporary file + rename),
// then frees the store (also on failure). Line breaks inside a value are written as characters
// 29 (CR) and 26 (LF) so the line structure survives. Loaded lines the writer cannot form are
// written as they stood. False, with PRM_Error set and the old file left whole, when a key other
// than such a loaded one is longer than PRM_Key_Max_Length or the file cannot be written.
bool PRM_Save(const QString &path);
// A car file (a name ending ".cfg") is written only by the car file's writer (config/car_file.h),
// which alone makes this key: PRM_Save and PRM_Write_Key refuse one without it (false, PRM_Error
// says why, the file left as it is).
class PRM_Car_File_Key
{
    PRM_Car_File_Key() = default;
    PRM_Car_File_Key(const PRM_Car_File_Key &) = delete;
    PRM_Car_File_Key &operator=(const PRM_Car_File_Key &) = delete;
    friend class Car_File_Write_Key;
#ifdef ORVIX_TEST_DOORS
    // The tests' door (tests/support): only the test targets define ORVIX_TEST_DOORS, so no unit of
    // the program's build is let in by naming it.
    friend struct PRM_Car_File_Key_For_Tests;
#endif
};
bool PRM_Save(const PRM_Car_File_Key &key, const QString &path);
// Whether `path` names a car file.
bool PRM_Is_Car_File(const QString &path);
void PRM_Free();

// Marks a file the program could not make sense of as one to leave as it is for the rest of the
// run (keep true), or lifts the mark: PRM_Save and PRM_Write_Key refuse a marked file.
void PRM_Keep_File(const QString &path, bool keep);
bool PRM_File_Kept(const QString &path);

// Marks a file that holds what only its owner may read (the settings with the internet services'
// password): PRM_Save writes it for its owner alone (0600), every time, from the moment it exists.
void PRM_Owner_Only_File(const QString &path);

// Complete cycles; must not be called while another file is held.
bool PRM_Write_Key(const QString &path, const QString &key, const QString &value);
std::optional<QString> PRM_Read_Key_Of_File(const QString &path, const QString &key);

// A store of its own for one short cycle (load, change, save) while another caller may hold a file
// in the store: whatever is held is set aside when the object is made and put back, untouched, when
// it ends. Main thread only; one at a time.
class PRM_Own_Store
{
public:
    PRM_Own_Store();
    ~PRM_Own_Store();
    PRM_Own_Store(const PRM_Own_Store &) = delete;
    PRM_Own_Store &operator=(const PRM_Own_Store &) = delete;

private:
    struct Held;
    Held *held_;
};

// ---- Path and text routines that travel with the store ----------------------------------------
// File name without folder ("/" or "\") and without everything from its first "."; a name without
// "." gives an empty text.
QString File_Base_Name(const QString &path);
// The texts before and after the last separator ("/" or "\"); empty for an empty path or one
// without a separator.
struct Folder_And_Name
{
    QString Folder;
    QString Name;
};
std::optional<Folder_And_Name> Path_Split(const QString &path);
// Shorter than width - 1: padded with blanks to width - 1; exactly width - 1: unchanged;
// width or longer: its first width characters.
QString Text_Pad_Cut(int width, const QString &text);
QString PRM_Key_Column(const QString &key);   // Text_Pad_Cut(30, key)
// Line feeds (character 10) inserted so that lines are about hint_length characters long;
// hint_length below 1 counts as 30.
QString Text_Wrap_Hint(const QString &text, int hint_length);
