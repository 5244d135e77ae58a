#pragma once

// What the identification of a controller (link/ident.h) asks of the configuration editor: the views
// and type lists that depend on the firmware.
// The configuration editor registers its implementation in `Identification_Views` at start-up.

#include "core/interface_slot.h"
#include "core/settings.h" // TColor

class Identification_Views_Interface
{
public:
    virtual ~Identification_Views_Interface() = default;

    virtual void CFG_Variant_Apply() = 0;
    virtual void CNP_Close() = 0; // consumption window closed (firmware below level 87)
    virtual void GLS_Types_Build() = 0;
    virtual void MAP_Types_Build_For_Model() = 0;
    virtual void PI_Polarity_Pos_Draw(TColor) = 0;
};

extern Interface_Slot<Identification_Views_Interface> Identification_Views;
