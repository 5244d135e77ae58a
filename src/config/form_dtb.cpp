/*
 * Shows the car files of a folder as a table and loads the one chosen. Activating the visible
 * window runs DTB_List_Fill, which restarts the scanner and takes the first slice; a timer then
 * repeats Fill_Step until the scan is done. Finished rows pass from the scanner's list to Rows,
 * the copy that sorting reorders, and on to the tree items, which carry their file name. That name
 * brings a selection back after a rebuild and is what DTB_Load hands on. A scanner is used as
 * Start, then Step until it returns true.
 */
#include "config/form_dtb.h"

#include "config/car_files_ui.h"
#include "config/car_registry.h"
#include "core/file_routines.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "mainwindow/form_orvix.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <future>
#include <system_error>
#include <vector>

TForm_DTB *Form_DTB = nullptr;

namespace {

// Keys of columns 1 to 10; cell 0 comes from the file name. The order must match Column_Keys moved
// by one: Cell_Keys[0], the model, fills column 1, whose caption is Column_Keys[1].
const char *const Cell_Keys[DTB_Columns - 1] = {"Car_Model",     "Car_Engine", "Car_Jet",    "Date_Save",
                                                "Date_Mounting", "User_Name",  "User_Phone", "User_Address",
                                                "User_eMail",    "Car_Comments"};
const char *const Column_Keys[DTB_Columns - 1] = {"DTB_Numer", "DTB_Model", "DTB_Engine", "DTB_Jet", "DTB_Save",
                                                  "DTB_Mounting", "DTB_Name", "DTB_Phone", "DTB_Address", "DTB_eMail"};
const int Column_Widths[DTB_Columns] = {80, 110, 70, 50, 80, 80, 120, 100, 140, 130, 0};

// Built on the first call, then only read. Several reading threads may get here at once, and the
// language initialises a local static just once even then.
const QStringList &Cell_Key_List()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const char *key : Cell_Keys)
            list << QLatin1String(key);
        return list;
    }();
    return keys;
}

// One car file read once: its row, or none for a file that is no parameter file.
bool Row_Of_File(const QString &path, const QString &name, DTB_Row &row)
{
    QByteArray bytes;
    // A NUL byte shows that the file is not parameter text. This return comes before row is
    // touched.
    if (File_Read_Regular(path, PRM_File_Max_Bytes, bytes) != File_Read_Result::Read || bytes.contains('\0'))
        return false;
    row.File_Name = name;
    row.Cells.clear();
    row.Cells.reserve(DTB_Columns);
    row.Cells << File_Base_Name(name);
    // An absent key still takes its place as an empty text; otherwise the later columns would
    // shift to the left.
    for (const std::optional<QString> &value : PRM_Values_In(bytes, Cell_Key_List()))
        row.Cells << value.value_or(QString());
    return true;
}

} // namespace

void DTB_Scanner::Start(const QString &folder)
{
    // The rows kept by file name belong to the folder they were read from.
    if (folder != Folder) {
        // Seen goes too: left from a broken-off scan of the old folder, it would be merged into
        // Known_Files below and could lend its rows to files of the same name here.
        Known_Files.clear();
        Seen.clear();
    }
    Folder = folder;
    // QDir takes an empty path as the current directory, so that case gets an empty listing, with
    // which Done is true at once.
    Listing = folder.isEmpty() ? QFileInfoList()
                               : QDir(folder).entryInfoList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name);
    Next = 0;
    Found.clear();
    // A scan broken off (a new activation while it ran) keeps what it read.
    for (auto it = Seen.cbegin(); it != Seen.cend(); ++it)
        Known_Files.insert(it.key(), it.value());
    Seen.clear();
    Seen.reserve(Listing.size());
}

// The clock is looked at only between batches, so a call can outlast budget_ms by the batch in
// hand. The first batch runs whatever the budget, and max_files counts as at least 1, so a call on
// an unfinished listing moves on. With max_files 200, 500 files left and time enough, the batches
// are 64, 64, 64 and 8.
bool DTB_Scanner::Step(int max_files, int budget_ms)
{
    QElapsedTimer clock;
    clock.start();
    const int limit = std::max(1, max_files);
    for (int done = 0; Next < Listing.size() && done < limit && (done == 0 || clock.elapsed() < budget_ms);) {
        // A batch of files; those to read are read by a few threads at once (the reading touches
        // nothing shared), the rows are kept in file-name order here.
        const qsizetype batch = std::min<qsizetype>({Listing.size() - Next, qsizetype(limit - done), 64});
        std::vector<QString> names(static_cast<std::size_t>(batch));
        std::vector<Known> files(static_cast<std::size_t>(batch));
        std::vector<std::size_t> to_read;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QFileInfo &info = Listing[Next + qsizetype(i)];
            names[i] = info.fileName();
            files[i].Size = info.size();
            files[i].Modified = info.lastModified();
            const auto old = Known_Files.constFind(names[i]);
            // An invalid time proves nothing about a change, so such a file is read again.
            if (old != Known_Files.cend() && old->Size == files[i].Size && old->Modified == files[i].Modified
                && files[i].Modified.isValid())
                files[i] = *old; // unchanged since the last scan: its row stands
            else
                to_read.push_back(i);
        }
        // A worker takes every step-th entry of to_read: with 10 files and two workers, one reads
        // entries 0, 2, 4, 6, 8 and the other 1, 3, 5, 7, 9. No entry falls to both, and files
        // keeps its size meanwhile, so they write without a lock.
        const auto read = [&](std::size_t from, std::size_t step) {
            for (std::size_t k = from; k < to_read.size(); k += step) {
                const std::size_t i = to_read[k];
                files[i].Is_Row = Row_Of_File(Folder + QLatin1Char('/') + names[i], names[i], files[i].Row);
            }
        };
        // Counting the calling thread: up to 7 files one worker, 8 to 15 two, 16 to 23 three, from
        // 24 on four.
        const std::size_t workers = std::min<std::size_t>(4, to_read.size() / 8 + 1);
        std::vector<std::future<void>> others;
        for (std::size_t w = 1; w < workers; ++w) {
            try {
                others.push_back(std::async(std::launch::async, read, w, workers));
            } catch (const std::system_error &) {
                read(w, workers); // no thread to be had: this one reads that share too
            }
        }
        read(0, workers);
        // The threads work on locals of this pass by reference, so they must end before the
        // results are gathered. An exception thrown in one comes out of get.
        for (auto &other : others)
            other.get();
        Read_Count += int(to_read.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (files[i].Is_Row)
                Found << files[i].Row;
            // Files without a row are recorded as well, so the next scan need not open them again
            // while they are unchanged.
            Seen.insert(names[i], files[i]);
        }
        Next += batch;
        done += int(batch);
    }
    if (!Done())
        return false;
    Known_Files.swap(Seen); // files gone from the folder are forgotten
    Seen.clear();
    return true;
}

QList<DTB_Row> DTB_Rows_Read(const QString &folder)
{
    DTB_Scanner scanner;
    scanner.Start(folder);
    while (!scanner.Step(1 << 30, 1 << 30)) {
    }
    return scanner.Rows();
}

// A column outside 0 to 10, such as the initial DTB_Sort_Column of -1, changes nothing. Texts are
// compared, not numbers: "10" comes before "9", and empty cells come first. Sorting by model and
// then by engine leaves the models in order within each engine.
void DTB_Rows_Sort(QList<DTB_Row> &rows, int column)
{
    if (column < 0 || column >= DTB_Columns)
        return;
    std::stable_sort(rows.begin(), rows.end(), [column](const DTB_Row &a, const DTB_Row &b) {
        const QString &x = column == 0 ? a.File_Name : a.Cells.value(column);
        const QString &y = column == 0 ? b.File_Name : b.Cells.value(column);
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
}

TForm_DTB::TForm_DTB(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_DTB"), QStringLiteral("DTB_Form"), QString(), parent)
{
    resize(720, 400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    ListView_DTB = new QTreeWidget(this);
    ListView_DTB->setObjectName(QStringLiteral("ListView_DTB"));
    ListView_DTB->setColumnCount(DTB_Columns);
    ListView_DTB->setRootIsDecorated(false);
    ListView_DTB->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_DTB->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView_DTB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView_DTB->setAllColumnsShowFocus(true);
    ListView_DTB->header()->setSectionsClickable(true);
    ListView_DTB->header()->setStretchLastSection(false);
    for (int i = 0; i < DTB_Columns; ++i)
        ListView_DTB->setColumnWidth(i, Column_Widths[i]);
    ListView_DTB->setColumnHidden(DTB_Columns - 1, true); // the comments column, width 0
    layout->addWidget(ListView_DTB, 1);

    auto *bottom = new QHBoxLayout();
    Label_DTB_Comments = new QLabel(this);
    Label_DTB_Comments->setObjectName(QStringLiteral("Label_DTB_Comments"));
    Label_DTB_Comment = new QLabel(this);
    Label_DTB_Comment->setObjectName(QStringLiteral("Label_DTB_Comment"));
    Label_DTB_Comment->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label_DTB_Comment->setMinimumHeight(23);
    Label_DTB_Comment->setTextFormat(Qt::PlainText);
    Button_DTB_Load = new QPushButton(this);
    Button_DTB_Load->setObjectName(QStringLiteral("Button_DTB_Load"));
    Button_DTB_Load->setEnabled(false);
    bottom->addWidget(Label_DTB_Comments);
    bottom->addWidget(Label_DTB_Comment, 1);
    bottom->addWidget(Button_DTB_Load);
    layout->addLayout(bottom);

    Fill_Timer = new QTimer(this);
    // With interval 0 the timeout comes from the event loop, so input and painting get their turn
    // between two slices.
    Fill_Timer->setSingleShot(true);
    Fill_Timer->setInterval(0);
    QObject::connect(Fill_Timer, &QTimer::timeout, this, [this] { Fill_Step(); });

    QObject::connect(ListView_DTB->header(), &QHeaderView::sectionClicked, this, [this](int column) { DTB_Sort(column); });
    QObject::connect(ListView_DTB, &QTreeWidget::itemSelectionChanged, this, [this] { Selection_Changed(); });
    QObject::connect(ListView_DTB, &QTreeWidget::itemDoubleClicked, this, [this] { DTB_Load(); });
    QObject::connect(Button_DTB_Load, &QPushButton::clicked, this, [this] { DTB_Load(); });
}

bool TForm_DTB::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && isVisible())
        DTB_List_Fill();
    return TForm_Base::event(e);
}

void TForm_DTB::hideEvent(QHideEvent *e)
{
    Fill_Timer->stop(); // the next activation starts over
    TForm_Base::hideEvent(e);
}

bool TForm_DTB::DTB_Filling() const
{
    return !Scanner.Done();
}

void TForm_DTB::DTB_List_Fill()
{
    if (Form_Orvix) {
        const QRect main = Form_Orvix->frameGeometry();
        move(main.left(), main.top() + 55);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{this, ListView_DTB, Label_DTB_Comments, Label_DTB_Comment,
                                                       Button_DTB_Load})
        Apply_User_Font_Face(w);
    setWindowTitle(LNG_Text(QStringLiteral("DTB_Form")));
    QStringList headers;
    for (const char *key : Column_Keys)
        headers << LNG_Text(QLatin1String(key));
    headers << LNG_Text(QStringLiteral("DTB_Comments"));
    ListView_DTB->setHeaderLabels(headers);
    Label_DTB_Comments->setText(LNG_Text(QStringLiteral("DTB_Comments")));
    Button_DTB_Load->setText(LNG_Text(QStringLiteral("DTB_Load")));

    // Must be settled before the list is cleared and Scanner.Start resets Done. With no row
    // selected, an unfinished scan may just not have reached the wanted file yet, so the name from
    // the earlier fill is kept; after a finished one it is dropped.
    const QTreeWidgetItem *current = ListView_DTB->currentItem();
    if (current && current->isSelected())
        Fill_Selected = current->data(0, Qt::UserRole).toString();
    else if (Scanner.Done())
        Fill_Selected.clear();
    Label_DTB_Comment->clear();
    Rows.clear();
    Rows_Taken = 0;
    ListView_DTB->clear();
    Button_DTB_Load->setEnabled(false);
    Sorted_While_Filling = false;
    Scanner.Start(Car_File_Dir());
    Fill_Step();
}

void TForm_DTB::Fill_Step()
{
    const bool done = Scanner.Step(Fill_Slice_Files, Fill_Slice_Ms);
    // A sort during the fill reorders Rows but not the scanner's list, so Rows_Taken marks the
    // place in the latter. With 200 rows taken and 400 found, entries 200 to 399 are added, and
    // only for these are items made.
    const qsizetype shown = Rows.size();
    const QList<DTB_Row> &found = Scanner.Rows();
    for (qsizetype r = Rows_Taken; r < found.size(); ++r)
        Rows << found[r];
    Rows_Taken = found.size();
    Rows_Append(shown);
    if (!done) {
        Fill_Timer->start();
        return;
    }
    // Rows that came after a header click stand unsorted at the end, so the whole list is sorted
    // once more.
    if (Sorted_While_Filling)
        DTB_Sort(DTB_Sort_Column);
    // Left to the last slice, since the row may come in any of them; a file gone from the folder
    // selects nothing.
    if (!Fill_Selected.isEmpty())
        Select_File(Fill_Selected);
}

void TForm_DTB::Rows_Append(qsizetype from)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(Rows.size() - from);
    for (qsizetype r = from; r < Rows.size(); ++r) {
        const DTB_Row &row = Rows[r];
        auto *item = new QTreeWidgetItem();
        for (int i = 0; i < DTB_Columns; ++i)
            item->setText(i, LNG_Bytes_To_Display(row.Cells.value(i)));
        // Column 0 shows only the base name and rows change places, so neither text nor position
        // could identify the file.
        item->setData(0, Qt::UserRole, row.File_Name);
        items << item;
    }
    ListView_DTB->addTopLevelItems(items);
}

// Clearing deletes the items and the selection with them, so a caller that wants it back must note
// the file name first, as DTB_Sort does.
void TForm_DTB::Rows_Show()
{
    ListView_DTB->clear();
    Rows_Append(0);
    Selection_Changed();
}

void TForm_DTB::Select_File(const QString &name)
{
    for (int i = 0; i < ListView_DTB->topLevelItemCount(); ++i)
        if (ListView_DTB->topLevelItem(i)->data(0, Qt::UserRole).toString() == name) {
            ListView_DTB->setCurrentItem(ListView_DTB->topLevelItem(i));
            return;
        }
}

void TForm_DTB::DTB_Sort(int column)
{
    DTB_Sort_Column = column;
    Sorted_While_Filling = DTB_Filling(); // the rows still to come are sorted in at the end
    const QTreeWidgetItem *current = ListView_DTB->currentItem();
    const QString selected = current && current->isSelected() ? current->data(0, Qt::UserRole).toString() : QString();
    DTB_Rows_Sort(Rows, column);
    Rows_Show();
    if (!selected.isEmpty())
        Select_File(selected);
}

void TForm_DTB::Selection_Changed()
{
    const QList<QTreeWidgetItem *> selected = ListView_DTB->selectedItems();
    Label_DTB_Comment->setText(selected.isEmpty() ? QString() : selected.first()->text(DTB_Columns - 1));
    Button_DTB_Load->setEnabled(!selected.isEmpty()); // Load needs a chosen car
}

void TForm_DTB::DTB_Load()
{
    const QList<QTreeWidgetItem *> selected = ListView_DTB->selectedItems();
    if (ListView_DTB->topLevelItemCount() == 0 || selected.isEmpty())
        return; // Load needs a chosen car
    const QString name = selected.first()->data(0, Qt::UserRole).toString();
    // Uses the folder the rows were read from, not a fresh Car_File_Dir, which may have changed
    // since. On false nothing is loaded and the window stays open.
    if (!CFG_Name_From_Path(Scanner.Scanned_Folder(), name))
        return;
    if (Link_Connected)
        Action_Queue_Add(9);
    else
        CFG_Apply();
    close();
}
