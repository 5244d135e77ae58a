#pragma once

// What the queue of user-interface actions (core/ui_action.h) asks of the main window: its state
// (UI_Window_State), the skin switch, the floating indicators, the redraws it posts, and the
// warning it raises. The main window registers its implementation in `UI_Action_Window` at start-up.

#include "core/color_items.h"
#include "core/interface_slot.h"

#include <QString>

class UI_Action_Window_Interface
{
public:
    virtual ~UI_Action_Window_Interface() = default;

    // The window's state and its change.
    virtual int Main_Window_State() = 0;
    virtual void Main_Window_State_Set(int state) = 0;

    // Skins: the manager switched on or off, the skin it shows, the Options dialog's skin check box.
    virtual void Skin_Manager_Active(bool on) = 0;
    virtual void Skin_Manager_Skin(const QString &skin) = 0;
    virtual void Options_Skin_Enable() = 0;

    // Floating indicator windows.
    virtual void ICO_Minimise_All() = 0;
    virtual void ICO_Restore_All() = 0;

    // Redraws: colours, fonts, the OBD labels' font for n types, the pages' texts.
    virtual void Color_Apply_Main() = 0;
    virtual void Main_Fonts_Refresh() = 0;
    virtual void OBD_Labels_Font(int n) = 0;
    virtual void LNG_Apply_Pages() = 0;

    // A message on the status line in the colour of a colour-scheme item, and an alert sound.
    virtual void IND_Add_Message(const QString &text, Color_Item_Id colour_item) = 0;
    virtual void Sound_Event(int event) = 0;
};

extern Interface_Slot<UI_Action_Window_Interface> UI_Action_Window;
