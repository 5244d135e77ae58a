/*
 * Converts configuration values into frame bytes and reply bytes back into values, so that senders
 * and reply handlers agree on one layout. The functions work on what they are handed and keep no
 * state of their own. The buffer must reach as far as the fixed offsets used here; address,
 * command and sum are left to the caller.
 */
#include "link/frame_fields.h"

#include "core/byte_order.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/wire_format.h"

#include <algorithm>

void OBD_Err_Settings_Encode(const Config_Class &c, const std::uint16_t codes[26], quint8 *frame)
{
    frame[2] = quint8((c.OBD_ERR_Clear_ON ? 0x01 : 0) | (c.OBD_ERR_Clr_All_ON ? 0x02 : 0) | (c.OBD_ERR_Clr_Sel_ON ? 0x04 : 0)
                      | (c.OBD_ERR_Counter_ON ? 0x08 : 0));
    frame[3] = quint8(c.OBD_ERR_Number & 0xFF);
    quint8 hi = 0, lo = 0;
    Wire_RPM_Period(c.OBD_ERR_RPM, c.Wire_Read.OBD_ERR_RPM_Period, hi, lo);
    frame[4] = lo; // low byte first for every controller
    frame[5] = hi;
    // One byte carries the reading interval: a longer one is sent as the longest it can hold.
    frame[6] = quint8(std::clamp<qint32>(c.OBD_ERR_Timer, 0, 255));
    // Held to the 25 slots the loop below fills, so a count of 30 goes out as 25.
    frame[7] = quint8(std::clamp<qint32>(c.OBD_ERR_Error, 0, 25));
    // The 25 slots of the list, low byte first (free slots hold 0).
    for (int i = 0; i < 25; ++i) {
        // codes[0] is skipped: 0x0301 in codes[1] becomes 0x01 at byte 16 and 0x03 at byte 17.
        const std::uint16_t code = codes[i + 1];
        frame[16 + 2 * i] = quint8(code & 0xFF);
        frame[17 + 2 * i] = quint8(code >> 8);
    }
}

void OBD_Err_Settings_Decode(Config_Class &c, std::uint16_t codes[26], const quint8 *reply)
{
    c.OBD_ERR_Clear_ON = reply[2] & 0x01;
    c.OBD_ERR_Clr_All_ON = reply[2] & 0x02;
    c.OBD_ERR_Clr_Sel_ON = reply[2] & 0x04;
    c.OBD_ERR_Counter_ON = reply[2] & 0x08;
    c.OBD_ERR_Number = reply[3];
    c.OBD_ERR_RPM = DATA_RPM_From_Period(reply[5], reply[4]);
    c.Wire_Read.OBD_ERR_RPM_Period = (reply[5] << 8) | reply[4];
    c.OBD_ERR_Timer = reply[6];
    c.OBD_ERR_Error = std::min<int>(reply[7], 25);
    // Code i + 1 at bytes 16 + 2i (low) and 17 + 2i (high), i = 0 .. 24.
    for (int i = 0; i < 25; ++i)
        codes[i + 1] = i < c.OBD_ERR_Error ? std::uint16_t(reply[16 + 2 * i] | (reply[17 + 2 * i] << 8)) : 0;
}

void GPG_Point_Encode(qint32 rpm, qint32 cycles, quint8 *bytes, qint32 read)
{
    Wire_RPM_Period(rpm, read, bytes[0], bytes[1]);
    bytes[2] = quint8(cycles & 0xFF);
}

// The raw period is not stored here, so a caller that later wants to pass it as `read` must take
// it from bytes 0 and 1 itself.
void GPG_Point_Decode(const quint8 *bytes, qint32 &rpm, qint32 &cycles)
{
    rpm = DATA_RPM_From_Period(bytes[0], bytes[1]);
    cycles = bytes[2];
}

quint16 CLB_Petrol_Word(qint32 petrol, bool selected)
{
    // Petrol 1000 goes as 0x03E8, or as 0x83E8 when selected; the mask keeps a petrol value from
    // setting the mark.
    return quint16((petrol & 0x7FFF) | (selected ? 0x8000 : 0));
}

qint32 CLB_Petrol_Of_Word(quint16 word)
{
    return word & 0x7FFF;
}

bool CLB_Selected_Of_Word(quint16 word)
{
    return (word & 0x8000) != 0;
}

quint8 ADJ_Factor_Byte(qint32 factor)
{
    return quint8(factor & 0xFF);
}

qint32 ADJ_Factor_From_Byte(quint8 byte)
{
    return byte;
}

void Service_Time_Encode(qint32 hours, quint8 &hi, quint8 &lo)
{
    Int_To_Hi_Lo(hours, hi, lo);
}

qint32 Service_Time_Decode(quint8 hi, quint8 lo)
{
    return Hi_Lo_To_Word(hi, lo);
}

quint8 Service_Speed_Byte(qint32 speed)
{
    return quint8(speed & 0xFF);
}
