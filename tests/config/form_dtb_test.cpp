// The clients database: its rows from the car files in file-name order (each file read once, an
// unchanged one not again), the sort by a column without regard to letter case, the comment of the
// selected row, Load, the window's place and a fill in slices that leaves the window answering.
#include "config/car_files_ui.h"
#include "config/car_registry.h"
#include "config/form_dtb.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "mainwindow/form_orvix.h"
#include "support/car_file_line.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/wait_until.h"
#include "support/main_window_test.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Runs the clients window and its row functions against a temporary folder of small car files.
// SetUp keeps copies of the global configuration, settings and folder before it overwrites them,
// and TearDown puts them back once both windows are gone. Some tests call DTB_Rows_Read,
// DTB_Rows_Sort or DTB_Scanner directly; the others drive the window and read its list back
// through Column. The window fills from the event loop, so a test has to wait until DTB_Filling is
// false before it judges the whole list.
class ClientsDatabase : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved_config = Config_Object;
        saved_settings = Settings;
        saved_dir = Config_Dir;
        // No car file loaded yet, whatever the tests before left.
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Link_Connected = false;
        Config_Dir = dir.path();
        Action_Queue_Clear();
        // Written in an order that is not the names' order.
        Write_Bytes(dir.filePath(QStringLiteral("QV000003.cfg")),
                    Line("Car_Model", "bmw 320") + Line("User_Name", "Zoe") + Line("Car_Comments", "gas leak\x1D\x1A" "fixed"));
        // The lower-case "anna" against "Zoe" is what makes the sort test tell: by character code
        // Z (90) comes before a (97), so a case-sensitive sort would put Zoe first.
        Write_Bytes(dir.filePath(QStringLiteral("QV000001.cfg")),
                    Line("Car_Model", "Audi A4") + Line("User_Name", "anna") + Line("Date_Save", "01.02.2020"));
        Write_Bytes(dir.filePath(QStringLiteral("QV000002.cfg")), Line("APP_Name", "ORVIX")); // no car data
        // The length is given because the data begins with a zero byte; taken as a C string it
        // would be empty and the file would hold nothing.
        Write_Bytes(dir.filePath(QStringLiteral("broken.cfg")), QByteArray("\x00\x01\x02", 3));
        // Holds a well-formed car line, so its name alone has to keep it out of the rows.
        Write_Bytes(dir.filePath(QStringLiteral("notes.txt")), Line("Car_Model", "not a car file"));
        Open_Main_Window();
        dtb = std::make_unique<TForm_DTB>();
        // The global pointer does not own the window; dtb does. TearDown therefore clears the
        // pointer before it destroys the window.
        Form_DTB = dtb.get();
    }
    void TearDown() override
    {
        Form_DTB = nullptr;
        dtb.reset();
        Close_Main_Window();
        // Releases a parameter store that a test left held, as the one with HELD_KEY does, so that
        // the next test starts without it.
        PRM_Free();
        Config_Object = saved_config;
        Settings = saved_settings;
        Config_Dir = saved_dir;
        Car_Registry = Car_Registry_Class{};
        Action_Queue_Clear();
        Window_Fakes_Reset();
        Fakes_Reset();
    }
    // The window fills on its activation: shown, then its rows once the fill is through.
    ::testing::AssertionResult Shown_And_Filled(int rows)
    {
        dtb->show();
        dtb->activateWindow();
        // The row count is part of the condition because DTB_Filling is also false before the
        // activation has started a fill; on its own it could end the wait too early.
        if (Wait_Until([&] { return !dtb->DTB_Filling() && dtb->ListView_DTB->topLevelItemCount() == rows; },
                       Event_Timeout, "the rows"))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << dtb->ListView_DTB->topLevelItemCount() << " rows";
    }
    // Numbers are padded to six digits so that name order equals number order: first 7, count 1
    // writes QV000007.cfg with "Model 7"; first 100, count 60 writes QV000100.cfg to QV000159.cfg.
    void Write_Cars(int first, int count)
    {
        for (int n = first; n < first + count; ++n)
            Write_Bytes(dir.filePath(QStringLiteral("QV%1.cfg").arg(n, 6, 10, QLatin1Char('0'))),
                        Line("Car_Model", "Model " + QByteArray::number(n)) + Line("User_Name", "Owner"));
    }
    // Reads the items from top to bottom, so the result shows the order on the screen as well as
    // the texts.
    QStringList Column(int c) const
    {
        QStringList texts;
        for (int i = 0; i < dtb->ListView_DTB->topLevelItemCount(); ++i)
            texts << dtb->ListView_DTB->topLevelItem(i)->text(c);
        return texts;
    }

    QTemporaryDir dir;
    std::unique_ptr<TForm_DTB> dtb;
    Config_Class saved_config;
    Settings_Class saved_settings;
    QString saved_dir;
};

TEST_F(ClientsDatabase, RowsInFileNameOrderWithEmptyCellsForAbsentKeys)
{
    const QList<DTB_Row> rows = DTB_Rows_Read(Config_Dir);
    ASSERT_EQ(rows.size(), 3); // the binary file and the text file are no rows
    EXPECT_EQ(rows[0].File_Name, QStringLiteral("QV000001.cfg"));
    EXPECT_EQ(rows[1].File_Name, QStringLiteral("QV000002.cfg"));
    EXPECT_EQ(rows[2].File_Name, QStringLiteral("QV000003.cfg"));
    EXPECT_EQ(rows[0].Cells.size(), DTB_Columns);
    EXPECT_EQ(rows[0].Cells[0], QStringLiteral("QV000001"));
    EXPECT_EQ(rows[0].Cells[1], QStringLiteral("Audi A4"));
    EXPECT_EQ(rows[0].Cells[4], QStringLiteral("01.02.2020"));
    EXPECT_EQ(rows[0].Cells[6], QStringLiteral("anna"));
    // Starts at 1 because cell 0 comes from the file name and is filled even when the file has no
    // car data.
    for (int c = 1; c < DTB_Columns; ++c)
        EXPECT_TRUE(rows[1].Cells[c].isEmpty()) << c;
    EXPECT_FALSE(PRM_Held);
}

TEST_F(ClientsDatabase, SortByAColumnIgnoresLetterCase)
{
    // One list is sorted again and again, each case starting from the result of the one before.
    // Column 6 leaves the order 2, 1, 3, so the last case has real work to do for column 0.
    QList<DTB_Row> rows = DTB_Rows_Read(Config_Dir);
    const struct { int column; const char *first, *second, *third; } cases[] = {
        {1, "QV000002", "QV000001", "QV000003"}, // "", "Audi A4", "bmw 320"
        {6, "QV000002", "QV000001", "QV000003"}, // "", "anna", "Zoe"
        {0, "QV000001", "QV000002", "QV000003"},
    };
    for (const auto &c : cases) {
        DTB_Rows_Sort(rows, c.column);
        EXPECT_EQ(rows[0].Cells[0], QLatin1String(c.first)) << c.column;
        EXPECT_EQ(rows[1].Cells[0], QLatin1String(c.second)) << c.column;
        EXPECT_EQ(rows[2].Cells[0], QLatin1String(c.third)) << c.column;
    }
}

TEST_F(ClientsDatabase, WindowFillsSortsShowsTheCommentAndLoads)
{
    form->move(100, 120);
    form->show();
    ASSERT_TRUE(Shown_And_Filled(3));
    dtb->DTB_List_Fill(); // placed by the main window where it stands now
    // With the main window's frame at (100, 120) the expected place is (100, 175).
    EXPECT_EQ(dtb->pos(), QPoint(form->frameGeometry().left(), form->frameGeometry().top() + 55));
    // The direct call above started a second fill; the rows may be compared once it has ended.
    ASSERT_TRUE(Wait_Until([&] { return !dtb->DTB_Filling(); }, Event_Timeout, "the rows"));
    EXPECT_EQ(Column(0), (QStringList{QStringLiteral("QV000001"), QStringLiteral("QV000002"), QStringLiteral("QV000003")}));
    EXPECT_EQ(dtb->ListView_DTB->columnCount(), DTB_Columns);
    EXPECT_TRUE(dtb->ListView_DTB->isColumnHidden(DTB_Columns - 1));
    EXPECT_FALSE(dtb->Button_DTB_Load->isEnabled()) << "no row chosen yet";
    EXPECT_EQ(dtb->windowTitle(), LNG_Text(QStringLiteral("DTB_Form")));

    // Emits the header's signal by hand, which runs the same connection as a user's click on the
    // seventh column.
    dtb->ListView_DTB->header()->sectionClicked(6);
    EXPECT_EQ(dtb->DTB_Sort_Column, 6);
    EXPECT_EQ(Column(6), (QStringList{QString(), QStringLiteral("anna"), QStringLiteral("Zoe")}));

    // Load without a chosen row does nothing.
    dtb->DTB_Load();
    EXPECT_TRUE(dtb->isVisible());
    EXPECT_TRUE(Settings.CFG_File_Name.isEmpty());

    // After the sort by column 6 the last row is Zoe's, which is QV000003.cfg, the one file
    // written with a comment.
    dtb->ListView_DTB->setCurrentItem(dtb->ListView_DTB->topLevelItem(2));
    // The two control characters have to reach the label unchanged. The literal is split because f
    // is a hex digit and would otherwise be taken into the escape before it.
    EXPECT_EQ(dtb->Label_DTB_Comment->text(), QString::fromLatin1("gas leak\x1D\x1A" "fixed"));
    EXPECT_TRUE(dtb->Button_DTB_Load->isEnabled());
    dtb->Button_DTB_Load->click();
    EXPECT_EQ(Settings.CFG_File_Name, QStringLiteral("QV000003.cfg"));
    EXPECT_EQ(Config_Object.Car_Model, QStringLiteral("bmw 320"));
    EXPECT_FALSE(dtb->isVisible());
    EXPECT_EQ(Action_Queue.Count, 0);

    // Connected: action 9.
    Link_Connected = true;
    dtb->show();
    dtb->ListView_DTB->setCurrentItem(dtb->ListView_DTB->topLevelItem(0));
    dtb->Button_DTB_Load->click();
    EXPECT_EQ(Action_Queue.Count, 1);
    // The entries are counted from 1, so a single queued action stands in Slot[1].
    EXPECT_EQ(Action_Queue.Slot[1], 9);
    // TearDown does not touch this global, so the test takes the connection down itself.
    Link_Connected = false;
}

TEST_F(ClientsDatabase, AnEmptyFolderLeavesLoadDisabled)
{
    // The folder is changed before the window is shown, since the fill that reads it starts with
    // the activation.
    Config_Dir = dir.filePath(QStringLiteral("empty"));
    QDir().mkpath(Config_Dir);
    ASSERT_TRUE(Shown_And_Filled(0));
    EXPECT_FALSE(dtb->Button_DTB_Load->isEnabled());
}

TEST_F(ClientsDatabase, LoadIsEnabledOnlyWhileARowIsSelected)
{
    ASSERT_TRUE(Shown_And_Filled(3));
    EXPECT_FALSE(dtb->Button_DTB_Load->isEnabled());
    dtb->ListView_DTB->setCurrentItem(dtb->ListView_DTB->topLevelItem(1));
    EXPECT_TRUE(dtb->Button_DTB_Load->isEnabled());
    // Clearing the selection leaves Qt's current item in place, so the button has to follow the
    // selection and not the current item.
    dtb->ListView_DTB->clearSelection();
    EXPECT_FALSE(dtb->Button_DTB_Load->isEnabled());
    // Qt ignores click() on a disabled button, so the handler does not run and the file name stays
    // empty.
    dtb->Button_DTB_Load->click();
    EXPECT_TRUE(Settings.CFG_File_Name.isEmpty());
}

TEST_F(ClientsDatabase, EachFileIsReadOnceAndAnUnchangedOneNotAgain)
{
    // One scanner serves all the scans of this test, because what it remembers from the scan
    // before is what lets it skip unchanged files.
    DTB_Scanner scanner;
    const auto scan = [&] {
        scanner.Start(Config_Dir);
        // Step returns true when the scan is through, so the loop body has nothing to do.
        while (!scanner.Step(2, 1000)) {
        }
        QStringList models;
        for (const DTB_Row &row : scanner.Rows())
            models << row.Cells[0] + QLatin1Char(':') + row.Cells[1];
        return models;
    };
    // Four car files by their names (the binary one is no row); notes.txt is none.
    EXPECT_EQ(scan(), (QStringList{"QV000001:Audi A4", "QV000002:", "QV000003:bmw 320"}));
    EXPECT_EQ(scanner.Files_Read(), 4);
    EXPECT_EQ(scan(), (QStringList{"QV000001:Audi A4", "QV000002:", "QV000003:bmw 320"}));
    // The count covers broken.cfg too: it was read once, gave no row, and is still not read a
    // second time.
    EXPECT_EQ(scanner.Files_Read(), 4) << "nothing changed: nothing read";

    Write_Bytes(dir.filePath(QStringLiteral("QV000002.cfg")), Line("Car_Model", "Fiat Uno"));
    QFile::remove(dir.filePath(QStringLiteral("QV000003.cfg")));
    Write_Cars(7, 1);
    // The removed file loses its row without a read; the changed QV000002.cfg and the new
    // QV000007.cfg add two reads, 4 + 2 = 6.
    EXPECT_EQ(scan(), (QStringList{"QV000001:Audi A4", "QV000002:Fiat Uno", "QV000007:Model 7"}));
    EXPECT_EQ(scanner.Files_Read(), 6) << "the changed file and the new one";
}

TEST_F(ClientsDatabase, ReadingTheRowsLeavesAHeldStoreAlone)
{
    ASSERT_TRUE(PRM_Set_Text(QStringLiteral("HELD_KEY"), QStringLiteral("held value")));
    EXPECT_EQ(DTB_Rows_Read(Config_Dir).size(), 3);
    EXPECT_TRUE(PRM_Held);
    // Exactly one key: nothing from the car files may have been left in the store that was held
    // before the read.
    EXPECT_EQ(PRM_Keys, QStringList{QStringLiteral("HELD_KEY")});
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("HELD_KEY")), QStringLiteral("held value"));
}

TEST_F(ClientsDatabase, TheWindowAnswersWhileItFillsAndKeepsTheChosenRow)
{
    // Sixty files more, so that with the three of SetUp the full list has 63 rows and needs
    // several slices of ten.
    Write_Cars(100, 60);
    dtb->Fill_Slice_Files = 10;
    dtb->DTB_List_Fill();
    // The first slice is in; the rest come from the event loop, a slice at a time.
    EXPECT_TRUE(dtb->DTB_Filling());
    // DTB_List_Fill reads the first slice before it returns; no event has been processed yet at
    // this point.
    EXPECT_EQ(dtb->ListView_DTB->topLevelItemCount(), 10);
    bool answered_while_filling = false;
    // The timer can fire only from the event loop. If it finds the fill still running, the loop
    // had a turn between two slices.
    QTimer::singleShot(0, dtb.get(), [&] { answered_while_filling = dtb->DTB_Filling(); });
    ASSERT_TRUE(Wait_Until([&] { return !dtb->DTB_Filling(); }, Event_Timeout, "the whole list"));
    EXPECT_TRUE(answered_while_filling) << "the event loop ran between the slices";
    EXPECT_EQ(dtb->ListView_DTB->topLevelItemCount(), 63);

    // A header click while a fill runs: the rows still to come are sorted in.
    dtb->DTB_List_Fill();
    // Sorts while ten of the 63 rows are in, so the other 53 have to be put in their places as
    // they arrive.
    dtb->DTB_Sort(1);
    ASSERT_TRUE(Wait_Until([&] { return !dtb->DTB_Filling(); }, Event_Timeout, "the whole list"));
    QStringList models = Column(1);
    QStringList sorted = models;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(models, sorted);

    // The chosen row stays chosen over a new fill (another activation).
    for (int i = 0; i < dtb->ListView_DTB->topLevelItemCount(); ++i)
        if (dtb->ListView_DTB->topLevelItem(i)->text(0) == QLatin1String("QV000142"))
            dtb->ListView_DTB->setCurrentItem(dtb->ListView_DTB->topLevelItem(i));
    dtb->DTB_List_Fill();
    ASSERT_TRUE(Wait_Until([&] { return !dtb->DTB_Filling(); }, Event_Timeout, "the whole list"));
    // An assertion that stops the test, because first() on an empty list is not allowed.
    ASSERT_EQ(dtb->ListView_DTB->selectedItems().size(), 1);
    EXPECT_EQ(dtb->ListView_DTB->selectedItems().first()->text(0), QStringLiteral("QV000142"));
    EXPECT_TRUE(dtb->Button_DTB_Load->isEnabled());
}

// The window under X with rows and a selected comment, for a look (xvfb_car/form_dtb.png).
TEST_F(ClientsDatabase, XvfbPicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    form->move(20, 20);
    form->show();
    ASSERT_TRUE(Shown_And_Filled(3));
    dtb->ListView_DTB->setCurrentItem(dtb->ListView_DTB->topLevelItem(2));
    ASSERT_TRUE(Wait_Until([&] { return dtb->windowHandle() && dtb->windowHandle()->isExposed(); }, Event_Timeout,
                           "the window on the screen"));
    QImage last;
    // Takes pictures until two in a row are equal. The first pass cannot succeed because last is
    // still null; afterwards last holds the settled picture that is saved below.
    const bool still = Wait_Until(
        [&] {
            QCoreApplication::processEvents();
            const QImage now = dtb->grab().toImage();
            const bool same = !last.isNull() && now == last;
            last = now;
            return same;
        },
        Event_Timeout, "a still picture of the window");
    EXPECT_TRUE(still);
    EXPECT_TRUE(last.save(out + QStringLiteral("/form_dtb.png")));
}

} // namespace
