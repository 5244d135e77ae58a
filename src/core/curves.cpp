/*
 * Lays values on straight lines, singly or as nine-point curves, and turns the results into
 * integers with Real_To_Int. The two curve writers change the caller's arrays in place: a point
 * above the maximum is capped and its X moved to match.
 */
#include "core/curves.h"
#include "core/number_routines.h"

#include <algorithm>
#include <cmath>

// ---- Curves and lines ---------------------------------------------------------------------------

qint32 Linear_Map(double x_max, double x_min, double x, double y_max, double y_min)
{
    if (x_max == x_min) return Real_To_Int(y_min);
    return Real_To_Int(y_min + (x - x_min) * (y_max - y_min) / (x_max - x_min));
}

qint32 Curve_Point_Map(std::span<const qint32, 9> A, std::span<const qint32, 9> B, int i)
{
    i = std::clamp(i, 0, 8);
    if (A[8] == A[0]) return B[0];
    return Real_To_Int(B[0] + double(A[i] - A[0]) / double(A[8] - A[0]) * double(B[8] - B[0]));
}

void Curve_Map_Range(std::span<qint32, 9> src, std::span<qint32, 9> dst, QPoint hi, QPoint lo,
                     qint32 maximum, bool &last_point_flag)
{
    const double x_max = hi.x(), y_max = hi.y(), x_min = lo.x(), y_min = lo.y();
    if (x_max == x_min) return;
    for (int i = 0; i <= 8; ++i)
        dst[i] = Real_To_Int(y_min + (src[i] - x_min) / (x_max - x_min) * (y_max - y_min));
    last_point_flag = true;
    // With lo (0, 0), hi (100, 200), maximum 150 and src[8] = 100, the mapped 200 becomes 150 and
    // src[8] becomes 75.
    if (dst[8] > maximum) {
        dst[8] = maximum;
        if (y_max != y_min)
            src[8] = Real_To_Int(x_min + (maximum - y_min) / (y_max - y_min) * (x_max - x_min));
    }
}

void Curve_Rescale_From(std::span<qint32, 9> X, std::span<qint32, 9> Y, int from, int ref, qint32 maximum)
{
    if (from > 8 || from < 0 || ref < 0 || ref > 8) return;
    for (int i = from; i <= 8; ++i) {
        // X[from] and Y[from] are read as they stand at each step: a capped point moves them.
        const double span = double(X[from]) - X[ref];
        // Equal X at ref and from gives no slope; this also ends the call at once when from equals
        // ref.
        if (span == 0) return;
        const qint32 v = Real_To_Int(Y[ref] + (X[i] - double(X[ref])) / span * (double(Y[from]) - Y[ref]));
        if (v > maximum) {
            Y[i] = maximum;
            // Guards the division below, which runs from point 0 to v.
            if (v != Y[0])
                X[i] = Real_To_Int(X[0] + (double(maximum) - Y[0]) / (double(v) - Y[0]) * (double(X[8]) - X[0]));
        } else {
            Y[i] = v;
        }
    }
}
