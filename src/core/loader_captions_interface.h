#pragma once

// What the skin switch (core/ui_action.h) and the language pass ask of the firmware loader's window:
// its caption labels made for a skin, freed without one, and translated.
// The service functions register their implementation in `Loader_Captions` at start-up.

#include "core/interface_slot.h"

class Loader_Captions_Interface
{
public:
    virtual ~Loader_Captions_Interface() = default;

    virtual void LDR_Captions_Create() = 0;
    virtual void LDR_Captions_Free() = 0;
    virtual void LDR_Captions_Translate() = 0;
};

extern Interface_Slot<Loader_Captions_Interface> Loader_Captions;
