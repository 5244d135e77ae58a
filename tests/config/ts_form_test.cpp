/*
 * Drives the service time window through its widgets and checks what reaches the outside: the
 * fields of Config_Object, the codes waiting in Action_Queue and the messages on the status line.
 * The fixture builds a new window for a test after resetting the fakes, the colours, the
 * configuration and the queue, because all of these are shared globals. A typical test sets the
 * stored fields, shows the window, types into an edit or clicks, and then compares the stored
 * value with what the other widgets show. Typed mileage gives the hours and typed hours give the
 * mileage, so several tests make sure that one does not set off the other again.
 */
#include "config/config_implementation.h"
#include "config/form_ts.h"
#include "config/form_ts.h"

#include "config/ts_model.h"
#include "core/lng.h"
#include "mainwindow/color_apply.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/color_scheme.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/still_picture.h"
#include "support/wait_until.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Holds the window under test and a list that stands for the status line. The window is reached
// through the global Form_TS, the same pointer the program's own functions use.
class Service_Time_Window_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Color_Defaults();
        Config_Object = Config_Class();
        Action_Queue_Clear();
        // The fake status line keeps a text once however often it is added, so the tests can
        // compare the whole list. A message in another colour than the service one fails whichever
        // test caused it.
        ON_CALL(Fake_Link_Window().Link_Status_Line, IND_Add_Message).WillByDefault([this](const QString &text, int colour) {
            EXPECT_EQ(colour, Color_MSG_Service_BG);
            if (!line.contains(text))
                line << text;
        });
        ON_CALL(Fake_Link_Window().Link_Status_Line, IND_Remove_Message).WillByDefault([this](const QString &text) { line.removeAll(text); });
        // Built last, so that the constructor runs with default colours, a fresh configuration and
        // an empty queue.
        Form_TS = new TForm_TS();
    }
    void TearDown() override
    {
        // The window goes before the fakes are reset, so its destructor still runs with this
        // fixture's handlers in place.
        delete Form_TS;
        Form_TS = nullptr;
        Action_Queue_Clear();
        Fakes_Reset();
    }

    TForm_TS &f() { return *Form_TS; }
    // Copies the waiting codes in queue order. The entries are counted from 1 up to and including
    // Count, so slot 0 is not read.
    QList<int> Queued() const
    {
        QList<int> codes;
        for (int i = 1; i <= Action_Queue.Count; ++i)
            codes << Action_Queue.Slot[i];
        return codes;
    }
    static QString Din() { return LNG_Text(QStringLiteral("ST_Message_Din_Indic")); }
    static QString Block() { return LNG_Text(QStringLiteral("ST_Message_Block_Indic")); }
    // Puts the mouse over a widget without a real pointer. sendEvent delivers at once and does not
    // take ownership, so the event can live on the stack and the help text can be checked on the
    // next line.
    static void Enter(QWidget *w)
    {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
    }

    QStringList line; // the status line's messages
};

TEST_F(Service_Time_Window_Test, DesignSizePresetsAndTexts)
{
    EXPECT_EQ(f().size(), QSize(417, 181));
    EXPECT_TRUE(f().windowFlags() & Qt::WindowStaysOnTopHint);
    // 10000 km at 20 km/h would be 500 hours, yet the hours edit stands at 200: before the first
    // show the presets are separate values, not results of the calculation.
    EXPECT_EQ(f().UpDown_CFG_ST_Mileage->Position(), 10000);
    EXPECT_EQ(f().UpDown_CFG_ST_Speed->Position(), 20);
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 200);
    // The lower limit is 5 until the window is shown; the next test expects 0 from then on.
    EXPECT_EQ(f().UpDown_CFG_ST_Speed->MinValue, 5);
    EXPECT_EQ(f().UpDown_CFG_ST_Mileage->Increment, 100);
    EXPECT_EQ(f().Label_TS_Help->size(), QSize(397, 69));
    EXPECT_EQ(f().windowTitle(), LNG_Menu_Text_Or_Key(QStringLiteral("GroupBox_CFG_Service_Time")));
    EXPECT_EQ(f().Button_CFG_ST_Set->text(), LNG_Text(QStringLiteral("Button_CFG_ST_Set")));
    EXPECT_EQ(LNG_English(QStringLiteral("Button_CFG_ST_Set")), QStringLiteral("Setting"));
    // The comparison is exact, including the two blanks before "technical".
    EXPECT_EQ(LNG_English(QStringLiteral("ST_Calc_Hint")),
              QStringLiteral("The ratio of the option \"Mileage\" and \"Speed\" set time to  technical services (TS)"));
    EXPECT_EQ(LNG_English(QStringLiteral("ST_Clr_Hint")), QStringLiteral("Disable the option \"Time to technical services\""));
    // Direct children only, because geometry() is relative to the parent: the rectangle of a
    // deeper widget could not be held against the window's.
    for (QWidget *w : f().Panel_TS->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(f().rect().contains(w->geometry())) << w->objectName().toStdString();
}

TEST_F(Service_Time_Window_Test, ShowFillsTheWindowAndTakesSpeedZero)
{
    // Stored before show(), since showing is what copies the configuration into the widgets.
    Config_Object.Service_Time = 300;
    Config_Object.Service_Time_Cnt = 600;
    Config_Object.Service_Time_Speed = 40;
    Config_Object.Service_Time_Block = true;
    f().show();
    EXPECT_EQ(f().UpDown_CFG_ST_Speed->MinValue, 0);
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 300);
    EXPECT_EQ(f().UpDown_CFG_ST_Speed->Position(), 40);
    // The mileage is not stored but worked out from the other two: 40 km/h x 300 h = 12000 km.
    EXPECT_EQ(f().UpDown_CFG_ST_Mileage->Position(), 12000);
    // The counter is in minutes and the label in hours: 600 / 60 = 10.00.
    EXPECT_EQ(f().Label_CFG_ST_Remains->text(), LNG_Text(QStringLiteral("Label_CFG_ST_Remains")) + " 10.00");
    EXPECT_TRUE(f().CheckBox_CFG_ST_Block_Gas->isChecked());
    EXPECT_EQ(f().CheckBox_CFG_ST_Block_Gas->palette().color(QPalette::Window), Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG)));
    // A stored interval beyond the edit shows clamped, and stays stored as it was.
    Config_Object.Service_Time = 40000;
    // Refills a window that is already open, without a second show().
    TS_Form_Fill();
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 32000);
    EXPECT_EQ(Config_Object.Service_Time, 40000);
    f().hide();
}

TEST_F(Service_Time_Window_Test, MileageGivesTheHoursAndStoresTheSpeed)
{
    f().show();
    struct Case
    {
        const char *speed, *mileage;
        int hours, stored_speed;
    };
    // Hours are mileage over speed with the fraction dropped: 10050 / 20 = 502.5 is stored as 502,
    // and 700 / 7 gives 100.
    const Case cases[] = {{"20", "10000", 500, 20}, {"20", "10050", 502, 20}, {"7", "700", 100, 7}};
    for (const Case &c : cases) {
        // The speed has to be typed first, because it is the change of the mileage that calculates
        // and stores both fields.
        f().UpDown_CFG_ST_Speed->setText(QString::fromLatin1(c.speed));
        f().UpDown_CFG_ST_Mileage->setText(QString::fromLatin1(c.mileage));
        EXPECT_EQ(Config_Object.Service_Time, c.hours) << c.mileage;
        EXPECT_EQ(Config_Object.Service_Time_Speed, c.stored_speed) << c.mileage;
        EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), c.hours) << c.mileage;
        // The mileage typed stays as it is (the hours shown do not move it again).
        EXPECT_EQ(f().UpDown_CFG_ST_Mileage->text(), QString::fromLatin1(c.mileage));
    }
    // A text that is no number reads as the minimum.
    f().UpDown_CFG_ST_Speed->setText(QStringLiteral("20"));
    // The minimum of the mileage is 0, so the hours become 0 / 20 = 0.
    f().UpDown_CFG_ST_Mileage->setText(QStringLiteral("abc"));
    EXPECT_EQ(Config_Object.Service_Time, 0);
    f().hide();
}

// A new speed waits in its edit until the mileage changes. After 20 is replaced by 50 the
// configuration still holds 20 km/h and 500 h.
TEST_F(Service_Time_Window_Test, SpeedAloneStoresNothingUntilTheNextMileage)
{
    f().show();
    f().UpDown_CFG_ST_Speed->setText(QStringLiteral("20"));
    f().UpDown_CFG_ST_Mileage->setText(QStringLiteral("10000"));
    f().UpDown_CFG_ST_Speed->setText(QStringLiteral("50"));
    EXPECT_EQ(Config_Object.Service_Time_Speed, 20);
    EXPECT_EQ(Config_Object.Service_Time, 500);
    // The old mileage is typed again before a different one, and the result is checked after the
    // second: 10100 / 50 = 202 hours, stored together with the speed 50.
    f().UpDown_CFG_ST_Mileage->setText(QStringLiteral("10000"));
    f().UpDown_CFG_ST_Mileage->setText(QStringLiteral("10100"));
    EXPECT_EQ(Config_Object.Service_Time_Speed, 50);
    EXPECT_EQ(Config_Object.Service_Time, 202);
    f().hide();
}

// With speed 0 there is nothing to divide by, so the mileage typed leaves the 250 hours alone. The
// speed itself is still stored, replacing the 20.
TEST_F(Service_Time_Window_Test, SpeedZeroKeepsTheHours)
{
    Config_Object.Service_Time = 250;
    Config_Object.Service_Time_Speed = 20;
    f().show();
    f().UpDown_CFG_ST_Speed->setText(QStringLiteral("0"));
    EXPECT_EQ(f().UpDown_CFG_ST_Speed->Position(), 0);
    f().UpDown_CFG_ST_Mileage->setText(QStringLiteral("9000"));
    EXPECT_EQ(Config_Object.Service_Time, 250);
    EXPECT_EQ(Config_Object.Service_Time_Speed, 0);
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 250);
    f().hide();
}

// The hours typed move the mileage shown; what the program shows does not come back as a change.
TEST_F(Service_Time_Window_Test, HoursMoveTheMileageWithoutStartingTheChainAgain)
{
    // Chosen so that the product leaves the range of the mileage edit: 200 x 500 = 100000, far
    // above 32000.
    Config_Object.Service_Time_Speed = 200;
    f().show();
    f().UpDown_CFG_ST_Set->setText(QStringLiteral("500"));
    EXPECT_EQ(Config_Object.Service_Time, 500);
    // 200 km/h x 500 h is beyond the mileage edit: it shows 32000, which must not turn the hours
    // into 32000 / 200 = 160.
    EXPECT_EQ(f().UpDown_CFG_ST_Mileage->Position(), 32000);
    EXPECT_EQ(Config_Object.Service_Time, 500);
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 500);
    // Filling the window leaves the stored values alone too.
    Config_Object.Service_Time = 450;
    // 200 x 450 = 90000 is capped in the mileage edit as well. If the fill counted as typing, the
    // stored hours would drop from 450 to 160.
    TS_Form_Fill();
    EXPECT_EQ(Config_Object.Service_Time, 450);
    EXPECT_EQ(Config_Object.Service_Time_Speed, 200);
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 450);
    f().hide();
}

TEST_F(Service_Time_Window_Test, SetStartsTheFullIntervalAndSendsIt)
{
    // Both messages stand on the line beforehand, so that their removal by the button can be seen.
    line = {Din(), Block()};
    f().show();
    f().UpDown_CFG_ST_Set->setText(QStringLiteral("300"));
    f().Button_CFG_ST_Set->click();
    // The full interval in minutes: 300 h x 60 = 18000.
    EXPECT_EQ(Config_Object.Service_Time_Cnt, 18000);
    EXPECT_TRUE(f().Label_CFG_ST_Remains->text().endsWith(QStringLiteral(" 300.00")));
    // Exactly one code is expected, so typing the hours has queued nothing by itself; the click
    // did.
    EXPECT_EQ(Queued(), QList<int>({23}));
    EXPECT_TRUE(line.isEmpty());
    f().hide();
}

// One click resets the interval, the minutes left and the block option, brings the widgets in line
// with them and takes both messages off the status line.
TEST_F(Service_Time_Window_Test, ClearSwitchesTheFunctionOff)
{
    Config_Object.Service_Time = 100;
    Config_Object.Service_Time_Cnt = 30;
    Config_Object.Service_Time_Block = true;
    f().show();
    line = {Din(), Block()};
    f().Button_CFG_ST_Clr->click();
    EXPECT_EQ(Config_Object.Service_Time, 0);
    EXPECT_EQ(Config_Object.Service_Time_Cnt, 0);
    EXPECT_FALSE(Config_Object.Service_Time_Block);
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 0);
    EXPECT_TRUE(f().Label_CFG_ST_Remains->text().endsWith(QStringLiteral(" 0.00")));
    EXPECT_FALSE(f().CheckBox_CFG_ST_Block_Gas->isChecked());
    // Unticked, the box goes back to the plain button colour; ticked, it carries the colour of a
    // setting that is not the default.
    EXPECT_EQ(f().CheckBox_CFG_ST_Block_Gas->palette().color(QPalette::Window),
              Color_To_QColor(Color_Button_Face));
    EXPECT_TRUE(line.isEmpty());
    EXPECT_EQ(Queued(), QList<int>({23}));
    f().Button_CFG_ST_Refresh->click();
    // Nothing empties the queue during the test, so the refresh code stands behind the one queued
    // by the clear button.
    EXPECT_EQ(Queued(), QList<int>({23, 24}));
    f().hide();
}

// The block option changes only the stored field and, once the time has run out, the message.
TEST_F(Service_Time_Window_Test, BlockOptionMessageOnlyWhenTheTimeHasRunOut)
{
    f().show();
    // Written after show() and without a refill, so the click handler has to look at the
    // configuration itself for the time left.
    Config_Object.Service_Time = 100;
    Config_Object.Service_Time_Cnt = 60;
    f().CheckBox_CFG_ST_Block_Gas->click();
    EXPECT_TRUE(Config_Object.Service_Time_Block);
    EXPECT_TRUE(line.isEmpty());
    // From here the time has run out, but this click switches the option off, and so there is
    // still no message.
    Config_Object.Service_Time_Cnt = 0;
    f().CheckBox_CFG_ST_Block_Gas->click(); // off
    EXPECT_TRUE(line.isEmpty());
    f().Label_CFG_ST_Block_GasClick(); // the label toggles it on again
    EXPECT_TRUE(f().CheckBox_CFG_ST_Block_Gas->isChecked());
    // Just the block message appears: changing the option does not bring up the message about the
    // time, although that has run out too.
    EXPECT_EQ(line, QStringList({Block()}));
    // Three changes of the option so far have queued nothing for the controller.
    EXPECT_EQ(Action_Queue.Count, 0);
    f().Label_CFG_ST_Block_GasClick();
    EXPECT_TRUE(line.isEmpty());
    f().hide();
}

// The controller's reply: 100 hours, nothing left, blocking on (small family with the block
// switch: speed, hours high and low, the minutes left with the block flag in the top bit).
TEST_F(Service_Time_Window_Test, ReplyWithTheTimeRunOutAndBlockingShowsBothMessages)
{
    // Lets the decoder take the top bit of the minutes as the block flag.
    ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
    FW_Ident.FW_Byte_Order_Flag = false;
    f().show();
    // Speed 20; hours 0 x 256 + 100 = 100, high byte first; then 0x80 0x00, where the top bit
    // means blocking and the other 15 bits leave 0 minutes.
    const quint8 data[] = {20, 0, 100, 0x80, 0, 0, 0};
    // The receive buffer is a global, so bytes from an earlier test are wiped before the frame is
    // laid out: address, code, then the data from index 2.
    std::memset(Link_Frames.Link_Rx_Frame, 0, sizeof Link_Frames.Link_Rx_Frame);
    Link_Frames.Link_Rx_Frame[0] = Link_Address_App;
    Link_Frames.Link_Rx_Frame[1] = 59;
    std::memcpy(Link_Frames.Link_Rx_Frame + 2, data, sizeof data);
    Reply_Service_Timer();
    EXPECT_EQ(Config_Object.Service_Time, 100);
    EXPECT_EQ(Config_Object.Service_Time_Cnt, 0);
    EXPECT_TRUE(Config_Object.Service_Time_Block);
    // Comparing lists also fixes the order: the time message stands before the block message.
    EXPECT_EQ(line, QStringList({Din(), Block()}));
    EXPECT_EQ(LNG_English(QStringLiteral("ST_Message_Din_Indic")), QStringLiteral("Time to TS"));
    EXPECT_EQ(LNG_English(QStringLiteral("ST_Message_Block_Indic")), QStringLiteral("Blocked gas"));
    EXPECT_TRUE(f().CheckBox_CFG_ST_Block_Gas->isChecked());
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 100);
    f().hide();
}

TEST_F(Service_Time_Window_Test, HintsOfTheControlUnderTheMouse)
{
    f().show();
    // Speed and mileage belong to one calculation, so the mouse over the speed edit marks both
    // labels in the same colour.
    Enter(f().UpDown_CFG_ST_Speed);
    EXPECT_EQ(f().Label_TS_Help->text(), LNG_Text(QStringLiteral("ST_Calc_Hint")));
    EXPECT_TRUE(f().Label_CFG_ST_Mileage->autoFillBackground());
    EXPECT_TRUE(f().Label_CFG_ST_Speed->autoFillBackground());
    EXPECT_EQ(f().Label_CFG_ST_Speed->palette().color(QPalette::Window),
              f().Label_CFG_ST_Mileage->palette().color(QPalette::Window));
    // Moving on to the hours has to clear the two earlier marks as well as set its own.
    Enter(f().UpDown_CFG_ST_Set);
    EXPECT_EQ(f().Label_TS_Help->text(), LNG_Text(QStringLiteral("ST_Hour_Hint")));
    EXPECT_TRUE(f().Label_CFG_ST_Set->autoFillBackground());
    EXPECT_FALSE(f().Label_CFG_ST_Speed->autoFillBackground());
    EXPECT_FALSE(f().Label_CFG_ST_Mileage->autoFillBackground());
    const std::pair<QWidget *, const char *> buttons[] = {{f().Button_CFG_ST_Set, "ST_Set_Hint"},
                                                          {f().Button_CFG_ST_Clr, "ST_Clr_Hint"},
                                                          {f().Button_CFG_ST_Refresh, "ST_Refresh_Hint"}};
    // The buttons have a hint but no label to mark. The first of them also shows that the mark on
    // the hours label is taken away.
    for (const auto &[button, key] : buttons) {
        Enter(button);
        EXPECT_EQ(f().Label_TS_Help->text(), LNG_Text(QString::fromLatin1(key))) << key;
        EXPECT_FALSE(f().Label_CFG_ST_Set->autoFillBackground());
    }
    Enter(f().Label_CFG_ST_Remains);
    EXPECT_EQ(f().Label_TS_Help->text(), LNG_Text(QStringLiteral("ST_Remains_Hint")));
    Enter(f().Label_CFG_ST_Block_Gas);
    EXPECT_EQ(f().Label_TS_Help->text(), LNG_Text(QStringLiteral("ST_Block_Hint")));
    f().hide();
}

// Other parts of the program reach the window through the hooks and commands objects. The first
// call fills the window while it is still hidden.
TEST_F(Service_Time_Window_Test, EditorInterfaceReachesTheWindow)
{
    Config_Object.Service_Time = 120;
    Config_Hooks_Instance().TS_Form_Fill();
    EXPECT_EQ(f().UpDown_CFG_ST_Set->Position(), 120);
    // An interval of 120 hours with no minutes left counts as run out, which together with the
    // option is what the block message needs.
    Config_Object.Service_Time_Cnt = 0;
    Config_Object.Service_Time_Block = true;
    TS_Block_Message();
    EXPECT_EQ(line, QStringList({Block()}));
    Config_Commands_Instance().TS_Show();
    EXPECT_TRUE(f().isVisible());
    f().hide();
}

TEST_F(Service_Time_Window_Test, DestroyedWindowIsNoLongerReached)
{
    // The destructor has to clear the global pointer itself; the hook and the command below are
    // then called with no window there.
    delete Form_TS;
    EXPECT_EQ(Form_TS, nullptr);
    Config_Object.Service_Time = 100;
    Config_Object.Service_Time_Block = true;
    Config_Hooks_Instance().TS_Form_Fill();
    Config_Commands_Instance().TS_Show();
    EXPECT_EQ(line, QStringList({Block()})); // the reminder does not need the window
    Form_TS = new TForm_TS(); // for the fixture
}

// The window's picture on a real X server, with the help of the mileage under the mouse.
TEST_F(Service_Time_Window_Test, XvfbPicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    // Skipped unless a folder for the pictures is named and Qt runs on X, since the test is about
    // a window that is really drawn.
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    Config_Object.Service_Time = 500;
    // One minute short of 300 hours, so the label has decimals to show: 17999 / 60 is about
    // 299.98.
    Config_Object.Service_Time_Cnt = 17999;
    Config_Object.Service_Time_Speed = 20;
    Config_Object.Service_Time_Block = true;
    f().move(40, 40);
    f().show();
    Enter(f().UpDown_CFG_ST_Mileage);
    // windowHandle() is null until the native window exists, so it is tested before isExposed(). A
    // picture taken before exposure might show an undrawn window.
    ASSERT_TRUE(Wait_Until([&] { return f().windowHandle() && f().windowHandle()->isExposed(); }, Event_Timeout,
                           "the window on the screen"));
    bool still = false;
    QImage last = Still_Picture(&f(), &still, Grab_Area::Window, "a still picture of the window");
    EXPECT_TRUE(still);
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(last.save(out + QStringLiteral("/form_ts.png")));
    // The longest hint in the help line.
    Enter(f().Label_CFG_ST_Remains);
    last = QImage();
    last = Still_Picture(&f(), nullptr, Grab_Area::Window, "a still picture with the longest hint");
    // Saving a null image returns false, so a picture that could not be taken fails here too.
    EXPECT_TRUE(last.save(out + QStringLiteral("/form_ts_long_hint.png")));
    f().hide();
}

} // namespace
