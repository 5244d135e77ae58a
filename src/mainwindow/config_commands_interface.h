#pragma once

// What the main window's menus, hot keys and buttons ask of the configuration editor: its pages,
// dialogs and windows.
// The configuration editor registers its implementation in `Config_Commands` at start-up.

#include "core/interface_slot.h"

#include <cstdint>

class Config_Commands_Interface
{
public:
    virtual ~Config_Commands_Interface() = default;

    virtual void CFG_Page_Show(std::int16_t) = 0;
    virtual void CFG_Open_Dialog() = 0;
    virtual void CFG_Save_Dialog() = 0;
    virtual bool CFG_Edit_Focused() = 0; // an edit field of the main window has the focus
    virtual void CFG_Log_Update() = 0;
    virtual void TS_Show() = 0;  // the service-time window
    virtual void GLS_Show() = 0; // the gas-level sensor calibration window
    virtual void Menu_File_Prn_ManualClick() = 0;
    virtual void Inject_Set_Panel_Build() = 0;
    // Main-window handlers that belong to the configuration editor.
    virtual void Button_GEN_IDClick() = 0;
};

extern Interface_Slot<Config_Commands_Interface> Config_Commands;
