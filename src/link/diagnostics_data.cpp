/*
 * Holds the shared diagnostics state; a push tests for room first, so a full queue leaves the
 * pending flag untouched.
 */
#include "link/diagnostics_data.h"

Diagnostics_State Diagnostics_Data;

bool Diagnostics_State::OBD_Command_Queue_Push(std::int32_t command)
{
    if (OBD_Command_Queue.size() >= 20)
        return false;
    OBD_Send_Pending = true;
    if (OBD_Command_Queue.contains(command))
        return false;
    OBD_Command_Queue.append(command);
    return true;
}
