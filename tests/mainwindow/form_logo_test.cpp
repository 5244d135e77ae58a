// The start-up splash and the seasonal greeting: the greeting period on given dates, the fit over
// the main window, the fade driven tick by tick, the hand-over to the port search, the pictures of
// a private label, the tool that draws the stock pictures, and pictures of both on an X server.

#include "core/globals.h"
#include "core/msg.h"
#include "core/settings.h"
#include "mainwindow/form_logo.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/sound_player.h"
#include "support/fake_windows.h"
#include "support/still_picture.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Silent_Player final : public Sound_Player
{
public:
    void Play(const QString &path) override { Played << QFileInfo(path).completeBaseName(); }
    void Stop() override {}
    QStringList Played;
};

// A picture of the given size and colour written as a JPEG file.
void Write_Picture(const QString &path, QSize size, QColor colour = QColor(40, 90, 160))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPG")) << path.toStdString();
}

class Splash_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_settings = Settings;
        saved_sound = Sound;
        saved_program_dir = Program_Dir;
        saved_program_name = Program_Name;
        saved_main_shown = Main_Shown;
        Settings = Settings_Class{};
        Settings.Sound_ON = false;
        Settings.Full_Screen = false;
        Settings.Position_Left = 100;
        Settings.Position_Top = 80;
        Settings.Position_Width = 816;
        Settings.Position_Height = 598;
        Sound = Sound_State_Record{};
        Program_Dir = dir.path();
        // The window tests run as a private label, which reads its pictures from the program folder;
        // the stock pictures are built in (Splash_Art tests).
        Program_Name = QStringLiteral("SPLASH LABEL");
        Main_Shown = false;
        Splash = Splash_State_Class{};
        Window_Fakes_Reset();
        Sound_Player_Set(&player);
        MSG_Close();
        main = Main_Window_Open();
        logo = std::make_unique<TForm_Logo>();
        ny = std::make_unique<TForm_NY>();
        Form_Logo = logo.get();
        Form_NY = ny.get();
    }
    void TearDown() override
    {
        MSG_Close();
        Form_Logo = nullptr;
        Form_NY = nullptr;
        ny.reset();
        logo.reset();
        Main_Window_Close(main);
        Splash = Splash_State_Class{};
        Sound_Player_Set(nullptr);
        Window_Fakes_Reset();
        Settings = saved_settings;
        Sound = saved_sound;
        Program_Dir = saved_program_dir;
        Program_Name = saved_program_name;
        Main_Shown = saved_main_shown;
    }

    QString Label_Logo() const { return dir.filePath(Program_Name + QStringLiteral("_logo.jpg")); }
    QString Label_NY() const { return dir.filePath(Program_Name + QStringLiteral("_NY.jpg")); }

    QTemporaryDir dir;
    Silent_Player player;
    std::unique_ptr<TForm_Orvix> main;
    std::unique_ptr<TForm_Logo> logo;
    std::unique_ptr<TForm_NY> ny;

private:
    Settings_Class saved_settings;
    Sound_State_Record saved_sound;
    QString saved_program_dir, saved_program_name;
    bool saved_main_shown = false;
};

// ---- Greeting period ---------------------------------------------------------------------------

TEST(Splash_Greeting, PeriodRunsFromTwentiethOfDecemberToFourteenthOfJanuary)
{
    const struct
    {
        int month, day;
        bool greeting;
    } cases[] = {{12, 19, false}, {12, 20, true}, {12, 31, true}, {1, 1, true},
                 {1, 14, true},   {1, 15, false}, {6, 20, false}, {11, 30, false}};
    for (const auto &c : cases)
        EXPECT_EQ(NY_Period(QDate(2026, c.month, c.day)), c.greeting) << c.day << "." << c.month;
    EXPECT_FALSE(NY_Period(QDate()));
}

TEST_F(Splash_Test, ArmingStartsTheGreetingOnlyInItsPeriodOnceAndWhileAllowed)
{
    const struct
    {
        QDate today;
        bool ny_on, started, armed;
    } cases[] = {
        {QDate(2026, 12, 19), true, false, false}, {QDate(2026, 12, 20), true, false, true},
        {QDate(2027, 1, 14), true, false, true},   {QDate(2027, 1, 15), true, false, false},
        {QDate(2026, 12, 24), false, false, false}, // NY_On off
        {QDate(2026, 12, 24), true, true, false},   // shown once in this run already
    };
    for (const auto &c : cases) {
        ny->Timer_NY->stop();
        Settings.NY_On = c.ny_on;
        Splash.NY_Started = c.started;
        NY_Arm(200, c.today);
        EXPECT_EQ(ny->Timer_NY->isActive(), c.armed) << c.today.toString(Qt::ISODate).toStdString();
        if (c.armed) {
            EXPECT_EQ(ny->Timer_NY->interval(), 200);
        }
    }
    // Off once allowed, a running timer is stopped again by the next arming.
    Splash.NY_Started = false;
    Settings.NY_On = true;
    NY_Arm(4000, QDate(2026, 12, 31));
    ASSERT_TRUE(ny->Timer_NY->isActive());
    Settings.NY_On = false;
    NY_Arm(200, QDate(2026, 12, 31));
    EXPECT_FALSE(ny->Timer_NY->isActive());
}

TEST_F(Splash_Test, GreetingShowsItsPictureWithTheSoundOnceAndClosesAtTheNextTick)
{
    Write_Picture(Label_NY(), QSize(800, 300));
    Settings.Sound_ON = true;
    Sound.Sound_Enabled[Sound_New_Year_Event] = true;
    main->setGeometry(100, 80, 816, 560);
    main->show();
    // The window system's own events for the main window are handled first; then its scaling
    // timer (started by every resize, it fits the window to the work area) is stopped, so that
    // the window keeps the place given here while the greeting is centred on it.
    ASSERT_TRUE(Wait_Until([&] { return main->windowHandle() && main->windowHandle()->isExposed(); }, Event_Timeout,
                           "the main window on the screen"));
    QCoreApplication::processEvents();
    main->Timer_Scale->stop();
    main->setGeometry(100, 80, 816, 560);
    main->Timer_Scale->stop();
    ASSERT_EQ(main->geometry(), QRect(100, 80, 816, 560));

    ny->Timer_NYTimer();
    EXPECT_TRUE(Splash.NY_Started);
    EXPECT_TRUE(ny->isVisible());
    EXPECT_EQ(ny->windowTitle(), QStringLiteral("Happy New Year"));
    EXPECT_EQ(ny->size(), QSize(800, 300));
    EXPECT_EQ(ny->Image_NY->size(), QSize(800, 300));
    EXPECT_TRUE(ny->Timer_NY->isActive());
    EXPECT_EQ(ny->Timer_NY->interval(), 3000);
    EXPECT_TRUE(Sound.Sound_Raised[Sound_New_Year_Event]);
    // Centred on the main window.
    const QRect frame = main->frameGeometry();
    EXPECT_EQ(ny->pos(), QPoint(frame.left() + (frame.width() - 800) / 2, frame.top() + (frame.height() - 300) / 2));

    ny->Timer_NYTimer();
    EXPECT_FALSE(ny->isVisible());
    EXPECT_FALSE(ny->Timer_NY->isActive());
    // Never armed again in this run.
    Settings.NY_On = true;
    NY_Arm(200, QDate(2026, 12, 24));
    EXPECT_FALSE(ny->Timer_NY->isActive());
}

TEST_F(Splash_Test, GreetingWithoutItsPictureStillPlaysItsSound)
{
    Settings.Sound_ON = true;
    Sound.Sound_Enabled[Sound_New_Year_Event] = true;
    ny->Timer_NYTimer();
    EXPECT_TRUE(Splash.NY_Started);
    EXPECT_FALSE(ny->isVisible());
    EXPECT_FALSE(ny->Timer_NY->isActive());
    EXPECT_TRUE(Sound.Sound_Raised[Sound_New_Year_Event]);
    // With the sound switched off: no sound from the greeting.
    Splash.NY_Started = false;
    Sound.Sound_Raised.fill(false);
    Settings.Sound_ON = false;
    ny->Timer_NYTimer();
    EXPECT_FALSE(Sound.Sound_Raised[Sound_New_Year_Event]);
}

TEST_F(Splash_Test, WelcomeSoundArmsTheGreetingWithFourSeconds)
{
    Settings.NY_On = true;
    Sound.Sound_Enabled[Sound_Welcome_Event] = false;
    ny->Timer_NY->setInterval(1);
    Sound_Welcome_Play();
    EXPECT_EQ(ny->Timer_NY->interval(), 1); // the welcome sound is off: nothing armed
    Settings.Sound_ON = true;
    Sound.Sound_Enabled[Sound_Welcome_Event] = true;
    Sound_Welcome_Play();
    EXPECT_EQ(ny->Timer_NY->interval(), 4000);
    EXPECT_EQ(ny->Timer_NY->isActive(), NY_Period(QDate::currentDate()));
}

// ---- Fit -----------------------------------------------------------------------------------------

TEST(Splash_Fit, PictureFitsOverTheMainWindow)
{
    const struct
    {
        QSize picture, main, logo, greeting;
    } cases[] = {
        {{1000, 500}, {816, 598}, {816, 408}, {816, 408}},   // wider: the width fits
        {{500, 250}, {816, 598}, {500, 250}, {500, 250}},    // smaller: as it is
        {{400, 800}, {816, 598}, {299, 598}, {299, 598}},    // taller: the height fits
        {{816, 598}, {816, 598}, {816, 598}, {816, 598}},    // the same size
        // Wider and, once fitted, still taller: the splash makes only the first fit, the greeting both.
        {{2000, 4000}, {816, 598}, {816, 1632}, {299, 598}},
        {{333, 100}, {200, 598}, {200, 60}, {200, 60}},      // truncated
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Logo_Fit_Size(c.picture, c.main), c.logo) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(NY_Fit_Size(c.picture, c.main), c.greeting) << c.picture.width() << "x" << c.picture.height();
    }
    EXPECT_EQ(Centred_On(QRect(100, 80, 816, 598), QSize(500, 250)), QPoint(258, 254));
    EXPECT_EQ(Centred_On(QRect(0, 0, 400, 300), QSize(500, 251)), QPoint(-50, 24)); // toward zero
}

TEST_F(Splash_Test, SplashOfAThousandByFiveHundredFitsAnEightSixteenWideWindow)
{
    Write_Picture(Label_Logo(), QSize(1000, 500));
    Logo_Load();
    ASSERT_TRUE(logo->isVisible());
    EXPECT_EQ(logo->size(), QSize(816, 408));
    EXPECT_EQ(logo->Panel_Logo->size(), QSize(816, 408));
    EXPECT_EQ(logo->Image_Logo->size(), QSize(816, 408));
    // Centred on the main window's saved place.
    EXPECT_EQ(logo->pos(), QPoint(100, 80 + (598 - 408) / 2));

    // A narrower main window refits and recentres the splash.
    main->show();
    main->setGeometry(50, 60, 600, 500);
    Splash_Fit();
    const QRect frame = main->frameGeometry(); // the frame is what the splash fits
    ASSERT_LT(frame.width(), 816);
    const QSize fitted(frame.width(), 408 * frame.width() / 816);
    EXPECT_EQ(logo->size(), fitted);
    EXPECT_EQ(logo->pos(), QPoint(frame.left() + (frame.width() - fitted.width()) / 2,
                                  frame.top() + (frame.height() - fitted.height()) / 2));
    // Once closed, the resize handling leaves it alone.
    logo->close();
    main->setGeometry(50, 60, 400, 500);
    Splash_Fit();
    EXPECT_EQ(logo->size(), fitted);
}

// ---- Fade and hand-over ------------------------------------------------------------------------

TEST_F(Splash_Test, FadeRisesTwoStepsPerTickHoldsOneSecondThenHandsOverToThePortSearch)
{
    Write_Picture(Label_Logo(), QSize(500, 250));
    Logo_Load();
    ASSERT_TRUE(logo->isVisible());
    EXPECT_TRUE(Splash.Splash_Showing);
    EXPECT_TRUE(main->Panel_Orvix->isHidden());
    main->show();
    Main_Shown = true;
    EXPECT_EQ(MSG_Kind, MSG_Kinds::None); // the main window's first showing leaves the port search to the splash

    // The fade as it runs where the window system shows opacity: from transparent, 10 ms ticks.
    logo->Blend_Set(0);
    logo->Timer_Logo->start(10);
    for (int tick = 1; tick <= 126; ++tick)
        logo->Timer_LogoTimer();
    EXPECT_EQ(logo->Logo_Blend, 252);
    EXPECT_EQ(logo->Timer_Logo->interval(), 10);
    logo->Timer_LogoTimer();
    EXPECT_EQ(logo->Logo_Blend, 254);
    logo->Timer_LogoTimer(); // the 128th tick: full strength, held for a second
    EXPECT_EQ(logo->Logo_Blend, 255);
    EXPECT_DOUBLE_EQ(logo->windowOpacity(), 1.0);
    EXPECT_EQ(logo->Timer_Logo->interval(), 1000);
    // Held one second to the millisecond, not within the few percent a coarse timer may stray.
    EXPECT_EQ(logo->Timer_Logo->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(logo->isVisible());

    logo->Timer_LogoTimer();
    EXPECT_FALSE(logo->isVisible());
    EXPECT_FALSE(Splash.Splash_Showing);
    EXPECT_FALSE(logo->Timer_Logo->isActive());
    EXPECT_FALSE(main->Panel_Orvix->isHidden());
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Bluetooth_Check);
    EXPECT_EQ(MSG_Colour, clBlue);
    EXPECT_TRUE(MSG_Pending());
}

TEST(Splash_Blend, StepsOfTwoUpToFullStrength)
{
    const struct
    {
        int blend, next;
        bool done;
    } cases[] = {{0, 2, false}, {250, 252, false}, {252, 254, false}, {253, 255, true}, {254, 255, true}, {255, 255, true}};
    for (const auto &c : cases) {
        bool done = false;
        EXPECT_EQ(Logo_Blend_Step(c.blend, done), c.next) << c.blend;
        EXPECT_EQ(done, c.done) << c.blend;
    }
}

TEST_F(Splash_Test, WithoutFadingTheSplashShowsAtFullStrengthAndClosesAfterOneSecond)
{
    // Logo_ON off, and the offscreen platform has no opacity either: full strength at once.
    for (const bool logo_on : {false, true}) {
        Splash = Splash_State_Class{};
        Settings.Logo_ON = logo_on;
        Write_Picture(Label_Logo(), QSize(500, 250));
        Logo_Load();
        ASSERT_TRUE(logo->isVisible());
        EXPECT_EQ(logo->Logo_Blend, 255);
        EXPECT_EQ(logo->Timer_Logo->interval(), 1000);
        EXPECT_TRUE(logo->Timer_Logo->isActive());
        logo->Timer_LogoTimer();
        EXPECT_FALSE(logo->isVisible());
        EXPECT_FALSE(Splash.Splash_Showing);
    }
    EXPECT_FALSE(Window_Opacity_Supported());
}

TEST_F(Splash_Test, ClosingArmsTheGreetingWithoutTheWelcomeSound)
{
    Write_Picture(Label_Logo(), QSize(500, 250));
    Settings.NY_On = true;
    const struct
    {
        bool sound_on, welcome_on;
        int interval;
    } cases[] = {{false, true, 200}, {true, false, 200}, {true, true, 1}};
    for (const auto &c : cases) {
        Settings.Sound_ON = c.sound_on;
        Sound.Sound_Enabled[Sound_Welcome_Event] = c.welcome_on;
        ny->Timer_NY->setInterval(1);
        Logo_Load();
        logo->close();
        EXPECT_EQ(ny->Timer_NY->interval(), c.interval) << c.sound_on << c.welcome_on;
    }
}

TEST_F(Splash_Test, ClosingDuringShutdownDoesNotStartThePortSearch)
{
    Write_Picture(Label_Logo(), QSize(500, 250));
    Logo_Load();
    Main_Shown = false; // the shutdown has begun
    MSG_Show(MSG_Kinds::Closing, QString(), clRed);
    logo->close();
    EXPECT_FALSE(main->Panel_Orvix->isHidden());
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Closing);
}

// ---- No picture ----------------------------------------------------------------------------------

TEST_F(Splash_Test, WithoutThePictureNoSplashAndTheFirstShowingStartsThePortSearch)
{
    // Another label's picture is there, but each label needs its own.
    Write_Picture(Label_Logo(), QSize(500, 250));
    Program_Name = QStringLiteral("GASTEC PRO");
    Logo_Load();
    EXPECT_FALSE(logo->isVisible());
    EXPECT_FALSE(Splash.Splash_Showing);
    EXPECT_FALSE(main->Panel_Orvix->isHidden());
    main->show();
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Bluetooth_Check);
    EXPECT_TRUE(MSG_Pending());
}

TEST_F(Splash_Test, UnreadablePictureIsNoPicture)
{
    QFile file(Label_Logo());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    Logo_Load();
    EXPECT_FALSE(logo->isVisible());
    EXPECT_TRUE(Splash_Picture_Load(Label_Logo()).isNull());
    EXPECT_TRUE(Splash_Picture_Load(QString()).isNull());
    EXPECT_TRUE(Splash_Picture_Load(dir.filePath(QStringLiteral("missing.jpg"))).isNull());
}

TEST_F(Splash_Test, PrivateLabelUsesItsOwnPicturesAtTheSizesOfItsSettings)
{
    Program_Name = QStringLiteral("GASTEC PRO");
    Write_Picture(dir.filePath(QStringLiteral("GASTEC PRO_logo.jpg")), QSize(420, 200), QColor(200, 30, 30));
    Write_Picture(dir.filePath(QStringLiteral("GASTEC PRO_NY.jpg")), QSize(600, 240));
    EXPECT_EQ(Logo_File(), dir.filePath(QStringLiteral("GASTEC PRO_logo.jpg")));
    EXPECT_EQ(NY_File(), dir.filePath(QStringLiteral("GASTEC PRO_NY.jpg")));

    Settings.Logo_Width = 300;
    Settings.Logo_Height = 0; // the picture's own
    Logo_Load();
    ASSERT_TRUE(logo->isVisible());
    EXPECT_EQ(logo->size(), QSize(300, 200));
    EXPECT_EQ(logo->Picture.size(), QSize(420, 200));
    logo->close();

    Settings.NY_Width = 0;
    Settings.NY_Height = 150;
    ny->Timer_NYTimer();
    ASSERT_TRUE(ny->isVisible());
    EXPECT_EQ(ny->size(), QSize(600, 150));

    // A name that cannot name a file of the program folder gives no picture.
    Program_Name = QStringLiteral("../GASTEC");
    EXPECT_TRUE(Logo_File().isEmpty());
    EXPECT_TRUE(NY_File().isEmpty());
}

// ---- The stock pictures --------------------------------------------------------------------------

TEST(Splash_Art, ToolWritesTheStockPictures)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString folder = out.filePath(QStringLiteral("program"));
    QProcess tool;
    tool.start(QStringLiteral(SPLASH_ART_PROGRAM), {folder});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const struct
    {
        const char *name;
        QSize size;
    } pictures[] = {{"ORVIX 5_logo.jpg", {500, 250}}, {"ORVIX 5_NY.jpg", {800, 300}}};
    for (const auto &p : pictures) {
        const QImage image(QDir(folder).filePath(QString::fromLatin1(p.name)));
        ASSERT_FALSE(image.isNull()) << p.name;
        EXPECT_EQ(image.size(), p.size) << p.name;
        // Drawn, not blank: light text over a dark ground.
        int light = 0, dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const int v = qGray(image.pixel(x, y));
                light += v > 200;
                dark += v < 60;
            }
        EXPECT_GT(light, 200) << p.name;
        EXPECT_GT(dark, 2000) << p.name;
    }
    // No folder to write to: a failure, said so.
    QFile blocker(out.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    tool.start(QStringLiteral(SPLASH_ART_PROGRAM), {out.filePath(QStringLiteral("file/inside"))});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_NE(tool.exitCode(), 0);
}

// The stock program shows the pictures built into it; files of those names in the program folder
// are not read (only a private label brings pictures of its own).
TEST_F(Splash_Test, StockProgramShowsItsBuiltInPicturesAndReadsNoFileForThem)
{
    Program_Name = Stock_Program_Name;
    EXPECT_EQ(Logo_File(), Stock_Logo_Resource);
    EXPECT_EQ(NY_File(), Stock_NY_Resource);
    Write_Picture(dir.filePath(Stock_Program_Name + QStringLiteral("_logo.jpg")), QSize(300, 100), QColor(200, 30, 30));
    Write_Picture(dir.filePath(Stock_Program_Name + QStringLiteral("_NY.jpg")), QSize(300, 100));
    const QImage logo_picture = Splash_Picture_Load(Logo_File());
    const QImage ny_picture = Splash_Picture_Load(NY_File());
    EXPECT_EQ(logo_picture.size(), QSize(500, 250));
    EXPECT_EQ(ny_picture.size(), QSize(800, 300));
    Logo_Load();
    ASSERT_TRUE(logo->isVisible());
    EXPECT_EQ(logo->Picture.size(), QSize(500, 250));
    logo->close();
    ny->Timer_NYTimer();
    ASSERT_TRUE(ny->isVisible());
    EXPECT_EQ(ny->Picture.size(), QSize(800, 300));
}

// ---- On an X server ------------------------------------------------------------------------------

// The greeting with the stock picture over the main window (ORVIX_XVFB_SHOT_DIR/greeting.png).
TEST_F(Splash_Test, XvfbGreetingPicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    Program_Name = Stock_Program_Name; // the built-in picture
    main->setGeometry(40, 40, 900, 620);
    main->show();
    ny->Timer_NYTimer();
    ASSERT_TRUE(Wait_Until([&] { return ny->windowHandle() && ny->windowHandle()->isExposed(); }, Event_Timeout,
                           "the greeting on the screen"));
    ny->raise();
    const QImage picture = Still_Picture(ny.get(), nullptr, Grab_Area::Widget);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(out + QStringLiteral("/greeting.png")));
    EXPECT_EQ(picture.size(), QSize(800, 300));
    // The picture fills the window: no grey corners of an empty window.
    const QColor empty = ny->palette().color(QPalette::Window);
    for (const QPoint corner : {QPoint(2, 2), QPoint(797, 2), QPoint(2, 297), QPoint(797, 297)})
        EXPECT_NE(picture.pixelColor(corner), empty) << corner.x() << "," << corner.y();
}

} // namespace
