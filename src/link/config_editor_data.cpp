#include "link/config_editor_data.h"

Config_Editor_State Config_Editor_Data;
