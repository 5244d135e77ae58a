#pragma once

// What the live refresh and the link's window routines ask of the configuration editor: its views
// after a status reply, the per-cylinder panels and labels, and its part of an identification.
// The configuration editor registers its implementation in `Live_Config_Views` at start-up.

#include "core/interface_slot.h"

#include <QString>

class Live_Config_Views_Interface
{
public:
    virtual ~Live_Config_Views_Interface() = default;

    virtual void CFG_Group_Live_RPM_Show() = 0; // the pop-up's RPM edit after a status reply
    virtual void Config_Live_Show() = 0; // the configuration pages' live edits after a status reply
    virtual void CNP_Live_Show() = 0;
    virtual void GLS_Calibration_Step() = 0;
    virtual void Injector_Gauges_Update(bool alarm) = 0;
    virtual void GLS_Leds_Refresh() = 0;
    virtual void GLS_Voltage_Marker_Draw(int full_scale) = 0;
    virtual void Injector_Timing_Bars_Update() = 0;
    virtual QString IRC_Label_Text(int row, int cylinder) = 0; // row 1 or 2, cylinder 1..8
    virtual void IRC_Label_Set_Text(int row, int cylinder, const QString &) = 0;
    virtual void IRC_Labels_Transparent() = 0;
    virtual void Injector_Panels_Rebuild() = 0;
    // The per-cylinder rows and widgets freed (a new identification).
    virtual void Injector_Panels_Free() = 0;
    // The season switch's enabling (link side, after the injector type defaults).
    virtual void CFG_Enable_Season_Auto(bool) = 0;
    // Consequences of a new cylinder count (settings, per-cylinder panels, gas buttons).
    virtual void CFG_Cylinders_Changed() = 0;
    // The configuration pages' part of the feature switches, after every identification.
    virtual void CFG_Features_Apply() = 0;
};

extern Interface_Slot<Live_Config_Views_Interface> Live_Config_Views;
