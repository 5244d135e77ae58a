// The windows' implementation of the link's interface: what it answers while the windows it
// stands for do not exist, and the main window it acts on.
#include "link/decoders.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "link/port_search.h"
#include "link_ui/form_port.h"
#include "link_ui/averaging_ui.h"
#include "link_ui/link_main_window.h"
#include "link_ui/link_window.h"
#include "link_ui/live_actions.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/status_line.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// These tests have no fixture. Each one that changes the shared live data, fakes or window
// pointers has to put them back itself, or the next test starts from its leftovers.
TEST(LinkWindow, FallbacksAnswerWhatTheProgramDidWithoutTheirWindows)
{
    Link_Window_Class &w = Link_Window_Implementation();
    Live_Data_Reset();
    Live_Input_Record input;
    Live_Input_From_Window(input);
    // With no main window the stroke switch is taken from Live.Stroke_Flag, so it changes only
    // when that flag does.
    EXPECT_FALSE(input.Stroke_Checked); // the stroke switch follows the controller's report
    Live.Stroke_Flag = true;
    Live_Input_From_Window(input);
    EXPECT_TRUE(input.Stroke_Checked);
    Live_Data_Reset();
    // Without their windows the answers must not hold the link back: the main window counts as
    // enabled and the service block as available, while the others answer with -1, false or an
    // empty text.
    EXPECT_TRUE(w.Main_Window_Enabled());
    EXPECT_TRUE(w.Service_Block_Available());
    EXPECT_EQ(w.RPM_Source_Kind(), -1);
    EXPECT_FALSE(w.OSC_Begin_Down());
    EXPECT_EQ(w.PSW_Password(), QString());
}

// With no averaging window there is nothing to average over, so the step copies the received times
// to the shown ones. Petrol and gas get different values, 2500 and 3100, so mixing them up would
// be noticed.
TEST(LinkWindow, AveragingWithoutItsWindowShowsTheReceivedTimes)
{
    Live_Data_Reset();
    Live.Live_Petrol_Inject[3] = 2500;
    Live.Live_Gas_Inject[3] = 3100;
    DATA_Avg_Step();
    EXPECT_EQ(Live.Live_Petrol_Shown[3], 2500);
    EXPECT_EQ(Live.Live_Gas_Shown[3], 3100);
    Live_Data_Reset();
}

TEST(LinkWindow, TheEndOfAWriteRestartsTheWaitOfTheRunningProgram)
{
    Fakes_Reset();
    int restarts = 0;
    // The handler holds a reference to the local counter, so the Fakes_Reset at the end of the
    // test is needed: a later call would write to a variable that is gone.
    ON_CALL(Fake_Calibration().Calibration_Live_Actions, Write_Done).WillByDefault([&restarts] { ++restarts; });
    Link_Window_Implementation().ACB_Wait_Restart();
    EXPECT_EQ(restarts, 1);
    Fakes_Reset();
}

TEST(LinkWindow, SearchWindowShownAndClosedWithOrWithoutItsWindow)
{
    // With the window its show and close handlers keep the search's state; without it the
    // routines keep it themselves.
    Port_Search.Port_Form_Shown = false;
    // The checks hold on either path, so the result does not depend on whether another test in the
    // same binary has already attached the search window.
    Link_Window_Implementation().Port_Window_Show();
    EXPECT_TRUE(Port_Search.Port_Form_Shown);
    Link_Window_Implementation().Port_Window_Close();
    EXPECT_FALSE(Port_Search.Port_Form_Shown);
}

TEST(LinkWindow, ConnectionMenuOfTheAttachedMainWindow)
{
    auto form = Main_Window_Open();
    Link_Window_Attach(form.get());
    Link_Window_Implementation().Menu_Connect_Enable(false);
    // A menu is enabled through its menuAction, which is the entry the user sees in the menu bar.
    EXPECT_FALSE(form->Menu_Port->menuAction()->isEnabled());
    Link_Window_Implementation().Menu_Connect_Enable(true);
    EXPECT_TRUE(form->Menu_Port->menuAction()->isEnabled());
    Main_Window_Close(form);
    // Closing the main window also clears the attached pointer. That is what makes the next call
    // harmless, so the link needs no separate detach here.
    EXPECT_EQ(Link_Main_Window(), nullptr);
    Link_Window_Implementation().Menu_Connect_Enable(false); // no window: nothing to do
}

TEST(LinkWindow, MainWindowEnabledIsTheAttachedMainWindows)
{
    auto form = Main_Window_Open();
    Link_Window_Attach(form.get());
    form->setEnabled(false);
    EXPECT_FALSE(Link_Window_Implementation().Main_Window_Enabled()) << "a disabled main window holds changes back";
    form->setEnabled(true);
    EXPECT_TRUE(Link_Window_Implementation().Main_Window_Enabled());
    Main_Window_Close(form);
    // The answer goes back to the fallback once the window is gone. A last state of "disabled"
    // must not stay behind, or changes would be held back for good.
    EXPECT_TRUE(Link_Window_Implementation().Main_Window_Enabled()) << "no main window: enabled";
}

TEST(LinkWindow, StatusLineMessagesReachTheMainWindowsLabel)
{
    auto form = Main_Window_Open();
    Status_Line_Create(form.get());
    Status_Line_Create(form.get()); // a second creation leaves one turn per tick
    Link_Window_Class &w = Link_Window_Implementation();
    QLabel *label = form->Label_INF_Error;
    QTimer *timer = form->Timer_ViewMSG;
    w.IND_Add_Message(QStringLiteral("Engine off"), Color_MSG_Error_BG);
    w.IND_Add_Message(QStringLiteral("Low pressure"), Color_MSG_Error_BG);
    // A new message is shown at once, ahead of those already in the list.
    EXPECT_EQ(label->text(), QStringLiteral("Low pressure"));
    EXPECT_TRUE(timer->isActive());
    // The timeout signal of QTimer is private and cannot be emitted from outside, so it is invoked
    // by name. Each timeout is one turn: a blank one, then the next message. After the last
    // message the round goes back to the first, here from "Low pressure" to "Engine off".
    QMetaObject::invokeMethod(timer, "timeout"); // the blank turn
    EXPECT_EQ(label->text(), QString());
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(label->text(), QStringLiteral("Engine off"));
    QvIND()->IND_Show_Message(QStringLiteral("Engine on"), Color_MSG_Complete_BG);
    EXPECT_EQ(label->text(), QStringLiteral("Engine on"));
    w.IND_Remove_Message(QStringLiteral("Engine off")); // the shown slot was the last: the blank turn
    EXPECT_EQ(label->text(), QString());
    // With "Engine off" removed, the round starts again at the first message left, "Low pressure".
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(label->text(), QStringLiteral("Low pressure"));
    w.IND_Clear_Messages();
    EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(QvIND()->Count(), 0);
    w.IND_Add_Message(QStringLiteral("Transmission"), Color_MSG_Transmit_BG);
    // Unlike clearing the messages, the restart is also expected to stop the timer, so both the
    // count and the timer are checked.
    w.Status_Line_Restart();
    EXPECT_EQ(QvIND()->Count(), 0);
    EXPECT_FALSE(timer->isActive());
    Main_Window_Close(form);
    w.IND_Add_Message(QStringLiteral("Engine off"), Color_MSG_Error_BG); // the window is gone: kept, not shown
    EXPECT_EQ(QvIND()->Count(), 1);
    // The message list outlives the window and is shared by the tests, so the message kept without
    // a label is cleared here.
    w.IND_Clear_Messages();
}

TEST(LinkWindow, CarIdentityCheckReachesTheOptionsDialog)
{
    TForm_SET options;
    // The dialog is a local variable, so the global pointer must be cleared before the test ends.
    Form_SET = &options;
    Decoders.Car_ID_Check = Car_ID_Check_State{};
    Decoders.Car_ID_Check.Edit_Enabled = true;
    Decoders.Car_ID_Check.Edit_Set = true;
    Decoders.Car_ID_Check.Edit_Text = QStringLiteral("4711");
    Link_Window_Implementation().Car_ID_Check_Controls();
    EXPECT_TRUE(options.Edit_CFG_Car_Dynamic_ID->isEnabled());
    EXPECT_EQ(options.Edit_CFG_Car_Dynamic_ID->text(), QStringLiteral("4711"));
    // The default state has Edit_Enabled off, so the same call that enabled the field now has to
    // disable it.
    Decoders.Car_ID_Check = Car_ID_Check_State{};
    Link_Window_Implementation().Car_ID_Check_Controls();
    EXPECT_FALSE(options.Edit_CFG_Car_Dynamic_ID->isEnabled());
    Form_SET = nullptr;
    // Without the dialog nothing happens.
    Link_Window_Implementation().Car_ID_Check_Controls();
}
