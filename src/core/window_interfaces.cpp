/*
 * Defines the slots through which the core calls the main window; each is constructed with a
 * descriptive text alone, without an implementation.
 */
#include "core/ui_action_window_interface.h"
#include "core/window_settings_interface.h"

Interface_Slot<Window_Settings_Interface> Window_Settings("Window_Settings (the main window's settings sections)");
Interface_Slot<Window_Settings_Apply_Interface> Window_Settings_Apply("Window_Settings_Apply (settings applied to the main window)");
Interface_Slot<UI_Action_Window_Interface> UI_Action_Window("UI_Action_Window (the main window as the action queue sees it)");
