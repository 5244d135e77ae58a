/*
 * Feeds made-up identification replies to the decoder and checks what it leaves in shared global
 * state. One reply fills the firmware record, the configuration texts and the frame lengths. The
 * version number stored there then decides the level predicates, the cylinder limits, the feature
 * switches and which configuration flags survive. Some tests skip the reply and write the version
 * or date straight into the globals, because the predicates read them from there. Mock actions
 * record what reaches the windows and neighbouring modules, and the state is reset around each
 * test because it outlives a single one.
 */
#include "model_test_util.h"
#include "support/fake_subsystems.h"

#include "core/globals.h"
#include "core/settings.h"
#include "support/fake_link_window.h"
#include "link/calibration_data.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

class Identification : public ::testing::Test {
protected:
    void SetUp() override { Model_Reset(); }
    void TearDown() override { Model_Reset(); }
};

// Sets only the version number before asking, so the answer does not come from a decoded reply.
// The number stays in the global afterwards, so a later check has to set its own.
bool Level_At(int version, int level)
{
    FW_Ident.FW_Version_Number = version;
    return FW_Level(level);
}

}   // namespace

TEST_F(Identification, BigFamilyBlockSetsVersionFamilyAndLengths)
{
    int log_kind = -1;
    ON_CALL(Service_Fakes().Connection_Services, Log_Event).WillByDefault([&](std::uint8_t kind, const QString &) { log_kind = kind; return true; });
    Ident_Fields f;   // "BVflux6", 2017.03.01, 5.85
    f.level = 3;
    ASSERT_TRUE(Identify(f));

    EXPECT_EQ(FW_Ident.Ident_Level, 3);
    // The part before the dot counts hundreds and the part after it is added: 5.85 gives 5 * 100 +
    // 85 = 585. The hundreds digit then selects the family and the last two digits are the level.
    EXPECT_EQ(FW_Ident.FW_Version_Number, 585);
    EXPECT_EQ(Config_Object.Program_Version, QStringLiteral("5.85"));
    EXPECT_EQ(Config_Object.Program_Date, QStringLiteral("2017.03.01"));
    EXPECT_EQ(FW_Ident.FW_Model_Index, 5);
    EXPECT_EQ(FW_Ident.FW_Model_Code, QStringLiteral("BVf6"));
    // The display name is looked up in the settings by model index and is not the raw text of the
    // reply.
    EXPECT_EQ(Config_Object.Program_Name, Settings.Program_Names[5]);
    EXPECT_EQ(FW_Ident.FW_Model_Quoted, QLatin1Char('"') + Settings.Program_Names[5] + QLatin1Char('"'));
    EXPECT_EQ(Config_Object.Work_Gas, 0x012345);
    EXPECT_EQ(Config_Object.Work_Petrol, 0x00ABCD);
    EXPECT_EQ(log_kind, 4);

    EXPECT_TRUE(FW_Ident.FW_Byte_Order_Flag);
    EXPECT_FALSE(FW_Ident.FW_Small_Family_Flag);
    EXPECT_FALSE(FW_Ident.FW_Variant_Flag);
    EXPECT_EQ(Link_Frames.Live_Length, 74);
    EXPECT_EQ(Link_Frames.Reply_Length_36, 150);
    EXPECT_EQ(Link_Frames.Reply_Length_37, 56);
    // This length depends on the family: 20 here, 4 for the small family.
    EXPECT_EQ(Link_Frames.Reply_Length_43, 20);
    EXPECT_EQ(Link_Frames.Reply_Length_39, 32);
    EXPECT_EQ(FW_Ident.Ident_Emergency_Count, 7);
    EXPECT_EQ(Link_Frames.Reply_Length_62, 13);
    EXPECT_EQ(Link_Frames.Reply_Length_64, 40);

    EXPECT_TRUE(FW_Level_85());
    EXPECT_FALSE(FW_Level_87());
    EXPECT_TRUE(FW_Family_568());
    EXPECT_TRUE(FW_Ident.FW_Factor_Direct_Flag);   // big family at level 64
    EXPECT_TRUE(FW_Ident.FW_OBD_Module_Flag);
    EXPECT_TRUE(FW_Ident.FW_Diagram_Flag);
    EXPECT_TRUE(FW_Ident.FW_DIC_Power_Flag);
    EXPECT_EQ(FW_Ident.TS_Type_Position, 151);
    // Versions 500..599 take at most four cylinders.
    EXPECT_EQ(FW_Ident.FW_Cylinders_Min, 4);
    EXPECT_EQ(FW_Ident.FW_Cylinders_Max, 4);
}

TEST_F(Identification, SmallFamilyBlockSetsItsOwnLengthsAndVariant)
{
    bool variant_applied = false;
    ON_CALL(Config_Fakes().Identification_Views, CFG_Variant_Apply).WillByDefault([&] { variant_applied = true; });
    Ident_Fields f;
    f.name = "Varnel KA";   // blanks are ignored when the model is identified
    f.version = "1.85";
    ASSERT_TRUE(Identify(f));

    EXPECT_EQ(FW_Ident.FW_Version_Number, 185);
    EXPECT_TRUE(FW_Ident.FW_Small_Family_Flag);
    EXPECT_FALSE(FW_Ident.FW_Byte_Order_Flag);
    EXPECT_TRUE(FW_Ident.FW_Variant_Flag);
    EXPECT_TRUE(variant_applied);
    EXPECT_EQ(FW_Ident.FW_Model_Code, QStringLiteral("KA"));
    EXPECT_EQ(Link_Frames.Reply_Length_43, 4);   // replaced for the small family
    EXPECT_EQ(FW_Ident.FW_Cylinders_Min, 2);
    EXPECT_EQ(FW_Ident.FW_Cylinders_Max, 4);
    EXPECT_EQ(FW_Ident.TS_Type_Position, 123);
    EXPECT_TRUE(FW_Ident.FW_Factor_Direct_Flag);   // small family at level 63
    EXPECT_TRUE(FW_Level_71_Small());
    // Level 85 is above 77, but this predicate refuses versions 100 to 199, so 185 fails where 677
    // passes.
    EXPECT_FALSE(FW_Level_77_No_1());

    // A second identification has to undo the first one's results: 387 is also in the small
    // family, but the variant flag set by 185 must drop and the position must move from 123 to
    // 109.
    Identify_Version(387);
    EXPECT_EQ(FW_Ident.TS_Type_Position, 109);
    EXPECT_FALSE(FW_Ident.FW_Variant_Flag);
}

TEST_F(Identification, ShortReplyChangesNothing)
{
    // Sets up known values first. The rejected reply below carries 1.70, so even a partly applied
    // decode would show as a changed version, name or length.
    Identify_Version(585);
    Link_Frames.Live_Length = 74;
    const Config_Class before = Config_Object;
    Ident_Fields f;
    f.version = "1.70";
    QByteArray r = Ident_Reply(f, 0);
    r.chop(1);   // 48 bytes: the sum byte missing, so the last length byte would be the sum
    EXPECT_FALSE(Ident_Decode(reinterpret_cast<const quint8 *>(r.constData()), int(r.size())));
    // The claimed length of 100 is more than enough, so a length check alone would not stop this
    // call; the null pointer has to be refused as well.
    EXPECT_FALSE(Ident_Decode(nullptr, 100));
    EXPECT_EQ(FW_Ident.FW_Version_Number, 585);
    EXPECT_EQ(Config_Object.Program_Version, before.Program_Version);
    EXPECT_EQ(Config_Object.Program_Name, before.Program_Name);
    EXPECT_EQ(Link_Frames.Live_Length, 74);
    // The smallest complete block and a much longer one are both read.
    EXPECT_TRUE(Ident_Decode(reinterpret_cast<const quint8 *>(Ident_Reply(f, 0).constData()), Ident_Reply_Min_Length));
    EXPECT_EQ(FW_Ident.FW_Version_Number, 170);
    // A named array keeps the bytes alive while the decoder reads through the raw pointer, and it
    // supplies the size. The 200 makes the block longer than the minimum, which must not lead to a
    // refusal.
    const QByteArray big = Ident_Reply(f, 200);
    EXPECT_TRUE(Ident_Decode(reinterpret_cast<const quint8 *>(big.constData()), int(big.size())));
}

TEST_F(Identification, TextFieldsKeepEveryByte)
{
    Ident_Fields f;
    f.name = QByteArray("\xC0\xA0X\x85 ", 5);   // not a model: the name is replaced by "Unknow"
    // The literal is split because a hex escape takes in as many hex digits as follow, so the 6
    // would otherwise become part of it. The two pieces hold 3 + 7 = 10 bytes, matching the
    // explicit length.
    f.date = QByteArray("20\xFF" "6.11.10", 10);
    ASSERT_TRUE(Identify(f));
    EXPECT_EQ(Config_Object.Program_Name, QStringLiteral("Unknow"));
    // Latin-1 maps each byte to exactly one character, so 0xFF survives and the length stays 10.
    // Decoding as UTF-8 would turn that byte into a replacement character.
    EXPECT_EQ(Config_Object.Program_Date, QString::fromLatin1(QByteArray("20\xFF" "6.11.10", 10)));
    EXPECT_EQ(Config_Object.Program_Date.size(), 10);
}

TEST_F(Identification, VersionText)
{
    struct Case { const char *text; qint32 number; };
    // The number after the dot is taken as it stands, not as a decimal fraction: 8.7 gives 807,
    // not 870. Text without a dot is a plain number, so 12 stays 12. A missing or non-numeric part
    // makes the whole result 0, while a leading blank is accepted.
    const Case cases[] = {{"1.84", 184}, {"5.05", 505}, {"8.7", 807}, {"12", 12}, {"", 0},
                          {"1.", 0},     {"a.10", 0},   {"1.8x", 0}, {" 3.72", 372}};
    for (const Case &c : cases)
        EXPECT_EQ(FW_Version_From_Text(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST_F(Identification, ModelTableLastMatchingRowWins)
{
    // Lower case and blanks do not prevent the match.
    EXPECT_EQ(FW_Model_Identify(QStringLiteral("bvflux 8 obd")), Settings.Program_Names[11]);
    EXPECT_EQ(FW_Ident.FW_Model_Index, 11);
    EXPECT_EQ(FW_Ident.FW_Model_Code, QStringLiteral("BVf8"));
    // No match: display name "Unknow", index and code kept.
    EXPECT_EQ(FW_Model_Identify(QStringLiteral("Other")), QStringLiteral("Unknow"));
    EXPECT_EQ(FW_Model_Identify(QString()), QStringLiteral("Unknow"));
    // Two failed lookups have left the index of the last match in place, so only the returned name
    // tells whether a lookup succeeded.
    EXPECT_EQ(FW_Ident.FW_Model_Index, 11);
}

TEST_F(Identification, LevelPredicatesByFamily)
{
    struct Case { int version, level; bool expected; };
    // A version passes when its last two digits reach the level and its hundreds digit is 1, 3, 5,
    // 6 or 8. So 187 passes level 87 and 186 does not, while 487 and 770 fail on the hundreds
    // digit although their levels are high enough.
    const Case cases[] = {
        {187, 87, true},  {186, 87, false}, {487, 87, false}, {199, 87, true},  {200, 63, false},
        {363, 63, true},  {362, 63, false}, {399, 63, true},  {563, 63, true},  {663, 64, false},
        {664, 64, true},  {870, 70, true},  {770, 70, false}, {0, 63, false},   {899, 87, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Level_At(c.version, c.level), c.expected) << c.version << " level " << c.level;

    FW_Ident.FW_Version_Number = 565;
    EXPECT_TRUE(FW_Family_568());
    // 555 has the same hundreds digit as 565, so the family test also depends on the last two
    // digits.
    FW_Ident.FW_Version_Number = 555;
    EXPECT_FALSE(FW_Family_568());
    FW_Ident.FW_Version_Number = 371;
    EXPECT_TRUE(FW_Level_71_Small());
    FW_Ident.FW_Version_Number = 571;
    EXPECT_FALSE(FW_Level_71_Small());
    FW_Ident.FW_Version_Number = 177;
    EXPECT_FALSE(FW_Level_77_No_1());
    FW_Ident.FW_Version_Number = 677;
    EXPECT_TRUE(FW_Level_77_No_1());
}

TEST_F(Identification, DateGatedLevels)
{
    // The date matters only at exactly the named level. Version 180 needs a program date no
    // earlier than the given one, 181 passes even with a date in 2000, and 179 fails whatever the
    // date.
    FW_Ident.FW_Version_Number = 180;
    Config_Object.Program_Date = QStringLiteral("2016.11.09");
    EXPECT_FALSE(FW_Level_80_Date(QStringLiteral("2016.11.10")));
    Config_Object.Program_Date = QStringLiteral("2016.11.10");
    EXPECT_TRUE(FW_Level_80_Date(QStringLiteral("2016.11.10")));
    FW_Ident.FW_Version_Number = 181;
    Config_Object.Program_Date = QStringLiteral("2000.01.01");
    EXPECT_TRUE(FW_Level_80_Date(QStringLiteral("2016.11.10")));
    EXPECT_TRUE(FW_Level_81_Date(QStringLiteral("2017.05.25")));   // 181 is not date-gated
    // The program date is still 2000.01.01 from above. At level 81 the gate does apply to 381, so
    // it fails where 181 passed.
    FW_Ident.FW_Version_Number = 381;
    EXPECT_FALSE(FW_Level_81_Date(QStringLiteral("2017.05.25")));
    FW_Ident.FW_Version_Number = 179;
    EXPECT_FALSE(FW_Level_80_Date(QStringLiteral("2000.01.01")));
    FW_Ident.FW_Version_Number = 584;
    EXPECT_FALSE(FW_Level_84_Date(QStringLiteral("2019.11.06")));
    FW_Ident.FW_Version_Number = 585;
    EXPECT_TRUE(FW_Level_84_Date(QStringLiteral("2019.11.06")));

    // Here the module flag counts too: with it clear 582 passes the big-family check, and with it
    // set the same version fails.
    FW_Ident.FW_Version_Number = 582;
    FW_Ident.FW_OBD_Module_Flag = false;
    Config_Object.Program_Date = QStringLiteral("2018.01.01");
    EXPECT_TRUE(FW_Level_82_Big());
    EXPECT_TRUE(FW_Level_82_Date(QStringLiteral("2017.11.20")));
    EXPECT_FALSE(FW_Level_82_Date(QStringLiteral("2018.11.20")));
    FW_Ident.FW_OBD_Module_Flag = true;
    EXPECT_FALSE(FW_Level_82_Big());
    FW_Ident.FW_Version_Number = 583;
    EXPECT_FALSE(FW_Level_82_Date(QStringLiteral("2000.01.01")));
}

TEST_F(Identification, CylinderLimitsOfTheFamilies)
{
    Identify_Version(585);
    EXPECT_EQ(FW_Ident.FW_Cylinders_Min, 4);
    EXPECT_EQ(FW_Ident.FW_Cylinders_Max, 4);
    // 585 and 685 differ only in the hundreds digit, which raises the maximum from 4 to 8.
    Identify_Version(685);
    EXPECT_EQ(FW_Ident.FW_Cylinders_Min, 4);
    EXPECT_EQ(FW_Ident.FW_Cylinders_Max, 8);
    Identify_Version(362);
    EXPECT_EQ(FW_Ident.FW_Cylinders_Min, 4);   // the minimum 2 needs level 63
    EXPECT_EQ(FW_Ident.FW_Cylinders_Max, 4);
}

TEST_F(Identification, ObdModelsOfTheBigFamilyHaveNoModuleFlag)
{
    Ident_Fields f;
    // The name starts with BVflux6, which alone gives index 5, yet the OBD row 10 must win. The
    // version stays at 5.85 for both names, so the flag differs because of the model alone.
    f.name = "BVflux6OBD";
    f.version = "5.85";
    Identify(f);
    EXPECT_EQ(FW_Ident.FW_Model_Index, 10);
    EXPECT_FALSE(FW_Ident.FW_OBD_Module_Flag);
    f.name = "BVflux6";
    Identify(f);
    EXPECT_TRUE(FW_Ident.FW_OBD_Module_Flag);
    // Now the name stays plain and only the level drops, which is enough to clear the flag.
    f.version = "5.69";
    Identify(f);
    EXPECT_FALSE(FW_Ident.FW_OBD_Module_Flag);
}

TEST_F(Identification, FeatureSwitchesReachTheMainWindow)
{
    FW_Feature_Switches seen;
    int calls = 0;
    ON_CALL(Fake_Link_Window().Firmware_Switch_Window, Features_Applied).WillByDefault([&](const FW_Feature_Switches &s) {
        seen = s;
        ++calls;
    });
    FW_Features_Apply();   // start-up: no controller
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seen.Menu_Tools_Valve);
    EXPECT_FALSE(seen.Menu_Tools_TS);
    EXPECT_FALSE(seen.Panel_GEN_Range);
    EXPECT_TRUE(seen.Button_GEN_ID_Down);

    // Identification applies the switches itself, so the count rises to 2 without a direct call.
    Identify_Version(585);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(seen.Menu_Tools_Valve);
    EXPECT_FALSE(seen.Menu_Tools_TS);
    EXPECT_TRUE(seen.Panel_GEN_Range);
    EXPECT_TRUE(seen.Temp_Sensor_Types);
    EXPECT_FALSE(seen.Consumption_Window);

    // 381 and 382 lie on either side of the level at which the range panel appears in this family.
    Identify_Version(381);
    EXPECT_TRUE(seen.Menu_Tools_TS);
    EXPECT_FALSE(seen.Panel_GEN_Range);
    Identify_Version(382);
    EXPECT_TRUE(seen.Panel_GEN_Range);
    Identify_Version(172);
    EXPECT_FALSE(seen.Menu_Tools_Valve);
    EXPECT_TRUE(seen.Menu_Tools_TS);   // the variant
    EXPECT_EQ(FW_Ident.YW_Codes, (QList<qint32>{1, 2, 4, 8}));
    Identify_Version(171);
    EXPECT_EQ(FW_Ident.YW_Codes, (QList<qint32>{1, 2, 4}));
}

TEST_F(Identification, FeatureSwitchesClearFlagsTheFirmwareCannotHold)
{
    Config_Class &c = Config_Object;
    // Identification clears flags in place and a cleared flag stays false, so they are set again
    // before each version. Otherwise a flag lost in an earlier round would look as if the current
    // version had cleared it.
    auto set_all = [&] {
        c.Auto_Corr_MAP = c.Buzzer_Petrol_Mode_ON = c.CFG_Map_Fixed_Petrol_ON = c.CFG_GI_Closed_ON = true;
        c.CFG_PI_Valvetronic_ON = c.CFG_PI_Start_Stop_ON = c.CFG_PI_Extra_ON = true;
        c.PG_Yellow_Wire = 4;
    };
    set_all();
    Identify_Version(380);   // small family, level 80, not the variant
    EXPECT_TRUE(c.Auto_Corr_MAP);
    EXPECT_TRUE(c.Buzzer_Petrol_Mode_ON);
    EXPECT_TRUE(c.CFG_Map_Fixed_Petrol_ON);
    EXPECT_TRUE(c.CFG_PI_Extra_ON);
    // The wire setting was 4 before identification and has been put back to 1.
    EXPECT_EQ(c.PG_Yellow_Wire, 1);

    set_all();
    Identify_Version(580);   // big family: no petrol-mode buzzer, no pressure-drop enrichment
    EXPECT_TRUE(c.Auto_Corr_MAP);
    EXPECT_FALSE(c.Buzzer_Petrol_Mode_ON);
    EXPECT_FALSE(c.CFG_PI_Extra_ON);
    EXPECT_TRUE(c.CFG_PI_Valvetronic_ON);

    set_all();
    // Same level as 380 above, but the variant loses the two MAP flags that 380 keeps.
    Identify_Version(180);   // the variant
    EXPECT_FALSE(c.Auto_Corr_MAP);
    EXPECT_FALSE(c.CFG_Map_Fixed_Petrol_ON);
    EXPECT_TRUE(c.CFG_GI_Closed_ON);

    set_all();
    Identify_Version(377);
    EXPECT_FALSE(c.Auto_Corr_MAP);
    EXPECT_FALSE(c.CFG_GI_Closed_ON);
    EXPECT_FALSE(c.CFG_PI_Valvetronic_ON);
    EXPECT_FALSE(c.CFG_PI_Start_Stop_ON);
}

TEST_F(Identification, BlankLevelByteCountsAsZero)
{
    Ident_Fields f;
    // 32 is the character code of a blank; taken as a number it would be read as level 32.
    f.level = 32;
    Identify(f);
    EXPECT_EQ(FW_Ident.Ident_Level, 0);
}

TEST_F(Identification, UpdateCheckDisablesTheMainWindow)
{
    MSG_Kinds message = MSG_Kinds::None;
    int downloads = 0;
    bool enabled = true;
    ON_CALL(Fake_Link_Window().Firmware_Switch_Window, Update_Message).WillByDefault([&](MSG_Kinds kind) { message = kind; });
    ON_CALL(Fake_Link_Window().Firmware_Switch_Window, Download_Page_Open).WillByDefault([&] { ++downloads; });
    ON_CALL(Fake_Link_Window().Firmware_Switch_Window, Main_Window_Enable).WillByDefault([&](bool on) { enabled = on; });

    // Set beforehand so that the check can be seen to clear it.
    Close_Pending = true;
    FW_Ident.Ident_Level = 0x40;
    EXPECT_TRUE(FW_Update_Check(true));
    EXPECT_FALSE(Close_Pending);
    EXPECT_EQ(message, MSG_Kinds::Version_Error);
    EXPECT_EQ(downloads, 1);
    EXPECT_FALSE(enabled);

    // The level is still too high, but the argument changes the response: false gives the other
    // message and does not open the download page again.
    EXPECT_TRUE(FW_Update_Check(false));
    EXPECT_EQ(message, MSG_Kinds::Incompatible);
    EXPECT_EQ(downloads, 1);

    message = MSG_Kinds::None;
    // 0x3F is the highest level accepted, one below the 0x40 refused above. The first check left
    // the window disabled, so finding it enabled here shows that it was switched on again.
    FW_Ident.Ident_Level = 0x3F;
    EXPECT_FALSE(FW_Update_Check(true));
    EXPECT_EQ(message, MSG_Kinds::None);
    EXPECT_TRUE(enabled);
}

TEST_F(Identification, DownloadPageAddress)
{
    // An address without a scheme gets http, while an existing https is kept. A trailing slash is
    // not doubled, and the slash inside the query value is written as %2F.
    EXPECT_EQ(FW_Download_Url(QStringLiteral("update.example.com")),
              QStringLiteral("http://update.example.com/?dir=Program%2FORVIX"));
    EXPECT_EQ(FW_Download_Url(QStringLiteral("https://update.example.com/")),
              QStringLiteral("https://update.example.com/?dir=Program%2FORVIX"));
}

TEST_F(Identification, FeatureSwitchesCallTheNeighbours)
{
    int map_types = 0, cnp_closed = 0, yw = 0;
    bool trim_module = false;
    ON_CALL(Config_Fakes().Identification_Views, MAP_Types_Build_For_Model).WillByDefault([&] { ++map_types; });
    ON_CALL(Config_Fakes().Identification_Views, CNP_Close).WillByDefault([&] { ++cnp_closed; });
    ON_CALL(Config_Fakes().Config_Texts, YW_Functions_Build).WillByDefault([&] { ++yw; });
    ON_CALL(Fake_Diagnostics().Diagnostics_Reply_Views, OBD_Trim_Row_Setup).WillByDefault([&](bool module) { trim_module = module; });

    // With no controller identified the MAP types are not built, but the CNP view is closed and
    // the YW functions are built. Of the table rows checked, row 0 stays enabled and row 1 does
    // not.
    FW_Features_Apply();   // version 0
    EXPECT_EQ(map_types, 0);
    EXPECT_EQ(cnp_closed, 1);
    EXPECT_EQ(yw, 1);
    EXPECT_FALSE(Calibration_Data.ADJ_SCR_Table[1].Enabled);
    EXPECT_TRUE(Calibration_Data.ADJ_SCR_Table[0].Enabled);

    Identify_Version(587);
    EXPECT_EQ(map_types, 1);
    // Still 1 from the call above: identifying 587 does not close the view.
    EXPECT_EQ(cnp_closed, 1);
    EXPECT_TRUE(trim_module);
    EXPECT_TRUE(Calibration_Data.ADJ_SCR_Table[1].Enabled);
    EXPECT_TRUE(Calibration_Data.ADJ_SCR_Table[2].Enabled);

    // The earlier actions write to locals that end with this body, while TearDown still runs after
    // it. A newer ON_CALL takes precedence, so these empty actions keep a late call from reaching
    // dead variables.
    ON_CALL(Config_Fakes().Identification_Views, MAP_Types_Build_For_Model).WillByDefault(testing::Return());
    ON_CALL(Config_Fakes().Identification_Views, CNP_Close).WillByDefault(testing::Return());
    ON_CALL(Config_Fakes().Config_Texts, YW_Functions_Build).WillByDefault(testing::Return());
    ::testing::Mock::VerifyAndClear(&Fake_Diagnostics().Diagnostics_Reply_Views);
}
