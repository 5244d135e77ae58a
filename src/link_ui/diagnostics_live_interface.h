#pragma once

// What the actions and displays on a status reply and the link's window ask of the diagnostics. The
// diagnostics implement them and src/app registers them in each slot at start-up.

#include "core/interface_slot.h"

#include <QString>

#include <cstdint>

class QByteArray;

// The frames the raw frame monitor shows while the communication trace is on.
enum class RxTx_Frame_Kind { Sent, Received, Faulty };

// What the actions and displays on a status reply ask of the diagnostics.
class Diagnostics_Live_Interface
{
public:
    virtual ~Diagnostics_Live_Interface() = default;

    virtual void Drive_Test_Update() = 0;
    virtual void PV_Ratio_Update() = 0;
    virtual void OSC_Record_Append() = 0;
    virtual std::int32_t OSC_Slot_Value_TempVap() = 0;
    virtual std::int32_t OSC_Slot_Value_TempGas() = 0;
    virtual std::int32_t OSC_Slot_Value_PressDiff() = 0;
    virtual std::int32_t OSC_Slot_Value_Lambda() = 0;
    virtual std::int32_t OSC_Slot_Value_PressColl() = 0;
};

extern Interface_Slot<Diagnostics_Live_Interface> Diagnostics_Live;

// The raw frame monitor as the link's window fills it.
class Diagnostics_Frame_Monitor_Interface
{
public:
    virtual ~Diagnostics_Frame_Monitor_Interface() = default;

    virtual void RxTx_Data_Add_Line(const QString &line) = 0; // frame monitor: a diagnostic line
    virtual void RxTx_Eeprom_Show() = 0;
    virtual void RxTx_Frame_Show(RxTx_Frame_Kind kind, const QByteArray &bytes) = 0; // frame monitor: a frame
};

extern Interface_Slot<Diagnostics_Frame_Monitor_Interface> Diagnostics_Frame_Monitor;
