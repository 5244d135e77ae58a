// The info bar's link labels, the info line and the short-pulse warning on the main window (and
// the firmware loader window's labels while it shows).
#include "core/globals.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/link_engine.h"
#include "link_ui/connection_indicators.h"
#include "link_ui/link_window.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/status_line.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "link/service_functions_data.h"

#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The short-pulse sound event (14) is raised: it sounded and is held until the warning ends.
bool Short_Pulse_Raised()
{
    // This is kept apart from Sound_Pending, the list of sounds still to play. While the flag is
    // set a further short pulse queues no second sound, so the tests look at both.
    return Sound.Sound_Raised[14];
}

QColor Back(const QLabel *label)
{
    // The palette holds this colour whether or not the label paints its background, so a
    // transparent lamp must be tested through autoFillBackground as well.
    return label->palette().color(QPalette::Window);
}

QColor Text(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

QColor Item(int item)
{
    // Looked up in the current colour scheme at each call, so the expected colour follows the
    // scheme and no colour value is repeated in the tests.
    return TColor_To_QColor(Color_Get(Color_Item_Id(item)));
}

QColor Fixed(TColor colour)
{
    // For the label colours that are constants and do not come from a scheme item.
    return TColor_To_QColor(colour);
}

QString Point()
{
    // The numbers in the texts use the system's decimal point, so expected texts are built with it
    // and also match on a system that writes a comma.
    return QLocale::system().decimalPoint();
}

// Calls the indicator routines on a real main window and reads the labels, the status line's
// message list and the sound state back. These all live in globals, and some values outlast a
// single warning or connection, so each test starts from fresh records and the earlier settings
// and sound state are put back afterwards.
class ConnectionIndicators : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Fakes_Reset();
        Window_Fakes_Reset();
        // The status line's blank turn asks the main window for the info line, as in the program.
        Main_Window_Register();
        Settings.Colors_ON = true;
        Settings.Skin_On = false;
        Settings.Sound_ON = true;
        Settings.CFG_File_Name.clear();
        // Comes after the colour settings above, and is repeated in TearDown once the saved
        // settings are back.
        Color_Defaults();
        Config_Object = Config_Class{};
        Link_Engine = Link_Engine_State_Class{};
        Link_Connected = false;
        // Clears the longest short pulse seen. It outlives a warning, so a value left by an
        // earlier test would change the text a later one expects.
        Connection_Indicators = Connection_Indicators_State{};
        Open_Main_Window();
        // Both this and the status line need the window that was opened just before.
        Link_Window_Attach(form.get());
        Status_Line_Create(form.get());
        // The sound state must be copied before the next line overwrites it.
        saved_sound = Sound;
        Sound = Sound_State_Record{};
        Sound_Defaults();
        Sound_Queue_Clear();
    }
    void TearDown() override
    {
        Sound_Queue_Clear();
        Sound = saved_sound;
        Close_Main_Window();
        // Detaches the status line from the form that has just been closed.
        Status_Line_Create(nullptr);
        Settings = saved;
        Color_Defaults();
        Config_Object = Config_Class{};
        Link_Engine = Link_Engine_State_Class{};
        Link_Connected = false;
        Connection_Indicators = Connection_Indicators_State{};
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    // The firmware loader window with its three link labels, showing.
    std::unique_ptr<QWidget> Loader_Window()
    {
        // The window owns its labels as children, so label pointers taken from it are valid just
        // as long as the returned pointer is kept.
        auto window = std::make_unique<QWidget>();
        // The indicator routines are handed no window, so the object names of the window and its
        // labels are what they can be found by and must stay as they are.
        window->setObjectName(QStringLiteral("Form_Loader"));
        for (const char *name : {"Label_Connect_Loader_Protokol", "Label_Connect_Loader_Status", "Label_Connect_Loader_Panel"})
            (new QLabel(window.get()))->setObjectName(QLatin1String(name));
        // The window itself is never shown; this flag is what makes the indicators treat it as
        // showing.
        Service_Functions_Data.Loader_Shown = true;
        return window;
    }
    static QLabel *Loader_Label(QWidget *window, const char *name)
    {
        // Gives null for an unknown name, and the tests use the result unchecked, so the name must
        // be one created in Loader_Window.
        return window->findChild<QLabel *>(QLatin1String(name));
    }

    // Copied at construction, before SetUp changes the settings. The sound state is saved later,
    // inside SetUp.
    Settings_Class saved = Settings;
    Sound_State_Record saved_sound;
};

TEST_F(ConnectionIndicators, TrafficLampTakesTransmitAndReceiveItems)
{
    QLabel *lamp = form->Label_INF_Status;
    QLabel *connect = form->Label_INF_Connect;
    connect->setText(QStringLiteral("3"));
    // False stands for a reply received and true for a frame sent. A reply also empties the
    // connection label and turns it green, while sending leaves that label alone.
    Link_Indicator_Set(false);
    EXPECT_EQ(Back(lamp), Item(34));
    EXPECT_TRUE(lamp->autoFillBackground()) << "a reply makes the lamp opaque";
    EXPECT_EQ(Back(connect), Fixed(clGreen));
    EXPECT_EQ(connect->text(), QString());
    Link_Indicator_Set(true);
    EXPECT_EQ(Back(lamp), Item(33));
    EXPECT_TRUE(lamp->autoFillBackground());
    // Guards the test itself: if both items had the same colour, the checks above could not tell
    // sending from receiving.
    EXPECT_NE(Item(33), Item(34));
}

TEST_F(ConnectionIndicators, TrafficLampTransparentWhileSkinnedOrInPlainMode)
{
    QLabel *lamp = form->Label_INF_Status;
    // The three remaining combinations; colour mode without a skin is the opaque case of the test
    // above.
    const struct
    {
        bool colors_on, skin_on;
    } cases[] = {{false, false}, {true, true}, {false, true}};
    for (const auto &c : cases) {
        Settings.Colors_ON = c.colors_on;
        Settings.Skin_On = c.skin_on;
        // A reply first makes the lamp opaque in the receive colour. From that known state, the
        // sending call must turn filling off and leave the colour as it was.
        Link_Indicator_Set(false);
        ASSERT_TRUE(lamp->autoFillBackground());
        EXPECT_EQ(Back(lamp), Item(34)) << "colour mode " << c.colors_on << ", skin " << c.skin_on;
        const QColor before = Back(lamp);
        Link_Indicator_Set(true);
        EXPECT_FALSE(lamp->autoFillBackground()) << "colour mode " << c.colors_on << ", skin " << c.skin_on;
        EXPECT_EQ(Back(lamp), before) << "a transparent lamp keeps its colour";
    }
    Settings.Colors_ON = false;
    Settings.Skin_On = false;
    Link_Indicator_Set(false);
    EXPECT_EQ(Back(form->Label_INF_Connect), Fixed(clWhite)) << "plain mode: white after a reply";
}

TEST_F(ConnectionIndicators, TimeoutShowsTheTryCountOnRedOrBlack)
{
    QLabel *connect = form->Label_INF_Connect;
    // The label shows the engine's count as it stands; the timeout routine is not expected to
    // raise it.
    Link_Engine.Link_Try_Count = 3;
    Link_Indicator_Timeout();
    EXPECT_EQ(connect->text(), QStringLiteral("3"));
    EXPECT_EQ(Back(connect), Fixed(clRed));
    Settings.Colors_ON = false;
    Link_Engine.Link_Try_Count = 4;
    Link_Indicator_Timeout();
    EXPECT_EQ(connect->text(), QStringLiteral("4"));
    EXPECT_EQ(Back(connect), Fixed(clBlack));
}

TEST_F(ConnectionIndicators, ANewFrameAfterAValidReplyClearsTheConnectionLabel)
{
    QLabel *connect = form->Label_INF_Connect;
    Link_Engine.Link_Try_Count = 2;
    Link_Indicator_Timeout();
    ASSERT_EQ(connect->text(), QStringLiteral("2"));
    // Clears the text but not the colour, so a failed connection stays red until a reply comes in.
    Link_Connect_Label_Clear();
    EXPECT_EQ(connect->text(), QString());
    EXPECT_EQ(Back(connect), Fixed(clRed)) << "the colour stays until the reply";

    // While the loader window shows, its label is the connection label.
    const std::unique_ptr<QWidget> loader = Loader_Window();
    QLabel *status = Loader_Label(loader.get(), "Label_Connect_Loader_Status");
    Link_Indicator_Timeout();
    ASSERT_EQ(status->text(), QStringLiteral("2"));
    // A marker text: if clearing reached the main window's label too, the 5 would be gone.
    connect->setText(QStringLiteral("5"));
    Link_Connect_Label_Clear();
    EXPECT_EQ(status->text(), QString());
    EXPECT_EQ(connect->text(), QStringLiteral("5")) << "the main window's label is not the loader's";
    // The flag is global, so it is dropped before the loader window is destroyed at the end of the
    // test.
    Service_Functions_Data.Loader_Shown = false;
}

TEST_F(ConnectionIndicators, BluetoothWaitCountsDownAndShowsWFromTheFiftiethTick)
{
    QLabel *connect = form->Label_INF_Connect;
    // Each call raises the engine's try count by one and shows 50 minus that count, so the first
    // gives 49.
    Link_Wait_Countdown();
    EXPECT_EQ(connect->text(), QStringLiteral("49"));
    EXPECT_EQ(Back(connect), Fixed(clBlue));
    Link_Wait_Countdown();
    EXPECT_EQ(connect->text(), QStringLiteral("48"));
    // Ticks 3 to 49 are 47 calls; with the two before them the count is 49 and the label shows 50
    // - 49 = 1.
    for (int tick = 3; tick <= 49; ++tick)
        Link_Wait_Countdown();
    EXPECT_EQ(connect->text(), QStringLiteral("1"));
    Link_Wait_Countdown();
    EXPECT_EQ(connect->text(), QStringLiteral("W")) << "the 50th tick";
    Link_Wait_Countdown();
    EXPECT_EQ(connect->text(), QStringLiteral("W"));
    // The 51st tick must not raise the count further, or the label would run past the waiting
    // letter into other values.
    EXPECT_EQ(Link_Engine.Link_Try_Count, 50) << "held at 50";
    Settings.Colors_ON = false;
    // Ready empties the label and, in plain mode, colours it gray.
    Link_Indicator_Ready();
    EXPECT_EQ(Back(connect), Fixed(clGray));
    EXPECT_EQ(connect->text(), QString());
    Link_Indicator_Letter(QLatin1Char('R'));
    EXPECT_EQ(connect->text(), QStringLiteral("R"));
}

TEST_F(ConnectionIndicators, InfoLineShowsProgramVersionCarFileAndHours)
{
    Config_Object.Program_Name = QStringLiteral("QV 48");
    Config_Object.Program_Version = QStringLiteral("1.84");
    // The times are minutes, shown as decimal hours and not as hours and minutes: 125 / 60 = 2.08
    // and 60 / 60 = 1.00.
    Config_Object.Work_Gas = 125;
    Config_Object.Work_Petrol = 60;
    const QString hours = QStringLiteral(" [Work time, h : Gas = 2") + Point() + QStringLiteral("08; Petrol = 1") + Point()
                          + QStringLiteral("00]");
    QLabel *line = form->Label_INF_Error;

    Link_Connected = true;
    // The file part is the bare name, with both the folders and the extension cut off: AB123.
    Settings.CFG_File_Name = QStringLiteral("/home/u/Config/AB123.cfg");
    Info_Line_Update();
    EXPECT_EQ(line->text(), QStringLiteral("[QV 48] [1.84] [File : AB123]") + hours);
    EXPECT_EQ(Back(line), Item(39));
    EXPECT_EQ(Text(line), Item(40));

    Settings.CFG_File_Name.clear();
    Info_Line_Update();
    EXPECT_EQ(line->text(), QStringLiteral("[QV 48] [1.84]") + hours) << "connected without a car file";

    // Program name and version are still set in Config_Object, so the text depends on having a
    // link or a car file and not on those fields being empty.
    Link_Connected = false;
    Info_Line_Update();
    EXPECT_EQ(line->text(), QStringLiteral("Disconnect")) << "neither controller nor car file";
    EXPECT_EQ(Back(line), Item(51));
    EXPECT_EQ(Text(line), Item(52));

    Settings.CFG_File_Name = QStringLiteral("AB123.cfg");
    Info_Line_Update();
    EXPECT_EQ(line->text(), QStringLiteral("[QV 48] [1.84] [File : AB123]") + hours) << "a car file without a controller";
    // The text returns with a car file, but the colour follows the link alone and stays that of
    // the disconnected state.
    EXPECT_EQ(Back(line), Item(51));

    Settings.CFG_File_Name = QStringLiteral("NoDot");
    EXPECT_EQ(Info_Line_Text(), QStringLiteral("[QV 48] [1.84]") + hours) << "a name without its extension has no base name";
}

TEST_F(ConnectionIndicators, StatusLineBlankTurnWritesTheInfoLine)
{
    Link_Connected = true;
    Config_Object.Program_Name = QStringLiteral("QV 48");
    // The message appears on the label at once; it does not wait for the timer's next turn.
    QvIND()->IND_Add_Message(QStringLiteral("Engine off"), Color_MSG_Error_BG);
    EXPECT_EQ(form->Label_INF_Error->text(), QStringLiteral("Engine off"));
    // Fires the timer's signal by name, so the test neither waits nor runs an event loop. QTimer's
    // timeout is a private signal and cannot be emitted directly from here.
    QMetaObject::invokeMethod(form->Timer_ViewMSG, "timeout");
    EXPECT_EQ(form->Label_INF_Error->text(), Info_Line_Text());
    EXPECT_TRUE(form->Label_INF_Error->text().startsWith(QStringLiteral("[QV 48]")));
    EXPECT_EQ(Back(form->Label_INF_Error), Item(39));
}

TEST_F(ConnectionIndicators, ResetColoursTheLabelsAndWritesTheInfoLine)
{
    form->Label_INF_Connect->setText(QStringLiteral("5"));
    Link_Indicator_Reset();
    EXPECT_EQ(form->Label_INF_Connect->text(), QString());
    EXPECT_EQ(Back(form->Label_INF_Connect), Fixed(clRed));
    EXPECT_EQ(Back(form->Label_INF_Error), Item(51));
    EXPECT_EQ(Text(form->Label_INF_Error), Item(52));
    // There is no link and no car file after SetUp, so the info line written by the reset is this
    // text.
    EXPECT_EQ(form->Label_INF_Error->text(), QStringLiteral("Disconnect"));
}

TEST_F(ConnectionIndicators, LoaderWindowLabelsWhileItShows)
{
    auto loader = Loader_Window();
    QLabel *lamp = Loader_Label(loader.get(), "Label_Connect_Loader_Protokol");
    QLabel *status = Loader_Label(loader.get(), "Label_Connect_Loader_Status");
    QLabel *panel = Loader_Label(loader.get(), "Label_Connect_Loader_Panel");
    // A marker that must survive all steps up to the reset, which is the one call here that writes
    // to both windows.
    form->Label_INF_Connect->setText(QStringLiteral("main"));

    Link_Indicator_Set(true);
    EXPECT_EQ(Back(lamp), Item(33));
    Link_Engine.Link_Try_Count = 2;
    Link_Indicator_Timeout();
    EXPECT_EQ(status->text(), QStringLiteral("2"));
    Link_Indicator_Set(false);
    EXPECT_EQ(Back(lamp), Item(34));
    EXPECT_EQ(status->text(), QString());
    // The wait shares its counter with the failed tries: 2 + 1 = 3, and 50 - 3 = 47.
    Link_Wait_Countdown();
    EXPECT_EQ(status->text(), QStringLiteral("47")) << "the count went on from the two failed tries";
    EXPECT_EQ(form->Label_INF_Connect->text(), QStringLiteral("main")) << "the main window's label is left alone";

    Link_Indicator_Reset();
    EXPECT_EQ(status->text(), QString());
    EXPECT_EQ(Back(status), Fixed(clRed));
    EXPECT_EQ(panel->text(), QStringLiteral("Disconnect"));
    EXPECT_EQ(Back(panel), Item(51));
    EXPECT_EQ(Text(panel), Item(52));
    EXPECT_EQ(form->Label_INF_Connect->text(), QString()) << "the main window is reset as well";
    EXPECT_EQ(form->Label_INF_Error->text(), QStringLiteral("Disconnect"));

    // Closed: the main window's labels again.
    Service_Functions_Data.Loader_Shown = false;
    // The routines choose the window at each call, so dropping the flag is enough to move them
    // back although the loader window still exists.
    Link_Indicator_Letter(QLatin1Char('C'));
    EXPECT_EQ(form->Label_INF_Connect->text(), QStringLiteral("C"));
    EXPECT_EQ(status->text(), QString());
}

TEST_F(ConnectionIndicators, ReceiveMessagesOnTheStatusLine)
{
    Status_Receive_Begin();
    // The message is in the list while data is being received, and the end of receiving has to
    // take it out again.
    ASSERT_EQ(QvIND()->Count(), 1);
    EXPECT_EQ(QvIND()->Message_List()[0].Text, QStringLiteral("Receiv data"));
    EXPECT_EQ(QvIND()->Message_List()[0].Color_Item, Color_MSG_Transmit_BG);
    Status_Receive_End();
    EXPECT_EQ(QvIND()->Count(), 0);
    // The closing text goes straight to the label and not into the list, which is why the list is
    // already empty here.
    EXPECT_EQ(form->Label_INF_Error->text(), QStringLiteral("Data loaded"));
    EXPECT_EQ(Back(form->Label_INF_Error), Item(60));
}

TEST_F(ConnectionIndicators, ShortPulseWarningStaysWhileShortPulsesKeepComing)
{
    QTimer *timer = form->Timer_ExtraInj;
    const QString text = QStringLiteral("Short impulse 1") + Point() + QStringLiteral("1 ms");
    // Pulse times are thousandths of a millisecond and are cut to tenths: 1150 / 100 = 11, shown
    // as 1.1 ms.
    Short_Pulse_Check(1150);
    ASSERT_EQ(QvIND()->Count(), 1);
    EXPECT_EQ(QvIND()->Message_List()[0].Text, text);
    EXPECT_EQ(QvIND()->Message_List()[0].Color_Item, Color_MSG_Error_BG);
    EXPECT_EQ(form->Label_INF_Error->text(), text);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(Short_Pulse_Raised());
    EXPECT_EQ(Sound.Sound_Pending, QList<int>{14});
    EXPECT_EQ(Connection_Indicators.Short_Pulse_Max, 11);
    // Emptied so that a sound queued by the next pulse would be seen.
    Sound_Queue_Clear();

    // A shorter one repeats the text and restarts the timer.
    Short_Pulse_Check(900);
    EXPECT_EQ(Connection_Indicators.Short_Pulse_Text, text);
    EXPECT_EQ(QvIND()->Count(), 1);
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty()) << "sounds once";

    // The timer runs out: the warning and the sound's raised state go.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(QvIND()->Count(), 0);
    // Firing the signal by hand does not stop a QTimer, so this shows that the handler stopped it.
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(Short_Pulse_Raised());
}

TEST_F(ConnectionIndicators, LongerShortPulseReplacesTheWarning)
{
    Short_Pulse_Check(950);
    const QString shorter = QStringLiteral("Short impulse 0") + Point() + QStringLiteral("9 ms");
    ASSERT_EQ(QvIND()->Count(), 1);
    EXPECT_EQ(QvIND()->Message_List()[0].Text, shorter);
    EXPECT_TRUE(Short_Pulse_Raised());
    EXPECT_EQ(Sound.Sound_Pending, QList<int>{14});
    Sound_Queue_Clear();
    // 11 is more than the 9 of the first pulse, so the text changes. The old message has to be
    // replaced, not joined by a second one, hence the count of one below.
    Short_Pulse_Check(1199);
    const QString longer = QStringLiteral("Short impulse 1") + Point() + QStringLiteral("1 ms");
    ASSERT_EQ(QvIND()->Count(), 1);
    EXPECT_EQ(QvIND()->Message_List()[0].Text, longer);
    EXPECT_EQ(Connection_Indicators.Short_Pulse_Max, 11) << "1199 div 100";
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty()) << "the warning went on: no second sound";

    // After the warning ran out, a shorter pulse brings back the longest text seen.
    QMetaObject::invokeMethod(form->Timer_ExtraInj, "timeout");
    ASSERT_EQ(QvIND()->Count(), 0);
    EXPECT_FALSE(Short_Pulse_Raised());
    // 800 / 100 = 8, yet the text shows 1.1 ms, because the longest value is kept when a warning
    // runs out. The sound plays again since its raised state had been released.
    Short_Pulse_Check(800);
    ASSERT_EQ(QvIND()->Count(), 1);
    EXPECT_EQ(QvIND()->Message_List()[0].Text, longer);
    EXPECT_TRUE(Short_Pulse_Raised());
    EXPECT_EQ(Sound.Sound_Pending, QList<int>{14});
}

TEST_F(ConnectionIndicators, PulsesOfZeroOrFromTwelveHundredAreNoShortPulses)
{
    // The values lie on and beyond both ends of the range: a short pulse is above 0 and below
    // 1200.
    for (int t : {0, 1200, 1500, -5}) {
        Short_Pulse_Check(t);
        EXPECT_EQ(QvIND()->Count(), 0) << t;
        EXPECT_FALSE(form->Timer_ExtraInj->isActive()) << t;
    }
    EXPECT_FALSE(Short_Pulse_Raised());
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty());
    // Rejected pulses must not count towards the longest one; 1500 would have left 15 here.
    EXPECT_EQ(Connection_Indicators.Short_Pulse_Max, 0);
}

TEST_F(ConnectionIndicators, PetrolFilterThatSuppressesThePulseRemovesTheWarningAtOnce)
{
    Short_Pulse_Check(1150);
    ASSERT_EQ(QvIND()->Count(), 1);
    Config_Object.Petrol_Filter_ON = true;
    Config_Object.Petrol_Filter = 1000;
    // 900 is below the filter's 1000, so the pulse is suppressed and the warning goes without
    // waiting for its timer.
    Short_Pulse_Check(900);
    EXPECT_EQ(QvIND()->Count(), 0);
    EXPECT_FALSE(form->Timer_ExtraInj->isActive());
    EXPECT_FALSE(Short_Pulse_Raised());
    // A pulse above the threshold is not suppressed: the warning comes back.
    Short_Pulse_Check(1100);
    EXPECT_EQ(QvIND()->Count(), 1);
    EXPECT_TRUE(Short_Pulse_Raised());
    // Sound off: neither raised nor released.
    Settings.Sound_ON = false;
    // 950 is suppressed again and takes the message away, but with sound switched off the sound
    // state is left untouched, so the two may differ.
    Short_Pulse_Check(950);
    EXPECT_EQ(QvIND()->Count(), 0);
    EXPECT_TRUE(Short_Pulse_Raised()) << "sound off: the raised state stays";
}

TEST_F(ConnectionIndicators, LinkWindowRoutinesReachTheIndicators)
{
    // The link calls the routines through its interface.
    Link_Window_Class &w = Link_Window_Implementation();
    // The first tick from a count of zero gives 49, as with the direct call. The later steps check
    // the effect of each interface routine on the labels or the message list.
    w.Wait_Countdown();
    EXPECT_EQ(form->Label_INF_Connect->text(), QStringLiteral("49"));
    w.Indicator_Letter(QLatin1Char('B'));
    EXPECT_EQ(form->Label_INF_Connect->text(), QStringLiteral("B"));
    w.Indicator_Ready();
    EXPECT_EQ(form->Label_INF_Connect->text(), QString());
    Link_Engine.Link_Try_Count = 1;
    w.Indicator_Timeout();
    EXPECT_EQ(form->Label_INF_Connect->text(), QStringLiteral("1"));
    w.Indicator_Set(false);
    EXPECT_EQ(form->Label_INF_Connect->text(), QString());
    w.Status_Receive_Begin();
    EXPECT_EQ(QvIND()->Count(), 1);
    w.Status_Receive_End();
    EXPECT_EQ(QvIND()->Count(), 0);
    // Leaves a message in the list, so the reset below is tested while the status line has
    // something of its own to show.
    Short_Pulse_Check(1000);
    EXPECT_EQ(QvIND()->Count(), 1);
    w.Indicator_Reset();
    EXPECT_EQ(form->Label_INF_Error->text(), QStringLiteral("Disconnect")) << "the rotation shows the info line next";
    // With a link the info line changes from the disconnected text, so the update must rewrite the
    // label to match.
    Link_Connected = true;
    w.Info_Line_Update();
    EXPECT_EQ(form->Label_INF_Error->text(), Info_Line_Text());
}

} // namespace
