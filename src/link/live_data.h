#pragma once

// Live data: DATA_Live_Decode turns each valid status reply (command 35) into the live-values
// record `Live`, together with what the reply asks of the windows (`Live.Found`: the status-line
// messages to raise and clear on every change of a status bit, the sounds due, the engine-stop
// event, the frame for the monitor, ...), and then runs the subscribers of Live_Subscribers, in the
// order they were added; they act on it. The decoding calls nothing above the link: the window
// states it needs come in through `Live_Input`. The record is read by the main window and the
// other subsystems; all values are 0 at start.

#include "link/live_record.h"

#include <cstdint>
#include <vector>

// ---- What runs after every status reply ----------------------------------------------------------------
// The subscribers run in the order they were added, once per decoded status reply, after the
// record is complete. src/app adds them at start-up: first those that act on Live.Found, in the
// order the decoding found it, then the displays in the order the main window refreshes them.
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
// Decodes the receive buffer (left as it came) as a status reply into Live and Live.Found, then
// runs Live_Subscribers.
void DATA_Live_Decode();
void DATA_Timing_Decode();
// Whether the car has cylinder c (1..8) as the replies carry it: 1 and 2 always, 3..6 by
// Config_Object.Inject_Num, 7 and 8 only with exactly 8 cylinders.
bool DATA_Cylinder_Present(int c);
void DATA_Error_Check();
void DATA_Error_Details_Fill();

