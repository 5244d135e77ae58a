// Temporary until the OBD command table and the OBD page rows land: the page's rows keep their data
// bytes, images and supported marks there. Until then a row's raw value is what was last stored
// for it, every command's maximum is the full 16-bit range and no row has an image.
#include "diagnostics/obd_recording.h"

namespace {
std::array<std::uint16_t, 9> Row_Raw_Values{};
}

std::uint16_t OBD_PID_Raw_Value(int row) { return row >= 1 && row <= 8 ? Row_Raw_Values[row] : 0; }
void OBD_PID_Raw_Store(int row, std::uint16_t value)
{
    if (row >= 1 && row <= 8)
        Row_Raw_Values[row] = value;
}
std::uint32_t OBD_Command_Maximum(int) { return 0xFFFF; }
QWidget *OBD_Row_Image(int) { return nullptr; }
void OBD_Row_Show(int) {}
void OBD_Command_Supported_Mark(int) {}
