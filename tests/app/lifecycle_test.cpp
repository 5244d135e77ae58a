// Start-up and shutdown of the whole program inside the test process: the window table, the
// creation and after-create steps, the two-stage shutdown and the settings file it leaves.

#include "app/close_deadline.h"
#include "app/close_signals.h"
#include "app/program_implementation.h"
#include "mainwindow/common_dialogs.h"
#include "mainwindow/modal_box.h"
#include "app/program_main.h"
#include "calibration/clb_page_controls.h"
#include "calibration/fac_nd_controls.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/named_pipe.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/program_interface.h"
#include "link/action_queue.h"
#include "support/fake_service.h"
#include "config/car_files_state.h"
#include "link/connection_services_interface.h"
#include "link/config_hooks_interface.h"
#include "link/scripts.h"
#include "app/startup_wiring.h"
#include "calibration/calibration_implementation.h"
#include "core/globals.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/diagnostics_interface.h"
#include "core/settings.h"
#include "link/link_window_interface.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/form_tools.h"
#include "config/form_cnp.h"
#include "core_ui/form_msg.h"
#include "link_ui/link_forms.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/layout.h"
#include "mainwindow/range_check_page.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/startup_deferral.h"
#include "config/form_dtb.h"
#include "config/cfg_page_controls.h"
#include "config/gls_group_controls.h"
#include "link/config_class.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "mainwindow/page_builders.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "diagnostics/obd_page_model.h"
#include "service/network_state.h"
#include "support/temp_home.h"
#include "core/child_process.h"
#include "core_ui/desktop_open.h"

#include <QAction>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMap>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QMessageBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "support/wait_until.h"
#include "link/service_functions_data.h"
#include "service/form_ftp.h"
#include "service/ftp_services.h"
#include "service/form_loader.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_sound.h"
#include "core/lng.h"
#include "link/decoders.h"
#include "link/live_data.h"

#include <algorithm>
#include <csignal>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The program as the main window sees it, counting the closings of the main window.
class Counting_Program : public Program_Interface
{
public:
    std::function<void()> On_Main_Closed;
    void Main_Closed() override { if (On_Main_Closed) On_Main_Closed(); }
};

// One run of the program's windows in a temporary home and program folder.
class Program_Run : public ::testing::Test
{
protected:
    void SetUp() override
    {
        old_dir = QDir::currentPath();
        program_dir = home.path() + QStringLiteral("/Tools/Orvix");
        QDir().mkpath(program_dir);
        QDir::setCurrent(program_dir);
        Link_Connected = false;
        Master_Mode = false;
        Command_Arg_1.clear();
        Startup_Wiring();
        closed = 0;
        program.On_Main_Closed = [this] { ++closed; };
        Program.Register(&program);
    }
    void TearDown() override
    {
        if (!windows.isEmpty())
            Windows_Destroy(windows);
        Startup_Wiring();
        Main_Work_Area_Fix(QRect());
        Link_Connected = false;
        Master_Mode = false;
        QDir::setCurrent(old_dir);
    }
    // The windows made as the program makes them, the main window watched for its first paint and
    // the start-up steps run: what the program does before it shows the main window.
    void Create_Deferred(Startup_Deferral &deferral)
    {
        deferral.Begin();
        windows = Windows_Create();
        deferral.Watch(Form_Orvix);
        Main_After_Create();
    }

    // Shows the main window of a deferred start and waits until its content is painted and what
    // waited for that is built.
    bool Show_Until_Content_Painted()
    {
        Form_Orvix->show();
        return Wait_Until([] { return !Startup_Offscreen_Waiting(); }, std::chrono::milliseconds(5000),
                          "content painted");
    }

    void Start(bool show = true)
    {
        windows = Windows_Create();
        Main_After_Create();
        if (show)
            Form_Orvix->show();
        QApplication::processEvents();
    }
    // Waits on the event loop until the main window has closed for good (or the time is up).
    bool Wait_Closed(int ms)
    {
        return Wait_Until([this] { return closed > 0; }, std::chrono::milliseconds(ms), "main window closed");
    }
    QString Expected_Settings_File() const
    {
        const QString name = Program_Name_Of(QCoreApplication::applicationFilePath());
        return home.documents() + QStringLiteral("/Tools/") + name + QLatin1Char('/') + name + QStringLiteral(".ini");
    }

    Temp_Home home;
    QString old_dir, program_dir;
    QList<QWidget *> windows;
    int closed = 0;
    Counting_Program program;
};

TEST_F(Program_Run, WindowTableCreatesFiftyFiveWindowsInOrder)
{
    Start(false);
    ASSERT_EQ(windows.size(), 55);
    EXPECT_EQ(windows.first(), Form_Orvix);
    const char *const expected[] = {"Form_Orvix", "Form_DTB", "Form_Loader", "Form_RPM", "Form_Bv_Error",
                                    "Form_Bv_Drive", "Form_Inject_Detect", "Form_Port", "Form_PSW", "Form_Min_Max"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(windows[i]->objectName(), QLatin1String(expected[i])) << i;
    EXPECT_EQ(windows[13]->objectName(), QStringLiteral("Form_MSG"));
    EXPECT_EQ(windows[54]->objectName(), QStringLiteral("Form_CNP"));
    QSet<QString> names;
    for (QWidget *w : windows)
        names.insert(w->objectName());
    EXPECT_EQ(names.size(), 55);
    // No secondary window opens with the program but the tool window (GEN_Tools_Show is on by
    // default).
    for (QWidget *w : windows.mid(1))
        EXPECT_EQ(w->isVisible(), w->objectName() == QLatin1String("Form_Tools")) << w->objectName().toStdString();
}

// While the program starts, the windows that cannot show at once are built after the main window's
// first paint; the main window and the windows of the start are there from the beginning. Then
// every window is there, once, and goes with the others.
TEST_F(Program_Run, WhileStartingTheOtherWindowsAreBuiltAfterTheFirstPaint)
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    QStringList at_start;
    for (QWidget *w : std::as_const(windows))
        at_start << w->objectName();
    EXPECT_EQ(at_start, QStringList({QStringLiteral("Form_Orvix"), QStringLiteral("Form_Port"), QStringLiteral("Form_ICO"),
                                     QStringLiteral("Form_MSG"), QStringLiteral("Form_NY"), QStringLiteral("Form_Tools"),
                                     QStringLiteral("Form_Logo")}));
    EXPECT_EQ(Form_DTB, nullptr);
    EXPECT_EQ(Form_PSW, nullptr);
    EXPECT_EQ(Form_CNP, nullptr);
    EXPECT_TRUE(Startup_Waiting());

    Form_Orvix->show();
    ASSERT_TRUE(Wait_Until([] { return !Startup_Waiting(); }, std::chrono::milliseconds(5000), "first paint"));
    ASSERT_NE(Form_DTB, nullptr);
    ASSERT_NE(Form_PSW, nullptr);
    ASSERT_NE(Form_CNP, nullptr);
    QSet<QString> names;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QLatin1String("Form_")))
            names.insert(w->objectName());
    EXPECT_GE(names.size(), 55);
    EXPECT_EQ(Form_PSW->objectName(), QStringLiteral("Form_PSW"));

    const QPointer<QWidget> dtb = Form_DTB, port = Form_Port;
    Windows_Destroy(windows);
    EXPECT_TRUE(dtb.isNull());
    EXPECT_TRUE(port.isNull());
    EXPECT_EQ(Form_DTB, nullptr);
    EXPECT_EQ(Form_CNP, nullptr);
}

// A port that opens before the main window has painted (an expose that comes late) has the other
// windows built first: the controller's password reply then finds its window and asks for the
// password, and every window is built once.
TEST_F(Program_Run, APortOpeningBeforeTheFirstPaintHasTheOtherWindowsBuiltFirst)
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_TRUE(Startup_Waiting());
    ASSERT_EQ(Form_PSW, nullptr);

    Port_Search_Window().Port_Opening();
    EXPECT_FALSE(Startup_Waiting());
    ASSERT_NE(Form_PSW, nullptr);
    EXPECT_NE(Form_SET, nullptr);
    EXPECT_NE(Form_Loader, nullptr);
    Decoders.PSW_Password = QStringLiteral("Key1");
    Decoders.PSW_Found_Password.clear();
    Reply_Displays().PSW_Show();
    EXPECT_TRUE(Form_PSW->isVisible()) << "the password reply did not ask for the password";
    EXPECT_FALSE(PSW.PSW_Unlocked);

    // A later port opening builds nothing again.
    const QPointer<QWidget> psw = Form_PSW;
    Port_Search_Window().Port_Opening();
    QApplication::processEvents();
    EXPECT_EQ(Form_PSW, psw.data());
    QMap<QString, int> counts;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QLatin1String("Form_")))
            ++counts[w->objectName()];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    Decoders = Decoders_State_Class{};
    PSW = PSW_State_Class{};
}

// The texts of the windows that are not there at the start (title, labels, buttons, group boxes,
// list items), by window and control.
QMap<QString, QString> Later_Window_Texts()
{
    static const QSet<QString> at_start = {QStringLiteral("Form_Orvix"), QStringLiteral("Form_Port"),
                                           QStringLiteral("Form_ICO"),   QStringLiteral("Form_MSG"),
                                           QStringLiteral("Form_NY"),    QStringLiteral("Form_Tools"),
                                           QStringLiteral("Form_Logo")};
    QMap<QString, QString> texts;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QString window = w->objectName();
        if (!window.startsWith(QLatin1String("Form_")) || at_start.contains(window))
            continue;
        texts.insert(window, w->windowTitle());
        int n = 0;
        for (QWidget *c : w->findChildren<QWidget *>()) {
            const QString key = window + QLatin1Char('/') + c->objectName() + QLatin1Char('#') + QString::number(n++);
            if (auto *label = qobject_cast<QLabel *>(c))
                texts.insert(key, label->text());
            else if (auto *button = qobject_cast<QAbstractButton *>(c))
                texts.insert(key, button->text());
            else if (auto *box = qobject_cast<QGroupBox *>(c))
                texts.insert(key, box->title());
            else if (auto *list = qobject_cast<QListWidget *>(c))
                for (int i = 0; i < list->count(); ++i)
                    texts.insert(key + QLatin1Char('.') + QString::number(i), list->item(i)->text());
        }
    }
    return texts;
}

// With a language chosen, a window built after the first paint shows the same texts in that
// language as one built with the main window.
TEST_F(Program_Run, WindowsBuiltAfterTheFirstPaintShowTheChosenLanguage)
{
    QDir().mkpath(program_dir + QStringLiteral("/Language"));
    {
        QFile language(program_dir + QStringLiteral("/Language/Russkiy.lng"));
        ASSERT_TRUE(language.open(QIODevice::WriteOnly));
        // Windows-1251: "Zvuk" in Cyrillic letters.
        language.write("Russkiy\r\nLabel_Sound_ON\t\xC7\xE2\xF3\xEA\r\n");
    }
    QDir().mkpath(QFileInfo(Expected_Settings_File()).absolutePath());
    PRM_Write_Key(Expected_Settings_File(), QStringLiteral("Language"), QStringLiteral("Russkiy"));

    // Every window with the main window.
    Start(false);
    ASSERT_EQ(Settings.Language, QStringLiteral("Russkiy"));
    ASSERT_NE(Form_Sound, nullptr);
    const QMap<QString, QString> at_once = Later_Window_Texts();
    EXPECT_EQ(Form_Sound->Label_Sound_ON->text(), QString::fromUtf8("\xD0\x97\xD0\xB2\xD1\x83\xD0\xBA"));
    Windows_Destroy(windows);

    // The same windows built after the first paint.
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_EQ(Form_Sound, nullptr);
    Form_Orvix->show();
    ASSERT_TRUE(Wait_Until([] { return !Startup_Waiting(); }, std::chrono::milliseconds(5000), "first paint"));
    ASSERT_NE(Form_Sound, nullptr);
    const QMap<QString, QString> later = Later_Window_Texts();
    EXPECT_EQ(Form_Sound->Label_Sound_ON->text(), QString::fromUtf8("\xD0\x97\xD0\xB2\xD1\x83\xD0\xBA"));
    EXPECT_GT(at_once.size(), 100);
    EXPECT_EQ(later.size(), at_once.size());
    for (auto it = at_once.cbegin(); it != at_once.cend(); ++it) {
        // The sound window's queue line shows the alerts waiting to play, not a text of the language.
        if (it.key().startsWith(QLatin1String("Form_Sound/Label_Evets_msg")))
            continue;
        EXPECT_EQ(later.value(it.key()), it.value()) << it.key().toStdString();
    }

    Settings.Language = QStringLiteral("English");
    LNG_Free();
}

// While the program starts on another page, the configuration pages' controls wait for the main
// window's first paint; the indicator column's injector panels are there from the start. Reaching
// the pages builds them at once; otherwise the deferred step does, and either way they show the
// configuration as it is then (one received before they were built included).
TEST_F(Program_Run, WhileStartingTheConfigurationPagesAreBuiltWhenReachedOrAfterTheFirstPaint)
{
    struct Row
    {
        const char *name;
        bool reach_before_paint;
    };
    for (const Row &row : {Row{"built by the deferred step", false}, Row{"built when first reached", true}}) {
        SCOPED_TRACE(row.name);
        Startup_Deferral &deferral = Startup_Deferral::Instance();
        Create_Deferred(deferral);
        ASSERT_NE(Settings.Page_Number, 1);
        EXPECT_TRUE(Form_Orvix->CFG_Controls_Later);
        EXPECT_EQ(Page_Object<CFG_Page_Controls>(Form_Orvix->Panel_CFG), nullptr);
        EXPECT_EQ(Form_Orvix->Panel_CFG->findChild<QWidget *>(QStringLiteral("CheckBox_CFG_AFilterRPM")), nullptr);
        // The column's injector panels follow the default cylinder count from the start.
        const int cylinders = Config_Object.Inject_Num;
        ASSERT_GE(cylinders, 2);
        ASSERT_LE(cylinders, 8);
        EXPECT_NE(Form_Orvix->GEN_GI_Gauge[cylinders - 1], nullptr);

        // A configuration arrives while the controls wait.
        Config_Object.RPM_AutoFilter = !Config_Object.RPM_AutoFilter;
        Config_Object.RPM_Filter = 7;
        const bool auto_filter = Config_Object.RPM_AutoFilter;

        if (row.reach_before_paint) {
            ASSERT_NE(CFG_Pages(), nullptr);
            EXPECT_TRUE(Startup_Waiting());
        }
        Form_Orvix->show();
        ASSERT_TRUE(Wait_Until([] { return !Startup_Waiting(); }, std::chrono::milliseconds(5000), "first paint"));
        EXPECT_FALSE(Form_Orvix->CFG_Controls_Later);
        CFG_Page_Controls *pages = Page_Object<CFG_Page_Controls>(Form_Orvix->Panel_CFG);
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(CFG_Pages(), pages);
        EXPECT_EQ(pages->CheckBox_CFG_AFilterRPM->isChecked(), auto_filter);
        EXPECT_EQ(pages->EditFloat_CFG_FilterRPM->Value(), 7);
        // Built as at once: the type lists filled, the texts given, the frame placed.
        EXPECT_GT(pages->ComboBox_CFG_DividerRPM->count(), 0);
        EXPECT_GT(pages->ComboBox_CFG_GI_Type->count(), 0);
        EXPECT_FALSE(pages->Button_CFG_Transmit->text().isEmpty());
        EXPECT_GT(pages->Panel_CFG_Help->width(), 0);
        // Page 5's per-cylinder rows for the cylinders.
        EXPECT_NE(pages->CFG_GI_Ratio_Combo[cylinders - 1], nullptr);
        // The feature switches of the start: no level-sensor mode button without a controller.
        ASSERT_NE(GLS_Group_Page(), nullptr);
        EXPECT_TRUE(GLS_Group_Page()->Button_CFG_GLS_SW_Mode->isHidden());

        Windows_Destroy(windows);
    }
}

// While the program starts, the main window shows its content before what it does not show is
// built: what waited for the first paint is drawn before that paint, and only after it are the
// other windows and the configuration pages built (from one step, so nothing else runs in between).
TEST_F(Program_Run, WhileStartingTheContentIsPaintedBeforeTheOtherWindowsAndPagesAreBuilt)
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_NE(Settings.Page_Number, 1);
    // Something the first paint waits for changes what the window shows.
    static bool change_pending = false;
    ASSERT_TRUE(Startup_Draw_Later(change_pending, [] { Form_Orvix->Panel_Orvix->update(); }));

    // What was built when each paint of the window's root panel began.
    struct Paint_Record
    {
        bool waiting, windows_built, pages_built;
    };
    class Paint_Spy : public QObject
    {
    public:
        std::vector<Paint_Record> paints;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == Form_Orvix->Panel_Orvix && event->type() == QEvent::Paint)
                paints.push_back({Startup_Waiting(), Form_Sound != nullptr, CFG_Pages_Built() != nullptr});
            return false;
        }
    } spy;
    Form_Orvix->Panel_Orvix->installEventFilter(&spy);
    ASSERT_TRUE(Show_Until_Content_Painted());
    Form_Orvix->Panel_Orvix->removeEventFilter(&spy);
    ASSERT_FALSE(spy.paints.empty()) << "the root panel was not painted";
    // The first paint already shows what waited for it.
    EXPECT_FALSE(spy.paints.front().waiting) << "the window painted before the work of its first paint";
    const auto content = spy.paints.begin();
    EXPECT_FALSE(content->windows_built) << "the other windows were built before the content was painted";
    EXPECT_FALSE(content->pages_built) << "the configuration pages were built before the content was painted";
    // Right after it, everything is there.
    EXPECT_NE(Form_Sound, nullptr);
    EXPECT_NE(CFG_Pages_Built(), nullptr);
}

// The timers running when the main window is shown (the rescale after its first resize among them)
// may fire before the window's first paint on a busy display: they build nothing that waits, not
// the configuration pages (whose live fields the indicators' refresh fills) nor the other windows.
// Once the window paints, both are built and the pages show the live values.
TEST_F(Program_Run, TimersFiringBeforeTheFirstPaintBuildNothingThatWaits)
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_NE(Settings.Page_Number, 1);
    // Shown, but not on the screen yet.
    Form_Orvix->setAttribute(Qt::WA_DontShowOnScreen);
    Form_Orvix->show();
    ASSERT_FALSE(Form_Orvix->windowHandle() && Form_Orvix->windowHandle()->isExposed());
    QList<QTimer *> running;
    for (QTimer *timer : Form_Orvix->findChildren<QTimer *>())
        if (timer->isActive())
            running << timer;
    ASSERT_TRUE(running.contains(Form_Orvix->Timer_Scale)) << "the window's resize starts the rescale";
    // Each running timer fires once, now.
    int fired = 0;
    for (QTimer *timer : std::as_const(running)) {
        QObject::connect(timer, &QTimer::timeout, &deferral, [&fired] { ++fired; }, Qt::SingleShotConnection);
        timer->start(0);
    }
    ASSERT_TRUE(Wait_Until([&] { return fired >= running.size(); }, std::chrono::milliseconds(5000), "the timers"));
    EXPECT_TRUE(Startup_Waiting());
    EXPECT_EQ(CFG_Pages_Built(), nullptr) << "a timer built the configuration pages before the first paint";
    EXPECT_EQ(Form_Sound, nullptr);

    Live.Live_RPM = 1234;
    deferral.Release();
    ASSERT_NE(CFG_Pages_Built(), nullptr);
    EXPECT_NE(Form_Sound, nullptr);
    EXPECT_EQ(CFG_Pages_Built()->Edit_CFG_CurrRPM->text(), QStringLiteral("1234"));
    Live.Live_RPM = 0;
}

// The configuration pages built after the window has scaled its panel (the program started on
// another page, maximised): the car page's captions that take the user's font show it at the
// panel's scale, as their neighbours do, and follow the next scale.
TEST_F(Program_Run, PagesBuiltAfterTheWindowScaledShowTheUserFontAtItsScale)
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_TRUE(Form_Orvix->CFG_Controls_Later);
    const auto pixels = [](const QWidget *w) {
        const QFont font = w->font();
        return font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 96.0 / 72.0));
    };
    const QFont user = User_Font();
    const int design = user.pixelSize() > 0 ? user.pixelSize() : int(std::lround(user.pointSizeF() * 96.0 / 72.0));
    GEN_Scale_Panel(Form_Orvix->Panel_Orvix, 150);
    ASSERT_NE(CFG_Pages(), nullptr);
    for (const char *name : {"Label_Car_Data_Number", "Label_Car_Data_File"}) {
        SCOPED_TRACE(name);
        const QLabel *caption = Form_Orvix->findChild<QLabel *>(QLatin1String(name));
        const QLabel *neighbour = Form_Orvix->findChild<QLabel *>(QStringLiteral("Label_Car_Data_Model"));
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(neighbour, nullptr);
        EXPECT_EQ(pixels(caption), Mul_Div(design, 150, 100));
        EXPECT_EQ(pixels(caption), pixels(neighbour));
    }
    GEN_Scale_Panel(Form_Orvix->Panel_Orvix, 100);
    EXPECT_EQ(pixels(Form_Orvix->findChild<QLabel *>(QStringLiteral("Label_Car_Data_Number"))), design);
    deferral.Release();
}

// While the program starts, the pages other than the start page are laid out once, right after the
// main window shows its content; a page shown before that (a timer of the start choosing it while
// the window is not yet on the screen) is laid out when it is shown. A counting stand-in in front of
// the configuration pages' builder counts the layouts of page 1.
TEST_F(Program_Run, WhileStartingThePagesNotShownAreLaidOutAfterTheContentOrWhenShown)
{
    class Counting_Builder : public Page_Builder
    {
    public:
        explicit Counting_Builder(Page_Builder *inner) : inner_(inner) {}
        void Build(TForm_Orvix &f) override { inner_->Build(f); }
        void Layout(TForm_Orvix &f) override
        {
            ++layouts;
            inner_->Layout(f);
        }
        void Window_Layout(TForm_Orvix &f) override { inner_->Window_Layout(f); }
        int layouts = 0;

    private:
        Page_Builder *inner_;
    };
    struct Row
    {
        const char *name;
        bool shown_before_content;
    };
    for (const Row &row : {Row{"laid out after the content", false}, Row{"laid out when shown", true}}) {
        SCOPED_TRACE(row.name);
        Page_Builder *const real = Page_Builders.CFG_Pages;
        ASSERT_NE(real, nullptr);
        Counting_Builder counting(real);
        Page_Builders.CFG_Pages = &counting;
        Startup_Deferral &deferral = Startup_Deferral::Instance();
        Create_Deferred(deferral);
        ASSERT_NE(Settings.Page_Number, 1);
        EXPECT_EQ(counting.layouts, 0) << "page 1 was laid out before the content";
        EXPECT_TRUE(GEN_Layout_Page_Owed(1));
        EXPECT_FALSE(GEN_Layout_Page_Owed(Settings.Page_Number)) << "the start page waits";

        if (row.shown_before_content) {
            Form_Orvix->setAttribute(Qt::WA_DontShowOnScreen);
            Form_Orvix->show();
            GEN_Page_Show(1);
            EXPECT_TRUE(Startup_Waiting());
            EXPECT_EQ(counting.layouts, 1) << "the page showed without its layout";
            EXPECT_FALSE(GEN_Layout_Page_Owed(1));
            deferral.Release();
        } else {
            ASSERT_TRUE(Show_Until_Content_Painted());
        }
        EXPECT_GE(counting.layouts, 1);
        for (int k = 0; k < 6; ++k)
            EXPECT_FALSE(GEN_Layout_Page_Owed(k)) << "page " << k << " still waits";
        Windows_Destroy(windows);
        Page_Builders.CFG_Pages = real;
    }
}

// The OBD page's rows are made with its first layout: while the program starts on another page the
// model has the rows and no row widget exists before the content is painted; once made (after the
// content, or when the page is shown first) the rows are as a start that makes them at once leaves
// them: captioned with their commands, their traces drawn, in their colours.
TEST_F(Program_Run, WhileStartingTheOBDRowsWaitForTheirPageAndShowTheModelWhenMade)
{
    struct Row_Seen
    {
        QString caption;
        OBD_Value_State state;
        QSize trace;
        bool operator==(const Row_Seen &) const = default;
    };
    const auto rows_seen = [] {
        std::vector<Row_Seen> seen;
        for (int i = 1; i <= OBD_Page.Row_Count; ++i) {
            const OBD_Row_Widgets &r = OBD_Page.Rows[size_t(i)];
            if (!r.Box || !r.Value || !r.Trace)
                return std::vector<Row_Seen>{};
            seen.push_back({r.Box->title(), OBD_Value_State_Of(r.Value), r.Trace->pixmap().size()});
        }
        return seen;
    };
    Start();
    const std::vector<Row_Seen> at_once = rows_seen();
    ASSERT_EQ(int(at_once.size()), std::clamp(Settings.OBD_Max_Types, 2, OBD_Rows_Max));
    EXPECT_FALSE(at_once.front().trace.isEmpty());
    Windows_Destroy(windows);

    for (const bool shown_before_content : {false, true}) {
        SCOPED_TRACE(shown_before_content ? "made when shown" : "made after the content");
        Startup_Deferral &deferral = Startup_Deferral::Instance();
        Create_Deferred(deferral);
        ASSERT_NE(Settings.Page_Number, OBD_Page_Number);
        EXPECT_EQ(OBD_Page.Row_Count, 0) << "rows were made before the content";
        EXPECT_EQ(Form_Orvix->findChild<QGroupBox *>(QStringLiteral("GroupBox_OBD_Type_1")), nullptr);
        EXPECT_EQ(OBD_Model().Row_Count, int(at_once.size())) << "the model has the rows from the start";

        if (shown_before_content) {
            Form_Orvix->setAttribute(Qt::WA_DontShowOnScreen);
            Form_Orvix->show();
            GEN_Page_Show(OBD_Page_Number);
            EXPECT_TRUE(Startup_Waiting());
            deferral.Release();
        } else {
            ASSERT_TRUE(Show_Until_Content_Painted());
        }
        const std::vector<Row_Seen> made = rows_seen();
        ASSERT_EQ(made.size(), at_once.size()) << "rows missing or incomplete";
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(made[i].caption, at_once[i].caption);
            EXPECT_EQ(int(made[i].state), int(at_once[i].state));
            // Drawn; its size is the row's when the rows were made, which a window still settling
            // its size may change by a pixel or two.
            EXPECT_FALSE(made[i].trace.isEmpty()) << "the row's trace was not drawn";
        }
        Windows_Destroy(windows);
    }
}

// Page 9's numeric view waits with the configuration pages' controls: no control of it exists before
// the content is painted; made afterwards, it has its handlers and follows the view switch as the
// view made at once does.
TEST_F(Program_Run, WhileStartingTheNumericFactorViewWaitsWithTheConfigurationControls)
{
    struct View_Seen
    {
        bool connected, shown;
        int power;
    };
    const auto seen = [] {
        FAC_ND_Controls *page = Form_Orvix->Panel_CFG_Fac->findChild<FAC_ND_Controls *>();
        if (!page)
            return std::optional<View_Seen>{};
        return std::optional<View_Seen>{View_Seen{page->EditFloat_CFG_Fac_ND_Power->property("FAC_Connected").toBool(),
                                                  page->Panel_CFG_Fac_Numeric->isVisibleTo(Form_Orvix->Panel_CFG_Fac),
                                                  page->EditFloat_CFG_Fac_ND_Power->Position()}};
    };
    Start();
    const std::optional<View_Seen> at_once = seen();
    ASSERT_TRUE(at_once);
    EXPECT_TRUE(at_once->connected);
    Windows_Destroy(windows);

    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_NE(Settings.Page_Number, 1);
    EXPECT_FALSE(seen()) << "the numeric view was made before the content";
    ASSERT_TRUE(Show_Until_Content_Painted());
    const std::optional<View_Seen> later = seen();
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->connected) << "the view made later has no handlers";
    EXPECT_EQ(later->shown, at_once->shown);
    EXPECT_EQ(later->power, at_once->power);
    Windows_Destroy(windows);
}

// Page 10 (car and owner) waits with the configuration controls: none of its controls is made
// before the content is painted, and made afterwards they show what a start that makes them at
// once shows: texts, captions, enabled states, places and font faces.
TEST_F(Program_Run, WhileStartingTheCarPageWaitsWithTheConfigurationControls)
{
    const auto seen = [] {
        QStringList lines;
        for (QWidget *w : Form_Orvix->Panel_CFG_Car->findChildren<QWidget *>()) {
            QString text;
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                text = edit->text();
            else if (auto *label = qobject_cast<QLabel *>(w))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                text = button->text();
            else if (auto *box = qobject_cast<QGroupBox *>(w))
                text = box->title();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
                text = memo->toPlainText();
            else
                continue;
            const QRect r = GEN_Design_Rect(w);
            // In design pixels and the font's face and weight: the window's size at the moment may
            // scale what is shown by a pixel.
            lines << QStringLiteral("%1 [%2] %3 %4,%5 %6x%7 %8 %9").arg(w->objectName(), text).arg(w->isEnabled())
                         .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(w->font().family())
                         .arg(w->font().bold());
        }
        lines.sort();
        return lines;
    };
    Start();
    const QStringList at_once = seen();
    ASSERT_GT(at_once.size(), 20);
    Windows_Destroy(windows);

    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_NE(Settings.Page_Number, 1);
    EXPECT_TRUE(seen().isEmpty()) << "the car page was made before the content";
    ASSERT_TRUE(Show_Until_Content_Painted());
    EXPECT_EQ(seen().join(QLatin1Char('\n')).toStdString(), at_once.join(QLatin1Char('\n')).toStdString());
    Windows_Destroy(windows);
}

// The errors page's range rows and fault list: while the program starts on another page none is
// made before the content is painted; made afterwards they have the captions and thresholds a start
// that makes them at once gives them, their legend, and stand where the page's layout puts them.
TEST_F(Program_Run, WhileStartingTheRangeRowsOfTheErrorsPageWaitForTheContent)
{
    struct Rows_Seen
    {
        QStringList captions, values;
        QList<QRect> places;
        QSize legend;
    };
    const auto seen = [] {
        Rows_Seen s;
        for (const ERR_Range_Row_Widgets &row : ERR_Range_Page.Rows) {
            if (!row.Row_Check || !row.Row_Label)
                return std::optional<Rows_Seen>{};
            s.captions << row.Row_Label->text();
            s.places << row.Row_Check->geometry() << row.Row_Label->geometry();
            for (const auto &edit : row.Row_Edit) {
                if (!edit)
                    return std::optional<Rows_Seen>{};
                s.values << edit->text();
                s.places << edit->geometry();
            }
        }
        if (!ERR_Range_Page.ERR_Range_Legend)
            return std::optional<Rows_Seen>{};
        s.places << ERR_Range_Page.ERR_Range_Legend->geometry();
        s.legend = ERR_Range_Page.ERR_Range_Legend->pixmap().size();
        return std::optional<Rows_Seen>{s};
    };
    // The fault list over them, and the buttons beside it, where that start placed them (in design
    // pixels: the window's size at the moment may scale them by a pixel or two).
    const auto details = [] {
        TForm_Orvix &f = *Form_Orvix;
        QList<QRect> places;
        if (f.Memo_ERR_Detals)
            places << GEN_Design_Rect(f.Memo_ERR_Detals);
        for (QWidget *w : std::initializer_list<QWidget *>{f.Button_ERR_Default, f.Button_ERR_Erase,
                                                            f.CheckBox_ERR_Indic_GEN, f.Panel_ERR_Check})
            places << GEN_Design_Rect(w);
        return places;
    };
    Start();
    const std::optional<Rows_Seen> at_once = seen();
    ASSERT_TRUE(at_once);
    EXPECT_FALSE(at_once->legend.isEmpty());
    const QList<QRect> details_at_once = details();
    ASSERT_TRUE(Form_Orvix->Memo_ERR_Detals);
    EXPECT_TRUE(Form_Orvix->Memo_ERR_Detals->isReadOnly());
    Windows_Destroy(windows);

    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_NE(Settings.Page_Number, 4);
    EXPECT_FALSE(seen()) << "the range rows were made before the content";
    EXPECT_FALSE(Form_Orvix->Memo_ERR_Detals) << "the fault list was made before the content";
    ASSERT_TRUE(Show_Until_Content_Painted());
    ASSERT_TRUE(Form_Orvix->Memo_ERR_Detals) << "the fault list was not made after the content";
    EXPECT_TRUE(Form_Orvix->Memo_ERR_Detals->isReadOnly());
    EXPECT_EQ(details(), details_at_once);
    const std::optional<Rows_Seen> later = seen();
    ASSERT_TRUE(later) << "the range rows were not made after the content";
    EXPECT_EQ(later->captions, at_once->captions);
    EXPECT_EQ(later->values, at_once->values);
    EXPECT_FALSE(later->legend.isEmpty());
    // Placed by the page's layout at the window's size now (which a window settling its size under
    // load may make a pixel or two other than the first start's): laying the page out again moves
    // nothing, and every row stands inside its panel.
    GEN_Layout_ERR_Page();
    const std::optional<Rows_Seen> again = seen();
    ASSERT_TRUE(again);
    EXPECT_EQ(later->places, again->places);
    const QRect panel = QRect(QPoint(0, 0), Form_Orvix->Panel_ERR_Check->size());
    for (const QRect &place : later->places)
        EXPECT_TRUE(!place.isEmpty() && panel.contains(place)) << place.x() << "," << place.y() << " " << place.width()
                                                               << "x" << place.height();
    Windows_Destroy(windows);
}

// The tool window (shown with the program by default) comes on the screen right after the main
// window has painted its content, not before it.
TEST_F(Program_Run, WhileStartingTheToolWindowShowsAfterTheContent)
{
    ASSERT_TRUE(Settings.GEN_Tools_Show);
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_NE(Form_Tools, nullptr);
    EXPECT_FALSE(Form_Tools->isVisible()) << "the tool window showed before the main window's content";
    ASSERT_TRUE(Show_Until_Content_Painted());
    EXPECT_TRUE(Form_Tools->isVisible());
    Windows_Destroy(windows);
}

// Asking the system's network manager about the connection waits on the system bus:
// while the program starts that waits until the main window shows its content. Meanwhile the
// Internet menu and the Messenger item show as offline (never enabled on an offline machine);
// once the content is painted they follow the check.
TEST_F(Program_Run, WhileStartingTheInternetCheckWaitsForTheContentAndTheMenusShowOfflineMeanwhile)
{
    // A manager asked by an earlier test of this process cannot tell when this start asked.
    const bool report_loaded_before = Network_State_Watch::Asked();
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    Create_Deferred(deferral);
    ASSERT_TRUE(Startup_Offscreen_Waiting());
    if (!report_loaded_before) {
        EXPECT_FALSE(Network_State_Watch::Asked()) << "the connection was asked before the content";
    }
    EXPECT_FALSE(Form_Orvix->Menu_Internet->menuAction()->isEnabled());
    EXPECT_FALSE(Form_Orvix->Menu_Messenger->isEnabled());

    ASSERT_TRUE(Show_Until_Content_Painted());
    const bool online = FTP_Internet_Check();
    EXPECT_EQ(Form_Orvix->Menu_Internet->menuAction()->isEnabled(), online);
    EXPECT_EQ(Form_Orvix->Menu_Messenger->isEnabled(), online);
}

// The OBD page's eight rows are built once while the window is made and are the page's rows after
// the start, with their captions.
TEST_F(Program_Run, TheObdRowsBuiltWithTheWindowAreThoseAfterTheStart)
{
    Start(false);
    ASSERT_EQ(OBD_Page.Row_Count, 8);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(OBD_Page.Rows[size_t(i)].Box, nullptr);
        EXPECT_EQ(OBD_Page.Rows[size_t(i)].Box->title(), OBD_Row_Caption(i));
        EXPECT_EQ(OBD_Page.Rows[size_t(i)].Box->parentWidget(), OBD_Page_Controls_Get()->Panel_OBD_Types);
    }
    EXPECT_EQ(OBD_Page_Controls_Get()->Panel_OBD_Types->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly).size(), 8);
}

TEST_F(Program_Run, WindowsMadeAgainReachNoneOfTheWindowsDestroyedBefore)
{
    // The tool window open in the first run: the start-up of the second run updates it.
    Start(false);
    Tools_Window_Open = true;
    Windows_Destroy(windows);
    const std::pair<const char *, QWidget *> pointers[] = {{"Form_Orvix", Form_Orvix}, {"Form_Tools", Form_Tools},
                                                           {"Form_PSW", Form_PSW},     {"Form_Port", Form_Port},
                                                           {"Form_MSG", Form_MSG},     {"Form_CNP", Form_CNP}};
    for (const auto &[name, window] : pointers)
        EXPECT_EQ(window, nullptr) << name << " still points at a destroyed window";
    ASSERT_EQ(Form_Tools, nullptr);
    Start(false);
    EXPECT_EQ(windows.size(), 55);
    EXPECT_EQ(Form_Tools, windows[32]);
    Tools_Window_Open = false;
}

TEST_F(Program_Run, CreationDerivesTheFoldersFromTheWorkingDirectory)
{
    Start(false);
    EXPECT_EQ(Program_Dir, QDir(program_dir).absolutePath());
    EXPECT_EQ(Program_Group_Name, QStringLiteral("Tools"));
    EXPECT_EQ(Settings_File, Expected_Settings_File());
    EXPECT_TRUE(QFileInfo(Config_Dir).isDir());
    EXPECT_TRUE(QFileInfo(Oscilloscope_Dir).isDir());
    EXPECT_TRUE(QFileInfo(Print_Dir).isDir());
    EXPECT_TRUE(QFileInfo(program_dir + QStringLiteral("/Viewer/Data")).isDir());
    EXPECT_TRUE(QFileInfo(program_dir + QStringLiteral("/Messanger")).isDir());
    EXPECT_TRUE(Data_Folder.Problem.isEmpty());
    EXPECT_TRUE(Data_Folder.Made && Data_Folder.Writable);
    EXPECT_TRUE(Data_Folder_Message_Text(Data_Folder).isEmpty());
    EXPECT_TRUE(Application_Title.endsWith(QStringLiteral("  V5.20")));
    // A fresh installation: defaults, maximised, no controller controls enabled.
    EXPECT_TRUE(Settings.Full_Screen);
    EXPECT_TRUE(Form_Orvix->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(ACB_Bar().Button_ACB_Begin->isEnabled());
    EXPECT_FALSE(Form_Orvix->Menu_File_Transmit_CFG->isEnabled());
    EXPECT_TRUE(Form_Orvix->Timer_MSG_FTP->isActive()); // the messenger's poll
    EXPECT_EQ(Form_Orvix->Timer_MSG_FTP->interval(), 8000);
    // Step 1 of the update service is taken at once by its first check, 5 s later, when updates or
    // newsletters are wanted (the defaults).
    ASSERT_TRUE(Settings.Receive_UpDate || Settings.Receive_News);
    EXPECT_EQ(Service_Functions_Data.FTP_Step, 0);
    ASSERT_NE(Form_FTP, nullptr);
    EXPECT_EQ(Form_FTP->FTP_Popup_Type, 1);
}

TEST_F(Program_Run, ShutdownTakesAboutOneSecondAndWritesTheSettingsFile)
{
    Start();
    EXPECT_TRUE(Main_Shown);
    ASSERT_FALSE(QFileInfo::exists(Expected_Settings_File()));
    Settings.Delay_Answer = 70;

    QElapsedTimer t;
    t.start();
    Form_Orvix->close();
    EXPECT_TRUE(Form_Orvix->isVisible()); // the first stage only starts the wait
    EXPECT_FALSE(Main_Shown);
    EXPECT_TRUE(Form_Orvix->Timer_Close->isActive());
    EXPECT_EQ(MSG_Kind, MSG_Kinds::Closing); // the closing message
    Form_Orvix->close();     // refused while the wait runs
    EXPECT_TRUE(Form_Orvix->isVisible());
    ASSERT_TRUE(Wait_Closed(3000));
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Form_Orvix->isVisible());

    Windows_Destroy(windows);
    ASSERT_TRUE(QFileInfo::exists(Expected_Settings_File()));
    EXPECT_EQ(PRM_Read_Key_Of_File(Expected_Settings_File(), QStringLiteral("Delay_Answer")), QStringLiteral("70"));
    EXPECT_TRUE(PRM_Read_Key_Of_File(Expected_Settings_File(), QStringLiteral("GEN_Expert")).has_value());
}

TEST_F(Program_Run, CloseBeforeTheFirstShowingClosesAtOnce)
{
    Start(false);
    EXPECT_FALSE(Main_Shown);
    Form_Orvix->close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Form_Orvix->Timer_Close->isActive());
}

TEST_F(Program_Run, CloseWhileConnectedWaitsForTheNextReplyOrASecondRequest)
{
    Start();
    Link_Connected = true;
    Form_Orvix->close();
    EXPECT_TRUE(Close_Pending);
    EXPECT_TRUE(Main_Shown);
    EXPECT_FALSE(Form_Orvix->Timer_Close->isActive());
    EXPECT_TRUE(Holds_For([this] { return closed == 0 && !Form_Orvix->Timer_Close->isActive(); }, 150ms,
                          "window open while no reply came"));

    // The link closes the window after the next valid reply: the close request comes back and now
    // shuts down.
    Reply_Window().Main_Window_Close();
    ASSERT_TRUE(Wait_Until([] { return !Main_Shown; }, Event_Timeout, "main window hidden"));
    EXPECT_TRUE(Form_Orvix->Timer_Close->isActive());
    EXPECT_TRUE(Wait_Closed(3000));
}

TEST_F(Program_Run, SecondCloseRequestWhileWaitingShutsDownAtOnce)
{
    Start();
    Link_Connected = true;
    Form_Orvix->close();
    EXPECT_TRUE(Close_Pending);
    Form_Orvix->close();
    EXPECT_FALSE(Main_Shown);
    EXPECT_TRUE(Form_Orvix->Timer_Close->isActive());
    EXPECT_TRUE(Wait_Closed(3000));
}

// A controller that stopped answering sends no reply: the close request's wait is bounded, and at
// its end the shutdown begins as after a second request, also when a connection that came back has
// cleared the wait meanwhile.
class Program_Close_Wait : public Program_Run, public ::testing::WithParamInterface<bool>
{
};

TEST_P(Program_Close_Wait, CloseWhileTheControllerIsSilentEndsWhenTheWaitIsUp)
{
    Start();
    Link_Connected = true;
    Settings.Delay_Answer = 70;
    Form_Orvix->close();
    EXPECT_TRUE(Close_Pending);
    EXPECT_TRUE(Main_Shown);
    ASSERT_TRUE(Close_Deadline_Running());
    EXPECT_LE(Close_Deadline_Ms, 3000);
    if (GetParam())
        Close_Pending = false; // an identification after the link came back
    // No reply comes; the time is up.
    Close_Deadline_Expire();
    EXPECT_FALSE(Close_Deadline_Running());
    EXPECT_FALSE(Main_Shown);
    EXPECT_TRUE(Form_Orvix->Timer_Close->isActive());
    ASSERT_TRUE(Wait_Closed(3000));
    EXPECT_EQ(closed, 1);
    Windows_Destroy(windows);
    EXPECT_EQ(PRM_Read_Key_Of_File(Expected_Settings_File(), QStringLiteral("Delay_Answer")), QStringLiteral("70"));
}

INSTANTIATE_TEST_SUITE_P(Wait, Program_Close_Wait, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "ConnectionCameBack" : "ControllerSilent");
                         });

TEST_F(Program_Run, AReplyBeforeTheWaitIsUpClosesOnceAndTheEndOfTheWaitChangesNothing)
{
    Start();
    Link_Connected = true;
    Form_Orvix->close();
    ASSERT_TRUE(Close_Deadline_Running());
    Reply_Window().Main_Window_Close();
    ASSERT_TRUE(Wait_Until([] { return !Main_Shown; }, Event_Timeout, "main window hidden"));
    Close_Deadline_Expire();
    EXPECT_TRUE(Form_Orvix->Timer_Close->isActive());
    ASSERT_TRUE(Wait_Closed(3000));
    EXPECT_TRUE(Holds_For([this] { return closed == 1; }, 50ms, "one close"));
}

TEST_F(Program_Run, AMessageThatClosesAfterTheNextReplyTimesNoWait)
{
    Start();
    Link_Connected = true;
    // The update messages close the program at the controller's next reply; no close was asked.
    Close_Pending = true;
    EXPECT_FALSE(Close_Deadline_Running());
    Close_Deadline_Expire();
    EXPECT_TRUE(Main_Shown);
    EXPECT_TRUE(Holds_For([this] { return closed == 0 && !Form_Orvix->Timer_Close->isActive(); }, 50ms,
                          "window open"));
    Close_Pending = false;
}

TEST_F(Program_Run, MasterModeDoesNotWaitForTheController)
{
    Command_Line_Read({QStringLiteral("Master")});
    // The master poll's first wait is looked at before the event loop runs: its first tick takes
    // the interval of the settings, and a slow start-up may well last a second.
    windows = Windows_Create();
    Main_After_Create();
    EXPECT_TRUE(Form_Orvix->Timer_View_FTP->isActive());
    EXPECT_EQ(Form_Orvix->Timer_View_FTP->interval(), 1000);
    Form_Orvix->show();
    QApplication::processEvents();
    ASSERT_TRUE(Main_Shown);
    Link_Connected = true;
    Form_Orvix->close();
    EXPECT_FALSE(Close_Pending);
    EXPECT_TRUE(Form_Orvix->Timer_Close->isActive());
    // No reply is awaited: the shutdown's own timers close the window.
    EXPECT_TRUE(Wait_Closed(int(Process_Timeout.count())));
}

TEST_F(Program_Run, OpenFtpConnectionsAreForcedClosedOnTheTwentiethTick)
{
    bool open = true;
    int forced = 0;
    QElapsedTimer t;
    qint64 forced_at = 0;
    Start();
    Fakes_Reset();
    Service_Shutdown.Register(&Service_Fakes().Service_Shutdown); // Startup_Wiring registers the real one again
    ON_CALL(Service_Fakes().Service_Shutdown, FTP_Exists).WillByDefault([&open] { return open; });
    ON_CALL(Service_Fakes().Service_Shutdown, FTP_Close).WillByDefault([&] {
        ++forced;
        forced_at = t.elapsed();
        open = false;
    });
    t.start();
    Form_Orvix->close();
    ASSERT_TRUE(Wait_Closed(5000));
    EXPECT_EQ(forced, 1);
    EXPECT_GE(forced_at, 1900);
    EXPECT_LT(forced_at, 2600);
    EXPECT_GE(t.elapsed(), 3000); // then 100 ms and the last second
}

TEST_F(Program_Run, ShutdownClosesTheSecondaryWindowsAndKeepsTheLearnedMapState)
{
    Start();
    QWidget *tools = Window_By_Name(QStringLiteral("Form_Tools"));
    QWidget *dic = Window_By_Name(QStringLiteral("Form_DIC"));
    ASSERT_TRUE(tools && dic);
    EXPECT_TRUE(tools->isVisible()); // GEN_Tools_Show is on by default
    tools->show();
    dic->show();
    QFile scan(OBD_Scan_File());
    ASSERT_TRUE(scan.open(QIODevice::WriteOnly));
    scan.close();
    Main_Begin_Shutdown();
    EXPECT_FALSE(tools->isVisible());
    EXPECT_FALSE(dic->isVisible());
    EXPECT_TRUE(Settings.DIC_Display_On);
    EXPECT_FALSE(QFileInfo::exists(OBD_Scan_File()));
    EXPECT_TRUE(Wait_Closed(3000));
}

// The print page's save of the car file, taken on at the close: the print window open on a new car
// (its controller holds no car number, so no car file is current) while the connect script reads
// the configuration after the car ID. The close closes the print window while the link still runs:
// its save waits for the read, and is made when the read ends within the close's time; when the
// read does not end, the close says on the error output and in the usage log that it was not made.
class Program_Close_Save : public Program_Run, public ::testing::WithParamInterface<bool>
{
};

TEST_P(Program_Close_Save, ThePrintPagesSaveAtTheCloseIsMadeWhenTheReadEndsElseTold)
{
    const bool read_ends = GetParam();
    Start();
    const QString config = Car_File_Dir();
    QDir().mkpath(config);
    Settings.CFG_File_Name.clear();
    Link_Connected = true;
    Scripts_State.Config_Read_Running = true;
    Scripts_State.Connect_Script_Running = true;
    Action_Queue_Clear();
    QWidget *print = Window_By_Name(QStringLiteral("Form_PRN"));
    ASSERT_NE(print, nullptr);
    print->show();
    QApplication::processEvents();
    std::vector<std::pair<int, QString>> logged;
    Connection_Services.Register(&Service_Fakes().Connection_Services);
    ON_CALL(Service_Fakes().Connection_Services, Log_Event).WillByDefault([&logged](std::uint8_t kind, const QString &text) {
        logged.emplace_back(kind, text);
        return false;
    });
    const QString told = LNG_Text(QStringLiteral("Error_CFG_Save_Not_Made"));
    ASSERT_FALSE(told.isEmpty());
    testing::internal::CaptureStderr();
    Form_Orvix->close();
    Form_Orvix->close(); // the second request: no wait for the controller's reply
    EXPECT_FALSE(print->isVisible()) << "the close leaves the print window open";
    EXPECT_TRUE(Action_Queue_Holds(10)) << "the print page's save does not wait for the read";
    if (read_ends) {
        // Half a second later the read ends, and the poll's idle word takes the save.
        QTimer::singleShot(500, [] {
            Scripts_State.Config_Read_Running = false;
            Scripts_State.Connect_Script_Running = false;
            if (Action_Queue_Take() == 10)
                Config_Hooks().CFG_Save_Waited();
        });
    }
    const bool closed_in_time = Wait_Closed(8000);
    Windows_Destroy(windows);
    windows.clear();
    const std::string error_output = testing::internal::GetCapturedStderr();
    Link_Connected = false;
    Scripts_State = Scripts_State_Class{};
    Action_Queue_Clear();
    ASSERT_TRUE(closed_in_time);
    QStringList cars = QDir(config).entryList({QStringLiteral("*.cfg")}, QDir::Files);
    cars.removeAll(QStringLiteral("Temp.cfg"));
    const bool log_told = std::any_of(logged.begin(), logged.end(), [&](const auto &event) {
        return event.second.contains(told);
    });
    if (read_ends) {
        EXPECT_EQ(cars.size(), 1) << "the print page's save was lost: " << cars.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(log_told);
    } else {
        EXPECT_TRUE(cars.isEmpty()) << "a configuration read in part was saved";
        EXPECT_NE(error_output.find(told.toStdString()), std::string::npos) << "not told on the error output: "
                                                                            << error_output;
        EXPECT_TRUE(log_told) << "not told in the usage log";
    }
}

INSTANTIATE_TEST_SUITE_P(Close, Program_Close_Save, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "ReadEndsInTime" : "ReadGoesOn");
                         });

TEST_F(Program_Run, SettingsOfTheLowerLibrariesSurviveARestart)
{
    Start();
    Settings.OSC_Max_RPM = 6000;
    Settings.OSC_View_RPM = true;
    Settings.OBD_Max_Types = 5;
    Settings.ACB_Steps[2].Pause = 3000;
    Settings.ACB_Script = QStringLiteral("12+34");
    Settings.ADJ_SCR_Type = QStringLiteral("By_Stand");
    Windows_Destroy(windows);

    Start();
    EXPECT_EQ(Settings.OSC_Max_RPM, 6000);
    EXPECT_TRUE(Settings.OSC_View_RPM);
    EXPECT_EQ(Settings.OBD_Max_Types, 5);
    EXPECT_EQ(Settings.ACB_Steps[2].Pause, 3000);
    EXPECT_EQ(Settings.ACB_Script, QStringLiteral("12+34"));
    EXPECT_EQ(Settings.ADJ_SCR_Type, QStringLiteral("By_Stand"));
    EXPECT_EQ(Settings.ADJ_Script_Index, 2);
}

TEST_F(Program_Run, DefaultWindowSizeShowsThePanelAtItsDesignSize)
{
    // The stored default 816 x 598 is the outer size of a window around the 800 x 540 panel: here it
    // gives the panel exactly its design size, and the panel's size is stored back the same way.
    QDir().mkpath(QFileInfo(Expected_Settings_File()).absolutePath());
    ASSERT_TRUE(PRM_Write_Key(Expected_Settings_File(), QStringLiteral("Full_Screen"), QStringLiteral("False")));
    Start(false);
    Main_Work_Area_Fix(QRect(0, 0, 1920, 1080));
    EXPECT_FALSE(Settings.Full_Screen);
    EXPECT_EQ(Settings.Position_Width, 816);
    Form_Orvix->show();
    ASSERT_TRUE(Wait_Until([] { return Form_Orvix->windowHandle() && Form_Orvix->windowHandle()->isExposed(); },
                           Event_Timeout, "main window exposed"));
    Form_Orvix->Timer_ScaleTimer();
    QApplication::processEvents();
    EXPECT_EQ(Scale_Percent, 100);
    EXPECT_EQ(Form_Orvix->Panel_Orvix->size(), QSize(800, 540));

    // A window made larger by hand is stored larger, and comes back at the same panel size.
    Form_Orvix->resize(1200, 810 + Form_Orvix->height() - Form_Orvix->Panel_Orvix->height());
    Form_Orvix->Timer_ScaleTimer();
    QApplication::processEvents();
    EXPECT_EQ(Scale_Percent, 150);
    Form_Orvix->close();
    ASSERT_TRUE(Wait_Closed(3000));
    Windows_Destroy(windows);
    EXPECT_EQ(PRM_Read_Key_Of_File(Expected_Settings_File(), QStringLiteral("Position_Width")), QStringLiteral("1216"));
    EXPECT_EQ(PRM_Read_Key_Of_File(Expected_Settings_File(), QStringLiteral("Position_Height")), QStringLiteral("868"));

    Start();
    Main_Work_Area_Fix(QRect(0, 0, 1920, 1080));
    Form_Orvix->Timer_ScaleTimer();
    QApplication::processEvents();
    EXPECT_EQ(Scale_Percent, 150);
    EXPECT_EQ(Form_Orvix->Panel_Orvix->size(), QSize(1200, 810));
}

TEST_F(Program_Run, StoredWindowWidthComesBackAfterARun)
{
    QDir().mkpath(QFileInfo(Expected_Settings_File()).absolutePath());
    for (const int width : {900, 817, 1000, 1223}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(PRM_Write_Key(Expected_Settings_File(), QStringLiteral("Full_Screen"), QStringLiteral("False")));
        ASSERT_TRUE(PRM_Write_Key(Expected_Settings_File(), QStringLiteral("Position_Width"), QString::number(width)));
        closed = 0;
        Start(false);
        Main_Work_Area_Fix(QRect(0, 0, 1920, 1080));
        Form_Orvix->show();
        ASSERT_TRUE(Wait_Until([] { return Form_Orvix->windowHandle() && Form_Orvix->windowHandle()->isExposed(); },
                               Event_Timeout, "main window exposed"));
        Form_Orvix->Timer_ScaleTimer();
        QApplication::processEvents();
        EXPECT_EQ(Scale_Percent, (width - 16) * 100 / 800);
        Form_Orvix->close();
        ASSERT_TRUE(Wait_Closed(3000));
        Windows_Destroy(windows);
        windows.clear();
        EXPECT_EQ(PRM_Read_Key_Of_File(Expected_Settings_File(), QStringLiteral("Position_Width")), QString::number(width));
    }
}

TEST_F(Program_Run, OscilloscopeScaleOutsideItsControlReadsAsTheDefault)
{
    QDir().mkpath(QFileInfo(Expected_Settings_File()).absolutePath());
    ASSERT_TRUE(PRM_Write_Key(Expected_Settings_File(), QStringLiteral("OSC_Max_RPM"), QStringLiteral("99999")));
    ASSERT_TRUE(PRM_Write_Key(Expected_Settings_File(), QStringLiteral("OSC_Max_Bar"), QStringLiteral("150")));
    Start(false);
    EXPECT_EQ(Settings.OSC_Max_RPM, 8000);
    EXPECT_EQ(Settings.OSC_Max_Bar, 150);
    Settings.OSC_Max_RPM = 99999;
    Settings_Load();   // the controls exist: the scale check runs again
    EXPECT_EQ(Settings.OSC_Max_RPM, 8000);
    EXPECT_EQ(Settings.OSC_Max_Bar, 150);
}

namespace {

// The data folder's message box of the start, null when none.
QMessageBox *Data_Folder_Box()
{
    QMessageBox *found = nullptr;
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->objectName() == QLatin1String("Data_Folder_Message")) {
            found = box;
            ++count;
        }
    return count == 1 ? found : nullptr;
}

// A folder nobody can write to, root either (immutable for root): set for the block, checked with a
// file that must not come into being.
class Unwritable_Folder
{
public:
    explicit Unwritable_Folder(const QString &folder) : folder_(folder)
    {
        Set(true);
        QFile probe(folder + QStringLiteral("/probe"));
        made_ = !probe.open(QIODevice::WriteOnly);
        if (!made_)
            probe.remove();
    }
    ~Unwritable_Folder() { Set(false); }
    bool Made() const { return made_; }

private:
    void Set(bool on)
    {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), folder_});
        else
            QFile::setPermissions(folder_, on ? QFile::ReadOwner | QFile::ExeOwner
                                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString folder_;
    bool made_ = false;
};

} // namespace

// What the data folder's message says: where the fault lies and what the program runs with.
TEST(Data_Folder_Message, SaysWhatWasReadAndWhatCannotBeSaved)
{
    struct Row
    {
        const char *name;
        Data_Folder_State state;
        const char *fault, *outcome; // language keys; none when all is well
    };
    const QString folder = QStringLiteral("/home/user/Documents/Tools/ORVIX 5");
    const Row rows[] = {
        {"all is well", {QString(), true, true, true}, nullptr, nullptr},
        {"not made: nothing read", {folder, false, false, false}, "Data_Folder_Not_Made", "Data_Folder_Defaults_Used"},
        {"there, unwritable, its settings read", {folder, true, false, true}, "Data_Folder_Not_Writable",
         "Data_Folder_Settings_Read"},
        {"there, unwritable, no settings in it", {folder, true, false, false}, "Data_Folder_Not_Writable",
         "Data_Folder_Defaults_Not_Saved"},
        {"writable, a folder in it not made", {folder + QStringLiteral("/Config"), true, true, true},
         "Data_Folder_Part_Not_Made", "Data_Folder_Part_Not_Saved"},
        // Something else standing where a folder should be is named, not taken for a lack of
        // permission or room.
        {"not made: a file stands there", {folder, false, false, false, File_Kind::Regular},
         "Data_Folder_Not_Made_File", "Data_Folder_Defaults_Used"},
        {"not made: a second name of a file stands there", {folder, false, false, false, File_Kind::Named_Twice},
         "Data_Folder_Not_Made_File", "Data_Folder_Defaults_Used"},
        {"not made: a named pipe stands above it", {QStringLiteral("/home/user/Documents/Tools"), false, false, false,
                                                    File_Kind::Pipe},
         "Data_Folder_Not_Made_Pipe", "Data_Folder_Defaults_Used"},
        {"not made: a link to nothing", {folder, false, false, false, File_Kind::Link}, "Data_Folder_Not_Made_Link",
         "Data_Folder_Defaults_Used"},
        {"not made: a device", {folder, false, false, false, File_Kind::Other}, "Data_Folder_Not_Made_Other",
         "Data_Folder_Defaults_Used"},
        {"a folder in it: a file stands there", {folder + QStringLiteral("/Config"), true, true, true, File_Kind::Regular},
         "Data_Folder_Part_Not_Made_File", "Data_Folder_Part_Not_Saved"},
        {"a folder in it: a named pipe", {folder + QStringLiteral("/Config"), true, true, true, File_Kind::Pipe},
         "Data_Folder_Part_Not_Made_Pipe", "Data_Folder_Part_Not_Saved"},
        {"a folder in it: a link to nothing", {folder + QStringLiteral("/Config"), true, true, true, File_Kind::Link},
         "Data_Folder_Part_Not_Made_Link", "Data_Folder_Part_Not_Saved"},
        {"a folder in it: a device", {folder + QStringLiteral("/Config"), true, true, true, File_Kind::Other},
         "Data_Folder_Part_Not_Made_Other", "Data_Folder_Part_Not_Saved"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = Data_Folder_Message_Text(row.state);
        if (!row.fault) {
            EXPECT_TRUE(text.isEmpty());
            continue;
        }
        const QString fault = LNG_Text(row.fault), outcome = LNG_Text(row.outcome);
        ASSERT_FALSE(fault.isEmpty());
        ASSERT_FALSE(outcome.isEmpty());
        EXPECT_EQ(text, fault + QLatin1Char('\n') + row.state.Problem + QStringLiteral("\n\n") + outcome);
        // Default settings are named only where none were read.
        EXPECT_EQ(text.contains(QStringLiteral("default settings")), !row.state.Settings_Read) << text.toStdString();
        // A lack of permission or room is named only where nothing else stands in the way.
        EXPECT_EQ(text.contains(QStringLiteral("no permission")), row.state.Standing == File_Kind::Missing)
            << text.toStdString();
    }
}

TEST_F(Program_Run, UnwritableDataFolderGivesOneMessageAndTheProgramRuns)
{
    // A file where the data folder should be.
    QDir().mkpath(home.documents() + QStringLiteral("/Tools"));
    QFile blocker(home.documents() + QStringLiteral("/Tools/") + Program_Name_Of(QCoreApplication::applicationFilePath()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Start();
    EXPECT_EQ(Data_Folder.Problem, blocker.fileName());
    EXPECT_FALSE(Data_Folder.Made);
    EXPECT_FALSE(Data_Folder.Settings_Read);
    // It belongs to a window of the program by the modal boxes' rule (a stay-on-top window of the start
    // while one shows), never to another box.
    const QPointer<QMessageBox> box = Data_Folder_Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), Modal_Layer_Owner(Form_Orvix));
    EXPECT_EQ(box->text(), Data_Folder_Message_Text(Data_Folder));
    EXPECT_TRUE(box->text().contains(LNG_Text("Data_Folder_Defaults_Used")));
    // It says what stands there, not that permission or room is lacking.
    EXPECT_EQ(Data_Folder.Standing, File_Kind::Regular);
    EXPECT_TRUE(box->text().startsWith(LNG_Text("Data_Folder_Not_Made_File") + QLatin1Char('\n') + blocker.fileName()))
        << box->text().toStdString();
    EXPECT_FALSE(box->text().contains(QStringLiteral("no permission"))) << box->text().toStdString();
    // Shown once the main window shows, so that it is placed over it where a window manager put it.
    EXPECT_TRUE(Wait_Until([&] { return box && box->isVisible(); }, Event_Timeout, "the message"));
    EXPECT_FALSE(box->isModal());
    // Above the program's windows that stay on top, as every message is.
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Main_Shown);
    Form_Orvix->close();
    EXPECT_TRUE(Wait_Closed(3000));
    Windows_Destroy(windows); // the settings cannot be written: no crash, nothing else touched
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

// A file where a folder in the data folder belongs (the car files'): the message names that file as
// what stands there, and the settings are read and saved as ever.
TEST_F(Program_Run, AFileWhereAFolderInTheDataFolderBelongsIsNamed)
{
    const QString data = home.documents() + QStringLiteral("/Tools/") + Program_Name_Of(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(QDir().mkpath(data));
    QFile blocker(data + QStringLiteral("/Config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Start();
    EXPECT_TRUE(Data_Folder.Made && Data_Folder.Writable);
    EXPECT_EQ(Data_Folder.Problem, blocker.fileName());
    EXPECT_EQ(Data_Folder.Standing, File_Kind::Regular);
    const QString text = Data_Folder_Message_Text(Data_Folder);
    EXPECT_TRUE(text.startsWith(LNG_Text("Data_Folder_Part_Not_Made_File") + QLatin1Char('\n') + blocker.fileName()))
        << text.toStdString();
    EXPECT_TRUE(text.contains(LNG_Text("Data_Folder_Part_Not_Saved"))) << text.toStdString();
    Form_Orvix->close();
    EXPECT_TRUE(Wait_Closed(3000));
    Windows_Destroy(windows);
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

// The data folder there with its settings file, but unwritable: the settings are read and used,
// and the message says so, not that the program runs with its defaults; the file stays as it was.
TEST_F(Program_Run, ReadOnlyDataFolderTellsThatItsSettingsAreUsed)
{
    const QString data = QFileInfo(Expected_Settings_File()).absolutePath();
    for (const char *sub : {"/Config", "/Oscilloscope", "/Print"})
        QDir().mkpath(data + QLatin1String(sub));
    ASSERT_TRUE(PRM_Write_Key(Expected_Settings_File(), QStringLiteral("OSC_Max_Bar"), QStringLiteral("150")));
    QFile file(Expected_Settings_File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const Unwritable_Folder unwritable(data);
    ASSERT_TRUE(unwritable.Made()) << "the folder stayed writable";
    Start();
    EXPECT_EQ(Settings.OSC_Max_Bar, 150);
    EXPECT_EQ(Data_Folder.Problem, data);
    EXPECT_TRUE(Data_Folder.Made);
    EXPECT_FALSE(Data_Folder.Writable);
    EXPECT_TRUE(Data_Folder.Settings_Read);
    const QPointer<QMessageBox> box = Data_Folder_Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), Data_Folder_Message_Text(Data_Folder));
    EXPECT_TRUE(box->text().contains(LNG_Text("Data_Folder_Settings_Read")));
    EXPECT_FALSE(box->text().contains(QStringLiteral("default settings")));
    Form_Orvix->close();
    EXPECT_TRUE(Wait_Closed(3000));
    Windows_Destroy(windows);
    windows.clear();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "the settings file was changed";
}

// A box still waiting after a while: ended, and the test told so (a start or a close held behind it).
class Waiting_Box_Watch
{
public:
    explicit Waiting_Box_Watch(std::chrono::milliseconds after)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                held = true;
                box->close();
            }
        });
        timer.start(after);
    }
    bool held = false;

private:
    QTimer timer;
};

// Sends this process SIGTERM once a box named `name` shows.
class Sigterm_When_Shown
{
public:
    explicit Sigterm_When_Shown(const QString &name)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, name] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) {
                    timer.stop();
                    ::kill(::getpid(), SIGTERM);
                    return;
                }
        });
        timer.start(5);
    }

private:
    QTimer timer;
};

// The program as it runs: its close request served on SIGTERM, the closing of its main window ending
// the message loop.
class Program_Closing : public Program_Run
{
protected:
    void SetUp() override
    {
        Program_Run::SetUp();
        Program.Register(&Program_Implementation());
        Program_Quit_When_Main_Closed(true);
        Close_Signals *receiver = Close_Signals_Install();
        ASSERT_NE(receiver, nullptr);
        QObject::connect(receiver, &Close_Signals::Close_Requested, &Main_Close_Request);
    }
    void TearDown() override
    {
        Close_Signals_Remove();
        Program_Quit_When_Main_Closed(false);
        Program_Run::TearDown();
        // The loops ended for the program's end: the next ones run again.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};

// SIGTERM while a message of the start waits (before the message loop): the message ends, the main
// window closes, a later box of the start no longer waits, the message loop is not entered and the
// settings are written.
TEST_F(Program_Closing, SigtermWhileAMessageOfTheStartWaitsEndsTheMessageAndTheProgram)
{
    Start(false);
    {
        const Sigterm_When_Shown sigterm(QStringLiteral("Start_Message"));
        const Waiting_Box_Watch watch(5000ms);
        Modal_Tell(QStringLiteral("Start"), QStringLiteral("A message of the start"), QStringLiteral("Start_Message"));
        EXPECT_FALSE(watch.held) << "the message held the close request back";
    }
    EXPECT_TRUE(Program_Main_Closed());
    {
        const Waiting_Box_Watch watch(5000ms);
        EXPECT_FALSE(Modal_Ask(QStringLiteral("Start"), QStringLiteral("A later question"), QStringLiteral("Start_Question")));
        EXPECT_FALSE(watch.held) << "a later question of the start waited";
    }
    EXPECT_EQ(Program_Main_Loop(), 0);
    Windows_Destroy(windows);
    EXPECT_TRUE(QFileInfo::exists(Expected_Settings_File()));
}

// SIGTERM while a message, a question or a file dialog waits in the running program: the close runs
// as usual (the shutdown's wait), the box ends (a question as No, a dialog as cancelled), the message
// loop ends and the settings are written.
TEST_F(Program_Closing, SigtermWhileABoxWaitsClosesTheBoxAndTheProgram)
{
    const struct
    {
        const char *kind;
        std::function<bool()> wait; // true: the box's answer was Yes or a file
    } cases[] = {
        {"message", [] {
             Modal_Tell(QString(), QStringLiteral("A message"), QStringLiteral("Waiting_Box"));
             return false;
         }},
        {"question", [] { return Modal_Ask(QString(), QStringLiteral("A question"), QStringLiteral("Waiting_Box")); }},
        {"file dialog", [] {
             TFileDialog dialog(nullptr, QStringLiteral("Waiting_Box"), TFileDialog::Open, QStringLiteral("All (*.*)|*.*"),
                                QString());
             return dialog.Execute(Form_Orvix);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        Program_Quit_When_Main_Closed(true);
        Start();
        ASSERT_TRUE(Main_Shown);
        bool ended = false, yes = true;
        QTimer::singleShot(0, [&] {
            yes = c.wait();
            ended = true;
        });
        const Sigterm_When_Shown sigterm(QStringLiteral("Waiting_Box"));
        const Waiting_Box_Watch watch(8000ms);
        QTimer stop; // a loop that did not end by then is ended, and the test fails
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        stop.start(10000);
        EXPECT_EQ(Program_Main_Loop(), 0);
        EXPECT_FALSE(watch.held) << "the box held the close request back";
        EXPECT_TRUE(ended);
        EXPECT_FALSE(yes);
        EXPECT_TRUE(Program_Main_Closed());
        Windows_Destroy(windows);
        ASSERT_TRUE(QFileInfo::exists(Expected_Settings_File()));
        QFile::remove(Expected_Settings_File());
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

// A folder, a named pipe or a link to a device where the scanner's working recording goes, with the
// recording on in the settings: none is the program's file. The start goes on behind the message,
// which shows over the main window without holding anything back; the recording stays off, the
// program closes with its settings written as they were, and what stood there still stands.
TEST_F(Program_Run, WhatIsNoFileWhereTheScannerRecordingGoesHoldsNothingBackAndStays)
{
    const QString data = QFileInfo(Expected_Settings_File()).path();
    const QString scan = data + QStringLiteral("/Oscilloscope/Scan.tmp");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Oscilloscope")));
    const struct
    {
        const char *kind;
        std::function<bool()> make, stands;
    } cases[] = {
        // First: the message is told once in a run, until a recording is written again.
        {"folder", [&] { return QDir().mkdir(scan); },
         [&] { return QFileInfo(scan).isDir() && !QFileInfo(scan).isSymLink(); }},
        {"named pipe", [&] { return Named_Pipe_Make(scan); }, [&] { return Named_Pipe_Is(scan); }},
        {"link to /dev/null", [&] { return QFile::link(QStringLiteral("/dev/null"), scan); },
         [&] { return QFileInfo(scan).symLinkTarget() == QStringLiteral("/dev/null"); }},
    };
    auto notice = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("OBD_Recording_Notice"))
                return qobject_cast<QMessageBox *>(w);
        return static_cast<QMessageBox *>(nullptr);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const bool first = &c == &cases[0];
        ASSERT_TRUE(c.make());
        QFile settings(Expected_Settings_File());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("OBD_Write_File               True {}\r\n");
        settings.close();

        closed = 0;
        const Waiting_Box_Watch watch(5000ms);
        bool done = false;
        EXPECT_TRUE(Returns_At_Once(scan, [&] {
            Start(false);
            done = true;
        }, 10000ms));
        ASSERT_TRUE(done);
        EXPECT_FALSE(watch.held) << "the start waited for the message";
        EXPECT_TRUE(Settings.OBD_Write_File);
        if (first) {
            ASSERT_NE(notice(), nullptr);
            EXPECT_FALSE(notice()->isVisible()); // not before the main window
        }
        Form_Orvix->show();
        if (first) {
            ASSERT_TRUE(Wait_Until([&] { return notice() && notice()->isVisible(); }, Event_Timeout, "the message"));
            EXPECT_TRUE(Main_Shown);
            EXPECT_FALSE(notice()->isModal());
            // What stands at the name is said, not the folder, which can be written.
            EXPECT_TRUE(notice()->text().contains(QStringLiteral("a folder stands at its name"))) << notice()->text().toStdString();
            EXPECT_TRUE(notice()->text().endsWith(QDir::toNativeSeparators(scan))) << notice()->text().toStdString();
        }
        EXPECT_TRUE(c.stands()) << "after the start";

        EXPECT_TRUE(Returns_At_Once(scan, [&] {
            Form_Orvix->close();
            EXPECT_TRUE(Wait_Closed(3000));
        }, 10000ms));
        Windows_Destroy(windows);
        EXPECT_TRUE(c.stands()) << "after the close";
        EXPECT_EQ(PRM_Read_Key_Of_File(Expected_Settings_File(), QStringLiteral("OBD_Write_File")), QStringLiteral("True"));
        delete notice();
        QFile::remove(scan);
        QDir().rmdir(scan);
    }
}

TEST_F(Program_Run, ActivationAfterTheDetectionWindowClosedAsksForTheParameters)
{
    Start();
    Settings.All_Togetheer = false;
    Action_Queue_Clear();
    Link_Connected = true;
    Window_By_Name(QStringLiteral("Form_Inject_Detect"))->show();
    EXPECT_EQ(Action_Queue_Take(), 22); // showing the window starts a detection
    Window_By_Name(QStringLiteral("Form_Inject_Detect"))->close();
    EXPECT_TRUE(Inject_Detect_Closed);
    Form_Orvix->FormActivate();
    EXPECT_EQ(Action_Queue_Take(), 12);
    EXPECT_FALSE(Inject_Detect_Closed);
    Link_Connected = false;
    Form_Orvix->close();
    EXPECT_TRUE(Wait_Closed(3000));
}

TEST_F(Program_Run, ConnectedControlsFollowTheConnection)
{
    Start(false);
    Connected_Controls_Enable(true);
    EXPECT_TRUE(ACB_Bar().Button_ACB_Begin->isEnabled());
    EXPECT_TRUE(Form_Orvix->Button_GEN_GI->isEnabled());
    EXPECT_TRUE(Form_Orvix->Menu_Tools_Password->isEnabled());
    Connected_Controls_Enable(false);
    EXPECT_FALSE(Form_Orvix->Button_ERR_Erase->isEnabled());
    EXPECT_FALSE(Form_Orvix->Button_GEN_GI->isEnabled());
    EXPECT_FALSE(Form_Orvix->Menu_File_Receive_CFG->isEnabled());
}

TEST(MainHint, PaddedToTheControlWidthThenCutByThree)
{
    const QFont font = QApplication::font();
    EXPECT_EQ(Main_Hint_Text(QStringLiteral("abcdef"), font, 0), QStringLiteral("def"));
    const QString wide = Main_Hint_Text(QStringLiteral("[1..100]"), font, 200);
    EXPECT_TRUE(wide.endsWith(QStringLiteral("[1..100]")));
    EXPECT_TRUE(wide.startsWith(QLatin1Char(' ')));
    const int full = QFontMetrics(font).horizontalAdvance(QStringLiteral("   ") + wide);
    EXPECT_GE(full, 200);
}

// A stand-in for a program the program starts: a script that writes the transport variable it was
// given, in brackets ("(unset)" when absent), to <its path>.seen.
QString Reporting_Program(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("#!/bin/sh\nprintf '[%s]' \"${QT_XCB_NO_MITSHM-(unset)}\" > \"$0.part\" && mv \"$0.part\" \"$0.seen\"\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// What the stand-in at `path` wrote once it has run (taken away for the next run).
QByteArray Reported(const QString &path)
{
    const QString seen = path + QStringLiteral(".seen");
    if (!Wait_Until([&] { return QFile::exists(seen); }, Process_Timeout, "the started program's report"))
        return QByteArray();
    QFile report(seen);
    const QByteArray said = report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
    report.remove();
    return said;
}

// The program sends its pictures over the connection unless the user chose otherwise; the choice is
// its own: what it starts (a companion, the desktop's opener of a link, the browser found where no
// opener is installed) gets the variable as the user had it.
TEST(DisplayTransport, PicturesGoOverTheConnectionUnlessTheUserChose)
{
    ASSERT_EQ(Process_Thread_Count(), 1) << "the environment is set with one thread";
    const QByteArray before = qgetenv("QT_XCB_NO_MITSHM");
    const bool was_set = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    QTemporaryDir opener, browser;
    ASSERT_TRUE(opener.isValid() && browser.isValid());
    const QString companion = Reporting_Program(opener.filePath(QStringLiteral("Viewer.exe")));
    const QString xdg_open = Reporting_Program(opener.filePath(QStringLiteral("xdg-open")));
    const QString firefox = Reporting_Program(browser.filePath(QStringLiteral("firefox")));
    ASSERT_FALSE(companion.isEmpty() || xdg_open.isEmpty() || firefox.isEmpty());
    struct Case {
        const char *given; // nullptr: not set
        const char *expected;
        const char *started; // what the programs started see
    };
    // The user's own "1" first: the program sets nothing then.
    for (const Case &c : {Case{"1", "1", "[1]"}, Case{"0", "0", "[0]"}, Case{"", "", "[]"}, Case{nullptr, "1", "[(unset)]"}}) {
        SCOPED_TRACE(c.given ? c.given : "(not set)");
        if (c.given)
            qputenv("QT_XCB_NO_MITSHM", c.given);
        else
            qunsetenv("QT_XCB_NO_MITSHM");
        Display_Transport_Choose();
        EXPECT_TRUE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
        EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), QByteArray(c.expected));

        ASSERT_TRUE(Child_Start_Detached(companion, {}));
        EXPECT_EQ(Reported(companion), QByteArray(c.started)) << "a companion";
        const QUrl link(QStringLiteral("https://example.org/manual"));
        Desktop_Search_Set(QStringLiteral("xcb"), {opener.path()});
        EXPECT_TRUE(Desktop_Open_Url(link));
        EXPECT_EQ(Reported(xdg_open), QByteArray(c.started)) << "the desktop's opener";
        Desktop_Search_Set(QStringLiteral("xcb"), {browser.path()});
        EXPECT_TRUE(Desktop_Open_Url(link));
        EXPECT_EQ(Reported(firefox), QByteArray(c.started)) << "the browser where no opener is installed";
        Desktop_Search_Set(QString(), {});
        EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), QByteArray(c.expected)) << "the program's own left as it is";
    }
    if (was_set)
        qputenv("QT_XCB_NO_MITSHM", before);
    else
        qunsetenv("QT_XCB_NO_MITSHM");
}

} // namespace
