/*
 * Shows link faults in a window and passes them on to the trace log. RxTx_Fault_Show copies the
 * current frames from Link_Frames, makes a record, queues its lines in the shared RxTx_Fault,
 * shows them in the memo and then writes the log. Between faults the Apply timer does the same for
 * lines queued elsewhere, refreshes the dumps and watches the transmit timer. The state edit
 * doubles as the memory of the last known transmit state, so its text is compared as well as
 * shown. RxTx_Fault_Show and RxTx_Sending_Timer_Check call each other, which ends only because the
 * edit is updated before the call.
 */
#include "link_ui/form_bv_error.h"

#include "core/msg.h"
#include "link/fault_trace.h"
#include "link/frames.h"
#include "link/link_engine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The constructor does not set this pointer, so the code that creates the window has to; the
// destructor clears it. The helpers below use it unchecked, while the public routines test it
// first.
TForm_Bv_Error *Form_Bv_Error = nullptr;

namespace {

// RxTx_Sending_Timer_Check compares the state edit with these two texts to find a change, so
// whatever fills that edit must use them too.
const QString Text_True = QStringLiteral("True");
const QString Text_False = QStringLiteral("False");
constexpr int Memo_Line_Max = 5000; // the memo keeps the newest lines of a long session

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(const char *name, const char *text)
{
    return named(new QLabel(QString::fromLatin1(text)), name);
}

QLineEdit *edit(const char *name, int width)
{
    auto *e = named(new QLineEdit, name);
    e->setReadOnly(true);
    // A width of 0 leaves the edit free to stretch, as the two dump edits need.
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

QPushButton *button(const char *name, const char *text, int width)
{
    auto *b = named(new QPushButton(QString::fromLatin1(text)), name);
    // Reachable with Tab, but a mouse click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    if (width > 0)
        b->setFixedWidth(width);
    return b;
}

// The pictures of the two captionless buttons: a green arrow (start) and a red square (stop).
QIcon timer_icon(bool start)
{
    QPixmap picture(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before the picture is drawn on it.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(start ? QColor(0, 100, 0) : QColor(128, 0, 0), 1));
    if (start) {
        QPainterPath arrow;
        // The tip at y = 8 lies midway between the corners at 2.5 and 13.5.
        arrow.moveTo(4, 2.5);
        arrow.lineTo(13.5, 8);
        arrow.lineTo(4, 13.5);
        arrow.closeSubpath();
        p.setBrush(QColor(0, 170, 0));
        p.drawPath(arrow);
    } else {
        p.setBrush(QColor(210, 0, 0));
        p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.5, 1.5);
    }
    return QIcon(picture);
}

void stop_window_timers()
{
    Form_Bv_Error->Timer_BvErr_Apply->stop();
    Form_Bv_Error->Timer_BvErr_Save->stop();
}

RxTx_Log_Dumps window_dumps()
{
    const TForm_Bv_Error *f = Form_Bv_Error;
    // The log gets the dumps as the window shows them, so show_dumps has to run before a save that
    // should carry new frames. The order is positional: Tx count, Tx bytes, Rx count, Rx bytes.
    return {f->Edit_Tx_byte->text(), f->Edit_Tx_buf->text(), f->Edit_Rx_byte->text(), f->Edit_Rx_buf->text()};
}

// The pending lines in the memo, followed by one empty line.
void memo_show_pending()
{
    // The pending lines are shown but not removed, because the log write that follows in both
    // callers still needs them.
    QPlainTextEdit *memo = Form_Bv_Error->Memo_BvErr_Msg;
    for (const QString &line : RxTx_Fault.RxTx_Fault_Lines)
        memo->appendPlainText(line);
    memo->appendPlainText(QString());
    // The newest fault stays in sight.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

void show_dumps(const QByteArray &tx, const QByteArray &rx)
{
    TForm_Bv_Error *f = Form_Bv_Error;
    f->Edit_Tx_byte->setText(QString::number(tx.size()));
    f->Edit_Tx_buf->setText(RxTx_Hex_Dump(tx, false));
    f->Edit_Rx_byte->setText(QString::number(rx.size()));
    f->Edit_Rx_buf->setText(RxTx_Hex_Dump(rx, true));
    // Long dumps are read from their first byte, the address.
    for (QLineEdit *e : {f->Edit_Tx_buf, f->Edit_Rx_buf})
        e->setCursorPosition(0);
}

void show_sending_state(bool running)
{
    QLineEdit *e = Form_Bv_Error->Edit_BvErr_SendingTimer;
    e->setText(running ? Text_True : Text_False);
    e->setStyleSheet(running ? QStringLiteral("QLineEdit { color: black; background: white; }")
                             : QStringLiteral("QLineEdit { color: white; background: red; }"));
}

} // namespace

// ---- Window -------------------------------------------------------------------------------------------

TForm_Bv_Error::TForm_Bv_Error(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_Bv_Error"), QString(), QStringLiteral("BrelvaneGas Rx Tx Errors"), parent)
{
    // Set while the window is still hidden, since Qt hides a visible window when its flags change.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    Label_BvErr_SendingTimer = label("Label_BvErr_SendingTimer", "Sending timer");
    Label_BvErr_ConnectTimer = label("Label_BvErr_ConnectTimer", "Connect timer");
    Label_BvErr_Error = label("Label_BvErr_Error", "Error");
    Label_BvErr_Tx = label("Label_BvErr_Tx", "Tx");
    Label_BvErr_Rx = label("Label_BvErr_Rx", "Rx");
    Label_BvErr_SendingMs = label("Label_BvErr_SendingMs", "ms");
    Label_BvErr_SaveMs = label("Label_BvErr_SaveMs", "ms");
    Edit_BvErr_SendingTimer = edit("Edit_BvErr_SendingTimer", 56);
    Edit_BvErr_SendingTimerData = edit("Edit_BvErr_SendingTimerData", 56);
    Edit_BvErr_ConnectTimer = edit("Edit_BvErr_ConnectTimer", 56);
    Edit_Tx_byte = edit("Edit_Tx_byte", 40);
    Edit_Tx_buf = edit("Edit_Tx_buf", 0);
    Edit_Rx_byte = edit("Edit_Rx_byte", 40);
    Edit_Rx_buf = edit("Edit_Rx_buf", 0);
    Memo_BvErr_Msg = named(new QPlainTextEdit, "Memo_BvErr_Msg");
    Memo_BvErr_Msg->setReadOnly(true);
    Memo_BvErr_Msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_BvErr_Msg->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Each line is one block, the empty separators included; past the limit Qt drops blocks from
    // the top.
    Memo_BvErr_Msg->setMaximumBlockCount(Memo_Line_Max);
    Button_BvErr_Save = button("Button_BvErr_Save", "Save", 64);
    Button_BvErr_Save->setCheckable(true);
    Button_BvErr_Apply = button("Button_BvErr_Apply", "Apply", 64);
    Button_BvErr_Apply->setCheckable(true);
    // setChecked sends no clicked signal, so the button is down while its timer still stands; the
    // first fault starts it.
    Button_BvErr_Apply->setChecked(true);
    Button_BvErr_St = button("Button_BvErr_St", "St", 32);
    Button_BvErr_Sf = button("Button_BvErr_Sf", "Sf", 32);
    SpeedButton_BvErr_Off = button("SpeedButton_BvErr_Off", "", 32);
    SpeedButton_BvErr_Off->setIcon(timer_icon(false));
    SpeedButton_BvErr_On = button("SpeedButton_BvErr_On", "", 32);
    SpeedButton_BvErr_On->setIcon(timer_icon(true));
    Button_BvErr_Ct = button("Button_BvErr_Ct", "Ct", 32);
    Button_BvErr_Cf = button("Button_BvErr_Cf", "Cf", 32);
    Button_BvErr_Clear = button("Button_BvErr_Clear", "Clear", 64);
    Edit_BvErr_Save = named(new QSpinBox, "Edit_BvErr_Save");
    // The lower limit of 1 keeps the save period off 0, at which a QTimer fires on every pass of
    // the event loop.
    Edit_BvErr_Save->setRange(1, 60000);
    Edit_BvErr_Save->setValue(10);
    Edit_BvErr_Save->setFixedWidth(72);
    CheckBox_BvErr_TxRx = named(new QCheckBox(QStringLiteral("TxRx")), "CheckBox_BvErr_TxRx");
    CheckBox_BvErr_TxRx->setChecked(true);
    CheckBox_BvErr_CheckTx = named(new QCheckBox(QStringLiteral("Check Tx")), "CheckBox_BvErr_CheckTx");
    Timer_BvErr_Apply = named(new QTimer(this), "Timer_BvErr_Apply");
    // Both timers belong to the window and are only configured here, not started.
    Timer_BvErr_Apply->setInterval(1);
    Timer_BvErr_Save = named(new QTimer(this), "Timer_BvErr_Save");
    Timer_BvErr_Save->setInterval(10);

    // Timers above, the fault text in the middle, the dumps and the log controls below.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->addWidget(Label_BvErr_SendingTimer, 0, 0);
    grid->addWidget(Edit_BvErr_SendingTimer, 0, 1);
    grid->addWidget(Edit_BvErr_SendingTimerData, 0, 2);
    grid->addWidget(Label_BvErr_SendingMs, 0, 3);
    grid->addWidget(Button_BvErr_St, 0, 4);
    grid->addWidget(Button_BvErr_Sf, 0, 5);
    grid->addWidget(SpeedButton_BvErr_Off, 0, 6);
    grid->addWidget(SpeedButton_BvErr_On, 0, 7);
    grid->addWidget(Label_BvErr_ConnectTimer, 1, 0);
    grid->addWidget(Edit_BvErr_ConnectTimer, 1, 1);
    grid->addWidget(Button_BvErr_Ct, 1, 4);
    grid->addWidget(Button_BvErr_Cf, 1, 5);
    grid->addWidget(CheckBox_BvErr_CheckTx, 1, 6, 1, 2);
    // The empty column 8 takes the spare width, so the controls stay together at the left.
    grid->setColumnStretch(8, 1);

    auto *dumps = new QGridLayout;
    dumps->addWidget(Label_BvErr_Tx, 0, 0);
    dumps->addWidget(Edit_Tx_byte, 0, 1);
    dumps->addWidget(Edit_Tx_buf, 0, 2);
    dumps->addWidget(Label_BvErr_Rx, 1, 0);
    dumps->addWidget(Edit_Rx_byte, 1, 1);
    dumps->addWidget(Edit_Rx_buf, 1, 2);
    dumps->setColumnStretch(2, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button_BvErr_Save);
    bottom->addWidget(Edit_BvErr_Save);
    bottom->addWidget(Label_BvErr_SaveMs);
    bottom->addSpacing(12);
    bottom->addWidget(Button_BvErr_Apply);
    bottom->addWidget(CheckBox_BvErr_TxRx);
    bottom->addStretch(1);
    bottom->addWidget(Button_BvErr_Clear);

    // Most controls were made without a parent. Adding the filled layouts to this one, which is
    // installed on the window, makes them its children, so they are shown in it and deleted with
    // it. A new control left out of the layouts would need a parent of its own.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addLayout(grid);
    outer->addWidget(Label_BvErr_Error);
    outer->addWidget(Memo_BvErr_Msg, 1);
    outer->addLayout(dumps);
    outer->addLayout(bottom);
    resize(560, 420);

    // The toggles are connected through clicked and not toggled, so setChecked calls in the code
    // change a button or box without running its handler.
    connect(Button_BvErr_Apply, &QPushButton::clicked, this, [this] { Button_BvErr_ApplyClick(); });
    connect(Button_BvErr_Save, &QPushButton::clicked, this, [this] { Button_BvErr_SaveClick(); });
    connect(Timer_BvErr_Apply, &QTimer::timeout, this, [this] { Timer_BvErr_ApplyTimer(); });
    connect(Timer_BvErr_Save, &QTimer::timeout, this, [this] { Timer_BvErr_SaveTimer(); });
    connect(CheckBox_BvErr_CheckTx, &QCheckBox::clicked, this, [this] { CheckBox_BvErr_CheckTxClick(); });
    connect(Button_BvErr_St, &QPushButton::clicked, this, [this] { Transmit_Timer_On(); });
    connect(SpeedButton_BvErr_On, &QPushButton::clicked, this, [this] { Transmit_Timer_On(); });
    connect(Button_BvErr_Sf, &QPushButton::clicked, this, [this] { Transmit_Timer_Off(); });
    connect(SpeedButton_BvErr_Off, &QPushButton::clicked, this, [this] { Transmit_Timer_Off(); });
    connect(Button_BvErr_Clear, &QPushButton::clicked, this, [] { RxTx_Fault_Clear(); });
}

TForm_Bv_Error::~TForm_Bv_Error()
{
    RxTx_Fault.RxTx_Fault_Shown = false;
    // The timers are children and are deleted only after this body has run, so they can still be
    // used here.
    Timer_BvErr_Apply->stop();
    Timer_BvErr_Save->stop();
    // Destroying a second instance must not clear the pointer to the registered one.
    if (Form_Bv_Error == this)
        Form_Bv_Error = nullptr;
}

void TForm_Bv_Error::closeEvent(QCloseEvent *event)
{
    // With the mark cleared, the next fault shows the window again. The Apply button keeps its
    // state, and if it is down that fault also restarts its timer.
    RxTx_Fault.RxTx_Fault_Shown = false;
    Timer_BvErr_Apply->stop();
    Timer_BvErr_Save->stop();
    TForm_Base::closeEvent(event);
}

void TForm_Bv_Error::Button_BvErr_ApplyClick()
{
    // The button has already changed over when clicked arrives, so isChecked gives the new state.
    if (Button_BvErr_Apply->isChecked())
        Timer_BvErr_Apply->start();
    else
        Timer_BvErr_Apply->stop();
}

void TForm_Bv_Error::Button_BvErr_SaveClick()
{
    if (Button_BvErr_Save->isChecked()) {
        // The period is read only at this moment: a new value in the spin box counts from the next
        // time Save is pressed down.
        Timer_BvErr_Save->setInterval(Edit_BvErr_Save->value());
        Timer_BvErr_Save->start();
    } else {
        Timer_BvErr_Save->stop();
    }
}

void TForm_Bv_Error::Timer_BvErr_ApplyTimer()
{
    // Memo first, then log: the pending lines are sure to remain only when a write fails, so they
    // are shown before it.
    if (RxTx_Fault_Line_Count() > 0) {
        memo_show_pending();
        RxTx_Fault_Log_Save();
    }
    // Ticked, the dumps follow the frame monitor and soon replace those of the last fault;
    // unticked, the fault's frames stay readable.
    if (CheckBox_BvErr_TxRx->isChecked())
        show_dumps(RxTx_Fault.Monitor_Tx_Bytes, RxTx_Fault.Monitor_Rx_Bytes);
    // Last in the tick, because a change leads into RxTx_Fault_Show, which rewrites the dumps and
    // stops and restarts this same timer.
    RxTx_Sending_Timer_Check();
}

void TForm_Bv_Error::Timer_BvErr_SaveTimer()
{
    // Unlike the Apply tick, this writes without asking whether lines are pending.
    RxTx_Fault_Log_Save();
}

void TForm_Bv_Error::CheckBox_BvErr_CheckTxClick()
{
    // This is the link's own timer, not one of the window's: closing the window does not stop it,
    // so the choice made here goes on.
    QTimer *watchdog = Link_Timer_WatchTT();
    if (CheckBox_BvErr_CheckTx->isChecked())
        watchdog->start();
    else
        watchdog->stop();
}

void TForm_Bv_Error::Transmit_Timer_On()
{
    // The state edit is left alone here; the next RxTx_Sending_Timer_Check finds the difference
    // and records it as a change.
    Link_Timer_Transmit()->start();
}

void TForm_Bv_Error::Transmit_Timer_Off()
{
    Link_Timer_Transmit()->stop();
}

// ---- Routines -----------------------------------------------------------------------------------------

void RxTx_Fault_Show(int code, int sum, int last, int expected, int received)
{
    TForm_Bv_Error *f = Form_Bv_Error;
    if (!f)
        return;
    // Only the first fault after a close or a Clear brings the window forward, so a run of faults
    // does not keep raising it. The box is then matched to the real watchdog, and setChecked does
    // not start or stop it.
    if (!RxTx_Fault.RxTx_Fault_Shown) {
        RxTx_Fault.RxTx_Fault_Shown = true;
        f->show();
        f->raise();
        f->CheckBox_BvErr_CheckTx->setChecked(Link_Timer_WatchTT()->isActive());
    }
    // A fault ends periodic saving: the button is released without its click handler running, so
    // the timer has to be stopped here. Only the Apply timer is started again at the end.
    stop_window_timers();
    f->Button_BvErr_Save->setChecked(false);

    const Link_Frames_Class &frames = Link_Frames;
    // QByteArray copies the bytes, so the dumps and the record keep this moment's frames when the
    // link reuses its buffers.
    const QByteArray tx(reinterpret_cast<const char *>(frames.Link_Sent_Frame), frames.Link_Tx_Length);
    // Keeps the copy inside the receive buffer. A negative length such as -1 becomes 0, where
    // QByteArray would otherwise look for a terminating zero; the record still gets the length as
    // reported.
    const int rx_count = std::clamp(received, 0, Link_Buffer_Size);
    const QByteArray rx(reinterpret_cast<const char *>(frames.Link_Rx_Frame), rx_count);
    const RxTx_Fault_Record record = RxTx_Fault_Record_Make(code, sum, last, expected, received, tx, rx);
    RxTx_Fault.Record = record;
    show_dumps(tx, rx);

    // A change of the sending timer is an entry of its own, written before this one; this fault is
    // still described from its own record.
    RxTx_Sending_Timer_Check();
    // If a change was noted, a complete nested RxTx_Fault_Show has run with a received length of 0
    // and left its own record and an empty Rx dump behind, so both are put back.
    RxTx_Fault.Record = record;
    show_dumps(tx, rx);

    // This code empties the memo and adds no entry, but the log is still written below.
    if (code == RxTx_Fault_None) {
        f->Memo_BvErr_Msg->clear();
    } else {
        for (const QString &line : RxTx_Fault_Lines_Of(record))
            RxTx_Fault_Line_Add(line);
        memo_show_pending();
    }
    RxTx_Fault_Log_Save();
    if (f->Button_BvErr_Apply->isChecked())
        f->Timer_BvErr_Apply->start();
}

void RxTx_Sending_Timer_Check()
{
    TForm_Bv_Error *f = Form_Bv_Error;
    if (!f)
        return;
    const bool running = RxTx_Sending_Timer_Running();
    const QString shown = f->Edit_BvErr_SendingTimer->text();
    // Read before the edit is refreshed below, so an entry names the interval shown until now:
    // with "100" in the edit and the timer at 50, the entry says 100 and the edit then turns to
    // 50.
    const QString interval = f->Edit_BvErr_SendingTimerData->text();
    bool changed = false;
    if (running && shown == Text_False) {
        RxTx_Fault_Line_Add(QStringLiteral("Changes of a condition of the SENDING timer"));
        RxTx_Fault_Line_Add(QStringLiteral("Sending Timer = True;  Intrval = ") + interval);
        changed = true;
    } else if (!running && shown == Text_True) {
        RxTx_Fault_Line_Add(QStringLiteral("Changes of a condition of the SENDING timer"));
        RxTx_Fault_Line_Add(QStringLiteral("Sending Timer = False;  Intrval = ") + interval);
        changed = true;
    }
    // An empty edit (at the start and after Clear) learns the state without an entry.
    if (changed || shown.isEmpty())
        show_sending_state(running);
    // Refreshed at every call; a new interval alone makes no entry.
    f->Edit_BvErr_SendingTimerData->setText(QString::number(Link_Timer_Transmit()->interval()));
    // Must stay after the edits are updated. RxTx_Fault_Show calls this check again, and that
    // inner call has to find the new state in the edit, or the two would call each other without
    // end. It also brings the two lines queued above into the memo.
    if (changed)
        RxTx_Fault_Show(RxTx_Fault_Timeout, 0, 0, 0, 0);
}

bool RxTx_Fault_Log_Save()
{
    // Without the window the log is still written, with empty dumps and Save taken as up.
    const bool save_down = Form_Bv_Error && Form_Bv_Error->Button_BvErr_Save->isChecked();
    const RxTx_Log_Dumps dumps = Form_Bv_Error ? window_dumps() : RxTx_Log_Dumps{};
    if (RxTx_Fault_Log_Write(save_down, dumps)) {
        // A write that works arms the report again, so a later failure gets its own message.
        RxTx_Fault.Log_Failure_Reported = false;
        return true;
    }
    // Reported once: the trace goes on filling the window, and the lines wait for a write that works.
    if (!RxTx_Fault.Log_Failure_Reported) {
        // Marked before the message is shown: should timers run while it is open, their saves find
        // the mark and do not open another one.
        RxTx_Fault.Log_Failure_Reported = true;
        MSG_Show(MSG_Kinds::Text, QStringLiteral("The trace log ") + RxTx_Fault_Log_Path() + QStringLiteral(" cannot be written: ")
                                    + RxTx_Fault.Log_Error, clRed);
    }
    return false;
}

void RxTx_Fault_Clear()
{
    TForm_Bv_Error *f = Form_Bv_Error;
    if (f) {
        // The empty state edit makes the next RxTx_Sending_Timer_Check take over the current state
        // without an entry.
        for (QLineEdit *e : {f->Edit_BvErr_SendingTimer, f->Edit_BvErr_SendingTimerData, f->Edit_BvErr_ConnectTimer,
                             f->Edit_Tx_byte, f->Edit_Tx_buf, f->Edit_Rx_byte, f->Edit_Rx_buf})
            e->clear();
        // Otherwise an edit last showing "False" would stay red while empty.
        f->Edit_BvErr_SendingTimer->setStyleSheet(QString());
        f->Memo_BvErr_Msg->clear();
    }
    // Done without the window as well.
    RxTx_Fault_Log_Delete();
    // The window may still be open; the next fault then raises it and reads the watchdog's state
    // again.
    RxTx_Fault.RxTx_Fault_Shown = false;
}
