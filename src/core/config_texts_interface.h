#pragma once

// What the language pass (core_ui) and the identification (link) ask of the configuration editor:
// the lists and texts it builds in the current language.
// The configuration editor registers its implementation in `Config_Texts` at start-up.

#include "core/interface_slot.h"

class Config_Texts_Interface
{
public:
    virtual ~Config_Texts_Interface() = default;

    virtual void CFG_Navigator_Hints() = 0;
    virtual void CFG_Variant_Preheating_Label() = 0;
    virtual void RPM_Source_List_Build() = 0;
    virtual void RPM_Source_Ranges_Apply() = 0;
    virtual void YW_Functions_Build() = 0;
};

extern Interface_Slot<Config_Texts_Interface> Config_Texts;
