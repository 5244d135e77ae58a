/*
 * Defines the one shared state record, starting with its switches off.
 */
#include "link/service_functions_data.h"

Service_Functions_State Service_Functions_Data;
