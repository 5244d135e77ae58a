#pragma once
// The program's image of the configuration held by the gas-injection controller, plus the car and
// owner data that travel with it in car files. One instance, Config_Object, for the whole run.
//
// Every field that car files store is stored under a key spelt exactly like the field; the
// table returned by CFG_Field_Table() lists them (name, kind, member) for the car-file reader and
// writer. Fields without a car-file key: Param_Raw_136..145, Param_Raw_160..162, Car_Number,
// DIC_Switches_85 (nor a row of the table),
// Liambda_Scale, Supp_TempVap, Inject_Start_2.  Enrichment_Petrol_RPM is also written under
// "CFG_PI_Extra_Vacuum" while CFG_PI_Extra_ON is set (the car-file writer does that).
//
// Units: temperatures in whole degrees Celsius, pressures in tenths of a bar or kPa (hundredths of
// a bar) as each field says, RPM in revolutions per minute.  Flags hold 0 or 1.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <variant>
#include <vector>

// The bytes the controller gave the values of its configuration in, as its last reply of each held
// them. Several bytes can read as one value (a temperature at a flat end of its sensor's table, a
// pressure at the sensor's full scale, the longest RPM periods, a table cell's percent): a value
// that still reads as its bytes goes back to the controller as those bytes, so that a read and a
// save change nothing. They are part of the configuration, so a copy of it (the one kept across a
// firmware load) keeps them. Forgotten at each identification: no byte read before is the new
// controller's. What the program decodes exactly (the factors of the curves, the calibration
// curve's points, the cylinder factors) needs no bytes kept: its encoding gives them back.
struct CFG_Wire_Bytes {
    static constexpr qint32 None = -1;
    // Each parameter's two bytes in the order of the line (first byte high); None where none was read.
    std::array<qint32, 256> Param = Nothing_Read<256>();
    // The axis byte of each point of the correction curves, [curve 1..5][point 0..7].
    std::array<std::array<qint32, 8>, 6> Curve_Axis = {Nothing_Read<8>(), Nothing_Read<8>(), Nothing_Read<8>(),
                                                       Nothing_Read<8>(), Nothing_Read<8>(), Nothing_Read<8>()};
    // The first and last axis points of curves 1-4 are not decoded: they keep the value the program
    // held there, which stands for the byte read (Curve_Axis) while the point still holds it. The
    // values held when the bytes came, [curve 1..4][0 first point, 1 last point].
    std::array<std::array<qint32, 2>, 5> Curve_End_Held{};
    // Period words (first byte high): the RPM points of the petrol-RPM table [1..8] (command 193)
    // and the RPM of the automatic trouble-code clearing (command 202).
    std::array<qint32, 9> Pet_RPM_Period = Nothing_Read<9>();
    qint32 OBD_ERR_RPM_Period = None;
    // The RPM correction table as read (command 55): its size and image without the two counts.
    int RPM_Table_Cols = 0, RPM_Table_Rows = 0;
    QByteArray RPM_Table;

    template <size_t N>
    static constexpr std::array<qint32, N> Nothing_Read()
    {
        std::array<qint32, N> a{};
        a.fill(None);
        return a;
    }
};

// The one rule for all that is read: the bytes `read` a value came in (CFG_Wire_Bytes::None when
// none) go back while the value held still reads as them, which `still_reads(read)` answers (the
// encoding of what they decode to is the value's own); else the value's own encoding `own`.
template <class Still_Reads>
qint32 CFG_Wire_Out(qint32 read, qint32 own, Still_Reads still_reads)
{
    return read != CFG_Wire_Bytes::None && still_reads(read) ? read : own;
}

struct Config_Class {
    // Program that last wrote the loaded car file
    QString APP_Name;
    QString APP_Version;
    QString APP_Date;
    // Controller firmware (identification)
    QString Program_Name;       // firmware name, then replaced by the model name
    QString Program_Version;    // "1.84"
    QString Program_Date;       // "yyyy.mm.dd"
    qint32 Work_Gas = 0;        // 24-bit work counters
    qint32 Work_Petrol = 0;

    // RPM signal
    bool RPM_AutoFilter = false;            // 92
    qint32 RPM_Filter = 0;                  // 129, ms
    QString RPM_Source;                     // 69, "1:1" .. "1:10"
    qint32 RPM_Sensitiv = 0;                // 128, unit by signal kind
    bool RPM_Virtual = false;               // 159

    // Petrol -> gas
    qint32 PG_Temper = 0;                   // 65, degrees
    qint32 PG_Pressure = 0;                 // 66, tenths of a bar
    qint32 PG_RPM = 0;                      // 67
    qint32 PG_Time = 0;                     // 82 (one byte)
    qint32 PG_Delay = 0;                    // 92 (one byte), seconds
    bool PG_Preheating = false;             // 82
    qint32 PG_Preheating_ms = 0;            // 155, ms
    qint32 PG_Preheating_Temp = 0;          // 173, degrees
    bool PG_GAS_Accident = false;           // 159
    qint32 GAS_Accident_Count = 0;          // 164 (one byte)
    bool PG_GAS_Hot_Engine = false;         // 159
    qint32 PG_Yellow_Wire = 0;              // 134: 1, 2, 4, 8
    bool PG_Petrol_Valve = false;           // 159
    qint32 PG_YW_Delay = 0;                 // 135 (one byte)
    qint32 PG_YW_Impulse = 0;               // 135 (one byte)

    // Gas -> petrol
    bool GP_Buzzer = false;                 // 84
    bool Buzzer_Petrol_Mode_ON = false;     // 85
    qint32 GP_Pressure = 0;                 // 68, tenths of a bar
    bool GP_Pressure_High_ON = false;       // 159
    qint32 GP_Pressure_High = 0;            // 165, tenths of a bar
    qint32 GP_TempVap = 0;                  // 156, degrees
    qint32 GP_Time = 0;                     // 69 (one byte)
    bool GP_Link = false;                   // 159
    bool GP_RPM_Temp = false;               // 92
    qint32 GP_RPM_Petrol = 0;               // 130
    qint32 GP_RPM_Gas = 0;                  // 131
    bool GP_RPM_Petrol_Idle_ON = false;     // 159
    qint32 GP_RPM_Petrol_Idle = 0;          // 166
    bool GP_Cut_Off_Mode_Time_ON = false;   // 159
    qint32 GP_Cut_Off_Mode_Time = 0;        // 167 (one byte)
    bool Blow_Off_Mode_ON = false;          // 170
    bool Blow_Off_Valve_ON = false;         // 170
    bool Blow_Off_Full_Group_ON = false;    // 170
    qint32 Blow_Off_Press_High = 0;         // 170, tenths of a bar
    qint32 Blow_Off_Press_Low = 0;          // 171, tenths of a bar
    qint32 Blow_Off_Gas_Pulse = 0;          // 172 (even; wire carries half)
    qint32 Blow_Off_Gas_Period = 0;         // 172
    bool GPG_PET_RPM_On = false;            // 174

    // Gas injectors
    QString Inject_Type;                    // 70, one of the 32 injector type names
    qint32 Inject_Num = 0;                  // 70, cylinders
    qint32 Inject_Range = 0;                // 71, ms
    qint32 Inject_Min = 0;                  // 177
    qint32 Inject_Start = 0;                // 72, microseconds
    qint32 Inject_Start_2 = 0;              // 157, microseconds
    qint32 Inject_Duty = 0;                 // 73, timer ticks
    qint32 Inject_Period = 0;               // 74, timer ticks
    bool Inject_PMC = false;                // 159
    bool Inject_SC = false;                 // 159
    qint32 Inject_Accelerator = 0;          // 75, percent of Inject_Period
    bool Inject_Auto = false;               // 92
    qint32 Inject_AutoTempGas = 0;          // 158, degrees
    bool Inject_Corr = false;               // 159
    qint32 Inject_Corr_Count = 0;           // 163
    qint32 Inject_Corr_Factor = 0;          // 163, percent (older firmware)
    bool LPG_on = false;                    // 92 (sent inverted)

    // Petrol injection
    bool Polarity_Pulse = false;            // 82
    bool NoSequentInject = false;           // 82
    bool MonoInject = false;                // 82
    bool Petrol_Pass_ON = false;            // 92
    bool CFG_GI_Closed_ON = false;          // 86
    bool CFG_PI_Valvetronic_ON = false;     // 86
    bool CFG_PI_Start_Stop_ON = false;      // 86
    bool Petrol_Filter_ON = false;          // 92
    qint32 Petrol_Filter = 0;               // 89
    qint32 Petrol_Filter_Factor = 0;        // 167, percent
    bool MAZDA_ON_Inject = false;           // 159
    bool LANOS_ON_Inject = false;           // 84
    qint32 MAZDA_Factor_Inject = 0;         // 164, percent
    bool CFG_PI_Extra_ON = false;           // 86
    bool Enrichment_Petrol_ON = false;      // 159
    qint32 Enrichment_Petrol_RPM = 0;       // 168: RPM, or kPa (level 80 with CFG_PI_Extra_ON)
    qint32 Enrichment_Petrol_mls = 0;       // 169, ms

    // Learned map
    bool Save_Map = false;                  // 82
    qint32 Period_Save_Map = 0;             // 79 (always sent as 242)
    bool CFG_Map_Fixed_Petrol_ON = false;   // 86
    qint32 SaveMap_TempVap = 0;             // 91, degrees
    qint32 SaveMap_RPM_From = 0;            // 132
    qint32 SaveMap_RPM_To = 0;              // 133
    bool Auto_Corr_MAP = false;             // 92
    bool DIC_Adaptation_ON = false;         // 85, 174
    bool DIC_Power_ON = false;              // 174
    bool DIC_Idle_Run_ON = false;           // 85, 174
    // Bits 3 and 4 of 85's high byte as read (bit 0: adaptation, bit 1: idle run). With the
    // power-mode firmware (FW_DIC_Power_Flag) 174 holds the switches while the adaptation is on:
    // 85's bits then are read into no switch and go back as read.
    qint32 DIC_Switches_85 = 0;

    // Gas level sensor
    QString Level_Type;                     // 83
    bool Level_Invert = false;              // 84
    qint32 Level_Sensitiv = 0;              // 83 (one byte)
    bool Level_90 = false;                  // 84
    bool Level_Low = false;                 // 84
    bool Level_DIN1 = false;                // 159
    qint32 Level1 = 0;                      // 84..88, 10-bit readings
    qint32 Level2 = 0;
    qint32 Level3 = 0;
    qint32 Level4 = 0;
    qint32 Level5 = 0;
    quint16 Software_ETALON = 0;            // 154

    // Lambda
    QString Liambda_Type;                   // 79
    bool Liambda_Sensor = false;            // 82
    qint32 Liambda_Scale = 0;               // derived from Liambda_Type (no car-file key)

    qint32 Param_Raw_160 = 0;               // stored as received, sent back unchanged
    qint32 Param_Raw_161 = 0;
    qint32 Param_Raw_162 = 0;

    // Sensors
    bool Check_Sensors = false;             // 82
    bool Sensor_OFF = false;                // 82
    qint32 Pressure_1_Bar = 0;              // 90, MAP raw reading at 1 bar

    qint32 Param_Raw_136 = 0;               // stored as received, sent back unchanged
    qint32 Param_Raw_137 = 0;
    qint32 Param_Raw_138 = 0;
    qint32 Param_Raw_139 = 0;
    qint32 Param_Raw_140 = 0;
    qint32 Param_Raw_141 = 0;
    qint32 Param_Raw_142 = 0;
    qint32 Param_Raw_143 = 0;
    qint32 Param_Raw_144 = 0;
    qint32 Param_Raw_145 = 0;

    // Correction factors
    qint32 Supp_DiffPress = 0;              // 146, kPa
    qint32 Infl_DiffPress_B = 0;            // 148, signed percent
    qint32 Infl_DiffPress_S = 0;            // 147, signed percent
    qint32 Supp_TempGas = 0;                // 149, degrees
    qint32 Infl_TempGas_B = 0;              // 151, signed percent
    qint32 Infl_TempGas_S = 0;              // 150, signed percent
    qint32 Supp_Power = 0;                  // 152 (raw times 2)
    qint32 Infl_Power = 0;                  // 153, percent
    qint32 Infl_Turbo = 0;                  // 174, signed percent
    bool FAC_Diagram_ON = false;            // 85

    // Car and owner
    qint32 Car_ID = 0;                      // 95, 16-bit
    QString Car_Number;                     // base name of the registered car file (no car-file key)
    QString Car_Jet;
    QString Car_Mils;
    QString Car_Model;
    QString Car_Engine;
    QString Date_Save;
    QString Date_Mounting;
    QString Date_Installer;
    QString User_Name;
    QString User_Phone;
    QString User_Address;
    QString User_eMail;
    QString Car_Comments;

    // Service timer (commands 58, 59)
    qint32 Service_Time = 0;
    qint32 Service_Time_Cnt = 0;
    qint32 Service_Time_Speed = 0;
    bool Service_Time_Block = false;        // 159

    qint32 Inject_Ratio_12 = 0;             // 146..151, direct-injection ratio bytes
    qint32 Inject_Ratio_34 = 0;
    qint32 Inject_Ratio_56 = 0;
    qint32 Inject_Ratio_78 = 0;
    qint32 Gas_Injectors_Lock = 0;          // 153, 174 (one byte)
    bool RPM_Engine_OFF_VAC = false;        // 128
    bool RPM_Engine_OFF_VOLT = false;       // 128

    // OBD
    bool OBD_ON = false;                    // 174
    bool OBD_Corr_ON = false;
    bool OBD_Short_Trim_ON = false;
    bool OBD_Long_Trim_ON = false;
    qint32 OBD_Range = 0;                   // 175, percent
    qint32 OBD_Sensitiv = 0;                // 175 (one byte)
    qint32 OBD_Idle_Run = 0;                // 176 (sent times 100)
    bool OBD_Corr_IR_ON = false;            // 174
    bool OBD_Corr_PW_ON = false;
    bool OBD_Corr_Mode_ON = false;
    bool OBD_Invert_Short_ON = false;       // 85
    bool OBD_Invert_Long_ON = false;
    qint32 OBD_Vacuum = 0;                  // 178, kPa
    // Automatic trouble-code clearing (commands 201, 202)
    bool OBD_ERR_Clear_ON = false;
    bool OBD_ERR_Clr_All_ON = false;
    bool OBD_ERR_Clr_Sel_ON = false;
    qint32 OBD_ERR_Number = 0;
    bool OBD_ERR_Counter_ON = false;
    quint32 OBD_ERR_Counter = 0;
    qint32 OBD_ERR_RPM = 0;
    qint32 OBD_ERR_Timer = 0;
    qint32 OBD_ERR_Error = 0;

    bool RPM_TMR_Div_64 = false;            // 86

    // Gas-level calibration points (car file only)
    bool GLS_Set_Empty_On = false;
    qint32 GLS_Set_Empty_Low = 0;
    qint32 GLS_Set_Empty_High = 0;
    bool GLS_Set_Full_On = false;
    qint32 GLS_Set_Full_Low = 0;
    qint32 GLS_Set_Full_High = 0;

    qint32 PS_Press_Type = 0;               // 179 (4 bits)
    qint32 PS_PressOffset = 0;              // 179 (12 bits)
    bool PG_TempVapBreak_ON = false;        // 87
    quint8 TS_Type = 0;                     // 180, two bits per sensor: gas, vaporizer, inside
    qint32 Supp_TempVap = 0;                // set by auto-calibration (no car-file key)

    // Gas consumption display
    bool GLS_Consumption_On = false;        // 87
    bool GLS_CNP_Show_RC_On = false;
    bool GLS_CNP_Show_DIN_On = false;
    bool GLS_CNP_Show_Mode = false;
    qint32 GLS_CNP_Liters = 0;              // 181 (one byte)
    qint32 GLS_CNP_Timer = 0;               // 181 (one byte)
    qint32 GLS_CNP_RPM = 0;                 // 182
    qint32 GLS_CNP_Show_Level = 0;          // 180 (one byte)

    // The bytes the values above came in from the controller (no car-file key).
    CFG_Wire_Bytes Wire_Read;
};

// The one configuration object of the program.
extern Config_Class Config_Object;

// One field of Config_Class by name, for the car-file reader/writer and for generic tools.
struct Config_Field {
    using Member = std::variant<qint32 Config_Class::*, bool Config_Class::*, QString Config_Class::*,
                                quint16 Config_Class::*, quint32 Config_Class::*, quint8 Config_Class::*>;
    const char *name;   // the field's name (= its car-file key when has_key)
    Member member;
    bool has_key;       // stored in car files under `name`
};
// Every field in declared order.
const std::vector<Config_Field> &CFG_Field_Table();
// The field of that name (exact spelling), or nullptr.
const Config_Field *CFG_Field_Find(const char *name);

// ---- Type tables -----------------------------------------------------------------------------
// Counted string arrays (element 0 the count as text, entries 1..count; see core/general.h).
// The configuration editor fills the injector types at start-up; the lambda types and the RPM
// dividers are fixed and filled here.
extern QStringList Injector_Type_Names;   // "32", 32 injector type names; entry 32 is the free type
extern QStringList LS_Type_Names;         // "5", "0 - 1 V", "0 - 5 V +", "0,8 - 1,6 V", "QV-R7", "QV-N5"
extern QStringList RPM_Divider_Names;     // "10", "1:1" .. "1:10"

// Level-sensor types (index from 0; entry 0 "DISABLED", entry 5 "SOFTWARE"), filled by the
// configuration editor's level-sensor part.
struct GLS_Type_Record {
    QString Name;
    bool Invert = false;
    bool Low_Ohm = false;      // the 90-ohm sensor
    qint32 Level[5] = {};      // five thresholds, 10-bit readings
};
extern QList<GLS_Type_Record> GLS_Types;
QString GLS_Type_Name(int n);                // "Error" beyond the count
int GLS_Type_Index(const QString &name);     // 0 when unknown

// MAP sensor types, filled by the configuration editor (first record: offset 41).
struct MAP_Type_Record {
    QString Name;
    qint32 Code = 0;
    qint32 Raw_1_Bar = 0;
    qint32 Offset = 0;
};
extern QList<MAP_Type_Record> MAP_Types;

// Lambda scale of each lambda type (5, 1, 3, 1, 1); 1 for an unknown type.
qint32 CFG_Lambda_Scale_Of(const QString &lambda_type);

