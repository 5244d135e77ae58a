#include "link/decoders_state.h"

Decoders_State_Class Decoders;
