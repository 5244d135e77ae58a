#pragma once

// What the language pass and the user font ask of the diagnostics. The diagnostics implement them and
// src/app registers them in each slot at start-up.

#include "core/interface_slot.h"

#include <QList>
#include <QString>

#include <array>

class QLabel;

// What the language pass asks of the diagnostics.
class Diagnostics_Language_Interface
{
public:
    virtual ~Diagnostics_Language_Interface() = default;

    virtual void OBD_Page_Translate() = 0;
    virtual void OSC_Image_Redraw() = 0;
    virtual void OSC_Scale_Labels_Text() = 0;
    virtual QString OSC_Slot_Caption_TempVap() = 0;
    virtual QString OSC_Slot_Caption_TempGas() = 0;
    virtual QString OSC_Slot_Caption_PressDiff() = 0;
    virtual QString OSC_Slot_Caption_Lambda() = 0;
    virtual QString OSC_Slot_Caption_PressColl() = 0;
};

extern Interface_Slot<Diagnostics_Language_Interface> Diagnostics_Language;

// The diagnostics' labels that the user font sizes.
class Diagnostics_Fonts_Interface
{
public:
    virtual ~Diagnostics_Fonts_Interface() = default;

    // Oscilloscope scale labels in groups of four (fitted to "32", "8000", "2.4", "153").
    virtual QList<std::array<QLabel *, 4>> OSC_Scale_Label_Groups() = 0;
    // The OBD page's value labels in row order.
    virtual QList<QLabel *> OBD_Value_Labels() = 0;
};

extern Interface_Slot<Diagnostics_Fonts_Interface> Diagnostics_Fonts;
