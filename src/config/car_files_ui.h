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

// (What the car file carries beside the configuration: Car_Files, config/car_files_state.h.)

QDateTime Car_Files_Now();

// ---- Saving ---------------------------------------------------------------------------------------
// The one way to save the car file: registers the car number with the controller, writes the
// file, the register line (connected only), its history copy and, once, the copy in the second
// folder. Failures give a message; the old file stays whole.
// While the connect script runs on a connected link the save waits for its end: the script reads
// the temperature curves before the parameter block with the controller's sensor types, and only
// that block decodes them for good. It then runs as action 10, which the poll's idle word takes
// after the script; at any other time it runs at once. `then` is what the caller does after the
// save (reads what it wrote, writes more beside it): it runs right after the save, whichever way
// that ran, never before. A save the queue could not take, or that a lost link emptied from it,
// drops its `then` with it.
void CFG_Save(std::function<void()> then = {});
// Action 10: the save that waited, then what the callers asked to follow it.
void CFG_Save_Waited();
// How the car file is saved: the stock form into Config_Dir (and once into a chosen second
// folder); builds 5.12 to 5.14 into the folder the settings name.
class CFG_Saving
{
public:
    virtual ~CFG_Saving() = default;
    virtual void CFG_Save() = 0;
};
extern Variant_Slot<CFG_Saving> CFG_Saver;
// The common part of both: registers the car number, gives a new car its number, writes the file
// folder + "/" + CFG_File_Name, then its register line (connected only) and its history copy under
// folder + "/History". False when nothing was written (a message told why, where one is due; no
// register line then).
bool CFG_Save_In(const QString &folder, const QDateTime &now);
// Whether the last save (CFG_Save_In) wrote its car file: what says "saved" says it only then.
bool CFG_Last_Save_Written();
// One complete write of one file (CFG_File_Write_All); a failure is told in red, with what went
// wrong when that is known. False when the file was not written.
bool CFG_File_Write_Told(const QString &path, const Car_File_Data &data, const Car_File_Summary &summary,
                        Car_File_Factor_Keys factor_keys = Car_File_Factor_Keys::Others_Kept);
// The save dialog's answer: accepted with the path chosen, or cancelled. The file is saved under
// the current name in either case (connected: as action 10 at the poll's idle word, whether or not
// the connect script runs, with the whole configuration sent after it when Send_Immediately is on).
void CFG_Save_Dialog_Answer(bool accepted, const QString &path);

// ---- Loading --------------------------------------------------------------------------------------
// Reads the chosen file (Car_Registry.CFG_File_Path, else Car_File_Dir() + CFG_File_Name) into
// Config_Object and the window. A file that cannot be read changes nothing and sends nothing.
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
// The open dialog's answer; a cancelled dialog does nothing. Connected: action 9, else CFG_Apply.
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
