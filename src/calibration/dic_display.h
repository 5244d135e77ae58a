#pragma once

// The DIC learned-map display: how far the controller's learning of its petrol and gas map has
// come and what stands in its way. Two column bars with counters on the calibration page, a
// floating window showing one bar enlarged (form_dic.h), a status message in the legend's message
// area, the progress gauges of legend items 5 and 6, and the MAP wait after a change to petrol.
// The deciding part (columns, learned cells, the message of a status) works without widgets.

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// ---- Columns and cells ---------------------------------------------------------------------------
constexpr int DIC_Last_Column = 13;       // the column of 85 kPa
constexpr int DIC_Map_Wait_Ticks = 250;   // 25 s of Timer_MAP_Wait
constexpr int DIC_Petrol_Needed = 4, DIC_Gas_Needed = 3;

// Column of a manifold pressure in kPa: p × 1024 div 6400.
int DIC_Column_Of(int kpa);
// The first DIC column: that of OBD_Vacuum with firmware dated 2016.11.16 or later, else that of
// 40 kPa (6).
int DIC_First_Column_For(int obd_vacuum, bool dated_2016_11_16);
// A cell counts as learned when its column is valid and its value div 10 reaches OBD_Idle_Run.
bool DIC_Cell_Value_Learned(std::int32_t value, int column, int first_column, std::int32_t idle_run);

// ---- Status bytes ----------------------------------------------------------------------------------
// The four DIC bytes of the OBD status reply (bytes 8..11 counting the address byte as 0; 36..39
// for the byte-order family).
struct DIC_Status_Bytes
{
    std::uint8_t IR_Learn = 0;     // idle-run factor learning value
    std::uint8_t PW_Learn = 0;     // power factor learning value
    std::uint8_t Counters = 0;     // bits 0..2 petrol counter, 3 idle-run petrol points complete,
                                   // 4..6 gas counter, 7 idle-run gas points complete
    std::uint8_t Point_State = 255; // below 16 or 255: ready; else (value - 15) tenths of a second
    int Petrol_Count() const { return Counters & 0x07; }
    int Gas_Count() const { return (Counters >> 4) & 0x07; }
};
// Nothing when the reply is too short to hold them.
std::optional<DIC_Status_Bytes> DIC_Status_From_Reply(const std::uint8_t *reply, int length, bool byte_order_family);
// The last DIC bytes taken from a status reply.
extern DIC_Status_Bytes DIC_Status;

// ---- The status message ----------------------------------------------------------------------------
// What the display decides from the configuration, the firmware and the live values.
struct DIC_Inputs
{
    // Configuration.
    bool Auto_Corr_MAP = false, DIC_Adaptation_ON = false, DIC_Idle_Run_ON = false, DIC_Power_ON = false;
    bool OBD_ON = false, OBD_Corr_ON = false, OBD_Corr_IR_ON = false, OBD_Corr_PW_ON = false;
    bool Save_Map = false, CFG_Map_Fixed_Petrol_ON = false, Sensor_OFF = false;
    std::int32_t OBD_Sensitiv = 0, OBD_Idle_Run = 0, OBD_Vacuum = 0;
    std::int32_t SaveMap_TempVap = 0, SaveMap_RPM_From = 0, SaveMap_RPM_To = 0;
    // Firmware.
    bool Power_Feature = false;   // FW_DIC_Power_Flag
    bool Dated_2016_11_16 = false;
    // Live values.
    bool Gas_Mode = false;
    std::int32_t RPM = 0, Press_Coll = 0 /* kPa */, Temp_Vap = 0 /* 0.1 °C */, Petrol_Avg = 0 /* µs */;
    bool Vacuum_Sensor_Error = false;
    bool Map_Points = true;       // CLB_Map_Points
    std::int32_t Map_Wait = 0;    // MAP-wait ticks left
    DIC_Status_Bytes Status;
};

// Idle-run and power conditions.
bool DIC_Idle_Condition(const DIC_Inputs &in);
bool DIC_Power_Condition(const DIC_Inputs &in);

enum class DIC_Show { Keep, Show, Hide };
enum class DIC_Tone { Normal, Yellow, Red };

// What the status asks of the display.
struct DIC_View
{
    bool Hide_All = false;        // DIC_Display_Show(false)
    DIC_Show Bars = DIC_Show::Keep;
    DIC_Show Area = DIC_Show::Keep; // the message area (32×32 button, message label)
    bool Message = false;         // a message is set (below)
    int Mode = 0;                 // 1 idle run, 2 power, 0 none
    int A = 0, B = 0;             // DIC_Msg_<n>; 0 none
    bool Line_Break = false;
    QString Extra;                // a value text or a bound
    DIC_Tone Tone = DIC_Tone::Normal;
    QString Button_Caption;       // empty: unchanged; "OBD", "MAP" or the "Label_CLB_DIC_Map" text
};

// The status of the display for these inputs. `map_caption` is the "Label_CLB_DIC_Map" text and
// `seconds` the "Dim_Sec_Long" text.
DIC_View DIC_Status_Compute(const DIC_Inputs &in, const QString &map_caption = QStringLiteral("DIC"),
                            const QString &seconds = QStringLiteral("sec"));
// The message label's text: message a, a line break when asked, a blank and message b, a blank and
// the extra text. `texts` are DIC_Msg_0 .. DIC_Msg_25.
QString DIC_Message_Text(const DIC_View &view, const std::array<QString, 26> &texts);

// ---- Bars ---------------------------------------------------------------------------------------------
struct DIC_Bar_Input
{
    bool Gas = false;
    int Width = 0, Height = 0;
    std::int32_t OBD_Vacuum = 0, OBD_Idle_Run = 0;
    int First_Column = 6;
    std::array<std::int32_t, 33> Cells{}; // [1..32]
    std::int32_t Petrol_Avg = 0;          // µs
    std::int32_t Press_Coll_Raw = 0;
};
// The slot filled for each learned cell, all slots once enough are learned, the live marker, the
// separators and the frame. A null image when nothing is drawn (OBD_Vacuum's column above 13, or no
// height).
QImage DIC_Bar_Image(const DIC_Bar_Input &in);
// Number of slots of a bar: 14 - the column of OBD_Vacuum.
int DIC_Bar_Slots(std::int32_t obd_vacuum);
constexpr QRgb DIC_Bar_Petrol_Fill = 0xFFB3AE00; // RGB (179, 174, 0)
constexpr QRgb DIC_Bar_Gas_Fill = 0xFF008000;    // green

// ---- Routines the program calls ---------------------------------------------------------------------
void DIC_Message_Place(bool on);
// The message's label as wide as its text, right-aligned just above the mode line (when shown) or
// the message and clear of the map button; the legend's placement uses it too, so no redraw cuts
// the text.
void DIC_Message_Fit();
// After each status reply: takes the DIC bytes of the reply, then counters, legend gauges, status.
void DIC_Counters_Update(const std::uint8_t *status_reply, int length);
void DIC_Counters_Update();
void DIC_Status_Update();
void DIC_Display_Show(bool on);
// The MAP wait: DIC_Map_Wait_Ticks ticks of Timer_MAP_Wait's 100 ms after the arm. The timer runs
// once for the whole wait, so the program is not woken for each tick; the ticks left are read from
// the time it has left. DIC_Wait_End is its time-out: the wait is over.
int DIC_Map_Wait_Left();
void DIC_Wait_End();
int DIC_First_Column();
void DIC_Bar_Draw(bool gas);
// The inputs as the configuration, the firmware and the live values hold them now.
DIC_Inputs DIC_Inputs_Now();
