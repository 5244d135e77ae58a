// Switching to gas per cylinder: what the master and cylinder buttons queue for the controller,
// the gas marks they leave, and the lock boxes that hold a cylinder on petrol.

#include "config/config_implementation_class.h"
#include "injector_test_form.h"

#include "config/cfg_page_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

using Gas_Buttons_Test = Injector_Form_Test;

struct Flow_Case
{
    const char *name;
    bool connected;
    std::function<void(TForm_Orvix &)> press; // the technician's click (buttons toggled, handler run)
    std::vector<int> queued;
    bool master_down;
    std::array<std::uint8_t, 4> marks; // Gas_Buttons_State of cylinders 1..4 afterwards
    std::array<bool, 4> down;           // the cylinder buttons afterwards
};

// The interactive view's first widget made and shown at a fixed place (null when it is missing).
QWidget *Interactive_View_Shown()
{
    Settings.F1_Design = true;
    F1_Widgets_Create();
    F1_View.Design.F1_Widget_Present[0] = true;
    QWidget *widget = F1_Widget_Panel(1);
    if (widget) {
        widget->setGeometry(10, 60, 220, 160);
        widget->show();
    }
    return widget;
}

void Master_Click(TForm_Orvix &f)
{
    f.Button_GEN_GI->click(); // toggles "*" and runs its handler
}

void Cylinder_Click(TForm_Orvix &f, int c)
{
    f.GEN_GI_Button[std::size_t(c - 1)]->click();
}

class Gas_Button_Flows : public Injector_Form_Test, public ::testing::WithParamInterface<Flow_Case>
{};

TEST_P(Gas_Button_Flows, QueueMarksAndButtons)
{
    const Flow_Case &c = GetParam();
    Injector_Panels_Rebuild();
    Gas_Buttons_Enable(true);
    Link_Connected = c.connected;
    c.press(*form);
    EXPECT_EQ(Queued(), c.queued);
    EXPECT_EQ(form->Button_GEN_GI->isChecked(), c.master_down);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(Gas_Buttons.Gas_Buttons_State[k], c.marks[k]) << "cylinder " << k + 1;
        EXPECT_EQ(form->GEN_GI_Button[k]->isChecked(), c.down[k]) << "cylinder " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, Gas_Button_Flows,
    ::testing::Values(
        Flow_Case{"MasterDownConnected", true, Master_Click, {2}, true, {1, 1, 1, 1}, {true, true, true, true}},
        Flow_Case{"MasterUpConnected", true,
                  [](TForm_Orvix &f) {
                      Master_Click(f);
                      Action_Queue_Clear();
                      Master_Click(f);
                  },
                  {3}, false, {0, 0, 0, 0}, {false, false, false, false}},
        // Offline the master button changes nothing but itself.
        Flow_Case{"MasterOffline", false, Master_Click, {}, true, {0, 0, 0, 0}, {false, false, false, false}},
        Flow_Case{"CylinderDownConnected", true, [](TForm_Orvix &f) { Cylinder_Click(f, 2); }, {2}, true,
                  {0, 1, 0, 0}, {false, true, false, false}},
        Flow_Case{"TwoCylindersConnected", true,
                  [](TForm_Orvix &f) {
                      Cylinder_Click(f, 1);
                      Cylinder_Click(f, 4);
                  },
                  {2}, true, {1, 0, 0, 1}, {true, false, false, true}},
        Flow_Case{"LastCylinderUpConnected", true,
                  [](TForm_Orvix &f) {
                      Cylinder_Click(f, 3);
                      Action_Queue_Clear();
                      Cylinder_Click(f, 3);
                  },
                  {3}, false, {0, 0, 1, 0}, {false, false, false, false}},
        // Offline nothing is queued: a gas-off kept for later would reach the next controller.
        Flow_Case{"AllUpOffline", false,
                  [](TForm_Orvix &f) {
                      f.GEN_GI_Button[0]->setChecked(true);
                      Cylinder_Click(f, 1);
                  },
                  {}, false, {0, 0, 0, 0}, {false, false, false, false}},
        Flow_Case{"CylinderDownOffline", false, [](TForm_Orvix &f) { Cylinder_Click(f, 2); }, {}, true,
                  {0, 0, 0, 0}, {false, true, false, false}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Gas_Buttons_Test, TheCylinderButtonsReachTheLinkThroughTheEditor)
{
    Injector_Panels_Rebuild();
    EXPECT_FALSE(Cylinder_Gas_Button_Down(2));
    Cylinder_Gas_Button_Set(2, true);
    EXPECT_TRUE(form->GEN_GI_Button[1]->isChecked());
    EXPECT_TRUE(Cylinder_Gas_Button_Down(2));
    EXPECT_FALSE(Cylinder_Gas_Button_Down(5)); // no such row
    EXPECT_FALSE(Config_Editor_Implementation::Instance().Cylinder_Gas_Button_Enabled(5));
    Gas_Buttons_Enable(false);
    EXPECT_FALSE(Config_Editor_Implementation::Instance().Cylinder_Gas_Button_Enabled(1));
    EXPECT_FALSE(form->Button_GEN_GI->isEnabled());
    Gas_Buttons_Enable(true);
    EXPECT_TRUE(Config_Editor_Implementation::Instance().Cylinder_Gas_Button_Enabled(1));
    EXPECT_TRUE(Gas_Buttons_Any_Down());
    EXPECT_TRUE(form->Button_GEN_GI->isChecked());
    Gas_Buttons_Set_Down(false);
    EXPECT_FALSE(Gas_Buttons_Any_Down());
    EXPECT_FALSE(form->Button_GEN_GI->isChecked());
}

// In gas mode every status reply sets the buttons from the controller's switch states; a reply
// that comes between a click and the gas-on request must not undo the click.
TEST_F(Gas_Buttons_Test, TheGasOnRequestSendsTheMarksOfTheCommit)
{
    Injector_Panels_Rebuild();
    Master_Click(*form); // all four on gas
    Action_Queue_Clear();
    Cylinder_Click(*form, 3); // cylinder 3 back to petrol
    EXPECT_EQ(Queued(), std::vector<int>{2});
    Cylinder_Gas_Button_Set(3, true); // the reply decoded before the request
    EXPECT_TRUE(Config_Editor_Implementation::Instance().Gas_Buttons_State_Get(1));
    EXPECT_FALSE(Config_Editor_Implementation::Instance().Gas_Buttons_State_Get(3));
    EXPECT_FALSE(Config_Editor_Implementation::Instance().Gas_Buttons_State_Get(0));
    EXPECT_FALSE(Config_Editor_Implementation::Instance().Gas_Buttons_State_Get(9));
    Config_Editor_Implementation::Instance().Gas_Buttons_State_Clear(); // the request has sent them
    for (int c = 1; c <= 8; ++c)
        EXPECT_FALSE(Config_Editor_Implementation::Instance().Gas_Buttons_State_Get(c));
}

TEST_F(Gas_Buttons_Test, InMasterModeTheViewerRecordsTheGasState)
{
    Injector_Panels_Rebuild();
    int written = 0;
    ON_CALL(Service_Fakes().Viewer_Window_Capture, Viewer_GAS_Write).WillByDefault([&](bool) { ++written; });
    Master_Mode = true;
    Master_Click(*form);
    Cylinder_Click(*form, 1);
    EXPECT_EQ(written, 2);
}

TEST_F(Gas_Buttons_Test, ATickedLockHoldsItsCylinderOnPetrol)
{
    Link_Connected = false; // nothing is sent
    Config_Object.Gas_Injectors_Lock = 0x04;
    Injector_Panels_Rebuild();
    Gas_Buttons_Enable(true);
    EXPECT_TRUE(CFG_Pages()->CFG_GI_Block_Box[2]->isChecked());
    EXPECT_FALSE(form->GEN_GI_Button[2]->isEnabled());
    EXPECT_TRUE(form->GEN_GI_Button[1]->isEnabled());

    // Pairing the petrol injectors (or no gas buttons) takes the locks away.
    Gas_Block_Enable(false);
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Box[2]->isChecked());
    EXPECT_EQ(Config_Object.Gas_Injectors_Lock, 0);
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Box[2]->isEnabled());
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Label[2]->isEnabled());
    Gas_Block_Enable(true);
    EXPECT_TRUE(CFG_Pages()->CFG_GI_Block_Box[2]->isEnabled());
    // Only from firmware level 72.
    FW_Ident.FW_Version_Number = 571;
    Gas_Block_Enable(true);
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Box[2]->isEnabled());
}

TEST_F(Gas_Buttons_Test, TheViewsButtonsFollowTheCylinderButtons)
{
    QWidget *widget = Interactive_View_Shown();
    ASSERT_TRUE(widget);
    Injector_Panels_Rebuild();
    const Injector_F1_Gas_Row &row = form->F1_Gas_Rows[1];
    ASSERT_TRUE(row.Button_Label);
    ASSERT_TRUE(form->Label_Gen_F1_Gas_Master);
    EXPECT_EQ(row.Button_Label->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Label_Gen_F1_Gas_Master->text(), QStringLiteral("*"));
    // Rows at r (k - 1) + 2k - 1 with r = (H - 2n) div n.
    const int r = (160 - 8) / 4;
    EXPECT_EQ(row.Row.Panel->geometry(), QRect(1, r + 3, 218, r));

    Cylinder_Gas_Button_Set(2, true);
    Gas_Buttons_Visibility_Refresh();
    EXPECT_FALSE(row.Button_Down->isHidden());
    EXPECT_TRUE(row.Button_Up->isHidden());
    Gas_Buttons_Any_Down();
    EXPECT_FALSE(form->Image_Gen_F1_Gas_Master_Down->isHidden());
    EXPECT_TRUE(form->Image_Gen_F1_Gas_Master_Up->isHidden());

    Gas_Buttons_Enable(false);
    EXPECT_FALSE(row.Button_Label->isEnabled());
    EXPECT_FALSE(form->Label_Gen_F1_Gas_Master->isEnabled());
}

TEST_F(Gas_Buttons_Test, AfterEachReplyALockedCylinderIsHeldInTheInteractiveViewToo)
{
    QWidget *widget = Interactive_View_Shown();
    ASSERT_TRUE(widget);
    Link_Connected = false; // nothing is sent
    Config_Object.Gas_Injectors_Lock = 0x04; // cylinder 3 stays on petrol
    Injector_Panels_Rebuild();
    Gas_Buttons_Enable(true);
    ASSERT_FALSE(form->GEN_GI_Button[2]->isEnabled());
    ASSERT_TRUE(form->F1_Gas_Rows[2].Button_Label);

    const struct
    {
        const char *name;
        bool locked;
    } steps[] = {{"locked", true}, {"lock taken off", false}, {"locked again", true}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        CFG_Pages()->CFG_GI_Block_Box[2]->setChecked(step.locked);
        Config_Editor_Implementation::Instance().Gas_Cylinder_Controls_Follow();
        EXPECT_EQ(form->GEN_GI_Button[2]->isEnabled(), !step.locked);
        EXPECT_EQ(form->F1_Gas_Rows[2].Button_Label->isEnabled(), !step.locked) << "the view's label switches the same cylinder";
        EXPECT_TRUE(form->GEN_GI_Button[1]->isEnabled());
        EXPECT_TRUE(form->F1_Gas_Rows[1].Button_Label->isEnabled());
    }
}

} // namespace
