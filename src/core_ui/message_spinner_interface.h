#pragma once

// What the message window (core_ui/form_msg.h) asks of the main window's canvas routines: the next
// frame of its waiting spinner. The main window registers its implementation in `Message_Spinner`
// at start-up.

#include "core/interface_slot.h"

class QColor;
class QImage;

class Message_Spinner_Interface
{
public:
    virtual ~Message_Spinner_Interface() = default;

    // The next frame (26 spokes, pen width 2) of the given size: advances index and answers the frame.
    virtual QImage Spinner_Draw(int &index, int width, int height, const QColor &highlight, const QColor &base) = 0;
};

extern Interface_Slot<Message_Spinner_Interface> Message_Spinner;
