#pragma once

// The request/reply engine's link state (the engine: link/link_engine.h) and its clock.

#include <QtGlobal>

class QTimer;

#include <cstdint>

// ---- Link state ------------------------------------------------------------------------------
// The engine's link state; a fresh record is the state before any port opened. Whether the
// controller is identified is the program-wide flag Link_Connected (core/globals.h), which the
// engine sets.
struct Link_Engine_State_Class
{
    uint8_t Link_Try_Count = 0; // sends of the current frame without a valid reply
    bool Link_Port_Open = false;    // the port has been opened and not closed since
    bool App_Answering = false;     // the application (not the bootloader) answered the identify frame
    bool Reply_Awaited = false;     // a frame has gone whose reply has not begun to arrive
    qint64 Reply_Due_Ms = 0;        // end of its reply window, on Link_Clock_Ms
};
// The engine's monotonic clock, milliseconds.
qint64 Link_Clock_Ms();
extern Link_Engine_State_Class Link_Engine;

// The injection stop watch (2000 ms, single shot): started with the engine, restarted whenever the
// petrol times change; when it runs out the engine counts as not injecting.
QTimer *Link_Timer_CutOff();
