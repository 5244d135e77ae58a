#pragma once

// The request/reply engine: moves frames between the transmit buffer and the serial port and
// decides what happens after each attempt.
//
// A finished frame leaves Delay_Answer ms after it was built (Timer_Transmit); its reply must
// begin within 300 ms of the send and end by that deadline plus the time of its bytes and one read
// interval, however busy the line (stray bytes never hold the reply window open); bytes that come
// when no reply is awaited are purged, and bytes that come before the awaited reply's own address
// and command (a late reply to an earlier request, or what a purge left of one) are dropped while
// the read goes on for it; a valid reply runs the sequencer, which builds the next request at once, so
// the link runs from reply to reply without a polling timer. A missing reply is retried (block
// writes by rebuilding them a few script words back); after Reply_Number sends the link counts as
// lost and the connect script starts again. A watchdog (Timer_WatchTT) restarts the transmit
// timer whenever it has stopped while connected, but never while a reply is still arriving.
//
// The engine is headless: its timers are its own QTimer objects (created by Link_Engine_Init),
// and everything it shows or asks of the windows and of the other subsystems goes through
// the window interfaces of link_window_interface.h and the interfaces of the higher subsystems. Main thread
// only.

#include "link/link_engine_state.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

class QTimer;
class TComPort;


// ---- Connection changes ------------------------------------------------------------------------
// Every window that follows the link connects to these signals (in the order of connection).
class Link_Connection_Signals : public QObject
{
    Q_OBJECT
signals:
    // The controller has been identified; Link_Connected is already true.
    void Connected();
    // The link is lost; Link_Connected is already false.
    void Disconnected();
};
Link_Connection_Signals &Link_Connection();

// ---- Set-up ----------------------------------------------------------------------------------
// Makes port the program's ComPort (unless null) and connects its After_Open, After_Close and
// Rx_Char to the engine, creates the engine's timers (Timer_Transmit among them), registers the
// link's script words, conditions, scripts and action codes and
// answers Link_Is_Connected. Call once, after the QCoreApplication exists, before the port opens.
void Link_Engine_Init(TComPort *port);
// The run state at start-up: port-error flag, link flags and counters, an empty action queue and
// Live_Work_Mode := 2 (automatic); no controller identified, nothing of a fresh start kept
// (Config_Start_Keep).
void Link_State_Reset();

// The engine's timers (the main window's timers of the same names stay unused).
QTimer *Link_Timer_Transmit(); // Timer_Transmit: reply delay, then the 300 ms reply window
QTimer *Link_Timer_WatchTT();  // Timer_WatchTT: 500 ms watchdog while connected
// Timer_CutOff, the injection stop watch: Link_Timer_CutOff (link/link_engine_state.h); stopping the
// transmit timer: Link_Transmit_Stop (link/frames.h).
void Link_Transmit_Start(int interval_ms);
// Before every frame of the transmit timer: true when the port is open and the frame may go now;
// otherwise the port is reopened, the search moves on, or the link starts again (RxTx_Reconnect).
bool Port_Ensure_Open();

// ---- Handlers --------------------------------------------------------------------------------
void Timer_TransmitTimer();
void Link_Frame_Send();
void ComPortRxChar(TComPort *sender, int count);
void ComPortAfterOpen(TComPort *sender);
void ComPortAfterClose(TComPort *sender);
void Timer_WatchTTTimer();
void RxTx_Step_Back_Resend(uint8_t n);
void RxTx_Transmit_Error_Message();
void RxTx_On_Connected();
void RxTx_On_Disconnected();
void RxTx_Port_Closed();
void RxTx_Reconnect();

// Fault codes of the reply check, for the communication trace.
enum Link_Fault : int
{
    Fault_Foreign_Address = 1, // valid reply to a frame of neither 0x1A nor 0xF1
    Fault_Echo_Or_Sum = 2,     // right length, address, command or sum differ
    Fault_Length = 3,          // fewer or more bytes than expected
    Fault_Timeout = 10,        // the transmit timer ran out without a reply
    Fault_Retry_Done = 11,     // after the retry decision of the same tick
};
