#pragma once

// What the main window's menus and buttons ask of the service functions: the service-report
// window, the firmware loader opened from the connected controller, and the newest newsletter.
// The service functions register their implementation in `Service_Commands` at start-up.

#include "core/interface_slot.h"

class Service_Commands_Interface
{
public:
    virtual ~Service_Commands_Interface() = default;

    virtual void PRN_Show() = 0; // the service-report window
    virtual void LDR_Open() = 0;
    virtual bool FTP_News_Show_Newest() = 0;
};

extern Interface_Slot<Service_Commands_Interface> Service_Commands;
