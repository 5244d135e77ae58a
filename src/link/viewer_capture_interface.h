#pragma once

// What the link asks of the remote view: the frames sent and the replies received, the data file
// written and cleared, the check for the viewer at the end of a re-read, and the car's number and
// tables captured when the configuration is read or written.
// The service functions register their implementation in `Viewer_Capture` at start-up.

#include "core/interface_slot.h"

#include <QByteArray>

class Viewer_Capture_Interface
{
public:
    virtual ~Viewer_Capture_Interface() = default;

    virtual void Viewer_Capture_Car_ID() = 0;
    virtual void Viewer_Capture_Tables() = 0;
    virtual void Viewer_Frame_Save(const QByteArray &frame) = 0;
    virtual void Viewer_Reply_Save(const QByteArray &frame) = 0;
    virtual void Viewer_Data_Write() = 0;
    virtual void Viewer_Data_Clear() = 0;
    virtual void Viewer_Check() = 0;
};

extern Interface_Slot<Viewer_Capture_Interface> Viewer_Capture;
