#pragma once
// Identification of the connected controller: firmware name, date and version, work counters,
// the reply lengths it announces, the firmware version number with its family and level
// predicates, and the firmware feature switches.
//
// FW_Version_Number is x * 100 + y for the version text "x.y": the hundreds digit is the family
// (1, 3, 4, 5, 6, 8), the last two digits the level within the family. Below 400 is the small
// family, 400 and above the big family, whose replies come low byte first (FW_Byte_Order_Flag).
// The data lengths of the reply blocks (Live_Length, Reply_Length_36, ...) are link registers of
// frames.h; the identification reply sets them.

#include <QString>
#include <QList>
#include <QStringList>
#include <QtGlobal>


// Yellow-wire function codes every firmware offers (1, 2, 4); some add 8.
QList<qint32> FW_YW_Codes_Stock();

// ---- Firmware of the connected controller (0 / cleared before any identification) ------------
// What the identification reply told of the connected firmware; a fresh record is no controller.
struct FW_Ident_Class
{
    qint32 FW_Version_Number = 0;
    bool FW_Byte_Order_Flag = false;      // version 400 or more (big family)
    bool FW_Small_Family_Flag = true;    // its complement
    bool FW_Variant_Flag = false;         // version 160..199
    bool FW_Factor_Direct_Flag = false;   // small family at level 63, big family at level 64
    bool FW_OBD_Module_Flag = false;      // level 70 and not one of the big family's OBD models (9, 10, 11)
    bool FW_Diagram_Flag = false;         // level 77 in the families 3, 5, 6, 8
    bool FW_DIC_Power_Flag = false;       // FW_Level_80_Date("2016.11.10")
    quint8 Ident_Level = 0;           // identification level byte; 64 or more: update needed
    quint8 Ident_Emergency_Count = 0; // identification byte 44 (emergency gas-start counter)
    qint32 FW_Model_Index = 0;        // row of the firmware-name table (3..12), 0 when unknown
    QString FW_Model_Code;        // its short code ("KA", "BVf4", ...), empty when unknown
    QString FW_Model_Quoted;      // the model display name in double quotes
    qint32 TS_Type_Position = 123;      // reply position of parameter 180's first byte (index + 1)
    qint32 FW_Cylinders_Min = 4;      // limits of the cylinder-count edit for this firmware
    qint32 FW_Cylinders_Max = 8;
    QList<qint32> YW_Codes = FW_YW_Codes_Stock(); // yellow-wire function codes this firmware offers (1, 2, 4[, 8])
};
extern FW_Ident_Class FW_Ident;

// MAP sensor scale of the pressure conversions (set to 0.8479 at identification and when the MAP
// type is shown).
extern double MAP_Sensor_Scale;


// Version number of a version text: "x.y" -> x * 100 + y (0 when either part is not a number);
// a text without "." gives its whole value when it is a number, else 0.
qint32 FW_Version_From_Text(const QString &version);
// Sets FW_Version_Number, FW_Model_Quoted and the model (FW_Model_Identify) from Config_Object's
// Program_Name and Program_Version; Program_Name becomes the model display name.
void FW_Version_Parse();
// The family of firmware version v as its identification sets it: the small family (below 400)
// or the big one (byte order, the RPM table's size), and the limits of the cylinder count.
// Without a controller a car file's firmware sets it the same way.
void FW_Family_Set(qint32 version);
// Model index and short code of a firmware name (blanks ignored, letter case ignored); returns the
// display name from Settings.Program_Names, "Unknow" when no row matches (index and code then
// unchanged).
QString FW_Model_Identify(const QString &name);
// The firmware names of the model table, rows 3..12 in row order (the names FW_Model_Identify knows).
QStringList FW_Model_Names();

// ---- Predicates (no side effects) ------------------------------------------------------------
// Level n (63..87): v in 1n..199, 3n..399, 5n..599, 6n..699 or 8n..899; family 4 never.
bool FW_Level(int n);
inline bool FW_Level_63() { return FW_Level(63); }
inline bool FW_Level_64() { return FW_Level(64); }
inline bool FW_Level_70() { return FW_Level(70); }
inline bool FW_Level_72() { return FW_Level(72); }
inline bool FW_Level_73() { return FW_Level(73); }
inline bool FW_Level_75() { return FW_Level(75); }
inline bool FW_Level_76() { return FW_Level(76); }
inline bool FW_Level_78() { return FW_Level(78); }
inline bool FW_Level_79() { return FW_Level(79); }
inline bool FW_Level_80() { return FW_Level(80); }
inline bool FW_Level_81() { return FW_Level(81); }
inline bool FW_Level_84() { return FW_Level(84); }
inline bool FW_Level_85() { return FW_Level(85); }
inline bool FW_Level_86() { return FW_Level(86); }
inline bool FW_Level_87() { return FW_Level(87); }
bool FW_Family_568();       // 560..599, 660..699, 860..899
bool FW_Level_71_Small();   // 171..199, 371..399
// The small family's petrol-by-RPM points: read (193) and sent back (192) from level 71 below 87,
// whose 192 carries the fifth curve alone. A car file of another firmware never had them from its
// controller.
bool FW_Pet_RPM_Points_Carried();
bool FW_Level_77_No_1();    // 377..399, 577..599, 677..699, 877..899
bool FW_Level_82_Big();     // 582..599, 682..699, 882..899 without FW_OBD_Module_Flag
bool FW_Tools_TS();         // the service-timer tools: small family from 360, or the variant
// Date-gated levels: at exactly that level the firmware date (Program_Date) must be the same as
// or later than date; other versions take the plain predicate.
bool FW_Level_80_Date(const QString &date);   // 180, 380, 580, 680, 880
bool FW_Level_81_Date(const QString &date);   // 381, 581, 681, 881
bool FW_Level_82_Date(const QString &date);   // 582, 682, 882 (else FW_Level_82_Big)
bool FW_Level_84_Date(const QString &date);   // 384, 584, 684, 884

// ---- Identification --------------------------------------------------------------------------
// Length of an identification reply that Ident_Decode accepts: data bytes 0..47 (address,
// command, level byte, 30 text bytes, counters, lengths) and the sum byte after them, which is
// never read as data.
constexpr int Ident_Reply_Min_Length = 49;
// Decodes the identification reply (byte 0 the address). A reply shorter than
// Ident_Reply_Min_Length changes nothing and returns false. Runs FW_Features_Apply. The controller's
// sensor types are then unknown (Decoders.TS_Type_Read) until its parameter block.
bool Ident_Decode(const quint8 *reply, int length);
// The feature switches for the current firmware (also at start-up with version 0, after a car
// file was applied, after a firmware update and in master mode).
void FW_Features_Apply();
// The identification's switches that follow its version and family, and nothing else (no window,
// no other unit): the cylinder minimum, the factor encoding, the OBD module, the factor diagram,
// the DIC power switch. FW_Features_Apply sets them first.
void FW_Ident_Switches_Set();
// True (and the main window disabled through Firmware_Switch_Window) when the identification level byte is 64
// or more. from_application_address: the identify reply came from the application address.
bool FW_Update_Check(bool from_application_address);
// The download page opened when the firmware must be updated.
QString FW_Download_Url(const QString &download_host);

// Ident_Decode also calls, through the subsystems' interfaces: Log_Event (kind 4) and CFG_Variant_Apply;
// FW_Features_Apply calls PI_Polarity_Pos_Draw, GLS_Types_Build, TAB_Trail_Clear,
// OBD_Link_State_Show, OBD_Trim_Row_Setup, DIC_Counters_Show, ADJ_Script_List_Build (connected),
// FAC_View_Switch, MAP_Types_Build_For_Model, CNP_Close (below level 87), YW_Functions_Build, and
// sets ADJ_SCR_Table[..].Enabled (By_Consumption and By_Stand from level 73).
//
// What FW_Features_Apply decides for the main window's own controls; the main window (and later
// the configuration pages) see them through Firmware_Switch_Window().Features_Applied.
struct FW_Feature_Switches {
    bool Menu_Tools_Valve = false;      // level 73
    bool Menu_Tools_TS = false;         // small family from 360, or the variant: switched on (never off)
    bool Panel_GEN_Range = false;       // cylinder-spread gauge: not for the small family below 382
    bool Button_GEN_ID_Down = true;     // the identification button is pressed down
    bool Injection_Diagram_Timer = true; // Timer_Injection_Diagram is started
    bool Password_Check_Arm = true;     // the controller access-password check is armed again
    bool Adjust_By_Consumption = false; // adjustment scripts "By_Consumption" and "By_Stand" (level 73)
    bool Consumption_Window = false;    // level 87 (an open consumption window closes below it)
    bool OBD_On_Enabled = false;        // level 70 (also Button_OBD_Factors_Clear)
    bool Temp_Sensor_Types = false;     // level 85: GroupBox_CFG_Temp_Sensor
    bool GI_Ratio_Block = false;        // level 72: GroupBox_CFG_GI_Ratio, GroupBox_CFG_GI_Block
    bool GPG_PI_Enabled = false;        // FW_Level_71_Small: GroupBox_CFG_GPG_PI enabled
    bool GPG_PI_Visible = true;         // below level 87: GroupBox_CFG_GPG_PI shown beside GroupBox_CFG_GPG
    bool Fac_Diagram_Enabled = false;   // FW_Level_77_No_1 and below level 85: CheckBox_CFG_Fac_Diagram
    bool Fac_Diagram_Untick = true;     // without FW_Level_77_No_1 the diagram box is unticked
    bool GLS_SW_Mode = false;           // level 73: Button_CFG_GLS_SW_Mode shown, hand cursor on its label
};

