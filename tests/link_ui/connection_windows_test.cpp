// What the windows show when the controller is identified and when the link is lost.
#include "core/globals.h"
#include "support/mock_calibration_pages.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/password.h"
#include "link/link_engine.h"
#include "link/port_search.h"
#include "link_ui/connection_windows.h"
#include "link_ui/link_main_window.h"
#include "link_ui/link_window.h"
#include "link_ui/mock_cfg_page_link.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/hot_keys.h"
#include "mainwindow/menu_handlers.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test opens a real main window on fresh settings, attaches it to the link and then raises
// the link's signals by hand. The window's handlers run inside the emit, so the widgets are read
// straight after it without an event loop. Link state lives in globals shared by all tests, which
// is why both SetUp and TearDown put it back.
class ConnectionWindows : public Main_Window_Test<>
{
protected:
    // The calibration's pages as this library sees them.
    Calibration_Pages_Double pages;
    // The globals are reset before the window is built, so it starts from default settings. The
    // form has to be shown as well: isVisible() is false for a child of a hidden window, and the
    // visibility checks would fail whatever the link did.
    void SetUp() override
    {
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Port_Search.Port_Form_Shown = false;
        Open_Main_Window();
        form->show();
        Link_Window_Attach(form.get());
    }
    void TearDown() override
    {
        Port_Search.Port_Form_Shown = false;
        Link_Engine.App_Answering = false;
        Close_Main_Window();
    }
};

TEST_F(ConnectionWindows, AClosedWindowNoLongerFollowsTheLink)
{
    // TearDown closes the window once more after this test, so Close_Main_Window has to bear a
    // second call.
    Close_Main_Window();
    emit Link_Connection().Connected(); // must not reach the deleted window
    emit Link_Connection().Disconnected();
    EXPECT_EQ(Link_Main_Window(), nullptr);
}

} // namespace

TEST_F(ConnectionWindows, IdentifiedControllerClosesTheSearchAndShowsItsName)
{
    Port_Form_On_Show(); // the search window is showing
    // Showing the search disables the port menu. Asserting it here proves that the later enabled
    // state comes from the Connected signal.
    ASSERT_FALSE(form->Menu_Port->menuAction()->isEnabled());
    Config_Object.Program_Name = QStringLiteral("QVflux 6");
    // The flag must be set before the signal, because the handler reads it to decide on the loader
    // menu.
    Link_Engine.App_Answering = true;

    emit Link_Connection().Connected();
    EXPECT_FALSE(Port_Search.Port_Form_Shown) << "the search window closed";
    EXPECT_TRUE(form->Menu_Port->menuAction()->isEnabled());
    EXPECT_EQ(form->Label_INF_Error->text(), QStringLiteral("QVflux 6"));
    EXPECT_TRUE(form->Label_INF_Status->isVisible());
    EXPECT_FALSE(form->Button_INF_SelectPort->isVisible());
    EXPECT_TRUE(form->Button_GEN_Status->isEnabled());
    EXPECT_TRUE(form->Menu_File_Transmit_CFG->isEnabled());
    EXPECT_TRUE(form->Menu_Tools_Loader->isEnabled());

    // The link is lost: the connected controls go off and the select-port button comes back.
    pages.idle_run.setChecked(true);
    // Both texts differ from what a lost link shows, "0" and "A", so the checks below fail if the
    // handler leaves them alone.
    form->Label_ERR_FrequencyCPU_Data->setText(QStringLiteral("16.00"));
    form->Button_GEN_AVR->setText(QStringLiteral("x"));
    // The cylinder count, narrowed by the controller's family, gets its full range back.
    EXPECT_CALL(CFG_Page_Link_Double(), Cylinder_Range_Free()).Times(1);
    // The expectation stands before the signal and is verified right after it, so a call made
    // later, for example while the window closes, cannot count for this one.
    emit Link_Connection().Disconnected();
    ::testing::Mock::VerifyAndClearExpectations(&CFG_Page_Link_Double());
    EXPECT_FALSE(form->Button_GEN_Status->isEnabled());
    EXPECT_FALSE(form->Menu_File_Transmit_CFG->isEnabled());
    EXPECT_FALSE(pages.idle_run.isChecked());
    EXPECT_EQ(form->Label_ERR_FrequencyCPU_Data->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Button_GEN_AVR->text(), QStringLiteral("A"));
    EXPECT_TRUE(form->Button_INF_SelectPort->isVisible());
    EXPECT_FALSE(form->Label_INF_Status->isVisible());
}

TEST_F(ConnectionWindows, LoaderMenuFollowsWhoAnsweredTheIdentifyFrame)
{
    Link_Engine.App_Answering = false; // the bootloader answered
    emit Link_Connection().Connected();
    EXPECT_FALSE(form->Menu_Tools_Loader->isEnabled());
}

TEST_F(ConnectionWindows, WaitingSearchShowsTheSelectPortButton)
{
    // Connecting first hides the button, so only the waiting search can have brought it back.
    emit Link_Connection().Connected();
    ASSERT_FALSE(form->Button_INF_SelectPort->isVisible());
    Port_Search_Wait();
    EXPECT_TRUE(form->Button_INF_SelectPort->isVisible());
    EXPECT_FALSE(form->Label_INF_Status->isVisible());
    Port_Form_On_Close();
}

namespace {

bool Anything_Queued()
{
    return Action_Queue.Count > 0;
}

} // namespace

// The lock has to survive the enabling pass of the connect sequence. A reply with an unknown
// password locks the controller, Connected runs, and then each way of starting a transfer must
// leave no queued action, no running timer and no pending write. Entering the right password must
// open the same ways again.
TEST_F(ConnectionWindows, LockedControllerStaysLockedAfterTheConnectSequenceEnablesItsControls)
{
    // The password reply (before the sequence's end) carries a password this computer does not know.
    TForm_PSW psw;
    Form_PSW = &psw;
    PSW = PSW_State_Class{};
    Decoders = Decoders_State_Class{};
    Decoders.PSW_Password = QStringLiteral("Key1");
    // The owner text is split at the slashes. Its second field is the one the window title must
    // end with below.
    Decoders.PSW_Owner = PSW_Owner_Parse(QStringLiteral("2024.03.09/Ivan//+370 600"));
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    Main_Shown = true;
    const QString saved_name = Program_Name;
    Program_Name = QStringLiteral("ORVIX 5");
    PSW_Reply_Fields();
    PSW_Show_Owner();
    ASSERT_FALSE(PSW.PSW_Unlocked);

    // The sequence's end: the controller counts as connected and its controls are enabled.
    Link_Connected = true;
    emit Link_Connection().Connected();
    EXPECT_FALSE(form->Menu_File_Transmit_CFG->isEnabled());
    EXPECT_FALSE(form->Menu_File_Receive_CFG->isEnabled());
    EXPECT_FALSE(form->Panel_GEN_Ind->isEnabled());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("By setting - Ivan")))
        << qPrintable(form->windowTitle());

    // Nothing reads or writes the configuration: menu, hot keys T and R, tool window, page edits.
    TForm_Tools tools;
    // Each row pairs a label for the failure message with one way to start a transfer. 84 and 82
    // are the key codes of the letters T and R.
    const auto starts = std::initializer_list<std::pair<const char *, std::function<void()>>>{
        {"File, Transmit", [] { Menu_File_Transmit_CFGClick(); }},
        {"File, Receive", [] { Menu_File_Receive_CFGClick(); }},
        {"key T", [] { Hot_Key_Find(84)->Routine(84, 0); }},
        {"key R", [] { Hot_Key_Find(82)->Routine(82, 0); }},
        {"tool window, Transmit", [&tools] { tools.Button_TLS_TransmitClick(); }},
        {"tool window, Receive", [&tools] { tools.Button_TLS_ReceiveClick(); }},
        {"calibration points", [] { CFG_Transmit(13); }},
        {"RPM table read", [] { Controller_Command_Request(19); }},
        {"group change", [] { CFG_Param_Changed_Group(65); }},
    };
    CFG_Transfer.CFG_Controls_Ready = true;
    for (const auto &[name, start] : starts) {
        SCOPED_TRACE(name);
        // Emptying the queue first means that a count above zero comes from this row. The timer
        // and the pending flag are not reset here, so a row that sets them can make the rows after
        // it fail too.
        Action_Queue_Clear();
        start();
        EXPECT_FALSE(Anything_Queued());
        EXPECT_FALSE(CFG_Timer_Transmit()->isActive());
        EXPECT_FALSE(CFG_Transfer.CFG_Write_Pending);
    }

    // The right password: the same requests go out again.
    psw.Edit_PSW_Input->setText(QStringLiteral("Key1"));
    psw.CheckBox_PSW_Save->setChecked(false);
    // The typed text equals PSW_Password from above, so the click unlocks. The menu must be
    // enabled by this click alone, as Connected is not raised a second time.
    psw.Button_PSW_CheckClick();
    ASSERT_TRUE(PSW.PSW_Unlocked);
    EXPECT_TRUE(form->Menu_File_Transmit_CFG->isEnabled());
    Action_Queue_Clear();
    Hot_Key_Find(84)->Routine(84, 0);
    EXPECT_TRUE(Anything_Queued());
    // Without this clearing, the action queued by key T would also satisfy the check for key R.
    Action_Queue_Clear();
    Hot_Key_Find(82)->Routine(82, 0);
    EXPECT_TRUE(Anything_Queued());

    // The fixture's TearDown resets only two link flags, so the other globals are put back here.
    // Form_PSW points to a local object and must be cleared before that object goes out of scope.
    Action_Queue_Clear();
    CFG_Timer_Transmit()->stop();
    CFG_Transfer = CFG_Transfer_State_Class{};
    Link_Connected = false;
    Main_Shown = false;
    Program_Name = saved_name;
    Form_PSW = nullptr;
    PSW = PSW_State_Class{};
    Decoders = Decoders_State_Class{};
    Fakes_Reset();
}
