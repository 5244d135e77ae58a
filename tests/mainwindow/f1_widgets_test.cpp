// The interactive view's standard widgets: their controls, the remote control's LEDs and the DIN1
// display, the software level sensor's animation, the inner layouts, the needle and the clicks.

#include "support/fake_config_editor.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "core/ui_action.h"
#include "link/action_queue.h"
#include "link/averaging.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_artwork.h"
#include "mainwindow/canvas_draw.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/gauges.h"
#include "mainwindow/layout.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "main_window_fixture.h"
#include "support/still_picture.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Fixture shared by the tests of the view's widgets. SetUp opens a main window, creates the
// widgets on its Panel_GEN and makes three fakes append a line to calls, so a test can check which
// command a click ran and in what order. The widget code works through globals (F1_View, Live,
// Settings, Config_Object, FW_Ident, the action queue); a test sets these, calls one function and
// then reads the LED states, the label texts and the hidden flags of the pictures. TearDown puts
// the globals back so that no test sees another's values.
class F1_Widgets_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // The order matters: the globals are saved and the view state is emptied before the window
        // opens, and the widgets come after it because they are children of the window's
        // Panel_GEN.
        Column_Test_State_Reset();
        saved_config = Config_Object;
        saved_ident = FW_Ident;
        F1_View = F1_View_State{};
        Open_Main_Window();
        F1_Widgets_Create();
        // These recorders capture this fixture, so they may run only while it lives. The group
        // number is written into the text, which lets a test tell "group 5" from "group 6".
        ON_CALL(Config_Fakes().Config_Indicators, CFG_Group_Show).WillByDefault([this](std::uint8_t group) { calls << QStringLiteral("group %1").arg(group); });
        ON_CALL(Config_Fakes().Config_Commands, Button_GEN_IDClick).WillByDefault([this] { calls << "Button_GEN_IDClick"; });
        ON_CALL(Fake_Link_Window().Injector_Averaging, DATA_IRC_Apply).WillByDefault([this] { calls << "DATA_IRC_Apply"; });
    }
    void TearDown() override
    {
        // The window closes first, while the globals its controls may still read hold the test's
        // values; the saved records and empty states go back afterwards.
        Close_Main_Window();
        Config_Object = saved_config;
        FW_Ident = saved_ident;
        Live = Live_Values_Record{};
        F1_View = F1_View_State{};
        Link_Connected = false;
        Action_Queue_Clear();
        UI_Action_Clear();
        Averaging_Reset();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Window_Fakes_Reset();
        Settings = Settings_Class{};
    }

    template <typename T = QLabel>
    T *Control(const char *name) const
    {
        // The search goes through the whole tree below Panel_GEN, so controls nested in a widget's
        // own panel are found as well. A missing name records a failure but does not stop the
        // test, and the null pointer is still returned.
        T *control = form->Panel_GEN->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Din1() const { return Control("Label_Gen_F1_Din1")->text(); }
    // The view and its remote control show, as when the LEDs are in use (hidden, they wait).
    void Remote_Control_Shown()
    {
        // Both levels need showing: the remote control's panel is a child of the view and starts
        // out hidden itself. The main window need not be on the screen for this.
        form->Panel_GEN->show();
        Control<QFrame>("Panel_Gen_F1_Pult")->show();
    }

    // LED states as seven characters, red, G1..G5, yellow.
    static QString Leds()
    {
        // Index 0 of the state array is red, 1 to 5 are G1 to G5 and 6 is yellow, so "0111000"
        // means that G1, G2 and G3 are lit.
        QString text;
        for (bool on : F1_View.F1_Led_State)
            text += on ? u'1' : u'0';
        return text;
    }
    void Set_Leds(const char *states)
    {
        // This writes the states alone; the pictures and the DIN1 text stay as they were until a
        // function of the view redraws them. The string must hold at least seven characters.
        for (int led = 0; led < 7; ++led)
            F1_View.F1_Led_State[led] = states[led] == '1';
    }

    static void Press(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
    {
        // The event is delivered at once and straight to the given widget, so no event loop is
        // needed and it does not matter what lies on top. The button stands in both the causing
        // and the held buttons, as in a real press.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static void Release(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
    {
        // On a release the button is the cause but is no longer held, hence NoButton for the held
        // set.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

    // Names of the fake commands in the order they ran. Tests that look at a second action clear
    // it first.
    QStringList calls;
    // Copies of the two records from before the test, written back in TearDown.
    Config_Class saved_config;
    FW_Ident_Class saved_ident;
};

// ---- Controls ---------------------------------------------------------------------------------

TEST_F(F1_Widgets_Test, EveryNamedControlExistsHiddenOnTheView)
{
    // The position in this list fixes the widget number: entry 0 is widget 1, entry 7 is widget 8.
    // Other tests rely on it, for instance widget 4 as the remote control.
    const char *panels[] = {"Panel_Gen_F1_Injector_Gas", "Panel_Gen_F1_Injector_Pet", "Panel_Gen_F1_Lambda_OSC", "Panel_Gen_F1_Pult",
                            "Panel_Gen_F1_Buttons", "Panel_Gen_F1_Jets", "Panel_Gen_F1_Din1", "Panel_Gen_F1_Tachometer"};
    for (int n = 1; n <= 8; ++n) {
        // The assertion ends the test on a null panel, since the next lines dereference it.
        QWidget *panel = F1_Widget_Panel(n);
        ASSERT_NE(panel, nullptr) << n;
        EXPECT_EQ(panel->objectName(), QLatin1String(panels[n - 1]));
        EXPECT_EQ(panel->parentWidget(), form->Panel_GEN);
        EXPECT_TRUE(panel->isHidden());
    }
    // Numbers just outside 1..8 give a null pointer, not a neighbouring panel.
    EXPECT_EQ(F1_Widget_Panel(0), nullptr);
    EXPECT_EQ(F1_Widget_Panel(9), nullptr);

    const char *pictures[] = {"Image_Gen_F1_Injector_Gas", "Image_Gen_F1_Injector_Pet", "Image_Gen_F1_Lambda_OSC", "Image_Gen_F1_Pult",
                              "Image_Gen_F1_Pult_Btn_Up", "Image_Gen_F1_Pult_Btn_Down", "Image_Gen_F1_Buttons",
                              "Image_Gen_F1_Btn_E_Up", "Image_Gen_F1_Btn_E_Down", "Image_Gen_F1_Btn_D_Up", "Image_Gen_F1_Btn_D_Down",
                              "Image_Gen_F1_Btn_A_Up", "Image_Gen_F1_Btn_A_Down", "Image_Gen_F1_Jets", "Image_Gen_F1_Jets_Indic",
                              "Image_Gen_F1_Din1", "Image_Gen_F1_Tachometer", "Image_Gen_F1_Tachometer_Arrow"};
    for (const char *name : pictures) {
        // Scaled contents let a picture follow its label's size, so a label that has been resized
        // is still filled before its picture is drawn again.
        const QLabel *picture = Control(name);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->hasScaledContents()) << name;
    }
    // Seven LEDs with two pictures each make fourteen labels. Lighting an LED swaps which of its
    // two labels is hidden.
    for (const char *led : {"G1", "G2", "G3", "G4", "G5", "R", "Y"})
        for (const char *end : {"_On", "_Off"})
            EXPECT_NE(form->Panel_GEN->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Led_%1%2").arg(QLatin1String(led), QLatin1String(end))), nullptr)
                << led << end;
    EXPECT_EQ(Control("Label_Gen_F1_Btn_E")->text(), QStringLiteral("="));
    EXPECT_EQ(Control("Label_Gen_F1_Btn_D")->text(), QStringLiteral("D"));
    EXPECT_EQ(Control("Label_Gen_F1_Btn_A")->text(), QStringLiteral("A"));
    // The results are dropped on purpose: Control itself fails the test if the name is missing or
    // belongs to another class.
    Control<QFrame>("Panel_Gen_F1_Pult_Btn");
    Control<QFrame>("Panel_Gen_F1_Btn_E");
    Control("Label_Gen_F1_Jets_Indic");
    Control("Label_Gen_F1_Din1");

    // A second call keeps the controls it made.
    QWidget *pult = F1_Widget_Panel(4);
    // The same pointer and a count of one together show that the second call neither replaced the
    // panel nor added a twin with the same name, which would make lookups by name ambiguous.
    F1_Widgets_Create();
    EXPECT_EQ(F1_Widget_Panel(4), pult);
    EXPECT_EQ(form->Panel_GEN->findChildren<QFrame *>(QStringLiteral("Panel_Gen_F1_Pult")).size(), 1);
}

TEST_F(F1_Widgets_Test, WidgetNumbersAndObjectKinds)
{
    // The numbering is not a plain offset: widgets 1 and 2 are kinds 6 and 7, widget 3 is kind 5,
    // and from widget 4 on the kind is the number plus 4. Both directions are checked so that the
    // two functions stay inverse to each other.
    const int kinds[8] = {6, 7, 5, 8, 9, 10, 11, 12};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(F1_Kind_Of_Widget(n), kinds[n - 1]);
        EXPECT_EQ(F1_Widget_Of_Kind(kinds[n - 1]), n);
    }
    // Kinds 4 and 13 lie directly beside the used range 5..12. Zero means "none" in both
    // directions.
    for (int kind : {0, 1, 4, 13})
        EXPECT_EQ(F1_Widget_Of_Kind(kind), 0) << kind;
    EXPECT_EQ(F1_Kind_Of_Widget(0), 0);
    EXPECT_EQ(F1_Kind_Of_Widget(9), 0);
}

TEST_F(F1_Widgets_Test, AWidgetNotInTheDesignIsHidden)
{
    QWidget *pult = F1_Widget_Panel(4);
    pult->show();
    // The design's arrays count from 0, so index 3 belongs to widget 4. The panel is shown
    // beforehand so that the hiding must come from the placing.
    F1_View.Design.F1_Widget_Present[3] = false;
    F1_Place_Widget(4);
    EXPECT_TRUE(pult->isHidden());
    F1_View.Design.F1_Widget_Present[3] = true;
    // A TColor holds its bytes as blue, green, red from the high end: 0x00C0D0E0 is blue C0, green
    // D0 and red E0, which is why the QColor below names them in the opposite order.
    F1_View.Design.Creator.Panel_Color = 0x00C0D0E0;
    F1_Place_Widget(4);
    EXPECT_FALSE(pult->isHidden());
    EXPECT_EQ(pult->palette().color(QPalette::Window), QColor(0xE0, 0xD0, 0xC0));
    // Nothing happens for numbers outside 1..8.
    F1_Place_Widget(0);
    F1_Place_Widget(9);
}

// ---- LEDs and the DIN1 display ------------------------------------------------------------------

TEST_F(F1_Widgets_Test, StartUpTurnsEveryLedOff)
{
    Remote_Control_Shown();
    // With the LEDs lit beforehand, the zeros below can only come from the initialisation.
    F1_Pult_Leds_All(true);
    F1_Pult_Init();
    EXPECT_EQ(Leds(), QStringLiteral("0000000"));
    for (const char *led : {"G1", "G5", "R", "Y"}) {
        EXPECT_FALSE(Control((QStringLiteral("Image_Gen_F1_Led_%1_Off").arg(QLatin1String(led))).toLatin1().constData())->isHidden());
        EXPECT_TRUE(Control((QStringLiteral("Image_Gen_F1_Led_%1_On").arg(QLatin1String(led))).toLatin1().constData())->isHidden());
    }
}

// The remote control's LEDs are drawn while the view shows; set while it is off, they show their
// last state when it comes up.
TEST_F(F1_Widgets_Test, LedsSetWhileTheViewIsOffShowWhenItComesUp)
{
    Remote_Control_Shown();
    // Here the window really goes on the screen, because the test needs the panel to be visible
    // and not merely free of its own hidden flag. Processing the events lets the show take effect.
    form->show();
    QApplication::processEvents();
    ASSERT_TRUE(Control<QFrame>("Panel_Gen_F1_Pult")->isVisible());
    QLabel *g1 = Control("Image_Gen_F1_Led_G1_On");
    const TColor gas = Color_Table.ON[103], off = Color_Table.ON[106];
    // The LED starts from a known dark state, so the later change of its picture has one cause.
    F1_Pult_Set_Led(1, off);
    EXPECT_TRUE(g1->isHidden());

    // Hiding the view leaves the LED label's own hidden flag alone. The checks below use isHidden,
    // which reads that flag, and so they can tell an undrawn LED from one that is merely covered
    // by a hidden parent.
    form->Panel_GEN->hide();
    // The state array takes the new value at once, while the picture waits. Showing the panel
    // again then brings the picture in line without another call to set the LED.
    F1_Pult_Set_Led(1, gas);
    EXPECT_TRUE(F1_View.F1_Led_State[1]);
    EXPECT_TRUE(g1->isHidden());
    form->Panel_GEN->show();
    EXPECT_FALSE(g1->isHidden());
}

TEST_F(F1_Widgets_Test, SetLedMatchesTheLevelColoursOfItsOwnLed)
{
    Remote_Control_Shown();
    // Each LED answers to one lighting colour: red to entry 105, the five green ones to 103 and
    // yellow to 104. A colour that lights another LED counts as off, so the gas colour sent to the
    // red LED turns it dark.
    const TColor gas = Color_Table.ON[103], yellow = Color_Table.ON[104], reserve = Color_Table.ON[105], off = Color_Table.ON[106];
    struct Case
    {
        int led;
        TColor colour;
        bool on;
    } const cases[] = {
        {0, reserve, true}, {0, gas, false}, {0, off, false}, {1, gas, true}, {3, gas, true}, {5, gas, true},
        {5, reserve, false}, {2, off, false}, {6, yellow, true}, {6, gas, false}, {6, off, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "LED " << c.led << " colour " << std::hex << c.colour);
        // The LED starts in the opposite state, so a call that did nothing would fail the case.
        F1_View.F1_Led_State[c.led] = !c.on;
        F1_Pult_Set_Led(c.led, c.colour);
        EXPECT_EQ(F1_View.F1_Led_State[c.led], c.on);
        // Picture names use R for index 0, Y for index 6 and G with the index for those between,
        // so index 3 is G3.
        const QString name = c.led == 0 ? QStringLiteral("R") : c.led == 6 ? QStringLiteral("Y") : QStringLiteral("G%1").arg(c.led);
        QLabel *on_picture = form->Panel_GEN->findChild<QLabel *>(QStringLiteral("Image_Gen_F1_Led_%1_On").arg(name));
        ASSERT_NE(on_picture, nullptr);
        EXPECT_EQ(on_picture->isHidden(), !c.on);
    }
    // With colours off the configuration page paints the plain-mode values; those count too.
    Settings.Colors_ON = false;
    // The lighting and the dark colour are both taken from the plain table now. The LED goes on
    // and off again, so a match against the coloured table alone would not pass.
    F1_Pult_Set_Led(2, Color_Table.OFF[103]);
    EXPECT_TRUE(F1_View.F1_Led_State[2]);
    F1_Pult_Set_Led(2, Color_Table.OFF[106]);
    EXPECT_FALSE(F1_View.F1_Led_State[2]);
    // LED numbers outside 0..6 are ignored.
    const QString before = Leds();
    F1_Pult_Set_Led(-1, gas);
    F1_Pult_Set_Led(7, gas);
    EXPECT_EQ(Leds(), before);
}

TEST_F(F1_Widgets_Test, Din1ClassesOfTheLedStates)
{
    struct Case
    {
        const char *leds;   // red, G1..G5, yellow
        // Yellow gives class 6 with this timer stopped and class 7 or 8 with it running, so the
        // LED states alone do not decide the class. A lit red LED gives class 0 even with five
        // green ones: "1111110" reads "15".
        bool blink_timer;
        int level_class;
        const char *text;
    } const cases[] = {
        // The class is the number of green LEDs and class 3 reads "60": three green LEDs show
        // "60" (an example elsewhere puts "45" there, which is the text of two).
        {"0111000", false, 3, "60"},  {"0110000", false, 2, "45"}, {"0000000", false, 0, "15"},
        {"1111110", false, 0, "15"},  {"0100000", false, 1, "30"}, {"0111100", false, 4, "80"},
        {"0111110", false, 5, "99"},
        {"0110001", false, 6, "P "},  {"0000011", true, 8, " G"},  {"0111101", true, 7, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.leds);
        // The class depends on whether the timer is active. A minute's interval makes it active
        // without a tick arriving during the test.
        if (c.blink_timer)
            form->Timer_BlinkLedAuto->start(60000);
        else
            form->Timer_BlinkLedAuto->stop();
        Set_Leds(c.leds);
        EXPECT_EQ(F1_Din1_Class(), c.level_class);
        // Setting any LED to the state it has shows the class on the display.
        Control("Label_Gen_F1_Din1")->setText(QStringLiteral("x"));
        // The colour is picked to match the state G1 already has, so the pattern stays as set and
        // the call merely refreshes the display. The "x" put there before shows that the text was
        // really written.
        F1_Pult_Set_Led(1, c.leds[1] == '1' ? Color_Table.ON[103] : Color_Table.ON[106]);
        EXPECT_EQ(Din1(), QLatin1String(c.text));
    }
    form->Timer_BlinkLedAuto->stop();
    // Classes outside 0..8 leave the text.
    F1_Din1_Show_Level(9);
    F1_Din1_Show_Level(-1);
    EXPECT_EQ(Din1(), QString());
}

TEST_F(F1_Widgets_Test, SetLedInGasModeWithTheSoftwareSensorShowsItsMode)
{
    // With gas mode (4), level mode 8 and the software sensor set together, setting an LED hands
    // over to the mode display. That stops the timer and lights the five green LEDs, and the red
    // LED asked for here stays dark.
    Live.Live_Work_Mode = 4;
    Live.Live_Level_Mode = 8;
    Config_Object.Level_Type = QStringLiteral("SOFTWARE");
    form->Timer_SoftWare->start(60000);
    F1_Pult_Set_Led(0, Color_Table.ON[105]);
    EXPECT_FALSE(form->Timer_SoftWare->isActive());
    EXPECT_EQ(Din1(), QStringLiteral("99"));
    EXPECT_EQ(Leds(), QStringLiteral("0111110"));
    // Another sensor type shows the class instead.
    Config_Object.Level_Type = QStringLiteral("DISABLED");
    // Now the red LED is really lit on top of the five green ones. The states are "1111110", class
    // 0, and the display reads "15".
    F1_Pult_Set_Led(0, Color_Table.ON[105]);
    EXPECT_EQ(Din1(), QStringLiteral("15"));
}

TEST_F(F1_Widgets_Test, RemainingGasPercentOfTheSoftwareSensor)
{
    // c = etalon x 67.10886 truncated (67108 for 1000); b = counter x 0.000032 truncated.
    struct Case
    {
        // The two fields have the full range of their types, so the cases can reach the largest
        // counter and the largest reference.
        quint32 counter;
        quint16 etalon;
        const char *text;
    } const cases[] = {
        {123456789, 0, "0"},          // no reference: no division
        {0, 0, "0"},
        {0, 1000, "99"},              // nothing used: 100 shows as 99
        {1048576000, 1000, "50"},     // b 33554: e = 50
        {524288000, 1000, "75"},      // b 16777: e = 25
        {2097140000, 1000, "0"},      // b 67108: e = 100
        {4000000000u, 1000, "0"},     // more counted than the reference: empty, not negative
        {0xFFFFFFFFu, 1, "0"},
        {0xFFFFFFFFu, 65535, "97"},   // b 137438, c 4397979: e = 3
    };
    // The shown value is 100 - e, where e is b as a whole percentage of c, held between 0 and 99.
    // For counter 524288000 and reference 1000, b is 16777 and c is 67108, so e is 25 and the text
    // "75". The upper limit is 99 because the display has two digits.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " / " << c.etalon);
        EXPECT_EQ(F1_Din1_Percent_Text(c.counter, c.etalon), QLatin1String(c.text));
    }
    // The display function takes its reference from the configuration, so the same counter reads
    // "50" with 1000 and "0" with no reference.
    Config_Object.Software_ETALON = 1000;
    F1_Din1_Show_Percent(1048576000);
    EXPECT_EQ(Din1(), QStringLiteral("50"));
    Config_Object.Software_ETALON = 0;
    F1_Din1_Show_Percent(1048576000);
    EXPECT_EQ(Din1(), QStringLiteral("0"));
}

// ---- Software level sensor: modes and blinking -------------------------------------------------

TEST_F(F1_Widgets_Test, ModeTwoSmallFamilyRunsALightDownThenFillsUp)
{
    Remote_Control_Shown();
    FW_Ident.FW_Byte_Order_Flag = false;
    Live.Live_Work_Mode = 4;
    Live.Live_Level_Mode = 2;
    // Leftovers of an earlier run are planted here. Starting the mode must put the position to 6,
    // one past G5, and the count of filled LEDs to 0, or the animation would begin in the middle.
    F1_View.Running_Position = 3;
    F1_View.Running_Count = 4;
    F1_Pult_Mode_Show();
    QTimer *timer = form->Timer_SoftWare;
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 400);
    EXPECT_EQ(Din1(), QStringLiteral(" G"));
    EXPECT_EQ(F1_View.Running_Position, 6);
    EXPECT_EQ(F1_View.Running_Count, 0);
    // A second call while the timer runs changes nothing.
    F1_View.Running_Count = 2;
    F1_Pult_Mode_Show();
    EXPECT_EQ(F1_View.Running_Count, 2);
    F1_View.Running_Count = 0;

    // Each row is one round. The light runs from G5 down to the lowest free LED, and one more tick
    // shows it settled there, so the next round is a step shorter. The rounds take 6, 5, 4, 3 and
    // 2 ticks, one dark tick follows, and tick 22 starts again at G5.
    const QStringList sequence = {
        "0000010", "0000100", "0001000", "0010000", "0100000", "0100000",
        "0100010", "0100100", "0101000", "0110000", "0110000",
        "0110010", "0110100", "0111000", "0111000",
        "0111010", "0111100", "0111100",
        "0111110", "0111110",
        "0000000",
        "0000010",
    };
    for (int tick = 0; tick < sequence.size(); ++tick) {
        SCOPED_TRACE(tick + 1);
        // The tick is called directly. The test runs no event loop here, so the started timer adds
        // no ticks of its own and the steps stay countable.
        F1_Pult_Blink_Tick();
        EXPECT_EQ(Leds(), sequence[tick]);
        EXPECT_EQ(Din1(), tick % 2 == 0 ? QStringLiteral("[ G") : QStringLiteral("] G"));
        // What the states say is what the pictures show.
        EXPECT_EQ(Control("Image_Gen_F1_Led_G5_On")->isHidden(), sequence[tick][5] == u'0');
        EXPECT_EQ(Control("Image_Gen_F1_Led_G5_Off")->isHidden(), sequence[tick][5] == u'1');
    }
    // The timer is stopped here since the animation would otherwise go on for as long as the
    // window processes events.
    timer->stop();
}

TEST_F(F1_Widgets_Test, ModeShowAndBlinkSequencesOfBothFamilies)
{
    struct Case
    {
        bool big;
        int mode;
        // The interval and the running timer are separate results: mode 1 of the big family sets
        // 300 ms and yet leaves the timer off, because its picture does not change.
        bool timer_after_show;
        int interval;
        const char *shown;          // display after the mode show
        const char *leds_shown;     // LED states after the mode show
        // Two ticks cover one full blink, the lit phase first. Null texts mark the mode that has
        // no ticks to check.
        const char *tick1_text, *tick1_leds, *tick2_text, *tick2_leds;
    } const cases[] = {
        {false, 1, true, 300, "--", "0000000", "--", "1111111", "--", "0000000"},
        {true, 1, false, 300, "--", "0111110", nullptr, nullptr, nullptr, nullptr},  // no blinking: the clock stays off
        {true, 2, true, 400, " G", "1111111", "[ G", "1111111", "] G", "1111111"},
        {false, 4, true, 200, " G", "0000000", " G", "0111110", "", "0000000"},
        {true, 4, true, 200, " G", "0000000", " G", "1000000", "", "1000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.big ? "big" : "small") << " mode " << c.mode);
        QTimer *timer = form->Timer_SoftWare;
        // Each case starts from the same point. The timer must be stopped, as a running one can
        // make the mode display do nothing; 1000 ms is no case's interval, so the expected one
        // must have been set; and a false phase makes the first tick the lit one.
        timer->stop();
        timer->setInterval(1000);
        F1_View.F1_Blink_Phase = false;
        F1_Pult_Leds_All(false);
        // Clearing the states does not redraw them, so the pictures are brought into line
        // separately.
        F1_Pult_Leds_Show();
        FW_Ident.FW_Byte_Order_Flag = c.big;
        Live.Live_Work_Mode = 4;
        Live.Live_Level_Mode = std::uint8_t(c.mode);
        F1_Pult_Mode_Show();
        EXPECT_EQ(timer->isActive(), c.timer_after_show);
        EXPECT_EQ(timer->interval(), c.interval);
        EXPECT_EQ(Din1(), QLatin1String(c.shown));
        EXPECT_EQ(Leds(), QLatin1String(c.leds_shown));
        // Without blinking there is nothing to step through, and the comparison below could not
        // take a null text.
        if (!c.tick1_text)
            continue;
        F1_Pult_Blink_Tick();
        EXPECT_EQ(Din1(), QLatin1String(c.tick1_text));
        EXPECT_EQ(Leds(), QLatin1String(c.tick1_leds));
        F1_Pult_Blink_Tick();
        EXPECT_EQ(Din1(), QLatin1String(c.tick2_text));
        EXPECT_EQ(Leds(), QLatin1String(c.tick2_leds));
        timer->stop();
    }
}

TEST_F(F1_Widgets_Test, ModeEightStopsTheBlinkingAndShowsAFullTank)
{
    Remote_Control_Shown();
    QTimer *timer = form->Timer_SoftWare;
    Live.Live_Work_Mode = 4;
    Live.Live_Level_Mode = 8;
    // With the timer stopped nothing changes.
    Control("Label_Gen_F1_Din1")->setText(QStringLiteral("42"));
    F1_Pult_Mode_Show();
    EXPECT_EQ(Din1(), QStringLiteral("42"));
    EXPECT_EQ(Leds(), QStringLiteral("0000000"));
    // The same call with the timer active now stops it, lights the five green LEDs and writes
    // "99".
    timer->start(60000);
    F1_Pult_Mode_Show();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Din1(), QStringLiteral("99"));
    EXPECT_EQ(Leds(), QStringLiteral("0111110"));
    EXPECT_FALSE(Control("Image_Gen_F1_Led_G3_On")->isHidden());
    EXPECT_TRUE(Control("Image_Gen_F1_Led_R_On")->isHidden());
}

TEST_F(F1_Widgets_Test, LeavingGasModeStopsTheBlinkClockOnItsNextTick)
{
    QTimer *timer = form->Timer_SoftWare;
    Live.Live_Work_Mode = 4;
    Live.Live_Level_Mode = 1;
    F1_Pult_Mode_Show();
    ASSERT_TRUE(timer->isActive());
    // The mode changes under a running timer, and nothing but the next tick notices it.
    Live.Live_Work_Mode = 1;
    // An alternating pattern that no blink step produces, so any redraw by the stopping tick would
    // be seen. The phase is true after that tick, although neither the LEDs nor the text changed.
    Set_Leds("0101010");
    Control("Label_Gen_F1_Din1")->setText(QStringLiteral("--"));
    F1_Pult_Blink_Tick();
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(F1_View.F1_Blink_Phase);
    EXPECT_EQ(Leds(), QStringLiteral("0101010"));
    EXPECT_EQ(Din1(), QStringLiteral("--"));
}

TEST_F(F1_Widgets_Test, TheWindowsBlinkClockRunsTheTick)
{
    Live.Live_Work_Mode = 4;
    Live.Live_Level_Mode = 1;
    // This one goes through the real timer and its connection to the tick, which the tests that
    // call the tick directly leave out. G3 (index 3) lighting up is the sign that a tick has run.
    form->Timer_SoftWare->start(1);
    EXPECT_TRUE(Wait_Until([] { return F1_View.F1_Led_State[3]; }, Event_Timeout, "a blink tick"));
    form->Timer_SoftWare->stop();
}

// ---- Layouts ------------------------------------------------------------------------------------

QRect Geometry(QWidget *parent, const QString &name)
{
    QWidget *w = parent->findChild<QWidget *>(name);
    // The rectangle is relative to the control's own parent. A missing control gives one at -1, -1
    // with no size, which matches no expected layout, so the test fails with a message and does
    // not crash.
    return w ? w->geometry() : QRect(-1, -1, 0, 0);
}

TEST_F(F1_Widgets_Test, RemoteControlLayoutInProportionToItsSize)
{
    QWidget *pult = F1_Widget_Panel(4);
    struct Case
    {
        int W, H;
        // Here a is the gap between two LEDs, b the top margin, and w and h the size of one LED,
        // as expected for the given panel size.
        int a, b, w, h;
    } const cases[] = {
        {54, 59, 2, 2, 8, 9},      // a = b = c = d = 2
        {108, 118, 4, 4, 16, 18},  // c = d = 5
        {200, 120, 8, 4, 31, 16},  // a 8, b 4, c 10, d 6
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        pult->setGeometry(0, 0, c.W, c.H);
        F1_Pult_Layout();
        // Five LEDs and four gaps are centred as one row. For a width of 54 that is 5 * 8 + 4 * 2
        // = 48, and the 6 pixels left over give a left edge of 3.
        const int left_g5 = (c.W - (5 * c.w + 4 * c.a)) / 2;
        // From left to right the row counts down, so G5 stands at the left edge and G1 at the
        // right.
        const char *order[] = {"G5", "G4", "G3", "G2", "G1"};
        for (int i = 0; i < 5; ++i) {
            const QRect expected(left_g5 + i * (c.w + c.a), c.b, c.w, c.h);
            // The lit and the dark picture share one rectangle, since exactly one of them is to be
            // seen at a time.
            for (const char *end : {"_On", "_Off"})
                EXPECT_EQ(Geometry(pult, QStringLiteral("Image_Gen_F1_Led_%1%2").arg(QLatin1String(order[i]), QLatin1String(end))), expected)
                    << order[i] << end;
            // Laying out also resets the pictures: the green LEDs appear lit and the button
            // appears released. A caller with other states has to draw them after the layout.
            EXPECT_FALSE(Control((QStringLiteral("Image_Gen_F1_Led_%1_On").arg(QLatin1String(order[i]))).toLatin1().constData())->isHidden());
            EXPECT_TRUE(Control((QStringLiteral("Image_Gen_F1_Led_%1_Off").arg(QLatin1String(order[i]))).toLatin1().constData())->isHidden());
        }
        // The lower row keeps a tenth of the height, truncated, below it: 59 - 9 - 5 = 45. Yellow
        // stands under G5 and red under G1.
        const int bottom = c.H - c.h - int(c.H * 0.1);
        EXPECT_EQ(Geometry(pult, "Image_Gen_F1_Led_Y_On"), QRect(left_g5, bottom, c.w, c.h));
        EXPECT_EQ(Geometry(pult, "Image_Gen_F1_Led_R_Off"), QRect(left_g5 + 4 * (c.w + c.a), bottom, c.w, c.h));
        // The button is two and a half LEDs in each direction, truncated: 8 x 9 gives 20 x 22. Its
        // top is int(9 * 1.3) + 9 + 2 = 22 and its left edge (54 - 20) / 2 = 17.
        const int bw = int(c.w * 2.5), bh = int(c.h * 2.5);
        EXPECT_EQ(Geometry(pult, "Panel_Gen_F1_Pult_Btn"), QRect((c.W - bw) / 2, int(c.h * 1.3) + c.h + c.b, bw, bh));
        EXPECT_FALSE(Control("Image_Gen_F1_Pult_Btn_Up")->isHidden());
        EXPECT_TRUE(Control("Image_Gen_F1_Pult_Btn_Down")->isHidden());
    }
    // The 54 x 59 example in figures.
    pult->setGeometry(0, 0, 54, 59);
    F1_Pult_Layout();
    EXPECT_EQ(Geometry(pult, "Image_Gen_F1_Led_G5_On"), QRect(3, 2, 8, 9));
    EXPECT_EQ(Geometry(pult, "Image_Gen_F1_Led_G1_On"), QRect(43, 2, 8, 9));
    EXPECT_EQ(Geometry(pult, "Image_Gen_F1_Led_Y_On"), QRect(3, 45, 8, 9));
    EXPECT_EQ(Geometry(pult, "Panel_Gen_F1_Pult_Btn"), QRect(17, 22, 20, 22));
}

TEST_F(F1_Widgets_Test, ButtonsJetsAndDin1LayoutsInProportion)
{
    QWidget *buttons = F1_Widget_Panel(5), *jets = F1_Widget_Panel(6), *din1 = F1_Widget_Panel(7);
    struct Case
    {
        int W, H;
    } const cases[] = {{150, 40}, {301, 77}, {60, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        // The pressed picture is shown beforehand, so that the layout has to put it back to
        // released.
        Control("Image_Gen_F1_Btn_D_Down")->show();
        buttons->setGeometry(0, 0, c.W, c.H);
        F1_Buttons_Layout();
        // Two pixels stay free on each side and the rest is split in three, rounded down. A width
        // of 150 gives keys of 48 pixels at 2, 50 and 98; the remainder of the division stays at
        // the right.
        const int bw = (c.W - 4) / 3;
        EXPECT_EQ(Geometry(buttons, "Panel_Gen_F1_Btn_E"), QRect(2, 2, bw, c.H - 2));
        EXPECT_EQ(Geometry(buttons, "Panel_Gen_F1_Btn_D"), QRect(2 + bw, 2, bw, c.H - 2));
        EXPECT_EQ(Geometry(buttons, "Panel_Gen_F1_Btn_A"), QRect(2 + 2 * bw, 2, bw, c.H - 2));
        EXPECT_EQ(Geometry(buttons, "Label_Gen_F1_Btn_A"), QRect(0, 0, bw, c.H - 2));
        EXPECT_TRUE(Control("Image_Gen_F1_Btn_D_Down")->isHidden());
        EXPECT_FALSE(Control("Image_Gen_F1_Btn_D_Up")->isHidden());

        jets->setGeometry(0, 0, c.W, c.H);
        F1_Jets_Layout();
        // The caption takes six tenths of the height and the bar follows directly below it. For a
        // height of 77 the caption is 46 pixels high and the bar starts at 48.
        const int caption = int(c.H * 0.6);
        EXPECT_EQ(Geometry(jets, "Label_Gen_F1_Jets_Indic"), QRect(2, 2, c.W - 4, caption));
        EXPECT_EQ(Geometry(jets, "Image_Gen_F1_Jets_Indic"), QRect(2, 2 + caption, c.W - 4, c.H - caption));

        din1->setGeometry(0, 0, c.W, c.H);
        F1_Din1_Layout();
        // Each product is truncated on its own. At 301 x 77 the text is 210 wide and 57 high, with
        // its left edge at 45 and its top at 1. Rounding to the nearest pixel would give a
        // different rectangle.
        const int lw = int(c.W * 0.7);
        EXPECT_EQ(Geometry(din1, "Label_Gen_F1_Din1"), QRect((c.W - lw) / 2, int(c.H * 0.02), lw, int(c.H * 0.75)));
        // "99" fits the display.
        const QLabel *display = Control("Label_Gen_F1_Din1");
        // The font must suit the laid-out width, at the small 60 x 20 as well, or the two digits
        // would be cut off.
        EXPECT_LE(QFontMetrics(display->font()).horizontalAdvance(QStringLiteral("99")), display->width());
    }
}

// ---- Button states, needle ----------------------------------------------------------------------

TEST_F(F1_Widgets_Test, ButtonStatesFollowAveragingAndTheDiagramButton)
{
    struct Case
    {
        // The two flags are independent, so the four combinations show that neither key follows
        // the other's state.
        bool avr, id;
    } const cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.avr << c.id);
        Settings.AVR_Inject_On = c.avr;
        // Setting the check mark in code emits no click, so the button's command does not run and
        // the picture function alone is under test.
        form->Button_GEN_ID->setChecked(c.id);
        F1_Buttons_Show_State();
        EXPECT_EQ(Control("Image_Gen_F1_Btn_A_Down")->isHidden(), !c.avr);
        EXPECT_EQ(Control("Image_Gen_F1_Btn_A_Up")->isHidden(), c.avr);
        EXPECT_EQ(Control("Image_Gen_F1_Btn_D_Down")->isHidden(), !c.id);
        EXPECT_EQ(Control("Image_Gen_F1_Btn_D_Up")->isHidden(), c.id);
    }
}

TEST_F(F1_Widgets_Test, TachometerNeedleTurnsWithTheEngineSpeed)
{
    QLabel *needle = Control("Image_Gen_F1_Tachometer_Arrow");
    needle->resize(100, 100);
    // The drawing takes its size from this remembered value, so the test sets it together with the
    // label's size.
    F1_View.Needle_Size = QSize(100, 100);
    // The needle's pivot in a picture of 100 x 100 is not the centre but slightly left of it and
    // below it.
    const QPointF pivot(48, 52);
    const auto red_at = [&](double angle) {
        const QImage image = needle->pixmap().toImage();
        const double t = qDegreesToRadians(angle);
        // Sine goes to x and cosine to y, and y grows downwards, so 0 degrees points down, 90
        // right and 180 up. At 180 degrees the point tested is 30 pixels above the pivot, at (48,
        // 22).
        const QPoint p = (pivot + QPointF(30 * std::sin(t), 30 * std::cos(t))).toPoint();
        const QColor c = image.pixelColor(p);
        // Full opacity leaves out the blended edge of the needle, so the point has to lie well
        // inside it.
        return c.alpha() == 255 && c.red() > 200 && c.green() < 100;
    };
    struct Case
    {
        int rpm;
        // The angle falls as the speed rises, from 300 (lower left) over 180 (straight up) to 60
        // (lower right), which is a clockwise turn. The second angle is a place the needle must
        // have left, or must not have reached.
        double angle, away;
    } const cases[] = {{0, 300, 60}, {4000, 180, 300}, {8000, 60, 180}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rpm);
        Live.Live_RPM = c.rpm;
        F1_Tachometer_Needle_Draw();
        EXPECT_TRUE(red_at(c.angle));
        EXPECT_FALSE(red_at(c.away));
        EXPECT_EQ(needle->pixmap().toImage().pixelColor(1, 1).alpha(), 0);  // the background is clear
    }
    EXPECT_DOUBLE_EQ(F1_Tachometer_Angle(0), 300);
    EXPECT_DOUBLE_EQ(F1_Tachometer_Angle(8000), 60);
    // No remembered size: nothing is drawn.
    F1_View.Needle_Size = QSize();
    // The old picture is removed so that a null pixmap afterwards proves that nothing was drawn.
    needle->clear();
    F1_Tachometer_Needle_Draw();
    EXPECT_TRUE(needle->pixmap().isNull());
}

// The needle is drawn again only when it moves: the same speed, or one that moves the tip by less
// than a pixel, leaves the picture on the label (no repaint); a new speed or a picture put there by
// another hand draws it again.
TEST_F(F1_Widgets_Test, TachometerNeedleIsDrawnAgainOnlyWhenItMoves)
{
    QLabel *needle = Control("Image_Gen_F1_Tachometer_Arrow");
    needle->resize(100, 100);
    F1_View.Needle_Size = QSize(100, 100);
    Live.Live_RPM = 800;
    // The first drawing is the one the cases compare with. They build on each other, so their
    // order must be kept.
    F1_Tachometer_Needle_Draw();
    struct Case
    {
        const char *what;
        // The dial sweeps 240 degrees over 8000, so the step from 800 to 802 is about 0.06
        // degrees, a small fraction of a pixel at the tip of a needle this size.
        std::int32_t rpm;
        bool other_hand;
        bool drawn;
    } const cases[] = {
        {"the same speed", 800, false, false},
        {"the same speed again", 800, false, false},
        {"a speed that moves the tip by less than a pixel", 802, false, false},
        {"a new speed", 4000, false, true},
        {"the same speed after another hand's picture", 4000, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.other_hand) {
            QImage other(100, 100, QImage::Format_ARGB32);
            other.fill(Qt::blue);
            // The label now holds a picture the needle code did not make. The speed stays at 4000,
            // so comparing speeds alone would leave the blue picture standing.
            needle->setPixmap(QPixmap::fromImage(other));
        }
        // A pixmap's cache key changes when its contents are replaced, so equal keys mean that the
        // same picture was kept. The keys are read after the blue picture is set, so that picture
        // does not count as a drawing.
        const qint64 before = needle->pixmap().cacheKey(), bitmap_before = Needle_Bitmap.cacheKey();
        Live.Live_RPM = c.rpm;
        F1_Tachometer_Needle_Draw();
        EXPECT_EQ(needle->pixmap().cacheKey() != before, c.drawn);
        EXPECT_EQ(Needle_Bitmap.cacheKey() != bitmap_before, c.drawn); // the needle drawn at all
        // The corner must be clear in each case; after the blue picture this shows that it was
        // replaced and not painted over.
        EXPECT_EQ(needle->pixmap().toImage().pixelColor(1, 1).alpha(), 0);
    }
}

// ---- Clicks outside the designer's mode ---------------------------------------------------------

TEST_F(F1_Widgets_Test, RemoteControlClickAsksForTheNextWorkMode)
{
    Link_Connected = true;
    for (const char *name : {"Image_Gen_F1_Pult", "Image_Gen_F1_Pult_Btn_Up"}) {
        SCOPED_TRACE(name);
        // An empty queue before each round ties the single entry below to this one press.
        Action_Queue_Clear();
        Press(Control(name));
        EXPECT_FALSE(Control("Image_Gen_F1_Pult_Btn_Down")->isHidden());
        EXPECT_TRUE(Control("Image_Gen_F1_Pult_Btn_Up")->isHidden());
        ASSERT_EQ(Action_Queue.Count, 1);
        EXPECT_EQ(Action_Queue.Slot[1], 1);
        // The press has swapped the pictures, so the release goes to the pressed one, which is now
        // in view, and it brings the released picture back.
        Release(Control("Image_Gen_F1_Pult_Btn_Down"));
        EXPECT_TRUE(Control("Image_Gen_F1_Pult_Btn_Down")->isHidden());
        EXPECT_FALSE(Control("Image_Gen_F1_Pult_Btn_Up")->isHidden());
    }
}

TEST_F(F1_Widgets_Test, ButtonsWidgetKeysRunTheColumnsButtons)
{
    // "=": pressed while held, the correction goes out.
    Press(Control("Label_Gen_F1_Btn_E"));
    // The command runs on the press and not on the release; the release merely restores the
    // picture.
    EXPECT_FALSE(Control("Image_Gen_F1_Btn_E_Down")->isHidden());
    EXPECT_EQ(calls, QStringList{"DATA_IRC_Apply"});
    Release(Control("Label_Gen_F1_Btn_E"));
    EXPECT_TRUE(Control("Image_Gen_F1_Btn_E_Down")->isHidden());
    EXPECT_FALSE(Control("Image_Gen_F1_Btn_E_Up")->isHidden());

    // "D": toggles the column's diagram button.
    calls.clear();
    // This key keeps its state like a switch. One press checks the column's button and runs its
    // command, a second press unchecks it, and the picture follows the check mark.
    Press(Control("Label_Gen_F1_Btn_D"));
    EXPECT_TRUE(form->Button_GEN_ID->isChecked());
    EXPECT_EQ(calls, QStringList{"Button_GEN_IDClick"});
    EXPECT_FALSE(Control("Image_Gen_F1_Btn_D_Down")->isHidden());
    Press(Control("Label_Gen_F1_Btn_D"));
    EXPECT_FALSE(form->Button_GEN_ID->isChecked());
    EXPECT_TRUE(Control("Image_Gen_F1_Btn_D_Down")->isHidden());

    // "A": toggles averaging.
    Press(Control("Label_Gen_F1_Btn_A"));
    // The button's check mark and the setting change together, so the column and the widget agree
    // about averaging.
    EXPECT_TRUE(form->Button_GEN_AVR->isChecked());
    EXPECT_TRUE(Settings.AVR_Inject_On);
    EXPECT_FALSE(Control("Image_Gen_F1_Btn_A_Down")->isHidden());
    Press(Control("Label_Gen_F1_Btn_A"));
    EXPECT_FALSE(Settings.AVR_Inject_On);
    EXPECT_TRUE(Control("Image_Gen_F1_Btn_A_Down")->isHidden());
}

TEST_F(F1_Widgets_Test, InjectorPicturesOpenTheirQuickConfiguration)
{
    Press(Control("Image_Gen_F1_Injector_Gas"), Qt::RightButton);
    Press(Control("Image_Gen_F1_Injector_Pet"), Qt::RightButton);
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(calls, (QStringList{"group 5", "group 6"}));
}

TEST_F(F1_Widgets_Test, PassiveWidgetsAndTheDesignersModeRunNothing)
{
    // The link counts as connected, as in the remote control's click test, so an empty queue
    // cannot be put down to a missing link.
    Link_Connected = true;
    for (const char *name : {"Image_Gen_F1_Jets", "Label_Gen_F1_Jets_Indic", "Image_Gen_F1_Jets_Indic", "Image_Gen_F1_Din1",
                             "Label_Gen_F1_Din1", "Image_Gen_F1_Tachometer", "Image_Gen_F1_Tachometer_Arrow", "Image_Gen_F1_Buttons",
                             "Image_Gen_F1_Lambda_OSC"})
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
            Press(Control(name), button);
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();

    // In the designer's mode every widget click belongs to the designer.
    Settings.F1_Designer_On = true;
    // The presses repeated here are ones that run something in the tests above, so their silence
    // comes from the designer's mode alone.
    Press(Control("Image_Gen_F1_Pult"));
    Press(Control("Label_Gen_F1_Btn_D"));
    Press(Control("Label_Gen_F1_Btn_E"));
    Press(Control("Image_Gen_F1_Injector_Gas"), Qt::RightButton);
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_FALSE(form->Button_GEN_ID->isChecked());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    EXPECT_TRUE(Control("Image_Gen_F1_Btn_E_Down")->isHidden());
}

// ---- On an X server: all eight widgets on the view ---------------------------------------------

// Places every widget on the view at a realistic design and saves the view's picture.
class F1_Widgets_Picture : public F1_Widgets_Test
{
protected:
    void Place_All()
    {
        struct Place
        {
            // The order is top before left, unlike a QRect. In these numbers the widgets reach 738
            // to the right and 430 down, which fits the smaller view of 800 x 496.
            int top, left, width, height;
        } const places[8] = {
            {24, 16, 280, 118},   // gas injectors
            {150, 16, 280, 118},  // petrol injectors
            {284, 16, 280, 146},  // lambda scope
            {24, 318, 96, 104},   // remote control
            {144, 318, 162, 46},  // buttons
            {208, 318, 162, 58},  // jets
            {292, 318, 104, 58},  // DIN1
            {24, 506, 232, 232},  // tachometer
        };
        // The scale must follow the view's new size before any widget is placed, because this
        // function runs once for each window size.
        F1_Scale_Update();
        for (int n = 1; n <= 8; ++n) {
            F1_View.Design.F1_Widget_Present[n - 1] = true;
            // The design's own box serves as a work area: it is reset to defaults, given the
            // position and size, and then assigned to the widget's place, which the placing that
            // follows relies on.
            F1_Design_Page_Class &box = F1_View.Design.Box;
            box.F1_Box_Defaults();
            box.Top = places[n - 1].top;
            box.Left = places[n - 1].left;
            box.Width = places[n - 1].width;
            box.Height = places[n - 1].height;
            F1_View.Design.Widget_Place[n - 1] = box;
            F1_Place_Widget(n);
        }
        // The states come after the placing because a layout of the remote control shows the green
        // LEDs lit. Three green LEDs are class 3, so the display reads "60".
        Set_Leds("0111000");
        F1_Pult_Leds_Show();
        F1_Din1_Show_Level(F1_Din1_Class());
        Settings.AVR_Inject_On = true;
        F1_Buttons_Show_State();
        F1_Tachometer_Needle_Draw();
        GEN_Update_Jets();
    }
};

TEST_F(F1_Widgets_Picture, XvfbAllWidgetsAtTwoSizes)
{
    // The variable names the output folder and also switches the test on; without it, or on
    // another platform than xcb, the test is skipped.
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    // A configured injector type with its working window, the engine at idle.
    const QStringList saved_names = Injector_Type_Names;
    Injector_Type_Names = {QStringLiteral("1"), QStringLiteral("Test rail")};
    // The type is given by name and has to match an entry of the list set just before.
    Config_Object.Inject_Type = QStringLiteral("Test rail");
    // The fake reports a window of 2500 to 4500 and success for any arguments. The averaged gas
    // value of 3600 set below lies inside it, a little past the middle.
    ON_CALL(Config_Fakes().Config_Indicators, Injector_Type_RPM_Range).WillByDefault([](int, std::int32_t &lo, std::int32_t &hi) {
        lo = 2500;
        hi = 4500;
        return true;
    });
    Live.Live_RPM = 850;
    Live.Live_Gas_Avg = 3600;

    QFrame *view = form->Panel_GEN;
    // The window flag makes the host a window of its own, while its parent keeps it owned by the
    // main window. Without a frame, its area is just the view.
    auto *host = new QWidget(form.get(), Qt::Window | Qt::FramelessWindowHint);
    struct Size
    {
        int width, height;
        const char *file;
    } const sizes[] = {{800, 496, "/f1_widgets.png"}, {1160, 720, "/f1_widgets_large.png"}};
    for (const Size &size : sizes) {
        SCOPED_TRACE(size.file);
        // The view alone in a window of its own that still belongs to the main window, so that
        // the main window's lookups (the jets gauge) find its controls.
        host->setGeometry(30, 30, size.width, size.height);
        // Changing the parent hides a widget, so the view has to be shown again below.
        view->setParent(host);
        view->setGeometry(0, 0, size.width, size.height);
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, TColor_To_QColor(F1_View.Design.Creator.Panel_Color));
        view->setPalette(palette);
        view->show();
        host->show();
        // A window is not drawn on an X server until it is exposed, so a picture taken earlier
        // could be empty.
        ASSERT_TRUE(Wait_Until([&] { return host->windowHandle() && host->windowHandle()->isExposed(); }, Event_Timeout,
                               "the view on the screen"));
        Place_All();
        // The flag tells whether the picture came to rest. It is checked apart from the picture
        // itself, which is still saved when the flag is false and so can be looked at.
        bool still = false;
        const QImage picture = Still_Picture(view, &still, Grab_Area::Widget, "a still picture of the view");
        EXPECT_TRUE(still);
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(out + QLatin1String(size.file)));
        // Every widget lies inside the view, laid out to its own size.
        for (int n = 1; n <= 8; ++n) {
            QWidget *panel = F1_Widget_Panel(n);
            EXPECT_TRUE(panel->isVisible()) << n;
            // The panel's geometry is in the view's coordinates, so it can be compared with the
            // view's own rectangle directly.
            EXPECT_TRUE(view->rect().contains(panel->geometry())) << n;
            EXPECT_GT(panel->width(), 20) << n;
        }
        // The pictures are drawn at their laid-out size, not stretched from a smaller one.
        for (const char *name : {"Image_Gen_F1_Pult", "Image_Gen_F1_Tachometer", "Image_Gen_F1_Injector_Gas", "Image_Gen_F1_Led_G2_On"}) {
            const QLabel *picture_label = Control(name);
            // The size is taken in device-independent pixels, so the comparison also holds on a
            // screen with a scale factor, where the pixmap has more pixels than the label's size
            // says.
            EXPECT_EQ(picture_label->pixmap().deviceIndependentSize().toSize(), picture_label->size()) << name;
        }
        // The jets gauge draws its bar into the widget.
        EXPECT_FALSE(Control("Image_Gen_F1_Jets_Indic")->pixmap().isNull());
    }
    host->hide();
    // The list of names is not among the globals that TearDown puts back, so the test restores it
    // itself. The injector type set above returns with the saved configuration.
    Injector_Type_Names = saved_names;
}

} // namespace
