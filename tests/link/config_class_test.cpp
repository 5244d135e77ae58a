/*
 * Checks the global Config_Object and the functions that fill it: the field table that maps names
 * to members, the default routines, the cylinder count limits, the OBD to DIC flag move and the
 * type list lookups. A test first sets up firmware identity, link state and page readers, then
 * calls a CFG_ function and reads the result back from the global object. Since that state is
 * shared, the fixture resets the model before and after each test. Identify_Version and
 * Link_Connected must be set before the defaults run, because the values chosen depend on both.
 */
#include "model_test_util.h"
#include "link/config_defaults.h"
#include "support/fake_subsystems.h"

#include "core/globals.h"
#include "support/fake_config_editor.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/link_engine.h"
#include "support/fake_link_window.h"
#include "link/config_editor_data.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace model_test;

namespace {

class ConfigObject : public ::testing::Test {
protected:
    void SetUp() override { Model_Reset(); }
    void TearDown() override
    {
        Model_Reset();
        // A test that requests a transmit can leave this flag set; clearing it keeps a pending
        // write from reaching the next test.
        CFG_Transfer.CFG_Write_Pending = false;
    }
};

}   // namespace

TEST_F(ConfigObject, FieldTableNamesEveryFieldOnce)
{
    const auto &table = CFG_Field_Table();
    QSet<QString> names;
    QStringList no_key;
    for (const Config_Field &f : table) {
        EXPECT_FALSE(names.contains(QLatin1String(f.name))) << f.name;
        names.insert(QLatin1String(f.name));
        if (!f.has_key)
            no_key << QLatin1String(f.name);
        // Compares addresses, not contents: the lookup must return the table's own entry, so the
        // table has to be the same storage on every call. A duplicate name would fail here too, as
        // one name cannot lead to two entries.
        EXPECT_EQ(CFG_Field_Find(f.name), &f);
    }
    // The count is fixed on purpose: adding or removing a field in the table means changing this
    // number, and the list below as well if the field has no key.
    EXPECT_EQ(table.size(), 203u);
    no_key.sort();
    QStringList expected = {QStringLiteral("Car_Number"), QStringLiteral("Liambda_Scale"),
                            QStringLiteral("Supp_TempVap"), QStringLiteral("Inject_Start_2")};
    // Together with the four names above, the ten numbers 136 to 145 and the three from 160 to 162
    // make 17 fields without a key.
    for (int i = 136; i <= 145; ++i)
        expected << QStringLiteral("Param_Raw_%1").arg(i);
    for (int i = 160; i <= 162; ++i)
        expected << QStringLiteral("Param_Raw_%1").arg(i);
    // Both lists are sorted before the comparison, so the order of the table does not matter, only
    // which fields lack a key.
    expected.sort();
    EXPECT_EQ(no_key, expected);
    EXPECT_EQ(CFG_Field_Find("No_Such_Field"), nullptr);
    EXPECT_EQ(CFG_Field_Find(nullptr), nullptr);
}

TEST_F(ConfigObject, FieldTableReachesTheFields)
{
    Config_Object.PG_RPM = 777;
    Config_Object.Software_ETALON = 1288;
    Config_Object.Level_Invert = true;
    const Config_Field *f = CFG_Field_Find("PG_RPM");
    ASSERT_NE(f, nullptr);
    // std::get throws if the variant holds a pointer to another member type, so this line checks
    // the declared type as well as the field reached. The value was written through the object and
    // is read through the table, which proves that both mean the same member.
    EXPECT_EQ(Config_Object.*std::get<qint32 Config_Class::*>(f->member), 777);
    EXPECT_EQ(Config_Object.*std::get<quint16 Config_Class::*>(CFG_Field_Find("Software_ETALON")->member), 1288);
    EXPECT_TRUE(Config_Object.*std::get<bool Config_Class::*>(CFG_Field_Find("Level_Invert")->member));
    EXPECT_TRUE(std::holds_alternative<quint8 Config_Class::*>(CFG_Field_Find("TS_Type")->member));
    EXPECT_TRUE(std::holds_alternative<quint32 Config_Class::*>(CFG_Field_Find("OBD_ERR_Counter")->member));
}

TEST_F(ConfigObject, DefaultsRepairListTextsInAnyCase)
{
    Config_Object.Inject_Type = QStringLiteral("error");
    Config_Object.Level_Type = QStringLiteral("ERROR");
    Config_Object.Liambda_Type = QStringLiteral("Error");
    CFG_Defaults();
    EXPECT_EQ(Config_Object.Inject_Type, QStringLiteral("TYPE 1"));
    EXPECT_EQ(Config_Object.Level_Type, QStringLiteral("DISABLED"));
    EXPECT_EQ(Config_Object.Liambda_Type, QStringLiteral("0 - 1 V"));
    EXPECT_EQ(Config_Object.Liambda_Scale, 5);
    EXPECT_TRUE(Config_Object.Liambda_Sensor);

    // A text other than the error word must survive the defaults; replacing it would lose the
    // user's choice.
    Config_Object.Inject_Type = QStringLiteral("TYPE 7");
    CFG_Defaults();
    EXPECT_EQ(Config_Object.Inject_Type, QStringLiteral("TYPE 7"));
}

TEST_F(ConfigObject, DefaultsWithoutControllerForgetTheFirmware)
{
    Identify_Version(585);
    Config_Object.Work_Gas = 10;
    Link_Connected = true;
    CFG_Defaults();
    EXPECT_EQ(Config_Object.Program_Version, QStringLiteral("5.85"));
    EXPECT_EQ(Config_Object.Work_Gas, 10);
    EXPECT_EQ(FW_Ident.FW_Version_Number, 585);

    // The same call now takes the other branch: with no link the version text, date, both work
    // counters and the identified number are cleared, where the connected call above kept 5.85 and
    // the 10.
    Link_Connected = false;
    CFG_Defaults();
    EXPECT_TRUE(Config_Object.Program_Version.isEmpty());
    EXPECT_TRUE(Config_Object.Program_Date.isEmpty());
    EXPECT_EQ(Config_Object.Work_Gas, 0);
    EXPECT_EQ(Config_Object.Work_Petrol, 0);
    EXPECT_EQ(FW_Ident.FW_Version_Number, 0);
}

TEST_F(ConfigObject, DefaultsPlainValues)
{
    CFG_Defaults();
    const Config_Class &c = Config_Object;
    EXPECT_EQ(c.RPM_Filter, 10);
    EXPECT_TRUE(c.RPM_AutoFilter);
    EXPECT_EQ(c.RPM_Source, QStringLiteral("1:5"));
    EXPECT_EQ(c.PG_Temper, 30);
    EXPECT_EQ(c.PG_RPM, 600);
    EXPECT_EQ(c.GP_RPM_Petrol, 5000);
    EXPECT_EQ(c.Blow_Off_Gas_Period, 120);
    EXPECT_EQ(c.Period_Save_Map, 242);
    EXPECT_EQ(c.Inject_Min, 2000);
    EXPECT_EQ(c.Infl_Turbo, -22);
    EXPECT_EQ(c.Supp_TempVap, 70);
    EXPECT_EQ(c.Inject_Ratio_78, 135);
    EXPECT_EQ(c.OBD_Vacuum, 50);
    EXPECT_EQ(c.Enrichment_Petrol_RPM, 1000);
    EXPECT_FALSE(c.Auto_Corr_MAP);   // no DIC power mode without a controller
    EXPECT_FALSE(c.PG_TempVapBreak_ON);
    EXPECT_EQ(c.Inject_Accelerator, 10);
    // The checks use indexes 1 to 8 of the table: from the first to the last point the RPM falls
    // from 5300 to 5000 and the cycles from 8 to 1.
    EXPECT_EQ(Config_Editor_Data.GPG_PET_RPM_Table.RPM[1], 5300);
    EXPECT_EQ(Config_Editor_Data.GPG_PET_RPM_Table.RPM[8], 5000);
    EXPECT_EQ(Config_Editor_Data.GPG_PET_RPM_Table.Cyc[1], 8);
    EXPECT_EQ(Config_Editor_Data.GPG_PET_RPM_Table.Cyc[8], 1);
}

TEST_F(ConfigObject, DefaultsFollowThePageAndTheFirmware)
{
    Config_Object.Pressure_1_Bar = 1316;
    for (int kind : {-1, 0, 1, 2}) {
        // A marker value, set again in each round, so that a kind which writes nothing shows up as
        // -7 instead of the value from the round before.
        Config_Object.RPM_Sensitiv = -7;
        ON_CALL(Fake_Link_Window().Config_Page_Readers, RPM_Source_Kind).WillByDefault([kind] { return kind; });
        CFG_Defaults();
        // Indexed by kind + 1: kind -1 picks -7 (left untouched), 0 picks 250, 1 the converted raw
        // value 205, and 2 picks 1320.
        const qint32 expected[] = {-7, 250, DATA_MAP_From_Raw(205), 1320};
        EXPECT_EQ(Config_Object.RPM_Sensitiv, expected[kind + 1]) << kind;
    }

    // An odd value shows whether the defaults write the field: 999 stays until the page reports
    // the first MAP type, and then becomes 1316.
    Config_Object.Pressure_1_Bar = 999;
    CFG_Defaults();
    EXPECT_EQ(Config_Object.Pressure_1_Bar, 999);
    ON_CALL(Fake_Link_Window().Config_Page_Readers, MAP_Type_Is_First).WillByDefault([] { return true; });
    CFG_Defaults();
    EXPECT_EQ(Config_Object.Pressure_1_Bar, 1316);

    // The link must be up here, because defaults without a controller set the firmware number back
    // to 0 and the version cases below would not be reached.
    Link_Connected = true;
    Identify_Version(163);
    CFG_Defaults();
    EXPECT_EQ(Config_Object.Inject_Corr_Count, 2000);
    // 163 and 162 lie on either side of a version limit: the count goes from 2000 to 5. The 77
    // proves that the factor of 100 is written by the second call and not left over.
    Config_Object.Inject_Corr_Factor = 77;
    Identify_Version(162);
    CFG_Defaults();
    EXPECT_EQ(Config_Object.Inject_Corr_Count, 5);
    EXPECT_EQ(Config_Object.Inject_Corr_Factor, 100);

    Identify_Version(580, "2016.11.10");
    CFG_Defaults();
    EXPECT_TRUE(Config_Object.Auto_Corr_MAP);

    int curves = 0;
    ON_CALL(Fake_Calibration().Calibration_Script_Words, FAC_Curves_Default).WillByDefault([&] { ++curves; });
    Config_Object.FAC_Diagram_ON = false;
    CFG_Defaults();
    EXPECT_EQ(curves, 0);
    Config_Object.FAC_Diagram_ON = true;
    CFG_Defaults();
    EXPECT_EQ(curves, 1);
}

TEST_F(ConfigObject, InjectorDefaultsOfTheFreeType)
{
    Config_Object.Inject_Type = QStringLiteral("ANOTHER");
    Identify_Version(585);
    CFG_Inject_Defaults();
    EXPECT_EQ(Config_Object.Inject_Duty, 560);
    EXPECT_EQ(Config_Object.Inject_Period, 1120);
    EXPECT_EQ(Config_Object.Inject_Start, 5000);
    EXPECT_EQ(Config_Object.Inject_Start_2, 5000);
    // The free type takes its timing from the firmware: 585 gives duty 560 and period 1120, while
    // 385 gives 280 and 140.
    Identify_Version(385);
    CFG_Inject_Defaults();
    EXPECT_EQ(Config_Object.Inject_Duty, 280);
    EXPECT_EQ(Config_Object.Inject_Period, 140);

    bool season = false;
    ON_CALL(Fake_Link_Window().Config_Page_Readers, Enable_Season_Auto).WillByDefault([&](bool on) { season = on; });
    Config_Object.Inject_Type = QStringLiteral("TYPE 3");
    // Starts from 0 so that the 10 expected below must come from this call, even though the named
    // type leaves the duty alone.
    Config_Object.Inject_Accelerator = 0;
    CFG_Inject_Defaults();
    EXPECT_TRUE(season);
    EXPECT_EQ(Config_Object.Inject_Duty, 280);   // left as it was
    EXPECT_EQ(Config_Object.Inject_Accelerator, 10);
}

TEST_F(ConfigObject, TypeDefaults)
{
    int lambda_applied = 0;
    ON_CALL(Config_Fakes().Config_Hooks, CFG_LS_Type_Apply).WillByDefault([&] { ++lambda_applied; });
    CFG_Type_Defaults();
    const Config_Class &c = Config_Object;
    EXPECT_EQ(c.Inject_Type, QStringLiteral("TYPE 1"));
    EXPECT_EQ(c.Inject_Num, 4);   // no controller: small family
    EXPECT_EQ(c.Liambda_Type, QStringLiteral("0 - 1 V"));
    EXPECT_EQ(lambda_applied, 1);
    EXPECT_TRUE(c.Liambda_Sensor);
    EXPECT_EQ(c.Level_Type, QStringLiteral("DISABLED"));
    EXPECT_TRUE(c.Level_Invert);
    EXPECT_TRUE(c.Level_90);
    EXPECT_EQ(c.Level1, 100);
    EXPECT_EQ(c.Level5, 500);
    EXPECT_TRUE(c.Level_Low);
    EXPECT_EQ(c.Level_Sensitiv, 64);
    EXPECT_EQ(c.Software_ETALON, 1288);
}

TEST_F(ConfigObject, CylinderCountWithinTheFamily)
{
    qint32 shown = 0;
    ON_CALL(Fake_Link_Window().Config_Page_Readers, Cylinders_Set).WillByDefault([&](qint32 n) { shown = n; });
    struct Case { int version; qint32 asked, result; };
    // Rows are version, asked, result. Asking for 6 gives 4 on 550 but 6 on 650; asking for 1
    // gives 4 on 650 but 2 on 363. A count that fits, such as 3 on 363, passes unchanged.
    const Case cases[] = {{385, 6, 4}, {550, 6, 4}, {650, 6, 6}, {650, 1, 4}, {363, 1, 2}, {363, 3, 3}, {685, 8, 8}};
    for (const Case &c : cases) {
        Identify_Version(c.version);
        CFG_Cylinders_Set(c.asked);
        EXPECT_EQ(Config_Object.Inject_Num, c.result) << c.version << " " << c.asked;
        // The page is handed the corrected count, not the one asked for, so the display and the
        // object agree.
        EXPECT_EQ(shown, c.result);
    }
}

TEST_F(ConfigObject, ResetDefaultsRefillsAndTransmits)
{
    int refills = 0;
    ON_CALL(Config_Fakes().Config_Hooks, CFG_To_Controls).WillByDefault([&] {
        ++refills;
        EXPECT_EQ(Config_Object.PG_RPM, 600);   // the defaults are in place first
    });
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    const bool together = Settings.All_Togetheer;
    // With this setting on, a transmit request for code 11 can be widened to code 5, so it is off
    // here and put back at the end, as Settings is global.
    Settings.All_Togetheer = false;
    Link_Connected = true;
    Action_Queue_Clear();
    Config_Object.PG_RPM = 1;
    CFG_Reset_Defaults();
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(Action_Queue_Take(), 11);
    // Without a controller nothing is sent.
    Link_Connected = false;
    CFG_Reset_Defaults();
    // Taking from an empty queue returns 0, which is how the test sees that nothing was queued.
    EXPECT_EQ(Action_Queue_Take(), 0);
    Settings.All_Togetheer = together;
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault(testing::Return(bool{}));
}

TEST_F(ConfigObject, DicFlagsFromObd)
{
    Config_Class &c = Config_Object;
    // Restores the starting flags: OBD correction and its idle part on, its power part off, and
    // the three DIC flags off. It must run again before the last case, because a successful move
    // clears the OBD flags.
    auto obd = [&] {
        c.OBD_Corr_ON = true;
        c.OBD_Corr_PW_ON = false;
        c.OBD_Corr_IR_ON = true;
        c.DIC_Adaptation_ON = false;
        c.DIC_Power_ON = false;
        c.DIC_Idle_Run_ON = false;
    };
    obd();
    c.Auto_Corr_MAP = false;
    CFG_DIC_Flags_From_OBD();
    EXPECT_FALSE(c.DIC_Power_ON);
    EXPECT_TRUE(c.OBD_Corr_ON);

    c.Auto_Corr_MAP = true;
    // With the power flag the three settings move one to one: on, off, on become adaptation on,
    // power off, idle on, and the OBD side is cleared.
    FW_Ident.FW_DIC_Power_Flag = true;
    CFG_DIC_Flags_From_OBD();
    EXPECT_TRUE(c.DIC_Adaptation_ON);
    EXPECT_FALSE(c.DIC_Power_ON);
    EXPECT_TRUE(c.DIC_Idle_Run_ON);
    EXPECT_FALSE(c.OBD_Corr_ON);
    EXPECT_FALSE(c.OBD_Corr_PW_ON);
    EXPECT_FALSE(c.OBD_Corr_IR_ON);

    obd();
    // Without the power flag DIC_Power_ON comes out true although OBD_Corr_PW_ON is false, and
    // OBD_Corr_ON stays set.
    FW_Ident.FW_DIC_Power_Flag = false;
    CFG_DIC_Flags_From_OBD();
    EXPECT_TRUE(c.DIC_Power_ON);
    EXPECT_FALSE(c.DIC_Adaptation_ON);
    EXPECT_TRUE(c.OBD_Corr_ON);
}

TEST_F(ConfigObject, TypeListLookups)
{
    EXPECT_EQ(GLS_Type_Name(0), QStringLiteral("DISABLED"));
    EXPECT_EQ(GLS_Type_Name(5), QStringLiteral("SOFTWARE"));
    // Valid indexes end at 5; one past either end gives the Error text, which CFG_Defaults later
    // replaces with DISABLED.
    EXPECT_EQ(GLS_Type_Name(6), QStringLiteral("Error"));
    EXPECT_EQ(GLS_Type_Name(-1), QStringLiteral("Error"));
    EXPECT_EQ(GLS_Type_Index(QStringLiteral("TYPE B")), 2);
    // An unknown name gives 0, the same index as DISABLED, so a caller cannot tell the two apart
    // from the result.
    EXPECT_EQ(GLS_Type_Index(QStringLiteral("nothing")), 0);
    EXPECT_EQ(CFG_Lambda_Scale_Of(QStringLiteral("0,8 - 1,6 V")), 3);
    EXPECT_EQ(CFG_Lambda_Scale_Of(QStringLiteral("QV-N5")), 1);
    EXPECT_EQ(CFG_Lambda_Scale_Of(QStringLiteral("?")), 1);
    EXPECT_EQ(Array_Item(10, RPM_Divider_Names), QStringLiteral("1:10"));
}
