#pragma once

// What reading, writing and applying the settings file (core/settings.h) asks of the main window:
// the sections of the file that the window keeps (colour scheme, sounds, range check, indicator
// places), and applying what was read to the window. The main window registers its
// implementations at start-up.

#include "core/interface_slot.h"

// The window's sections of the settings file: their defaults, their reading and their writing
// (both with the settings file held).
class Window_Settings_Interface
{
public:
    virtual ~Window_Settings_Interface() = default;

    virtual void Color_Defaults() = 0;
    virtual void Color_Load() = 0;
    virtual void Color_Save() = 0;
    virtual void Sound_Defaults() = 0; // sets Settings.Sound_ON
    virtual void Sound_Load() = 0;
    virtual void Sound_Save() = 0;
    virtual void ERR_Range_Defaults() = 0;
    virtual void ERR_Range_Load() = 0;
    virtual void ERR_Range_Save() = 0;
    virtual void ICO_Places_Save() = 0;
    // The interactive view's page at the defaults.
    virtual void F1_Page_Init() = 0;
    // The three status colours of the Options dialog and legend, after the first reading.
    virtual void Status_Colors_Apply() = 0;
};

// Applying the settings to the window: its controls (buttons, check boxes, page), the menu items
// that depend on them, the Language submenu, the texts and fonts, the port search's automatic flag,
// and the hidden test value of the car-file key arming Timer_EB.
class Window_Settings_Apply_Interface
{
public:
    virtual ~Window_Settings_Apply_Interface() = default;

    virtual void Main_Window_Apply() = 0;
    virtual void Menus_Setup() = 0;
    virtual void Menu_Language_Build() = 0;
    virtual void Port_Search_Auto_Set(bool on) = 0;
    virtual void Settings_EB_Armed() = 0;
    virtual void LNG_Apply_All() = 0;
    virtual void LNG_Apply_Menus() = 0;
    virtual void Main_Fonts_Refresh() = 0;
};

extern Interface_Slot<Window_Settings_Interface> Window_Settings;
extern Interface_Slot<Window_Settings_Apply_Interface> Window_Settings_Apply;
