#pragma once

// The car-file commands of the configuration editor: save and load through their dialogs, the
// write and apply sequences around the file format of car_file.h, the car ID of a new car and the
// printed manual. The dialogs' answers are handled by routines of their own so that every path
// runs without a dialog in the tests.

#include "config/car_file.h"
#include "config/car_files_state.h"
#include "core/variant_slot.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// (What the car file carries beside the configuration: Car_Files, config/car_files_state.h.)

QDateTime Car_Files_Now();

// ---- Saving ---------------------------------------------------------------------------------------
// Every car file is written here: the writer of car_file.h asks for a key that only these routines
// make. CFG_Save is the one way to save the car file: registers the car number with the controller,
// writes the file, the register line (connected only), its history copy and, once, the copy in the
// second folder. Failures give a message; the old file stays whole. With CFG_Save_Also::Temp_Copy
// (the save before a firmware load) "Temp.cfg" follows, written anew with the same content, and
// its history copy.
// While the controller's configuration is read (Scripts_State.Config_Read_Running: the connect
// script from the controller's first answer on, and the read-again scripts) the save waits for the
// read's end: until the identification is decoded the program holds no controller's values, and the
// curves read before the parameter block with the controller's sensor types are decoded for good
// only by it. With no controller answering (no connect script has had its first reply) a save is
// made at once when CFG_Save_Allowed, else told. A save that waits runs as action 10, which the poll's idle word takes after the
// script; at any other time it runs at once, and makes a save that still waits with it (what was to
// follow that one runs first). `then` is what the caller does after the save (reads
// what it wrote, writes more beside it): it runs right after the save, whichever way that ran,
// never before.
// A save that waits is not dropped: when the link ends (or the program closes) first, it is made
// then with what the program holds when the read had ended (CFG_Save_Waiting_End), else the user
// is told that it was not made, a file name given for it whose file was never written gives way to
// the name before, and its `then` runs after that, finding nothing written. A save the full queue
// cannot take is told so at once, in the same way.
// The one rule of what a save is made of: a configuration read whole from the controller last
// identified (with the user's edits), a car file the user opened, or, while no controller has been
// identified since the start or the last open, what the screen shows. Anything else (a controller
// whose read was cut short by the link's end) is told and not made, whichever route asked: S, the
// print page, the gas-level window, the loader, the close.
bool CFG_Save_Allowed();
enum class CFG_Save_Also { Nothing, Temp_Copy };
void CFG_Save(std::function<void()> then = {}, CFG_Save_Also also = CFG_Save_Also::Nothing);
// Action 10: the save that waited (told instead when not CFG_Save_Allowed), then what the callers
// asked to follow it; nothing when no save waits.
void CFG_Save_Waited();
// The link ended, or the program closes, with a save waiting: made now when `whole` (no read of the
// configuration was cut short) and CFG_Save_Allowed, else told as not made. Nothing when no save
// waits.
void CFG_Save_Waiting_End(bool whole);
// What a build's saver is handed by CFG_Save: the save under way. Nobody else makes one, so the
// savers run only from CFG_Save.
class CFG_Save_Step
{
public:
    // The common part of every build's save: registers the car number, gives a new car its number,
    // writes the file folder + "/" + CFG_File_Name, then its register line (connected only) and its
    // history copy under folder + "/History". False when nothing was written (a message told why,
    // where one is due; no register line then).
    bool In(const QString &folder, const QDateTime &now) const;
    // The file just saved, once more into another folder (no register line, no history copy).
    bool Copy_To(const QString &folder) const;

private:
    CFG_Save_Step() = default;
    CFG_Save_Step(const CFG_Save_Step &) = delete;
    CFG_Save_Step &operator=(const CFG_Save_Step &) = delete;
    friend class Car_File_Saves;
};
// How the car file is saved: the stock form into Config_Dir (and once into a chosen second
// folder); builds 5.12 to 5.14 into the folder the settings name.
class CFG_Saving
{
public:
    virtual ~CFG_Saving() = default;
    virtual void CFG_Save(const CFG_Save_Step &step) = 0;
};
extern Variant_Slot<CFG_Saving> CFG_Saver;
// Whether the last save wrote its car file: what says "saved" says it only then.
bool CFG_Last_Save_Written();
// Whether the last save with CFG_Save_Also::Temp_Copy wrote "Temp.cfg".
bool CFG_Temp_Copy_Written();
// The restore after a firmware load writes back the car file it read: `data` into
// Car_File_Dir() + "/" + name at once, its factor texts only under the keys of the configuration's
// Auto_Corr_MAP (the new firmware's defaults may have switched it); no car-number registration,
// register line or history copy. It runs as action 49 at the poll's idle word, never inside a read.
// False when the file was not written (told in red).
bool CFG_Save_Restored(const QString &name, const Car_File_Data &data);
// The save dialog's answer: accepted with the path chosen, or cancelled. The file is saved under
// the current name in either case (connected or reading: as action 10 at the poll's idle word,
// whether or not a read runs, with the whole configuration sent after it when Send_Immediately is
// on and the controller is connected).
// With `asked` (CFG_Save_Asked when the dialog opened) a save asked for before the screen began to
// hold another controller's or file's configuration is not made: the user is told, no name is
// taken, nothing is queued or sent.
void CFG_Save_Dialog_Answer(bool accepted, const QString &path, std::optional<unsigned> asked = std::nullopt);
// What the screen holds at the time a save is asked for, for CFG_Save_Dialog_Answer.
unsigned CFG_Save_Asked();

// ---- Loading --------------------------------------------------------------------------------------
// Reads the chosen file (Car_Registry.Chosen when a file was chosen, else Car_Registry.CFG_File_Path,
// else Car_File_Dir() + CFG_File_Name) into Config_Object and the window; only a file that was read
// becomes the current one (its name into the settings and the settings file, its path kept). A
// file that cannot be read changes nothing and sends nothing: the current file, its name, the
// settings file and the status line stay as they were.
void CFG_Apply();
// The steps of that reading, shared with the restore after a firmware load:
// - how a file is read now (a controller connected; the correction curves when their diagram exists);
Car_File_Read_Options CFG_Car_File_Read_Options();
// - the tables that travel in the file into their subsystems, the live texts shown;
void CFG_Car_File_Data_Apply(const Car_File_Data &data);
// - the firmware's feature switches applied without undoing the file's yellow-wire function (when
//   the firmware has it) or its correction-curve view;
void CFG_Features_Apply_Keeping_File();
// - the calibration curve of the file (false when the file cannot be loaded).
bool CFG_Curve_Read(const QString &path);
// What a car file saved now holds beside Config_Object: the tables as their subsystems hold them.
Car_File_Data CFG_Car_File_Data_Now();
// What a car file is read over: what the last file carried beside Config_Object, with the
// correction curves as the program holds them now (from the controller, the defaults or the last
// file), so that a curve the file does not hold stays as it is.
Car_File_Data CFG_Car_File_Data_For_Read();
// The open dialog's answer; a cancelled dialog does nothing. The file is chosen (CFG_Name_From_Path)
// and read: connected as action 9, else by CFG_Apply at once.
void CFG_Open_Dialog_Answer(bool accepted, const QString &path);
// The name the open dialog preselects: empty for "Default", else the current name ("Temp.cfg" for
// none) when that file exists in Car_File_Dir().
QString CFG_Open_Dialog_Preselect();

// Clears the car and owner fields and reads them from Car_File_Dir()/name; false when it was not read.
bool CFG_Car_Owner_Read(const QString &name);

// ---- Car ID -----------------------------------------------------------------------------------------
// The car ID a new car receives: with dynamic IDs r x the seconds of now (the seconds x the minutes
// when r is 0), low 16 bits; otherwise word_id; 0 in master mode.
std::int32_t CFG_Car_ID_Of(bool dynamic_id, std::int32_t word_id, bool master_mode, int r, const QTime &now);

// ---- Manual -----------------------------------------------------------------------------------------
// Two-letter code of a language name of the language table ("en" for a name not in it).
QString Manual_Language_Code(const QString &language);
// Print_Dir + "User manual " + code + ".pdf".
QString Manual_Path(const QString &language);
// Opens the manual of the current language; a missing file gives "Error_File_not_found".
void CFG_Manual_Open();
