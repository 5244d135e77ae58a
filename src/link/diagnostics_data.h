#pragma once

// The diagnostics' state that the link reads and sets: the OBD scanner's waits, queue and status
// texts, the injection-type detection flag. One instance, Diagnostics_Data.

#include <QList>
#include <QString>

#include <cstdint>

struct OBD_Status_Texts_Class
{
    QString Short_Trim, Long_Trim, IdleRun_Factor, Power_Factor;
    QString IdleRun_Average, Power_Average, Protocol; // from the last OBD status block
    std::int32_t IdleRun_Counter = 0, Power_Counter = 0; // 0..15
};

// The diagnostics' state.
struct Diagnostics_State
{
    bool OBD_Send_Pending = false;      // a request waits to be sent (condition 217)
    bool OBD_Answer_Ready = false;      // the controller holds an answer (condition 218)
    bool OBD_Playback = false;          // a scanner file is played back
    bool OBD_Err_Clear_Refresh = false; // the clearing window asks to be refilled
    bool Inject_Detect_Flag = false;    // cleared by the command-53 builder
    bool Inject_Detect_Running = false; // the detection window animates after every reply
    QList<std::int32_t> OBD_Command_Queue; // OBD send queue: at most 20 commands, no duplicates
    OBD_Status_Texts_Class OBD_Status_Texts;

    // Queues an OBD command; false when it is queued already or the queue is full. While the queue
    // has room a request is marked pending, also for a command queued already.
    bool OBD_Command_Queue_Push(std::int32_t command);
};

extern Diagnostics_State Diagnostics_Data;
