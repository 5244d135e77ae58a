#include "link/config_defaults.h"

#include "core/general.h"
#include "core/globals.h"
#include "core/settings.h"
#include "link/calibration_link_interface.h"
#include "link/cfg_default_values.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/config_editor_data.h"
#include "link/config_hooks_interface.h"
#include "link/ident.h"
#include "link/link_window_interface.h"

static bool Is_Error_Text(const QString &text)
{
    return text.compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0;
}

static void Lambda_Type_Set(const QString &type)
{
    Config_Object.Liambda_Type = type;
    Config_Object.Liambda_Scale = CFG_Lambda_Scale_Of(type);
    Config_Hooks().CFG_LS_Type_Apply();
}

void CFG_Defaults()
{
    Config_Class &c = Config_Object;
    const bool connected = Link_Connected;

    // A list lookup that found nothing is repaired.
    if (Is_Error_Text(c.Inject_Type))
        c.Inject_Type = Array_Item(1, Injector_Type_Names);
    if (Is_Error_Text(c.Level_Type))
        c.Level_Type = GLS_Type_Name(0);
    if (Is_Error_Text(c.Liambda_Type)) {
        Lambda_Type_Set(Array_Item(1, LS_Type_Names));
        c.Liambda_Sensor = true;
    }

    // Without a controller the firmware data is that of the chosen design's controller.
    if (!connected) {
        c.Program_Name = Settings.F1_Design_ECU;
        c.Program_Version.clear();
        c.Program_Date.clear();
        c.Work_Gas = 0;
        c.Work_Petrol = 0;
        FW_Version_Parse();
    }

    // RPM signal.
    c.RPM_Filter = 10;
    c.RPM_AutoFilter = CFG_Default::RPM_AutoFilter;
    c.RPM_Source = QStringLiteral("1:5");
    switch (Config_Page_Readers().RPM_Source_Kind()) {
    case 0: c.RPM_Sensitiv = 250; break;
    case 1: c.RPM_Sensitiv = RPM_Threshold_By_Pressure(); break;
    case 2: c.RPM_Sensitiv = DATA_Raw10_Double(660); break;
    default: break;
    }

    // Plain defaults.
    c.PG_Temper = CFG_Default::PG_Temper;
    c.PG_Pressure = CFG_Default::PG_Pressure;
    c.PG_RPM = CFG_Default::PG_RPM;
    c.PG_Time = CFG_Default::PG_Time;
    c.PG_Delay = CFG_Default::PG_Delay;
    c.PG_Preheating = CFG_Default::PG_Preheating;
    c.PG_Preheating_ms = CFG_Default::PG_Preheating_ms;
    c.PG_Preheating_Temp = CFG_Default::PG_Preheating_Temp;
    c.PG_GAS_Accident = CFG_Default::PG_GAS_Accident;
    c.GAS_Accident_Count = CFG_Default::GAS_Accident_Count;
    c.PG_GAS_Hot_Engine = CFG_Default::PG_GAS_Hot_Engine;
    c.PG_Petrol_Valve = false;
    c.PG_Yellow_Wire = 1;
    c.PG_YW_Delay = 100;
    c.PG_YW_Impulse = 100;
    c.GP_Buzzer = CFG_Default::GP_Buzzer;
    c.Buzzer_Petrol_Mode_ON = true;
    c.GP_Pressure = CFG_Default::GP_Pressure;
    c.GP_Pressure_High_ON = true;
    c.GP_Pressure_High = CFG_Default::GP_Pressure_High;
    c.GP_TempVap = CFG_Default::GP_TempVap;
    c.GP_Time = CFG_Default::GP_Time;
    c.GP_Link = CFG_Default::GP_Link;
    c.GP_RPM_Temp = CFG_Default::GP_RPM_Temp;
    c.GP_RPM_Petrol = CFG_Default::GP_RPM_Petrol;
    c.GP_RPM_Gas = CFG_Default::GP_RPM_Gas;
    c.GP_RPM_Petrol_Idle_ON = CFG_Default::GP_RPM_Petrol_Idle_ON;
    c.GP_RPM_Petrol_Idle = CFG_Default::GP_RPM_Petrol_Idle;
    c.GP_Cut_Off_Mode_Time_ON = CFG_Default::GP_Cut_Off_Mode_Time_ON;
    c.GP_Cut_Off_Mode_Time = CFG_Default::GP_Cut_Off_Mode_Time;
    c.Blow_Off_Mode_ON = CFG_Default::Blow_Off_Mode_ON;
    c.Blow_Off_Valve_ON = CFG_Default::Blow_Off_Valve_ON;
    c.Blow_Off_Full_Group_ON = CFG_Default::Blow_Off_Full_Group_ON;
    c.Blow_Off_Press_High = CFG_Default::Blow_Off_Press_High;
    c.Blow_Off_Press_Low = CFG_Default::Blow_Off_Press_Low;
    c.Blow_Off_Gas_Pulse = CFG_Default::Blow_Off_Gas_Pulse;
    c.Blow_Off_Gas_Period = CFG_Default::Blow_Off_Gas_Period;
    c.GPG_PET_RPM_On = false;
    c.Save_Map = CFG_Default::Save_Map;
    c.CFG_Map_Fixed_Petrol_ON = false;
    c.Period_Save_Map = 242;
    c.SaveMap_TempVap = CFG_Default::SaveMap_TempVap;
    c.SaveMap_RPM_From = CFG_Default::SaveMap_RPM_From;
    c.SaveMap_RPM_To = CFG_Default::SaveMap_RPM_To;
    c.Polarity_Pulse = false;
    c.MonoInject = false;
    c.NoSequentInject = false;
    c.LANOS_ON_Inject = CFG_Default::LANOS_ON_Inject;
    c.Inject_Range = CFG_Default::Inject_Range;
    c.Inject_Min = CFG_Default::Inject_Min;
    c.LPG_on = true;
    c.Inject_Auto = CFG_Default::Inject_Auto;
    c.Inject_AutoTempGas = CFG_Default::Inject_AutoTempGas;
    c.Inject_PMC = CFG_Default::Inject_PMC;
    c.Inject_SC = CFG_Default::Inject_SC;
    c.Inject_Corr = CFG_Default::Inject_Corr;
    c.Supp_DiffPress = 100;
    c.Infl_DiffPress_B = CFG_Default::Infl_DiffPress_B;
    c.Infl_DiffPress_S = CFG_Default::Infl_DiffPress_S;
    c.Supp_TempGas = 40;
    c.Supp_TempVap = 70;
    c.Infl_TempGas_B = CFG_Default::Infl_TempGas_B;
    c.Infl_TempGas_S = CFG_Default::Infl_TempGas_S;
    c.Supp_Power = 1400;
    c.Infl_Power = CFG_Default::Infl_Power;
    c.Infl_Turbo = CFG_Default::Infl_Turbo;
    c.Petrol_Filter = 1200;
    c.Petrol_Filter_ON = CFG_Default::Petrol_Filter_ON;
    c.Petrol_Filter_Factor = CFG_Default::Petrol_Filter_Factor;
    c.Petrol_Pass_ON = false;
    c.MAZDA_ON_Inject = CFG_Default::MAZDA_ON_Inject;
    c.MAZDA_Factor_Inject = CFG_Default::MAZDA_Factor_Inject;
    c.Enrichment_Petrol_ON = CFG_Default::Enrichment_Petrol_ON;
    c.Enrichment_Petrol_mls = CFG_Default::Enrichment_Petrol_mls;
    c.CFG_GI_Closed_ON = false;
    c.CFG_PI_Valvetronic_ON = false;
    c.CFG_PI_Start_Stop_ON = false;
    c.CFG_PI_Extra_ON = false;
    c.Check_Sensors = CFG_Default::Check_Sensors;
    c.Sensor_OFF = CFG_Default::Sensor_OFF;
    c.Service_Time_Block = false;
    c.Service_Time_Speed = 20;
    c.Inject_Ratio_12 = 33;
    c.Inject_Ratio_34 = 67;
    c.Inject_Ratio_56 = 101;
    c.Inject_Ratio_78 = 135;
    c.Gas_Injectors_Lock = 0;
    CFG_Adaptation_Defaults();

    // Rich count by firmware level.
    if (FW_Level_63()) {
        c.Inject_Corr_Count = 2000;
    } else {
        c.Inject_Corr_Count = 5;
        c.Inject_Corr_Factor = 100;
    }

    // MAP sensor at 1 bar for the first MAP type.
    if (Config_Page_Readers().MAP_Type_Is_First())
        c.Pressure_1_Bar = 1316;

    // The RPM / petrol-inject switching table kept beside this object.
    static const qint32 table_rpm[8] = {5300, 5400, 5500, 5600, 5700, 5800, 5900, 5000};
    for (int i = 1; i <= 8; ++i) {
        Config_Editor_Data.GPG_PET_RPM_Table.RPM[i] = table_rpm[i - 1];
        Config_Editor_Data.GPG_PET_RPM_Table.Cyc[i] = 9 - i;
    }
    // Factor curves.
    if (c.FAC_Diagram_ON)
        Calibration_Script_Words().FAC_Curves_Default();

    // Petrol enrichment and automatic MAP correction.
    c.Enrichment_Petrol_RPM = CFG_Default::Enrichment_Petrol_RPM;
    c.Auto_Corr_MAP = FW_Ident.FW_DIC_Power_Flag;

    // The interactive view without a controller.
    if (!connected)
        Firmware_Switch_Window().Design_Reload();

    // Vaporizer temperature break and the injector defaults.
    c.PG_TempVapBreak_ON = CFG_Default::PG_TempVapBreak_ON;
    CFG_Inject_Defaults();
}

void CFG_Adaptation_Defaults()
{
    Config_Class &c = Config_Object;
    c.DIC_Adaptation_ON = true;
    c.DIC_Power_ON = true;
    c.DIC_Idle_Run_ON = true;
    c.OBD_Range = 5;
    c.OBD_Sensitiv = 5;
    c.OBD_Idle_Run = 50;
    c.OBD_Vacuum = 50;
}

void CFG_Inject_Defaults()
{
    Config_Class &c = Config_Object;
    if (Array_Index_Of(c.Inject_Type, Injector_Type_Names) == 32) {
        c.Inject_Start = CFG_Default::Inject_Start;
        c.Inject_Start_2 = 5000;
        if (FW_Ident.FW_Byte_Order_Flag) {
            c.Inject_Duty = CFG_Default::Inject_Duty_Big;
            c.Inject_Period = CFG_Default::Inject_Period_Big;
        } else {
            c.Inject_Duty = CFG_Default::Inject_Duty_Small;
            c.Inject_Period = CFG_Default::Inject_Period_Small;
        }
    } else {
        Config_Page_Readers().Enable_Season_Auto(true);
    }
    c.Inject_Accelerator = 10;
}

void CFG_Type_Defaults()
{
    Config_Class &c = Config_Object;
    c.Inject_Type = Array_Item(1, Injector_Type_Names);
    CFG_Cylinders_Set(6);
    Lambda_Type_Set(Array_Item(1, LS_Type_Names));
    c.Liambda_Sensor = true;
    c.Level_Type = GLS_Type_Name(0);
    if (!GLS_Types.isEmpty()) {
        const GLS_Type_Record &t = GLS_Types.first();
        c.Level_Invert = t.Invert;
        c.Level_90 = t.Low_Ohm;
        c.Level1 = t.Level[0];
        c.Level2 = t.Level[1];
        c.Level3 = t.Level[2];
        c.Level4 = t.Level[3];
        c.Level5 = t.Level[4];
    }
    c.Level_Low = true;
    c.Level_Sensitiv = 64;
    c.Software_ETALON = 1288;
}

void CFG_DIC_Flags_From_OBD()
{
    CFG_DIC_Flags_From_OBD(Config_Object);
}

void CFG_DIC_Flags_From_OBD(Config_Class &c)
{
    if (!c.Auto_Corr_MAP)
        return;
    c.DIC_Power_ON = true;
    if (FW_Ident.FW_DIC_Power_Flag) {
        c.DIC_Adaptation_ON = c.OBD_Corr_ON;
        c.DIC_Power_ON = c.OBD_Corr_PW_ON;
        c.DIC_Idle_Run_ON = c.OBD_Corr_IR_ON;
        c.OBD_Corr_ON = false;
        c.OBD_Corr_PW_ON = false;
        c.OBD_Corr_IR_ON = false;
    }
}

qint32 CFG_Cylinders_Allowed(qint32 n)
{
    if (FW_Ident.FW_Small_Family_Flag || (FW_Ident.FW_Version_Number >= 500 && FW_Ident.FW_Version_Number <= 599))
        n = qMin(n, 4);
    n = qMin(n, FW_Ident.FW_Cylinders_Max);
    if (n < FW_Ident.FW_Cylinders_Min)
        n = FW_Ident.FW_Cylinders_Min;
    return n;
}

void CFG_Cylinders_Set(qint32 n)
{
    n = CFG_Cylinders_Allowed(n);
    Config_Object.Inject_Num = n;
    Config_Page_Readers().Cylinders_Set(n);
}

qint32 CFG_Cylinders_Held(qint32 n)
{
    return qBound(0, n, 255);
}

void CFG_Cylinders_Hold(qint32 n)
{
    n = CFG_Cylinders_Held(n);
    Config_Object.Inject_Num = n;
    Config_Page_Readers().Cylinders_Set(n);
}
