/*
 * Defines the two slots that lead to the diagnostics' texts and labels.
 */
#include "core_ui/diagnostics_language_interface.h"

Interface_Slot<Diagnostics_Language_Interface> Diagnostics_Language("Diagnostics_Language");
Interface_Slot<Diagnostics_Fonts_Interface> Diagnostics_Fonts("Diagnostics_Fonts");
