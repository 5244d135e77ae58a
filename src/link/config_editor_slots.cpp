#include "link/config_hooks_interface.h"
#include "link/temp_table_check_interface.h"
#include "link/identification_views_interface.h"
#include "link/lambda_trace_views_interface.h"
#include "link/gas_button_column_interface.h"

Interface_Slot<Config_Hooks_Interface> Config_Hooks("Config_Hooks (configuration editor)");
Interface_Slot<Temp_Table_Check_Interface> Temp_Table_Check("Temp_Table_Check (configuration editor)");
Interface_Slot<Identification_Views_Interface> Identification_Views("Identification_Views (configuration editor)");
Interface_Slot<Lambda_Trace_Views_Interface> Lambda_Trace_Views("Lambda_Trace_Views (configuration editor)");
Interface_Slot<Gas_Button_Column_Interface> Gas_Button_Column("Gas_Button_Column (configuration editor)");
