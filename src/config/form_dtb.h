#pragma once

// The clients database window: every car file of the car-file folder (Car_File_Dir) as one row with its car and owner
// data; the chosen car is loaded. The rows are read by DTB_Scanner (DTB_Rows_Read in one go),
// which needs no window.

#include "core_ui/form_base.h"

#include <QDateTime>
#include <QFileInfoList>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

constexpr int DTB_Columns = 11;

struct DTB_Row
{
    QString File_Name;                 // "QV000012.cfg"
    QStringList Cells;                 // DTB_Columns texts as the files hold them (bytes); cell 0 the car number
};

// The car files of folder in file-name order (the folder itself gives none), one row each; a key
// the file lacks gives an empty cell. Files that are not parameter files are left out.
QList<DTB_Row> DTB_Rows_Read(const QString &folder);

// Reads the rows of a folder a slice at a time, so that a window stays answering over thousands of
// files. Each file is read once and only the keys the list shows are formed; a file whose size
// and time are those of the last scan is not read again, its row is kept.
class DTB_Scanner
{
public:
    // Lists folder's car files in file-name order; the rows come with Step.
    void Start(const QString &folder);
    // Reads up to max_files files, stopping early once budget_ms have passed; true when every
    // file of the listing is done.
    bool Step(int max_files, int budget_ms);
    bool Done() const { return Next >= Listing.size(); }
    // The folder of the last Start.
    const QString &Scanned_Folder() const { return Folder; }
    // The rows of the files done so far, in file-name order.
    const QList<DTB_Row> &Rows() const { return Found; }
    // Files opened and read since the scanner was made (rows kept from an earlier scan do not count).
    int Files_Read() const { return Read_Count; }

private:
    struct Known
    {
        qint64 Size = -1;
        QDateTime Modified;
        bool Is_Row = false;
        DTB_Row Row;
    };
    QHash<QString, Known> Known_Files; // by file name, from the last scan
    QHash<QString, Known> Seen;        // this scan's, replaces Known_Files when it is done
    QString Folder;
    QFileInfoList Listing;
    qsizetype Next = 0;
    QList<DTB_Row> Found;
    int Read_Count = 0;
};
// Ascending by the column's texts, letter case ignored; column 0 by the file names. Stable.
void DTB_Rows_Sort(QList<DTB_Row> &rows, int column);

class TForm_DTB : public TForm_Base
{
public:
    explicit TForm_DTB(QWidget *parent = nullptr);

    QTreeWidget *ListView_DTB = nullptr;
    QLabel *Label_DTB_Comments = nullptr; // caption of the comment
    QLabel *Label_DTB_Comment = nullptr;  // the selected row's comments
    QPushButton *Button_DTB_Load = nullptr;
    int DTB_Sort_Column = -1;             // remembered between sorts

    // Each activation: placed by the main window, texts, rows. The rows come in slices from the
    // event loop (the first at once); a row that was selected stays selected.
    void DTB_List_Fill();
    bool DTB_Filling() const;
    int Fill_Slice_Files = 200; // files per slice
    int Fill_Slice_Ms = 25;     // and at most this long
    DTB_Scanner Scanner;
    // The selected row's car becomes the current file and is loaded; the window closes.
    void DTB_Load();
    void DTB_Sort(int column);

protected:
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QList<DTB_Row> Rows;
    qsizetype Rows_Taken = 0;     // rows of the scan shown so far
    QTimer *Fill_Timer = nullptr;
    QString Fill_Selected;        // the file of the row selected when the fill began
    bool Sorted_While_Filling = false;
    void Fill_Step();
    void Rows_Append(qsizetype from);
    void Rows_Show();
    void Select_File(const QString &name);
    void Selection_Changed();
};
extern TForm_DTB *Form_DTB;
