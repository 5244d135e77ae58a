#pragma once

#include <cstdint>

// The action queue: the one way for any part of the program to ask the controller for
// something. A one-byte action code waits here until the idle word of the status poll
// takes it and runs its script; codes run one after another in the order asked.
struct Action_Queue_Class
{
    static constexpr int Capacity = 20;
    uint8_t Count = 0;                 // 0..20
    uint8_t Slot[Capacity + 1] = {};   // slots 1..Count hold the codes, oldest first; slot 0 unused
};

extern Action_Queue_Class Action_Queue;

// Queues a code unless it is already queued or the queue is full.
void Action_Queue_Add(uint8_t code);
// Whether a code waits in the queue.
bool Action_Queue_Holds(uint8_t code);
// Takes the oldest code; 0 when the queue is empty.
uint8_t Action_Queue_Take();
// Empties the queue (count and every slot 0).
void Action_Queue_Clear();
