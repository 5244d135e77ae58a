#pragma once

// The clients database window: every car file of Config_Dir as one row with its car and owner
// data; the chosen car is loaded. The rows are read by DTB_Rows_Read, which needs no window.

#include "core_ui/form_base.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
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

    // Each activation: placed by the main window, texts, rows.
    void DTB_List_Fill();
    // The selected row's car becomes the current file and is loaded; the window closes.
    void DTB_Load();
    void DTB_Sort(int column);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<DTB_Row> Rows;
    void Rows_Show();
    void Selection_Changed();
};
extern TForm_DTB *Form_DTB;
