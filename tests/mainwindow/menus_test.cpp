// The main menu's texts and states, and its two lists built at run time: the Connection list from
// the port search's list and the Language list from the language folder, with the clicks of their
// items.

#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/lng_apply.h"
#include "link/comport.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "link/port_search.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/menus.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/range_check_page.h"
#include "support/fake_link_window.h"
#include "support/qt_print.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "main_window_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One item of the designed menu: its top position and sub-position (-1: the top item itself), the
// key of its caption (nullptr: a fixed caption) and its English caption.
struct Menu_Row
{
    int top;
    int sub;
    const char *key;
    const char *english;
};

// The rows stand in the order of the menu bar, because the dump test compares line by line. An
// item added to the designed menu needs its row at the same place, or the two lists differ in
// length. Tops 1 and 4 have no rows below them, since their items are built at run time.
const Menu_Row Menu_Rows[] = {
    {0, -1, "Menu_File", "File"},
    {0, 0, "Button_CFG_Transmitt", "&Transmit"},
    {0, 1, "Button_CFG_Receiv", "&Receive"},
    {0, 2, "Button_CFG_Load", "&Load"},
    {0, 3, "Button_CFG_Save", "&Save"},
    {0, 4, "Menu_File_Print_Service", "Print service page"},
    {0, 5, "Menu_File_Print_Manual", "Print user manual"},
    {0, 6, "Menu_File_Exit", "Exit"},
    {1, -1, "Menu_Connect", "Connect"},
    {2, -1, "Menu_View", "View"},
    {2, 0, "Menu_View_Interactive", "Interactive"},
    {2, 1, "Menu_View_Extended", "Extended"},
    {2, 2, "Label_About_F3", "Calibration"},
    {2, 3, "Label_About_F2", "Configuration"},
    {2, 4, nullptr, "MAP (rpm)"},
    {2, 5, "Label_About_F4", "Oscilloscope"},
    {2, 6, "TabSheet_Errors", "Errors"},
    {2, 7, nullptr, "OBD"},
    {3, -1, "Menu_Default", "Default"},
    {3, 0, "Graph", "Diagram"},
    {3, 1, "Label_About_F2", "Configuration"},
    {3, 2, nullptr, "MAP (rpm)"},
    {3, 3, "TabSheet_ACB_Adjustment", "Adjustment"},
    {3, 4, "Button_ACB_SCR_Clear_All", "All"},
    {4, -1, "Menu_Language", "Language"},
    {5, -1, "Menu_Tools", "Tools"},
    {5, 0, "Button_HEX_Loader", "Loader"},
    {5, 1, "GroupBox_CFG_Service_Time", "Time to TS at work on a gas"},
    {5, 2, "Label_GEN_Inject_Set", "Manual injectors adjustment"},
    {5, 3, "Font", "Font"},
    {5, 4, "Color", "Color"},
    {5, 5, "Button_INI_Sound", "Sound"},
    {5, 6, "Button_OSC_Test_Drive", "Test drive"},
    {5, 7, "TabSheet_ACB_Adjustment", "Adjustment"},
    {5, 8, "Button_CFG_User_Password", "Setting password"},
    {5, 9, "Menu_Tools_Valve", "Gas valve"},
    {5, 10, "Settings", "Settings"},
    {6, -1, "Menu_Help", "Help"},
    {6, 0, "Button_About_Help", "Help"},
    {6, 1, "Button_About_Diagram", "Diagram"},
    {6, 2, "FTP_News", "Newsletters"},
    {6, 3, "GroupBox_About_HotKey", "Hot Key"},
    {7, -1, "Menu_Internet", "Internet"},
    {7, 0, "Menu_Internet_Website", "Website"},
    {7, 1, "Menu_Internet_Forum", "Forum"},
    {7, 2, "Menu_Internet_Blog", "Blog"},
    {7, 3, "Menu_Internet_Shop", "Shop"},
    {7, 4, "Menu_Internet_Download", "Download"},
    {7, 5, "Menu_Internet_Mail", "Letter"},
    {8, -1, "Menu_About", "About"},
    {8, 0, "Menu_About_Firm", "Company"},
    {8, 1, "Menu_About_Support", "Support"},
    {8, 2, "Menu_About_Firmware", "Firmware"},
    {8, 3, "Menu_About_Software", "Software"},
    {8, 4, "Menu_About_History", "History"},
    {8, 5, nullptr, "Rx Tx data"},
    {9, -1, "Menu_Manager", "Manager"},
    {10, -1, "Menu_Messenger", "Consultation"},
    {11, -1, "Menu_Number", "Number"},
};

// Items that a fresh window without controller and without hidden switches does not show or enable.
bool Hidden_At_Rest(int top, int sub)
{
    // These are the "Rx Tx data" item and the "Number" top item; the switches that bring them out
    // are tested further down.
    return (top == 8 && sub == 5) || (top == 11 && sub == -1);
}
bool Disabled_At_Rest(int top, int sub)
{
    // The gas valve: no controller of level 73. A hidden item counts as disabled.
    return (top == 5 && sub == 9) || Hidden_At_Rest(top, sub);
}

// Gives three characters, one per state, with a dash for "no": an item that is shown and enabled
// but not ticked reads "SE-".
QString Flags(const QAction *item)
{
    return QStringLiteral("%1%2%3")
        .arg(item->isVisible() ? QLatin1Char('S') : QLatin1Char('-'))
        .arg(item->isEnabled() ? QLatin1Char('E') : QLatin1Char('-'))
        .arg(item->isChecked() ? QLatin1Char('C') : QLatin1Char('-'));
}

// "top.sub caption [shown enabled checked]" for every item of the menu bar, run-time lists included.
QStringList Menu_Dump(const TForm_Orvix &form)
{
    QStringList lines;
    // The loop has no count: Menu_Item and Menu_Sub_Item return null past the last position, and
    // that ends it.
    for (int i = 0; QAction *top = form.Menu_Item(i); ++i) {
        // Caption and flags go into one arg call, which fills both places in a single pass; a
        // percent sign inside a caption is then not taken for a place to fill.
        lines << QStringLiteral("%1 %2 [%3]").arg(i).arg(top->text(), Flags(top));
        for (int j = 0; QAction *item = form.Menu_Sub_Item(i, j); ++j)
            lines << QStringLiteral("%1.%2 %3 [%4]").arg(i).arg(j).arg(item->text(), Flags(item));
    }
    return lines;
}

QString Dump_Line(int top, int sub, const QString &caption, const QString &flags)
{
    return sub < 0 ? QStringLiteral("%1 %2 [%3]").arg(top).arg(caption, flags)
                   : QStringLiteral("%1.%2 %3 [%4]").arg(top).arg(sub).arg(caption, flags);
}

QStringList Captions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *item : menu->actions())
        captions << item->text();
    return captions;
}

// The position of the one checked item of a menu, -1 when none is.
int Checked(const QMenu *menu)
{
    const QList<QAction *> items = menu->actions();
    // Positions count from the first item of the menu. In the Connection menu that is the
    // automatic item, whose tick is independent of the ports, so a ticked Auto beside a ticked
    // port gives -2.
    int found = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked()) {
            if (found >= 0)
                return -2; // more than one
            found = i;
        }
    return found;
}

// Each test gets a laid-out window over default settings and an empty temporary language folder.
// The port list, the firmware version and the language files are plain state that a test fills in
// before it calls the building or translating routine under test.
class Menus : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        saved_language_dir = Language_Dir;
        saved_master = Master_Mode;
        // All this state is put to its defaults before the window is laid out, so nothing from an
        // earlier test can reach the window's first texts and states.
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        FW_Ident = FW_Ident_Class{};
        Port_Search = Port_Search_State_Class{};
        Com_Port_State = Com_Port_State_Class{};
        Master_Mode = false;
        Color_Defaults();
        ERR_Range_Defaults();
        Live_Data_Reset();
        UI_Action_Clear();
        Window_Fakes_Reset();
        Fakes_Reset();
        form = Laid_Out_Main_Window();
        ASSERT_TRUE(dir.isValid());
        // From here on the routines look for language files in the test's own folder, which
        // QTemporaryDir removes together with the fixture.
        Language_Dir = dir.path();
    }
    void TearDown() override
    {
        // A test may end with a language still loaded, so its text table is released here.
        LNG_Free();
        Close_Main_Window();
        // Items of a replaced list wait for a deferred deletion, and no event loop runs in these
        // tests. Sending the posted events by hand deletes them now and not during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UI_Action_Clear();
        Window_Fakes_Reset();
        Fakes_Reset();
        Live_Data_Reset();
        Port_Search = Port_Search_State_Class{};
        Com_Port_State = Com_Port_State_Class{};
        FW_Ident = FW_Ident_Class{};
        Config_Object = Config_Class{};
        Settings = Settings_Class{};
        ERR_Range_Defaults();
        Master_Mode = saved_master;
        Language_Dir = saved_language_dir;
    }

    // A language "Test" whose text of every key of the menu is "T:" and the key.
    void Test_Language()
    {
        // The file starts with the language's name, followed by one line per text: the key, a
        // blank and the text, as in "Menu_File T:Menu_File". A key that two rows share, such as
        // Label_About_F2, is written twice with the same text.
        QByteArray file = "Test\r\n";
        for (const Menu_Row &row : Menu_Rows)
            if (row.key)
                file += QByteArray(row.key) + " T:" + row.key + "\r\n";
        // These two keys belong to no row of the table: one is the first half of the joined
        // caption in the View menu, the other the automatic item of the Connection list.
        for (const char *key : {"Label_About_F1", "Menu_Connect_Auto"})
            file += QByteArray(key) + " T:" + key + "\r\n";
        Write(QStringLiteral("Test.lng"), file);
        Settings.Language = QStringLiteral("Test");
    }
    // The default content serves the tests that look only at file names.
    void Write(const QString &name, const QByteArray &data = "Language\r\n")
    {
        QFile out(dir.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
    }
    // Ports COM3 (wired) and COM7, the port of a paired Bluetooth device.
    void Two_Ports()
    {
        // Ports, radios and devices are counted from 1; index 0 is left unused.
        Port_Search.Port_List[1] = QStringLiteral("COM3");
        Port_Search.Port_List[2] = QStringLiteral("COM7");
        Port_Search.Port_Count = 2;
        Port_Search.BT_Radio_Count = 1;
        BLE_Record &radio = Port_Search.BT_Radio_List[1];
        radio.Name = QStringLiteral("hci0");
        radio.Address = QStringLiteral("001122334455");
        radio.Device_Count = 1;
        // The last field ties the device to the second port of the list, and through it that
        // port's caption becomes "COM7 OBD Car".
        radio.Devices[1] = {QStringLiteral("OBD Car"), QStringLiteral("AABBCCDDEEFF"), QStringLiteral("COM7")};
    }
    // The text passes as the program runs them: the window's texts, then the menus.
    void Apply_Texts()
    {
        LNG_Apply_All();
        LNG_Apply_Menus();
    }

    QTemporaryDir dir;
    QString saved_language_dir;
    bool saved_master = false;
};

} // namespace

// ---- Texts and states ---------------------------------------------------------------------------------

TEST_F(Menus, DumpInEnglishAndInATestLanguage)
{
    // Both passes use the same window, so the second one also shows that a translated menu
    // replaces the English captions already set.
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Test");
        if (english)
            Settings.Language = QStringLiteral("English");
        else
            Test_Language();
        LNG_Load();
        Menu_Translate();
        // The text table is freed before the captions are read, so they must not depend on it any
        // longer.
        LNG_Free();
        QStringList expected;
        for (const Menu_Row &row : Menu_Rows) {
            // A row without a key keeps its fixed caption in the test language too: "OBD" stays
            // "OBD", while "File" becomes "T:Menu_File".
            const QString caption = english || !row.key ? QString::fromUtf8(row.english)
                                                         : QStringLiteral("T:") + QLatin1String(row.key);
            QString flags = QStringLiteral("%1%2-")
                                .arg(Hidden_At_Rest(row.top, row.sub) ? QLatin1Char('-') : QLatin1Char('S'))
                                .arg(Disabled_At_Rest(row.top, row.sub) ? QLatin1Char('-') : QLatin1Char('E'));
            expected << Dump_Line(row.top, row.sub, caption, flags);
        }
        const QStringList dump = Menu_Dump(*form);
        // A difference in length ends the test here, because the loop below reads expected at each
        // position of dump.
        ASSERT_EQ(dump.size(), expected.size());
        for (int i = 0; i < dump.size(); ++i)
            EXPECT_EQ(dump[i], expected[i]);
    }
}

TEST_F(Menus, TheTextPassesTranslateTheMenusAndKeepThemEnglishWhenAsked)
{
    Test_Language();
    Two_Ports();
    Menu_Connect_Build();
    // With the interactive view on, the calibration item in the View menu carries two texts joined
    // by a slash.
    Settings.F1_Design = true;
    Apply_Texts();
    EXPECT_EQ(form->Menu_File->title(), QStringLiteral("T:Menu_File"));
    EXPECT_EQ(form->Menu_View_CLB->text(), QStringLiteral("T:Label_About_F1/T:Label_About_F3"));
    EXPECT_EQ(form->Menu_Port->actions().first()->text(), QStringLiteral("T:Menu_Connect_Auto"));

    Settings.English_Menu = true;
    Apply_Texts();
    // English menus are a matter of the menus alone: the chosen language has to be the same after
    // the pass as before it.
    EXPECT_EQ(Settings.Language, QStringLiteral("Test"));
    for (const Menu_Row &row : Menu_Rows) {
        QAction *item = row.sub < 0 ? form->Menu_Item(row.top) : form->Menu_Sub_Item(row.top, row.sub);
        ASSERT_NE(item, nullptr) << row.top << '.' << row.sub;
        // Row 2.2 is the one exception to the table, since F1_Design is still on and its caption
        // stays joined in English as well.
        const QString english = row.top == 2 && row.sub == 2 ? QStringLiteral("General/Calibration")
                                                              : QString::fromUtf8(row.english);
        EXPECT_EQ(item->text(), english) << row.top << '.' << row.sub;
    }
    EXPECT_EQ(form->Menu_Port->actions().first()->text(), QStringLiteral("Auto"));
    // The rest of the window stays in the language.
    EXPECT_EQ(form->Button_CFG->text(), QStringLiteral("T:Label_About_F2"));
}

TEST_F(Menus, MasterModeAndTheHiddenSwitchesShowTheirItems)
{
    const struct
    {
        // The messenger's caption follows master mode alone. The "Rx Tx data" item needs the
        // service mode or the fault trace, and the number item appears with any of the three.
        bool master, service, trace;
        const char *messenger;
        bool rx_tx, number;
    } cases[] = {
        {false, false, false, "Consultation", false, false},
        {true, false, false, "Master", false, true},
        {false, true, false, "Consultation", true, true},
        {false, false, true, "Consultation", true, true},
        {true, false, true, "Master", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << c.service << c.trace);
        Master_Mode = c.master;
        Settings.Service_Mode = c.service;
        Settings.Fault_Trace = c.trace;
        // The item is hidden and disabled first, so its being shown and enabled afterwards must
        // come from Menu_Translate.
        form->Menu_Messenger->setVisible(false);
        form->Menu_Messenger->setEnabled(false);
        Menu_Translate();
        EXPECT_EQ(form->Menu_Messenger->text(), QLatin1String(c.messenger));
        EXPECT_TRUE(form->Menu_Messenger->isVisible());
        EXPECT_TRUE(form->Menu_Messenger->isEnabled());
        EXPECT_EQ(form->Menu_About_RxTx->isVisible(), c.rx_tx);
        EXPECT_EQ(form->Menu_About_RxTx->text(), QStringLiteral("Rx Tx data"));
        EXPECT_EQ(form->Menu_Number->isVisible(), c.number);
    }
}

TEST_F(Menus, TheGasValveToolNeedsFirmwareLevel73)
{
    const struct
    {
        // The last two digits are the level: 172 is one short, while 173, 199 and 373 reach 73.
        // Version 473 ends in 73 too but stays disabled, so the level alone does not decide.
        qint32 version;
        bool enabled;
    } cases[] = {{0, false}, {172, false}, {173, true}, {199, true}, {373, true}, {473, false}, {572, false}};
    for (const auto &c : cases) {
        FW_Ident.FW_Version_Number = c.version;
        // Starting from the opposite state makes sure that Menu_Translate sets the item in both
        // directions and does not merely leave it as it was.
        form->Menu_Tools_Valve->setEnabled(!c.enabled);
        Menu_Translate();
        EXPECT_EQ(form->Menu_Tools_Valve->isEnabled(), c.enabled) << c.version;
    }
}

TEST_F(Menus, TopItemsOneToTenAreSwitchedTogether)
{
    for (const bool on : {false, true}) {
        // Switching off comes first, so that the second pass has something to switch on. The items
        // at positions 0 and 11 must come through both passes enabled.
        Menu_Enable_Items(on);
        EXPECT_TRUE(form->Menu_Item(0)->isEnabled());
        EXPECT_TRUE(form->Menu_Item(11)->isEnabled());
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(form->Menu_Item(i)->isEnabled(), on) << i;
    }
}

// ---- Connection ---------------------------------------------------------------------------------------

TEST_F(Menus, ConnectionListShowsEveryPortAndMarksTheCurrentOne)
{
    const struct
    {
        // Without all_ports only the port of a paired device gets an addition, the device's name.
        // With it every port is marked "Bluetooth", the wired COM3 as well, and device names are
        // not used.
        bool all_ports;
        const char *com3, *com7;
    } cases[] = {
        {false, "COM3", "COM7 OBD Car"},
        {true, "COM3 Bluetooth", "COM7 Bluetooth"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.all_ports ? "all ports" : "paired devices");
        Settings.BLE_All_Ports = c.all_ports;
        // Written in small letters on purpose: the port is matched without regard to letter case,
        // so COM3 still gets the mark.
        Settings.Port_Name = QStringLiteral("com3");
        Two_Ports();
        Port_Search.Port_Auto_Search = true;
        Port_Search.BT_Selected_Radio = 0;
        Port_Search.BT_Selected_Device = 0;
        // A build with unchanged ports keeps the standing list, so the menu is emptied to have the
        // second case built with its own captions.
        form->Menu_Port->clear();
        Menu_Connect_Build();
        EXPECT_EQ(Captions(form->Menu_Port), (QStringList{"Auto", c.com3, c.com7}));
        const QList<QAction *> items = form->Menu_Port->actions();
        EXPECT_TRUE(items[0]->isCheckable());
        EXPECT_TRUE(items[0]->isChecked());
        // The automatic item is in no group while the ports share an exclusive one. That is why
        // Auto and a port can be ticked together but two ports cannot.
        EXPECT_EQ(items[0]->actionGroup(), nullptr);
        EXPECT_TRUE(items[1]->isChecked());
        EXPECT_FALSE(items[2]->isChecked());
        ASSERT_NE(items[1]->actionGroup(), nullptr);
        EXPECT_EQ(items[2]->actionGroup(), items[1]->actionGroup());
        EXPECT_TRUE(items[1]->actionGroup()->isExclusive());
        // Building the captions leaves the port search's Bluetooth selection alone.
        EXPECT_EQ(Port_Search.BT_Selected_Radio, 0);
        EXPECT_EQ(Port_Search.BT_Selected_Device, 0);
    }
}

TEST_F(Menus, TheMarkFollowsThePortNameAndStaysWhenNoneMatches)
{
    Two_Ports();
    Settings.Port_Name = QStringLiteral("COM3");
    Menu_Connect_Build();
    const QList<QAction *> items = form->Menu_Port->actions();
    Settings.Port_Name = QStringLiteral("com7");
    Menu_Connect_Check();
    EXPECT_EQ(Checked(form->Menu_Port), 2);
    Settings.Port_Name = QStringLiteral("/dev/ttyUSB0");
    Menu_Connect_Check();
    // No item bears the new name, so the mark stays where it was rather than being cleared.
    EXPECT_EQ(Checked(form->Menu_Port), 2);
    EXPECT_FALSE(items[0]->isChecked());
    Menu_Connect_Auto_Check(true);
    // The items are checked one by one here, because Checked would return -2 for two ticks.
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_TRUE(items[2]->isChecked()); // the automatic item is no radio item
}

TEST_F(Menus, ConnectionListIsRebuiltWhenAPortNameChangesUnderTheSameCount)
{
    Two_Ports();
    Menu_Connect_Build();
    // The actions are compared as pointers: equal lists mean that the very same items stand, not
    // merely items with equal captions.
    const QList<QAction *> before = form->Menu_Port->actions();
    Menu_Connect_Build();
    EXPECT_EQ(form->Menu_Port->actions(), before); // the same ports: the list stands

    // The count stays at 2, so a check of the count alone would miss this change.
    Port_Search.Port_List[2] = QStringLiteral("COM8");
    Settings.Port_Name = QStringLiteral("COM8");
    Menu_Connect_Build();
    // COM8 is shown without a device name, since the paired device still belongs to COM7.
    EXPECT_EQ(Captions(form->Menu_Port), (QStringList{"Auto", "COM3", "COM8"}));
    EXPECT_EQ(Checked(form->Menu_Port), 2);

    // The old names remain in their slots. Only the count says how many are valid, and with 0
    // nothing but the automatic item is left.
    Port_Search.Port_Count = 0;
    Menu_Connect_Build();
    EXPECT_EQ(Captions(form->Menu_Port), QStringList{"Auto"});
}

TEST_F(Menus, ChoosingAPortStoresItAndOpensIt)
{
    Two_Ports();
    Settings.Port_Name = QStringLiteral("COM3");
    Settings.Search_Port = false;
    Port_Search.Port_Auto_Search = true;
    Menu_Connect_Build();
    // An error left from an earlier port must be cleared when a port is chosen, as the check for 0
    // below shows.
    Com_Port_State.Com_Error_Flag = 1;
    int refreshes = 0;
    ON_CALL(Fake_Link_Window().Port_Search_Window, Port_Window_Refresh).WillByDefault([&] { ++refreshes; });
    form->Menu_Port->actions()[2]->trigger();
    // The item's caption is "COM7 OBD Car", but only the part before the first blank is stored as
    // the port name.
    EXPECT_EQ(Settings.Port_Name, QStringLiteral("COM7"));
    EXPECT_FALSE(Port_Search.Port_Auto_Search);
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 0);
    EXPECT_FALSE(form->Menu_Port->actions()[1]->isChecked());
    EXPECT_TRUE(form->Menu_Port->actions()[2]->isChecked());
    EXPECT_GE(refreshes, 1); // a Bluetooth port: its connect procedure starts

    // The automatic item switches the search against the setting.
    QAction *automatic = form->Menu_Port->actions()[0];
    automatic->trigger();
    EXPECT_TRUE(Settings.Search_Port);
    EXPECT_TRUE(automatic->isChecked());
    automatic->trigger();
    EXPECT_FALSE(Settings.Search_Port);
    EXPECT_FALSE(automatic->isChecked());
}

TEST_F(Menus, AnItemOfARebuiltListIsHarmless)
{
    Two_Ports();
    Settings.Port_Name = QStringLiteral("COM3");
    Menu_Connect_Build();
    // QPointer turns null when the item is deleted, which lets the test see both that the item is
    // still alive and, later, that it is gone.
    QPointer<QAction> old = form->Menu_Port->actions()[2];
    Port_Search.Port_List[2] = QStringLiteral("COM8");
    Menu_Connect_Build();
    ASSERT_FALSE(old.isNull()); // deleted only once the event loop runs again
    // The old item still reads COM7. If its click were still connected, the port name would change
    // from COM3.
    old->trigger();
    EXPECT_EQ(Settings.Port_Name, QStringLiteral("COM3"));
    // Stands in for the event loop, which would carry out the deferred deletion in the running
    // program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST(Menu_Port_Caption, ThePortNameIsTheCaptionUpToTheFirstBlank)
{
    const struct
    {
        // The cut is made at the first blank, not the last: "/dev/rfcomm0 My car" gives
        // "/dev/rfcomm0". A blank at the end is dropped with it, and an empty caption gives an
        // empty name.
        const char *caption, *port;
    } cases[] = {
        {"COM3", "COM3"},
        {"COM7 OBD Car", "COM7"},
        {"COM4 Bluetooth", "COM4"},
        {"/dev/rfcomm0 My car", "/dev/rfcomm0"},
        {"COM3 ", "COM3"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Menu_Port_From_Caption(QLatin1String(c.caption)), QLatin1String(c.port)) << c.caption;
}

// ---- Language -----------------------------------------------------------------------------------------

TEST_F(Menus, LanguageListHoldsEnglishAndTheLanguageFiles)
{
    // Of these entries three reach the list. The caption ends at the first dot, so Deutsch.old.lng
    // gives a second "Deutsch", and the extension counts in any letter case, as Polski.LNG shows.
    // Left out are files with another ending, a file with no name before the dot, a name with a
    // backslash and a folder that is named like a language file.
    Write(QStringLiteral("Deutsch.lng"));
    Write(QStringLiteral("Deutsch.old.lng"));
    Write(QStringLiteral("Polski.LNG"));
    Write(QStringLiteral("ReadMe.txt"));
    Write(QStringLiteral("Polski.lng.bak"));
    Write(QStringLiteral(".lng"));
    Write(QStringLiteral("..\\Secret.lng"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.lng")));

    const struct
    {
        const char *language;
        // The position expected to be ticked. "deutsch" matches both Deutsch items, whatever the
        // letter case, and the later one at 2 ends up with the mark; a language without an item
        // leaves none ticked.
        int marked;
    } cases[] = {{"English", 0}, {"deutsch", 2}, {"Polski", 3}, {"Klingon", -1}};
    for (const auto &c : cases) {
        Settings.Language = QLatin1String(c.language);
        // The list is built four times on one window and must hold the same four captions each
        // time, so a new build replaces the old items and does not add to them.
        Menu_Language_Build();
        EXPECT_EQ(Captions(form->Menu_Language), (QStringList{"English", "Deutsch", "Deutsch", "Polski"}));
        EXPECT_EQ(Checked(form->Menu_Language), c.marked) << c.language;
        for (QAction *item : form->Menu_Language->actions())
            EXPECT_TRUE(item->isCheckable() && item->actionGroup() && item->actionGroup()->isExclusive());
    }
}

TEST_F(Menus, AnEnglishFileGivesASecondEnglishItemThatTakesTheMark)
{
    Write(QStringLiteral("English.lng"));
    Write(QStringLiteral("Deutsch.lng"));
    Settings.Language = QStringLiteral("English");
    Menu_Language_Build();
    EXPECT_EQ(Captions(form->Menu_Language), (QStringList{"English", "Deutsch", "English"}));
    // Both English items match the setting; as with the two Deutsch files, the later one keeps the
    // tick.
    EXPECT_EQ(Checked(form->Menu_Language), 2);
}

TEST_F(Menus, LanguageListWithoutFolderOrBeyondItsLimit)
{
    // A folder that does not exist is no error: the list shrinks to the fixed English item.
    Language_Dir = dir.filePath(QStringLiteral("missing"));
    Menu_Language_Build();
    EXPECT_EQ(Captions(form->Menu_Language), QStringList{"English"});

    Language_Dir = dir.path();
    // Five files more than the limit are written. The numbers are padded to three digits, so that
    // the order by name is also the order by number.
    for (int i = 0; i < Menu_Language_Max + 5; ++i)
        Write(QStringLiteral("L%1.lng").arg(i, 3, 10, QLatin1Char('0')));
    Menu_Language_Build();
    const QStringList captions = Captions(form->Menu_Language);
    ASSERT_EQ(captions.size(), Menu_Language_Max + 1);
    EXPECT_EQ(captions[1], QStringLiteral("L000"));
    // The fixed English item does not count towards the limit. The last caption stands at position
    // Menu_Language_Max, and as the files start at L000, L254 there means a limit of 255.
    EXPECT_EQ(captions.last(), QStringLiteral("L254"));
}

TEST_F(Menus, ChoosingALanguageStoresItAndAppliesTheTexts)
{
    Write(QStringLiteral("Deutsch.lng"));
    // The pages' texts applied: the editor's function lists are built again in the language.
    int applied = 0;
    ON_CALL(Config_Fakes().Config_Texts, YW_Functions_Build).WillByDefault([&] { ++applied; });
    Menu_Language_Build();

    form->Menu_Language->actions()[1]->trigger();
    EXPECT_EQ(Settings.Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(Checked(form->Menu_Language), 1);
    EXPECT_EQ(applied, 1);
    // A normal window takes the new texts within the click, so nothing is left for later.
    EXPECT_EQ(UI_Action_Count, 0);

    // From a maximised window: restored first, the texts and the maximising follow deferred.
    form->show();
    form->setWindowState(Qt::WindowMaximized);
    ASSERT_EQ(Main_Window_State(), UI_Window_Maximised);
    UI_Action_Count = 0; // the first showing's own action is not the language's
    form->Menu_Language->actions()[0]->trigger();
    EXPECT_EQ(Settings.Language, QStringLiteral("English"));
    EXPECT_EQ(Checked(form->Menu_Language), 0);
    // The count has not moved: the setting and the mark change at once, but the texts of the
    // window wait for the deferred action.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Main_Window_State(), UI_Window_Normal);
    ASSERT_EQ(UI_Action_Count, 2);
    // The texts come before the maximising, so the window is filled while it is still in its
    // normal state.
    EXPECT_EQ(UI_Action_Kinds[0], 11);
    EXPECT_EQ(UI_Action_Kinds[1], 6);
    EXPECT_EQ(UI_Action_Delays[0], 500);
    EXPECT_EQ(UI_Action_Delays[1], 500);
}

TEST_F(Menus, ChoosingALanguageRetextsTheMenus)
{
    Test_Language();
    // Test_Language has already chosen its language, so English is set again to let the click
    // below make the change.
    Settings.Language = QStringLiteral("English");
    Menu_Language_Build();
    ASSERT_EQ(Captions(form->Menu_Language), (QStringList{"English", "Test"}));
    form->Menu_Language->actions()[1]->trigger();
    EXPECT_EQ(Settings.Language, QStringLiteral("Test"));
    EXPECT_EQ(form->Menu_File->title(), QStringLiteral("T:Menu_File"));
    EXPECT_EQ(form->Menu_Tools_Valve->text(), QStringLiteral("T:Menu_Tools_Valve"));
    // The way back matters as well: the English captions must replace the translated ones,
    // although the language folder holds no file for English.
    form->Menu_Language->actions()[0]->trigger();
    EXPECT_EQ(form->Menu_File->title(), QStringLiteral("File"));
}

TEST_F(Menus, ALanguageCaptionWithAPathIsRefused)
{
    int applied = 0;
    ON_CALL(Config_Fakes().Config_Texts, YW_Functions_Build).WillByDefault([&] { ++applied; });
    for (const char *caption : {"../Deutsch", "..\\Deutsch", "", ".."}) {
        // The item belongs to no menu and is handed to the click routine directly, because the
        // list builder would not produce such captions.
        QAction item(QString::fromLatin1(caption));
        Menu_Language_Item_Click(&item);
        // SetUp gives fresh settings, whose language is English; a refused caption must leave it
        // so.
        EXPECT_EQ(Settings.Language, QStringLiteral("English")) << caption;
    }
    EXPECT_EQ(applied, 0);
}

// ---- View -----------------------------------------------------------------------------------------------

TEST_F(Menus, TheExtendedViewToggles)
{
    Settings.GEN_Extended = false;
    Menu_Toggle_Extended();
    EXPECT_TRUE(Settings.GEN_Extended);
    EXPECT_TRUE(form->Menu_View_Extended->isChecked());
    Menu_Toggle_Extended();
    EXPECT_FALSE(Settings.GEN_Extended);
    EXPECT_FALSE(form->Menu_View_Extended->isChecked());
    // Called from the View item's own click, which has ticked the item already.
    form->Menu_View_Extended->setChecked(true);
    Menu_Toggle_Extended();
    EXPECT_TRUE(Settings.GEN_Extended);
    EXPECT_TRUE(form->Menu_View_Extended->isChecked());
}
