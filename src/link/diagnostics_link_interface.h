#pragma once

// What the link asks of the diagnostics, cut by the link's routine that asks: the steps and conditions
// of the sequencer's words, what the link engine tells them and the views the reply decoders refresh.
// The diagnostics implement them and src/app registers them in each slot at start-up.

#include "core/interface_slot.h"

#include <cstdint>
#include <span>

// The diagnostics' steps and conditions that the sequencer's words run: the OBD exchange, the
// temperature list, the detection.
class Diagnostics_Script_Steps_Interface
{
public:
    virtual ~Diagnostics_Script_Steps_Interface() = default;

    // Action words 84 .. 91 of the OBD exchange; the decoders take the reply just received.
    virtual void OBD_Request_Announce() = 0;
    virtual void OBD_Request_Send() = 0;
    virtual void OBD_Answer_Read() = 0;
    virtual void OBD_Answer_Decode(std::span<const std::uint8_t> reply) = 0;
    virtual void OBD_Scan_Config_Send() = 0;
    virtual void OBD_Status_Read() = 0;
    virtual void OBD_Status_Update(std::span<const std::uint8_t> reply) = 0;
    virtual void OBD_Hold_Resume(bool resume) = 0;
    virtual void OBD_Err_Clear_Defaults() = 0;
    virtual void Inject_Detect_Result() = 0;
    virtual void MAP_Temper_List_Fill() = 0;
    virtual bool OBD_On_Checked() = 0; // CheckBox_OBD_On ticked
    virtual bool MapT_Refresh_Checked() = 0; // CheckBox_MapT_Refresh ticked
};

extern Interface_Slot<Diagnostics_Script_Steps_Interface> Diagnostics_Script_Steps;

// What the link engine tells the diagnostics after each status reply and when the link comes or
// goes.
class Diagnostics_Link_Events_Interface
{
public:
    virtual ~Diagnostics_Link_Events_Interface() = default;

    virtual void OSC_Sample_Append() = 0;
    virtual void OSC_Image_Redraw() = 0;
    virtual void Inject_Detect_Animate() = 0;
    virtual void OBD_Link_Changed(bool connected) = 0;
    virtual void OSC_Measure_Uncheck() = 0; // unticks CheckBox_OSC_Measure (ends measure mode)
    virtual void OSC_Measure_Enable(bool) = 0;
};

extern Interface_Slot<Diagnostics_Link_Events_Interface> Diagnostics_Link_Events;

// The diagnostics' views that the reply decoders and the identification refresh.
class Diagnostics_Reply_Views_Interface
{
public:
    virtual ~Diagnostics_Reply_Views_Interface() = default;

    virtual void OBD_Err_Clear_Form_Fill() = 0;
    virtual void OBD_Link_State_Show(bool on) = 0;
    virtual void OBD_Trim_Row_Setup(bool) = 0;
};

extern Interface_Slot<Diagnostics_Reply_Views_Interface> Diagnostics_Reply_Views;
