#pragma once
// A connected link whose connect script runs, for the length of a scope: at its end the link is
// disconnected, the script ended and the action queue emptied, whatever the test did between.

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
        Scripts_State.Connect_Script_Running = false;
        Action_Queue_Clear();
    }
};
