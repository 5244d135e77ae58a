#pragma once
// Deferred UI actions. Some window work must not run inside the event that causes it (a skin switch
// needs the windows minimised first; fonts and colours are applied after the window is restored).
// Callers post a numbered action with a delay; the main window's timer Timer_Event runs the actions
// one after another, first in first out, each after its own delay counted from the end of the
// previous one. A kind already pending is not posted again; at most ten actions wait.
//
// Kinds (what runs when due; kinds 1 and 2 also do something at once when their post is accepted):
//   1 skin switch begin (at posting: Skin_Switch_Begin; when due, with skins on: post 2 with 500 ms)
//   2 skin switch (at posting: Skin_Switch_Apply; when due: Skin_Switch_End, which posts 4 with 200 ms)
//   3 nothing (holds back the actions posted after it)     4 Color_Apply_Main
//   5 Main_Fonts_Refresh        6 maximise the main window   8 OBD_Labels_Font(Settings.OBD_Max_Types)
//  10 ACB_Settings_Apply (the kind is cleared first so it can be posted again while it runs)
//  11 LNG_Apply_Pages          12 Not_Saved_Warning          13 dashboard: show it
//  15 OSC_Channel_Pick_Apply
// Kind 0 and kinds without an entry do nothing when due.
//
// The routines behind the kinds belong to the main window and the subsystems; they are reached
// through their interfaces. User-interface thread only.

#include <QString>

#include <array>
#include <cstdint>

class QTimer;

constexpr int UI_Action_Max = 10;

extern std::array<std::uint8_t, UI_Action_Max> UI_Action_Kinds;   // pending kinds, [0] runs next
extern std::array<std::int32_t, UI_Action_Max> UI_Action_Delays;  // their delays in ms
extern int UI_Action_Count;                                        // pending actions, 0..10

// Window states for the skin switch.
enum UI_Window_State : int { UI_Window_Normal = 0, UI_Window_Minimised = 1, UI_Window_Maximised = 2 };
extern int Skin_Window_State;   // the main window's state remembered by the skin switch

// Uses the main window's Timer_Event for the queue (its timeout runs UI_Action_Run). Without it the
// queue makes a timer of its own.
void UI_Action_Attach_Timer(QTimer *timer);
// Queues an action (see the rules above).
void UI_Action_Post(int kind, int delay_ms);
// Timer_Event interval := delay; start it.
void UI_Action_Arm(int delay_ms);
// The Timer_Event handler: stop the timer, run the first pending action, UI_Action_Next.
void UI_Action_Run();
// Drops the first pending action and arms the timer for the next.
void UI_Action_Next();
// Runs the action of a kind now (what UI_Action_Run does for the first pending kind).
void UI_Action_Do(int kind);
// True while Timer_Event waits with kind first in the queue.
bool UI_Action_Waiting_For(int kind);
bool UI_Action_Timer_Active();
// Empties the queue and stops the timer (tests, shutdown).
void UI_Action_Clear();

// The skin switch and the warning of this unit.
void Skin_Switch_Begin();
void Skin_Switch_Apply();
void Skin_Switch_End();
void Not_Saved_Warning();
