#pragma once

// What the windows do with a status reply: the status decoding (link/live_data.h) writes into
// Live.Found what it found, and these subscribers act on it, in the order the decoding found it.
// src/app adds Live_Action_Order to Live_Subscribers before the displays of live_refresh.h, and
// sets Live_Input_From_Window as the filler of the window states the decoding reads.

#include "link/live_data.h"

// The window states the decoding reads: the stroke item, the auto-calibration and adjustment runs,
// the open-injector check.
void Live_Input_From_Window(Live_Input_Record &input);

// The stroke item follows the stroke mode the controller reported; the injector panel is rebuilt.
void Stroke_Follow();
// The drive test, and the RPM histogram while the RPM statistics run.
void RPM_Tools_Follow();
// The status-line messages of the status bits, the auto-calibration's start button (enabled while
// the engine runs), the gas
// buttons, the stop of running tools, the car file saved when the controller saved its data, the
// DIC message.
void Status_Bits_Act();
// The injector timing bars while Button_GEN_ID is down.
void Timing_Bars_Follow();
// The short-pulse warning from the petrol times of cylinders 1..4.
void Short_Pulse_Watch();
// The frame monitor's lines of the reply's raw words.
void Frame_Monitor_Show();
// The sounds due, in their order.
void Live_Sounds_Play();
// The comparison button of the averaging.
void IRC_Button_Follow();
// The per-cylinder gas buttons follow the switch states; from firmware level 72, while "*" is
// enabled, each cylinder's button (and its interactive-view label) follows its lock box.
void Gas_Buttons_Follow();
// The fault list of the errors page (Memo_ERR_Detals) when the decoding filled it afresh and, with
// the errors-page switch, the fault messages of the status line.
void Fault_List_Show();
// The sums of a measuring auto-calibration or injector adjustment.
void Measure_Sums_Add();
// One oscilloscope sample while the oscilloscope records.
void OSC_Sample_Take();
// The gas-level readouts, LEDs and marker, and the print window's live values.
void Gas_Level_Show();

constexpr Live_Subscriber Live_Action_Order[] = {
    Stroke_Follow,
    RPM_Tools_Follow,
    Status_Bits_Act,
    Timing_Bars_Follow,
    Short_Pulse_Watch,
    Frame_Monitor_Show,
    Live_Sounds_Play,
    IRC_Button_Follow,
    Gas_Buttons_Follow,
    Fault_List_Show,
    Measure_Sums_Add,
    OSC_Sample_Take,
    Gas_Level_Show,
};
