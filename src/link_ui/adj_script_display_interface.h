#pragma once

// What the link's script displays ask of the injector adjustment window while the sequencer runs
// its "By_Consumption" and "By_Stand" scripts: the prompt of control word 9, the gauge progress of
// control word 11 and the gauge's step on each tick of the 100 ms counter. The calibration
// implements it and src/app registers it at start-up.

#include "core/interface_slot.h"

#include <QString>

#include <cstdint>

class ADJ_Script_Display_Interface
{
public:
    virtual ~ADJ_Script_Display_Interface() = default;

    // Label_ADJ_Prompt (control word 9 while the adjustment window serves the run).
    virtual void Prompt_Show(const QString &prompt) = 0;
    // Gauge_ADJ_Process progress (control word 11).
    virtual void Gauge_Set(std::int32_t progress) = 0;
    // One tick of the 100 ms counter: the gauge advances by one while the adjustment's Start is
    // down in the stand modes (1 and 2).
    virtual void Counter_Tick() = 0;
};

extern Interface_Slot<ADJ_Script_Display_Interface> ADJ_Script_Display;
