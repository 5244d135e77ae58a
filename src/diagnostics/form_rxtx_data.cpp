/*
 * Shows raw link traffic and decoded status values, and asks for blocks of controller memory. The
 * two buttons only queue a read; the memory labels change when RxTx_Eeprom_Show is handed bytes.
 * Frames come in through RxTx_Frame_Show, which picks the fields by frame kind, and status lines
 * through RxTx_Data_Add_Line, which picks a label by how the line starts. Requests share the
 * address and count in Link_Frames, so these are set before the action is queued.
 */
#include "diagnostics/form_rxtx_data.h"

#include "link/action_queue.h"
#include "link/fault_trace.h"
#include "link/frames.h"
#include "link/ident.h"
#include "mainwindow/control_make.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Starts as null, and the constructor does not set it.
TForm_RxTx_Data *Form_RxTx_Data = nullptr;

void RxTx_Eeprom_Request()
{
    // The start address depends on the byte order flag found in FW_Ident. The queue entry carries
    // only the action number, so the address and count have to travel through Link_Frames.
    Link_Frames.Memory_Address = FW_Ident.FW_Byte_Order_Flag ? 0xFC20 : 0x00E0;
    Link_Frames.Memory_Count = 32;
    Action_Queue_Add(27);
}

void RxTx_Serial_Request()
{
    // Has to run before the add, because the same action number 27 is queued here as for the
    // EEPROM block.
    Serial_Block_Address();
    Action_Queue_Add(27);
}

QString RxTx_Memory_Hex(const QByteArray &bytes)
{
    QString out;
    // The cast to quint8 keeps bytes from 0x80 up from being sign-extended where char is signed.
    // Each byte gives a space and two digits, so 0x0A 0xFF becomes " 0A FF"; empty input gives an
    // empty string.
    for (const char c : bytes)
        out += QStringLiteral(" %1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString RxTx_Memory_Chars(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes) {
        const QChar ch = QChar(quint8(c)); // the byte as a Latin-1 character
        out += QLatin1Char(' ');
        // Control bytes become a dot, so 0x41 0x00 gives " A ." and a zero or line break can't
        // disturb the label.
        out += ch.isPrint() ? ch : QLatin1Char('.');
    }
    return out;
}

namespace {

using Fixed_Controls::Label;
using Fixed_Controls::Make;

QLineEdit *Edit(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *e = Make<QLineEdit>(parent, name, left, top, width, 22);
    e->setReadOnly(true);
    return e;
}

} // namespace

TForm_RxTx_Data::TForm_RxTx_Data(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_RxTx_Data"), QString(), QStringLiteral("RxTx Data"), parent)
{
    setWindowFlag(Qt::Window);
    setFixedSize(560, 392);

    auto *frames = Make<QGroupBox>(this, "GroupBox_RxTx_Frames", 6, 4, 548, 100);
    Label(frames, "Label_RxTx_Tx", 8, 20, 60, 22)->setText(QStringLiteral("Tx"));
    Edit_Tx_byte = Edit(frames, "Edit_Tx_byte", 70, 20, 44);
    Edit_Tx_buf = Edit(frames, "Edit_Tx_buf", 118, 20, 422);
    Label(frames, "Label_RxTx_Rx", 8, 46, 60, 22)->setText(QStringLiteral("Rx"));
    Edit_Rx_byte = Edit(frames, "Edit_Rx_byte", 70, 46, 44);
    Edit_Rx_buf = Edit(frames, "Edit_Rx_buf", 118, 46, 422);
    Label(frames, "Label_RxTx_Rx_Error", 8, 72, 60, 22)->setText(QStringLiteral("Rx error"));
    Edit_Rx_Error_byte = Edit(frames, "Edit_Rx_Error_byte", 70, 72, 44);
    Edit_Rx_Error_buf = Edit(frames, "Edit_Rx_Error_buf", 118, 72, 422);

    auto *values = Make<QGroupBox>(this, "GroupBox_RxTx_Values", 6, 108, 548, 170);
    int top = 18;
    // Each entry pairs the address of a label member with its object name, so the loop can fill
    // the member itself. Rows are 21 pixels apart: the first is at 18 and the seventh at 144,
    // ending at 164 inside the 170-pixel box.
    for (auto [field, name] : {std::pair{&Label_Lambda, "Label_Lambda"}, {&Label_Lambda2, "Label_Lambda2"},
                               {&LAbel_TempInside, "LAbel_TempInside"}, {&Label_Power, "Label_Power"},
                               {&Label_PressVap, "Label_PressVap"}, {&Label_PressColl, "Label_PressColl"},
                               {&Label_PressDiff, "Label_PressDiff"}}) {
        *field = Label(values, name, 8, top, 532, 20);
        top += 21;
    }

    auto *memory = Make<QGroupBox>(this, "GroupBox_RxTx_Memory", 6, 282, 548, 104);
    SpeedButton2 = Make<QToolButton>(memory, "SpeedButton2", 8, 20, 36, 24);
    SpeedButton2->setText(QStringLiteral("EE"));
    SpeedButton1 = Make<QToolButton>(memory, "SpeedButton1", 8, 48, 36, 24);
    SpeedButton1->setText(QStringLiteral("N"));
    Label_Eeprom_Data = Label(memory, "Label_Eeprom_Data", 52, 18, 488, 40, Qt::AlignLeft | Qt::AlignTop);
    Label_Eeprom_Data->setWordWrap(true);
    Label_Eeprom_Text = Label(memory, "Label_Eeprom_Text", 52, 60, 488, 40, Qt::AlignLeft | Qt::AlignTop);
    Label_Eeprom_Text->setWordWrap(true);
    // A fixed-width font gives each byte of a dump the same width, which keeps wrapped rows in
    // columns.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(11);
    for (QWidget *w : {static_cast<QWidget *>(Label_Eeprom_Data), static_cast<QWidget *>(Label_Eeprom_Text),
                       static_cast<QWidget *>(Edit_Tx_buf), static_cast<QWidget *>(Edit_Rx_buf),
                       static_cast<QWidget *>(Edit_Rx_Error_buf)})
        w->setFont(mono);

    connect(SpeedButton2, &QToolButton::clicked, this, [] { RxTx_Eeprom_Request(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [] { RxTx_Serial_Request(); });
}

void TForm_RxTx_Data::RxTx_Eeprom_Show(const QByteArray &bytes)
{
    Label_Eeprom_Data->setText(RxTx_Memory_Hex(bytes));
    Label_Eeprom_Text->setText(RxTx_Memory_Chars(bytes));
}

void TForm_RxTx_Data::RxTx_Frame_Show(RxTx_Frame_Kind kind, const QByteArray &bytes)
{
    // A kind that is neither Sent nor Received falls through to the error fields, here and in the
    // next choice, so the two must stay in step.
    QLineEdit *count = kind == RxTx_Frame_Kind::Sent ? Edit_Tx_byte : kind == RxTx_Frame_Kind::Received ? Edit_Rx_byte : Edit_Rx_Error_byte;
    QLineEdit *dump = kind == RxTx_Frame_Kind::Sent ? Edit_Tx_buf : kind == RxTx_Frame_Kind::Received ? Edit_Rx_buf : Edit_Rx_Error_buf;
    count->setText(QString::number(bytes.size()));
    dump->setText(RxTx_Hex_Dump(bytes, kind != RxTx_Frame_Kind::Sent));
    // Setting the text leaves the cursor at its end, which would scroll a long dump to its tail;
    // moving it back shows the first bytes.
    dump->setCursorPosition(0);
}

void TForm_RxTx_Data::RxTx_Data_Add_Line(const QString &line)
{
    // The status decoder's lines start with the value's name.
    static const struct
    {
        const char *prefix;
        // A pointer to member lets one static table serve any instance; it is resolved through
        // this at the match.
        QLabel *TForm_RxTx_Data::*label;
    } routes[] = {
        {"Lambda : T", &TForm_RxTx_Data::Label_Lambda2},   {"Lambda :", &TForm_RxTx_Data::Label_Lambda},
        {"TempInside", &TForm_RxTx_Data::LAbel_TempInside}, {"Power", &TForm_RxTx_Data::Label_Power},
        {"PressVap", &TForm_RxTx_Data::Label_PressVap},     {"PressColl", &TForm_RxTx_Data::Label_PressColl},
        {"PressDiff", &TForm_RxTx_Data::Label_PressDiff},
    };
    // The first matching prefix wins, so "Lambda : T" must stay ahead of "Lambda :", which would
    // otherwise take its lines too. A line starting "Lambda : 0" fails the first entry and matches
    // the second. The match is case-sensitive, and a line that fits no entry is dropped.
    for (const auto &r : routes)
        if (line.startsWith(QLatin1String(r.prefix))) {
            (this->*r.label)->setText(line);
            return;
        }
}
