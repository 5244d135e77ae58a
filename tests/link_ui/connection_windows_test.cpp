// What the windows show when the controller is identified and when the link is lost.
#include "core/settings.h"
#include "link/config_class.h"
#include "link/link_engine.h"
#include "link/port_search.h"
#include "link_ui/connection_windows.h"
#include "link_ui/link_window.h"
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
        Port_Search.Port_Form_Shown = false;
        form = std::make_unique<TForm_Orvix>();
        form->show();
        Link_Window_Attach(form.get());
    }
    void TearDown() override
    {
        Port_Search.Port_Form_Shown = false;
        Link_Engine.App_Answering = false;
        form.reset();
    }
    std::unique_ptr<TForm_Orvix> form;
};

TEST_F(ConnectionWindows, AClosedWindowNoLongerFollowsTheLink)
{
    form.reset();
    emit Link_Connection().Connected(); // must not reach the deleted window
    emit Link_Connection().Disconnected();
    EXPECT_EQ(Link_Window_Implementation().Main_Window, nullptr);
}

} // namespace

TEST_F(ConnectionWindows, IdentifiedControllerClosesTheSearchAndShowsItsName)
{
    // The program's window routines, with the closing of the search window counted.
    struct Close_Watch : Link_Window_Class
    {
        int closes = 0;
        void Port_Window_Close() override
        {
            ++closes;
            Port_Form_On_Close();
        }
    } window;
    window.Main_Window = form.get();
    Link_Window_Interface *previous = Link_Window.Register(&window);
    Port_Form_On_Show(); // the search window is showing
    ASSERT_FALSE(form->Menu_Port->menuAction()->isEnabled());
    Config_Object.Program_Name = QStringLiteral("QVflux 6");
    Link_Engine.App_Answering = true;

    emit Link_Connection().Connected();
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(Port_Search.Port_Form_Shown);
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
    emit Link_Connection().Disconnected();
    EXPECT_FALSE(form->Button_GEN_Status->isEnabled());
    EXPECT_FALSE(form->Menu_File_Transmit_CFG->isEnabled());
    EXPECT_FALSE(form->CheckBox_CLB_IdleRun->isChecked());
    EXPECT_EQ(form->Label_ERR_FrequencyCPU_Data->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Button_GEN_AVR->text(), QStringLiteral("A"));
    EXPECT_TRUE(form->Button_INF_SelectPort->isVisible());
    EXPECT_FALSE(form->Label_INF_Status->isVisible());
    Link_Window.Register(previous);
}

TEST_F(ConnectionWindows, LoaderMenuFollowsWhoAnsweredTheIdentifyFrame)
{
    Link_Engine.App_Answering = false; // the bootloader answered
    emit Link_Connection().Connected();
    EXPECT_FALSE(form->Menu_Tools_Loader->isEnabled());
}

TEST_F(ConnectionWindows, WaitingSearchShowsTheSelectPortButton)
{
    emit Link_Connection().Connected();
    ASSERT_FALSE(form->Button_INF_SelectPort->isVisible());
    Port_Search_Wait();
    EXPECT_TRUE(form->Button_INF_SelectPort->isVisible());
    EXPECT_FALSE(form->Label_INF_Status->isVisible());
    Port_Form_On_Close();
}
