#pragma once
// Straight lines and the 9-point curves of the calibration maps.

#include <QPoint>
#include <QtGlobal>

#include <span>

// ---- Curves and lines ------------------------------------------------------------------------
// Straight line through (x_min, y_min) and (x_max, y_max) at x; a range of zero width gives y_min.
qint32 Linear_Map(double x_max, double x_min, double x, double y_max, double y_min);
// Point i of axis A mapped onto the line of axis B (two 9-point axes); A[8] = A[0] gives B[0].
qint32 Curve_Point_Map(std::span<const qint32, 9> A, std::span<const qint32, 9> B, int i);
// dst := src mapped on the line through lo = (x_min, y_min) and hi = (x_max, y_max); the last point
// sets last_point_flag and is capped at maximum (src[8] moved to where the line reaches it).
// The calibration passes CLB_Point_Maximum and CLB_Last_Point_Flag. A range of zero width changes nothing.
void Curve_Map_Range(std::span<qint32, 9> src, std::span<qint32, 9> dst, QPoint hi, QPoint lo,
                     qint32 maximum, bool &last_point_flag);
// Points from..8 of Y laid on the line through points ref and from; capped at maximum (X moved).
void Curve_Rescale_From(std::span<qint32, 9> X, std::span<qint32, 9> Y, int from, int ref, qint32 maximum);
