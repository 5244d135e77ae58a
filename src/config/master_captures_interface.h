#pragma once

// What the configuration editor asks of the remote view in master mode, where there is no controller
// to write to: a change is captured as the frames that would have carried it and written for the
// client instead. The service functions register their implementation in `Master_Captures` at
// start-up.

#include "core/interface_slot.h"

class Master_Captures_Interface
{
public:
    virtual ~Master_Captures_Interface() = default;

    // The switching RPM points just stored: injector table 5, which carries them, captured and the
    // data file for the client written anew.
    virtual void Viewer_Capture_RPM() = 0;
};

extern Interface_Slot<Master_Captures_Interface> Master_Captures;
