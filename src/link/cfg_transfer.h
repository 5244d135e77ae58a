#pragma once

// Configuration transmit and receive requests, and the sending path of a changed parameter.
//
// Every part of the program that wants the controller's configuration read or written goes
// through Controller_Command_Request (reads), CFG_Transmit and CFG_Request (writes) and
// CFG_Car_File_Register; they decide whether anything is sent, whether a single group is widened
// to everything, and queue one action code on the action queue, whose script does the exchange.
//
// A change handler of a configuration control calls CFG_Param_Changed with the parameter ID (or
// a request code 13, 18, 32, 34); a run of changes is sent once, 700 ms after the last change
// (Timer_TransmitCFG): every parameter changed in the run, each once with its follow-ups and the
// car ID, and every request code of the run; the controls of every parameter are enabled again
// 1000 ms after the sends were queued (Timer_EnabledCFG).

#include <cstdint>
#include <utility>
#include <vector>

class QTimer;

// The state of a configuration write; a fresh record is no write pending.
struct CFG_Transfer_State_Class
{
    bool CFG_Write_Pending = false;    // a write was requested and its script has not ended yet
    bool CFG_Controls_Ready = true;   // the configuration controls hold the image of Config_Object
    bool Gas_Buttons_Pending = false;  // the injection type changed: gas buttons after the next write
    // The IDs and request codes changed since the quiet time began, each once, in order of change.
    static constexpr int Pending_Capacity = 124;
    int Pending_Count = 0;
    std::uint8_t Pending_IDs[Pending_Capacity] = {};
};
extern CFG_Transfer_State_Class CFG_Transfer;

// Queues read code (12, 14, 17, 19 or 6) while connected; 6 instead when All_Togetheer is on.
void Controller_Command_Request(uint8_t code);
// Write code 5, 11, 13, 16 or 18: widened to 5 when All_Togetheer is on and auto-calibration is
// not running. Not connected but in master mode: the remote-view copies are refreshed.
void CFG_Transmit(uint8_t code);
// Refuses a write while a temperature table file is missing (a controller never gets temperatures
// converted without their table); else raises CFG_Write_Pending, registers the car file and
// queues the code.
void CFG_Request(uint8_t code);
// Queues the car ID write (7) first when the car file changed since the controller got it.
void CFG_Car_File_Register();

// The change of one parameter (65..182) or a request code (13, 18, 32, 34).
void CFG_Param_Changed(uint8_t id);
// The same for the controls of the quick-configuration pop-up (no Send_Immediately check).
void CFG_Param_Changed_Group(uint8_t id);
// Held over a change of a field other parameters' bytes depend on (the MAP sensor's type and its
// one-bar reading, a temperature sensor's type, the injector type's period, the meaning of the
// shared enrichment word): every parameter of the level's block whose bytes the change moved goes
// out with it, so that the controller holds what the pages show (show, given, first shows each
// moved parameter's values as they go out). Does nothing while the controls are being filled.
class CFG_Moved_Params_Send
{
public:
    using Show = void (*)(const std::vector<uint8_t> &moved);
    explicit CFG_Moved_Params_Send(Show show = nullptr);
    ~CFG_Moved_Params_Send();
    CFG_Moved_Params_Send(const CFG_Moved_Params_Send &) = delete;
    CFG_Moved_Params_Send &operator=(const CFG_Moved_Params_Send &) = delete;
    // The change did not take: nothing goes.
    void Cancel() { Before.clear(); }

private:
    std::vector<std::pair<uint8_t, uint16_t>> Before;   // each parameter of the block and its bytes
    Show Shown = nullptr;
};
// Held over a change of the MAP sensor (its type, its one-bar reading), which scales every pressure
// the controller holds as a sensor reading: every parameter whose bytes read as other values under
// the sensor now (a pressure beyond the sensor's full scale too, whose bytes would not move) keeps
// the bytes the controller holds, and the configuration takes what they read as (the sensor set
// back, they read as they did); show, given, then shows those parameters' values. Nothing is sent
// for them. The change's own parameters (`own`) go as it sends them, and a parameter whose values
// the change set goes as set. Does nothing while the controls are being filled.
class CFG_Moved_Params_Keep
{
public:
    using Show = void (*)(const std::vector<uint8_t> &kept);
    explicit CFG_Moved_Params_Keep(std::vector<uint8_t> own, Show show = nullptr);
    ~CFG_Moved_Params_Keep();
    CFG_Moved_Params_Keep(const CFG_Moved_Params_Keep &) = delete;
    CFG_Moved_Params_Keep &operator=(const CFG_Moved_Params_Keep &) = delete;

private:
    std::vector<std::pair<uint8_t, uint16_t>> Before;   // each parameter of the block and its bytes
    std::vector<uint8_t> Own;
    Show Shown = nullptr;
};
// Handlers of the two timers (run out 700 ms after the last change, 1000 ms after the send).
void Timer_TransmitCFGTimer();
void Timer_EnabledCFGTimer();
QTimer *CFG_Timer_Transmit();
// True while the configuration's controls are greyed for a transmission: a change waits to be sent,
// or the second after a send before every control is enabled again.
bool CFG_Controls_Greyed_For_Sending();
QTimer *CFG_Timer_Enabled();
// The link ended: the changes waiting for their quiet time and the parameters a send still had
// queued were meant for the controller of that link, and are dropped (the controller identified
// next is read afresh); controls greyed for them are enabled again as after a send.
void CFG_Sends_Drop();

// CFG_Defaults, the pages refilled from the configuration (CFG_To_Controls), then CFG_Transmit(11).
void CFG_Reset_Defaults();
