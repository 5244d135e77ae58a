#pragma once
// The consumption window without its widgets: the lamp bar of the driver's switch, the geometry
// and pictograms of the switch preview, the seven-segment layout and character patterns of the
// DIN preview, and both pictures drawn into images. Pure functions, so they run headless.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// Lamps of the switch in the order the drawing takes them: red, green 1..5, yellow.
enum CNP_Lamp : int { CNP_Red = 0, CNP_Green1 = 1, CNP_Green5 = 5, CNP_Yellow = 6 };
constexpr int CNP_Lamps = 7;

// Consumption (tenths of a litre) from which green 1..5 light as a bar: green 5 first.
// Index 0 unused.
constexpr std::array<std::int32_t, 6> CNP_Lamp_Thresholds = {0, 150, 100, 60, 40, 20};

// Which greens the bar lights for a consumption v in tenths: [1..5], index 0 unused.
std::array<bool, 6> CNP_Lamp_Bar(std::int32_t v);

// ---- Switch preview -----------------------------------------------------------------------------------
struct CNP_RC_Geometry
{
    int W = 0, H = 0;
    int a = 0;        // height of the lamp zone
    int b = 0, c = 0; // margins
    int n = 0;        // lamp diameter
    int g = 0;        // gap between the greens
    std::array<QRect, CNP_Lamps> Lamp{}; // red, green 1..5, yellow
    double s = 0;     // pictogram unit
    int Baseline = 0; // pictogram baseline (y of y = 0)
    int Pump_X = 0;   // pictogram origins
    int Cylinder_X = 0;
};

// The layout of a switch picture W x H pixels.
CNP_RC_Geometry CNP_RC_Layout(int width, int height);

// The pictograms as polylines in pixels (consecutive points joined). The pump has four of them.
QVector<QVector<QPoint>> CNP_Pump_Lines(const CNP_RC_Geometry &geometry);
QVector<QPoint> CNP_Cylinder_Line(const CNP_RC_Geometry &geometry);

// The switch: blank picture with its frame and the zone line, the pictograms, the button and the
// seven lamps in the given colours (red, green 1..5, yellow). `face` is the button-face colour.
QImage CNP_RC_Image(const CNP_RC_Geometry &geometry, const std::array<QColor, CNP_Lamps> &colours,
                    const QColor &face);

// A picture W x H filled in the button-face colour with a black frame two pixels wide.
QImage CNP_Bitmap_Blank(int width, int height, const QColor &face);

// ---- DIN preview ---------------------------------------------------------------------------------------
// Segment order a, b, c, d, e, f, g, decimal point (bit 0 .. bit 7 of a pattern).
constexpr int CNP_Segments = 8;
struct CNP_DIN_Geometry
{
    int W = 0, H = 0;
    // [digit 0..1][segment 0..7]: the filled pixels of each segment.
    std::array<std::array<QRect, CNP_Segments>, 2> Segment{};
};

// The two digits of a DIN picture W x H pixels.
CNP_DIN_Geometry CNP_DIN_Layout(int width, int height);

// The segment pattern of one character; 0 for any character without one.
std::uint8_t CNP_Char_Pattern(QChar ch);

// Reads at most two digits from a DIN text (a third digit stops the reading and is not shown).
// `running` is the running outer segment's position 0..6 (0: none lit yet), kept by the caller
// between readings; each "[" or "]" moves it on through a..f.
struct CNP_DIN_Digits
{
    std::array<std::uint8_t, 2> Pattern{};
    int Count = 0;
};
CNP_DIN_Digits CNP_DIN_Read(const QString &text, int &running);

// The DIN picture: blank with its frame, each segment of each digit red when set, else `off`.
QImage CNP_DIN_Image(const CNP_DIN_Geometry &geometry, const CNP_DIN_Digits &digits, const QColor &off,
                     const QColor &face);

// ---- Level count-down ---------------------------------------------------------------------------------
// Text 1, the seconds left from a count of tenths (one decimal) and text 2, blank-separated.
QString CNP_Count_Down_Text(const QString &text_1, int tenths, const QString &text_2);
