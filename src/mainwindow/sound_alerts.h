#pragma once
// Sound alerts: 24 events of the car and the program (welcome, new map points, data saved or not,
// pressure and temperature limits crossed, a rich or lean mixture held too long, controller
// faults), each switched on or off, six of them with an adjustable parameter, under the master
// switch Settings.Sound_ON. An event sounds once and is then held (raised) until its condition is
// released; sounds wait in a queue, each event at most once, and play one after another 10 s
// apart, only while a controller is connected and never in the first 10 s after connecting.
//
// The state and the timers live here, whether or not the settings window (TForm_Sound) is shown;
// the window only shows and edits them. The timers are plain QTimer objects whose ticks call the
// tick routines below, so a test can call those directly. User-interface thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QTimer;

constexpr int Sound_Event_Count = 24;

// The events by number; the name is the file stem, the stem of the settings keys and, after
// "Label_Sound_", the language key of the event's line in the window.
enum Sound_Event_Number : int {
    Sound_Welcome_Event = 0,
    Sound_New_Year_Event = 1,
    Sound_Save_Data_Event = 8,
    Sound_Low_DiffPress_Event = 9,
    Sound_High_DiffPress_Event = 10,
    Sound_Low_TempVap_Event = 11,
    Sound_Low_TempGas_Event = 12,
    Sound_Double_Injection_Event = 13,
    Sound_Short_Petrol_Pulse_Event = 14,
    Sound_Rich_Mixture_Event = 15,
    Sound_Lean_Mixture_Event = 16,
};
extern const std::array<const char *, Sound_Event_Count> Sound_Event_Names;
// The name of event e; empty outside 0..23.
QString Sound_Event_Name(int e);

// The state of the sound alerts; one instance, Sound.
struct Sound_State_Record
{
    std::array<bool, Sound_Event_Count> Sound_Enabled{};       // the event is switched on
    std::array<std::int32_t, Sound_Event_Count> Sound_Param{}; // parameter (events 9..12, 15, 16)
    std::array<bool, Sound_Event_Count> Sound_Raised{};        // held: must not sound again until released
    QList<int> Sound_Pending;                                  // queued events, oldest first, each once
    bool Lambda_Rich = false;                                  // the lambda watch's side
};
extern Sound_State_Record Sound;

// ---- Parameters ---------------------------------------------------------------------------------
// The editor of an event's parameter: its range and step in the parameter's units, the divider
// and decimals of the shown value, and the language key of its unit. Has is false for the events
// without a parameter. Min of events 9, 10 and 11 follows the configuration (GP_Pressure,
// PG_Pressure, GP_TempVap, times 10); a minimum above the maximum is held at the maximum.
struct Sound_Param_Editor
{
    bool Has = false;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t Step = 1;
    int Divider = 1;
    int Decimals = 0;
    const char *Unit_Key = "";
};
Sound_Param_Editor Sound_Param_Editor_Of(int e);
// The parameter as the editor shows it: divided by 100 (9, 10) or 10 (11, 12) with 2 decimals,
// or as an integer (15, 16).
QString Sound_Param_Text(int e, std::int32_t value);

// ---- Settings -----------------------------------------------------------------------------------
// Factory values: every event on except 8; limits 9 and 10 by the gas kind of the configuration
// (LPG 70 and 200, CNG 100 and 300; a configuration still blank keeps the limits as they are),
// 11 400, 12 100, 15 and 16 10 s; every event released; Settings.Sound_ON on.
void Sound_Defaults();
// The keys in writing order: "Sound_ON", then per event "Sound_" + name and "Sound_" + name + "_AP".
QStringList Sound_Keys();

// ---- Files and playing --------------------------------------------------------------------------
// The file of event e: Program_Dir + "/Sound/" + language + "/" + name + ".wav" for a language
// other than English when that file exists, else Program_Dir + "/Sound/" + name + ".wav". Only a
// language that has a language file counts; a language setting holding a path never reaches the
// file system.
QString Sound_File(int e);
bool Sound_File_Exists(int e);
// Starts playing event e when Sound_ON is on, the event is switched on and its file exists;
// true when it started. A missing file is passed over silently.
bool Sound_Play(int e);

// ---- Events -------------------------------------------------------------------------------------
// Evaluates event e now against the live values: raises and queues it, or releases it with the
// hysteresis of 1.15 for the limits.
void Sound_Event(int e);
// The same, judged on the differential pressure P and the vaporizer and gas temperatures V and G
// given (in the units of the live values) instead of the live values.
void Sound_Event_On(int e, std::int32_t P, std::int32_t V, std::int32_t G);
// Events 9 .. 12 of a status reply, judged on the values given.
void Sound_Live_Events(std::int32_t press_diff, std::int32_t temp_vap, std::int32_t temp_gas);
// Adds e to the queue unless it is queued already; starts the spacing timer and plays the oldest
// entry when the timer is idle, a controller is connected and the quiet time after connecting is
// over.
void Sound_Queue(int e);
// Removes e from the queue (the later entries move up) and releases it.
void Sound_Cancel_Event(int e);
// Releases e while Sound_ON is on (the end of the short-pulse warning releases event 14).
void Sound_Release_Event(int e);
// Releases every event.
void Sound_Release_All();
// Releases the controller-fault events 17..22 (no fault is reported any more).
void Sound_Fault_Reset();
// The queued event numbers, each after a blank ("" when the queue is empty).
QString Sound_Pending_Text();
// Empties the queue.
void Sound_Queue_Clear();

// Start-up: when event 0 is on, plays it and raises it; true then (the seasonal greeting is to be
// armed with 4000 ms), false with event 0 off.
bool Sound_Welcome();
// The seasonal greeting: when event 1 is on, plays it and raises it.
void Sound_New_Year();

// ---- Window switches ----------------------------------------------------------------------------
// The master switch: stores Settings.Sound_ON, stops a playing sound when switched off, empties
// the queue and releases every event.
void Sound_Master_Set(bool on);
// Switches event e on or off; an event whose file does not exist cannot be switched on. Releases
// the event. Answers the event's switch as it ends.
bool Sound_Enable_Set(int e, bool on);

// ---- Lambda watch -------------------------------------------------------------------------------
// The rich/lean threshold of the configured lambda type in hundredths of a volt: "0 - 1 V" 40,
// "0 - 5 V +" 250, "0,8 - 1,6 V" 120; -1 for the other types (no watch for them).
int Sound_Lambda_Threshold();
// After each status reply: when the lambda reading crosses the threshold to the other side,
// Lambda_Rich flips, events 15 and 16 are released and the mixture timer restarts with the delay
// of the new side.
void Sound_Lambda_Watch();

// ---- Timers -------------------------------------------------------------------------------------
// The window's spacing timer Timer_Sound (10000 ms) and mixture timer Timer_Sound_Lambda
// (10000 ms); made on first use, owned by the application object.
QTimer *Sound_Timer();
QTimer *Sound_Lambda_Timer();
// The main window's Timer_Sound: the quiet time after connecting. The main window hands it over
// at creation; its tick must call Sound_Quiet_Timer_Tick.
void Sound_Quiet_Timer_Attach(QTimer *timer);
// The link starts the quiet time on connecting and stops it on disconnecting.
void Sound_Quiet_Timer_Set(bool on);
bool Sound_Quiet_Time_Running();

// Tick of Timer_Sound: drops the oldest entry and plays the next one, 10 s later the one after.
void Timer_SoundTimer();
// Tick of Timer_Sound_Lambda: evaluates event 15 (rich) or 16 (lean) while the configuration's
// lambda sensor is on; the timer keeps running.
void Timer_Sound_LambdaTimer();
// Tick of the main window's Timer_Sound: the quiet time is over; queued sounds start.
void Sound_Quiet_Timer_Tick();

// Notifications for the window: the queue changed (its text as Sound_Pending_Text gives it).
class Sound_Signals : public QObject
{
    Q_OBJECT
signals:
    void Pending_Changed(const QString &text);
};
Sound_Signals &Sound_Notifier();
