// The rows of the configuration control table: each control of the pages with its field, range,
// rules and hooks; a row's controls on the pages now open, and what a change of them does. The row
// type and the look-ups are in config/cfg_control_table.h; the rows sit above the page controls
// and the handlers they name.

#include "config/cfg_control_table.h"

#include "config/cfg_dependencies.h"
#include "config/cfg_handlers.h"
#include "config/cfg_handlers_rows.h"
#include "config/cfg_blow_off.h"
#include "config/cfg_highlight.h"
#include "config/cfg_hints.h"
#include "config/cfg_imp_freq.h"
#include "config/cfg_types_ui.h"
#include "config/diagnostics_config_interface.h"
#include "core_ui/lng_apply.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_default_values.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"
#include "config/cfg_store.h"
#include "config/config_types.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cstring>
#include <optional>
#include <type_traits>

namespace {

using P = CFG_Page_Controls;
using C = Config_Class;
using H = CFG_Highlight_Rule;
using F = CFG_Feature_Rule;
using E = CFG_Enabling;
namespace D = CFG_Default;

bool Level_78_Small()
{
    return FW_Ident.FW_Small_Family_Flag && FW_Level_78();
}

// The small family from 3.60 and the variant: the hot-engine start instead of the yellow wire.
bool Hot_Engine_Start()
{
    return (FW_Ident.FW_Small_Family_Flag && FW_Ident.FW_Version_Number >= 360) || FW_Ident.FW_Variant_Flag;
}

// The yellow wire's function: wherever the hot-engine start does not take its place.
bool Yellow_Wire()
{
    return !Hot_Engine_Start();
}

// The yellow wire's function: its place among the firmware's codes, and the code of a chosen one.
int YW_Item(int)
{
    return static_cast<int>(FW_Ident.YW_Codes.indexOf(Config_Object.PG_Yellow_Wire));
}

bool YW_Store(int, int item)
{
    return YW_Function_Choose(FW_Ident.YW_Codes, item);
}

bool Big_Family()
{
    return FW_Ident.FW_Byte_Order_Flag;
}

// The enrichment by RPM: the small family from 3.60 and the variant, but for model 12 of the small
// family.
bool Enrich_By_RPM()
{
    return Hot_Engine_Start() && !(FW_Ident.FW_Small_Family_Flag && FW_Ident.FW_Model_Index == 12);
}

bool Level_79_Not_Variant()
{
    return FW_Level_79() && !FW_Ident.FW_Variant_Flag;
}

// The adaptation's power-mode switch: level 80 from 2016.11.10, as the identification found.
bool DIC_Power()
{
    return FW_Ident.FW_DIC_Power_Flag;
}

// The season switch: every firmware but the variant's, which switches no injection by the gas
// temperature, and only while the sensors are in use (greyed, the switch shows and sends the flag
// held).
bool Season_Switch()
{
    return !FW_Ident.FW_Variant_Flag && !Config_Object.Sensor_OFF;
}

// The adaptation's own switches (its learning and the idle run): parameter 85 carries them from
// level 78 (below it their bits read as 0).
bool DIC_Switches()
{
    return FW_Level_78();
}

// The adaptation's vacuum: level 80 from 2016.11.16, and only while the sensors are in use.
bool DIC_Vacuum()
{
    return FW_Level_80_Date(QStringLiteral("2016.11.16")) && !Config_Object.Sensor_OFF;
}

// The season switch's temperature, greyed alone (its caption follows the gas sensor's table).
void Season_Temperature_Enable(bool on)
{
    CFG_Rows_Enable(E::Season_Temperature, on, false);
}

// The duty cycle of the injectors' holding modulation: a percentage of the period.
int Duty_Percent(int)
{
    return DATA_Inject_Duty_Percent();
}

bool Duty_Store(int, int percent)
{
    CFG_Inject_Duty_Store(percent);
    return true;
}

QStringList TMP_Type_List()
{
    return TMP_Type_Names;
}

// The sequential and group buttons as their fills tick them: neither with mono injection.
int Injection_Group_Shown(int)
{
    return Config_Object.NoSequentInject && !Config_Object.MonoInject ? 1 : 0;
}

int Injection_Sequential_Shown(int)
{
    return !Config_Object.NoSequentInject && !Config_Object.MonoInject ? 1 : 0;
}

// The MAP sensor types of the connected model, the first the stored one's family.
QStringList MAP_Type_List_Names()
{
    QStringList names;
    for (const MAP_Type_Record &type : MAP_Types)
        names << type.Name;
    return names;
}

// The MAP type shown: its place among the types (none for a stored code outside them), and the
// type of a chosen place selected with its one-bar reading.
int MAP_Item(int)
{
    return static_cast<int>(MAP_Type_List_Names().indexOf(MAP_Type_Show().Name));
}

bool MAP_Store(int, int item)
{
    return item >= 0 && item < MAP_Types.size() && MAP_Type_Select(MAP_Types[item].Name) != 0;
}

// The injector types and the lambda sensor types, as their lists offer them when the pages start.
QStringList Injector_Type_List()
{
    return Injector_Type_Names.mid(1);
}

QStringList LS_Type_List()
{
    return LS_Type_Names.mid(1);
}

// A lambda type picked: stored with its scale (a new scale restarts the traces) and its hint shown.
bool LS_Type_Store(int, int item)
{
    if (item < 0 || item >= LS_Type_List().size())
        return false;
    Config_Object.Liambda_Type = LS_Type_List().at(item);
    CFG_LS_Type_Apply();
    Diagnostics_Config_Page().OSC_Lambda_Type_Follow();
    return true;
}

// A temperature sensor's type list (its Tag the sensor: 1 gas, 2 vaporiser, 3 inside) of the shared
// type field: listing the sensor types, painted by the type shown, offered from firmware level 85.
CFG_Control_Row TMP_Type_Row(CFG_Control_Row list)
{
    list.Items = TMP_Type_List;
    list.Index = TMP_Sensor_Type_Get;
    list.Store = TMP_Sensor_Type_Set;
    list.Sent_By = TMP_Types_Send;
    list.Colour = TMP_Combo_Color_Item;
    list.Start_Colour = true;
    list.Pointer_Passive = true;
    list.Feature_Rule = F::Enable;
    list.Feature = FW_Level_85;
    return list;
}

// The member and its name, the field and its name, the caption and its name, from one spelling each.
#define CONTROL(member) .Name = #member, .Member = &P::member
#define FIELD(member) .Field_Name = #member, .Field_Member = &C::member
#define CAPTION(member) .Caption = &P::member, .Caption_Name = #member

std::vector<CFG_Control_Row> Build_Rows()
{
    return {
        // Page 1: the RPM signal's auto filter (its fill clears it where its caption is greyed and
        // greys the filter edit while it is on) and the filter edit; their handlers mirror them into
        // the RPM signal tools window.
        {CONTROL(CheckBox_CFG_AFilterRPM), .Page = 1, FIELD(RPM_AutoFilter), CAPTION(Label_CFG_AFilterRPM),
         .Param_ID = 92, .Highlight = H::While_Caption, .Default = D::RPM_AutoFilter,
         .Hint_Key = "RPM_AutoFilter_Hint", .Hint_On_Control = true, .Fill = CheckBox_CFG_AFilterRPMFill,
         .Special_Handler = true},
        {CONTROL(EditFloat_CFG_FilterRPM), .Page = 1, FIELD(RPM_Filter), CAPTION(Label_CFG_FilterRPM), .Min = 1,
         .Max = 100, .Step = 1, .Decimals = 1, .Param_ID = 129, .Hint_Key = "RPM_Filter_Hint",
         .Hint_On_Control = true, .Special_Handler = true},
        // Page 2: petrol to gas (the vaporiser temperatures keep their order with the other page's by
        // their handlers, the pressures by their stores; the switch RPM stays above the idle petrol RPM).
        {CONTROL(EditFloat_CFG_TVapPG), .Page = 2, FIELD(PG_Temper), CAPTION(Label_CFG_TVapPG), .Min = 5, .Max = 110,
         .Step = 1, .Decimals = 0, .Param_ID = 65, .Highlight = H::Always, .Default = D::PG_Temper,
         .Hint_Key = "PG_Temper_Hint", .Hint_On_Control = true, .Enabled_By = E::Sensors,
         .Greyed_While_Sending = true, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_PDiffPG), .Page = 2, FIELD(PG_Pressure), CAPTION(Label_CFG_PDiffPG), .Min = 2,
         .Max = 16, .Step = 1, .Decimals = 1, .Param_ID = 66, .Highlight = H::Always, .Default = D::PG_Pressure,
         .Hint_Key = "PG_Pressure_Hint", .Hint_On_Control = true, .Enabled_By = E::With_Sensors,
         .Variant_Greys = true, .Greyed_While_Sending = true,
         .Sent_By = CFG_PG_Pressure_Store},
        {CONTROL(EditFloat_CFG_RpmPG), .Page = 2, FIELD(PG_RPM), CAPTION(Label_CFG_RpmPG), .Min = 600, .Max = 8000,
         .Step = 100, .Decimals = 0, .Param_ID = 67, .Highlight = H::Always, .Default = D::PG_RPM,
         .Hint_Key = "PG_RPM_Hint", .Hint_On_Control = true, .Greyed_While_Sending = true, .Special_Handler = true},
        // Page 2: the preheating by time, captioned by the time's label; its time and temperature
        // share that label's hint, and the box greys them as it is ticked.
        {CONTROL(CheckBox_CFG_PrechOnPG), .Page = 2, FIELD(PG_Preheating), CAPTION(Label_CFG_PrechTimePG),
         .Param_ID = 82, .Highlight = H::While_Enabled, .Default = D::PG_Preheating, .Pointer_Own = true,
         .Enabled_By = E::With_Sensors, .Variant_Greys = true, .Greyed_While_Sending = true,
         .Enables = CFG_Enable_Preheating_Time,
         .Fill = CheckBox_CFG_PrechOnPGFill},
        {CONTROL(EditFloat_CFG_PrechTimePG), .Page = 2, FIELD(PG_Preheating_ms), CAPTION(Label_CFG_PrechTimePG),
         .Min = 3, .Max = 32, .Step = 1, .Decimals = 0, .Param_ID = 155, .Highlight = H::While_Enabled,
         .Default = D::PG_Preheating_ms, .Pointer_Own = true, .Enabled_By = E::With_Sensors, .Variant_Greys = true,
         .Greyed_While_Sending = true, .Fill = EditFloat_CFG_PrechTimePGFill, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_PrechTempPG), .Page = 2, FIELD(PG_Preheating_Temp), CAPTION(Label_CFG_PrechTempPG),
         .Min = 5, .Max = 110, .Step = 1, .Decimals = 0, .Param_ID = 173, .Highlight = H::Own,
         .Default = D::PG_Preheating_Temp, .Paint = EditFloat_CFG_PrechTempPGPaint, .Pointer_Own = true,
         .Greyed_While_Sending = true, .Fill = EditFloat_CFG_PrechTempPGFill, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_TimerPG), .Page = 2, FIELD(PG_Time), CAPTION(Label_CFG_TimerPG), .Min = 0, .Max = 50,
         .Step = 1, .Decimals = 1, .Param_ID = 82, .Highlight = H::Always, .Default = D::PG_Time,
         .Hint_Key = "PG_Time_Hint", .Hint_On_Control = true, .Greyed_While_Sending = true},
        {CONTROL(EditFloat_CFG_IgnDelPG), .Page = 2, FIELD(PG_Delay), CAPTION(Label_CFG_IgnDelPG), .Min = 5,
         .Max = 60, .Step = 1, .Decimals = 0, .Param_ID = 92, .Highlight = H::Always, .Default = D::PG_Delay,
         .Hint_Key = "PG_Delay_Hint", .Hint_On_Control = true, .Greyed_While_Sending = true},
        {CONTROL(CheckBox_CFG_EmerGasOnPG), .Page = 2, FIELD(PG_GAS_Accident), CAPTION(Label_CFG_EmerGasPG),
         .Param_ID = 159, .Highlight = H::While_Caption, .Default = D::PG_GAS_Accident,
         .Hint_Key = "PG_GAS_Accident_Hint", .Hint_On_Control = true, .Fill = CheckBox_CFG_EmerGasOnPGFill,
         .Special_Handler = true},
        {CONTROL(EditFloat_CFG_EmerGasNumPG), .Page = 2, FIELD(GAS_Accident_Count), CAPTION(Label_CFG_EmerGasNumPG),
         .Min = 0, .Max = 255, .Step = 1, .Decimals = 0, .Param_ID = 164, .Highlight = H::Own,
         .Default = D::GAS_Accident_Count, .Paint = EditFloat_CFG_EmerGasNumPGPaint, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_TempVapBreakOnPG), .Page = 2, FIELD(PG_TempVapBreak_ON),
         CAPTION(Label_CFG_TempVapBreakOnPG), .Param_ID = 87, .Highlight = H::While_Caption,
         .Default = D::PG_TempVapBreak_ON, .Enabled_By = E::Temp_Break, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_YWfuncDelPG), .Page = 2, FIELD(PG_YW_Delay), CAPTION(Label_CFG_YWfuncDelPG), .Min = 1,
         .Max = 250, .Step = 1, .Decimals = 1, .Param_ID = 135, .Highlight_After_Change = false},
        {CONTROL(EditFloat_CFG_YWfuncImpPG), .Page = 2, FIELD(PG_YW_Impulse), CAPTION(Label_CFG_YWfuncImpPG),
         .Min = 1, .Max = 250, .Step = 1, .Decimals = 1, .Param_ID = 135, .Highlight_After_Change = false},
        // Page 2: the yellow wire's function, the firmware's codes shown by their texts (its caption's
        // hint is composed with the function's); greyed and emptied where the hot-engine start replaces it.
        {CONTROL(ComboBox_CFG_YWfuncPG), .Page = 2, FIELD(PG_Yellow_Wire), CAPTION(Label_CFG_YWfuncPG), .Max = 3,
         .Width = CFG_Whole_Row, .Index = YW_Item, .Store = YW_Store, .Param_ID = 159, .Pointer_Passive = true,
         .Feature_Rule = F::Grey_Without, .Feature = Yellow_Wire, .Fill = CFG_YW_Function_Show,
         .Special_Handler = true},
        {CONTROL(CheckBox_CFG_HotGasOnPG), .Page = 2, FIELD(PG_GAS_Hot_Engine), CAPTION(Label_CFG_HotGasOnPG),
         .Param_ID = 159, .Highlight = H::While_Caption, .Default = D::PG_GAS_Hot_Engine,
         .Hint_Key = "PG_GAS_Hot_Engine_Hint", .Hint_On_Control = true, .Feature_Rule = F::Enable_When,
         .Feature = Hot_Engine_Start},
        // Page 3: gas to petrol (the low pressure is sent with the petrol-to-gas one, 66).
        {CONTROL(EditFloat_CFG_PDiffLowGP), .Page = 3, FIELD(GP_Pressure), CAPTION(Label_CFG_PDiffLowGP), .Min = 1,
         .Max = 15, .Step = 1, .Decimals = 1, .Param_ID = 68, .Highlight = H::Always, .Default = D::GP_Pressure,
         .Hint_Key = "GP_Pressure_Hint", .Hint_On_Control = true, .Enabled_By = E::With_Sensors,
         .Variant_Greys = true, .Greyed_While_Sending = true,
         .Sent_By = CFG_GP_Pressure_Store},
        {CONTROL(EditFloat_CFG_TVapGP), .Page = 3, FIELD(GP_TempVap), CAPTION(Label_CFG_TVapGP), .Min = 0, .Max = 110,
         .Step = 1, .Decimals = 0, .Param_ID = 156, .Highlight = H::While_Enabled, .Default = D::GP_TempVap,
         .Hint_Key = "GP_TempVap_Hint", .Hint_On_Control = true, .Enabled_By = E::Sensors,
         .Greyed_While_Sending = true, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_TimerGP), .Page = 3, FIELD(GP_Time), CAPTION(Label_CFG_TimerGP), .Min = 5, .Max = 50,
         .Step = 1, .Decimals = 1, .Param_ID = 69, .Highlight = H::Always, .Default = D::GP_Time,
         .Hint_Key = "GP_Time_Hint", .Hint_On_Control = true, .Greyed_While_Sending = true},
        {CONTROL(CheckBox_CFG_SoundOnGP), .Page = 3, FIELD(GP_Buzzer), CAPTION(Label_CFG_SoundOnGP), .Param_ID = 84,
         .Highlight = H::Always, .Default = D::GP_Buzzer, .Hint_Key = "GP_Buzzer_Hint", .Hint_On_Control = true,
         .Greyed_While_Sending = true},
        // Page 3: the injectors opened with petrol; the high differential pressure, whose box shows
        // and greys the edit (the box is ticked only while it is enabled, the edit painted while the
        // box is ticked or the box alone is greyed).
        {CONTROL(CheckBox_CFG_OpenInjOnGP), .Page = 3, FIELD(GP_Link), CAPTION(Label_CFG_OpenInjGP), .Param_ID = 159,
         .Highlight = H::Always, .Default = D::GP_Link, .Hint_Key = "GP_Link_Hint", .Hint_On_Control = true},
        {CONTROL(CheckBox_CFG_PDiffHighOnGP), .Page = 3, FIELD(GP_Pressure_High_ON), CAPTION(Label_CFG_PDiffHighGP),
         .Param_ID = 159,
         .Enables = CFG_Enable_DiffPress_High, .Fill = CheckBox_CFG_PDiffHighOnGPFill},
        {CONTROL(EditFloat_CFG_PDiffHighGP), .Page = 3, FIELD(GP_Pressure_High), CAPTION(Label_CFG_PDiffHighGP),
         .Min = 15, .Max = 44, .Step = 1, .Decimals = 1, .Param_ID = 165, .Highlight = H::Own,
         .Default = D::GP_Pressure_High, .Paint = EditFloat_CFG_PDiffHighGPPaint},
        {CONTROL(CheckBox_CFG_SoundPetOnGP), .Page = 3, FIELD(Buzzer_Petrol_Mode_ON), CAPTION(Label_CFG_SoundPetGP),
         .Param_ID = 85, .Hint_Key = "CFG_GP_Petrol_Buzzer_Hint", .Feature_Rule = F::Pair, .Feature = Level_78_Small},
        // Page 4: petrol by RPM, its box greying its two points (the gas point stays below the petrol
        // one); the idle petrol RPM, its box greying it (it stays below the switch RPM of page 2).
        {CONTROL(CheckBox_CFG_GPG_RPM_PW_On), .Page = 4, FIELD(GP_RPM_Temp), CAPTION(Label_CFG_GPG_RPM_PW_Petrol),
         .Param_ID = 92, .Highlight = H::While_Enabled, .Default = D::GP_RPM_Temp, .Hint_Key = "GP_RPM_Temp_Hint",
         .Hint_On_Control = true, .Hint_Control_Only = true, .Fill = CheckBox_CFG_GPG_RPM_PW_OnFill,
         .Special_Handler = true},
        {CONTROL(EditFloat_CFG_GPG_RPM_PW_Petrol), .Page = 4, FIELD(GP_RPM_Petrol),
         CAPTION(Label_CFG_GPG_RPM_PW_Petrol), .Min = 3000, .Max = 7000, .Step = 100, .Decimals = 0, .Param_ID = 130,
         .Highlight = H::While_Ticked, .Default = D::GP_RPM_Petrol, .Governor = &P::CheckBox_CFG_GPG_RPM_PW_On,
         .Hint_Key = "GP_RPM_Petrol_Hint", .Hint_On_Control = true, .Hint_Control_Only = true,
         .Enabled_By = E::GPG_Petrol_By_RPM, .Greyed_While_Sending = true,
         .Order = {.Other = &P::EditFloat_CFG_GPG_RPM_PW_Gas, .Above = true, .Crossing = true},
         .Sent_By = CFG_GPG_PW_Store, .Ignored_While_Filling = true},
        {CONTROL(EditFloat_CFG_GPG_RPM_PW_Gas), .Page = 4, FIELD(GP_RPM_Gas), CAPTION(Label_CFG_GPG_RPM_PW_Gas),
         .Min = 2000, .Max = 6000, .Step = 100, .Decimals = 0, .Param_ID = 131, .Highlight = H::While_Ticked,
         .Default = D::GP_RPM_Gas, .Governor = &P::CheckBox_CFG_GPG_RPM_PW_On, .Hint_Key = "GP_RPM_Gas_Hint",
         .Hint_On_Control = true, .Enabled_By = E::GPG_Gas_By_RPM,
         .Order = {.Other = &P::EditFloat_CFG_GPG_RPM_PW_Petrol, .Crossing = true}, .Sent_By = CFG_GPG_PW_Store,
         .Ignored_While_Filling = true},
        {CONTROL(CheckBox_CFG_GPG_RPM_IR_On), .Page = 4, FIELD(GP_RPM_Petrol_Idle_ON),
         CAPTION(Label_CFG_GPG_RPM_IR_Petrol), .Param_ID = 159, .Highlight = H::While_Enabled,
         .Default = D::GP_RPM_Petrol_Idle_ON, .Fill = CheckBox_CFG_GPG_RPM_IR_OnFill, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_GPG_RPM_IR_Petrol), .Page = 4, FIELD(GP_RPM_Petrol_Idle),
         CAPTION(Label_CFG_GPG_RPM_IR_Petrol), .Min = 500, .Max = 1500, .Step = 100, .Decimals = 0, .Param_ID = 166,
         .Highlight = H::While_Ticked, .Default = D::GP_RPM_Petrol_Idle, .Governor = &P::CheckBox_CFG_GPG_RPM_IR_On,
         .Enabled_By = E::GPG_Idle_RPM, .Greyed_While_Sending = true, .Special_Handler = true},
        // Page 4: the switching table's box (greying the table as it is ticked).
        {CONTROL(CheckBox_CFG_GPG_PI), .Page = 4, FIELD(GPG_PET_RPM_On), CAPTION(Label_CFG_GPG_PI_ON),
         .Param_ID = 174, .Feature_Rule = F::Enable, .Feature = FW_Level_71_Small, .Greyed_While_Sending = true,
         .Fill = CheckBox_CFG_GPG_PIFill, .Special_Handler = true},
        // Page 4: the cut-off time, following its box.
        {CONTROL(CheckBox_CFG_GPG_CutOff_On), .Page = 4, FIELD(GP_Cut_Off_Mode_Time_ON),
         CAPTION(Label_CFG_GPG_CutOff_Petrol), .Param_ID = 159, .Highlight = H::While_Enabled,
         .Default = D::GP_Cut_Off_Mode_Time_ON,
         .Enables = CFG_Enable_GPG_CutOff},
        {CONTROL(EditFloat_CFG_GPG_CutOff_Petrol), .Page = 4, FIELD(GP_Cut_Off_Mode_Time),
         CAPTION(Label_CFG_GPG_CutOff_Petrol), .Min = 1, .Max = 255, .Step = 1, .Decimals = 0, .Param_ID = 167,
         .Highlight = H::While_Ticked, .Default = D::GP_Cut_Off_Mode_Time, .Governor = &P::CheckBox_CFG_GPG_CutOff_On,
         .Enabled_By = E::GPG_Cut_Off, .Greyed_While_Sending = true, .Special_Handler = true},
        // Page 4: the blow-off, following its box (the pressures kept apart by their stores, both sent
        // with 170; the period's store keeps it a multiple of the cylinders above its minimum; each
        // edit shows the value held, config/cfg_blow_off.h).
        {CONTROL(CheckBox_CFG_GPG_BO_On), .Page = 4, FIELD(Blow_Off_Mode_ON), CAPTION(Label_CFG_GPG_BO),
         .Param_ID = 170, .Highlight = H::While_Ticked, .Default = D::Blow_Off_Mode_ON,
         .Governor = &P::CheckBox_CFG_GPG_BO_On, .Enabled_By = E::With_Sensors,
         .Enables = CFG_Enable_Blow_Off, .Fill = CheckBox_CFG_GPG_BO_OnFill},
        {CONTROL(CheckBox_CFG_GPG_BO_Group_On), .Page = 4, FIELD(Blow_Off_Full_Group_ON),
         CAPTION(Label_CFG_GPG_BO_Group), .Param_ID = 170, .Highlight = H::While_Ticked,
         .Default = D::Blow_Off_Full_Group_ON, .Governor = &P::CheckBox_CFG_GPG_BO_On, .Enabled_By = E::Blow_Off,
         .Special_Handler = true},
        {CONTROL(CheckBox_CFG_GPG_BO_Valve_On), .Page = 4, FIELD(Blow_Off_Valve_ON), CAPTION(Label_CFG_GPG_BO_Valve),
         .Param_ID = 170, .Highlight = H::While_Ticked, .Default = D::Blow_Off_Valve_ON,
         .Governor = &P::CheckBox_CFG_GPG_BO_On, .Enabled_By = E::Blow_Off, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_GPG_BO_PressH), .Page = 4, FIELD(Blow_Off_Press_High),
         CAPTION(Label_CFG_GPG_BO_PressH), .Min = 11, .Max = 44, .Step = 1, .Decimals = 1, .Param_ID = 170,
         .Highlight = H::While_Ticked, .Default = D::Blow_Off_Press_High, .Governor = &P::CheckBox_CFG_GPG_BO_On,
         .Enabled_By = E::Blow_Off, .Greyed_While_Sending = true,
         .Sent_By = CFG_Blow_Off_Press_High_Store, .Fill = EditFloat_CFG_GPG_BO_PressHFill},
        {CONTROL(EditFloat_CFG_GPG_BO_PressL), .Page = 4, FIELD(Blow_Off_Press_Low), CAPTION(Label_CFG_GPG_BO_PressL),
         .Min = 10, .Max = 43, .Step = 1, .Decimals = 1, .Param_ID = 171, .Highlight = H::While_Ticked,
         .Default = D::Blow_Off_Press_Low, .Governor = &P::CheckBox_CFG_GPG_BO_On, .Enabled_By = E::Blow_Off,
         .Greyed_While_Sending = true, .Sent_By = CFG_Blow_Off_Press_Low_Store,
         .Fill = EditFloat_CFG_GPG_BO_PressLFill},
        {CONTROL(EditFloat_CFG_GPG_BO_Pulse), .Page = 4, FIELD(Blow_Off_Gas_Pulse), CAPTION(Label_CFG_GPG_BO_Pulse),
         .Min = 10, .Max = 320, .Step = 2, .Decimals = 1, .Param_ID = 172, .Highlight = H::While_Ticked,
         .Default = D::Blow_Off_Gas_Pulse, .Governor = &P::CheckBox_CFG_GPG_BO_On, .Enabled_By = E::Blow_Off,
         .Greyed_While_Sending = true, .Sent_By = CFG_Blow_Off_Pulse_Store, .Fill = EditFloat_CFG_GPG_BO_PulseFill},
        {CONTROL(EditFloat_CFG_GPG_BO_Period), .Page = 4, FIELD(Blow_Off_Gas_Period),
         CAPTION(Label_CFG_GPG_BO_Period), .Min = 1, .Max = 255, .Step = 1, .Decimals = 0, .Param_ID = 172,
         .Highlight = H::While_Ticked, .Default = D::Blow_Off_Gas_Period, .Governor = &P::CheckBox_CFG_GPG_BO_On,
         .Enabled_By = E::Blow_Off, .Greyed_While_Sending = true,
         .Sent_By = CFG_Blow_Off_Period_Store, .Fill = EditFloat_CFG_GPG_BO_PeriodFill},
        // Page 5: gas injectors. The season correction first: its switch greys its temperature as it is
        // ticked and is greyed with 92 only while the temperature is usable; both share the caption,
        // which toggles the switch. On the variant's firmware and while the sensors are off the switch
        // stays greyed with the caption, whatever the injector type.
        {CONTROL(CheckBox_CFG_GI_Season_On), .Page = 5, FIELD(Inject_Auto), CAPTION(Label_CFG_GI_Season),
         .Param_ID = 92, .Highlight = H::While_Caption, .Default = D::Inject_Auto, .Hint_Key = "Inject_Auto_Hint",
         .Hint_On_Control = true, .Feature_Rule = F::Enable, .Feature = Season_Switch,
         .Enabled_By = E::Season, .Enables = Season_Temperature_Enable},
        {CONTROL(EditFloat_CFG_GI_Season), .Page = 5, FIELD(Inject_AutoTempGas), CAPTION(Label_CFG_GI_Season),
         .Min = 0, .Max = 40, .Step = 1, .Decimals = 0, .Param_ID = 158, .Highlight = H::While_Enabled,
         .Default = D::Inject_AutoTempGas, .Hint_Key = "Inject_Auto_Hint", .Hint_On_Control = true,
         .Enabled_By = E::Season_Temperature, .Greyed_While_Sending = true},
        // Page 5: the injector type, listed from the type names (its handler takes the type's timing
        // defaults), and the cylinder count (its handler skips 7 and keeps the count even with the
        // paired gas); greyed with their parameter.
        {CONTROL(ComboBox_CFG_GI_Type), .Page = 5, FIELD(Inject_Type), CAPTION(Label_CFG_GI_Type),
         .Max = Injector_Type_Count - 1, .Width = 140, .Items = Injector_Type_List, .Start_Colour = true,
         .Param_ID = 70,
         .Hint_Key = "Inject_Type_Hint", .Hint_On_Control = true, .Greyed_While_Sending = true,
         .Special_Handler = true},
        {CONTROL(EditFloat_CFG_GI_Number), .Page = 5, FIELD(Inject_Num), CAPTION(Label_CFG_GI_Number), .Min = 4,
         .Max = 8, .Step = 1, .Decimals = 0, .Param_ID = 70, .Hint_Key = "Inject_Num_Hint", .Hint_On_Control = true,
         .Greyed_While_Sending = true, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_GI_Range), .Page = 5, FIELD(Inject_Range), CAPTION(Label_CFG_GI_Range), .Min = 20,
         .Max = 32, .Step = 1, .Decimals = 0, .Param_ID = 71, .Highlight = H::Always, .Default = D::Inject_Range,
         .Hint_Key = "Inject_Range_Hint", .Hint_On_Control = true, .Greyed_While_Sending = true},
        {CONTROL(CheckBox_CFG_GI_PCM_On), .Page = 5, FIELD(Inject_PMC), CAPTION(Label_CFG_GI_PCM), .Param_ID = 159,
         .Highlight = H::While_Caption, .Default = D::Inject_PMC, .Hint_Key = "Inject_PMC_Hint",
         .Hint_On_Control = true, .Feature_Rule = F::Enable, .Feature = Big_Family, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_GI_CorrFac), .Page = 5, FIELD(Inject_Corr_Count), CAPTION(Label_CFG_GI_CorrFac),
         .Min = 100, .Max = 32000, .Step = 100, .Decimals = 0, .Param_ID = 163, .Highlight = H::While_Ticked,
         .Default = CFG_Inject_Corr_Count_Highlight, .Governor = &P::CheckBox_CFG_GI_Corr_On,
         .Enabled_By = E::Rich_Count},
        {CONTROL(EditFloat_CFG_GI_MinInj), .Page = 5, FIELD(Inject_Min), CAPTION(Label_CFG_GI_MinInj), .Min = 0,
         .Max = 5000, .Step = 100, .Decimals = 3, .Param_ID = 177, .Highlight = H::While_Feature,
         .Default = D::Inject_Min, .Hint_Key = "Inject_Min_Hint", .Feature_Rule = F::Enable, .Feature = FW_Level_78},
        {CONTROL(CheckBox_CFG_GI_SC_On), .Page = 5, FIELD(Inject_SC), CAPTION(Label_CFG_GI_SC), .Param_ID = 159,
         .Highlight = H::While_Caption, .Default = D::Inject_SC, .Hint_Key = "Inject_SC_Hint",
         .Hint_On_Control = true},
        // Page 5: the injector timing, the technician's with the free type (greyed with their
        // parameters then alone). The start and the duty cycle store through handlers of their own
        // and are painted by them while the modulation's caption is enabled; the duty cycle shows a
        // percentage of the period and the pointer over it the modulation's hint. The accelerator
        // is stored only, the pointer over it showing its box's hint.
        {CONTROL(EditFloat_CFG_GI_ImpStart), .Page = 5, FIELD(Inject_Start), CAPTION(Label_CFG_GI_ImpStart), .Min = 0,
         .Max = 32000, .Step = 100, .Decimals = 0, .Param_ID = 72, .Highlight = H::Own, .Default = D::Inject_Start,
         .Paint = EditFloat_CFG_GI_ImpStartPaint, .Hint_Key = "Inject_Start_Hint", .Hint_On_Control = true,
         .Feature = Injector_Type_Free, .Enabled_By = E::Injector_Timing, .Greyed_While_Sending = true,
         .Special_Handler = true},
        {CONTROL(EditFloat_CFG_GI_ImpDC), .Page = 5, FIELD(Inject_Duty), CAPTION(Label_CFG_GI_ImpDC), .Min = 1,
         .Max = 100, .Step = 1, .Decimals = 0, .Index = Duty_Percent, .Store = Duty_Store, .Param_ID = 73,
         .Highlight = H::Own, .Paint = EditFloat_CFG_GI_ImpDCPaint, .Hint_Key = "Inject_Duty_Hint",
         .Hint_On_Control = true, .Pointer_Caption = &P::Label_CFG_GI_ImpPWM, .Feature = Injector_Type_Free,
         .Enabled_By = E::Injector_Timing, .Greyed_While_Sending = true, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_GI_PCM_Fac), .Page = 5, FIELD(Inject_Accelerator), CAPTION(Label_CFG_GI_PCM_Fac),
         .Min = 1, .Max = 100, .Step = 1, .Decimals = 0, .Highlight_After_Change = false,
         .Hint_Key = "Inject_PMC_Accelerator_Hint", .Hint_On_Control = true, .Pointer_Caption = &P::Label_CFG_GI_PCM,
         .Enabled_By = E::Injector_Accelerator},
        // Page 6: petrol injection; the paired gas (group injection only) fills itself, greying
        // itself by the injection kind.
        {CONTROL(CheckBox_CFG_PI_PairGas_On), .Page = 6, FIELD(Petrol_Pass_ON), CAPTION(Label_CFG_PI_PairGas),
         .Param_ID = 92, .Hint_Key = "Petrol_Pass_Hint", .Hint_On_Control = true, .Enabled_By = E::Pair_Gas,
         .Fill = CheckBox_CFG_PI_PairGas_OnFill, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_PI_Filter), .Page = 6, FIELD(Petrol_Filter), CAPTION(Label_CFG_PI_Filter), .Min = 100,
         .Max = 2500, .Step = 100, .Decimals = 3, .Param_ID = 89, .Highlight_After_Change = false,
         .Hint_Key = "Petrol_Filter_Hint", .Hint_On_Control = true, .Fill = EditFloat_CFG_PI_FilterFill},
        {CONTROL(RadioButton_CFG_PI_Inj_Mono), .Page = 6, FIELD(MonoInject), CAPTION(Label_CFG_PI_Inj_Mono),
         .Param_ID = 82, .Hint_Key = "MonoInjection_Hint", .Hint_On_Control = true, .Caption_Passive = true,
         .Feature_Rule = F::Enable, .Feature = Big_Family, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_PI_Polar_Pos), .Page = 6, FIELD(Polarity_Pulse), CAPTION(Label_CFG_PI_Polarity),
         .Param_ID = 82, .Hint_Key = "Polarity_Pulse_Hint", .Hint_On_Control = true, .Caption_Passive = true,
         .Greyed_While_Sending = true, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_PI_Polar_Neg), .Page = 6, FIELD(Polarity_Pulse), CAPTION(Label_CFG_PI_Polarity),
         .Param_ID = 82, .Hint_Key = "Polarity_Pulse_Hint", .Hint_On_Control = true, .Caption_Passive = true,
         .Greyed_While_Sending = true, .Inverted = true, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_PI_Filter_On), .Page = 6, FIELD(Petrol_Filter_ON), CAPTION(Label_CFG_PI_Filter),
         .Param_ID = 92, .Highlight = H::While_Enabled, .Default = D::Petrol_Filter_ON,
         .Hint_Key = "Petrol_Filter_Hint", .Hint_On_Control = true, .Enabled_By = E::Petrol_Filter,
         .Enables = CFG_Enable_Petrol_Filter_Factor},
        {CONTROL(EditFloat_CFG_PI_Filter_Fac), .Page = 6, FIELD(Petrol_Filter_Factor),
         CAPTION(Label_CFG_PI_Filter_Fac), .Min = 0, .Max = 199, .Step = 1, .Decimals = 2, .Param_ID = 167,
         .Highlight = H::While_Ticked, .Default = D::Petrol_Filter_Factor, .Governor = &P::CheckBox_CFG_PI_Filter_On,
         .Enabled_By = E::Petrol_Filter_Factor, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_PI_RPM_GI_Close_ON), .Page = 6, FIELD(CFG_GI_Closed_ON),
         CAPTION(Label_CFG_PI_RPM_GI_Close_ON), .Param_ID = 86, .Highlight_After_Change = false,
         .Hint_Key = "CFG_PI_RPM_GI_Close_ON_Hint", .Feature_Rule = F::Pair, .Feature = FW_Level_79,
         .Enabled_By = E::Sequential_Only},
        {CONTROL(CheckBox_CFG_PI_Valvetronic_ON), .Page = 6, FIELD(CFG_PI_Valvetronic_ON),
         CAPTION(Label_CFG_PI_Valvetronic_ON), .Param_ID = 86, .Hint_Key = "CFG_PI_Valvetronic_ON_Hint",
         .Feature_Rule = F::Pair, .Feature = FW_Level_80, .Enabled_By = E::Sequential_Only, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_PI_Start_Stop_Engine_ON), .Page = 6, FIELD(CFG_PI_Start_Stop_ON),
         CAPTION(Label_CFG_PI_Start_Stop_Engine_ON), .Param_ID = 86, .Highlight_After_Change = false,
         .Hint_Key = "CFG_PI_Start_Stop_ON_Hint", .Feature_Rule = F::Pair, .Feature = FW_Level_80,
         .Enabled_By = E::Sequential_Only},
        {CONTROL(CheckBox_CFG_PI_Mazda_On), .Page = 6, FIELD(MAZDA_ON_Inject), CAPTION(Label_CFG_PI_Mazda),
         .Param_ID = 159, .Highlight = H::Own, .Default = D::MAZDA_ON_Inject, .Paint = CheckBox_CFG_PI_Mazda_OnPaint,
         .Enabled_By = E::Sequential_Only, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_PI_Lanos_On), .Page = 6, FIELD(LANOS_ON_Inject), CAPTION(Label_CFG_PI_Lanos),
         .Param_ID = 84, .Highlight = H::Own, .Default = D::LANOS_ON_Inject, .Paint = CheckBox_CFG_PI_Lanos_OnPaint,
         .Enabled_By = E::Sequential_Only, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_PI_ML_Fac), .Page = 6, FIELD(MAZDA_Factor_Inject), CAPTION(Label_CFG_PI_ML_Fac),
         .Min = 1, .Max = 199, .Step = 1, .Decimals = 2, .Param_ID = 164, .Highlight = H::Own,
         .Default = D::MAZDA_Factor_Inject, .Paint = EditFloat_CFG_PI_ML_FacPaint, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_PI_Enrich_Press_On), .Page = 6, FIELD(CFG_PI_Extra_ON),
         CAPTION(Label_CFG_PI_Enrich_Press), .Param_ID = 86, .Highlight = H::Own,
         .Paint = CheckBox_CFG_PI_Enrich_Press_OnPaint, .Enabled_By = E::Enrich_Press_Flag,
         .Fill = CheckBox_CFG_PI_Enrich_Press_OnFill, .Special_Handler = true},
        // Page 6: the enrichment by RPM (its field travels in 159, its change sends 169); its box
        // greys its settings, the RPM shows 1000 while it is off.
        {CONTROL(CheckBox_CFG_PI_Enrich_Power_On), .Page = 6, FIELD(Enrichment_Petrol_ON),
         CAPTION(Label_CFG_PI_Enrich_Power), .Param_ID = 159, .Highlight = H::While_Enabled,
         .Default = D::Enrichment_Petrol_ON, .Feature_Rule = F::Enable, .Feature = Enrich_By_RPM,
         .Fill = CheckBox_CFG_PI_Enrich_Power_OnFill, .Special_Handler = true},
        {CONTROL(EditFloat_CFG_PI_Enrich_Power_RPM), .Page = 6, FIELD(Enrichment_Petrol_RPM),
         CAPTION(Label_CFG_PI_Enrich_Power_RPM), .Min = 700, .Max = 8000, .Step = 100, .Decimals = 0, .Param_ID = 168,
         .Highlight = H::While_Ticked, .Default = D::Enrichment_Petrol_RPM,
         .Governor = &P::CheckBox_CFG_PI_Enrich_Power_On, .Enabled_By = E::Enrich_Power,
         .Fill = EditFloat_CFG_PI_Enrich_Power_RPMFill},
        {CONTROL(EditFloat_CFG_PI_Enrich_Power_Time), .Page = 6, FIELD(Enrichment_Petrol_mls),
         CAPTION(Label_CFG_PI_Enrich_Power_Time), .Min = 50, .Max = 240, .Step = 1, .Decimals = 1, .Param_ID = 169,
         .Send = CFG_Send::Group, .Highlight = H::While_Ticked, .Default = D::Enrichment_Petrol_mls,
         .Governor = &P::CheckBox_CFG_PI_Enrich_Power_On, .Enabled_By = E::Enrich_Power},
        // Page 7: map.
        {CONTROL(CheckBox_CFG_Map_Record_On), .Page = 7, FIELD(Save_Map), CAPTION(Label_CFG_Map_Record),
         .Param_ID = 82, .Highlight = H::While_Enabled, .Default = D::Save_Map, .Hint_Key = "Save_Map_Hint",
         .Hint_On_Control = true, .Enabled_By = E::Not_Mono, .Variant_Greys = true, .Special_Handler = true},
        {CONTROL(CheckBox_CFG_Map_Fixed_Petrol_ON), .Page = 7, FIELD(CFG_Map_Fixed_Petrol_ON),
         CAPTION(Label_CFG_Map_Fixed_Petrol_ON), .Param_ID = 86, .Highlight_After_Change = false,
         .Hint_Key = "CFG_Map_Fixed_Petrol_ON_Hint", .Feature_Rule = F::Pair, .Feature = Level_79_Not_Variant},
        // Page 7: the map recording's vaporiser temperature (greyed with the sensors and by the
        // vaporiser sensor's missing table) and its RPM range, "from" and "to" kept apart by their order
        // and sent both with 132 (133 follows it); the range is painted while its captions are enabled.
        {CONTROL(EditFloat_CFG_Map_TVapRec), .Page = 7, FIELD(SaveMap_TempVap), CAPTION(Label_CFG_Map_TVapRec),
         .Min = 20, .Max = 120, .Step = 1, .Decimals = 0, .Param_ID = 91, .Highlight = H::Always,
         .Default = D::SaveMap_TempVap, .Hint_Key = "SaveMap_TempVap_Hint", .Hint_On_Control = true,
         .Enabled_By = E::With_Sensors, .Variant_Greys = true, .Greyed_While_Sending = true},
        {CONTROL(EditFloat_CFG_Map_RPM_From), .Page = 7, FIELD(SaveMap_RPM_From), CAPTION(Label_CFG_Map_RPM_From),
         .Min = 1100, .Max = 4000, .Step = 100, .Decimals = 0, .Param_ID = 132, .Highlight = H::While_Caption,
         .Default = D::SaveMap_RPM_From, .Hint_Key = "SaveMap_RPM_From_Hint", .Variant_Greys = true,
         .Greyed_While_Sending = true,
         .Order = {.Other = &P::EditFloat_CFG_Map_RPM_To}, .Sent_By = CFG_Map_RPM_Store},
        {CONTROL(EditFloat_CFG_Map_RPM_To), .Page = 7, FIELD(SaveMap_RPM_To), CAPTION(Label_CFG_Map_RPM_To),
         .Min = 1100, .Max = 5000, .Step = 100, .Decimals = 0, .Param_ID = 132, .Highlight = H::While_Caption,
         .Default = D::SaveMap_RPM_To, .Hint_Key = "SaveMap_RPM_To_Hint", .Variant_Greys = true,
         .Greyed_While_Sending = true,
         .Order = {.Other = &P::EditFloat_CFG_Map_RPM_From, .Above = true}, .Sent_By = CFG_Map_RPM_Store},
        // Page 7: the map adaptation's settings (the switches and the range and sensitivity edits send
        // through handlers of their own).
        {CONTROL(EditFloat_DIC_Range), .Page = 7, FIELD(OBD_Range), CAPTION(Label_DIC_Range), .Min = 1, .Max = 50,
         .Step = 1, .Decimals = 0, .Param_ID = 175, .Enabled_By = E::Map_Adaptation, .Special_Handler = true},
        {CONTROL(EditFloat_DIC_Sensitivity), .Page = 7, FIELD(OBD_Sensitiv), CAPTION(Label_DIC_Sensitivity), .Min = 1,
         .Max = 50, .Step = 1, .Decimals = 1, .Param_ID = 175, .Enabled_By = E::Map_Adaptation, .Special_Handler = true},
        {CONTROL(EditFloat_DIC_Idle_Run), .Page = 7, FIELD(OBD_Idle_Run), CAPTION(Label_DIC_Idle_Run), .Min = 10,
         .Max = 70, .Step = 1, .Decimals = 1, .Param_ID = 176, .Highlight_After_Change = false,
         .Enabled_By = E::Map_Adaptation},
        {CONTROL(EditFloat_DIC_Vacuum), .Page = 7, FIELD(OBD_Vacuum), CAPTION(Label_DIC_Vacuum), .Min = 10, .Max = 70,
         .Step = 1, .Decimals = 2, .Param_ID = 178, .Highlight_After_Change = false, .Feature = DIC_Vacuum,
         .Enabled_By = E::Map_Adaptation},
        // Page 7: the adaptation's switch (it sets the adaptation's boxes, the map recording and the
        // OBD correction; greyed with its caption by its firmware, the variant and mono injection).
        {CONTROL(CheckBox_CFG_DIC_TurnOn), .Page = 7, FIELD(Auto_Corr_MAP), CAPTION(Label_CFG_DIC_TurnOn),
         .Param_ID = 92, .Special_Handler = true},
        {CONTROL(CheckBox_DIC_Adaptation_ON), .Page = 7, FIELD(DIC_Adaptation_ON), CAPTION(Label_DIC_Adaptation_ON),
         .Feature_Rule = F::Enable, .Feature = DIC_Switches, .Enabled_By = E::Map_Adaptation, .Special_Handler = true},
        {CONTROL(CheckBox_DIC_Power_ON), .Page = 7, FIELD(DIC_Power_ON), CAPTION(Label_DIC_Power_ON),
         .Feature_Rule = F::Enable, .Feature = DIC_Power, .Enabled_By = E::Map_Adaptation, .Special_Handler = true},
        {CONTROL(CheckBox_DIC_Idle_Run_ON), .Page = 7, FIELD(DIC_Idle_Run_ON), CAPTION(Label_DIC_Idle_Run_ON),
         .Feature_Rule = F::Enable, .Feature = DIC_Switches, .Enabled_By = E::Map_Adaptation, .Special_Handler = true},
        // Page 8: sensors.
        {CONTROL(CheckBox_CFG_LS_On), .Page = 8, FIELD(Liambda_Sensor), CAPTION(Label_CFG_LS_Connect), .Param_ID = 82,
         .Hint_Key = "Liambda_Sensor_Hint", .Hint_On_Control = true, .Hint_Text = CFG_LS_Connect_Hint,
         .Greyed_While_Sending = true, .Special_Handler = true},
        {CONTROL(RadioButton_CFG_CS_On), .Page = 8, FIELD(Check_Sensors), CAPTION(Label_CFG_CS), .Param_ID = 82,
         .Highlight = H::Always, .Default = D::Check_Sensors, .Hint_Key = "Check_Sensors1_Hint",
         .Hint_On_Control = true, .Greyed_While_Sending = true},
        {CONTROL(CheckBox_CFG_CS_TurnOff_On), .Page = 8, FIELD(Sensor_OFF), CAPTION(Label_CFG_CS_TurnOff),
         .Param_ID = 82, .Highlight = H::Always, .Default = D::Sensor_OFF, .Hint_Key = "Sensor_OFF_Hint",
         .Hint_On_Control = true, .Greyed_While_Sending = true, .Special_Handler = true},
        // Page 5: the correction's box (it greys the acceleration cycles with it; so does its fill).
        {CONTROL(CheckBox_CFG_GI_Corr_On), .Page = 5, FIELD(Inject_Corr), CAPTION(Label_CFG_GI_Corr), .Param_ID = 159,
         .Highlight = H::While_Enabled, .Default = D::Inject_Corr, .Hint_Key = "Inject_Corr_Hint",
         .Hint_On_Control = true,
         .Enables = CFG_Enable_Rich_Count, .Fill = CheckBox_CFG_GI_Corr_OnFill},
        // Page 5: the gas kind (its handler stores it, resets the gas-temperature influence and the
        // pressure alarms; the LPG button's fill takes LPG where natural gas is greyed).
        {CONTROL(RadioButton_CFG_GI_LPG), .Page = 5, FIELD(LPG_on), CAPTION(Label_CFG_GI_LPG), .Param_ID = 92,
         .Hint_Key = "LPG_Hint", .Fill = RadioButton_CFG_GI_LPGFill, .Special_Handler = true},
        {CONTROL(RadioButton_CFG_GI_CNG), .Page = 5, FIELD(LPG_on), CAPTION(Label_CFG_GI_CNG), .Param_ID = 92,
         .Hint_Key = "CNG_Hint", .Inverted = true, .Special_Handler = true},
        // Page 6: the injection kind's sequential and group buttons (their handler reads the kind;
        // their captions give them the focus; each fills itself, unticked with mono injection).
        {CONTROL(RadioButton_CFG_PI_Inj_Group), .Page = 6, FIELD(NoSequentInject), CAPTION(Label_CFG_PI_Inj_Group),
         .Index = Injection_Group_Shown, .Param_ID = 82, .Hint_Key = "NoSequentInjection_Hint", .Hint_On_Control = true,
         .Caption_Passive = true, .Greyed_While_Sending = true, .Fill = RadioButton_CFG_PI_Inj_GroupFill,
         .Special_Handler = true},
        {CONTROL(RadioButton_CFG_PI_Inj_Seq), .Page = 6, FIELD(NoSequentInject), CAPTION(Label_CFG_PI_Inj_Seq),
         .Index = Injection_Sequential_Shown, .Param_ID = 82, .Hint_Key = "SequentInjection_Hint", .Hint_On_Control = true,
         .Caption_Passive = true, .Greyed_While_Sending = true, .Inverted = true, .Fill = RadioButton_CFG_PI_Inj_SeqFill,
         .Special_Handler = true},
        // Page 8: the lambda sensor's type, its name stored (the firmware's list may offer fewer; a
        // stored one it does not offer stays shown); the pointer shows the hint of the type shown.
        {CONTROL(ComboBox_CFG_LS_Type), .Page = 8, FIELD(Liambda_Type), CAPTION(Label_CFG_LS_Type),
         .Max = LS_Type_Count - 1, .Width = 132, .Items = LS_Type_List, .Store = LS_Type_Store, .Start_Colour = true,
         .Param_ID = 79, .Send = CFG_Send::Group, .Hint_Key = "Liambda_Type_Hint", .Hint_On_Control = true,
         .Hint_Text = CFG_Lambda_Type_Hint, .Pointer_Own = true, .Greyed_While_Sending = true},
        // Page 8: the MAP sensor's type, listed from the model's types (the fill's sub-fills show it
        // by its own routine once more: a stored code outside them shows "ERROR"); its handler sets
        // the one-bar reading and sends.
        {CONTROL(ComboBox_CFG_Map_Type), .Page = 8, FIELD(PS_Press_Type), CAPTION(Label_CFG_Map_Type), .Max = 3,
         .Width = 110,
         .Items = MAP_Type_List_Names, .Index = MAP_Item, .Store = MAP_Store, .Start_Colour = true, .Param_ID = 179,
         .Hint_Key = "Map_Type_Hint", .Hint_On_Control = true, .Variant_Greys = true, .Special_Handler = true},
        // Page 8: the MAP sensor's one-bar reading (its store shows the type again and sends; a
        // chosen type puts its own reading here), painted against the stored type's reading.
        {CONTROL(EditFloat_CFG_Map_PressAdj), .Page = 8, FIELD(Pressure_1_Bar), CAPTION(Label_CFG_Map_PressAdj),
         .Min = 500, .Max = 3000, .Step = 5, .Decimals = 3, .Width = 60, .Param_ID = 90, .Highlight = H::Own,
         .Paint = EditFloat_CFG_Map_PressAdjPaint, .Hint_Key = "Pressure_1_Bar_Hint", .Hint_On_Control = true,
         .Variant_Greys = true, .Greyed_While_Sending = true,
         .Sent_By = CFG_Pressure_1_Bar_Store},
        // Page 8: the temperature sensors' types, two bits each of one field, sent with their tables
        // (request 32); painted by the type shown.
        TMP_Type_Row({CONTROL(ComboBox_CFG_TMP_Gas), .Page = 8, FIELD(TS_Type), CAPTION(Label_CFG_TMP_Gas), .Max = 2,
                      .Width = 90, .Tag = 1, .Param_ID = 32}),
        TMP_Type_Row({CONTROL(ComboBox_CFG_TMP_Vap), .Page = 8, FIELD(TS_Type), CAPTION(Label_CFG_TMP_Vap), .Max = 2,
                      .Width = 90, .Tag = 2, .Param_ID = 32}),
        TMP_Type_Row({CONTROL(ComboBox_CFG_TMP_In), .Page = 8, FIELD(TS_Type), CAPTION(Label_CFG_TMP_In), .Max = 2,
                      .Width = 90, .Tag = 3, .Param_ID = 32}),
    };
}

#undef CONTROL
#undef FIELD
#undef CAPTION

} // namespace

const std::vector<CFG_Control_Row> &CFG_Control_Table()
{
    static const std::vector<CFG_Control_Row> rows = Build_Rows();
    return rows;
}

void CFG_Row_Changed(const CFG_Control_Row &row)
{
    if (row.Ignored_While_Filling && !CFG_Transfer.CFG_Controls_Ready)
        return;
    // A button reports nothing while the pages are being filled; an edit's report waits in the link,
    // and an edit shows its caption's hint after a change.
    const bool edit = std::holds_alternative<TSpinEditFloat *P::*>(row.Member);
    if (std::holds_alternative<QComboBox *P::*>(row.Member)) {
        // A list is left alone until the pages are filled; a refused item sends nothing; a list with
        // a send of its own sends by it.
        if (!CFG_Transfer.CFG_Controls_Ready)
            return;
        // (A list with a send of its own may move other parameters' bytes: they go with it.)
        std::optional<CFG_Moved_Params_Send> moved;
        if (row.Sent_By)
            moved.emplace(CFG_Edits_Show_Carried);
        if (!CFG_Row_List_Store(row)) {
            if (moved)
                moved->Cancel();
            return;
        }
        if (row.Sent_By) {
            row.Sent_By();
            if (row.Highlight_After_Change)
                CFG_Defaults_Highlight();
            return;
        }
    } else if (row.Sent_By) {
        CFG_Row_Keep_Order(row);
        row.Sent_By();
        if (edit)
            Hint_Show_Label(CFG_Row_Caption(row));
        return;
    } else {
        CFG_Row_Keep_Order(row);
        CFG_Row_Set_Value(row, CFG_Row_Store_Value(row));
        if (row.Enables)
            row.Enables(CFG_Row_Control_Value(row) != 0);
    }
    if (!edit && !CFG_Transfer.CFG_Controls_Ready)
        return;
    if (row.Param_ID) {
        switch (row.Send) {
        case CFG_Send::None: break;
        case CFG_Send::Plain: CFG_Param_Changed(row.Param_ID); break;
        case CFG_Send::Group: CFG_Param_Changed_Group(row.Param_ID); break;
        case CFG_Send::Request: Action_Queue_Add(row.Param_ID); break;
        }
    }
    if (row.Highlight_After_Change)
        CFG_Defaults_Highlight();
    if (edit)
        Hint_Show_Label(CFG_Row_Caption(row));
}

void CFG_Rows_Connect_Table()
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (row.Special_Handler)
            continue;
        QWidget *w = CFG_Row_Widget(row);
        if (auto *edit = qobject_cast<TSpinEditFloat *>(w))
            QObject::connect(edit, &TSpinEditFloat::OnChange, edit, [&row] { CFG_Row_Changed(row); });
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            QObject::connect(box, &QCheckBox::toggled, box, [&row] { CFG_Row_Changed(row); });
        else if (auto *radio = qobject_cast<QRadioButton *>(w))
            QObject::connect(radio, &QRadioButton::clicked, radio, [&row] { CFG_Row_Changed(row); });
        else if (auto *list = qobject_cast<QComboBox *>(w))
            QObject::connect(list, &QComboBox::textActivated, list, [&row] { CFG_Row_Changed(row); });
    }
}

void CFG_Control_Table_Register()
{
    QList<LNG_Text_Pair> hints;
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (!row.Hint_Key)
            continue;
        const QString key = QLatin1String(row.Hint_Key);
        if (row.Hint_On_Control)
            hints.append({QLatin1String(row.Name), key});
        if (row.Caption && !row.Hint_Control_Only)
            hints.append({QLatin1String(row.Caption_Name), key});
    }
    // The holding modulation's frequency, a text and a scroll bar beside the rows.
    hints += UpDown_CFG_GI_ImpFreqHints();
    LNG_CFG_Hints_Add(hints);
    // The RPM signal group's divider and tools button, which are no rows.
    RPM_Source_Hints_Register();
}

QWidget *CFG_Row_Widget(const CFG_Control_Row &row)
{
    CFG_Page_Controls *pages = CFG_Pages();
    if (!pages)
        return nullptr;
    return std::visit([pages](auto member) -> QWidget * { return pages->*member; }, row.Member);
}

QLabel *CFG_Row_Caption(const CFG_Control_Row &row)
{
    CFG_Page_Controls *pages = CFG_Pages();
    return pages && row.Caption ? pages->*row.Caption : nullptr;
}

void CFG_Row_Keep_Order(const CFG_Control_Row &row)
{
    CFG_Page_Controls *pages = CFG_Pages();
    auto *self = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
    TSpinEditFloat *other = pages && row.Order.Other ? pages->*row.Order.Other : nullptr;
    if (!self || !other)
        return;
    // The order holds between the values shown, a value held beyond the range the user may set
    // among them: what the controller will hold.
    const int value = CFG_Control_Values::V(self);
    const int beside = CFG_Control_Values::V(other);
    const bool above = row.Order.Above;
    const bool reached = row.Order.Crossing ? (above ? beside >= value : beside <= value) : beside == value;
    if (!reached)
        return;
    // The other goes a step away, no further than the range its user may set; where that leaves it
    // on this edit's side, this edit goes back a step instead.
    const int place = other->SPF_Clamp_To_Set(above ? value - other->Increment : value + other->Increment);
    if (above ? place < value : place > value)
        other->Set_Position(place);
    else
        self->Set_Position(above ? beside + self->Increment : beside - self->Increment);
}

void CFG_Rows_Enable_With_Parameter(int id, bool on)
{
    CFG_Page_Controls *pages = CFG_Pages();
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (!row.Greyed_While_Sending || row.Param_ID != id)
            continue;
        // A row that follows a box is left alone while that box is not ticked, one with a feature
        // on a firmware without it.
        if (row.Feature && !row.Feature())
            continue;
        if (row.Governor && !(pages && pages->*row.Governor && (pages->*row.Governor)->isChecked()))
            continue;
        if (QWidget *w = CFG_Row_Widget(row))
            w->setEnabled(on);
    }
}
