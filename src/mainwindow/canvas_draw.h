#pragma once
// Canvas drawing operations: the sweep spinner of the waiting animations and the tachometer needle.
// Angles: for an angle t, a point at distance r from (cx, cy) is (cx + r sin t, cy + r cos t),
// y growing downwards: 0 degrees points down, 90 right, 180 up.

#include <QColor>
#include <QImage>
#include <QPolygon>

extern QImage Spinner_Bitmap;   // last frame drawn by Spinner_Frame_Draw
extern QImage Needle_Bitmap;    // last needle drawn by Gauge_Needle_Draw

// Draws spokes 0..last_index (span_start..span_end degrees) in base and the advanced index in
// highlight into a new Spinner_Bitmap of width x height; returns the advanced index
// (index + 1, or 0 after last_index). The background is transparent.
int Spinner_Frame_Draw(int margin, double span_start, double span_end, const QColor &highlight,
                       const QColor &base, int index, int height, int width, int pen_width, int last_index);

// The needle's triangle (tip, then the two corners of its base) for value on a scale
// minimum..maximum swept from start_angle to end_angle, on a picture width wide: what
// Gauge_Needle_Draw draws. Two values with the same triangle give the same picture.
QPolygon Gauge_Needle_Polygon(int margin_pct, int base_pct, int width, double value, double maximum, double minimum,
                              double start_angle, double end_angle, int pivot_y_pct, int pivot_x_pct);

// Draws the needle for value on a scale minimum..maximum swept from start_angle to end_angle into a
// new Needle_Bitmap of width x height filled grey (the caller's transparent colour).
void Gauge_Needle_Draw(int margin_pct, int base_pct, const QColor &colour, int height, int width,
                       double value, double maximum, double minimum, double start_angle, double end_angle,
                       int pivot_y_pct, int pivot_x_pct);
