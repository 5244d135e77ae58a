#pragma once

// The link's state at a glance on the info bar of the main window (the main window that
// Link_Window_Attach gave the link): the traffic lamp Label_INF_Status (a frame is out, or a reply
// came), the connection label Label_INF_Connect (failed tries, the Bluetooth wait's count-down, the
// connect procedure's state letters) and, whenever no message rotates on the status line, the info
// line on Label_INF_Error (controller program, version, car file, work hours on gas and petrol).
// While the firmware loader window is showing, its own link labels (Label_Connect_Loader_Protokol,
// Label_Connect_Loader_Status, Label_Connect_Loader_Panel) take the lamp and the connection label.
// Also here: the short-injection-pulse warning and the two receive messages of the status line.
// Colours are colour-scheme items (Color_Get) or, for the connection label, fixed colours by the
// colour mode. Main thread only.

#include <QChar>
#include <QString>

#include <cstdint>

class TForm_Orvix;

struct Connection_Indicators_State
{
    // The longest short petrol pulse seen in this run, tenths of a millisecond; it only grows.
    int32_t Short_Pulse_Max = 0;
    // The warning now on the status line.
    QString Short_Pulse_Text;
};
extern Connection_Indicators_State Connection_Indicators;

// A frame was written to the port (true), or a valid reply of the application or bootloader
// address came (false).
void Link_Indicator_Set(bool transmitting);
// A reply did not come: the connection label shows Link_Try_Count on red (black in plain mode).
void Link_Indicator_Timeout();
// A new frame leaves after a valid reply: the connection label (the loader window's while it shows)
// is emptied, its colour kept.
void Link_Connect_Label_Clear();
// The link is lost: connection labels red or black and empty, the status line in the
// not-connected colours, then the info line.
void Link_Indicator_Reset();
// One tick of the Bluetooth wait: Link_Try_Count counts up to 50, the label counts down from 49
// and shows "W" from the 50th tick.
void Link_Wait_Countdown();
// The Bluetooth device is ready: connection label blue (grey in plain mode) and empty.
void Link_Indicator_Ready();
// A state letter of the Bluetooth connect procedure (B, E, R, C, N) in the connection label.
void Link_Indicator_Letter(QChar letter);

// The text of the info line for the current settings, configuration and texts.
QString Info_Line_Text();
// The info line on Label_INF_Error in the connected or the not-connected colours; not connected
// and without a car file it shows the not-connected text instead.
void Info_Line_Update();

// Script words 21 and 22: the receive message on the status line, and its end.
void Status_Receive_Begin();
void Status_Receive_End();

// One cylinder's petrol time (microseconds) of a status reply: a pulse shorter than 1.2 ms that the
// controller's petrol filter lets through raises the short-pulse warning for 10 s (Timer_ExtraInj),
// with sound event 14; one the filter suppresses takes the warning off at once.
void Short_Pulse_Check(int petrol_us);
// Timer_ExtraInj ran out: the warning leaves the status line and sound event 14 is released.
void Timer_ExtraInj_Tick();

// Connects the window's Timer_ExtraInj to Timer_ExtraInj_Tick; once per window.
void Connection_Indicators_Attach(TForm_Orvix *form);
