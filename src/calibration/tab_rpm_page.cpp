/*
 * Shows the correction table held in TAB as a grid with a button per column and row bound, and
 * routes edits made through one shared line edit back into it. TAB holds the data; the widgets
 * only mirror it, so a change to TAB has to be followed by Grid_Build when the counts moved, or by
 * TAB_Grid_Refresh when only texts did. A header click or a cell selection sets the edit mode, and
 * TAB_Range_Key then applies the text for that mode. The same unit sends and receives the packed
 * image, tracks the live cell, and can put off making the grid while the program starts.
 */
#include "calibration/tab_rpm_page.h"
#include "calibration/clb_model.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/tab_rpm.h"
#include "calibration/adj_logic.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/startup_deferral.h"
#include "link/calibration_data.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <QRegion>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

// The widgets TAB_Init makes. The grid pointer doubles as the sign that they exist: while it is
// null, the functions that need the grid skip their widget work, though TAB may already hold a
// table.
TAB_Page_Controls TAB_Page;

namespace {

// The small family's fixed 8 x 12 table applies once a controller of it was identified.
bool Small_Family() { return FW_Ident.FW_Version_Number > 0 && !FW_Ident.FW_Byte_Order_Flag; }
bool Gas_Mode() { return Live.Live_Work_Mode == 4; }
QColor Item(Color_Item_Id item) { return Color_To_QColor(Color_Get(item)); }

// The brush of a cell (0-based) by its state.
QColor Cell_Brush(int col, int row)
{
    // Live_Cell and the trail count from 1 while the painter counts from 0: column 2, row 4 here
    // is the point (3,5) there. The tests run in order of priority, so a live cell inside the
    // selection still shows as live.
    const QPoint cell(col + 1, row + 1);
    if (TAB.Live_Cell == cell)
        return Item(Gas_Mode() ? Color_Gas_Background : Color_Pet_Background);
    // Selection keeps its last rectangle after editing ends, so the mode has to be tested too, or
    // an old selection would stay coloured.
    if (TAB.Edit_Mode == TAB_Edit_Mode::Cells && TAB.Selection.contains(col, row))
        return Item(Color_MapRPM_Cell_Corr);
    if (std::find(TAB.Trail.begin(), TAB.Trail.end(), cell) != TAB.Trail.end())
        return Item(Gas_Mode() ? Color_MapRPM_Gas_Tail : Color_MapRPM_Pet_Tail);
    // Reached only by cells that are neither live, selected for editing nor in the trail, so a
    // changed factor is hidden for as long as one of those colours covers it.
    if (!TAB_Cell_Neutral(col, row))
        return Item(Color_MSG_NotDefault_CFG);
    return Color_To_QColor(Color_Window());
}

// Paints straight from TAB; the grid is given no items of its own. New cell texts therefore appear
// after a plain viewport update, with nothing to copy into the widget.
class Cell_Painter : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The state colour is drawn one pixel inside the cell, over a fill of the window colour,
        // which leaves a thin frame between neighbouring cells. The base paint is not called, so
        // Qt's own selection and focus marks do not cover the state colours.
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        painter->fillRect(option.rect, Color_To_QColor(Color_Window()));
        painter->fillRect(r, Cell_Brush(index.column(), index.row()));
        painter->setPen(Color_To_QColor(Color_Text()));
        painter->setFont(option.font);
        const QString text = index.column() < TAB.Cols && index.row() < TAB.Rows
                                 ? TAB.Cells[size_t(index.column())][size_t(index.row())]
                                 : QString();
        painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
};

TForm_Orvix *Form() { return Form_Orvix; }

// The page whose table was set up before its grid was made: while the program starts, the grid and
// its header buttons wait for the main window's first paint, the table they show does not.
QPointer<QWidget> Table_Set_Up_For;

void Range_Label(const QColor &colour)
{
    TForm_Orvix *f = Form();
    if (!f || !TAB_RPM_Page().Label_TAB_RPM_Range)
        return;
    TAB_RPM_Page().Label_TAB_RPM_Range->setText(TAB_Range_Label_Text());
    QPalette palette = TAB_RPM_Page().Label_TAB_RPM_Range->palette();
    palette.setColor(QPalette::WindowText, colour);
    TAB_RPM_Page().Label_TAB_RPM_Range->setPalette(palette);
}

// Puts text into the range edit from code. The blocked signals keep Range_Changed from judging it
// as typed input, and storing it in Range_Text_Before makes it the text that a rejected keystroke
// falls back to.
void Range_Edit_Show(const QString &text, bool writable)
{
    TForm_Orvix *f = Form();
    if (!f || !TAB_RPM_Page().Edit_TAB_RPM_Range)
        return;
    QSignalBlocker block(TAB_RPM_Page().Edit_TAB_RPM_Range);
    TAB_RPM_Page().Edit_TAB_RPM_Range->setReadOnly(!writable);
    TAB_RPM_Page().Edit_TAB_RPM_Range->setText(text);
    TAB.Range_Text_Before = text;
}

// Unchecking from code emits toggled but not clicked, so Header_Click does not run. The edit mode
// in TAB stays as it is, which TAB_Range_Key relies on when it releases the buttons before
// applying.
void Headers_Release()
{
    for (auto *list : {&TAB_Page.Col_Buttons, &TAB_Page.Row_Buttons})
        for (QToolButton *b : *list)
            b->setChecked(false);
}

void Headers_Show()
{
    // Buttons exist for the largest table, and those past the current counts are hidden and
    // emptied. Button i takes header i + 1 because the header arrays start at 1.
    for (int i = 0; i < int(TAB_Page.Col_Buttons.size()); ++i) {
        TAB_Page.Col_Buttons[size_t(i)]->setVisible(i < TAB.Cols);
        TAB_Page.Col_Buttons[size_t(i)]->setText(i < TAB.Cols ? TAB.Col_Header[size_t(i + 1)] : QString());
    }
    for (int i = 0; i < int(TAB_Page.Row_Buttons.size()); ++i) {
        TAB_Page.Row_Buttons[size_t(i)]->setVisible(i < TAB.Rows);
        TAB_Page.Row_Buttons[size_t(i)]->setText(i < TAB.Rows ? TAB.Row_Header[size_t(i + 1)] : QString());
    }
}

void Grid_Build()
{
    TAB_String_Grid *grid = TAB_Page.StringGrid_TAB_RPM;
    if (!grid)
        return;
    // Changing the counts can move the current cell; without the block, currentCellChanged would
    // end the edit mode and overwrite the range edit in the middle of the rebuild.
    QSignalBlocker block(grid);
    grid->setColumnCount(TAB.Cols);
    grid->setRowCount(TAB.Rows);
    Headers_Show();
    TAB_Layout();
    grid->viewport()->update();
}

// The spin edits show the counts without running their change handlers.
void Spin_Edits_Follow()
{
    TForm_Orvix *f = Form();
    if (!f || !TAB_RPM_Page().EditFloat_TAB_RPM_Cols)
        return;
    // Without the blocks, setting the first count would run Count_Changed with one new and one old
    // count, and the resize that follows would wipe the table just loaded.
    QSignalBlocker c(TAB_RPM_Page().EditFloat_TAB_RPM_Cols), r(TAB_RPM_Page().EditFloat_TAB_RPM_Rows);
    TAB_RPM_Page().EditFloat_TAB_RPM_Cols->Set_Value(TAB.Cols);
    TAB_RPM_Page().EditFloat_TAB_RPM_Rows->Set_Value(TAB.Rows);
}

void Header_Click(bool column, int n)
{
    // The button is checkable, so it has already toggled when clicked arrives: checked means this
    // bound is now to be edited, unchecked means a second click on the same button, which ends the
    // edit.
    QToolButton *button = (column ? TAB_Page.Col_Buttons : TAB_Page.Row_Buttons)[size_t(n - 1)];
    if (!button->isChecked()) {
        TAB_Leave_Edit_Modes();
        TAB_Page.StringGrid_TAB_RPM->setFocus();
        return;
    }
    for (auto *list : {&TAB_Page.Col_Buttons, &TAB_Page.Row_Buttons})
        for (QToolButton *b : *list)
            if (b != button)
                b->setChecked(false);
    // Mode and index have to be set before the text is fetched, as TAB_Mode_Text reads the bound
    // they point at.
    TAB.Edit_Mode = column ? TAB_Edit_Mode::Column : TAB_Edit_Mode::Row;
    TAB.Edit_Index = n;
    Range_Edit_Show(TAB_Mode_Text(), true);
    Range_Label(Item(column ? Color_RPM : Color_Pet_Pet));
    if (QLineEdit *edit = TAB_RPM_Page().Edit_TAB_RPM_Range) {
        edit->setFocus();
        edit->selectAll();
    }
    TAB_Page.StringGrid_TAB_RPM->viewport()->update();
}

void Count_Changed()
{
    // The counts are bounded first, and a result equal to the current size stops here. Going on
    // would cost the user the table, since TAB_Set_Size brings back default headers and neutral
    // cells.
    const QPoint size = TAB_Bound_Size(TAB_RPM_Page().EditFloat_TAB_RPM_Cols->Value(), TAB_RPM_Page().EditFloat_TAB_RPM_Rows->Value(), Small_Family());
    if (size == QPoint(TAB.Cols, TAB.Rows))
        return;
    TAB_Set_Size(size.x(), size.y());
    Grid_Build();
    TAB_Color();
}

void Range_Changed()
{
    QLineEdit *edit = TAB_RPM_Page().Edit_TAB_RPM_Range;
    if (edit->isReadOnly())
        return;
    // Each valid text becomes the new fallback; an invalid one is replaced by the last valid one,
    // so a wrong character vanishes as it is typed.
    if (TAB_Range_Text_Valid(edit->text())) {
        TAB.Range_Text_Before = edit->text();
        return;
    }
    // The cursor stands behind the rejected character, so it goes back by one. With "1,0" and an x
    // typed before the 0, the cursor is at 3 in "1,x0" and returns to 2. It has to be set after
    // setText, which moves it to the end.
    const int cursor = std::max(0, edit->cursorPosition() - 1);
    QSignalBlocker block(edit);
    edit->setText(TAB.Range_Text_Before);
    edit->setCursorPosition(std::min(cursor, int(TAB.Range_Text_Before.size())));
}

void Toggle_Maximised()
{
    // The exclusive or flips the maximised bit alone and leaves the other window state flags as
    // they were.
    if (TForm_Orvix *f = Form())
        f->setWindowState(f->windowState() ^ Qt::WindowMaximized);
}

// The range edit's keys; the grid's and the main window's handlers see nothing of them.
class Range_Keys : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // With no edit mode there is nothing to type into, so a click in the edit hands the focus
        // back to the grid. Returning false still lets the edit process the release itself.
        if (event->type() == QEvent::MouseButtonRelease && TAB.Edit_Mode == TAB_Edit_Mode::None) {
            TAB_RPM_Page().Edit_TAB_RPM_Range->setReadOnly(true);
            if (TAB_Page.StringGrid_TAB_RPM)
                TAB_Page.StringGrid_TAB_RPM->setFocus();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_F:
            // Returning true swallows the key, so F does not reach the edit as a character, and
            // Enter, Escape and the arrows have only the meaning TAB_Range_Key gives them.
            TAB_Range_Key(key);
            return true;
        default: return false;
        }
    }
};

// Reports an edit applied through TAB_Range_Key. The 18 is the same number the transmit button
// passes to CFG_Transmit.
void Changed()
{
    CFG_Param_Changed(18);
}

} // namespace

// ---- The grid ----------------------------------------------------------------------------------

TAB_String_Grid::TAB_String_Grid(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("StringGrid_TAB_RPM"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Editing inside the cells is off because they hold no items; values come in through the range
    // edit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A contiguous selection is a single rectangle, which is what TAB.Selection can hold and why
    // TAB_Enter_Cell_Editing reads only the first range.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(true);
    // A view does not take ownership of its delegate; the parent passed here is what deletes it.
    setItemDelegate(new Cell_Painter(this));
    // Moving to another cell only shows its text, read-only. Editing starts later, on mouse
    // release or Enter. The row is -1 when no cell is current, which must not reach the array
    // index below.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (row < 0 || col < 0)
            return;
        TAB_Leave_Edit_Modes();
        Range_Edit_Show(TAB.Cells[size_t(std::min(col, TAB_Max_Cols - 1))][size_t(std::min(row, TAB_Max_Rows - 1))].trimmed(), false);
        viewport()->update();
    });
}

void TAB_String_Grid::mousePressEvent(QMouseEvent *event)
{
    // Leaves the mode before the base class starts a new selection, so the old rectangle no longer
    // counts as selected while the mouse is dragged.
    TAB_Leave_Edit_Modes();
    QTableWidget::mousePressEvent(event);
}

void TAB_String_Grid::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class has to finish the selection first, because TAB_Enter_Cell_Editing reads the
    // selected ranges.
    QTableWidget::mouseReleaseEvent(event);
    TAB_Enter_Cell_Editing();
}

void TAB_String_Grid::keyPressEvent(QKeyEvent *event)
{
    // Inside the main window its key preview has already done what F10, F11, F12 and "F" do on
    // every page: doing it here again would undo F11 and "F" and skip a page with F12.
    const bool previewed = Form() && Form()->isAncestorOf(this);
    switch (event->key()) {
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_F12:
    case Qt::Key_F:
        if (previewed) {
            event->accept();
            return;
        }
        break;
    default: break;
    }
    // The function keys and F get this far only when the grid stands outside the main window;
    // Enter and the remaining keys come here in either case.
    switch (event->key()) {
    case Qt::Key_F10:
        if (Form())
            Form()->close();
        return;
    case Qt::Key_F11:
        Settings.IND_Location = !Settings.IND_Location;
        GEN_Place_Indicator_Column();
        return;
    case Qt::Key_F12: {
        // F12 turns the page only while this menu item is absent or unchecked; the key is consumed
        // in both cases.
        const QAction *stroke = Form() ? Form()->Menu_Sub_Item(5, 2) : nullptr;
        if (!(stroke && stroke->isChecked()))
            GEN_Next_Page();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: TAB_Enter_Cell_Editing(); return;
    case Qt::Key_F: Toggle_Maximised(); return;
    default: QTableWidget::keyPressEvent(event);
    }
}

// ---- Routines ---------------------------------------------------------------------------------------

void TAB_Init()
{
    // Safe to call repeatedly: it returns at once when the panel is missing or the grid already
    // exists. TAB_Default, TAB_Layout and TAB_Show all call it first for that reason.
    TForm_Orvix *f = Form();
    if (!f || !TAB_RPM_Page().Panel_TAB_RPM || TAB_Page.StringGrid_TAB_RPM)
        return;
    // Starts from empty button lists. Header_Click and the layout take entry n - 1 as button n,
    // which would fail if buttons were appended behind those of an earlier grid.
    TAB_Page = TAB_Page_Controls{};
    QWidget *panel = TAB_RPM_Page().Panel_TAB_RPM;
    TAB_Page.StringGrid_TAB_RPM = new TAB_String_Grid(panel);
    TAB_Page.Panel_CFG_StringGrid_TAB_RPM = new QLabel(QStringLiteral("ms\\RPM"), panel);
    TAB_Page.Panel_CFG_StringGrid_TAB_RPM->setObjectName(QStringLiteral("Panel_CFG_StringGrid_TAB_RPM"));
    TAB_Page.Panel_CFG_StringGrid_TAB_RPM->setAlignment(Qt::AlignCenter);
    TAB_Page.Panel_CFG_StringGrid_TAB_RPM->setFrameShape(QFrame::Panel);
    TAB_Page.Panel_CFG_StringGrid_TAB_RPM->setFrameShadow(QFrame::Raised);
    // The cells and the corner show the window's design face in bold, also when they are made after
    // the window has taken the user's font.
    for (QWidget *w : {static_cast<QWidget *>(TAB_Page.StringGrid_TAB_RPM.data()),
                       static_cast<QWidget *>(TAB_Page.Panel_CFG_StringGrid_TAB_RPM)}) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setBold(true);
        font.setPixelSize(13);
        w->setFont(font);
    }
    // Makes one header button. The click handler carries the button's side and 1-based number, and
    // with the button as its context the connection ends when the button is deleted.
    auto make = [panel](const QString &name, bool column, int n) {
        auto *b = new QToolButton(panel);
        b->setObjectName(name);
        b->setCheckable(true);
        b->setAutoRaise(false);
        QFont font = b->font();
        font.setBold(true);
        font.setPointSize(8);
        b->setFont(font);
        QObject::connect(b, &QToolButton::clicked, b, [column, n] { Header_Click(column, n); });
        return b;
    };
    for (int n = 1; n <= TAB_Max_Cols; ++n)
        TAB_Page.Col_Buttons.push_back(make(QStringLiteral("RPM_Col_%1").arg(n), true, n));
    for (int n = 1; n <= TAB_Max_Rows; ++n)
        TAB_Page.Row_Buttons.push_back(make(QStringLiteral("RPM_Row_%1").arg(n), false, n));

    // The counts' captions name what they count, as the corner does.
    if (TAB_RPM_Page().Label_TAB_RPM_Cols->text().isEmpty())
        TAB_RPM_Page().Label_TAB_RPM_Cols->setText(QStringLiteral("RPM"));
    if (TAB_RPM_Page().Label_TAB_RPM_Rows->text().isEmpty())
        TAB_RPM_Page().Label_TAB_RPM_Rows->setText(QStringLiteral("ms"));
    TAB_RPM_Page().Edit_TAB_RPM_Range->setReadOnly(true);
    // The filter is a child of the edit it watches, so both go together.
    TAB_RPM_Page().Edit_TAB_RPM_Range->installEventFilter(new Range_Keys(TAB_RPM_Page().Edit_TAB_RPM_Range));
    // textChanged also fires for texts set from code, not only for typing; that is why
    // Range_Edit_Show and Range_Changed block the edit's signals around setText.
    QObject::connect(TAB_RPM_Page().Edit_TAB_RPM_Range, &QLineEdit::textChanged, TAB_RPM_Page().Edit_TAB_RPM_Range, [] { Range_Changed(); });
    for (TSpinEditFloat *spin : {TAB_RPM_Page().EditFloat_TAB_RPM_Cols, TAB_RPM_Page().EditFloat_TAB_RPM_Rows})
        QObject::connect(spin, &TSpinEditFloat::OnChange, spin, [] { Count_Changed(); });
    QObject::connect(TAB_RPM_Page().Button_TAB_RPM_Clear, &QPushButton::clicked, f, [] {
        TAB_Clear();
        TAB_Color();
    });
    QObject::connect(TAB_RPM_Page().Button_TAB_RPM_Transmit, &QPushButton::clicked, f, [] { CFG_Transmit(18); });
    QObject::connect(TAB_RPM_Page().Button_TAB_RPM_Receive, &QPushButton::clicked, f, [] { Controller_Command_Request(19); });

    // The table was prepared by Table_Set_Up and may have been filled by a read or a car file
    // since. Resetting it here would lose those values, so only the widgets are brought in line.
    if (Table_Set_Up_For == panel) {
        // The table set up while the grid waited, and perhaps filled since, is what the grid shows.
        Grid_Build();
        return;
    }
    TAB.Edit_Mode = TAB_Edit_Mode::None;
    TAB.Live_Cell = QPoint();
    TAB_Set_Size(TAB_Max_Cols, TAB_Max_Rows);
    // TAB_Default calls back into TAB_Init, which returns at once because the grid exists by now.
    // It then applies the family's size and builds the grid.
    TAB_Default();
}

namespace {

// What TAB_Init sets up of the table, without the grid: the edit mode, the live cell, the default size
// of the family and the count edits.
void Table_Set_Up()
{
    // Has to leave TAB in the same state as the first-time end of TAB_Init, because TAB_Init skips
    // that part when the table was set up here.
    TAB.Edit_Mode = TAB_Edit_Mode::None;
    TAB.Live_Cell = QPoint();
    TAB_Set_Size(TAB_Max_Cols, TAB_Max_Rows);
    const QPoint size = Small_Family() ? QPoint(TAB_Small_Cols, TAB_Small_Rows) : QPoint(TAB_Max_Cols, TAB_Max_Rows);
    TAB_Set_Size(size.x(), size.y());
    Spin_Edits_Follow();
}

// Shared by both ways of putting the grid off in TAB_Layout; a call takes only one of them.
bool Grid_Pending = false;

} // namespace

// Makes the widgets if needed, then resets the table to the family's size: 8 x 12 for the small
// family, 13 x 24 otherwise. TAB_Set_Size also restores default headers and neutral cells, so a
// loaded table is lost.
void Calibration_Implementation::TAB_Default()
{
    TAB_Init();
    const QPoint size = Small_Family() ? QPoint(TAB_Small_Cols, TAB_Small_Rows)
                                                                  : QPoint(TAB_Max_Cols, TAB_Max_Rows);
    TAB_Set_Size(size.x(), size.y());
    Spin_Edits_Follow();
    Grid_Build();
}

void TAB_Default() { Calibration_Implementation::Instance().TAB_Default(); }

// Makes the cells neutral without changing the counts. The page button's colour depends on the
// cells, so the caller follows up with TAB_Color, as the clear button does.
void TAB_Clear()
{
    TAB_Clear_Cells();
    TAB_Grid_Refresh();
}

// Enough when only texts changed. It does not adjust row and column counts or positions; after a
// size change Grid_Build is needed.
void TAB_Grid_Refresh()
{
    Headers_Show();
    if (TAB_Page.StringGrid_TAB_RPM)
        TAB_Page.StringGrid_TAB_RPM->viewport()->update();
}

void Calibration_Implementation::TAB_Layout()
{
    // While the program starts, the grid (a table widget and a button per column and row, fitted to
    // the page) is made once the main window has painted when the window opens on its page, else
    // once the window shows its content; or when the page is shown before.
    const bool page_first = Settings.Page_Number == 2;
    if ((page_first ? Startup_Waiting() : Startup_Offscreen_Waiting()) && Form() && TAB_RPM_Page().Panel_TAB_RPM
        && !TAB_Page.StringGrid_TAB_RPM) {
        // TAB_Layout may run several times while the grid waits. Remembering the panel makes the
        // setup happen once, so later calls do not reset a table that was filled in between.
        if (Table_Set_Up_For != TAB_RPM_Page().Panel_TAB_RPM) {
            Table_Set_Up_For = TAB_RPM_Page().Panel_TAB_RPM;
            Table_Set_Up();
        }
        if (page_first)
            Startup_Draw_Later(Grid_Pending, &::TAB_Layout);
        else
            Startup_Build_Later(Grid_Pending, &::TAB_Layout);
        return;
    }
    TAB_Init();
    TForm_Orvix *f = Form();
    TAB_String_Grid *grid = TAB_Page.StringGrid_TAB_RPM;
    if (!f || !grid)
        return;
    // Works in design units. The sum leaves room for one header cell, half a cell of offset and
    // the table. A 600 x 520 panel with 13 columns and 24 rows gives w = 600 / 15 = 40, h = 520 /
    // 26 = 20, left = (600 - 560 - 20) / 2 = 10 and top = (520 - 500 - 10) / 2 = 5.
    const QRect panel = GEN_Design_Rect(TAB_RPM_Page().Panel_TAB_RPM);
    const int H = panel.height(), W = panel.width(), R = TAB.Rows, C = TAB.Cols;
    const int h = std::max(4, H / (R + 2)), w = std::max(8, W / (C + 2));
    const int top = (H - (R + 1) * h - h / 2) / 2, left = (W - (C + 1) * w - w / 2) / 2;
    // The grid starts half a cell further in than the first header buttons, so each button is
    // centred on the line where its column or row begins. With w = 40 and left = 10, button 1
    // spans 50 to 90 and column 1 starts at 70.
    GEN_Set_Design_Rect(grid, left + w + w / 2, top + h + h / 2, C * w, R * h);
    for (int c = 1; c <= int(TAB_Page.Col_Buttons.size()); ++c)
        GEN_Set_Design_Rect(TAB_Page.Col_Buttons[size_t(c - 1)], left + c * w, top, w, h);
    for (int r = 1; r <= int(TAB_Page.Row_Buttons.size()); ++r)
        GEN_Set_Design_Rect(TAB_Page.Row_Buttons[size_t(r - 1)], left, top + r * h, w, h);
    GEN_Set_Design_Rect(TAB_Page.Panel_CFG_StringGrid_TAB_RPM, left, top, w, h);
    // The largest font whose "8000" fits the corner's height less 6 and whose widest caption (the
    // corner's, the column captions' in their bold) fits a header's width inside its frame: with
    // many columns the width is what binds. 8 pixels unless even those do not fit.
    const auto fits = [&](int px) {
        // With h = 20 and w = 40, a size fits when the font is at most 13 high and the widest bold
        // caption at most 32 wide.
        QFont font = grid->font();
        font.setPixelSize(px);
        if (QFontMetrics(font).height() >= h - 6)
            return false;
        font.setBold(true);
        const QFontMetrics bold(font);
        int widest = std::max(bold.horizontalAdvance(TAB_Page.Panel_CFG_StringGrid_TAB_RPM->text()),
                              bold.horizontalAdvance(QStringLiteral("8000")));
        for (int c = 0; c < std::min(C, int(TAB_Page.Col_Buttons.size())); ++c)
            widest = std::max(widest, bold.horizontalAdvance(TAB_Page.Col_Buttons[size_t(c)]->text()));
        return widest <= w - 8;
    };
    int size = 8;
    // Growth tests the next size without testing 8 itself; the second loop makes up for that. If
    // sizes up to 11 fit, the first loop ends at 11 and the second does nothing. If only 7 and
    // below fit, growth stops at 8 and the second loop steps down to 7.
    while (size < 40 && fits(size + 1))
        ++size;
    while (size > 6 && !fits(size))
        --size;
    GEN_Set_Design_Font_Size(TAB_Page.Panel_CFG_StringGrid_TAB_RPM, size);
    GEN_Set_Design_Font_Size(grid, size);
    for (auto *list : {&TAB_Page.Col_Buttons, &TAB_Page.Row_Buttons})
        for (QToolButton *b : *list)
            GEN_Set_Design_Font_Size(b, size);
    // Cell sizes at the grid's shown size.
    if (C > 0 && R > 0) {
        // Column widths are real pixels, not design units, so they come from the grid's size after
        // it was placed. The division rounds down: 525 pixels over 13 columns give 40 each, with 5
        // left over at the edge.
        for (int c = 0; c < C; ++c)
            grid->setColumnWidth(c, grid->width() / C);
        for (int r = 0; r < R; ++r)
            grid->setRowHeight(r, grid->height() / R);
    }
}

void TAB_Layout() { Calibration_Implementation::Instance().TAB_Layout(); }

// Prepares the page when it is shown; hiding it does nothing here. Calling TAB_Init directly makes
// the grid even if its creation was still being put off, so the code below can rely on it.
void Calibration_Implementation::TAB_Show(bool shown)
{
    TForm_Orvix *f = Form();
    if (!shown || !f)
        return;
    TAB_Init();
    if (f->Timer_TailRPM) {
        f->Timer_TailRPM->setInterval(500);
        f->Timer_TailRPM->start();
    }
    TAB_RPM_Page().Edit_TAB_RPM_Range->setReadOnly(true);
    f->Panel_TAB->show();
    TAB_RPM_Page().Edit_TAB_RPM_Range->show();
    TAB_RPM_Page().Label_TAB_RPM_Range->show();
    // The small family's table has a fixed size, so its count edits and their captions are hidden.
    const bool sizes = !Small_Family();
    for (QWidget *w : {static_cast<QWidget *>(TAB_RPM_Page().EditFloat_TAB_RPM_Cols), static_cast<QWidget *>(TAB_RPM_Page().EditFloat_TAB_RPM_Rows),
                       static_cast<QWidget *>(TAB_RPM_Page().Label_TAB_RPM_Cols), static_cast<QWidget *>(TAB_RPM_Page().Label_TAB_RPM_Rows)})
        w->setVisible(sizes);
    Headers_Release();
    TAB_Leave_Edit_Modes();
    TAB_Layout();
}

// Colours the page's button, with a changed table taking precedence: blue while a factor is not
// neutral, even with page 2 open, then red for the open page, else the user's font colour. Code
// that changes cells has to call it afterwards.
void Calibration_Implementation::TAB_Color()
{
    TForm_Orvix *f = Form();
    if (!f || !f->Button_TAB)
        return;
    QColor colour;
    if (TAB_Any_Not_Neutral())
        colour = Qt::blue;
    else if (Settings.Page_Number == 2)
        colour = Qt::red;
    else
        colour = Color_To_QColor(Settings.Font_Color);
    QPalette palette = f->Button_TAB->palette();
    palette.setColor(QPalette::ButtonText, colour);
    f->Button_TAB->setPalette(palette);
}

void TAB_Color() { Calibration_Implementation::Instance().TAB_Color(); }

void Calibration_Implementation::TAB_Size_Set()
{
    // Takes the counts from the decoder and sets the total without the two count bytes: 13 x 24
    // gives 312 + 26 + 24 = 362, 8 x 12 gives 96 + 16 + 12 = 124. TAB itself keeps its size until
    // TAB_Received has a full image.
    const QPoint size = TAB_Bound_Size(Decoders.RPM_Table_Columns, Decoders.RPM_Table_Rows, Small_Family());
    Calibration_Data.RPM_Table_Total = TAB_Image_Length(size.x(), size.y());
    TForm_Orvix *f = Form();
    if (f && TAB_RPM_Page().EditFloat_TAB_RPM_Cols) {
        QSignalBlocker c(TAB_RPM_Page().EditFloat_TAB_RPM_Cols), r(TAB_RPM_Page().EditFloat_TAB_RPM_Rows);
        TAB_RPM_Page().EditFloat_TAB_RPM_Cols->Set_Value(size.x());
        TAB_RPM_Page().EditFloat_TAB_RPM_Rows->Set_Value(size.y());
    }
}

// Packs the table and rewinds the offset, so that TAB_Pack_Chunk starts at the first byte. The
// total includes the two count bytes here, 364 for 13 x 24, unlike in TAB_Size_Set. The result
// tells whether the packed bytes differ from the previous ones.
bool Calibration_Implementation::TAB_Transmit_Next()
{
    Calibration_State &s = Calibration_Data;
    s.RPM_Table_Total = TAB_Image_Length(TAB.Cols, TAB.Rows) + 2;
    s.RPM_Table_Offset = 0;
    return TAB_Pack(s.RPM_Table_Packed, FW_Ident.FW_Byte_Order_Flag, &Config_Object.Wire_Read);
}

void Calibration_Implementation::TAB_Pack_Chunk()
{
    Calibration_State &s = Calibration_Data;
    const int length = Link_Frames.Link_Tx_Length;
    if (length < 4)
        return;
    // A frame carries its length less 3 in table bytes, starting at index 2. At a length of 35
    // that is 32 bytes, so an image of 364 takes eleven full chunks and a twelfth with 12. Once
    // the offset passes the end, n is 0 and nothing is copied.
    const int n = std::max(0, std::min(length - 3, int(s.RPM_Table_Packed.size()) - s.RPM_Table_Offset));
    if (s.RPM_Table_Offset >= 0 && n > 0)
        std::memcpy(Link_Frames.Link_Tx_Frame + 2, s.RPM_Table_Packed.constData() + s.RPM_Table_Offset, size_t(n));
    // Advances by the full chunk even when fewer bytes were left; the bound on n above copes with
    // an offset past the end.
    s.RPM_Table_Offset += length - 3;
}

void Calibration_Implementation::TAB_Received()
{
    const QPoint size = TAB_Bound_Size(Decoders.RPM_Table_Columns, Decoders.RPM_Table_Rows, Small_Family());
    const QByteArray image = Calibration_Data.RPM_Table_Packed;
    if (image.size() < TAB_Image_Length(size.x(), size.y()))
        return; // a short read: the table stays as it was
    // The size has to be set before the fill: TAB_Fill works on the current size, and TAB_Set_Size
    // would wipe cells filled earlier.
    TAB_Set_Size(size.x(), size.y());
    TAB_Fill(image, FW_Ident.FW_Byte_Order_Flag);
    // The controller's bytes, which go back while the table still reads as them.
    CFG_Wire_Bytes &read = Config_Object.Wire_Read;
    // The counts are kept with the bytes. TAB_Transmit_Next hands this record to TAB_Pack, so a
    // bound or factor nobody edited is sent back exactly as it was read instead of being rounded
    // through its text.
    read.RPM_Table_Cols = size.x();
    read.RPM_Table_Rows = size.y();
    read.RPM_Table = image.left(TAB_Image_Length(size.x(), size.y()));
    Spin_Edits_Follow();
    Grid_Build();
    TAB_Color();
}

namespace {

// The work mode the live cell and the trail were last painted in (their colours follow it).
bool Painted_Gas_Mode = false;

// Repaints the cells (1-based) whose brush may have changed; the rest of the grid stays as it is.
void Cells_Repaint(const std::vector<QPoint> &cells)
{
    TAB_String_Grid *grid = TAB_Page.StringGrid_TAB_RPM;
    if (!grid)
        return;
    // Collects the cells into one region for a single update. A coordinate of 0 means no cell and
    // is skipped; the model index takes row before column, the reverse of the point's x and y.
    QRegion region;
    for (const QPoint &cell : cells)
        if (cell.x() >= 1 && cell.y() >= 1)
            region += grid->visualRect(grid->model()->index(cell.y() - 1, cell.x() - 1));
    if (!region.isEmpty())
        grid->viewport()->update(region);
}

} // namespace

void Calibration_Implementation::TAB_Reply_Refresh()
{
    // Copies are taken because TAB_Live_Take changes both in place, and the comparison below needs
    // the state before it. The live cell is tracked even while there is no grid.
    const QPoint live_before = TAB.Live_Cell;
    const std::deque<QPoint> trail_before = TAB.Trail;
    TAB_Live_Take(TAB_Cell_Of(Live.Live_RPM, Live.Live_Petrol_Avg));
    TAB_String_Grid *grid = TAB_Page.StringGrid_TAB_RPM;
    if (!grid)
        return;
    // A change of work mode recolours the live cell and the whole trail, even where no cell moved,
    // so the entire grid is repainted.
    if (Painted_Gas_Mode != Gas_Mode()) {
        Painted_Gas_Mode = Gas_Mode();
        grid->viewport()->update();
        return;
    }
    // A reply that leaves the live cell and the trail as they were repaints nothing; one that
    // moves them repaints the cells they left and the cells they took.
    if (TAB.Live_Cell == live_before && TAB.Trail == trail_before)
        return;
    // Gathers both live cells, then trail cells found only in the old trail, then those only in
    // the new one. A move from (3,5) to (4,5) repaints those two plus whatever entered or left the
    // trail.
    std::vector<QPoint> changed = {live_before, TAB.Live_Cell};
    for (const QPoint &cell : trail_before)
        if (std::find(TAB.Trail.begin(), TAB.Trail.end(), cell) == TAB.Trail.end())
            changed.push_back(cell);
    for (const QPoint &cell : TAB.Trail)
        if (std::find(trail_before.begin(), trail_before.end(), cell) == trail_before.end())
            changed.push_back(cell);
    Cells_Repaint(changed);
}

// Takes one entry, the oldest, off the trail per call. A null point means the trail was already
// empty.
void Calibration_Implementation::TAB_Tail_Tick()
{
    // The cell that leaves the trail is repainted, unless it is still in the trail further on.
    const QPoint faded = TAB_Trail_Fade();
    if (!faded.isNull() && std::find(TAB.Trail.begin(), TAB.Trail.end(), faded) == TAB.Trail.end())
        Cells_Repaint({faded});
}

// Forgets the live cell along with the trail and repaints the whole grid, as the cells concerned
// are no longer listed.
void Calibration_Implementation::TAB_Trail_Clear()
{
    TAB.Trail.clear();
    TAB.Live_Cell = QPoint();
    if (TAB_Page.StringGrid_TAB_RPM)
        TAB_Page.StringGrid_TAB_RPM->viewport()->update();
}

void Calibration_Implementation::TAB_Car_File_Write()
{
    TAB_Save_Keys();
}

void Calibration_Implementation::TAB_Car_File_Read()
{
    // The file may bring another table size, so the count edits and the grid's structure follow,
    // not just the texts.
    TAB_Load_Keys(Small_Family());
    Spin_Edits_Follow();
    Grid_Build();
    TAB_Color();
}

// Asks the adjustment factors first, then the mass keys, then this table, and returns the first
// key found. Empty means none of the three reported one.
QString Calibration_Implementation::Car_File_Key_Not_Carried(int cylinders)
{
    if (QString key = ADJ_Factors_Key_Not_Carried(cylinders); !key.isEmpty())
        return key;
    if (QString key = CLB_Mass_Key_Not_Carried(); !key.isEmpty())
        return key;
    return TAB_Key_Not_Carried(Small_Family());
}

void TAB_Enter_Cell_Editing()
{
    TAB_String_Grid *grid = TAB_Page.StringGrid_TAB_RPM;
    if (!grid || !Form())
        return;
    // Falls back to the current cell when nothing is selected. Without a current cell Qt reports
    // -1, which becomes the first cell.
    QRect selection(std::max(0, grid->currentColumn()), std::max(0, grid->currentRow()), 1, 1);
    const auto ranges = grid->selectedRanges();
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange &r = ranges.first();
        // Both corners belong to the rectangle: columns 2 to 4 and rows 5 to 6 give a selection 3
        // wide and 2 high.
        selection = QRect(QPoint(r.leftColumn(), r.topRow()), QPoint(r.rightColumn(), r.bottomRow()));
    }
    Headers_Release();
    TAB.Selection = selection;
    TAB.Edit_Mode = TAB_Edit_Mode::Cells;
    TAB.Edit_Index = 0;
    Range_Edit_Show(TAB_Mode_Text(), true);
    Range_Label(Item(Color_MapRPM_Factor));
    if (QLineEdit *edit = TAB_RPM_Page().Edit_TAB_RPM_Range) {
        edit->setFocus();
        edit->selectAll();
    }
    grid->viewport()->update();
}

// Ends editing but keeps the shown text, the selection and the header buttons' checked state.
// Where a button may still be down, Headers_Release has to be called as well.
void TAB_Leave_Edit_Modes()
{
    TAB.Edit_Mode = TAB_Edit_Mode::None;
    TAB.Edit_Index = 0;
    if (TAB_RPM_Page().Edit_TAB_RPM_Range)
        TAB_RPM_Page().Edit_TAB_RPM_Range->setReadOnly(true);
    Range_Label(QColor());
}

void TAB_Range_Key(int key)
{
    QLineEdit *edit = Form() ? TAB_RPM_Page().Edit_TAB_RPM_Range : nullptr;
    if (!edit)
        return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only the buttons are released; TAB still holds the mode and index, so TAB_Apply writes
        // to the bound that was being edited.
        Headers_Release();
        // False means the text was no number, and then nothing is refreshed or reported as
        // changed.
        if (TAB_Apply(edit->text())) {
            TAB_Grid_Refresh();
            TAB_Color();
            Changed();
        }
        // Returns to the selected cells in either case, which also replaces the typed text with
        // the first cell's text.
        TAB_Enter_Cell_Editing();
        break;
    // Drops text that was typed but not applied. Steps made with Up or Down are already in the
    // table and stay.
    case Qt::Key_Escape:
        Headers_Release();
        TAB_Enter_Cell_Editing();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (TAB.Edit_Mode == TAB_Edit_Mode::None || edit->isReadOnly())
            return;
        // Each step is applied to the table at once, without waiting for Enter. The mode is kept,
        // so the key can be pressed repeatedly.
        Range_Edit_Show(TAB_Step_Text(edit->text(), key == Qt::Key_Up ? 1 : -1), true);
        if (TAB_Apply(edit->text())) {
            TAB_Grid_Refresh();
            TAB_Color();
            Changed();
        }
        break;
    case Qt::Key_F: Toggle_Maximised(); break;
    default: break;
    }
}
