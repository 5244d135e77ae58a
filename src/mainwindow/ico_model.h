#pragma once
// The widget-free part of the floating indicator windows: the 50-point trace of a quantity with
// its scale that only grows, the trace picture, the fixed data of the nineteen quantities, the
// number reading of the OBD texts and the check of a stored window place.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

constexpr int ICO_Quantities = 19;     // quantities 1..19
constexpr int ICO_Trace_Points = 51;   // points 0..50
constexpr int ICO_Trace_Newest_Max = 49;

// The design client size of a window and the geometry of its panels at that size.
constexpr int ICO_Design_Client_Width = 184;
constexpr int ICO_Design_Client_Height = 142;

// One quantity's trace: y positions in pixels from the top of the trace picture at design size.
struct ICO_Trace_Record
{
    std::array<std::int32_t, ICO_Trace_Points> Points{};
    int Count = -1;    // index of the newest point, -1 when the window has just opened
    float Scale = 0;   // pixels per unit of the trace value
};

// The geometry of a window's panels for a content panel of width x height (the layout rules:
// value 55 %, trace 23 % with the picture 2 pixels inside, unit the rest less 8).
struct ICO_Panel_Geometry
{
    QRect Value, Trace, Image, Unit;
};
ICO_Panel_Geometry ICO_Layout(int width, int height);
// The trace picture's size at design size.
QSize ICO_Design_Image_Size();

// Fixed data of quantity q (1..19); q out of range gives a divisor of 100 and empty texts.
struct ICO_Quantity_Record
{
    const char *Sample;   // text the value font is fitted to
    int Colour_Item;      // colour-scheme item, or one of the fixed colours below
    int Divisor;          // trace divisor
};
constexpr int ICO_Colour_Black = -1;
constexpr int ICO_Colour_Blue = -2;
constexpr int ICO_Colour_Red = -3;
constexpr int ICO_Colour_Fuchsia = -4;
constexpr int ICO_Colour_Default = -5;   // the window's own text colour
const ICO_Quantity_Record &ICO_Quantity(int q);

// Every trace scale: (image height - 4) / divisor, or (image height - 4) / 2 for all when the
// traces size themselves (auto-format).
float ICO_Trace_Scale_For(int q, int image_height, bool auto_format);

// Empty trace (points 0, count -1); the scale is kept.
void ICO_Trace_Clear(ICO_Trace_Record &trace);
// The count rises by one; past 49 it stays 49 and the oldest point falls out.
void ICO_Trace_Advance(ICO_Trace_Record &trace);
// Puts value v as the newest point of a trace picture whose drawing height is h (image height - 4).
// A value above the top rescales the trace to it (points 1..count move, point 0 keeps its place).
// Returns whether the trace was rescaled.
bool ICO_Trace_Put(ICO_Trace_Record &trace, std::int32_t v, int h);

// The trace picture: ground in back, a 2-pixel line in pen from (0, point 0) through the points
// 1..count, the first joined point at twice the step (width / 50). Points are at design size and
// are stretched to the picture's height.
QImage ICO_Trace_Image(const ICO_Trace_Record &trace, QSize size, const QColor &back, const QColor &pen);

// An OBD text read as a number ("12.5", "-3,25"); a text that is no number gives 0.
double ICO_Text_Number(const QString &text);

// A stored place (the frame's corner) and client size checked against the screens: a width or
// height outside ICO_Size_Min .. ICO_Size_Max gives the design size; a place whose title strip does
// not lie on any screen's work area is moved onto `work_area` (the whole frame inside it where it
// fits). `frame` is what the window's frame adds to the client size.
constexpr int ICO_Size_Min = 46;
constexpr int ICO_Size_Max = 4096;
QRect ICO_Place_Check(const QRect &stored, const QList<QRect> &screens, const QRect &work_area, QSize frame = QSize(0, 0));
