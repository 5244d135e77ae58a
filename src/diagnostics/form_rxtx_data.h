#pragma once

// The raw frame monitor: controller memory on request ("EE" the settings memory, "N" the
// serial-number block) and the raw status values while the communication trace is on.

#include "link_ui/diagnostics_live_interface.h"
#include "core_ui/form_base.h"

#include <QByteArray>
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;

// The memory read of the "EE" button: 32 bytes at 0xFC20 for controllers with the byte-order flag,
// else at 0x00E0; queues the memory read (action code 27).
void RxTx_Eeprom_Request();
// The memory read of the "N" button: the serial-number block; queues action code 27.
void RxTx_Serial_Request();
// The memory bytes as the monitor shows them: each byte a blank and two upper-case hexadecimal
// digits; and a blank and the byte as a character ("." for a byte that prints nothing).
QString RxTx_Memory_Hex(const QByteArray &bytes);
QString RxTx_Memory_Chars(const QByteArray &bytes);

// raw frame monitor
class TForm_RxTx_Data : public TForm_Base
{
public:
    explicit TForm_RxTx_Data(QWidget *parent = nullptr);

    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr; // "N", "EE"
    QLabel *Label_Eeprom_Data = nullptr, *Label_Eeprom_Text = nullptr;
    QLineEdit *Edit_Tx_byte = nullptr, *Edit_Tx_buf = nullptr, *Edit_Rx_byte = nullptr, *Edit_Rx_buf = nullptr;
    QLineEdit *Edit_Rx_Error_byte = nullptr, *Edit_Rx_Error_buf = nullptr;
    QLabel *Label_Lambda = nullptr, *Label_Lambda2 = nullptr, *LAbel_TempInside = nullptr, *Label_Power = nullptr;
    QLabel *Label_PressDiff = nullptr, *Label_PressVap = nullptr, *Label_PressColl = nullptr;

    // The bytes of the last memory reply.
    void RxTx_Eeprom_Show(const QByteArray &bytes);
    // One line of raw status values from the status decoder: it goes to the label of its value.
    void RxTx_Data_Add_Line(const QString &line);
    // A frame sent, received or received with a wrong sum: its byte count and its bytes.
    void RxTx_Frame_Show(RxTx_Frame_Kind kind, const QByteArray &bytes);
};
extern TForm_RxTx_Data *Form_RxTx_Data;
