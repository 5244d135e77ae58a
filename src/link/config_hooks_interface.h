#pragma once

// What the link asks of the configuration editor when the configuration or the car file changes:
// the car file applied and saved, the controls filled from the configuration, the car's number,
// owner and data, the service-time window, the level-sensor type, and the group pop-up at a
// disconnect.
// The configuration editor registers its implementation in `Config_Hooks` at start-up.

#include "core/interface_slot.h"

#include <QString>

class Config_Hooks_Interface
{
public:
    virtual ~Config_Hooks_Interface() = default;

    virtual void CFG_Apply() = 0; // loaded car file -> Config_Object and the window (action 9)
    virtual void CFG_Save() = 0; // current configuration -> car file, at once or waiting for a read of the configuration
    virtual void CFG_Save_Waited() = 0; // action 10: a save that waited, then what follows it
    // The link ends (or the program closes) with a save waiting: made now when what the program
    // holds is whole (no read of the configuration was under way), else the user is told it was not.
    virtual void CFG_Save_Waiting_End(bool whole) = 0;
    virtual void CFG_To_Controls() = 0; // every configuration control from Config_Object, nothing sent
    virtual bool CFG_Number_Changed() = 0;
    virtual void CFG_Car_ID_New() = 0;
    virtual void CFG_Car_Owner_Read(const QString &) = 0;
    virtual void Car_Data_To_Controls() = 0;
    virtual void TS_Form_Fill() = 0;
    virtual void CFG_LS_Type_Apply() = 0;
    virtual void CFG_Group_Close() = 0; // closes the pop-up (disconnect)
};

extern Interface_Slot<Config_Hooks_Interface> Config_Hooks;
