// The print window and the layout window on the main window: the page mirrors the car page,
// printing to the PDF-file printer gives the texts as text, the page comes back editable, and a
// run of changes in the layout window gives one rebuild.

#include "config/cfg_page_init.h"
#include "service/form_prn.h"

#include "config/car_files_ui.h"
#include "config/car_page_builder.h"
#include "config/cfg_car_page_controls.h"
#include "config/cfg_page_controls.h"
#include "config/config_implementation.h"
#include "support/connect_script_scope.h"
#include "support/fake_config_editor.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/scripts.h"
#include "link/service_functions_data.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/startup_deferral.h"
#include "support/main_window_test.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the real print and layout windows against a car page on an open main window, and checks
// what they leave in shared state and on disk. Each test starts with a temporary configuration and
// print directory and freshly built windows. Most tests show the print window, change a widget or
// the page held in PRN_Report, and then read the widgets, that page or the saved files back.
// Showing the window fills it from the car page, and hiding it saves, so the order of show, edit
// and hide matters. Items, groups and slots are addressed by number, and lookups that give a slot
// return it counted from 1, with 0 for not found.
class Form_PRN_Test : public Main_Window_Test<>
{
protected:
    // The old settings and directories are copied before they are replaced, and the pages are
    // registered before the main window opens, since the car page is looked up only after that.
    // The print windows come last.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saved_settings_ = Settings;
        saved_dirs_ = {Config_Dir, Print_Dir, Settings_File};
        Settings = Settings_Class{};
        // Config_Dir carries no closing slash while Print_Dir does. The tests therefore add
        // "/000042.cfg" to the first but append a bare file name to the second.
        Config_Dir = dir_.filePath(QStringLiteral("Config"));
        Print_Dir = dir_.filePath(QStringLiteral("Print/"));
        Settings_File = dir_.filePath(QStringLiteral("settings.ini"));
        QDir().mkpath(Config_Dir);
        QDir().mkpath(Print_Dir);
        Config_Editor_Register();
        CFG_Page_Init();
        CFG_Pages_Register();
        CFG_Car_Page_Register();
        Open_Main_Window();
        page_ = CFG_Car_Page();
        ASSERT_NE(page_, nullptr);
        // The four windows live in globals through which the code under test reaches them. The
        // fixture owns them, and TearDown deletes whichever remain.
        Form_PRN = new TForm_PRN;
        Form_PRN_View = new TForm_PRN_View;
        Form_Progress = new TForm_Progress;
        Form_PRN_Set = new TForm_PRN_Set;
        // PRN_Report is a global that outlives a test, so the print mark and the write counter
        // start from a known value here.
        PRN_Report.Printed = false;
        PRN_Report.Layout_Writes = 0;
    }
    void TearDown() override
    {
        // Hiding an open window saves the layout and perhaps the car file, so it happens while the
        // directories still point into the temporary one and the other windows still exist. The
        // pointer is null if a test deleted the window and built no new one.
        if (Form_PRN)
            Form_PRN->hide();
        // The print window goes last, after the windows that work on its page. Deleting a null
        // pointer does nothing, so a SetUp that stopped early needs no extra case.
        for (QWidget *w : std::initializer_list<QWidget *>{Form_PRN_Set, Form_PRN_View, Form_Progress, Form_PRN})
            delete w;
        // The loop deleted through copies of the pointers, so the globals are cleared by hand to
        // keep the next test from meeting a dangling one.
        Form_PRN = nullptr;
        Form_PRN_View = nullptr;
        Form_Progress = nullptr;
        Form_PRN_Set = nullptr;
        PRN_Report = PRN_Report_State{};
        Service_Functions_Data.PRN_Window_Open = false;
        PRM_Free();
        Close_Main_Window();
        Config_Fakes_Register();
        // The shared settings and paths are put back at the very end, after everything that may
        // still save on closing has gone.
        Settings = saved_settings_;
        Config_Dir = saved_dirs_[0];
        Print_Dir = saved_dirs_[1];
        Settings_File = saved_dirs_[2];
    }

    // Makes 000042.cfg the current car file and fills the car page with texts the tests look for
    // later. Call it before showing the print window: with no current car file the fields and
    // Print stay disabled.
    void Car_Fields()
    {
        Settings.CFG_File_Name = QStringLiteral("000042.cfg");
        page_->Edit_Car_Data_Number->setText(QStringLiteral("000042"));
        page_->Edit_Car_Data_Model->setText(QStringLiteral("Skoda Octavia"));
        page_->Edit_Car_Owner_Name->setText(QStringLiteral("Kowalski"));
        page_->Memo_Car_Remarks->setPlainText(QStringLiteral("first remark line\nsecond remark line"));
    }

    QTemporaryDir dir_;
    Settings_Class saved_settings_;
    std::array<QString, 3> saved_dirs_;
    CFG_Car_Page_Controls *page_ = nullptr;
};

// Returns the text of a PDF by running pdftotext, where the final "-" sends the result to standard
// output instead of a file. The extra options go before the path, as with "-bbox" for word
// positions.
QString Pdf_Text(const QString &path, const QStringList &extra = {})
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), extra + QStringList{path, QStringLiteral("-")});
    // This is false both when the program cannot start and when 20 seconds pass. The empty text
    // then fails the caller's checks instead of hanging the run.
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The x of the first word `word` in pdftotext's box listing.
double Word_Left(const QString &bbox, const QString &word)
{
    // Looks for the word between ">" and "<", so only a whole word of the listing matches and not
    // a part of a longer one. The result is -1 when it is missing, which the callers catch by
    // asking for more than 0.
    const int at = bbox.indexOf(QStringLiteral(">") + word + QStringLiteral("<"));
    if (at < 0)
        return -1;
    // The position stands in the tag before the word, so the search runs backwards from the match.
    // For xMin="72.5" the 6 skips the characters up to and including the opening quote, and the
    // text up to the next quote, 72.5, becomes the number.
    const int start = bbox.lastIndexOf(QStringLiteral("xMin=\""), at);
    return bbox.mid(start + 6, bbox.indexOf(QLatin1Char('"'), start + 6) - start - 6).toDouble();
}

} // namespace

TEST_F(Form_PRN_Test, The_Page_Mirrors_The_Car_Page)
{
    // The fields are filled before the window shows, so the first checks cover the copy made on
    // showing. The later edits cover the live exchange in both directions.
    Car_Fields();
    Form_PRN->show();
    ASSERT_TRUE(Service_Functions_Data.PRN_Window_Open);
    PRN_Page_Panel *panel = Form_PRN->Panel_PRN_View;
    // The widget maps are keyed by item number: 5 is the model, 6 the engine, 9 the owner, 14 the
    // installation date, 16 the remarks and 17 the guarantee. Checking the key first matters
    // because operator[] on a non-const map would add a null entry.
    ASSERT_TRUE(panel->Edits.contains(5));
    EXPECT_EQ(panel->Edits[5]->text(), QStringLiteral("Skoda Octavia"));
    EXPECT_EQ(panel->Memos[16]->toPlainText(), QStringLiteral("first remark line\nsecond remark line"));
    EXPECT_TRUE(panel->Edits[5]->isEnabled()) << "a car file is current";

    page_->Edit_Car_Data_Engine->setText(QStringLiteral("1.6 MPI"));
    EXPECT_EQ(panel->Edits[6]->text(), QStringLiteral("1.6 MPI")) << "car page to page while shown";
    panel->Edits[9]->setText(QStringLiteral("Nowak"));
    EXPECT_EQ(page_->Edit_Car_Owner_Name->text(), QStringLiteral("Nowak"));
    panel->Memos[17]->setPlainText(QStringLiteral("two\nyears"));
    EXPECT_EQ(page_->Memo_Car_Guarantee->toPlainText(), QStringLiteral("two\nyears"));

    // Today fills the installation date and hides itself
    ASSERT_TRUE(panel->Today.contains(14));
    // isVisibleTo asks whether the button would show if the panel did, so the answer depends on
    // the button's own state and not on the state of the whole window.
    EXPECT_TRUE(panel->Today[14]->isVisibleTo(panel));
    panel->Today[14]->click();
    EXPECT_FALSE(page_->Edit_Car_Date_Install->text().isEmpty());
    EXPECT_FALSE(panel->Today[14]->isVisibleTo(panel));

    Form_PRN->hide();
    // The new engine text is set after hiding, so the page must still hold 1.6 MPI. This shows
    // that the exchange stops with the window, not merely that the widgets are out of sight.
    page_->Edit_Car_Data_Engine->setText(QStringLiteral("2.0"));
    EXPECT_EQ(PRN_Item_Text(PRN_Report.Page, 6), QStringLiteral("1.6 MPI")) << "not while hidden";
    EXPECT_FALSE(Service_Functions_Data.PRN_Window_Open);
    EXPECT_TRUE(QFileInfo(PRN_Layout_File(QString())).isFile()) << "closing saves the layout";
    EXPECT_TRUE(QFileInfo(Config_Dir + QStringLiteral("/000042.cfg")).isFile()) << "and the car file";
}

// The print window with its frame fits the work area it opens on: as designed (821 by 517) where
// there is room, narrower or lower on a small screen, where the page scrolls within it. Its scroll
// bar and every control of its bar lie inside it, none over another, and Print ends 10 pixels
// inside the right edge.
TEST_F(Form_PRN_Test, The_Window_Fits_The_Work_Area)
{
    // The first three areas are narrower than the designed 821 pixels, and the last two have room
    // for it. The third begins 24 pixels down, which catches a window placed from the screen's top
    // instead of the area's.
    const QRect areas[] = {QRect(0, 0, 800, 600), QRect(0, 0, 800, 552), QRect(0, 24, 800, 576),
                           QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 1024)};
    // Lifts the fixed work area however the test ends. A failing ASSERT returns from the middle of
    // the loop, and the fixed area would otherwise reach later tests.
    const QScopeGuard unfix([] { Main_Work_Area_Fix(QRect()); });
    for (const QRect &area : areas) {
        SCOPED_TRACE(QStringLiteral("work area %1 x %2 at %3").arg(area.width()).arg(area.height()).arg(area.top()).toStdString());
        Main_Work_Area_Fix(area);
        Form_PRN->show();
        ASSERT_TRUE(Wait_Until([] { return Form_PRN->isVisible(); }, Event_Timeout, "the print window"));
        QApplication::processEvents();
        const QRect frame = Form_PRN->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
        // The work area must hold the frame as well, so the frame's extra width and height are
        // added to the designed size. Only then is the exact size demanded; on smaller areas the
        // containment check alone applies.
        const bool room = area.width() >= 821 + (frame.width() - Form_PRN->width()) &&
                          area.height() >= 517 + (frame.height() - Form_PRN->height());
        if (room) {
            EXPECT_EQ(Form_PRN->size(), QSize(821, 517));
        }
        const QRect window = Form_PRN->rect();
        // The controls have different parents, so their rectangles are mapped into the print
        // window's coordinates before they are compared.
        const auto in_window = [](QWidget *w) { return QRect(w->mapTo(Form_PRN, QPoint(0, 0)), w->size()); };
        QScrollBar *bar = Form_PRN->ScrollBox_PRN->verticalScrollBar();
        EXPECT_TRUE(bar->isVisible()) << "the page is higher than the window";
        EXPECT_TRUE(window.contains(in_window(bar)));
        const std::pair<const char *, QWidget *> controls[] = {
            {"Set printer", Form_PRN->Button_PRN_Set_Printer}, {"Name", Form_PRN->Label_PRN_Current_Name},
            {"printer", Form_PRN->Label_PRN_Current_Printer},  {"Set page", Form_PRN->Button_PRN_Set_Page},
            {"Fit box", Form_PRN->CheckBox_PRN_Fit},           {"Fit", Form_PRN->Label_PRN_Fit},
            {"Print", Form_PRN->Button_PRN_Run},
        };
        for (size_t i = 0; i < std::size(controls); ++i) {
            SCOPED_TRACE(controls[i].first);
            EXPECT_TRUE(window.contains(in_window(controls[i].second)));
            // Starting at i + 1 compares each pair once and keeps a control from being tested
            // against itself.
            for (size_t j = i + 1; j < std::size(controls); ++j)
                EXPECT_FALSE(in_window(controls[i].second).intersects(in_window(controls[j].second))) << controls[j].first;
        }
        // QRect::right() is the last pixel inside the rectangle, one less than the edge, hence the
        // + 1. In a window 821 wide the edge must fall at 811.
        EXPECT_EQ(in_window(Form_PRN->Button_PRN_Run).right() + 1, window.width() - 10);
        EXPECT_EQ(in_window(Form_PRN->Label_PRN_Set_Page).left(), in_window(Form_PRN->Button_PRN_Set_Page).left());
        Form_PRN->hide();
    }
}

TEST_F(Form_PRN_Test, Destroying_The_Open_Window_Saves_The_Page)
{
    Car_Fields();
    Form_PRN->show();
    // No layout file may exist yet, since showing the window writes none. The file found further
    // down therefore comes from the delete.
    ASSERT_FALSE(QFileInfo(PRN_Layout_File(QString())).exists());
    delete Form_PRN;
    // The destructor clears the global itself. The live update called at the end relies on this
    // null to see that no window is left.
    EXPECT_EQ(Form_PRN, nullptr);
    EXPECT_FALSE(Service_Functions_Data.PRN_Window_Open);
    EXPECT_TRUE(QFileInfo(PRN_Layout_File(QString())).isFile());
    EXPECT_TRUE(QFileInfo(Config_Dir + QStringLiteral("/000042.cfg")).isFile());
    PRN_Live_Values_Fill(); // no window left to show it: nothing happens
}

// The page saves the car file with its service book when the window closes and when the page is
// rebuilt. While the configuration is read (the connect script, R and the other read-again
// scripts) that save waits for the read's end (action 10): the book typed on the page reaches the
// car file then, also when the window closed meanwhile, and the rebuilt page keeps it. With no
// read running the car file is written at once.
TEST_F(Form_PRN_Test, The_Car_File_Save_Waits_For_The_Connect_Script)
{
    const Connect_Script_Scope link_back;
    const QString car = Config_Dir + QStringLiteral("/000042.cfg");
    const struct
    {
        const char *name;
        bool closes;
    } rows[] = {{"the window closed", true}, {"the page rebuilt", false}};
    // Numbers the typed text from "Oilchange 1" to "Oilchange 4", so a value left over from an
    // earlier pass cannot satisfy a later one.
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool connecting : {true, false}) {
            SCOPED_TRACE(connecting ? "the configuration is read" : "no read");
            Car_Fields();
            // The file of the previous pass is removed and the queue emptied, so a file or an
            // action 10 seen below belongs to this pass.
            QFile::remove(car);
            Link_Connected = true;
            Scripts_State.Config_Read_Running = connecting;
            Action_Queue_Clear();
            Form_PRN->show();
            PRN_Page_Panel *panel = Form_PRN->Panel_PRN_View;
            ASSERT_FALSE(panel->Cells.empty());
            const QString book = QStringLiteral("Oilchange %1").arg(++n);
            // The first cell of the first service book row is the one stored under PRN_ST_Data_1
            // in the car file, which is read back below.
            panel->Cells[0][0]->setText(book);
            // Both ways out of the page ask for a save: hiding closes it, while PRN_Page_Refresh
            // rebuilds it with the window still open.
            if (row.closes)
                Form_PRN->hide();
            else
                PRN_Page_Refresh();
            if (connecting) {
                EXPECT_FALSE(QFileInfo::exists(car)) << "saved before the read ended";
                EXPECT_TRUE(Action_Queue_Holds(10));
                if (!row.closes) {
                    ASSERT_FALSE(PRN_Report.Page.Rows.empty());
                    EXPECT_EQ(PRN_Report.Page.Rows[0].Cell[0], book) << "the rebuilt page keeps the book";
                }
                // The read ends; the poll's idle word takes action 10.
                Scripts_State.Config_Read_Running = false;
                CFG_Save_Waited();
            } else {
                EXPECT_FALSE(Action_Queue_Holds(10));
            }
            // PRM_Load leaves the file loaded in shared state for the PRM_Get calls, so PRM_Free
            // follows once the value is checked.
            ASSERT_TRUE(PRM_Load(car)) << "the car file is saved";
            EXPECT_EQ(PRM_Get_Text(QStringLiteral("PRN_ST_Data_1")), book);
            PRM_Free();
            if (!row.closes) {
                ASSERT_FALSE(PRN_Report.Page.Rows.empty());
                EXPECT_EQ(PRN_Report.Page.Rows[0].Cell[0], book);
            }
            Form_PRN->hide();
        }
    }
}

// A controller connected whose car has no file yet (it holds no car number, so no car file is
// current): closing the print window saves its car file all the same, under a new number as S
// does, at once after the read and at the read's end when the window closes inside it (the connect
// script after the car ID). Offline with no car file current, nothing is saved.
TEST_F(Form_PRN_Test, ANewCarsFileIsSavedWhenThePrintWindowCloses)
{
    const Connect_Script_Scope link_back;
    const struct
    {
        const char *name;
        bool connected, reading;
    } rows[] = {{"connected", true, false}, {"inside the connect script's read", true, true}, {"offline", false, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each pass begins with an empty configuration directory, so the number of .cfg files
        // found afterwards is the number saved in this pass.
        QDir(Config_Dir).removeRecursively();
        QDir().mkpath(Config_Dir);
        // A connected pass gives the car a number and leaves it here. Without the clearing, the
        // next pass would start with a current car file and test something else.
        Settings.CFG_File_Name.clear();
        Link_Connected = row.connected;
        Scripts_State.Config_Read_Running = row.reading;
        Scripts_State.Connect_Script_Running = row.reading;
        Action_Queue_Clear();
        Form_PRN->show();
        Form_PRN->hide();
        if (row.reading) {
            EXPECT_TRUE(QDir(Config_Dir).entryList({QStringLiteral("*.cfg")}, QDir::Files).isEmpty())
                << "saved inside the read";
            // This must hold before the flags are cleared: the queued action is the only trace of
            // the save while the read runs.
            ASSERT_TRUE(Action_Queue_Holds(10)) << "the print page's save was dropped";
            Scripts_State.Config_Read_Running = false;
            Scripts_State.Connect_Script_Running = false;
            CFG_Save_Waited(); // the poll's idle word
        }
        const QStringList cars = QDir(Config_Dir).entryList({QStringLiteral("*.cfg")}, QDir::Files);
        if (row.connected) {
            // Exactly one file is expected. Two would mean the save was made both on closing and
            // again at the end of the read.
            EXPECT_EQ(cars.size(), 1) << cars.join(QLatin1Char(' ')).toStdString();
            EXPECT_FALSE(Settings.CFG_File_Name.isEmpty()) << "the new car got no number";
        } else {
            EXPECT_TRUE(cars.isEmpty()) << cars.join(QLatin1Char(' ')).toStdString();
        }
        Link_Connected = false;
    }
}

// A layout file in another encoding is left as it is, with one message a run; the page still takes
// the changes of the layout window.
TEST_F(Form_PRN_Test, A_Layout_File_That_Is_No_Layout_Is_Told_Once_And_Left_As_It_Is)
{
    Car_Fields();
    // Builds a little-endian UTF-16 file: the mark FF FE, then each ASCII character followed by a
    // zero byte, so "P" becomes 50 00. The zero bytes are made with an explicit count because a
    // plain string literal would end at them.
    QByteArray utf16("\xff\xfe", 2);
    for (const char c : QByteArray("PRN_General_Width            500 {}\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    {
        QFile f(PRN_Layout_File(QString()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf16);
    }
    MSG_Text.clear();
    Form_PRN->show();
    EXPECT_EQ(MSG_Text, QStringLiteral("Error_Layout_Not_Understood"));
    // MSG_Text holds a message key and not the shown words, so the key must also have an English
    // text.
    EXPECT_FALSE(LNG_English(MSG_Text).isEmpty());
    EXPECT_NE(PRN_Group_Box_Find(PRN_Report.Page, 3), 0) << "the default layout shows";

    // A change in the layout window rebuilds the page without writing the file.
    Form_PRN->Button_PRN_Set_Page->setChecked(true);
    ASSERT_TRUE(Form_PRN_Set->isVisible());
    // The selection is set directly on the page, as a click on the box would do. Selection_Fill
    // then loads the layout window's fields for it, and only after that does an edit apply to
    // group 3.
    PRN_Report.Page.Selected_Group = 3;
    Form_PRN_Set->Selection_Fill();
    Form_PRN_Set->Edit_PRN_Box_Top->setValue(300);
    // The edit only starts a timer. The test waits until a refresh has run and the timer has
    // stopped, so that no later rebuild can change the page under the checks.
    ASSERT_TRUE(Wait_Until([] { return Form_PRN_Set->Refreshes > 0 && !Form_PRN_Set->Timer_PRN_Show->isActive(); },
                           std::chrono::seconds(5), "the layout refresh"));
    const int slot = PRN_Group_Box_Find(PRN_Report.Page, 3);
    ASSERT_NE(slot, 0);
    // The lookup returns a slot counted from 1, while the array counts from 0.
    EXPECT_EQ(PRN_Report.Page.Group_Boxes[slot - 1].Place.Top, 300) << "the change stays on the page";
    Form_PRN->Button_PRN_Set_Page->setChecked(false);

    MSG_Text.clear();
    // Closing would normally save the layout, and showing reads it again. One round therefore
    // checks both that the message is not repeated and that the file is not overwritten.
    Form_PRN->hide();
    Form_PRN->show();
    EXPECT_TRUE(MSG_Text.isEmpty()) << "told once";
    Form_PRN->hide();
    QFile f(PRN_Layout_File(QString()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), utf16) << "neither closing nor the changes wrote over it";
}

TEST_F(Form_PRN_Test, Without_A_Car_File_Nothing_Is_Editable)
{
    // Car_Fields is left out on purpose, so no car file is current when the window shows.
    Form_PRN->show();
    EXPECT_FALSE(Form_PRN->Button_PRN_Run->isEnabled());
    EXPECT_FALSE(Form_PRN->Panel_PRN_View->Edits[4]->isEnabled());
}

TEST_F(Form_PRN_Test, Print_To_Pdf_And_The_Page_Comes_Back)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup installs poppler-utils)";
    Car_Fields();
    Form_PRN->show();
    // With this printer the output goes to Print_Dir under the car file's name, so 000042.cfg
    // gives 000042.pdf and no save dialog is involved.
    Form_PRN->Printer_Choose(PRN_Pdf_Printer_Name());
    PRN_Page_Panel *panel = Form_PRN->Panel_PRN_View;
    ASSERT_FALSE(panel->Cells.empty());
    panel->Cells[0][0]->setText(QStringLiteral("Oilchange"));
    panel->Cells[0][2]->setText(QStringLiteral("Signed"));
    // Remembers whether the Today button showed before printing. It is left out of the printed
    // page and must return to this same state afterwards.
    const bool today_before = panel->Today[14]->isVisibleTo(panel);

    Form_PRN->Button_PRN_Run->click();
    // The click prints before it returns, so the result can be read straight away. On failure the
    // window's own error text is shown.
    ASSERT_TRUE(Form_PRN->Last_Print_Done) << Form_PRN->Last_Print_Error.toStdString();
    const QString pdf = Print_Dir + QStringLiteral("000042.pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    // ligatures ("fi") read back as their letters
    const QString text = Pdf_Text(pdf).normalized(QString::NormalizationForm_KC);
    for (const char *want : {"000042", "Skoda Octavia", "Kowalski", "Oilchange", "Signed", "first remark line",
                             "second remark line"}) {
        SCOPED_TRACE(want);
        EXPECT_TRUE(text.contains(QLatin1String(want)));
    }
    EXPECT_FALSE(text.contains(QLatin1String("Today")));

    // the car file took the cells and the printed mark
    ASSERT_TRUE(PRM_Load(Config_Dir + QStringLiteral("/000042.cfg")));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("PRN_ST_Data_1")), QStringLiteral("Oilchange"));
    EXPECT_TRUE(PRM_Get_Text(QStringLiteral("GEN_PressColl")).has_value());
    PRM_Free();
    // The mark is written to the car file and then cleared, so a later save does not carry it over
    // from this print.
    EXPECT_FALSE(PRN_Report.Printed);

    // the page is away while the view carries it, and back after 30 ticks
    EXPECT_FALSE(panel->isVisibleTo(Form_PRN));
    EXPECT_TRUE(Form_PRN_View->Timer_PRN_View->isActive());
    // The ticks are called by hand, and no events are processed between them, so the timer adds
    // none of its own. The count is exactly 30 without any waiting.
    for (int i = 0; i < 30; ++i)
        Form_PRN_View->Tick();
    EXPECT_FALSE(Form_PRN_View->Timer_PRN_View->isActive());
    EXPECT_FALSE(Form_Progress->isVisible());
    EXPECT_TRUE(panel->isVisibleTo(Form_PRN));
    ASSERT_TRUE(panel->Edits.contains(4));
    EXPECT_TRUE(panel->Edits[4]->isEnabled());
    EXPECT_FALSE(panel->Edits[4]->isReadOnly());
    EXPECT_EQ(panel->Today[14]->isVisibleTo(panel), today_before);
}

TEST_F(Form_PRN_Test, Fit_And_Proportional_Print_At_Different_Scales)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (tools/setup installs poppler-utils)";
    Car_Fields();
    Form_PRN->show();
    QString error;
    const QString fit = Print_Dir + QStringLiteral("fit.pdf"), prop = Print_Dir + QStringLiteral("prop.pdf");
    // The same page is printed twice and only the fit flag differs, so any shift of a word comes
    // from the scale alone.
    ASSERT_TRUE(PRN_Print_To_Pdf(fit, PRN_Report.Page, {}, true, error)) << error.toStdString();
    ASSERT_TRUE(PRN_Print_To_Pdf(prop, PRN_Report.Page, {}, false, error)) << error.toStdString();
    const double x_fit = Word_Left(Pdf_Text(fit, {QStringLiteral("-bbox")}), QStringLiteral("Kowalski"));
    const double x_prop = Word_Left(Pdf_Text(prop, {QStringLiteral("-bbox")}), QStringLiteral("Kowalski"));
    ASSERT_GT(x_fit, 0);
    ASSERT_GT(x_prop, 0);
    // The listing gives positions in points, and the margin of 5 keeps rounding from passing as a
    // different scale.
    EXPECT_GT(std::abs(x_fit - x_prop), 5.0);
    // scale factors themselves
    PRN_Page page;
    // With fit the smaller of the two ratios wins. These numbers match a page of 790 by 1120: 1580
    // / 790 = 2 is below 4480 / 1120 = 4, and in the next case 560 / 1120 = 0.5 is below 790 / 790
    // = 1.
    EXPECT_DOUBLE_EQ(PRN_Print_Scale(page, true, 300, 96, 1580, 4480), 2.0);
    EXPECT_DOUBLE_EQ(PRN_Print_Scale(page, true, 300, 96, 790, 560), 0.5);
    // Without fit the scale is the printer's resolution over the screen's, 300 / 96 = 3.125. The
    // tiny 10 by 10 area has no effect.
    EXPECT_DOUBLE_EQ(PRN_Print_Scale(page, false, 300, 96, 10, 10), 3.125);
}

TEST_F(Form_PRN_Test, A_Run_Of_Changes_Gives_One_Rebuild_And_One_Write)
{
    Car_Fields();
    Form_PRN->show();
    Form_PRN->Button_PRN_Set_Page->setChecked(true);
    ASSERT_TRUE(Form_PRN_Set->isVisible());
    ASSERT_TRUE(PRN_Report.Design);
    PRN_Report.Page.Selected_Group = 3;
    Form_PRN_Set->Selection_Fill();
    ASSERT_TRUE(Form_PRN_Set->Edit_PRN_Box_Top->isEnabled());
    // Showing the windows may already have written the layout, so the write is counted from here
    // and not from zero.
    const int writes = PRN_Report.Layout_Writes;
    // Five changes follow each other with no event processing between them, so the timer cannot
    // fire in the middle. The counter is still 0 afterwards, and the one refresh takes the last
    // value, 204.
    for (int top = 200; top < 205; ++top)
        Form_PRN_Set->Edit_PRN_Box_Top->setValue(top);
    EXPECT_EQ(Form_PRN_Set->Refreshes, 0);
    EXPECT_TRUE(Form_PRN_Set->Timer_PRN_Show->isActive());
    ASSERT_TRUE(Wait_Until([] { return Form_PRN_Set->Refreshes > 0 && !Form_PRN_Set->Timer_PRN_Show->isActive(); },
                           std::chrono::seconds(5), "the layout refresh"));
    EXPECT_EQ(Form_PRN_Set->Refreshes, 1);
    EXPECT_EQ(PRN_Report.Layout_Writes, writes + 1);
    ASSERT_TRUE(PRM_Load(PRN_Layout_File(QString())));
    const int slot = PRN_Group_Box_Find(PRN_Report.Page, 3);
    // The key in the layout file carries the slot number, not the group number 3, so the slot has
    // to be looked up first.
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("PRN_GroupBox_Top_%1").arg(slot)), 204);
    PRM_Free();
}

TEST_F(Form_PRN_Test, Margin_Springs_Back_When_A_Box_Would_Pass_The_Edge)
{
    Form_PRN->show();
    Form_PRN->Button_PRN_Set_Page->setChecked(true);
    // the table box is 650 wide: a margin of 200 would push it past 790
    Form_PRN_Set->TrackBar_PRN_Box_Field->setValue(200);
    EXPECT_EQ(PRN_Report.Page.Margin, 100);
    EXPECT_EQ(Form_PRN_Set->TrackBar_PRN_Box_Field->value(), 100);
    Form_PRN_Set->TrackBar_PRN_Box_Field->setValue(130);
    EXPECT_EQ(PRN_Report.Page.Margin, 130);
    for (const PRN_Group_Slot &s : PRN_Report.Page.Group_Boxes)
        if (s.Group) {
            EXPECT_GE(s.Place.Left, 130);
        }
    // without boxes the margin still leaves the page room
    PRN_Page_Clear(PRN_Report.Page);
    PRN_Report.Page.Width = 300;
    // A margin of 400 exceeds the whole page width of 300. It is refused although no box is left
    // to push, and the 130 set before remains.
    Form_PRN_Set->TrackBar_PRN_Box_Field->setValue(400);
    EXPECT_EQ(PRN_Report.Page.Margin, 130);
}

TEST_F(Form_PRN_Test, Service_Logo_Takes_Its_Picture_Ratio)
{
    Form_PRN->show();
    Form_PRN->Button_PRN_Set_Page->setChecked(true);
    // Ticking item 34 adds the service logo, which the page keeps as picture group 15.
    Form_PRN_Set->Item_Checked(34, true);
    ASSERT_NE(PRN_Image_Find(PRN_Report.Page, 15), 0);
    EXPECT_TRUE(Settings.GEN_Service_Logo.isEmpty()) << "a new service-logo picture clears the path";
    EXPECT_EQ(Form_PRN->Panel_PRN_View->Group_Widgets.value(15)->property("text").toString(),
              QStringLiteral("The service logo file is not selected"));
    struct Row
    {
        QSize size;
        int ratio, height;
    };
    // The ratio is ten times width over height, and the height follows from the fixed width of
    // 180. For 400 by 160 that is 25, and 180 * 10 / 25 = 72. For 7 by 2 it is 35, where 1800 / 35
    // = 51.4 gives 51.
    const Row rows[] = {{{300, 100}, 30, 60}, {{400, 160}, 25, 72}, {{90, 20}, 45, 40}, {{7, 2}, 35, 51}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.size.width() << "x" << r.size.height());
        const QString path = dir_.filePath(QStringLiteral("logo.png"));
        QImage image(r.size, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path));
        Form_PRN_Set->Service_Logo_Set(path);
        EXPECT_EQ(Settings.GEN_Service_Logo, path);
        EXPECT_EQ(PRN_Report.Page.Groups[15].Width_Data, r.ratio);
        const PRN_Group_Slot &pic = PRN_Report.Page.Pictures[PRN_Image_Find(PRN_Report.Page, 15) - 1];
        EXPECT_EQ(pic.Place.Width, 180);
        EXPECT_EQ(pic.Place.Height, r.height);
    }
}

TEST_F(Form_PRN_Test, Loading_Another_Layout_Saves_The_Page_First)
{
    Form_PRN->show();
    Form_PRN->Button_PRN_Set_Page->setChecked(true);
    struct Row
    {
        const char *name;
        int writes;
    };
    // The order of the rows matters. Loading QV_Default writes nothing, but loading Other first
    // saves the page under the name still current, which is why QV_Default.prn exists at the end.
    const Row rows[] = {{"QV_Default", 0}, {"Other", 1}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const int before = PRN_Report.Layout_Writes;
        Form_PRN_Set->Layout_Load_From(Print_Dir + QLatin1String(r.name) + QStringLiteral(".prn"));
        EXPECT_EQ(PRN_Report.Layout_Writes - before, r.writes);
        EXPECT_EQ(PRN_Layout_Name(), QLatin1String(r.name));
    }
    EXPECT_TRUE(QFileInfo(Print_Dir + QStringLiteral("QV_Default.prn")).isFile());
}

TEST_F(Form_PRN_Test, Delete_Keys_Remove_The_Selected_Group)
{
    Form_PRN->show();
    Form_PRN->Button_PRN_Set_Page->setChecked(true);
    struct Row
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int group;
        bool removed;
    };
    // Each row takes a different group, so a removal in one row does not disturb the next. The
    // last two send the same key and text and differ only in the keypad modifier, which alone
    // decides whether the group goes.
    const Row rows[] = {{"Delete", Qt::Key_Delete, Qt::NoModifier, 3, true},
                        {"keypad decimal key", Qt::Key_Period, Qt::KeypadModifier, 4, true},
                        {"the main keyboard's full stop", Qt::Key_Period, Qt::NoModifier, 7, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(PRN_Group_Box_Find(PRN_Report.Page, r.group), 0);
        PRN_Report.Page.Selected_Group = r.group;
        QKeyEvent press(QEvent::KeyPress, r.key, r.modifiers, QStringLiteral("."));
        QApplication::sendEvent(Form_PRN_Set, &press);
        EXPECT_EQ(PRN_Group_Box_Find(PRN_Report.Page, r.group) == 0, r.removed);
        // List rows count from 0 and items from 1, so row 3 is item 4. Its tick must follow the
        // page whether or not the key removed anything.
        EXPECT_EQ(Form_PRN_Set->CheckListBox_PRN->item(3)->checkState() == Qt::Checked,
                  PRN_Item_Present(PRN_Report.Page, 4));
    }
}

TEST_F(Form_PRN_Test, Save_Under_A_New_Name_And_Clear)
{
    Form_PRN->show();
    Form_PRN->Button_PRN_Set_Page->setChecked(true);
    const QString old_file = PRN_Layout_File(QString());
    PRN_Page_Save();
    // Reads the file inside a lambda so that it is closed again before the layout is saved under
    // another name. A file that cannot be opened gives empty bytes, which the next check reports.
    const QByteArray old_bytes = [&] {
        QFile f(old_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(old_bytes.isEmpty());

    // The item is removed after the old file was written. If saving under the new name also wrote
    // the old layout, its bytes would change and the comparison below would fail.
    PRN_Item_Remove(PRN_Report.Page, 4);
    Form_PRN_Set->Layout_Save_As(Print_Dir + QStringLiteral("Shop.prn"));
    EXPECT_EQ(PRN_Layout_Name(), QStringLiteral("Shop"));
    EXPECT_EQ(Form_PRN_Set->Label_PRN_Config->text(), QStringLiteral("Shop.prn"));
    QFile old(old_file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), old_bytes) << "the old layout stays as it was last written";
    EXPECT_FALSE(PRN_Item_Present(PRN_Report.Page, 4));
    EXPECT_TRUE(PRN_Item_Present(PRN_Report.Page, 5));

    Form_PRN_Set->Layout_Clear_As(Print_Dir + QStringLiteral("Empty.prn"));
    EXPECT_EQ(PRN_Layout_Name(), QStringLiteral("Empty"));
    ASSERT_TRUE(QFileInfo(Print_Dir + QStringLiteral("Empty.prn")).isFile());
    // Clearing must leave no item on the page and no tick in the list. Items run from 1 and list
    // rows from 0, hence item - 1.
    for (int item = 1; item <= PRN_Items; ++item) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(PRN_Item_Present(PRN_Report.Page, item)) << "an empty layout stays empty when read back";
        EXPECT_EQ(Form_PRN_Set->CheckListBox_PRN->item(item - 1)->checkState(), Qt::Unchecked);
    }
}

TEST_F(Form_PRN_Test, Dragging_A_Box_Keeps_It_On_The_Page)
{
    Form_PRN->show();
    Form_PRN->Button_PRN_Set_Page->setChecked(true);
    QWidget *box = Form_PRN->Panel_PRN_View->Group_Widgets.value(3);
    ASSERT_NE(box, nullptr);
    // The press point is kept in both local and global coordinates, because the move events below
    // are given as distances from it.
    const QPointF start(10, 10);
    const QPointF global = box->mapToGlobal(start);
    QMouseEvent press(QEvent::MouseButtonPress, start, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    EXPECT_EQ(PRN_Report.Page.Selected_Group, 3);
    struct Row
    {
        const char *name;
        QPoint by;
        int left, top;
    };
    // Box 3 is 380 wide and starts at 120, 80. A push to the right stops at 790 - 380 = 410, and
    // one to the left stops at the margin, 100. Each distance counts from the press and not from
    // the last position, so the last row gives 120 + 50 = 170 and 80 + 30 = 110.
    const Row rows[] = {{"to the right past the edge", {900, 0}, 790 - 380, 80},
                        {"into the margin", {-900, 0}, 100, 80},
                        {"down and right", {50, 30}, 170, 110}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A move event names no button as its cause but lists the left one as held, which is how
        // Qt reports a drag.
        QMouseEvent move(QEvent::MouseMove, start + r.by, global + r.by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        EXPECT_EQ(box->pos(), QPoint(r.left, r.top));
        EXPECT_EQ(Form_PRN_Set->Edit_PRN_Box_Left->value(), r.left);
        EXPECT_EQ(Form_PRN_Set->Edit_PRN_Box_Top->value(), r.top);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
    EXPECT_FALSE(PRN_Report.Drag);
}

// While the program starts, the print system is asked for its default printer only once the main
// window has painted; the window then names the printer it would have named at once.
TEST_F(Form_PRN_Test, WhileStartingTheDefaultPrinterIsAskedForAfterTheFirstPaint)
{
    // The window from SetUp was built outside the start phase, so it already has its printer name.
    // That name is what the deferred window must arrive at.
    const QString at_once = Form_PRN->Printer_Name;
    ASSERT_FALSE(at_once.isEmpty());
    delete Form_PRN;
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    // The deferral has to begin before the new window is built, because the constructor is where
    // the printer would otherwise be asked for.
    deferral.Begin();
    Form_PRN = new TForm_PRN;
    EXPECT_TRUE(Form_PRN->Printer_Name.isEmpty()) << "asked before the first paint";
    // With no window to watch there is no paint to wait for, so the held-back work runs within
    // this call. Both the name and the label must be filled right after it.
    deferral.Watch(nullptr);
    EXPECT_FALSE(Startup_Waiting());
    EXPECT_EQ(Form_PRN->Printer_Name, at_once);
    EXPECT_EQ(Form_PRN->Label_PRN_Current_Printer->text(), at_once);
}
