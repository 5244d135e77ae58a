#pragma once
// The oscilloscope's arithmetic without widgets: quantities and slots, page geometry in design
// pixels, the time base, scales and scale label texts, the two sets of eight traces with sampling
// and scrolling, the view flags of the two screens and the pointer's colour lookup.
//
// Slots are numbered 1..8: 1 engine speed, 2 gas and 3 petrol injection time, 4 and 5 temperature
// slots, 6 and 8 pressure slots, 7 the lambda/supply slot. A sample holds the eight slots in the
// order of the recording file: slots 1..8.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// ---- Quantities ----------------------------------------------------------------------------------
struct OSC_Quantity
{
    const char *Text_Key;       // pick-list text (language key); empty for the fixed slots
    const char *Indicator;      // indicator label of the indicator column
    int Color_Item;             // colour-scheme item
};
constexpr int OSC_Quantity_Count = 11;
// Codes 1..11; anything else gives nullptr.
const OSC_Quantity *OSC_Quantity_Of(int code);

// The allowed codes of a slot (4 and 5: 4, 5, 9; 6 and 8: 10, 6, 8; 7: 7, 11; 1..3 their own).
std::vector<int> OSC_Slot_Codes(int slot);
// The code a slot is drawn and labelled with: the map's code when the slot allows it, else the
// slot's own default (slot n = n). A map keeps what a companion file held; only lookups go through here.
int OSC_Slot_Code(int slot, int map_code);

// The pick list of a reassignable slot: item texts (language keys) and their codes, in list order.
struct OSC_Pick_Item
{
    const char *Text_Key;
    int Code;
};
std::vector<OSC_Pick_Item> OSC_Pick_Items(int slot, bool lambda_available);

// ---- Geometry and time base ----------------------------------------------------------------------
struct OSC_Geometry
{
    int W = 557, H = 121;       // design size of the image
    int Left = 60;              // trace area left edge
    int Wt = 400;               // trace area width
    int Right = 460;            // trace area right edge
    int Row = 11;               // grid row height
    int Ht = 110;               // trace area height
    static OSC_Geometry From_Design(int w, int h);
};

constexpr int OSC_Points = 1001;
// Milliseconds per grid column of time-base positions 1..7 (others clamp).
int OSC_Column_Ms(int position);
// Last usable point index: 10 .. 1000.
int OSC_Capacity_Of(int position);
double OSC_Pixels_Per_Sample(const OSC_Geometry &g, int position);
// x of the nine inner vertical grid lines.
std::array<int, 9> OSC_Grid_Columns(const OSC_Geometry &g);
// "0.1" .. "10": the column time in seconds.
QString OSC_Column_Seconds(int position);

// ---- Scales --------------------------------------------------------------------------------------
struct OSC_Scales
{
    std::int32_t Max_mls = 32, Max_RPM = 8000, Max_Deg = 1000, Max_Bar = 200, Max_Volt = 500;
};
// Full scale and offset of the plotted value of a slot.
std::int32_t OSC_Full_Scale(const OSC_Scales &s, int slot);
std::int32_t OSC_Plot_Offset(int slot);
// Pixels per unit of a slot's stored value.
double OSC_Scale_Of(const OSC_Geometry &g, const OSC_Scales &s, int slot);
// The y pixel of a stored value.
std::int32_t OSC_Y_Of(const OSC_Geometry &g, double scale, int slot, std::int32_t value);
// The stored value at y (truncated); slots 4 and 5 give the plotted value (with the offset).
double OSC_Value_At(const OSC_Geometry &g, double scale, std::int32_t y);
// A lambda/supply full scale outside 1..2000 reads as 500.
std::int32_t OSC_Max_Volt_Valid(std::int32_t value);

// The five label columns: injection time, RPM, pressure, temperature, lambda/supply.
enum class OSC_Column { Time, RPM, Pressure, Temperature, Volt };
// Eleven texts, row 0 the bottom line.
std::array<QString, 11> OSC_Scale_Texts(const OSC_Scales &s, OSC_Column column);

// ---- Traces --------------------------------------------------------------------------------------
// One trace.
struct OSC_Class
{
    double Scale = 0;
    std::array<std::int32_t, OSC_Points> Points{};
};

// The drawing and lookup order of the slots.
constexpr std::array<int, 8> OSC_Slot_Order = {1, 2, 3, 4, 5, 6, 8, 7};

using OSC_Sample = std::array<std::int16_t, 8>; // slots 1..8

struct OSC_Trace_Sets
{
    OSC_Geometry Geometry;
    std::array<std::array<OSC_Class, 9>, 3> Set{}; // [screen 1..2][slot 1..8]
    int Count = -1;                                 // last valid point index
    int Capacity = 100;
    double Pixels_Per_Sample = 4;
    std::array<std::int32_t, OSC_Points> X{};
    // What a picture of the traces needs to follow them by a strip: every change of the points
    // bumps Serial; the last Append left Serial at Append_Serial and moved the points it kept left by
    // Append_Shift pixels (-1: it kept them all where they were, adding one; -2: it moved them
    // unevenly, so the picture is drawn again whole).
    std::uint64_t Serial = 0;
    std::uint64_t Append_Serial = 0;
    int Append_Shift = -1;

    // Empties both sets and takes scales and time base.
    void Reset(const OSC_Scales &scales, int position);
    // Appends a live sample to set 1, scrolling left by one sample when full.
    void Append(const OSC_Sample &sample);
    // Stores a sample at point index i of a set (playback).
    void Store(int screen, int i, const OSC_Sample &sample);
};

// ---- View flags ----------------------------------------------------------------------------------
struct OSC_View_Flags
{
    std::array<std::array<bool, 9>, 3> Flags{}; // [screen 1..2][slot 1..8]
    // The check boxes' state stored for a screen; with Both, copied into the other screen too.
    void Store(int screen, const std::array<bool, 9> &boxes, bool both);
};

// ---- Pointer read-out ----------------------------------------------------------------------------
// The slot whose colour the pixel has, in the lookup order; empty when none has it.
std::optional<int> OSC_Pixel_Slot(std::uint32_t pixel_rgb, const std::array<std::uint32_t, 9> &slot_rgb);
