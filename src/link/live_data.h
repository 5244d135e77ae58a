#pragma once

// Live data: DATA_Live_Decode turns each valid status reply (command 35) into the live values of
// the program, raises and clears the status-line messages and sounds on every change of a status
// bit, and refreshes every display that shows live data, in a fixed order, through the hooks of
// Link_Hooks (link_hooks.h) and the interfaces of the higher subsystems. The values are plain globals read by
// the main window and the other subsystems; all are 0 at start.

#include <QString>
#include <QStringList>

#include <cstdint>

// ---- Live values ----------------------------------------------------------------------------------
extern int32_t Live_RPM;               // engine speed, rpm
extern uint8_t Live_Work_Mode;         // 1 petrol, 2 automatic, 4 gas (0 before the first reply)
// Temperatures in tenths of a degree: [1] vaporizer, [2] gas, [3] inside.
extern int32_t Live_Temp[4];
extern int32_t Live_Level;             // gas-level reading (10 bits, or the software level counter)
extern int32_t Live_Level_Full_Scale;  // 1023, or Software_ETALON for the software level sensor
extern int32_t Live_Press_Vap;         // hundredths
extern int32_t Live_Press_Coll;
extern int32_t Live_Press_Diff;        // vaporizer - collector, 0 when negative
extern int32_t Live_Press_Coll_Raw;    // collector pressure as received
extern int32_t Live_Lambda;            // hundredths of a volt
extern int32_t Live_Lambda_Percent;    // wide-band types: (word - 512) / 8 + 128
extern int32_t Live_Lambda_2;
extern int32_t Live_Power;             // supply voltage, hundredths of a volt
// Per cylinder [1..8] (index 0 unused), microseconds.
extern int32_t Live_Petrol_Inject[9];
extern int32_t Live_Gas_Inject[9];
extern int32_t Live_Petrol_Shown[9];
extern int32_t Live_Gas_Shown[9];
extern int32_t Live_Timing[9];
extern bool Live_Gas_Switch[9];        // gas switched on per cylinder (status bytes 8 and 16)
extern int32_t Live_Petrol_Avg;        // mean of the non-zero received cylinder times
extern int32_t Live_Gas_Avg;
extern uint8_t Live_Level_Mode;        // software level sensor: 1 wait, 2 reference, 4 pause, 8 work
extern uint8_t Live_Consumption_Rate;
extern int32_t Live_Consumption;
extern uint64_t Live_Soft_Level_Value; // the software level counter (sent back by command 195)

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
extern Avg20_Class Live_Petrol_Avg20;
extern Avg20_Class Live_Gas_Avg20;
extern Avg20_Class Live_Press_Coll_Avg20;

// ---- Status and fault state -------------------------------------------------------------------------
// Status byte of the previous reply: bits 7..2 byte 6, bit 1 byte 16 bit 2, bit 0 byte 16 bit 3
// (only with FW_DIC_Power_Flag). Starts at 192, so a first reply with the engine stopped or low
// pressure raises its message.
extern uint8_t Status_Flags;
extern uint8_t Fault_Byte_36;          // fault bytes remembered at their last change
extern uint8_t Fault_Byte_37;
extern bool Fault_List_Refresh;        // set by other parts to force a refill of the fault list
extern bool DIC_Ack_Request;           // the controller asks for the DIC acknowledgement
extern bool Link_Initial_Read;         // the connect script reads the whole configuration
extern bool New_Map_Waiting;           // a new map waits to be read (condition 206)
extern bool Stroke_Flag;               // the controller runs in stroke mode
extern bool Inject_Alarm_Flag;         // automatic mode with no gas time but petrol times
extern QString Live_CPU_MHz;           // processor clock shown: "8" on a quartz fault, "32" or "64"

// ---- Decoding ----------------------------------------------------------------------------------------
// Every live value, mean, status and fault state back to its value at start (no controller yet).
void Live_Data_Reset();
// Decodes Link_Rx_Frame as a status reply and refreshes everything.
void DATA_Live_Decode();
void DATA_Timing_Decode();
// Whether the car has cylinder c (1..8) as the replies carry it: 1 and 2 always, 3..6 by
// Config_Object.Inject_Num, 7 and 8 only with exactly 8 cylinders.
bool DATA_Cylinder_Present(int c);
void DATA_Error_Check();
void DATA_Error_Details_Fill();
// The fault list as last filled (language texts, one per line).
extern QStringList DATA_Error_Lines;

// The oscilloscope's recording buffer: samples of eight values appended after every status reply
// while the oscilloscope runs; above 799 values it is written out (OSC_Record_Append).
constexpr int OSC_Sample_Buffer_Size = 808;
extern int32_t OSC_Sample_Buffer[OSC_Sample_Buffer_Size];
extern int OSC_Sample_Count;
