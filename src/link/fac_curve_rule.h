#pragma once

// What a correction curve can hold, apart from the diagram that shows it: the rule a point moved on
// the diagram keeps and a car file's points are held to.

#include "link/calibration_data.h"

#include <climits>
#include <cstdint>

// Wherever a curve's points come from (the controller, the diagram, a car file), each factor stays
// within 0 .. FAC_Factor_Max and each axis value within what its byte carries; that is all a curve
// must keep. The order of the points is no rule: a controller may hold equal or reversed neighbours,
// and the diagram's quantising makes equal ones, so a curve the program held never makes its file
// damaged. Every point counts, the ends of curves 1-4 too (their axis bytes are sent).
constexpr std::int32_t FAC_Factor_Max = 19900;
// The first and last axis points of curves 1-4: a reply never decodes them (they keep the value the
// program holds, which the diagram draws), and while they keep it the controller's bytes go back.
constexpr bool FAC_Axis_End_Kept(int c, int p) { return c >= 1 && c <= 4 && (p == 0 || p == 7); }
struct FAC_Axis_Span
{
    std::int32_t Low = INT32_MIN, High = INT32_MAX;
};
// The top of the pressure axes (curves 1 and 4) as the diagram draws them, the last point of their
// factory form: a curve's own end is never beyond what the program holds.
constexpr std::int32_t FAC_Pressure_Axis_End(int c) { return c == 1 ? 400 : c == 4 ? 240 : 0; }
// The axis values curve c (1..5) carries: temperatures as far as the table of the sensor's type in
// `types` (the byte of parameter 180) reaches, none known without that table; pressures from 0 up to
// what the byte 255 reads with the MAP sensor's one-bar reading `pressure_1_bar`, and at least to
// the diagram's end (no top without a one-bar reading); the supply voltage as its ten bits times 2.
FAC_Axis_Span FAC_Axis_Span_Of(int c, std::uint8_t types, std::int32_t pressure_1_bar);
// The first point of curve c that breaks the rule: its index, and whether its axis value (else its
// factor) does. Point -1: the curve holds.
struct FAC_Point_Fault
{
    int Point = -1;
    bool Axis = false;
};
FAC_Point_Fault FAC_Curve_Fault(const FAC_Curve_Record &curve, const FAC_Axis_Span &span);
