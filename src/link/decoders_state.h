#pragma once

// What the reply decoders (link/decoders.h) keep from the controller's replies for the windows and
// for the frames that send it back.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// ---- Tables filled by the decoders --------------------------------------------------------------
// Map tables of commands 39..42: one cell per data byte (byte x 128 div 10).
constexpr int CLB_Map_Size = 256;

// The owner record of the controller (command 57).
struct PSW_Owner_Class
{
    QString Date;                      // first 10 characters of the owner record
    QString Name;                      // field introduced by "/"
    QString Phone;                     // field introduced by "//"
    QStringList Comments;              // fields introduced by "///"
};

// Car identity check after a parameter block: state of the Options dialog's car ID edit.
struct Car_ID_Check_State
{
    bool Edit_Enabled = false;
    QString Edit_Text;
    bool Edit_Set = false;             // Edit_Text is to be shown
};

// A temperature-axis curve (2 gas, 5 vaporiser temperature) as the controller's last reply gave it:
// the axis bytes it holds, the sensor type they were decoded with and the axis before and after.
// A decoding made before the controller's sensor types were known is provisional: the parameter
// block that brings them decodes the bytes again (Reply_Param_Block), while the curve still stands
// as the decoding left it.
struct FAC_Temp_Axis_Reply
{
    bool Held = false;                  // a reply gave the bytes
    bool Provisional = false;           // decoded before the controller's sensor types were known
    int Points = 0;                     // points whose axis byte the reply held (0..8)
    int Type = 0;                       // the sensor type the bytes were decoded with
    std::array<uint8_t, 8> Bytes{};     // the axis bytes of points 0..7
    std::array<int32_t, 8> Before{};    // the curve's axis before the reply (kept without a table)
    std::array<int32_t, 8> Axis{};      // the curve's axis as the decoding left it
};

// What the decoders keep of the replies; a fresh record is the state before any reply.
struct Decoders_State_Class
{
    int32_t CLB_Map_Gas[CLB_Map_Size] = {};    // gas-mode map (commands 39, 41)
    int32_t CLB_Map_Petrol[CLB_Map_Size] = {}; // petrol or automatic-mode map (commands 40, 42)
    int CLB_Map_Cells = 0;                     // cells of the last map reply
    // Column and row counts of the RPM correction table (command 47).
    uint8_t RPM_Table_Columns = 0;
    uint8_t RPM_Table_Rows = 0;
    // Controller password and owner record (command 57).
    QString PSW_Password;                  // bytes as Latin-1, 0xFF left out
    PSW_Owner_Class PSW_Owner;
    bool PSW_Update_Check_Flag = false;    // the firmware-update check may run after the password
    bool PSW_Not_Show_Visible = false;     // TForm_PSW shown with its "do not show" box (no password)
    QString PSW_Found_Password;            // found in Passwords.txt: both password edits show it
    QByteArray NUM_Block_Bytes;            // serial-number block (commands 196 and 197), Memory_Count bytes
    uint16_t OBD_ERR_Codes[26] = {};       // the 25 selected trouble codes of the automatic clearing (command 202), [1..25]
    Car_ID_Check_State Car_ID_Check;
    // The sensor types of the controller (the first byte of parameter 180) as its parameter block
    // gave them; -1 while not known: at start and from each identification until the block.
    int TS_Type_Read = -1;
    std::array<FAC_Temp_Axis_Reply, 6> FAC_Temp_Axes{}; // [2] and [5]
};
extern Decoders_State_Class Decoders;
