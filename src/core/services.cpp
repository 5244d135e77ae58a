/*
 * Holds the one hook table and the shared globals with their start values, then a few small
 * routines that work on their arguments or on that state. The queue push and the scan path use
 * globals; the encoders, the text formatter and the range lookups depend on their arguments alone.
 * The three factor encoders share one byte layout: seven bits of magnitude, bit 7 for the sign,
 * and the value 5 standing for zero.
 */
#include "core/services.h"

#include "core/globals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Static initialisation order across source files is not fixed, so fill hooks once the program has
// started, not from another file's static initialiser.
Services_Class Services;

std::int16_t CFG_Page_Current = 0;
std::array<bool, 11> CFG_Page_Enabled = {false, true, true, true, true, true, true, true, true, true, true};
QString F1_Map_Suffix;
std::int32_t CNP_Per_Hour = 0;
std::int32_t CNP_Per_Distance = 0;
std::array<std::uint8_t, 3> Inject_Widget_Markers{};
GPG_PET_RPM_Table_Class GPG_PET_RPM_Table;

std::int32_t ACB_Column_Count = 20;
bool ACB_Compare_Open = false;
bool ACB_Monitor_Open = false;
bool ACB_Continue_Flag = false;
bool ACB_Stage_Flag = false;
std::int32_t ACB_Avg_Sum[2] = {0, 0};
std::int32_t ACB_Avg_Count[2] = {0, 0};
bool ACB_Measure_Armed = false;
bool ACB_Compare_Stop[2] = {false, false};
bool IC_Forced_Gas = false;
std::int32_t Supp_DiffPress = 0, Supp_TempGas = 0, Supp_TempVap = 0, Supp_Power = 0;
std::array<std::uint8_t, 10> ADJ_Sample_Buffer{};
// Fields left out here take their in-class defaults, so each script starts with zero timings and
// Enabled true.
std::array<ADJ_SCR_Record, 3> ADJ_SCR_Table = {{
    {"By_Lambda", "By lambda", QString()},
    {"By_Consumption", "By consumption", QString()},
    {"By_Stand", "By Stand", QString()},
}};
CLB_Points_Class CLB_Points;
std::int32_t CLB_Point_Maximum = 32000;
bool CLB_Last_Point_Flag = false;
std::int32_t CLB_Map_Point_Selected = -1;
std::int32_t CLB_Point_Selected = -1;
bool CLB_Point_Marked = false, CLB_Left_Action = false, CLB_Right_Action = false, CLB_Knik_On = false,
     CLB_Knik_Pick = false;
std::int32_t CLB_Knik_Number = 0;
DIC_Map_Cells_Class DIC_Map_Cells;
std::array<FAC_Curve_Record, 6> FAC_Curve_Table{};
bool FAC_Point_Picked = false;
std::array<std::int32_t, 5> FAC_Reported_Factors{};
std::array<std::int32_t, 9> Inject_Factors = {0, 128, 128, 128, 128, 128, 128, 128, 128};
std::array<std::uint16_t, 73> RPM_Histogram{};
QByteArray RPM_Table_Packed;
std::int32_t RPM_Table_Offset = 0;
std::int32_t RPM_Table_Total = 0;

bool OBD_Answer_Waiting = false;
bool OBD_Status_Waiting = false;
bool OBD_Playback = false;
bool OBD_Err_Clear_Refresh = false;
bool Inject_Detect_Flag = false;
QList<std::int32_t> OBD_Command_Queue;
OBD_Status_Texts_Class OBD_Status_Texts;

std::uint8_t FTP_Step = 0;
std::uint8_t LDR_Update_Flag = 0;
std::int32_t LDR_Newer_Version = 0;
QString Loader_CFG_Name;
bool Loader_Active = false;
bool Loader_Shown = false;
bool Messenger_Consultant_Online = false;
bool Messenger_Chat_Open = false;
bool Messenger_Not_Received = false;
bool PRN_Window_Open = false;
bool Viewer_Running = false;

bool OBD_Command_Queue_Push(std::int32_t command)
{
    // False covers both a full queue and a command already waiting, so a caller cannot tell the
    // two apart.
    if (OBD_Command_Queue.size() >= 20 || OBD_Command_Queue.contains(command))
        return false;
    OBD_Command_Queue.append(command);
    return true;
}

QString OBD_Scan_File()
{
    // Nothing inserts a separator, so Oscilloscope_Dir must end with one for the file to land
    // inside it.
    return Oscilloscope_Dir + QLatin1String("Scan.tmp");
}

void FAC_Encode_Percent(std::int32_t factor, std::int32_t support, std::int32_t scale, std::uint8_t &byte1,
                        std::uint8_t &byte2)
{
    // Leaving here on a zero support also protects the division that yields byte2.
    if (factor == 0 || support == 0) {
        byte1 = 5;
        byte2 = 0;
        return;
    }
    const std::int32_t magnitude = std::abs(factor);
    // k * 100 div 128 grows by at most one per step, so every magnitude is met; 127 is the
    // largest the seven bits hold.
    std::int32_t k = magnitude * 128 / 100;
    // The start value is rounded down and may convert back too low: 33 starts at 42, which gives
    // 32, and settles on 43.
    while (k < 127 && k * 100 / 128 != magnitude)
        ++k;
    byte1 = static_cast<std::uint8_t>((k & 0x7F) | (factor < 0 ? 0x80 : 0));
    // Both integer divisions truncate, so their order matters: k 64, scale 1000 and support 50
    // give 64 * 7 / 50 = 8.
    byte2 = static_cast<std::uint8_t>(k * (scale / 128) / support);
}

void FAC_Encode_Scaled(std::int32_t factor, double scale, std::uint8_t &byte1, std::uint8_t &byte2)
{
    // Set before the zero test so that both paths leave it defined.
    byte2 = 0;
    if (factor == 0) {
        byte1 = 5;
        return;
    }
    // Rounded half to even; seven bits carry the magnitude, so a factor whose scaled value would
    // reach 128 (100 % and more) goes as the largest, 127, instead of wrapping to 0.
    const double scaled = std::nearbyint(std::abs(double(factor)) * scale);
    // Capping while still a double keeps huge values out of the integer conversion. Factor -50 at
    // scale 1.28 gives 64, sent as 192 with the sign bit.
    const auto magnitude = static_cast<std::int32_t>(std::min(scaled, 127.0));
    byte1 = static_cast<std::uint8_t>(magnitude | (factor < 0 ? 0x80 : 0));
}

std::uint8_t FAC_Encode_Signed(std::int32_t value)
{
    // For magnitudes 1 to 99 the search below never yields a plain 5, since 3 becomes 4 and 4
    // becomes 6, so the zero code stays distinct.
    if (value == 0)
        return 5;
    const std::int32_t magnitude = std::abs(value);
    std::int32_t m = magnitude * 128 / 100;
    while (m < 127 && m * 100 / 128 < magnitude)
        ++m;
    return static_cast<std::uint8_t>((m & 0x7F) | (value < 0 ? 0x80 : 0));
}

QString CNP_Value_Text(std::int32_t tenths)
{
    // The switch is at 10.0: 99 gives "9.9" and 127 gives "13". Negative values also take this
    // branch.
    if (tenths < 100)
        return QString::number(tenths / 10.0, 'f', 1);
    return QString::number(tenths / 10.0, 'f', 0);
}

bool DIC_Column_Valid(int column, int first_column)
{
    return first_column <= column && column <= 13;
}

bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi)
{
    // Writes both bounds and returns true, so each case is a single return; type 9 gives 3000 to
    // 4500. The default case skips it, so callers must check the result before using lo and hi.
    auto set = [&](std::int32_t l, std::int32_t h) {
        lo = l;
        hi = h;
        return true;
    };
    switch (type) {
    case 1: case 8: case 15: case 17: case 29: case 30: case 31: return set(4500, 5500);
    case 2: case 7: return set(3500, 5000);
    case 3: case 4: case 5: case 11: case 12: case 13: case 14: case 16: case 20: case 23: case 24: case 25:
    case 28: return set(4000, 5500);
    case 6: case 10: return set(4000, 5000);
    case 9: return set(3000, 4500);
    case 18: case 19: return set(3500, 4500);
    case 21: return set(5000, 6000);
    case 22: return set(4000, 6000);
    case 26: return set(4500, 6500);
    case 27: return set(3500, 6000);
    default: return false;
    }
}
