/*
 * Defines the slots through which the core reaches the configuration editor's answers and texts.
 */
#include "core/config_answers_interface.h"
#include "core/config_texts_interface.h"

Interface_Slot<Config_Answers_Interface> Config_Answers("Config_Answers (configuration editor)");
Interface_Slot<Config_Texts_Interface> Config_Texts("Config_Texts (configuration editor)");
