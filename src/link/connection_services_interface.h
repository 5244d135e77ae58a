#pragma once

// What the link and the windows above it ask of the usage log and the messenger: an event written
// to the usage log (true when an upload started), and the messenger's poll when the connection
// comes or goes and on the main window's timer.
// The service functions register their implementation in `Connection_Services` at start-up.

#include "core/interface_slot.h"

#include <QString>

#include <cstdint>

class Connection_Services_Interface
{
public:
    virtual ~Connection_Services_Interface() = default;

    virtual bool Log_Event(std::uint8_t type, const QString &text) = 0;
    virtual void Messenger_Poll(bool now) = 0;
};

extern Interface_Slot<Connection_Services_Interface> Connection_Services;
