// The configuration pages' answers to the link's window routines: the firmware's switches on the
// page groups, and the page states the link reads.

#include "config/cfg_page_controls.h"
#include "config/cfg_page_link.h"
#include "config/gls_group_controls.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises the link's interface to the configuration pages in both directions: values pushed
// through Link() must show up in the widgets, and states set on the widgets must come back as its
// answers. Main_Window_Test holds the window in form, and SetUp looks up its page object once as
// pages. That pointer is good just as long as the window is, so the test that destroys the window
// goes through Link() alone. Positions are compared as design rectangles, with the scale set to
// 100 before the window opens.
class CFG_Page_Link_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Scale_Percent = 100;
        Open_Main_Window();
        pages = CFG_Pages();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // pages without checking it again; TearDown still runs.
        ASSERT_NE(pages, nullptr);
    }
    void TearDown() override { Close_Main_Window(); }

    CFG_Page_Link_Interface &Link() { return CFG_Page_Link_Instance(); }
    CFG_Page_Controls *pages = nullptr;
};

} // namespace

TEST_F(CFG_Page_Link_Test, GroupsFollowTheFirmwareSwitches)
{
    // The two mixed rows tell the switches apart: with all on or all off alone, a group wired to
    // the wrong switch would still pass. The ratio switch drives two groups, the others one each.
    struct Row { const char *what; bool ratio, temp, gpg_pi; } rows[] = {
        {"all on", true, true, true}, {"all off", false, false, false}, {"ratio only", true, false, false},
        {"switching table only", false, false, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        FW_Feature_Switches sw;
        sw.GI_Ratio_Block = r.ratio;
        sw.Temp_Sensor_Types = r.temp;
        sw.GPG_PI_Enabled = r.gpg_pi;
        Link().FW_Switches_Show(sw);
        EXPECT_EQ(pages->GroupBox_CFG_GI_Ratio->isEnabled(), r.ratio);
        EXPECT_EQ(pages->GroupBox_CFG_GI_Block->isEnabled(), r.ratio);
        EXPECT_EQ(pages->GroupBox_CFG_Temp_Sensor->isEnabled(), r.temp);
        EXPECT_EQ(pages->GroupBox_CFG_GPG_PI->isEnabled(), r.gpg_pi);
    }
}

TEST_F(CFG_Page_Link_Test, TheLevelSensorsModeButtonFollowsItsFirmwareSwitch)
{
    // From level 73 the mode button shows and its label over it takes the hand cursor.
    GLS_Group_Controls *group = GLS_Group_Page();
    ASSERT_NE(group, nullptr);
    QWidget *box = pages->GroupBox_CFG_Gas_Level_Sensor;
    // The third pass turns the mode on again after it was off, so both the button and the cursor
    // must be restored, not just set once.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "mode on" : "mode off");
        FW_Feature_Switches sw;
        sw.GLS_SW_Mode = on;
        Link().FW_Switches_Show(sw);
        // isVisibleTo asks whether the button would show if its box did, so the result does not
        // depend on which sub-page is in front.
        EXPECT_EQ(group->Button_CFG_GLS_SW_Mode->isVisibleTo(box), on);
        EXPECT_EQ(group->Label_CFG_GLS_SW_Mode->cursor().shape(), on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

TEST_F(CFG_Page_Link_Test, TheLevelSensorsReadingsReachItsGroup)
{
    GLS_Group_Controls *group = GLS_Group_Page();
    ASSERT_NE(group, nullptr);
    QWidget *box = pages->GroupBox_CFG_Gas_Level_Sensor;
    // Both strings are expected in the widgets exactly as passed, with no reformatting on the way.
    Link().GLS_Software_Show(QStringLiteral("Measured 1.00000 h"));
    Link().GLS_Volt_Show(QStringLiteral("2.64"));
    EXPECT_EQ(group->Label_CFG_GLS_SW_Curr->text(), QStringLiteral("Measured 1.00000 h"));
    EXPECT_EQ(group->Edit_CFG_GLS_CurrVolt->text(), QStringLiteral("2.64"));
    for (bool shown : {true, false}) {
        Link().GLS_Volt_Image_Show(shown);
        EXPECT_EQ(group->Image_CFG_GLS_CurrVolt->isVisibleTo(box), shown);
    }
}

TEST_F(CFG_Page_Link_Test, WithoutThePetrolInjectGroupTheGasGroupIsCentredAlone)
{
    QWidget *panel = form->Panel_CFG_GPG, *gas = pages->GroupBox_CFG_GPG, *petrol = pages->GroupBox_CFG_GPG_PI;
    FW_Feature_Switches sw;
    sw.GPG_PI_Visible = false;
    Link().FW_Switches_Show(sw);
    EXPECT_FALSE(petrol->isVisibleTo(panel));
    // The rectangles are read after the switches are applied, because that call moves the boxes.
    // As an example of the rule, a box 300 wide on a panel 628 wide starts at (628 - 300) / 2 =
    // 164.
    const QRect p = GEN_Design_Rect(panel), a = GEN_Design_Rect(gas);
    EXPECT_EQ(a.left(), (p.width() - a.width()) / 2);

    sw.GPG_PI_Visible = true;
    Link().FW_Switches_Show(sw);
    EXPECT_TRUE(petrol->isVisibleTo(panel));
    // Both boxes are now centred as one block with a gap of 4: two boxes 300 wide on a panel 628
    // wide would start at (628 - 604) / 2 = 12 and 12 + 304 = 316.
    const QRect a2 = GEN_Design_Rect(gas), b2 = GEN_Design_Rect(petrol);
    EXPECT_EQ(b2.left(), a2.left() + a2.width() + 4);
    EXPECT_EQ(a2.left(), (p.width() - (a2.width() + 4 + b2.width())) / 2);
    EXPECT_EQ(a2.top(), b2.top());
}

TEST_F(CFG_Page_Link_Test, StatesAreReadFromThePages)
{
    // The answer is the enabled state of the caption itself, so whatever greys this label also
    // changes what the link is told.
    pages->Label_CFG_OpenInjGP->setEnabled(false);
    EXPECT_FALSE(Link().Open_Injector_Check());
    pages->Label_CFG_OpenInjGP->setEnabled(true);
    EXPECT_TRUE(Link().Open_Injector_Check());
    pages->Label_CFG_TVapGP->setEnabled(false);
    EXPECT_FALSE(Link().TVapGP_Label_Enabled());
    pages->CheckBox_CFG_GPG_RPM_IR_On->setEnabled(true);
    EXPECT_TRUE(Link().Idle_RPM_Box_Enabled());

    // An empty list has current index -1, and that is passed on as the answer.
    pages->ComboBox_CFG_SourceRPM->clear();
    EXPECT_EQ(Link().RPM_Source_Kind(), -1);
    // The texts are arbitrary because the answer rests on the index: 2 is returned as it is, while
    // the fourth entry, index 3, gives -1 just like no selection.
    pages->ComboBox_CFG_SourceRPM->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                             QStringLiteral("d")});
    pages->ComboBox_CFG_SourceRPM->setCurrentIndex(2);
    EXPECT_EQ(Link().RPM_Source_Kind(), 2);
    pages->ComboBox_CFG_SourceRPM->setCurrentIndex(3);
    EXPECT_EQ(Link().RPM_Source_Kind(), -1);

    // Showing a count must also enable the edit, so it is disabled first to make that visible.
    pages->EditFloat_CFG_GI_Number->setEnabled(false);
    Link().Cylinder_Count_Show(6);
    EXPECT_TRUE(pages->EditFloat_CFG_GI_Number->isEnabled());
    EXPECT_EQ(pages->EditFloat_CFG_GI_Number->Position(), 6);

    // A small family narrowed the count to 2..4: a count held beyond it (the controller's own, or a
    // car file's) is shown as it is, the range reaching it; once the link is lost a car of 6 or 8
    // cylinders can be shown and typed again.
    pages->EditFloat_CFG_GI_Number->MinValue = 2;
    pages->EditFloat_CFG_GI_Number->MaxValue = 4;
    // With the range still 2..4 the clamp would turn 6 into 4; getting 6 back proves that the
    // maximum was raised along with the value.
    Link().Cylinder_Count_Show(6);
    EXPECT_EQ(pages->EditFloat_CFG_GI_Number->SPF_Clamp(pages->EditFloat_CFG_GI_Number->Position()), 6);
    // The previous call widened the range, so it is narrowed again to give Cylinder_Range_Free
    // something to undo.
    pages->EditFloat_CFG_GI_Number->MaxValue = 4;
    Link().Cylinder_Range_Free();
    EXPECT_EQ(pages->EditFloat_CFG_GI_Number->MaxValue, 8);
    EXPECT_EQ(pages->EditFloat_CFG_GI_Number->MinValue, 2) << "the minimum stays";
    Link().Cylinder_Count_Show(8);
    EXPECT_EQ(pages->EditFloat_CFG_GI_Number->SPF_Clamp(pages->EditFloat_CFG_GI_Number->Position()), 8);
}

TEST_F(CFG_Page_Link_Test, WithoutPagesTheAnswersAreNeutral)
{
    // Destroying the window takes its pages along, so the member pages dangles from here on and
    // must not be used.
    form.reset();
    FW_Feature_Switches sw;
    // These three calls have no result to compare; they pass by returning without touching a page.
    Link().FW_Switches_Show(sw);
    Link().Cylinder_Count_Show(4);
    Link().Cylinder_Range_Free();
    EXPECT_FALSE(Link().Open_Injector_Check());
    EXPECT_EQ(Link().RPM_Source_Kind(), -1);
    EXPECT_FALSE(Link().MAP_Type_Is_First());
    EXPECT_FALSE(Link().TVapGP_Label_Enabled());
    EXPECT_FALSE(Link().Idle_RPM_Box_Enabled());
}
