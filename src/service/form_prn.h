#pragma once

// The service report's windows: the print window with the page, the print view that carries the
// page while it prints, the progress bar and the layout window. The page they show is
// PRN_Report.Page (prn_report.h); these windows only show it and hand its changes on.

#include "core_ui/form_base.h"
#include "service/prn_report.h"

#include <QFrame>
#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

// The page panel: the boxes of the page as controls (edits and memos editable, the rest labels).
class PRN_Page_Panel : public QFrame
{
public:
    explicit PRN_Page_Panel(QWidget *parent = nullptr);
    void Rebuild();       // every box anew from the page
    void Texts_Refresh(); // the texts of the boxes from the page
    void Enable_Boxes(bool on);
    QLabel *Label_PRN_Field = nullptr;
    QLabel *Selection = nullptr;
    // The controls now showing an item (edits and memos of the page).
    QMap<int, QLineEdit *> Edits;
    QMap<int, QPlainTextEdit *> Memos;
    QMap<int, QLabel *> Values;
    QMap<int, QToolButton *> Today;
    std::vector<std::array<QLineEdit *, 3>> Cells;
    QMap<int, QWidget *> Group_Widgets; // group -> group box or picture

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool Updating = false;
    QPoint Drag_Start;
    QPoint Drag_Origin;
    void Selection_Show();
};

// print window
class TForm_PRN : public TForm_Base
{
public:
    explicit TForm_PRN(QWidget *parent = nullptr);
    ~TForm_PRN() override;

    QFrame *Panel_PRN = nullptr;
    QPushButton *Button_PRN_Set_Printer = nullptr;
    QLabel *Label_PRN_Current_Name = nullptr, *Label_PRN_Current_Printer = nullptr;
    QPushButton *Button_PRN_Set_Page = nullptr;
    QLabel *Label_PRN_Set_Page = nullptr;
    QCheckBox *CheckBox_PRN_Fit = nullptr;
    QLabel *Label_PRN_Fit = nullptr;
    QPushButton *Button_PRN_Run = nullptr;
    QScrollArea *ScrollBox_PRN = nullptr;
    PRN_Page_Panel *Panel_PRN_View = nullptr;
    QTimer *Timer_PRN_Page_Set = nullptr;

    // The printer printed on: a system printer's name or the PDF-file printer.
    QString Printer_Name;
    QStringList Printer_Names() const;
    void Printer_Choose(const QString &name);

    void Print();          // Button_PRN_Run
    void Set_Page(bool on); // Button_PRN_Set_Page
    // The last print's result and its PDF file (PDF-file printer).
    bool Last_Print_Done = false;
    QString Last_Print_Error;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void Texts();
    void Work_Area_Fit();
    void Frame_Fit_Check();
    bool frame_fit_pending_ = false; // shown, its frame not seen yet
    QTimer *frame_watch_ = nullptr;   // looks for the frame meanwhile (the manager's word comes unannounced)
    int frame_watch_ticks_ = 0;
    void Panel_Layout();
    void Main_Watch(bool on);
    QList<QMetaObject::Connection> Main_Connections;
};
extern TForm_PRN *Form_PRN;

// page carrier while printing: the page as printed
class TForm_PRN_View : public TForm_Base
{
public:
    explicit TForm_PRN_View(QWidget *parent = nullptr);
    QTimer *Timer_PRN_View = nullptr;
    int Ticks = 0;
    void Start(); // shows the page as printed and starts the hand-back
    void Tick();  // one 100 ms step: at 30 the page goes back

protected:
    void paintEvent(QPaintEvent *event) override;
};
extern TForm_PRN_View *Form_PRN_View;

// print progress
class TForm_Progress : public TForm_Base
{
public:
    explicit TForm_Progress(QWidget *parent = nullptr);
    QFrame *Panel_Progress = nullptr;
    QProgressBar *Gauge = nullptr;
};
extern TForm_Progress *Form_Progress;

// Shows the progress window under `window`, as wide as its client area, from 0 to `maximum`.
void PRN_Progress_Show(QWidget *window, TColor colour, int maximum);

// print layout settings
class TForm_PRN_Set : public TForm_Base
{
public:
    explicit TForm_PRN_Set(QWidget *parent = nullptr);

    QLabel *Label_PRN_Config = nullptr;
    QListWidget *CheckListBox_PRN = nullptr;
    QLabel *Label_PRN_Box_Name = nullptr, *Data_PRN_Box_Name = nullptr;
    QGroupBox *GroupBox_PRN_Box_Size = nullptr;
    QSlider *TrackBar_PRN_Box_Width_Data = nullptr, *TrackBar_PRN_Box_Width = nullptr, *TrackBar_PRN_Box_Height = nullptr;
    QLabel *Label_PRN_Box_Width_Data = nullptr, *Label_PRN_Box_Width = nullptr, *Label_PRN_Box_Height = nullptr;
    QSpinBox *Edit_PRN_Box_Top = nullptr, *Edit_PRN_Box_Left = nullptr;
    QGroupBox *GroupBox_PRN_Box_Align = nullptr;
    QGroupBox *RadioGroup_PRN_Box_Align_Name = nullptr, *RadioGroup_PRN_Box_Align_Data = nullptr;
    std::array<QRadioButton *, 3> Align_Name{}, Align_Data{};
    QGroupBox *GroupBox_PRN_Box_General = nullptr;
    QSlider *TrackBar_PRN_Width = nullptr, *TrackBar_PRN_Height = nullptr, *TrackBar_PRN_Box_Field = nullptr;
    QLabel *Label_PRN_Width = nullptr, *Label_PRN_Height = nullptr, *Label_PRN_Field = nullptr;
    QComboBox *ComboBox_PRN_Color = nullptr;
    QPushButton *Button_PRN_Box_Collor = nullptr;
    QLabel *Image_PRN_Color = nullptr;
    QGroupBox *GroupBox_PRN_Box_ST = nullptr;
    QSpinBox *Edit_PRN_ST_Num = nullptr, *Edit_PRN_ST_Day = nullptr;
    QCheckBox *CheckBox_PRN_ST_Day = nullptr;
    QLabel *Label_PRN_Box_Service_Logo = nullptr;
    QPushButton *Button_PRN_Box_Service_Logo = nullptr;
    QPushButton *Button_PRN_Box_Clean = nullptr, *Button_PRN_Box_Clear = nullptr, *Button_PRN_Box_Load = nullptr;
    QPushButton *Button_PRN_Box_Save = nullptr, *Button_PRN_Box_Default = nullptr;
    QTimer *Timer_PRN_Show = nullptr;

    void List_Refresh();      // the items checked as present
    void Selection_Fill();    // the box fields from the selected group
    void Page_Fields_Fill();  // page size, margin, rows, days
    void Item_Checked(int item, bool on);
    void Changed();           // a run of changes: one refresh 500 ms after the last
    void Margin_Set(int margin);
    void Color_Set(int index, TColor colour);
    void Service_Logo_Set(const QString &path);
    void Layout_Save_As(const QString &path);
    void Layout_Load_From(const QString &path);
    void Layout_Clear_As(const QString &path);
    int Refreshes = 0; // PRN_Page_Refresh runs by the timer

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool Filling = false;
    void Texts();
};
extern TForm_PRN_Set *Form_PRN_Set;
