#include "model_test_util.h"
#include "link/wire_check.h"
#include "link/wire_format.h"
#include "support/fake_subsystems.h"


#include <gtest/gtest.h>

using namespace model_test;

namespace {

class WireFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model_Reset();
        // A table for every sensor type: entry i = 150.0 - 0.2 i degrees, so each whole degree
        // from -54 to 150 has its own raw reading.
        std::vector<qint16> entries(1024);
        for (int i = 0; i < 1024; ++i)
            entries[i] = qint16(1500 - 2 * i);
        for (int type = 0; type <= 2; ++type)
            tables_.Write(type, entries);
    }
    void TearDown() override { Model_Reset(); }
    Temp_Tables tables_;
};

// Decodes what the encoder sent as the controller would echo it: words of the big family come
// back low byte first.
void Echo(int id, quint8 b1, quint8 b2)
{
    if (Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag)
        Param_Decode_Bytes(id, b2, b1);
    else
        Param_Decode_Bytes(id, b1, b2);
}

std::pair<int, int> Send(int id)
{
    quint8 b1 = 0xEE, b2 = 0xEE;
    EXPECT_TRUE(Param_Encode_Bytes(id, b1, b2)) << id;
    return {b1, b2};
}

// A configuration whose values every encoder can carry.
void Sample_Config()
{
    Config_Class &c = Config_Object;
    c.Pressure_1_Bar = 1316;
    c.PG_Temper = 40;
    c.PG_Pressure = 6;
    c.PG_RPM = 600;
    c.GP_Pressure = 5;
    c.GP_Time = 10;
    c.RPM_Source = QStringLiteral("1:5");
    c.Inject_Type = QStringLiteral("TYPE 3");
    c.Inject_Num = 4;
    c.Inject_Range = 32;
    c.Inject_Start = 3000;
    c.Inject_Duty = 280;
    c.Inject_Period = 140;
    c.Inject_Accelerator = 10;
    c.Period_Save_Map = 242;
    c.Liambda_Type = QStringLiteral("0 - 5 V +");
    c.PG_Time = 20;
    c.Liambda_Sensor = true;
    c.Save_Map = true;
    c.Check_Sensors = true;
    c.Polarity_Pulse = true;
    c.PG_Preheating = true;
    c.Level_Type = QStringLiteral("TYPE B");
    c.Level_Sensitiv = 64;
    c.Level1 = 1000;
    c.Level2 = 801;
    c.Level3 = 602;
    c.Level4 = 403;
    c.Level5 = 204;
    c.LANOS_ON_Inject = true;
    c.Level_Low = true;
    c.GP_Buzzer = true;
    c.FAC_Diagram_ON = true;
    c.DIC_Adaptation_ON = true;
    c.DIC_Idle_Run_ON = true;
    c.DIC_Power_ON = true;
    c.Buzzer_Petrol_Mode_ON = true;
    c.OBD_Invert_Long_ON = true;
    c.CFG_GI_Closed_ON = true;
    c.CFG_PI_Start_Stop_ON = true;
    c.RPM_TMR_Div_64 = true;
    c.PG_TempVapBreak_ON = true;
    c.GLS_Consumption_On = true;
    c.GLS_CNP_Show_Mode = true;
    c.Petrol_Filter = 1200;
    c.SaveMap_TempVap = 50;
    c.PG_Delay = 5;
    c.RPM_AutoFilter = true;
    c.LPG_on = false;
    c.Petrol_Filter_ON = true;
    c.Inject_Auto = true;
    c.Auto_Corr_MAP = true;
    c.Car_ID = 0x4321;
    c.RPM_Sensitiv = 249;   // a value the 10-bit reading can express
    c.RPM_Filter = 10;
    c.GP_RPM_Petrol = 5000;
    c.GP_RPM_Gas = 4500;
    c.SaveMap_RPM_From = 1500;
    c.SaveMap_RPM_To = 3500;
    c.PG_Yellow_Wire = 4;
    c.PG_YW_Delay = 100;
    c.PG_YW_Impulse = 150;
    c.Param_Raw_136 = 0x0102;
    c.Param_Raw_140 = 0xFFFF;
    c.Param_Raw_145 = 0x8000;
    c.Param_Raw_160 = 0x1234;
    c.Param_Raw_162 = 7;
    c.Supp_DiffPress = 90;
    c.Infl_DiffPress_S = -10;
    c.Infl_DiffPress_B = 12;
    c.Supp_TempGas = 40;
    c.Infl_TempGas_S = 10;
    c.Infl_TempGas_B = -8;
    c.Supp_Power = 1400;
    c.Infl_Power = 35;
    c.Software_ETALON = 1288;
    c.PG_Preheating_ms = 10;
    c.GP_TempVap = 20;
    c.Inject_Start_2 = 4000;
    c.Inject_AutoTempGas = 25;
    c.GP_Link = true;
    c.Inject_SC = true;
    c.Inject_Corr = true;
    c.PG_GAS_Accident = true;
    c.MAZDA_ON_Inject = true;
    c.GP_RPM_Petrol_Idle_ON = true;
    c.PG_GAS_Hot_Engine = true;
    c.Enrichment_Petrol_ON = true;
    c.Service_Time_Block = true;
    c.Level_DIN1 = true;
    c.GP_Pressure_High_ON = true;
    c.Inject_Corr_Count = 200;
    c.Inject_Corr_Factor = 100;
    c.GAS_Accident_Count = 3;
    c.MAZDA_Factor_Inject = 100;
    c.GP_Pressure_High = 30;
    c.GP_RPM_Petrol_Idle = 1100;
    c.GP_Cut_Off_Mode_Time = 20;
    c.Petrol_Filter_Factor = 50;
    c.Enrichment_Petrol_RPM = 1000;
    c.Enrichment_Petrol_mls = 100;
    c.Blow_Off_Mode_ON = true;
    c.Blow_Off_Full_Group_ON = false;
    c.Blow_Off_Press_High = 35;
    c.Blow_Off_Press_Low = 20;
    c.Blow_Off_Gas_Pulse = 100;
    c.Blow_Off_Gas_Period = 120;
    c.PG_Preheating_Temp = 5;
    c.Infl_Turbo = -22;
    c.OBD_ON = true;
    c.OBD_Long_Trim_ON = true;
    c.GPG_PET_RPM_On = true;
    c.OBD_Corr_Mode_ON = true;
    c.OBD_Range = 5;
    c.OBD_Sensitiv = 5;
    c.OBD_Idle_Run = 50;
    c.Inject_Min = 2000;
    c.OBD_Vacuum = 50;
    c.PS_Press_Type = 1;
    c.PS_PressOffset = 41;
    c.TS_Type = 0x19;
    c.GLS_CNP_Show_Level = 2;
    c.GLS_CNP_Liters = 50;
    c.GLS_CNP_Timer = 10;
    c.Inject_Ratio_12 = 33;
    c.Inject_Ratio_34 = 67;
    c.Inject_Ratio_56 = 101;
    c.Inject_Ratio_78 = 135;
    c.Gas_Injectors_Lock = 0x0F;
}

// Fields that no parameter carries (car file, identification, other commands).
bool Not_On_The_Wire(const char *name)
{
    static const QStringList names = {
        "APP_Name", "APP_Version", "APP_Date", "Program_Name", "Program_Version", "Program_Date", "Work_Gas",
        "Work_Petrol", "Liambda_Scale", "Car_ID", "Car_Number", "Car_Jet", "Car_Mils", "Car_Model", "Car_Engine",
        "Date_Save", "Date_Mounting", "Date_Installer", "User_Name", "User_Phone", "User_Address", "User_eMail",
        "Car_Comments", "Service_Time", "Service_Time_Cnt", "Service_Time_Speed", "OBD_ERR_Clear_ON",
        "OBD_ERR_Clr_All_ON", "OBD_ERR_Clr_Sel_ON", "OBD_ERR_Number", "OBD_ERR_Counter_ON", "OBD_ERR_Counter",
        "OBD_ERR_RPM", "OBD_ERR_Timer", "OBD_ERR_Error", "GLS_Set_Empty_On", "GLS_Set_Empty_Low",
        "GLS_Set_Empty_High", "GLS_Set_Full_On", "GLS_Set_Full_Low", "GLS_Set_Full_High", "Supp_TempVap"};
    return names.contains(QLatin1String(name));
}

QString Field_Text(const Config_Class &c, const Config_Field &f)
{
    return std::visit(
        [&c](auto member) -> QString {
            const auto &v = c.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
                return v;
            else
                return QString::number(v);
        },
        f.member);
}

}   // namespace

// Every parameter of every family and level: what is sent, echoed back by the controller and
// decoded, is sent again unchanged.
TEST_F(WireFormat, EveryParameterRoundTripsInEveryFirmware)
{
    const int versions[] = {0, 150, 162, 363, 372, 379, 385, 387, 450, 564, 572, 576, 580, 585, 587, 687, 880};
    for (int version : versions) {
        Model_Reset();
        Identify_Version(version, "2020.01.01");
        Sample_Config();
        std::map<int, std::pair<int, int>> sent;
        for (int id = 65; id <= 182; ++id)
            if (Param_ID_Exists(id))
                sent[id] = Send(id);

        Config_Object = Config_Class{};
        Config_Object.Pressure_1_Bar = 1316;   // 90 comes after 66 in ID order
        Config_Object.TS_Type = 0x19;          // 180 comes after the temperatures
        for (const auto &[id, bytes] : sent)
            Echo(id, quint8(bytes.first), quint8(bytes.second));
        // The controller's car identity is kept apart from the car's own.
        EXPECT_EQ(Controller_Car_ID, 0x4321);
        Config_Object.Car_ID = Controller_Car_ID;
        for (const auto &[id, bytes] : sent) {
            auto again = Send(id);
            // Below level 70 the OBD bits of 174 are sent but not read back.
            if (id == 174 && !FW_Level_70())
                again.second = bytes.second;
            EXPECT_EQ(again, bytes) << "version " << version << " parameter " << id;
        }
    }
}

TEST_F(WireFormat, CarriedFieldsComeBackUnchanged)
{
    for (int version : {385, 585, 387, 587}) {
        Model_Reset();
        Identify_Version(version, "2020.01.01");
        Sample_Config();
        Config_Object.OBD_Invert_Long_ON = FW_Ident.FW_Byte_Order_Flag;   // big family only
        Config_Object.Buzzer_Petrol_Mode_ON = true;
        Config_Object.Level_DIN1 = true;
        Param_List_Build();
        QByteArray reply(2 + 2 * Param_ID_List.Count + 1, '\0');
        quint8 frame[256];
        ASSERT_EQ(Param_Block_Pack(frame, 256), 3 * Param_ID_List.Count);
        const Config_Class sent = Config_Object;
        for (int i = 0; i < Param_ID_List.Count; ++i) {
            const int id = frame[2 + 3 * i];
            quint8 b1 = frame[3 + 3 * i], b2 = frame[4 + 3 * i];
            if (Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag)
                std::swap(b1, b2);
            reply[2 + 2 * i] = char(b1);
            reply[3 + 2 * i] = char(b2);
        }
        Config_Object = Config_Class{};
        ASSERT_TRUE(Param_Block_Decode(reinterpret_cast<const quint8 *>(reply.constData()), int(reply.size())));

        // Fields the lists of this firmware do not carry.
        QStringList absent;
        if (FW_Level_87())
            absent << "Supp_DiffPress" << "Supp_TempGas" << "Infl_DiffPress_S" << "Infl_DiffPress_B" << "Infl_TempGas_S"
                   << "Infl_TempGas_B" << "Supp_Power" << "Infl_Power" << "Infl_Turbo";
        else
            absent << "GLS_CNP_Liters" << "GLS_CNP_Timer" << "GLS_CNP_RPM" << "Gas_Injectors_Lock"
                   << "GLS_Consumption_On" << "GLS_CNP_Show_Mode";
        if (FW_Ident.FW_Small_Family_Flag)
            absent << "Inject_Accelerator" << "PG_Yellow_Wire" << "PG_YW_Delay" << "PG_YW_Impulse";
        else
            absent << "Enrichment_Petrol_RPM" << "Enrichment_Petrol_mls";
        if (FW_Ident.FW_Small_Family_Flag || FW_Level_87())
            for (int i = 136; i <= 145; ++i)
                absent << QStringLiteral("Param_Raw_%1").arg(i);
        if (FW_Ident.FW_Small_Family_Flag || FW_Level_87())
            absent << "Param_Raw_160" << "Param_Raw_162";
        if (FW_Level_63())
            absent << "Inject_Corr_Factor";
        if (FW_Level_87() && FW_Ident.FW_Small_Family_Flag)
            absent << "Inject_Ratio_56" << "Inject_Ratio_78";
        if (FW_Level_87() && FW_Ident.FW_Byte_Order_Flag)
            absent << "Enrichment_Petrol_RPM" << "Enrichment_Petrol_mls" << "Inject_Ratio_12" << "Inject_Ratio_34"
                   << "Inject_Ratio_56" << "Inject_Ratio_78";
        for (const Config_Field &f : CFG_Field_Table()) {
            if (Not_On_The_Wire(f.name) || absent.contains(QLatin1String(f.name)))
                continue;
            EXPECT_EQ(Field_Text(Config_Object, f), Field_Text(sent, f)) << "version " << version << " " << f.name;
        }
        EXPECT_EQ(Controller_Car_ID, 0x4321);
    }
}

TEST_F(WireFormat, WordsArriveInTheFamilyByteOrder)
{
    Identify_Version(585);
    Param_Decode_Bytes(72, 0x34, 0x12);
    EXPECT_EQ(Config_Object.Inject_Start, 0x1234);
    Identify_Version(385);
    Param_Decode_Bytes(72, 0x34, 0x12);
    EXPECT_EQ(Config_Object.Inject_Start, 0x3412);
    Config_Object.Inject_Start = 0x1234;
    for (int version : {385, 585}) {
        Identify_Version(version);
        EXPECT_EQ(Send(72), std::make_pair(0x12, 0x34));
    }
    // Byte pairs keep their order in both families.
    Identify_Version(585);
    Param_Decode_Bytes(135, 7, 9);
    EXPECT_EQ(Config_Object.PG_YW_Delay, 7);
    EXPECT_EQ(Config_Object.PG_YW_Impulse, 9);
}

TEST_F(WireFormat, UnknownIdsDoNothing)
{
    quint8 b1 = 1, b2 = 2;
    for (int id : {0, 64, 76, 80, 93, 96, 127, 183, 255}) {
        EXPECT_EQ(Param_Wire_Kind(id), Param_Kind::None);
        EXPECT_FALSE(Param_Encode_Bytes(id, b1, b2));
        EXPECT_FALSE(Param_Decode_Bytes(id, 5, 5));
    }
    EXPECT_EQ(b1, 1);
    EXPECT_EQ(b2, 2);
}

TEST_F(WireFormat, DecodeChecksTheReplyLength)
{
    Identify_Version(385);
    const quint8 reply[] = {0x1A, 36, 0x0B, 0xB8};
    Config_Object.Inject_Start = 5;
    EXPECT_FALSE(Param_Decode(72, reply, 4, 3));
    EXPECT_FALSE(Param_Decode(72, reply, 4, -1));
    EXPECT_FALSE(Param_Decode(72, nullptr, 4, 2));
    EXPECT_EQ(Config_Object.Inject_Start, 5);
    EXPECT_TRUE(Param_Decode(72, reply, 4, 2));
    EXPECT_EQ(Config_Object.Inject_Start, 3000);
}

TEST_F(WireFormat, SwitchingTimeZeroTravelsAs128)
{
    Config_Object.PG_Time = 0;
    EXPECT_EQ(Send(82).first, 128);
    Config_Object.PG_Time = 5;
    Param_Decode_Bytes(82, 128, 0);
    EXPECT_EQ(Config_Object.PG_Time, 0);
    Config_Object.PG_Delay = 0;
    EXPECT_EQ(Send(92).first, 128);
}

TEST_F(WireFormat, LevelThresholdWithFlagsInTheHighByte)
{
    Identify_Version(385);
    Config_Object.Level1 = 1000;
    Config_Object.Level_Low = true;
    EXPECT_EQ(Send(84), std::make_pair(0x43, 0xE8));
    Param_Decode_Bytes(84, 0xFB, 0xE8);
    EXPECT_EQ(Config_Object.Level1, 1000);
    EXPECT_TRUE(Config_Object.LANOS_ON_Inject);
    EXPECT_TRUE(Config_Object.Level_Invert);
    EXPECT_TRUE(Config_Object.Level_90);
    EXPECT_TRUE(Config_Object.GP_Buzzer);
}

// A list that reads the yellow wire's own byte (134) before 159 keeps it: the petrol-valve bit
// names the function only for a controller whose 134 did not come in.
TEST_F(WireFormat, PetrolValveBitLeavesAYellowWireReadBeforeIt)
{
    for (const int read_134 : {0x7F, 0x00, 0x04, 0xB2}) {
        Config_Object.Wire_Read = CFG_Wire_Bytes{};
        Param_Decode_Bytes(134, quint8(read_134), 0xFF);
        Param_Decode_Bytes(159, 0x20, 0);
        EXPECT_EQ(Config_Object.PG_Yellow_Wire, read_134);
        EXPECT_EQ(Send(134), std::make_pair(read_134, 0xFF)) << "goes back as read";
    }
}

TEST_F(WireFormat, PetrolValveBitSetsYellowWire)
{
    Config_Object.PG_Yellow_Wire = 1;
    Param_Decode_Bytes(159, 0x20, 0);
    EXPECT_TRUE(Config_Object.PG_Petrol_Valve);
    EXPECT_EQ(Config_Object.PG_Yellow_Wire, 2);
    Param_Decode_Bytes(159, 0, 0x20);   // bit 5 of byte 2 is read into no field
    EXPECT_EQ(Send(159).second, 0x20);  // and goes back as read while nothing changed
    Config_Object.GP_Link = true;
    EXPECT_EQ(Send(159), std::make_pair(0x01, 0));
    Ident_Fields f;
    f.name = "BVfluxKB";
    Identify(f);
    Param_Decode_Bytes(159, 0, 0);
    EXPECT_TRUE(Config_Object.Level_DIN1);
}

TEST_F(WireFormat, ObdBitsOfOldFirmwareAreCleared)
{
    Identify_Version(569);
    Config_Object.OBD_ON = true;
    Param_Decode_Bytes(174, 5, 0xFF);
    EXPECT_FALSE(Config_Object.OBD_ON);
    EXPECT_FALSE(Config_Object.OBD_Corr_Mode_ON);
    EXPECT_FALSE(Config_Object.GPG_PET_RPM_On);
    EXPECT_EQ(Config_Object.Infl_Turbo, 0);
    Identify_Version(570);
    Param_Decode_Bytes(174, 5, 0xFF);
    EXPECT_TRUE(Config_Object.OBD_ON);
    EXPECT_TRUE(Config_Object.GPG_PET_RPM_On);
}

TEST_F(WireFormat, TurboFactorSignedPercent)
{
    Identify_Version(585);
    Config_Object.Infl_Turbo = -22;
    EXPECT_EQ(Send(174).first, 0x80 + 29);
    Config_Object.Infl_Turbo = 0;
    Param_Decode_Bytes(174, 0x80 + 29, 0);
    EXPECT_EQ(Config_Object.Infl_Turbo, -22);
    Config_Object.Infl_Turbo = 0;
    EXPECT_EQ(Send(174).first, 5);
    Config_Object.Infl_Turbo = 30;
    EXPECT_EQ(Send(174).first, 39);   // 39 * 100 div 128 = 30
    // At level 87 the first byte is the injector lock.
    Identify_Version(587);
    Config_Object.Gas_Injectors_Lock = 0x21;
    EXPECT_EQ(Send(174).first, 0x21);
}

TEST_F(WireFormat, DicFlagsTravelInTheObdBits)
{
    Identify_Version(585, "2017.01.01");
    ASSERT_TRUE(FW_Ident.FW_DIC_Power_Flag);
    Config_Class &c = Config_Object;
    c.Auto_Corr_MAP = true;
    c.DIC_Adaptation_ON = true;
    c.DIC_Power_ON = false;
    c.DIC_Idle_Run_ON = true;
    const int d2 = Send(174).second;
    EXPECT_EQ(d2 & 0x62, 0x22);   // OBD_Corr_ON and OBD_Corr_IR_ON carry the DIC flags
    EXPECT_FALSE(c.OBD_Corr_ON);   // the object keeps the DIC meaning
    EXPECT_TRUE(c.DIC_Adaptation_ON);
    c.DIC_Adaptation_ON = false;
    Param_Decode_Bytes(174, 5, quint8(d2));
    EXPECT_TRUE(c.DIC_Adaptation_ON);
    EXPECT_FALSE(c.DIC_Power_ON);
    EXPECT_TRUE(c.DIC_Idle_Run_ON);
}

TEST_F(WireFormat, PressureFactorPercentEncoding)
{
    Identify_Version(563);   // big family below level 64: the percent form
    ASSERT_FALSE(FW_Ident.FW_Factor_Direct_Flag);
    Config_Object.Pressure_1_Bar = 1316;
    Config_Object.Supp_DiffPress = DATA_MAP_From_Raw(205);
    ASSERT_EQ(DATA_MAP_To_Raw(1, Config_Object.Supp_DiffPress), 205);
    Config_Object.Infl_DiffPress_S = 10;
    EXPECT_EQ(Send(147), std::make_pair(13, 16));
    Config_Object.Infl_DiffPress_S = 0;
    EXPECT_EQ(Send(147), std::make_pair(5, 0));
    // Direct form: bytes of |factor| x 1.28, byte 2 zero.
    Identify_Version(564);
    Config_Object.Infl_DiffPress_S = -10;
    EXPECT_EQ(Send(147), std::make_pair(0x80 + 13, 0));
    Param_Decode_Bytes(147, 0x80 + 13, 0);
    EXPECT_EQ(Config_Object.Infl_DiffPress_S, -10);
    // From level 72 byte 2 carries the ratio of cylinders 1 and 2.
    Identify_Version(572);
    Config_Object.Inject_Ratio_12 = 77;
    EXPECT_EQ(Send(147).second, 77);
}

TEST_F(WireFormat, BlowOffPeriodPerCylinder)
{
    Config_Object.Blow_Off_Gas_Period = 120;
    Config_Object.Inject_Num = 6;
    EXPECT_EQ(Send(172).second, 20);
    Param_Decode_Bytes(172, 50, 20);
    EXPECT_EQ(Config_Object.Blow_Off_Gas_Period, 120);
    EXPECT_EQ(Config_Object.Blow_Off_Gas_Pulse, 100);
    Config_Object.Blow_Off_Full_Group_ON = true;
    EXPECT_EQ(Send(172).second, 120);
}

TEST_F(WireFormat, BlowOffPeriodAbove255IsDividedBeforeTheByteIsTaken)
{
    // 8 cylinders x 100 = 800: the per-cylinder value 100 fits a byte, the period does not.
    Config_Object.Inject_Num = 8;
    Config_Object.Blow_Off_Gas_Period = 800;
    EXPECT_EQ(Send(172).second, 100);
    Param_Decode_Bytes(172, 0, 100);
    EXPECT_EQ(Config_Object.Blow_Off_Gas_Period, 800);
    // No cylinder count: no division by zero, the period goes out whole.
    Config_Object.Inject_Num = 0;
    Config_Object.Blow_Off_Gas_Period = 90;
    EXPECT_EQ(Send(172).second, 90);
}

TEST_F(WireFormat, RpmSignalKinds)
{
    Identify_Version(572);
    Config_Class &c = Config_Object;
    c.Pressure_1_Bar = 1316;
    c.RPM_Sensitiv = 1320;
    c.RPM_Engine_OFF_VAC = true;
    c.RPM_Engine_OFF_VOLT = true;
    auto [b1, b2] = Send(128);
    EXPECT_EQ(b1, 0x20 | (660 >> 8));   // the VOLT form wins
    EXPECT_EQ(b2, 660 & 255);
    c.RPM_Engine_OFF_VOLT = false;
    c.RPM_Sensitiv = 50;
    std::tie(b1, b2) = Send(128);
    EXPECT_EQ(b1 & 0x40, 0x40);
    Param_Decode_Bytes(128, quint8(b2), quint8(b1));   // the big family answers low byte first
    EXPECT_TRUE(c.RPM_Engine_OFF_VAC);
    EXPECT_EQ(c.RPM_Sensitiv, 50);
    ON_CALL(Fake_Calibration().Calibration_Run_State, RPM_Start_Down).WillByDefault([] { return true; });
    EXPECT_EQ(Send(128).first & 0x80, 0x80);
    // Below level 72 only the plain threshold goes out.
    Identify_Version(571);
    ::testing::Mock::VerifyAndClear(&Fake_Calibration().Calibration_Run_State);
    c.RPM_Sensitiv = 249;   // a value the 10-bit reading can express
    std::tie(b1, b2) = Send(128);
    EXPECT_EQ(b1 & 0xE0, 0);
}

// The threshold a word of 128 reads as, at every source kind's flags, by one-bar readings down to
// 00 01 (which makes a pressure word read as up to 589672): it goes back as the word read, and it is a
// value a car file carries to a controller of the same firmware. Below level 72, where 128 goes out in
// the sensitivity's form, a pressure beyond that form's last reading (2500) is held as it; from level
// 72 the pressure word goes out as the pressure.
TEST_F(WireFormat, AnRpmThresholdReadGoesBackAsReadAndACarFileCarriesIt)
{
    std::vector<quint16> words = {0x4B20};   // 8.71 of a controller with 90 read 00 01: 461147 kPa
    for (const quint16 flags : {0x0000, 0x0800, 0x2000, 0x4000, 0x6000, 0x4800})
        for (const quint16 raw : {0x0000, 0x0001, 0x0064, 0x01CD, 0x0320, 0x03FF})
            words.push_back(quint16(flags | raw));
    const std::uint16_t codes[26] = {};
    for (const int version : {571, 671, 871, 572, 872}) {
        for (const quint16 one_bar : {0x0001, 0x0002, 0x00EB, 0x00EC, 0x0524}) {
            for (const quint16 word : words) {
                SCOPED_TRACE(testing::Message() << "version " << version << ", 90 read " << std::hex << one_bar
                                                << ", 128 read " << word);
                Model_Reset();
                Identify_Version(version, "2020.01.01");
                Echo(90, quint8(one_bar >> 8), quint8(one_bar & 0xFF));
                Echo(128, quint8(word >> 8), quint8(word & 0xFF));
                const qint32 held = Config_Object.RPM_Sensitiv;
                if (!FW_Level_72()) {
                    EXPECT_LE(held, DATA_Sens_From_Bytes(0x03, 0xFF)) << "beyond what 128 carries below level 72";
                }
                EXPECT_EQ(Send(128), std::make_pair(word >> 8, word & 0xFF)) << "threshold " << held;
                const Wire_File_Check file(Config_Object, codes);
                EXPECT_TRUE(file.Carried(QStringLiteral("RPM_Sensitiv"), held)) << "a car file's threshold " << held;
            }
        }
    }
}

TEST_F(WireFormat, SideEffectsOfTheEncoders)
{
    int new_ids = 0;
    ON_CALL(Config_Fakes().Config_Hooks, CFG_Car_ID_New).WillByDefault([&] {
        ++new_ids;
        Config_Object.Car_ID = 0x0102;
    });
    EXPECT_EQ(Send(95), std::make_pair(1, 2));
    EXPECT_EQ(new_ids, 1);
    Config_Object.Period_Save_Map = 5;
    EXPECT_EQ(Send(79).first, 242);
    EXPECT_EQ(Config_Object.Period_Save_Map, 242);
    // The controller's car identity does not overwrite the car's.
    Identify_Version(385);
    Param_Decode_Bytes(95, 0x11, 0x22);
    EXPECT_EQ(Controller_Car_ID, 0x1122);
    EXPECT_EQ(Config_Object.Car_ID, 0x0102);
}

TEST_F(WireFormat, ListTextsOutsideTheirListsReadAsError)
{
    Param_Decode_Bytes(69, 1, 11);
    EXPECT_EQ(Config_Object.RPM_Source, QStringLiteral("Error"));
    Param_Decode_Bytes(79, 242, 0);
    EXPECT_EQ(Config_Object.Liambda_Type, QStringLiteral("Error"));
    Param_Decode_Bytes(83, 99, 0);
    EXPECT_EQ(Config_Object.Level_Type, QStringLiteral("Error"));
    Config_Object.Inject_Type = QStringLiteral("unknown");
    EXPECT_EQ(Send(70).first, 0);
}

TEST_F(WireFormat, MapOffsetAndSensorWord)
{
    Param_Decode_Bytes(90, 0x05, 0x24);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, 1316);
    EXPECT_EQ(Config_Object.PS_Press_Type, 1);
    EXPECT_EQ(Config_Object.PS_PressOffset, 41);
    Param_Decode_Bytes(179, 0x30, 0x2A);
    EXPECT_EQ(Config_Object.PS_Press_Type, 3);
    EXPECT_EQ(Config_Object.PS_PressOffset, 42);
    EXPECT_EQ(Send(179), std::make_pair(0x30, 0x2A));
}

// A value read from the controller goes back as the bytes it came in while it still reads as them:
// bytes at the ends of a wire form (a flat end of a temperature table, a pressure at full scale,
// the longest RPM periods, a word the decoding divides) decode to a value whose own encoding is
// other bytes. A value changed is encoded; set back to what the bytes read, it goes as them again.
TEST_F(WireFormat, ValuesGoBackAsTheBytesTheyCameIn)
{
    // The tables give five readings to each whole degree: reading 3 is 149.4 degrees, taken as 149,
    // whose own reading is 5.
    struct Held {
        int id;
        quint16 word;
    };
    const Held held[] = {{65, 0x0000}, {65, 0x0003}, {91, 0x03FF}, {66, 0x03FF}, {67, 0xFFFE},
                         {131, 0xFFFE}, {71, 0xFFFF}, {130, 0xFFFF}, {155, 0xFFFF}, {176, 0xFFFF},
                         {158, 0x0003}, {173, 0x0003}, {156, 0x03FF}, {132, 0xFFFE}, {182, 0x0001}};
    for (int version : {387, 687}) {
        for (const Held &h : held) {
            SCOPED_TRACE(testing::Message() << "version " << version << " parameter " << h.id << " word "
                                            << std::hex << h.word);
            Model_Reset();
            Identify_Version(version, "2020.01.01");
            Sample_Config();
            Echo(h.id, quint8(h.word >> 8), quint8(h.word & 0xFF));
            EXPECT_EQ(Send(h.id), std::make_pair(h.word >> 8, h.word & 0xFF));
            // Through a copy of the configuration, as kept across a firmware load.
            const Config_Class kept = Config_Object;
            Config_Object = Config_Class{};
            Config_Object = kept;
            EXPECT_EQ(Send(h.id), std::make_pair(h.word >> 8, h.word & 0xFF));
        }
        // A changed value is encoded; set back, it goes as read.
        Model_Reset();
        Identify_Version(version, "2020.01.01");
        Sample_Config();
        Echo(65, 0x00, 0x03);
        ASSERT_EQ(Config_Object.PG_Temper, 149);
        Config_Object.PG_Temper = 120;
        const auto changed = Send(65);
        EXPECT_NE(changed, std::make_pair(0x00, 0x03));
        Echo(65, quint8(changed.first), quint8(changed.second));
        EXPECT_EQ(Config_Object.PG_Temper, 120);
        Echo(65, 0x00, 0x03);
        Config_Object.PG_Temper = 120;
        Config_Object.PG_Temper = 149;
        EXPECT_EQ(Send(65), std::make_pair(0x00, 0x03));
        // Another controller identified: nothing read before is its own.
        Identify_Version(version, "2020.01.01");
        EXPECT_EQ(Send(65), std::make_pair(0x00, 0x05));
    }
}

// No RPM goes out as bytes that read as another: below 458 rpm the period does not fit its word,
// and the longest period that reads as an RPM goes instead of the period's low bits.
TEST_F(WireFormat, AnRpmBelowTheLongestPeriodGoesAsThatPeriod)
{
    Identify_Version(687, "2020.01.01");
    struct Case {
        qint32 rpm;
        quint16 period;
        qint32 reads;
    };
    for (const Case &c : {Case{457, 0xFFFE, 457}, Case{300, 0xFFFE, 457}, Case{100, 0xFFFE, 457},
                          Case{458, 65502, 458}, Case{8000, 3750, 8000}, Case{0, 0, 0}}) {
        Config_Object.PG_RPM = c.rpm;
        EXPECT_EQ(Send(67), std::make_pair(c.period >> 8, c.period & 0xFF)) << c.rpm;
        Echo(67, quint8(c.period >> 8), quint8(c.period & 0xFF));
        EXPECT_EQ(Config_Object.PG_RPM, c.reads) << c.rpm;
        Config_Object.Wire_Read = CFG_Wire_Bytes{};
    }
}

// Every RPM of the pages' ranges goes as a period that reads as it; one no period reads as (7000:
// 4285 reads 7001) goes as the next longer period, which reads just below it, never above.
TEST_F(WireFormat, AnRpmWithoutAPeriodOfItsOwnGoesAsTheNextLongerOne)
{
    Identify_Version(386, "2020.01.01");
    int without = 0;
    for (qint32 rpm = 500; rpm <= 8000; ++rpm) {
        Config_Object.PG_RPM = rpm;
        const auto [hi, lo] = Send(67);
        const qint32 period = hi << 8 | lo;
        const qint32 reads = DATA_RPM_From_Period(quint8(hi), quint8(lo));
        if (reads == rpm)
            continue;
        ++without;
        EXPECT_LT(reads, rpm) << rpm;
        EXPECT_GT(DATA_RPM_From_Period(quint8((period - 1) >> 8), quint8(period - 1)), rpm) << rpm << ": a longer period than needed";
    }
    EXPECT_GT(without, 0);
    Config_Object.PG_RPM = 7000;
    EXPECT_EQ(Send(67), std::make_pair(0x10, 0xBE));
}

// Parameter 65 gives the preheating temperature a stand-in only until the controller's own (173, in
// every list after 65) came: from then on 65 sent or echoed alone leaves it as it is.
TEST_F(WireFormat, SixtyFiveLeavesThePreheatingTemperatureTo173)
{
    for (const int level : {362, 386, 387, 584, 684, 686, 687}) {
        Identify_Version(level, "2020.01.01");
        Config_Object.Wire_Read = CFG_Wire_Bytes{};
        Config_Object.PG_Preheating_Temp = 77;
        Echo(65, 0x01, 0x90);
        EXPECT_EQ(Config_Object.PG_Preheating_Temp, 5) << level << ": the stand-in before 173";
        Echo(173, 0x01, 0x80);
        const qint32 own = Config_Object.PG_Preheating_Temp;
        EXPECT_NE(own, 5) << level;
        Echo(65, 0x02, 0x00);
        EXPECT_EQ(Config_Object.PG_Preheating_Temp, own) << level << ": 65 after 173";
    }
}

namespace {

// The two bytes as the controller holds them, read by the program (a word as the family answers it).
void Read_From_Controller(int id, quint8 b1, quint8 b2)
{
    Echo(id, b1, b2);
}

} // namespace

// Factors a controller holds beyond what the user may set go back as they were read: no limit of the
// factor's control is part of its encoding.
TEST_F(WireFormat, FactorsBeyondTheirControlsGoBackAsRead)
{
    struct Case {
        int version, id;
        quint8 b1, b2;
    };
    const Case cases[] = {{362, 147, 0xFF, 0xFE}, {362, 148, 0xFF, 0xFE}, {386, 150, 0xFF, 0xFE}, {386, 151, 0xFF, 0xFE},
                          {687, 150, 0x7F, 0x00}, {362, 153, 0xC0, 0x00}, {387, 153, 0xA5, 0x5A}, {687, 153, 0xC0, 0x00}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.version << " parameter " << k.id);
        Identify_Version(k.version);
        Config_Object.Pressure_1_Bar = 1316;
        Config_Object.Supp_DiffPress = 100;
        Config_Object.Supp_TempGas = 15;
        Config_Object.Supp_Power = 1200;
        Read_From_Controller(k.id, k.b1, k.b2);
        EXPECT_EQ(Send(k.id), std::make_pair(int(k.b1), int(k.b2)));
    }
}

// Parameter 153 reads its byte as D1 / 1.28 rounded (0 .. 199 %): every value it reads goes out, with
// no bytes kept (a car file's value on another controller), as a byte that reads as it again, for
// every support, 0 too (nothing to scale the companion byte by; the factor still goes).
TEST_F(WireFormat, PowerFactorCarriesEveryValueItsDecoderReads)
{
    for (const int version : {362, 386, 687}) {
        Identify_Version(version);
        for (const qint32 support : {0, 100, 1200, 2000}) {
            for (int d1 = 0; d1 <= 255; ++d1) {
                Config_Object.Supp_Power = support;
                Param_Decode_Bytes(153, quint8(d1), 0);
                const qint32 read = Config_Object.Infl_Power;
                Config_Object.Wire_Read = CFG_Wire_Bytes{};
                const auto [b1, b2] = Send(153);
                Param_Decode_Bytes(153, quint8(b1), quint8(b2));
                ASSERT_EQ(Config_Object.Infl_Power, read)
                    << version << " support " << support << " byte " << d1 << " went out as " << b1;
            }
        }
    }
}

// Below level 72 the power factor goes with a companion byte, the factor's byte scaled by the support:
// where that is more than a byte holds (50 % on a support of 100, half of it 50, is 64 x 256 / 50 =
// 327), the companion goes as FF, the most it holds. Before, it was cut to its low bits (71, some
// 14 %), while 50 % was shown and filed.
TEST_F(WireFormat, APowerFactorsCompanionByteEndsAtFF)
{
    Identify_Version(362);
    Config_Object.Wire_Read = CFG_Wire_Bytes{};
    Config_Object.Supp_Power = 100;
    Config_Object.Infl_Power = 50;
    EXPECT_EQ(Send(153), std::make_pair(64, 0xFF));
    Config_Object.Infl_Power = 35;
    EXPECT_EQ(Send(153), std::make_pair(45, 45 * 256 / 50));
}

// A flag that shares a word with a value goes out with the value's bits as they were read, though the
// value's own encoding would give other bits that read alike (170: blow-off pressure raw 100).
TEST_F(WireFormat, AFlagChangedKeepsTheValueBesideItAsRead)
{
    Identify_Version(687);
    Config_Class &c = Config_Object;
    c.Pressure_1_Bar = 1316;
    for (const quint16 raw : {quint16(100), quint16(0), quint16(1), quint16(511), quint16(1023)}) {
        for (const int flag : {5, 6, 7}) {
            const quint16 word = quint16(raw | 0x2000);
            Read_From_Controller(170, quint8(word >> 8), quint8(word & 0xFF));
            bool *field = flag == 5 ? &c.Blow_Off_Valve_ON : flag == 6 ? &c.Blow_Off_Full_Group_ON : &c.Blow_Off_Mode_ON;
            *field = !*field;
            const quint16 expected = quint16(word ^ (1 << (flag + 8)));
            EXPECT_EQ(Send(170), std::make_pair(int(expected >> 8), int(expected & 0xFF)))
                << "raw " << raw << " flag bit " << flag;
        }
    }
    // A pair: the injector lock changed beside a power factor read as a byte the encoder would not give.
    Identify_Version(386);
    c.Supp_Power = 1200;
    Read_From_Controller(153, 0xC2, 0x00);   // 151.6 % reads 152, which the encoder gives as C3
    c.Gas_Injectors_Lock = 0x11;
    EXPECT_EQ(Send(153), std::make_pair(0xC2, 0x11));
}

// A controller's cylinder count beyond its family's range is held, shown and goes back as read; the
// count the user sets goes out.
TEST_F(WireFormat, CylinderCountIsHeldAsTheControllerGaveIt)
{
    Identify_Version(387);
    Config_Object.Inject_Type = Injector_Type_Names.value(1);
    Config_Object.Blow_Off_Full_Group_ON = false;
    Read_From_Controller(70, 1, 6);
    EXPECT_EQ(Config_Object.Inject_Num, 6);
    Read_From_Controller(172, 0x0A, 0x28);
    EXPECT_EQ(Config_Object.Blow_Off_Gas_Period, 240);
    EXPECT_EQ(Send(70), std::make_pair(1, 6));
    Config_Object.Inject_Num = 3;
    EXPECT_EQ(Send(70).second, 3);
    Config_Object.Inject_Num = 4;
    EXPECT_EQ(Send(70).second, 4);
    Identify_Version(687);
    Read_From_Controller(70, 1, 10);
    EXPECT_EQ(Config_Object.Inject_Num, 10);
    EXPECT_EQ(Send(70).second, 10);
}

// The program's own temperature tables read in tenths of a degree and a temperature is kept in whole
// degrees: every reading of every sensor type, decoded, goes out as a reading that decodes to the
// same degrees, and goes out again the same (a second controller given a car file's temperature
// holds what the first one held).
TEST(WireFormatTemperatures, EveryReadingGoesOutAsItsOwnDegrees)
{
    Model_Reset();
    const Shipped_Temp_Tables tables;
    Identify_Version(386, "2020.01.01");
    const std::pair<int, qint32 Config_Class::*> temperatures[] = {
        {65, &Config_Class::PG_Temper},          {91, &Config_Class::SaveMap_TempVap},
        {149, &Config_Class::Supp_TempGas},      {156, &Config_Class::GP_TempVap},
        {158, &Config_Class::Inject_AutoTempGas}, {173, &Config_Class::PG_Preheating_Temp}};
    for (int type = 0; type <= 2; ++type) {
        Config_Class c;
        c.TS_Type = quint8(type | type << 2 | type << 4);
        int failures = 0;
        for (const auto &[id, field] : temperatures)
            for (int raw = 0; raw <= 1023 && failures < 5; ++raw) {
                Param_Decode_Bytes_Into(c, id, quint8(raw >> 8), quint8(raw));
                const qint32 degrees = c.*field;
                quint8 b1 = 0, b2 = 0;
                ASSERT_TRUE(Param_Encode_Bytes_Of(c, id, b1, b2));
                Config_Class again = c;
                Param_Decode_Bytes_Into(again, id, b1, b2);
                quint8 c1 = 0, c2 = 0;
                Param_Encode_Bytes_Of(again, id, c1, c2);
                if (again.*field != degrees || c1 != b1 || c2 != b2) {
                    ++failures;
                    ADD_FAILURE() << "type " << type << " parameter " << id << ": raw " << raw << " reads "
                                  << degrees << ", goes out as " << (b1 << 8 | b2) << ", which reads "
                                  << again.*field << " and goes out as " << (c1 << 8 | c2);
                }
            }
    }
    Model_Reset();
}
