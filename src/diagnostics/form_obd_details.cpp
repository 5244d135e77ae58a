/*
 * Displays the OBD traffic in two memos, one for the periodic scan and one for single requests and
 * their answers, and accepts a typed request. Functions that return strings do the formatting
 * without touching the window. The view functions put those texts on the controls and return at
 * once while the window is hidden, so the exchange can call them at any time. The last group
 * gathers its arguments from the link frames and the exchange state, and depends on being called
 * while these still belong to the message shown.
 */
#include "diagnostics/form_obd_details.h"

#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_window_controls.h"
#include "link/frames.h"
#include "link/diagnostics_data.h"
#include "mainwindow/control_make.h"
#include "mainwindow/small_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

TForm_OBD_Detals *Form_OBD_Detals = nullptr;
// Follows the show and hide events of the window and, together with the pointer, decides whether
// the views do anything.
bool OBD_Details_Open = false;

namespace {

using Fixed_Controls::Label;
using Fixed_Controls::Make;

// Only the low byte is shown, always as two digits: 10 gives "0A".
QString Hex2(int value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

// Each byte in hex, each followed by a blank.
QString Hex_Each(const QByteArray &bytes)
{
    QString text;
    for (char c : bytes)
        text += Hex2(quint8(c)) + QLatin1Char(' ');
    return text;
}

QPlainTextEdit *Memo(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    QPlainTextEdit *memo = OBD_Memo(parent, name, left, top, width, height);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

// The pointer is tested too, because the views use it without a further check.
bool Open() { return OBD_Details_Open && Form_OBD_Detals; }

} // namespace

TForm_OBD_Detals::TForm_OBD_Detals(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_OBD_Detals"), QString(), QStringLiteral("OBD Detals"), parent)
{
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(520, 440);
    Label_OBD_Status = Label(this, "Label_OBD_Status", 8, 6, 240, 18);
    Label_OBD_Command = Label(this, "Label_OBD_Command", 8, 26, 504, 18);
    Memo_OBD_Detals_Command = Memo(this, "Memo_OBD_Detals_Command", 8, 46, 504, 170);
    Label_OBD_Event = Label(this, "Label_OBD_Event", 8, 222, 504, 18);
    Memo_OBD_Detals_Event = Memo(this, "Memo_OBD_Detals_Event", 8, 242, 504, 150);
    CheckBox_OBD_Detals_Loop = Make<QCheckBox>(this, "CheckBox_OBD_Detals_Loop", 8, 402, 80, 26);
    CheckBox_OBD_Detals_Loop->setText(QStringLiteral("Loop"));
    CheckBox_OBD_Detals_Loop->setChecked(true);
    Edit_OBD_Manual_CMD = Make<QLineEdit>(this, "Edit_OBD_Manual_CMD", 96, 402, 300, 26);
    Button_OBD_Detals_Clear = Make<QPushButton>(this, "Button_OBD_Detals_Clear", 404, 400, 108, 30);
    Button_OBD_Detals_Clear->setText(QStringLiteral("Clear"));
    connect(Button_OBD_Detals_Clear, &QPushButton::clicked, Memo_OBD_Detals_Event, &QPlainTextEdit::clear);
    // Enter in the edit queues the request; the result of the call is ignored, so an empty line
    // simply does nothing.
    connect(Edit_OBD_Manual_CMD, &QLineEdit::returnPressed, this,
            [this] { OBD_Manual_Request_Enter(Edit_OBD_Manual_CMD->text()); });
}

// Both memos start empty on each show, as nothing was recorded while the window was hidden.
void TForm_OBD_Detals::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    Apply_Caption();
    OBD_Details_Open = true;
    Memo_OBD_Detals_Command->clear();
    Memo_OBD_Detals_Event->clear();
}

// Unlike a check for a real close, this also stops the views while the window is minimised; the
// next show turns them on again.
void TForm_OBD_Detals::hideEvent(QHideEvent *event)
{
    OBD_Details_Open = false;
    TForm_Base::hideEvent(event);
}

void OBD_Details_Show()
{
    if (Form_OBD_Detals)
        Show_Centred(Form_OBD_Detals);
}

// ---- Texts --------------------------------------------------------------------------------------------

QString OBD_Details_Mask_Text(std::uint8_t mask, std::uint8_t mask_2)
{
    return QStringLiteral("Command : On/Off = ") + Hex2(mask) + QStringLiteral(" Disabled = ") + Hex2(mask_2);
}

// Takes the characters in pairs, one pair per PID, and drops an odd last one. "0C0D" gives
// "Transmit : 0C 0D" and "Code = 30 43 30 44".
QStringList OBD_Details_Scan_Lines(const QByteArray &pid_characters)
{
    QString transmit = QStringLiteral("Transmit : "), code = QStringLiteral("Code = ");
    for (int i = 0; i + 1 < pid_characters.size(); i += 2) {
        transmit += QString::fromLatin1(pid_characters.mid(i, 2)) + QLatin1Char(' ');
        code += Hex_Each(pid_characters.mid(i, 2));
    }
    return {transmit, code};
}

QStringList OBD_Details_Status_Lines(const QByteArray &status, const QList<QByteArray> &scan_slots)
{
    // A status shorter than expected shows "--" for the absent bytes, which keeps them apart from
    // a real 00.
    const auto byte = [&status](int n) {
        return n < status.size() ? Hex2(quint8(status[n])) : QStringLiteral("--");
    };
    QStringList lines{QStringLiteral("Receive :"),
                      QStringLiteral("IR avr = ") + byte(5) + QStringLiteral(" PW avr = ") + byte(6) + QStringLiteral(" IR = ")
                          + byte(7) + QStringLiteral(" PW = ") + byte(8),
                      QStringLiteral("Short = ") + byte(11) + QStringLiteral(" Long = ") + byte(12)};
    // At most six slots with up to four bytes each. Bytes outside printable ASCII become dots in
    // the text: 41 0C 1A F8 reads "A...".
    for (int k = 0; k < scan_slots.size() && k < 6; ++k) {
        const QByteArray four = scan_slots[k].left(4);
        QString text;
        for (char c : four)
            text += quint8(c) >= 0x20 && quint8(c) < 0x7F ? QChar::fromLatin1(c) : QChar(u'.');
        lines << QStringLiteral("Command %1 = ").arg(k + 1) + Hex_Each(four) + QStringLiteral("Text = ") + text;
    }
    return lines;
}

// The number in front is the queue length, followed by the low byte of each waiting command in
// hex, in queue order.
QString OBD_Details_Event_Text(const QList<std::int32_t> &queue)
{
    QString text = QStringLiteral("Event countner = ") + QString::number(queue.size()) + QStringLiteral("  ");
    for (std::int32_t command : queue)
        text += Hex2(command) + QLatin1Char(' ');
    return text.trimmed();
}

// A typed request is shown as one word, a queued one with a blank after each character: "010C"
// against "0 1 0 C". Anything past four characters is cut off.
QStringList OBD_Details_Request_Lines(bool manual, const QByteArray &request)
{
    const QByteArray four = request.left(4);
    if (manual)
        return {QStringLiteral("Transmit :"),
                QStringLiteral("Manual = ") + QString::fromLatin1(four) + QStringLiteral(" Code = ") + Hex_Each(four).trimmed()};
    QString characters;
    for (char c : four) {
        characters += QLatin1Char(c);
        characters += QLatin1Char(' ');
    }
    return {QStringLiteral("Transmit :"),
            QStringLiteral("Event = ") + characters + QStringLiteral("Code = ") + Hex_Each(four).trimmed()};
}

QStringList OBD_Details_Answer_Lines(const QByteArray &answer)
{
    // Positions count from 1: the text of the answer starts at the third byte.
    const int end = answer.indexOf('>') + 1;
    // The count runs from the third byte up to and including the '>'. With two leading bytes, five
    // characters and then '>', the index is 7, end is 8 and the count is 6. Without a '>' the
    // answer is taken as empty.
    const int count = end > 0 ? end - 2 : 0;
    // The lower bound matters because QByteArray::mid treats a negative length as everything up to
    // the end.
    const QByteArray bytes = answer.mid(2, std::max(0, count));
    QString characters;
    for (char c : bytes) {
        characters += quint8(c) >= 0x20 && quint8(c) < 0x7F ? QChar::fromLatin1(c) : QChar(u'.');
        characters += QLatin1Char(' ');
    }
    return {QStringLiteral("Receive : ") + QString::number(count) + QStringLiteral(" byte"), Hex_Each(bytes).trimmed(),
            characters.trimmed()};
}

// ---- Views ----------------------------------------------------------------------------------------------

void OBD_Details_Scan_Config_View(std::uint8_t mask, std::uint8_t mask_2, const QByteArray &pid_characters)
{
    if (!Open())
        return;
    Form_OBD_Detals->Label_OBD_Command->setText(OBD_Details_Mask_Text(mask, mask_2));
    // Replaces the whole memo, whereas the status view appends, so each scan configuration starts
    // a new block that the following status lines extend.
    Form_OBD_Detals->Memo_OBD_Detals_Command->setPlainText(OBD_Details_Scan_Lines(pid_characters).join(QLatin1Char('\n')));
}

void OBD_Details_Status_View(std::uint16_t status_word, const QByteArray &status, const QList<QByteArray> &scan_slots)
{
    if (!Open())
        return;
    Form_OBD_Detals->Label_OBD_Status->setText(
        QStringLiteral("Status ") + QStringLiteral("%1").arg(status_word, 4, 16, QLatin1Char('0')).toUpper());
    for (const QString &line : OBD_Details_Status_Lines(status, scan_slots))
        Form_OBD_Detals->Memo_OBD_Detals_Command->appendPlainText(line);
}

void OBD_Details_Request_View(const QList<std::int32_t> &queue, bool manual, const QByteArray &request)
{
    if (!Open())
        return;
    TForm_OBD_Detals *w = Form_OBD_Detals;
    // With Loop ticked the memo grows into a running log; otherwise it is emptied for each
    // request.
    if (!w->CheckBox_OBD_Detals_Loop->isChecked())
        w->Memo_OBD_Detals_Event->clear();
    w->Label_OBD_Event->setText(OBD_Details_Event_Text(queue));
    for (const QString &line : OBD_Details_Request_Lines(manual, request))
        w->Memo_OBD_Detals_Event->appendPlainText(line);
}

void OBD_Details_Answer_View(const QList<std::int32_t> &queue, bool manual, const QByteArray &request,
                             const QByteArray &answer)
{
    if (!Open())
        return;
    // Without Loop the request is drawn again, which clears the memo first, so it ends up holding
    // just this request and its answer. With Loop only the answer is added to the log.
    if (!Form_OBD_Detals->CheckBox_OBD_Detals_Loop->isChecked())
        OBD_Details_Request_View(queue, manual, request);
    for (const QString &line : OBD_Details_Answer_Lines(answer))
        Form_OBD_Detals->Memo_OBD_Detals_Event->appendPlainText(line);
}

void OBD_Details_Queue_View(const QList<std::int32_t> &queue)
{
    if (Open())
        Form_OBD_Detals->Label_OBD_Event->setText(OBD_Details_Event_Text(queue));
}

// ---- Typed request --------------------------------------------------------------------------------------

QByteArray OBD_Manual_Request_Bytes(const QString &text)
{
    // Blanks are removed before the cut to four bytes, so "01 0C" still yields the full "010C".
    QString typed = text;
    typed.remove(QLatin1Char(' '));
    return typed.toLatin1().left(4);
}

// Returns false for empty or blank input and leaves the queue and the exchange as they were.
bool OBD_Manual_Request_Enter(const QString &text)
{
    const QByteArray bytes = OBD_Manual_Request_Bytes(text);
    if (bytes.isEmpty())
        return false;
    // Waiting commands are discarded so that the typed request goes first. The bytes and the
    // manual flag are set before the queue entry is pushed and the send is marked as pending, so
    // both are in place once there is something to send.
    Diagnostics_Data.OBD_Command_Queue.clear();
    OBD_Exchange.Manual_Bytes = bytes;
    OBD_Exchange.Manual_Request = true;
    OBD_Command_Queue_Push(0);
    Diagnostics_Data.OBD_Send_Pending = true;
    return true;
}

// ---- The exchange's views ------------------------------------------------------------------------------

namespace {

// The request characters of the frame just built (command 63: four after address and command).
QByteArray Request_Sent()
{
    // Makes a copy, but has to be called before the transmit frame is built anew.
    return QByteArray(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame + 2), 4);
}

} // namespace

void OBD_Detals_Queue_View()
{
    OBD_Details_Queue_View(Diagnostics_Data.OBD_Command_Queue);
}

// Reads the request from the transmit frame, so it belongs right after that frame has been built.
void OBD_Detals_Request_View()
{
    OBD_Details_Request_View(Diagnostics_Data.OBD_Command_Queue, OBD_Exchange.Manual_Request, Request_Sent());
}

void OBD_Detals_Answer_View(std::span<const std::uint8_t> received)
{
    // Tested here as well as in the view called below, to spare the copying and the queue lookup
    // while the window is closed.
    if (!Open())
        return;
    const QByteArray answer(reinterpret_cast<const char *>(received.data()), qsizetype(received.size()));
    // The request that asked for it: the typed bytes, or the head command's request text.
    QByteArray request = OBD_Exchange.Manual_Bytes.left(4);
    if (!OBD_Exchange.Manual_Request) {
        // A negative head means there is no command to look up and gives an empty request. The
        // stored length is clamped to 0..4 before it is used as the number of bytes to copy.
        const int head = OBD_Queue_Head();
        request = head >= 0 ? QByteArray(OBD_Command(head).Request, std::clamp<int>(OBD_Command(head).Request_Length, 0, 4))
                            : QByteArray();
    }
    OBD_Details_Answer_View(Diagnostics_Data.OBD_Command_Queue, OBD_Exchange.Manual_Request, request, answer);
}

void OBD_Detals_Scan_View()
{
    // The scan frame (command 61): mask, second mask, then two PID characters for each of rows 3..8.
    const std::uint8_t *f = Link_Frames.Link_Tx_Frame;
    // The twelve characters are six pairs, which the scan lines show as six PIDs. Like the request
    // view, this needs the transmit frame to be the one just built.
    OBD_Details_Scan_Config_View(f[2], f[3], QByteArray(reinterpret_cast<const char *>(f + 4), 12));
}
