/*
 * Renders the waiting spinner and the gauge needle off screen, each as a fresh picture held in a
 * global that is read after the draw call. Both place their points through the same angle and
 * distance conversion. The spinner advances through the index it returns, which the caller passes
 * back for the next frame.
 */
#include "mainwindow/canvas_draw.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core/general.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

QImage Spinner_Bitmap;
QImage Needle_Bitmap;

namespace {
constexpr double Degree = std::numbers::pi / 180.0;

// The point at distance r from centre in direction angle (degrees): 0 down, 90 right, 180 up.
QPoint Polar(QPoint centre, double angle, double r)
{
    // Truncation goes towards zero, so shapes stay symmetrical about the centre: at r 10, 45
    // degrees gives +7, +7 and 225 degrees gives -7, -7 (from 7.07).
    return centre + QPoint(int(std::trunc(std::sin(angle * Degree) * r)), int(std::trunc(std::cos(angle * Degree) * r)));
}

QImage New_Bitmap(int width, int height, const QColor &fill)
{
    // At least 1 x 1, because a QImage without pixels is null and a QPainter cannot paint on it.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}
} // namespace

int Spinner_Frame_Draw(int margin, double span_start, double span_end, const QColor &highlight,
                       const QColor &base, int index, int height, int width, int pen_width, int last_index)
{
    const int next = index < last_index ? index + 1 : 0;
    const int c = width / 2;
    const QPoint centre(c, c);
    const double radius = c - margin;
    // With no spokes after the first (last_index 0) every spoke is drawn at the span's end.
    const double step = last_index > 0 ? (span_end - span_start) / last_index : 0.0;

    Spinner_Bitmap = New_Bitmap(width, height, Qt::transparent);
    QPainter painter(&Spinner_Bitmap);
    QPen pen(base, pen_width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Spoke 0 lies at span_end and last_index at span_start. With 0 to 360 and last_index 25 the
    // step is 14.4 degrees, so spoke 1 is at 345.6 and spokes 0 and 25 fall on the same line.
    for (int k = 0; k <= last_index; ++k) painter.drawLine(centre, Polar(centre, span_end - k * step, radius));
    // Painted last, or the base spokes would cover the highlight near the centre.
    pen.setColor(highlight);
    painter.setPen(pen);
    painter.drawLine(centre, Polar(centre, span_end - next * step, radius));
    return next;
}

// The message window's spinner, drawn round the whole circle.
QImage Main_Window_Implementation::Spinner_Draw(int &index, int width, int height, const QColor &highlight, const QColor &base)
{
    index = Spinner_Frame_Draw(0, 0, 360, highlight, base, index, height, width, 2, 25);
    return Spinner_Bitmap;
}

QPolygon Gauge_Needle_Polygon(int margin_pct, int base_pct, int width, double value, double maximum, double minimum,
                              double start_angle, double end_angle, int pivot_y_pct, int pivot_x_pct)
{
    const int t = width / 2;
    const double length = t - Percent_Of_Real(margin_pct, t);
    const double half_base = Percent_Of_Real(base_pct, t);
    const QPoint pivot(t + Percent_Of_Real(pivot_x_pct, t), t + Percent_Of_Real(pivot_y_pct, t));
    // A scale or sweep of no width leaves the needle at the start angle.
    double angle = start_angle;
    // Example: a scale of 0 to 8000 swept from 300 to 60 degrees has 33.3 units per degree, so
    // 2000 turns the needle by 60 degrees, from 300 to 240. The value is not clamped: one beyond
    // the scale points beyond the sweep.
    if (maximum != minimum && start_angle != end_angle)
        angle = start_angle - (value - minimum) / ((maximum - minimum) / (start_angle - end_angle));
    return QPolygon{Polar(pivot, angle, length), Polar(pivot, angle - 90, half_base), Polar(pivot, angle + 90, half_base)};
}

void Gauge_Needle_Draw(int margin_pct, int base_pct, const QColor &colour, int height, int width,
                       double value, double maximum, double minimum, double start_angle, double end_angle,
                       int pivot_y_pct, int pivot_x_pct)
{
    const QPolygon needle = Gauge_Needle_Polygon(margin_pct, base_pct, width, value, maximum, minimum, start_angle,
                                                 end_angle, pivot_y_pct, pivot_x_pct);
    Needle_Bitmap = New_Bitmap(width, height, QColor(128, 128, 128));   // grey: the caller's transparent colour
    // Antialiasing stays off, so no edge pixel is a blend with the grey, which would not match the
    // transparent colour.
    QPainter painter(&Needle_Bitmap);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(colour);
    painter.drawPolygon(needle);
}
