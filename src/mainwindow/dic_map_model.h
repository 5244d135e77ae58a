#pragma once
// The dashboard's drawing without widgets: the dial geometry, the angle of a value on its scale,
// the learning conditions of the idle-run and power blocks, the drawing of the learned-map ring,
// dots, arcs, threshold bars and needles, the arrows' places, the colour read-back of the pointer,
// the resize step and the background picture. Everything works in design pixels of the 525 x 425
// drawing; the window (form_dic_map.h) scales the result.

#include "link/calibration_data.h"

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>

// Design sizes of the panel and of the drawing image.
constexpr int DIC_Map_Design_Width = 525;
constexpr int DIC_Map_Design_Height = 425;
// The speed scale ends here; the vacuum scale has this many columns of 7.5 degrees.
constexpr int DIC_Map_RPM_Full_Scale = 8000;
constexpr int DIC_Map_Columns = 32;

// Dial geometry in design pixels (W = the drawing's width).
struct DIC_Map_Geometry_Class
{
    int R = 0;          // Trunc(W * 38 / 100)
    int cx = 0, cy = 0; // centre
    int r1 = 0;         // speed scale, 36 % of R
    int r2 = 0;         // vacuum scale, 70 % of R
    int r3 = 0;         // learned-map ring, 84 % of R
    int h = 0;          // half-width of the ring, 5 % of R
    int Dot_Limit = 0;  // largest displacement of a dot, 8 % of R
    int Dot_Radius = 0; // 4 % of R
};
DIC_Map_Geometry_Class DIC_Map_Geometry_Of(int width = DIC_Map_Design_Width);

// Angle (degrees) of a fraction f of a scale: 300 - f * 240 (0 lower left, 1/2 top, 1 lower right).
double DIC_Map_Angle(double fraction);
// The point at radius r and angle theta (degrees): (cx + Trunc(r sin theta), cy + Trunc(r cos theta)).
QPoint DIC_Map_Point(const DIC_Map_Geometry_Class &g, double r, double theta);
// Angles of a place on the vacuum scale (columns, 0..32) and of an engine speed (0..8000 rpm).
double DIC_Map_Column_Angle(double column);
double DIC_Map_RPM_Angle(double rpm);
// Vacuum column (0..31) of a collector pressure as received: raw div 16, kept on the scale, so a
// reading above the last column points at the last one and a negative one at the first.
int DIC_Map_Column_Of_Raw(std::int32_t raw);
// Column of the pointer at design pixel (x, y) counted 1.. from the lower left: 1 + Trunc((d + 210)
// / 7.5) right of the centre, 1 + Trunc((d + 30) / 7.5) left of it, d = Trunc(atan((y - cy) / (x -
// cx))) in degrees; 0 on the centre column.
int DIC_Map_Hover_Column(const DIC_Map_Geometry_Class &g, int x, int y);

// Vacuum limit V: OBD_Vacuum with firmware from 2016.11.16 at level 80, else 40 kPa.
std::int32_t DIC_Map_Vacuum_Limit();

// ---- Learning conditions ------------------------------------------------------------------------
// Cells of a block: speed, vacuum, petrol, temperature.
enum DIC_Map_Cell_Index { DIC_Cell_Speed = 0, DIC_Cell_Vacuum = 1, DIC_Cell_Petrol = 2, DIC_Cell_Temp = 3 };

struct DIC_Map_Condition_Input
{
    std::int32_t RPM = 0;
    std::int32_t Press_Coll = 0;   // kPa (hundredths of a bar)
    std::int32_t Temp_Vap = 0;     // tenths of a degree
    std::int32_t Petrol_Avg = 0;   // microseconds
    std::int32_t SaveMap_TempVap = 0, SaveMap_RPM_From = 0, SaveMap_RPM_To = 0;
    std::int32_t OBD_Idle_Run = 0; // ms / 100
    std::int32_t Vacuum_Limit = 40;
};

struct DIC_Map_Conditions_Class
{
    std::array<bool, 4> IR{};
    std::array<bool, 4> PW{};
    bool IR_All() const { return IR[0] && IR[1] && IR[2] && IR[3]; }
    bool PW_All() const { return PW[0] && PW[1] && PW[2] && PW[3]; }
};
DIC_Map_Conditions_Class DIC_Map_Conditions(const DIC_Map_Condition_Input &in);

// ---- Drawing ----------------------------------------------------------------------------------
// Colours of the drawing (RGB); the read-back of the pointer tells the parts apart by them.
namespace DIC_Map_Colors {
constexpr QRgb Learned_Segment = 0xFFB3AE00; // 00AEB3
constexpr QRgb Segment = 0xFFFFFF00;         // yellow
constexpr QRgb Dot_Learned = 0xFF008000;     // green
constexpr QRgb Dot = 0xFF00FF00;             // lime
constexpr QRgb Vacuum_Needle = 0xFFBFFFFF;   // FFFFBF
constexpr QRgb Window_Frame = 0xFF000000;    // the window-frame colour
constexpr QRgb Olive = 0xFF808000, Teal = 0xFF008080, White = 0xFFFFFFFF, Black = 0xFF000000;
constexpr QRgb IR = 0xFF0000FF;              // blue (FF0000)
constexpr QRgb PW = 0xFFFF00FF;              // fuchsia
constexpr QRgb Silver = 0xFFC0C0C0;
constexpr QRgb Block_On = 0xFF00B000;        // the green of a block whose four cells hold
}

struct DIC_Map_Draw_Input
{
    DIC_Map_Condition_Input Conditions;
    std::int32_t Press_Coll_Raw = 0;
    DIC_Map_Cells_Class Cells;              // [1..32]
    std::array<bool, 33> Gas_Learned{};     // DIC_Cell_Learned (1, column)
    std::array<bool, 33> Petrol_Learned{};  // DIC_Cell_Learned (0, column)
    int First_Column = 0;                   // DIC_First_Column
    // Vacuum bounds of the learning arcs as vacuum columns: 25 kPa, V and 95 kPa.
    int Column_25 = 0, Column_V = 0, Column_95 = 0;
};

// A column is one the controller learns from: first column <= column <= 13.
bool DIC_Map_Column_Valid(int column, int first_column);
// Number of columns whose gas cell counts as learned.
int DIC_Map_Learned_Count(const DIC_Map_Draw_Input &in);
// Fill colour of ring segment a (0..31) with the blink colour of this drawing.
QRgb DIC_Map_Segment_Color(const DIC_Map_Draw_Input &in, int a, int learned, QRgb blink);
// Displacement of the dot of a column: Trunc((gas - petrol) * limit / 250) when both are non-zero,
// kept within +- limit, else 0 (no overflow for any cell values).
int DIC_Map_Dot_Offset(std::int32_t petrol, std::int32_t gas, int limit);
// Threshold bar ends: t for the vaporizer temperature (kept within 20..183), u for the idle-run
// petrol time (kept within 233..384).
int DIC_Map_Temp_Bar_Y(std::int32_t savemap_tempvap);
int DIC_Map_Petrol_Bar_Y(std::int32_t obd_idle_run);
// Top of an arrow: Trunc(ratio * (clamp(bottom - Trunc(v * k), top, bottom) - 9)).
int DIC_Map_Arrow_Top(double v, double k, int top, int bottom, double ratio);

// The drawing over a transparent background (design size). blink_phase flips when the map blinks.
QImage DIC_Map_Draw(const DIC_Map_Draw_Input &in, bool &blink_phase);
// The built-in background picture of the given size: panel, dial scales, side scales.
QImage DIC_Map_Background(int width = DIC_Map_Design_Width, int height = DIC_Map_Design_Height);
// The arrow picture (20 x 18), pointing left or right.
QImage DIC_Map_Arrow_Picture(bool points_left);

// ---- Pointer read-back ----------------------------------------------------------------------------
// Readout kinds: 0 none, 3 petrol cell, 4 collector pressure, 5 vaporizer temperature, 6 gas
// temperature, 7 differential pressure, 8 petrol time, 9 gas time, 10 gas cell.
enum DIC_Map_Readout_Kind {
    DIC_Readout_None = 0,
    DIC_Readout_Petrol_Cell = 3,
    DIC_Readout_Press_Coll = 4,
    DIC_Readout_Temp_Vap = 5,
    DIC_Readout_Temp_Gas = 6,
    DIC_Readout_Press_Diff = 7,
    DIC_Readout_Petrol_Time = 8,
    DIC_Readout_Gas_Time = 9,
    DIC_Readout_Gas_Cell = 10,
};
// The kind of the drawn colour under the pointer (dot, segment, vacuum needle, else none).
int DIC_Map_Readout_Kind_Of(QRgb color);

// ---- Resizing -------------------------------------------------------------------------------------
// Percentage of the last size that a window now `width` wide takes: width * 100 div last width,
// lowered until last height * p div 100 fits the work-area height; never below 1 (a work area
// lower than a 1 % window, or a zero last size, cannot loop or divide by zero).
int DIC_Map_Fit_Percent(int width, int last_width, int last_height, int work_height);
