// The About box and the small information windows on the offscreen platform, and the guards of
// what they open.

#include "core/globals.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/form_about.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates the folder when needed and writes the bytes unchanged, since the file is not opened in
// text mode; the line ends given as \r\n arrive as such. A failed ASSERT leaves only this helper,
// and the calling test goes on.
void Write_File(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Settings, folders and language as a fresh stock start; put back afterwards.
class Info_Dialogs : public ::testing::Test
{
protected:
    // Points the program folder at a temporary one, so the files a test writes or looks for are
    // its own. The old folders and name are saved before they are replaced.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_program_dir = Program_Dir;
        saved_program_name = Program_Name;
        saved_language_dir = Language_Dir;
        Program_Dir = dir.path();
        Program_Name = Stock_Program_Name;
        Settings = Settings_Class{};
        // Runs after the settings are reset; in the opposite order the reset would wipe whatever
        // it had put there.
        Settings_Maker_Card();
        Window_Fakes_Reset();
        Fakes_Reset();
    }
    // Puts back the saved folders and name, and sets the other shared objects to their defaults,
    // because the tests change them freely and do not clean up after themselves.
    void TearDown() override
    {
        Program_Dir = saved_program_dir;
        Program_Name = saved_program_name;
        Language_Dir = saved_language_dir;
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        FW_Ident = FW_Ident_Class{};
        Link_Connected = false;
        Link_Frames = Link_Frames_Class{};
        Action_Queue_Clear();
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    // Each test gets a fixture of its own and so a new folder, which is deleted with its contents
    // when the fixture goes.
    QTemporaryDir dir;
    QString saved_program_dir, saved_program_name, saved_language_dir;
};

} // namespace

// ---- About box ------------------------------------------------------------------------------------

TEST_F(Info_Dialogs, AboutShowsNameVersionAndDateInTheLanguage)
{
    // The language folder is moved into the temporary one too, so the small table written next is
    // the one that is read.
    Language_Dir = dir.path() + QStringLiteral("/Language");
    Write_File(Language_Dir + QStringLiteral("/Deutsch.lng"),
               "Deutsch\r\nName Bezeichnung\r\nVersion Fassung\r\nDate Datum\r\nForm_Software Programm\r\n");
    // Selects the table by its file name, Deutsch.lng. In it a line holds a key, a blank and the
    // text, so "Name Bezeichnung" turns the label into "Bezeichnung : ...". The window caption
    // comes from the line whose key is Form_Software.
    Settings.Language = QStringLiteral("Deutsch");
    TForm_Software about;
    about.FormActivate();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Programm"));
    EXPECT_EQ(about.Label_Name->text(), QStringLiteral("Bezeichnung : ORVIX 5"));
    EXPECT_EQ(about.Label_Version->text(), QStringLiteral("Fassung : 5.20"));
    EXPECT_EQ(about.Label_Date->text(), QStringLiteral("Datum : 2020.05.25"));

    // The menu in English: the three texts and the caption from the built-in table.
    Settings.English_Menu = true;
    // The same window is activated again and must replace the German texts. The language is still
    // Deutsch at this point, so the menu setting takes precedence over it.
    about.FormActivate();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Software"));
    EXPECT_EQ(about.Label_Name->text(), QStringLiteral("Name : ORVIX 5"));
    EXPECT_EQ(about.Label_Version->text(), QStringLiteral("Version : 5.20"));
    EXPECT_EQ(about.Label_Date->text(), QStringLiteral("Date : 2020.05.25"));
}

// The credit is an extra third line under the installer's name and site, present only with
// Program_Author set. The texts are set by FormActivate, so it is called again after the setting
// changes.
TEST_F(Info_Dialogs, AboutNamesTheInstallerAndTheCredit)
{
    TForm_Software about;
    Settings.Firm_Box_Name = QStringLiteral("Gas Garage");
    Settings.Firm_Site = QStringLiteral("www.gas-garage.example");
    Settings.Program_Author = false;
    about.FormActivate();
    EXPECT_EQ(about.Label_About->text(), QStringLiteral("Gas Garage\nwww.gas-garage.example"));
    Settings.Program_Author = true;
    about.FormActivate();
    const QStringList lines = about.Label_About->text().split(QLatin1Char('\n'));
    // Stops the test when the count is wrong, since the next check reads the third line by index.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("by ")));
    EXPECT_FALSE(about.Label_About->text().contains(QLatin1Char('\r')));
    EXPECT_EQ(about.size(), QSize(429, 185));
}

// Checks the built-in picture by its contents as well as its size, because an image that failed to
// draw would still have the right size.
TEST_F(Info_Dialogs, AboutStockPictureIsDrawnAndCentred)
{
    TForm_Software about;
    const QImage stock = About_Stock_Picture();
    ASSERT_EQ(stock.size(), QSize(340, 110));
    // Not a blank card: the picture has both dark and light parts.
    int dark = 0, light = 0;
    // Every second pixel in both directions is enough: 170 x 55 = 9350 samples, of which more than
    // 100 must be dark and more than 1000 light.
    for (int y = 0; y < stock.height(); y += 2)
        for (int x = 0; x < stock.width(); x += 2) {
            const int v = qGray(stock.pixel(x, y));
            // A comparison adds 1 or 0 to the count. Nearly opaque pixels alone are counted, as a
            // transparent one can carry a black colour value and would pass for a dark part.
            dark += qAlpha(stock.pixel(x, y)) > 200 && v < 80;
            light += qAlpha(stock.pixel(x, y)) > 200 && v > 200;
        }
    EXPECT_GT(dark, 100);
    EXPECT_GT(light, 1000);
    // Integer division puts the left edge at (429 - 340) / 2 = 44.
    EXPECT_EQ(about.Image_Firm->geometry(), QRect((429 - 340) / 2, 8, 340, 110));
    EXPECT_FALSE(about.Image_Firm->pixmap().isNull());
}

// A width or height of zero or less means the picture's own; the result is then limited to 410 x
// 110. The two sides are treated separately, so proportions are not kept: 600 x 300 becomes 410 x
// 110, and -5 by 200 for a 200 x 80 picture becomes 200 x 110.
TEST_F(Info_Dialogs, AboutPictureSizes)
{
    struct Case
    {
        QSize picture;
        int width, height;
        QSize shown;
    };
    const Case cases[] = {
        {QSize(200, 80), 0, 0, QSize(200, 80)},
        {QSize(200, 80), 500, 0, QSize(410, 80)},
        {QSize(200, 80), 300, 60, QSize(300, 60)},
        {QSize(600, 300), 0, 0, QSize(410, 110)},
        {QSize(200, 80), -5, 200, QSize(200, 110)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(About_Picture_Size(c.picture, c.width, c.height), c.shown);
}

// With a program name other than the stock one the picture comes from a file in the program
// folder, named after the program with "_firm.jpg" added. It is loaded when the window is
// constructed, which is why a new window is made for each state.
TEST_F(Info_Dialogs, PrivateLabelAboutPicture)
{
    Program_Name = QStringLiteral("Gas Master");
    {
        // Without its picture file: an empty picture area.
        TForm_Software about;
        // Without the file the stock picture must not appear in its place; the area shrinks to
        // nothing.
        EXPECT_TRUE(about.Image_Firm->pixmap().isNull());
        EXPECT_EQ(about.Image_Firm->size(), QSize(0, 0));
    }
    QImage picture(200, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(Program_Dir + QStringLiteral("/Gas Master_firm.jpg"), "JPG"));
    // The wish for 500 is cut to 410 and the height stays the picture's 80. That gives a left edge
    // of (429 - 410) / 2 = 9 and a top edge of (110 - 80) / 2 + 8 = 23, centred in the space of
    // the largest picture.
    Settings.Firm_Width = 500;
    TForm_Software about;
    EXPECT_FALSE(about.Image_Firm->pixmap().isNull());
    EXPECT_EQ(about.Image_Firm->geometry(), QRect((429 - 410) / 2, (110 - 80) / 2 + 8, 410, 80));

    // A program name that would leave the program folder finds no picture.
    Program_Name = QStringLiteral("../Gas Master");
    TForm_Software outside;
    EXPECT_TRUE(outside.Image_Firm->pixmap().isNull());
}

// ---- Gas-valve test -------------------------------------------------------------------------------

TEST_F(Info_Dialogs, ValveButtonsOnlyReachAConnectedControllerThatOffersTheTest)
{
    // One state of the link, and whether a click on either button may reach the controller in it.
    struct Case
    {
        bool connected;
        int version;
        bool sent;
    };
    // The first digit of the version is the family and the last two are the level, so 373 is
    // family 3 at level 73. Level 73 is accepted and 72 is not, while family 4 is refused even at
    // 73.
    const Case cases[] = {
        {true, 373, true},   // small family, level 73
        {true, 585, true},   // level 85
        {true, 372, false},  // level 72: no valve test
        {true, 473, false},  // family 4 never
        {false, 373, false}, // not connected
        {false, 0, false},
    };
    // One window serves the whole table, so the connection and the version must be read at the
    // click and not when the window is made.
    TForm_Tools_Valve valve;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        Link_Connected = c.connected;
        FW_Ident.FW_Version_Number = c.version;
        // Both buttons run through the same checks and differ only in the control word they leave,
        // 8 for on and 16 for off.
        for (const auto &[button, word] : {std::pair{valve.Button_Valve_ON, 8}, std::pair{valve.Button_Valve_OFF, 16}}) {
            // The queue and the control word are cleared before each click, or the result of the
            // button before could pass for this one.
            Action_Queue_Clear();
            Link_Frames.Link_Control_Word = 0;
            button->click();
            if (c.sent) {
                EXPECT_EQ(Link_Frames.Link_Control_Word, word);
                // Exactly one action may be queued, and the test stops otherwise, because slot 1,
                // the first of the queue, is read next.
                ASSERT_EQ(Action_Queue.Count, 1);
                EXPECT_EQ(Action_Queue.Slot[1], 33);
            } else {
                // A refused click must leave the control word alone too, not just the queue, since
                // the word would otherwise wait there for a later transmission.
                EXPECT_EQ(Link_Frames.Link_Control_Word, 0);
                EXPECT_EQ(Action_Queue.Count, 0);
            }
        }
    }
    EXPECT_EQ(valve.size(), QSize(133, 69));
    valve.FormActivate();
    EXPECT_EQ(valve.windowTitle(), QStringLiteral("Gas valve"));
    EXPECT_EQ(valve.Button_Valve_ON->text(), QStringLiteral("Turn on"));
    EXPECT_EQ(valve.Button_Valve_OFF->text(), QStringLiteral("Turn off"));
}

// ---- Cards --------------------------------------------------------------------------------------

TEST_F(Info_Dialogs, CardsFillThemselvesFromSettingsAndController)
{
    // Walks through the three cards in turn. The cards copy their texts in FormActivate, so each
    // change of the settings needs another activation before it can be checked.
    TForm_Firm firm;
    firm.FormActivate();
    EXPECT_EQ(firm.windowTitle(), QStringLiteral("Installer"));
    EXPECT_EQ(firm.GroupBox_About_Address->title(), Settings.Firm_Box_Name);
    EXPECT_EQ(firm.Label_About_eMail->text(), Settings.Firm_eMail);
    EXPECT_EQ(firm.Label_About_Site->text(), Settings.Firm_Site);
    EXPECT_GE(firm.width(), 405);
    // Every row says something: an empty phone leaves no blank row between address and mail.
    firm.show();
    for (const QLabel *label : {firm.Label_About_Address, firm.Label_About_Phone, firm.Label_About_eMail,
                                firm.Label_About_Site})
        EXPECT_EQ(label->isVisible(), !label->text().isEmpty()) << qPrintable(label->objectName());
    // An empty phone number hides its row, and the rows below must move up to close the gap.
    Settings.Firm_Phone.clear();
    firm.FormActivate();
    EXPECT_FALSE(firm.Label_About_Phone->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // the address. The mail takes that place here, and the phone takes it back once there is a
    // number again.
    EXPECT_EQ(firm.Label_About_eMail->y(), firm.Label_About_Address->geometry().bottom() + 1);
    Settings.Firm_Phone = QStringLiteral("(000) 000-0000");
    firm.FormActivate();
    EXPECT_TRUE(firm.Label_About_Phone->isVisible());
    EXPECT_EQ(firm.Label_About_Phone->y(), firm.Label_About_Address->geometry().bottom() + 1);

    // A long address widens the card instead of being cut.
    Settings.Firm_Address = QString(120, QLatin1Char('W'));
    firm.FormActivate();
    EXPECT_GE(firm.Label_About_Address->width(),
              firm.Label_About_Address->fontMetrics().horizontalAdvance(Settings.Firm_Address));
    EXPECT_LE(firm.GroupBox_About_Address->geometry().right(), firm.width());

    TForm_Support support;
    support.FormActivate();
    EXPECT_EQ(support.windowTitle(), QStringLiteral("Support"));
    EXPECT_EQ(support.GroupBox_About_Technic->title(), QStringLiteral("Technical support"));
    // The card says what support does, not its caption again; the address and hours below.
    EXPECT_NE(support.Label_About_Technic->text(), support.GroupBox_About_Technic->title());
    EXPECT_TRUE(support.Label_About_Technic->text().contains(QStringLiteral("serial number")));
    EXPECT_EQ(support.Label_About_Technic_Email->text(),
              QStringLiteral("support@orvix.example\nMonday to Friday, 8:00 - 17:00"));
    // Its text fits the label it stands in.
    const QRect needed = support.Label_About_Technic->fontMetrics().boundingRect(
        QRect(0, 0, support.Label_About_Technic->width(), 1000), Qt::TextWordWrap,
        support.Label_About_Technic->text());
    // The wrapped text was measured at the label's own width, with a height of 1000 as ample room,
    // so the height found is what the text really needs.
    EXPECT_LE(needed.height(), support.Label_About_Technic->height());

    // Stands in for what a controller would report. The firmware card takes its name, version and
    // date from this object and not from the settings.
    Config_Object.Program_Name = QStringLiteral("QVflux 6");
    Config_Object.Program_Version = QStringLiteral("5.85");
    Config_Object.Program_Date = QStringLiteral("2019.04.02");
    TForm_Firmware firmware;
    firmware.FormShow();
    firmware.FormActivate();
    EXPECT_EQ(firmware.windowTitle(), QStringLiteral("Firmware"));
    EXPECT_EQ(firmware.GroupBox_About_Program->title(), QStringLiteral("Program  QVflux 6"));
    EXPECT_EQ(firmware.Edit_About_Ver->text(), QStringLiteral("5.85"));
    EXPECT_EQ(firmware.Edit_About_Date->text(), QStringLiteral("2019.04.02"));
    // The values sit in edit fields but must not be editable, as they describe the controller.
    EXPECT_TRUE(firmware.Edit_About_Ver->isReadOnly());
    EXPECT_TRUE(firmware.Edit_About_Date->isReadOnly());
}

// ---- ReadMe viewer --------------------------------------------------------------------------------

TEST_F(Info_Dialogs, ReadMeFileOfTheLanguage)
{
    // One combination of the chosen language and the ReadMe files present, with the file that must
    // be picked.
    struct Case
    {
        const char *language;
        bool russian, english;
        const char *expected; // file name, or nullptr for none
    };
    // Russian takes its own file if there is one, in whatever letter case the name is written, and
    // falls back to the English one. Other languages use the English file and do not fall back to
    // the Russian one, so Deutsch with only the Russian file gets none.
    const Case cases[] = {
        {"Russian", true, true, "ReadMe_Rus.txt"},
        {"RUSSIAN", false, true, "ReadMe_Eng.txt"},
        {"russian", true, false, "ReadMe_Rus.txt"},
        {"Russian", false, false, nullptr},
        {"English", true, true, "ReadMe_Eng.txt"},
        {"Deutsch", true, false, nullptr},
        {"Polski", false, true, "ReadMe_Eng.txt"},
    };
    const QString hex = Program_Dir + QStringLiteral("/HEX/");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // Both files are removed first so that a row sees just those it asks for. Removing a file
        // that is not there merely returns false.
        QFile::remove(hex + QStringLiteral("ReadMe_Rus.txt"));
        QFile::remove(hex + QStringLiteral("ReadMe_Eng.txt"));
        if (c.russian)
            Write_File(hex + QStringLiteral("ReadMe_Rus.txt"), "ru");
        if (c.english)
            Write_File(hex + QStringLiteral("ReadMe_Eng.txt"), "en");
        Settings.Language = QString::fromLatin1(c.language);
        // When neither file fits, the path is empty, and that is how the caller learns that there
        // is nothing to show.
        EXPECT_EQ(History_File_Path(), c.expected ? hex + QString::fromLatin1(c.expected) : QString());
    }
}

// The text may be edited in the viewer, but the edits live only in the window: the file keeps its
// bytes and the next activation loads it afresh.
TEST_F(Info_Dialogs, ReadMeViewerShowsTheFileAndNeverWritesIt)
{
    TForm_History viewer;
    // History_Show works on the window behind this global pointer, so it has to be set before the
    // call.
    Form_History = &viewer;
    History_Show();
    EXPECT_FALSE(viewer.isVisible()) << "no ReadMe file: nothing happens";

    const QString path = Program_Dir + QStringLiteral("/HEX/ReadMe_Eng.txt");
    Write_File(path, "Version 5.20\r\nNew: the valve test\r\n");
    History_Show();
    EXPECT_TRUE(viewer.isVisible());
    // The file's \r\n line ends come out as \n in the text. The comparison on disk further down
    // expects \r\n again, so a write through the viewer would be noticed.
    EXPECT_EQ(viewer.Memo_History->toPlainText(), QStringLiteral("Version 5.20\nNew: the valve test\n"));
    EXPECT_FALSE(viewer.Memo_History->isReadOnly());
    viewer.Memo_History->appendPlainText(QStringLiteral("typed by the technician"));
    viewer.hide();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Version 5.20\r\nNew: the valve test\r\n"));
    viewer.FormActivate();
    EXPECT_FALSE(viewer.Memo_History->toPlainText().contains(QStringLiteral("typed")));
    EXPECT_EQ(viewer.size(), QSize(750, 450));
    // The viewer is a local object and dies at the end of the test, so the pointer must not
    // outlive it.
    Form_History = nullptr;
}

// ---- Hot-key help ---------------------------------------------------------------------------------

TEST_F(Info_Dialogs, HotKeyHelpSizeAndLines)
{
    // The help window takes its place from the main window and its function key lines from the
    // menu there, so a main window has to be open.
    auto main = Main_Window_Open();
    // A fixed work area makes the position independent of the screen the test runs on.
    Main_Work_Area_Fix(QRect(0, 0, 1920, 1080)); // a screen that holds the window centred on it
    main->setGeometry(100, 50, 816, 598);
    TForm_HOT_Key help;
    help.FormActivate();
    EXPECT_EQ(help.size(), QSize(616, 488));
    EXPECT_EQ(help.Panel_HOT_Key->geometry(), QRect(0, 0, 616, 488));
    // The boxes fill the panel with margins of 4: 4 + 608 + 4 = 616 across and 4 + 320 + 4 + 156 +
    // 4 = 488 down.
    EXPECT_EQ(help.GroupBox_HK_General->geometry(), QRect(4, 4, 608, 320));
    EXPECT_EQ(help.GroupBox_HK_Diagram->geometry(), QRect(4, 328, 608, 156));
    EXPECT_EQ(help.Label_HK_Letter->geometry(), QRect(4, 184, 600, 128));
    // Every line fits its label.
    for (QLabel *label : {help.Label_HK_GEN_Fn, help.Label_HK_Letter, help.Label_HK_Injectors, help.Label_HK_Diagram})
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width()) << line.toStdString();
    // Ends at 354 + 250 = 604, the same right edge as the letter block at 4 + 600.
    EXPECT_EQ(help.Label_HK_Injectors->geometry(), QRect(354, 20, 250, 112));
    // Centred on the main window: 100 + 100 = 200 across and 50 + 55 = 105 down.
    EXPECT_EQ(help.pos(), QPoint(100 + (816 - 616) / 2, 50 + (598 - 488) / 2));

    struct Case
    {
        QLabel *label;
        int lines;
        const char *first;
        const char *last;
    };
    // Checks the line count with the first and last line of a block, which catches lost or added
    // lines without repeating the whole help text.
    const Case cases[] = {
        {help.Label_HK_GEN_Fn, 10, "\"F1\" - Interactive View : General / Calibration", "\"F12\" - Next page (F1 .. F6)"},
        {help.Label_HK_Letter, 8, "\"F\" - Full screen on or off", "\"S\" - Save the car file"},
        {help.Label_HK_Injectors, 7, "\"Z\" - Gas on cylinder 1", "\"A\" or \"*\" - Gas on all cylinders"},
        {help.Label_HK_Diagram, 7, "\"0\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\" - Select a point of the diagram",
         "\"Mouse right button\" - Set the bend point"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        EXPECT_FALSE(c.label->text().contains(QLatin1Char('\r')));
        const QStringList lines = c.label->text().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(lines.last(), QString::fromLatin1(c.last));
    }
    // The View items 3 to 7 and File item 6 with their short-cuts and current captions.
    const QStringList fn = help.Label_HK_GEN_Fn->text().split(QLatin1Char('\n'));
    // The captions are changed after the first activation to show that the next one reads the menu
    // again and keeps no copy.
    main->Menu_View_CFG->setText(QStringLiteral("Configuration"));
    main->Menu_File_Exit->setText(QStringLiteral("E&xit"));
    help.FormActivate();
    const QStringList now = help.Label_HK_GEN_Fn->text().split(QLatin1Char('\n'));
    EXPECT_EQ(now[2], QStringLiteral("\"F2\" - Configuration"));
    EXPECT_EQ(now[6], QStringLiteral("\"F6\" - ") + main->Menu_View_OBD->text());
    // The ampersand in "E&xit" marks the menu's access key and is removed for the help text.
    EXPECT_EQ(now[7], QStringLiteral("\"F10\" - Exit"));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Hot Key"));
    EXPECT_EQ(help.GroupBox_HK_Diagram->title(), QStringLiteral("Calibration points"));

    // An item without a short-cut shows two double quotes.
    main->Menu_View_TAB->setShortcut(QKeySequence());
    // The line keeps its place with an empty pair of quotes, so the lines after it do not move up.
    help.FormActivate();
    EXPECT_TRUE(help.Label_HK_GEN_Fn->text().split(QLatin1Char('\n'))[3].startsWith(QStringLiteral("\"\" - ")));
}

// The menu items reach their windows through global pointers, which the test sets to its own local
// windows and clears before these are destroyed. The windows must open without blocking, as three
// are triggered one after another.
TEST_F(Info_Dialogs, MenuItemsOpenTheirWindows)
{
    auto main = Main_Window_Open();
    TForm_Firm firm;
    TForm_HOT_Key help;
    TForm_Software about;
    Form_Firm = &firm;
    Form_HOT_Key = &help;
    Form_Software = &about;
    main->Menu_About_Firm->trigger();
    main->Menu_Help_Hot_Key->trigger();
    main->Menu_About_About->trigger();
    EXPECT_TRUE(firm.isVisible());
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(about.Label_Version->text().isEmpty()) << "showing fills the texts";
    Form_Firm = nullptr;
    Form_HOT_Key = nullptr;
    Form_Software = nullptr;
}

// ---- Guards ---------------------------------------------------------------------------------------

TEST(Dialog_Guards, PlainFileNames)
{
    // A name with the answers expected in the two modes of the check: without blanks, and with
    // blanks allowed inside.
    struct Case
    {
        const char *name;
        bool plain;
        bool with_blanks;
    };
    // The second mode relaxes one rule only, the blank between other characters; a blank at either
    // end is still refused. Separators of both kinds, a drive colon, two dots in a row, control
    // characters and shell characters are refused in both modes.
    const Case cases[] = {
        {"ReadMe_Eng.txt", true, true},
        {"QV-flux_4.jpg", true, true},
        {"ORVIX 5_firm.jpg", false, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"a..b.jpg", false, false},
        {"../x.jpg", false, false},
        {"sub/x.jpg", false, false},
        {"sub\\x.jpg", false, false},
        {"C:x.jpg", false, false},
        {"x.jpg\n", false, false},
        {" x.jpg", false, false},
        {"x.jpg ", false, false},
        {"na\xefve.jpg", false, false},
        {"$(rm).jpg", false, false},
        {"*.jpg", false, false},
    };
    for (const Case &c : cases) {
        // Read as Latin-1, the byte \xef becomes a letter outside ASCII, which the check refuses
        // although it is a letter.
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(File_Name_Is_Plain(name), c.plain) << c.name;
        EXPECT_EQ(File_Name_Is_Plain(name, true), c.with_blanks) << c.name;
    }
}

// A folder with or without a final slash gives the same single slash before the name. A refused
// name gives an empty path, not a corrected one, so callers must test for empty.
TEST(Dialog_Guards, ProgramFilePathsStayInTheirFolder)
{
    EXPECT_EQ(Program_File_Path(QStringLiteral("/opt/orvix/HEX"), QStringLiteral("ReadMe_Eng.txt")),
              QStringLiteral("/opt/orvix/HEX/ReadMe_Eng.txt"));
    EXPECT_EQ(Program_File_Path(QStringLiteral("/opt/orvix/"), QStringLiteral("ORVIX 5_firm.jpg"), true),
              QStringLiteral("/opt/orvix/ORVIX 5_firm.jpg"));
    EXPECT_TRUE(Program_File_Path(QStringLiteral("/opt/orvix"), QStringLiteral("..")).isEmpty());
    EXPECT_TRUE(Program_File_Path(QStringLiteral("/opt/orvix"), QStringLiteral("../etc/passwd")).isEmpty());
    EXPECT_TRUE(Program_File_Path(QStringLiteral("/opt/orvix"), QStringLiteral("/etc/passwd")).isEmpty());
    // An empty folder is refused as well, since the result would not be tied to a folder of the
    // program.
    EXPECT_TRUE(Program_File_Path(QString(), QStringLiteral("x.txt")).isEmpty());
}

// The result is an address ready for the desktop, or empty when the text is refused. Only web and
// mail addresses pass; other schemes and plain paths do not.
TEST(Dialog_Guards, LinksHandedToTheDesktop)
{
    struct Case
    {
        const char *text;
        const char *url; // empty: refused
    };
    const Case cases[] = {
        {"https://www.orvix.example", "https://www.orvix.example"},
        {"http://www.orvix.example/download", "http://www.orvix.example/download"},
        {"www.gas-garage.example", "http://www.gas-garage.example"},
        {"  www.gas-garage.example  ", "http://www.gas-garage.example"},
        {"support@orvix.example", "mailto:support@orvix.example"},
        {"mailto:support@orvix.example", "mailto:support@orvix.example"},
        {"MAILTO:support@orvix.example", "MAILTO:support@orvix.example"},
        {"", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://files.orvix.example", ""},
        {"smb://server/share", ""},
        {"/usr/bin/xterm", ""},
        {"www.orvix.example/a b", ""},
        {"www.orvix.example\n--x", ""},
        {"mailto:", ""},
        {"@", ""},
        {"http://", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Link_Url(QString::fromLatin1(c.text)), QString::fromLatin1(c.url)) << c.text;
}

// Pictures of the windows that need a controller to be opened from the menus (the firmware card,
// the valve test) and of the ReadMe viewer, drawn offscreen into the build folder
// (tests/offscreen_dialogs); every text must fit its control.
TEST_F(Info_Dialogs, PicturesOfTheWindowsThatNeedAController)
{
    // The folder macro is joined to the text behind it by the compiler, so it has to be defined as
    // a string literal.
    const QString out = QStringLiteral(ORVIX_PROGRAM_DIR "/../tests/offscreen_dialogs");
    QDir().mkpath(out);
    Config_Object.Program_Name = QStringLiteral("QVflux 6 OBD");
    Config_Object.Program_Version = QStringLiteral("6.87");
    Config_Object.Program_Date = QStringLiteral("2020.03.11");
    // Written before the windows are shown, because the viewer loads the file when it appears.
    Write_File(Program_Dir + QStringLiteral("/HEX/ReadMe_Eng.txt"), "Version 5.20\r\n\r\n- The gas valve test.\r\n");
    TForm_Firmware firmware;
    TForm_Tools_Valve valve;
    TForm_History history;
    // The element type is spelled out, as three pointers to different classes give the compiler no
    // common type to deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{&firmware, &valve, &history}) {
        // Showing is enough to fill the texts; no activation is called by hand, and the picture
        // taken next already has them.
        w->show();
        const QImage picture = w->grab().toImage();
        EXPECT_TRUE(picture.save(out + QLatin1Char('/') + w->objectName() + QStringLiteral(".png")));
        for (const QLabel *label : w->findChildren<QLabel *>())
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString();
        // Strictly less, unlike the labels above, because a button also needs some room for its
        // frame beside the text.
        for (const QPushButton *button : w->findChildren<QPushButton *>())
            EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << button->objectName().toStdString();
        w->hide();
    }
    EXPECT_EQ(firmware.Edit_About_Ver->text(), QStringLiteral("6.87"));
    EXPECT_TRUE(history.Memo_History->toPlainText().startsWith(QStringLiteral("Version 5.20")));
}
