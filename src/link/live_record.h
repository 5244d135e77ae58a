#pragma once

// The live-values record `Live` that each status reply fills (link/live_data.h decodes it), and
// the window states the decoding reads (`Live_Input`). The record is read by the main window and
// the other subsystems; all values are 0 at start.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The twenty-reply moving means.
struct Avg20_Class
{
    int32_t Slot[20] = {};
    int32_t Mean = 0;
    // Takes a new value: all slots when the first is 0 or less, else the oldest drops out.
    void Take(int32_t value);
    // The next value fills all 20 slots.
    void Restart() { Slot[0] = 0; }
};

// The oscilloscope's recording buffer: samples of eight values appended after every status reply
// while the oscilloscope runs; above 799 values it is written out (OSC_Record_Append).
constexpr int OSC_Sample_Buffer_Size = 808;

// The bytes of a status reply that the frame monitor shows (its words up to the supply voltage).
constexpr int Live_Monitor_Frame_Size = 20;

// ---- What a status reply asks of the windows ----------------------------------------------------------
// Status-line messages (texts of the language tables): add (colour item 58), show (colour item 60)
// or remove.
enum class Live_Message_Kind : uint8_t { Add, Show, Remove };
struct Live_Message
{
    Live_Message_Kind Kind = Live_Message_Kind::Add;
    QString Text;
    bool operator==(const Live_Message &o) const { return Kind == o.Kind && Text == o.Text; }
};

// Sound work in the order it fell due (only while Settings.Sound_ON): raise or cancel an event,
// reset the raised state of the fault events, the live events 9 .. 12 (judged on Sound_Readings),
// the lambda watch.
enum class Live_Sound_Kind : uint8_t { Raise, Cancel, Fault_Reset, Live_Events, Lambda_Watch };
struct Live_Sound
{
    Live_Sound_Kind Kind = Live_Sound_Kind::Raise;
    int Event = 0;
    bool operator==(const Live_Sound &o) const { return Kind == o.Kind && Event == o.Event; }
};

// The values the live sound events are judged on, as they stood when their turn came (before the
// variant's absent sensors read 0).
struct Live_Sound_Readings
{
    int32_t Press_Diff = 0;
    int32_t Temp_Vap = 0;
    int32_t Temp_Gas = 0;
};

// A switch that a reply turns on or off, or leaves alone.
enum class Live_Switch : int8_t { Unchanged = -1, Off = 0, On = 1 };

// Filled afresh by every DATA_Live_Decode; the subscribers act on it.
struct Live_Found_Record
{
    bool Stroke_Changed = false;          // Stroke_Flag changed: the stroke item follows, the injector panel is rebuilt
    std::vector<Live_Message> Messages;   // in the order they fell due
    std::vector<Live_Sound> Sounds;       // in the order they fell due
    Live_Sound_Readings Sound_Readings;
    Live_Switch ACB_Begin = Live_Switch::Unchanged;   // the auto-calibration's start button enabled
    Live_Switch Gas_Buttons = Live_Switch::Unchanged; // the gas buttons enabled
    // The engine stopped, or the gas pressure is low: a running auto-calibration and a running
    // injector adjustment stop.
    bool Tools_Stop = false;
    bool Controller_Saved = false;        // the controller saved its data: the car file is saved, the detection ended
    Live_Switch DIC_Message = Live_Switch::Unchanged; // DIC_Message_Place(on)
    int32_t Petrol_Received[5] = {};      // petrol times of cylinders 1..4 as received (0 when absent), for the short-pulse check
    // The reply as decoded (two-byte values high byte first), while one of the hidden diagnostic
    // switches is on: the frame monitor shows its raw words. Empty otherwise.
    QByteArray Monitor_Frame;
    bool Fault_List_Filled = false;       // DATA_Error_Lines was filled afresh
    // A measuring auto-calibration or injector adjustment takes Measure_Value into the sum of its
    // phase (petrol or gas) and keeps Measure_Load as that phase's load.
    bool Measure_Due = false;
    bool Measure_Petrol_Phase = false;
    int32_t Measure_Value = 0;
    int32_t Measure_Load = 0;
};

// The window states the decoding needs, filled before each decoding by Live_Input_Fill when one is
// set (src/app sets the window's); otherwise they stand as last set.
struct Live_Input_Record
{
    bool Stroke_Checked = false;        // the stroke item is checked
    bool ACB_Begin_Down = false;        // an auto-calibration runs
    bool ACB_Pause_Phase = false;       // a run pauses (it does not measure)
    bool ACB_Petrol_Phase = false;      // ... else it measures the petrol phase (or the gas phase)
    bool ACB_Comparing = false;         // a run measures: the petrol-time comparison stops
    bool ADJ_Running = false;           // the injector adjustment runs (its Start down, its window shown)
    int ADJ_Mode = 0;                   // ... by lambda (0), by consumption (1) or on the stand (2)
    bool Open_Injector_Check = false;   // the open-injector check is available
};
extern Live_Input_Record Live_Input;
using Live_Input_Filler = void (*)(Live_Input_Record &input);
extern Live_Input_Filler Live_Input_Fill;

// ---- The live values ----------------------------------------------------------------------------------
// Everything the status decoding keeps: the values, the status and fault state. A fresh record is
// the state before any controller answered.
struct Live_Values_Record
{
    int32_t Live_RPM = 0;               // engine speed, rpm
    uint8_t Live_Work_Mode = 0;         // 1 petrol, 2 automatic, 4 gas (0 before the first reply)
    // Temperatures in tenths of a degree: [1] vaporizer, [2] gas, [3] inside.
    int32_t Live_Temp[4] = {};
    int32_t Live_Level = 0;             // gas-level reading (10 bits, or the software level counter)
    int32_t Live_Level_Full_Scale = 1023; // 1023, or Software_ETALON for the software level sensor
    int32_t Live_Press_Vap = 0;         // hundredths
    int32_t Live_Press_Coll = 0;
    int32_t Live_Press_Diff = 0;        // vaporizer - collector, 0 when negative
    int32_t Live_Press_Coll_Raw = 0;    // collector pressure as received
    int32_t Live_Lambda = 0;            // hundredths of a volt
    int32_t Live_Lambda_Percent = 0;    // wide-band types: (word - 512) / 8 + 128
    int32_t Live_Lambda_2 = 0;
    int32_t Live_Power = 0;             // supply voltage, hundredths of a volt
    // Per cylinder [1..8] (index 0 unused), microseconds.
    int32_t Live_Petrol_Inject[9] = {};
    int32_t Live_Gas_Inject[9] = {};
    int32_t Live_Petrol_Shown[9] = {};
    int32_t Live_Gas_Shown[9] = {};
    int32_t Live_Timing[9] = {};
    bool Live_Gas_Switch[9] = {};       // gas switched on per cylinder (status bytes 8 and 16)
    int32_t Live_Petrol_Avg = 0;        // mean of the non-zero received cylinder times
    int32_t Live_Gas_Avg = 0;
    uint8_t Live_Level_Mode = 0;        // software level sensor: 1 wait, 2 reference, 4 pause, 8 work
    uint8_t Live_Consumption_Rate = 0;
    int32_t Live_Consumption = 0;
    uint64_t Live_Soft_Level_Value = 0; // the software level counter (sent back by command 195)
    Avg20_Class Live_Petrol_Avg20;
    Avg20_Class Live_Gas_Avg20;
    Avg20_Class Live_Press_Coll_Avg20;

    // Status byte of the previous reply: bits 7..2 byte 6, bit 1 byte 16 bit 2, bit 0 byte 16 bit 3
    // (only with FW_DIC_Power_Flag). Starts at 192, so a first reply with the engine stopped or low
    // pressure raises its message.
    uint8_t Status_Flags = 192;
    uint8_t Fault_Byte_36 = 0;          // fault bytes remembered at their last change
    uint8_t Fault_Byte_37 = 0;
    bool Fault_List_Refresh = false;    // set by other parts to force a refill of the fault list
    bool DIC_Ack_Request = false;       // the controller asks for the DIC acknowledgement
    bool Link_Initial_Read = false;     // the connect script reads the whole configuration
    bool New_Map_Waiting = false;       // a new map waits to be read (condition 206)
    bool Stroke_Flag = false;           // the controller runs in stroke mode
    bool Inject_Alarm_Flag = false;     // automatic mode with no gas time but petrol times
    QString Live_CPU_MHz = QStringLiteral("0"); // processor clock shown: "8" on a quartz fault, "32" or "64"
    bool Live_Quartz_Fault = false;     // the controller reports a quartz fault
    // The fault list as last filled (language texts, one per line).
    QStringList DATA_Error_Lines;

    int32_t OSC_Sample_Buffer[OSC_Sample_Buffer_Size] = {};
    int OSC_Sample_Count = 0;

    // What the last reply asks of the windows.
    Live_Found_Record Found;
};
extern Live_Values_Record Live;
