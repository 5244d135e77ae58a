#pragma once
// The OBD exchange's state: what the queue, the answer steps and the command lists keep between
// replies (the routines: diagnostics/obd_exchange.h).

#include "diagnostics/obd_commands.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

constexpr int OBD_Queue_Max = 20;
constexpr int OBD_Composite_Interval_Ms = 5000;

struct OBD_Exchange_State
{
    OBD_Exchange_State() { Supported.fill(true); }

    OBD_Data_Bytes Answer_Bytes;              // A..D of the last answer
    std::array<bool, 99> Supported{};         // [1..98]; all set by OBD_Supported_Reset
    QList<int> Command_List;                  // the row selector's commands
    QList<int> Composite_List;                // the text-decoded commands (at most 6)
    std::uint8_t Scan_Mask = 0xFF;            // bit n-3: row n (3..8) is scanned
    bool Manual_Request = false;              // the next request carries Manual_Bytes
    QByteArray Manual_Bytes;                  // up to 4 typed characters
    QString Info_Text;                        // what the OBD page's info label shows
    int Last_Head = -1;                       // command of the last decoded answer (-1: none)
    bool Last_Answer_Refused = false;         // the last answer had no carriage return
};
extern OBD_Exchange_State OBD_Exchange;
