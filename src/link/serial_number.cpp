/*
 * Turns the controller's serial-number block into display texts held in NUM_State and queues its
 * read: NUM_Read_Start empties the texts and sets the address before queueing, and
 * NUM_Block_Decode refills them from a block.
 */
#include "link/serial_number.h"

#include "core/text_routines.h"
#include "link/action_queue.h"
#include "link/frames.h"

NUM_State_Class NUM_State;

namespace {

// The date characters as display text: a byte that is no printable character shows as U+FFFD.
QString date_text(const QByteArray &bytes)
{
    QString text;
    for (char c : bytes) {
        // Unsigned, because a signed char of 0x80 or above would be negative and count as below
        // 0x20.
        const quint8 b = quint8(c);
        text += b < 0x20 || b == 0x7F ? QChar(0xFFFD) : QChar(QLatin1Char(char(b)));
    }
    return text;
}

} // namespace

bool NUM_Block_Decode(const QByteArray &block)
{
    NUM_State.NUM_Serial_Text.clear();
    NUM_State.NUM_Date_Text.clear();
    NUM_State.NUM_Time_Text.clear();
    if (block.size() < NUM_Block_Size)
        return false;
    const auto byte = [&block](int i) { return quint32(quint8(block[i])); };
    if (byte(10) == 0xFF && byte(11) == 0xFF && byte(12) == 0xFF && byte(13) == 0xFF)
        return false;
    NUM_State.NUM_Date_Text = date_text(block.left(10));
    // Bytes 00 01 E2 40 give "123456"; quint32 keeps a top byte of 0x80 or more positive.
    NUM_State.NUM_Serial_Text = QString::number(byte(10) << 24 | byte(11) << 16 | byte(12) << 8 | byte(13));
    // A missing running time does not reject the block: its text stays empty, and the answer is
    // still true.
    if (!(byte(14) == 0xFF && byte(15) == 0xFF))
        NUM_State.NUM_Time_Text = QString::number(byte(14) << 8 | byte(15));
    return true;
}

QString NUM_Time_Display(const QString &time_text)
{
    if (time_text.isEmpty())
        return QStringLiteral("00:00:00");
    return Minutes_To_Time(time_text.toInt()).toString(QStringLiteral("hh:mm:ss"));
}

void NUM_Read_Start()
{
    NUM_State.NUM_Shown = true;
    NUM_State.NUM_Serial_Text.clear();
    NUM_State.NUM_Date_Text.clear();
    NUM_State.NUM_Time_Text.clear();
    Serial_Block_Address();
    Action_Queue_Add(NUM_Read_Action);
}
