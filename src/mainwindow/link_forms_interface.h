#pragma once

// What the main window's handlers ask of the link's windows (link_ui lies above the main window):
// the injection-time averaging behind the column's buttons, the serial-number window behind its
// menu item, and the open-injector switch that the fault check reads. link_ui implements them
// (Link_Window_Class) and src/app registers that instance at start-up.

#include "core/interface_slot.h"

// The averaging of the shown injection times and the correction button of the indicator column.
class Injector_Averaging_Interface
{
public:
    virtual ~Injector_Averaging_Interface() = default;

    virtual void DATA_Avg_Clear_Gas() = 0;
    virtual void DATA_Avg_Clear_Petrol() = 0;
    virtual void DATA_Avg_Stop() = 0; // Timer_AVR stopped, "A" on the averaging button, label rows transparent
    virtual void DATA_IRC_Apply() = 0; // the correction button's work on the calibration points
};

extern Interface_Slot<Injector_Averaging_Interface> Injector_Averaging;

// The serial-number window of the Number menu item.
class Serial_Number_Window_Interface
{
public:
    virtual ~Serial_Number_Window_Interface() = default;

    virtual void NUM_Show() = 0;
};

extern Interface_Slot<Serial_Number_Window_Interface> Serial_Number_Window;

// What the status line's fault check and the car file's summary read.
class Fault_Check_Inputs_Interface
{
public:
    virtual ~Fault_Check_Inputs_Interface() = default;

    virtual bool Open_Injector_Check() = 0; // Label_CFG_OpenInjGP is enabled
};

extern Interface_Slot<Fault_Check_Inputs_Interface> Fault_Check_Inputs;
