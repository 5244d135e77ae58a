#pragma once

// What the message logic (core/msg.h) asks of the configuration editor when the user answers one of
// its questions: the configuration's defaults restored, and the transfer of a part to the controller.
// The configuration editor registers its implementation in `Config_Answers` at start-up.

#include "core/interface_slot.h"

class Config_Answers_Interface
{
public:
    virtual ~Config_Answers_Interface() = default;

    // The answer to the restore-defaults question: the configuration's defaults, and the transfer
    // of the restored part to the controller.
    virtual void CFG_Reset_Defaults() = 0;
    virtual void CFG_Transmit(int code) = 0;
};

extern Interface_Slot<Config_Answers_Interface> Config_Answers;
