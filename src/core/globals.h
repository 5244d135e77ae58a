#pragma once

// Program-wide names, folders and run state, set at start-up and read by every subsystem.
// Folders are ordinary paths with "/"; the program folder is the working directory at start,
// not the folder of the executable.

#include "core/variant_slot.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// ---- Command line ------------------------------------------------------------------------------
extern QString Command_Arg_1;   // first command-line argument
extern QString Master_Argument; // second argument when the first is "Master" (client address), else empty
extern bool Master_Mode;        // started with first argument "Master" (exact letter case)

// Reads the command line (arguments after the program name) into the three globals above.
void Command_Line_Read(const QStringList &arguments);

// ---- Names and folders -------------------------------------------------------------------------
extern QString Program_Dir;        // working directory at start, no trailing "/"
extern QString Program_Parent_Dir; // Program_Dir up to and including its last "/"
extern QString Program_Group_Name; // name of the folder that holds the program folder; empty in a root
extern QString Program_Name;       // executable name up to its first "." (the whole name without ".")
extern QString Stock_Program_Name; // "ORVIX 5"; another Program_Name marks a private-label build
extern QString Data_Dir;           // Documents/[Program_Group_Name/]Program_Name
extern QString Settings_File;      // Data_Dir/Program_Name.ini
extern QString Config_Dir;         // Data_Dir/Config (car files)
extern QString Oscilloscope_Dir;   // Data_Dir/Oscilloscope/ (with the trailing "/")
extern QString Print_Dir;          // Data_Dir/Print/
extern QString Help_Dir;           // Program_Dir/Help
extern QString Language_Dir;       // Program_Dir/Language
extern QString Config_PNG_Dir;     // Program_Dir/Config_PNG/
extern QString Config_F1_Dir;      // Program_Dir/Config_F1/
extern QString Messenger_Dir;      // Program_Dir/Messanger/
extern QString Skins_Dir;          // Program_Dir/Skins
extern QString Dat_File_Name;      // Program_Name.dat
extern QString Manager_Dir;        // Program_Parent_Dir + Manager_Name + "/" (set by the settings)

// Where the OBD scanner's working file "Scan.tmp" lives (OBD_Scan_File): the stock form in the
// recordings folder of the moment (Oscilloscope_Dir); builds 5.12 and 5.14 in the data folder's
// "Oscilloscope" folder, made when missing.
class OBD_Scan_File_Naming
{
public:
    virtual ~OBD_Scan_File_Naming() = default;
    virtual QString OBD_Scan_File() = 0;
};
extern Variant_Slot<OBD_Scan_File_Naming> OBD_Scan_File_Namer;

// The folder the car files are saved into and read from (the open and save dialogs, the car list,
// the clients database, the register and numbering, the firmware loader's restore): the stock form
// is Config_Dir; builds 5.12 and 5.14 keep the folder in the settings ("CFG_File_Path").
class Car_File_Folder_Naming
{
public:
    virtual ~Car_File_Folder_Naming() = default;
    virtual QString Car_File_Dir() = 0;
};
extern Variant_Slot<Car_File_Folder_Naming> Car_File_Folder_Namer;
// The folder of the car files now, no trailing "/".
QString Car_File_Dir();

// Program_Name of an executable path: the file name up to its first "."; a name without "." is
// kept whole (so the stock executable "ORVIX 5" gives "ORVIX 5").
QString Program_Name_Of(const QString &executable_path);
// The path the program was started by (the first command-line word, so a renamed copy or a link
// under another name is a private-label build); the executable's own path when there is none.
QString Program_Started_As();

// The folder names derived from the program folder, the program name and the documents folder,
// without touching the disk.
struct Folder_Names
{
    QString Program_Dir, Program_Parent_Dir, Program_Group_Name, Program_Name;
    QString Group_Dir; // Documents/Program_Group_Name, empty when the group name is empty
    QString Data_Dir, Settings_File, Config_Dir, Oscilloscope_Dir, Print_Dir;
    QString Help_Dir, Language_Dir, Config_PNG_Dir, Config_F1_Dir, Messenger_Dir, Skins_Dir;
    QString Dat_File_Name;
};
Folder_Names Folder_Names_Derive(const QString &working_dir, const QString &program_name,
                                 const QString &documents_dir);

// Sets the name and folder globals from the names and creates the data folders (the group folder,
// Data_Dir, Config_Dir, Oscilloscope_Dir, Print_Dir) and Messenger_Dir. Every global is set even
// when a folder cannot be created; the result is then false and `failed_folder` names the first
// data folder that could not be made (Messenger_Dir, in the program folder, is not reported).
bool Folders_Apply(const Folder_Names &names, QString *failed_folder = nullptr);
// The messenger's exchange folder, made for its owner alone (0700); a folder of this user that
// others could open is closed to them. A link standing at its name is left as it is, and so is the
// mode of the folder it names. False when it could not be made or closed, or a link stands there.
bool Messenger_Folder_Make(const QString &folder);

// ---- Run state ---------------------------------------------------------------------------------
extern bool Main_Shown;                   // the main window has been shown (cleared when shutdown begins)
extern bool Close_Pending;                // closing waits for the controller's next valid reply
extern std::int32_t Main_Design_Width;    // outer size of the main window at the last scaling
extern std::int32_t Main_Design_Height;
extern std::int32_t Close_Countdown;      // ticks left in the shutdown wait for the FTP connections
extern bool Inject_Detect_Closed;         // the injection-type detection window has closed

// The controller has been identified. The link keeps the flag; without a link (tests of the lower
// libraries) no controller is connected.
extern bool Link_Connected;
bool Link_Is_Connected();
