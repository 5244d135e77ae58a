// The top of a command's trace is its maximum in the command table.
#include "diagnostics/obd_recording.h"

#include "diagnostics/obd_commands.h"

std::uint32_t OBD_Command_Maximum(int command) { return OBD_Command(command).Maximum; }
