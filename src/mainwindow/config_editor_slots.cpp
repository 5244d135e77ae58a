/*
 * Defines the slots through which the main window reaches the configuration editor, each
 * constructed with a text naming the slot and that editor.
 */
#include "mainwindow/config_commands_interface.h"
#include "mainwindow/config_indicators_interface.h"
#include "mainwindow/interactive_view_config_interface.h"

Interface_Slot<Config_Commands_Interface> Config_Commands("Config_Commands (configuration editor)");
Interface_Slot<Config_Indicators_Interface> Config_Indicators("Config_Indicators (configuration editor)");
Interface_Slot<Interactive_View_Config_Interface> Interactive_View_Config("Interactive_View_Config (configuration editor)");
