#include "config/car_file.h"

#include "config/config_types.h"
#include "config/calibration_car_file_interface.h"
#include "link/config_defaults.h"
#include "link/diagnostics_link_interface.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/program_version.h"
#include "config/car_file_service_book_interface.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/calibration_data.h"
#include "link/fac_curve_rule.h"
#include "link/wire_check.h"
#include "link/wire_format.h"

#include <QFileInfo>

#include <limits>
#include <optional>
#include <type_traits>

QString Car_File_Error;

namespace {

const char *const GEN_Keys[10] = {"GEN_RPM",  "GEN_PressVap",   "GEN_PressColl", "GEN_PressDiff", "GEN_TempVap",
                                  "GEN_TempGas", "GEN_TempInside", "GEN_Power",   "GEN_Gas",       "GEN_Pet"};
const char *const GEN_OBD_Keys[7] = {"GEN_OBD_Short_Trim",   "GEN_OBD_Long_Trim",    "GEN_OBD_Fac_IR_K",
                                     "GEN_OBD_Fac_PW_K",     "GEN_OBD_Fac_IR_K_Avr", "GEN_OBD_Fac_PW_K_Avr",
                                     "GEN_OBD_Protocol"};

// Keys read by CFG_Car_Owner_Keys_Read rather than CFG_File_Read.
const char *const Car_Owner_Texts[12] = {"Car_Model",    "Car_Engine",   "Car_Jet",    "Date_Mounting",
                                         "Car_Mils",     "Date_Installer", "User_Name", "User_Phone",
                                         "User_Address", "User_eMail",   "Car_Comments", "Date_Save"};

// The table in writer order. "@..." rows are groups written by code of their own.
const char *const Key_Table[] = {
    "@APP", "@GEN", "@GEN_OBD",
    "Program_Name", "Program_Version", "Program_Date", "Work_Gas", "Work_Petrol",
    "PG_Temper", "PG_Pressure", "PG_RPM", "PG_Time", "PG_Delay", "PG_Preheating", "PG_Preheating_Temp",
    "PG_Preheating_ms", "PG_TempVapBreak_ON",
    "GP_Buzzer", "GP_Pressure", "GP_Time", "GP_RPM_Temp", "GP_RPM_Petrol", "GP_RPM_Gas",
    "RPM_Source", "Check_Sensors", "Sensor_OFF", "Save_Map", "Period_Save_Map", "SaveMap_TempVap",
    "Polarity_Pulse", "MonoInject", "NoSequentInject",
    "Inject_Type", "Inject_Num", "Inject_Range", "Inject_Start", "Inject_Duty", "Inject_Period", "Inject_Accelerator",
    "Pressure_1_Bar", "Liambda_Type", "Liambda_Sensor",
    "Level_Type", "Level_Invert", "Level_Sensitiv", "Level_90", "Level_Low", "Level1", "Level2", "Level3", "Level4",
    "Level5", "Level_DIN1", "Software_ETALON", "@SoftWare",
    "Car_ID", "Car_Model", "Car_Engine", "Car_Jet", "Date_Mounting", "Car_Mils", "Date_Installer",
    "User_Name", "User_Phone", "User_Address", "User_eMail", "Car_Comments", "Date_Save",
    "RPM_Sensitiv", "RPM_Filter", "RPM_AutoFilter", "SaveMap_RPM_From", "SaveMap_RPM_To",
    "Supp_DiffPress", "Infl_DiffPress_B", "Infl_DiffPress_S", "Supp_TempGas", "Infl_TempGas_B", "Infl_TempGas_S",
    "Supp_Power", "Infl_Power", "LPG_on", "Petrol_Filter", "Petrol_Filter_ON", "Petrol_Pass_ON", "GP_TempVap",
    "Inject_Auto", "Inject_AutoTempGas", "Auto_Corr_MAP", "GP_Link", "RPM_Virtual",
    "Inject_PMC", "Inject_SC", "Inject_Corr", "Inject_Corr_Count", "Inject_Corr_Factor",
    "PG_Petrol_Valve", "PG_GAS_Accident", "MAZDA_ON_Inject", "MAZDA_Factor_Inject", "GAS_Accident_Count",
    "GP_Pressure_High", "GP_RPM_Petrol_Idle_ON", "GP_RPM_Petrol_Idle", "GP_Cut_Off_Mode_Time_ON",
    "GP_Cut_Off_Mode_Time", "Petrol_Filter_Factor", "PG_GAS_Hot_Engine", "Service_Time", "Service_Time_Cnt",
    "PG_Yellow_Wire", "PG_YW_Delay", "PG_YW_Impulse", "Enrichment_Petrol_ON", "Enrichment_Petrol_RPM",
    "Enrichment_Petrol_mls", "Service_Time_Block", "Service_Time_Speed", "GP_Pressure_High_ON",
    "Blow_Off_Valve_ON", "Blow_Off_Mode_ON", "Blow_Off_Full_Group_ON", "Blow_Off_Press_High", "Blow_Off_Press_Low",
    "Blow_Off_Gas_Pulse", "Blow_Off_Gas_Period", "LANOS_ON_Inject", "RPM_Engine_OFF_VAC", "RPM_Engine_OFF_VOLT",
    "Infl_Turbo", "OBD_ON", "OBD_Corr_ON", "OBD_Short_Trim_ON", "OBD_Long_Trim_ON",
    "OBD_Range", "OBD_Sensitiv", "OBD_Idle_Run", "OBD_Vacuum", "GPG_PET_RPM_On", "@GPG",
    "Inject_Ratio_12", "Inject_Ratio_34", "Inject_Ratio_56", "Inject_Ratio_78", "Gas_Injectors_Lock",
    "@OBD_Factor", "@OBD_Protocol",
    "OBD_Corr_IR_ON", "OBD_Corr_PW_ON", "OBD_Corr_Mode_ON", "OBD_Invert_Short_ON", "OBD_Invert_Long_ON",
    "FAC_Diagram_ON", "@FAC", "Inject_Min", "DIC_Adaptation_ON", "DIC_Power_ON", "DIC_Idle_Run_ON", "@DIC_Factor",
    "Buzzer_Petrol_Mode_ON", "CFG_Map_Fixed_Petrol_ON", "CFG_GI_Closed_ON", "CFG_PI_Valvetronic_ON",
    "CFG_PI_Start_Stop_ON", "CFG_PI_Extra_ON", "@PI_Extra",
    "OBD_ERR_Clear_ON", "OBD_ERR_Clr_All_ON", "OBD_ERR_Clr_Sel_ON", "OBD_ERR_Number", "OBD_ERR_Counter_ON",
    "OBD_ERR_Counter", "OBD_ERR_RPM", "OBD_ERR_Timer", "OBD_ERR_Error", "@OBD_ERR_List",
    "RPM_TMR_Div_64", "GLS_Set_Empty_On", "GLS_Set_Empty_Low", "GLS_Set_Empty_High", "GLS_Set_Full_On",
    "GLS_Set_Full_Low", "GLS_Set_Full_High", "PS_Press_Type", "PS_PressOffset", "TS_Type",
    "GLS_Consumption_On", "GLS_CNP_Show_RC_On", "GLS_CNP_Show_DIN_On", "GLS_CNP_Show_Mode", "GLS_CNP_Liters",
    "GLS_CNP_Timer", "GLS_CNP_RPM", "GLS_CNP_Show_Level",
    // The RPM correction table's keys follow (written by the calibration, TAB_Car_File_Write).
};

// Keys that came with a later build than 5.12: a build writes only the keys it had.
bool Key_Of_Build(const QString &key, Program_Build build)
{
    if (key == QLatin1String("PS_Press_Type") || key == QLatin1String("PS_PressOffset"))
        return Program_Build_Since(build, Program_Build::B5_14_0529); // the MAP sensor types of 2019.05
    if (key == QLatin1String("PG_TempVapBreak_ON"))
        return Program_Build_Since(build, Program_Build::B5_17);
    if (key == QLatin1String("TS_Type") || key.startsWith(QLatin1String("GLS_")))
        return Program_Build_Since(build, Program_Build::B5_20);
    return true;
}

// The writer's keys of the build in force.
QStringList Of_Build_In_Force(QStringList keys)
{
    const Program_Build build = Program_Build_Current();
    keys.removeIf([build](const QString &key) { return !Key_Of_Build(key, build); });
    return keys;
}

QString Curve_Key(int c, const char *axis, int i) { return QStringLiteral("FAC_%1_%2_%3").arg(c).arg(QLatin1String(axis)).arg(i); }

// A curve whose sixteen keys the file holds, every one 0: the form a program writes of a curve no
// controller gave it (a controller without that curve). It is no curve at all (its factors 0 would
// take the gas away), so it is not taken: the curve stays as the program holds it.
bool Curve_Never_Given(int c)
{
    for (int i = 0; i <= 7; ++i)
        for (const char *axis : {"X", "Y"})
            if (PRM_Get_Text(Curve_Key(c, axis, i)).value_or(QString()).trimmed() != QLatin1String("0"))
                return false;
    return true;
}

// Number of trouble-code words a count stands for.
int OBD_Error_Count(qint32 n)
{
    if (n <= 0) return 0;
    return qMin(int(n & 0xFF), CFG_OBD_Error_Max);
}

// Expands the table for the given conditions into keys.
QStringList Expand(bool auto_corr_map, bool fac_diagram_on, bool pi_extra_on, int obd_errors)
{
    QStringList keys;
    for (const char *row : Key_Table) {
        const QLatin1String r(row);
        if (r == QLatin1String("@APP")) {
            keys << QStringLiteral("APP_Name") << QStringLiteral("APP_Version") << QStringLiteral("APP_Date");
        } else if (r == QLatin1String("@GEN")) {
            for (const char *k : GEN_Keys) keys << QLatin1String(k);
        } else if (r == QLatin1String("@GEN_OBD")) {
            for (const char *k : GEN_OBD_Keys) keys << QLatin1String(k);
        } else if (r == QLatin1String("@SoftWare")) {
            keys << QStringLiteral("SoftWare_Mode") << QStringLiteral("SoftWare_Curr_3") << QStringLiteral("SoftWare_Curr_2")
                 << QStringLiteral("SoftWare_Curr_1") << QStringLiteral("SoftWare_Curr_0");
        } else if (r == QLatin1String("@GPG")) {
            for (int n = 1; n <= 8; ++n)
                keys << QStringLiteral("GPG_PET_RPM_RPM_%1").arg(n) << QStringLiteral("GPG_PET_RPM_Cyc_%1").arg(n);
        } else if (r == QLatin1String("@OBD_Factor")) {
            if (!auto_corr_map) keys << QStringLiteral("OBD_Factor_IR_K") << QStringLiteral("OBD_Factor_PW_K");
        } else if (r == QLatin1String("@OBD_Protocol")) {
            keys << QStringLiteral("OBD_Protocol");
        } else if (r == QLatin1String("@FAC")) {
            if (fac_diagram_on)
                for (int c = 1; c <= 5; ++c)
                    for (int i = 0; i <= 7; ++i) keys << Curve_Key(c, "X", i) << Curve_Key(c, "Y", i);
        } else if (r == QLatin1String("@DIC_Factor")) {
            if (auto_corr_map) keys << QStringLiteral("DIC_Factor_IR_K") << QStringLiteral("DIC_Factor_PW_K");
        } else if (r == QLatin1String("@PI_Extra")) {
            if (pi_extra_on) keys << QStringLiteral("CFG_PI_Extra_Vacuum");
        } else if (r == QLatin1String("@OBD_ERR_List")) {
            for (int n = 1; n <= obd_errors; ++n) keys << QStringLiteral("OBD_ERR_Error_%1").arg(n);
        } else {
            keys << r;
        }
    }
    return keys;
}

// ---- Values --------------------------------------------------------------------------------------
QString Bool_Text(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Decimal, optional sign, within the range of T.
template <class T>
std::optional<T> Decimal_Text(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (int i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() && t[i].unicode() < 128) && !(i == 0 && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))))
            return std::nullopt;
    bool ok = false;
    if constexpr (std::is_signed_v<T>) {
        const qlonglong v = t.toLongLong(&ok);
        if (!ok || v < qlonglong(std::numeric_limits<qint32>::min()) || v > qlonglong(std::numeric_limits<qint32>::max()))
            return std::nullopt;
        return T(v);
    } else {
        if (t[0] == QLatin1Char('-')) return std::nullopt;
        const qulonglong v = t.toULongLong(&ok);
        if (!ok || v > qulonglong(std::numeric_limits<quint32>::max())) return std::nullopt;
        return T(v);
    }
}

// While the check reads a file into its copy (Unparsed_Noting), the first key the reader would take
// whose value is no number of its form (another form, a fraction, beyond 32 bits, empty): the file
// is refused at it, as the field would keep the value held before (another car's) and that would go
// out. Empty when none.
bool Unparsed_Noting = false;
QString Unparsed_Key;

// The number of a key held, as the reader takes it (nullopt for a key absent or a value that does
// not parse, which is then noted).
template <class T>
std::optional<T> Decimal(const QString &key)
{
    const std::optional<QString> text = PRM_Get_Text(key);
    if (!text) return std::nullopt;
    if (const std::optional<T> n = Decimal_Text<T>(*text)) return n;
    if (Unparsed_Noting && Unparsed_Key.isEmpty()) Unparsed_Key = key;
    return std::nullopt;
}

void Set(const QString &key, const QString &value) { PRM_Set_Text(key, value); }
void Set_Int(const QString &key, qint64 v) { PRM_Set_Text(key, QString::number(v)); }

void Write_Field(const QString &key)
{
    const Config_Field *f = CFG_Field_Find(key.toLatin1().constData());
    if (!f) return;
    std::visit(
        [&](auto member) {
            using V = std::remove_cvref_t<decltype(Config_Object.*member)>;
            const V &v = Config_Object.*member;
            if constexpr (std::is_same_v<V, bool>) Set(key, Bool_Text(v));
            else if constexpr (std::is_same_v<V, QString>) Set(key, Car_File_Text(v));
            else Set_Int(key, qint64(v));
        },
        f->member);
}

void Read_Field(const QString &key, Config_Class &c = Config_Object)
{
    const Config_Field *f = CFG_Field_Find(key.toLatin1().constData());
    if (!f) return;
    std::visit(
        [&](auto member) {
            using V = std::remove_cvref_t<decltype(c.*member)>;
            V &v = c.*member;
            if constexpr (std::is_same_v<V, bool>) {
                if (const auto b = PRM_Get_Boolean(key)) v = *b;
            } else if constexpr (std::is_same_v<V, QString>) {
                if (const auto t = PRM_Get_Text(key)) v = *t;
            } else if constexpr (std::is_same_v<V, quint32>) {
                if (const auto n = Decimal<quint32>(key)) v = *n;
            } else {
                if (const auto n = Decimal<qint32>(key)) v = V(*n);   // 16- and 8-bit fields keep the low bits
            }
        },
        f->member);
}

bool Is_Car_Owner_Key(const QString &key)
{
    if (key == QLatin1String("Car_ID") || key.startsWith(QLatin1String("GLS_Set_"))) return true;
    for (const char *k : Car_Owner_Texts)
        if (key == QLatin1String(k)) return true;
    return false;
}

// Not a parameter file: a NUL byte, or a control character other than tab, line ends and the
// memo line-break marks 26 and 29.
bool Looks_Binary(const QByteArray &bytes)
{
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 && c != '\t' && c != '\r' && c != '\n' && c != 26 && c != 29) return true;
    }
    return false;
}

Car_File_Result Fail(Car_File_Result result, const QString &text)
{
    Car_File_Error = text;
    return result;
}

// Checks the file's bytes before the store loads it.
Car_File_Result Examine(const QString &path, QByteArray &bytes)
{
    switch (File_Read_Regular(path, PRM_File_Max_Bytes, bytes)) {
    case File_Read_Result::Read: break;
    case File_Read_Result::Missing: return Fail(Car_File_Result::Missing, QStringLiteral("Car file \"%1\" not found").arg(path));
    case File_Read_Result::Too_Large:   // kept as it is, like a file that is no car file
        return Fail(Car_File_Result::Binary, QStringLiteral("Car file \"%1\" is too large (more than %2 bytes)")
                                                 .arg(path).arg(PRM_File_Max_Bytes));
    case File_Read_Result::Not_Regular:
        return Fail(Car_File_Result::Binary, QStringLiteral("\"%1\" is not a car file").arg(path));
    default: return Fail(Car_File_Result::Missing, QStringLiteral("Car file \"%1\" cannot be read").arg(path));
    }
    if (Looks_Binary(bytes)) return Fail(Car_File_Result::Binary, QStringLiteral("\"%1\" is not a car file").arg(path));
    if (bytes.trimmed().isEmpty()) return Fail(Car_File_Result::Empty, QStringLiteral("Car file \"%1\" is empty").arg(path));
    return Car_File_Result::Done;
}

} // namespace

QStringList CFG_Keys_Not_Of_Build()
{
    const Program_Build build = Program_Build_Current();
    QStringList keys;
    for (const Config_Field &f : CFG_Field_Table())
        if (f.has_key && !Key_Of_Build(QLatin1String(f.name), build))
            keys << QLatin1String(f.name);
    return keys;
}

void CFG_Fields_Not_Of_Build_Copy(const Config_Class &from, const QStringList &from_lacks, const Config_Class &otherwise)
{
    const Program_Build build = Program_Build_Current();
    for (const Config_Field &f : CFG_Field_Table()) {
        const QLatin1String name(f.name);
        if ((f.has_key && Key_Of_Build(name, build)) || name == QLatin1String("Car_Number")
            || name == QLatin1String("Liambda_Scale"))
            continue;
        const Config_Class &source = !f.has_key || from_lacks.contains(name) ? otherwise : from;
        std::visit([&](auto member) { Config_Object.*member = source.*member; }, f.member);
    }
}

QStringList Car_File_Key_Order(bool auto_corr_map, bool fac_diagram_on, bool pi_extra_on, int obd_errors)
{
    return Of_Build_In_Force(Expand(auto_corr_map, fac_diagram_on, pi_extra_on, qBound(0, obd_errors, CFG_OBD_Error_Max)));
}

QString Car_File_Text(const QString &value)
{
    QString v = value;
    for (const QChar c : v)
        if (c.unicode() > 0xFF) {
            v = LNG_Display_To_Bytes(v);
            break;
        }
    QString out;
    out.reserve(v.size());
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char('{')) continue;
        if (v[i] == QLatin1Char('\n') && (i == 0 || v[i - 1] != QLatin1Char('\r'))) out += QLatin1Char('\r');
        out += v[i];
    }
    return out;
}

// ---- Writing -------------------------------------------------------------------------------------
namespace {

// The table's keys from Config_Object and `data` into the held store, in table order (PRM_Set_Text).
void CFG_File_Write(const Car_File_Data &data)
{
    const Config_Class &c = Config_Object;
    const int obd_errors = OBD_Error_Count(c.OBD_ERR_Error);
    for (const QString &key : Of_Build_In_Force(Expand(c.Auto_Corr_MAP, c.FAC_Diagram_ON, c.CFG_PI_Extra_ON, obd_errors))) {
        if (key == QLatin1String("APP_Name")) Set(key, Car_File_Text(Program_Name));
        else if (key == QLatin1String("APP_Version")) Set(key, QLatin1String(Program_Version_Text));
        else if (key == QLatin1String("APP_Date")) Set(key, QLatin1String(Program_Date_Text));
        else if (key.startsWith(QLatin1String("GEN_OBD_"))) {
            for (int i = 0; i < 7; ++i)
                if (key == QLatin1String(GEN_OBD_Keys[i])) Set(key, Car_File_Text(data.GEN_OBD_Texts[i]));
        } else if (key.startsWith(QLatin1String("GEN_"))) {
            for (int i = 0; i < 10; ++i)
                if (key == QLatin1String(GEN_Keys[i])) Set(key, Car_File_Text(data.GEN_Texts[i]));
        } else if (key == QLatin1String("SoftWare_Mode")) Set_Int(key, data.GLS_Software_Mode);
        else if (key.startsWith(QLatin1String("SoftWare_Curr_"))) {
            const int byte = key.right(1).toInt();
            Set_Int(key, (data.GLS_Software_Current >> (8 * byte)) & 0xFF);
        } else if (key.startsWith(QLatin1String("GPG_PET_RPM_RPM_"))) Set_Int(key, data.GPG_PET_RPM_Table.RPM[key.mid(16).toInt()]);
        else if (key.startsWith(QLatin1String("GPG_PET_RPM_Cyc_"))) Set_Int(key, data.GPG_PET_RPM_Table.Cyc[key.mid(16).toInt()]);
        else if (key.endsWith(QLatin1String("_Factor_IR_K"))) Set(key, Car_File_Text(data.OBD_Factor_IR_K));
        else if (key.endsWith(QLatin1String("_Factor_PW_K"))) Set(key, Car_File_Text(data.OBD_Factor_PW_K));
        else if (key == QLatin1String("OBD_Protocol")) Set(key, Car_File_Text(data.OBD_Protocol));
        else if (key.startsWith(QLatin1String("FAC_")) && key != QLatin1String("FAC_Diagram_ON")) {
            const QStringList p = key.split(QLatin1Char('_'));   // FAC, c, X|Y, i
            const FAC_Curve_Record &curve = data.FAC_Curve_Table[p[1].toInt()];
            const int i = p[3].toInt();
            Set_Int(key, p[2] == QLatin1String("X") ? curve.Axis[i] : curve.Correction[i]);
        } else if (key == QLatin1String("CFG_PI_Extra_Vacuum")) Set_Int(key, c.Enrichment_Petrol_RPM);
        else if (key.startsWith(QLatin1String("OBD_ERR_Error_"))) Set_Int(key, data.OBD_ERR_Codes[key.mid(14).toInt()]);
        else Write_Field(key);
    }
    // The RPM correction table's keys.
    Calibration_Car_File().TAB_Car_File_Write();
}

} // namespace

void CFG_Error_Summary_Write(const Car_File_Summary &summary)
{
    if (!summary.Connected) return;
    for (int i = PRM_Keys.size() - 1; i >= 0; --i) {
        const bool loaded_form = PRM_Keys[i].compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0
                                 && PRM_Values[i].startsWith(QLatin1String("error "), Qt::CaseInsensitive);
        const bool own_form = PRM_Keys[i].startsWith(QLatin1String("Total error "), Qt::CaseInsensitive);
        if (loaded_form || own_form) {
            PRM_Keys.removeAt(i);
            PRM_Values.removeAt(i);
        }
    }
    const quint8 s = summary.Sensor_Flags, e = summary.Error_Flags;
    if ((s == 0 || s == 128) && e == 0) return;
    QStringList texts;
    if (s & 0x01) texts << QStringLiteral("Memo_ERR_TempVap_Current_1");
    if (s & 0x10) texts << QStringLiteral("Memo_ERR_TempGas_Current_1");
    if (e & 0x01) texts << QStringLiteral("Memo_ERR_PressVap_Current_1");
    if (e & 0x10) texts << QStringLiteral("Memo_ERR_PressCol_Current_1");
    if (summary.Open_Injector_Check) {
        if (e & 0x02) texts << QStringLiteral("Memo_ERR_Link_Inject_1") << QStringLiteral("Memo_ERR_Link_Inject_2");
        if (e & 0x04) texts << QStringLiteral("Memo_ERR_Press_Leakage_Gas");
        if (e & 0x08) texts << QStringLiteral("Memo_ERR_Short_Circuit");
    }
    if (e & 0x20) texts << QStringLiteral("Memo_ERR_KS_Program");
    if (e & 0x40) texts << QStringLiteral("Memo_ERR_KS_Config");
    if (e & 0x80) texts << QStringLiteral("Memo_ERR_KS_Calibr");
    // The summary's keys hold blanks, which PRM_Set_Text refuses to every other caller: they are
    // appended to the store directly, in the form the Windows builds write.
    for (int n = 0; n < texts.size(); ++n) {
        PRM_Keys.append(QStringLiteral("Total error %1").arg(n + 1));
        PRM_Values.append(Car_File_Text(LNG_Display_To_Bytes(LNG_Text(texts[n]))));
    }
}

Car_File_Result CFG_File_Write_All(const Car_File_Write_Key &key, const QString &path, const Car_File_Data &data,
                                   const Car_File_Summary &summary, Car_File_Factor_Keys factor_keys)
{
    Car_File_Error.clear();
    // A named pipe, a device or a folder where the file should go: nothing can be written there (it
    // is left as it is), which is no verdict on what it holds.
    if (!File_Writable_Name(path))
        return Fail(Car_File_Result::Write_Failed,
                    path + QLatin1Char('\n') + LNG_Text(QStringLiteral("Error_CFG_File_Not_Written")));
    QByteArray bytes;
    const Car_File_Result found = QFileInfo::exists(path) ? Examine(path, bytes) : Car_File_Result::Missing;
    if (found == Car_File_Result::Binary) return found;
    if (QFileInfo::exists(path) && found == Car_File_Result::Missing) return Car_File_Result::Write_Failed;   // unreadable: kept
    PRM_Load_Or_New(path);
    Calibration_Car_File().ADJ_Factors_Car_File_Write();   // per-cylinder injection factors
    CFG_File_Write(data);
    if (factor_keys == Car_File_Factor_Keys::Own_Only) {
        const QString other = Config_Object.Auto_Corr_MAP ? QStringLiteral("OBD_") : QStringLiteral("DIC_");
        for (const char *name : {"Factor_IR_K", "Factor_PW_K"})
            while (PRM_Delete(other + QLatin1String(name))) {
            }
    }
    CFG_Error_Summary_Write(summary);
    Calibration_Car_File().CLB_Car_File_Write();           // calibration masses
    Car_File_Service_Book().PRN_Cells_Car_File_Write(); // service-book cells
    if (!PRM_Save(key.Store_Key(), path))
        return Fail(Car_File_Result::Write_Failed,
                    PRM_Error.contains(File_Disk_Full_Text())
                        ? path + QLatin1Char('\n') + LNG_Text(QStringLiteral("Error_Disk_is_full"))
                        : PRM_Error);
    Car_File_Error.clear();
    return Car_File_Result::Done;
}

// ---- Reading -------------------------------------------------------------------------------------
void CFG_Program_Read()
{
    Config_Class &c = Config_Object;
    c.Program_Name.clear();
    c.Program_Version.clear();
    Read_Field(QStringLiteral("Program_Name"));
    Read_Field(QStringLiteral("Program_Version"));
    FW_Version_Parse();
    // Without a controller the family follows the firmware the file names, as it would after that
    // controller identified itself: a small-family start-up would cut eight cylinders to 4, and the
    // big family's RPM table to the small one's 8 x 12.
    if (FW_Ident.FW_Version_Number > 0)
        FW_Family_Set(FW_Ident.FW_Version_Number);
    c.Program_Name.clear();
    c.Program_Date.clear();
    c.Work_Gas = 0;
    c.Work_Petrol = 0;
    for (const char *k : {"Program_Name", "Program_Date", "Work_Gas", "Work_Petrol"}) Read_Field(QLatin1String(k));
}

namespace {

// What a read of the file's keys is for: the program's configuration, or the copy of the check that
// comes before it (no other unit is told or changed, and the RPM table is left to the calibration's check).
enum class Read_For { Program, Check };

// The keys of the file being read whose fields keep the controller's values (Fields_Not_Of_File_Firmware).
QStringList Keys_Left;

bool Key_Left(const QString &key)
{
    const QString field = key == QLatin1String("CFG_PI_Extra_Vacuum") ? QStringLiteral("Enrichment_Petrol_RPM") : key;
    return Keys_Left.contains(field);
}

// The keys CFG_File_Read takes, into `c` and `data`.
void Fields_Read(Config_Class &c, Car_File_Data &data, const Car_File_Read_Options &options, Read_For purpose)
{
    const bool software_before = c.Level_Type == GLS_Type_Name(5);
    // The conditional rows are all listed; each is read only when its condition holds once the
    // keys before it were read.
    for (const QString &key : Expand(false, true, true, CFG_OBD_Error_Max)) {
        if (key.startsWith(QLatin1String("Program_")) || key.startsWith(QLatin1String("Work_")) || Is_Car_Owner_Key(key)
            || Key_Left(key))
            continue;
        if (key.startsWith(QLatin1String("GEN_OBD_"))) {
            for (int i = 0; i < 7; ++i)
                if (key == QLatin1String(GEN_OBD_Keys[i]))
                    if (const auto t = PRM_Get_Text(key)) data.GEN_OBD_Texts[i] = *t;
        } else if (key.startsWith(QLatin1String("GEN_"))) {
            for (int i = 0; i < 10; ++i)
                if (key == QLatin1String(GEN_Keys[i]))
                    if (const auto t = PRM_Get_Text(key)) data.GEN_Texts[i] = *t;
        } else if (key == QLatin1String("RPM_Source") || key == QLatin1String("Inject_Type")
                   || key == QLatin1String("Liambda_Type")) {
            const QStringList &names = key == QLatin1String("RPM_Source")    ? RPM_Divider_Names
                                       : key == QLatin1String("Inject_Type") ? Injector_Type_Names
                                                                              : LS_Type_Names;
            const auto t = PRM_Get_Text(key);
            if (t && names.size() > 1 && names.mid(1).contains(*t)) Read_Field(key, c);
            else if (t && options.Listed_Fields_Kept_From)
                if (const Config_Field *f = CFG_Field_Find(key.toLatin1().constData()))
                    std::visit([&](auto member) { c.*member = options.Listed_Fields_Kept_From->*member; }, f->member);
        } else if (key == QLatin1String("Inject_Num")) {
            if (const auto n = Decimal<qint32>(key)) {
                if (purpose == Read_For::Program) CFG_Cylinders_Hold(*n & 0xFF);
                else c.Inject_Num = CFG_Cylinders_Held(*n & 0xFF);
            }
        } else if (key == QLatin1String("Level_Type")) {
            if (const auto t = PRM_Get_Text(key)) c.Level_Type = GLS_Type_Resolve(*t);
        } else if (key.startsWith(QLatin1String("SoftWare_"))) {
            if (key != QLatin1String("SoftWare_Mode") || software_before || c.Level_Type != GLS_Type_Name(5)) continue;
            if (const auto n = Decimal<qint32>(key)) data.GLS_Software_Mode = *n;
            quint32 current = 0;
            for (int b = 3; b >= 0; --b)
                current = (current << 8) | quint32(Decimal<qint32>(QStringLiteral("SoftWare_Curr_%1").arg(b)).value_or(0) & 0xFF);
            data.GLS_Software_Current = current;
            data.GLS_Software_Pending = true;
        } else if (key.startsWith(QLatin1String("GPG_PET_RPM_RPM_")) || key.startsWith(QLatin1String("GPG_PET_RPM_Cyc_"))) {
            auto &row = key[12] == QLatin1Char('R') ? data.GPG_PET_RPM_Table.RPM : data.GPG_PET_RPM_Table.Cyc;
            if (const auto n = Decimal<qint32>(key)) row[key.mid(16).toInt()] = *n;
        } else if (key == QLatin1String("OBD_Factor_IR_K") || key == QLatin1String("OBD_Factor_PW_K")
                   || key == QLatin1String("OBD_Protocol")) {
            if (options.Connected) continue;
            // The factor texts come from the OBD_ or DIC_ keys by Auto_Corr_MAP, read earlier.
            const QString prefix = key == QLatin1String("OBD_Protocol") ? QStringLiteral("OBD_")
                                   : c.Auto_Corr_MAP                    ? QStringLiteral("DIC_")
                                                                        : QStringLiteral("OBD_");
            const auto t = PRM_Get_Text(prefix + key.mid(4));
            if (!t) continue;
            if (key.endsWith(QLatin1String("IR_K"))) data.OBD_Factor_IR_K = *t;
            else if (key.endsWith(QLatin1String("PW_K"))) data.OBD_Factor_PW_K = *t;
            else data.OBD_Protocol = *t;
        } else if (key.startsWith(QLatin1String("FAC_")) && key != QLatin1String("FAC_Diagram_ON")) {
            if (!c.FAC_Diagram_ON || !options.FAC_Diagram_Exists) continue;
            const QStringList p = key.split(QLatin1Char('_'));
            if (Curve_Never_Given(p[1].toInt())) continue;
            FAC_Curve_Record &curve = data.FAC_Curve_Table[p[1].toInt()];
            if (const auto n = Decimal<qint32>(key)) (p[2] == QLatin1String("X") ? curve.Axis : curve.Correction)[p[3].toInt()] = *n;
        } else if (key == QLatin1String("CFG_PI_Extra_Vacuum")) {
            if (!c.CFG_PI_Extra_ON) continue;
            if (const auto n = Decimal<qint32>(key)) c.Enrichment_Petrol_RPM = *n;
        } else if (key == QLatin1String("OBD_ERR_Error")) {
            // The clearing list holds 25 words: a larger count reads as 25, and the keys past
            // the 25th stay in the file unread.
            if (const auto n = Decimal<qint32>(key)) c.OBD_ERR_Error = *n > CFG_OBD_Error_Max ? CFG_OBD_Error_Max : *n;
        } else if (key.startsWith(QLatin1String("OBD_ERR_Error_"))) {
            const int n = key.mid(14).toInt();
            if (n > OBD_Error_Count(c.OBD_ERR_Error)) continue;
            if (const auto v = Decimal<qint32>(key)) data.OBD_ERR_Codes[n] = quint16(*v & 0xFFFF);
        } else if (key == QLatin1String("PS_Press_Type")) {
            // A type without its offset takes the first type's offset; a file of a build before
            // the MAP sensor types (neither key) leaves both as they are.
            if (!PRM_Get_Text(key)) continue;
            if (!MAP_Types.isEmpty()) c.PS_PressOffset = MAP_Types.first().Offset;
            Read_Field(key, c);
        } else if (key.startsWith(QLatin1String("DIC_Factor_"))) {
            continue;   // read with the OBD factor texts
        } else {
            Read_Field(key, c);
        }
    }
}

} // namespace

void CFG_File_Read(Car_File_Data &data, const Car_File_Read_Options &options)
{
    if (!options.Connected) CFG_Program_Read();
    // The trouble-code clearing settings start from their defaults: a file without them does not
    // carry over the previous car's (the list itself is read only as far as the file's count).
    Diagnostics_Script_Steps().OBD_Err_Clear_Defaults();
    Fields_Read(Config_Object, data, options, Read_For::Program);
    // The RPM correction table's keys last.
    Calibration_Car_File().TAB_Car_File_Read();
}

void CFG_Car_Owner_Clear()
{
    Config_Class &c = Config_Object;
    for (QString *t : {&c.Car_Model, &c.Car_Engine, &c.Car_Jet, &c.Car_Mils, &c.Date_Mounting, &c.Date_Installer,
                       &c.Date_Save, &c.User_Name, &c.User_Phone, &c.User_Address, &c.User_eMail, &c.Car_Comments})
        t->clear();
}

void CFG_Car_Owner_Keys_Read()
{
    Config_Object.Car_ID = 65535;
    Read_Field(QStringLiteral("Car_ID"));
    for (const char *k : Car_Owner_Texts) Read_Field(QLatin1String(k));
    for (const char *k : {"GLS_Set_Empty_On", "GLS_Set_Empty_Low", "GLS_Set_Empty_High", "GLS_Set_Full_On",
                          "GLS_Set_Full_Low", "GLS_Set_Full_High"})
        Read_Field(QLatin1String(k));
    Car_File_Service_Book().PRN_Cells_Car_File_Read();
}

namespace {

// The identification the file's values go to the controller with: the controller's; without one,
// the firmware the file names, of the date it names (the date-gated parameters and bits follow it),
// as its read sets them (CFG_Program_Read) and the feature switches then follow it
// (FW_Ident_Switches_Set). A file that names none leaves version 0 (with the family of the
// controller identified last, or the default identification's small family when none ever was): the
// parameters are then checked in the forms the encoders give without any firmware level.
class File_Ident_Scope
{
public:
    explicit File_Ident_Scope(bool in_force) : Kept(FW_Ident), Kept_Date(Config_Object.Program_Date)
    {
        if (in_force)
            return;
        FW_Ident.FW_Version_Number = File_Firmware();
        Config_Object.Program_Date = File_Date();
        if (FW_Ident.FW_Version_Number > 0)
            FW_Family_Set(FW_Ident.FW_Version_Number);
        FW_Ident_Switches_Set();
    }
    // The version number of the firmware the file names (0: none).
    static qint32 File_Firmware()
    {
        return FW_Version_From_Text(PRM_Get_Text(QStringLiteral("Program_Version")).value_or(QString()));
    }
    // The date of the firmware the file names (empty: none, which no date gate passes).
    static QString File_Date() { return PRM_Get_Text(QStringLiteral("Program_Date")).value_or(QString()); }
    ~File_Ident_Scope()
    {
        FW_Ident = Kept;
        Config_Object.Program_Date = Kept_Date;
    }
    File_Ident_Scope(const File_Ident_Scope &) = delete;
    File_Ident_Scope &operator=(const File_Ident_Scope &) = delete;

private:
    const FW_Ident_Class Kept;
    const QString Kept_Date;
};

// The first key the reader would take whose value cannot go to the controller as it stands (empty
// when none), or a point of a correction curve that the diagram could never hold. The whole file is
// read into a copy of the configuration first, so that what a value's wire form depends on (the
// cylinders, the group switch, the injection period, the MAP setting, the sensor types) is what the
// file gives; each value then goes through its encoder and back through its decoder (Wire_File_Check,
// and the calibration's own keys through Car_File_Key_Not_Carried). A value that does not parse is
// not taken, so it damages nothing.
bool Goes_To_Ident_In_Force(const Car_File_Read_Options &options)
{
    return options.Connected || options.Judged_With_Ident_In_Force;
}

// The fields the file's values leave as the controller has them: while they go to a controller, those
// that the program reads from it but not from a controller of the firmware the file names (a file
// of a firmware without them holds only the program's starting values, which no controller ever
// held). A field counts as read from the controller when its block reads it as the controller's
// configuration stands and as it stands with the file's values in it (the file's Auto_Corr_MAP makes
// 174 read the DIC flags). Read with the file loaded.
QStringList Fields_Not_Of_File_Firmware(const Config_Class &base, const Car_File_Data &data, const Car_File_Read_Options &options)
{
    if (!Goes_To_Ident_In_Force(options))
        return {};
    if (File_Ident_Scope::File_Firmware() <= 0)
        return {};
    FW_Ident_Class file_firmware;
    {
        const File_Ident_Scope ident(false);
        file_firmware = FW_Ident;
    }
    const QString file_date = File_Ident_Scope::File_Date();
    if (file_firmware.FW_Version_Number == FW_Ident.FW_Version_Number && file_date == Config_Object.Program_Date)
        return {};
    Keys_Left = Wire_Field_Keys_Not_Sent(base, base, file_firmware, file_date);
    Config_Class file = base;
    Car_File_Data file_data = data;
    Fields_Read(file, file_data, options, Read_For::Check);
    return Wire_Field_Keys_Not_Sent(base, file, file_firmware, file_date);
}

// The fields left by the file into `c` from the configuration they are kept from.
void Fields_Left_Apply(Config_Class &c, const Car_File_Read_Options &options)
{
    if (!options.Fields_Kept_From)
        return;
    for (const QString &key : Keys_Left)
        if (const Config_Field *f = CFG_Field_Find(key.toLatin1().constData()))
            std::visit([&](auto member) { c.*member = options.Fields_Kept_From->*member; }, f->member);
}

QString Damaged_Key(const Car_File_Data &data, const Car_File_Read_Options &options)
{
    const File_Ident_Scope ident(Goes_To_Ident_In_Force(options));
    Config_Class file = Config_Object;
    Fields_Left_Apply(file, options);
    Car_File_Data file_data = data;
    // A value the reader would take that is no number: the field would keep what it held before.
    Unparsed_Key.clear();
    Unparsed_Noting = true;
    Fields_Read(file, file_data, options, Read_For::Check);
    for (const char *k : {"GLS_Set_Empty_Low", "GLS_Set_Empty_High", "GLS_Set_Full_Low", "GLS_Set_Full_High"})
        Decimal<qint32>(QLatin1String(k));
    Unparsed_Noting = false;
    if (!Unparsed_Key.isEmpty())
        return Unparsed_Key;
    Wire_Fields_From_Controller(file, options.Fields_Kept_From ? *options.Fields_Kept_From : Config_Object, Keys_Left);
    const Wire_File_Check check(file, file_data.OBD_ERR_Codes.data());
    // A cylinder count the connected controller cannot take is told, unless it holds that count itself.
    const qint32 read_70 = Config_Object.Wire_Read.Param[70];
    const qint32 count_held = read_70 != CFG_Wire_Bytes::None ? (read_70 & 0xFF) : -1;
    const auto count_taken = [&options, count_held](qint32 n) {
        return !options.Connected || FW_Ident.FW_Version_Number == 0 || CFG_Cylinders_Allowed(n) == n || n == count_held;
    };
    // A key whose field keeps the controller's value is not sent: it damages nothing.
    for (const QString &key : Expand(false, false, file.CFG_PI_Extra_ON, OBD_Error_Count(file.OBD_ERR_Error)))
        if (const auto n = Decimal<qint32>(key);
            n && !Key_Left(key)
            && (!check.Carried(key, *n) || (key == QLatin1String("Inject_Num") && !count_taken(*n & 0xFF))))
            return key;
    if (const QString key = Calibration_Car_File().Car_File_Key_Not_Carried(file.Inject_Num); !key.isEmpty())
        return key;
    const quint8 types = file.TS_Type;
    const bool fac_on = file.FAC_Diagram_ON;
    if (!fac_on || !options.FAC_Diagram_Exists)
        return {};
    // A curve of which the file holds points, as it will stand once they are read.
    for (int curve = 1; curve <= 5; ++curve) {
        if (Curve_Never_Given(curve))
            continue;
        FAC_Curve_Record r = data.FAC_Curve_Table[size_t(curve)];
        bool held = false;
        for (int i = 0; i <= 7; ++i) {
            if (const auto n = Decimal<qint32>(Curve_Key(curve, "X", i))) r.Axis[size_t(i)] = *n, held = true;
            if (const auto n = Decimal<qint32>(Curve_Key(curve, "Y", i))) r.Correction[size_t(i)] = *n, held = true;
        }
        if (!held)
            continue;
        const qint32 one_bar = file.Pressure_1_Bar;
        const FAC_Point_Fault fault = FAC_Curve_Fault(r, FAC_Axis_Span_Of(curve, types, one_bar));
        if (fault.Point >= 0)
            return Curve_Key(curve, fault.Axis ? "X" : "Y", fault.Point);
    }
    return {};
}

} // namespace

Car_File_Result CFG_File_Read_All(const QString &path, Car_File_Data &data, const Car_File_Read_Options &options)
{
    Car_File_Error.clear();
    QByteArray bytes;
    const Car_File_Result found = Examine(path, bytes);
    if (found != Car_File_Result::Done) return found;
    if (!PRM_Load(path)) return Fail(Car_File_Result::Missing, QStringLiteral("Car file \"%1\" cannot be read").arg(path));
    Car_File_Result result = Car_File_Result::Done;
    // A file cut off inside its last line: that line's value is not whole, so it is left out.
    const bool ends_whole = bytes.endsWith('\n') || bytes.endsWith('\r');
    if (!ends_whole) {
        const int start = qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1;
        const QByteArray last = bytes.mid(start);
        const QString first_word = QString::fromLatin1(last.trimmed()).section(QLatin1Char(' '), 0, 0);
        if (!last.contains("{}") && !PRM_Keys.isEmpty()
            && PRM_Keys.last().compare(first_word.section(QLatin1Char('='), 0, 0), Qt::CaseInsensitive) == 0) {
            PRM_Keys.removeLast();
            PRM_Values.removeLast();
            result = Fail(Car_File_Result::Truncated, QStringLiteral("Car file \"%1\" ends inside a line").arg(path));
        }
    }
    Keys_Left = Fields_Not_Of_File_Firmware(options.Fields_Kept_From ? *options.Fields_Kept_From : Config_Object, data, options);
    // Nothing of a damaged file is taken: what it holds never reaches the controller.
    if (const QString key = Damaged_Key(data, options); !key.isEmpty()) {
        Keys_Left.clear();
        const QString value = PRM_Get_Text(key).value_or(QString()).trimmed();
        PRM_Free();
        return Fail(Car_File_Result::Damaged, path + QLatin1Char('\n') + LNG_Text(QStringLiteral("Error_CFG_data_bad"))
                                                  + QStringLiteral(": ") + key + QLatin1Char(' ') + value);
    }
    // The fields left keep the controller's bytes: read with the file's fields their forms follow.
    const std::optional<Config_Class> controller =
        Keys_Left.isEmpty() ? std::nullopt
                            : std::optional<Config_Class>(options.Fields_Kept_From ? *options.Fields_Kept_From : Config_Object);
    const FW_Ident_Class ident_in_force = FW_Ident;
    CFG_File_Read(data, options);
    Fields_Left_Apply(Config_Object, options);
    if (controller) {
        // In the forms of the firmware the values go to: read without a controller (the restore), the
        // file's read has set the firmware the file names.
        const FW_Ident_Class as_read = FW_Ident;
        FW_Ident = ident_in_force;
        Wire_Fields_From_Controller(Config_Object, *controller, Keys_Left);
        FW_Ident = as_read;
    }
    // A file's RPM at the end of its range goes out as its own period, not in the controller's bytes
    // of a faster one (at the restore too, as at L of the same file). The bytes are in the order of
    // the firmware they were read from and go to.
    {
        const FW_Ident_Class as_read = FW_Ident;
        FW_Ident = ident_in_force;
        Wire_Read_Rpm_Beyond_Forget(Config_Object.Wire_Read, Config_Object,
                                    [](const QString &key) { return PRM_Get_Text(key).has_value() && !Key_Left(key); });
        FW_Ident = as_read;
    }
    if (Key_Left(QStringLiteral("GPG_PET_RPM_RPM_1")))
        data.GPG_PET_RPM_Table = options.Points_Kept_From ? *options.Points_Kept_From : Config_Editor_Data.GPG_PET_RPM_Table;
    Keys_Left.clear();
    // The per-cylinder injection factors, for the file's own cylinder count just read.
    Calibration_Car_File().ADJ_Factors_Car_File_Read();
    CFG_Car_Owner_Clear();
    CFG_Car_Owner_Keys_Read();
    PRM_Free();
    return result;
}
