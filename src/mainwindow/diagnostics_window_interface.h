#pragma once

// What the main window asks of the diagnostics: the windows its menus show and the pages it builds
// and places. The diagnostics implement them and src/app registers them in each slot at start-up.

#include "core/interface_slot.h"

#include <cstdint>

// The diagnostics' windows that the main window's menus and buttons show.
class Diagnostics_Windows_Interface
{
public:
    virtual ~Diagnostics_Windows_Interface() = default;

    virtual void Drive_Test_Show() = 0; // the test-drive window
    virtual void RxTx_Data_Show() = 0; // the raw frame monitor
    virtual void PV_Show() = 0; // the petrol-time to vacuum ratio (SpeedButton_GEN_LS_Fac)
    virtual void MAP_Temper_Show() = 0; // the temperature-correction list (Button_GEN_MT)
    virtual void OBD_Err_Counter_Show() = 0; // the "Error set" window's count of clearings, while it is open
};

extern Interface_Slot<Diagnostics_Windows_Interface> Diagnostics_Windows;

// The diagnostics' pages as the main window builds, places and refreshes them.
class Diagnostics_Layout_Interface
{
public:
    virtual ~Diagnostics_Layout_Interface() = default;

    virtual void OBD_Page_Refresh() = 0;
    virtual void OBD_Types_Build(std::uint8_t rows) = 0;
};

extern Interface_Slot<Diagnostics_Layout_Interface> Diagnostics_Layout;
