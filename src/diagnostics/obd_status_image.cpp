// The OBD status block as it is held between replies (see obd_status_image.h).

#include "diagnostics/obd_status_image.h"

#include <algorithm>

std::uint16_t OBD_Status_Row_Bit(int row)
{
    // The range test comes before the shift, so row 0 or a negative row never makes a negative
    // shift count. Row 1 gives 0x0020, and row 8 gives 0x0020 << 7 = 0x1000.
    return row >= 1 && row <= 8 ? std::uint16_t(0x0020u << (row - 1)) : 0;
}

void OBD_Status_Image_Class::Take(std::span<const std::uint8_t> reply, bool big_family)
{
    const int last = std::min(int(reply.size()), OBD_Status_Last_Position);
    for (int p = 1; p <= last; ++p)
        Byte[size_t(p)] = reply[p - 1];
    // A reply shorter than four bytes leaves the previous word whole, even if it brought a new
    // byte 3. Bytes 0x20, 0x04 give 0x2004, or 0x0420 for the big family.
    if (last >= 4)
        Word = big_family ? std::uint16_t(Byte[4] << 8 | Byte[3]) : std::uint16_t(Byte[3] << 8 | Byte[4]);
}

void OBD_Status_Image_Class::Clear()
{
    std::fill(Byte.begin() + 3, Byte.end(), std::uint8_t(0));
    Word = 0;
}

int OBD_Hex_Digit(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

namespace {

// The byte of two hex digits at positions p and p + 1; 0 when they are not hex digits.
std::uint8_t Hex_Byte(const OBD_Status_Image_Class &image, int p)
{
    const int high = OBD_Hex_Digit(image.Byte[size_t(p)]), low = OBD_Hex_Digit(image.Byte[size_t(p + 1)]);
    // One unreadable digit zeroes the whole byte, not just its half.
    return high < 0 || low < 0 ? 0 : std::uint8_t(high << 4 | low);
}

} // namespace

OBD_Data_Bytes OBD_Status_Row_Bytes(const OBD_Status_Image_Class &image, int row, int command)
{
    OBD_Data_Bytes bytes;
    if (row == 1 || row == 2) {
        bytes.A = image.Byte[size_t(10 + row)];
    } else if (row >= 3 && row <= 8) {
        // Slots start at 13 for row 3 and at 33 for row 8, so the last digit read is at 36. With
        // "1A2B", a one-byte PID gives A = 0x2B; otherwise A = 0x1A and B = 0x2B.
        const int slot = 13 + (row - 3) * 4;
        if (OBD_Command(command).Answer_Bytes == 1) {
            bytes.A = Hex_Byte(image, slot + 2);
        } else {
            bytes.A = Hex_Byte(image, slot);
            bytes.B = Hex_Byte(image, slot + 2);
        }
    }
    return bytes;
}

bool OBD_Status_Row_Has_Value(const OBD_Status_Image_Class &image, int row, int command)
{
    // Rows outside 1..8 have no bit and end here, before the command is looked up.
    return image.Row_Valid(row) && OBD_Command(command).Answer_Bytes != 4;
}
