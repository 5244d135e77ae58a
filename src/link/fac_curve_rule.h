#pragma once

// What a correction curve can hold, apart from the diagram that shows it: the rule a point moved on
// the diagram keeps and a car file's points are held to.

#include "link/calibration_data.h"

#include <climits>
#include <cstdint>

// Wherever a curve's points come from (moved on the diagram, read from a car file), each factor
// stays within 0 .. FAC_Factor_Max and each axis value within what its byte carries, every point
// beyond the one before it. Curves 1-4 keep the first and last axis values the program gives them
// (the controller's reply leaves them): only their factors count, and the order runs over points
// 1..6. Two neighbours may stand at the same value only at an end of the axis's span, where several
// bytes read that value (the flat ends of a temperature table).
constexpr std::int32_t FAC_Factor_Max = 19900;
struct FAC_Axis_Span
{
    std::int32_t Low = INT32_MIN, High = INT32_MAX;
};
// The axis values curve c (1..5) carries: temperatures as far as the table of the sensor's type in
// `types` (the byte of parameter 180) reaches, none known without that table; pressures from 0 (their
// top follows the MAP sensor's setting); the supply voltage as its ten bits times 2.
FAC_Axis_Span FAC_Axis_Span_Of(int c, std::uint8_t types);
// The first point of curve c that breaks the rule: its index, and whether its axis value (else its
// factor) does. Point -1: the curve holds.
struct FAC_Point_Fault
{
    int Point = -1;
    bool Axis = false;
};
FAC_Point_Fault FAC_Curve_Fault(int c, const FAC_Curve_Record &curve, const FAC_Axis_Span &span);
