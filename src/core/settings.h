#pragma once

// The program's own settings: one plain object (`Settings`) read and written directly by every
// subsystem, loaded from the settings file at start-up and written back when the main window is
// destroyed. The file is a parameter file named after the program with the extension ".ini" in
// the data folder (`Settings_File`).
//
// Keys owned by other subsystems (colour scheme, sounds, floating indicators, range check,
// oscilloscope, OBD, auto-calibration, injector adjustment) are read and written by their own
// routines, reached through those subsystems' interfaces while this unit holds the settings file
// (read with PRM_Get_*, write with PRM_Set_Text).

#include "core/colour.h"
#include "core/general.h"
#include "core/variant_slot.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <variant>

// One step of an auto-calibration script (keys ACB_Pause_Step_n, ACB_Stabil_Step_n in seconds,
// ACB_Compar_Step_n).
struct ACB_Step_Record
{
    std::int32_t Pause = 0;  // ms
    std::int32_t Stabil = 0; // ms
    std::int32_t Compar = 0;
    bool operator==(const ACB_Step_Record &) const = default;
};

using Settings_Byte_Array = std::array<std::uint8_t, 9>;
using Settings_Text_Array = std::array<QString, 13>;

// Flags are bool (stored "True"/"False"), integers 32-bit signed, bytes unsigned 8-bit, texts are
// QStrings whose characters are single bytes (Latin-1 mapping of the stored bytes).
// Arrays that the file numbers from 1 keep that numbering: element 0 is unused.
// The hidden diagnostic words, compared in exact letter case with the settings key Secret_Key and
// with the first command-line argument: the service word switches on Service_Mode and
// Fault_Trace, the two trace words Fault_Trace alone; the second of them, as the first argument,
// also shows the link-fault window at start.
inline constexpr char Hidden_Word_Service[] = "QX7391";
inline constexpr char Hidden_Word_Trace[] = "DS8542_Ixg";
inline constexpr char Hidden_Word_Trace_Show[] = "JY1523_Coiq";

struct Settings_Class
{
    // Hidden diagnostic switches: set by the hidden word, never kept across runs.
    bool Service_Mode = false;
    bool Fault_Trace = false;

    bool Logo_ON = true;
    bool F1_Design = false;
    bool F1_Designer_On = false; // not stored
    QString F1_Design_ECU = QStringLiteral("QV flux KB");
    bool GEN_Tools_Show = true;
    std::int32_t GEN_Tools_Pos_X = 0;
    std::int32_t GEN_Tools_Pos_Y = 0;

    // OBD page (its own reader and writer handle the keys).
    std::int32_t OBD_Max_Types = 8;
    std::uint8_t OBD_Data_Percent = 16; // 5..80
    bool OBD_Complex_Loop = true;
    std::uint8_t OBD_Complex_Data = 3;
    bool OBD_Write_File = false;
    std::int32_t OBD_Font_Size = 10;

    bool Check_ID = true;
    bool Dynamic_ID = true;
    std::int32_t Word_ID = 0; // 1..65535

    // Injector adjustment script (its own reader and writer handle the keys).
    QString ADJ_SCR_Type;
    std::int32_t ADJ_Script_Index = -1;
    std::int32_t ADJ_Compar = 0;
    std::int32_t ADJ_Period = 0;
    std::int32_t ADJ_Time = 0;

    bool Receive_News = true;
    bool Receive_UpDate = true;
    bool FAC_Infl_Grid = true;
    bool Mode_Expert = false;
    bool ACB_Load = false;
    std::int32_t FTP_View_Dalay = 100; // ms between master-mode polls
    bool CMD_Automat = false;          // read, never written
    bool Internet_On = true;
    bool DIC_Display_On = false;
    std::int32_t DIC_Display_T = -1;
    std::int32_t DIC_Display_L = -1;
    std::int32_t DIC_Display_W = 205;
    std::int32_t DIC_Display_H = 75;
    bool BLE_Search_Ports = true;
    bool BLE_All_Ports = false;
    std::int32_t Reply_Number = 5; // tries without a valid reply before the link counts as lost, 2..50
    bool IND_Location = false;     // indicator column on the right
    bool GEN_Extended = false;
    bool All_Togetheer = true;
    bool Send_Immediately = false;
    std::int32_t Delay_Answer = 60;  // ms between a finished frame and its sending, 1..1000
    std::int32_t Delay_Offset = 100;
    bool AVR_Inject_On = true;
    std::int32_t AVR_Inject_Max = 20; // 1..100
    bool Colors_ON = true;
    bool Colors_OFF = true;

    // Display names of the twelve controller families, [1..12]; private-label keys, read only.
    Settings_Text_Array Program_Names = {QString(),
                                             QStringLiteral(" "),
                                             QStringLiteral(" "),
                                             QStringLiteral("QV - KA"),
                                             QStringLiteral("QVflux 4"),
                                             QStringLiteral("QVflux 6"),
                                             QStringLiteral("QVflux 8"),
                                             QStringLiteral("QV - KB"),
                                             QStringLiteral("QV - KC"),
                                             QStringLiteral("QVflux 4 OBD"),
                                             QStringLiteral("QVflux 6 OBD"),
                                             QStringLiteral("QVflux 8 OBD"),
                                             QStringLiteral("QV - KD")};

    // Private-label data (read only when the executable is renamed; the stock build fills the
    // maker's card itself).
    bool Program_Author = true;
    bool Tech_Box_Show = false;
    QString Tech_Box_Name;
    bool Firm_Box_Show = false;
    QString Firm_Box_Name;
    QString Firm_Address;
    QString Firm_Phone;
    QString Firm_eMail;
    QString Firm_Site;
    bool View_Interactive = false;
    std::int32_t Logo_Width = 0;
    std::int32_t Logo_Height = 0;
    std::int32_t Firm_Width = 0;
    std::int32_t Firm_Height = 0;
    bool NY_On = true;
    std::int32_t NY_Width = 0;
    std::int32_t NY_Height = 0;
    TColor UpDate_Cap_Color = clWhite;
    TColor UpDate_Msg_Color = clWhite;
    TColor UpDate_Pgs_Color = clRed;
    QString Manager_Name;
    QString Internet_Website;
    QString Internet_Forum;
    QString Internet_Blog;
    QString Internet_Shop;
    QString Internet_Download;
    QString Internet_Mail;

    QString Port_Name = QStringLiteral("COM1"); // a device path ("/dev/ttyUSB0") is tried first
    bool Search_Port = false;
    QString Extra_Save_Dir; // not stored
    QString CFG_File_Name;  // Program_Name + ".cfg"; written by the car-file code, not read here
    QString OSC_File_Name;  // Program_Name + ".osc"; read, not written
    // Builds 5.12 and 5.14 only: the car-file folder and the recordings' folder (keys of the same
    // name, kept right after "Search_Port"); the other builds neither read nor write them.
    QString CFG_File_Path;
    QString OSC_File_Path;

    std::int32_t Position_Top = 0;
    std::int32_t Position_Left = 0;
    std::int32_t Position_Width = 816;
    std::int32_t Position_Height = 598;
    bool Full_Screen = true;
    std::int32_t Page_Number = 0; // 0..5
    bool Show_Hint = true;
    bool UpDate = true;
    bool Show_New_Car = true;
    std::int32_t Hint_Length = 30; // values below 1 are read as 30

    QString Language = QStringLiteral("English");
    QString Font_Name = QStringLiteral("Tahoma"); // key Language + "_N"
    std::int32_t Font_Charset = 1;                // key Language + "_C"
    bool English_Menu = false;
    bool CheckPassword = false;
    QString PSW_Salt; // salt of the keys of the remembered controller passwords; made once at random
    bool Sound_ON = true;
    std::int32_t Font_Size = 0;
    Font_Styles Font_Style = 0; // fsBold | fsItalic | fsUnderline | fsStrikeOut
    TColor Font_Color = clBlack;

    std::int32_t RPM_Change_Time = 1000;
    bool CLB_Map_Points = true;
    bool CLB_Min_Petrol = true;
    bool CLB_Max_RPM = true;
    bool CLB_View_Grid = true;
    bool CLB_Diagram = false;

    // Oscilloscope (its own writer handles the keys; read here).
    bool OSC_Measure = false;
    std::int32_t OSC_Max_mls = 32;
    std::int32_t OSC_Max_RPM = 8000;
    std::int32_t OSC_Max_Deg = 1000;
    std::int32_t OSC_Max_Bar = 200;
    bool OSC_View_RPM = false;
    bool OSC_View_Gas = true;
    bool OSC_View_Petrol = true;
    bool OSC_View_DegVap = false;
    bool OSC_View_DegGas = false;
    bool OSC_View_PressDiff = true;
    bool OSC_View_PressColl = true;
    bool OSC_View_Liamb = true;
    bool OSC_View_Grid = true;
    std::int32_t OSC_Step_Grid = 4;
    std::int32_t OSC_Max_Volt = 500;
    Settings_Byte_Array OSC_Tag = {0, 1, 2, 3, 4, 5, 6, 7, 8}; // [1..8]

    // Auto-calibration.
    bool ACB_Active = false; // not stored
    QString ACB_SCR_Type = QStringLiteral("Fast calibration");
    std::int32_t ACB_Cylinders = 4; // not stored
    QString ACB_Script = QStringLiteral("1+2+3+4"); // key "ACB_Script_" + ACB_Cylinders
    bool ACB_Animate = true;
    bool ACB_Lambda = true;
    bool ACB_Default_CLB = true;
    std::array<ACB_Step_Record, 7> ACB_Steps{}; // [1..6]
    bool ACB_Vacuum_Ctrl = true;
    std::int32_t ACB_Vacuum_Diff = 10;
    std::int32_t ADJ_Pause = 0;
    std::int32_t ADJ_Stabil = 0;

    bool Skin_On = false;
    QString Skin_Data = QStringLiteral(" Air ");
    std::int32_t RPM_MinIR = 600;
    std::int32_t RPM_MaxIR = 1000;
    bool Dashboard_On = false;
    // The internet services' server and identity sources (read, never written; empty: services quiet).
    QString FTP_Server_Address;  // host, optional ":port" (else 21)
    QString FTP_Server_User;
    QString FTP_Server_Password; // never logged, shown or put into a URL
    QString FTP_Log_User;        // the usage log's account (same password)
    QString IP_Source_1;         // host of the maker's "/myip.php" page
    QString IP_Source_2;         // URL of a public address lookup page
    QString PRN_Config;
    QString GEN_Service;   // one-line form (characters 29 and 26 for line breaks)
    QString GEN_Guarantee; // one-line form
    QString GEN_Service_Logo;
    bool ICO_AutoFormat_On = false;
    bool ERR_Indic_GEN = true;

    // Show flags of the correction-factor legend, in legend order.
    bool CLB_Fac_Comments_Show = false;
    bool CLB_Fac_TempGas_Show = false;
    bool CLB_Fac_PressDiff_Show = false;
    bool CLB_Fac_Power_Show = false;
    bool CLB_Fac_Vacuum_Show = false;
    bool CLB_Fac_OBD_Power_Show = false;
    bool CLB_Fac_OBD_IdleRun_Show = false;
    bool CLB_Fac_TempVap_Show = false;

    bool operator==(const Settings_Class &) const = default;
};

extern Settings_Class Settings;

// ---- The table of the settings keys ------------------------------------------------------------
// One row per stored field of Settings_Class (the default of a field is its initial value above).
// The table drives the reader and the writer; the rows written by Settings_Write are in the order
// of their keys in the file.

enum class Settings_Key_Type
{
    Flag,             // bool
    Integer,          // std::int32_t
    Text,             // QString
    Color,            // TColor, stored as Color_To_Text writes it
    Font_Style,       // Font_Styles, stored as Font_Style_To_Text writes it
    Language_Text,    // QString under the key Language + Key
    Language_Integer, // std::int32_t under the key Language + Key
    Byte_Array,       // Settings_Byte_Array, elements 1..Count under the keys Key + n
    Text_Array,       // Settings_Text_Array, elements 1..Count under the keys Key + n
};

// When Settings_Read reads a row, in reading order.
enum class Settings_Read_Phase
{
    Private_Label,     // only under another program name
    Before_Language,   // before the Language submenu is built
    After_Language,    // after it
    Auto_Calibration,  // by Settings_Read_ACB
    After_Calibration, // after the calibration, sounds and colours have read theirs
};

// Where Settings_Write writes a row: before the sounds' and icons' keys, between them and the
// colours', after the colours'; the oscilloscope's and the auto-calibration's rows (before and
// after its script and step keys), which their own writers write through Settings_Write_Rows; or
// not at all (another part writes it, or nobody does).
enum class Settings_Write_Group
{
    Before_Sounds,
    Font,
    After_Colors,
    Oscilloscope,
    Auto_Calibration_Head,
    Auto_Calibration_Tail,
    Not_Here,
};

static_assert(std::is_same_v<TColor, Font_Styles>, "colours and font styles share one field kind");
using Settings_Field = std::variant<bool Settings_Class::*, std::int32_t Settings_Class::*, QString Settings_Class::*,
                                    TColor Settings_Class::*, Settings_Byte_Array Settings_Class::*,
                                    Settings_Text_Array Settings_Class::*>;

struct Settings_Key_Row
{
    const char *Key;
    Settings_Key_Type Type;
    Settings_Field Field;
    Settings_Read_Phase Read;
    Settings_Write_Group Write;
    int Count; // elements of an array row
    // Integer rows: the values the program can work with (those of its controls); a stored value
    // outside them reads as the field's default. No range when Max < Min.
    std::int32_t Min = 0;
    std::int32_t Max = -1;
};

std::span<const Settings_Key_Row> Settings_Table();
// The folder keys of builds 5.12 and 5.14 ("CFG_File_Path", "OSC_File_Path"): read and written
// right after "Search_Port" when the build in force is one of those.
bool Settings_Folder_Keys_Kept();
// The key of a row; n is the element of an array row.
QString Settings_Row_Key(const Settings_Key_Row &row, const Settings_Class &s, int n = 0);
bool Settings_Row_In_Range(const Settings_Key_Row &row, std::int32_t value);
// One row from or into the held settings file.
void Settings_Row_Read(const Settings_Key_Row &row, Settings_Class &s);
void Settings_Row_Write(const Settings_Key_Row &row, const Settings_Class &s);

// True when the held file holds at least one key of the settings table, another key this unit
// reads, or a key of the families the other parts keep there (colours, sounds, oscilloscope, ...):
// a file without any can be no settings file of this program.
bool Settings_Known_Key_Held();

// Result of the last load of the settings file by Settings_Read or Settings_File_Open.
extern bool Settings_Loaded;
// Columns of the auto-calibration table, set with the auto-calibration settings: 20 with
// ACB_Lambda, else 12.
extern std::int32_t ACB_Column_Count;

// The maker's own texts of the stock build (installer and support cards, Internet menu).
struct Maker_Card_Texts
{
    const char *Tech_Box_Name;
    const char *Firm_Box_Name;
    const char *Firm_Address;
    const char *Firm_Phone;
    const char *Firm_eMail;
    const char *Firm_Site;
    const char *Manager_Name;
    const char *Internet_Website;
    const char *Internet_Forum;
    const char *Internet_Blog;
    const char *Internet_Shop;
    const char *Internet_Download;
    const char *Internet_Mail;
};
extern const Maker_Card_Texts Maker_Card;

// Start-up of the settings: defaults, the settings file, the stock maker card or the private
// label's own, menus. Called once by the main window's creation step after `Settings` exists.
void Settings_Load();
void Settings_Defaults();
// Reads the settings file into `Settings`; false (and Settings_Loaded false) when there is none.
bool Settings_Read();
// Auto-calibration keys, from the held file.
void Settings_Read_ACB();
// Only "ACB_Script_" + ACB_Cylinders into ACB_Script, when present; file held.
void Settings_Read_ACB_Script();
// ACB_Script := the default grouping of ACB_Cylinders (other counts leave it unchanged).
void Settings_Cylinder_Groups();
void Settings_Apply();
void Settings_Font_Reload();
// Writes every stored field into the held settings file and calls the writers of the other parts.
void Settings_Write();
// Settings_Loaded := true; PRM_Load_Or_New(Settings_File); returns whether the file existed.
bool Settings_File_Open();
// PRM_Save(Settings_File), then PRM_Write_Key(Settings_File, "Language", Settings.Language).
// False when the file could not be written (the old file stays).
bool Settings_File_Close();
// The settings file may hold the internet services' password: from the start of the run every
// write of it is for its owner's eyes only (0600), and a file found readable by others is closed
// to them at once. Settings_Read and the writers below call it.
void Settings_File_Owner_Only(const QString &path);
// The two above on a given path.
bool Settings_File_Open_At(const QString &path);
bool Settings_File_Close_At(const QString &path);
// How the two find the file: the stock form takes Settings_File, set once at start; builds 5.12
// and 5.14 name it from the data folder at each call.
class Settings_File_Access
{
public:
    virtual ~Settings_File_Access() = default;
    virtual bool Settings_File_Open() = 0;
    virtual bool Settings_File_Close() = 0;
};
extern Variant_Slot<Settings_File_Access> Settings_File_Accessor;
// One key straight from the settings file (load, read, free); the default when the file or the
// key is missing or the value has the wrong type.
bool Settings_Read_Boolean(const QString &key, bool default_value);
std::int32_t Settings_Read_Integer(const QString &key, std::int32_t default_value);
// True when min <= value <= max.
bool Up_Down_In_Range(int min, int max, int value);
void Settings_Maker_Card();
void Settings_Menus_Setup();
void Settings_EB_Check(const QString &value);

// Typed reads and writes of one key of the held settings file, for the readers and writers of
// every part. A read leaves the field untouched (false) when the key is missing or its value is
// not of the type (booleans "True"/"False" in any letter case, integers in decimal or "$" hex,
// colours as Color_To_Text writes them); a write stores booleans as "True"/"False" and integers
// in decimal.
bool Settings_Key_Read(const QString &key, bool &field);
bool Settings_Key_Read(const QString &key, std::int32_t &field);
bool Settings_Key_Read(const QString &key, std::uint8_t &field);
bool Settings_Key_Read(const QString &key, QString &field);
bool Settings_Key_Read_Color(const QString &key, TColor &field);
// Writes the table rows of one write group into the held settings file, in table order.
void Settings_Write_Rows(Settings_Write_Group group);
void Settings_Key_Write(const QString &key, bool value);
void Settings_Key_Write(const QString &key, std::int32_t value);
void Settings_Key_Write(const QString &key, std::uint8_t value);
void Settings_Key_Write(const QString &key, const QString &value);

// True when the program runs under another name than the stock one (a private-label build).
bool Private_Label_Build();

// The manager program of the Tools menu: Manager_Dir + Manager_Name.
QString Manager_Program_Path();

// Writes the settings file at shutdown: loads the file (or starts an empty one), Settings_Write,
// the writers of the oscilloscope, auto-calibration and adjustment, saves, then writes the
// Language key; switches the hidden diagnostic switches off and writes "GEN_Expert" empty.
// False when the file could not be written.
bool Settings_Save_At_Shutdown();
