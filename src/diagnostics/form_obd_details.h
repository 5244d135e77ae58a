#pragma once
// The OBD detail window ("OBD Detals", service mode only): the scan configuration, the status
// block, the requests and answers of the OBD exchange as raw text, and a typed raw request. The
// exchange calls the views below while the window is open (OBD_Details_Open).

#include "core_ui/form_base.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_OBD_Detals : public TForm_Base
{
public:
    explicit TForm_OBD_Detals(QWidget *parent = nullptr);

    QLabel *Label_OBD_Status = nullptr, *Label_OBD_Command = nullptr, *Label_OBD_Event = nullptr;
    QPlainTextEdit *Memo_OBD_Detals_Command = nullptr, *Memo_OBD_Detals_Event = nullptr;
    QCheckBox *CheckBox_OBD_Detals_Loop = nullptr;
    QLineEdit *Edit_OBD_Manual_CMD = nullptr;
    QPushButton *Button_OBD_Detals_Clear = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
extern TForm_OBD_Detals *Form_OBD_Detals;

// Set between the window's show and close.
extern bool OBD_Details_Open;
void OBD_Details_Show();

// ---- Texts of the views (no widgets) ---------------------------------------------------------------
// "Command : On/Off = 3F Disabled = 00".
QString OBD_Details_Mask_Text(std::uint8_t mask, std::uint8_t mask_2);
// "Transmit : 0C 04 05 14 0B 0A " and "Code = 30 43 30 34 ..." from the PID characters of rows 3..8
// (two characters each).
QStringList OBD_Details_Scan_Lines(const QByteArray &pid_characters);
// The status view: "IR avr = .. PW avr = .. IR = .. PW = .." from status bytes 5..8, "Short = ..
// Long = .." from bytes 11 and 12, and per scan slot "Command k = " its four bytes in hex and
// "Text = " its four characters. Bytes the reply does not hold show as "--".
QStringList OBD_Details_Status_Lines(const QByteArray &status, const QList<QByteArray> &scan_slots);
// "Event countner = 2  0C 61".
QString OBD_Details_Event_Text(const QList<std::int32_t> &queue);
// "Transmit :" and the request line, typed ("Manual = ...") or from the table ("Event = ...").
QStringList OBD_Details_Request_Lines(bool manual, const QByteArray &request);
// "Receive : n byte", the answer bytes from the third on in hex and as characters; n is the
// position of ">" less 2 (0 without one).
QStringList OBD_Details_Answer_Lines(const QByteArray &answer);

// ---- The views (each does nothing while the window is closed) ---------------------------------------
void OBD_Details_Scan_Config_View(std::uint8_t mask, std::uint8_t mask_2, const QByteArray &pid_characters);
void OBD_Details_Status_View(std::uint16_t status_word, const QByteArray &status, const QList<QByteArray> &scan_slots);
void OBD_Details_Request_View(const QList<std::int32_t> &queue, bool manual, const QByteArray &request);
void OBD_Details_Answer_View(const QList<std::int32_t> &queue, bool manual, const QByteArray &request,
                             const QByteArray &answer);
void OBD_Details_Queue_View(const QList<std::int32_t> &queue);

// ---- Typed request ----------------------------------------------------------------------------------
// The bytes of a typed request: the text without its blanks, at most four characters; empty when
// nothing but blanks was typed.
QByteArray OBD_Manual_Request_Bytes(const QString &text);
// Enter in the request edit: with any byte typed the queue becomes the single command 0 and the
// typed bytes go out as the next request; false (nothing sent) for a text of blanks.
bool OBD_Manual_Request_Enter(const QString &text);
