#pragma once
// A connected link whose configuration is read (the connect script or a read-again script), for the
// length of a scope: at its end the link is disconnected, the scripts ended and the action queue
// emptied, whatever the test did between.

#include "core/globals.h"
#include "link/action_queue.h"
#include "link/scripts.h"

struct Connect_Script_Scope
{
    Connect_Script_Scope() = default;
    Connect_Script_Scope(const Connect_Script_Scope &) = delete;
    Connect_Script_Scope &operator=(const Connect_Script_Scope &) = delete;
    ~Connect_Script_Scope()
    {
        Link_Connected = false;
        Scripts_State = Scripts_State_Class{};
        Action_Queue_Clear();
    }
};
