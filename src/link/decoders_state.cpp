/*
 * Defines the shared decoder record and its companion, both default-constructed at start.
 */
#include "link/decoders_state.h"
#include "link/unfilled_bytes.h"

Decoders_State_Class Decoders;
Unfilled_Bytes_Class Unfilled_Bytes;
