// The language texts written into a main window: its captions, hints and menus found by name, in
// the language chosen in the settings, with the English text where the language file lacks a key;
// the cached texts; and the order in which the other subsystems re-text their windows.

#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core_ui/lng_apply.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

// The main window's menu pass (its own tests are with the main window) as these windows need it:
// the key of each menu caption here is the menu's name.
void Menu_Captions_By_Name(QMainWindow &main)
{
    for (QMenu *menu : main.findChildren<QMenu *>())
        menu->setTitle(LNG_Text_Or_Key(menu->objectName()));
    for (QAction *item : main.findChildren<QAction *>())
        if (!item->objectName().isEmpty() && !item->menu())
            item->setText(LNG_Text_Or_Key(item->objectName()));
}

// ---- The window of the existing tests: a few named controls and menus ---------------------------

// The named controls of the main window that the texts go to, with placeholder captions.
class Main_Texts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_settings = Settings;
        saved_language_dir = Language_Dir;
        Window_Fakes_Reset();
        Fakes_Reset();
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
        ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([this]() -> QWidget * { return &main; });
        ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([this]() -> QWidget * { return &main; });
        ON_CALL(Window_Fakes().Window_Texts, Menu_Translate).WillByDefault([this] { Menu_Captions_By_Name(main); });
    }
    void TearDown() override
    {
        LNG_Free();
        Settings = saved_settings;
        Language_Dir = saved_language_dir;
        Window_Fakes_Reset();
        Fakes_Reset();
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
    ON_CALL(Window_Fakes().Window_Texts, Work_Mode).WillByDefault([&] { return mode; });
    ON_CALL(Window_Fakes().Window_Texts, Info_Line_Update).WillByDefault([&] { ++info_updates; });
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

namespace {

// ---- Every control of the text tables ----------------------------------------------------------

struct Pair
{
    const char *control;
    const char *key;
};

// The text pass's own tables as pairs of names: every control of them is made below and must show
// its key. Which key a control shows is checked apart from these (ControlsShowTheKeysNamedForThem).
std::vector<Pair> As_Pairs(const QList<LNG_Text_Pair> &list)
{
    static std::list<QByteArray> names;   // the bytes behind the pairs, for the life of the program
    std::vector<Pair> pairs;
    for (const LNG_Text_Pair &p : list) {
        const char *control = names.emplace_back(p.Control.toLatin1()).constData();
        pairs.push_back({control, names.emplace_back(p.Key.toLatin1()).constData()});
    }
    return pairs;
}

// Plain captions: control, key (its own name where it shows the key of that name).
const std::vector<Pair> Plain_Captions = As_Pairs(LNG_Caption_Pairs());
const std::vector<Pair> Page_Hint_Pairs = As_Pairs(LNG_Page_Hint_Pairs());
const std::vector<Pair> CFG_Hint_Pairs = As_Pairs(LNG_CFG_Hint_Pairs());

// Captions composed of texts and fixed parts: control, expected caption in the test language.
const Pair Composed_Captions[] = {
    {"Label_GEN_GI", "T:Gas, T:Dim_MS_Short"},
    {"Label_GEN_PI", "T:Petrol, T:Dim_MS_Short"},
    {"Label_GEN_TVap", "T:Label_GEN_TempVap, \xc2\xb0" "C"},
    {"Label_GEN_TGas", "T:Label_GEN_TempGas, \xc2\xb0" "C"},
    {"Label_GEN_TIn", "T:Label_GEN_TempInside, \xc2\xb0" "C"},
    {"Label_GEN_PVap", "T:Label_GEN_PressureVap, T:Dim_Bar_Long"},
    {"Label_GEN_PColl", "T:Label_GEN_PressureCollector, T:Dim_Bar_Long"},
    {"Label_GEN_PDiff", "T:Label_GEN_PressureDifferent, T:Dim_Bar_Long"},
    {"Label_GEN_Power", "T:Label_GEN_Power, T:Dim_Volt_Short"},
    {"Label_GEN_LS", "T:Label_GEN_Liambda, T:Dim_Volt_Short"},
    {"Label_GEN_JET", ">0< / T:Label_GEN_Jets / <0>"},
    {"Button_CFG_Transmit", "\"T\" - T:Button_CFG_Transmitt"},
    {"Button_CLB_Transmit", "\"T\" - T:Button_CLB_Transmitt"},
    {"Button_TAB_RPM_Transmit", "\"T\" - T:Button_CFG_Transmitt"},
    {"Button_CFG_Receive", "\"R\" - T:Button_CFG_Receiv"},
    {"Button_CLB_Receive", "\"R\" - T:Button_CLB_Receiv"},
    {"Button_TAB_RPM_Receive", "\"R\" - T:Button_CFG_Receiv"},
    {"Label_CFG_GPG_BO_PressH", "T:Label_CFG_BO_Press_High (T:Dim_Bar_Long) >"},
    {"Label_CFG_GPG_BO_PressL", "T:Label_CFG_BO_Press_Low (T:Dim_Bar_Long) <"},
    {"Label_CFG_GPG_BO_Period", "T:Label_CFG_BO_Gas_Period(T:Dim_MS_Short)"},
    {"Label_CFG_GPG_BO_Pulse", "T:Label_CFG_BO_Gas_Pulse(T:Dim_MS_Short)"},
    {"Label_CFG_TVapPG", "T:Label_CFG_PG_Temper >"},
    {"Label_CFG_PDiffPG", "T:Label_CFG_PG_Pressure >"},
    {"Label_CFG_RpmPG", "T:Label_CFG_PG_RPM >"},
    {"Label_CFG_PDiffHighGP", "T:Label_CFG_GP_Pressure >"},
    {"Label_CFG_GPG_RPM_PW_Petrol", "T:Label_CFG_GP_RPM_Petrol >"},
    {"Label_CFG_PI_Enrich_Power_RPM", "T:Label_CFG_Enrichment_Petrol_RPM >"},
    {"Label_CFG_PI_Enrich_Power_Time", "T:Label_CFG_Enrichment_Petrol_mls >"},
    {"Label_CFG_PDiffLowGP", "T:Label_CFG_GP_Pressure <"},
    {"Label_CFG_TVapGP", "T:Label_CFG_GP_TempVap <"},
    {"Label_CFG_GPG_RPM_PW_Gas", "T:Label_CFG_GP_RPM_Gas <"},
    {"Label_CFG_GPG_RPM_IR_Petrol", "T:Label_CFG_GP_RPM_Petrol <"},
    {"Label_CFG_GI_Season", "T:Label_CFG_Inject_Auto <"},
    {"Label_CFG_PI_Enrich_Press_Drop", "T:Label_CFG_PI_Enrich_Pet_Vacuum <"},
    {"Label_CFG_PrechTempPG", "T:Label_CFG_PG_Preheating_TempGas"},
    {"Label_Car_Data_Mils", "T:Mileage (T:Dim_Km_Short)"},
    {"Label_CLB_X_Down", "T:Label_CLB_Petrol_Point, T:Dim_MS_Short"},
    {"Button_OSC_File_Load_1", "T:Button_OSC_FromFile 1"},
    {"Button_OSC_File_Load_2", "T:Button_OSC_FromFile 2"},
    {"Button_ERR_Erase", "T:Button_ERR_Clear Errors"},   // "Errors" is in neither table
    {"Label_CFG_Fac_DD_DiffPress", "T:GroupBox_CFG_DiffPress, T:Label_CFG_Supp_DiffPress_Dim"},
    {"Label_CFG_Fac_DD_Power", "T:GroupBox_CFG_Power, T:Label_CFG_Supp_Lambda_Dim"},
    // The vacuum word in the language being applied, not the one cached by the last pass.
    {"Label_CFG_Fac_DD_Vacuum", "T:Label_CLB_Vacuum, T:Label_CFG_Supp_DiffPress_Dim"},
    {"Label_CFG_Fac_DD_Support", "T:Label_CFG_Support"},
    {"Label_CFG_Fac_DD_Temp", "T:Label_GEN_Temp, \xc2\xb0" "C"},
    {"Label_DIC_Range", "T:OBD_Range,%"},
    {"Label_DIC_Sensitivity", "T:OBD_Sensitivity, T:Dim_Sec_Long"},
    {"Label_DIC_Idle_Run", "T:OBD_Idle_Run, T:Dim_MS_Short"},
    {"Label_DIC_Vacuum", "T:OBD_Vacuum, T:Dim_Bar_Long"},
    {"Button_TAB", "MAP (rpm)"},
    {"Button_OBD", "OBD"},
    {"Label_INF_Error", "T:Panel_ConnectStatus_Not_Connect"},
};

// Keys written into the test language with an empty text or left out: their English texts show.
const char *const Keys_Empty_In_File[] = {"Label_ERR_Current"};
const char *const Keys_Left_Out[] = {"Value_Injectors", "Label_ERR_Indic_GEN", "OSC_View_Grid_Hint", "Errors"};

// Keys are found without regard to letter case ("Turn_ON" is "Turn_On"), so the test language's
// text of such a key may carry either spelling.
::testing::AssertionResult Same_Key_Text(const QString &shown, const QString &expected)
{
    if (shown.compare(expected, Qt::CaseInsensitive) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shows \"" << shown.toStdString() << "\", expected \""
                                         << expected.toStdString() << '"';
}

QString Key_Text(const char *key)
{
    return QStringLiteral("T:") + QLatin1String(key);
}

// A window holding a control of every name the text tables give, of the kind the name says, and a
// language "Test" whose text of every key is "T:" and the key.
class Window_Texts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_settings = Settings;
        saved_language_dir = Language_Dir;
        saved_connected = Link_Connected;
        Window_Fakes_Reset();
        Fakes_Reset();
        ASSERT_TRUE(dir.isValid());
        Language_Dir = dir.path();
        Settings.Language = QStringLiteral("Test");
        Settings.Font_Charset = 0;
        Settings.English_Menu = false;
        Settings.Hint_Length = 30;
        Link_Connected = false;
        Write_Test_Language();

        panel = new QWidget(&main);
        main.setCentralWidget(panel);
        QSet<QString> made;
        const auto make = [&](const char *name) {
            if (!made.contains(QLatin1String(name))) {
                made.insert(QLatin1String(name));
                Make_Control(name);
            }
        };
        for (const Pair &p : Plain_Captions)
            make(p.control);
        for (const Pair &p : Composed_Captions)
            make(p.control);
        for (const Pair &p : Page_Hint_Pairs)
            make(p.control);
        for (const Pair &p : CFG_Hint_Pairs)
            make(p.control);
        make("Panel_ACB_Error");
        make("Label_GEN_Status");
        make("Label_CFG_GLS_SW_Mode");
        ON_CALL(Window_Fakes().Window_Texts, Main_Window_Widget).WillByDefault([this]() -> QWidget * { return &main; });
        ON_CALL(Window_Fakes().Window_Fonts, Main_Window_Widget).WillByDefault([this]() -> QWidget * { return &main; });
        ON_CALL(Window_Fakes().Window_Texts, Menu_Translate).WillByDefault([this] { Menu_Captions_By_Name(main); });
    }
    void TearDown() override
    {
        LNG_Free();
        Settings = saved_settings;
        Language_Dir = saved_language_dir;
        Link_Connected = saved_connected;
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    void Write_Test_Language()
    {
        QSet<QString> keys;
        for (const QString &k : LNG_English_Keys())
            keys.insert(k);
        for (const Pair &p : Plain_Captions)
            keys.insert(QLatin1String(p.key));
        for (const Pair &p : Page_Hint_Pairs)
            keys.insert(QLatin1String(p.key));
        for (const Pair &p : CFG_Hint_Pairs)
            keys.insert(QLatin1String(p.key));
        for (const char *k : {"Gas", "Petrol", "Mileage", "Errors", "Label_GEN_TempInside", "OBD_Fac", "OBD_Avr",
                              "CFG_RPM_Engine_Off_Name_1", "CFG_RPM_Engine_Off_Name_2", "CFG_RPM_Engine_Off_Name_3",
                              "CFG_RPM_Engine_Off_Data_1", "CFG_RPM_Engine_Off_Data_2", "CFG_RPM_Engine_Off_Data_3"})
            keys.insert(QLatin1String(k));
        for (const QString &k : LNG_Cached_Keys())
            keys.insert(k);
        for (const char *k : Keys_Left_Out)
            keys.remove(QLatin1String(k));
        QByteArray file = "Test language\r\n";
        for (const QString &k : keys) {
            bool empty = false;
            for (const char *e : Keys_Empty_In_File)
                empty = empty || k == QLatin1String(e);
            file += k.toLatin1() + (empty ? QByteArray() : " T:" + k.toLatin1()) + "\r\n";
        }
        QFile out(dir.filePath(QStringLiteral("Test.lng")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }

    QWidget *Make_Control(const char *name)
    {
        const QString n = QLatin1String(name);
        QWidget *w = nullptr;
        if (n.startsWith(QLatin1String("Label_")) || n.startsWith(QLatin1String("Image_")))
            w = new QLabel(QStringLiteral("placeholder"), panel);
        else if (n.startsWith(QLatin1String("Button_")))
            w = new QPushButton(QStringLiteral("placeholder"), panel);
        else if (n.startsWith(QLatin1String("GroupBox_")))
            w = new QGroupBox(QStringLiteral("placeholder"), panel);
        else if (n.startsWith(QLatin1String("CheckBox_")))
            w = new QCheckBox(panel);
        else
            w = new QWidget(panel);
        w->setObjectName(n);
        return w;
    }

    QString Caption(const char *name) const
    {
        QObject *o = main.findChild<QObject *>(QLatin1String(name));
        if (auto *label = qobject_cast<QLabel *>(o))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(o))
            return button->text();
        if (auto *group = qobject_cast<QGroupBox *>(o))
            return group->title();
        return o ? o->property("Caption").toString() : QStringLiteral("<none>");
    }
    QString Hint(const char *name) const
    {
        auto *w = main.findChild<QWidget *>(QLatin1String(name));
        return w ? w->toolTip() : QStringLiteral("<none>");
    }
    // The text a key shows in the test language.
    static QString Shown(const char *key)
    {
        for (const char *k : Keys_Left_Out)
            if (qstrcmp(k, key) == 0)
                return LNG_English_Or_Key(QLatin1String(key));
        for (const char *k : Keys_Empty_In_File)
            if (qstrcmp(k, key) == 0)
                return LNG_English_Or_Key(QLatin1String(key));
        return Key_Text(key);
    }
    void Apply()
    {
        LNG_Apply_All();
        LNG_Apply_Menus();
    }

    QTemporaryDir dir;
    QMainWindow main;
    QWidget *panel = nullptr;
    Settings_Class saved_settings;
    QString saved_language_dir;
    bool saved_connected = false;
};

} // namespace

TEST_F(Window_Texts, EveryControlShowsItsKey)
{
    // Coming from English, so that a text left over from the last pass would show.
    Settings.Language = QStringLiteral("English");
    Apply();
    Settings.Language = QStringLiteral("Test");
    Apply();
    for (const Pair &p : Plain_Captions)
        EXPECT_TRUE(Same_Key_Text(Caption(p.control), Shown(p.key))) << p.control;
    for (const Pair &p : Composed_Captions)
        EXPECT_EQ(Caption(p.control), QString::fromUtf8(p.key)) << p.control;
    // A panel without a text of its own keeps its caption in a property.
    EXPECT_EQ(Caption("Panel_ACB_Error"), QStringLiteral("T:TabSheet_ACB_AutoCalibration T:ACB_TabSheet_Panel"));
}

TEST_F(Window_Texts, EveryControlShowsItsHint)
{
    Apply();
    for (const Pair &p : Page_Hint_Pairs) {
        const QString text = Text_Wrap_Hint(Shown(p.key), Settings.Hint_Length);
        const QString expected = qstrcmp(p.control, "Button_OSC_Begin") == 0 ? QStringLiteral("\"S\" - ") + text : text;
        EXPECT_EQ(Hint(p.control), expected) << p.control;
    }
    for (const Pair &p : CFG_Hint_Pairs)
        EXPECT_TRUE(Same_Key_Text(Hint(p.control), Shown(p.key))) << p.control;
    EXPECT_EQ(Hint("Label_CFG_GPG_RPM_PW_Petrol"), QStringLiteral("T:GP_RPM_Temp_Hint. T:GP_RPM_Petrol_Hint"));
    // The page hints are wrapped at the settings' hint length.
    Settings.Language = QStringLiteral("English");
    Settings.Hint_Length = 12;
    Apply();
    EXPECT_EQ(Hint("Button_CLB_ClearPetMap"), Text_Wrap_Hint(LNG_English(QStringLiteral("Button_MAP_Clear_Petrol_Hint")), 12));
    EXPECT_TRUE(Hint("Button_CLB_ClearPetMap").contains(QLatin1Char('\n')));
}

// Which key a control shows is fixed by the text tables, not derived from its name: a sample of them
// written out here must show. The tables give each control one key, and only keys the English table
// knows (a misspelt key would show itself).
TEST_F(Window_Texts, ControlsShowTheKeysNamedForThem)
{
    const Pair captions[] = {
        {"Label_CFG_Map_Record", "CheckBox_CFG_Save_Map"},
        {"Button_GEN", "Label_About_F1"},
        {"Label_GEN_RPM", "Label_GEN_RPM"},
        {"GroupBox_CFG_GI_Ratio", "GroupBox_CFG_GI_Ratio"},
        {"Label_CFG_CS", "RadioGroup_CFG_Check_Sensor_Din"},
        {"Label_ERR_Status", "Label_ERR_Current"},
        {"Label_CFG_GI_LPG", "Label_CFG_GasType_LPG"},
        {"Label_CLB_Cartogram", "Button_CLB_Map"},
        {"Button_Car_Owner_Print", "Print"},
        {"Button_DIC_Factors_Clear", "CFG_DIC_Factors_Clear_Hint"},
    };
    const Pair cfg_hints[] = {
        {"EditFloat_CFG_TVapPG", "PG_Temper_Hint"},
        {"Edit_Car_Owner_Search", "User_Find_Hint"},
        {"Label_CFG_PI_Lanos", "LANOS_ON_Injection_Hint"},
        {"CheckBox_CFG_CS_TurnOff_On", "Sensor_OFF_Hint"},
    };
    // The configuration editor hands the hints of its control table's rows to the pass.
    LNG_CFG_Hints_Add({{QStringLiteral("CheckBox_CFG_CS_TurnOff_On"), QStringLiteral("Sensor_OFF_Hint")},
                       {QStringLiteral("EditFloat_CFG_TVapPG"), QStringLiteral("PG_Temper_Hint")}});
    for (const char *row : {"CheckBox_CFG_CS_TurnOff_On", "EditFloat_CFG_TVapPG"})
        if (!main.findChild<QWidget *>(QLatin1String(row)))
            Make_Control(row);
    const Pair page_hints[] = {
        {"CheckBox_OSC_View_Lambda", "OSC_View_Liamb_Hint"},
        {"TrackBar_OSC_Scan_Step", "OSC_Step_Grid_Hint"},
    };
    Apply();
    for (const Pair &p : captions)
        EXPECT_TRUE(Same_Key_Text(Caption(p.control), Shown(p.key))) << p.control;
    for (const Pair &p : cfg_hints)
        EXPECT_TRUE(Same_Key_Text(Hint(p.control), Shown(p.key))) << p.control;
    for (const Pair &p : page_hints)
        EXPECT_EQ(Hint(p.control), Text_Wrap_Hint(Shown(p.key), Settings.Hint_Length)) << p.control;

    const QStringList english = LNG_English_Keys();
    const auto check = [&](const QList<LNG_Text_Pair> &pairs, const char *table) {
        QHash<QString, QString> key_of;
        for (const LNG_Text_Pair &p : pairs) {
            const auto it = key_of.constFind(p.Control);
            EXPECT_TRUE(it == key_of.constEnd() || it.value() == p.Key)
                << table << ": " << p.Control.toStdString() << " has two keys";
            key_of.insert(p.Control, p.Key);
            EXPECT_TRUE(english.contains(p.Key, Qt::CaseInsensitive))
                << table << ": " << p.Key.toStdString() << " of " << p.Control.toStdString() << " is no English key";
        }
    };
    check(LNG_Caption_Pairs(), "captions");
    check(LNG_Page_Hint_Pairs() + LNG_CFG_Hint_Pairs(), "hints");
}

TEST_F(Window_Texts, KeysMissingFromTheLanguageShowEnglish)
{
    Apply();
    // Left out of the file, or there with an empty text: the English text, never the key.
    EXPECT_EQ(Caption("Label_GEN_Load"), QStringLiteral("Injector load"));
    EXPECT_EQ(Caption("Label_ERR_Indic_GEN"), LNG_English(QStringLiteral("Label_ERR_Indic_GEN")));
    EXPECT_NE(Caption("Label_ERR_Indic_GEN"), QStringLiteral("Label_ERR_Indic_GEN"));
    EXPECT_EQ(Caption("Label_ERR_Status"), QStringLiteral("Current"));
    EXPECT_EQ(Hint("CheckBox_OSC_Grid"), Text_Wrap_Hint(QStringLiteral("Show the grid"), Settings.Hint_Length));
    // A key that neither table knows shows the key.
    EXPECT_EQ(Caption("Button_ERR_Erase"), QStringLiteral("T:Button_ERR_Clear Errors"));
    // The same lookups outside a pass.
    EXPECT_EQ(LNG_Text(QStringLiteral("Value_Injectors")), QStringLiteral("Injector load"));
    EXPECT_EQ(LNG_Text(QStringLiteral("Label_ERR_Current")), QStringLiteral("Current"));
    EXPECT_EQ(LNG_Text(QStringLiteral("Label_GEN_RPM")), QStringLiteral("T:Label_GEN_RPM"));
}

TEST_F(Window_Texts, ControlsMadeLaterArePickedUpByTheNextPass)
{
    // The hint comes from the configuration editor's rows, handed to the pass.
    LNG_CFG_Hints_Add({{QStringLiteral("EditFloat_CFG_TimerPG"), QStringLiteral("PG_Time_Hint")},
                       {QStringLiteral("Label_CFG_TimerPG"), QStringLiteral("PG_Time_Hint")}});
    delete main.findChild<QWidget *>(QStringLiteral("Label_CFG_TimerPG"));
    delete main.findChild<QWidget *>(QStringLiteral("EditFloat_CFG_TimerPG"));
    Apply();   // nothing to write to: skipped quietly
    EXPECT_EQ(Caption("Label_CFG_TimerPG"), QStringLiteral("<none>"));
    Make_Control("Label_CFG_TimerPG");
    Make_Control("EditFloat_CFG_TimerPG");
    Apply();
    EXPECT_EQ(Caption("Label_CFG_TimerPG"), QStringLiteral("T:Label_CFG_PG_Time"));
    EXPECT_EQ(Hint("Label_CFG_TimerPG"), QStringLiteral("T:PG_Time_Hint"));
    EXPECT_EQ(Hint("EditFloat_CFG_TimerPG"), QStringLiteral("T:PG_Time_Hint"));
}

// A caption the configuration editor hands over is written by the configuration page's pass and
// listed among the plain captions; a control handed over again keeps its first key.
TEST_F(Window_Texts, CaptionsHandedOverByTheEditorAreWrittenAndListed)
{
    LNG_CFG_Captions_Add({{QStringLiteral("Button_CFG_DiagnosticsRPM"), QStringLiteral("Error_Setting")}});
    LNG_CFG_Captions_Add({{QStringLiteral("Button_CFG_DiagnosticsRPM"), QStringLiteral("Error_Yes")}});
    if (!main.findChild<QWidget *>(QStringLiteral("Button_CFG_DiagnosticsRPM")))
        Make_Control("Button_CFG_DiagnosticsRPM");
    Apply();
    EXPECT_TRUE(Same_Key_Text(Caption("Button_CFG_DiagnosticsRPM"), Shown("Error_Setting")))
        << Caption("Button_CFG_DiagnosticsRPM").toStdString();
    QStringList keys;
    for (const LNG_Text_Pair &p : LNG_Caption_Pairs())
        if (p.Control == QLatin1String("Button_CFG_DiagnosticsRPM"))
            keys << p.Key;
    EXPECT_EQ(keys, QStringList{QStringLiteral("Error_Setting")});
}

TEST_F(Window_Texts, CachedTextsKeepTheLanguageOfTheLastPass)
{
    Apply();
    const QStringList keys = LNG_Cached_Keys();
    ASSERT_EQ(keys.size(), 108);
    for (const QString &key : keys)
        EXPECT_EQ(LNG_Cached(key), QStringLiteral("T:") + key) << key.toStdString();
    EXPECT_EQ(LNG_Cached_Extras.OBD_Factor_IR_Fac, QStringLiteral("T:OBD_Factor_IR T:OBD_Fac : "));
    EXPECT_EQ(LNG_Cached_Extras.OBD_Factor_IR_Avr, QStringLiteral("T:OBD_Factor_IR T:OBD_Avr : "));
    EXPECT_EQ(LNG_Cached_Extras.OBD_Factor_PW_Fac, QStringLiteral("T:OBD_Factor_PW T:OBD_Fac : "));
    EXPECT_EQ(LNG_Cached_Extras.OBD_Factor_PW_Avr, QStringLiteral("T:OBD_Factor_PW T:OBD_Avr : "));
    EXPECT_EQ(LNG_Cached_Extras.OBD_Controller_Label, QStringLiteral("OBD QV-R7"));
    EXPECT_EQ(LNG_Cached_Extras.RPM_Engine_Off_Names,
              QStringList({QStringLiteral("3"), QStringLiteral("T:CFG_RPM_Engine_Off_Name_1"),
                           QStringLiteral("T:CFG_RPM_Engine_Off_Name_2"), QStringLiteral("T:CFG_RPM_Engine_Off_Name_3")}));
    EXPECT_EQ(LNG_Cached_Extras.RPM_Engine_Off_Data.value(3), QStringLiteral("T:CFG_RPM_Engine_Off_Data_3"));

    // Between passes the cache stays in the language of the last pass.
    Settings.Language = QStringLiteral("English");
    EXPECT_EQ(LNG_Cached(QStringLiteral("Dim_MS_Short")), QStringLiteral("T:Dim_MS_Short"));
    Apply();
    EXPECT_EQ(LNG_Cached(QStringLiteral("Dim_MS_Short")), QStringLiteral("ms"));
    EXPECT_EQ(LNG_Cached(QStringLiteral("Version")), QStringLiteral("Version"));   // no English entry
    EXPECT_EQ(LNG_Cached(QStringLiteral("Label_CLB_Vacuum")), QStringLiteral("Vacuum"));
}

TEST_F(Window_Texts, WorkAndLevelModesAndTheRPMTool)
{
    // Work mode 1, 2, 4 and any other (keeps the caption).
    struct Case
    {
        int mode;
        const char *shown;
    } cases[] = {{1, "T:Panel_WorkMode_Petrol"}, {2, "T:Panel_WorkMode_Automat"}, {4, "T:Panel_WorkMode_Gas"},
                 {3, "T:Panel_WorkMode_Gas"}, {0, "T:Panel_WorkMode_Gas"}};
    int mode = 0;
    ON_CALL(Window_Fakes().Window_Texts, Work_Mode).WillByDefault([&] { return mode; });
    for (const Case &c : cases) {
        mode = c.mode;
        Apply();
        EXPECT_EQ(Caption("Label_GEN_Status"), QLatin1String(c.shown)) << c.mode;
    }
    // The level-sensor mode is shown in the language by the main window; the RPM signal tool is
    // asked on every pass (it re-texts its window while that is open).
    int level = 0, rpm_tool = 0;
    ON_CALL(Window_Fakes().Window_Texts, GEN_Update_Level_Mode).WillByDefault([&] { ++level; });
    ON_CALL(Fake_Calibration().Calibration_Language, RPM_Form_Translate).WillByDefault([&] { ++rpm_tool; });
    Apply();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(rpm_tool, 1);
    Apply();
    EXPECT_EQ(rpm_tool, 2);
}

TEST_F(Window_Texts, OscilloscopeChannelsTakeTheirQuantityNames)
{
    const char *names[] = {"Label_OSC_View_TempVap", "Label_OSC_View_TempGas", "Label_OSC_View_PressDiff",
                           "Label_OSC_View_PressColl", "Label_OSC_View_Lambda"};
    ON_CALL(Fake_Diagnostics().Diagnostics_Language, OSC_Slot_Caption_TempVap).WillByDefault([] { return QStringLiteral("Vap"); });
    ON_CALL(Fake_Diagnostics().Diagnostics_Language, OSC_Slot_Caption_TempGas).WillByDefault([] { return QStringLiteral("Gas"); });
    ON_CALL(Fake_Diagnostics().Diagnostics_Language, OSC_Slot_Caption_PressDiff).WillByDefault([] { return QStringLiteral("Diff"); });
    ON_CALL(Fake_Diagnostics().Diagnostics_Language, OSC_Slot_Caption_PressColl).WillByDefault([] { return QStringLiteral("Coll"); });
    Apply();
    const char *expected[] = {"Vap", "Gas", "Diff", "Coll", "placeholder"};   // no name: kept
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Caption(names[i]), QLatin1String(expected[i])) << names[i];
}

// The order in which a language change re-texts the window and the other subsystems.
TEST_F(Window_Texts, LanguageChangeRunsTheRetextingRoutinesInOrder)
{
    std::vector<std::string> calls;
    const auto note = [&](const char *what) { return [&calls, what] { calls.emplace_back(what); }; };
    ON_CALL(Window_Fakes().Window_Settings_Apply, LNG_Apply_All).WillByDefault([&] {
        calls.emplace_back("LNG_Apply_All");
        LNG_Apply_All();
    });
    ON_CALL(Window_Fakes().Window_Settings_Apply, Main_Fonts_Refresh).WillByDefault(note("Main_Fonts_Refresh"));
    ON_CALL(Window_Fakes().Window_Settings_Apply, LNG_Apply_Menus).WillByDefault([&] {
        calls.emplace_back("LNG_Apply_Menus");
        LNG_Apply_Menus();
    });
    ON_CALL(Window_Fakes().Window_Texts, ERR_Range_Captions).WillByDefault(note("ERR_Range_Captions"));
    ON_CALL(Window_Fakes().Window_Texts, GEN_Update_Caption).WillByDefault(note("GEN_Update_Caption"));
    ON_CALL(Window_Fakes().Window_Texts, GEN_Update_Level_Mode).WillByDefault(note("GEN_Update_Level_Mode"));
    ON_CALL(Fake_Calibration().Calibration_Settings, ACB_Type_List_Build).WillByDefault(note("ACB_Type_List_Build"));
    ON_CALL(Fake_Calibration().Calibration_Language, ADJ_Script_Names_Load).WillByDefault(note("ADJ_Script_Names_Load"));
    ON_CALL(Fake_Calibration().Calibration_Language, CLB_Axis_Captions).WillByDefault(note("CLB_Axis_Captions"));
    ON_CALL(Fake_Calibration().Calibration_Language, DIC_Texts_Load).WillByDefault(note("DIC_Texts_Load"));
    ON_CALL(Config_Fakes().Config_Texts, CFG_Variant_Preheating_Label).WillByDefault(note("CFG_Variant_Preheating_Label"));
    ON_CALL(Config_Fakes().Config_Texts, CFG_Navigator_Hints).WillByDefault(note("CFG_Navigator_Hints"));
    ON_CALL(Config_Fakes().Config_Texts, RPM_Source_List_Build).WillByDefault(note("RPM_Source_List_Build"));
    ON_CALL(Config_Fakes().Config_Texts, RPM_Source_Ranges_Apply).WillByDefault(note("RPM_Source_Ranges_Apply"));
    ON_CALL(Config_Fakes().Config_Texts, YW_Functions_Build).WillByDefault(note("YW_Functions_Build"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Language, OBD_Page_Translate).WillByDefault(note("OBD_Page_Translate"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Language, OSC_Scale_Labels_Text).WillByDefault(note("OSC_Scale_Labels_Text"));
    ON_CALL(Fake_Diagnostics().Diagnostics_Language, OSC_Image_Redraw).WillByDefault(note("OSC_Image_Redraw"));
    ON_CALL(Service_Fakes().Loader_Captions, LDR_Captions_Translate).WillByDefault(note("LDR_Captions_Translate"));
    LNG_Apply_Pages();
    const std::vector<std::string> expected = {
        "LNG_Apply_All",
        "RPM_Source_List_Build", "RPM_Source_Ranges_Apply", "GEN_Update_Level_Mode", "CLB_Axis_Captions",
        "LDR_Captions_Translate", "DIC_Texts_Load",
        "ACB_Type_List_Build", "ADJ_Script_Names_Load", "CFG_Variant_Preheating_Label", "OBD_Page_Translate",
        "CFG_Navigator_Hints", "ERR_Range_Captions", "GEN_Update_Caption",
        "Main_Fonts_Refresh",
        "LNG_Apply_Menus", "OSC_Scale_Labels_Text", "OSC_Image_Redraw", "ACB_Type_List_Build", "ADJ_Script_Names_Load",
        "OSC_Scale_Labels_Text", "OSC_Image_Redraw", "YW_Functions_Build",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(LNG_Bracket_Open());
}

// A language change while an auto-calibration runs leaves its prompt alone; without one the start
// prompt is shown.
TEST_F(Window_Texts, LanguageChangeKeepsARunningAutoCalibrationPrompt)
{
    ON_CALL(Window_Fakes().Window_Settings_Apply, LNG_Apply_All).WillByDefault([] { LNG_Apply_All(); });
    ON_CALL(Window_Fakes().Window_Settings_Apply, LNG_Apply_Menus).WillByDefault([] { LNG_Apply_Menus(); });
    auto *prompt = main.findChild<QLabel *>(QStringLiteral("Label_ACB_Message"));
    ASSERT_NE(prompt, nullptr);
    bool running = true;
    ON_CALL(Fake_Calibration().Calibration_Language, ACB_Begin_Down).WillByDefault([&] { return running; });
    prompt->setText(QStringLiteral("Step 3: hold 2500 rpm"));
    LNG_Apply_Pages();
    EXPECT_EQ(prompt->text(), QStringLiteral("Step 3: hold 2500 rpm"));
    EXPECT_EQ(Caption("Label_ACB_Type"), QStringLiteral("T:Label_ACB_Script_Mode"));   // the rest follows
    running = false;
    LNG_Apply_Pages();
    EXPECT_EQ(prompt->text(), QStringLiteral("T:ACB_Prompt_Start"));
}

TEST_F(Window_Texts, EnglishMenuKeepsPageHintsAndScriptListsEnglish)
{
    auto *menu = main.menuBar()->addMenu(QStringLiteral("Menu_File"));
    menu->setObjectName(QStringLiteral("Menu_File"));
    QString language_in_script_lists;
    ON_CALL(Fake_Calibration().Calibration_Settings, ACB_Type_List_Build).WillByDefault([&] { language_in_script_lists = Settings.Language; });
    // The hint comes from the configuration editor's rows, handed to the pass.
    LNG_CFG_Hints_Add({{QStringLiteral("Label_CFG_TimerPG"), QStringLiteral("PG_Time_Hint")}});
    Settings.English_Menu = true;
    Apply();
    EXPECT_EQ(menu->title(), QStringLiteral("File"));
    EXPECT_EQ(Hint("Label_OSC_View_RPM"), Text_Wrap_Hint(LNG_English(QStringLiteral("OSC_View_RPM_Hint")), 30));
    EXPECT_EQ(Caption("Label_OSC_Grid"), QStringLiteral("T:Label_OSC_Step_Grid"));
    EXPECT_EQ(Hint("Label_CFG_TimerPG"), QStringLiteral("T:PG_Time_Hint"));   // not a page hint
    EXPECT_EQ(language_in_script_lists, QStringLiteral("English"));
    EXPECT_EQ(Settings.Language, QStringLiteral("Test"));
}
