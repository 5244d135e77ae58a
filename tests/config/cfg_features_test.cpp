// The configuration pages after identification: what each firmware version enables, and the
// settings it lacks unticked and cleared, over the variant, the small family and the two big ones.

#include "config/cfg_features.h"

#include "config/cfg_page_controls.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "support/mock_obd_page.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// As the identification reply sets them, then the feature switches.
void Identify(int version)
{
    // A fresh object clears whatever the previous version left behind, which matters where one
    // test identifies several versions in a row.
    FW_Ident = FW_Ident_Class();
    FW_Ident.FW_Version_Number = version;
    FW_Ident.FW_Small_Family_Flag = version < 400;
    FW_Ident.FW_Byte_Order_Flag = version >= 400;
    FW_Ident.FW_Cylinders_Min = version < 400 ? 2 : 4;
    // Together with the minimum this gives 2 to 4 cylinders for 385, exactly 4 for 585, and 4 to 8
    // for 687.
    FW_Ident.FW_Cylinders_Max = version < 400 || (version >= 500 && version <= 599) ? 4 : 8;
    // A variant version is also below 400, so 165 carries both this flag and the small family
    // flag.
    FW_Ident.FW_Variant_Flag = version >= 160 && version <= 199;
    // An arbitrary number that the version test looks for again as the text of the emergency count
    // edit.
    FW_Ident.Ident_Emergency_Count = 7;
    // Both routines come last because they work from the fields filled in above.
    FW_Features_Apply();
    CFG_Features_Apply();
}

// One firmware version and what the pages must look like after it has been identified. The two
// kept fields are separate because 585 and 687 keep the other settings but lose the petrol buzzer.
struct Version_Case
{
    int version;
    bool mono;
    int cyl_min, cyl_max;
    int lambda_types;
    bool gpg_table_switch, min_inject, dic_turn_on, petrol_buzzer, valvetronic, temp_types, yw_box;
    bool fields_kept, buzzer_kept;
};

// The parameter support comes in through the template argument of the window fixture, so no second
// base class is needed.
class CfgFeatures : public Main_Window_Test<::testing::TestWithParam<Version_Case>>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        // FW_Ident is not reset here because Identify replaces it; TearDown clears it for the
        // tests that follow.
        Config_Object = Config_Class();
        Open_Main_Window();
    }
    void TearDown() override
    {
        Close_Main_Window();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        Fakes_Reset();
    }
};

TEST_P(CfgFeatures, ControlsFollowTheFirmware)
{
    const Version_Case v = GetParam();
    Config_Class &c = Config_Object;
    // Every setting starts switched on, and the boxes below are ticked to match, so anything found
    // off afterwards was cleared by the identification.
    c.Auto_Corr_MAP = c.Buzzer_Petrol_Mode_ON = c.CFG_PI_Valvetronic_ON = c.CFG_GI_Closed_ON = true;
    c.CFG_Map_Fixed_Petrol_ON = c.CFG_PI_Start_Stop_ON = true;
    for (QCheckBox *box : {CFG_Pages()->CheckBox_CFG_DIC_TurnOn, CFG_Pages()->CheckBox_CFG_SoundPetOnGP, CFG_Pages()->CheckBox_CFG_PI_Valvetronic_ON,
                           CFG_Pages()->CheckBox_CFG_PI_RPM_GI_Close_ON, CFG_Pages()->CheckBox_CFG_Map_Fixed_Petrol_ON,
                           CFG_Pages()->CheckBox_CFG_PI_Start_Stop_Engine_ON})
        box->setChecked(true);
    // Four cylinders lie within the limits of every row, including 585, where the minimum and the
    // maximum are both 4.
    c.Inject_Num = 4;
    // The wide-band type the newest firmware offers: a firmware without it shows it in its place.
    c.Liambda_Type = LS_Type_Names.value(5);

    Identify(v.version);

    EXPECT_EQ(CFG_Pages()->RadioButton_CFG_PI_Inj_Mono->isEnabled(), v.mono);
    EXPECT_EQ(CFG_Pages()->Label_CFG_PI_Inj_Mono->isEnabled(), v.mono);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_Number->MinValue, v.cyl_min);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_Number->MaxValue, v.cyl_max);
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_LS_Type->count(), v.lambda_types);
    QComboBox *lambda = CFG_Pages()->ComboBox_CFG_LS_Type;
    // The expected branch is taken from the same list the firmware offers. A stored type outside
    // it cannot be selected, so the box has no current entry and shows the type as placeholder
    // text.
    if (CFG_LS_Types_For_Firmware().contains(c.Liambda_Type)) {
        EXPECT_EQ(lambda->currentText(), c.Liambda_Type);
    } else {
        EXPECT_EQ(lambda->currentIndex(), -1);
        EXPECT_EQ(lambda->placeholderText(), c.Liambda_Type) << "a stored type stays shown";
    }
    EXPECT_EQ(c.Liambda_Type, LS_Type_Names.value(5)) << "and stays stored";
    EXPECT_EQ(CFG_Pages()->CheckBox_CFG_GPG_PI->isEnabled(), v.gpg_table_switch);
    EXPECT_FALSE(CFG_Pages()->UpDown_CFG_GPG_RPM_1->isEnabled()) << "the table waits for its box";
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_MinInj->isEnabled(), v.min_inject);
    EXPECT_EQ(CFG_Pages()->Label_CFG_DIC_TurnOn->isEnabled(), v.dic_turn_on);
    EXPECT_EQ(CFG_Pages()->Label_CFG_SoundPetGP->isEnabled(), v.petrol_buzzer);
    EXPECT_EQ(CFG_Pages()->Label_CFG_PI_Valvetronic_ON->isEnabled(), v.valvetronic);
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_TMP_Vap->isEnabled(), v.temp_types);
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_YWfuncPG->isEnabled(), v.yw_box);
    EXPECT_EQ(CFG_Pages()->Edit_CFG_EmerGasCntPG->text(), QStringLiteral("7"));

    // What the firmware lacks is unticked and cleared.
    EXPECT_EQ(c.CFG_PI_Valvetronic_ON, v.fields_kept);
    EXPECT_EQ(c.CFG_GI_Closed_ON, v.fields_kept);
    EXPECT_EQ(c.CFG_Map_Fixed_Petrol_ON, v.fields_kept);
    EXPECT_EQ(c.CFG_PI_Start_Stop_ON, v.fields_kept);
    // Checked in one direction only: where the feature exists, the test makes no demand on the
    // stored value.
    if (!v.dic_turn_on) {
        EXPECT_FALSE(c.Auto_Corr_MAP);
    }
    // Box and stored field must agree; clearing only one of them would leave the page showing
    // something other than the configuration holds.
    EXPECT_EQ(CFG_Pages()->CheckBox_CFG_PI_Valvetronic_ON->isChecked(), v.fields_kept);
    EXPECT_EQ(c.Buzzer_Petrol_Mode_ON, v.buzzer_kept);
    EXPECT_EQ(CFG_Pages()->CheckBox_CFG_SoundPetOnGP->isChecked(), v.buzzer_kept);
}

// 585 and 687 differ only in the cylinder maximum, 4 against 8. The name function turns a row into
// V385 and the like, since test names cannot hold dots or spaces.
INSTANTIATE_TEST_SUITE_P(
    Versions, CfgFeatures,
    ::testing::Values(
        //            version mono  min max ls  table  minInj dic   buzz   valve  temp   yw     kept   buzzer
        Version_Case{165, false, 2, 4, 3, false, false, false, false, false, false, false, false, false},
        Version_Case{385, false, 2, 4, 5, true, true, true, true, true, true, false, true, true},
        Version_Case{585, true, 4, 4, 5, false, true, true, false, true, true, true, true, false},
        Version_Case{687, true, 4, 8, 5, false, true, true, false, true, true, true, true, false}),
    [](const ::testing::TestParamInfo<Version_Case> &info) { return "V" + std::to_string(info.param.version); });

// The OBD switch on a fresh window, the fakes reset first.
class CfgFeaturesOBD : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Open_Main_Window();
    }
};

TEST_F(CfgFeaturesOBD, Level70EnablesTheOBDSwitchAndUnticksItBelow)
{
    // The page's OBD switch and factor clearing, as its builder is told.
    ::testing::NiceMock<Mock_OBD_Page> page;
    bool clear_enabled = false, switch_enabled = false;
    int unticks = 0;
    // ON_CALL records what the page is told without requiring a number of calls.
    ON_CALL(page, Factors_Clear_Enable).WillByDefault([&](bool on) { clear_enabled = on; });
    ON_CALL(page, Switch_Enable).WillByDefault([&](bool on) { switch_enabled = on; });
    ON_CALL(page, Switch_Untick).WillByDefault([&] { ++unticks; });
    struct Case { int version; bool on; };
    // The level is the last two digits, not the whole number: 269 is level 69 and falls just below
    // the limit, while 385 is level 85.
    for (const Case c : {Case{165, false}, Case{385, true}, Case{585, true}, Case{687, true}, Case{269, false}}) {
        // Both start as the opposite of the expected value, so a call that never comes fails the
        // row.
        clear_enabled = switch_enabled = !c.on;
        unticks = 0;
        Identify(c.version);
        EXPECT_EQ(clear_enabled, c.on) << c.version;
        EXPECT_EQ(switch_enabled, c.on) << c.version;
        // Any number of unticks above zero will do; at level 70 and above there must be none.
        EXPECT_EQ(unticks > 0, !c.on) << c.version << ": unticked below level 70";
    }
    // This fixture defines only SetUp, so the test puts the globals back itself.
    Config_Object = Config_Class();
    FW_Ident = FW_Ident_Class();
    Fakes_Reset();
}

TEST(CfgFeaturesLambda, ThreeFourOrFiveNames)
{
    struct Case { int version; bool obd; int model; int count; };
    // The rows fit three basic names, one more with the OBD flag and one more by level, which
    // model 10 goes without: 372 with OBD gives 4, 385 gives 5, and 385 with model 10 drops back
    // to 4.
    for (const Case c : {Case{165, false, 0, 3}, Case{372, true, 0, 4}, Case{385, true, 0, 5}, Case{385, true, 10, 4},
                         Case{585, false, 10, 3}}) {
        FW_Ident = FW_Ident_Class();
        FW_Ident.FW_Version_Number = c.version;
        FW_Ident.FW_OBD_Module_Flag = c.obd;
        FW_Ident.FW_Model_Index = c.model;
        const QStringList names = CFG_LS_Types_For_Firmware();
        EXPECT_EQ(names.size(), c.count) << c.version << " model " << c.model;
        // The first name is the same for every firmware, so longer lists do not grow at the front.
        EXPECT_EQ(names.value(0), QStringLiteral("0 - 1 V"));
    }
    FW_Ident = FW_Ident_Class();
}

} // namespace
