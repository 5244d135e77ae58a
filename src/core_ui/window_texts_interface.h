#pragma once

// What the language pass (core_ui/lng_apply.h) asks of the main window: the window whose controls
// it finds by name, and the texts that the window composes itself (menus, caption, info line, the
// level-mode hint, the range check's captions, the work-mode label). The main window registers its
// implementation in `Window_Texts` at start-up.

#include "core/interface_slot.h"

class QWidget;

class Window_Texts_Interface
{
public:
    virtual ~Window_Texts_Interface() = default;

    // The main window itself (nullptr before it exists); its controls are found by name.
    virtual QWidget *Main_Window_Widget() = 0;
    // Every menu caption in the current language, and the menu items' shown and enabled states.
    virtual void Menu_Translate() = 0;
    virtual void GEN_Update_Caption() = 0;
    virtual void GEN_Update_Level_Mode() = 0;
    virtual void ERR_Range_Captions() = 0;
    // The info line while a controller is connected, and the controller's last work mode as the
    // work-mode button shows it (1 petrol, 2 automatic, 4 gas, 0 none yet).
    virtual void Info_Line_Update() = 0;
    virtual int Work_Mode() = 0;
};

extern Interface_Slot<Window_Texts_Interface> Window_Texts;
