// What the windows show when the controller is identified and when the link is lost.
#include "core/settings.h"
#include "link/config_class.h"
#include "link/link_engine.h"
#include "link/link_hooks.h"
#include "link/port_search.h"
#include "link_ui/connection_windows.h"
#include "mainwindow/form_orvix.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConnectionWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Link_Hooks = Link_Hooks_Class{};
        Port_Hooks = Port_Search_Hooks_Class{};
        saved_view = Port_View; // the search window of another test may be attached
        Port_View = Port_View_Class{};
        Port_Form_Shown = false;
        form = std::make_unique<TForm_Orvix>();
        form->show();
        Link_Connection_Windows_Install(form.get());
    }
    void TearDown() override
    {
        Link_Hooks = Link_Hooks_Class{};
        Port_Hooks = Port_Search_Hooks_Class{};
        Port_View = saved_view;
        Port_Form_Shown = false;
        App_Answering = false;
        form.reset();
    }
    std::unique_ptr<TForm_Orvix> form;
    Port_View_Class saved_view;
};

} // namespace

TEST_F(ConnectionWindows, IdentifiedControllerClosesTheSearchAndShowsItsName)
{
    int closes = 0;
    Port_View.Close = [&] {
        ++closes;
        Port_Form_On_Close();
    };
    Port_Form_On_Show(); // the search window is showing
    ASSERT_FALSE(form->Menu_Port->menuAction()->isEnabled());
    Config_Object.Program_Name = QStringLiteral("QVflux 6");
    App_Answering = true;

    Link_Hooks.Connected();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Port_Form_Shown);
    EXPECT_TRUE(form->Menu_Port->menuAction()->isEnabled());
    EXPECT_EQ(form->Label_INF_Error->text(), QStringLiteral("QVflux 6"));
    EXPECT_TRUE(form->Label_INF_Status->isVisible());
    EXPECT_FALSE(form->Button_INF_SelectPort->isVisible());
    EXPECT_TRUE(form->Button_GEN_Status->isEnabled());
    EXPECT_TRUE(form->Menu_File_Transmit_CFG->isEnabled());
    EXPECT_TRUE(form->Menu_Tools_Loader->isEnabled());

    // The link is lost: the connected controls go off and the select-port button comes back.
    form->CheckBox_CLB_IdleRun->setChecked(true);
    form->Label_ERR_FrequencyCPU_Data->setText(QStringLiteral("16.00"));
    form->Button_GEN_AVR->setText(QStringLiteral("x"));
    Link_Hooks.Disconnected();
    EXPECT_FALSE(form->Button_GEN_Status->isEnabled());
    EXPECT_FALSE(form->Menu_File_Transmit_CFG->isEnabled());
    EXPECT_FALSE(form->CheckBox_CLB_IdleRun->isChecked());
    EXPECT_EQ(form->Label_ERR_FrequencyCPU_Data->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Button_GEN_AVR->text(), QStringLiteral("A"));
    EXPECT_TRUE(form->Button_INF_SelectPort->isVisible());
    EXPECT_FALSE(form->Label_INF_Status->isVisible());
}

TEST_F(ConnectionWindows, LoaderMenuFollowsWhoAnsweredTheIdentifyFrame)
{
    App_Answering = false; // the bootloader answered
    Link_Hooks.Connected();
    EXPECT_FALSE(form->Menu_Tools_Loader->isEnabled());
}

TEST_F(ConnectionWindows, WaitingSearchShowsTheSelectPortButton)
{
    Link_Hooks.Connected();
    ASSERT_FALSE(form->Button_INF_SelectPort->isVisible());
    Port_Search_Wait();
    EXPECT_TRUE(form->Button_INF_SelectPort->isVisible());
    EXPECT_FALSE(form->Label_INF_Status->isVisible());
    Port_Form_On_Close();
}
