#pragma once
// Automatic trouble-code clearing: the controller's clearing settings (Config_Object's OBD_ERR_*
// fields and the 25-code list Decoders.OBD_ERR_Codes[1..25]), the code editor's character steps,
// the list edits and the delayed send of the settings. No widgets: the "Error set" window
// (form_obd_err_set.h) shows and drives what is kept here.

#include <QString>

#include <cstdint>

class QTimer;

// The list holds at most 25 codes; the window's edited code is kept beside it.
constexpr int OBD_Err_List_Max = 25;
// The reading interval travels in one byte of the settings frame.
constexpr int OBD_Err_Timer_Min = 1;
constexpr int OBD_Err_Timer_Max = 255;
// A run of edits is sent once, this long after the last edit.
constexpr int OBD_Err_Send_Delay_Ms = 700;
// Clearing-counter reset bit of the controller's control word.
constexpr std::int32_t OBD_Err_Counter_Clear_Word = 256;

struct OBD_Err_State_Class
{
    std::uint16_t Edit_Code = 0;   // the code in the editor (slot 26 of the clearing list)
    bool Set_Filled = false;       // the window has been filled since it was shown
};
extern OBD_Err_State_Class OBD_Err_State;

// ---- Code editor --------------------------------------------------------------------------------
// The five characters of a code: area letter, first digit, three hex digits.
enum class OBD_Err_Char
{
    Block, Type, Code_U, Code_H, Code_L
};
// The word with one character stepped by +1 or -1, wrapping within that character (P C B U P ...,
// 0..3, 0..F); the other characters stay.
std::uint16_t OBD_Err_Code_Step(std::uint16_t word, OBD_Err_Char character, int step);

// ---- The clearing list --------------------------------------------------------------------------
// Number of listed codes (Config_Object.OBD_ERR_Error, limited to 0..25).
int OBD_Err_List_Count();
// Appends the code unless it is 0, already in any of the 25 slots, or the list is full.
bool OBD_Err_List_Add(std::uint16_t word);
// Removes entry index (1..count); the later ones move up and the last slot is cleared.
bool OBD_Err_List_Delete(int index);
// Empties the list and all 25 slots; false when nothing was listed.
bool OBD_Err_List_Clear();
// Puts every code of the last service 03 answer (at most 25) into the list; the number added.
int OBD_Err_List_Add_Read();

// ---- Sending ------------------------------------------------------------------------------------
// The send-later timer (700 ms, single shot); it stays stopped until an edit starts it.
QTimer *OBD_Err_Tx_Timer();
// Restarts the timer when connected and the window is filled.
void OBD_Err_Send_Later();
// The timer ran out: stop it and queue the settings write (action 51).
void OBD_Err_Tx_Timeout();
// The counter Clear button: while connected, control word 256 and action 33.
void OBD_Err_Counter_Clear();
