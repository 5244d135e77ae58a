#pragma once

// What the actions and displays on a status reply and the link's window ask of the calibration. The
// calibration implements them and src/app registers it in each slot at start-up.

#include "core/interface_slot.h"

// The calibration's views that the displays refresh after each status reply.
class Calibration_Live_Views_Interface
{
public:
    virtual ~Calibration_Live_Views_Interface() = default;

    virtual void ACB_Compare_Live() = 0;
    virtual void ACB_Innov_Vacuum_Draw() = 0;
    virtual void IC_Percent_Show() = 0;
    virtual void FAC_Live_Markers() = 0;
    virtual void RPM_Div_Live() = 0;
    // The RPM diagnostics window, while it is open, shows the engine speed of the reply.
    virtual void RPM_Diagnostics_Live() = 0;
};

extern Interface_Slot<Calibration_Live_Views_Interface> Calibration_Live_Views;

// What the actions on a status reply and the link's window ask of the calibration's runs and tools.
class Calibration_Live_Actions_Interface
{
public:
    virtual ~Calibration_Live_Actions_Interface() = default;

    virtual void ACB_Start_Stop() = 0;
    // The adjustment's Start goes up and its run stops (the engine stopped, the gas pressure dropped).
    virtual void ADJ_Stop() = 0;
    // After the status decoder's sample while the adjustment runs: the current cylinder's petrol
    // value, or its gas value and factor, from the sums of the phase.
    virtual void ADJ_Live_Sample() = 0;
    virtual void DIC_Message_Place(bool) = 0;
    virtual void RPM_Histogram_Draw() = 0;
    virtual int RPM_Level_Index(int sensitivity) = 0;
    // After a curve reply (the points written): selections, edge flag and fixed point, redraw.
    virtual void CLB_Curve_Received() = 0;
    // A configuration write ended: the running auto-calibration or injector adjustment restarts
    // the wait of its step.
    virtual void Write_Done() = 0;
};

extern Interface_Slot<Calibration_Live_Actions_Interface> Calibration_Live_Actions;
