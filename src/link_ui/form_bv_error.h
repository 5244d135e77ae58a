#pragma once
// The link-fault window TForm_Bv_Error ("BrelvaneGas Rx Tx Errors", always on top): behind the
// hidden diagnostic switch every rejected reply and every reply time-out is described here, with
// hex dumps of the frame sent and of the bytes received, and appended to the log Bv_TxRx.err in
// the program folder (link/fault_trace.h keeps the record, the lines and the log). The window also
// shows and switches the link's transmit timer and its watchdog. Its texts are fixed English.
//
// Created hidden with the other windows at start-up; the first fault shows it, and each later
// fault brings it up again after it was closed. Main thread only.

#include "core_ui/form_base.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

class TForm_Bv_Error : public TForm_Base
{
public:
    explicit TForm_Bv_Error(QWidget *parent = nullptr);
    ~TForm_Bv_Error() override;

    QLabel *Label_BvErr_SendingTimer = nullptr;  // "Sending timer"
    QLabel *Label_BvErr_ConnectTimer = nullptr;  // "Connect timer"
    QLabel *Label_BvErr_Error = nullptr;         // "Error"
    QLabel *Label_BvErr_Tx = nullptr;            // "Tx"
    QLabel *Label_BvErr_Rx = nullptr;            // "Rx"
    QLabel *Label_BvErr_SendingMs = nullptr;     // "ms"
    QLabel *Label_BvErr_SaveMs = nullptr;        // "ms"
    QLineEdit *Edit_BvErr_SendingTimer = nullptr;     // "True" / "False"
    QLineEdit *Edit_BvErr_SendingTimerData = nullptr; // the transmit timer's interval
    QLineEdit *Edit_BvErr_ConnectTimer = nullptr;     // never filled
    QLineEdit *Edit_Tx_byte = nullptr;
    QLineEdit *Edit_Tx_buf = nullptr;
    QLineEdit *Edit_Rx_byte = nullptr;
    QLineEdit *Edit_Rx_buf = nullptr;
    QPlainTextEdit *Memo_BvErr_Msg = nullptr;
    QPushButton *Button_BvErr_Save = nullptr;    // toggle, up at start
    QPushButton *Button_BvErr_Apply = nullptr;   // toggle, down at start
    QPushButton *Button_BvErr_St = nullptr;      // transmit timer on
    QPushButton *Button_BvErr_Sf = nullptr;      // transmit timer off
    QPushButton *SpeedButton_BvErr_Off = nullptr; // no caption: transmit timer off
    QPushButton *SpeedButton_BvErr_On = nullptr;  // no caption: transmit timer on
    QPushButton *Button_BvErr_Ct = nullptr;      // no action
    QPushButton *Button_BvErr_Cf = nullptr;      // no action
    QPushButton *Button_BvErr_Clear = nullptr;
    QSpinBox *Edit_BvErr_Save = nullptr;         // save period, ms (with its up-down)
    QCheckBox *CheckBox_BvErr_TxRx = nullptr;    // "TxRx": copy the frame monitor's dumps
    QCheckBox *CheckBox_BvErr_CheckTx = nullptr; // "Check Tx": the watchdog runs
    QTimer *Timer_BvErr_Apply = nullptr;         // 1 ms while "Apply" is down
    QTimer *Timer_BvErr_Save = nullptr;          // the save period while "Save" is down

    // Handlers.
    void Button_BvErr_ApplyClick();
    void Button_BvErr_SaveClick();
    void Timer_BvErr_ApplyTimer();
    void Timer_BvErr_SaveTimer();
    void CheckBox_BvErr_CheckTxClick();
    void Transmit_Timer_On();
    void Transmit_Timer_Off();

protected:
    void closeEvent(QCloseEvent *event) override;
};
extern TForm_Bv_Error *Form_Bv_Error;

// ---- Routines of the trace ---------------------------------------------------------------------------
// Describes a fault (code, computed sum, last received byte, expected and received length): shows
// the window, stores the record, fills the dumps, runs the sending-timer check, adds the code's
// lines to the memo and writes the log. Does nothing without the window.
void RxTx_Fault_Show(int code, int sum, int last, int expected, int received);
// A change of the transmit timer since it was last shown adds two lines and a code-10 entry; an
// empty state edit (at the start and after Clear) is filled without an entry.
void RxTx_Sending_Timer_Check();
// Writes the log with the window's dumps. A write that fails keeps the pending lines and is
// reported once (until a write works again); the link goes on either way.
bool RxTx_Fault_Log_Save();
// Empties the timer and dump edits and the memo, deletes the log, clears the shown mark.
void RxTx_Fault_Clear();
