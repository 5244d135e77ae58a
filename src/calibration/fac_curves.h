#pragma once

// The correction-factor curves of configuration page 9: for five measured quantities a curve of
// eight points (axis value, factor in 1/10000) by which the gas injection time is multiplied.
// The points live in Calibration_Data.FAC_Curve_Table[1..5] (point p at index p + 1); this unit
// keeps what the diagram adds to them: the fixed description of each curve, the geometry of the
// design-size image, the selection, the marks, the shown curves and the controller's live factors.
// Everything here works without widgets: the picture is a QImage at design size and picking reads
// the colour of that image, never the screen.

#include "core/color_items.h"
#include "core/variant_slot.h"
#include "link/fac_curve_rule.h"   // FAC_Factor_Max, the rule every curve keeps

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The fixed description of one curve.
struct FAC_Curve_Info
{
    std::int32_t Start = 0, Step = 0;           // axis start and nominal step (8 steps span the axis)
    std::int32_t Label_Divisor = 1, Label_Decimals = 0;
    std::int32_t Axis_Tolerance = 0;            // pick tolerance on the axis
    std::uint8_t Support_Index = 0;             // the point that sits on the support value
    Color_Item_Id Color_Item = Color_RPM;       // colour-scheme item of the curve and its live marker
    const char *Name_Key = "";                  // language key of the quantity's name
    std::int32_t End() const { return Start + 8 * Step; }
};
// [1..5]: differential pressure, gas temperature, supply voltage, manifold pressure, vaporiser temperature.
extern const std::array<FAC_Curve_Info, 6> FAC_Curve_Infos;

constexpr std::int32_t FAC_Factor_Tolerance = 500;

// The diagram's own state (the points themselves are the calibration state's FAC_Curve_Table).
struct FAC_Diagram_State_Class
{
    int Current_Curve = 1;                      // 1..5
    int Selected_Point = -1;                    // -1 none, else 0..7
    bool Dragging = false;
    std::array<std::uint8_t, 6> Marked_Point{}; // per curve: 0 none, else the marked point
    bool Support_Shown = false;                 // CheckBox_CFG_Fac_DD_Support
    std::array<bool, 6> Shown{};                // per curve: its check box is ticked
    bool Page_Laid_Out = false;
    // Geometry of the design-size image.
    int W0 = 440, H0 = 320;
    int Plot_Width = 384, Plot_Height = 240, Left_Margin = 28, Top_Margin = 40, Axis_Offset = 20;
    // Per curve: pixels per axis unit and its inverse; pixels per factor unit and its inverse.
    std::array<double, 6> Pixels_Per_Axis{}, Axis_Per_Pixel{};
    double Pixels_Per_Factor = 0, Factor_Per_Pixel = 0;
    // The controller's current factors, 1/10000, per curve [1..5].
    std::array<std::int32_t, 6> Live_Factor{};
};
extern FAC_Diagram_State_Class FAC_Diagram;

// ---- Model ---------------------------------------------------------------------------------------
// Geometry from the image's design size.
void FAC_Geometry_Init(int width, int height);
// The support point shown on curve c: its support index while supports are shown, else -1.
int FAC_Shown_Support(int c);
// Axis value and factor of point p (0..7) of curve c.
std::int32_t &FAC_Axis(int c, int p);
std::int32_t &FAC_Factor(int c, int p);
// The byte under which axis point p (0..7) of curve c travels; points 1..6 are snapped to its value.
std::uint8_t FAC_Quantise_Point(int c, int p);
// The byte under which axis value v of curve c travels (5.20's five kinds), nothing stored.
std::uint8_t FAC_Axis_Byte(int c, std::int32_t v);
// The byte the controller gave for axis point p of curve c, while the point still reads as that
// byte through the curve's conversion (the sensor's table in force for a temperature); nothing
// otherwise. Several bytes can read alike (a sensor table repeats its end value): the controller's
// own byte goes back, not another of its run. The first and last points of curves 1-4, which no
// reply decodes, give back their byte while they hold the value they held when it came.
std::optional<std::uint8_t> FAC_Axis_Byte_Read(int c, int p);
// The whole degree at or below a temperature in tenths: rounded toward the colder side, also below 0.
std::int32_t FAC_Whole_Degree_Below(std::int32_t tenths);
// How an axis point becomes its byte. Build 5.12 knew four curve kinds and kept the stored values
// as they were.
class FAC_Axis_Quantising
{
public:
    virtual ~FAC_Axis_Quantising() = default;
    virtual std::uint8_t FAC_Quantise_Point(int c, int p) = 0;
};
extern Variant_Slot<FAC_Axis_Quantising> FAC_Axis_Quantiser;
// Default curves from the supports of the configuration, for each shown curve.
void FAC_Support_From_Config();
// The factory form of curve c: its eight points spread evenly from the start to the end of its
// axis, every factor 1.00. A curve that neither a controller nor a car file gave the program keeps
// it (never a curve of zeros: a factor 0 would take the gas away).
void FAC_Curve_Factory(int c);
// Every curve in its factory form (start-up).
void FAC_Curves_Factory();
// All eight factors of curve c := 10000.
void FAC_Curve_Neutral(int c);
// Every shown curve neutral.
void FAC_Curves_Neutral_Shown();
// The engine set back from Valvetronic: the pressure-difference and manifold-pressure curves shown
// and taken from the configuration's supports; the other curves keep whether they are shown.
void FAC_Curves_Valvetronic_Off();
// A Valvetronic engine: the pressure-difference and manifold-pressure curves hidden and neutral.
void FAC_Curves_Valvetronic_On();
// The shown curves and the default curves after start-up and the configuration defaults.
void FAC_Curves_Select_Default(bool level_86, bool valvetronic);
// The support value of curve c from the configuration.
std::int32_t FAC_Support_Value(int c);

// Plot coordinates (plot bitmap) and back from design-image coordinates.
int FAC_X(int c, std::int32_t axis);
int FAC_Y(std::int32_t factor);
std::int32_t FAC_Axis_At(int c, int x);
std::int32_t FAC_Factor_At(int y);

// Moves point p of curve c by the differences; stored only when the moved curve stays inside the
// plot (interior points also between their neighbours). The first point alone (supports hidden,
// no point marked) moves the whole curve: every factor by as many bytes as the first one moves,
// refused when any would pass 00 or FF. True when stored.
bool FAC_Point_Move(int c, int p, std::int32_t d_axis, std::int32_t d_factor);
// The curve whose colour is at (x, y) of the design image (0 none) and the point of it near the
// design position (-1 none).
int FAC_Curve_At(const QImage &image, int x, int y, bool extra_on);
int FAC_Point_At(int c, int x, int y);
// Left button: select and drag. Right: toggle the mark. Answers whether anything changed.
bool FAC_Pick(const QImage &image, bool right, int x, int y, bool extra_on);
// Digit key (48..55): select, deselect or nothing. True when the selection changed.
bool FAC_Key_Select(std::uint16_t key);
// Arrow key (37..40): Up and Down take the selected point's factor to the byte above or below the
// one it travels under; Left and Right take an interior point's axis to the next value a byte holds
// that way (the ends move only up and down). True when the curve changed; false, nothing changed,
// where the point cannot go (past a byte's ends, onto a neighbour, out of the plot).
bool FAC_Key_Move(std::uint16_t key);
// The controller's factors from a status reply (the address byte is byte 0).
void FAC_Live_From_Reply(const std::uint8_t *rx, int length, bool big_family, bool level_87);
// The live quantity of curve c from the live values: pressures kPa, temperatures 0.1 degree,
// supply 0.01 V.
std::int32_t FAC_Live_Quantity(int c);

// ---- Pictures ------------------------------------------------------------------------------------
// The hover and point texts: name, axis value with unit, line break, "Factor" and the factor.
QString FAC_Point_Text(int c, std::int32_t axis, std::int32_t factor);
// The fixed axes with their labels, the whole image.
QImage FAC_Axes_Image();
// The axes with the curves, markers and live markers drawn into the plot.
QImage FAC_Diagram_Image(bool extra_on);
QColor FAC_Curve_Color(int c);
