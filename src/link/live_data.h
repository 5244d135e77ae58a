#pragma once

// Live data: DATA_Live_Decode turns each valid status reply (command 35) into the live-values
// record `Live`, raises and clears the status-line messages and sounds on every change of a status
// bit, and then runs the displays subscribed in Live_Subscribers, in the order they were added.
// The record is read by the main window and the other subsystems; all values are 0 at start.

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
};
extern Live_Values_Record Live;

// ---- The displays refreshed after every status reply ------------------------------------------------
// The subscribers run in the order they were added, once per decoded status reply, after the
// record is complete. src/app adds the displays at start-up in the order the main window refreshes
// them.
using Live_Subscriber = void (*)();
struct Live_Subscriber_List
{
    std::vector<Live_Subscriber> Subscribers;
    void Add(Live_Subscriber subscriber);
    void Run() const;
};
extern Live_Subscriber_List Live_Subscribers;

// ---- Decoding ----------------------------------------------------------------------------------------
// Every live value, mean, status and fault state back to its value at start (no controller yet).
void Live_Data_Reset();
// The shown injection times are the received ones (no averaging).
void DATA_Shown_Times_Copy();
// Decodes the receive buffer (left as it came) as a status reply into Live, then runs
// Live_Subscribers.
void DATA_Live_Decode();
void DATA_Timing_Decode();
// Whether the car has cylinder c (1..8) as the replies carry it: 1 and 2 always, 3..6 by
// Config_Object.Inject_Num, 7 and 8 only with exactly 8 cylinders.
bool DATA_Cylinder_Present(int c);
void DATA_Error_Check();
void DATA_Error_Details_Fill();

