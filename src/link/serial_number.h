#pragma once
// The controller's serial-number block without any window: the 16 bytes the controller keeps at
// memory address 64 (64608 for the byte-order family), their decoding into the texts the
// serial-number window shows and the usage log records, and the request that reads them.
//
//   bytes 0 .. 9    production date, ten characters "yyyy.mm.dd"
//   bytes 10 .. 13  serial number, unsigned 32-bit, most significant byte first; all 0xFF: none
//   bytes 14 .. 15  running time in minutes, high byte first; both 0xFF: none
//
// Main thread only.

#include <QByteArray>
#include <QString>

constexpr int NUM_Block_Size = 16;
constexpr quint8 NUM_Read_Action = 27; // action code that reads the block

struct NUM_State_Class
{
    QString NUM_Serial_Text; // decimal serial number; empty: none
    QString NUM_Date_Text;   // the ten date characters
    QString NUM_Time_Text;   // decimal minutes; empty: none
    bool NUM_Shown = false;  // the serial-number window is showing
};
extern NUM_State_Class NUM_State;

// Decodes a block into the three texts. A block without a serial number (bytes 10 .. 13 all
// 0xFF) or shorter than 16 bytes clears all three texts and answers false, so nothing of an
// earlier controller is left to show.
bool NUM_Block_Decode(const QByteArray &block);
// The running time as the window shows it: "hh:mm:ss" of the minutes as a time of day (1440
// minutes or more show as 23:59:59), "00:00:00" for an empty time text.
QString NUM_Time_Display(const QString &time_text);
// The window opens: NUM_Shown, the texts cleared, the block's address and length set and the
// read queued.
void NUM_Read_Start();
