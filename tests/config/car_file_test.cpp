// Car files: the key table in writer order, files of the Windows builds loaded and saved byte for
// byte, unknown keys kept in place, new keys appended, the conditional rows, the read rules, the
// error summary and bad input.
#include "config/cfg_page_init.h"
#include "config/car_file.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "link/calibration_data.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/frame_buffers.h"
#include "link/frames.h"
#include "link/frame_fields.h"
#include "link/param_lists.h"
#include "link/wire_format.h"
#include "link/ident.h"
#include "support/car_file_line.h"
#include "support/car_file_write_key.h"
#include "support/fake_subsystems.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace {

// The keys of a new file in writer order, as the Windows builds write them, with every
// conditional row off (FAC_Diagram_ON, CFG_PI_Extra_ON and OBD_ERR_Error 0; Auto_Corr_MAP false).
const char *const Windows_Key_Order =
    "APP_Name APP_Version APP_Date GEN_RPM GEN_PressVap GEN_PressColl GEN_PressDiff GEN_TempVap GEN_TempGas "
    "GEN_TempInside GEN_Power GEN_Gas GEN_Pet GEN_OBD_Short_Trim GEN_OBD_Long_Trim GEN_OBD_Fac_IR_K "
    "GEN_OBD_Fac_PW_K GEN_OBD_Fac_IR_K_Avr GEN_OBD_Fac_PW_K_Avr GEN_OBD_Protocol Program_Name Program_Version "
    "Program_Date Work_Gas Work_Petrol PG_Temper PG_Pressure PG_RPM PG_Time PG_Delay PG_Preheating "
    "PG_Preheating_Temp PG_Preheating_ms PG_TempVapBreak_ON GP_Buzzer GP_Pressure GP_Time GP_RPM_Temp "
    "GP_RPM_Petrol GP_RPM_Gas RPM_Source Check_Sensors Sensor_OFF Save_Map Period_Save_Map SaveMap_TempVap "
    "Polarity_Pulse MonoInject NoSequentInject Inject_Type Inject_Num Inject_Range Inject_Start Inject_Duty "
    "Inject_Period Inject_Accelerator Pressure_1_Bar Liambda_Type Liambda_Sensor Level_Type Level_Invert "
    "Level_Sensitiv Level_90 Level_Low Level1 Level2 Level3 Level4 Level5 Level_DIN1 Software_ETALON "
    "SoftWare_Mode SoftWare_Curr_3 SoftWare_Curr_2 SoftWare_Curr_1 SoftWare_Curr_0 Car_ID Car_Model Car_Engine "
    "Car_Jet Date_Mounting Car_Mils Date_Installer User_Name User_Phone User_Address User_eMail Car_Comments "
    "Date_Save RPM_Sensitiv RPM_Filter RPM_AutoFilter SaveMap_RPM_From SaveMap_RPM_To Supp_DiffPress "
    "Infl_DiffPress_B Infl_DiffPress_S Supp_TempGas Infl_TempGas_B Infl_TempGas_S Supp_Power Infl_Power LPG_on "
    "Petrol_Filter Petrol_Filter_ON Petrol_Pass_ON GP_TempVap Inject_Auto Inject_AutoTempGas Auto_Corr_MAP "
    "GP_Link RPM_Virtual Inject_PMC Inject_SC Inject_Corr Inject_Corr_Count Inject_Corr_Factor PG_Petrol_Valve "
    "PG_GAS_Accident MAZDA_ON_Inject MAZDA_Factor_Inject GAS_Accident_Count GP_Pressure_High "
    "GP_RPM_Petrol_Idle_ON GP_RPM_Petrol_Idle GP_Cut_Off_Mode_Time_ON GP_Cut_Off_Mode_Time Petrol_Filter_Factor "
    "PG_GAS_Hot_Engine Service_Time Service_Time_Cnt PG_Yellow_Wire PG_YW_Delay PG_YW_Impulse "
    "Enrichment_Petrol_ON Enrichment_Petrol_RPM Enrichment_Petrol_mls Service_Time_Block Service_Time_Speed "
    "GP_Pressure_High_ON Blow_Off_Valve_ON Blow_Off_Mode_ON Blow_Off_Full_Group_ON Blow_Off_Press_High "
    "Blow_Off_Press_Low Blow_Off_Gas_Pulse Blow_Off_Gas_Period LANOS_ON_Inject RPM_Engine_OFF_VAC "
    "RPM_Engine_OFF_VOLT Infl_Turbo OBD_ON OBD_Corr_ON OBD_Short_Trim_ON OBD_Long_Trim_ON OBD_Range "
    "OBD_Sensitiv OBD_Idle_Run OBD_Vacuum GPG_PET_RPM_On GPG_PET_RPM_RPM_1 GPG_PET_RPM_Cyc_1 GPG_PET_RPM_RPM_2 "
    "GPG_PET_RPM_Cyc_2 GPG_PET_RPM_RPM_3 GPG_PET_RPM_Cyc_3 GPG_PET_RPM_RPM_4 GPG_PET_RPM_Cyc_4 GPG_PET_RPM_RPM_5 "
    "GPG_PET_RPM_Cyc_5 GPG_PET_RPM_RPM_6 GPG_PET_RPM_Cyc_6 GPG_PET_RPM_RPM_7 GPG_PET_RPM_Cyc_7 GPG_PET_RPM_RPM_8 "
    "GPG_PET_RPM_Cyc_8 Inject_Ratio_12 Inject_Ratio_34 Inject_Ratio_56 Inject_Ratio_78 Gas_Injectors_Lock "
    "OBD_Factor_IR_K OBD_Factor_PW_K OBD_Protocol OBD_Corr_IR_ON OBD_Corr_PW_ON OBD_Corr_Mode_ON "
    "OBD_Invert_Short_ON OBD_Invert_Long_ON FAC_Diagram_ON Inject_Min DIC_Adaptation_ON DIC_Power_ON "
    "DIC_Idle_Run_ON Buzzer_Petrol_Mode_ON CFG_Map_Fixed_Petrol_ON CFG_GI_Closed_ON CFG_PI_Valvetronic_ON "
    "CFG_PI_Start_Stop_ON CFG_PI_Extra_ON OBD_ERR_Clear_ON OBD_ERR_Clr_All_ON OBD_ERR_Clr_Sel_ON OBD_ERR_Number "
    "OBD_ERR_Counter_ON OBD_ERR_Counter OBD_ERR_RPM OBD_ERR_Timer OBD_ERR_Error RPM_TMR_Div_64 GLS_Set_Empty_On "
    "GLS_Set_Empty_Low GLS_Set_Empty_High GLS_Set_Full_On GLS_Set_Full_Low GLS_Set_Full_High PS_Press_Type "
    "PS_PressOffset TS_Type GLS_Consumption_On GLS_CNP_Show_RC_On GLS_CNP_Show_DIN_On GLS_CNP_Show_Mode "
    "GLS_CNP_Liters GLS_CNP_Timer GLS_CNP_RPM GLS_CNP_Show_Level";

QStringList Windows_Keys() { return QString::fromLatin1(Windows_Key_Order).split(QLatin1Char(' ')); }

QStringList Keys_Of(const QByteArray &file)
{
    QStringList keys;
    for (const QByteArray &line : file.split('\n'))
        if (!line.isEmpty()) keys << QString::fromLatin1(line.left(29).trimmed());
    return keys;
}

class CarFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_config = Config_Object;
        saved_connected = Link_Connected;
        saved_ident = FW_Ident;
        Link_Connected = false;
        CFG_Page_Init();
        path = dir.filePath(QStringLiteral("QV000123.cfg"));
    }
    void TearDown() override
    {
        PRM_Free();
        Config_Object = saved_config;
        Link_Connected = saved_connected;
        FW_Ident = saved_ident;
    }

    // A file in the Windows form: every key of the table with a value of its kind; `values` gives
    // some by hand, `after` names a key after which `extra` lines stand.
    QByteArray Windows_File(const QList<QPair<QByteArray, QByteArray>> &values, const QByteArray &after = {},
                            const QByteArray &extra = {})
    {
        QByteArray file;
        int n = 0;
        for (const QString &key : Windows_Keys()) {
            const QByteArray k = key.toLatin1();
            QByteArray value;
            bool given = false;
            for (const auto &[vk, vv] : values)
                if (vk == k) value = vv, given = true;
            if (!given) {
                const Config_Field *f = CFG_Field_Find(k.constData());
                if (f && std::holds_alternative<bool Config_Class::*>(f->member)) value = (n % 3 == 0) ? "True" : "False";
                else if (f && std::holds_alternative<QString Config_Class::*>(f->member)) value = "text " + k;
                else value = QByteArray::number(n % 50);
            }
            file += Line(k, value);
            if (k == after) file += extra;
            ++n;
        }
        return file;
    }

    // Values that the read rules take as they stand.
    QList<QPair<QByteArray, QByteArray>> Valid_Values()
    {
        return {{"APP_Name", Program_Name.toLatin1()},
                {"APP_Version", "5.20"},
                {"APP_Date", "2020.05.25"},
                {"Program_Name", "QX-48"},
                {"Program_Version", "1.84"},
                {"RPM_Source", "1:4"},
                {"Inject_Type", Injector_Type_Names[3].toLatin1()},
                {"Inject_Num", "4"},
                {"Liambda_Type", LS_Type_Names[2].toLatin1()},
                {"Level_Type", GLS_Type_Name(2).toLatin1()},
                {"SoftWare_Mode", "0"},
                {"SoftWare_Curr_3", "0"},
                {"SoftWare_Curr_2", "0"},
                {"SoftWare_Curr_1", "0"},
                {"SoftWare_Curr_0", "0"},
                {"Infl_DiffPress_S", "-12"},
                {"User_eMail", ""},
                {"OBD_ERR_Counter", "4000000000"},
                {"Auto_Corr_MAP", "False"},
                {"FAC_Diagram_ON", "False"},
                {"CFG_PI_Extra_ON", "False"},
                {"OBD_ERR_Error", "0"},
                {"PS_Press_Type", "1"},    // four bits of parameter 179
                {"Blow_Off_Gas_Pulse", "44"},   // sent halved: an even number
                {"Blow_Off_Gas_Period", "120"},   // sent per cylinder: a whole number of them
                // Engine speeds that their periods carry (458 .. 8000 rpm).
                {"PG_RPM", "1500"},
                {"GP_RPM_Petrol", "1700"},
                {"GP_RPM_Gas", "1200"},
                {"SaveMap_RPM_From", "800"},
                {"SaveMap_RPM_To", "4000"},
                {"GP_RPM_Petrol_Idle", "900"},
                {"Enrichment_Petrol_RPM", "3500"},
                {"OBD_ERR_RPM", "1100"},
                {"GLS_CNP_RPM", "2500"},
                {"GPG_PET_RPM_RPM_1", "1000"},
                {"GPG_PET_RPM_RPM_2", "1500"},
                {"GPG_PET_RPM_RPM_3", "2000"},
                {"GPG_PET_RPM_RPM_4", "2500"},
                {"GPG_PET_RPM_RPM_5", "3000"},
                {"GPG_PET_RPM_RPM_6", "3500"},
                {"GPG_PET_RPM_RPM_7", "4000"},
                {"GPG_PET_RPM_RPM_8", "4500"}};
    }

    QTemporaryDir dir;
    QString path;
    Config_Class saved_config;
    bool saved_connected = false;
    FW_Ident_Class saved_ident;
};

// ---- The key table ----------------------------------------------------------------------------

TEST_F(CarFile, NewFileHoldsTheTableInWriterOrderInTheWindowsLineForm)
{
    Config_Object.Auto_Corr_MAP = false;
    Config_Object.FAC_Diagram_ON = false;
    Config_Object.CFG_PI_Extra_ON = false;
    Config_Object.OBD_ERR_Error = 0;
    Config_Object.Infl_DiffPress_S = -7;
    Config_Object.OBD_ERR_Counter = 4000000000u;
    Config_Object.LPG_on = true;
    Config_Object.Car_Model = QStringLiteral("VAZ 2107");
    ASSERT_EQ(CFG_File_Write_All(path, {}, {}), Car_File_Result::Done) << qPrintable(Car_File_Error);

    const QByteArray file = Read_Bytes(path);
    EXPECT_EQ(Keys_Of(file), Windows_Keys());
    EXPECT_FALSE(file.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(file.endsWith(" {}\r\n"));
    for (const QByteArray &line : file.split('\n')) {
        if (line.isEmpty()) continue;
        EXPECT_TRUE(line.endsWith(" {}\r")) << line.constData();
        EXPECT_EQ(line.left(29).trimmed().size() < 29 ? line[28] : ' ', ' ') << line.constData();
        if (line.mid(29) != " {}\r") {
            EXPECT_FALSE(line.mid(29).startsWith(' ')) << line.constData();
        }
    }
    EXPECT_TRUE(file.contains(Line("Infl_DiffPress_S", "-7")));
    EXPECT_TRUE(file.contains(Line("OBD_ERR_Counter", "4000000000")));
    EXPECT_TRUE(file.contains(Line("LPG_on", "True")));
    EXPECT_TRUE(file.contains(Line("Auto_Corr_MAP", "False")));
    EXPECT_TRUE(file.contains(Line("Car_Model", "VAZ 2107")));
    EXPECT_TRUE(file.contains(Line("APP_Version", "5.20")));
    EXPECT_TRUE(file.contains(Line("APP_Date", "2020.05.25")));
}

TEST_F(CarFile, EveryStoredFieldHasItsKeyInTheTable)
{
    const QStringList keys = Car_File_Key_Order(false, false, false, 0);
    for (const Config_Field &f : CFG_Field_Table())
        if (f.has_key) {
            EXPECT_TRUE(keys.contains(QLatin1String(f.name))) << f.name;
        }
}

// ---- Windows files round trip -------------------------------------------------------------------

TEST_F(CarFile, WindowsFileLoadsAndSavesByteForByte)
{
    // Bytes of two code pages, including 0x81 and 0x8D that Windows-1252 cannot show; a memo
    // with its line break as 29 then 26; an empty value; a key of another build and an error
    // summary line as an earlier offline save left it: all stay where they stand.
    struct Case {
        const char *name;
        QByteArray model, owner, comments;
    } cases[] = {
        {"Windows-1252", "Peugeot 206 \xE9t\xE9", "M\xFCller", "line 1\x1D\x1Aline 2 \x81\x8D\x98"},
        {"Windows-1251", "\xC2\xC0\xC7 2107", "\xCF\xE5\xF2\xF0\xEE\xE2", "\xD1\xE5\xF0\xE2\xE8\xF1\x1D\x1A\x98\xFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto values = Valid_Values();
        values << qMakePair(QByteArray("Car_Model"), c.model) << qMakePair(QByteArray("User_Name"), c.owner)
               << qMakePair(QByteArray("Car_Comments"), c.comments);
        const QByteArray extra = Line("OLD_BUILD_KEY", "17") + Line("TOTAL", "error 1                Old fault");
        const QByteArray golden = Windows_File(values, "Car_Comments", extra);
        Write_Bytes(path, golden);

        Car_File_Data data;
        ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done) << qPrintable(Car_File_Error);
        EXPECT_EQ(Config_Object.User_Name, QString::fromLatin1(c.owner));
        EXPECT_EQ(Config_Object.Infl_DiffPress_S, -12);
        EXPECT_EQ(Config_Object.OBD_ERR_Counter, 4000000000u);
        EXPECT_EQ(data.GEN_Texts[0], QStringLiteral("3"));   // the fourth line's value

        ASSERT_EQ(CFG_File_Write_All(path, data, {}), Car_File_Result::Done) << qPrintable(Car_File_Error);
        const QByteArray saved = Read_Bytes(path);
        EXPECT_EQ(saved, golden);
        if (saved != golden) {
            const QList<QByteArray> a = saved.split('\n'), b = golden.split('\n');
            for (int i = 0; i < qMin(a.size(), b.size()); ++i)
                if (a[i] != b[i]) {
                    ADD_FAILURE() << "first difference: " << a[i].constData() << " / " << b[i].constData();
                    break;
                }
        }
    }
}

TEST_F(CarFile, ExistingKeysKeepTheirLinesAndNewKeysAreAppendedInTableOrder)
{
    // An older file: a few keys out of table order, in upper case, and a key of its own.
    const QByteArray old = Line("INJECT_NUM", "4") + Line("CAR_MODEL", "Golf") + Line("SOME_OLD_KEY", "x y")
                           + Line("APP_VERSION", "5.17");
    Write_Bytes(path, old);
    Config_Object.Car_Model = QStringLiteral("Golf");
    Config_Object.FAC_Diagram_ON = false; // the start-up shows the curves; this file's table has no curve points
    ASSERT_EQ(CFG_File_Write_All(path, {}, {}), Car_File_Result::Done);
    const QStringList keys = Keys_Of(Read_Bytes(path));
    ASSERT_GE(keys.size(), 4);
    EXPECT_EQ(keys.mid(0, 4), (QStringList{"Inject_Num", "Car_Model", "SOME_OLD_KEY", "APP_Version"}));
    QStringList expected_tail = Windows_Keys();
    for (const char *k : {"Inject_Num", "Car_Model", "APP_Version"}) expected_tail.removeOne(QLatin1String(k));
    EXPECT_EQ(keys.mid(4), expected_tail);
    EXPECT_TRUE(Read_Bytes(path).contains(Line("SOME_OLD_KEY", "x y")));

    // A second save leaves the order as the first one left it.
    const QByteArray first = Read_Bytes(path);
    ASSERT_EQ(CFG_File_Write_All(path, {}, {}), Car_File_Result::Done);
    EXPECT_EQ(Keys_Of(Read_Bytes(path)), Keys_Of(first));
}

// ---- Conditional rows ---------------------------------------------------------------------------

TEST_F(CarFile, ConditionalRowsFollowTheirSwitches)
{
    struct Case {
        bool auto_corr, fac, pi_extra;
        int errors;
        QStringList present, absent;
    } cases[] = {
        {false, false, false, 0, {"OBD_Factor_IR_K", "OBD_Factor_PW_K"}, {"DIC_Factor_IR_K", "FAC_1_X_0", "CFG_PI_Extra_Vacuum", "OBD_ERR_Error_1"}},
        {true, false, false, 0, {"DIC_Factor_IR_K", "DIC_Factor_PW_K"}, {"OBD_Factor_IR_K", "OBD_Factor_PW_K"}},
        {false, true, false, 0, {"FAC_1_X_0", "FAC_1_Y_0", "FAC_5_X_7", "FAC_5_Y_7"}, {"FAC_6_X_0", "FAC_1_X_8"}},
        {false, false, true, 0, {"CFG_PI_Extra_Vacuum"}, {}},
        {false, false, false, 3, {"OBD_ERR_Error_1", "OBD_ERR_Error_3"}, {"OBD_ERR_Error_4"}},
        {false, false, false, 40, {"OBD_ERR_Error_25"}, {"OBD_ERR_Error_26"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.auto_corr << c.fac << c.pi_extra << " " << c.errors);
        QFile::remove(path);
        Config_Object.Auto_Corr_MAP = c.auto_corr;
        Config_Object.FAC_Diagram_ON = c.fac;
        Config_Object.CFG_PI_Extra_ON = c.pi_extra;
        Config_Object.OBD_ERR_Error = c.errors;
        Config_Object.Enrichment_Petrol_RPM = 65;
        Car_File_Data data;
        data.OBD_Factor_IR_K = QStringLiteral("1.05");
        data.OBD_Factor_PW_K = QStringLiteral("0.97");
        data.FAC_Curve_Table[5].Correction[7] = 12345;
        data.OBD_ERR_Codes[1] = 0x0301;
        ASSERT_EQ(CFG_File_Write_All(path, data, {}), Car_File_Result::Done);
        const QByteArray file = Read_Bytes(path);
        const QStringList keys = Keys_Of(file);
        for (const QString &k : c.present) EXPECT_TRUE(keys.contains(k)) << qPrintable(k);
        for (const QString &k : c.absent) EXPECT_FALSE(keys.contains(k)) << qPrintable(k);
        EXPECT_EQ(keys, Car_File_Key_Order(c.auto_corr, c.fac, c.pi_extra, c.errors));
        const QByteArray factor = c.auto_corr ? "DIC_Factor_IR_K" : "OBD_Factor_IR_K";
        EXPECT_TRUE(file.contains(Line(factor, "1.05")));
        if (c.pi_extra) {
            EXPECT_TRUE(file.contains(Line("CFG_PI_Extra_Vacuum", "65")));
        }
        if (c.fac) {
            EXPECT_TRUE(file.contains(Line("FAC_5_Y_7", "12345")));
        }
        if (c.errors) {
            EXPECT_TRUE(file.contains(Line("OBD_ERR_Error_1", "769")));
        }
    }
}

// ---- Read rules ---------------------------------------------------------------------------------

TEST_F(CarFile, ValuesAreReadKeyByKeyAndBadOnesSkipped)
{
    // Booleans and the texts of a list keep their forms: a word that is neither "True" nor "False",
    // or a text none of its list's, leaves the field as it was and the rest of the file is read.
    struct Case {
        QByteArray key, value;
        std::function<bool()> holds;
    } cases[] = {
        {"LPG_on", "true", [] { return Config_Object.LPG_on; }},
        {"LPG_on", "TRUE", [] { return Config_Object.LPG_on; }},
        {"LPG_on", "yes", [] { return !Config_Object.LPG_on; }},
        {"PG_RPM", "1500", [] { return Config_Object.PG_RPM == 1500; }},
        {"PG_RPM", " +1500 ", [] { return Config_Object.PG_RPM == 1500; }},
        {"OBD_ERR_Counter", "4294967295", [] { return Config_Object.OBD_ERR_Counter == 4294967295u; }},
        {"RPM_Source", "1:11", [] { return Config_Object.RPM_Source == QStringLiteral("1:2"); }},
        {"RPM_Source", "1:10", [] { return Config_Object.RPM_Source == QStringLiteral("1:10"); }},
        {"Software_ETALON", "65535", [] { return Config_Object.Software_ETALON == 65535; }},
        {"TS_Type", "255", [] { return Config_Object.TS_Type == 255; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.constData() << " = " << c.value.constData());
        Config_Object.LPG_on = false;
        Config_Object.PG_RPM = 777;
        Config_Object.OBD_ERR_Counter = 5;
        Config_Object.RPM_Source = QStringLiteral("1:2");
        Write_Bytes(path, Line(c.key, c.value) + Line("PG_Temper", "35"));
        Car_File_Data data;
        ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
        EXPECT_TRUE(c.holds());
        EXPECT_EQ(Config_Object.PG_Temper, 35);   // the rest of the file is read
    }
}

// A number that does not parse (another form, a fraction, an exponent, beyond 32 bits, a sign on an
// unsigned count, empty) refuses the file naming its key, and nothing of it is read: the field would
// keep the value held before, another car's, and that would go out with the file reported as
// opened (after an eight-cylinder file, "Inject_Num 4.5" sent eight cylinders). A key the file lacks
// still leaves its field as it was; the counters and the car ID, which the reader sets before it
// reads them, keep their own rules.
TEST_F(CarFile, ANumberThatDoesNotParseRefusesTheFileNamingTheKey)
{
    struct Case {
        QByteArray key, value;
        bool refused;
    } cases[] = {
        {"PG_RPM", "abc", true},          {"PG_RPM", "1500abc", true},     {"PG_RPM", "1e3", true},
        {"PG_RPM", "", true},             {"PG_RPM", "99999999999", true}, {"PG_RPM", "15O0", true},
        {"PG_RPM", "$1F", true},          {"Inject_Num", "4.5", true},     {"OBD_ERR_Counter", "4294967296", true},
        {"OBD_ERR_Counter", "-1", true},  {"OBD_ERR_RPM", "x", true},      {"GPG_PET_RPM_Cyc_3", "2.0", true},
        {"GLS_Set_Full_Low", "full", true}, {"SoftWare_Curr_2", "-", false},   // read only with the software sensor
        {"Car_ID", "abc", false},         {"Work_Gas", "abc", false},      {"Work_Petrol", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.constData() << " = \"" << c.value.constData() << '"');
        Config_Object.PG_RPM = 777;
        Config_Object.PG_Temper = 20;
        Config_Object.Inject_Num = 8;
        Config_Object.User_Name = QStringLiteral("Kept");
        Write_Bytes(path, Line("PG_Temper", "35") + Line(c.key, c.value) + Line("User_Name", "Read"));
        Car_File_Data data;
        const Car_File_Result result = CFG_File_Read_All(path, data, {});
        if (c.refused) {
            EXPECT_EQ(result, Car_File_Result::Damaged);
            EXPECT_TRUE(Car_File_Error.contains(LNG_Text(QStringLiteral("Error_CFG_data_bad")) + QStringLiteral(": ")
                                                + QLatin1String(c.key) + QLatin1Char(' ')))
                << Car_File_Error.toStdString();
            EXPECT_EQ(Config_Object.PG_Temper, 20);
            EXPECT_EQ(Config_Object.Inject_Num, 8);
            EXPECT_EQ(Config_Object.User_Name, QStringLiteral("Kept"));
            EXPECT_FALSE(PRM_Held);
        } else {
            EXPECT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
            EXPECT_EQ(Config_Object.PG_Temper, 35);
        }
    }
    // A file without the key leaves the field as it was.
    Config_Object.PG_RPM = 777;
    Write_Bytes(path, Line("PG_Temper", "35"));
    Car_File_Data data;
    ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
    EXPECT_EQ(Config_Object.PG_RPM, 777);
}

TEST_F(CarFile, TroubleCodeListReadsAtMostTwentyFiveWords)
{
    // As the rule stands a count of 30 would fill 30 words of a list of 25; the count reads as 25
    // and the words past it stay in the file.
    QByteArray file = Line("OBD_ERR_Error", "30");
    for (int n = 1; n <= 30; ++n) file += Line("OBD_ERR_Error_" + QByteArray::number(n), QByteArray::number(1000 + n));
    Write_Bytes(path, file);
    Car_File_Data data;
    ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
    EXPECT_EQ(Config_Object.OBD_ERR_Error, 25);
    EXPECT_EQ(data.OBD_ERR_Codes[25], 1025);
    EXPECT_EQ(data.OBD_ERR_Codes[1], 1001);

    ASSERT_EQ(CFG_File_Write_All(path, data, {}), Car_File_Result::Done);
    const QByteArray saved = Read_Bytes(path);
    // Keys this save does not write stay as the store read them (upper case), as the Windows builds keep them.
    EXPECT_TRUE(saved.contains(Line("OBD_ERR_ERROR_26", "1026")));
    EXPECT_TRUE(saved.contains(Line("OBD_ERR_ERROR_30", "1030")));
    EXPECT_TRUE(saved.contains(Line("OBD_ERR_Error", "25")));
}

TEST_F(CarFile, ClearingSettingsStartFromTheirDefaultsBeforeTheFileIsRead)
{
    // The previous car's settings; the defaults as the diagnostics set them.
    Config_Object.OBD_ERR_Timer = 200;
    Config_Object.OBD_ERR_RPM = 3000;
    int calls = 0;
    ON_CALL(Fake_Diagnostics().Diagnostics_Script_Steps, OBD_Err_Clear_Defaults).WillByDefault([&] {
        ++calls;
        Config_Object.OBD_ERR_Timer = 60;
        Config_Object.OBD_ERR_RPM = 1200;
    });
    Write_Bytes(path, Line("OBD_ERR_RPM", "2000"));   // no OBD_ERR_Timer in this file
    Car_File_Data data;
    ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
    ::testing::Mock::VerifyAndClear(&Fake_Diagnostics().Diagnostics_Script_Steps);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Config_Object.OBD_ERR_Timer, 60) << "a key the file lacks takes its default";
    EXPECT_EQ(Config_Object.OBD_ERR_RPM, 2000) << "a key the file has is read after the defaults";
}

TEST_F(CarFile, ConnectedReadKeepsFirmwareAndOBDTexts)
{
    Write_Bytes(path, Line("Program_Name", "QX-48") + Line("Program_Version", "1.84") + Line("Work_Gas", "99")
                          + Line("OBD_Factor_IR_K", "1.11") + Line("OBD_Protocol", "CAN") + Line("DIC_Factor_IR_K", "2.22")
                          + Line("Auto_Corr_MAP", "True"));
    struct Case {
        bool connected;
        QString name, ir;
    } cases[] = {{true, "Before", "before"}, {false, "QX-48", "2.22"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.connected);
        Config_Object.Program_Name = QStringLiteral("Before");
        Config_Object.Work_Gas = 5;
        Car_File_Data data;
        data.OBD_Factor_IR_K = QStringLiteral("before");
        ASSERT_EQ(CFG_File_Read_All(path, data, {c.connected, false}), Car_File_Result::Done);
        EXPECT_EQ(Config_Object.Program_Name, c.name);
        EXPECT_EQ(Config_Object.Work_Gas, c.connected ? 5 : 99);
        EXPECT_EQ(data.OBD_Factor_IR_K, c.ir);   // Auto_Corr_MAP true: the DIC_ key
        EXPECT_EQ(data.OBD_Protocol, c.connected ? QString() : QStringLiteral("CAN"));
    }
}

TEST_F(CarFile, CarOwnerDataIsClearedAndReadWithTheFile)
{
    Config_Object.User_Phone = QStringLiteral("555");
    Config_Object.Car_ID = 12;
    Write_Bytes(path, Line("User_Name", "Smith") + Line("GLS_Set_Full_High", "900"));
    Car_File_Data data;
    ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
    EXPECT_EQ(Config_Object.User_Name, QStringLiteral("Smith"));
    EXPECT_EQ(Config_Object.User_Phone, QString());
    EXPECT_EQ(Config_Object.Car_ID, 65535);
    EXPECT_EQ(Config_Object.GLS_Set_Full_High, 900);
}

// ---- Texts --------------------------------------------------------------------------------------

TEST_F(CarFile, TextValuesKeepOutBracesAndWriteMemoBreaksAsTwentyNineThenTwentySix)
{
    EXPECT_EQ(Car_File_Text(QStringLiteral("a{b}")), QStringLiteral("ab}"));
    Config_Object.Car_Comments = QStringLiteral("one\ntwo\r\nthree {x}");
    ASSERT_EQ(CFG_File_Write_All(path, {}, {}), Car_File_Result::Done);
    EXPECT_TRUE(Read_Bytes(path).contains(Line("Car_Comments", "one\x1D\x1Atwo\x1D\x1Athree x}")));
    Car_File_Data data;
    ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
    EXPECT_EQ(Config_Object.Car_Comments, QStringLiteral("one\x1D\x1Atwo\x1D\x1Athree x}"));
}

// ---- Error summary ------------------------------------------------------------------------------

TEST_F(CarFile, ConnectedSaveReplacesTheErrorSummaryAndOfflineSaveKeepsIt)
{
    const QByteArray earlier = Line("Total error 1", "Old vaporiser fault") + Line("Total error 2", "Old gas fault");
    struct Case {
        const char *name;
        Car_File_Summary summary;
        int new_entries;
        bool old_kept;
    } cases[] = {
        {"offline", {false, 0x11, 0x00, false}, 0, true},
        {"connected, faults", {true, 0x11, 0x01, false}, 3, false},
        {"connected, sensor flags 128 only", {true, 0x80, 0x00, false}, 0, false},
        {"connected, open injector", {true, 0x00, 0x02, true}, 2, false},
        {"connected, open injector label off", {true, 0x00, 0x02, false}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Write_Bytes(path, earlier);
        ASSERT_EQ(CFG_File_Write_All(path, {}, c.summary), Car_File_Result::Done);
        const QByteArray file = Read_Bytes(path);
        const QList<QByteArray> lines = file.split('\n');
        EXPECT_EQ(file.contains(Line("TOTAL", "error 1" + QByteArray(16, ' ') + "Old vaporiser fault")), c.old_kept);
        EXPECT_EQ(lines.size() > 1 && lines[0].startsWith("TOTAL "), c.old_kept);
        int total = 0;
        for (const QByteArray &l : lines)
            if (l.startsWith("Total error ")) ++total;
        EXPECT_EQ(total, c.new_entries);
        if (c.new_entries > 0) {
            // Written last, in the Windows form.
            const QByteArray last = lines[lines.size() - 2];
            EXPECT_TRUE(last.startsWith("Total error " + QByteArray::number(c.new_entries) + " ")) << last.constData();
            EXPECT_TRUE(last.endsWith(" {}\r"));
        }
    }
}

// ---- Bad input ----------------------------------------------------------------------------------

TEST_F(CarFile, BadFilesGiveAClearResultAndChangeNothing)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> bytes;
        Car_File_Result result;
    } cases[] = {
        {"missing", std::nullopt, Car_File_Result::Missing},
        {"empty", QByteArray(), Car_File_Result::Empty},
        {"blank lines", QByteArray("\r\n\r\n"), Car_File_Result::Empty},
        {"binary", QByteArray("PG_RPM 1500\0\x01\x02\xFF", 16), Car_File_Result::Binary},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.bytes) Write_Bytes(path, *c.bytes);
        Config_Object.PG_RPM = 777;
        Config_Object.User_Name = QStringLiteral("Kept");
        Car_File_Data data;
        EXPECT_EQ(CFG_File_Read_All(path, data, {}), c.result);
        EXPECT_FALSE(Car_File_Error.isEmpty());
        EXPECT_EQ(Config_Object.PG_RPM, 777);
        EXPECT_EQ(Config_Object.User_Name, QStringLiteral("Kept"));
        EXPECT_FALSE(PRM_Held);
    }
}

TEST_F(CarFile, TruncatedFileReadsItsWholeLinesOnly)
{
    Config_Object.PG_Temper = 1;
    Config_Object.PG_RPM = 777;
    Write_Bytes(path, Line("PG_Temper", "35") + "PG_RPM                       15");
    Car_File_Data data;
    EXPECT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Truncated);
    EXPECT_EQ(Config_Object.PG_Temper, 35);
    EXPECT_EQ(Config_Object.PG_RPM, 777);

    // A last line that is whole but lacks only its line end is read.
    Write_Bytes(path, Line("PG_Temper", "36") + "PG_RPM                       1500 {}");
    EXPECT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
    EXPECT_EQ(Config_Object.PG_RPM, 1500);
}

TEST_F(CarFile, BinaryFileIsNeverWrittenOver)
{
    const QByteArray binary("\x7F" "ELF\0\0\x01\x02", 8);
    Write_Bytes(path, binary);
    EXPECT_EQ(CFG_File_Write_All(path, {}, {}), Car_File_Result::Binary);
    EXPECT_EQ(Read_Bytes(path), binary);
    EXPECT_FALSE(PRM_Held);
}

TEST_F(CarFile, UnwritableFolderLeavesTheOldFileWhole)
{
    const QString missing_folder = dir.filePath(QStringLiteral("no/such/folder/QV000001.cfg"));
    EXPECT_EQ(CFG_File_Write_All(missing_folder, {}, {}), Car_File_Result::Write_Failed);
    EXPECT_FALSE(Car_File_Error.isEmpty());
    EXPECT_FALSE(PRM_Held);
}

TEST_F(CarFile, AFileOverTheStoresLimitIsTooLargeAndKept)
{
    // A text file one byte over the store's limit is a car file too large to read, not a file of
    // another kind; it is neither read nor written over.
    QByteArray big = Line("PG_RPM", "1500");
    big += QByteArray(int(PRM_File_Max_Bytes) - big.size() + 1, 'x');
    Write_Bytes(path, big);
    Config_Object.PG_RPM = 777;
    Car_File_Data data;
    EXPECT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Binary);
    EXPECT_TRUE(Car_File_Error.contains(QStringLiteral("too large"))) << Car_File_Error.toStdString();
    EXPECT_FALSE(Car_File_Error.contains(QStringLiteral("not a car file"))) << Car_File_Error.toStdString();
    EXPECT_EQ(Config_Object.PG_RPM, 777);

    EXPECT_EQ(CFG_File_Write_All(path, {}, {}), Car_File_Result::Binary);
    EXPECT_TRUE(Car_File_Error.contains(QStringLiteral("too large")));
    EXPECT_EQ(Read_Bytes(path), big);
    EXPECT_FALSE(PRM_Held);
}

TEST_F(CarFile, AFullDiskSaysTheDiskIsFullAndKeepsTheOldFile)
{
    // A file-size limit makes every write past 64 bytes fail as a full disk does (also for root).
    const QByteArray old = Line("PG_RPM", "1500");
    Write_Bytes(path, old);
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Car_File_Result result = CFG_File_Write_All(path, {}, {});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(result, Car_File_Result::Write_Failed);
    EXPECT_TRUE(Car_File_Error.contains(QStringLiteral("Disk is full"))) << Car_File_Error.toStdString();
    EXPECT_TRUE(Car_File_Error.contains(path));
    EXPECT_EQ(Read_Bytes(path), old);
    EXPECT_FALSE(PRM_Held);
}

// ---- What travels with the controller ----------------------------------------------------------

// The points of a real car's curves, each one distinct: axis values along the curve's axis (its
// start and step) and factors the controller holds exactly (raw byte x 10000 / 128).
std::int32_t Curve_Axis(int c, int i)
{
    const std::int32_t start[6] = {0, 0, -200, 800, 0, -200}, step[6] = {0, 50, 150, 100, 30, 150};
    return start[c] + step[c] * i + (i == 7 ? step[c] : 0);   // the last point at the axis end
}
int Curve_Raw(int c, int i) { return 100 + 10 * c + 3 * i; }

QByteArray Curve_Key_Bytes(int c, char xy, int i) { return "FAC_" + QByteArray::number(c) + '_' + xy + '_' + QByteArray::number(i); }

// A file's eight points per curve are the eight points the controller is sent, and the eight points
// a controller's reply gives are the file's points 0..7 when it is saved.
TEST_F(CarFile, CurvePointsTravelBetweenTheFileAndTheControllerAsTheyStand)
{
    QByteArray file = Line("FAC_Diagram_ON", "True");
    for (int c = 1; c <= 5; ++c)
        for (int i = 0; i <= 7; ++i)
            file += Line(Curve_Key_Bytes(c, 'X', i), QByteArray::number(Curve_Axis(c, i)))
                    + Line(Curve_Key_Bytes(c, 'Y', i), QByteArray::number(DATA_Factor_From_Raw(Curve_Raw(c, i))));
    Write_Bytes(path, file);
    Car_File_Data data;
    ASSERT_EQ(CFG_File_Read_All(path, data, {false, true}), Car_File_Result::Done);
    const auto saved_curves = Calibration_Data.FAC_Curve_Table;
    Calibration_Data.FAC_Curve_Table = data.FAC_Curve_Table;
    // The axis byte of a point: its value's low byte, as the calibration's quantisation is not tried here.
    ON_CALL(Fake_Calibration().Calibration_Frame_Inputs, FAC_Axis_Quantise).WillByDefault([](int c, int p) {
        return std::uint8_t(Calibration_Data.FAC_Curve_Table[size_t(c)].Axis[size_t(p)] & 0xFF);
    });

    // Command 200: curves 1..4, each point [slope][factor][axis] from byte 2.
    Write_Len_Injector_Tables();
    Injector_Tables_Send();
    for (int c = 1; c <= 4; ++c)
        for (int i = 0; i <= 7; ++i) {
            SCOPED_TRACE(testing::Message() << "curve " << c << " point " << i);
            const quint8 *point = Link_Frames.Link_Tx_Frame + 2 + 32 * (c - 1) + 4 * i;
            EXPECT_EQ(point[2], Curve_Raw(c, i));
            EXPECT_EQ(point[3], Curve_Axis(c, i) & 0xFF);
        }

    // The controller answers (reply 199) with what it was sent; the file saved then holds it.
    std::memcpy(Link_Frames.Link_Rx_Frame, Link_Frames.Link_Tx_Frame, Link_Frames.Link_Tx_Length);
    Link_Frames.Link_Rx_Frame[1] = 199;
    Link_Frames.Link_Rx_Expected = Link_Frames.Link_Tx_Length;
    for (int c = 1; c <= 4; ++c)
        Calibration_Data.FAC_Curve_Table[size_t(c)].Correction.fill(0);
    Reply_Injector_Tables();
    ::testing::Mock::VerifyAndClear(&Fake_Calibration().Calibration_Frame_Inputs);
    data.FAC_Curve_Table = Calibration_Data.FAC_Curve_Table;
    Calibration_Data.FAC_Curve_Table = saved_curves;
    Config_Object.FAC_Diagram_ON = true;
    const QString saved = dir.filePath(QStringLiteral("QV000124.cfg"));
    ASSERT_EQ(CFG_File_Write_All(saved, data, {}), Car_File_Result::Done);
    const QByteArray written = Read_Bytes(saved);
    for (int c = 1; c <= 4; ++c)
        for (int i = 0; i <= 7; ++i)
            EXPECT_TRUE(written.contains(Line(Curve_Key_Bytes(c, 'Y', i), QByteArray::number(DATA_Factor_From_Raw(Curve_Raw(c, i))))))
                << "curve " << c << " point " << i;
}

// Without a controller the firmware a file names sets the family as its identification would:
// the cylinder limits, and the byte order that gives the big family its 13 x 24 RPM table.
TEST_F(CarFile, OfflineTheFilesFirmwareSetsTheFamilyAsItsIdentificationWould)
{
    struct Case {
        const char *version;
        bool small, byte_order;
        int min, max;
    } cases[] = {{"6.87", false, true, 4, 8}, {"5.80", false, true, 4, 4}, {"3.65", true, false, 2, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        FW_Ident = FW_Ident_Class{};   // a fresh program: no controller yet
        Write_Bytes(path, Line("Program_Name", "QV - KA") + Line("Program_Version", c.version));
        Car_File_Data data;
        ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
        EXPECT_EQ(FW_Ident.FW_Small_Family_Flag, c.small);
        EXPECT_EQ(FW_Ident.FW_Byte_Order_Flag, c.byte_order);
        EXPECT_EQ(FW_Ident.FW_Cylinders_Min, c.min);
        EXPECT_EQ(FW_Ident.FW_Cylinders_Max, c.max);
    }
}

// The injection factors are read for the cylinders the file names, not for those shown before it.
TEST_F(CarFile, InjectionFactorsAreReadForTheFilesOwnCylinderCount)
{
    FW_Ident = FW_Ident_Class{};
    Config_Object.Inject_Num = 4;
    int cylinders_at_read = -1;
    ON_CALL(Fake_Calibration().Calibration_Car_File, ADJ_Factors_Car_File_Read).WillByDefault([&] {
        cylinders_at_read = Config_Object.Inject_Num;
    });
    Write_Bytes(path, Line("ACB_Inject_Factor1", "120") + Line("ACB_Inject_Factor6", "140") + Line("Program_Name", "QV - KA")
                          + Line("Program_Version", "6.87") + Line("Inject_Num", "6"));
    Car_File_Data data;
    ASSERT_EQ(CFG_File_Read_All(path, data, {}), Car_File_Result::Done);
    ::testing::Mock::VerifyAndClear(&Fake_Calibration().Calibration_Car_File);
    EXPECT_EQ(cylinders_at_read, 6);
}

// ---- What cannot go to the controller ------------------------------------------------------------

// The three sensor types' temperature tables as the program ships them: 1024 readings falling from
// 150.0 degrees to -40.0, flat at both ends.
class CarFileTables : public CarFile
{
protected:
    void SetUp() override
    {
        CarFile::SetUp();
        saved_program_dir = Program_Dir;
        saved_dat = Dat_File_Name;
        ASSERT_TRUE(tables.isValid());
        Program_Dir = tables.path();
        Dat_File_Name = QStringLiteral("ORVIX 5.dat");
        QByteArray table;
        for (int i = 0; i < 1024; ++i) {
            const qint16 t = qint16(std::clamp(1500 - (i - 20) * 1900 / 960, -400, 1500));
            table.append(char(t & 0xFF)).append(char((t >> 8) & 0xFF));
        }
        for (int type = 0; type <= 2; ++type)
            Write_Bytes(DATA_Temp_Table_Path(type), table);
        DATA_Temp_Tables_Check_Now();
        FW_Ident = FW_Ident_Class{};   // a fresh program: the file's firmware would set the family
        Config_Object.TS_Type = 6;
        Config_Object.PG_Delay = 7;
        Config_Object.User_Name = QStringLiteral("Kept");
    }
    void TearDown() override
    {
        Program_Dir = saved_program_dir;
        Dat_File_Name = saved_dat;
        DATA_Temp_Tables_Check_Now();
        CarFile::TearDown();
    }
    // The lines of a case after the firmware and a value that a read would take.
    QByteArray File_With(const QByteArray &lines, const QByteArray &version = "6.87")
    {
        return Line("Program_Name", "QV - KA") + Line("Program_Version", version) + lines + Line("PG_Delay", "9")
               + Line("User_Name", "Read");
    }
    // A file that was not taken: nothing of it reached the configuration, the firmware's family, the
    // owner's data or the calibration's tables.
    void Expect_Nothing_Read(Car_File_Result result, const QString &key)
    {
        EXPECT_EQ(result, Car_File_Result::Damaged);
        EXPECT_TRUE(Car_File_Error.contains(path)) << Car_File_Error.toStdString();
        EXPECT_TRUE(Car_File_Error.contains(LNG_Text(QStringLiteral("Error_CFG_data_bad")) + QStringLiteral(": ") + key + QLatin1Char(' ')))
            << Car_File_Error.toStdString();
        EXPECT_EQ(Config_Object.PG_Delay, 7);
        EXPECT_EQ(Config_Object.TS_Type, 6);
        EXPECT_EQ(Config_Object.User_Name, QStringLiteral("Kept"));
        EXPECT_EQ(FW_Ident.FW_Version_Number, 0);
        EXPECT_FALSE(PRM_Held);
    }
    QTemporaryDir tables;
    QString saved_program_dir, saved_dat;
};

// A number that its parameter or frame cannot carry as it stands (it would go out wrapped into other
// bits or clamped into another value) damages the file at its key: nothing of the file is read. What
// a wire form carries follows the file's own fields (cylinders, the group switch, the injection
// period) and the firmware it names (6.87: eight cylinders at most). A value one step of its grid
// from what it reads back as, and the values at the ends of what is carried, are read.
TEST_F(CarFileTables, AValueItsParameterCannotCarryDamagesTheFile)
{
    struct Case {
        const char *name;
        QByteArray lines;
        const char *damaged;   // nullptr: the file is read
        const char *calibration_damaged = nullptr;   // a key the calibration finds it cannot send
        const char *version = "6.87";                // the firmware the file names
    } cases[] = {
        {"an RPM below the longest period (100 went out as 792 rpm)", Line("PG_RPM", "100"), "PG_RPM"},
        {"an RPM below the longest period (300 went out as 86 A0)", Line("GP_RPM_Gas", "300"), "GP_RPM_Gas"},
        {"the RPM the program writes for FF FE", Line("PG_RPM", "457"), nullptr},
        {"an RPM one below the longest period's (456 went out as 457)", Line("PG_RPM", "456"), "PG_RPM"},
        {"a switching RPM one below the longest period's (456 went out as 457)", Line("GP_RPM_Petrol", "456"),
         "GP_RPM_Petrol"},
        {"a blow-off pulse of -1 (the pulse held before went out)", Line("Blow_Off_Gas_Pulse", "-1"), "Blow_Off_Gas_Pulse"},
        {"an RPM threshold past the voltage form's ten bits beside both source switches (2047 went out as 2046)",
         Line("RPM_Engine_OFF_VAC", "True") + Line("RPM_Engine_OFF_VOLT", "True") + Line("RPM_Sensitiv", "2047"),
         "RPM_Sensitiv"},
        {"the voltage form's top beside both source switches",
         Line("RPM_Engine_OFF_VAC", "True") + Line("RPM_Engine_OFF_VOLT", "True") + Line("RPM_Sensitiv", "2046"), nullptr},
        {"an RPM one step of its period from what it reads back as", Line("SaveMap_RPM_From", "7999"), nullptr},
        {"an RPM above what any period reads", Line("GLS_CNP_RPM", "9000"), "GLS_CNP_RPM"},
        {"a blow-off period above a byte with the whole group (300 went out as 44)",
         Line("Inject_Num", "6") + Line("Blow_Off_Full_Group_ON", "True") + Line("Blow_Off_Gas_Period", "300"),
         "Blow_Off_Gas_Period"},
        {"the same period per cylinder", Line("Inject_Num", "6") + Line("Blow_Off_Full_Group_ON", "False") + Line("Blow_Off_Gas_Period", "300"),
         nullptr},
        // A form sent divided and read multiplied has no value between its readings: one between them
        // went out as the reading below (15 of the voltage source's threshold as 14).
        {"a period per cylinder between two of its readings (301 went out as 300)",
         Line("Inject_Num", "6") + Line("Blow_Off_Full_Group_ON", "False") + Line("Blow_Off_Gas_Period", "301"),
         "Blow_Off_Gas_Period"},
        {"an odd threshold of the voltage source (15 went out as 14)",
         Line("RPM_Virtual", "True") + Line("RPM_Engine_OFF_VAC", "False") + Line("RPM_Engine_OFF_VOLT", "True")
             + Line("RPM_Sensitiv", "15"),
         "RPM_Sensitiv"},
        {"an odd threshold of the voltage source (1001 went out as 1000)",
         Line("RPM_Virtual", "True") + Line("RPM_Engine_OFF_VAC", "False") + Line("RPM_Engine_OFF_VOLT", "True")
             + Line("RPM_Sensitiv", "1001"),
         "RPM_Sensitiv"},
        {"an odd threshold of the voltage source (2045 went out as 2044)",
         Line("RPM_Virtual", "True") + Line("RPM_Engine_OFF_VAC", "False") + Line("RPM_Engine_OFF_VOLT", "True")
             + Line("RPM_Sensitiv", "2045"),
         "RPM_Sensitiv"},
        {"an even threshold of the voltage source",
         Line("RPM_Virtual", "True") + Line("RPM_Engine_OFF_VAC", "False") + Line("RPM_Engine_OFF_VOLT", "True")
             + Line("RPM_Sensitiv", "1000"),
         nullptr},
        {"a threshold of the signal's own source between two of its uneven readings",
         Line("RPM_Virtual", "False") + Line("RPM_Engine_OFF_VAC", "False") + Line("RPM_Engine_OFF_VOLT", "False")
             + Line("RPM_Sensitiv", "15"),
         nullptr},
        {"an odd blow-off pulse (509 went out as 508)", Line("Blow_Off_Gas_Pulse", "509"), "Blow_Off_Gas_Pulse"},
        {"an odd power support (1205 went out as 1204)", Line("Supp_Power", "1205"), "Supp_Power", nullptr, "5.80"},
        {"an even power support", Line("Supp_Power", "1204"), nullptr, nullptr, "5.80"},
        {"a power support above its ten bits (3000 read back as 952)", Line("Supp_Power", "3000"), "Supp_Power", nullptr, "5.80"},
        {"a power support of its ten bits", Line("Supp_Power", "2046"), nullptr, nullptr, "5.80"},
        {"an accelerator above a word of its period (400 went out as 72)",
         Line("Inject_Period", "20000") + Line("Inject_Accelerator", "400"), "Inject_Accelerator"},
        {"an accelerator within a word of its period", Line("Inject_Period", "20000") + Line("Inject_Accelerator", "100"), nullptr},
        {"the accelerator the program files for FF FF of its period (337 % of 19447 went out wrapped to 00 00)",
         Line("Inject_Period", "19447") + Line("Inject_Accelerator", "337"), nullptr},
        {"255 cylinders on a 6.87 offline: held as the file gives it", Line("Inject_Num", "255"), nullptr},
        {"9 cylinders offline: held as the file gives it", Line("Inject_Num", "9"), nullptr},
        {"8 cylinders on a 6.87", Line("Inject_Num", "8"), nullptr},
        {"a reading interval above a byte was clamped", Line("OBD_ERR_Timer", "300"), "OBD_ERR_Timer"},
        {"a reading interval of a byte", Line("OBD_ERR_Timer", "255"), nullptr},
        {"a clearing RPM below the longest period", Line("OBD_ERR_RPM", "100"), "OBD_ERR_RPM"},
        {"a service time above a word", Line("Service_Time", "70000"), "Service_Time"},
        {"an RPM of the petrol-by-RPM table below the longest period", Line("GPG_PET_RPM_RPM_2", "300"), "GPG_PET_RPM_RPM_2"},
        {"a value the calibration cannot send (an injection factor of 999 went out as FF)", Line("ACB_Inject_Factor1", "999"),
         "ACB_Inject_Factor1", "ACB_Inject_Factor1"},
        {"sensor types above a byte (256 went out as 0)", Line("TS_Type", "256"), "TS_Type"},
        {"sensor types below 0 (-1 was saved back as 255)", Line("TS_Type", "-1"), "TS_Type"},
        {"sensor types 255", Line("TS_Type", "255"), nullptr},
        {"level 1024 sets the LANOS flag bit", Line("Level1", "1024"), "Level1"},
        {"level 1023", Line("Level1", "1023"), nullptr},
        {"reference time above a word", Line("Software_ETALON", "70000"), "Software_ETALON"},
        {"260 cylinders went out as 4", Line("Inject_Num", "260"), "Inject_Num"},
        {"MAP sensor type above four bits", Line("PS_Press_Type", "16"), "PS_Press_Type"},
        {"MAP offset above twelve bits", Line("PS_PressOffset", "4096"), "PS_PressOffset"},
        {"MAP offset above twelve bits beside type 0 (its bit 12 would read as the type)",
         Line("PS_Press_Type", "0") + Line("PS_PressOffset", "4096"), "PS_PressOffset"},
        {"MAP sensor type below 0", Line("PS_Press_Type", "-1") + Line("PS_PressOffset", "41"), "PS_Press_Type"},
        {"a factor of 100 % takes the sign bit", Line("Infl_DiffPress_S", "100"), "Infl_DiffPress_S"},
        {"a factor of -99 %", Line("Infl_DiffPress_S", "-99"), nullptr},
        {"a negative power factor", Line("Infl_Power", "-1"), "Infl_Power"},
        {"injector range above a word in microseconds", Line("Inject_Range", "66"), "Inject_Range"},
        {"switching time above a byte", Line("GP_Time", "256"), "GP_Time"},
        {"a negative RPM", Line("PG_RPM", "-1"), "PG_RPM"},
        {"a temperature beyond the sensor's table", Line("PG_Temper", "151"), "PG_Temper"},
        {"a temperature at the table's end", Line("PG_Temper", "150"), nullptr},
        {"a gas temperature below the table", Line("Inject_AutoTempGas", "-41"), "Inject_AutoTempGas"},
        {"a trouble code above a word", Line("OBD_ERR_Error", "1") + Line("OBD_ERR_Error_1", "65536"), "OBD_ERR_Error_1"},
        {"a trouble code past the count is not read", Line("OBD_ERR_Error", "1") + Line("OBD_ERR_Error_2", "65536"), nullptr},
        {"cycles of the petrol-by-RPM table above a byte", Line("GPG_PET_RPM_Cyc_3", "256"), "GPG_PET_RPM_Cyc_3"},
        {"the enrichment's vacuum while it is on", Line("CFG_PI_Extra_ON", "True") + Line("CFG_PI_Extra_Vacuum", "-5"),
         "CFG_PI_Extra_Vacuum", nullptr, "3.87"},
        {"the enrichment's vacuum while it is off is not read",
         Line("CFG_PI_Extra_ON", "False") + Line("CFG_PI_Extra_Vacuum", "-5"), nullptr, nullptr, "3.87"},
        {"the enrichment's vacuum of a firmware never sent its parameter (168)",
         Line("CFG_PI_Extra_ON", "True") + Line("CFG_PI_Extra_Vacuum", "-5"), nullptr},
        {"a value that does not parse", Line("TS_Type", "1e3"), "TS_Type"},
        {"a blow-off period of 1024 per cylinder of four went out as 0",
         Line("Inject_Num", "4") + Line("Blow_Off_Full_Group_ON", "False") + Line("Blow_Off_Gas_Period", "1024"),
         "Blow_Off_Gas_Period"},
        {"a blow-off period of 1025 per cylinder of four went out as 0",
         Line("Inject_Num", "4") + Line("Blow_Off_Full_Group_ON", "False") + Line("Blow_Off_Gas_Period", "1025"),
         "Blow_Off_Gas_Period"},
        {"a blow-off period of 2048 per cylinder of eight went out as 0",
         Line("Inject_Num", "8") + Line("Blow_Off_Full_Group_ON", "False") + Line("Blow_Off_Gas_Period", "2048"),
         "Blow_Off_Gas_Period"},
        {"a blow-off period of 1020 per cylinder of four", 
         Line("Inject_Num", "4") + Line("Blow_Off_Full_Group_ON", "False") + Line("Blow_Off_Gas_Period", "1020"), nullptr},
        {"a blow-off pulse of 512 went out as 0", Line("Blow_Off_Gas_Pulse", "512"), "Blow_Off_Gas_Pulse"},
        {"a blow-off pulse of 510", Line("Blow_Off_Gas_Pulse", "510"), nullptr},
        {"a power factor of 150 % (its byte reads 0 .. 199 %)", Line("Infl_Power", "150"), nullptr, nullptr, "5.80"},
        {"a power factor of 100 % on a small support", Line("Supp_Power", "100") + Line("Infl_Power", "100"), nullptr, nullptr,
         "5.80"},
        {"a power factor with a support of 0 goes as itself", Line("Supp_Power", "0") + Line("Infl_Power", "50"), nullptr,
         nullptr, "5.80"},
        {"a power factor of 200 % no byte reads", Line("Infl_Power", "200"), "Infl_Power", nullptr, "5.80"},
        
        
        {"4 cylinders on a 3.62", Line("Inject_Num", "4"), nullptr, nullptr, "3.62"},
        
        {"2 cylinders on a 3.87", Line("Inject_Num", "2"), nullptr, nullptr, "3.87"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Config_Object.TS_Type = 6;
        Config_Object.PG_Delay = 7;
        Config_Object.User_Name = QStringLiteral("Kept");
        FW_Ident = FW_Ident_Class{};
        Write_Bytes(path, File_With(c.lines, c.version));
        EXPECT_CALL(Fake_Calibration().Calibration_Car_File, Car_File_Key_Not_Carried)
            .WillRepeatedly(::testing::Return(QString::fromLatin1(c.calibration_damaged)));
        EXPECT_CALL(Fake_Calibration().Calibration_Car_File, TAB_Car_File_Read).Times(c.damaged ? 0 : 1);
        EXPECT_CALL(Fake_Calibration().Calibration_Car_File, ADJ_Factors_Car_File_Read).Times(c.damaged ? 0 : 1);
        Car_File_Data data;
        const Car_File_Result result = CFG_File_Read_All(path, data, {});
        ::testing::Mock::VerifyAndClearExpectations(&Fake_Calibration().Calibration_Car_File);
        if (c.damaged) {
            Expect_Nothing_Read(result, QLatin1String(c.damaged));
        } else {
            EXPECT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
            EXPECT_EQ(Config_Object.PG_Delay, 9);
        }
    }
}

// Every value the program itself writes opens again: a configuration read from a controller whose
// bytes stand at the ends of every wire form (temperatures at the flat ends of their tables and
// through sensors of every type, FF FE read as 457 rpm, FF FF words, eight cylinders, the bytes of
// the trouble-code settings, the petrol-by-RPM table and the service timer) is saved and read again
// without damage, still connected and offline (where the file's firmware sets the identification).
TEST_F(CarFileTables, WhatTheProgramReadFromAControllerOpensAgain)
{
    const std::pair<quint8, quint8> ends[] = {{0x00, 0x00}, {0xFF, 0xFF}, {0xFF, 0xFE}, {0x00, 0x01}, {0x03, 0xFF},
                                              {0x04, 0x00}, {0x55, 0x55}, {0xAA, 0xAA}, {0x80, 0x00}, {0x7F, 0xFF}};
    for (const char *version : {"6.87", "3.65", "5.80", "6.70", "3.62", "3.87", "6.84"}) {
        for (const auto &[b1, b2] : ends) {
            for (const bool connected : {true, false}) {
                SCOPED_TRACE(testing::Message() << "version " << version << " bytes " << std::hex << int(b1) << ' '
                                                << int(b2) << (connected ? " connected" : " offline"));
                // A controller of that firmware identified.
                FW_Ident = FW_Ident_Class{};
                FW_Ident.FW_Version_Number = FW_Version_From_Text(QLatin1String(version));
                FW_Family_Set(FW_Ident.FW_Version_Number);
                FW_Ident_Switches_Set();
                Config_Object.Program_Name = QStringLiteral("QV - KA");
                Config_Object.Program_Version = QLatin1String(version);
                // Every parameter read on its own, then its parameter block, each holding these bytes.
                // The power factor's encoder sends 0 .. 99 % (its byte's top bit is the sign of the
                // percent form) while its decoder takes the whole byte: its top bit is left clear.
                auto first = [&](int id) { return id == 153 ? quint8(b1 & 0x7F) : b1; };
                for (int id = 0; id <= 255; ++id)
                    if (Param_ID_Exists(id))
                        Param_Decode_Bytes(id, first(id), b2);
                Param_List_Build();
                quint8 reply[2 + 2 * Param_ID_List_Class::Capacity + 1] = {};
                for (int i = 0; i < Param_ID_List.Count; ++i) {
                    reply[2 + 2 * i] = first(Param_ID_List.Ids[i + 1]);
                    reply[3 + 2 * i] = b2;
                }
                ASSERT_TRUE(Param_Block_Decode(reply, 2 + 2 * Param_ID_List.Count + 1));
                // The trouble-code settings and list, the petrol-by-RPM table, the service timer.
                quint8 settings[OBD_Err_Frame_Length];
                std::fill(std::begin(settings), std::end(settings), b2);
                settings[7] = 25;
                Car_File_Data data;
                OBD_Err_Settings_Decode(Config_Object, data.OBD_ERR_Codes.data(), settings);
                const quint8 point[3] = {b1, b2, b2};
                for (int k = 1; k <= 8; ++k)
                    GPG_Point_Decode(point, data.GPG_PET_RPM_Table.RPM[size_t(k)], data.GPG_PET_RPM_Table.Cyc[size_t(k)]);
                Config_Object.Service_Time = Service_Time_Decode(b1, b2);
                Config_Object.Service_Time_Speed = b2;
                if (FW_Ident.FW_Version_Number == 687 && b2 == 0xFF)
                    ASSERT_EQ(Config_Object.Inject_Num, 255);   // the controller's count, held as read

                QFile::remove(path);
                ASSERT_EQ(CFG_File_Write_All(path, data, {}), Car_File_Result::Done) << Car_File_Error.toStdString();
                if (!connected)
                    FW_Ident = FW_Ident_Class{};
                Car_File_Data read;
                EXPECT_EQ(CFG_File_Read_All(path, read, {connected, false}), Car_File_Result::Done)
                    << Car_File_Error.toStdString();
            }
        }
    }
}

// The identification of a controller of that firmware, as its identification sets it.
void Identified(const char *version)
{
    FW_Ident = FW_Ident_Class{};
    FW_Ident.FW_Version_Number = FW_Version_From_Text(QLatin1String(version));
    FW_Family_Set(FW_Ident.FW_Version_Number);
    FW_Ident_Switches_Set();
}

// A key is judged with the firmware its value goes to (connected: the controller's; the restore
// after a load: the firmware loaded; offline: the one the file names), and only where that firmware
// is sent it. Before, every parameter judged, sent or not: a 6.87 with extra petrol injection was
// refused at "Enrichment_Petrol_RPM 1000" (168 is no parameter of its block nor of any follow-up)
// and a 3.62 whose 1 bar stands at 2E C1 at "OBD_Vacuum 50" (no 178); and the restore judged with
// the firmware before the load.
TEST_F(CarFileTables, AKeyIsJudgedWithTheFirmwareItGoesToAndOnlyWhereThatIsSentIt)
{
    const QByteArray extra = Line("CFG_PI_Extra_ON", "True") + Line("Enrichment_Petrol_RPM", "1000")
                             + Line("CFG_PI_Extra_Vacuum", "1000");
    const QByteArray vacuum = Line("Pressure_1_Bar", "11969") + Line("OBD_Vacuum", "50");
    struct Case {
        const char *name;
        QByteArray lines;
        const char *file_version;
        const char *target;     // the identification in force; nullptr: offline
        bool restore;           // judged with the identification in force without a connection
        const char *damaged;    // nullptr: read
    } cases[] = {
        {"extra injection of a 6.87, offline", extra, "6.87", nullptr, false, nullptr},
        {"extra injection of a 6.87 on its controller", extra, "6.87", "6.87", false, nullptr},
        {"extra injection of a 3.87 on a 3.87", extra, "3.87", "3.87", false, "Enrichment_Petrol_RPM"},
        {"extra injection of a 3.87, offline", extra, "3.87", nullptr, false, "Enrichment_Petrol_RPM"},
        {"extra injection of a 3.87 restored onto a 6.87", extra, "3.87", "6.87", true, nullptr},
        {"the vacuum of a 3.62, offline", vacuum, "3.62", nullptr, false, nullptr},
        {"the vacuum of a 3.62 on its controller", vacuum, "3.62", "3.62", false, nullptr},
        {"the vacuum of a 3.62 restored onto a 3.87", vacuum, "3.62", "3.87", true, nullptr},
        {"the vacuum of a 3.87 on a 3.87", vacuum, "3.87", "3.87", false, "OBD_Vacuum"},
        {"the vacuum of a 3.87 restored onto a 3.62", vacuum, "3.87", "3.62", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Config_Object.TS_Type = 6;
        Config_Object.PG_Delay = 7;
        Config_Object.User_Name = QStringLiteral("Kept");
        if (c.target)
            Identified(c.target);
        else
            FW_Ident = FW_Ident_Class{};
        Write_Bytes(path, File_With(c.lines, c.file_version));
        Car_File_Read_Options options;
        options.Connected = c.target && !c.restore;
        options.Judged_With_Ident_In_Force = c.restore;
        Car_File_Data data;
        const Car_File_Result result = CFG_File_Read_All(path, data, options);
        if (c.damaged) {
            EXPECT_EQ(result, Car_File_Result::Damaged);
            EXPECT_TRUE(Car_File_Error.contains(QStringLiteral(": ") + QLatin1String(c.damaged) + QLatin1Char(' ')))
                << Car_File_Error.toStdString();
            EXPECT_EQ(Config_Object.PG_Delay, 7);
        } else {
            EXPECT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
            EXPECT_EQ(Config_Object.PG_Delay, 9);
        }
    }
}

// While the values go to a controller, a field that the firmware the file names is never sent keeps
// the controller's value: the file holds for it only what the program started with, which no
// controller ever held. Before, a 6.87 file sent a 6.86 the turbo factor 174 = 9D (-22 %), a 3.62
// file sent the MAP sensor type and offset and the temperature sensor types of its start (179 =
// 10 29, 180 = 00 00), and a file of a build before the MAP sensor types (no PS_ keys) the first
// type's offset (179 30 64 as 30 29). Offline, and for the fields the file's firmware is sent, the
// file's values are read.
TEST_F(CarFileTables, AFieldTheFilesFirmwareIsNeverSentKeepsTheControllersValue)
{
    struct Case {
        const char *name;
        QByteArray lines;
        const char *file_version;
        const char *target;          // nullptr: offline
        bool restore;                // the configuration kept is given (the restore after a load)
        qint32 turbo, map_type, map_offset, types;   // what the configuration holds after the read
    } cases[] = {
        {"a 6.87 file on a 6.86", Line("Infl_Turbo", "-22"), "6.87", "6.86", false, 10, 3, 100, 6},
        {"a 6.87 file restored onto a 6.86", Line("Infl_Turbo", "-22"), "6.87", "6.86", true, 10, 3, 100, 6},
        {"a 6.86 file on a 6.86", Line("Infl_Turbo", "-22"), "6.86", "6.86", false, -22, 3, 100, 6},
        {"a 6.87 file offline", Line("Infl_Turbo", "-22"), "6.87", nullptr, false, -22, 3, 100, 6},
        {"a 3.62 file on a 3.85", Line("PS_Press_Type", "1") + Line("PS_PressOffset", "41") + Line("TS_Type", "0"), "3.62",
         "3.85", false, 10, 3, 100, 6},
        {"a 3.62 file restored onto a 3.85", Line("PS_Press_Type", "1") + Line("PS_PressOffset", "41") + Line("TS_Type", "0"),
         "3.62", "3.85", true, 10, 3, 100, 6},
        {"a 3.85 file on a 3.85", Line("PS_Press_Type", "1") + Line("PS_PressOffset", "41") + Line("TS_Type", "0"), "3.85",
         "3.85", false, 10, 1, 41, 0},
        {"a file without the MAP sensor keys on a 3.87", Line("Infl_Turbo", "10"), "3.87", "3.87", false, 10, 3, 100, 6},
        {"a MAP sensor type without its offset on a 3.87", Line("PS_Press_Type", "2"), "3.87", "3.87", false, 10, 2,
         MAP_Types.isEmpty() ? 41 : MAP_Types.first().Offset, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.target)
            Identified(c.target);
        else
            FW_Ident = FW_Ident_Class{};
        // What the program read from the controller.
        Config_Object.TS_Type = 6;
        Config_Object.Infl_Turbo = 10;
        Config_Object.PS_Press_Type = 3;
        Config_Object.PS_PressOffset = 100;
        const Config_Class controller = Config_Object;
        Car_File_Read_Options options;
        options.Connected = c.target && !c.restore;
        options.Judged_With_Ident_In_Force = c.restore;
        if (c.restore) {
            // The restore reads over the defaults, keeping the controller's configuration apart.
            options.Fields_Kept_From = &controller;
            Config_Object.Infl_Turbo = -22;
        }
        Write_Bytes(path, File_With(c.lines, c.file_version));
        Car_File_Data data;
        ASSERT_EQ(CFG_File_Read_All(path, data, options), Car_File_Result::Done) << Car_File_Error.toStdString();
        EXPECT_EQ(Config_Object.PG_Delay, 9);
        EXPECT_EQ(Config_Object.Infl_Turbo, c.turbo);
        EXPECT_EQ(Config_Object.PS_Press_Type, c.map_type);
        EXPECT_EQ(Config_Object.PS_PressOffset, c.map_offset);
        EXPECT_EQ(Config_Object.TS_Type, c.types);
    }
}

// A field the firmware the file names lacks keeps the controller's bytes also where its form follows
// a field the file gives: its parameter is read again from the controller's bytes with the file's
// fields. Before, the number kept went out in the file's setting: a 3.86 file (no 75) with another
// injection period sent the accelerator as another word, a 3.62 file (no 178) with another 1-bar
// reading sent another vacuum word, a 3.62 file with Auto_Corr_MAP ticked sent 174's correction bits
// from 85's DIC flags, and a 6.87 file (no 169) with the enrichment off sent 169's 40 ml as 0F A0
// where the controller held 10 00 (and a 6.86 file, the file's own millilitres).
TEST_F(CarFileTables, AFieldTheFilesFirmwareLacksKeepsTheControllersBytesWhereItsFormFollowsTheFile)
{
    struct Case {
        const char *name;
        const char *target;
        const char *file_version;
        std::vector<std::pair<int, quint16>> read;   // the controller's words, first byte high, in the block's order
        QByteArray lines;
        int id;   // the parameter that goes back as read
    } cases[] = {
        {"the accelerator of a 6.84 under a 3.86 file's period", "6.84", "3.86", {{74, 4095}, {75, 0x7FF8}},
         Line("Inject_Period", "27636") + Line("Inject_Accelerator", "10"), 75},
        {"the vacuum of a 6.84 under a 3.62 file's 1-bar reading", "6.84", "3.62", {{90, 200}, {178, 0x012C}},
         Line("Pressure_1_Bar", "260") + Line("OBD_Vacuum", "50"), 178},
        {"174 of a 6.84 under a 3.62 file's Auto_Corr_MAP", "6.84", "3.62", {{92, 0x0500}, {85, 0x0000}, {174, 0x0562}},
         Line("Auto_Corr_MAP", "True"), 174},
        {"169 of a 3.87 under a 6.87 file's enrichment off", "3.87", "6.87", {{159, 0x0008}, {169, 0x1000}},
         Line("Enrichment_Petrol_ON", "False") + Line("Enrichment_Petrol_mls", "100"), 169},
        // 149 is the gas temperature's support below level 87, the injector ratios 5-8 from it.
        {"149 of a 6.84 under a 6.87 file", "6.84", "6.87", {{149, 0x0123}},
         Line("Supp_TempGas", "40") + Line("Inject_Ratio_56", "101") + Line("Inject_Ratio_78", "135"), 149},
        // 169 reads 100 ml whatever its bytes while the enrichment is off, yet sends what is held: the
        // 208 ml of a file whose firmware has no 169 went out as 51 40.
        {"169 of a 3.87 with the enrichment off under a 6.86 file", "3.87", "6.86", {{159, 0x0000}, {169, 0x00FF}},
         Line("Enrichment_Petrol_ON", "False") + Line("Enrichment_Petrol_mls", "208"), 169},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Identified(c.target);
        for (const auto &[id, w] : c.read) {
            const bool low_first = Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
            ASSERT_TRUE(Param_Decode_Bytes(id, low_first ? quint8(w & 0xFF) : quint8(w >> 8), low_first ? quint8(w >> 8) : quint8(w & 0xFF)));
        }
        Write_Bytes(path, File_With(c.lines, c.file_version));
        Car_File_Data data;
        ASSERT_EQ(CFG_File_Read_All(path, data, {true, false}), Car_File_Result::Done) << Car_File_Error.toStdString();
        EXPECT_EQ(Config_Object.PG_Delay, 9);
        quint8 b1 = 0, b2 = 0;
        ASSERT_TRUE(Param_Encode_Bytes(c.id, b1, b2));
        EXPECT_EQ(quint16(b1 << 8 | b2), c.read.back().second) << "parameter " << c.id;
    }
}

// A file's RPM at the end of every RPM range (8000) goes out as its own period (0E A6) where the
// controller holds a period beyond it (00 FF is 117,647 rpm, which the program shows as 8000): the
// file names 8000 rpm, not the controller's bytes. Before, 130 = 00 FF sent 00 FF, 133 = 00 01 sent
// 00 01, 67 = 01 FF sent 01 FF. The restore after a load reads its file alike; a key the file lacks
// leaves the controller's bytes.
TEST_F(CarFileTables, AFilesRpmAtTheEndOfItsRangeGoesOutAsItsOwnPeriodOverAFasterOneTheControllerHolds)
{
    const std::pair<int, const char *> words[] = {{67, "PG_RPM"},           {130, "GP_RPM_Petrol"},
                                                  {131, "GP_RPM_Gas"},      {132, "SaveMap_RPM_From"},
                                                  {133, "SaveMap_RPM_To"},  {166, "GP_RPM_Petrol_Idle"},
                                                  {168, "Enrichment_Petrol_RPM"}, {182, "GLS_CNP_RPM"}};
    for (const char *target : {"6.87", "3.87", "3.86"})
        for (const quint16 period : {quint16(0x00FF), quint16(0x0001), quint16(0x01FF), quint16(0x0EA5)})
            for (const int form : {0, 1, 2}) {   // the key in the file, absent, restored
                SCOPED_TRACE(testing::Message() << target << ", period " << std::hex << period << std::dec
                                                << (form == 0 ? ", file 8000" : form == 1 ? ", key absent" : ", restored"));
                Identified(target);
                Config_Object.CFG_PI_Extra_ON = false;
                Config_Object.Wire_Read = CFG_Wire_Bytes{};
                QByteArray lines = Line("CFG_PI_Extra_ON", "False");
                for (const auto &[id, key] : words) {
                    const bool low_first = Param_Wire_Kind(id) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
                    ASSERT_TRUE(Param_Decode_Bytes(id, low_first ? quint8(period) : quint8(period >> 8),
                                                   low_first ? quint8(period >> 8) : quint8(period)));
                    if (form != 1)
                        lines += Line(key, "8000");
                }
                for (int n = 1; n <= 8; ++n) {
                    Config_Object.Wire_Read.Pet_RPM_Period[size_t(n)] = period;
                    if (form != 1)
                        lines += Line("GPG_PET_RPM_RPM_" + QByteArray::number(n), "8000");
                }
                Config_Object.Wire_Read.OBD_ERR_RPM_Period = period;
                Config_Object.OBD_ERR_RPM = 8000;   // as the controller's bytes read
                if (form != 1)
                    lines += Line("OBD_ERR_RPM", "8000");
                Write_Bytes(path, File_With(lines, target));
                Car_File_Read_Options options;
                options.Connected = form != 2;
                options.Judged_With_Ident_In_Force = form == 2;
                Car_File_Data data;
                ASSERT_EQ(CFG_File_Read_All(path, data, options), Car_File_Result::Done) << Car_File_Error.toStdString();
                const quint16 want = form != 1 ? quint16(0x0EA6) : period;
                for (const auto &[id, key] : words) {
                    quint8 b1 = 0, b2 = 0;
                    ASSERT_TRUE(Param_Encode_Bytes(id, b1, b2));
                    EXPECT_EQ(quint16(b1 << 8 | b2), want) << key;
                }
                for (int n = 1; n <= 8; ++n) {
                    quint8 hi = 0, lo = 0;
                    Wire_RPM_Period(8000, Config_Object.Wire_Read.Pet_RPM_Period[size_t(n)], hi, lo);
                    EXPECT_EQ(quint16(hi << 8 | lo), want) << "petrol-by-RPM point " << n;
                }
                quint8 hi = 0, lo = 0;
                Wire_RPM_Period(Config_Object.OBD_ERR_RPM, Config_Object.Wire_Read.OBD_ERR_RPM_Period, hi, lo);
                EXPECT_EQ(quint16(hi << 8 | lo), want) << "OBD_ERR_RPM";
            }
}

// The petrol-by-RPM points are read from the controller and sent back only by the small family from
// level 71 below 87: a 3.62 file holds for them what the program started with, a 3.87 file points
// the program never sends at 3.87. Opened on a 3.86 (connected, or the restore after a load with the
// controller's points given), those keep the 3.86's own points, and a count no byte carries in them
// refuses nothing; a 3.86 file's points are read, and offline a file's points are read whatever its
// firmware. Before, the 3.62 and 3.87 files' points went out over the 3.86's, and the count 300
// refused the 3.62 file.
TEST_F(CarFileTables, PetrolRpmPointsOfAFirmwareThatNeverSendsThemKeepTheControllersPoints)
{
    GPG_PET_RPM_Table_Class in_file, controller, start;
    QByteArray lines;
    for (int n = 1; n <= 8; ++n) {
        in_file.RPM[n] = 3000 + 100 * n, in_file.Cyc[n] = n;
        controller.RPM[n] = 4000 + 50 * n, controller.Cyc[n] = 10 + n;
        start.RPM[n] = 5300, start.Cyc[n] = 9 - n;
        lines += Line("GPG_PET_RPM_RPM_" + QByteArray::number(n), QByteArray::number(in_file.RPM[n]))
                 + Line("GPG_PET_RPM_Cyc_" + QByteArray::number(n), QByteArray::number(in_file.Cyc[n]));
    }
    GPG_PET_RPM_Table_Class count_300 = in_file;
    count_300.Cyc[3] = 300;
    QByteArray lines_300 = lines;
    lines_300.replace(Line("GPG_PET_RPM_Cyc_3", "3"), Line("GPG_PET_RPM_Cyc_3", "300"));
    struct Case {
        const char *name;
        const char *file_version;
        const char *target;   // nullptr: offline
        bool restore;
        bool count_300;       // the file's third cycle count is 300
        bool kept;            // the controller's points stay
    } cases[] = {
        {"a 3.62 file on a 3.86", "3.62", "3.86", false, false, true},
        {"a 3.62 file with a count no byte carries on a 3.86", "3.62", "3.86", false, true, true},
        {"a 3.87 file on a 3.86", "3.87", "3.86", false, false, true},
        {"a 3.62 file restored onto a 3.86", "3.62", "3.86", true, false, true},
        {"a 3.87 file restored onto a 3.86", "3.87", "3.86", true, false, true},
        {"a 3.86 file on a 3.86", "3.86", "3.86", false, false, false},
        {"a 3.75 file on a 3.86", "3.75", "3.86", false, false, false},
        {"a 3.86 file restored onto a 3.86", "3.86", "3.86", true, false, false},
        {"a 3.62 file on a 3.62", "3.62", "3.62", false, false, false},
        {"a 3.62 file offline", "3.62", nullptr, false, false, false},
        {"a 3.87 file offline", "3.87", nullptr, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.target)
            Identified(c.target);
        else
            FW_Ident = FW_Ident_Class{};
        // What the program read from the controller; the restore reads over the defaults.
        Config_Editor_Data.GPG_PET_RPM_Table = c.restore ? start : controller;
        Car_File_Read_Options options;
        options.Connected = c.target && !c.restore;
        options.Judged_With_Ident_In_Force = c.restore;
        if (c.restore)
            options.Points_Kept_From = &controller;
        Write_Bytes(path, File_With(c.count_300 ? lines_300 : lines, c.file_version));
        Car_File_Data data;
        data.GPG_PET_RPM_Table = start;
        const Car_File_Result result = CFG_File_Read_All(path, data, options);
        EXPECT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
        if (result != Car_File_Result::Done)
            continue;
        EXPECT_EQ(Config_Object.PG_Delay, 9);
        const GPG_PET_RPM_Table_Class &want = c.kept ? controller : c.count_300 ? count_300 : in_file;
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(data.GPG_PET_RPM_Table.RPM[n], want.RPM[n]) << "point " << n;
            EXPECT_EQ(data.GPG_PET_RPM_Table.Cyc[n], want.Cyc[n]) << "point " << n;
        }
    }
}

// A curve point read from a file is refused only where no byte carries it: a factor outside
// 0 .. 1.99, an axis value outside the sensor table's span or what the byte carries, the fixed ends
// of curves 1-4 too (they went out clamped: 0A, FF, 00, without a word). The order of the points is
// no rule: the curves a controller holds and the diagram makes (equal, falling or reversed
// neighbours) are the program's own, and the files it writes of them are read.
TEST_F(CarFileTables, CurvePointsTheDiagramCouldNeverHoldDamageTheFile)
{
    struct Case {
        const char *name;
        QList<QPair<QByteArray, std::int32_t>> points;   // over the curves of a real car
        const char *damaged;
        bool diagram_on = true;
        int zero_curve = 0;   // a curve whose sixteen keys are all 0
    } cases[] = {
        {"vaporiser curve falling, as a controller may hold it", {{"FAC_5_X_1", -100}, {"FAC_5_X_2", -300}}, nullptr},
        {"vaporiser curve three times at one value", {{"FAC_5_X_0", -250}, {"FAC_5_X_1", -250}, {"FAC_5_X_2", -250}},
         nullptr},
        {"two equal axis values mid-table, as the diagram's keys make them (was refused at FAC_5_X_3)",
         {{"FAC_5_X_2", -335}, {"FAC_5_X_3", -335}}, nullptr},
        {"gas curve's axis falling, as rising bytes give it (was refused at FAC_2_X_2)",
         {{"FAC_2_X_1", 1200}, {"FAC_2_X_2", 1051}, {"FAC_2_X_3", 900}, {"FAC_2_X_4", 0}}, nullptr},
        {"vaporiser curve below its sensor's table (went out as FF)", {{"FAC_5_X_0", -900}}, "FAC_5_X_0"},
        {"vaporiser curve above its sensor's table (went out as 00)", {{"FAC_5_X_7", 2000}}, "FAC_5_X_7"},
        {"gas curve's fixed start above its sensor's table (went out as 0A)", {{"FAC_2_X_0", 1600}}, "FAC_2_X_0"},
        {"gas curve's fixed end below its sensor's table", {{"FAC_2_X_7", -401}}, "FAC_2_X_7"},
        {"pressure curve's fixed end beyond its byte (went out as FF)", {{"FAC_1_X_7", 99999}}, "FAC_1_X_7"},
        {"manifold curve below 0", {{"FAC_4_X_3", -1}}, "FAC_4_X_3"},
        {"voltage curve's fixed start below 0 (went out as 00)", {{"FAC_3_X_0", -5000}}, "FAC_3_X_0"},
        {"voltage curve above its ten bits", {{"FAC_3_X_6", 2100}, {"FAC_3_X_7", 2200}}, "FAC_3_X_6"},
        {"voltage curve's fixed end at the top of its ten bits", {{"FAC_3_X_7", 2040}}, nullptr},
        {"a factor above 1.99", {{"FAC_3_Y_4", 19901}}, "FAC_3_Y_4"},
        {"a factor below 0", {{"FAC_1_Y_0", -1}}, "FAC_1_Y_0"},
        {"a factor at 1.99", {{"FAC_1_Y_7", 19900}}, nullptr},
        {"gas curve's point 6 beyond its fixed end, as a controller gives it", {{"FAC_2_X_6", 1500}}, nullptr},
        {"two points at the table's cold end, as a controller gives them", {{"FAC_5_X_0", -400}, {"FAC_5_X_1", -400}},
         nullptr},
        {"a real car's curves", {}, nullptr},
        {"curves that are not read while the file's view is numeric", {{"FAC_5_X_1", -100}, {"FAC_5_X_2", -300}}, nullptr,
         false},
        // The form a program writes of a curve no controller gave it: no curve, left as the program
        // holds it, and the rest of the file read.
        {"a fifth curve of zeros, as a controller without one leaves it", {}, nullptr, true, 5},
        {"a gas curve of zeros", {}, nullptr, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Config_Object.TS_Type = 6;
        Config_Object.PG_Delay = 7;
        Config_Object.User_Name = QStringLiteral("Kept");
        Config_Object.Pressure_1_Bar = 1316;   // byte 255 reads 447 kPa
        FW_Ident = FW_Ident_Class{};
        QByteArray lines = Line("FAC_Diagram_ON", c.diagram_on ? "True" : "False");
        for (int curve = 1; curve <= 5; ++curve)
            for (int i = 0; i <= 7; ++i)
                for (const char xy : {'X', 'Y'}) {
                    const QByteArray key = Curve_Key_Bytes(curve, xy, i);
                    std::int32_t value = xy == 'X' ? Curve_Axis(curve, i) : DATA_Factor_From_Raw(Curve_Raw(curve, i));
                    for (const auto &[k, v] : c.points)
                        if (k == key)
                            value = v;
                    if (curve == c.zero_curve)
                        value = 0;
                    lines += Line(key, QByteArray::number(value));
                }
        Write_Bytes(path, File_With(lines));
        Car_File_Data data;
        data.FAC_Curve_Table[5].Axis.fill(-7);   // the curves before the file
        data.FAC_Curve_Table[2].Axis.fill(-7);
        const Car_File_Result result = CFG_File_Read_All(path, data, {false, true});
        if (c.damaged) {
            Expect_Nothing_Read(result, QLatin1String(c.damaged));
            EXPECT_EQ(data.FAC_Curve_Table[5].Axis[0], -7);
        } else {
            EXPECT_EQ(result, Car_File_Result::Done) << Car_File_Error.toStdString();
            EXPECT_EQ(Config_Object.PG_Delay, 9);
            if (c.zero_curve)
                EXPECT_EQ(data.FAC_Curve_Table[size_t(c.zero_curve)].Axis[3], -7);
        }
    }
}

} // namespace
