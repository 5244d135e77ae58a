#pragma once

// What the main window's Messenger menu asks of the messenger before it shows the chat window: the
// history loaded, the incoming messages marked, and the chat window's state label; and, at every
// use of the item, another try at the companions that failed to start.
// The service functions register their implementation in `Messenger_Views` at start-up.

#include "core/interface_slot.h"

#include <QString>

class Messenger_Views_Interface
{
public:
    virtual ~Messenger_Views_Interface() = default;

    virtual void Messenger_History_Load() = 0;
    virtual void Messenger_Incoming_Mark() = 0;
    virtual void Messenger_Chat_Label_Set(const QString &label) = 0;
    virtual void Messenger_Companion_Retry() = 0;
};

extern Interface_Slot<Messenger_Views_Interface> Messenger_Views;
