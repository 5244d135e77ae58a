#pragma once

// Car-file numbering, the car register Config.log and the dated history copies of car files.
// Widget-free: the folder, the moment and the texts come from the caller, so every routine runs
// headless. Texts written into Config.log are byte strings (one character per byte).

#include <QDateTime>
#include <QLocale>
#include <QString>

constexpr int CFG_Number_Last = 999999;

// n as six digits with leading zeros; empty outside 0..CFG_Number_Last.
QString CFG_Number_Text(int n);

// A car-file name that stays inside its folder: not empty, no "/" or "\", no "..", no control
// character.
bool CFG_Car_File_Name_Plain(const QString &name);

enum class CFG_Registry_Result
{
    Done,
    Numbers_Exhausted, // QV999999 is taken or was the last one registered
    Log_Not_Text,      // Config.log holds NUL bytes; left as it is
    Log_Unreadable,    // Config.log cannot be read (or is larger than a register can be); left as it is
    Log_Write_Failed,  // Config_New.log could not be written or put in place; Config.log left as it is
    No_Car_Number,     // nothing to register
};
// Language key of the message for a result; empty for Done.
QString CFG_Registry_Message_Key(CFG_Registry_Result result);

// ---- Numbering ----------------------------------------------------------------------------------
struct CFG_Next_Car
{
    QString File_Name;          // "QV000042.cfg"; empty when no number is left
    CFG_Registry_Result Result; // Done, Numbers_Exhausted; a log that could not be used is reported
                                // (Log_Not_Text, Log_Unreadable) while File_Name still holds a free name
};
// The next free car-file name in config_dir: one past the number of the last "QV" line of
// Config.log (0 without one, or when its six characters are not six digits), then past the
// files that exist.
CFG_Next_Car CFG_Next_Car_File_In(const QString &config_dir);

// ---- Dates ---------------------------------------------------------------------------------------
// The short date and time of a locale as the car files and the register carry them: the locale's
// short format without any blank (a register line is split at its blanks; "7. 3. 2020" becomes
// "7.3.2020", "2:05 PM" becomes "2:05PM").
QString CFG_Short_Date(const QDate &date, const QLocale &locale);
QString CFG_Short_Time(const QTime &time, const QLocale &locale);

// ---- Register -------------------------------------------------------------------------------------
struct CFG_Log_Fields
{
    QString Car_Number, Date_Mounting, Date_Save, Time, Executable;
    QString Program_Name, Program_Version, Program_Date; // the controller's texts
    QString Owner, Phone;                                // from the password window; may be empty
};
// One Config.log line (no line end): eleven fields at most, separated by one blank; control
// characters are dropped from every field and blanks from the dates and the time; the owner only
// when given, the phone only after it.
QString CFG_Log_Line_Of(const CFG_Log_Fields &fields);
// The register line's key: its first field (text before the first blank), trimmed.
QString CFG_Log_Key_Of(const QString &line);
// Replaces every line of config_dir/Config.log whose key equals car_number (letter case ignored)
// by line, or adds line at the end; other lines stay byte for byte. The register is written anew
// as Config_New.log and renamed over Config.log in one step.
CFG_Registry_Result CFG_Log_Update_In(const QString &config_dir, const QString &car_number, const QString &line);

// ---- History ------------------------------------------------------------------------------------
// folder/History/<car>/<yyyy.mm>/<dd>_<hh.mm>.cfg for the car file name saved at now (hours
// 00..23); <car> is the name without extension, blanks trimmed. Empty for a name that is not plain.
QString CFG_History_Path(const QString &folder, const QString &name, const QDateTime &now);
// Copies folder/name to its history path, replacing a copy of the same minute. False when nothing
// was copied; the save that asks for it goes on regardless.
bool CFG_History_Copy(const QString &folder, const QString &name, const QDateTime &now);

// ---- A chosen car file ----------------------------------------------------------------------------
struct CFG_Chosen_File
{
    QString File_Name; // the car's main file: for a copy below "History/<car>/..." it is <car>.cfg
    QString File_Path; // the file chosen, read as it is
};
// Empty texts when name is not a plain file name.
CFG_Chosen_File CFG_Chosen_File_Of(const QString &folder, const QString &name);

// ---- The editor's routines on the program's state --------------------------------------------------
struct Car_Registry_Class
{
    QString CFG_File_Path; // the car file last read (a copy under History is read as it is)
    // The file chosen to read next (open dialog, car list): it becomes the current car file, its
    // name Settings.CFG_File_Name and its path CFG_File_Path, only once CFG_Apply has read it.
    CFG_Chosen_File Chosen;
};
extern Car_Registry_Class Car_Registry;

// The next free name in the car-file folder, Car_File_Dir() ("QV000042.cfg", numbered after the
// register kept there); Config_Object's Date_Save and Date_Mounting become today (system short
// date) for the new car. No number left: a message and an empty name.
QString CFG_Next_Car_File(const QDate &today);
// Gives the current car file a name first when the settings hold none; then true when Car_Number
// differs (letter case counts) from that name without extension. False while no name can be given,
// and for the car number's own file ("<Car_Number>.cfg", a number read with a dot too).
bool CFG_Number_Changed(const QDate &today);

// Config_Object's car and controller texts, the dates and the password window's owner and phone.
CFG_Log_Fields CFG_Log_Fields_Now(const QDateTime &now);
QString CFG_Log_Line(const QDateTime &now);
// While a controller is connected: the current car's line into the register of the car-file
// folder; a failure gives its message (kind 3).
void CFG_Log_Update(const QDateTime &now);
// Car_Registry.Chosen from a chosen file; a name that is not plain gives a message and changes
// nothing (false). The current car file stays until the chosen one is read.
bool CFG_Name_From_Path(const QString &folder, const QString &name);
