// The main window's first picture while the program starts is the page the user then keeps: what
// the start does after that paint (the rescale's timer, the pages and windows built once the
// content shows) changes nothing that the root panel shows.

#include "app/program_main.h"
#include "app/startup_wiring.h"
#include "config/cfg_types_ui.h"
#include "core/globals.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/program_interface.h"
#include "mainwindow/startup_deferral.h"
#include "support/temp_home.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class Quiet_Program : public Program_Interface
{
public:
    void Main_Closed() override {}
};

// Hands the main window's first expose on and takes the picture of the root panel that it painted,
// with the averaging button's blinking letter at that moment.
class First_Picture : public QObject
{
public:
    QImage picture;
    QString blink;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!picture.isNull() || handing_ || event->type() != QEvent::Expose || !Form_Orvix
            || watched != Form_Orvix->windowHandle())
            return false;
        handing_ = true;
        QCoreApplication::sendEvent(watched, event);
        handing_ = false;
        if (Form_Orvix->windowHandle()->isExposed()) {
            picture = Form_Orvix->Panel_Orvix->grab().toImage();
            blink = Form_Orvix->Button_GEN_AVR->text();
        }
        return true;
    }

private:
    bool handing_ = false;
};

// Where two pictures differ: the rectangle around every differing pixel (empty when they agree).
QRect Difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

class First_Paint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        old_dir = QDir::currentPath();
        program_dir = home.path() + QStringLiteral("/Tools/Orvix");
        QDir().mkpath(program_dir);
        QDir::setCurrent(program_dir);
        const QString name = Program_Name_Of(QCoreApplication::applicationFilePath());
        settings_file = home.documents() + QStringLiteral("/Tools/") + name + QLatin1Char('/') + name
                        + QStringLiteral(".ini");
        QDir().mkpath(QFileInfo(settings_file).path());
        Link_Connected = false;
        Master_Mode = false;
        Command_Arg_1.clear();
        Startup_Wiring();
        Program.Register(&program);
    }
    void TearDown() override
    {
        if (!windows.isEmpty())
            Windows_Destroy(windows);
        Startup_Wiring();
        QDir::setCurrent(old_dir);
    }

    Temp_Home home;
    QString old_dir, program_dir, settings_file;
    QList<QWidget *> windows;
    Quiet_Program program;
};

// Started as the program starts (a window without a splash, on the page its settings name), the
// root panel's first picture equals the one it holds once the start has settled: the rescale after
// the window's showing done, the work waiting for the content built, no timer of the start left.
// The averaging button's letter blinks meanwhile: the settled picture is taken in the first
// picture's phase of it.
TEST_F(First_Paint, TheFirstPictureIsTheSettledPage)
{
    struct Row
    {
        const char *page; // the settings file's page; nullptr: no settings file (a fresh start)
        const char *what;
    };
    for (const Row &row : {Row{nullptr, "a fresh start (the information line from the defaults)"},
                           Row{"0", "the calibration diagram (the factor legend, the indicators)"},
                           Row{"1", "the configuration pages, built with the window"},
                           Row{"2", "the RPM table"},
                           Row{"4", "the errors page (the gas kind's thresholds)"},
                           Row{"9", "no such page: the first one"}}) {
        SCOPED_TRACE(row.what);
        QFile::remove(settings_file);
        if (row.page)
            ASSERT_TRUE(PRM_Write_Key(settings_file, QStringLiteral("Page_Number"), QLatin1String(row.page)));
        Startup_Deferral &deferral = Startup_Deferral::Instance();
        deferral.Begin();
        windows = Windows_Create();
        // The temperature tables of the program folder, as the start named them: a missing table
        // greys its indicator once a reading asks for it (also one found missing by a test before).
        for (const char *suffix : {".dat", ".dat1", ".dat2"})
            QFile::copy(QStringLiteral(ORVIX_PROGRAM_DIR "/ORVIX 5") + QLatin1String(suffix),
                        Program_Dir + QLatin1Char('/') + Dat_File_Name + QLatin1String(suffix).mid(4));
        ASSERT_TRUE(TMP_Missing_Tables_Message().isEmpty());
        deferral.Watch(Form_Orvix);
        Main_After_Create();
        First_Picture first;
        qApp->installEventFilter(&first);
        Form_Orvix->show();
        const bool painted = Wait_Until([&] { return !first.picture.isNull() && !Startup_Offscreen_Waiting(); },
                                        std::chrono::milliseconds(5000), "the content painted");
        qApp->removeEventFilter(&first);
        ASSERT_TRUE(painted);
        QImage settled;
        ASSERT_TRUE(Wait_Until(
            [&] {
                if (Form_Orvix->Timer_Scale->isActive() || UI_Action_Timer_Active()
                    || Form_Orvix->Button_GEN_AVR->text() != first.blink)
                    return false;
                settled = Form_Orvix->Panel_Orvix->grab().toImage();
                return true;
            },
            std::chrono::milliseconds(5000), "the start settled"));
        const QRect differs = Difference(first.picture, settled);
        EXPECT_TRUE(differs.isEmpty()) << "the first picture differs from the settled page at " << differs.x()
                                       << ", " << differs.y() << " (" << differs.width() << " x "
                                       << differs.height() << ")";
        if (!differs.isEmpty() && qEnvironmentVariableIsSet("ORVIX_TEST_PICTURES")) {
            const QString folder = qEnvironmentVariable("ORVIX_TEST_PICTURES");
            const QString page = row.page ? QLatin1String(row.page) : QLatin1String("fresh");
            first.picture.save(folder + QStringLiteral("/first_page_%1.png").arg(page));
            settled.save(folder + QStringLiteral("/settled_page_%1.png").arg(page));
        }
        Windows_Destroy(windows);
        windows.clear();
    }
}

} // namespace
