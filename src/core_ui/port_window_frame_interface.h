#pragma once

// What the message window asks of the port search window: its frame, below which message kind 17
// sits. The port search window (link_ui) registers its implementation in `Port_Window_Frame` at
// start-up.

#include "core/interface_slot.h"

#include <QRect>

class Port_Window_Frame_Interface
{
public:
    virtual ~Port_Window_Frame_Interface() = default;

    // Empty while the window has none.
    virtual QRect Port_Window_Geometry() = 0;
};

extern Interface_Slot<Port_Window_Frame_Interface> Port_Window_Frame;
