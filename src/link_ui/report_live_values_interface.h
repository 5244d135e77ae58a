#pragma once

// What the live refresh asks of the service report while its window is open: the live values of
// the report filled from the latest status reply.
// The service functions register their implementation in `Report_Live_Values` at start-up.

#include "core/interface_slot.h"

class Report_Live_Values_Interface
{
public:
    virtual ~Report_Live_Values_Interface() = default;

    virtual void PRN_Live_Values_Fill() = 0;
};

extern Interface_Slot<Report_Live_Values_Interface> Report_Live_Values;
