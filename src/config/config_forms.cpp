#include "config/config_forms.h"

// Every window of the configuration editor lives in a unit of its own (see config_forms.h).
