#pragma once

// What the link (after a status reply) and the main window ask of the configuration editor's lambda
// traces: a sample added, the trace drawn, the trace of the interactive view cleared.
// The configuration editor registers its implementation in `Lambda_Trace_Views` at start-up.

#include "core/interface_slot.h"

class Lambda_Trace_Views_Interface
{
public:
    virtual ~Lambda_Trace_Views_Interface() = default;

    virtual void LS_Trace_Add() = 0;
    virtual void LS_Trace_Draw() = 0;
    virtual void LS_F1_Trace_Add() = 0;
    virtual void LS_F1_Trace_Draw() = 0;
    virtual void LS_F1_Trace_Reset() = 0;
};

extern Interface_Slot<Lambda_Trace_Views_Interface> Lambda_Trace_Views;
