// The language chosen in the settings file, with its file in the program's Language folder: the
// main window and the message window show its texts, and a key the file lacks shows the English
// text. Once inside the test process through the real start-up, and once from outside: the built
// program on an X server, its windows looked at through X.

#include "app/program_main.h"
#include "program_in_process.h"
#include "app/program_implementation.h"
#include "app/startup_wiring.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core_ui/form_msg.h"
#include "core/ui_action.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "support/temp_home.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString Fixture = QStringLiteral(ORVIX_TEST_DATA "/Language/Polski.lng");

// Polish texts of the fixture (Windows-1250 in the file), as shown.
const QString Configuration_PL = QStringLiteral("Konfiguracja");
const QString Message_PL = QStringLiteral("Komunikat");
const QString Check_PL = QString::fromUtf8("Sprawdzanie port\xc3\xb3w po\xc5\x82\xc4\x85" "czenia");

// A program folder "<home>/Shop/Orvix" holding Language/Polski.lng, and the settings file of a
// program of the given name choosing the language.
QString Program_Folder_With_Language(const Temp_Home &home, const QString &program_name, const QString &language)
{
    const QString folder = home.path() + QStringLiteral("/Shop/Orvix");
    QDir().mkpath(folder + QStringLiteral("/Language"));
    QFile::copy(Fixture, folder + QStringLiteral("/Language/Polski.lng"));
    const QString data = home.documents() + QStringLiteral("/Shop/") + program_name;
    QDir().mkpath(data);
    PRM_Write_Key(data + QLatin1Char('/') + program_name + QStringLiteral(".ini"), QStringLiteral("Language"), language);
    return folder;
}

class Language_Run : public Program_In_Process<>
{
protected:
    void Start(const QString &language)
    {
        const QString name = Program_Name_Of(QCoreApplication::applicationFilePath());
        QDir::setCurrent(Program_Folder_With_Language(home, name, language));
        windows = Windows_Create();
        Main_After_Create();
        Form_Orvix->show();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(Language_Run, MainWindowAndMessagesShowTheChosenLanguage)
{
    Start(QStringLiteral("Polski"));
    ASSERT_EQ(Settings.Language, QStringLiteral("Polski"));
    TForm_Orvix &f = *Form_Orvix;
    EXPECT_EQ(f.Button_CFG->text(), Configuration_PL);
    EXPECT_EQ(f.Button_CLB->text(), QStringLiteral("Kalibracja"));
    EXPECT_EQ(f.Label_GEN_RPM->text(), QStringLiteral("Obroty silnika"));
    EXPECT_EQ(f.Label_INF_Error->text(), QString::fromUtf8("Brak po\xc5\x82\xc4\x85" "czenia"));
    EXPECT_EQ(f.Menu_File->title(), QStringLiteral("Plik"));
    EXPECT_EQ(f.Menu_View->title(), QStringLiteral("Widok"));
    // Keys the language file lacks: English.
    EXPECT_EQ(f.Label_GEN_Load->text(), QStringLiteral("Injector load"));
    EXPECT_EQ(f.Menu_About->title(), QStringLiteral("About"));
    EXPECT_EQ(f.Menu_File_Exit->text(), QStringLiteral("Exit"));

    // The first showing's message, in the language; then a message whose key the file lacks.
    ASSERT_TRUE(Wait_Until([] { return Form_MSG && Form_MSG->isVisible() && Form_MSG->Label_MSG_Text; }, Event_Timeout, "message window"));
    EXPECT_EQ(Form_MSG->windowTitle(), Message_PL);
    MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_ID"), clRed);
    ASSERT_TRUE(Wait_Until([] { return MSG_Open && MSG_Kind == MSG_Kinds::Key_Text && Form_MSG->Label_MSG_Text; }, Event_Timeout, "message window"));
    EXPECT_EQ(Form_MSG->windowTitle(), Message_PL);
    EXPECT_EQ(Form_MSG->Label_MSG_Text->text(), QStringLiteral("Configuration is changed"));
    MSG_Show(MSG_Kinds::Bluetooth_Check, QString(), clBlue);
    ASSERT_TRUE(Wait_Until([] { return MSG_Open && MSG_Kind == MSG_Kinds::Bluetooth_Check && Form_MSG->Label_MSG_Text; }, Event_Timeout, "message window"));
    EXPECT_EQ(Form_MSG->Label_MSG_Text->text(), Check_PL);
}

TEST_F(Language_Run, ChangingTheLanguageReappliesTheTexts)
{
    Start(QStringLiteral("Polski"));
    ASSERT_EQ(Form_Orvix->Button_CFG->text(), Configuration_PL);
    // What the Language menu does while the window is maximised: deferred action 11.
    Settings.Language = QStringLiteral("English");
    UI_Action_Post(11, 10);
    EXPECT_TRUE(Wait_Until([] { return Form_Orvix->Button_CFG->text() == QLatin1String("Configuration"); }, Event_Timeout, "English texts"));
    EXPECT_EQ(Form_Orvix->Menu_File->title(), QStringLiteral("File"));
    EXPECT_EQ(Form_Orvix->Label_INF_Error->text(), QStringLiteral("Disconnect"));
}

TEST_F(Language_Run, LanguageNameWithAPathFallsBackToEnglish)
{
    Start(QStringLiteral("../Orvix/Language/Polski"));
    EXPECT_EQ(Form_Orvix->Button_CFG->text(), QStringLiteral("Configuration"));
    EXPECT_EQ(Form_Orvix->Menu_File->title(), QStringLiteral("File"));
}

// ---- From outside --------------------------------------------------------------------------------

namespace {

struct Outside_Run
{
    QStringList titles;   // titles of the top-level windows seen
    QImage main;          // picture of the main window
    bool ran = false;
};

// Runs the built program on its own X server with the language chosen in its settings file.
Outside_Run Run_On_X(const QString &language)
{
    Outside_Run run;
    Temp_Home home;   // the program's HOME: its documents folder holds the settings file
    const QString folder = Program_Folder_With_Language(home, QStringLiteral("ORVIX 5"), language);
    const QString out = home.path() + QStringLiteral("/pictures");
    QProcess x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));   // the tests run offscreen
    x.setProcessEnvironment(env);
    x.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"), QStringLiteral("python3"),
             QStringLiteral(ORVIX_SOURCE_DIR "/tests/app/xvfb_windows_check.py"),
             QStringLiteral(ORVIX_PROGRAM_DIR "/ORVIX 5"), folder, out, QStringLiteral("2")});
    if (!x.waitForFinished(90000)) {
        x.kill();
        x.waitForFinished(3000);
        return run;
    }
    for (const QString &line : QString::fromUtf8(x.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("window ")))
            run.titles << line.section(QLatin1Char(' '), 3);
    run.main.load(out + QStringLiteral("/main.png"));
    run.ran = true;
    return run;
}

} // namespace

TEST(Language_From_Outside, ProgramOnAnXServerShowsTheChosenLanguage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "no xvfb-run or python3";
    ASSERT_TRUE(QFileInfo(QStringLiteral(ORVIX_PROGRAM_DIR "/ORVIX 5")).isExecutable()) << "build the program first";

    const Outside_Run polish = Run_On_X(QStringLiteral("Polski"));
    ASSERT_TRUE(polish.ran);
    // The main window: "ORVIX" at creation, then the caption with the program's name.
    EXPECT_TRUE(std::any_of(polish.titles.begin(), polish.titles.end(),
                            [](const QString &t) { return t.startsWith(QLatin1String("ORVIX")); }))
        << polish.titles.join(QLatin1Char('|')).toStdString();
    // The message window of the first showing carries the language's caption.
    EXPECT_TRUE(polish.titles.contains(Message_PL)) << polish.titles.join(QLatin1Char('|')).toStdString();

    const Outside_Run english = Run_On_X(QStringLiteral("English"));
    ASSERT_TRUE(english.ran);
    EXPECT_TRUE(english.titles.contains(QStringLiteral("Message"))) << english.titles.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(english.titles.contains(Message_PL));

    // The menu bar reads differently: the captions went through the language tables.
    ASSERT_FALSE(polish.main.isNull());
    ASSERT_FALSE(english.main.isNull());
    ASSERT_EQ(polish.main.size(), english.main.size());
    const QRect menu_bar(0, 0, polish.main.width(), 18);
    EXPECT_NE(polish.main.copy(menu_bar), english.main.copy(menu_bar));
}
