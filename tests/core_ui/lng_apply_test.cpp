// The language texts written into a main window: its menu, page bar, indicator column and info line
// found by name, in the language chosen in the settings, with the English text where the language
// file lacks a key.

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/lng_apply.h"
#include "support/fake_windows.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The named controls of the main window that the texts go to, with placeholder captions.
class Main_Texts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_settings = Settings;
        saved_language_dir = Language_Dir;
        Window_Fakes_Reset();
        saved_connected = Link_Connected;
        Language_Dir = QStringLiteral(ORVIX_TEST_DATA "/Language");
        Settings.Language = QStringLiteral("Polski");   // Windows-1250, by the language name
        Settings.Font_Charset = 1;
        Settings.English_Menu = false;
        Link_Connected = false;

        main.setObjectName(QStringLiteral("Form_Orvix"));
        auto *panel = new QWidget(&main);
        main.setCentralWidget(panel);
        for (const char *name : {"Label_GEN_RPM", "Label_GEN_Load", "Label_GEN_Range", "Label_GEN_TVap",
                                 "Label_GEN_PDiff", "Label_GEN_Status", "Label_INF_Error"}) {
            auto *label = new QLabel(QStringLiteral("placeholder"), panel);
            label->setObjectName(QLatin1String(name));
        }
        for (const char *name : {"Button_CLB", "Button_CFG", "Button_TAB", "Button_OSC", "Button_ERR", "Button_OBD",
                                 "Button_GEN_Status"}) {
            auto *button = new QPushButton(panel);
            button->setObjectName(QLatin1String(name));
        }
        QMenu *file = main.menuBar()->addMenu(QStringLiteral("Menu_File"));
        file->setObjectName(QStringLiteral("Menu_File"));
        file->addAction(QStringLiteral("Menu_File_Exit"))->setObjectName(QStringLiteral("Menu_File_Exit"));
        QMenu *tools = main.menuBar()->addMenu(QStringLiteral("Menu_Tools"));
        tools->setObjectName(QStringLiteral("Menu_Tools"));
        QMenu *about = main.menuBar()->addMenu(QStringLiteral("Menu_About"));
        about->setObjectName(QStringLiteral("Menu_About"));
        main.menuBar()->addAction(QStringLiteral("Menu_Messenger"))->setObjectName(QStringLiteral("Menu_Messenger"));
        Window_Fakes().Main_Window.On_Main_Window_Widget = [this]() -> QWidget * { return &main; };
    }
    void TearDown() override
    {
        LNG_Free();
        Settings = saved_settings;
        Language_Dir = saved_language_dir;
        Window_Fakes_Reset();
        Link_Connected = saved_connected;
    }
    QString Text(const char *name) const
    {
        QObject *o = main.findChild<QObject *>(QLatin1String(name));
        if (auto *label = qobject_cast<QLabel *>(o))
            return label->text();
        if (auto *button = qobject_cast<QPushButton *>(o))
            return button->text();
        if (auto *menu = qobject_cast<QMenu *>(o))
            return menu->title();
        if (auto *action = qobject_cast<QAction *>(o))
            return action->text();
        return QStringLiteral("<none>");
    }
    // What the settings start does: the texts, then the menus.
    void Apply()
    {
        LNG_Apply_All();
        LNG_Apply_Menus();
    }

    QMainWindow main;
    Settings_Class saved_settings;
    QString saved_language_dir;
    bool saved_connected = false;
};

} // namespace

TEST_F(Main_Texts, CaptionsFollowTheLanguageWithEnglishForMissingKeys)
{
    Apply();
    const struct {
        const char *control;
        const char *text;   // UTF-8
    } expected[] = {
        {"Button_CFG", "Konfiguracja"},
        {"Button_CLB", "Kalibracja"},
        {"Button_OSC", "Oscyloskop"},
        {"Button_ERR", "B\xc5\x82\xc4\x99" "dy"},
        {"Button_TAB", "MAP (rpm)"},                       // fixed texts
        {"Button_OBD", "OBD"},
        {"Label_GEN_RPM", "Obroty silnika"},
        {"Label_GEN_Range", "Niestabilno\xc5\x9b\xc4\x87 biegu ja\xc5\x82owego"},
        {"Label_GEN_Load", "Injector load"},               // not in the file: English
        {"Label_GEN_TVap", "Vaporizer, \xc2\xb0" "C"},      // English text, untranslated unit
        {"Label_GEN_PDiff", "Differential, bar"},
        {"Label_INF_Error", "Brak po\xc5\x82\xc4\x85" "czenia"},   // no controller
        {"Button_GEN_Status", "&Mode"},
        {"Label_GEN_Status", "placeholder"},               // no work mode yet: keeps its caption
        {"Menu_File", "Plik"},
        {"Menu_Tools", "Narz\xc4\x99" "dzia"},
        {"Menu_About", "About"},
        {"Menu_File_Exit", "Exit"},
        {"Menu_Messenger", "Consultation"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(Text(e.control), QString::fromUtf8(e.text)) << e.control;
}

TEST_F(Main_Texts, EnglishMenuLeavesTheRestInTheLanguage)
{
    Settings.English_Menu = true;
    Apply();
    EXPECT_EQ(Text("Menu_File"), QStringLiteral("File"));
    EXPECT_EQ(Text("Menu_Tools"), QStringLiteral("Tools"));
    EXPECT_EQ(Text("Button_CFG"), QStringLiteral("Konfiguracja"));
    EXPECT_EQ(Settings.Language, QStringLiteral("Polski"));
}

TEST_F(Main_Texts, ChangingTheLanguageRewritesTheCaptions)
{
    Apply();
    ASSERT_EQ(Text("Menu_File"), QStringLiteral("Plik"));
    Settings.Language = QStringLiteral("English");
    Apply();
    EXPECT_EQ(Text("Menu_File"), QStringLiteral("File"));
    EXPECT_EQ(Text("Button_CFG"), QStringLiteral("Configuration"));
    EXPECT_EQ(Text("Label_INF_Error"), QStringLiteral("Disconnect"));
    // A language whose file is missing: English, nothing else happens.
    Settings.Language = QStringLiteral("Klingon");
    Apply();
    EXPECT_EQ(Text("Label_GEN_RPM"), QStringLiteral("R.P.M."));
}

TEST_F(Main_Texts, WorkModeAndInfoLineFollowTheLink)
{
    int mode = 4;
    int info_updates = 0;
    Window_Fakes().Main_Window.On_Work_Mode = [&] { return mode; };
    Window_Fakes().Main_Window.On_Info_Line_Update = [&] { ++info_updates; };
    Settings.Language = QStringLiteral("English");
    Apply();
    EXPECT_EQ(Text("Label_GEN_Status"), QStringLiteral("Gas"));
    EXPECT_EQ(info_updates, 0);
    mode = 3;   // no such work mode: the label keeps what it shows
    Link_Connected = true;
    Apply();
    EXPECT_EQ(Text("Label_GEN_Status"), QStringLiteral("Gas"));
    EXPECT_EQ(info_updates, 1);   // the link rewrites the info line while connected
}
