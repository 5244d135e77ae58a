/*
 * Shows the service report's page for editing, prints it, and then displays it in a frameless view
 * with a progress gauge below. The page itself lives in the shared PRN_Report: the page panel
 * builds its widgets from the page's slots, and what is typed goes back to the page and on to the
 * car page's fields. The report's notifier drives the other direction, with a full rebuild for a
 * changed layout and a lighter refresh for changed texts. The print window loads the layout on
 * showing, follows the car page while it shows, and saves when it is hidden or destroyed. The
 * windows reach one another through global pointers that may be null, so these are tested before
 * use.
 */
#include "service/form_prn.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "config/cfg_car_page_controls.h"
#include "core_ui/user_font.h"
#include "link/service_functions_data.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/design_geometry.h"
#include "mainwindow/small_dialogs.h"
#include "mainwindow/startup_deferral.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

// The destructor of TForm_PRN sets this pointer back to null, so handlers and deferred calls that
// run late find no window rather than a dead one.
TForm_PRN *Form_PRN = nullptr;
TForm_PRN_View *Form_PRN_View = nullptr;
TForm_Progress *Form_Progress = nullptr;
TForm_PRN_Set *Form_PRN_Set = nullptr;

namespace {

QColor Colour(int index) { return TColor_To_QColor(PRN_Report.Page.Colors[index]); }

QString Style_Colours(const QColor &bg, const QColor &fg)
{
    return QStringLiteral("background-color: %1; color: %2;").arg(bg.name(), fg.name());
}

Qt::Alignment Horizontal(PRN_Align a)
{
    // Whatever is neither Left nor Center is aligned right.
    return a == PRN_Align::Left ? Qt::AlignLeft : a == PRN_Align::Center ? Qt::AlignHCenter : Qt::AlignRight;
}

// The argument order matters: a PRN_Rect is filled top first, as the drag in eventFilter does it,
// while QRect takes the left side first.
QRect Rect(const PRN_Rect &r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

} // namespace

// ==== Page panel =================================================================================
PRN_Page_Panel::PRN_Page_Panel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_PRN_View"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    Label_PRN_Field = new QLabel(this);
    Label_PRN_Field->setObjectName(QStringLiteral("Label_PRN_Field"));
    Label_PRN_Field->setAutoFillBackground(true);
    Label_PRN_Field->move(0, 0);
    setMouseTracking(true);
}

// Throws away the group widgets and builds them again from the page's slots. Anything held only in
// a widget is lost here, so the edit handlers store each change in the page as it is typed.
// Texts_Refresh is the lighter way when only texts have changed, as it keeps the widgets, the
// focus and the cursor.
void PRN_Page_Panel::Rebuild()
{
    const PRN_Page &page = PRN_Report.Page;
    // Keeps the text handlers quiet until the end of the build, so that filling the widgets is not
    // taken for typing and written back to the page and the car page.
    Updating = true;
    // Labels, edits, memos and buttons are children of their group box and die with it. The maps
    // below would then hold dangling pointers, so they are emptied before anything can look a
    // widget up in them.
    for (QWidget *w : Group_Widgets)
        delete w;
    Group_Widgets.clear();
    Edits.clear();
    Memos.clear();
    Values.clear();
    Today.clear();
    Cells.clear();
    delete Selection;
    Selection = nullptr;

    // The scroll area does not resize its widget, so this fixed size is what decides how far the
    // page scrolls.
    setFixedSize(page.Width, page.Height);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Colour(PRN_Color_Page));
    setPalette(pal);
    Label_PRN_Field->setGeometry(0, 0, page.Margin, page.Height);
    QPalette field = Label_PRN_Field->palette();
    field.setColor(QPalette::Window, Colour(PRN_Color_Field));
    Label_PRN_Field->setPalette(field);

    const QString data_style = Style_Colours(Colour(PRN_Color_Data_BG), Colour(PRN_Color_Data_Text));
    const QString caption_style = QStringLiteral("color: %1;").arg(Colour(PRN_Color_Caption).name());
    QFont font = User_Font();
    // The family comes from the user's font, the size from the application's font.
    font.setPointSize(QApplication::font().pointSize());

    const PRN_Pictures pictures = PRN_Pictures_Read();
    for (const PRN_Group_Slot &pic : page.Pictures) {
        // Group 0 marks an unused slot, here and in the group boxes below; item 0 does the same
        // for the item slots.
        if (!pic.Group)
            continue;
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Image_PRN_%1").arg(pic.Group));
        l->setGeometry(Rect(pic.Place));
        l->setScaledContents(true);
        // Group 1 takes the logo and every other picture slot the service logo. A missing image
        // leaves the label blank, except for group 15, which shows a hint in its place.
        const QImage &image = pic.Group == 1 ? pictures.Logo : pictures.Service_Logo;
        if (!image.isNull())
            l->setPixmap(QPixmap::fromImage(image));
        else if (pic.Group == 15) {
            l->setText(QStringLiteral("The service logo file is not selected"));
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setWordWrap(true);
        }
        // The filter on each picture and box is what makes it selectable and draggable in design
        // mode.
        l->installEventFilter(this);
        l->show();
        Group_Widgets.insert(pic.Group, l);
    }
    for (const PRN_Group_Slot &slot : page.Group_Boxes) {
        if (!slot.Group)
            continue;
        const int g = slot.Group;
        const PRN_Group_Record &rec = page.Groups[g];
        auto *box = new QGroupBox(PRN_Group_Caption(g), this);
        box->setObjectName(QStringLiteral("GroupBox_PRN_%1").arg(g));
        box->setGeometry(Rect(slot.Place));
        box->setFont(font);
        // The placeholders are not used in numeric order: %1 is the whole caption colour rule, %2
        // the border colour and %3 the page colour. All three go in with one arg call, so they are
        // matched by number.
        box->setStyleSheet(QStringLiteral("QGroupBox { %1 background-color: %3; border: 1px solid %2; margin-top: 6px; }"
                                          "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }")
                               .arg(caption_style, Colour(PRN_Color_Caption).name(), Colour(PRN_Color_Page).name()));
        box->installEventFilter(this);
        Group_Widgets.insert(g, box);
        // Each kind of slot is searched over the whole page for items of this group. Their places
        // are relative to the box, because the widgets are created as its children.
        for (const PRN_Item_Slot &s : page.Labels)
            if (s.Item && PRN_Item_Group(s.Item) == g) {
                auto *l = new QLabel(s.Text, box);
                l->setGeometry(Rect(s.Place));
                l->setAlignment(Horizontal(rec.Align_Caption) | Qt::AlignVCenter);
                l->setStyleSheet(caption_style);
            }
        for (const PRN_Item_Slot &s : page.Edits)
            if (s.Item && PRN_Item_Group(s.Item) == g) {
                auto *e = new QLineEdit(s.Text, box);
                e->setObjectName(QStringLiteral("Edit_PRN_%1").arg(s.Item));
                e->setGeometry(Rect(s.Place));
                e->setReadOnly(s.Read_Only);
                e->setStyleSheet(data_style);
                // The handler captures the item's number and not the slot, since s refers to page
                // data that may have changed by the time the user types.
                const int item = s.Item;
                QObject::connect(e, &QLineEdit::textChanged, this, [this, item](const QString &text) {
                    if (Updating)
                        return;
                    // The page is updated first, because PRN_Edit_To_Main takes the page as its
                    // source. The main fields are read beforehand so that it works on their
                    // current texts, and then only this item's field is written back.
                    PRN_Item_Text_Set(PRN_Report.Page, item, text);
                    PRN_Main_Fields main = PRN_Main_Fields_Read();
                    PRN_Edit_To_Main(PRN_Report.Page, item, main);
                    PRN_Main_Field_Write(item, main.Text[item]);
                    // Item 14 is the date that the Today button fills in. The other texts and the
                    // button's visibility are refreshed after it changes; the edit being typed in
                    // already matches the page, so its cursor stays put.
                    if (item == 14)
                        Texts_Refresh();
                });
                Edits.insert(item, e);
            }
        for (const PRN_Item_Slot &s : page.Values)
            if (s.Item && PRN_Item_Group(s.Item) == g) {
                auto *v = new QLabel(s.Text, box);
                v->setObjectName(QStringLiteral("Panel_PRN_%1").arg(s.Item));
                v->setGeometry(Rect(s.Place));
                v->setAlignment(Horizontal(rec.Align_Data) | Qt::AlignVCenter);
                v->setStyleSheet(data_style);
                Values.insert(s.Item, v);
            }
        for (const PRN_Item_Slot &s : page.Memos)
            if (s.Item && PRN_Item_Group(s.Item) == g) {
                auto *m = new QPlainTextEdit(box);
                m->setObjectName(QStringLiteral("Memo_PRN_%1").arg(s.Item));
                m->setGeometry(Rect(s.Place));
                m->setReadOnly(s.Read_Only);
                m->setStyleSheet(data_style);
                // The page keeps a memo as a single line. PRN_Line_To_Memo expands it with CR LF
                // breaks, which are reduced to LF for the text box; the handler below makes the
                // same trip backwards before it stores the text.
                m->setPlainText(PRN_Line_To_Memo(s.Text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
                const int item = s.Item;
                QObject::connect(m, &QPlainTextEdit::textChanged, this, [this, m, item] {
                    if (Updating)
                        return;
                    PRN_Item_Text_Set(PRN_Report.Page, item,
                                      PRN_Memo_To_Line(m->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"))));
                    // Unlike the edits, this starts from empty main fields; only the entry of this
                    // item is used afterwards.
                    PRN_Main_Fields main;
                    PRN_Memo_To_Main(PRN_Report.Page, item, main);
                    PRN_Main_Field_Write(item, main.Text[item]);
                });
                Memos.insert(item, m);
            }
        for (const PRN_Item_Slot &s : page.Buttons)
            if (s.Item && PRN_Item_Group(s.Item) == g) {
                auto *b = new QToolButton(box);
                b->setObjectName(QStringLiteral("Button_PRN_Today"));
                b->setText(s.Text);
                b->setGeometry(Rect(s.Place));
                b->setVisible(s.Visible);
                QObject::connect(b, &QToolButton::clicked, this, [this] {
                    // The date edit may be absent from the page, hence the test. Setting its text
                    // happens with Updating off, so the edit's own handler stores the date in the
                    // page and in the car page's field, just as if it had been typed.
                    if (QLineEdit *e = Edits.value(14))
                        e->setText(PRN_Short_Date(QDate::currentDate()));
                    // Runs after the new date has reached the page; the refresh that follows
                    // brings whatever it changed there into the widgets.
                    PRN_Second_Date_Run();
                    Texts_Refresh();
                });
                Today.insert(s.Item, b);
            }
        // Group 10 also carries the table, with a header line and numbered rows of three editable
        // cells. It is drawn only while the page has its headers on.
        if (g == 10 && page.Headers) {
            static const char *heads[4] = {"N", "Data", "Date", "Signature"};
            for (int i = 0; i < 4; ++i) {
                // The "N" heading is shown as it stands; the other three are looked up in the
                // current language.
                auto *h = new QLabel(i == 0 ? QStringLiteral("N") : LNG_Text_Or_Key(heads[i]), box);
                h->setGeometry(Rect(page.Header_Place[i]));
                h->setAlignment(Qt::AlignCenter);
                h->setStyleSheet(caption_style);
            }
            for (std::size_t r = 0; r < page.Rows.size(); ++r) {
                const PRN_ST_Row &row = page.Rows[r];
                auto *n = new QLabel(QString::number(r + 1), box);
                n->setGeometry(Rect(row.Number));
                n->setAlignment(Qt::AlignCenter);
                n->setStyleSheet(caption_style);
                std::array<QLineEdit *, 3> cells{};
                for (int c = 0; c < 3; ++c) {
                    auto *e = new QLineEdit(row.Cell[c], box);
                    e->setObjectName(QStringLiteral("Edit_PRN_ST_%1_%2").arg(r + 1).arg(c + 1));
                    e->setGeometry(Rect(row.Cell_Place[c]));
                    e->setStyleSheet(data_style);
                    // The handler holds the row's index rather than a reference, and checks it on
                    // each change: the page may have fewer rows by then, until the panel is
                    // rebuilt.
                    QObject::connect(e, &QLineEdit::textChanged, this, [this, r, c](const QString &text) {
                        if (!Updating && r < PRN_Report.Page.Rows.size())
                            PRN_Report.Page.Rows[r].Cell[c] = text;
                    });
                    cells[c] = e;
                }
                Cells.push_back(cells);
            }
        }
        box->show();
    }
    // Puts the margin strip beneath the new widgets, so a group placed over the margin is not
    // covered by it.
    Label_PRN_Field->lower();
    Updating = false;
    // Both steps need the finished widgets: the selection frame was deleted above and is placed
    // around the new group widget, and new text boxes start enabled whatever the state of the car
    // file.
    Selection_Show();
    Enable_Boxes(PRN_Car_File_Current());
}

// Brings the page's texts into the existing widgets. A box is set only if its text differs,
// because setting it would move the cursor of someone typing there. That matters when a typed
// change comes back here by way of the car page. Updating keeps the handlers from storing these
// texts again.
void PRN_Page_Panel::Texts_Refresh()
{
    const PRN_Page &page = PRN_Report.Page;
    Updating = true;
    for (auto it = Edits.begin(); it != Edits.end(); ++it)
        if (it.value()->text() != PRN_Item_Text(page, it.key()))
            it.value()->setText(PRN_Item_Text(page, it.key()));
    for (auto it = Values.begin(); it != Values.end(); ++it)
        it.value()->setText(PRN_Item_Text(page, it.key()));
    for (auto it = Memos.begin(); it != Memos.end(); ++it) {
        const QString plain = PRN_Line_To_Memo(PRN_Item_Text(page, it.key())).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (it.value()->toPlainText() != plain)
            it.value()->setPlainText(plain);
    }
    for (auto it = Today.begin(); it != Today.end(); ++it)
        if (const int b = PRN_Button_Find(page, it.key()))
            it.value()->setVisible(page.Buttons[b - 1].Visible);
    // Bounded by both sizes, since the number of rows in the page can differ from the cells built
    // until the next Rebuild.
    for (std::size_t r = 0; r < Cells.size() && r < page.Rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            if (Cells[r][c]->text() != page.Rows[r].Cell[c])
                Cells[r][c]->setText(page.Rows[r].Cell[c]);
    Updating = false;
}

// Text boxes, table cells and the print button work only while the caller's condition holds, which
// here is PRN_Car_File_Current(). Read-only boxes stay read-only when enabled. The print window is
// tested because the panel is created inside its constructor, when the global pointer may not be
// set yet.
void PRN_Page_Panel::Enable_Boxes(bool on)
{
    for (QLineEdit *e : Edits)
        e->setEnabled(on);
    for (QPlainTextEdit *m : Memos)
        m->setEnabled(on);
    for (const auto &row : Cells)
        for (QLineEdit *e : row)
            e->setEnabled(on);
    if (Form_PRN && Form_PRN->Button_PRN_Run)
        Form_PRN->Button_PRN_Run->setEnabled(on);
}

// The selection is a coloured label lying under the chosen group, not a border drawn on it.
// Outside design mode, or when the selected group has no widget (as with group 0), the label is
// removed.
void PRN_Page_Panel::Selection_Show()
{
    const int g = PRN_Report.Page.Selected_Group;
    QWidget *w = Group_Widgets.value(g);
    if (!PRN_Report.Design || !w) {
        delete Selection;
        Selection = nullptr;
        return;
    }
    if (!Selection) {
        Selection = new QLabel(this);
        Selection->setObjectName(QStringLiteral("Label_PRN_Select"));
        Selection->setAutoFillBackground(true);
    }
    QPalette p = Selection->palette();
    p.setColor(QPalette::Window, Colour(PRN_Color_Select));
    Selection->setPalette(p);
    // Four pixels larger on each side, so only a rim shows: a group at 20, 30 of 100 by 50 gets a
    // label at 16, 26 of 108 by 58.
    Selection->setGeometry(w->geometry().adjusted(-4, -4, 4, 4));
    Selection->show();
    Selection->stackUnder(w);
}

// Selects and drags groups in design mode; at other times events pass through untouched. The mouse
// events handled here return true, so the box and the page beneath do not get them.
bool PRN_Page_Panel::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !PRN_Report.Design)
        return QFrame::eventFilter(watched, event);
    // A widget that is not a group gives 0, which no built group has as its number.
    const int g = Group_Widgets.key(w, 0);
    if (g == 0)
        return QFrame::eventFilter(watched, event);
    // The cast is made for every event type, but the pointer is used only in the mouse cases,
    // where it is valid.
    auto *me = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        PRN_Report.Page.Selected_Group = g;
        PRN_Report.Drag = true;
        // Global coordinates are needed because the widget moves under the pointer while it is
        // dragged, which would shift positions relative to the widget itself.
        Drag_Start = me->globalPosition().toPoint();
        Drag_Origin = w->pos();
        Selection_Show();
        if (Form_PRN_Set)
            Form_PRN_Set->Selection_Fill();
        return true;
    case QEvent::MouseMove:
        if (PRN_Report.Drag) {
            PRN_Page &page = PRN_Report.Page;
            // New place = place at the press plus the distance the pointer has travelled. A group
            // at x 40, pressed at 500 and now at 530 on the screen, goes to 70. Counting from the
            // press each time keeps rounding or limiting from adding up.
            const QPoint to = Drag_Origin + me->globalPosition().toPoint() - Drag_Start;
            PRN_Rect place{to.y(), to.x(), w->width(), w->height()};
            // May alter the place, so the widget, the record and the slots below all take their
            // position from it and not from the pointer.
            PRN_Box_Keep_Inside(page, place);
            w->move(place.Left, place.Top);
            // The position is held twice, in the group's record and in its slot. Rebuild places
            // widgets by the slot, so changing only the record would let the group jump back at
            // the next rebuild.
            page.Groups[g].Top = place.Top;
            page.Groups[g].Left = place.Left;
            for (PRN_Group_Slot &s : page.Group_Boxes)
                if (s.Group == g)
                    s.Place.Top = place.Top, s.Place.Left = place.Left;
            for (PRN_Group_Slot &s : page.Pictures)
                if (s.Group == g)
                    s.Place.Top = place.Top, s.Place.Left = place.Left;
            Selection_Show();
            if (Form_PRN_Set)
                Form_PRN_Set->Selection_Fill();
        }
        return true;
    case QEvent::MouseButtonRelease:
        PRN_Report.Drag = false;
        return true;
    default: break;
    }
    return QFrame::eventFilter(watched, event);
}

// Presses on a group in design mode do not arrive here, since eventFilter consumes them.
void PRN_Page_Panel::mousePressEvent(QMouseEvent *event)
{
    if (PRN_Report.Drag) {
        PRN_Report.Drag = false;
        PRN_Report.Page.Selected_Group = 0;
        PRN_Page_Refresh();
    }
    QFrame::mousePressEvent(event);
}

// ==== Print window ===============================================================================
namespace {

// With no default printer in the system the PDF printer is taken, so there is a name to print to.
QString Default_Printer_Name()
{
    const QString system = QPrinterInfo::defaultPrinterName();
    return system.isEmpty() ? PRN_Pdf_Printer_Name() : system;
}

bool Default_Printer_Pending = false;

// The print window's size as designed; a smaller screen gets a narrower or lower window.
constexpr int PRN_Window_Width = 821;
constexpr int PRN_Window_Height = 517;
// How long the window looks for its frame after it shows: every 50 ms for 3 seconds.
constexpr int Frame_Watch_Ms = 50;
constexpr int Frame_Watch_Ticks = 60;
// The side borders of a frame not known yet, both together.
constexpr int Least_Side_Frame = 4;

// The deferred half of choosing the default printer. It can run after the print window has been
// destroyed, hence the test.
void Default_Printer_Take()
{
    if (Form_PRN)
        Form_PRN->Printer_Choose(Default_Printer_Name());
}

} // namespace

TForm_PRN::TForm_PRN(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_PRN"), QStringLiteral("Menu_File_Print_Service"), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(PRN_Window_Width, PRN_Window_Height);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_PRN = new QFrame(this);
    Panel_PRN->setObjectName(QStringLiteral("Panel_PRN"));
    // The bar's height is fixed and its controls are placed by Panel_Layout, not by a layout.
    Panel_PRN->setFixedHeight(48);
    // From here on eventFilter can be called while later controls are still null, which is why it
    // tests the check box and the scroll area before using them.
    Panel_PRN->installEventFilter(this);
    Button_PRN_Set_Printer = new QPushButton(Panel_PRN);
    Button_PRN_Set_Printer->setGeometry(8, 16, 110, 26);
    Label_PRN_Current_Name = new QLabel(Panel_PRN);
    Label_PRN_Current_Name->setGeometry(126, 20, 60, 18);
    Label_PRN_Current_Printer = new QLabel(Panel_PRN);
    Button_PRN_Set_Page = new QPushButton(Panel_PRN);
    Button_PRN_Set_Page->setCheckable(true);
    // A child of the window rather than of the bar. The bar starts at the window's top left
    // corner, so the same coordinates hold for both, and the label lies over it.
    Label_PRN_Set_Page = new QLabel(this);
    Label_PRN_Set_Page->setStyleSheet(QStringLiteral("background-color: red; color: white;"));
    Label_PRN_Set_Page->setAlignment(Qt::AlignCenter);
    Label_PRN_Set_Page->hide();
    CheckBox_PRN_Fit = new QCheckBox(Panel_PRN);
    Label_PRN_Fit = new QLabel(Panel_PRN);
    Label_PRN_Fit->installEventFilter(this);
    Button_PRN_Run = new QPushButton(Panel_PRN);
    Button_PRN_Run->setObjectName(QStringLiteral("Button_PRN_Run"));
    // Needs all the bar's controls to exist, so it comes after the last of them.
    Panel_Layout();
    layout->addWidget(Panel_PRN);
    ScrollBox_PRN = new QScrollArea(this);
    ScrollBox_PRN->setObjectName(QStringLiteral("ScrollBox_PRN"));
    // Created without a parent; setWidget hands it to the scroll area, which then owns it.
    Panel_PRN_View = new PRN_Page_Panel;
    ScrollBox_PRN->setWidget(Panel_PRN_View);
    ScrollBox_PRN->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBox_PRN);
    frame_watch_ = new QTimer(this);
    frame_watch_->setInterval(Frame_Watch_Ms);
    // showEvent sets the count to 60, and the 60th tick ends the watch before any check. The frame
    // is therefore looked at on ticks 1 to 59, up to 2.95 seconds after showing.
    QObject::connect(frame_watch_, &QTimer::timeout, this, [this] {
        // A window without a frame (no window manager) never gets one: the watch ends.
        if (--frame_watch_ticks_ <= 0 || !isVisible()) {
            frame_watch_->stop();
            frame_fit_pending_ = false;
            return;
        }
        Frame_Fit_Check();
    });
    Timer_PRN_Page_Set = new QTimer(this);
    Timer_PRN_Page_Set->setInterval(500);
    // Blinks the edit mode label, half a second on and half a second off.
    QObject::connect(Timer_PRN_Page_Set, &QTimer::timeout, this,
                     [this] { Label_PRN_Set_Page->setVisible(!Label_PRN_Set_Page->isVisible()); });

    QObject::connect(Button_PRN_Set_Printer, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QStringList names = Printer_Names();
        // If the current printer is no longer in the list, indexOf gives -1 and the first name is
        // preselected instead. Cancelling leaves the printer as it was.
        const QString name = QInputDialog::getItem(this, Button_PRN_Set_Printer->text(), LNG_Text_Or_Key("Name"), names,
                                                   std::max<int>(0, names.indexOf(Printer_Name)), false, &ok);
        if (ok)
            Printer_Choose(name);
    });
    QObject::connect(Button_PRN_Set_Page, &QPushButton::toggled, this, [this](bool on) { Set_Page(on); });
    QObject::connect(Button_PRN_Run, &QPushButton::clicked, this, [this] { Print(); });

    // Passing this window as context ends the connections when it is destroyed. The handlers still
    // go through the global pointer, because the notifier can fire before that is set.
    QObject::connect(&PRN_Report_Notifier(), &PRN_Report_Events::Changed, this, [] {
        if (Form_PRN)
            Form_PRN->Panel_PRN_View->Rebuild();
        if (Form_PRN_Set && Form_PRN_Set->isVisible())
            Form_PRN_Set->List_Refresh();
    });
    QObject::connect(&PRN_Report_Notifier(), &PRN_Report_Events::Texts_Changed, this, [] {
        if (Form_PRN)
            Form_PRN->Panel_PRN_View->Texts_Refresh();
    });
    // Asking the print system for its default printer loads its client; while the program starts,
    // that waits until the main window has painted.
    if (!Startup_Draw_Later(Default_Printer_Pending, &Default_Printer_Take))
        Printer_Name = Default_Printer_Name();
    Texts();
}

// Destroying the window saves the page as closing does; the report then has no window to tell.
TForm_PRN::~TForm_PRN()
{
    // The flag is raised by showEvent and dropped by hideEvent, so it being set here means that
    // the page of this showing has not been saved yet.
    if (Service_Functions_Data.PRN_Window_Open) {
        if (Form_Orvix)
            PRN_Page_Save();
        else
            PRN_Layout_Save(PRN_Report.Page, PRN_Layout_File(PRN_Layout_Name()));
        Service_Functions_Data.PRN_Window_Open = false;
    }
    if (Form_PRN == this)
        Form_PRN = nullptr;
}

QStringList TForm_PRN::Printer_Names() const
{
    // The PDF printer is added last, so the list has at least one entry even on a system without
    // printers.
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.append(PRN_Pdf_Printer_Name());
    return names;
}

void TForm_PRN::Printer_Choose(const QString &name)
{
    Printer_Name = name;
    Label_PRN_Current_Printer->setText(name);
}

void TForm_PRN::Texts()
{
    Apply_Caption();
    Label_PRN_Fit->setText(LNG_Text_Or_Key("Label_PRN_Fit"));
    Label_PRN_Current_Name->setText(LNG_Text_Or_Key("Name") + QLatin1String(" :"));
    Button_PRN_Set_Printer->setText(LNG_Text_Or_Key("Button_PRN_Set_Printer"));
    Button_PRN_Set_Page->setText(LNG_Text_Or_Key("Button_PRN_Set_Page"));
    Button_PRN_Run->setText(LNG_Text_Or_Key("Print"));
    Label_PRN_Set_Page->setText(LNG_Text_Or_Key("PRN_Edit_Mode_On"));
    Label_PRN_Current_Printer->setText(Printer_Name);
}

void TForm_PRN::changeEvent(QEvent *event)
{
    // The captions are read again on each activation, so a language changed in another window
    // shows once the user returns to this one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Texts();
    TForm_Base::changeEvent(event);
}

// The window with its frame fits the main window's work area: as designed where there is room,
// narrower or lower on a small screen (the page scrolls, Print and the scroll bar stay on it).
void TForm_PRN::Work_Area_Fit()
{
    const QRect area = Main_Work_Area();
    if (area.isEmpty())
        return;
    // What remains after subtracting the window's own size is the space the frame takes, in width
    // and height.
    QSize frame = Frame_Size_Of(this) - size();
    // A maximised main window has no frame at its sides where a normal window gets one: the frames
    // of the program's other normal windows on show count too.
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isMaximized() && !w->isFullScreen() &&
            !w->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            const QSize extra = w->frameGeometry().size() - w->size();
            // The larger extra is kept for width and height separately. Negative differences say
            // nothing about a frame and are passed over.
            if (extra.width() >= 0 && extra.height() >= 0)
                frame = frame.expandedTo(extra);
        }
    // Where none of them tells (the window manager's word may come late, or never reach the
    // toolkit), its side borders are taken to be a few pixels rather than none.
    const bool own_known = frameGeometry().width() > width() && frameGeometry().height() > height();
    // Only the width gets a minimum; the height stays as measured.
    if (!own_known)
        frame.setWidth(std::max(frame.width(), Least_Side_Frame));
    // The frame is taken off the work area first. With an area of 800 by 480 and a frame of 8 by
    // 30 the window becomes 792 by 450; with 1920 by 1040 it keeps its designed 821 by 517.
    resize(std::min(PRN_Window_Width, area.width() - frame.width()),
           std::min(PRN_Window_Height, area.height() - frame.height()));
}

// The bar's controls as designed at the designed width; a narrower window takes the room from the
// printer's name first, then from the fit label, so that Print ends 10 pixels inside the right edge.
void TForm_PRN::Panel_Layout()
{
    // At a width of 650 the bar is 171 pixels short: the name gives its full 140 and shrinks to
    // 80, the fit label gives the other 31 and shrinks to 99. Print then starts at 706 - 171 = 535
    // and ends at 640. Below 611 both labels are at their least width, and the controls move no
    // further left.
    const int short_by = std::max(0, PRN_Window_Width - width());
    const int from_name = std::min(short_by, 220 - 80);
    const int from_fit = std::min(short_by - from_name, 130 - 60);
    Label_PRN_Current_Printer->setGeometry(188, 20, 220 - from_name, 18);
    Button_PRN_Set_Page->setGeometry(416 - from_name, 16, 120, 26);
    Label_PRN_Set_Page->setGeometry(416 - from_name, 0, 120, 12); // 4 pixels above the button
    CheckBox_PRN_Fit->setGeometry(548 - from_name, 20, 18, 18);
    Label_PRN_Fit->setGeometry(568 - from_name, 20, 130 - from_fit, 18);
    Button_PRN_Run->setGeometry(706 - from_name - from_fit, 16, 105, 26);
}

// Fitted before it showed, the window's frame was taken to be the main window's; a maximised main
// window has none at its sides where this window gets one. Once the window manager has framed it,
// a frame that does not fit after all is fitted again, once for each showing.
void TForm_PRN::Frame_Fit_Check()
{
    if (!frame_fit_pending_ || !isVisible())
        return;
    const QRect frame = frameGeometry();
    // Not framed yet: no frame around the window (a frame of the moment smaller than the window
    // is none either).
    if (frame.size() == size() || frame.width() < width() || frame.height() < height())
        return;
    // Cleared before the fitting below, which resizes and moves the window. Both can lead straight
    // back here through resizeEvent and moveEvent, and the cleared flag ends that second call at
    // once.
    frame_fit_pending_ = false;
    frame_watch_->stop();
    const QRect area = Main_Work_Area();
    if (area.isEmpty() || area.contains(frame))
        return;
    Work_Area_Fit();
    // Comes after the resize, as the centre depends on the new size.
    Centre_On_Main_Window(this);
}

void TForm_PRN::resizeEvent(QResizeEvent *event)
{
    Panel_Layout();
    TForm_Base::resizeEvent(event);
    Frame_Fit_Check();
}

void TForm_PRN::moveEvent(QMoveEvent *event)
{
    TForm_Base::moveEvent(event);
    Frame_Fit_Check();
}

void TForm_PRN::showEvent(QShowEvent *event)
{
    Service_Functions_Data.PRN_Window_Open = true;
    Texts();
    // The size must be settled before the window is centred. The frame watch is armed after both,
    // so that their own resize and move do not use up the one check of this showing.
    Work_Area_Fit();
    Centre_On_Main_Window(this);
    frame_fit_pending_ = true;
    frame_watch_ticks_ = Frame_Watch_Ticks;
    frame_watch_->start();
    // The layout is loaded on every showing, and the car page is watched only from then on, so its
    // changes go into the page just loaded.
    PRN_Layout_Load();
    Main_Watch(true);
    ScrollBox_PRN->verticalScrollBar()->setValue(0);
    ScrollBox_PRN->setFocus();
    TForm_Base::showEvent(event);
}

void TForm_PRN::hideEvent(QHideEvent *event)
{
    // Saves once for each showing: with the flag down the block is skipped. The watch ends first,
    // so changes in the car page no longer reach the page once it is being saved.
    if (Service_Functions_Data.PRN_Window_Open) {
        Main_Watch(false);
        PRN_Page_Save();
        Service_Functions_Data.PRN_Window_Open = false;
        // Unchecking emits toggled, which runs Set_Page(false); that stops the blinking and brings
        // back the fit controls for the next showing.
        if (Button_PRN_Set_Page->isChecked())
            Button_PRN_Set_Page->setChecked(false);
        if (Form_PRN_Set)
            Form_PRN_Set->hide();
    }
    TForm_Base::hideEvent(event);
}

// Nothing is saved here: closing hides the window, and hideEvent does the saving.
void TForm_PRN::closeEvent(QCloseEvent *event) { TForm_Base::closeEvent(event); }

// The car and owner fields of the car page feed the page while the window shows.
void TForm_PRN::Main_Watch(bool on)
{
    for (const QMetaObject::Connection &c : Main_Connections)
        QObject::disconnect(c);
    Main_Connections.clear();
    CFG_Car_Page_Controls *c = CFG_Car_Page();
    if (!on || !c)
        return;
    // A change in the car page is taken over into the report, and the boxes are then enabled or
    // disabled again, since the change can affect whether the car file is still the current one.
    const auto changed = [] {
        PRN_Page_From_Main();
        if (Form_PRN)
            Form_PRN->Panel_PRN_View->Enable_Boxes(PRN_Car_File_Current());
    };
    for (QLineEdit *e : {c->Edit_Car_Data_Number, c->Edit_Car_Data_Model, c->Edit_Car_Data_Engine, c->Edit_Car_Data_Jets,
                         c->Edit_Car_Data_Mils, c->Edit_Car_Owner_Name, c->Edit_Car_Owner_Phone,
                         c->Edit_Car_Owner_Address, c->Edit_Car_Owner_eMail, c->Edit_Car_Date_Install,
                         c->Edit_Car_Date_Installer})
        if (e)
            Main_Connections.append(QObject::connect(e, &QLineEdit::textChanged, this, changed));
    for (QPlainTextEdit *m : {c->Memo_Car_Remarks, c->Memo_Car_Guarantee, c->Memo_Car_Service})
        if (m)
            Main_Connections.append(QObject::connect(m, &QPlainTextEdit::textChanged, this, changed));
}

// Switches the window's side of the edit mode. Any selection is dropped both ways, and the rebuild
// at the end shows the page without it. PRN_Report.Design, on which selecting, dragging and
// deleting depend, is not changed directly here.
void TForm_PRN::Set_Page(bool on)
{
    PRN_Report.Page.Selected_Group = 0;
    if (on) {
        Timer_PRN_Page_Set->start();
        // Shown at once, since the first blink comes only after 500 ms.
        Label_PRN_Set_Page->show();
        CheckBox_PRN_Fit->hide();
        Label_PRN_Fit->hide();
        if (Form_PRN_Set)
            Form_PRN_Set->show();
    } else {
        Timer_PRN_Page_Set->stop();
        Label_PRN_Set_Page->hide();
        CheckBox_PRN_Fit->show();
        Label_PRN_Fit->show();
        if (Form_PRN_Set)
            Form_PRN_Set->hide();
    }
    Panel_PRN_View->Rebuild();
}

void TForm_PRN::keyPressEvent(QKeyEvent *event)
{
    // The keypad's decimal key arrives as a period with the keypad modifier when Num Lock is on,
    // and counts as Delete too. A period from the main keyboard does not.
    const bool del = event->key() == Qt::Key_Delete ||
                     (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier));
    if (del && PRN_Report.Design && PRN_Report.Page.Selected_Group) {
        PRN_Group_Remove(PRN_Report.Page);
        PRN_Page_Refresh();
        return;
    }
    TForm_Base::keyPressEvent(event);
}

bool TForm_PRN::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the bar's free area or on the fit label works like a click on the check box
    // itself, whose own label is empty.
    if (CheckBox_PRN_Fit && (watched == Panel_PRN || watched == Label_PRN_Fit) &&
        event->type() == QEvent::MouseButtonPress) {
        CheckBox_PRN_Fit->toggle();
        return true;
    }
    if (ScrollBox_PRN && watched == ScrollBox_PRN->viewport() && event->type() == QEvent::Wheel) {
        const auto *w = static_cast<QWheelEvent *>(event);
        // One wheel notch is 120 units and moves the page 4 pixels. Two notches down give -240, so
        // -2 notches, and the bar's value grows by 8. The event is consumed, or the scroll area
        // would scroll by its own step as well.
        const int notches = w->angleDelta().y() / 120;
        QScrollBar *bar = ScrollBox_PRN->verticalScrollBar();
        bar->setValue(bar->value() - notches * 4);
        return true;
    }
    return TForm_Base::eventFilter(watched, event);
}

void TForm_PRN::Print()
{
    // Set before the save, so the page is saved with the mark already in place.
    PRN_Report.Printed = true;
    PRN_Page_Save();
    // Both results are reset, so that nothing of an earlier print remains if this one ends
    // differently.
    Last_Print_Done = false;
    Last_Print_Error.clear();
    const PRN_Pictures pictures = PRN_Pictures_Read();
    const bool fit = CheckBox_PRN_Fit->isChecked();
    if (Printer_Name == PRN_Pdf_Printer_Name()) {
        // The target folder is created if it does not exist yet; the file's path is derived from
        // the name of the current configuration file.
        QDir().mkpath(Print_Dir);
        Last_Print_Done = PRN_Print_To_Pdf(PRN_Pdf_Path(Settings.CFG_File_Name), PRN_Report.Page, pictures, fit,
                                           Last_Print_Error);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(Printer_Name);
        // The printer's resolution is handed over along with it, because the page is laid out in
        // screen pixels and has to be scaled to the printer's dots.
        Last_Print_Done = PRN_Print_On(printer, printer.resolution(), PRN_Report.Page, pictures, fit);
        // This path reports no error text of its own, so the message consists of the printer's
        // name.
        if (!Last_Print_Done)
            Last_Print_Error = Printer_Name;
    }
    if (!Last_Print_Done)
        MSG_Show(MSG_Kinds::Text, Last_Print_Error, clRed);
    // The view runs whatever the outcome of the print.
    if (Form_PRN_View)
        Form_PRN_View->Start();
}

// ==== Print view and progress ====================================================================
TForm_PRN_View::TForm_PRN_View(QWidget *parent) : TForm_Base(QStringLiteral("Form_PRN_View"), QString(), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Timer_PRN_View = new QTimer(this);
    Timer_PRN_View->setInterval(100);
    QObject::connect(Timer_PRN_View, &QTimer::timeout, this, [this] { Tick(); });
}

// Shows the page in its own window for 30 ticks of 100 ms, about 3 seconds. The panel in the print
// window is hidden meanwhile, and Tick brings it back at the end.
void TForm_PRN_View::Start()
{
    const PRN_Page &page = PRN_Report.Page;
    setFixedSize(page.Width, page.Height);
    if (Form_PRN)
        Form_PRN->Panel_PRN_View->hide();
    if (Form_Orvix) {
        // Centred on the main window 8 pixels right and 30 pixels lower, which the progress gauge
        // takes under it; on the work area with the gauge.
        const QRect m = Form_Orvix->frameGeometry();
        // The work area is shortened by 30 pixels at the bottom to leave room for the gauge, whose
        // window is 24 pixels high.
        move(Centred_Place(this, QRect(m.left() + 8, m.top() + 30, m.width(), m.height() - 30),
                           Main_Work_Area().adjusted(0, 0, 0, -30)));
    }
    show();
    PRN_Progress_Show(this, clGreen, 30);
    // Starting again while the view is running begins a full new count, as start() also restarts a
    // timer already active.
    Ticks = 0;
    Timer_PRN_View->start();
}

void TForm_PRN_View::Tick()
{
    ++Ticks;
    if (Form_Progress)
        Form_Progress->Gauge->setValue(Ticks);
    // The same 30 was given to PRN_Progress_Show as the maximum, so the gauge is full exactly when
    // the view ends.
    if (Ticks < 30)
        return;
    Timer_PRN_View->stop();
    if (Form_Progress)
        Form_Progress->hide();
    if (Form_PRN) {
        Form_PRN->Panel_PRN_View->show();
        // Builds the widgets from the page as it now stands, which also restores the selection
        // frame and the enabled state.
        Form_PRN->Panel_PRN_View->Rebuild();
    }
    hide();
}

void TForm_PRN_View::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The pictures are read again for each painting and are not kept in the window.
    PRN_Page_Paint(p, PRN_Report.Page, PRN_Pictures_Read());
}

TForm_Progress::TForm_Progress(QWidget *parent) : TForm_Base(QStringLiteral("Form_Progress"), QString(), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Panel_Progress = new QFrame(this);
    Gauge = new QProgressBar(Panel_Progress);
    Gauge->setTextVisible(false);
    Gauge->setFixedHeight(16);
}

// Sets up the shared gauge as wide as the given window and directly below it; the caller moves it
// on with setValue and hides it. Without a gauge window or a target nothing happens.
void PRN_Progress_Show(QWidget *window, TColor colour, int maximum)
{
    if (!Form_Progress || !window)
        return;
    const int width = window->width();
    // The gauge is 16 pixels high with 4 around it. Under a window 600 wide the panel is 600 by 24
    // and the gauge inside it 592 by 16.
    Form_Progress->Panel_Progress->setGeometry(0, 0, width, Form_Progress->Gauge->height() + 8);
    Form_Progress->setFixedSize(Form_Progress->Panel_Progress->size());
    Form_Progress->Gauge->setGeometry(4, 4, width - 8, Form_Progress->Gauge->height());
    Form_Progress->Gauge->setStyleSheet(QStringLiteral("QProgressBar { background-color: %1; } "
                                                       "QProgressBar::chunk { background-color: %2; }")
                                            .arg(TColor_To_QColor(0xFF00000F).name(), TColor_To_QColor(colour).name()));
    // The range comes first, because a progress bar ignores values outside its range.
    Form_Progress->Gauge->setRange(0, maximum);
    Form_Progress->Gauge->setValue(0);
    // y() includes a window's frame while height() does not, so the gauge sits flush only under a
    // frameless window such as the print view.
    Form_Progress->move(window->x(), window->y() + window->height());
    Form_Progress->show();
}
