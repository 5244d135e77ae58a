#pragma once

// What the level-sensor group of the sensors page (built by the main window) and the interactive
// view ask of the configuration editor: the handlers of the group's controls.
// The configuration editor registers its implementation in `Level_Sensor_Group` at start-up.

#include "core/interface_slot.h"

class Level_Sensor_Group_Interface
{
public:
    virtual ~Level_Sensor_Group_Interface() = default;

    virtual void ComboBox_CFG_GLS_TypeChange() = 0;
    // The level-sensor group of the sensors page: the handlers of its controls (threshold bar n is
    // 1..5; the mode label's click is the mode button's).
    virtual void TrackBar_CFG_GLS_PosChange(int n) = 0;
    virtual void CheckBox_CFG_GLS_Invert_OnClick() = 0;
    virtual void CheckBox_CFG_GLS_Low_OnClick() = 0;
    virtual void CheckBox_CFG_GLS_Sound_OnClick() = 0;
    virtual void CheckBox_CFG_GLS_DIN_OnClick() = 0;
    virtual void EditFloat_CFG_GLS_SW_StandChange() = 0;
    virtual void Button_CFG_GLS_SW_StandClick() = 0;
    virtual void Button_CFG_GLS_SW_ClearClick() = 0;
    virtual void Button_CFG_GLS_SW_ModeClick() = 0;
    virtual void Button_CFG_GLS_CNPClick() = 0;
};

extern Interface_Slot<Level_Sensor_Group_Interface> Level_Sensor_Group;
