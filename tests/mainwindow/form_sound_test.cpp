// The sound alert settings window: the event list with its ticks, the file line, the parameter
// editor with its scaling, the buttons, the master switch and the queue line; and its picture on
// an X server.

#include "core/lng.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_sound.h"
#include "sound_test_scope.h"
#include "support/still_picture.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace {

// Checks that the sound settings window and the shared sound state stay in step in both
// directions. The fixture builds a new window for each test; a test then changes the state in
// Sound, Settings or Config_Object, or works a control, and reads the other side. The row number
// in the list is also the event number and the index into Sound_Param, Sound_Enabled and
// Sound_Raised. What is played is read from the player's record, and the quiet time decides
// whether a raised event waits in the queue.
class Form_Sound_Test : public Sound_Test
{
protected:
    void SetUp() override
    {
        // The base goes first so that the window is built on the state it prepares; TearDown runs
        // in the reverse order, so the window is gone before that state is.
        Sound_Test::SetUp();
        form = std::make_unique<TForm_Sound>();
    }
    void TearDown() override
    {
        form.reset();
        Sound_Test::TearDown();
    }

    // Qt reports a row change only when the row differs, so selecting the current row again
    // triggers nothing.
    void Select(int e) { form->CheckListBox_Sound->setCurrentRow(e); }
    // isHidden() rather than isVisible(), because many tests leave the window itself unshown and
    // its children would then count as not visible. One hidden control of the two is enough for
    // false.
    bool Editor_Shown() const { return !form->UpDown_AddParam->isHidden() && !form->Label_AddParam->isHidden(); }
    QListWidgetItem *Item(int e) const { return form->CheckListBox_Sound->item(e); }

    std::unique_ptr<TForm_Sound> form;
};

// The number of different colours in a picture, up to 3.
int Colours(const QImage &image)
{
    QList<QRgb> seen;
    // Samples every third pixel both ways. A new colour is added and counted in the same
    // condition, so the third one ends the search; an image without pixels gives 0.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (!seen.contains(image.pixel(x, y)) && (seen << image.pixel(x, y)).size() > 2)
                return 3;
    return int(seen.size());
}

TEST_F(Form_Sound_Test, ListsTheEventsWithTheirSwitches)
{
    // An assertion, because Item() gives null past the end of the list and the next lines would
    // dereference it.
    ASSERT_EQ(form->CheckListBox_Sound->count(), Sound_Event_Count);
    EXPECT_EQ(Item(0)->text(), LNG_Text(QStringLiteral("Label_Sound_Welcome")));
    EXPECT_EQ(Item(17)->text(), LNG_Text(QStringLiteral("Label_Sound_ERR_Leakage_Gas")));
    EXPECT_EQ(Item(8)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Item(9)->checkState(), Qt::Checked);
    EXPECT_TRUE(form->CheckBox_Sound->isChecked());
    // No event has been selected yet, so there is nothing to play or edit.
    EXPECT_FALSE(form->Button_Play->isEnabled());
    EXPECT_FALSE(Editor_Shown());
    EXPECT_EQ(form->windowTitle(), LNG_Menu_Text_Or_Key(QStringLiteral("Form_Sound")));
}

TEST_F(Form_Sound_Test, SelectingAnEventWithAParameterShowsItsEditorScaled)
{
    // Set before the first selection. The expected minimums of events 9, 10 and 11 are ten times
    // these settings: 50, 80 and 200.
    Config_Object.GP_Pressure = 5;
    Config_Object.PG_Pressure = 8;
    Config_Object.GP_TempVap = 20;
    struct Case
    {
        int event;
        std::int32_t value;
        const char *shown;
        // In stored units, not shown ones: a step of 5 for event 11 moves the shown value by 0.50.
        int min, max, step;
        const char *unit_key;
    };
    // Pressures are stored in hundredths (215 shows 2.15), temperatures in tenths but shown with
    // two decimals (405 shows 40.50), and seconds as whole numbers.
    const Case cases[] = {
        {9, 70, "0.70", 50, 200, 1, "Dim_Bar_Long"},
        {10, 215, "2.15", 80, 400, 1, "Dim_Bar_Long"},
        {11, 405, "40.50", 200, 1000, 5, "Dim_Degree_Short"},
        {12, -35, "-3.50", -400, 1000, 5, "Dim_Degree_Short"},
        {15, 10, "10", 1, 100, 1, "Dim_Sec_Long"},
        {16, 25, "25", 1, 100, 1, "Dim_Sec_Long"},
    };
    // The order helps: 70 lies outside event 10's range and -35 outside event 15's, so the spin
    // box has to clamp its old value while switching. A clamped value written to the newly
    // selected event would show in the last check.
    for (const Case &c : cases) {
        Sound.Sound_Param[std::size_t(c.event)] = c.value;
        Select(c.event);
        ASSERT_TRUE(Editor_Shown()) << c.event;
        EXPECT_EQ(form->Edit_AddParam->text(), QString::fromLatin1(c.shown)) << c.event;
        EXPECT_EQ(form->UpDown_AddParam->minimum(), c.min) << c.event;
        EXPECT_EQ(form->UpDown_AddParam->maximum(), c.max) << c.event;
        EXPECT_EQ(form->UpDown_AddParam->singleStep(), c.step) << c.event;
        const QString name = Sound_Event_Name(c.event);
        EXPECT_EQ(form->Label_AddParam->text(),
                  LNG_Text_Or_Key(QStringLiteral("Label_Sound_") + name + QStringLiteral("_AP")) + QStringLiteral(", ")
                      + LNG_Text(QString::fromLatin1(c.unit_key)))
            << c.event;
        EXPECT_EQ(form->Label_Sound_File->text(),
                  LNG_Text(QStringLiteral("File")) + QStringLiteral(" : ") + name + QStringLiteral(".wav"));
        EXPECT_TRUE(form->Button_Play->isEnabled());
        // Selecting does not change the stored value.
        EXPECT_EQ(Sound.Sound_Param[std::size_t(c.event)], c.value);
    }
    // An event without a parameter hides the editor.
    Select(2);
    EXPECT_FALSE(Editor_Shown());
    EXPECT_EQ(form->Label_Sound_File->text(), LNG_Text(QStringLiteral("File")) + QStringLiteral(" : New_Gas_Point_MAP.wav"));
}

TEST_F(Form_Sound_Test, TheUpDownStoresTheSelectedEventsParameter)
{
    // Event 9 starts at 70, so three steps of 1 give 73, shown as 0.73.
    Select(9);
    form->UpDown_AddParam->stepBy(3);
    EXPECT_EQ(Sound.Sound_Param[9], 73);
    EXPECT_EQ(form->Edit_AddParam->text(), QStringLiteral("0.73"));
    Select(11);
    // Two steps of 5 down from 400 give 390; event 9 must keep its 73, as the editor writes to the
    // selected event alone.
    form->UpDown_AddParam->stepBy(-2);
    EXPECT_EQ(Sound.Sound_Param[11], 390);
    EXPECT_EQ(Sound.Sound_Param[9], 73);
    // A typed value in the shown units.
    form->Edit_AddParam->setText(QStringLiteral("45,5"));
    // Setting the text alone does not commit it; this makes the spin box parse it. The comma
    // counts as the decimal separator, so 45,5 degrees is stored as 455 tenths.
    form->UpDown_AddParam->interpretText();
    EXPECT_EQ(Sound.Sound_Param[11], 455);
}

TEST_F(Form_Sound_Test, TickingAnEventWhoseFileIsMissingRemovesTheTick)
{
    // Removed before the selection, which is when the file line is worked out.
    Remove_File(QStringLiteral("Sound/DIC_made.wav"));
    Select(6);
    EXPECT_EQ(form->Label_Sound_File->text(), LNG_Text(QStringLiteral("Error_File_not_found")));
    EXPECT_FALSE(form->Button_Play->isEnabled());

    // Once the event is off, the line says there is no sound instead of reporting the missing
    // file.
    Item(6)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Sound.Sound_Enabled[6]);
    EXPECT_EQ(form->Label_Sound_File->text(), LNG_Text(QStringLiteral("Label_NoSound")));
    // The tick is refused within this call: the item is already unticked again when it returns.
    Item(6)->setCheckState(Qt::Checked);
    EXPECT_EQ(Item(6)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Sound.Sound_Enabled[6]);

    // With its file the tick stays and releases the event.
    Sound.Sound_Raised[8] = true;
    // Event 8 starts unticked, so this is a real change; its raised flag was set beforehand to
    // make the release visible.
    Item(8)->setCheckState(Qt::Checked);
    EXPECT_EQ(Item(8)->checkState(), Qt::Checked);
    EXPECT_TRUE(Sound.Sound_Enabled[8]);
    EXPECT_FALSE(Sound.Sound_Raised[8]);
}

TEST_F(Form_Sound_Test, SwitchedOffEventShowsNoSoundAndNoEditor)
{
    // Event 9 has a parameter, so here the editor stays hidden because of the switch.
    Item(9)->setCheckState(Qt::Unchecked);
    Select(9);
    EXPECT_EQ(form->Label_Sound_File->text(), LNG_Text(QStringLiteral("Label_NoSound")));
    EXPECT_FALSE(Editor_Shown());
    EXPECT_FALSE(form->Button_Play->isEnabled());
}

TEST_F(Form_Sound_Test, PlayButtonPlaysTheSelectedEvent)
{
    Select(3);
    ASSERT_TRUE(form->Button_Play->isEnabled());
    form->Button_Play->click();
    EXPECT_EQ(player.Played, QStringList{QStringLiteral("New_Pet_Point_MAP")});
}

TEST_F(Form_Sound_Test, TheMasterSwitchAndItsLabel)
{
    Select(3);
    Sound_Event(14);
    // Without a waiting event the empty queue checked below would prove nothing.
    ASSERT_FALSE(Sound.Sound_Pending.isEmpty());
    form->CheckBox_Sound->click();
    EXPECT_FALSE(Settings.Sound_ON);
    EXPECT_FALSE(form->Button_Play->isEnabled());
    EXPECT_TRUE(Sound.Sound_Pending.isEmpty());
    EXPECT_FALSE(Sound.Sound_Raised[14]);

    // The label takes a press and release at the same point as a click, which switches the sound
    // back on.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(form->Label_Sound_ON, &press);
    QCoreApplication::sendEvent(form->Label_Sound_ON, &release);
    EXPECT_TRUE(Settings.Sound_ON);
    EXPECT_TRUE(form->CheckBox_Sound->isChecked());
    EXPECT_TRUE(form->Button_Play->isEnabled());
}

TEST_F(Form_Sound_Test, DefaultButtonRestoresTheFactoryValues)
{
    Item(2)->setCheckState(Qt::Unchecked);
    // Written behind the window's back; 70 is the factory value that must return.
    Sound.Sound_Param[9] = 150;
    Settings.Sound_ON = false;
    form->Button_Default->click();
    EXPECT_EQ(Item(2)->checkState(), Qt::Checked);
    EXPECT_TRUE(Sound.Sound_Enabled[2]);
    EXPECT_EQ(Sound.Sound_Param[9], 70);
    EXPECT_TRUE(form->CheckBox_Sound->isChecked());
}

TEST_F(Form_Sound_Test, TheQueueLineFollowsTheQueue)
{
    Sound_Event(7);
    Sound_Event(23);
    // Each number has a space before it, and the line is up to date without the test running the
    // event loop.
    EXPECT_EQ(form->Label_Evets_msg->text(), QStringLiteral(" 7 23"));
    Sound_Queue_Clear();
    EXPECT_TRUE(form->Label_Evets_msg->text().isEmpty());
}

TEST_F(Form_Sound_Test, ShowingClearsTheFileLineAndHidesTheEditor)
{
    Select(9);
    ASSERT_TRUE(Editor_Shown());
    form->hide();
    // Changed directly while the window is hidden, so the tick can only be right if showing reads
    // the switches again.
    Sound.Sound_Enabled[4] = false;
    form->show();
    EXPECT_TRUE(form->Label_Sound_File->text().isEmpty());
    EXPECT_FALSE(Editor_Shown());
    EXPECT_FALSE(form->Button_Play->isEnabled());
    EXPECT_EQ(Item(4)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(form->Timer_Sound_Lambda->isActive());
    form->hide();
}

TEST_F(Form_Sound_Test, TheMainWindowsMenuOpensItAndItsTimerIsTheQuietTime)
{
    auto main = Main_Window_Open();
    // The menu opens whatever the global pointer names, so it is lent this window and put back
    // before the fixture destroys it.
    TForm_Sound *const before = Form_Sound;
    Form_Sound = form.get();
    main->Menu_Tools_Sound->trigger();
    EXPECT_TRUE(form->isVisible());
    form->hide();
    Form_Sound = before;

    // The link's start of the quiet time runs the main window's Timer_Sound; its tick plays.
    Link_Connected = true;
    Sound_Quiet_Timer_Set(true);
    EXPECT_TRUE(main->Timer_Sound->isActive());
    Sound_Event(2);
    EXPECT_TRUE(player.Played.isEmpty());
    // Runs the tick at once instead of waiting for it. Invoking the signal does not stop the
    // timer, so its being inactive afterwards is the tick handler's work.
    ASSERT_TRUE(QMetaObject::invokeMethod(main->Timer_Sound, "timeout", Qt::DirectConnection));
    EXPECT_FALSE(main->Timer_Sound->isActive());
    EXPECT_EQ(player.Played, QStringList{QStringLiteral("New_Gas_Point_MAP")});
    Main_Window_Close(main);
    // The main window's timer goes with it, so the quiet time is handed back to the fixture's own.
    Sound_Quiet_Timer_Attach(&quiet);
}

// The window's picture on a real X server, with an event that has a parameter selected. Runs
// only where ORVIX_XVFB_SHOT_DIR names the folder for the picture (the X-server check of
// tests/CMakeLists.txt); elsewhere it is skipped.
TEST_F(Form_Sound_Test, XvfbPictureWithAParameterEvent)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    Config_Object.GP_Pressure = 5;
    Link_Connected = true;
    // A running quiet time keeps both events in the queue, so the queue line has text in the
    // picture.
    quiet.start(10000);
    Sound_Event(7);
    Sound_Event(21);
    form->move(40, 40);
    form->show();
    // Selected after show(), since showing hides the editor and clears the file line.
    Select(9);
    form->UpDown_AddParam->stepBy(5);
    // windowHandle() is null until the native window exists, and a grab before exposure could
    // catch it unpainted.
    ASSERT_TRUE(Wait_Until([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }, Event_Timeout,
                           "the window on the screen"));
    // Painted once the picture holds still.
    bool still = false;
    // More than two colours are required, so a steady but still blank window is not accepted.
    QImage last = Still_Picture(form.get(), &still, Grab_Area::Window, "a still picture of the window",
                                [&](const QImage &now) { return Colours(now) > 2; });
    EXPECT_TRUE(still);
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(last.save(out + QStringLiteral("/form_sound.png")));
    EXPECT_TRUE(Editor_Shown());
    EXPECT_EQ(form->Edit_AddParam->text(), QStringLiteral("0.75"));
    EXPECT_EQ(form->Label_Evets_msg->text(), QStringLiteral(" 7 21"));
    // Every control lies inside the window.
    for (QWidget *w : {static_cast<QWidget *>(form->CheckListBox_Sound), static_cast<QWidget *>(form->Label_Sound_File),
                       static_cast<QWidget *>(form->Label_AddParam), static_cast<QWidget *>(form->UpDown_AddParam),
                       static_cast<QWidget *>(form->Label_Evets_msg), static_cast<QWidget *>(form->Button_Play)})
        EXPECT_TRUE(form->rect().contains(w->geometry())) << w->objectName().toStdString();
    form->hide();
}

} // namespace
