#pragma once

// What the core asks of the diagnostics (OBD scanner, oscilloscope, test windows): their part of the
// settings file and their queued window actions. The diagnostics' state that the link reads and sets
// is Diagnostics_Data (link/diagnostics_data.h). The diagnostics implement these interfaces and src/app
// registers them in each slot at start-up; the libraries above the core declare their own.

#include "core/interface_slot.h"

#include <QString>

// The OBD scanner's working file: Oscilloscope_Dir + "Scan.tmp".
QString OBD_Scan_File();

// The diagnostics' part of the settings file: their keys read and written with the others, and what
// the reader resets.
class Diagnostics_Settings_Interface
{
public:
    virtual ~Diagnostics_Settings_Interface() = default;

    virtual void OSC_Channel_Map_Default() = 0;
    virtual void OBD_Page_Reset() = 0;
    virtual void OBD_Settings_Load() = 0; // OBD_* keys from the held settings file
    // Range of the oscilloscope scale control of that name (UpDown_OSC_Scale_Left_Time, ..._Left_RPM,
    // ..._Right_Temp, ..._Right_Press); false while the oscilloscope page has not set it (the
    // stored maximum is then kept).
    virtual bool OSC_Scale_Range(const QString &control_name, int &min, int &max) = 0;
    virtual void OBD_Settings_Save() = 0; // OBD_* keys into the held settings file
    virtual void OSC_Settings_Save() = 0; // OSC_* keys into the held settings file
};

extern Interface_Slot<Diagnostics_Settings_Interface> Diagnostics_Settings;

// The diagnostics' queued window actions.
class Diagnostics_UI_Actions_Interface
{
public:
    virtual ~Diagnostics_UI_Actions_Interface() = default;

    virtual void OSC_Channel_Pick_Apply() = 0;
};

extern Interface_Slot<Diagnostics_UI_Actions_Interface> Diagnostics_UI_Actions;
