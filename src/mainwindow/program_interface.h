#pragma once

// What the main window asks of the program that runs it: one virtual function per routine. The
// program registers its implementation in `Program` at start-up.

#include "core/interface_slot.h"

class Program_Interface
{
public:
    virtual ~Program_Interface() = default;

    // The main window has closed for good.
    virtual void Main_Closed() = 0;
};

extern Interface_Slot<Program_Interface> Program;
