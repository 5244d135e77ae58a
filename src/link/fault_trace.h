#pragma once
// The communication trace without any window: the fault record of the last rejected or missing
// reply, the lines that describe it, the hex dumps of the frames, the pending lines and the log
// file Bv_TxRx.err in the program folder. The link-fault window (link_ui/form_bv_error.h) shows
// them and decides when the log is written; the frame monitor's last dumps are kept here too.
//
// The access password travels in the block write of command 56 and in the reply of command 57
// (bytes 2 .. 9); every dump made here shows those bytes as "**", so the password never reaches
// the window, the memo or the log.
//
// Texts are fixed English (a service tool). Main thread only.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// ---- Fault codes ---------------------------------------------------------------------------------
enum RxTx_Fault_Codes : int {
    RxTx_Fault_None = 0,           // the window shown at start with an empty record
    RxTx_Fault_Foreign_Address = 1, // a valid reply to a frame of neither the application nor the bootloader
    RxTx_Fault_Echo_Or_Sum = 2,
    RxTx_Fault_Length = 3,
    RxTx_Fault_Timeout = 10,       // before the retry step; also a change of the sending timer
    RxTx_Fault_Retry_Done = 11,    // after the retry step
};

constexpr int RxTx_Fault_Line_Max = 20;     // pending lines kept; the oldest go first
constexpr int RxTx_Dump_Cut_Bytes = 5;      // a longer dump is cut in the fault lines
constexpr int RxTx_Password_First = 2;      // password bytes of commands 56 and 57
constexpr int RxTx_Password_Last = 9;

// ---- Fault record ----------------------------------------------------------------------------------
// What one call of RxTx_Fault_Show stores: the code, the received length and the eight texts
// (" = " + value + " h" or " d").
struct RxTx_Fault_Record
{
    int RxTx_Fault_Code = 0;
    quint8 RxTx_Fault_Rx_Count = 0;
    QString Sum_Calc_Text;      // " = " + computed sum, two hex digits, " h"
    QString Sum_Rx_Text;        // " = " + last received byte, " h"
    QString Count_Expected_Text; // " = " + expected reply length + " d"
    QString Count_Rx_Text;      // " = " + received length + " d"
    QString Rx_Address_Text, Rx_Command_Text; // received bytes 0 and 1
    QString Tx_Address_Text, Tx_Command_Text; // bytes 0 and 1 of the frame last sent
    // The frames the record was made from (the frame sent with the length of the frame to send, the
    // bytes received).
    QByteArray Tx_Bytes, Rx_Bytes;
};

// The trace's state: the last record, the pending lines and the window's shown mark.
struct RxTx_Fault_State_Class
{
    RxTx_Fault_Record Record;
    QStringList RxTx_Fault_Lines;   // pending lines, written by the next log write
    bool RxTx_Fault_Shown = false;  // the window has been shown and not closed since
    bool Log_Failure_Reported = false; // a failed log write has been reported; cleared by a write that works
    QString Log_Error;              // why the last log write failed
    // The frame monitor's last dumps: the frame written and the bytes read (fed by the link while
    // the hidden diagnostic switch is on).
    QByteArray Monitor_Tx_Bytes, Monitor_Rx_Bytes;
};
extern RxTx_Fault_State_Class RxTx_Fault;

// Number of pending lines (RxTx_Fault_Line_Count).
int RxTx_Fault_Line_Count();
// Appends one pending line; past RxTx_Fault_Line_Max lines the oldest is dropped.
void RxTx_Fault_Line_Add(const QString &text);

// ---- Dumps ---------------------------------------------------------------------------------------
// Whether byte `index` of a frame is a password byte: bytes 2 .. 9 of the block write of command
// 56 (sent) or of the reply of command 57 (received). The read request of 57 and the
// acknowledgement of 56 carry none.
bool RxTx_Password_Byte(const QByteArray &frame, int index, bool received);
// For each byte a blank and two upper-case hex digits; password bytes as " **".
QString RxTx_Hex_Dump(const QByteArray &frame, bool received);
// A dump of more than five bytes cut to its first 15 characters followed by "...".
QString RxTx_Dump_Cut(const QString &dump, int count);
// " = " + two hex digits + " h", and " = " + decimal + " d".
QString RxTx_Hex_Text(int value);
QString RxTx_Dec_Text(int value);

// ---- The sending timer ----------------------------------------------------------------------------
// Whether the link's transmit timer counts as running for the trace: it is active, or a reply is
// being read (the engine holds the timer for the length of each read and starts it again at its
// end, so a pause there is no change of the timer).
bool RxTx_Sending_Timer_Running();

// ---- Describing a fault --------------------------------------------------------------------------
// The record of a fault: code, sums and lengths as the reply check gives them; tx is the frame
// last sent cut to the length of the frame to send, rx the bytes received.
RxTx_Fault_Record RxTx_Fault_Record_Make(int code, int sum, int last, int expected, int received,
                                         const QByteArray &tx, const QByteArray &rx);
// The lines of the record's code (none for code 0 and unknown codes), in order.
QStringList RxTx_Fault_Lines_Of(const RxTx_Fault_Record &record);

// ---- Log file ------------------------------------------------------------------------------------
// Program_Dir + "/Bv_TxRx.err".
QString RxTx_Fault_Log_Path();
// What one write adds after the pending lines: the window's four dump edits.
struct RxTx_Log_Dumps
{
    QString Tx_Byte, Tx_Buf, Rx_Byte, Rx_Buf;
};
// The date-time line: the date, one blank and the time, in the system's short formats.
QString RxTx_Date_Time_Line(const QDateTime &when);
// The text one write appends: the date-time line (always when "Save" is up; with "Save" down only
// into a new file), every non-empty pending line, "Tx = " count " - " dump and "Rx = " ... when
// their dumps are not empty, and an empty line; lines end with CR LF.
QByteArray RxTx_Fault_Log_Entry(bool new_file, bool save_down, const RxTx_Log_Dumps &dumps, const QDateTime &when);
// Appends the entry to the log (the whole file is rewritten through a temporary file, so a failed
// write leaves the old log as it was). On success the pending lines are cleared and true is
// answered; on failure the pending lines stay, Log_Error says why and false is answered.
bool RxTx_Fault_Log_Write(bool save_down, const RxTx_Log_Dumps &dumps, const QDateTime &when = QDateTime::currentDateTime());
// Deletes the log when it is a regular file; false when something stands at its name afterwards (a
// named pipe or a link to a device is no log of the program's and stays).
bool RxTx_Fault_Log_Delete();
