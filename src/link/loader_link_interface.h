#pragma once

// What the link asks of the firmware loader: its replies and retries, the connection found or lost
// under it, the update check after a connection, the car file restored around an update (actions 46
// and 49), and its window (word 112).
// The service functions register their implementation in `Loader_Link` at start-up.

#include "core/interface_slot.h"

class Loader_Link_Interface
{
public:
    virtual ~Loader_Link_Interface() = default;

    virtual void LDR_Update_Check() = 0;
    virtual void Loader_Config_Restore() = 0;
    virtual void Loader_Config_Restore_Done() = 0;
    virtual void Loader_Reply() = 0;
    virtual void Loader_Link_Lost() = 0;
    virtual void Loader_Connect() = 0;
    // A frame of the bootloader address went unanswered below the link's try limit: resend,
    // reconnect or move the record back.
    virtual void Loader_Retry() = 0;
    virtual void Loader_Show() = 0; // the firmware loader window, without a controller
};

extern Interface_Slot<Loader_Link_Interface> Loader_Link;
