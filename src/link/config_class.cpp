/*
 * Holds the program's configuration object and the tables that let other code handle its fields by
 * text instead of by member name. A key goes through CFG_Field_Find to a row of CFG_Field_Table,
 * and the member pointer in that row, applied to a Config_Class object, reaches the value. The
 * rows belong to the class and not to one object, so the same row serves Config_Object and a copy
 * of it. Beside this stand the lists of type names, with small lookups that answer unknown input
 * with a fallback value. The level-sensor and MAP lists and the injector names start without
 * entries, so lookups in them give useful answers once they have been filled.
 */
#include "link/config_class.h"
#include "link/cfg_default_values.h"

#include "core/general.h"
#include "core/globals.h"
#include "link/calibration_link_interface.h"
#include "link/config_hooks_interface.h"
#include "core/settings.h"
#include "link/link_window_interface.h"
#include "link/config_editor_data.h"

#include <string_view>
#include <unordered_map>

// Numbers start at 0, flags at false and texts empty, while the parameter bytes in Wire_Read start
// at None. A zero in a field therefore does not show that the controller sent zero; the kept bytes
// tell the two apart.
Config_Class Config_Object;

// A count of "0" makes this a valid counted list with no entries. Whoever fills it must keep
// element 0 equal to the number of names that follow, because in these lists the count is a text
// stored beside the names and does not follow the list's size by itself.
QStringList Injector_Type_Names = {QStringLiteral("0")};
// The position of a name matters as well as its text: entry i takes its scale from element i - 1
// of the array in CFG_Lambda_Scale_Of. Reordering the names here without reordering that array
// gives a lambda type another type's scale. The decimal commas are part of the names, so "0.8 -
// 1.6 V" is a different text.
QStringList LS_Type_Names = {QStringLiteral("5"),           QStringLiteral("0 - 1 V"),
                             QStringLiteral("0 - 5 V +"),   QStringLiteral("0,8 - 1,6 V"),
                             QStringLiteral("QV-R7"),       QStringLiteral("QV-N5")};
// Entry n reads "1:n", so the index is also the divider: entry 4 is "1:4". This holds because the
// count occupies element 0 and pushes the first name to index 1. RPM_Source holds one of these
// texts, not the index.
QStringList RPM_Divider_Names = {QStringLiteral("10"),   QStringLiteral("1:1"), QStringLiteral("1:2"),
                                 QStringLiteral("1:3"),  QStringLiteral("1:4"), QStringLiteral("1:5"),
                                 QStringLiteral("1:6"),  QStringLiteral("1:7"), QStringLiteral("1:8"),
                                 QStringLiteral("1:9"),  QStringLiteral("1:10")};
// Unlike the string lists above, this one and MAP_Types carry no count element. Index 0 is a real
// record, and size() is the number of types.
QList<GLS_Type_Record> GLS_Types;
QList<MAP_Type_Record> MAP_Types;

// The table is built on the first call and the same object is returned by reference afterwards, so
// addresses of its rows stay valid and may be kept. Building it inside the function also lets it
// be used during start-up, whatever order the globals of different source files are constructed
// in. It needs no Config_Class object, since member pointers are not tied to one.
const std::vector<Config_Field> &CFG_Field_Table()
{
    // The compiler checks the member pointer of a row but not its text. Two swapped pointers of
    // the same type still compile and would store one field's value under the other's key, and
    // changing a text makes keys in existing car files unknown. A new member of Config_Class gets
    // no row by itself; until one is added, CFG_Field_Find returns nullptr for it. The member's
    // type selects the alternative held in the variant: Software_ETALON is quint16,
    // OBD_ERR_Counter quint32 and TS_Type quint8, the others are qint32, bool or QString. Code
    // storing numbers through a row must mind the width: 70000 put into Software_ETALON becomes
    // 70000 - 65536 = 4464.
    static const std::vector<Config_Field> table = {
        {"APP_Name", &Config_Class::APP_Name, true},
        {"APP_Version", &Config_Class::APP_Version, true},
        {"APP_Date", &Config_Class::APP_Date, true},
        {"Program_Name", &Config_Class::Program_Name, true},
        {"Program_Version", &Config_Class::Program_Version, true},
        {"Program_Date", &Config_Class::Program_Date, true},
        {"Work_Gas", &Config_Class::Work_Gas, true},
        {"Work_Petrol", &Config_Class::Work_Petrol, true},
        {"RPM_AutoFilter", &Config_Class::RPM_AutoFilter, true},
        {"RPM_Filter", &Config_Class::RPM_Filter, true},
        {"RPM_Source", &Config_Class::RPM_Source, true},
        {"RPM_Sensitiv", &Config_Class::RPM_Sensitiv, true},
        {"RPM_Virtual", &Config_Class::RPM_Virtual, true},
        {"PG_Temper", &Config_Class::PG_Temper, true},
        {"PG_Pressure", &Config_Class::PG_Pressure, true},
        {"PG_RPM", &Config_Class::PG_RPM, true},
        {"PG_Time", &Config_Class::PG_Time, true},
        {"PG_Delay", &Config_Class::PG_Delay, true},
        {"PG_Preheating", &Config_Class::PG_Preheating, true},
        {"PG_Preheating_ms", &Config_Class::PG_Preheating_ms, true},
        {"PG_Preheating_Temp", &Config_Class::PG_Preheating_Temp, true},
        {"PG_GAS_Accident", &Config_Class::PG_GAS_Accident, true},
        {"GAS_Accident_Count", &Config_Class::GAS_Accident_Count, true},
        {"PG_GAS_Hot_Engine", &Config_Class::PG_GAS_Hot_Engine, true},
        {"PG_Yellow_Wire", &Config_Class::PG_Yellow_Wire, true},
        {"PG_Petrol_Valve", &Config_Class::PG_Petrol_Valve, true},
        {"PG_YW_Delay", &Config_Class::PG_YW_Delay, true},
        {"PG_YW_Impulse", &Config_Class::PG_YW_Impulse, true},
        {"GP_Buzzer", &Config_Class::GP_Buzzer, true},
        {"Buzzer_Petrol_Mode_ON", &Config_Class::Buzzer_Petrol_Mode_ON, true},
        {"GP_Pressure", &Config_Class::GP_Pressure, true},
        {"GP_Pressure_High_ON", &Config_Class::GP_Pressure_High_ON, true},
        {"GP_Pressure_High", &Config_Class::GP_Pressure_High, true},
        {"GP_TempVap", &Config_Class::GP_TempVap, true},
        {"GP_Time", &Config_Class::GP_Time, true},
        {"GP_Link", &Config_Class::GP_Link, true},
        {"GP_RPM_Temp", &Config_Class::GP_RPM_Temp, true},
        {"GP_RPM_Petrol", &Config_Class::GP_RPM_Petrol, true},
        {"GP_RPM_Gas", &Config_Class::GP_RPM_Gas, true},
        {"GP_RPM_Petrol_Idle_ON", &Config_Class::GP_RPM_Petrol_Idle_ON, true},
        {"GP_RPM_Petrol_Idle", &Config_Class::GP_RPM_Petrol_Idle, true},
        {"GP_Cut_Off_Mode_Time_ON", &Config_Class::GP_Cut_Off_Mode_Time_ON, true},
        {"GP_Cut_Off_Mode_Time", &Config_Class::GP_Cut_Off_Mode_Time, true},
        {"Blow_Off_Mode_ON", &Config_Class::Blow_Off_Mode_ON, true},
        {"Blow_Off_Valve_ON", &Config_Class::Blow_Off_Valve_ON, true},
        {"Blow_Off_Full_Group_ON", &Config_Class::Blow_Off_Full_Group_ON, true},
        {"Blow_Off_Press_High", &Config_Class::Blow_Off_Press_High, true},
        {"Blow_Off_Press_Low", &Config_Class::Blow_Off_Press_Low, true},
        {"Blow_Off_Gas_Pulse", &Config_Class::Blow_Off_Gas_Pulse, true},
        {"Blow_Off_Gas_Period", &Config_Class::Blow_Off_Gas_Period, true},
        {"GPG_PET_RPM_On", &Config_Class::GPG_PET_RPM_On, true},
        {"Inject_Type", &Config_Class::Inject_Type, true},
        {"Inject_Num", &Config_Class::Inject_Num, true},
        {"Inject_Range", &Config_Class::Inject_Range, true},
        {"Inject_Min", &Config_Class::Inject_Min, true},
        {"Inject_Start", &Config_Class::Inject_Start, true},
        {"Inject_Start_2", &Config_Class::Inject_Start_2, false},
        {"Inject_Duty", &Config_Class::Inject_Duty, true},
        {"Inject_Period", &Config_Class::Inject_Period, true},
        {"Inject_PMC", &Config_Class::Inject_PMC, true},
        {"Inject_SC", &Config_Class::Inject_SC, true},
        {"Inject_Accelerator", &Config_Class::Inject_Accelerator, true},
        {"Inject_Auto", &Config_Class::Inject_Auto, true},
        {"Inject_AutoTempGas", &Config_Class::Inject_AutoTempGas, true},
        {"Inject_Corr", &Config_Class::Inject_Corr, true},
        {"Inject_Corr_Count", &Config_Class::Inject_Corr_Count, true},
        {"Inject_Corr_Factor", &Config_Class::Inject_Corr_Factor, true},
        {"LPG_on", &Config_Class::LPG_on, true},
        {"Polarity_Pulse", &Config_Class::Polarity_Pulse, true},
        {"NoSequentInject", &Config_Class::NoSequentInject, true},
        {"MonoInject", &Config_Class::MonoInject, true},
        {"Petrol_Pass_ON", &Config_Class::Petrol_Pass_ON, true},
        {"CFG_GI_Closed_ON", &Config_Class::CFG_GI_Closed_ON, true},
        {"CFG_PI_Valvetronic_ON", &Config_Class::CFG_PI_Valvetronic_ON, true},
        {"CFG_PI_Start_Stop_ON", &Config_Class::CFG_PI_Start_Stop_ON, true},
        {"Petrol_Filter_ON", &Config_Class::Petrol_Filter_ON, true},
        {"Petrol_Filter", &Config_Class::Petrol_Filter, true},
        {"Petrol_Filter_Factor", &Config_Class::Petrol_Filter_Factor, true},
        {"MAZDA_ON_Inject", &Config_Class::MAZDA_ON_Inject, true},
        {"LANOS_ON_Inject", &Config_Class::LANOS_ON_Inject, true},
        {"MAZDA_Factor_Inject", &Config_Class::MAZDA_Factor_Inject, true},
        {"CFG_PI_Extra_ON", &Config_Class::CFG_PI_Extra_ON, true},
        {"Enrichment_Petrol_ON", &Config_Class::Enrichment_Petrol_ON, true},
        {"Enrichment_Petrol_RPM", &Config_Class::Enrichment_Petrol_RPM, true},
        {"Enrichment_Petrol_mls", &Config_Class::Enrichment_Petrol_mls, true},
        {"Save_Map", &Config_Class::Save_Map, true},
        {"Period_Save_Map", &Config_Class::Period_Save_Map, true},
        {"CFG_Map_Fixed_Petrol_ON", &Config_Class::CFG_Map_Fixed_Petrol_ON, true},
        {"SaveMap_TempVap", &Config_Class::SaveMap_TempVap, true},
        {"SaveMap_RPM_From", &Config_Class::SaveMap_RPM_From, true},
        {"SaveMap_RPM_To", &Config_Class::SaveMap_RPM_To, true},
        {"Auto_Corr_MAP", &Config_Class::Auto_Corr_MAP, true},
        {"DIC_Adaptation_ON", &Config_Class::DIC_Adaptation_ON, true},
        {"DIC_Power_ON", &Config_Class::DIC_Power_ON, true},
        {"DIC_Idle_Run_ON", &Config_Class::DIC_Idle_Run_ON, true},
        {"Level_Type", &Config_Class::Level_Type, true},
        {"Level_Invert", &Config_Class::Level_Invert, true},
        {"Level_Sensitiv", &Config_Class::Level_Sensitiv, true},
        {"Level_90", &Config_Class::Level_90, true},
        {"Level_Low", &Config_Class::Level_Low, true},
        {"Level_DIN1", &Config_Class::Level_DIN1, true},
        {"Level1", &Config_Class::Level1, true},
        {"Level2", &Config_Class::Level2, true},
        {"Level3", &Config_Class::Level3, true},
        {"Level4", &Config_Class::Level4, true},
        {"Level5", &Config_Class::Level5, true},
        {"Software_ETALON", &Config_Class::Software_ETALON, true},
        {"Liambda_Type", &Config_Class::Liambda_Type, true},
        {"Liambda_Sensor", &Config_Class::Liambda_Sensor, true},
        {"Liambda_Scale", &Config_Class::Liambda_Scale, false},
        {"Param_Raw_160", &Config_Class::Param_Raw_160, false},
        {"Param_Raw_161", &Config_Class::Param_Raw_161, false},
        {"Param_Raw_162", &Config_Class::Param_Raw_162, false},
        {"Check_Sensors", &Config_Class::Check_Sensors, true},
        {"Sensor_OFF", &Config_Class::Sensor_OFF, true},
        {"Pressure_1_Bar", &Config_Class::Pressure_1_Bar, true},
        {"Param_Raw_136", &Config_Class::Param_Raw_136, false},
        {"Param_Raw_137", &Config_Class::Param_Raw_137, false},
        {"Param_Raw_138", &Config_Class::Param_Raw_138, false},
        {"Param_Raw_139", &Config_Class::Param_Raw_139, false},
        {"Param_Raw_140", &Config_Class::Param_Raw_140, false},
        {"Param_Raw_141", &Config_Class::Param_Raw_141, false},
        {"Param_Raw_142", &Config_Class::Param_Raw_142, false},
        {"Param_Raw_143", &Config_Class::Param_Raw_143, false},
        {"Param_Raw_144", &Config_Class::Param_Raw_144, false},
        {"Param_Raw_145", &Config_Class::Param_Raw_145, false},
        {"Supp_DiffPress", &Config_Class::Supp_DiffPress, true},
        {"Infl_DiffPress_B", &Config_Class::Infl_DiffPress_B, true},
        {"Infl_DiffPress_S", &Config_Class::Infl_DiffPress_S, true},
        {"Supp_TempGas", &Config_Class::Supp_TempGas, true},
        {"Infl_TempGas_B", &Config_Class::Infl_TempGas_B, true},
        {"Infl_TempGas_S", &Config_Class::Infl_TempGas_S, true},
        {"Supp_Power", &Config_Class::Supp_Power, true},
        {"Infl_Power", &Config_Class::Infl_Power, true},
        {"Infl_Turbo", &Config_Class::Infl_Turbo, true},
        {"FAC_Diagram_ON", &Config_Class::FAC_Diagram_ON, true},
        {"Car_ID", &Config_Class::Car_ID, true},
        {"Car_Number", &Config_Class::Car_Number, false},
        {"Car_Jet", &Config_Class::Car_Jet, true},
        {"Car_Mils", &Config_Class::Car_Mils, true},
        {"Car_Model", &Config_Class::Car_Model, true},
        {"Car_Engine", &Config_Class::Car_Engine, true},
        {"Date_Save", &Config_Class::Date_Save, true},
        {"Date_Mounting", &Config_Class::Date_Mounting, true},
        {"Date_Installer", &Config_Class::Date_Installer, true},
        {"User_Name", &Config_Class::User_Name, true},
        {"User_Phone", &Config_Class::User_Phone, true},
        {"User_Address", &Config_Class::User_Address, true},
        {"User_eMail", &Config_Class::User_eMail, true},
        {"Car_Comments", &Config_Class::Car_Comments, true},
        {"Service_Time", &Config_Class::Service_Time, true},
        {"Service_Time_Cnt", &Config_Class::Service_Time_Cnt, true},
        {"Service_Time_Speed", &Config_Class::Service_Time_Speed, true},
        {"Service_Time_Block", &Config_Class::Service_Time_Block, true},
        {"Inject_Ratio_12", &Config_Class::Inject_Ratio_12, true},
        {"Inject_Ratio_34", &Config_Class::Inject_Ratio_34, true},
        {"Inject_Ratio_56", &Config_Class::Inject_Ratio_56, true},
        {"Inject_Ratio_78", &Config_Class::Inject_Ratio_78, true},
        {"Gas_Injectors_Lock", &Config_Class::Gas_Injectors_Lock, true},
        {"RPM_Engine_OFF_VAC", &Config_Class::RPM_Engine_OFF_VAC, true},
        {"RPM_Engine_OFF_VOLT", &Config_Class::RPM_Engine_OFF_VOLT, true},
        {"OBD_ON", &Config_Class::OBD_ON, true},
        {"OBD_Corr_ON", &Config_Class::OBD_Corr_ON, true},
        {"OBD_Short_Trim_ON", &Config_Class::OBD_Short_Trim_ON, true},
        {"OBD_Long_Trim_ON", &Config_Class::OBD_Long_Trim_ON, true},
        {"OBD_Range", &Config_Class::OBD_Range, true},
        {"OBD_Sensitiv", &Config_Class::OBD_Sensitiv, true},
        {"OBD_Idle_Run", &Config_Class::OBD_Idle_Run, true},
        {"OBD_Corr_IR_ON", &Config_Class::OBD_Corr_IR_ON, true},
        {"OBD_Corr_PW_ON", &Config_Class::OBD_Corr_PW_ON, true},
        {"OBD_Corr_Mode_ON", &Config_Class::OBD_Corr_Mode_ON, true},
        {"OBD_Invert_Short_ON", &Config_Class::OBD_Invert_Short_ON, true},
        {"OBD_Invert_Long_ON", &Config_Class::OBD_Invert_Long_ON, true},
        {"OBD_Vacuum", &Config_Class::OBD_Vacuum, true},
        {"OBD_ERR_Clear_ON", &Config_Class::OBD_ERR_Clear_ON, true},
        {"OBD_ERR_Clr_All_ON", &Config_Class::OBD_ERR_Clr_All_ON, true},
        {"OBD_ERR_Clr_Sel_ON", &Config_Class::OBD_ERR_Clr_Sel_ON, true},
        {"OBD_ERR_Number", &Config_Class::OBD_ERR_Number, true},
        {"OBD_ERR_Counter_ON", &Config_Class::OBD_ERR_Counter_ON, true},
        {"OBD_ERR_Counter", &Config_Class::OBD_ERR_Counter, true},
        {"OBD_ERR_RPM", &Config_Class::OBD_ERR_RPM, true},
        {"OBD_ERR_Timer", &Config_Class::OBD_ERR_Timer, true},
        {"OBD_ERR_Error", &Config_Class::OBD_ERR_Error, true},
        {"RPM_TMR_Div_64", &Config_Class::RPM_TMR_Div_64, true},
        {"GLS_Set_Empty_On", &Config_Class::GLS_Set_Empty_On, true},
        {"GLS_Set_Empty_Low", &Config_Class::GLS_Set_Empty_Low, true},
        {"GLS_Set_Empty_High", &Config_Class::GLS_Set_Empty_High, true},
        {"GLS_Set_Full_On", &Config_Class::GLS_Set_Full_On, true},
        {"GLS_Set_Full_Low", &Config_Class::GLS_Set_Full_Low, true},
        {"GLS_Set_Full_High", &Config_Class::GLS_Set_Full_High, true},
        {"PS_Press_Type", &Config_Class::PS_Press_Type, true},
        {"PS_PressOffset", &Config_Class::PS_PressOffset, true},
        {"PG_TempVapBreak_ON", &Config_Class::PG_TempVapBreak_ON, true},
        {"TS_Type", &Config_Class::TS_Type, true},
        {"Supp_TempVap", &Config_Class::Supp_TempVap, false},
        {"GLS_Consumption_On", &Config_Class::GLS_Consumption_On, true},
        {"GLS_CNP_Show_RC_On", &Config_Class::GLS_CNP_Show_RC_On, true},
        {"GLS_CNP_Show_DIN_On", &Config_Class::GLS_CNP_Show_DIN_On, true},
        {"GLS_CNP_Show_Mode", &Config_Class::GLS_CNP_Show_Mode, true},
        {"GLS_CNP_Liters", &Config_Class::GLS_CNP_Liters, true},
        {"GLS_CNP_Timer", &Config_Class::GLS_CNP_Timer, true},
        {"GLS_CNP_RPM", &Config_Class::GLS_CNP_RPM, true},
        {"GLS_CNP_Show_Level", &Config_Class::GLS_CNP_Show_Level, true},
    };
    return table;
}

// A result other than nullptr means that the field exists, not that car files store it.
// "Car_Number", for instance, is found, but its row has has_key false, so code working on car
// files must test that flag too. The returned row belongs to the table and must not be deleted.
const Config_Field *CFG_Field_Find(const char *name)
{
    // Building a string_view from a null pointer is undefined, because it looks for the
    // terminating zero, so null has to be turned away before the search.
    if (!name)
        return nullptr;
    // The table is constant: its names are indexed once (the first field of a name wins, as a
    // search from the top would find it). A car file looks up each of its hundreds of keys.
    static const std::unordered_map<std::string_view, const Config_Field *> index = [] {
        // The keys are views of the string literals in the table and copy no characters. That
        // works because literals last for the whole run; a row whose name was built at run time in
        // a temporary buffer would leave a dangling key here.
        std::unordered_map<std::string_view, const Config_Field *> names;
        // The loop variable must stay a reference. With a copy, &f would be the address of a local
        // that is gone after the pass, instead of the address of the row. emplace leaves an entry
        // that is already there untouched, which is what lets the first row of a name win;
        // assigning through names[...] would let the last one win.
        for (const Config_Field &f : CFG_Field_Table())
            names.emplace(f.name, &f);
        // Handing the map over does not disturb its values, since they point at rows of the table
        // and not into the map.
        return names;
    }();
    // The view compares characters, not addresses, so the caller's text need only live until the
    // call returns. Upper and lower case differ, and an empty text matches no row.
    const auto it = index.find(std::string_view(name));
    return it == index.end() ? nullptr : it->second;
}

// Turns a level-sensor index into its name, the reverse of GLS_Type_Index. While GLS_Types is
// empty, any n gives "Error", 0 included.
QString GLS_Type_Name(int n)
{
    // With six records, 0 to 5 pass and 6 or -1 give "Error". The test must come before the
    // element access, which does not accept an index outside the list.
    if (n < 0 || n >= GLS_Types.size())
        return QStringLiteral("Error");
    return GLS_Types[n].Name;
}

// Searches from the top and compares exactly, so of two records with the same name the first is
// found, and the second cannot be reached by name.
int GLS_Type_Index(const QString &name)
{
    for (int i = 0; i < GLS_Types.size(); ++i)
        if (GLS_Types[i].Name == name)
            return i;
    // 0 is also the index of the first record, so the caller cannot tell an unknown name from that
    // one. It is returned for an empty list as well, where it is no valid index; check the size
    // before using it to read GLS_Types directly.
    return 0;
}

// The scale is worked out from the type's name alone, so Liambda_Scale has to be set again
// whenever Liambda_Type changes. The function itself changes no field.
qint32 CFG_Lambda_Scale_Of(const QString &lambda_type)
{
    // One scale for each entry of LS_Type_Names, in the same order but without the count element.
    // A sixth type needs a new name, a count of "6", a sixth scale here and the upper limit below
    // raised to 6; with the limit left at 5 it would get scale 1.
    static const qint32 scales[] = {5, 1, 3, 1, 1};
    const int i = Array_Index_Of(lambda_type, LS_Type_Names);
    // The - 1 makes up for the count in element 0 of the name list: "0 - 1 V" at index 1 reads
    // scales[0] = 5, and "0,8 - 1,6 V" at index 3 reads scales[2] = 3. The lower limit also keeps
    // index 0, the count, from reading scales[-1]. An index outside 1 to 5 gives the neutral
    // factor 1.
    return (i >= 1 && i <= 5) ? scales[i - 1] : 1;
}
