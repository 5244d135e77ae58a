/*
 * Drives the consumption settings window through its widgets, handlers and registered view
 * interfaces, and checks what reaches the configuration, the action queue and the two preview
 * pictures. The fixture resets the global records and builds a new window for each test. A test
 * then typically sets Config_Object and Live, shows the window, calls CNP_Live_Show and reads back
 * labels or picture pixels. Settings travel from Config_Object to the controls on showing and back
 * through the edit handlers, while live values go one way, from Live to the labels and previews.
 * The last two tests cover pictures on a real X server and the byte-exact handling of parameter
 * 182.
 */
#include "config/config_implementation_class.h"
#include "config/form_cnp.h"

#include "config/config_implementation.h"
#include "support/fake_config_editor.h"
#include "core/globals.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "link/model_test_util.h"
#include "link/wire_format.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/color_apply.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/still_picture.h"
#include "support/wait_until.h"
#include "link/config_editor_data.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The window under test reads and writes global records, so isolation between tests rests on SetUp
// and TearDown here. A test that changes a further global has to undo that itself, as the floating
// indicator test does with its open flags.
class Consumption_Window_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Color_Defaults();
        // Tests lean on this fresh configuration: a single click on an unticked box is expected to
        // give true, which holds only if no earlier test's settings remain.
        Config_Object = Config_Class();
        Live = Live_Values_Record();
        F1_View.F1_Led_State.fill(false);
        Action_Queue_Clear();
        // The link flag is a process-wide value, so it is saved here and put back in TearDown.
        // Tests start disconnected and raise the flag themselves where they need a link.
        connected = Link_Connected;
        Link_Connected = false;
        // The window is built last, when the colours, configuration and live values it may look at
        // have already been reset.
        Form_CNP = new TForm_CNP();
    }
    void TearDown() override
    {
        delete Form_CNP;
        Form_CNP = nullptr;
        Link_Connected = connected;
        Action_Queue_Clear();
        Fakes_Reset();
    }

    TForm_CNP &f() { return *Form_CNP; }

    // Shown offscreen: the layouts are made and the window counts as open.
    void Show()
    {
        f().show();
        // A failed ASSERT in a helper only leaves the helper, not the calling test, so the test's
        // later expectations would still run and fail as well.
        ASSERT_TRUE(f().State.CNP_Form_Open);
    }

    QColor Lamp_Pixel(int lamp)
    {
        // Reads the picture last drawn, so a test must call CNP_Live_Show after changing live
        // values or lamp states. Sampling the centre of the lamp's rectangle keeps clear of its
        // edge.
        const QImage image = f().Image_RC->pixmap().toImage();
        return image.pixelColor(f().State.RC.Lamp[size_t(lamp)].center());
    }

    // Compares against the colour table instead of fixed RGB values. In the expectations below
    // 103, 104 and 105 are the lit green, yellow and red lamps, and 106 is an unlit lamp or
    // display segment.
    static QColor Item(int item) { return Color_To_QColor(Color_Get(Color_Item_Id(item))); }

    // A status reply in gas mode with the software level sensor working.
    void Gas_Work(int per_hour, int per_distance)
    {
        // Both values are in tenths: 39 is shown as 3.9. The hourly rate is narrowed to eight
        // bits, so per_hour must stay within 0 to 255; 256 would arrive as 0. Tests that need
        // another mode must change it after this call, because it sets both modes.
        Live.Live_Work_Mode = 4;
        Live.Live_Level_Mode = 8;
        Live.Live_Consumption_Rate = uint8_t(per_hour);
        Live.Live_Consumption = per_distance;
    }

    bool connected = false;
};

TEST_F(Consumption_Window_Test, FillShowsTheFieldsAndStoresNothing)
{
    Config_Object.GLS_Consumption_On = true;
    Config_Object.GLS_CNP_Show_RC_On = false;
    Config_Object.GLS_CNP_Show_DIN_On = true;
    Config_Object.GLS_CNP_Show_Mode = true;
    Config_Object.GLS_CNP_RPM = 2500;
    Config_Object.GLS_CNP_Liters = 60;
    Config_Object.GLS_CNP_Timer = 30;
    Config_Object.GLS_CNP_Show_Level = 7;
    // A full copy taken before the window opens, since filling the controls could fire their
    // change handlers and write altered values back into the configuration.
    const Config_Class before = Config_Object;
    Show();
    EXPECT_TRUE(f().CheckBox_CNP_On->isChecked());
    EXPECT_FALSE(f().CheckBox_CNP_RC->isChecked());
    EXPECT_TRUE(f().CheckBox_CNP_DIN->isChecked());
    EXPECT_TRUE(f().RadioButton_CNP_Km->isChecked());
    EXPECT_EQ(f().SpinEditFloat_CNP_RPM->Position(), 2500);
    EXPECT_EQ(f().SpinEditFloat_CNP_Liters->Position(), 60);
    EXPECT_EQ(f().SpinEditFloat_CNP_Timer->Position(), 30);
    EXPECT_EQ(f().SpinEditFloat_CNP_ShowLevel->Position(), 7);
    // The RPM field is usable here because the per-distance mode is selected; the next test shows
    // it being disabled for the per-hour mode.
    EXPECT_TRUE(f().SpinEditFloat_CNP_RPM->isEnabled());
    EXPECT_EQ(Config_Object.GLS_CNP_RPM, before.GLS_CNP_RPM);
    EXPECT_EQ(Config_Object.GLS_CNP_Show_Level, before.GLS_CNP_Show_Level);
    f().close();
    EXPECT_FALSE(f().State.CNP_Form_Open);
}

TEST_F(Consumption_Window_Test, HandlersStoreTheFieldsAndSendNothing)
{
    int sent = 0;
    // Counts every report to the transfer window. The count must stay 0 through all edits below,
    // because editing a field only changes Config_Object; reporting belongs to the Set button.
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable_Only).WillByDefault([&](int) { ++sent; });
    Show();
    f().CheckBox_CNP_On->click();
    EXPECT_TRUE(Config_Object.GLS_Consumption_On);
    f().RadioButton_CNP_Km->click();
    EXPECT_TRUE(Config_Object.GLS_CNP_Show_Mode);
    EXPECT_TRUE(f().SpinEditFloat_CNP_RPM->isEnabled());
    EXPECT_TRUE(f().Label_CNP_RPM->isEnabled());
    // Setting the text runs the same change handler as typing would, so the configuration can be
    // checked on the next line without an event loop.
    f().SpinEditFloat_CNP_RPM->setText(QStringLiteral("3000"));
    EXPECT_EQ(Config_Object.GLS_CNP_RPM, 3000);
    f().SpinEditFloat_CNP_Liters->setText(QStringLiteral("45"));
    EXPECT_EQ(Config_Object.GLS_CNP_Liters, 45);
    f().SpinEditFloat_CNP_Timer->setText(QStringLiteral("12"));
    EXPECT_EQ(Config_Object.GLS_CNP_Timer, 12);
    f().SpinEditFloat_CNP_ShowLevel->setText(QStringLiteral("5"));
    EXPECT_EQ(Config_Object.GLS_CNP_Show_Level, 5);
    // A text that is no number reads as the minimum.
    f().SpinEditFloat_CNP_Liters->setText(QStringLiteral("x"));
    EXPECT_EQ(Config_Object.GLS_CNP_Liters, 0);
    // Per hour: the engine speed of 100 km/h has no meaning.
    f().RadioButton_CNP_Hours->click();
    EXPECT_FALSE(Config_Object.GLS_CNP_Show_Mode);
    EXPECT_FALSE(f().SpinEditFloat_CNP_RPM->isEnabled());
    EXPECT_FALSE(f().Label_CNP_RPM->isEnabled());
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(Action_Queue.Count, 0);
}

TEST_F(Consumption_Window_Test, OneOfSwitchAndDinStaysTicked)
{
    struct Case
    {
        bool rc, din;
        bool click_rc; // else the DIN box is clicked
        bool rc_after, din_after;
    };
    // Rows hold the state before, the box clicked and the state after. In the first, RC is ticked
    // and DIN is not; clicking RC would leave neither, so DIN becomes ticked and the result is
    // false, true. In the last, RC is added to a ticked DIN and nothing needs correcting.
    const Case cases[] = {
        {true, false, true, false, true},  // unticking RC with DIN unticked ticks DIN again
        {false, true, false, true, false}, // and the other way round
        {true, true, true, false, true},   // with both ticked the click stands
        {false, true, true, true, true},
    };
    for (const Case &c : cases) {
        Config_Object.GLS_CNP_Show_RC_On = c.rc;
        Config_Object.GLS_CNP_Show_DIN_On = c.din;
        // Reloads the controls from the configuration just set, so each row starts from its own
        // state and not from the result of the previous row.
        CNP_Form_Fill();
        (c.click_rc ? f().CheckBox_CNP_RC : f().CheckBox_CNP_DIN)->click();
        EXPECT_EQ(f().CheckBox_CNP_RC->isChecked(), c.rc_after);
        EXPECT_EQ(f().CheckBox_CNP_DIN->isChecked(), c.din_after);
        // The configuration is checked as well as the boxes, because the box that is ticked
        // automatically must also be stored, not only the one clicked.
        EXPECT_EQ(Config_Object.GLS_CNP_Show_RC_On, c.rc_after);
        EXPECT_EQ(Config_Object.GLS_CNP_Show_DIN_On, c.din_after);
    }
}

TEST_F(Consumption_Window_Test, LabelsBesideTheBoxesToggleThem)
{
    Show();
    for (QLabel *label : {f().Label_CNP_On, f().Label_CNP_KM}) {
        // A label has no click method, so a left press and release are built by hand and delivered
        // directly. sendEvent returns only after handling, which is why the events can live on the
        // stack. The release lists no held buttons, as a real one does.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &press);
        QCoreApplication::sendEvent(label, &release);
    }
    EXPECT_TRUE(f().CheckBox_CNP_On->isChecked());
    EXPECT_TRUE(Config_Object.GLS_Consumption_On);
    EXPECT_TRUE(f().RadioButton_CNP_Km->isChecked());
    EXPECT_TRUE(Config_Object.GLS_CNP_Show_Mode);
}

// The Set button reports parameter 181 to the link, which greys every other parameter's controls.
TEST_F(Consumption_Window_Test, SetReportsParameter181)
{
    // The table check is made to succeed before the fakes are registered, so that the click can
    // get as far as the report.
    ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
    Config_Fakes_Register();
    QList<int> ids;
    ON_CALL(Fake_Link_Window().Config_Transfer_Window, Param_Controls_Enable_Only).WillByDefault([&](int id) { ids << id; });
    Link_Connected = true;
    f().Button_CNP_Set->click();
    // The timer does not belong to the window, so deleting the window would not stop it. It is
    // stopped right after the click, before a timed transmission can run into later tests.
    CFG_Timer_Transmit()->stop();
    // Takes the registration back from the fakes before the test ends, since other tests reach the
    // editor's own implementation.
    Config_Editor_Register();
    // Comparing the whole list also catches a second report or a report for another parameter.
    EXPECT_EQ(ids, QList<int>({181}));
}

TEST_F(Consumption_Window_Test, LiveValuesAreKeptForTheFloatingIndicatorsAlsoWhenClosed)
{
    // The values sit on both sides of the format change: 159 tenths is shown as 15, cut off and
    // not rounded to 16, while 99 tenths keeps its decimal as 9.9.
    Gas_Work(159, 99);
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    // The stored values stay in raw tenths; only the window's labels are formatted.
    EXPECT_EQ(Config_Editor_Data.CNP_Per_Hour, 159);
    EXPECT_EQ(Config_Editor_Data.CNP_Per_Distance, 99);
    EXPECT_TRUE(f().Label_CNP_Hours_Data->text().isEmpty()); // closed: the window is left alone
    Show();
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_EQ(f().Label_CNP_Hours_Data->text(), QStringLiteral("15"));
    EXPECT_EQ(f().Label_CNP_KM_Data->text(), QStringLiteral("9.9"));
}

// 3.9 l/h lights green 5 alone, 15.0 all five; red and yellow as the level lamps show them.
TEST_F(Consumption_Window_Test, SwitchPreviewShowsTheConsumptionAsALampBar)
{
    Config_Object.GLS_Consumption_On = true;
    Config_Object.GLS_CNP_Show_RC_On = true;
    F1_View.F1_Led_State[0] = true; // red lit on the level lamps
    Show();
    Gas_Work(39, 0);
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_EQ(Lamp_Pixel(CNP_Green5), Item(103));
    // Green 1 to 4 must be dark at 3.9, so the bar fills from green 5 towards green 1.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Lamp_Pixel(k), Item(106)) << k;
    EXPECT_EQ(Lamp_Pixel(CNP_Red), Item(105));
    EXPECT_EQ(Lamp_Pixel(CNP_Yellow), Item(106));
    Gas_Work(150, 0);
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Lamp_Pixel(k), Item(103)) << k;
    // Per 100 km the other value counts.
    Config_Object.GLS_CNP_Show_Mode = true;
    // The hourly rate stays at 150, which lit all five lamps a moment ago. Green 4 being dark
    // below therefore shows that only the distance value of 2.0 is used now.
    Gas_Work(150, 20);
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_EQ(Lamp_Pixel(CNP_Green5), Item(103));
    EXPECT_EQ(Lamp_Pixel(CNP_Green1 + 3), Item(106));
}

// Outside gas work (or without the switch option) the preview shows the interactive view's lamps.
TEST_F(Consumption_Window_Test, SwitchPreviewFollowsTheViewsLampsOtherwise)
{
    Config_Object.GLS_Consumption_On = true;
    Config_Object.GLS_CNP_Show_RC_On = true;
    // Index 0 is red, 1 to 5 are the greens and 6 is yellow, so this lights green 1, green 2 and
    // yellow.
    F1_View.F1_Led_State = {false, true, true, false, false, false, true};
    Show();
    Gas_Work(150, 0);
    // Must come after Gas_Work, which sets the mode to 8. The rate of 150 would light all five
    // greens, so a dark green 3 proves that the view's lamps are shown.
    Live.Live_Level_Mode = 4; // paused: not the consumption
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_EQ(Lamp_Pixel(CNP_Green1), Item(103));
    EXPECT_EQ(Lamp_Pixel(CNP_Green1 + 1), Item(103));
    EXPECT_EQ(Lamp_Pixel(CNP_Green1 + 2), Item(106));
    EXPECT_EQ(Lamp_Pixel(CNP_Yellow), Item(104));
    EXPECT_EQ(Lamp_Pixel(CNP_Red), Item(106));
    Live.Live_Level_Mode = 8;
    // Back in the working mode but with the switch option off: the consumption must still stay off
    // the lamps.
    Config_Object.GLS_CNP_Show_RC_On = false;
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_EQ(Lamp_Pixel(CNP_Green1 + 2), Item(106));
}

TEST_F(Consumption_Window_Test, DinPreviewShowsTheValueInGasWork)
{
    Config_Object.GLS_Consumption_On = true;
    Config_Object.GLS_CNP_Show_DIN_On = true;
    Show();
    Gas_Work(125, 0);
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    // 12.5 loses its decimal and is cut to 12, the same rule as for the window's labels.
    EXPECT_EQ(f().State.CNP_DIN_Text, QStringLiteral("12"));
    Gas_Work(39, 0);
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_EQ(f().State.CNP_DIN_Text, QStringLiteral("3.9"));
    // Digit 3 with its point: segment a and the point of the first digit are red.
    const QImage image = f().Image_DIN->pixmap().toImage();
    // The first index is the digit and the second the segment: 0 is a, 4 is e and 7 is the point.
    // A 3 lights a but not e, so checking both tells it from a digit such as 8.
    EXPECT_EQ(image.pixelColor(f().State.DIN.Segment[0][0].center()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(f().State.DIN.Segment[0][7].center()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(f().State.DIN.Segment[0][4].center()), Item(106)); // e of the 3
    // Petrol: the view's DIN text (none here) and nothing lit.
    Live.Live_Work_Mode = 1;
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_TRUE(f().State.CNP_DIN_Text.isEmpty());
}

TEST_F(Consumption_Window_Test, CountDownRunsInTenthsAndReturnsToTheOptions)
{
    Config_Object.GLS_CNP_Show_Level = 2;
    Show();
    // Uses the paused mode first to show that a start request is ignored there and leaves the
    // timer idle.
    Live.Live_Level_Mode = 4;
    Config_Editor_Implementation::Instance().CNP_Show_Level_Start(); // only in the level sensor's work mode
    EXPECT_FALSE(f().Timer_CNP_Show_Level->isActive());
    Live.Live_Level_Mode = 8;
    Config_Editor_Implementation::Instance().CNP_Show_Level_Start();
    EXPECT_TRUE(f().Timer_CNP_Show_Level->isActive());
    EXPECT_EQ(f().Timer_CNP_Show_Level->interval(), 100);
    // Two seconds at one tick per 100 ms gives 20 ticks. The tag holds the remaining tenths and
    // feeds both the gauge and the text.
    EXPECT_EQ(f().Timer_Tag, 20);
    EXPECT_EQ(f().Gauge_CNP_Show_Level->maximum(), 20);
    EXPECT_EQ(f().Gauge_CNP_Show_Level->value(), 20);
    EXPECT_EQ(f().Label_CNP_Show_Level->text(), QStringLiteral("Level 1 2.0 Level 2"));
    // isVisible is true only if the parents are visible too, so these checks depend on the window
    // having been shown.
    EXPECT_TRUE(f().Panel_CNP_Show_Level->isVisible());
    EXPECT_FALSE(f().CheckBox_CNP_RC->isVisible());
    EXPECT_FALSE(f().Label_CNP_DIN->isVisible());
    // With the timer stopped no real tick can slip in, so the counts below are exact: 20 less 5
    // leaves 15, shown as 1.5.
    f().Timer_CNP_Show_Level->stop(); // the ticks are driven by hand
    for (int i = 0; i < 5; ++i)
        f().Timer_CNP_Show_LevelTimer();
    EXPECT_EQ(f().Timer_Tag, 15);
    EXPECT_EQ(f().Gauge_CNP_Show_Level->value(), 15);
    EXPECT_EQ(f().Label_CNP_Show_Level->text(), QStringLiteral("Level 1 1.5 Level 2"));
    // These 15 ticks bring the tag to 0. The panel stays for that tick so that 0.0 can be seen;
    // only the following tick, the 21st, brings the options back.
    for (int i = 0; i < 15; ++i)
        f().Timer_CNP_Show_LevelTimer();
    EXPECT_EQ(f().Label_CNP_Show_Level->text(), QStringLiteral("Level 1 0.0 Level 2"));
    EXPECT_TRUE(f().Panel_CNP_Show_Level->isVisible());
    f().Timer_CNP_Show_LevelTimer();
    EXPECT_FALSE(f().Panel_CNP_Show_Level->isVisible());
    EXPECT_TRUE(f().CheckBox_CNP_RC->isVisible());
    EXPECT_TRUE(f().Label_CNP_DIN->isVisible());
    EXPECT_FALSE(f().Timer_CNP_Show_Level->isActive());
}

// While the count-down runs the switch preview shows the view's lamps, not the consumption.
TEST_F(Consumption_Window_Test, NoConsumptionOnTheSwitchDuringTheCountDown)
{
    Config_Object.GLS_Consumption_On = true;
    Config_Object.GLS_CNP_Show_RC_On = true;
    Config_Object.GLS_CNP_Show_Level = 3;
    Show();
    // 15.0 would light every green lamp, while the view's lamps were all cleared in SetUp. Green 1
    // alone therefore tells which source is drawn.
    Gas_Work(150, 0);
    Config_Editor_Implementation::Instance().CNP_Show_Level_Start();
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_EQ(Lamp_Pixel(CNP_Green1), Item(106));
    // Ending the count-down this way only stops the timer as far as the lamps go; the consumption
    // bar appears with the next CNP_Live_Show.
    CNP_Show_Level_Mode(true); // petrol or automatic mode
    EXPECT_FALSE(f().Timer_CNP_Show_Level->isActive());
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    EXPECT_EQ(Lamp_Pixel(CNP_Green1), Item(103));
}

TEST_F(Consumption_Window_Test, SwitchPictureClickPressesTheButtonOnlyWhileConnected)
{
    Show();
    f().Image_RCClick();
    EXPECT_EQ(Action_Queue.Count, 0);
    Link_Connected = true;
    f().Image_RCClick();
    // ASSERT is used since the slot is meaningful only with an entry queued. The first entry is
    // expected in slot 1, not 0.
    ASSERT_EQ(Action_Queue.Count, 1);
    EXPECT_EQ(Action_Queue.Slot[1], 1);
}

TEST_F(Consumption_Window_Test, ValueLabelsOpenFloatingIndicators18And19)
{
    Show();
    for (const auto &[label, q] : {std::pair{f().Label_CNP_Hours_Data, 18}, std::pair{f().Label_CNP_KM_Data, 19}}) {
        // Only a press is sent, because the indicator is expected to open on the press without
        // waiting for a release.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &press);
        EXPECT_EQ(ICO_State.ICO_Current, q);
        EXPECT_TRUE(ICO_State.ICO_Open_Flags[size_t(q)]) << q;
        // The indicator is a window of its own and its open flag is global, so neither goes away
        // with the fixture's window. The pointer may be null, hence the test before hiding.
        if (QWidget *w = ICO_State.ICO_Windows[size_t(q)])
            w->hide();
        ICO_State.ICO_Open_Flags[size_t(q)] = false;
    }
}

TEST_F(Consumption_Window_Test, CloseRoutineHidesTheWindow)
{
    Show();
    Identification_Views_Instance().CNP_Close();
    EXPECT_FALSE(f().isVisible());
    EXPECT_FALSE(f().State.CNP_Form_Open);
}

// A program run ends with its windows destroyed; a second run's start-up may close the window
// before it exists again.
TEST_F(Consumption_Window_Test, DestroyedWindowIsNoLongerReached)
{
    delete Form_CNP;
    // Nothing but the delete has run, so the window's destructor itself must clear the global
    // pointer. The calls below depend on that to notice that the window is gone.
    EXPECT_EQ(Form_CNP, nullptr);
    Identification_Views_Instance().CNP_Close();
    Config_Indicators_Instance().CNP_Show_Level_Start();
    Config_Indicators_Instance().CNP_Show_Level_Mode(true);
    Gas_Work(20, 20);
    Live_Config_Views_Instance().CNP_Live_Show();
    // The live values are still stored for the floating indicators although there is no window to
    // show them in.
    EXPECT_EQ(Config_Editor_Data.CNP_Per_Hour, 20);
    CNP_Show();
    Form_CNP = new TForm_CNP(); // for the fixture
}

// The window's picture on a real X server during a count-down-free gas run with the consumption on
// the switch and the DIN display. Runs only where ORVIX_XVFB_SHOT_DIR names the folder for the
// picture; elsewhere it is skipped.
TEST_F(Consumption_Window_Test, XvfbPicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    Config_Object.GLS_Consumption_On = true;
    Config_Object.GLS_CNP_Show_RC_On = true;
    Config_Object.GLS_CNP_Show_DIN_On = true;
    Config_Object.GLS_CNP_RPM = 2500;
    Config_Object.GLS_CNP_Liters = 60;
    Config_Object.GLS_CNP_Timer = 30;
    Config_Object.GLS_CNP_Show_Level = 5;
    F1_View.F1_Led_State = {false, true, true, true, true, true, false};
    f().move(40, 40);
    f().show();
    Gas_Work(76, 58);
    Config_Editor_Implementation::Instance().CNP_Live_Show();
    // Being shown is not enough on an X server: the window has to be exposed before its pixels can
    // be grabbed.
    ASSERT_TRUE(Wait_Until([&] { return f().windowHandle() && f().windowHandle()->isExposed(); }, Event_Timeout,
                           "the window on the screen"));
    bool still = false;
    QImage last = Still_Picture(&f(), &still, Grab_Area::Window, "a still picture of the window");
    EXPECT_TRUE(still);
    // An empty image could not be saved or judged, so the test stops here.
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(last.save(out + QStringLiteral("/form_cnp.png")));
    for (QWidget *w : f().Panel_CNP->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(f().rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    // The count-down view of the same window.
    Config_Editor_Implementation::Instance().CNP_Show_Level_Start();
    // Stopped at once, before any event can deliver a tick. Five seconds start at 50, and 12 ticks
    // by hand leave 38, so the picture is taken at 3.8 and cannot change while it is grabbed.
    f().Timer_CNP_Show_Level->stop();
    for (int i = 0; i < 12; ++i)
        f().Timer_CNP_Show_LevelTimer();
    last = QImage();
    last = Still_Picture(&f(), nullptr, Grab_Area::Window, "a still picture of the count-down");
    EXPECT_TRUE(last.save(out + QStringLiteral("/form_cnp_count_down.png")));
    f().hide();
}

// The switching RPM as the controller reads it: one read goes back as read when another setting is
// changed and set back, and one set shows what the controller will read of it (an RPM above the
// shortest period's reads 8000, and 7000 has no period of its own).
TEST_F(Consumption_Window_Test, TheRpmGoesBackAsReadAndOneSetShowsWhatTheControllerReads)
{
    // Must come first, because the byte order flag read on the next line depends on the identified
    // firmware version.
    ASSERT_TRUE(model_test::Identify_Version(687));
    const bool swapped = Param_Wire_Kind(182) == Param_Kind::Word && FW_Ident.FW_Byte_Order_Flag;
    // Two bytes of 182 in the order the block carries them, and the same in frame order.
    const auto read = [swapped](quint8 b1, quint8 b2) {
        ASSERT_TRUE(Param_Decode_Bytes_Into(Config_Object, 182, swapped ? b2 : b1, swapped ? b1 : b2));
    };
    // Encodes the current configuration and returns the bytes unswapped, so the result compares
    // directly with the pair given to read.
    const auto carried = [] {
        quint8 b1 = 0, b2 = 0;
        EXPECT_TRUE(Param_Encode_Bytes_Of(Config_Object, 182, b1, b2));
        return std::pair{b1, b2};
    };
    const auto reads_as = [swapped](std::pair<quint8, quint8> b) {
        // Decodes into a copy, so asking what the controller would read does not change the
        // setting being tested.
        Config_Class c = Config_Object;
        EXPECT_TRUE(Param_Decode_Bytes_Into(c, 182, swapped ? b.second : b.first, swapped ? b.first : b.second));
        return c.GLS_CNP_RPM;
    };
    for (const auto &[b1, b2] : {std::pair<quint8, quint8>{0x1C, 0x9D}, {0x0E, 0xA6}, {0x00, 0x01}, {0xFF, 0xFE}, {0x12, 0x34}}) {
        read(b1, b2);
        const int held = Config_Object.GLS_CNP_RPM;
        // The window stays open from the previous round; hiding it first makes the next Show a
        // real one that fills the controls from the new value.
        f().hide();
        Show();
        EXPECT_EQ(f().SpinEditFloat_CNP_RPM->Position(), held);
        const int liters = f().SpinEditFloat_CNP_Liters->Position();
        // The step has to change the value and stay in range, or no handler would run: 60 goes to
        // 61 and back, 255 goes to 254 and back.
        f().SpinEditFloat_CNP_Liters->Set_Position(liters == 255 ? 254 : liters + 1);
        f().SpinEditFloat_CNP_Liters->Set_Position(liters);
        // The bytes must match, not just the RPM. The field shows a whole RPM, so storing it back
        // during an unrelated edit could yield another period than the one read.
        EXPECT_EQ(carried(), (std::pair{b1, b2})) << "182 read " << int(b1) << " " << int(b2) << " (" << held << ")";
    }
    for (const int rpm : {100, 500, 4100, 7000, 8000, 8100, 9000, 9900}) {
        f().SpinEditFloat_CNP_RPM->Set_Position(rpm);
        // The field may settle on another value than the one set, so the checks compare with what
        // it shows and not with rpm. Setting 8100, for example, is expected to show 8000.
        const int shown = f().SpinEditFloat_CNP_RPM->Position();
        EXPECT_EQ(Config_Object.GLS_CNP_RPM, shown) << rpm << " set";
        // Encoding and decoding the stored value must land on the shown RPM again, so the user
        // never sees a figure the controller would read differently.
        EXPECT_EQ(reads_as(carried()), shown) << rpm << " set";
    }
}

} // namespace
