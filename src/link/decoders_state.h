#pragma once

// What the reply decoders (link/decoders.h) keep from the controller's replies for the windows and
// for the frames that send it back.

#include <QByteArray>
#include <QString>
#include <QStringList>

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
};
extern Decoders_State_Class Decoders;
