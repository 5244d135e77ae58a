// The indicator column as a control surface: mouse buttons on the indicators, the mode, gas,
// averaging and correction buttons, the averaging blink timer, the preheating edit and the hover
// hook of the gas-injector type list.

#include "support/fake_config_editor.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/averaging.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/column_handlers.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "main_window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the real window while fakes stand in for the editor and the link window. The fakes append
// a short text to calls, so a test can compare what was called and in which order with a single
// list.
class Column_Handlers_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Column_Test_State_Reset();
        // Tests write to the global Config_Object, so its state is kept here and put back in
        // TearDown.
        saved_config = Config_Object;
        Open_Main_Window();
        // ON_CALL gives a default action without expecting a call, so tests that never touch these
        // functions still pass. The lambdas capture the fixture, which is why the fakes are reset
        // in TearDown before the fixture is destroyed.
        ON_CALL(Config_Fakes().Config_Indicators, CFG_Group_Show).WillByDefault([this](std::uint8_t group) { calls << QStringLiteral("group %1").arg(group); });
        ON_CALL(Fake_Link_Window().Injector_Averaging, DATA_Avg_Stop).WillByDefault([this] { calls << "DATA_Avg_Stop"; });
        ON_CALL(Fake_Link_Window().Injector_Averaging, DATA_Avg_Clear_Gas).WillByDefault([this] { calls << "DATA_Avg_Clear_Gas"; });
        ON_CALL(Fake_Link_Window().Injector_Averaging, DATA_Avg_Clear_Petrol).WillByDefault([this] { calls << "DATA_Avg_Clear_Petrol"; });
        ON_CALL(Fake_Link_Window().Injector_Averaging, DATA_IRC_Apply).WillByDefault([this] { calls << "DATA_IRC_Apply"; });
    }
    void TearDown() override
    {
        ICO_Reset();
        Close_Main_Window();
        Config_Object = saved_config;
        // These globals decide what a click does. A Link_Connected left set, for example, would
        // let the mode button queue an action in a later test.
        Live = Live_Values_Record{};
        Link_Connected = false;
        Master_Mode = false;
        Action_Queue_Clear();
        UI_Action_Clear();
        Averaging_Reset();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Window_Fakes_Reset();
    }

    // A mouse button pressed on a control of the window, as the platform delivers it.
    void Click(const char *name, Qt::MouseButton button)
    {
        // The lookup goes by Qt object name, so renaming a control on the form breaks the tests
        // that name it.
        auto *control = form->findChild<QWidget *>(QString::fromLatin1(name));
        // An ASSERT in a helper only leaves the helper, so the calling test carries on after this
        // failure.
        ASSERT_NE(control, nullptr) << name;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), button, button,
                          Qt::NoModifier);
        // sendEvent delivers at once and passes through event filters, so the handlers have
        // finished when Click returns and no event loop is needed.
        QApplication::sendEvent(control, &press);
        // For a release, the set of held buttons no longer contains the one let go, hence NoButton
        // here and the button itself in the press.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &release);
    }

    QStringList calls;
    Config_Class saved_config;
};

TEST_F(Column_Handlers_Test, RightClickOpensTheGroupOfTheIndicator)
{
    const struct
    {
        // The object name of the control, the button pressed, the work mode at that moment and the
        // recorded calls. An empty text means that no pop-up may open.
        const char *control;
        Qt::MouseButton button;
        int work_mode;
        const char *expected;
    } cases[] = {
        {"Label_GEN_RPM", Qt::RightButton, 0, "group 11"},
        {"Data_GEN_RPM", Qt::RightButton, 0, "group 11"},
        {"Data_GEN_PDiff", Qt::RightButton, 0, "group 13"},
        {"Label_GEN_TVap", Qt::RightButton, 0, "group 15"},
        {"Data_GEN_TGas", Qt::RightButton, 0, "group 14"},
        {"Label_GEN_Power", Qt::RightButton, 0, "group 16"},
        {"Label_GEN_PI", Qt::RightButton, 0, "group 6"},
        {"Label_GEN_GI", Qt::RightButton, 0, "group 19"},
        {"Button_GEN_GI", Qt::RightButton, 0, "group 5"},
        {"Label_GEN_Status", Qt::RightButton, 1, "group 6"},
        {"Label_GEN_Status", Qt::RightButton, 2, "group 2"},
        {"Label_GEN_Status", Qt::RightButton, 4, "group 19"},
        {"Label_GEN_Status", Qt::RightButton, 0, ""},
        // No pop-up for lambda, the summed values and the pressures without a group.
        {"Data_GEN_LS", Qt::RightButton, 0, ""},
        {"Data_GEN_PI", Qt::RightButton, 0, ""},
        {"Data_GEN_GI", Qt::RightButton, 0, ""},
        {"Label_GEN_PVap", Qt::RightButton, 0, ""},
        // The middle button does nothing; the left one opens the floating window, no pop-up.
        {"Label_GEN_RPM", Qt::MiddleButton, 0, ""},
        {"Label_GEN_RPM", Qt::LeftButton, 0, ""},
        // Controls without a route.
        {"Label_GEN_JET", Qt::RightButton, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " mode " + std::to_string(c.work_mode));
        // Cases share one window and one list, so the list is emptied before each click.
        calls.clear();
        // The status label picks its group from the live mode at the time of the click: mode 1
        // gives group 6, mode 2 gives 2, mode 4 gives 19 and mode 0 gives none. The mode must
        // therefore be set first.
        Live.Live_Work_Mode = std::uint8_t(c.work_mode);
        Click(c.control, c.button);
        // Joining the list also catches a pop-up opened twice, which would read "group 11|group
        // 11".
        EXPECT_EQ(calls.join(QLatin1Char('|')), QLatin1String(c.expected));
    }
}

TEST_F(Column_Handlers_Test, RoutesCarryTheFloatingWindowOfEachIndicator)
{
    const struct
    {
        const char *control;
        // The label and the value of one row can lead to different quantities: Label_GEN_PI has 8
        // while Data_GEN_PI has 15.
        int quantity;
    } cases[] = {{"Data_GEN_RPM", 7},  {"Label_GEN_PVap", 1}, {"Data_GEN_PColl", 2}, {"Label_GEN_PDiff", 3},
                 {"Data_GEN_TVap", 4}, {"Label_GEN_TGas", 5}, {"Data_GEN_TIn", 6},    {"Data_GEN_Power", 14},
                 {"Image_GEN_LS", 15}, {"Data_GEN_PI", 15},   {"Data_GEN_GI", 15},    {"Label_GEN_PI", 8},
                 {"Label_GEN_GI", 9},  {"Data_GEN_Load", 16}, {"Image_GEN_Load", 16}, {"Label_GEN_Range", 17},
                 {"Data_GEN_Range", 17}};
    for (const auto &c : cases) {
        const Column_Click_Route *route = Column_Click_Route_Of(QString::fromLatin1(c.control));
        // The pointer is null for a control without a route, so this has to stop the test before
        // it is used below.
        ASSERT_NE(route, nullptr) << c.control;
        EXPECT_EQ(route->Quantity, c.quantity) << c.control;
        // Every routed control exists on the window.
        EXPECT_NE(form->findChild<QWidget *>(QString::fromLatin1(c.control)), nullptr) << c.control;
    }
    // The status label does have a route, needed for its pop-up by mode, but its quantity is 0.
    EXPECT_EQ(Column_Click_Route_Of(QStringLiteral("Label_GEN_Status"))->Quantity, 0);
    // The per-cylinder labels: petrol 8 / group 6, gas 9 / group 5.
    GEN_Petrol_Cylinder_MouseDown(Qt::RightButton);
    // Three handler calls but only two groups are expected, because the middle button must add
    // nothing.
    GEN_Gas_Cylinder_MouseDown(Qt::RightButton);
    GEN_Gas_Cylinder_MouseDown(Qt::MiddleButton);
    EXPECT_EQ(calls, QStringList({"group 6", "group 5"}));
    EXPECT_EQ(Petrol_Cylinder_Route.Quantity, 8);
    EXPECT_EQ(Gas_Cylinder_Route.Quantity, 9);
}

TEST_F(Column_Handlers_Test, LockedColumnTakesNoClicks)
{
    // In Qt, disabling a parent also disables its children, so locking the panel is enough to lock
    // each indicator in it.
    form->Panel_GEN_Ind->setEnabled(false);
    Click("Label_GEN_RPM", Qt::RightButton);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Column_Handlers_Test, ModeButtonAsksTheControllerOrTheRemoteSide)
{
    // Records the mode of each request to the remote side, so both the number of requests and
    // their value can be checked.
    QList<bool> remote;
    ON_CALL(Service_Fakes().Viewer_Window_Capture, Viewer_GAS_Write).WillByDefault([&](bool mode) { remote << mode; });
    // Neither connected nor in master mode: nothing.
    form->Button_GEN_Status->click();
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_TRUE(remote.isEmpty());
    Link_Connected = true;
    form->Button_GEN_Status->click();
    ASSERT_EQ(Action_Queue.Count, 1);
    // Slots count from 1, so the first queued action is in Slot[1] and Count is also the index of
    // the last one.
    EXPECT_EQ(Action_Queue.Slot[1], 1);
    Link_Connected = false;
    // Emptied before the master case, so that a count of 0 afterwards shows the request went to
    // the remote side only.
    Action_Queue_Clear();
    Master_Mode = true;
    form->Button_GEN_Status->click();
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_EQ(remote, QList<bool>({true}));
}

TEST_F(Column_Handlers_Test, GasButtonsReachTheEditor)
{
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Button_Master_Click).WillByDefault([this] { calls << "Gas_Button_Master_Click"; });
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_Commit).WillByDefault([this] { calls << "Gas_Buttons_Commit"; });
    // Only cylinder 3 reports its button as down, so a click on its label must ask for up.
    ON_CALL(Config_Fakes().Gas_Button_Column, Cylinder_Gas_Button_Down).WillByDefault([](int c) { return c == 3; });
    ON_CALL(Config_Fakes().Gas_Button_Column, Cylinder_Gas_Button_Set).WillByDefault([this](int c, bool down) {
        calls << QStringLiteral("set %1 %2").arg(c).arg(down);
    });
    // click() toggles the checkable button to down and then runs its handler, which makes the
    // first master entry.
    form->Button_GEN_GI->click();
    EXPECT_TRUE(form->Button_GEN_GI->isChecked());
    // The toggle flips the button back up and also notifies the editor, which makes the second
    // master entry.
    GEN_Gas_Master_Toggle();
    EXPECT_FALSE(form->Button_GEN_GI->isChecked());
    GEN_Gas_Cylinder_Click();
    GEN_Gas_Label_Click(3);
    GEN_Gas_Label_Click(9); // no such cylinder
    // The first commit comes from GEN_Gas_Cylinder_Click. The label click on cylinder 3 then gives
    // "set 3 0" and its own commit, in that order, so the new state is in place before it is
    // committed. Cylinder 9 adds nothing.
    EXPECT_EQ(calls, QStringList({"Gas_Button_Master_Click", "Gas_Button_Master_Click", "Gas_Buttons_Commit",
                                  "set 3 0", "Gas_Buttons_Commit"}));
}

TEST_F(Column_Handlers_Test, AveragingButtonSwitchesAveragingAndTheTimer)
{
    // setChecked does not emit clicked, so this only prepares the down state and the next click
    // switches averaging off.
    form->Button_GEN_AVR->setChecked(true);
    form->Button_GEN_AVR->click(); // up: off
    EXPECT_FALSE(Settings.AVR_Inject_On);
    EXPECT_EQ(calls, QStringList({"DATA_Avg_Stop"}));
    calls.clear();
    form->Button_GEN_AVR->click(); // down: on
    EXPECT_TRUE(Settings.AVR_Inject_On);
    // Switching on clears both histories, so a new run does not mix in samples from an earlier
    // one. Switching off only stops.
    EXPECT_EQ(calls, QStringList({"DATA_Avg_Clear_Gas", "DATA_Avg_Clear_Petrol"}));
}

TEST_F(Column_Handlers_Test, AveragingTimerBlinksUntilTheRunIsComplete)
{
    // Two cylinders with three samples each: the run is complete once both histories reach a count
    // of 3.
    Config_Object.Inject_Num = 2;
    Settings.AVR_Inject_Max = 3;
    Live.Live_Work_Mode = 1;
    // Local widgets take the place of the per-cylinder ones, so that their fill and palette can be
    // read directly. Row 1 is petrol and row 2 is gas, with one entry per cylinder.
    QLabel first1, first2, second1, second2;
    QProgressBar bar1, bar2;
    form->GEN_PI_Gauge = {&bar1, &bar2};
    form->GEN_PI_Label_1 = {&first1, &first2};
    form->GEN_PI_Label_2 = {&second1, &second2};
    QTimer *timer = form->Timer_AVR;
    // Started only so that isActive has something to report. No event loop runs here, so each tick
    // comes from invoking timeout by hand.
    timer->start();
    // Samples missing: the caption goes blank and back, the petrol labels blink, the timer goes on.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    EXPECT_EQ(form->Button_GEN_AVR->text(), QString());
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(first1.autoFillBackground());
    EXPECT_TRUE(first2.autoFillBackground());
    // In work mode 1 only the petrol row blinks, so the gas row has to stay unfilled.
    EXPECT_FALSE(second1.autoFillBackground());
    EXPECT_EQ(first1.palette().color(QPalette::WindowText), TColor_To_QColor(Color_Get(Color_Pet_Pet)));
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    // The second tick is the other half of the blink: the caption returns and the fill goes. The
    // third tick is therefore a filled phase again, which the gas check below relies on.
    EXPECT_EQ(form->Button_GEN_AVR->text(), QStringLiteral("A"));
    EXPECT_FALSE(first1.autoFillBackground());
    // As long as samples are missing, a tick must not stop the averaging.
    EXPECT_TRUE(calls.isEmpty());
    // Gas mode: the second row blinks in its own colour.
    Live.Live_Work_Mode = 4;
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    EXPECT_TRUE(second1.autoFillBackground());
    EXPECT_EQ(second1.palette().color(QPalette::WindowText), TColor_To_QColor(Color_Get(Color_Pet_Gas)));
    // Every gas history full: the run ends and the timer stays off.
    for (int c = 1; c <= 2; ++c)
        Averaging.Gas_History[c].Count = 3;
    // Both counts now equal AVR_Inject_Max and the mode is gas, so this fourth tick ends the run.
    // The timer stops and DATA_Avg_Stop is called exactly once.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(calls, QStringList({"DATA_Avg_Stop"}));
}

TEST_F(Column_Handlers_Test, CorrectionButtonAppliesAndHoldsLaterDeferredActions)
{
    // click() does nothing on a disabled button, so the button is enabled by hand.
    form->Button_GEN_IRC->setEnabled(true);
    form->Button_GEN_IRC->click();
    EXPECT_EQ(calls, QStringList({"DATA_IRC_Apply"}));
    // Besides applying the correction at once, the click leaves one deferred action. The count is
    // asserted first because the lines below read entry 0.
    ASSERT_EQ(UI_Action_Count, 1);
    EXPECT_EQ(UI_Action_Kinds[0], 3);
    EXPECT_EQ(UI_Action_Delays[0], 3000);
}

TEST_F(Column_Handlers_Test, PreheatingEditWritesTheFieldAndRecolours)
{
    int highlights = 0;
    ON_CALL(Config_Fakes().Config_Indicators, CFG_Defaults_Highlight).WillByDefault([&] { ++highlights; });
    // Called directly with the new value, so no editor widget is needed.
    EditFloat_CFG_PrechTempPGChange(17);
    EXPECT_EQ(Config_Object.PG_Preheating_Temp, 17);
    // One edit must refresh the highlighting once, not once for every field.
    EXPECT_EQ(highlights, 1);
}

TEST_F(Column_Handlers_Test, InjectorTypeListShowsThePictureWhileHovered)
{
    int shown = 0;
    ON_CALL(Config_Fakes().Config_Indicators, Injector_Picture_Show).WillByDefault([&] { ++shown; });
    QComboBox combo;
    combo.addItems({QStringLiteral("A"), QStringLiteral("B")});
    // An item view receives its mouse events on the viewport, so that is where the move has to be
    // sent.
    QWidget *list = combo.view()->viewport();
    // A move with no button held is what Qt delivers while the pointer hovers with mouse tracking
    // on.
    const auto move = [&] {
        QMouseEvent event(QEvent::MouseMove, QPointF(3, 3), list->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list, &event);
    };
    move();
    // Without the hook a move must have no effect, which shows that the later counts come from the
    // hook alone.
    EXPECT_EQ(shown, 0);
    GEN_GI_Type_List_Hook(&combo);
    move();
    move();
    // The picture is requested on every move, not just on the first one after entering.
    EXPECT_EQ(shown, 2);
    // After this the same move must leave the count at 2, so no filter may remain on the list.
    GEN_GI_Type_List_Unhook(&combo);
    move();
    EXPECT_EQ(shown, 2);
}

} // namespace
