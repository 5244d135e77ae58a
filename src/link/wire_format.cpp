#include "link/wire_format.h"

#include "core/general.h"
#include "link/calibration_link_interface.h"
#include "link/config_defaults.h"
#include "link/config_hooks_interface.h"
#include "core/factor_codec.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

qint32 Controller_Car_ID = 0;

namespace {

// The configuration the encoders and decoders work on: the program's own, or the copy of a check
// (Wire_Target_Scope), for which nothing outside the copy is touched or asked.
Config_Class *Wire_Target = &Config_Object;

Config_Class &Cfg()
{
    return *Wire_Target;
}

bool Quiet()
{
    return Wire_Target != &Config_Object;
}

class Wire_Target_Scope
{
public:
    explicit Wire_Target_Scope(Config_Class &c) : Old(Wire_Target) { Wire_Target = &c; }
    ~Wire_Target_Scope() { Wire_Target = Old; }
    Wire_Target_Scope(const Wire_Target_Scope &) = delete;
    Wire_Target_Scope &operator=(const Wire_Target_Scope &) = delete;

private:
    Config_Class *Old;
};

// The table type of temperature sensor s (1 gas, 2 vaporiser) in the configuration worked on.
int Sensor_Type(int sensor)
{
    if (!Quiet())
        return TMP_Sensor_Type_Get(sensor);
    return TMP_Sensor_Type_Of(FW_Level_85() ? Cfg().TS_Type : 0, sensor);
}

quint8 Hi(qint32 w)
{
    return static_cast<quint8>((w >> 8) & 0xFF);
}

quint8 Lo(qint32 w)
{
    return static_cast<quint8>(w & 0xFF);
}

qint32 Join(quint8 hi, quint8 lo)
{
    return Hi_Lo_To_Word(hi, lo);
}

bool Bit(qint32 v, int n)
{
    return (v >> n) & 1;
}

qint32 Flag(bool f, int n)
{
    return f ? (1 << n) : 0;
}

// temp(s): whole degrees of the table entry of W.
qint32 Temp(int sensor, qint32 w)
{
    if (!Quiet())
        return DATA_Temp_From_Table(sensor, w) / 10;
    return DATA_Temp_Type_From_Table(Sensor_Type(sensor), w & 1023) / 10;
}

// The reading of the sensor's table nearest to the degrees, when it reads back as those degrees
// (temp() keeps whole degrees: 83.9 reads as 83, so the nearest reading of 84 may read as 83); else
// the nearest reading that does, so that a value shown or filed goes out as itself; a temperature
// no reading of the table gives goes as the nearest reading.
qint32 Temp_Raw(int sensor, qint32 degrees)
{
    const int type = Sensor_Type(sensor);
    const qint32 nearest = DATA_Temp_Type_To_Raw(type, degrees);
    auto reads_as_degrees = [&](qint32 raw) { return DATA_Temp_Type_From_Table(type, raw) / 10 == degrees; };
    if (!DATA_Temp_Type_Table_Exists(type) || reads_as_degrees(nearest))
        return nearest;
    // Outward from the nearest reading, on each side as long as the readings stay within two
    // degrees of the target.
    const qint32 target = degrees * 10;
    bool below = true, above = true;
    for (qint32 d = 1; d <= 1023 && (below || above); ++d) {
        for (const qint32 raw : {nearest - d, nearest + d}) {
            bool &side = raw < nearest ? below : above;
            if (!side)
                continue;
            if (raw < 0 || raw > 1023 || std::abs(DATA_Temp_Type_From_Table(type, raw) - target) > 20) {
                side = false;
                continue;
            }
            if (reads_as_degrees(raw))
                return raw;
        }
    }
    return nearest;
}

// Pressures go by the 1-bar reading of the configuration worked on.
qint32 Map(qint32 w)
{
    return DATA_MAP_From_Bytes(Hi(w), Lo(w), Cfg().Pressure_1_Bar);
}

qint32 Map_Raw(int unit, qint32 value)
{
    return DATA_MAP_To_Raw(unit, value, Cfg().Pressure_1_Bar);
}

qint32 Rpm(qint32 w)
{
    return DATA_RPM_From_Period(Hi(w), Lo(w));
}

// The period that reads as the RPM; where none does (7000: 4285 reads 7001, 4286 reads 6999), the
// next longer one, which reads just below it: the ends of the pages' RPM ranges all have periods of
// their own, so a value within a range goes out as one within it.
qint32 Rpm_Inverse(qint32 rpm)
{
    quint8 hi = 0;
    quint8 lo = 0;
    DATA_RPM_To_Period(rpm, hi, lo);
    const qint32 period = Join(hi, lo);
    if (rpm > 0 && period < 65534 && Rpm(period) != rpm)
        return period + 1;
    return period;
}

// Integer part of b / 1.28 (byte-scaled percent), computed exactly.
qint32 Percent_Of_128(qint32 b)
{
    return b * 100 / 128;
}

bool Level_77_Of_3568()
{
    return FW_Level_77_No_1();
}

// The signed-percent factor of IDs 147, 148, 150, 151: 5 stands for 0, bit 7 the sign.
qint32 Factor_Decode(quint8 d1, double divisor)
{
    if (d1 == 5)
        return 0;
    const int m = d1 & 127;
    const qint32 value = FW_Ident.FW_Factor_Direct_Flag ? static_cast<qint32>(std::nearbyint(m / divisor)) : m * 100 / 128;
    return (d1 & 0x80) ? -value : value;
}

// The factor byte pair of IDs 147, 148, 150, 151 (direct or percent form) and 153 (percent form, its
// magnitude unsigned: 153 reads D1 / 1.28 rounded, 0 .. 199 %). The pair carries the factor held as
// it stands, so that what a controller gave goes back and what a car file holds is what goes out: the
// control's limits bound what the user may set (calibration/fac_numeric.h), they are no part of the
// encoding. A support of 0 leaves nothing to scale the companion byte by: it goes as 0, the factor
// byte still carrying the factor; a companion more than a byte holds goes as FF.
void Factor_Encode(qint32 field, double divisor, qint32 scale, qint32 support, bool direct_allowed, quint8 &d1,
                   quint8 &d2)
{
    if (direct_allowed && FW_Ident.FW_Factor_Direct_Flag) {
        FAC_Encode_Scaled(field, divisor, d1, d2);
        return;
    }
    if (direct_allowed) {
        FAC_Encode_Percent(field, support == 0 ? 1 : support, scale, d1, d2);
    } else {
        // 153: the byte of the percent form (k x 100 div 128 the factor) where it reads back as the
        // factor, else the smallest byte but 5 (zero) that does; a factor no byte reads as (4, or
        // one past 199) as the next byte up.
        d1 = 5;
        d2 = 0;
        if (field > 0) {
            const auto reads = [](qint32 k) { return qint32(std::nearbyint(k / 1.28)); };
            qint32 k = static_cast<qint32>(qMin<qint64>(qint64(field) * 128 / 100, 255));
            while (k < 255 && k * 100 / 128 < field)
                ++k;
            if (k == 5 || reads(k) != field) {
                k = 1;
                while (k < 255 && (k == 5 || reads(k) < field))
                    ++k;
            }
            d1 = static_cast<quint8>(k);
            d2 = support == 0 ? 0 : static_cast<quint8>(qBound(qint64(0), qint64(k) * (scale / 128) / support, qint64(255)));
        }
        return;
    }
    if (support == 0)
        d2 = 0;
}

qint32 Supp_DiffPress_Raw()
{
    return Map_Raw(1, Cfg().Supp_DiffPress);
}

bool Model_Has_DIN1()
{
    return FW_Ident.FW_Model_Code == QLatin1String("KA") || FW_Ident.FW_Model_Code == QLatin1String("KB")
           || FW_Ident.FW_Model_Code == QLatin1String("KC");
}

const QString Temp_Vap_Break_Date = QStringLiteral("2019.11.06");

// ---- Decoders ----------------------------------------------------------------------------------

void Decode_Word(int id, qint32 w)
{
    Config_Class &c = Cfg();
    const qint32 hi = Hi(w);
    switch (id) {
    case 65:
        c.PG_Temper = Temp(2, w);
        // The preheating temperature's stand-in until its own parameter (173, which follows in every
        // list) comes: once the controller gave 173, 65 carries nothing of it, and 65 sent or echoed
        // alone leaves it as it is.
        if (c.Wire_Read.Param[173] == CFG_Wire_Bytes::None)
            c.PG_Preheating_Temp = FW_Ident.FW_Variant_Flag ? c.PG_Temper : 5;
        break;
    case 66: c.PG_Pressure = Map(w) / 10; break;
    case 67: c.PG_RPM = Rpm(w); break;
    case 68: c.GP_Pressure = Map(w) / 10; break;
    case 71: c.Inject_Range = w / 1000; break;
    case 72: c.Inject_Start = w; break;
    case 73: c.Inject_Duty = w; break;
    case 74: c.Inject_Period = w; break;
    case 75: c.Inject_Accelerator = DATA_Accel_From_Bytes(Hi(w), Lo(w), c.Inject_Period); break;
    case 84:
        c.Level1 = w & 1023;
        c.LANOS_ON_Inject = Bit(hi, 3);
        c.Level_Invert = Bit(hi, 4);
        c.Level_90 = Bit(hi, 5);
        c.Level_Low = Bit(hi, 6);
        c.GP_Buzzer = Bit(hi, 7);
        break;
    case 85: {
        c.Level2 = w & 1023;
        c.FAC_Diagram_ON = (Bit(hi, 2) && Level_77_Of_3568()) || FW_Level_85();
        const bool l78 = FW_Level_78();
        // With the power-mode firmware 174 holds the power switch, and the other two while the
        // adaptation is on (its decoder takes them from 85's bits while it is off).
        const bool power_firmware = FW_Ident.FW_DIC_Power_Flag;
        c.DIC_Switches_85 = l78 ? (hi >> 3) & 3 : 0;
        if (!power_firmware)
            c.DIC_Power_ON = false;
        if (!power_firmware || !c.Auto_Corr_MAP) {
            c.DIC_Adaptation_ON = l78 && Bit(hi, 3);
            c.DIC_Idle_Run_ON = l78 && Bit(hi, 4);
        }
        c.Buzzer_Petrol_Mode_ON = l78 && Bit(hi, 5);
        const bool l76_big = FW_Level_76() && FW_Ident.FW_Byte_Order_Flag;
        c.OBD_Invert_Short_ON = l76_big && Bit(hi, 6);
        c.OBD_Invert_Long_ON = l76_big && Bit(hi, 7);
        break;
    }
    case 86: {
        c.Level3 = w & 1023;
        const bool l79 = FW_Level_79();
        const bool l80 = FW_Level_80();
        c.CFG_Map_Fixed_Petrol_ON = l79 && Bit(hi, 2);
        c.CFG_GI_Closed_ON = l79 && Bit(hi, 3);
        c.CFG_PI_Valvetronic_ON = l80 && Bit(hi, 4);
        c.CFG_PI_Start_Stop_ON = l80 && Bit(hi, 5);
        c.CFG_PI_Extra_ON = l80 && Bit(hi, 6);
        c.RPM_TMR_Div_64 = Bit(hi, 7);
        break;
    }
    case 87: Level4_Decoder().Level4_Decode(quint16(w), c); break;
    case 88: c.Level5 = w & 1023; break;
    case 89: c.Petrol_Filter = w; break;
    case 90:
        c.Pressure_1_Bar = w;
        c.PS_Press_Type = 1;
        c.PS_PressOffset = MAP_Types.isEmpty() ? 41 : MAP_Types.first().Offset;
        break;
    case 91: c.SaveMap_TempVap = Temp(2, w); break;
    case 95:
        if (!Quiet())
            Controller_Car_ID = w;
        break;
    case 128:
        c.RPM_Engine_OFF_VAC = Bit(hi, 6);
        c.RPM_Engine_OFF_VOLT = Bit(hi, 5);
        c.RPM_Sensitiv = DATA_Sens_From_Bytes(Hi(w), Lo(w));
        // A pressure word read below level 72, where 128 goes out in the sensitivity's form, is held
        // as the threshold that form carries of it: a small one-bar reading makes the word read as
        // more than its last reading, which the program could neither send nor file.
        if (c.RPM_Engine_OFF_VAC)
            c.RPM_Sensitiv = RPM_Threshold_Of_Pressure(Map(w));
        if (c.RPM_Engine_OFF_VOLT)
            c.RPM_Sensitiv = DATA_Raw10_Double_Bytes(Hi(w), Lo(w));
        break;
    case 129: c.RPM_Filter = DATA_Filter_From_Bytes(Hi(w), Lo(w)); break;
    case 130: c.GP_RPM_Petrol = Rpm(w); break;
    case 131: c.GP_RPM_Gas = Rpm(w); break;
    case 132: c.SaveMap_RPM_From = Rpm(w); break;
    case 133: c.SaveMap_RPM_To = Rpm(w); break;
    case 136: c.Param_Raw_136 = w; break;
    case 137: c.Param_Raw_137 = w; break;
    case 138: c.Param_Raw_138 = w; break;
    case 139: c.Param_Raw_139 = w; break;
    case 140: c.Param_Raw_140 = w; break;
    case 141: c.Param_Raw_141 = w; break;
    case 142: c.Param_Raw_142 = w; break;
    case 143: c.Param_Raw_143 = w; break;
    case 144: c.Param_Raw_144 = w; break;
    case 145: c.Param_Raw_145 = w; break;
    case 146: c.Supp_DiffPress = Map(w); break;
    case 149: c.Supp_TempGas = Temp(1, w); break;
    case 152: c.Supp_Power = DATA_Raw10_Double_Bytes(Hi(w), Lo(w)); break;
    case 154: c.Software_ETALON = static_cast<quint16>(w); break;
    case 155: c.PG_Preheating_ms = w / 1000; break;
    case 156: c.GP_TempVap = Temp(2, w); break;
    case 157: c.Inject_Start_2 = w; break;
    case 158: c.Inject_AutoTempGas = Temp(1, w); break;
    case 160: c.Param_Raw_160 = w; break;
    case 161: c.Param_Raw_161 = w; break;
    case 162: c.Param_Raw_162 = w; break;
    case 163: c.Inject_Corr_Count = w; break;
    case 165: c.GP_Pressure_High = Map(w) / 10; break;
    case 166: c.GP_RPM_Petrol_Idle = Rpm(w); break;
    case 168: c.Enrichment_Petrol_RPM = (FW_Level_80() && c.CFG_PI_Extra_ON) ? Map(w) : Rpm(w); break;
    case 169: c.Enrichment_Petrol_mls = c.Enrichment_Petrol_ON ? w / 100 : 100; break;
    case 170:
        c.Blow_Off_Valve_ON = Bit(hi, 5);
        c.Blow_Off_Full_Group_ON = Bit(hi, 6);
        c.Blow_Off_Mode_ON = Bit(hi, 7);
        c.Blow_Off_Press_High = Map(w & 1023) / 10;
        break;
    case 171: c.Blow_Off_Press_Low = Map(w) / 10; break;
    case 173: c.PG_Preheating_Temp = Temp(1, w); break;
    case 176: c.OBD_Idle_Run = w / 100; break;
    case 177: c.Inject_Min = w; break;
    case 178: c.OBD_Vacuum = Map(w); break;
    case 179:
        c.PS_Press_Type = (w >> 12) & 15;
        c.PS_PressOffset = w & 4095;
        break;
    case 182: c.GLS_CNP_RPM = Rpm(w); break;
    default: break;
    }
}

void Decode_Pair(int id, quint8 d1, quint8 d2)
{
    Config_Class &c = Cfg();
    switch (id) {
    case 69:
        c.GP_Time = d1;
        c.RPM_Source = Array_Item(d2, RPM_Divider_Names);
        break;
    case 70:
        c.Inject_Type = Array_Item(d1, Injector_Type_Names);
        if (Quiet())
            c.Inject_Num = CFG_Cylinders_Held(d2);
        else
            CFG_Cylinders_Hold(d2);
        break;
    case 79:
        c.Period_Save_Map = d1;
        c.Liambda_Type = Array_Item(d2, LS_Type_Names);
        break;
    case 82:
        c.PG_Time = d1 == 128 ? 0 : d1;
        c.Liambda_Sensor = Bit(d2, 0);
        c.Save_Map = Bit(d2, 1);
        c.MonoInject = Bit(d2, 2);
        c.Check_Sensors = Bit(d2, 3);
        c.Sensor_OFF = Bit(d2, 4);
        c.NoSequentInject = Bit(d2, 5);
        c.Polarity_Pulse = Bit(d2, 6);
        c.PG_Preheating = Bit(d2, 7);
        break;
    case 83:
        c.Level_Type = GLS_Type_Name(d1);
        c.Level_Sensitiv = d2;
        break;
    case 92:
        c.PG_Delay = d1 == 128 ? 0 : d1;
        c.GP_RPM_Temp = Bit(d2, 0);
        c.RPM_AutoFilter = Bit(d2, 1);
        c.LPG_on = !Bit(d2, 2);
        c.Petrol_Filter_ON = Bit(d2, 4);
        c.Petrol_Pass_ON = Bit(d2, 5);
        c.Inject_Auto = Bit(d2, 6);
        c.Auto_Corr_MAP = Bit(d2, 7);
        break;
    case 134: c.PG_Yellow_Wire = d1; break;
    case 135:
        c.PG_YW_Delay = d1;
        c.PG_YW_Impulse = d2;
        break;
    case 146:
        c.Inject_Ratio_12 = d1;
        c.Inject_Ratio_34 = d2;
        break;
    case 147:
        c.Infl_DiffPress_S = Factor_Decode(d1, 1.28);
        if (FW_Level_72())
            c.Inject_Ratio_12 = d2;
        break;
    case 148:
        c.Infl_DiffPress_B = Factor_Decode(d1, 1.28);
        if (FW_Level_72())
            c.Inject_Ratio_34 = d2;
        break;
    case 149:
        c.Inject_Ratio_56 = d1;
        c.Inject_Ratio_78 = d2;
        break;
    case 150:
        c.Infl_TempGas_S = Factor_Decode(d1, 1.31072);
        if (FW_Level_72())
            c.Inject_Ratio_56 = d2;
        break;
    case 151:
        c.Infl_TempGas_B = Factor_Decode(d1, 1.31072);
        if (FW_Level_72())
            c.Inject_Ratio_78 = d2;
        break;
    case 153:
        c.Infl_Power = d1 == 5 ? 0 : static_cast<qint32>(std::nearbyint(d1 / 1.28));
        c.Gas_Injectors_Lock = FW_Level_72() ? d2 : 0;
        break;
    case 159:
        c.GP_Link = Bit(d1, 0);
        c.RPM_Virtual = Bit(d1, 1);
        c.Inject_PMC = Bit(d1, 2);
        c.Inject_SC = Bit(d1, 3);
        c.Inject_Corr = Bit(d1, 4);
        c.PG_Petrol_Valve = Bit(d1, 5);
        c.PG_GAS_Accident = Bit(d1, 6);
        c.MAZDA_ON_Inject = Bit(d1, 7);
        // The petrol valve names the yellow wire's function unless the controller's own byte for it
        // (134) came in: a list that reads 134 before 159 keeps what 134 holds.
        if (Bit(d1, 5) && c.Wire_Read.Param[134] == CFG_Wire_Bytes::None)
            c.PG_Yellow_Wire = 2;
        c.GP_RPM_Petrol_Idle_ON = Bit(d2, 0);
        c.GP_Cut_Off_Mode_Time_ON = Bit(d2, 1);
        c.PG_GAS_Hot_Engine = Bit(d2, 2);
        c.Enrichment_Petrol_ON = Bit(d2, 3);
        c.Service_Time_Block = Bit(d2, 4);
        c.Level_DIN1 = Bit(d2, 6) || Model_Has_DIN1();
        c.GP_Pressure_High_ON = Bit(d2, 7);
        break;
    case 163:
        c.Inject_Corr_Count = d1;
        c.Inject_Corr_Factor = Percent_Of_128(d2);
        break;
    case 164:
        c.GAS_Accident_Count = d1;
        c.MAZDA_Factor_Inject = Percent_Of_128(d2);
        break;
    case 167:
        c.GP_Cut_Off_Mode_Time = d1;
        c.Petrol_Filter_Factor = Percent_Of_128(d2);
        break;
    case 172: {
        c.Blow_Off_Gas_Pulse = d1 * 2;
        const bool per_cylinder = !c.Blow_Off_Full_Group_ON && c.Inject_Num > 0;
        c.Blow_Off_Gas_Period = per_cylinder ? d2 * c.Inject_Num : d2;
        break;
    }
    case 174: {
        if (FW_Level_87())
            c.Gas_Injectors_Lock = d1;
        else if (d1 == 5)
            c.Infl_Turbo = 0;
        else
            c.Infl_Turbo = ((d1 & 127) * 100 / 128) * ((d1 & 0x80) ? -1 : 1);
        const quint8 bits = FW_Level_70() ? d2 : 0;
        c.OBD_ON = Bit(bits, 0);
        c.OBD_Corr_ON = Bit(bits, 1);
        c.OBD_Short_Trim_ON = Bit(bits, 2);
        c.OBD_Long_Trim_ON = Bit(bits, 3);
        c.GPG_PET_RPM_On = Bit(bits, 4);
        c.OBD_Corr_IR_ON = Bit(bits, 5);
        c.OBD_Corr_PW_ON = Bit(bits, 6);
        c.OBD_Corr_Mode_ON = Bit(bits, 7);
        if (FW_Ident.FW_DIC_Power_Flag && !c.Auto_Corr_MAP) {
            c.DIC_Power_ON = false;
            c.DIC_Adaptation_ON = (c.DIC_Switches_85 & 1) != 0;
            c.DIC_Idle_Run_ON = (c.DIC_Switches_85 & 2) != 0;
        }
        CFG_DIC_Flags_From_OBD(c);
        break;
    }
    case 175:
        c.OBD_Range = Percent_Of_128(d1);
        c.OBD_Sensitiv = d2;
        break;
    case 180:
        c.TS_Type = d1;
        c.GLS_CNP_Show_Level = d2;
        break;
    case 181:
        c.GLS_CNP_Liters = d1;
        c.GLS_CNP_Timer = d2;
        break;
    default: break;
    }
}

// ---- Encoders ----------------------------------------------------------------------------------

qint32 Encode_Word(int id)
{
    Config_Class &c = Cfg();
    switch (id) {
    case 65: return Temp_Raw(2, c.PG_Temper);
    case 66: return Map_Raw(10, c.PG_Pressure);
    case 67: return Rpm_Inverse(c.PG_RPM);
    case 68: return Map_Raw(10, c.GP_Pressure);
    case 71: return c.Inject_Range * 1000;
    case 72: return c.Inject_Start;
    case 73: return c.Inject_Duty;
    case 74: return c.Inject_Period;
    case 75: {
        quint8 hi = 0;
        quint8 lo = 0;
        DATA_Accel_To_Bytes(c.Inject_Accelerator, c.Inject_Period, hi, lo);
        return Join(hi, lo);
    }
    case 84:
        return c.Level1 | ((Flag(c.LANOS_ON_Inject, 3) | Flag(c.Level_Invert, 4) | Flag(c.Level_90, 5)
                            | Flag(c.Level_Low, 6) | Flag(c.GP_Buzzer, 7)) << 8);
    case 85: {
        qint32 hi = 0;
        if ((Level_77_Of_3568() && c.FAC_Diagram_ON) || FW_Level_85())
            hi |= 0x04;
        if (FW_Level_78()) {
            // While 174 holds the switches their bits here go back as read.
            const bool in_174 = FW_Ident.FW_DIC_Power_Flag && c.Auto_Corr_MAP;
            const qint32 switches = in_174 ? c.DIC_Switches_85 : Flag(c.DIC_Adaptation_ON, 0) | Flag(c.DIC_Idle_Run_ON, 1);
            hi |= ((switches & 3) << 3) | Flag(c.Buzzer_Petrol_Mode_ON, 5);
        }
        if (FW_Level_76() && FW_Ident.FW_Byte_Order_Flag)
            hi |= Flag(c.OBD_Invert_Short_ON, 6) | Flag(c.OBD_Invert_Long_ON, 7);
        return c.Level2 | (hi << 8);
    }
    case 86: {
        qint32 hi = Flag(c.RPM_TMR_Div_64, 7);
        if (FW_Level_79())
            hi |= Flag(c.CFG_Map_Fixed_Petrol_ON, 2) | Flag(c.CFG_GI_Closed_ON, 3);
        if (FW_Level_80())
            hi |= Flag(c.CFG_PI_Valvetronic_ON, 4) | Flag(c.CFG_PI_Start_Stop_ON, 5) | Flag(c.CFG_PI_Extra_ON, 6);
        return c.Level3 | (hi << 8);
    }
    case 87: {
        qint32 hi = 0;
        if (FW_Level_84_Date(Temp_Vap_Break_Date))
            hi |= Flag(c.PG_TempVapBreak_ON, 2);
        if (FW_Level_87())
            hi |= Flag(c.GLS_Consumption_On, 3) | Flag(c.GLS_CNP_Show_RC_On, 4) | Flag(c.GLS_CNP_Show_DIN_On, 5)
                  | Flag(c.GLS_CNP_Show_Mode, 6);
        return c.Level4 | (hi << 8);
    }
    case 88: return c.Level5;
    case 89: return c.Petrol_Filter;
    case 90: return c.Pressure_1_Bar;
    case 91: return Temp_Raw(2, c.SaveMap_TempVap);
    case 95:
        if (!Quiet())
            Config_Hooks().CFG_Car_ID_New();
        return c.Car_ID;
    case 128: {
        quint8 hi = 0;
        quint8 lo = 0;
        DATA_Sens_To_Bytes(c.RPM_Sensitiv, hi, lo);
        qint32 w = Join(hi, lo);
        if (FW_Level_72()) {
            if (c.RPM_Engine_OFF_VAC)
                w = Map_Raw(1, c.RPM_Sensitiv) | 0x4000;
            if (c.RPM_Engine_OFF_VOLT) {
                DATA_Half_To_Bytes(c.RPM_Sensitiv, hi, lo);
                w = Join(hi, lo) | 0x2000;
            }
        }
        if (!Quiet() && Calibration_Run_State().RPM_Start_Down())
            w |= 0x8000;
        return w;
    }
    case 129: {
        quint8 hi = 0;
        quint8 lo = 0;
        DATA_Filter_To_Bytes(c.RPM_Filter, hi, lo);
        return Join(hi, lo);
    }
    case 130: return Rpm_Inverse(c.GP_RPM_Petrol);
    case 131: return Rpm_Inverse(c.GP_RPM_Gas);
    case 132: return Rpm_Inverse(c.SaveMap_RPM_From);
    case 133: return Rpm_Inverse(c.SaveMap_RPM_To);
    case 136: return c.Param_Raw_136;
    case 137: return c.Param_Raw_137;
    case 138: return c.Param_Raw_138;
    case 139: return c.Param_Raw_139;
    case 140: return c.Param_Raw_140;
    case 141: return c.Param_Raw_141;
    case 142: return c.Param_Raw_142;
    case 143: return c.Param_Raw_143;
    case 144: return c.Param_Raw_144;
    case 145: return c.Param_Raw_145;
    case 146: return Supp_DiffPress_Raw();
    case 149: return Temp_Raw(1, c.Supp_TempGas);
    case 152: return DATA_Half(c.Supp_Power);
    case 154: return c.Software_ETALON;
    case 155: return c.PG_Preheating_ms * 1000;
    case 156: return Temp_Raw(2, c.GP_TempVap);
    case 157: return c.Inject_Start_2;
    case 158: return Temp_Raw(1, c.Inject_AutoTempGas);
    case 160: return c.Param_Raw_160;
    case 161: return c.Param_Raw_161;
    case 162: return c.Param_Raw_162;
    case 163: return c.Inject_Corr_Count;
    case 165: return Map_Raw(10, c.GP_Pressure_High);
    case 166: return Rpm_Inverse(c.GP_RPM_Petrol_Idle);
    case 168:
        return (FW_Level_80() && c.CFG_PI_Extra_ON) ? Map_Raw(1, c.Enrichment_Petrol_RPM)
                                                    : Rpm_Inverse(c.Enrichment_Petrol_RPM);
    case 169: return c.Enrichment_Petrol_mls * 100;
    case 170:
        return Map_Raw(10, c.Blow_Off_Press_High)
               | ((Flag(c.Blow_Off_Valve_ON, 5) | Flag(c.Blow_Off_Full_Group_ON, 6) | Flag(c.Blow_Off_Mode_ON, 7)) << 8);
    case 171: return Map_Raw(10, c.Blow_Off_Press_Low);
    case 173: return Temp_Raw(1, c.PG_Preheating_Temp);
    case 176: return c.OBD_Idle_Run * 100;
    case 177: return c.Inject_Min;
    case 178: return Map_Raw(1, c.OBD_Vacuum);
    case 179: return (c.PS_PressOffset & 0xFFFF) | (((c.PS_Press_Type * 16) & 0xFF) << 8);
    case 182: return Rpm_Inverse(c.GLS_CNP_RPM);
    default: return 0;
    }
}

void Encode_Pair(int id, quint8 &d1, quint8 &d2)
{
    Config_Class &c = Cfg();
    auto byte = [](qint32 v) { return static_cast<quint8>(v & 0xFF); };
    switch (id) {
    case 69:
        d1 = byte(c.GP_Time);
        d2 = byte(Array_Index_Of(c.RPM_Source, RPM_Divider_Names));
        break;
    case 70:
        d1 = byte(Array_Index_Of(c.Inject_Type, Injector_Type_Names));
        d2 = byte(c.Inject_Num);
        break;
    case 79:
        c.Period_Save_Map = 242;
        d1 = 242;
        d2 = byte(Array_Index_Of(c.Liambda_Type, LS_Type_Names));
        break;
    case 82:
        d1 = c.PG_Time == 0 ? 128 : byte(c.PG_Time);
        d2 = byte(Flag(c.Liambda_Sensor, 0) | Flag(c.Save_Map, 1) | Flag(c.MonoInject, 2) | Flag(c.Check_Sensors, 3)
                  | Flag(c.Sensor_OFF, 4) | Flag(c.NoSequentInject, 5) | Flag(c.Polarity_Pulse, 6)
                  | Flag(c.PG_Preheating, 7));
        break;
    case 83:
        d1 = byte(GLS_Type_Index(c.Level_Type));
        d2 = byte(c.Level_Sensitiv);
        break;
    case 92:
        d1 = c.PG_Delay == 0 ? 128 : byte(c.PG_Delay);
        d2 = byte(Flag(c.GP_RPM_Temp, 0) | Flag(c.RPM_AutoFilter, 1) | Flag(!c.LPG_on, 2) | Flag(c.Petrol_Filter_ON, 4)
                  | Flag(c.Petrol_Pass_ON, 5) | Flag(c.Inject_Auto, 6) | Flag(c.Auto_Corr_MAP, 7));
        break;
    case 134:
        d1 = byte(c.PG_Yellow_Wire);
        d2 = 0;
        break;
    case 135:
        d1 = byte(c.PG_YW_Delay);
        d2 = byte(c.PG_YW_Impulse);
        break;
    case 146:
        d1 = byte(c.Inject_Ratio_12);
        d2 = byte(c.Inject_Ratio_34);
        break;
    case 147:
        Factor_Encode(c.Infl_DiffPress_S, 1.28, 32768, Supp_DiffPress_Raw(), true, d1, d2);
        if (FW_Level_72())
            d2 = byte(c.Inject_Ratio_12);
        break;
    case 148:
        Factor_Encode(c.Infl_DiffPress_B, 1.28, 32768, Supp_DiffPress_Raw(), true, d1, d2);
        if (FW_Level_72())
            d2 = byte(c.Inject_Ratio_34);
        break;
    case 149:
        d1 = byte(c.Inject_Ratio_56);
        d2 = byte(c.Inject_Ratio_78);
        break;
    case 150:
        Factor_Encode(c.Infl_TempGas_S, 1.31072, 4096, c.Supp_TempGas, true, d1, d2);
        if (FW_Level_72())
            d2 = byte(c.Inject_Ratio_56);
        break;
    case 151:
        Factor_Encode(c.Infl_TempGas_B, 1.31072, 4096, c.Supp_TempGas, true, d1, d2);
        if (FW_Level_72())
            d2 = byte(c.Inject_Ratio_78);
        break;
    case 153:
        Factor_Encode(c.Infl_Power, 1.28, 32768, DATA_Half(c.Supp_Power), false, d1, d2);
        if (FW_Level_72())
            d2 = byte(c.Gas_Injectors_Lock);
        break;
    case 159:
        d1 = byte(Flag(c.GP_Link, 0) | Flag(c.RPM_Virtual, 1) | Flag(c.Inject_PMC, 2) | Flag(c.Inject_SC, 3)
                  | Flag(c.Inject_Corr, 4) | Flag(c.PG_Petrol_Valve, 5) | Flag(c.PG_GAS_Accident, 6)
                  | Flag(c.MAZDA_ON_Inject, 7));
        d2 = byte(Flag(c.GP_RPM_Petrol_Idle_ON, 0) | Flag(c.GP_Cut_Off_Mode_Time_ON, 1) | Flag(c.PG_GAS_Hot_Engine, 2)
                  | Flag(c.Enrichment_Petrol_ON, 3) | Flag(c.Service_Time_Block, 4) | Flag(c.Level_DIN1, 6)
                  | Flag(c.GP_Pressure_High_ON, 7));
        break;
    case 163:
        d1 = byte(c.Inject_Corr_Count);
        d2 = byte(Scale_128_Inverse(c.Inject_Corr_Factor));
        break;
    case 164:
        d1 = byte(c.GAS_Accident_Count);
        d2 = byte(Scale_128_Inverse(c.MAZDA_Factor_Inject));
        break;
    case 167:
        d1 = byte(c.GP_Cut_Off_Mode_Time);
        d2 = byte(Scale_128_Inverse(c.Petrol_Filter_Factor));
        break;
    case 172: {
        d1 = byte(c.Blow_Off_Gas_Pulse / 2);
        // Divided before the byte is taken, so periods above 255 go out whole.
        const bool per_cylinder = !c.Blow_Off_Full_Group_ON && c.Inject_Num > 0;
        d2 = byte(per_cylinder ? c.Blow_Off_Gas_Period / c.Inject_Num : c.Blow_Off_Gas_Period);
        break;
    }
    case 174:
        d1 = FW_Level_87() ? byte(c.Gas_Injectors_Lock) : FAC_Encode_Signed(c.Infl_Turbo);
        if (c.Auto_Corr_MAP && FW_Ident.FW_DIC_Power_Flag) {
            c.OBD_Corr_ON = c.DIC_Adaptation_ON;
            c.OBD_Corr_PW_ON = c.DIC_Power_ON;
            c.OBD_Corr_IR_ON = c.DIC_Idle_Run_ON;
        }
        d2 = byte(Flag(c.OBD_ON, 0) | Flag(c.OBD_Corr_ON, 1) | Flag(c.OBD_Short_Trim_ON, 2) | Flag(c.OBD_Long_Trim_ON, 3)
                  | Flag(c.GPG_PET_RPM_On, 4) | Flag(c.OBD_Corr_IR_ON, 5) | Flag(c.OBD_Corr_PW_ON, 6)
                  | Flag(c.OBD_Corr_Mode_ON, 7));
        CFG_DIC_Flags_From_OBD(c);
        break;
    case 175: {
        qint32 b = qBound(0, c.OBD_Range * 128 / 100, 255);
        while (b < 255 && b * 100 / 128 < c.OBD_Range)
            ++b;
        d1 = byte(b);
        d2 = byte(c.OBD_Sensitiv);
        break;
    }
    case 180:
        d1 = c.TS_Type;
        d2 = byte(c.GLS_CNP_Show_Level);
        break;
    case 181:
        d1 = byte(c.GLS_CNP_Liters);
        d2 = byte(c.GLS_CNP_Timer);
        break;
    default: break;
    }
}

}   // namespace

Param_Kind Param_Wire_Kind(int id)
{
    if (!Param_ID_Exists(id))
        return Param_Kind::None;
    switch (id) {
    case 69: case 70: case 79: case 82: case 83: case 92: case 134: case 135: case 147: case 148: case 150:
    case 151: case 153: case 159: case 164: case 167: case 172: case 174: case 175: case 180: case 181:
        return Param_Kind::Pair;
    case 146:
    case 149:
        return FW_Level_87() ? Param_Kind::Pair : Param_Kind::Word;
    case 163:
        return FW_Level_63() ? Param_Kind::Word : Param_Kind::Pair;
    default:
        return Param_Kind::Word;
    }
}

namespace {

// The bytes the encoder gives for an ID on the configuration worked on (b1 goes first).
bool Encode_Bytes(int id, quint8 &b1, quint8 &b2)
{
    switch (Param_Wire_Kind(id)) {
    case Param_Kind::Word: {
        const qint32 w = Encode_Word(id) & 0xFFFF;
        b1 = Hi(w);
        b2 = Lo(w);
        return true;
    }
    case Param_Kind::Pair: {
        quint8 d1 = 0;
        quint8 d2 = 0;
        Encode_Pair(id, d1, d2);
        b1 = d1;
        b2 = d2;
        return true;
    }
    case Param_Kind::None: break;
    }
    return false;
}

bool Decode_Bytes(int id, quint8 b1, quint8 b2)
{
    switch (Param_Wire_Kind(id)) {
    case Param_Kind::Word:
        Decode_Word(id, FW_Ident.FW_Byte_Order_Flag ? Join(b2, b1) : Join(b1, b2));
        return true;
    case Param_Kind::Pair:
        Decode_Pair(id, b1, b2);
        return true;
    case Param_Kind::None: break;
    }
    return false;
}

// The bytes an ID's value came in from the controller, in the order they are sent (a word high byte
// first), when the value still reads as them: the encoder gives, for what they decode to, the bytes
// (e1, e2) it gives for the value held. Where the two bytes carry fields of their own (a flag beside
// a value, a factor beside a lock byte), a field changed goes out with the others as they were read:
// one byte as read and the other as encoded, or in the byte a word's flags share with its value, the
// flags as encoded and the value's bits as read, whichever still reads as the values held.
// Parameter 79 always sends its fixed period byte and 95 the car identity the program gives: neither
// goes back as read.
bool Bytes_Read_For(int id, quint8 e1, quint8 e2, quint8 &b1, quint8 &b2)
{
    if (id == 79 || id == 95 || id < 0 || id > 255)
        return false;
    const bool swapped = Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
    // Bytes in the order they are sent, from and to the order of the line they were read in.
    const auto sent_order = [swapped](qint32 bytes) { return swapped ? Join(Lo(bytes), Hi(bytes)) : bytes; };
    const auto reads_as = [&](qint32 sent, bool enrichment_on) {
        Config_Class as_read = Cfg();
        if (enrichment_on)
            as_read.Enrichment_Petrol_ON = true;
        quint8 a1 = 0;
        quint8 a2 = 0;
        const Wire_Target_Scope scope(as_read);
        const qint32 line = sent_order(sent);
        Decode_Bytes(id, Hi(line), Lo(line));
        Encode_Bytes(id, a1, a2);
        return a1 == e1 && a2 == e2;
    };
    // The threshold the program fixes goes back as read only where the word read reads as it: a
    // pressure or voltage word that reads as a value beside it encodes as the same reading of the
    // sensitivity's form, but the controller does not read it as the threshold shown.
    const auto reads_as_fixed_threshold = [&](qint32 sent) {
        const qint32 held = Cfg().RPM_Sensitiv;
        Config_Class as_read = Cfg();
        const Wire_Target_Scope scope(as_read);
        const qint32 line = sent_order(sent);
        Decode_Bytes(id, Hi(line), Lo(line));
        return as_read.RPM_Sensitiv == held;
    };
    // The enrichment's time (169) reads as 100 while its switch (159) is off: the time held, read
    // while the switch was on, still reads as its bytes with the switch off.
    const auto reads_as_held = [&](qint32 sent) {
        if (id == 128 && RPM_Threshold_Fixed(Cfg()))
            return reads_as_fixed_threshold(sent);
        return reads_as(sent, false) || (id == 169 && !Cfg().Enrichment_Petrol_ON && reads_as(sent, true));
    };
    const qint32 read = Cfg().Wire_Read.Param[size_t(id)];
    if (read == CFG_Wire_Bytes::None)
        return false;
    const qint32 r = sent_order(read);
    const qint32 e = Join(e1, e2);
    // A pair whose two bytes the decoder reads, each into fields of its own (not a byte it leaves
    // unread, such as the companion byte of a factor below level 72, which follows the factor), and
    // the flags of a word beside a value in its high byte (bits 13 .. 15 of 128 and 170).
    const bool companion = id == 134 || (!FW_Level_72() && (id == 147 || id == 148 || id == 150 || id == 151 || id == 153));
    const bool pair = Param_Wire_Kind(id) == Param_Kind::Pair && !companion;
    const qint32 flags = (id == 128 || id == 170) ? 0xE000 : 0;
    // Bits of a pair that its decoder reads into no field go as the encoder gives them once the pair
    // changed (byte 2 bit 3 of 92, bit 5 of 159, every OBD bit of 174 below level 70).
    const qint32 unread = id == 92 ? 0x0008 : id == 159 ? 0x0020 : (id == 174 && !FW_Level_70()) ? 0x00FF : 0;
    const qint32 kept = (r & ~unread) | (e & unread);
    std::vector<qint32> candidates = {r};
    if (pair)
        candidates.insert(candidates.end(), {Join(e1, Lo(kept)), Join(Hi(kept), e2)});
    if (flags)
        candidates.push_back((r & ~flags) | (e & flags));
    for (const qint32 candidate : candidates) {
        if (candidate == e && candidate != r)
            continue;
        const qint32 out = CFG_Wire_Out(candidate, CFG_Wire_Bytes::None, reads_as_held);
        if (out != CFG_Wire_Bytes::None) {
            b1 = Hi(out);
            b2 = Lo(out);
            return true;
        }
    }
    return false;
}

} // namespace

bool RPM_Threshold_Fixed(const Config_Class &c)
{
    return !FW_Level_72() && (c.RPM_Virtual || FW_Ident.FW_Variant_Flag);
}

bool Param_Encode_Bytes(int id, quint8 &b1, quint8 &b2)
{
    if (!Encode_Bytes(id, b1, b2))
        return false;
    if (!Quiet())
        Bytes_Read_For(id, b1, b2, b1, b2);
    return true;
}

bool Param_Decode_Bytes(int id, quint8 b1, quint8 b2)
{
    if (!Decode_Bytes(id, b1, b2))
        return false;
    if (!Quiet())
        Cfg().Wire_Read.Param[size_t(id)] = Join(b1, b2);
    return true;
}

bool Param_Encode_Bytes_Of(Config_Class &c, int id, quint8 &b1, quint8 &b2)
{
    if (&c == &Config_Object)
        return Param_Encode_Bytes(id, b1, b2);
    const Wire_Target_Scope scope(c);
    return Encode_Bytes(id, b1, b2);
}

bool Param_Decode_Bytes_Into(Config_Class &c, int id, quint8 b1, quint8 b2)
{
    if (&c == &Config_Object)
        return Param_Decode_Bytes(id, b1, b2);
    const Wire_Target_Scope scope(c);
    return Decode_Bytes(id, b1, b2);
}

bool Param_Sent_Bytes_Of(Config_Class &c, int id, quint8 &b1, quint8 &b2)
{
    if (&c == &Config_Object)
        return Param_Encode_Bytes(id, b1, b2);
    const Wire_Target_Scope scope(c);
    if (!Encode_Bytes(id, b1, b2))
        return false;
    Bytes_Read_For(id, b1, b2, b1, b2);
    return true;
}

qint32 Param_Field_As_Carried(int id, qint32 Config_Class::*field, qint32 value)
{
    Config_Class c = Config_Object;
    c.*field = value;
    quint8 b1 = 0, b2 = 0;
    if (!Param_Encode_Bytes_Of(c, id, b1, b2))
        return value;
    const bool swapped = Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
    if (!Param_Decode_Bytes_Into(c, id, swapped ? b2 : b1, swapped ? b1 : b2))
        return value;
    return c.*field;
}

Config_Class Param_Values_As_Read(std::initializer_list<int> ids)
{
    Config_Class c = Config_Object;
    for (const int id : ids) {
        const qint32 read = id >= 0 && id < 256 ? Config_Object.Wire_Read.Param[size_t(id)] : CFG_Wire_Bytes::None;
        if (read != CFG_Wire_Bytes::None)
            Param_Decode_Bytes_Into(c, id, Hi(read), Lo(read));
    }
    return c;
}

bool Params_Read(std::initializer_list<int> ids)
{
    for (const int id : ids)
        if (id < 0 || id > 255 || Config_Object.Wire_Read.Param[size_t(id)] == CFG_Wire_Bytes::None)
            return false;
    return true;
}

void Wire_RPM_Period(qint32 rpm, qint32 read, quint8 &hi, quint8 &lo)
{
    const qint32 out = CFG_Wire_Out(read, CFG_Wire_Bytes::None,
                                    [rpm](qint32 period) { return DATA_RPM_From_Period(Hi(period), Lo(period)) == rpm; });
    if (out == CFG_Wire_Bytes::None) {
        DATA_RPM_To_Period(rpm, hi, lo);
        return;
    }
    hi = Hi(out);
    lo = Lo(out);
}

void Wire_Read_Rpm_Beyond_Forget(CFG_Wire_Bytes &read, const Config_Class &c, const std::function<bool(const QString &key)> &taken)
{
    const auto beyond = [](qint32 period) { return period != CFG_Wire_Bytes::None && period > 0 && period < 3750; };
    const std::pair<int, const char *> words[] = {{67, "PG_RPM"},           {130, "GP_RPM_Petrol"},
                                                  {131, "GP_RPM_Gas"},      {132, "SaveMap_RPM_From"},
                                                  {133, "SaveMap_RPM_To"},  {166, "GP_RPM_Petrol_Idle"},
                                                  {168, "Enrichment_Petrol_RPM"}, {182, "GLS_CNP_RPM"}};
    for (const auto &[id, key] : words) {
        // The enrichment's word holds a pressure while the enrichment by pressure is on (level 80).
        if (id == 168 && FW_Level_80() && c.CFG_PI_Extra_ON)
            continue;
        qint32 &bytes = read.Param[size_t(id)];
        const bool low_first = Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
        const qint32 period = bytes == CFG_Wire_Bytes::None ? bytes : low_first ? Join(Lo(bytes), Hi(bytes)) : bytes;
        if (beyond(period) && taken(QLatin1String(key)))
            bytes = CFG_Wire_Bytes::None;
    }
    for (int i = 1; i <= 8; ++i)
        if (beyond(read.Pet_RPM_Period[size_t(i)]) && taken(QStringLiteral("GPG_PET_RPM_RPM_%1").arg(i)))
            read.Pet_RPM_Period[size_t(i)] = CFG_Wire_Bytes::None;
    if (beyond(read.OBD_ERR_RPM_Period) && taken(QStringLiteral("OBD_ERR_RPM")))
        read.OBD_ERR_RPM_Period = CFG_Wire_Bytes::None;
}

bool Param_Decode(int id, const quint8 *reply, int length, int pos)
{
    if (!reply || pos < 0 || pos + 1 >= length)
        return false;
    return Param_Decode_Bytes(id, reply[pos], reply[pos + 1]);
}

namespace {

// The stock decoding of parameter 87.
class Level4_Standard final : public Level4_Decoding
{
public:
    void Level4_Decode(quint16 w, Config_Class &c) override
    {
        const int hi = w >> 8;
        c.Level4 = w & 1023;
        c.PG_TempVapBreak_ON = FW_Level_84_Date(Temp_Vap_Break_Date) && Bit(hi, 2);
        const bool l87 = FW_Level_87();
        c.GLS_Consumption_On = l87 && Bit(hi, 3);
        c.GLS_CNP_Show_RC_On = l87 && Bit(hi, 4);
        c.GLS_CNP_Show_DIN_On = l87 && Bit(hi, 5);
        c.GLS_CNP_Show_Mode = l87 && Bit(hi, 6);
    }
};
Level4_Standard Level4_Standard_Form;

} // namespace

Variant_Slot<Level4_Decoding> Level4_Decoder(&Level4_Standard_Form);

bool Param_ID_Exists(int id)
{
    return (id >= 65 && id <= 75) || id == 79 || (id >= 82 && id <= 92) || id == 95 || (id >= 128 && id <= 182);
}
