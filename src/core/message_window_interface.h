#pragma once

// What the message logic (core/msg.h) asks of the message window and of the port search window:
// one virtual function per routine. The message window (core_ui) registers its implementation in
// `Message_Window`, the port search window (link_ui) its own in `Port_Window`, at start-up.

#include "core/interface_slot.h"

#include <QString>

class Message_Window_Interface
{
public:
    virtual ~Message_Window_Interface() = default;

    virtual void Window_Show() = 0;                               // show MSG_Kind now: texts, layout, buttons
    virtual void Window_Hide() = 0;                               // the message has closed
    virtual void Window_Countdown(const QString &countdown_text) = 0; // one countdown tick
    virtual void Window_Button_Pressed() = 0;                     // a button was pressed: stop the picture
};

class Port_Window_Interface
{
public:
    virtual ~Port_Window_Interface() = default;

    // Message kind 16 has shown: the port search window's Timer_Show starts.
    virtual void Port_Search_Timer_Start() = 0;
};

extern Interface_Slot<Message_Window_Interface> Message_Window;
extern Interface_Slot<Port_Window_Interface> Port_Window;
