#pragma once

// The script sequencer: every exchange with the controller is driven by a small program of
// 32-bit words. Action words build one request, decode one reply or do one step; control words
// jump, loop, wait, count or call another script; condition words skip a stretch when their test
// fails; the idle word 200 takes the next queued action. Script_Step runs words until one of
// them finishes a frame; the valid reply to that frame runs Script_Step again.
//
// Word classes: 0..11 control (with operands), 12..199 action, 200 idle, 201..255 condition
// (one operand), anything else an error.
//
// The link's own action words, conditions and scripts are registered by the link itself
// (Link_Words_Register, scripts.h); the layers above register the words, conditions, scripts and
// action routines that belong to them (auto-calibration, injector adjustment, OBD, loader) with
// the *_Set routines below. A word nobody registered does nothing; a condition nobody registered
// is false.


#include <QString>

#include <cstdint>

constexpr int Script_Size = 200;

// The program being run and the sequencer's registers; a fresh record is an empty program.
struct Script_State_Class
{
    int32_t Script_Program[Script_Size + 1] = {}; // words 1..200; word 0 is never used
    int32_t Script_PC = 0;                       // index of the current word
    bool Script_Error_Shown = false;                 // the script error has been shown once
    int32_t Script_Counter = 0;                  // tenths of a second (control words 6 and 7)
    bool Script_Count_Up = true;
    QString Script_Prompt;                   // the last prompt of control word 9
};
extern Script_State_Class Script_State;

// Building a program: a builder sets Script_PC := 0 and emits its words.
void Script_Emit(int32_t word);
// Emits 8, n (call script n) and sets Script_PC := 1 so that the new program starts at word 1.
void Script_Call_Emit(uint8_t n);
// The three endings of a script: word 20 and then polling ("end"), word 22 and then polling
// ("end 22"), polling alone ("poll").
void Script_End_Status();
void Script_End_Receive();
void Script_End_Poll();

// Runs the program until a word finishes a frame (Script_Stop_Flag).
void Script_Step();
void Script_Action();
void Script_Idle_Dispatch();
void Script_Condition();
void Script_Call(int n);
// Shows "Error In Script" with the position and the word, once per run.
void Script_Error();

// Registration of the routines the words stand for (the link's own, by Link_Words_Register, and
// the routines of the subsystems above it, reached through their interfaces).
using Script_Routine = void (*)();
using Script_Test = bool (*)();
void Script_Word_Set(int word, Script_Routine routine);   // action words 12..199
void Script_Condition_Set(int word, Script_Test test);    // conditions 201..230
void Script_Builder_Set(int n, Script_Routine builder);   // scripts 0..27 (control word 8)
// An action code's work: builds_script true means the routine writes a new program, which then
// starts at its first word; false means a plain routine after which polling goes on.
void Action_Code_Set(int code, Script_Routine routine, bool builds_script);


// The two timers of the sequencer: the wait of control word 5 (Timer_WaitGEN) and the 100 ms
// counter of control words 6 and 7 (Timer_Countner).
bool Script_Wait_Running();
bool Script_Counter_Running();
void Script_Counter_Stop();
// Timer_Countner counting down ms milliseconds in its 100 ms ticks (as control word 7 starts it).
void Script_Counter_Start_Down(int32_t ms);

// True while auto-calibration runs with the "Innovational" script type: then only the codes 9,
// 10, 38 and 39 act at the idle word.
bool Script_Innovational_Running();

// The send of CFG_Pending_ID with its follow-ups: a new program of words 23, 36 and the end of a
// write (Script_End_Status).
void Script_Send_Params();
