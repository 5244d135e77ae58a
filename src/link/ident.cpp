/*
 * Turns the identification reply into the global firmware record and the feature switches that the
 * rest of the program follows. Ident_Decode copies name, date, version, counters and reply lengths
 * out of the reply, then has the version text parsed into one number. Family, level and date
 * predicates are range tests on that number, so it must be set before they are asked.
 * FW_Features_Apply turns their answers into view calls, cleared configuration options and one
 * switch record for the main window. FW_Update_Check relies on the level byte stored by the
 * decoding.
 */
#include "link/ident.h"

#include "core/general.h"
#include "core/globals.h"
#include "link/calibration_link_interface.h"
#include "link/diagnostics_link_interface.h"
#include "core/config_texts_interface.h"
#include "link/identification_views_interface.h"
#include "link/connection_services_interface.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/decoders_state.h"
#include "link/unfilled_bytes.h"
#include "link/frame_buffers.h"
#include "link/link_window_interface.h"
#include "link/calibration_data.h"

FW_Ident_Class FW_Ident;
double MAP_Sensor_Scale = 0.8479;

QList<qint32> FW_YW_Codes_Stock()
{
    return {1, 2, 4};
}



namespace {

// Firmware names of the controller models (rows 1..12; rows 1 and 2 are blank) and their short codes.
const char *const Firmware_Names[13] = {"",         "",          "",          "VarnelKA",   "BVflux4",
                                        "BVflux6",  "BVflux8",   "BVfluxKB",  "BVfluxKC",   "BVflux4OBD",
                                        "BVflux6OBD", "BVflux8OBD", "BVfluxKD"};
// Runs parallel to Firmware_Names, row by row. Rows 9 to 11 share their codes with rows 4 to 6, so
// only FW_Model_Index tells an OBD model from its plain counterpart.
const char *const Model_Codes[13] = {"", "", "", "KA", "BVf4", "BVf6", "BVf8", "KB", "KC", "BVf4", "BVf6", "BVf8", "KD"};

// Both bounds are inclusive, so adjoining ranges such as 500..599 and 600..699 neither overlap nor
// leave a gap.
bool In(qint32 v, qint32 lo, qint32 hi)
{
    return v >= lo && v <= hi;
}

// Trims control characters and blanks (codes up to 32) at both ends; every other byte is kept.
QString Trim_Bytes(const QString &text)
{
    // Text made only of blanks ends with begin equal to end and gives an empty string; the second
    // loop cannot run past begin.
    int begin = 0;
    int end = static_cast<int>(text.size());
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// On failure value keeps what it held, so callers must look at the result before using it. Blanks
// around the digits are accepted.
bool Number_Of(const QString &text, qint32 &value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

}   // namespace

// ---- Version and model -------------------------------------------------------------------------

qint32 FW_Version_From_Text(const QString &version)
{
    // Splits at the first dot only. "3.80" gives 3 * 100 + 80 = 380, but "3.8" gives 308, since
    // the second part is read as a whole number. "3.80.1" gives 0 because "80.1" is no integer.
    const int dot = static_cast<int>(version.indexOf(QLatin1Char('.')));
    qint32 x = 0;
    qint32 y = 0;
    if (dot < 0)
        return Number_Of(version, x) ? x : 0;
    if (!Number_Of(version.left(dot), x) || !Number_Of(version.mid(dot + 1), y))
        return 0;
    return x * 100 + y;
}

// Both sides are compared in upper case and without blanks, so "bvflux 4 obd" finds row 9. Without
// a match the index and code of the previous identification stay in FW_Ident.
QString FW_Model_Identify(const QString &name)
{
    QString key = name;
    key.remove(QLatin1Char(' '));
    key = key.toUpper();
    QString display = QStringLiteral("Unknow");
    if (key.isEmpty())
        return display;
    for (int row = 1; row <= 12; ++row) {
        const QString entry = QString::fromLatin1(Firmware_Names[row]).toUpper();
        // The blank rows are skipped here, so their display names are never chosen.
        if (entry.isEmpty() || entry != key)
            continue;
        FW_Ident.FW_Model_Index = row;
        FW_Ident.FW_Model_Code = QString::fromLatin1(Model_Codes[row]);
        display = Settings.Program_Names[row];
    }
    return display;
}

QStringList FW_Model_Names()
{
    QStringList names;
    for (int row = 1; row <= 12; ++row)
        if (*Firmware_Names[row])
            names << QString::fromLatin1(Firmware_Names[row]);
    return names;
}

// Replaces Program_Name in place, so the raw firmware name must be loaded before each run; a
// repeated run would look up the display name instead. The version number drops to 0 first, so a
// missing version text leaves no older number behind.
void FW_Version_Parse()
{
    Config_Class &c = Config_Object;
    FW_Ident.FW_Version_Number = 0;
    FW_Ident.FW_Model_Quoted.clear();
    const bool named = !c.Program_Name.isEmpty();
    if (named) {
        c.Program_Name = FW_Model_Identify(Trim_Bytes(c.Program_Name));
        FW_Ident.FW_Model_Quoted = QLatin1Char('"') + c.Program_Name + QLatin1Char('"');
    }
    if (!c.Program_Version.isEmpty()) {
        FW_Ident.FW_Version_Number = FW_Version_From_Text(c.Program_Version);
        if (named)
            Firmware_Switch_Window().About_Firmware_Enable(true);
    }
    if (!named)
        Firmware_Switch_Window().About_Firmware_Enable(false);
}

// Version 0 counts as small family. For example 380 gives 2 to 4 cylinders, 580 gives 4 to 4 and
// 680 gives 4 to 8. The minimum is provisional: FW_Ident_Switches_Set may raise it.
void FW_Family_Set(qint32 version)
{
    const bool small = version < 400;
    FW_Ident.FW_Small_Family_Flag = small;
    FW_Ident.FW_Byte_Order_Flag = !small;
    FW_Ident.FW_Cylinders_Min = small ? 2 : 4;
    FW_Ident.FW_Cylinders_Max = small || In(version, 500, 599) ? 4 : 8;
}

// ---- Predicates --------------------------------------------------------------------------------

bool FW_Level(int n)
{
    // The upper bound keeps a level inside its own hundred: for n = 80, versions 380..399 pass,
    // while 400 and 480 fail because family 4 is not in the list.
    const qint32 v = FW_Ident.FW_Version_Number;
    for (int family : {1, 3, 5, 6, 8})
        if (In(v, family * 100 + n, family * 100 + 99))
            return true;
    return false;
}

bool FW_Tools_TS()
{
    return (FW_Ident.FW_Small_Family_Flag && FW_Ident.FW_Version_Number >= 360) || FW_Ident.FW_Variant_Flag;
}

bool FW_Family_568()
{
    const qint32 v = FW_Ident.FW_Version_Number;
    return In(v, 560, 599) || In(v, 660, 699) || In(v, 860, 899);
}

bool FW_Level_71_Small()
{
    const qint32 v = FW_Ident.FW_Version_Number;
    return In(v, 171, 199) || In(v, 371, 399);
}

bool FW_Pet_RPM_Points_Carried()
{
    // Works out to versions 171..186 and 371..386.
    return FW_Level_71_Small() && !FW_Level_87();
}

bool FW_Level_77_No_1()
{
    // Unlike FW_Level(77), this leaves out family 1, so 177..199 fail.
    const qint32 v = FW_Ident.FW_Version_Number;
    return In(v, 377, 399) || In(v, 577, 599) || In(v, 677, 699) || In(v, 877, 899);
}

bool FW_Level_82_Big()
{
    const qint32 v = FW_Ident.FW_Version_Number;
    // Reads FW_OBD_Module_Flag, so FW_Ident_Switches_Set must have run for the current version
    // before this answer counts.
    return (In(v, 582, 599) || In(v, 682, 699) || In(v, 882, 899)) && !FW_Ident.FW_OBD_Module_Flag;
}

// The date matters only when the version equals a listed one. With 380 listed, 380 passes or fails
// by Program_Date alone, while 381 takes the plain predicate whatever its date.
static bool Date_Gate(std::initializer_list<qint32> versions, const QString &date, bool otherwise)
{
    for (qint32 v : versions)
        if (FW_Ident.FW_Version_Number == v)
            return Date_Not_Before(Config_Object.Program_Date, date);
    return otherwise;
}

bool FW_Level_80_Date(const QString &date)
{
    return Date_Gate({180, 380, 580, 680, 880}, date, FW_Level_80());
}

bool FW_Level_81_Date(const QString &date)
{
    // 181 is not listed, so it passes through FW_Level_81 without a date test; the same holds for
    // 184 in FW_Level_84_Date.
    return Date_Gate({381, 581, 681, 881}, date, FW_Level_81());
}

bool FW_Level_82_Date(const QString &date)
{
    return Date_Gate({582, 682, 882}, date, FW_Level_82_Big());
}

bool FW_Level_84_Date(const QString &date)
{
    return Date_Gate({384, 584, 684, 884}, date, FW_Level_84());
}

// ---- Identification ----------------------------------------------------------------------------

bool Ident_Decode(const quint8 *reply, int length)
{
    // Tested before anything is stored, so a rejected reply leaves the previous identification
    // whole.
    if (!reply || length < Ident_Reply_Min_Length)
        return false;
    Config_Class &c = Config_Object;

    // Level byte and the 30 text bytes (one character per byte).
    FW_Ident.Ident_Level = reply[2];
    // The text has fixed columns: name in 0..15, date in 16..25, version in 26..29. These are
    // reply bytes 3..32, and the counters follow directly at 33.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(reply + 3), 30);
    c.Program_Name = Trim_Bytes(text.left(16));
    c.Program_Date = text.mid(16, 10);
    c.Program_Version = text.mid(26, 4);

    // The firmware name and version of the text.
    FW_Version_Parse();

    // Work counters.
    c.Work_Gas = Bytes3_To_Int(reply[33], reply[34], reply[35]);
    c.Work_Petrol = Bytes3_To_Int(reply[36], reply[37], reply[38]);
    Connection_Services().Log_Event(4, QString());

    // Reply lengths.
    Link_Frames.Live_Length = reply[39];
    Link_Frames.Reply_Length_36 = reply[40];
    Link_Frames.Reply_Length_37 = reply[41];
    Link_Frames.Reply_Length_43 = reply[42];
    Link_Frames.Reply_Length_39 = reply[43];
    FW_Ident.Ident_Emergency_Count = reply[44];
    // Byte 45 is passed over; the lengths go on at 46.
    Link_Frames.Reply_Length_62 = reply[46];
    Link_Frames.Reply_Length_64 = reply[47];

    // A controller identified: its sensor types are not known until its parameter block, and no
    // byte read before is its own.
    Decoders.TS_Type_Read = -1;
    Config_Object.Wire_Read = CFG_Wire_Bytes{};
    Unfilled_Bytes = Unfilled_Bytes_Class{};

    // Family.
    FW_Family_Set(FW_Ident.FW_Version_Number);
    // Overrides the length just taken from byte 42, so this must stay after both the copying and
    // the family decision.
    if (FW_Ident.FW_Small_Family_Flag)
        Link_Frames.Reply_Length_43 = 4;

    // The variant controller.
    FW_Ident.FW_Variant_Flag = In(FW_Ident.FW_Version_Number, 160, 199);

    // The windows follow the new firmware.
    Firmware_Switch_Window().Design_Reload();
    Firmware_Switch_Window().Injector_Panels_Free();
    FW_Features_Apply();
    if (FW_Ident.FW_Variant_Flag)
        Identification_Views().CFG_Variant_Apply();
    return true;
}

void FW_Ident_Switches_Set()
{
    const bool small = FW_Ident.FW_Small_Family_Flag;
    // Narrows the minimum from FW_Family_Set: version 360 goes from 2 up to 4, while 363 keeps 2.
    FW_Ident.FW_Cylinders_Min = (small && FW_Level_63()) ? 2 : 4;
    FW_Ident.FW_Factor_Direct_Flag = small ? FW_Level_63() : FW_Level_64();
    // The model test concerns the big family only; a small-family controller from level 70 gets
    // the flag whatever its model row.
    FW_Ident.FW_OBD_Module_Flag = FW_Level_70() && !(!small && In(FW_Ident.FW_Model_Index, 9, 11));
    FW_Ident.FW_Diagram_Flag = FW_Level_77_No_1();
    FW_Ident.FW_DIC_Power_Flag = FW_Level_80_Date(QStringLiteral("2016.11.10"));
}

void FW_Features_Apply()
{
    Config_Class &c = Config_Object;
    const bool small = FW_Ident.FW_Small_Family_Flag;
    const bool big = !small;
    // Collects the decisions for the main window, which receives them in one call near the end.
    FW_Feature_Switches sw;

    // Yellow-wire function codes.
    FW_Ident.YW_Codes = FW_YW_Codes_Stock();
    c.PG_Yellow_Wire = 1;

    // Base step.
    Identification_Views().PI_Polarity_Pos_Draw(clBlack);
    // Level 32 is stored as 0. Values from 64 up are left alone, because FW_Update_Check still has
    // to see them.
    if (FW_Ident.Ident_Level == 32)
        FW_Ident.Ident_Level = 0;
    Identification_Views().GLS_Types_Build();
    Calibration_Reply_Views().TAB_Trail_Clear();
    MAP_Sensor_Scale = 0.8479;

    // The cylinder minimum, the factor encoding, the OBD module, the factor diagram, the DIC power.
    FW_Ident_Switches_Set();

    // OBD.
    sw.OBD_On_Enabled = FW_Level_70();
    Diagnostics_Reply_Views().OBD_Link_State_Show(FW_Level_70());
    Diagnostics_Reply_Views().OBD_Trim_Row_Setup(FW_Ident.FW_OBD_Module_Flag);
    Calibration_Reply_Views().DIC_Counters_Show(FW_Ident.FW_OBD_Module_Flag);

    // Petrol-injector group switch of the small family from level 71.
    sw.GPG_PI_Enabled = FW_Level_71_Small();

    // Level 72: ratio and injector-block groups; the yellow-wire code 8.
    sw.GI_Ratio_Block = FW_Level_72();
    // The list was replaced by the stock codes above, so repeated runs cannot pile up several
    // entries of 8.
    if (FW_Level_72())
        FW_Ident.YW_Codes.append(8);

    // Level 73: valve item and the adjustment scripts.
    sw.Menu_Tools_Valve = FW_Level_73();
    sw.Adjust_By_Consumption = FW_Level_73();
    sw.GLS_SW_Mode = FW_Level_73();
    Calibration_Data.ADJ_SCR_Table[0].Enabled = true;
    Calibration_Data.ADJ_SCR_Table[1].Enabled = FW_Level_73();
    Calibration_Data.ADJ_SCR_Table[2].Enabled = FW_Level_73();
    // The Enabled flags are set first, so they are already current when the list is rebuilt.
    if (Link_Connected)
        Calibration_Reply_Views().ADJ_Script_List_Build();

    // Factor diagram.
    sw.Fac_Diagram_Untick = !FW_Ident.FW_Diagram_Flag;

    // Level 78: DIC turn-on (never with the variant) and the petrol-mode buzzer (small family).
    if (!(FW_Level_78() && !FW_Ident.FW_Variant_Flag))
        c.Auto_Corr_MAP = false;
    // These options are only ever cleared here, where the firmware lacks them; a supported option
    // keeps the value it had.
    if (!(FW_Level_78() && small))
        c.Buzzer_Petrol_Mode_ON = false;

    // Level 79.
    if (!(FW_Level_79() && !FW_Ident.FW_Variant_Flag))
        c.CFG_Map_Fixed_Petrol_ON = false;
    if (!FW_Level_79())
        c.CFG_GI_Closed_ON = false;

    // Level 80.
    if (!FW_Level_80()) {
        c.CFG_PI_Valvetronic_ON = false;
        c.CFG_PI_Start_Stop_ON = false;
    }
    if (!(FW_Level_80() && !FW_Ident.FW_Variant_Flag && small))
        c.CFG_PI_Extra_ON = false;

    // Cylinder-spread gauge.
    sw.Panel_GEN_Range = !(small && FW_Ident.FW_Version_Number < 382);

    // MAP sensor types of this model.
    if (FW_Ident.FW_Version_Number > 0)
        Identification_Views().MAP_Types_Build_For_Model();

    // Temperature sensor types and the reply position of parameter 180.
    sw.Temp_Sensor_Types = FW_Level_85();
    // Version 384 has the box enabled. At 385 it is disabled but not unticked, since
    // Fac_Diagram_Untick follows FW_Diagram_Flag alone.
    sw.Fac_Diagram_Enabled = FW_Ident.FW_Diagram_Flag && !FW_Level_85();
    FW_Ident.TS_Type_Position = big ? 151 : 123;
    sw.Consumption_Window = FW_Level_87();
    sw.GPG_PI_Visible = !FW_Level_87();
    // Replaces the position set just above: 385 keeps 123 and 387 gets 109, while 585 keeps 151
    // and 587 gets 113.
    if (FW_Level_87())
        FW_Ident.TS_Type_Position = big ? 113 : 109;
    else
        Identification_Views().CNP_Close();

    // Yellow-wire functions.
    Config_Texts().YW_Functions_Build();

    // Maintenance item.
    sw.Menu_Tools_TS = FW_Tools_TS();

    // The main window's switches that every identification resets.
    sw.Button_GEN_ID_Down = true;
    sw.Injection_Diagram_Timer = true;
    sw.Password_Check_Arm = true;

    Firmware_Switch_Window().Features_Applied(sw);
    // The factor view from its box, once the box is unticked where the firmware has no diagram.
    Calibration_Reply_Views().FAC_View_Switch();
}

// Call it after Ident_Decode, which stores the level byte. Close_Pending is cleared whatever the
// outcome, and the main window is enabled again once a level below 64 is seen.
bool FW_Update_Check(bool from_application_address)
{
    Close_Pending = false;
    const bool update = FW_Ident.Ident_Level >= 64;
    if (update) {
        if (from_application_address) {
            Firmware_Switch_Window().Update_Message(MSG_Kinds::Version_Error);
            Firmware_Switch_Window().Download_Page_Open();
        } else {
            Firmware_Switch_Window().Update_Message(MSG_Kinds::Incompatible);
        }
    }
    Firmware_Switch_Window().Main_Window_Enable(!update);
    return update;
}

QString FW_Download_Url(const QString &download_host)
{
    QString host = download_host.trimmed();
    // The scheme test ignores letter case, so a host that already carries one does not get a
    // second.
    if (!host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        host.prepend(QLatin1String("http://"));
    // Strips every trailing slash, so the path appended below is joined by exactly one.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/?dir=Program%2FORVIX");
}
