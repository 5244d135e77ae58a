#pragma once

// What the main window's indicator column, colours, gauges and work-mode display ask of the
// configuration editor.
// The configuration editor registers its implementation in `Config_Indicators` at start-up.

#include "core/interface_slot.h"

#include <cstdint>

class Config_Indicators_Interface
{
public:
    virtual ~Config_Indicators_Interface() = default;

    virtual void CFG_Defaults_Highlight() = 0;
    virtual void CFG_Group_Show(std::uint8_t) = 0; // quick-configuration pop-up for a group
    virtual void Injector_Widgets_Recolor() = 0; // per-cylinder labels and bars, in the colour scheme
    virtual void Injector_Picture_Show() = 0;
    // Time window (microseconds) of an injector type (index in Injector_Type_Names) for the jet
    // indicator; false, outputs untouched, for a type without one.
    virtual bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi) = 0;
    virtual void CNP_Show_Level_Mode(bool) = 0;
    virtual void CNP_Show_Level_Start() = 0;
    virtual void GLS_Controls_Fill() = 0;
    virtual void GLS_Leds_Set(bool red, bool g1, bool g2, bool g3, bool g4, bool g5, bool yellow) = 0;
    virtual void GLS_Leds_Cache_Clear() = 0;
};

extern Interface_Slot<Config_Indicators_Interface> Config_Indicators;
