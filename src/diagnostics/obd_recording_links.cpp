// Temporary until the OBD page rows land: the page keeps each row's trace image, shows a row and
// marks a command supported there. Until then no row has an image and nothing is shown.
#include "diagnostics/obd_recording.h"

#include "diagnostics/obd_commands.h"

std::uint32_t OBD_Command_Maximum(int command) { return OBD_Command(command).Maximum; }
QWidget *OBD_Row_Image(int) { return nullptr; }
void OBD_Row_Show(int) {}
void OBD_Command_Supported_Mark(int) {}
