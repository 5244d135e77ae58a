// Filling the configuration pages from Config_Object: the rules that tie controls and fields
// together, nothing sent or stored while filling, the injector timing of the free type, the
// injection kind handler, and the polarity pictures.

#include "config/param_controls_enable.h"
#include "config/cfg_page_controls.h"
#include "config/config_implementation_class.h"
#include "core/lng.h"
#include "config/cfg_fill.h"
#include "config/cfg_polarity.h"
#include "config/cfg_rpm_source.h"
#include "config/config_types.h"

#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Drives the configuration pages in an open main window: a test writes Config_Object and FW_Ident,
// runs a fill or a control handler, then compares what the page shows with what the object holds.
// Data goes both ways: CFG_To_Controls carries the object to the controls, while the injection,
// RPM source and divider handlers carry a control's state back. These objects and CFG_Transfer are
// shared globals, so the fixture resets them around each test. The firmware identity must be set
// before the RPM source list is built, and the list before ranges or a choice are applied. The
// polarity tests at the end sample pixels of drawn images.
class CfgFill : public Main_Window_Test<>
{
protected:
    // The order matters: the injector types are built before their names are listed, and the
    // window is opened before its boxes are reached through CFG_Pages(). Tests for another
    // firmware family overwrite the identity afterwards.
    void SetUp() override
    {
        Fakes_Reset();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        FW_Ident.FW_Version_Number = 385;
        Injector_Types_Build();
        Open_Main_Window();
        // Entry 0 of the name list is left out, so the first item of the box is entry 1. That is
        // why tests take value(1) when they need a type the box lists.
        CFG_Pages()->ComboBox_CFG_GI_Type->addItems(Injector_Type_Names.mid(1));
        CFG_Pages()->ComboBox_CFG_DividerRPM->addItems(RPM_Divider_Names.mid(1));
        // The free type, whose timings belong to the user: a fill shows the stored ones and leaves
        // their edits enabled. Tests about stock or unknown types replace it.
        Config_Object.Inject_Type = QStringLiteral("ANOTHER");
        // Four cylinders unless a case sets its own number; the blow-off cases use 6, because
        // minimum and step of the period depend on it.
        Config_Object.Inject_Num = 4;
    }
    // The window is closed before the globals are put back, so the pages are gone by the time the
    // configuration and identity change under them.
    void TearDown() override
    {
        Close_Main_Window();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
        // A test that ends while the flag is down would otherwise hand a false value to the next
        // one, which expects true after its own fill.
        CFG_Transfer.CFG_Controls_Ready = true;
        Fakes_Reset();
    }
};

// One row of the rule table: a starting state and the checks after the fill. The check gets the
// object as const, so it can't alter what it judges.
struct Rule_Case
{
    const char *rule;
    // Runs after SetUp, so it can override the fixture's defaults and grey controls before the
    // fill looks at them.
    std::function<void(TForm_Orvix &, Config_Class &)> setup;
    std::function<void(TForm_Orvix &, const Config_Class &)> check;
};

// Joins the window fixture with the table, so each row starts from a newly opened window and
// default globals, and controls greyed by one row don't reach the next.
class CfgFillRules : public CfgFill, public ::testing::WithParamInterface<Rule_Case>
{
};

// An ASSERT inside a setup or check lambda returns from that lambda alone, so this body still goes
// on to the next step and to the flag check.
TEST_P(CfgFillRules, Rule)
{
    GetParam().setup(*form, Config_Object);
    CFG_To_Controls();
    GetParam().check(*form, Config_Object);
    EXPECT_TRUE(CFG_Transfer.CFG_Controls_Ready) << "set again at the end";
}

// Test names are built from the row's index, since a test name may not hold the spaces and
// punctuation of the rule texts. Inserting a row therefore renumbers the rows after it: the first
// is Rule0, and a new one put before it would take that name.
INSTANTIATE_TEST_SUITE_P(
    Rules, CfgFillRules,
    ::testing::Values(
        Rule_Case{"2 preheating kept and shown by its greyed box",
                  [](TForm_Orvix &f, Config_Class &c) { c.PG_Preheating = true; CFG_Pages()->Label_CFG_PrechTimePG->setEnabled(false); },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      // A grey label must not be read as "switched off": the field stays true, and
                      // the box shows it even though the user can't reach it. Clearing the field
                      // here would lose a setting from the car's file as soon as the file was
                      // opened.
                      EXPECT_TRUE(c.PG_Preheating);
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PrechOnPG->isChecked());
                  }},
        Rule_Case{"2 preheating kept while its label is enabled",
                  [](TForm_Orvix &, Config_Class &c) { c.PG_Preheating = true; },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      // The counterpart of the row before: with the label enabled the result is
                      // the same, so the label's state has no say in the value.
                      EXPECT_TRUE(c.PG_Preheating);
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PrechOnPG->isChecked());
                  }},
        Rule_Case{"2 petrol by RPM kept while greyed",
                  [](TForm_Orvix &f, Config_Class &c) { c.GP_RPM_Temp = true; CFG_Pages()->CheckBox_CFG_GPG_RPM_PW_On->setEnabled(false); },
                  [](TForm_Orvix &, const Config_Class &c) { EXPECT_TRUE(c.GP_RPM_Temp); }},
        Rule_Case{"2 LPG forced without CNG",
                  [](TForm_Orvix &f, Config_Class &c) { c.LPG_on = false; CFG_Pages()->RadioButton_CFG_GI_CNG->setEnabled(false); },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      // The one rule 2 row where a greyed control changes the field. With CNG not
                      // selectable, false would leave the pair of radio buttons on a choice the
                      // page doesn't offer, so the fill writes true back into the object and
                      // selects LPG.
                      EXPECT_TRUE(c.LPG_on);
                      EXPECT_TRUE(CFG_Pages()->RadioButton_CFG_GI_LPG->isChecked());
                  }},
        Rule_Case{"2 season switch kept when greyed with its temperature",
                  [](TForm_Orvix &f, Config_Class &c) {
                      // Label and temperature edit are greyed together here; the next row leaves
                      // just the switch grey. Both must keep the field.
                      c.Inject_Auto = true;
                      CFG_Pages()->Label_CFG_GI_Season->setEnabled(false);
                      CFG_Pages()->EditFloat_CFG_GI_Season->setEnabled(false);
                  },
                  [](TForm_Orvix &, const Config_Class &c) { EXPECT_TRUE(c.Inject_Auto); }},
        // A transmission greys every parameter's controls and gives them back in the order of the
        // IDs: the switch (92) before its temperature (158), so the switch stays grey. A stock
        // injector type, as a car's file holds: the user-defined type of the fixture has no
        // automatic switching and unticks the box whatever the field holds.
        Rule_Case{"2 season switch kept when the parameters' walk left it grey",
                  [](TForm_Orvix &f, Config_Class &c) {
                      c.Inject_Auto = true;
                      // Replaces the fixture's free type, which would untick the box for a reason
                      // of its own and hide what this row is about.
                      c.Inject_Type = Injector_Type_Names.value(1);
                      // The first call greys the controls of parameters other than 70; the second
                      // enables them again, one ID after another.
                      Param_Controls_Enable_Only(70, true, false);
                      Param_Controls_Enable_All(true);
                      // Guards the row's premise: if the walk ever left the label enabled, the
                      // checks below would pass without testing anything.
                      ASSERT_FALSE(CFG_Pages()->Label_CFG_GI_Season->isEnabled());
                  },
                  [](TForm_Orvix &, const Config_Class &c) {
                      // Field and box are checked separately because they can part: a kept field
                      // with an unticked box would mislead the user, and a ticked box with a
                      // cleared field would send the wrong value.
                      EXPECT_TRUE(c.Inject_Auto) << "what is sent and saved";
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_GI_Season_On->isChecked()) << "what the page shows";
                  }},
        // A change waiting to be sent greys every other parameter's controls (an open of a car file
        // while connected comes after one): they say nothing of the firmware.
        Rule_Case{"2 nothing forced while a change waits to be sent",
                  [](TForm_Orvix &f, Config_Class &c) {
                      c.Inject_Auto = true;
                      c.PG_Preheating = true;
                      // No second call gives the controls back here, so the fill meets them grey,
                      // as it does while a change is pending.
                      Param_Controls_Enable_Only(70, true, false);
                      // The running transmit timer is what marks a change as waiting to be sent.
                      CFG_Timer_Transmit()->start();
                  },
                  [](TForm_Orvix &, const Config_Class &c) {
                      // The state is read first and the timer stopped before the ASSERT, which may
                      // leave the lambda. Otherwise a failure would leave the timer running with
                      // the window still open.
                      const bool waiting = CFG_Timer_Transmit()->isActive();
                      CFG_Timer_Transmit()->stop();
                      ASSERT_TRUE(waiting);
                      EXPECT_TRUE(c.Inject_Auto);
                      EXPECT_TRUE(c.PG_Preheating);
                  }},
        Rule_Case{"2 map correction kept and shown by its greyed box",
                  [](TForm_Orvix &f, Config_Class &c) { c.Auto_Corr_MAP = true; CFG_Pages()->Label_CFG_DIC_TurnOn->setEnabled(false); },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      EXPECT_TRUE(c.Auto_Corr_MAP);
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_DIC_TurnOn->isChecked());
                  }},
        Rule_Case{"2 auto filter kept and shown by its greyed box",
                  [](TForm_Orvix &f, Config_Class &c) { c.RPM_AutoFilter = true; CFG_Pages()->Label_CFG_AFilterRPM->setEnabled(false); },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      EXPECT_TRUE(c.RPM_AutoFilter);
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_AFilterRPM->isChecked());
                  }},
        Rule_Case{"2 auto filter on greys the filter edit",
                  [](TForm_Orvix &, Config_Class &c) { c.RPM_AutoFilter = true; },
                  [](TForm_Orvix &f, const Config_Class &) {
                      // Automatic and fixed filter exclude each other: while the automatic one is
                      // on, the fixed value has no use, so its edit and label are greyed although
                      // nothing disabled them beforehand.
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_AFilterRPM->isChecked());
                      EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_FilterRPM->isEnabled());
                      EXPECT_FALSE(CFG_Pages()->Label_CFG_FilterRPM->isEnabled());
                  }},
        Rule_Case{"3 petrol filter greyed for group injection and kept",
                  [](TForm_Orvix &, Config_Class &c) { c.Petrol_Filter_ON = true; c.NoSequentInject = true; },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      // Group injection makes the petrol filter unavailable but doesn't erase it:
                      // the box stays ticked and grey, and the paired gas box becomes usable. The
                      // two boxes swap availability with the injection kind.
                      EXPECT_TRUE(c.Petrol_Filter_ON);
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_Filter_On->isChecked());
                      EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Filter_On->isEnabled());
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_PairGas_On->isEnabled());
                  }},
        Rule_Case{"3 petrol filter shown for sequential injection",
                  [](TForm_Orvix &, Config_Class &c) { c.Petrol_Filter_ON = true; c.Petrol_Filter = 700; c.Petrol_Pass_ON = true; },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      // Neither injection flag is set in this row, so it relies on the default
                      // configuration meaning sequential injection. The filter is then usable, and
                      // its value of 700 reaches the edit unchanged.
                      EXPECT_TRUE(c.Petrol_Filter_ON);
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_Filter_On->isChecked());
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PI_Filter->Position(), 700);
                      EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_PI_Filter_Fac->isEnabled());
                      EXPECT_TRUE(c.Petrol_Pass_ON) << "paired gas greyed without group injection, kept";
                      EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_PairGas_On->isEnabled());
                  }},
        Rule_Case{"4 injection kind and polarity",
                  [](TForm_Orvix &, Config_Class &c) { c.MonoInject = true; c.Polarity_Pulse = true; },
                  [](TForm_Orvix &f, const Config_Class &) {
                      // One flag drives several controls: MonoInject picks one of the radio
                      // buttons, and Polarity_Pulse ticks one of two boxes and clears the other,
                      // so both sides of each pair are checked.
                      EXPECT_TRUE(CFG_Pages()->RadioButton_CFG_PI_Inj_Mono->isChecked());
                      EXPECT_FALSE(CFG_Pages()->RadioButton_CFG_PI_Inj_Seq->isChecked());
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_Polar_Pos->isChecked());
                      EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Polar_Neg->isChecked());
                  }},
        Rule_Case{"5 map samples and period unpacked",
                  [](TForm_Orvix &, Config_Class &c) { c.Period_Save_Map = 0x73; },
                  [](TForm_Orvix &f, const Config_Class &) {
                      // One byte holds two values. In 0x73 the high four bits give 7 samples, and
                      // the low four bits give 3, shown in hundreds as 300.
                      EXPECT_EQ(CFG_Pages()->UpDown_CFG_SaveMap_Num->Position(), 7);
                      EXPECT_EQ(CFG_Pages()->UpDown_CFG_SaveMap_Period->Position(), 300);
                  }},
        Rule_Case{"6 prescaler text",
                  [](TForm_Orvix &, Config_Class &c) { c.RPM_Source = QStringLiteral("1:4"); },
                  [](TForm_Orvix &f, const Config_Class &) { EXPECT_EQ(CFG_Pages()->ComboBox_CFG_DividerRPM->currentText(), QStringLiteral("1:4")); }},
        Rule_Case{"6 a prescaler outside the list selects nothing and stays stored",
                  [](TForm_Orvix &, Config_Class &c) { c.RPM_Source = QStringLiteral("1:99"); },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      // Index -1 is Qt's "nothing selected". Falling back to a listed divider
                      // instead would show a value the car doesn't have, and a later store could
                      // write it over 1:99.
                      EXPECT_EQ(CFG_Pages()->ComboBox_CFG_DividerRPM->currentIndex(), -1);
                      EXPECT_EQ(c.RPM_Source, QStringLiteral("1:99"));
                  }},
        Rule_Case{"7 enrichment by RPM off shows 1000, pressure drop from the support",
                  [](TForm_Orvix &, Config_Class &c) { c.Enrichment_Petrol_ON = false; c.Enrichment_Petrol_RPM = 3000; c.Supp_DiffPress = 100; },
                  [](TForm_Orvix &f, const Config_Class &) {
                      // The stored 3000 is ignored while the switch is off and the edit shows
                      // 1000; the next row turns the switch on and gets 3000. The pressure drop
                      // has no input of its own in this row: a support pressure of 100 shows as
                      // 90.
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_RPM->Position(), 1000);
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PI_Enrich_Press_Drop->Position(), 90);
                  }},
        Rule_Case{"7 enrichment by RPM on shows the shared word",
                  [](TForm_Orvix &, Config_Class &c) { c.Enrichment_Petrol_ON = true; c.Enrichment_Petrol_RPM = 3000; },
                  [](TForm_Orvix &f, const Config_Class &) { EXPECT_EQ(CFG_Pages()->EditFloat_CFG_PI_Enrich_Power_RPM->Position(), 3000); }},
        Rule_Case{"8 high pressure only while its box is enabled",
                  [](TForm_Orvix &f, Config_Class &c) { c.GP_Pressure_High_ON = true; CFG_Pages()->CheckBox_CFG_PDiffHighOnGP->setEnabled(false); },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      // Unlike the preheating box, this one shows unticked while greyed, although
                      // the field is on. Page and object differ on purpose here, so the box can't
                      // be taken as the stored value while it is disabled.
                      EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PDiffHighOnGP->isChecked());
                      EXPECT_TRUE(c.GP_Pressure_High_ON) << "the field itself is not among the forced ones";
                  }},
        Rule_Case{"9 blow-off period minimum from pulse and cylinders, on the cylinders' grid",
                  [](TForm_Orvix &, Config_Class &c) { c.Blow_Off_Gas_Pulse = 100; c.Inject_Num = 6; c.Blow_Off_Gas_Period = 42; },
                  [](TForm_Orvix &f, const Config_Class &) {
                      // With a pulse of 100 and 6 cylinders the minimum is 24, which is 4 steps of
                      // 6. The step equals the cylinder count, so the reachable periods are its
                      // multiples, and 42 (7 x 6) is shown as it is.
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GPG_BO_Period->MinValue, 24);
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GPG_BO_Period->Increment, 6);
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GPG_BO_Period->Position(), 42);
                  }},
        Rule_Case{"9 a stored period below the minimum shows as held, the edit reaching it",
                  [](TForm_Orvix &, Config_Class &c) { c.Blow_Off_Gas_Pulse = 100; c.Inject_Num = 6; c.Blow_Off_Gas_Period = 12; },
                  [](TForm_Orvix &f, const Config_Class &c) {
                      // A stored 12 lies under the computed minimum of 24. The minimum is lowered
                      // to 12 rather than the value raised to 24, so opening a file doesn't change
                      // what the user sees. The row after this one covers the other case: 40 isn't
                      // a multiple of 6, and 40 / 6 gives 6 whole steps, so 36 is shown.
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GPG_BO_Period->Position(), 12);
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GPG_BO_Period->MinValue, 12);
                      EXPECT_EQ(c.Blow_Off_Gas_Period, 12);
                  }},
        Rule_Case{"9 a stored period between whole bytes per cylinder shows as it goes out",
                  [](TForm_Orvix &, Config_Class &c) { c.Blow_Off_Gas_Pulse = 100; c.Inject_Num = 6; c.Blow_Off_Gas_Period = 40; },
                  [](TForm_Orvix &f, const Config_Class &) { EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GPG_BO_Period->Position(), 36); }},
        Rule_Case{"11 DIC values and switches",
                  [](TForm_Orvix &, Config_Class &c) { c.OBD_Range = 15; c.DIC_Adaptation_ON = true; },
                  [](TForm_Orvix &f, const Config_Class &) {
                      // The expected value passes through the edit's own clamp, so the row holds
                      // whatever limits the edit has; a fixed 15 would fail if they excluded it.
                      EXPECT_EQ(CFG_Pages()->EditFloat_DIC_Range->Position(), CFG_Pages()->EditFloat_DIC_Range->SPF_Clamp(15));
                      EXPECT_TRUE(CFG_Pages()->CheckBox_DIC_Adaptation_ON->isChecked());
                  }},
        Rule_Case{"13 temperature break box",
                  [](TForm_Orvix &, Config_Class &c) { c.PG_TempVapBreak_ON = true; },
                  [](TForm_Orvix &f, const Config_Class &) { EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_TempVapBreakOnPG->isChecked()); }},
        Rule_Case{"plain pairs",
                  [](TForm_Orvix &, Config_Class &c) {
                      // Values that go from field to control without conversion or dependence on
                      // another field. The numbers differ from one another, so a swapped pair of
                      // edits would show up.
                      c.PG_Temper = 42; c.GP_Time = 30; c.Inject_Range = 25; c.Liambda_Sensor = true; c.GP_Buzzer = true;
                      c.Inject_Type = QStringLiteral("ANOTHER");
                  },
                  [](TForm_Orvix &f, const Config_Class &) {
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_TVapPG->Position(), 42);
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_TimerGP->Position(), 30);
                      EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_Range->Position(), 25);
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_LS_On->isChecked());
                      EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_SoundOnGP->isChecked());
                      EXPECT_EQ(CFG_Pages()->ComboBox_CFG_GI_Type->currentText(), QStringLiteral("ANOTHER"));
                  }}),
    [](const ::testing::TestParamInfo<Rule_Case> &info) { return "Rule" + std::to_string(info.index); });

// The signals are connected before the fill, and the new values would normally make the controls
// emit. A single one getting through would look like a user's edit, which could be stored or sent
// back to the car.
TEST_F(CfgFill, FillingEmitsNoChangeAndKeepsTheFreeTypesTimings)
{
    int changes = 0;
    QObject::connect(CFG_Pages()->EditFloat_CFG_TVapPG, &TSpinEditFloat::OnChange, [&] { ++changes; });
    QObject::connect(CFG_Pages()->CheckBox_CFG_GPG_RPM_PW_On, &QCheckBox::toggled, [&] { ++changes; });
    QObject::connect(CFG_Pages()->ComboBox_CFG_GI_Type, &QComboBox::currentTextChanged, [&] { ++changes; });
    Config_Object.PG_Temper = 55;
    Config_Object.GP_RPM_Temp = true;
    Config_Object.Inject_Start = 2300;
    Config_Object.Inject_Period = 140;
    // A copy taken before the fill, because the fill is able to write into Config_Object;
    // comparing the object with itself would prove nothing.
    const Config_Class before = Config_Object;
    CFG_To_Controls();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_TVapPG->Position(), 55);
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_GPG_RPM_PW_On->isChecked());
    // The free type shows its stored timings and keeps them.
    EXPECT_EQ(Config_Object.Inject_Start, before.Inject_Start);
    EXPECT_EQ(Config_Object.Inject_Period, before.Inject_Period);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_ImpStart->Position(), 2300);
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GI_ImpStart->isEnabled());
    EXPECT_EQ(CFG_Pages()->UpDown_CFG_GI_ImpFreq->value(), 140);
}

// The OBD settings window follows every new configuration image.
TEST_F(CfgFill, TheOBDSettingsWindowFollowsTheConfiguration)
{
    int fills = 0;
    // Sets the fake's behaviour without making a demand on it; the counter makes the demand.
    // Exactly one is expected, so a fill that refreshed the window twice would fail too.
    ON_CALL(Fake_Diagnostics().Diagnostics_Config_Page, OBD_Settings_Form_Fill).WillByDefault([&] { ++fills; });
    CFG_To_Controls();
    EXPECT_EQ(fills, 1);
}

TEST_F(CfgFill, AnInjectorTypeOfTheListTakesItsOwnTimingsAndGreysTheEdits)
{
    // A listed type brings its own timings, so the edits are locked. The function is called on its
    // own here, without a whole fill, and must leave the ready flag up by itself.
    Config_Object.Inject_Type = Injector_Type_Names.value(1);
    Config_Object.Inject_Start = 2300;
    CFG_Injector_Timing_Show();
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_GI_ImpStart->isEnabled());
    EXPECT_FALSE(CFG_Pages()->UpDown_CFG_GI_ImpFreq->isEnabled());
    // The text edit beside the up-down is checked as well, since it is what the user reads; for
    // this type it shows 0.
    EXPECT_EQ(CFG_Pages()->Edit_CFG_GI_ImpFreq->text(), QStringLiteral("0"));
    EXPECT_TRUE(CFG_Transfer.CFG_Controls_Ready);
}

// An unknown name is a third case next to free and stock types. There is nothing to look timings
// up from, so the stored ones survive as for the free type, but the edit is greyed as for a stock
// type. The name itself must survive as well, though the box can't show it.
TEST_F(CfgFill, AnInjectorTypeInNoListKeepsItsTimings)
{
    Config_Object.Inject_Type = QStringLiteral("NO SUCH INJECTOR");
    Config_Object.Inject_Start = 2300;
    Config_Object.Inject_Period = 140;
    CFG_To_Controls();
    EXPECT_EQ(Config_Object.Inject_Start, 2300);
    EXPECT_EQ(Config_Object.Inject_Period, 140);
    EXPECT_EQ(Config_Object.Inject_Type, QStringLiteral("NO SUCH INJECTOR"));
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_GI_Type->currentIndex(), -1);
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_GI_ImpStart->isEnabled());
}

// Walks group, mono and sequential in one window, each stage starting from what the last one left.
// In the object, sequential is both flags false, group is NoSequentInject alone, and mono sets
// MonoInject. Unlike a fill, which keeps options that don't fit, this handler unticks them,
// because here the user has chosen a new kind.
TEST_F(CfgFill, InjectionKindHandler)
{
    // Both options are ticked first, so that clearing them can be seen: the group stage must drop
    // this one, and the mono stage the paired gas.
    CFG_Pages()->CheckBox_CFG_PI_Mazda_On->setChecked(true);
    CFG_Pages()->CheckBox_CFG_PI_PairGas_On->setChecked(true);
    CFG_Pages()->RadioButton_CFG_PI_Inj_Group->setChecked(true);
    CFG_Injection_Type_Changed();
    EXPECT_TRUE(Config_Object.NoSequentInject);
    EXPECT_FALSE(Config_Object.MonoInject);
    EXPECT_TRUE(CFG_Transfer.Gas_Buttons_Pending);
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Mazda_On->isChecked()) << "the special petrol modes need sequential injection";
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Mazda_On->isEnabled());
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_PairGas_On->isEnabled());
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_Filter_On->isEnabled());
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_PI_ML_Fac->isEnabled());

    // Paired gas belongs to group injection, so leaving group unticks it. Mono also locks the map
    // recording and map correction switches.
    CFG_Pages()->RadioButton_CFG_PI_Inj_Mono->setChecked(true);
    CFG_Injection_Type_Changed();
    EXPECT_TRUE(Config_Object.MonoInject);
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_PairGas_On->isChecked());
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_Map_Record_On->isEnabled());
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_DIC_TurnOn->isEnabled());

    // Sequential makes the special modes available again and locks paired gas.
    CFG_Pages()->RadioButton_CFG_PI_Inj_Seq->setChecked(true);
    CFG_Injection_Type_Changed();
    EXPECT_FALSE(Config_Object.NoSequentInject);
    EXPECT_FALSE(Config_Object.MonoInject);
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_Mazda_On->isEnabled());
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_Filter_On->isEnabled());
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_PairGas_On->isEnabled());
}

// ---- RPM source ----------------------------------------------------------------------------------

TEST_F(CfgFill, RPMSourceKindsByFamilyAndLevel)
{
    struct Case { int version; bool big, variant; QList<int> kinds; };
    // The lists are compared in order as well as content, since the order is that of the entries
    // in the source box. A higher version can add a kind: in the big-endian family 565 gives 1 and
    // 2, and 687 adds 3.
    for (const Case &c : {Case{165, false, true, {3}}, Case{175, false, true, {3, 2}}, Case{365, false, false, {2}},
                          Case{385, false, false, {3, 2}}, Case{565, true, false, {1, 2}}, Case{687, true, false, {1, 2, 3}}}) {
        FW_Ident.FW_Version_Number = c.version;
        FW_Ident.FW_Byte_Order_Flag = c.big;
        FW_Ident.FW_Variant_Flag = c.variant;
        EXPECT_EQ(RPM_Source_Kinds(), c.kinds) << c.version;
    }
}

TEST_F(CfgFill, RPMSourceRangesForEachKind)
{
    FW_Ident.FW_Version_Number = 687;
    FW_Ident.FW_Byte_Order_Flag = true;
    // The box takes its kinds from the identity set just above; building it earlier would list
    // those of the fixture's 385, which are 3 and 2.
    RPM_Source_List_Build();
    ASSERT_EQ(CFG_Pages()->ComboBox_CFG_SourceRPM->count(), 3);
    struct Case { bool is_virtual, vac, volt; int sens; int lo, hi, step, index; bool tools; };
    // The first three rows are the physical source, whose step grows with the threshold: 5 steps
    // by 1, 250 by 10, 400 by 50. The last row has both engine-off flags set and still expects
    // index 2, so the voltage flag wins over the vacuum flag. The diagnostics button is enabled
    // for the physical source and not for the virtual ones.
    for (const Case &c : {Case{false, false, false, 250, 5, 2000, 10, 0, true}, Case{false, false, false, 5, 5, 2000, 1, 0, true},
                          Case{false, false, false, 400, 5, 2000, 50, 0, true}, Case{true, true, false, 60, 2, 200, 1, 1, false},
                          Case{true, true, true, 1320, 10, 2046, 5, 2, false}}) {
        Config_Object.RPM_Virtual = c.is_virtual;
        Config_Object.RPM_Engine_OFF_VAC = c.vac;
        Config_Object.RPM_Engine_OFF_VOLT = c.volt;
        Config_Object.RPM_Sensitiv = c.sens;
        RPM_Source_Ranges_Apply();
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_SourceRPM->MinValue, c.lo);
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_SourceRPM->MaxValue, c.hi);
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_SourceRPM->Increment, c.step);
        EXPECT_EQ(CFG_Pages()->ComboBox_CFG_SourceRPM->currentIndex(), c.index);
        EXPECT_EQ(CFG_Pages()->Button_CFG_DiagnosticsRPM->isEnabled(), c.tools);
        EXPECT_EQ(Config_Object.RPM_Sensitiv, c.sens) << "level 72 keeps the stored threshold";
    }
}

TEST_F(CfgFill, AChosenSourceKindSetsItsFlagsAndThreshold)
{
    FW_Ident.FW_Version_Number = 687;
    FW_Ident.FW_Byte_Order_Flag = true;
    RPM_Source_List_Build();
    QComboBox *box = CFG_Pages()->ComboBox_CFG_SourceRPM;
    ASSERT_EQ(box->count(), 3);
    // The vacuum threshold is a converted pressure, so the conversion needs a sensor reading
    // before the table below computes its expected value.
    Config_Object.Pressure_1_Bar = 1316; // the MAP sensor's reading at 1 bar
    // The threshold has to lie above the range's minimum of 2; otherwise a value held at the limit
    // could pass for the right one.
    ASSERT_GT(DATA_MAP_From_Raw(205), 2);
    struct Case { int kind; bool is_virtual, vac, volt; int sens; int lo, hi; };
    for (const Case &c : {Case{2, true, true, false, DATA_MAP_From_Raw(205), 2, 200}, Case{3, true, false, true, 1320, 10, 2046},
                          Case{1, false, false, false, 250, 5, 2000}}) {
        SCOPED_TRACE(c.kind);
        // A marker that matches no row's threshold, so a handler that left the field alone would
        // be noticed.
        Config_Object.RPM_Sensitiv = 777;
        // The entry is looked up by the kind kept as its item data, not by its position, which
        // varies with the firmware family.
        box->setCurrentIndex(box->findData(c.kind));
        RPM_Source_Changed();
        EXPECT_EQ(Config_Object.RPM_Virtual, c.is_virtual);
        EXPECT_EQ(Config_Object.RPM_Engine_OFF_VAC, c.vac);
        EXPECT_EQ(Config_Object.RPM_Engine_OFF_VOLT, c.volt);
        EXPECT_EQ(Config_Object.RPM_Sensitiv, c.sens);
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_SourceRPM->MinValue, c.lo);
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_SourceRPM->MaxValue, c.hi);
        EXPECT_EQ(CFG_Pages()->EditFloat_CFG_SourceRPM->Position(), c.sens);
    }
    // A text that is not in the list changes nothing.
    box->setEditable(true);
    // Qt takes free text in a combo box just when it is editable, hence the switch above. The 777
    // set next would be replaced by a default threshold if a source were applied.
    box->setEditText(QStringLiteral("no such source"));
    Config_Object.RPM_Sensitiv = 777;
    RPM_Source_Changed();
    EXPECT_EQ(Config_Object.RPM_Sensitiv, 777);
}

// The divider box as the other windows reach it: listed when the pages start, showing the stored
// divider, a chosen entry shown where the box lists it and stored from the box only when it is a
// divider.
TEST_F(CfgFill, TheDividerBoxIsReachedByWhatItShows)
{
    QComboBox *box = CFG_Pages()->ComboBox_CFG_DividerRPM;
    ComboBox_CFG_DividerRPMBuild(0x00FF00);
    // The fixture has already put dividers into this box, so a count of exactly 10 also shows that
    // building replaces the list rather than adding to it.
    ASSERT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(9), QStringLiteral("1:10"));
    EXPECT_EQ(Config_Editor_Implementation::Instance().RPM_Divider_Shown(), QStringLiteral("1:1"));
    Config_Object.RPM_Source = QStringLiteral("1:3");
    RPM_Divider_Show();
    EXPECT_EQ(Config_Editor_Implementation::Instance().RPM_Divider_Shown(), QStringLiteral("1:3"));
    struct Case
    {
        // The rows depend on each other: 9:9 isn't listed, so the box stays on the 1:5 of the row
        // before, and storing writes 1:5 once more.
        const char *chosen, *shown, *stored;
    } cases[] = {{"1:5", "1:5", "1:5"}, {"9:9", "1:5", "1:5"}, {"1:10", "1:10", "1:10"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        Config_Editor_Implementation::Instance().RPM_Divider_Select(QLatin1String(c.chosen));
        EXPECT_EQ(Config_Editor_Implementation::Instance().RPM_Divider_Shown(), QLatin1String(c.shown));
        RPM_Divider_Store();
        EXPECT_EQ(Config_Object.RPM_Source, QLatin1String(c.stored));
    }
    // A box showing no divider shows the stored one again and keeps it.
    box->addItem(QStringLiteral("other"));
    box->setCurrentIndex(box->count() - 1);
    RPM_Divider_Store();
    EXPECT_EQ(Config_Object.RPM_Source, QStringLiteral("1:10"));
    EXPECT_EQ(Config_Editor_Implementation::Instance().RPM_Divider_Shown(), QStringLiteral("1:10"));
}

TEST_F(CfgFill, TheSignalThresholdStepsBy1Then10Then50)
{
    TSpinEditFloat *edit = CFG_Pages()->EditFloat_CFG_SourceRPM;
    // No source ranges are applied in this test, so the limits are set by hand, wide enough for
    // the levels from 9 to 2000.
    edit->MinValue = 5;
    edit->MaxValue = 2000;
    struct Case { bool is_virtual; int level, step; };
    // The levels sit on both sides of each boundary: 9 steps by 1 and 10 by 10, 299 by 10 and 300
    // by 50. The last row is a virtual source, whose step the handler leaves alone.
    for (const Case &c : {Case{false, 9, 1}, Case{false, 10, 10}, Case{false, 299, 10}, Case{false, 300, 50},
                          Case{false, 2000, 50}, Case{true, 150, 7}}) {
        SCOPED_TRACE(c.level);
        Config_Object.RPM_Virtual = c.is_virtual;
        // 7 is none of the steps the handler sets, so finding it afterwards means the step wasn't
        // touched.
        edit->Increment = 7;
        edit->Set_Position(c.level);
        RPM_Sensitivity_Changed();
        EXPECT_EQ(Config_Object.RPM_Sensitiv, c.level);
        EXPECT_EQ(edit->Increment, c.step);
    }
}

TEST_F(CfgFill, APhysicalSourceOfTheSmallFamilyShowsItsCaptionFromTheList)
{
    FW_Ident.FW_Version_Number = 385;
    FW_Ident.FW_Byte_Order_Flag = false;
    FW_Ident.FW_Variant_Flag = false;
    RPM_Source_List_Build();
    // This family lists no physical source, yet the configuration below asks for one, so the
    // caption has to be added to the box for it to show anything.
    ASSERT_EQ(CFG_Pages()->ComboBox_CFG_SourceRPM->count(), 2); // kinds 3 and 2
    Config_Object.RPM_Virtual = false;
    Config_Object.RPM_Sensitiv = 250;
    RPM_Source_Ranges_Apply();
    const QString physical = LNG_Text(QStringLiteral("CFG_RPM_Engine_Off_Name_1"));
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_SourceRPM->currentText(), physical);
    EXPECT_GE(CFG_Pages()->ComboBox_CFG_SourceRPM->currentIndex(), 0) << "an entry of the list, not a blank box";
    RPM_Source_Ranges_Apply(); // again: the caption is not added twice
    // The caption is put at the front, ahead of the two listed kinds, which makes 3 entries. A
    // second copy from the repeated call would make 4.
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_SourceRPM->findText(physical), 0);
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_SourceRPM->count(), 3);
    // A virtual source shows its own entry.
    Config_Object.RPM_Virtual = true;
    Config_Object.RPM_Engine_OFF_VAC = true;
    RPM_Source_Ranges_Apply();
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_SourceRPM->currentText(), LNG_Text(QStringLiteral("CFG_RPM_Engine_Off_Name_2")));
}

// ---- Polarity pictures ---------------------------------------------------------------------------

TEST(CfgPolarity, PulsePixels)
{
    // The background is read from the running palette, since its colour depends on the style and a
    // fixed one would fail elsewhere.
    const QColor face = QApplication::palette().color(QPalette::Button);
    const QImage pos = PI_Polarity_Pulse_Image(80, 50, true);
    const QImage neg = PI_Polarity_Pulse_Image(80, 50, false);
    struct Probe { int x, y; bool pos_red, neg_red; };
    for (const Probe p : {Probe{15, 40, true, false}, Probe{15, 10, false, true}, Probe{30, 25, true, true},
                          Probe{40, 10, true, false}, Probe{40, 40, false, true}, Probe{50, 25, true, true},
                          Probe{70, 40, true, false}, Probe{70, 10, false, true}, Probe{40, 25, false, false}}) {
        EXPECT_EQ(pos.pixelColor(p.x, p.y) == QColor(Qt::red), p.pos_red) << p.x << "," << p.y;
        EXPECT_EQ(neg.pixelColor(p.x, p.y) == QColor(Qt::red), p.neg_red) << p.x << "," << p.y;
        // "Not red" alone would accept a stray or blended colour, so these points must match the
        // background exactly.
        if (!p.pos_red) {
            EXPECT_EQ(pos.pixelColor(p.x, p.y), face);
        }
    }
    // Three pixels wide: rows 39..41 on the baseline.
    for (int y : {39, 40, 41})
        EXPECT_EQ(pos.pixelColor(10, y), QColor(Qt::red)) << y;
    // Two rows below the line's last red row, so a line drawn much thicker would be caught.
    EXPECT_EQ(pos.pixelColor(10, 43), face);
}

// In a 15 x 15 image the centre is 7: the horizontal bar lies on row 7 and the vertical bar on
// column 7. The minus lacks just the vertical one, so (7, 2) tells the signs apart, while the
// corner point (2, 2) rules out a filled square.
TEST(CfgPolarity, SignPixels)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    const QImage plus = PI_Polarity_Sign_Image(15, 15, true, clBlack);
    const QImage minus = PI_Polarity_Sign_Image(15, 15, false, clBlack);
    EXPECT_EQ(plus.pixelColor(2, 7), QColor(Qt::black));
    EXPECT_EQ(plus.pixelColor(7, 2), QColor(Qt::black));
    EXPECT_EQ(plus.pixelColor(2, 2), face);
    EXPECT_EQ(minus.pixelColor(2, 7), QColor(Qt::black));
    EXPECT_EQ(minus.pixelColor(7, 2), face);
}

// Checks that a picture arrives in each of the three labels, not what it looks like, so it needs
// the open window where the image tests don't.
TEST_F(CfgFill, PolarityDrawsIntoThePictures)
{
    PI_Polarity_Pulse_Pos_Draw();
    PI_Polarity_Pos_Draw(clBlack);
    PI_Polarity_Neg_Draw(clBlack);
    EXPECT_FALSE(CFG_Pages()->Image_CFG_PI_Polarity->pixmap().isNull());
    EXPECT_FALSE(CFG_Pages()->Image_CFG_PI_Polar_Pos->pixmap().isNull());
    EXPECT_FALSE(CFG_Pages()->Image_CFG_PI_Polar_Neg->pixmap().isNull());
}

} // namespace
