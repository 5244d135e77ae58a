#pragma once

#include "core/config_answers_interface.h"
#include "core/config_texts_interface.h"
#include "link/config_hooks_interface.h"
#include "link/gas_button_column_interface.h"
#include "link/identification_views_interface.h"
#include "link/lambda_trace_views_interface.h"
#include "link/temp_table_check_interface.h"
#include "link_ui/live_config_views_interface.h"
#include "mainwindow/config_commands_interface.h"
#include "mainwindow/config_indicators_interface.h"
#include "mainwindow/interactive_view_config_interface.h"

// The configuration editor's implementations of the interfaces that the layers below it call, which
// src/app registers at start-up.
Config_Answers_Interface &Config_Answers_Instance();
Config_Texts_Interface &Config_Texts_Instance();
Config_Hooks_Interface &Config_Hooks_Instance();
Temp_Table_Check_Interface &Temp_Table_Check_Instance();
Identification_Views_Interface &Identification_Views_Instance();
Lambda_Trace_Views_Interface &Lambda_Trace_Views_Instance();
Gas_Button_Column_Interface &Gas_Button_Column_Instance();
Config_Commands_Interface &Config_Commands_Instance();
Config_Indicators_Interface &Config_Indicators_Instance();
Interactive_View_Config_Interface &Interactive_View_Config_Instance();
Live_Config_Views_Interface &Live_Config_Views_Instance();

// Registers every one of them in its slot (tests that run the real editor behind the lower
// libraries).
void Config_Editor_Register();

// The configuration page shown for a request (CFG_Page_Show): N below 1 shows none; otherwise the
// nearest enabled page from N in the direction of travel (from `current` towards N), N above 10
// giving the last enabled page. Returns the page to show.
int CFG_Page_Resolve(int requested, int current);
