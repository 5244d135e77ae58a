// The map from parameter ID to its controls: the four guard kinds, the rows that do nothing unless
// the injector type is the free one, and the order of the rows (row 92 before 129 and 130).

#include "config/cfg_control_ops.h"
#include "config/cfg_page_controls.h"
#include "config/param_controls_enable.h"

#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Checks which controls are greyed or come back when a parameter's number is passed to the
// enabling functions, singly or in a walk over the rows. The fixture resets the configuration and
// the firmware identity before the window opens and again after it closes, because the rows'
// guards read both. Where a row is expected to leave a control alone, the test first puts that
// control into the state the request would change, so that an untouched control can be told from
// one that was set.
class ParamControlsEnable : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Config_Object = Config_Class();
        FW_Ident = FW_Ident_Class();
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

// The control table's rows greyed with a parameter take part in the walk.
TEST_F(ParamControlsEnable, TheControlTablesRowsAreGreyedWithTheirParameter)
{
    CFG_Page_Controls &p = *CFG_Pages();
    // Parameter 71 gets true and the rest of the walk gets false. The walk with true further down
    // then has to bring the greyed controls back.
    Param_Controls_Enable_Only(71, true, false);
    EXPECT_TRUE(p.EditFloat_CFG_GI_Range->isEnabled()) << "its own parameter";
    EXPECT_FALSE(p.EditFloat_CFG_IgnDelPG->isEnabled());
    EXPECT_FALSE(p.CheckBox_CFG_SoundOnGP->isEnabled());
    EXPECT_FALSE(p.RadioButton_CFG_CS_On->isEnabled());
    Param_Controls_Enable_All(true);
    EXPECT_TRUE(p.EditFloat_CFG_IgnDelPG->isEnabled());
    EXPECT_TRUE(p.CheckBox_CFG_SoundOnGP->isEnabled());
    EXPECT_TRUE(p.RadioButton_CFG_CS_On->isEnabled());
}

// Calls the walk for a single parameter, 70, whose own controls stay usable while those of other
// parameters turn grey.
TEST_F(ParamControlsEnable, OnlyGreysTheOthersAndLeavesTheSwitchPointsAlone)
{
    // Row 34 acts on its edits while this box is ticked. With it ticked, the last check shows that
    // the walk passed the row by, not that the row had nothing to do.
    CFG_Pages()->CheckBox_CFG_GPG_PI->setChecked(true);
    CFG_Pages()->UpDown_CFG_GPG_RPM_3->setEnabled(true);
    Param_Controls_Enable_Only(70, true, false);
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_PDiffLowGP->isEnabled());
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_TVapPG->isEnabled());
    EXPECT_TRUE(CFG_Pages()->ComboBox_CFG_GI_Type->isEnabled());
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GI_Number->isEnabled());
    EXPECT_TRUE(CFG_Pages()->UpDown_CFG_GPG_RPM_3->isEnabled()) << "row 34 is not part of the walk";
}

// The counterpart of the test above: here the edits are greyed by a direct request for 34, and the
// walk over all parameters has to enable them again although the walk for one parameter leaves
// them out.
TEST_F(ParamControlsEnable, AllEndsWithTheSwitchPointsWhileTheirBoxIsTicked)
{
    CFG_Pages()->CheckBox_CFG_GPG_PI->setChecked(true);
    Param_Controls_Enable(34, false);
    EXPECT_FALSE(CFG_Pages()->UpDown_CFG_GPG_PI_7->isEnabled());
    Param_Controls_Enable_All(true);
    EXPECT_TRUE(CFG_Pages()->UpDown_CFG_GPG_PI_7->isEnabled());
    EXPECT_TRUE(CFG_Pages()->UpDown_CFG_GPG_RPM_8->isEnabled());
}

// One injector type and whether a false request for the timing rows greys their edits under it.
struct Free_Type_Case
{
    const char *type;
    bool changes;
};

class ParamControlsFreeType : public ParamControlsEnable, public ::testing::WithParamInterface<Free_Type_Case>
{
};

// The edits start enabled and get only false requests, so "changes" and "enabled afterwards" are
// opposites: for ANOTHER the edits must end up disabled, for the other types they must still be
// enabled.
TEST_P(ParamControlsFreeType, RowsOfTheTimingsActOnlyForTheFreeType)
{
    Config_Object.Inject_Type = QString::fromLatin1(GetParam().type);
    CFG_Pages()->EditFloat_CFG_GI_ImpStart->setEnabled(true);
    CFG_Pages()->EditFloat_CFG_GI_ImpDC->setEnabled(true);
    CFG_Pages()->UpDown_CFG_GI_ImpFreq->setEnabled(true);
    Param_Controls_Enable(72, false);
    Param_Controls_Enable(73, false);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_ImpStart->isEnabled(), !GetParam().changes);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_GI_ImpDC->isEnabled(), !GetParam().changes);
    EXPECT_EQ(CFG_Pages()->UpDown_CFG_GI_ImpFreq->isEnabled(), !GetParam().changes);
}

// The lower-case entry shows that the type is compared with case: "another" doesn't count as the
// free type.
INSTANTIATE_TEST_SUITE_P(Types, ParamControlsFreeType,
                         ::testing::Values(Free_Type_Case{"ANOTHER", true}, Free_Type_Case{"", false},
                                           Free_Type_Case{"another", false}));

// The filter edits guard their own greying: greyed by a false request they come back with the others;
// greyed by their rules (the pages' enabling), they stay greyed.
TEST_F(ParamControlsEnable, SelfGuardedEditsComeBackAfterAFalseRequestAndStayGreyedByTheirRules)
{
    CFG_Page_Controls &p = *CFG_Pages();
    p.EditFloat_CFG_PI_Filter_Fac->setEnabled(true);
    p.EditFloat_CFG_FilterRPM->setEnabled(true);
    // 89 is the parameter of the first edit and 129 that of the second.
    Param_Controls_Enable(89, false);
    Param_Controls_Enable(129, false);
    EXPECT_FALSE(p.EditFloat_CFG_PI_Filter_Fac->isEnabled());
    EXPECT_FALSE(p.EditFloat_CFG_FilterRPM->isEnabled());
    Param_Controls_Enable_All(true);
    EXPECT_TRUE(p.EditFloat_CFG_PI_Filter_Fac->isEnabled());
    EXPECT_TRUE(p.EditFloat_CFG_FilterRPM->isEnabled());
    // Greyed by a rule, also while a send had greyed them.
    Param_Controls_Enable(89, false);
    Param_Controls_Enable(129, false);
    // Both edits are already grey here, so this call changes nothing to be seen. It must still
    // count as a rule, because the walk that follows has to leave them grey, unlike the walk
    // above.
    CFG_Enable_List({p.EditFloat_CFG_PI_Filter_Fac, p.EditFloat_CFG_FilterRPM}, false);
    Param_Controls_Enable_All(true);
    EXPECT_FALSE(p.EditFloat_CFG_PI_Filter_Fac->isEnabled());
    EXPECT_FALSE(p.EditFloat_CFG_FilterRPM->isEnabled());
    // A full round of false and true shows that the rule outlasts a later send and isn't used up
    // by the first walk.
    Param_Controls_Enable_All(false);
    Param_Controls_Enable_All(true);
    EXPECT_FALSE(p.EditFloat_CFG_PI_Filter_Fac->isEnabled());
    EXPECT_FALSE(p.EditFloat_CFG_FilterRPM->isEnabled());
}

TEST_F(ParamControlsEnable, RowOrderKeepsTheRow92BoxesGrey)
{
    CFG_Pages()->CheckBox_CFG_GPG_RPM_PW_On->setChecked(true);
    CFG_Pages()->EditFloat_CFG_GI_Season->setEnabled(true);
    // Greys everything in this range one parameter at a time. Numbers without a row do nothing, so
    // the gaps need no special care.
    for (int id = 65; id <= 182; ++id)
        Param_Controls_Enable(id, false);
    Param_Controls_Enable_All(true);
    // Row 92 is handled while controls from later rows are still grey, and nothing after it
    // enables this box again. The two edits checked at the end do come back, so the box stays grey
    // alone. Changing the order of the rows would change this result.
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_GPG_RPM_PW_On->isEnabled());
    // The automatic filter's box goes with 92 while the filter is usable, greyed only for the send
    // as it was (its 129 comes back later): both come back.
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_AFilterRPM->isEnabled());
    EXPECT_TRUE(CFG_Pages()->Label_CFG_AFilterRPM->isEnabled());
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_FilterRPM->isEnabled());
    // The season switch goes with 92 only while its temperature (158, later) is usable.
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_GI_Season_On->isEnabled());
    EXPECT_FALSE(CFG_Pages()->Label_CFG_GI_Season->isEnabled());
    // The temperature edit itself is back, but only after row 92 had been passed, which is too
    // late for its switch.
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GI_Season->isEnabled());
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GPG_RPM_PW_Petrol->isEnabled());
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GPG_RPM_PW_Gas->isEnabled());
}

// The divider follows 69, the RPM source box and its threshold 128, whatever they showed.
TEST_F(ParamControlsEnable, TheRPMSignalsListsFollowTheirParameters)
{
    CFG_Page_Controls &p = *CFG_Pages();
    struct Case
    {
        int id;
        std::vector<QWidget *> controls;
    } cases[] = {{69, {p.ComboBox_CFG_DividerRPM}}, {128, {p.ComboBox_CFG_SourceRPM, p.EditFloat_CFG_SourceRPM}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        for (const bool on : {false, true}) {
            // Starting from the opposite state makes a request that does nothing fail the check:
            // for true the controls begin disabled, for false enabled.
            for (QWidget *w : c.controls)
                w->setEnabled(!on);
            Param_Controls_Enable(c.id, on);
            for (QWidget *w : c.controls)
                EXPECT_EQ(w->isEnabled(), on) << w->objectName().toStdString();
        }
    }
}

// A true request can also grey a control: the edit starts enabled and has to be disabled
// afterwards, because the automatic filter overrules the request.
TEST_F(ParamControlsEnable, AutoFilterKeepsTheFilterEditGreyForATrueRequest)
{
    Config_Object.RPM_AutoFilter = true;
    CFG_Pages()->EditFloat_CFG_FilterRPM->setEnabled(true);
    Param_Controls_Enable(129, true);
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_FilterRPM->isEnabled());
}

// The two edits start in different states, one enabled and one disabled, so that a wrong change in
// either direction can be seen.
TEST_F(ParamControlsEnable, UntickedBlowOffBoxLeavesItsEditsAlone)
{
    CFG_Pages()->CheckBox_CFG_GPG_BO_On->setChecked(false);
    CFG_Pages()->EditFloat_CFG_GPG_BO_PressH->setEnabled(true);
    CFG_Pages()->EditFloat_CFG_GPG_BO_PressL->setEnabled(false);
    for (int id : {170, 171, 172}) {
        Param_Controls_Enable(id, false);
        Param_Controls_Enable(id, true);
    }
    // Each round of the loop ends with true, which would hide a row that had greyed the enabled
    // edit and then enabled it again. This single false request leaves no such cover.
    Param_Controls_Enable(170, false);
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_GPG_BO_PressH->isEnabled());
    Param_Controls_Enable(171, true);
    EXPECT_FALSE(CFG_Pages()->EditFloat_CFG_GPG_BO_PressL->isEnabled());
}

// The four guard kinds side by side on row 82 and row 92.
TEST_F(ParamControlsEnable, GuardKinds)
{
    // Follows a guard: disabled whenever the guard is.
    CFG_Pages()->Label_CFG_PI_PairGas->setEnabled(false);
    CFG_Pages()->CheckBox_CFG_PI_PairGas_On->setEnabled(true);
    Param_Controls_Enable(82, true);
    EXPECT_FALSE(CFG_Pages()->CheckBox_CFG_PI_PairGas_On->isEnabled());
    CFG_Pages()->Label_CFG_PI_PairGas->setEnabled(true);
    Param_Controls_Enable(82, true);
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_PI_PairGas_On->isEnabled());
    // Only while a guard is enabled: untouched otherwise.
    CFG_Pages()->Label_CFG_PI_Inj_Mono->setEnabled(false);
    CFG_Pages()->RadioButton_CFG_PI_Inj_Mono->setEnabled(true);
    // The label that guards the mono button is grey, so the button keeps its state. The button
    // checked after it has no guard and follows the same request.
    Param_Controls_Enable(82, false);
    EXPECT_TRUE(CFG_Pages()->RadioButton_CFG_PI_Inj_Mono->isEnabled());
    EXPECT_FALSE(CFG_Pages()->RadioButton_CFG_PI_Inj_Seq->isEnabled()) << "plain";
    // The map recording box only without group or mono injection.
    Config_Object.NoSequentInject = true;
    CFG_Pages()->CheckBox_CFG_Map_Record_On->setEnabled(true);
    // With the configuration flag set, the false request must pass the box by, so it stays
    // enabled.
    Param_Controls_Enable(82, false);
    EXPECT_TRUE(CFG_Pages()->CheckBox_CFG_Map_Record_On->isEnabled());
}

// The box is enabled anew before each version and then gets a false request. Only 372 may grey it:
// 160 and 585 leave it enabled, so the condition has an upper limit as well as a lower one.
TEST_F(ParamControlsEnable, Row174NeedsLevel64AndTheSmallFamilyForTheTableSwitch)
{
    struct Case { int version; bool box_changes; };
    for (const Case c : {Case{160, false}, Case{372, true}, Case{585, false}}) {
        FW_Ident.FW_Version_Number = c.version;
        CFG_Pages()->CheckBox_CFG_GPG_PI->setEnabled(true);
        Param_Controls_Enable(174, false);
        EXPECT_EQ(CFG_Pages()->CheckBox_CFG_GPG_PI->isEnabled(), !c.box_changes) << c.version;
    }
}

// The numbers lie before, between and after the rows used elsewhere, such as 33 just below 34 and
// 183 just past 182. The two controls are samples, and the test relies on both being enabled in a
// freshly opened window.
TEST_F(ParamControlsEnable, IdsWithoutARowChangeNothing)
{
    for (int id : {0, 33, 74, 80, 95, 131, 157, 183, 255})
        Param_Controls_Enable(id, false);
    EXPECT_TRUE(CFG_Pages()->EditFloat_CFG_TVapPG->isEnabled());
    EXPECT_TRUE(CFG_Pages()->ComboBox_CFG_GI_Type->isEnabled());
}

} // namespace
