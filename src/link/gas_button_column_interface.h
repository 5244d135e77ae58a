#pragma once

// What the link, the main window and the live refresh ask of the per-cylinder gas buttons of the
// indicator column (owned by the configuration editor).
// The configuration editor registers its implementation in `Gas_Button_Column` at start-up.

#include "core/interface_slot.h"

class Gas_Button_Column_Interface
{
public:
    virtual ~Gas_Button_Column_Interface() = default;

    // The gas mark of cylinder c (1..8) that the last commit of the gas buttons left, which the
    // gas-on request sends; the request then clears the marks.
    virtual bool Gas_Buttons_State_Get(int cylinder) = 0;
    virtual void Gas_Buttons_State_Clear() = 0;
    virtual void Gas_Buttons_Enable(bool) = 0;
    virtual bool Cylinder_Gas_Button_Down(int cylinder) = 0; // 1..8; false without a button
    virtual void Cylinder_Gas_Button_Set(int cylinder, bool down) = 0;
    virtual bool Cylinder_Gas_Button_Enabled(int cylinder) = 0; // 1..8; the button exists and is enabled
    virtual void Gas_Button_Master_Click() = 0;
    virtual bool Gas_Buttons_Any_Down() = 0;
    virtual void Gas_Buttons_Commit() = 0;
    virtual void Gas_Buttons_Set_Down(bool) = 0;
    virtual void Gas_Buttons_Visibility_Refresh() = 0;
    // Each cylinder's gas button (and its copy in the interactive view) follows its lock box.
    virtual void Gas_Cylinder_Controls_Follow() = 0;
};

extern Interface_Slot<Gas_Button_Column_Interface> Gas_Button_Column;
