/*
 * A first-in, first-out list in a plain array: adding writes behind the last code, taking removes
 * slot 1 and moves the rest down.
 */
#include "link/action_queue.h"

Action_Queue_Class Action_Queue;

bool Action_Queue_Holds(uint8_t code)
{
    for (int i = 1; i <= Action_Queue.Count; ++i)
        if (Action_Queue.Slot[i] == code)
            return true;
    return false;
}

void Action_Queue_Add(uint8_t code)
{
    if (Action_Queue_Holds(code))
        return;
    if (Action_Queue.Count >= Action_Queue_Class::Capacity)
        return;
    ++Action_Queue.Count;
    Action_Queue.Slot[Action_Queue.Count] = code;
}

uint8_t Action_Queue_Take()
{
    if (Action_Queue.Count == 0)
        return 0;
    const uint8_t code = Action_Queue.Slot[1];
    for (int i = 1; i < Action_Queue.Count; ++i)
        Action_Queue.Slot[i] = Action_Queue.Slot[i + 1];
    // The shift leaves the last code standing twice, so its old slot is zeroed before Count drops.
    Action_Queue.Slot[Action_Queue.Count] = 0;
    --Action_Queue.Count;
    return code;
}

void Action_Queue_Clear()
{
    Action_Queue = Action_Queue_Class{};
}
