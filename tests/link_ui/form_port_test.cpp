/*
 * Drives the port search window through its own handlers, with a simulated Bluetooth system behind
 * it, and checks the controls, settings, timers and shared search state after each step. The
 * widget is built once and kept for the whole run, while the fixture gives each test a fresh port
 * list and its own window interface. A list test fills the ports first, then calls the scan so
 * that the controls pick them up, and only then clicks. Timer steps are run by calling their tick
 * functions directly, so only the message test at the end has to wait for events.
 */
#include "link_ui/form_port.h"

#include "core/msg.h"
#include "core/settings.h"
#include "link/comport.h"
#include "link/port_search.h"
#include "link_ui/link_window.h"
#include "mainwindow/form_orvix.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

// Simulated system with one radio and one paired device. The list text of a Bluetooth port comes
// from two answers put together: the port gives a device address, and the radio's device list
// gives the name for that address. So /dev/rfcomm0 is listed as "/dev/rfcomm0 QV-BT".
class Paired_Bluetooth : public TBluetooth_System
{
public:
    // Not owned, and read without a null check, so it must be set before the object is handed to
    // BT_System_Set. As it points to the fixture's list, a test can fill the list after SetUp and
    // the next scan sees it.
    const QStringList *ports = nullptr; // the serial ports the system reports
    QStringList Serial_Ports() override { return *ports; }
    bool Available() const override { return true; }
    QList<Radio> Radios() override
    {
        return {{QStringLiteral("hci0"), QStringLiteral("00:1A:7D:DA:71:13"),
                 {{QStringLiteral("QV-BT"), QStringLiteral("20:16:04:18:52:61")}}}};
    }
    // The paired device is never connected, so the list has to show its name on the strength of
    // the pairing alone.
    bool Device_Connected(const QString &, const QString &) override { return false; }
    // Must give the same address as the device in Radios, or the port's name is no longer found. A
    // port other than /dev/rfcomm0 gets an empty string, which is how the tests get a wired port.
    QString Port_Device_Address(const QString &port) override
    {
        return port == QLatin1String("/dev/rfcomm0") ? QStringLiteral("20:16:04:18:52:61") : QString();
    }
    bool Select_Devices() override { return true; }
    bool Remove_Device(const QString &, const QString &) override { return true; }
};

// One search window for the whole binary, as in the program.
QWidget *search_window()
{
    // The static local runs the lambda on the first call only. The widget is not deleted, so later
    // tests find the same window and have to cope with the state it was left in.
    static QWidget *form = [] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("Form_Port"));
        Port_Search_Init();
        Port_Form_Attach(w);
        return w;
    }();
    return form;
}

// A new fixture object is made for each test, so the list, the menu flag and the window interface
// start afresh, while the widget, the timers and Port_Search are shared and need the cleaning in
// TearDown.
class FormPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before Port_Form_Controls, since the first call here is what builds and
        // attaches the window.
        form = search_window();
        c = Port_Form_Controls();
        ASSERT_NE(c, nullptr);
        auto bluetooth = std::make_unique<Paired_Bluetooth>();
        // The double keeps a pointer into this fixture, so TearDown must replace it before the
        // fixture is destroyed.
        bluetooth->ports = &ports;
        BT_System_Set(std::move(bluetooth));
        ComPort = nullptr;
        Settings.Port_Name = QStringLiteral("COM15");
        Settings.BLE_Search_Ports = true;
        Settings.BLE_All_Ports = false;
        // Set before the registration, because Menu_Connect_Enable writes through this pointer
        // without checking it.
        window.enabled = &menu_enabled;
        // Register hands back the interface that was in place. It is kept for TearDown, since
        // window is a member and dies with the fixture.
        previous = Port_Search_Window.Register(&window);
    }
    void TearDown() override
    {
        // Closed first, while the watched interface is still registered, because the close handler
        // switches the Connection menu through it.
        form->close();
        MSG_Close();
        // These timers outlive the test. One left running could fire while a later test processes
        // events.
        for (QTimer *t : {Timer_Get_List, Timer_Wait_Port, Timer_BLE, Timer_Show, Timer_BLE_Ctrl, Timer_BLE_Wait})
            t->stop();
        BT_System_Set(nullptr);
        Port_Search_Window.Register(previous);
        Port_Search.Port_Count = 0;
        Port_Search.Port_Auto_Search = false;
    }

    QWidget *form = nullptr;
    TForm_Port_Controls *c = nullptr;
    QStringList ports;
    bool menu_enabled = true;
    // The program's window routines, with the Connection menu item watched.
    struct Menu_Watch : Link_Window_Class
    {
        bool *enabled = nullptr;
        // Only notes the last request and does not pass it on to the base class, so no main window
        // is needed.
        void Menu_Connect_Enable(bool on) override { *enabled = on; }
    } window;
    Port_Search_Window_Interface *previous = nullptr;
};

// The lookup goes by object name through the children at every depth, and asks for a plain
// QWidget, so a control may change its widget type but not its name.
TEST_F(FormPortTest, ControlsCarryTheirNames)
{
    for (const char *name : {"Panel_Port", "Label_Port_Quantity", "Panel_Port_Quantity", "Label_Port_Name",
                             "Panel_Port_Name", "Label_Port_Number", "Memo_Ports_Name", "ProgressBar_Port",
                             "ProgressBar_Port_BLE", "Button_Continue_Scan", "Panel_Port_Search", "Label_Port_Search",
                             "Image_Port_Wait", "Panel_BLE", "CheckBox_Search_BLE", "Label_Search_BLE",
                             "Button_BLE_Add", "Button_BLE_Del"})
        EXPECT_NE(form->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The scan fills the list with both ports and Port_Scan_Next takes up the first one. The number
// shown counts from 1, so the first of two ports gives number 1 and a progress of 1 out of 2.
TEST_F(FormPortTest, AutomaticSearchShowsTheListAndThePortBeingTried)
{
    ports = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/rfcomm0")};
    Port_List_Scan();
    Port_Search.Port_Auto_Search = true;
    Port_Scan_Next();
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(Port_Search.Port_Form_Shown);
    EXPECT_FALSE(menu_enabled); // the Connection menu waits while the window shows
    EXPECT_TRUE(c->Panel_Port->isVisible());
    EXPECT_FALSE(c->Panel_Port_Search->isVisible());
    EXPECT_EQ(c->Panel_Port_Quantity->text(), QStringLiteral("2"));
    ASSERT_EQ(c->Memo_Ports_Name->count(), 2);
    // Item 1 is the second port: its address matches the paired device, so the device name follows
    // the port after a space.
    EXPECT_EQ(c->Memo_Ports_Name->item(1)->text(), QStringLiteral("/dev/rfcomm0 QV-BT"));
    EXPECT_EQ(c->Label_Port_Number->text(), QStringLiteral("1"));
    EXPECT_EQ(c->Panel_Port_Name->text(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(c->ProgressBar_Port->value(), 1);
    EXPECT_EQ(c->ProgressBar_Port->maximum(), 2);

    // The user closes the window: automatic search stops and the menu comes back.
    form->close();
    EXPECT_FALSE(Port_Search.Port_Form_Shown);
    EXPECT_FALSE(Port_Search.Port_Auto_Search);
    EXPECT_TRUE(menu_enabled);
}

TEST_F(FormPortTest, WindowComesUpCentredOnTheMainWindow)
{
    // The search window has no parent: it is placed on the main window by itself, not left where
    // the window system puts a new window (the screen's corner, where no window manager runs).
    auto main_window = Main_Window_Open();
    // Without a frame the centre of this rectangle is (599, 429). The comparison uses frame
    // geometry on both sides, so title bars are counted where there are any.
    main_window->setGeometry(200, 150, 800, 559);
    main_window->show();
    ports = {QStringLiteral("/dev/ttyUSB0")};
    Port_List_Scan();
    // Moved to the corner first, so that a position left by an earlier step cannot pass for
    // centring.
    form->move(0, 0);
    Link_Window_Implementation().Port_Window_Show();
    ASSERT_TRUE(form->isVisible());
    const QPoint offset = form->frameGeometry().center() - main_window->frameGeometry().center();
    // The manhattan length adds the x and y differences. Up to 4 pixels together are allowed,
    // which covers rounding of odd sizes.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << ", " << offset.y();
    EXPECT_GE(form->width(), form->sizeHint().width());
    form->close();

    // Without the main window: on the screen's middle.
    main_window->hide();
    // The main window still exists but is hidden, and that must count the same as having none. The
    // corner position again rules out a leftover from the first half.
    form->move(0, 0);
    Link_Window_Implementation().Port_Window_Show();
    const QRect area = form->screen()->availableGeometry();
    EXPECT_LE((form->frameGeometry().center() - area.center()).manhattanLength(), 4);
}

TEST_F(FormPortTest, NoPortShowsTheWaitingFormWithItsAnimation)
{
    Port_Search_Wait();
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(c->Panel_Port->isVisible());
    EXPECT_TRUE(c->Panel_Port_Search->isVisible());
    EXPECT_TRUE(c->Panel_BLE->isVisible());
    EXPECT_FALSE(c->Label_Port_Search->text().isEmpty());
    EXPECT_TRUE(Timer_Wait_Port->isActive());
    // The tick is called by hand, so two steps of the picture can be compared without waiting for
    // the timer.
    Timer_Wait_Port_Tick();
    ASSERT_FALSE(c->Image_Port_Wait->pixmap().isNull());
    // Kept as an image of its own, because the next tick gives the label a new picture.
    const QImage first = c->Image_Port_Wait->pixmap().toImage();
    Timer_Wait_Port_Tick();
    EXPECT_NE(c->Image_Port_Wait->pixmap().toImage(), first); // the spinner turns
}

TEST_F(FormPortTest, ClickOnABluetoothPortEnablesItsButtons)
{
    ports = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/rfcomm0")};
    Port_List_Scan();
    form->show();
    // Must stop the test when it fails: item(1) would be null with fewer than two entries.
    ASSERT_EQ(c->Memo_Ports_Name->count(), 2);
    EXPECT_FALSE(c->Button_BLE_Del->isEnabled());
    EXPECT_TRUE(c->Button_BLE_Add->isEnabled());

    // The signal is emitted directly, so the handler runs without a mouse position. Choosing a
    // Bluetooth port locks the list and the Add button until Continue or a finished removal gives
    // them back.
    emit c->Memo_Ports_Name->itemClicked(c->Memo_Ports_Name->item(1));
    EXPECT_TRUE(c->Button_BLE_Del->isEnabled());
    EXPECT_TRUE(c->Button_Continue_Scan->isEnabled());
    EXPECT_FALSE(c->Memo_Ports_Name->isEnabled());
    EXPECT_FALSE(c->Button_BLE_Add->isEnabled());
    EXPECT_EQ(c->Panel_Port_Name->text(), QStringLiteral("/dev/rfcomm0 QV-BT"));

    // Continue: the buttons go back and the list is scanned anew.
    c->Button_Continue_Scan->click();
    EXPECT_FALSE(c->Button_BLE_Del->isEnabled());
    EXPECT_TRUE(c->Memo_Ports_Name->isEnabled());
}

// The click on Remove only starts Timer_BLE_Ctrl, and the work is done by its tick. In between,
// the list stays locked and only the pressed button changes, so the removal cannot be asked for
// twice.
TEST_F(FormPortTest, RemoveDisablesOnlyItsButtonUntilTheStepHasRun)
{
    ports = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/rfcomm0")};
    Port_List_Scan();
    form->show();
    emit c->Memo_Ports_Name->itemClicked(c->Memo_Ports_Name->item(1));
    ASSERT_TRUE(c->Button_BLE_Del->isEnabled());

    c->Button_BLE_Del->click();
    EXPECT_FALSE(c->Button_BLE_Del->isEnabled());
    EXPECT_TRUE(c->Button_Continue_Scan->isEnabled());
    EXPECT_FALSE(c->Memo_Ports_Name->isEnabled());
    EXPECT_FALSE(c->Button_BLE_Add->isEnabled());
    EXPECT_TRUE(Timer_BLE_Ctrl->isActive());

    // The step runs, the list is scanned anew and the buttons go back.
    Timer_BLE_Ctrl_Tick();
    // The double answers true to a removal but goes on listing the device, so what is checked here
    // is the state of the buttons, not a shorter list.
    EXPECT_FALSE(c->Button_BLE_Del->isEnabled());
    EXPECT_TRUE(c->Memo_Ports_Name->isEnabled());
}

TEST_F(FormPortTest, ClickOnAWiredPortRemovesTheSelection)
{
    ports = {QStringLiteral("/dev/ttyUSB0")};
    Port_List_Scan();
    form->show();
    // Emitting itemClicked does not move the selection as a real click would, so the row is
    // selected first. Otherwise -1 could be the starting value and prove nothing.
    c->Memo_Ports_Name->setCurrentRow(0);
    emit c->Memo_Ports_Name->itemClicked(c->Memo_Ports_Name->item(0));
    EXPECT_EQ(c->Memo_Ports_Name->currentRow(), -1);
    EXPECT_FALSE(c->Button_BLE_Del->isEnabled());
}

TEST_F(FormPortTest, BluetoothSearchBoxAndItsLabelSwitchTheSetting)
{
    form->show();
    // The box is shared with earlier tests, so it has to follow the setting SetUp has just
    // written, not its own last state.
    EXPECT_TRUE(c->CheckBox_Search_BLE->isChecked());
    c->CheckBox_Search_BLE->click();
    EXPECT_FALSE(Settings.BLE_Search_Ports);
    // A QLabel has no click signal, so the handler is reached with a mouse release made by hand.
    // sendEvent delivers it before returning, and the setting can be checked at once.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(c->Label_Search_BLE, &release);
    EXPECT_TRUE(Settings.BLE_Search_Ports);
    EXPECT_TRUE(c->CheckBox_Search_BLE->isChecked());
}

// Only the start of the wait is checked: 500 ms on Timer_BLE_Ctrl. The tick is not run here, and
// TearDown stops the timer before it can fire.
TEST_F(FormPortTest, AddButtonAsksThePairingAfterHalfASecond)
{
    form->show();
    c->Button_BLE_Add->click();
    EXPECT_FALSE(c->Button_BLE_Add->isEnabled());
    EXPECT_TRUE(Port_Search.BT_Add_Mode);
    EXPECT_TRUE(Timer_BLE_Ctrl->isActive());
    EXPECT_EQ(Timer_BLE_Ctrl->interval(), 500);
}

} // namespace

// Closing the search's waiting message leaves the shutdown message that waits to show, and that
// message then shows; the waiting message itself, when showing, is closed.
TEST_F(FormPortTest, ClosingTheWaitingMessageKeepsAPendingShutdownMessage)
{
    Port_BLE_Wait_Message(true);
    // The message does not open inside the call that asks for it, so the event loop has to run
    // until MSG_Open is set.
    ASSERT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "waiting message shown"));
    ASSERT_EQ(MSG_Kind, MSG_Kinds::Text);
    Port_BLE_Wait_Message(false);
    EXPECT_FALSE(MSG_Open);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::None);

    // At this point the shutdown message is asked for but not yet open. Both calls that follow
    // would end a waiting message, so they have to look at the kind of the message, not merely at
    // whether one is pending.
    MSG_Show(MSG_Kinds::Closing, QString(), clRed);
    Port_BLE_Wait_Message(false);
    Port_BLE_Connected();
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Closing);
    EXPECT_TRUE(MSG_Pending());
    EXPECT_TRUE(Wait_Until([] { return MSG_Open; }, Event_Timeout, "shutdown message shown"));
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Closing);
    // Once showing, it is not the search's to close either.
    Port_BLE_Wait_Message(false);
    EXPECT_TRUE(MSG_Open);
}
