/*
 * Builds the controls of the port search window into a form supplied by the caller and keeps them
 * in step with the search. The search's state lies in the shared Port_Form and Port_Search;
 * Refresh copies it into the widgets, and clicks go back through the Port_Form routines and
 * Port_Rescan_Restart. An event filter on the form turns its showing and hiding into the search's
 * own show and close steps. Port_Form_Attach has to come first, and it keeps one set of controls
 * at a time.
 */
#include "link_ui/form_port.h"

#include "core/lng.h"
#include "core/msg.h"
#include "core_ui/user_font.h"
#include "link/port_search.h"
#include "link_ui/bluetooth_bluez.h"
#include "mainwindow/canvas_draw.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"

#include <QPointer>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Owned by the form through Qt's parent link; this pointer is only a note of it, cleared when the
// controls are destroyed.
TForm_Port_Controls *controls = nullptr;
QPointer<QWidget> window; // the window the controls were built into

// The waiting animation: blue on sky blue, pen width 4, 20 steps per turn.
constexpr TColor Spinner_Highlight = 0xFF0000;
// The colour has blue in its high byte: 0xF0CAA6 means blue F0, green CA, red A6. Read the other
// way round it would be a pale orange.
constexpr TColor Spinner_Base = 0xF0CAA6;
constexpr int Spinner_Last_Index = 20;
constexpr int Wait_Image_Size = 48;
constexpr int Wait_Image_Margin = 8;

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *value_panel(const char *name)
{
    auto *label = named(new QLabel, name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumHeight(22);
    return label;
}

} // namespace

TForm_Port_Controls::TForm_Port_Controls(QWidget *form) : QWidget(form), form_(form)
{
    setObjectName(QStringLiteral("Port_Controls"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);

    // List form.
    Panel_Port = named(new QFrame, "Panel_Port");
    auto *list_layout = new QVBoxLayout(Panel_Port);
    list_layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    Label_Port_Quantity = named(new QLabel, "Label_Port_Quantity");
    Panel_Port_Quantity = value_panel("Panel_Port_Quantity");
    Panel_Port_Quantity->setFixedWidth(40);
    Panel_Port_Quantity->setAlignment(Qt::AlignCenter);
    Label_Port_Number = named(new QLabel, "Label_Port_Number");
    Label_Port_Number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(Label_Port_Quantity);
    top->addWidget(Panel_Port_Quantity);
    top->addStretch(1);
    top->addWidget(Label_Port_Number);
    list_layout->addLayout(top);
    auto *name_row = new QHBoxLayout;
    Label_Port_Name = named(new QLabel, "Label_Port_Name");
    Panel_Port_Name = value_panel("Panel_Port_Name");
    name_row->addWidget(Label_Port_Name);
    name_row->addWidget(Panel_Port_Name, 1);
    list_layout->addLayout(name_row);
    Memo_Ports_Name = named(new QListWidget, "Memo_Ports_Name");
    Memo_Ports_Name->setMinimumHeight(90);
    list_layout->addWidget(Memo_Ports_Name, 1);
    ProgressBar_Port = named(new QProgressBar, "ProgressBar_Port");
    // Both bars go without a percentage text, which leaves them as thin strips.
    ProgressBar_Port->setTextVisible(false);
    ProgressBar_Port->setMaximumHeight(12);
    list_layout->addWidget(ProgressBar_Port);
    ProgressBar_Port_BLE = named(new QProgressBar, "ProgressBar_Port_BLE");
    ProgressBar_Port_BLE->setTextVisible(false);
    ProgressBar_Port_BLE->setMaximumHeight(12);
    ProgressBar_Port_BLE->hide();
    list_layout->addWidget(ProgressBar_Port_BLE);
    Button_Continue_Scan = named(new QPushButton, "Button_Continue_Scan");
    list_layout->addWidget(Button_Continue_Scan);
    outer->addWidget(Panel_Port, 1);

    // Waiting form (takes the list panel's place).
    Panel_Port_Search = named(new QFrame, "Panel_Port_Search");
    auto *wait_layout = new QHBoxLayout(Panel_Port_Search);
    wait_layout->setContentsMargins(0, 0, Wait_Image_Margin, 0);
    Label_Port_Search = named(new QLabel, "Label_Port_Search");
    Label_Port_Search->setWordWrap(true);
    Label_Port_Search->setStyleSheet(QStringLiteral("color: blue;"));
    Image_Port_Wait = named(new QLabel, "Image_Port_Wait");
    Image_Port_Wait->setFixedSize(Wait_Image_Size, Wait_Image_Size);
    wait_layout->addWidget(Label_Port_Search, 1);
    wait_layout->addWidget(Image_Port_Wait, 0, Qt::AlignRight | Qt::AlignVCenter);
    Panel_Port_Search->hide();
    // Both panels have stretch 1 and Refresh shows one of them at a time, so the visible one fills
    // the same space.
    outer->addWidget(Panel_Port_Search, 1);

    // Bluetooth group.
    Panel_BLE = named(new QFrame, "Panel_BLE");
    auto *ble_outer = new QVBoxLayout(Panel_BLE);
    ble_outer->setContentsMargins(0, 0, 0, 0);
    GroupBox_BLE = named(new QGroupBox(QStringLiteral("Bluetooth")), "GroupBox_BLE");
    auto *ble = new QHBoxLayout(GroupBox_BLE);
    CheckBox_Search_BLE = named(new QCheckBox, "CheckBox_Search_BLE");
    Label_Search_BLE = named(new QLabel, "Label_Search_BLE");
    // A QLabel has no clicked signal; the filter lets this text act as the caption of the check
    // box beside it.
    Label_Search_BLE->installEventFilter(this);
    Button_BLE_Add = named(new QPushButton, "Button_BLE_Add");
    Button_BLE_Del = named(new QPushButton, "Button_BLE_Del");
    ble->addWidget(CheckBox_Search_BLE);
    ble->addWidget(Label_Search_BLE, 1);
    ble->addWidget(Button_BLE_Add);
    ble->addWidget(Button_BLE_Del);
    ble_outer->addWidget(GroupBox_BLE);
    outer->addWidget(Panel_BLE);

    // The port is passed on by its text, so the list entries must stay exactly as the search wrote
    // them.
    QObject::connect(Memo_Ports_Name, &QListWidget::itemClicked, this, [](QListWidgetItem *item) {
        Port_Form_List_Click(item ? item->text() : QString());
    });
    QObject::connect(Button_Continue_Scan, &QPushButton::clicked, this, [] { Port_Rescan_Restart(); });
    QObject::connect(Button_BLE_Add, &QPushButton::clicked, this, [] { Port_Form_BLE_Add(); });
    QObject::connect(Button_BLE_Del, &QPushButton::clicked, this, [] { Port_Form_BLE_Del(); });
    // toggled also covers a click on the label, which calls toggle(). It fires for setChecked in
    // Refresh too, and filling_ keeps that from being taken for the user's choice.
    QObject::connect(CheckBox_Search_BLE, &QCheckBox::toggled, this, [this](bool checked) {
        if (!filling_)
            Port_Form_Search_BLE_Click(checked);
    });

    // A form that already has a layout keeps it and gets the controls added; a second layout could
    // not be installed on it.
    if (form_->layout() == nullptr) {
        auto *form_layout = new QVBoxLayout(form_);
        form_layout->setContentsMargins(0, 0, 0, 0);
        form_layout->addWidget(this);
    } else {
        form_->layout()->addWidget(this);
    }
    // The form is a plain QWidget to this class, so its Show and Hide events are caught from
    // outside.
    form_->installEventFilter(this);
    Translate();
    Refresh();
}

void TForm_Port_Controls::Translate()
{
    // Runs again at each showing, which picks up a changed language. The port number and the
    // waiting text are not set here; they come from the state in Refresh.
    form_->setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("Button_Find_Ports")));
    Label_Port_Quantity->setText(LNG_Text_Or_Key(QStringLiteral("Quantity")));
    Label_Port_Name->setText(LNG_Text_Or_Key(QStringLiteral("Name")));
    Button_BLE_Add->setText(LNG_Text_Or_Key(QStringLiteral("Add")));
    Button_BLE_Del->setText(LNG_Text_Or_Key(QStringLiteral("Remove")));
    Label_Search_BLE->setText(LNG_Text_Or_Key(QStringLiteral("Scan_Ports")));
    Button_Continue_Scan->setText(LNG_Text_Or_Key(QStringLiteral("Continue")) + QLatin1Char(' ')
                                  + LNG_Text_Or_Key(QStringLiteral("Scan_Ports")));
}

void TForm_Port_Controls::Refresh()
{
    // Held until the end of the method, so an early return added in between would leave the check
    // box without effect.
    filling_ = true;
    const Port_Form_State &s = Port_Form;
    Panel_Port->setVisible(!s.Waiting);
    Panel_Port_Search->setVisible(s.Waiting);
    Label_Port_Search->setText(s.Waiting_Text);
    Label_Port_Number->setText(s.Number_Text);
    Panel_Port_Name->setText(s.Name_Text);
    Panel_Port_Quantity->setText(QString::number(s.Quantity));
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead of
    // an empty bar.
    ProgressBar_Port->setMaximum(qMax(1, s.Progress_Max));
    // QProgressBar ignores a value outside its range, so it is bounded first: 7 of 5 is shown as
    // 5.
    ProgressBar_Port->setValue(qBound(0, s.Progress, qMax(1, s.Progress_Max)));
    ProgressBar_Port_BLE->setVisible(s.BLE_Progress_Visible);
    ProgressBar_Port_BLE->setMaximum(qMax(1, s.BLE_Progress_Max));
    ProgressBar_Port_BLE->setValue(qBound(0, s.BLE_Progress, qMax(1, s.BLE_Progress_Max)));

    QStringList shown;
    for (int i = 0; i < Memo_Ports_Name->count(); ++i)
        shown << Memo_Ports_Name->item(i)->text();
    // The list is rebuilt only when its texts differ; doing it at every refresh would lose the
    // selection and the scroll position.
    if (shown != s.List) {
        Memo_Ports_Name->clear();
        Memo_Ports_Name->addItems(s.List);
    }
    // A request that is served once. It is reset through Port_Form because s is a const reference,
    // and the current row is cleared too, since clearSelection leaves it.
    if (s.List_Selection_Clear) {
        Memo_Ports_Name->clearSelection();
        Memo_Ports_Name->setCurrentRow(-1);
        Port_Form.List_Selection_Clear = false;
    }
    // BLE_Buttons swaps the two groups: while it is true Continue and, if allowed, Remove can be
    // used and the list and Add are locked; while it is false it is the other way round.
    Button_BLE_Del->setEnabled(s.BLE_Buttons && s.Del_Enabled);
    Button_Continue_Scan->setEnabled(s.BLE_Buttons);
    Memo_Ports_Name->setEnabled(!s.BLE_Buttons);
    Button_BLE_Add->setEnabled(s.Add_Enabled && !s.BLE_Buttons);
    CheckBox_Search_BLE->setChecked(s.Search_BLE);
    // Several refreshes can fall within one step; drawing only for a new step keeps them from
    // speeding up the animation.
    if (s.Waiting && spinner_drawn_ != Port_Search.Port_Spinner_Step)
        Draw_Spinner();
    filling_ = false;
}

void TForm_Port_Controls::Draw_Spinner()
{
    spinner_drawn_ = Port_Search.Port_Spinner_Step;
    const int side = Image_Port_Wait->width();
    // The index returned is handed in again at the next draw, which is how the animation keeps its
    // place.
    spinner_index_ = Spinner_Frame_Draw(0, 0, 360, TColor_To_QColor(Spinner_Highlight), TColor_To_QColor(Spinner_Base),
                                        spinner_index_, side, side, 4, Spinner_Last_Index);
    // The picture is left in the shared Spinner_Bitmap, so it is taken over right after drawing.
    Image_Port_Wait->setPixmap(QPixmap::fromImage(Spinner_Bitmap));
}

bool TForm_Port_Controls::eventFilter(QObject *watched, QEvent *event)
{
    // The release is used up here and does not reach the label; the toggle goes on to the search
    // through the toggled handler.
    if (watched == Label_Search_BLE && event->type() == QEvent::MouseButtonRelease) {
        CheckBox_Search_BLE->toggle();
        return true;
    }
    // Spontaneous events come from the window system, for instance when the window is minimised
    // and restored; they must not start or end a search.
    if (watched == form_ && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            // What the window does when it comes up (it is also its activation): user font,
            // texts, the port line cleared; then the search's own show step.
            Apply_User_Font(form_, UF_Face);
            for (QLabel *label : form_->findChildren<QLabel *>())
                Apply_User_Font(label, UF_Face);
            Translate();
            // Cleared before the search's show step, so that a text set by that step is not wiped.
            Port_Form.Name_Text.clear();
            Port_Form.Number_Text.clear();
            Port_Form_On_Show();
            // Comes after the fonts and texts, because they decide the size that adjustSize works
            // out.
            Place_Centred();
        } else if (event->type() == QEvent::Hide) {
            // The close step runs only while the search counts the window as shown, so hiding it
            // after that step does not run it again.
            if (Port_Search.Port_Form_Shown)
                Port_Form_On_Close();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_Port_Controls::Place_Centred()
{
    // Centred on the main window (the window has no parent of its own), else on the screen, and
    // kept on the screen: also where no window manager places it, it never lands in the corner
    // over the main window's menu.
    form_->adjustSize();
    // The form's own parent window goes before the main window; one that is hidden is not used for
    // placing.
    const QWidget *owner = form_->parentWidget() ? form_->parentWidget()->window() : Form_Orvix;
    QScreen *screen = owner && owner->isVisible() ? owner->screen() : form_->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect centre_of = owner && owner->isVisible() ? owner->frameGeometry() : area;
    // With neither a visible owner nor a screen there is nothing to centre on, and the window
    // stays where it is.
    if (centre_of.isEmpty())
        return;
    // Frame on frame: under a window manager the caption counts as it does in the main window's.
    form_->move(Centred_Place(form_, centre_of, area));
}

TForm_Port_Controls *Port_Form_Attach(QWidget *form)
{
    // A second call returns the existing controls and leaves the form it was given untouched.
    if (controls)
        return controls;
    // The flags belong before the first showing, since changing them hides a visible window.
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    form->setWindowFlag(Qt::Tool, true);
    controls = new TForm_Port_Controls(form);
    window = form;
    // When the form is deleted it takes the controls with it; clearing both pointers lets a later
    // call build into a new form.
    QObject::connect(controls, &QObject::destroyed, [] {
        controls = nullptr;
        window = nullptr;
    });
    // If no Bluetooth system could be created, BT_System_Set is not called and the earlier setting
    // stands.
    if (auto bluetooth = Bluetooth_System_Create())
        BT_System_Set(std::move(bluetooth));
    return controls;
}

TForm_Port_Controls *Port_Form_Controls() { return controls; }

// Null before Port_Form_Attach and after the form is gone, so callers have to test it.
QWidget *Port_Form_Window() { return window; }

void Port_Form_Close()
{
    // With a visible window the Hide event leads to the close step through eventFilter; with no
    // window no such event can come, so the step is called directly.
    if (QWidget *form = Port_Form_Window())
        form->close(); // its close handler calls Port_Form_On_Close
    else
        Port_Form_On_Close();
}
