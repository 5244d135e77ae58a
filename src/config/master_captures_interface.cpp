/*
 * Defines the single slot object through which callers reach the remote view's registered
 * implementation.
 */
#include "config/master_captures_interface.h"

Interface_Slot<Master_Captures_Interface> Master_Captures("Master_Captures (remote view)");
