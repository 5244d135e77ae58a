/*
 * Holds compile-time constants only, with no storage or state to initialise, so several source
 * files can include it without clashing definitions. CFG_Reset_Defaults loads the defaults,
 * refills the pages and then transmits, so a value here that disagreed with CFG_Defaults would
 * leave its control highlighted straight after a reset. Only the injector duty and period depend
 * on the controller family.
 */
#pragma once
// Factory defaults of the configuration fields that the configuration page compares its controls
// with (a control whose field differs is painted in the highlight colour). CFG_Defaults writes the
// same values into Config_Object.

#include <QtGlobal>

namespace CFG_Default {
constexpr qint32 PG_Temper = 30;
constexpr qint32 PG_Pressure = 6;
constexpr qint32 PG_RPM = 600;
constexpr qint32 PG_Time = 20;
constexpr qint32 PG_Delay = 5;
constexpr bool PG_Preheating = true;
constexpr qint32 PG_Preheating_ms = 10;
constexpr qint32 PG_Preheating_Temp = 5;
constexpr bool PG_GAS_Accident = true;
constexpr qint32 GAS_Accident_Count = 0;
constexpr bool PG_GAS_Hot_Engine = false;
constexpr bool GP_Buzzer = true;
constexpr qint32 GP_Pressure = 5;
constexpr qint32 GP_Pressure_High = 30;
constexpr qint32 GP_TempVap = 20;
constexpr qint32 GP_Time = 10;
constexpr bool GP_Link = false;
constexpr bool GP_RPM_Temp = false;
constexpr qint32 GP_RPM_Petrol = 5000;
constexpr qint32 GP_RPM_Gas = 4500;
constexpr bool GP_RPM_Petrol_Idle_ON = false;
constexpr qint32 GP_RPM_Petrol_Idle = 1100;
constexpr bool GP_Cut_Off_Mode_Time_ON = false;
constexpr qint32 GP_Cut_Off_Mode_Time = 20;
constexpr bool Blow_Off_Mode_ON = false;
constexpr bool Blow_Off_Valve_ON = false;
constexpr bool Blow_Off_Full_Group_ON = false;
constexpr qint32 Blow_Off_Press_High = 35;
constexpr qint32 Blow_Off_Press_Low = 20;
constexpr qint32 Blow_Off_Gas_Pulse = 100;
constexpr qint32 Blow_Off_Gas_Period = 120;
constexpr bool RPM_AutoFilter = true;
constexpr bool Save_Map = true;
constexpr qint32 SaveMap_TempVap = 50;
constexpr qint32 SaveMap_RPM_From = 1500;
constexpr qint32 SaveMap_RPM_To = 3500;
constexpr qint32 Inject_Range = 32;
constexpr qint32 Inject_Min = 2000;
constexpr qint32 Inject_Start = 5000;
// Duty and period of the user injector type: big family, small family.
constexpr qint32 Inject_Duty_Big = 560;
// The small family stores its duty times four, as DATA_Inject_Duty_Store does, and
// DATA_Inject_Duty_Percent divides that out: 280 / 4 = 70, and 70 * 100 / 140 = 50 %. The big
// family has no such factor: 560 * 100 / 1120 = 50 %.
constexpr qint32 Inject_Duty_Small = 280;
// Change a period together with its duty, which is a share of it. Both periods show as the same
// frequency in DATA_Inject_Freq_Text: 16000 / 1120 and 2000 / 140 both give 14.29.
constexpr qint32 Inject_Period_Big = 1120;
constexpr qint32 Inject_Period_Small = 140;
constexpr bool Inject_Auto = true;
constexpr qint32 Inject_AutoTempGas = 20;
constexpr bool Inject_PMC = false;
constexpr bool Inject_SC = false;
constexpr bool Inject_Corr = false;
constexpr qint32 Infl_DiffPress_B = 10;
constexpr qint32 Infl_DiffPress_S = 10;
constexpr qint32 Infl_TempGas_B = 10;
constexpr qint32 Infl_TempGas_S = 10;
constexpr qint32 Infl_Power = 35;
// The one negative default, so the type has to stay signed.
constexpr qint32 Infl_Turbo = -22;
constexpr bool Petrol_Filter_ON = true;
constexpr qint32 Petrol_Filter_Factor = 50;
constexpr bool MAZDA_ON_Inject = false;
constexpr bool LANOS_ON_Inject = false;
constexpr qint32 MAZDA_Factor_Inject = 100;
constexpr bool Enrichment_Petrol_ON = false;
constexpr qint32 Enrichment_Petrol_RPM = 1000;
constexpr qint32 Enrichment_Petrol_mls = 100;
constexpr bool Check_Sensors = true;
constexpr bool Sensor_OFF = false;
constexpr bool PG_TempVapBreak_ON = false;
} // namespace CFG_Default
