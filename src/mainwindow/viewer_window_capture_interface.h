#pragma once

// What the main window and the configuration editor ask of the remote view when the windows shown
// or the gas buttons change: the windows' state and the gas buttons written to its data.
// The service functions register their implementation in `Viewer_Window_Capture` at start-up.

#include "core/interface_slot.h"

class Viewer_Window_Capture_Interface
{
public:
    virtual ~Viewer_Window_Capture_Interface() = default;

    virtual void Viewer_GAS_Write(bool mode) = 0;
    virtual void Viewer_Windows_Write() = 0;
};

extern Interface_Slot<Viewer_Window_Capture_Interface> Viewer_Window_Capture;
