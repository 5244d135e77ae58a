#pragma once
// The OBD exchange through the controller: the queue of OBD commands, the request and answer steps
// that the link's status poll runs (action words 83, 85, 86, 87, 89, 90), the answer parser (text
// check, data bytes, supported-PID bitmaps, trouble-code frames), the command lists, the composite
// loop and the scan configuration.
//
// The car's answer comes back as text: hex byte pairs each followed by a blank, carriage returns
// and the prompt ">", the request echoed in front ("03\r43 01 33 00 00 00 00 \r\r>"). Positions
// in an answer count from 1 at the reply's address byte; the text starts at position 3.
//
// Everything runs on the user-interface thread inside the link's reply handling and the OBD
// page's handlers.

#include "diagnostics/obd_commands.h"
#include "diagnostics/obd_exchange_state.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

class QTimer;


// ---- Queue -----------------------------------------------------------------------------------------
// Adds a command (0..98) unless it is queued already; sets the send flag while the queue has room.
// A full queue (20) takes nothing. Refreshes the details window's queue view.
void OBD_Command_Queue_Push(int command);
// The command at the head of the queue; -1 while the queue is empty.
int OBD_Queue_Head();

// ---- Action words ----------------------------------------------------------------------------------
// Part of the status decoding: sets the answer-ready flag from the status word of a status reply
// (bit 0x2000).
void OBD_Answer_Ready_Check(std::span<const std::uint8_t> reply);

// ---- Answer parsing (on a reply as received: address, command, text, sum) -----------------------------
// The position of the answer's end (its ">") within the reply, or 0 when the answer has no carriage
// return (refused). Without ">" the end is just past the reply.
int OBD_Answer_End(std::span<const std::uint8_t> reply);
// The data bytes in front of the end for a command answering `count` bytes; false when they are not
// hex digits ("NO DATA").
bool OBD_Answer_Data(std::span<const std::uint8_t> reply, int end, int count, OBD_Data_Bytes &bytes);
// Parses the frames of a service 03 answer into the trouble-code records; returns the number of
// codes and appends their lines to `lines`.
int OBD_DTC_Parse(std::span<const std::uint8_t> reply, int end, QString &lines);

// ---- Text-decoded answers -------------------------------------------------------------------------------
// The text of the last answer's bytes for the command at the head of the queue, shown in the info
// label (OBD_Decoded_Text_Show) and returned.
QString OBD_Monitor_Status_Text(); // PIDs 0x01 and 0x41
QString OBD_Fuel_System_Text();    // 0x03
QString OBD_Secondary_Air_Text();  // 0x12
QString OBD_Standard_Text();       // 0x1C
QString OBD_Fuel_Type_Text();      // 0x51

// ---- Lists and the composite loop --------------------------------------------------------------------
void OBD_Supported_Reset();          // every command supported
void OBD_Command_Lists_Build();      // both lists from the supported flags (the page shows them)
void OBD_Composite_Timer_Fire();     // one-shot: queues the composite command when the loop is on
QTimer *OBD_Composite_Timer();       // the main window's Timer_OBD_Composite (a private one without it)

// ---- Scan configuration -----------------------------------------------------------------------------
// The mask of the rows 3..8 enabled for scanning, from the rows' check boxes.
void OBD_Scan_Mask_Update();

// ---- Settings limits ---------------------------------------------------------------------------------
// Rows on the page: 2..8.
int OBD_Max_Types_Limit(int value);
// A command number from the settings: the value when it is 0..98, else the fallback.
int OBD_Command_Limit(int value, int fallback);

// ---- Texts the OBD page shows --------------------------------------------------------------------------
// The info text (OBD_Exchange.Info_Text); the page shows it.
void OBD_Info_Show(const QString &text);
// The decoded text of a composite command: stops the composite timer, shows the command's name,
// " : ", a line break and the text, starts the timer again.
void OBD_Decoded_Text_Show(int command, const QString &text);

// ---- Views of the details window and the "Error set" window ------------------------------------------
// Their owners define them; the exchange calls them after each step.
void OBD_Detals_Queue_View();   // after each change of the queue
void OBD_Detals_Request_View(); // after each request frame
void OBD_Detals_Answer_View(std::span<const std::uint8_t> received); // each accepted answer, as received
void OBD_Detals_Scan_View();    // after each scan-configuration frame
void OBD_Err_Set_Memo_Refill(); // the description memo of the "Error set" window
