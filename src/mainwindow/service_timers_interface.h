#pragma once

// What the main window's start and timers ask of the service functions: the update check's pop-up
// timer at start, the usage log's upload retry, and the master mode's poll.
// The service functions register their implementation in `Service_Timers` at start-up.

#include "core/interface_slot.h"

class Service_Timers_Interface
{
public:
    virtual ~Service_Timers_Interface() = default;

    virtual void FTP_Close_Timer_Start() = 0;
    virtual void Log_Upload_Timer() = 0;
    virtual void Master_Poll() = 0;
};

extern Interface_Slot<Service_Timers_Interface> Service_Timers;
