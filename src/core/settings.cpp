/*
 * Loads, checks, applies and saves the program settings through one table, whose rows tie a key of
 * the settings file to a field of the global Settings object, a read phase and a write group. At
 * start-up Settings_Load sets defaults, Settings_Read fills the object phase by phase from the
 * held file, and Settings_Apply hands the result to the windows. For saving, the file is loaded
 * first, the write groups set their keys in the held copy, and PRM_Save stores it. The PRM
 * functions work on one held file, so a load must not be started in the middle of other work on
 * it.
 */
#include "core/settings.h"

#include "core/general.h"
#include "core/globals.h"
#include "core/prm_file.h"
#include "core/calibration_interface.h"
#include "core/diagnostics_interface.h"
#include "core/window_settings_interface.h"
#include "core/msg_show.h"
#include "core/program_version.h"

#include <QFile>
#include <QFileInfo>

#include <variant>

#include <algorithm>
#include <limits>

// The one shared object behind the whole unit: the table's member pointers are applied to it by
// Read_Rows and Write_Rows.
Settings_Class Settings;
// Set from the result of PRM_Load at start-up, cleared again when the file held no known key, and
// set to true whenever the file is opened for writing.
bool Settings_Loaded = false;
// Follows ACB_Lambda: Settings_Read_ACB sets 20 when that flag is on and 12 when it is off. Until
// the file has been read the value is 20.
std::int32_t ACB_Column_Count = 20;

// Filled by position, so the order of these texts must match the order of the members in
// Maker_Card_Texts; the labels in front are comments and are not checked. Settings_Maker_Card
// converts the texts with fromLatin1, so a character outside Latin-1 would come out wrong.
const Maker_Card_Texts Maker_Card = {
    /* Tech_Box_Name     */ "support@orvix.example\r\nMonday to Friday, 8:00 - 17:00",
    /* Firm_Box_Name     */ "Orvix gas injection systems",
    /* Firm_Address      */ "Installer service centre, 12 Example Road, Sampletown",
    /* Firm_Phone        */ "",
    /* Firm_eMail        */ "support@orvix.example",
    /* Firm_Site         */ "https://www.orvix.example",
    /* Manager_Name      */ "QV-Manager",
    /* Internet_Website  */ "https://www.orvix.example",
    /* Internet_Forum    */ "https://forum.orvix.example",
    /* Internet_Blog     */ "https://blog.orvix.example",
    /* Internet_Shop     */ "https://shop.orvix.example",
    /* Internet_Download */ "https://www.orvix.example/download",
    /* Internet_Mail     */ "mailto:support@orvix.example",
};

// ---- Typed reads from the held file: a missing key or a value of the wrong type keeps the field --

bool Settings_Key_Read(const QString &key, bool &field)
{
    // The result tells whether a usable value was found, not whether the field changed: a stored
    // value equal to the current one also gives true.
    const auto value = PRM_Get_Boolean(key);
    if (value)
        field = *value;
    return value.has_value();
}

bool Settings_Key_Read(const QString &key, std::int32_t &field)
{
    const auto value = PRM_Get_Integer(key);
    if (value)
        field = *value;
    return value.has_value();
}

// Keeps the low eight bits of the stored number instead of limiting it: 300 is 0x12C and reads as
// 44, and -1 reads as 255.
bool Settings_Key_Read(const QString &key, std::uint8_t &field)
{
    const auto value = PRM_Get_Integer(key);
    if (value)
        field = static_cast<std::uint8_t>(*value & 0xFF);
    return value.has_value();
}

bool Settings_Key_Read(const QString &key, QString &field)
{
    const auto value = PRM_Get_Text(key);
    if (value)
        field = *value;
    return value.has_value();
}

bool Settings_Key_Read_Color(const QString &key, TColor &field)
{
    // The && stops before the conversion when the key has no text, so the field is then untouched.
    // Text that Text_To_Color does not accept also gives false.
    const auto value = PRM_Get_Text(key);
    return value && Text_To_Color(*value, field);
}

// The overload follows the exact type of the value. A plain string literal would land in this bool
// version, because C++ prefers the built-in pointer-to-bool conversion over building a QString;
// wrap literals in a QString first.
void Settings_Key_Write(const QString &key, bool value) { PRM_Set_Text(key, Bool_To_Text(value)); }
void Settings_Key_Write(const QString &key, std::int32_t value) { PRM_Set_Text(key, QString::number(value)); }
// QString::number promotes the byte to an integer, so 65 is stored as the digits "65" and not as
// the letter A.
void Settings_Key_Write(const QString &key, std::uint8_t value) { PRM_Set_Text(key, QString::number(value)); }
void Settings_Key_Write(const QString &key, const QString &value) { PRM_Set_Text(key, value); }

namespace {

// Passes the field on with its own type, which picks the matching Settings_Key_Read, and drops the
// result: the table code needs only the rule that a missing key leaves the field alone.
template <class T>
void Read(const QString &key, T &field)
{
    Settings_Key_Read(key, field);
}
// Counterpart of Read for saving; the value's type decides the text format through the
// Settings_Key_Write overloads.
template <class T>
void Write(const QString &key, const T &value)
{
    Settings_Key_Write(key, value);
}

// The hidden diagnostic words: the service word switches on the service mode and the fault trace,
// the two trace words the fault trace alone. Exact letter case.
void Hidden_Word_Check(const QString &word)
{
    // Switches are turned on here but not off, so the word from the command line and the one from
    // the file add up: a trace word in one does not cancel the service word in the other.
    if (word == QLatin1String(Hidden_Word_Service)) {
        Settings.Service_Mode = true;
        Settings.Fault_Trace = true;
    } else if (word == QLatin1String(Hidden_Word_Trace) || word == QLatin1String(Hidden_Word_Trace_Show)) {
        Settings.Fault_Trace = true;
    }
}

// Appends the number without padding, so "ACB_Script_" and 4 give "ACB_Script_4". The prefix must
// bring its own underscore.
QString Key_N(const char *prefix, int n) { return QLatin1String(prefix) + QString::number(n); }

using Phase = Settings_Read_Phase;
using Group = Settings_Write_Group;
using Type = Settings_Key_Type;
using Fields = Settings_Class;

// The template ties the field's type to the member pointer, but Type is passed separately and the
// two must agree. Settings_Row_Read and Settings_Row_Write fetch the pointer with std::get by
// Type, which throws std::bad_variant_access when the row holds another kind. The closing 0 is
// Count, used by array rows alone.
template <class T>
constexpr Settings_Key_Row Row(const char *key, T Fields::*field, Phase read, Group write, Type type)
{
    return {key, type, field, read, write, 0};
}
// These short builders fix the pairing of field type and Type at compile time: a QString field in
// a Flag row does not compile.
constexpr Settings_Key_Row Flag(const char *key, bool Fields::*field, Phase read, Group write)
{
    return Row(key, field, read, write, Type::Flag);
}
constexpr Settings_Key_Row Integer(const char *key, std::int32_t Fields::*field, Phase read, Group write)
{
    return Row(key, field, read, write, Type::Integer);
}
// An integer row whose values outside min..max read as the field's default.
constexpr Settings_Key_Row Bounded(const char *key, std::int32_t Fields::*field, Phase read, Group write, std::int32_t min,
                                   std::int32_t max)
{
    // Both limits belong to the range: with 2 and 50, as for Reply_Number, 2 and 50 are kept while
    // 1 and 51 read as the default. The limits must be given in ascending order, because
    // Settings_Row_In_Range takes a maximum below the minimum as "no limits".
    Settings_Key_Row row = Integer(key, field, read, write);
    row.Min = min;
    row.Max = max;
    return row;
}
constexpr Settings_Key_Row Text(const char *key, QString Fields::*field, Phase read, Group write)
{
    return Row(key, field, read, write, Type::Text);
}
constexpr Settings_Key_Row Color(const char *key, TColor Fields::*field, Phase read, Group write)
{
    return Row(key, field, read, write, Type::Color);
}

// Short names for the table's phase column. Settings_Read runs them in the order Private, Window,
// Views, ACB, Services, which is not the order of these lines. A key needed by a later step must
// sit in an earlier phase, as Language in Window does for the font rows in Views.
constexpr Phase Private = Phase::Private_Label;
constexpr Phase Window = Phase::Before_Language;
constexpr Phase Views = Phase::After_Language;
constexpr Phase Services = Phase::After_Calibration;
constexpr Phase ACB = Phase::Auto_Calibration;
// Names for the write column. Settings_Write runs First, Font and Last with the sound, place and
// color writers between them; rows marked Elsewhere are left out of it.
constexpr Group First = Group::Before_Sounds;
constexpr Group Font = Group::Font;
constexpr Group Last = Group::After_Colors;
constexpr Group Elsewhere = Group::Not_Here;

// Rows written by Settings_Write come first, in the order of the keys in the file; the rows this
// unit reads but never writes follow.
const Settings_Key_Row Rows[] = {
    Flag("Logo_ON", &Fields::Logo_ON, Services, First),
    Flag("F1_Design", &Fields::F1_Design, Services, First),
    Text("F1_Design_ECU", &Fields::F1_Design_ECU, Services, First),
    Flag("GEN_Tools_Show", &Fields::GEN_Tools_Show, Services, First),
    Integer("GEN_Tools_Pos_X", &Fields::GEN_Tools_Pos_X, Services, First),
    Integer("GEN_Tools_Pos_Y", &Fields::GEN_Tools_Pos_Y, Services, First),
    Flag("CLB_Map_Points", &Fields::CLB_Map_Points, Views, First),
    Flag("CLB_Min_Petrol", &Fields::CLB_Min_Petrol, Views, First),
    Flag("CLB_Max_RPM", &Fields::CLB_Max_RPM, Views, First),
    Flag("Receive_News", &Fields::Receive_News, Views, First),
    Flag("Receive_UpDate", &Fields::Receive_UpDate, Views, First),
    Flag("FAC_Infl_Grid", &Fields::FAC_Infl_Grid, Services, First),
    Flag("Mode_Expert", &Fields::Mode_Expert, Services, First),
    Flag("DIC_Display_On", &Fields::DIC_Display_On, Services, First),
    Integer("DIC_Display_T", &Fields::DIC_Display_T, Services, First),
    Integer("DIC_Display_L", &Fields::DIC_Display_L, Services, First),
    Integer("DIC_Display_W", &Fields::DIC_Display_W, Services, First),
    Integer("DIC_Display_H", &Fields::DIC_Display_H, Services, First),
    Flag("Check_ID", &Fields::Check_ID, Window, First),
    Flag("Dynamic_ID", &Fields::Dynamic_ID, Window, First),
    Bounded("Word_ID", &Fields::Word_ID, Window, First, 1, 65535),
    Flag("IND_Location", &Fields::IND_Location, Window, First),
    Flag("GEN_Extended", &Fields::GEN_Extended, Window, First),
    Flag("All_Togetheer", &Fields::All_Togetheer, Window, First),
    Flag("Send_Immediately", &Fields::Send_Immediately, Window, First),
    Flag("Colors_ON", &Fields::Colors_ON, Window, First),
    Flag("Colors_OFF", &Fields::Colors_OFF, Window, First),
    Flag("AVR_Inject_On", &Fields::AVR_Inject_On, Window, First),
    Bounded("AVR_Inject_Max", &Fields::AVR_Inject_Max, Window, First, 1, 100),
    Bounded("Delay_Answer", &Fields::Delay_Answer, Window, First, 1, 1000),
    Integer("Delay_Offset", &Fields::Delay_Offset, Window, First),
    Text("Port_Name", &Fields::Port_Name, Window, First),
    Flag("Search_Port", &Fields::Search_Port, Window, First),
    Bounded("Position_Top", &Fields::Position_Top, Window, First, -32000, 32000),
    Bounded("Position_Left", &Fields::Position_Left, Window, First, -32000, 32000),
    Bounded("Position_Width", &Fields::Position_Width, Window, First, 0, 32000),
    Bounded("Position_Height", &Fields::Position_Height, Window, First, 0, 32000),
    Flag("Full_Screen", &Fields::Full_Screen, Window, First),
    Flag("Show_Hint", &Fields::Show_Hint, Window, First),
    Flag("UpDate", &Fields::UpDate, Window, First),
    Flag("Show_New_Car", &Fields::Show_New_Car, Window, First),
    Integer("Hint_Length", &Fields::Hint_Length, Window, First),
    Text("Language", &Fields::Language, Window, First),
    Flag("English_Menu", &Fields::English_Menu, Views, First),
    Row("_N", &Fields::Font_Name, Views, First, Type::Language_Text),
    Row("_C", &Fields::Font_Charset, Views, First, Type::Language_Integer),
    Integer("Page_Number", &Fields::Page_Number, Window, First),
    Flag("CheckPassword", &Fields::CheckPassword, Window, First),
    Flag("Skin_On", &Fields::Skin_On, Views, First),
    Text("Skin_Data", &Fields::Skin_Data, Views, First),
    Integer("RPM_Change_Time", &Fields::RPM_Change_Time, Views, First),
    Flag("CLB_View_Grid", &Fields::CLB_View_Grid, Views, First),
    Flag("CLB_Diagram", &Fields::CLB_Diagram, Views, First),
    Integer("Font_Size", &Fields::Font_Size, Views, Font),
    Row("Font_Style", &Fields::Font_Style, Views, Font, Type::Font_Style),
    Color("Font_Color", &Fields::Font_Color, Views, Font),
    // The show flags of the correction-factor legend, in legend order.
    Flag("CLB_Fac_Comments_Show", &Fields::CLB_Fac_Comments_Show, Services, Last),
    Flag("CLB_Fac_TempGas_Show", &Fields::CLB_Fac_TempGas_Show, Services, Last),
    Flag("CLB_Fac_PressDiff_Show", &Fields::CLB_Fac_PressDiff_Show, Services, Last),
    Flag("CLB_Fac_Power_Show", &Fields::CLB_Fac_Power_Show, Services, Last),
    Flag("CLB_Fac_Vacuum_Show", &Fields::CLB_Fac_Vacuum_Show, Services, Last),
    Flag("CLB_Fac_OBD_Power_Show", &Fields::CLB_Fac_OBD_Power_Show, Services, Last),
    Flag("CLB_Fac_OBD_IdleRun_Show", &Fields::CLB_Fac_OBD_IdleRun_Show, Services, Last),
    Flag("CLB_Fac_TempVap_Show", &Fields::CLB_Fac_TempVap_Show, Services, Last),
    Integer("FTP_View_Dalay", &Fields::FTP_View_Dalay, Services, Last),
    Flag("Internet_On", &Fields::Internet_On, Services, Last),
    Flag("BLE_Search_Ports", &Fields::BLE_Search_Ports, Services, Last),
    Flag("BLE_All_Ports", &Fields::BLE_All_Ports, Services, Last),
    Bounded("Reply_Number", &Fields::Reply_Number, Services, Last, 2, 50),
    Integer("RPM_MinIR", &Fields::RPM_MinIR, Services, Last),
    Integer("RPM_MaxIR", &Fields::RPM_MaxIR, Services, Last),
    Text("PRN_Config", &Fields::PRN_Config, Services, Last),
    Text("GEN_Service", &Fields::GEN_Service, Services, Last),
    Text("GEN_Guarantee", &Fields::GEN_Guarantee, Services, Last),
    Text("GEN_Service_Logo", &Fields::GEN_Service_Logo, Services, Last),
    Flag("ICO_AutoFormat_On", &Fields::ICO_AutoFormat_On, Services, Last),
    {"OSC_Tag_", Type::Byte_Array, &Fields::OSC_Tag, Services, Last, 8},
    Text("PSW_Salt", &Fields::PSW_Salt, Services, Last),

    // Private-label data: read only under another program name, never written.
    {"Program_Name_", Type::Text_Array, &Fields::Program_Names, Private, Elsewhere, 12},
    Flag("Firm_Box_Show", &Fields::Firm_Box_Show, Private, Elsewhere),
    Text("Firm_Box_Name", &Fields::Firm_Box_Name, Private, Elsewhere),
    Text("Firm_Address", &Fields::Firm_Address, Private, Elsewhere),
    Text("Firm_Phone", &Fields::Firm_Phone, Private, Elsewhere),
    Text("Firm_eMail", &Fields::Firm_eMail, Private, Elsewhere),
    Text("Firm_Site", &Fields::Firm_Site, Private, Elsewhere),
    Flag("Tech_Box_Show", &Fields::Tech_Box_Show, Private, Elsewhere),
    Text("Tech_Box_Name", &Fields::Tech_Box_Name, Private, Elsewhere),
    Integer("Logo_Width", &Fields::Logo_Width, Private, Elsewhere),
    Integer("Logo_Height", &Fields::Logo_Height, Private, Elsewhere),
    Integer("Firm_Width", &Fields::Firm_Width, Private, Elsewhere),
    Integer("Firm_Height", &Fields::Firm_Height, Private, Elsewhere),
    Flag("Program_Author", &Fields::Program_Author, Private, Elsewhere),
    Flag("NY_On", &Fields::NY_On, Private, Elsewhere),
    Integer("NY_Width", &Fields::NY_Width, Private, Elsewhere),
    Integer("NY_Height", &Fields::NY_Height, Private, Elsewhere),
    Flag("View_Interactive", &Fields::View_Interactive, Private, Elsewhere),
    Text("Manager_Name", &Fields::Manager_Name, Private, Elsewhere),
    Text("Internet_Website", &Fields::Internet_Website, Private, Elsewhere),
    Text("Internet_Forum", &Fields::Internet_Forum, Private, Elsewhere),
    Text("Internet_Blog", &Fields::Internet_Blog, Private, Elsewhere),
    Text("Internet_Shop", &Fields::Internet_Shop, Private, Elsewhere),
    Text("Internet_Download", &Fields::Internet_Download, Private, Elsewhere),
    Text("Internet_Mail", &Fields::Internet_Mail, Private, Elsewhere),
    Color("UpDate_Cap_Color", &Fields::UpDate_Cap_Color, Private, Elsewhere),
    Color("UpDate_Msg_Color", &Fields::UpDate_Msg_Color, Private, Elsewhere),
    Color("UpDate_Pgs_Color", &Fields::UpDate_Pgs_Color, Private, Elsewhere),

    // Read here, never written by the program.
    Text("OSC_File_Name", &Fields::OSC_File_Name, Window, Elsewhere),
    Flag("CMD_Automat", &Fields::CMD_Automat, Services, Elsewhere),
    Flag("Dashboard_On", &Fields::Dashboard_On, Services, Elsewhere),
    Text("FTP_Server_Address", &Fields::FTP_Server_Address, Services, Elsewhere),
    Text("FTP_Server_User", &Fields::FTP_Server_User, Services, Elsewhere),
    Text("FTP_Server_Password", &Fields::FTP_Server_Password, Services, Elsewhere),
    Text("FTP_Log_User", &Fields::FTP_Log_User, Services, Elsewhere),
    Text("IP_Source_1", &Fields::IP_Source_1, Services, Elsewhere),
    Text("IP_Source_2", &Fields::IP_Source_2, Services, Elsewhere),

    // Read here, written by the oscilloscope's own writer, in this order.
    Integer("OSC_Max_mls", &Fields::OSC_Max_mls, Views, Group::Oscilloscope),
    Integer("OSC_Max_RPM", &Fields::OSC_Max_RPM, Views, Group::Oscilloscope),
    Integer("OSC_Max_Deg", &Fields::OSC_Max_Deg, Views, Group::Oscilloscope),
    Integer("OSC_Max_Bar", &Fields::OSC_Max_Bar, Views, Group::Oscilloscope),
    Integer("OSC_Max_Volt", &Fields::OSC_Max_Volt, Services, Group::Oscilloscope),
    Flag("OSC_View_RPM", &Fields::OSC_View_RPM, Views, Group::Oscilloscope),
    Flag("OSC_View_Gas", &Fields::OSC_View_Gas, Views, Group::Oscilloscope),
    Flag("OSC_View_Petrol", &Fields::OSC_View_Petrol, Views, Group::Oscilloscope),
    Flag("OSC_View_DegVap", &Fields::OSC_View_DegVap, Views, Group::Oscilloscope),
    Flag("OSC_View_DegGas", &Fields::OSC_View_DegGas, Views, Group::Oscilloscope),
    Flag("OSC_View_PressDiff", &Fields::OSC_View_PressDiff, Views, Group::Oscilloscope),
    Flag("OSC_View_PressColl", &Fields::OSC_View_PressColl, Views, Group::Oscilloscope),
    Flag("OSC_View_Liamb", &Fields::OSC_View_Liamb, Views, Group::Oscilloscope),
    Flag("OSC_View_Grid", &Fields::OSC_View_Grid, Views, Group::Oscilloscope),
    Integer("OSC_Step_Grid", &Fields::OSC_Step_Grid, Views, Group::Oscilloscope),
    Flag("OSC_Measure", &Fields::OSC_Measure, Views, Group::Oscilloscope),

    // Read here, written by the auto-calibration's own writer around ACB_Script_n and the steps.
    Flag("ACB_Lambda", &Fields::ACB_Lambda, ACB, Group::Auto_Calibration_Head),
    Flag("ACB_Animate", &Fields::ACB_Animate, ACB, Group::Auto_Calibration_Head),
    Flag("ACB_Default_CLB", &Fields::ACB_Default_CLB, ACB, Group::Auto_Calibration_Head),
    Text("ACB_SCR_Type", &Fields::ACB_SCR_Type, ACB, Group::Auto_Calibration_Head),
    Flag("ACB_Vacuum_Ctrl", &Fields::ACB_Vacuum_Ctrl, ACB, Group::Auto_Calibration_Tail),
    Integer("ACB_Vacuum_Diff", &Fields::ACB_Vacuum_Diff, ACB, Group::Auto_Calibration_Tail),
    Flag("ACB_Load", &Fields::ACB_Load, ACB, Group::Auto_Calibration_Tail),
};

// The folders of builds 5.12 and 5.14, kept right after "Search_Port".
const Settings_Key_Row Folder_Rows[] = {
    Text("CFG_File_Path", &Fields::CFG_File_Path, Window, First),
    Text("OSC_File_Path", &Fields::OSC_File_Path, Window, First),
};

// get_if is asked first because most rows do not hold a bool pointer and std::get would throw on
// them. The comparison is with the member itself, not with the key text, so renaming the key does
// not move the folder rows.
bool Folder_Rows_Follow(const Settings_Key_Row &row)
{
    return std::get_if<bool Fields::*>(&row.Field) && std::get<bool Fields::*>(row.Field) == &Fields::Search_Port
           && Settings_Folder_Keys_Kept();
}

// Goes through the whole table and handles the rows of one phase in table order. The folder rows
// are not part of Rows; they are slipped in directly after Search_Port, in the builds that keep
// them.
void Read_Rows(Phase phase)
{
    for (const Settings_Key_Row &row : Rows)
        if (row.Read == phase) {
            Settings_Row_Read(row, Settings);
            if (Folder_Rows_Follow(row))
                for (const Settings_Key_Row &folder : Folder_Rows)
                    Settings_Row_Read(folder, Settings);
        }
}

// Mirrors Read_Rows, including the folder rows after Search_Port, so that what is read in those
// builds is also written. Here the table order is also the order in which the keys are set in the
// held file.
void Write_Rows(Group group)
{
    for (const Settings_Key_Row &row : Rows)
        if (row.Write == group) {
            Settings_Row_Write(row, Settings);
            if (Folder_Rows_Follow(row))
                for (const Settings_Key_Row &folder : Folder_Rows)
                    Settings_Row_Write(folder, Settings);
        }
}

} // namespace

// Lets writers outside this unit save their own groups, such as Oscilloscope or
// Auto_Calibration_Head and Auto_Calibration_Tail. It sets keys in the held file, so the file must
// already be open.
void Settings_Write_Rows(Settings_Write_Group group)
{
    Write_Rows(group);
}

// The view points at a static array and stays valid for the whole run. It does not include the
// folder rows.
std::span<const Settings_Key_Row> Settings_Table() { return Rows; }

// In other builds the folder keys are neither read nor written by the table code, and their fields
// keep the values they have.
bool Settings_Folder_Keys_Kept()
{
    return Program_Build_Is({Program_Build::B5_12, Program_Build::B5_14, Program_Build::B5_14_0529});
}

// Builds the key in three ways: with Language "English" the row "_N" gives "English_N", the array
// row "OSC_Tag_" with n = 3 gives "OSC_Tag_3", and other rows use their key as it is. For the
// language rows the result depends on the Language in s at the time of the call, so it must be
// settled before they are read or written.
QString Settings_Row_Key(const Settings_Key_Row &row, const Settings_Class &s, int n)
{
    switch (row.Type) {
    case Type::Language_Text:
    case Type::Language_Integer: return s.Language + QLatin1String(row.Key);
    case Type::Byte_Array:
    case Type::Text_Array: return Key_N(row.Key, n);
    default: return QLatin1String(row.Key);
    }
}

// A row whose Max is below its Min accepts any value; otherwise both ends are included. For
// Word_ID, with 1 to 65535, 0 is outside and 65535 is inside.
bool Settings_Row_In_Range(const Settings_Key_Row &row, std::int32_t value)
{
    return row.Max < row.Min || (row.Min <= value && value <= row.Max);
}

// Moves one key from the held file into s. A missing key leaves the field as it was, so defaults
// must be in place beforehand. Array rows ignore the key built here and form one for each element.
void Settings_Row_Read(const Settings_Key_Row &row, Settings_Class &s)
{
    const QString key = Settings_Row_Key(row, s);
    switch (row.Type) {
    case Type::Flag: Read(key, s.*std::get<bool Fields::*>(row.Field)); break;
    case Type::Integer:
    case Type::Language_Integer: {
        std::int32_t Fields::*field = std::get<std::int32_t Fields::*>(row.Field);
        // A number outside the row's limits is replaced by the default of a newly built
        // Settings_Class, not by the field's present value. Delay_Answer stored as 5000, above its
        // limit of 1000, therefore comes back as the class default even if another value was set
        // before.
        if (const auto value = PRM_Get_Integer(key))
            s.*field = Settings_Row_In_Range(row, *value) ? *value : Settings_Class{}.*field;
        break;
    }
    case Type::Text:
    case Type::Language_Text: Read(key, s.*std::get<QString Fields::*>(row.Field)); break;
    case Type::Color: Settings_Key_Read_Color(key, s.*std::get<TColor Fields::*>(row.Field)); break;
    case Type::Font_Style:
        // Once the key has text, the field is replaced by whatever the conversion returns; only a
        // missing text keeps the old style.
        if (const auto text = PRM_Get_Text(key))
            s.*std::get<Font_Styles Fields::*>(row.Field) = Text_To_Font_Style(*text);
        break;
    case Type::Byte_Array:
        // Elements are counted from 1 to Count inclusive, matching the key numbers, so the array
        // type must accept Count itself as an index: 8 for OSC_Tag, 12 for Program_Names.
        for (int n = 1; n <= row.Count; ++n)
            Read(Settings_Row_Key(row, s, n), (s.*std::get<Settings_Byte_Array Fields::*>(row.Field))[n]);
        break;
    case Type::Text_Array:
        for (int n = 1; n <= row.Count; ++n)
            Read(Settings_Row_Key(row, s, n), (s.*std::get<Settings_Text_Array Fields::*>(row.Field))[n]);
        break;
    }
}

// Counterpart of Settings_Row_Read, with the same keys and element numbers. The limits of a row
// are not applied here: a field holding a value outside them is written as it stands and turns
// into the default at the next read.
void Settings_Row_Write(const Settings_Key_Row &row, const Settings_Class &s)
{
    const QString key = Settings_Row_Key(row, s);
    switch (row.Type) {
    case Type::Flag: Write(key, s.*std::get<bool Fields::*>(row.Field)); break;
    case Type::Integer:
    case Type::Language_Integer: Write(key, s.*std::get<std::int32_t Fields::*>(row.Field)); break;
    case Type::Text:
    case Type::Language_Text: Write(key, s.*std::get<QString Fields::*>(row.Field)); break;
    case Type::Color: Write(key, Color_To_Text(s.*std::get<TColor Fields::*>(row.Field))); break;
    case Type::Font_Style: Write(key, Font_Style_To_Text(s.*std::get<Font_Styles Fields::*>(row.Field))); break;
    case Type::Byte_Array:
        for (int n = 1; n <= row.Count; ++n)
            Write(Settings_Row_Key(row, s, n), (s.*std::get<Settings_Byte_Array Fields::*>(row.Field))[n]);
        break;
    case Type::Text_Array:
        for (int n = 1; n <= row.Count; ++n)
            Write(Settings_Row_Key(row, s, n), (s.*std::get<Settings_Text_Array Fields::*>(row.Field))[n]);
        break;
    }
}

// Decides whether a loaded file is a settings file at all; Settings_Read refuses one with entries
// when this gives false. One hit is enough, so the rows are tried first, then single keys, then
// name families.
bool Settings_Known_Key_Held()
{
    // Default settings are used so that the language rows have a name to build on before the
    // file's own Language has been read. The object is static and is built once.
    static const Settings_Class defaults;
    for (const Settings_Key_Row &row : Rows) {
        const bool array = row.Type == Type::Byte_Array || row.Type == Type::Text_Array;
        // An array is represented by its first element: a file holding OSC_Tag_2 but not OSC_Tag_1
        // fails this test and is recognised by the "OSC_" family further down.
        if (PRM_Get_Text(Settings_Row_Key(row, defaults, array ? 1 : 0)))
            return true;
    }
    // Keys this unit reads itself, and the families of keys the other parts keep in the file.
    static const char *const own[] = {"Language", "Secret_Key", "CFG_File_EB", "GEN_Expert", "PSW_Salt", "Dashboard_On"};
    for (const char *key : own)
        if (PRM_Get_Text(QLatin1String(key)))
            return true;
    static const char *const families[] = {"Color_", "Sound_", "OBD_", "OSC_", "ERR_", "ICO_",
                                           "ACB_",   "ADJ_",   "CLB_", "DIC_", "Form_", "PRN_"};
    // The name must be longer than the family prefix, and letter case does not count: "osc_x" is a
    // hit, a bare "OSC_" is not.
    for (const QString &key : PRM_Keys)
        for (const char *family : families)
            if (key.startsWith(QLatin1String(family), Qt::CaseInsensitive) && key.size() > int(qstrlen(family)))
                return true;
    return false;
}

// Letter case is ignored, so a program name differing from the stock name in case alone still
// counts as stock. The answer decides whether the private-label rows are read and whether the
// built-in maker card is used.
bool Private_Label_Build()
{
    return Program_Name.toUpper() != Stock_Program_Name.toUpper();
}

// ---- Start-up ------------------------------------------------------------------------------------

void Settings_Load()
{
    // Sets up the settings for the whole run; the order is defaults, file, windows. The values
    // assigned here are in force while the other parts take their defaults. Settings_Defaults then
    // replaces the object except for OSC_Tag and ERR_Indic_GEN, so any other value that has to
    // last must be set there or carried over by it.
    Settings_Class &s = Settings;
    // The fields the start-up sets before the other parts take their defaults.
    s.Service_Mode = false;
    s.Fault_Trace = false;
    s.IND_Location = false;
    s.GEN_Extended = false;
    s.Port_Name = QStringLiteral("COM1");
    s.CheckPassword = false;
    s.Language = QStringLiteral("English");
    s.Font_Name = QStringLiteral("Tahoma");
    s.Font_Charset = 1;
    s.Font_Color = clBlack;
    s.F1_Design = false;
    s.F1_Designer_On = false;
    s.F1_Design_ECU = QStringLiteral("QV flux KB");
    s.GEN_Tools_Pos_X = 0;
    s.GEN_Tools_Pos_Y = 0;
    s.Position_Width = 816;
    s.Position_Height = 598;
    s.Program_Names = Settings_Class{}.Program_Names;
    s.Tech_Box_Show = false;
    s.Firm_Box_Show = false;
    s.Tech_Box_Name.clear();
    s.Firm_Box_Name.clear();
    s.Firm_Address.clear();
    s.Firm_Phone.clear();
    s.Firm_eMail.clear();
    s.Firm_Site.clear();
    s.Logo_Width = s.Logo_Height = s.Firm_Width = s.Firm_Height = 0;
    s.UpDate_Cap_Color = clWhite;
    s.UpDate_Msg_Color = clWhite;
    s.UpDate_Pgs_Color = clRed;
    s.Program_Author = true;
    s.NY_On = true;
    s.ADJ_Script_Index = -1;
    s.ADJ_SCR_Type.clear();
    s.FTP_View_Dalay = 100;
    s.CMD_Automat = false;
    s.BLE_Search_Ports = true;
    s.PRN_Config.clear();
    s.GEN_Service.clear();
    s.GEN_Guarantee.clear();
    s.GEN_Service_Logo.clear();

    // The defaults of the other parts.
    Diagnostics_Settings().OSC_Channel_Map_Default();
    // Carried over by Settings_Defaults, unlike the assignments above, and so still true when the
    // file is read.
    s.ERR_Indic_GEN = true;
    Calibration_Settings().ACB_Type_List_Build();
    Window_Settings().ERR_Range_Defaults();
    Calibration_Settings().CLB_Legend_Create();
    Diagnostics_Settings().OBD_Page_Reset();

    // The defaults must come before the read, because reading fills in only what the file holds
    // and because resetting afterwards would also clear a Service_Mode switched on by a hidden
    // word. The result of the read is not needed here: after a failure the defaults are applied in
    // the same way.
    Settings_Defaults();
    Settings_Read();
    Settings_Apply();
    Window_Settings().Status_Colors_Apply();
    // Stock builds get the maker card after the read and so over any values already there.
    // Private-label builds keep what the file or the defaults supplied and only need the menus,
    // which the maker card sets up for itself.
    if (Private_Label_Build())
        Settings_Menus_Setup();
    else
        Settings_Maker_Card();
}

void Settings_Defaults()
{
    Settings_Class &s = Settings;
    // Every field of the table takes its default, except those the start-up has set already:
    // the trace slots (set by the oscilloscope's own default) and the errors-page switch.
    const auto tags = s.OSC_Tag;
    const bool indic = s.ERR_Indic_GEN;
    // Replaces every field at once, so a field added to Settings_Class gets its default without a
    // line here. What must survive has to be saved before this point and put back after it, as the
    // two values around it are.
    s = Settings_Class{};
    s.OSC_Tag = tags;
    s.ERR_Indic_GEN = indic;

    s.CFG_File_Name = Program_Name + QLatin1String(".cfg");
    s.OSC_File_Name = Program_Name + QLatin1String(".osc");
    // The count must be set before Settings_Cylinder_Groups, which derives the grouping from it: 4
    // gives "1+2+3+4".
    s.ACB_Cylinders = 4;
    Settings_Cylinder_Groups();
    Window_Settings().F1_Page_Init();
    Window_Settings().Sound_Defaults();
    Window_Settings().Color_Defaults();
}

// Sets the standard grouping for the current count. Up to five cylinders stand alone; six and
// eight are paired, so 6 gives the three groups 14, 25 and 36. For other counts, 7 for example,
// ACB_Script keeps its content.
void Settings_Cylinder_Groups()
{
    switch (Settings.ACB_Cylinders) {
    case 2: Settings.ACB_Script = QStringLiteral("1+2"); break;
    case 3: Settings.ACB_Script = QStringLiteral("1+2+3"); break;
    case 4: Settings.ACB_Script = QStringLiteral("1+2+3+4"); break;
    case 5: Settings.ACB_Script = QStringLiteral("1+2+3+4+5"); break;
    case 6: Settings.ACB_Script = QStringLiteral("14+25+36"); break;
    case 8: Settings.ACB_Script = QStringLiteral("15+26+37+48"); break;
    default: break;
    }
}

// Fills Settings from the file in a fixed order, since later keys depend on earlier ones. False
// means the file was missing, unreadable, too large or not recognised; the fields then keep the
// defaults, apart from switches set by the command-line word.
bool Settings_Read()
{
    Settings_Class &s = Settings;
    // The hidden word on the command line counts with or without a settings file.
    Hidden_Word_Check(Command_Arg_1);

    // Removes the keep mark of an earlier read first, so that a file put right in the meantime is
    // judged afresh.
    PRM_Keep_File(Settings_File, false);
    Settings_Loaded = PRM_Load(Settings_File);
    if (!Settings_Loaded) {
        // Far beyond any real settings file: not read, and never written over (the store refuses).
        const QFileInfo info(Settings_File);
        if (info.isFile() && info.size() > PRM_File_Max_Bytes)
            MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_File_Too_Large"), clRed);
        return false;
    }
    // An empty file has no keys and passes: it counts as a settings file that leaves every default
    // in place.
    if (!PRM_Keys.isEmpty() && !Settings_Known_Key_Held()) {
        // Entries, but not one setting among them (saved in another encoding, or not a settings
        // file at all): the defaults are used and the file is left for the user to put right.
        PRM_Free();
        Settings_Loaded = false;
        // Settings_File_Owner_Only later finds this mark through PRM_File_Kept and then leaves the
        // permissions alone.
        PRM_Keep_File(Settings_File, true);
        MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_Settings_Not_Understood"), clRed);
        return false;
    }
    // Known for a settings file: closed to others from now on (one left as it is keeps its mode).
    Settings_File_Owner_Only(Settings_File);

    // Read on its own because it is not a table row, and after the file has been recognised, so an
    // unrecognised file cannot switch anything on.
    if (const auto word = PRM_Get_Text(QStringLiteral("Secret_Key")))
        Hidden_Word_Check(*word);

    // The private-label keys count only under another program name.
    if (Private_Label_Build())
        Read_Rows(Phase::Private_Label);

    // Brings in Language, on which the menu build below and the font rows of the next phase
    // depend.
    Read_Rows(Phase::Before_Language);
    // A "Language" key without a value names no language: the language file and the font keys
    // ("<language>_N") need a name, so the default stays.
    if (s.Language.trimmed().isEmpty())
        s.Language = QStringLiteral("English");
    // The hint wrapping divides by the line length: a stored 0 or less counts as the default.
    if (s.Hint_Length < 1)
        s.Hint_Length = 30;
    if (const auto value = PRM_Get_Text(QStringLiteral("CFG_File_EB")))
        Settings_EB_Check(*value);
    Window_Settings_Apply().Menu_Language_Build();

    // The font keys are named after the language read above.
    Read_Rows(Phase::After_Language);

    // Works on the held file, like the loads after it, so these calls must stay between PRM_Load
    // and PRM_Free.
    Settings_Read_ACB();
    Calibration_Settings().ADJ_Settings_Load();
    Window_Settings().Sound_Load();
    Window_Settings().Color_Load();

    Read_Rows(Phase::After_Calibration);

    // Range check and OBD, then the file is released.
    Window_Settings().ERR_Range_Load();
    Diagnostics_Settings().OBD_Settings_Load();
    // From here on the keys can no longer be read; anything that needs one has to be placed above
    // this line.
    PRM_Free();

    // Oscilloscope scales outside the range of their controls return to their defaults.
    struct Scale
    {
        std::int32_t Settings_Class::*field;
        const char *control;
        std::int32_t default_value;
    };
    // These limits come from the controls at run time, so they cannot be given as Bounded rows in
    // the table. The control names must match what OSC_Scale_Range knows.
    static constexpr Scale scales[] = {
        {&Settings_Class::OSC_Max_mls, "UpDown_OSC_Scale_Left_Time", 32},
        {&Settings_Class::OSC_Max_RPM, "UpDown_OSC_Scale_Left_RPM", 8000},
        {&Settings_Class::OSC_Max_Deg, "UpDown_OSC_Scale_Right_Temp", 1000},
        {&Settings_Class::OSC_Max_Bar, "UpDown_OSC_Scale_Right_Press", 200},
    };
    for (const Scale &sc : scales) {
        int min = 0, max = 0;
        // When no range is available for a control, the value stays unchecked. With a range of
        // 1000 to 10000, for example, a stored OSC_Max_RPM of 20000 would become 8000, not the
        // nearest limit.
        if (Diagnostics_Settings().OSC_Scale_Range(QLatin1String(sc.control), min, max) && !Up_Down_In_Range(min, max, s.*sc.field))
            s.*sc.field = sc.default_value;
    }
    return true;
}

// The scalar keys are rows of the table; the cylinder grouping and the step times stay here: the
// grouping's key depends on the cylinder count and the steps are stored in seconds, kept in ms.
void Settings_Read_ACB()
{
    Settings_Class &s = Settings;
    // Brings in ACB_Lambda, which sets the column count at the end. The cylinder count is not a
    // table row, so the grouping below uses the count already in Settings, 4 at start-up.
    Read_Rows(Phase::Auto_Calibration);
    // The grouping of the current cylinder count; its default stays when the file has none (an
    // empty grouping would leave the auto-calibration without a cylinder group).
    s.ACB_Script.clear();
    // The standard grouping goes in first and the file's own, if there is one, replaces it. For a
    // count without a standard grouping the text stays empty after the clear above.
    Settings_Cylinder_Groups();
    Settings_Read_ACB_Script();
    for (int n = 1; n <= 6; ++n) {
        ACB_Step_Record &step = s.ACB_Steps[n];
        // Stored in seconds, kept in ms (a value beyond the 32-bit range of ms stops at its end).
        const auto seconds_to_ms = [](qint32 seconds) {
            // The product is formed in 64 bits before it is limited: 30 seconds give 30000, while
            // 3000000 seconds would give 3000000000 and are held at 2147483647. A 32-bit product
            // would overflow first.
            return std::int32_t(std::clamp<qint64>(qint64(seconds) * 1000, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
        };
        if (const auto seconds = PRM_Get_Integer(Key_N("ACB_Pause_Step_", n)))
            step.Pause = seconds_to_ms(*seconds);
        if (const auto seconds = PRM_Get_Integer(Key_N("ACB_Stabil_Step_", n)))
            step.Stabil = seconds_to_ms(*seconds);
        // Unlike the two times before it, this value is taken as stored, without the factor of
        // 1000.
        Read(Key_N("ACB_Compar_Step_", n), step.Compar);
    }
    // Has to follow the table read above, because ACB_Lambda may have changed there.
    ACB_Column_Count = s.ACB_Lambda ? 20 : 12;
}

// Takes the grouping stored for the current count, so 6 reads "ACB_Script_6". A missing key or
// another count leaves ACB_Script alone, which is why the caller puts the standard grouping in
// first.
void Settings_Read_ACB_Script()
{
    switch (Settings.ACB_Cylinders) {
    case 2: case 3: case 4: case 5: case 6: case 8:
        Read(Key_N("ACB_Script_", Settings.ACB_Cylinders), Settings.ACB_Script);
        break;
    default:
        break;
    }
}

// ---- Applying -------------------------------------------------------------------------------------

namespace {

// The texts, the user font and the menus of the main window in the current language and font.
void Texts_And_Fonts_Apply()
{
    Window_Settings_Apply().LNG_Apply_All();
    Window_Settings_Apply().Main_Fonts_Refresh();
    Window_Settings_Apply().LNG_Apply_Menus();
}

} // namespace

// Hands the finished settings to the main window and expects Settings_Read or the defaults to have
// filled them. The language and fonts are applied before the main window itself.
void Settings_Apply()
{
    Window_Settings_Apply().Port_Search_Auto_Set(Settings.Search_Port);
    // Settings_Read has just read the font of the language: the file is not read again for it.
    Texts_And_Fonts_Apply();
    Window_Settings_Apply().Main_Window_Apply();
}

// For a change of language during the run: Settings.Language must already hold the new name,
// because the font keys are built from it. Only the two language rows are read, so other unsaved
// settings in memory are kept.
void Settings_Font_Reload()
{
    // Without a readable file the font in memory stays, but the texts and menus are still brought
    // to the new language.
    if (PRM_Load(Settings_File)) {
        for (const Settings_Key_Row &row : Rows)
            if (row.Type == Type::Language_Text || row.Type == Type::Language_Integer)
                Settings_Row_Read(row, Settings);
        PRM_Free();
    }
    Texts_And_Fonts_Apply();
}

// Overwrites the card fields, whatever they held before. Firm_Phone is blank in the card, so it
// becomes an empty text too.
void Settings_Maker_Card()
{
    Settings_Class &s = Settings;
    const Maker_Card_Texts &m = Maker_Card;
    s.View_Interactive = true;
    s.Tech_Box_Show = true;
    s.Firm_Box_Show = true;
    s.Tech_Box_Name = QString::fromLatin1(m.Tech_Box_Name);
    s.Firm_Box_Name = QString::fromLatin1(m.Firm_Box_Name);
    s.Firm_Address = QString::fromLatin1(m.Firm_Address);
    s.Firm_Phone = QString::fromLatin1(m.Firm_Phone);
    s.Firm_eMail = QString::fromLatin1(m.Firm_eMail);
    s.Firm_Site = QString::fromLatin1(m.Firm_Site);
    s.Manager_Name = QString::fromLatin1(m.Manager_Name);
    s.Internet_Website = QString::fromLatin1(m.Internet_Website);
    s.Internet_Forum = QString::fromLatin1(m.Internet_Forum);
    s.Internet_Blog = QString::fromLatin1(m.Internet_Blog);
    s.Internet_Shop = QString::fromLatin1(m.Internet_Shop);
    s.Internet_Download = QString::fromLatin1(m.Internet_Download);
    s.Internet_Mail = QString::fromLatin1(m.Internet_Mail);
    // Must stay last, since the manager's folder is built from the Manager_Name set above.
    Settings_Menus_Setup();
}

void Settings_Menus_Setup()
{
    // Joined without a separator after the parent folder, so Program_Parent_Dir must already end
    // in one: "C:/Apps/" and "QV-Manager" give "C:/Apps/QV-Manager/".
    Manager_Dir = Program_Parent_Dir + Settings.Manager_Name + QLatin1Char('/');
    Window_Settings_Apply().Menus_Setup();
}

// Valid once Settings_Menus_Setup has set Manager_Dir. The folder and the program share a name,
// and no file extension is added: "C:/Apps/QV-Manager/QV-Manager".
QString Manager_Program_Path()
{
    return Manager_Dir + Settings.Manager_Name;
}

// The whole text must match, so an added space or a leading zero means no match, and nothing
// happens.
void Settings_EB_Check(const QString &value)
{
    if (value == QLatin1String("804217"))
        Window_Settings_Apply().Settings_EB_Armed();
}

// Both ends count as inside. If min is above max, no value fits, and Settings_Read would then put
// a scale back to its default.
bool Up_Down_In_Range(int min, int max, int value)
{
    return min <= value && value <= max;
}

// ---- Single keys ----------------------------------------------------------------------------------

bool Settings_Read_Boolean(const QString &key, bool default_value)
{
    bool result = default_value;
    if (PRM_Load(Settings_File)) {
        result = PRM_Get_Boolean(key).value_or(default_value);
        PRM_Free();
    }
    return result;
}

// The same load, read and release as Settings_Read_Boolean, with the same rule about calls while
// the file is open. No range is checked here; the caller has to limit the number.
std::int32_t Settings_Read_Integer(const QString &key, std::int32_t default_value)
{
    std::int32_t result = default_value;
    if (PRM_Load(Settings_File)) {
        result = PRM_Get_Integer(key).value_or(default_value);
        PRM_Free();
    }
    return result;
}

// Called before the settings file is opened for writing and again before it is saved, as well as
// after a successful recognition at start-up. An empty path does nothing, and a file that does not
// exist yet skips the permission change.
void Settings_File_Owner_Only(const QString &path)
{
    if (path.isEmpty())
        return;
    PRM_Owner_Only_File(path);
    // A file left readable by an older run, or by hand, is closed to others at once; one that was
    // not understood is left as it is, its mode too (also the mode of a file a link leads to).
    if (QFileInfo(path).isFile() && !PRM_File_Kept(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// Starts an edit: the keys are then changed in the held file and stored by Settings_File_Close_At
// for the same path. Settings_Loaded becomes true whatever the load returns.
bool Settings_File_Open_At(const QString &path)
{
    Settings_File_Owner_Only(path);
    Settings_Loaded = true;
    return PRM_Load_Or_New(path);
}

bool Settings_File_Close_At(const QString &path)
{
    Settings_File_Owner_Only(path);
    // Both results are taken before they are combined, so the language is still written when the
    // save fails. True needs both to succeed.
    const bool saved = PRM_Save(path);
    const bool language = PRM_Write_Key(path, QStringLiteral("Language"), Settings.Language);
    return saved && language;
}

namespace {

// The standard way to the file, working on the path in Settings_File. It sits behind an interface
// so that another implementation can take its place in the slot below.
class Settings_File_Access_Standard final : public Settings_File_Access
{
public:
    bool Settings_File_Open() override { return Settings_File_Open_At(Settings_File); }
    bool Settings_File_Close() override { return Settings_File_Close_At(Settings_File); }
};
Settings_File_Access_Standard Settings_File_Access_Standard_Form;

} // namespace

// Starts out pointing at the standard object, which has static lifetime. Settings_File_Open and
// Settings_File_Close ask the slot at each call, so a replacement affects both; they should reach
// the same implementation within one edit.
Variant_Slot<Settings_File_Access> Settings_File_Accessor(&Settings_File_Access_Standard_Form);

bool Settings_File_Open() { return Settings_File_Accessor().Settings_File_Open(); }
bool Settings_File_Close() { return Settings_File_Accessor().Settings_File_Close(); }

// ---- Writing --------------------------------------------------------------------------------------

void Settings_Write()
{
    // Sets the keys in the held file without saving it, so the caller opens the file before and
    // saves it after. The order of the calls is the order of the keys: the font rows, for
    // instance, lie between the window places and the colors.
    Write_Rows(Group::Before_Sounds);
    Window_Settings().Sound_Save();
    Window_Settings().ICO_Places_Save();
    Write_Rows(Group::Font);
    Window_Settings().Color_Save();
    Write_Rows(Group::After_Colors);
    Window_Settings().ERR_Range_Save();
    Diagnostics_Settings().OBD_Settings_Save();
}

// Saves everything in one pass at the end of the run: load, let all writers set their keys, save.
// It goes straight to Settings_File rather than through Settings_File_Accessor. The result is true
// only if the save and both single-key writes succeed.
bool Settings_Save_At_Shutdown()
{
    Settings_File_Owner_Only(Settings_File);
    Settings_Loaded = true;
    // Lines the writer could not form (a key of 29 characters or more, a line starting with "=")
    // are written back as they stood by the store.
    PRM_Load_Or_New(Settings_File);
    // The oscilloscope, auto-calibration and ADJ writers follow separately because Settings_Write
    // leaves their keys out. All of them must run before PRM_Save.
    Settings_Write();
    Diagnostics_Settings().OSC_Settings_Save();
    Calibration_Settings().ACB_Settings_Save();
    Calibration_Settings().ADJ_Settings_Save();
    bool ok = PRM_Save(Settings_File);
    // The write stands to the left of && on purpose: with ok first, a failed save would skip it.
    // The GEN_Expert write below uses the same order.
    ok = PRM_Write_Key(Settings_File, QStringLiteral("Language"), Settings.Language) && ok;
    // The hidden diagnostic switches never outlive the run.
    Settings.Service_Mode = false;
    Settings.Fault_Trace = false;
    ok = PRM_Write_Key(Settings_File, QStringLiteral("GEN_Expert"), QString()) && ok;
    return ok;
}
