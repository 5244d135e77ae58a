// The dependency routines of the configuration controls: what each narrows by the sensors, the
// variant firmware and the firmware level, and the boxes they untick.

#include "config/cfg_dependencies.h"
#include "config/cfg_variant.h"

#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"
#include "config/config_implementation_class.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks which configuration controls the CFG_Enable_ routines and the variant pass leave enabled
// or ticked, using an open main window. The routines under test take a bool, while the rest of
// their input comes from two globals: Config_Object with the sensor switch and program date, and
// FW_Ident with the version and its flags. A test therefore sets the globals first, then calls the
// routine, then reads the widgets through CFG_Pages(). The two parameterised fixtures below
// inherit this set-up and feed it tables of firmware cases.
class CfgDependencies : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // The fakes and both globals are put back before the window opens, so nothing left by an
        // earlier test is in place while the pages are built.
        Fakes_Reset();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        // 385 is the base level for tests that set no version of their own. The sensor test relies
        // on it when it expects the temperature break to be offered.
        FW_Ident.FW_Version_Number = 385;
        Open_Main_Window();
    }
    void TearDown() override
    {
        // The window closes before the globals are replaced, the reverse of the order in SetUp.
        Close_Main_Window();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        Fakes_Reset();
    }
};

TEST_F(CfgDependencies, SensorsOffGreysTheSensorControlsAndOnRestoresThem)
{
    Config_Object.Sensor_OFF = true;
    // One call has to reach well beyond the preheating time: vapour temperatures, pressures,
    // season, blow-off and enrichment are all expected to go grey with it. The sensor switch and
    // the false argument act together here; the season test further down separates them.
    CFG_Enable_Preheating(false);
    for (QWidget *w : std::initializer_list<QWidget *>{
             CFG_Pages()->EditFloat_CFG_TVapPG, CFG_Pages()->EditFloat_CFG_TVapGP, CFG_Pages()->EditFloat_CFG_PDiffPG, CFG_Pages()->EditFloat_CFG_PDiffLowGP,
             CFG_Pages()->EditFloat_CFG_GI_Season, CFG_Pages()->CheckBox_CFG_GI_Season_On, CFG_Pages()->CheckBox_CFG_GPG_BO_On,
             CFG_Pages()->EditFloat_CFG_GPG_BO_PressH, CFG_Pages()->EditFloat_CFG_PrechTimePG, CFG_Pages()->EditFloat_CFG_PDiffHighGP,
             CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop, CFG_Pages()->CheckBox_CFG_TempVapBreakOnPG, CFG_Pages()->EditFloat_CFG_Map_TVapRec})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The switch has to be cleared before the call, because a true argument alone does not bring
    // back a control that the sensor switch holds grey.
    Config_Object.Sensor_OFF = false;
    CFG_Enable_Preheating(true);
    // This is not the first list repeated. It adds the season caption, leaves the temperature
    // break to its own check below, and omits EditFloat_CFG_PDiffLowGP,
    // EditFloat_CFG_GPG_BO_PressH and EditFloat_CFG_Map_TVapRec.
    for (QWidget *w : std::initializer_list<QWidget *>{CFG_Pages()->EditFloat_CFG_TVapPG, CFG_Pages()->EditFloat_CFG_TVapGP,
                                                         CFG_Pages()->EditFloat_CFG_PDiffPG, CFG_Pages()->EditFloat_CFG_GI_Season,
                                                         CFG_Pages()->CheckBox_CFG_GI_Season_On, CFG_Pages()->Label_CFG_GI_Season,
                                                         CFG_Pages()->CheckBox_CFG_GPG_BO_On, CFG_Pages()->EditFloat_CFG_PrechTimePG,
                                                         CFG_Pages()->EditFloat_CFG_PDiffHighGP, CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // 3.85 is past the dated 3.84: the temperature break is offered.
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_TempVapBreakOnPG->isEnabled());
}

TEST_F(CfgDependencies, TemperatureBreakFollowsTheDatedLevel84)
{
    struct Case { int version; const char *date; bool on; };
    // The rows close in on the limit from both sides. 383 stays off even with a later date, so the
    // date cannot replace the level; at 384 the date decides, off on 2019.11.05 and on one day
    // later; 385 is on with an empty date, so above 384 no date is needed.
    for (const Case c : {Case{383, "2020.01.01", false}, Case{384, "2019.11.05", false}, Case{384, "2019.11.06", true},
                         Case{385, "", true}}) {
        FW_Ident.FW_Version_Number = c.version;
        Config_Object.Program_Date = QString::fromLatin1(c.date);
        // The argument stays true for every row, so a grey result can come only from the version
        // and date.
        CFG_Enable_TempVapBreak(true);
        EXPECT_EQ(CFG_Pages()->CheckBox_CFG_TempVapBreakOnPG->isEnabled(), c.on) << c.version << " " << c.date;
        EXPECT_EQ(CFG_Pages()->Label_CFG_TempVapBreakOnPG->isEnabled(), c.on) << c.version;
    }
}

TEST_F(CfgDependencies, PreheatingShowsTheStoredPreheatingTime)
{
    // The stored time must be set before the call, which copies it into the edit. 17 goes in and
    // 17 is read back, so Position() holds the stored number without scaling.
    Config_Object.PG_Preheating_ms = 17;
    CFG_Enable_Preheating(true);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PrechTimePG->Position(), 17);
}

TEST_F(CfgDependencies, VariantKeepsPreheatingSeasonHighPressureAndBlowOffGrey)
{
    // No identification runs in this test, so the variant flag has to be set by hand along with
    // the version.
    FW_Ident.FW_Version_Number = 185;
    FW_Ident.FW_Variant_Flag = true;
    CFG_Enable_Preheating(true);
    for (QWidget *w : std::initializer_list<QWidget *>{CFG_Pages()->CheckBox_CFG_PrechOnPG, CFG_Pages()->EditFloat_CFG_PrechTimePG,
                                                         CFG_Pages()->CheckBox_CFG_GI_Season_On, CFG_Pages()->Label_CFG_GI_Season,
                                                         CFG_Pages()->CheckBox_CFG_PDiffHighOnGP, CFG_Pages()->EditFloat_CFG_PDiffHighGP,
                                                         CFG_Pages()->CheckBox_CFG_GPG_BO_On, CFG_Pages()->EditFloat_CFG_GPG_BO_Pulse})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The counter-check: a control the variant does not narrow still follows the true argument, so
    // the grey ones above are not the result of a call that disables everything.
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_TVapPG->isEnabled());
}

TEST_F(CfgDependencies, PetrolFilterOffUnticksAndGreysTheFactor)
{
    // The box is ticked first so that the later untick is a real change; a box that started empty
    // would pass even if the routine never touched it.
    CFG_Pages()->CheckBox_CFG_PI_Filter_On->setChecked(true);
    CFG_Enable_Petrol_Filter(true);
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_PI_Filter_Fac->isEnabled());
    CFG_Enable_Petrol_Filter(false);
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Filter_On->isChecked());
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Filter_On->isEnabled());
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_PI_Filter_Fac->isEnabled());
}

// The first three fields are input; power and vacuum are the enabled states expected after
// CFG_Enable_DIC(true).
struct DIC_Case
{
    int version;
    const char *date;
    bool power_flag;
    bool power, vacuum;
};

// The base fixture is also used by plain TEST_F tests, so the parameter support is added here as a
// second base instead of being built into it.
class CfgDependenciesDIC : public CfgDependencies, public ::testing::WithParamInterface<DIC_Case>
{
};

TEST_P(CfgDependenciesDIC, PowerModeAndVacuumFollowTheFirmware)
{
    const DIC_Case c = GetParam();
    FW_Ident.FW_Version_Number = c.version;
    FW_Ident.FW_DIC_Power_Flag = c.power_flag;
    Config_Object.Program_Date = QString::fromLatin1(c.date);
    CFG_Enable_DIC(true);
    // The range is expected to be enabled in every row, which shows that only the power mode and
    // the vacuum are narrowed.
    EXPECT_TRUE(CFG_Pages()->EditFloat_DIC_Range->isEnabled());
    EXPECT_EQ(CFG_Pages()->CheckBox_DIC_Power_ON->isEnabled(), c.power);
    EXPECT_EQ(CFG_Pages()->Label_DIC_Power_ON->isEnabled(), c.power);
    EXPECT_EQ(CFG_Pages()->EditFloat_DIC_Vacuum->isEnabled(), c.vacuum);
}

// The power mode follows the flag: 385 is off without it and on with it, and 379 with it is on
// too. The vacuum follows the version instead: on at 385 with either flag value, off at 379.
INSTANTIATE_TEST_SUITE_P(Firmware, CfgDependenciesDIC,
                         ::testing::Values(DIC_Case{385, "", false, false, true}, DIC_Case{385, "", true, true, true},
                                           DIC_Case{379, "", true, true, false}));

TEST_F(CfgDependencies, DICOffUnticksAndWritesTheNeutralFactors)
{
    CFG_Pages()->CheckBox_CFG_DIC_TurnOn->setChecked(true);
    CFG_Enable_DIC(false);
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_DIC_TurnOn->isChecked());
    EXPECT_FALSE(CFG_Pages()->Button_DIC_Factors_Clear->isEnabled());
    // Only the value part of the text is compared, so the wording in front of it may change. The
    // idle value is followed by a space and further text, hence contains instead of endsWith.
    EXPECT_TRUE(CFG_Pages()->Label_DIC_Power_Mode_Data->text().endsWith(QStringLiteral(" = 1.00")));
    EXPECT_TRUE(CFG_Pages()->Label_DIC_Idle_Run_Data->text().contains(QStringLiteral(" = 0.00 ")));
}

TEST_F(CfgDependencies, SeasonAutoOffUnticksTheSeasonBox)
{
    CFG_Pages()->CheckBox_CFG_GI_Season_On->setChecked(true);
    CFG_Enable_Season_Auto(false);
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_GI_Season_On->isChecked());
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_GI_Season->isEnabled());
    CFG_Enable_Season_Auto(true);
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GI_Season->isEnabled());
}

// The season temperature greys alone; with the sensors off the switch and its caption go too, and
// stay grey when the temperature is allowed again.
TEST_F(CfgDependencies, SeasonGreysItsTemperatureAndWithTheSensorsOffItsSwitch)
{
    // The field a is the argument passed to CFG_Enable_Season; edit and box are the expected
    // states, box standing for both the switch and its caption.
    struct Case { const char *what; bool sensors_off, a; bool edit, box; };
    for (const Case c : {Case{"sensors on, allowed", false, true, true, true},
                         Case{"sensors on, not allowed", false, false, false, true},
                         Case{"sensors off, allowed", true, true, false, false}}) {
        SCOPED_TRACE(c.what);
        for (QWidget *w : std::initializer_list<QWidget *>{CFG_Pages()->EditFloat_CFG_GI_Season,
                                                             CFG_Pages()->CheckBox_CFG_GI_Season_On,
                                                             CFG_Pages()->Label_CFG_GI_Season})
            w->setEnabled(true);
        // The edit starts in the opposite of its expected state, so the row passes only if the
        // routine sets it. In the last row it starts enabled and must end grey although the
        // argument is true.
        CFG_Pages()->EditFloat_CFG_GI_Season->setEnabled(!c.edit);
        Config_Object.Sensor_OFF = c.sensors_off;
        CFG_Enable_Season(c.a);
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_Season->isEnabled(), c.edit);
        EXPECT_EQ(CFG_Pages()->CheckBox_CFG_GI_Season_On->isEnabled(), c.box);
        EXPECT_EQ(CFG_Pages()->Label_CFG_GI_Season->isEnabled(), c.box);
    }
}

// The variant firmware unticks the season switch; other firmware leaves it as it is.
TEST_F(CfgDependencies, VariantUnticksTheSeasonSwitch)
{
    for (const bool variant : {false, true}) {
        SCOPED_TRACE(variant ? "variant" : "other firmware");
        FW_Ident.FW_Version_Number = variant ? 185 : 385;
        FW_Ident.FW_Variant_Flag = variant;
        // Ticked anew in each pass, so the result depends on that pass alone: still ticked after
        // 385, unticked after 185.
        CFG_Pages()->CheckBox_CFG_GI_Season_On->setChecked(true);
        Config_Editor_Implementation::Instance().CFG_Variant_Apply();
        EXPECT_EQ(CFG_Pages()->CheckBox_CFG_GI_Season_On->isChecked(), !variant);
    }
}

struct Narrowing_Case
{
    const char *what;
    int version;
    bool variant, sensors_off;
    bool enrich_press, turbo_allowed;
};

class CfgDependenciesNarrowing : public CfgDependencies, public ::testing::WithParamInterface<Narrowing_Case>
{
};

TEST_P(CfgDependenciesNarrowing, EnrichmentPressureByLevelFamilyAndVariant)
{
    const Narrowing_Case c = GetParam();
    FW_Ident.FW_Version_Number = c.version;
    FW_Ident.FW_Variant_Flag = c.variant;
    // The table lists only the version, and the flag is derived from it: 585 sets it, while 385,
    // 379 and 185 leave it clear.
    FW_Ident.FW_Byte_Order_Flag = c.version >= 400;
    Config_Object.Sensor_OFF = c.sensors_off;
    CFG_Enable_Enrich_Press_Flag(true);
    CFG_Enable_Enrich_Press(true);
    EXPECT_EQ(CFG_Pages()->CheckBox_CFG_PI_Enrich_Press_On->isEnabled(), c.enrich_press) << c.what;
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop->isEnabled(), c.enrich_press) << c.what;
    CFG_Enable_DiffPress_High(true);
    // This expectation is computed from the inputs, not read from a column. For the sensors off
    // row the enrichment controls stay enabled while the high pressure goes grey, so the sensor
    // switch narrows only the latter here.
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PDiffHighGP->isEnabled(), !c.variant && !c.sensors_off) << c.what;
    EXPECT_EQ(CFG_Pages()->Label_CFG_PDiffHighGP->isEnabled(), !c.variant && !c.sensors_off) << c.what;
}

// Small 3.85 against small 3.79 shows the dependence on the level; big 5.85 has the same level as
// the first row and is still off, which shows the dependence on the family.
INSTANTIATE_TEST_SUITE_P(Firmware, CfgDependenciesNarrowing,
                         ::testing::Values(Narrowing_Case{"small 3.85", 385, false, false, true, true},
                                           Narrowing_Case{"small 3.79", 379, false, false, false, true},
                                           Narrowing_Case{"big 5.85", 585, false, false, false, true},
                                           Narrowing_Case{"variant 1.85", 185, true, false, false, false},
                                           Narrowing_Case{"sensors off", 385, false, true, true, false}));

TEST_F(CfgDependencies, InjectorTimingTakesTheAcceleratorOnlyWithItsLabel)
{
    // The caption's enabled state is an input here: the routine reads it to decide on the
    // accelerator factor, so it must be set before the call.
    CFG_Pages()->Label_CFG_GI_PCM->setEnabled(false);
    CFG_Enable_Injector_Timing(true);
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GI_ImpStart->isEnabled());
    EXPECT_TRUE(CFG_Pages()->UpDown_CFG_GI_ImpFreq->isEnabled());
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_GI_PCM_Fac->isEnabled());
    CFG_Pages()->Label_CFG_GI_PCM->setEnabled(true);
    CFG_Enable_Injector_Timing(true);
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GI_PCM_Fac->isEnabled());
    CFG_Enable_Injector_Timing(false);
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_GI_ImpDC->isEnabled());
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_GI_PCM_Fac->isEnabled());
}

TEST_F(CfgDependencies, PlainGroupsTakeTheState)
{
    struct Case { void (*routine)(bool); QWidget *control; };
    // The table is local so that the widget pointers are fetched anew from the window SetUp has
    // just opened. One control stands for each group.
    const Case cases[] = {
        {CFG_Enable_GPG_PW, CFG_Pages()->EditFloat_CFG_GPG_RPM_PW_Gas},     {CFG_Enable_GPG_IR, CFG_Pages()->EditFloat_CFG_GPG_RPM_IR_Petrol},
        {CFG_Enable_GPG_CutOff, CFG_Pages()->EditFloat_CFG_GPG_CutOff_Petrol}, {CFG_Enable_Enrich_Power, CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_Time},
        {CFG_Enable_GPG_Table, CFG_Pages()->UpDown_CFG_GPG_PI_7},           {CFG_Enable_RPM_Source, CFG_Pages()->EditFloat_CFG_SourceRPM},
        {CFG_Enable_Blow_Off, CFG_Pages()->EditFloat_CFG_GPG_BO_Period},    {CFG_Enable_Rich_Count, CFG_Pages()->EditFloat_CFG_GI_CorrFac},
        {CFG_Enable_Diagnostics_RPM, CFG_Pages()->Button_CFG_DiagnosticsRPM}, {CFG_Enable_Pair_Gas, CFG_Pages()->CheckBox_CFG_PI_PairGas_On},
    };
    for (const Case &c : cases) {
        // False comes first and true second, so both changes are seen whatever state the control
        // started in.
        c.routine(false);
        EXPECT_FALSE(c.control->isEnabled()) << c.control->objectName().toStdString();
        c.routine(true);
        EXPECT_TRUE(c.control->isEnabled()) << c.control->objectName().toStdString();
    }
}

} // namespace
