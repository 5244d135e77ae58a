#pragma once

// What the configuration pages ask of the diagnostics. The diagnostics implement them and src/app
// registers them in each slot at start-up.

#include "core/interface_slot.h"

// What the configuration pages ask of the diagnostics.
class Diagnostics_Config_Page_Interface
{
public:
    virtual ~Diagnostics_Config_Page_Interface() = default;

    // The detection button of the configuration page went down (shows the detection window) or up (closes it).
    virtual void Inject_Detect_Button(bool down) = 0;
    virtual void OBD_Controls_Enable(bool enabled) = 0; // the OBD switches of page 5 and their labels
    virtual void OBD_Settings_Form_Fill() = 0; // the OBD settings window, while it is open
    // The configuration was filled in or the lambda type was changed: the oscilloscope follows
    // the controller's lambda type.
    virtual void OSC_Lambda_Type_Follow() = 0;
};

extern Interface_Slot<Diagnostics_Config_Page_Interface> Diagnostics_Config_Page;
