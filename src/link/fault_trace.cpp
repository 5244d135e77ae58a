/*
 * Turns a link fault into readable text and writes gathered fault lines to a log file. A record is
 * made from the fault's numbers and both frames, and its code then decides which lines describe
 * it. Lines for the log wait in the shared RxTx_Fault list until a write joins them with the
 * optional dumps into one entry. A successful append empties that list, while a failed one leaves
 * it for the next attempt. Hex dumps show the password bytes as asterisks.
 */
#include "link/fault_trace.h"

#include "core/file_routines.h"
#include "core/globals.h"
#include "link/comport.h"
#include "link/frames.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

RxTx_Fault_State_Class RxTx_Fault;

namespace {

const QString Log_Name = QStringLiteral("Bv_TxRx.err");
const QByteArray Line_End = QByteArrayLiteral("\r\n");

// An index outside the frame reads as 0, so empty or cut-off frames can still be described. A
// missing byte therefore can't be told from a real 0.
int byte_at(const QByteArray &bytes, int index)
{
    return index >= 0 && index < bytes.size() ? quint8(bytes[index]) : 0;
}

// Only the low byte is shown: 0x1A5 gives "A5", and 5 gives "05".
QString two_hex(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// The quantity line of a frame or of the bytes received: "<title> : " count "; Data : " dump.
QString quantity_line(const QString &title, const QByteArray &bytes, bool received)
{
    // The count is that of the whole frame even when the dump after it is cut. The received flag
    // must match the frame's direction, because it selects the command whose password bytes are
    // masked.
    return title + QStringLiteral(" : ") + QString::number(bytes.size()) + QStringLiteral("; Data : ")
           + RxTx_Dump_Cut(RxTx_Hex_Dump(bytes, received), int(bytes.size()));
}

} // namespace

int RxTx_Fault_Line_Count()
{
    return int(RxTx_Fault.RxTx_Fault_Lines.size());
}

void RxTx_Fault_Line_Add(const QString &text)
{
    QStringList &lines = RxTx_Fault.RxTx_Fault_Lines;
    lines.append(text);
    // Log writes that keep failing must not let the list grow without end: the newest lines
    // describe the fault the technician is looking at.
    while (lines.size() > RxTx_Fault_Line_Max)
        lines.removeFirst();
}

// ---- Dumps -----------------------------------------------------------------------------------------

bool RxTx_Password_Byte(const QByteArray &frame, int index, bool received)
{
    if (frame.size() < 2 || index < RxTx_Password_First || index > RxTx_Password_Last)
        return false;
    // Byte 1 is the command, hence the size test above. Command 57 marks a received password frame
    // and 56 a sent one, so a reply dumped as sent would show its password bytes.
    return quint8(frame[1]) == (received ? 57 : 56);
}

QString RxTx_Hex_Dump(const QByteArray &frame, bool received)
{
    QString dump;
    dump.reserve(int(frame.size()) * 3);
    // Each byte takes exactly three characters, masked or not, and RxTx_Dump_Cut relies on that
    // width.
    for (int i = 0; i < frame.size(); ++i)
        dump += RxTx_Password_Byte(frame, i, received) ? QStringLiteral(" **") : QLatin1Char(' ') + two_hex(quint8(frame[i]));
    return dump;
}

QString RxTx_Dump_Cut(const QString &dump, int count)
{
    if (count <= RxTx_Dump_Cut_Bytes)
        return dump;
    // Three characters per byte make the cut fall between bytes. The count must be that of the
    // dumped frame, not the length of the text.
    return dump.left(RxTx_Dump_Cut_Bytes * 3) + QStringLiteral("...");
}

QString RxTx_Hex_Text(int value)
{
    return QStringLiteral(" = ") + two_hex(value) + QStringLiteral(" h");
}

QString RxTx_Dec_Text(int value)
{
    return QStringLiteral(" = ") + QString::number(value) + QStringLiteral(" d");
}

// ---- The sending timer --------------------------------------------------------------------------------

bool RxTx_Sending_Timer_Running()
{
    // Either a running transmit timer or a pending read counts as sending. Both pointers are
    // tested first, so this may be called before they are set.
    return (Timer_Transmit && Timer_Transmit->isActive()) || (ComPort && ComPort->Com_Read_Pending());
}

// ---- Describing a fault ----------------------------------------------------------------------------

RxTx_Fault_Record RxTx_Fault_Record_Make(int code, int sum, int last, int expected, int received,
                                         const QByteArray &tx, const QByteArray &rx)
{
    RxTx_Fault_Record r;
    r.RxTx_Fault_Code = code;
    // The count is reduced to its low byte here, so 260 becomes 4, while the text made from it
    // below still reads 260.
    r.RxTx_Fault_Rx_Count = quint8(received);
    r.Sum_Calc_Text = RxTx_Hex_Text(sum);
    r.Sum_Rx_Text = RxTx_Hex_Text(last);
    r.Count_Expected_Text = RxTx_Dec_Text(expected);
    r.Count_Rx_Text = RxTx_Dec_Text(received);
    r.Rx_Address_Text = RxTx_Hex_Text(byte_at(rx, 0));
    r.Rx_Command_Text = RxTx_Hex_Text(byte_at(rx, 1));
    r.Tx_Address_Text = RxTx_Hex_Text(byte_at(tx, 0));
    r.Tx_Command_Text = RxTx_Hex_Text(byte_at(tx, 1));
    r.Tx_Bytes = tx;
    r.Rx_Bytes = rx;
    return r;
}

QStringList RxTx_Fault_Lines_Of(const RxTx_Fault_Record &r)
{
    QStringList lines;
    switch (r.RxTx_Fault_Code) {
    case RxTx_Fault_Foreign_Address:
        lines << QStringLiteral("First transmitt command dont exist")
              << QStringLiteral("Transmit_Mass[1]") + r.Tx_Address_Text;
        break;
    case RxTx_Fault_Echo_Or_Sum:
        // The address is compared first, then the command, and the checksum is blamed only when
        // both agree. Just the first difference is reported, so a reply with a wrong address never
        // mentions its checksum.
        if (byte_at(r.Rx_Bytes, 0) != byte_at(r.Tx_Bytes, 0)) {
            lines << QStringLiteral("Not equally Rx & Tx buffers [1]")
                  << QStringLiteral("Rx buf [1]") + r.Rx_Address_Text + QStringLiteral(" <> Tx buf [1]") + r.Tx_Address_Text;
        } else if (byte_at(r.Rx_Bytes, 1) != byte_at(r.Tx_Bytes, 1)) {
            lines << QStringLiteral("Not equally Rx & Tx buffers [2]")
                  << QStringLiteral("Rx buf [2]") + r.Rx_Command_Text + QStringLiteral(" <> Tx buf [2]") + r.Tx_Command_Text;
        } else {
            lines << QStringLiteral("Not equally KS")
                  << QStringLiteral("Calc KS") + r.Sum_Calc_Text + QStringLiteral(" <> Receive KS") + r.Sum_Rx_Text;
        }
        break;
    case RxTx_Fault_Length:
        lines << QStringLiteral("The quantity of byte is not equal Rx & Tx")
              << QStringLiteral("Expected byte") + r.Count_Expected_Text + QStringLiteral(" <> Receive byte") + r.Count_Rx_Text;
        break;
    case RxTx_Fault_Timeout:
        lines << QStringLiteral("Data are not transmission Tx") << quantity_line(QStringLiteral("Quantity"), r.Tx_Bytes, false);
        break;
    case RxTx_Fault_Retry_Done:
        lines << QStringLiteral("Repeated data transmission Tx") << quantity_line(QStringLiteral("Quantity"), r.Tx_Bytes, false);
        break;
    default:
        break;
    }
    // This range test depends on the numeric order of the fault codes: renumbering them changes
    // which faults get both frames appended.
    if (r.RxTx_Fault_Code >= RxTx_Fault_Foreign_Address && r.RxTx_Fault_Code <= RxTx_Fault_Length)
        lines << quantity_line(QStringLiteral("Tx quantity"), r.Tx_Bytes, false)
              << quantity_line(QStringLiteral("Rx quantity"), r.Rx_Bytes, true);
    return lines;
}

// ---- Log file ----------------------------------------------------------------------------------------

QString RxTx_Fault_Log_Path()
{
    return Program_Dir + QLatin1Char('/') + Log_Name;
}

QString RxTx_Date_Time_Line(const QDateTime &when)
{
    // The date format follows the system's locale, so the same moment may read differently on
    // another computer.
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), QLocale::ShortFormat);
}

QByteArray RxTx_Fault_Log_Entry(bool new_file, bool save_down, const RxTx_Log_Dumps &dumps, const QDateTime &when)
{
    QByteArray entry;
    // Text is written in the system's local 8-bit encoding, and characters which that can't
    // represent are lost.
    auto line = [&entry](const QString &text) { entry += text.toLocal8Bit() + Line_End; };
    // A new file always starts with the date and time; with "Save" up every entry does.
    if (new_file || !save_down)
        line(RxTx_Date_Time_Line(when));
    for (const QString &text : RxTx_Fault.RxTx_Fault_Lines)
        if (!text.isEmpty())
            line(text);
    if (!dumps.Tx_Buf.isEmpty())
        line(QStringLiteral("Tx = ") + dumps.Tx_Byte + QStringLiteral(" - ") + dumps.Tx_Buf);
    if (!dumps.Rx_Buf.isEmpty())
        line(QStringLiteral("Rx = ") + dumps.Rx_Byte + QStringLiteral(" - ") + dumps.Rx_Buf);
    // A blank line closes the entry. Empty fault lines are skipped above, so they can't be
    // mistaken for this separator.
    entry += Line_End;
    return entry;
}

bool RxTx_Fault_Log_Write(bool save_down, const RxTx_Log_Dumps &dumps, const QDateTime &when)
{
    const QString path = RxTx_Fault_Log_Path();
    // This has to be asked before the append: once the file exists, an entry written with
    // save_down set would lose its opening date.
    const bool new_file = !QFile::exists(path);
    const QByteArray entry = RxTx_Fault_Log_Entry(new_file, save_down, dumps, when);
    // On failure the waiting lines are kept and go out with the next successful write; the cap in
    // RxTx_Fault_Line_Add bounds them meanwhile.
    if (!File_Append_Atomic(path, entry, &RxTx_Fault.Log_Error))
        return false;
    RxTx_Fault.Log_Error.clear();
    RxTx_Fault.RxTx_Fault_Lines.clear();
    return true;
}

bool RxTx_Fault_Log_Delete()
{
    // Only the program's own regular file goes: a named pipe or a link to a device stays.
    const QString path = RxTx_Fault_Log_Path();
    // A file that is already absent counts as deleted, so false means something still stands at
    // the path.
    return File_Remove_Regular(path) || !QFileInfo(path).exists();
}
