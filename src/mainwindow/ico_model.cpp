#include "mainwindow/ico_model.h"

#include "core/color_items.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// caption, unit and value come from the window routines; here the sample, colour and divisor.
const ICO_Quantity_Record Quantities[ICO_Quantities + 1] = {
    {"", ICO_Colour_Default, 100},
    {"4.00", Color_PressVap, 200},        // 1 vaporizer pressure
    {"4.00", Color_PressColl, 100},       // 2 collector pressure
    {"4.00", Color_PressDiff, 200},       // 3 differential pressure
    {"155.5", Color_TempVap, 700},        // 4 vaporizer temperature
    {"155.5", Color_TempGas, 500},        // 5 gas temperature
    {"155.5", Color_TempInside, 400},     // 6 inside temperature
    {"8000", Color_RPM, 3000},            // 7 RPM
    {"25.00", Color_Pet_Pet, 8000},       // 8 petrol time
    {"32.00", Color_Gas_Gas, 10000},      // 9 gas time
    {"50", Color_OBD_IR_Factor, 100},     // 10 OBD idle-run factor
    {"50", Color_OBD_PW_Factor, 200},     // 11 OBD power factor
    {"50", ICO_Colour_Black, 100},        // 12 OBD short trim
    {"50", ICO_Colour_Black, 100},        // 13 OBD long trim
    {"14.00", Color_Power, 1400},         // 14 supply
    {"5.00", Color_Lambda, 1000},         // 15 lambda (the percent types take "-50.00")
    {"100", ICO_Colour_Blue, 100},        // 16 injector load
    {"10000", ICO_Colour_Default, 100},   // 17 cylinder spread
    {"10000", ICO_Colour_Red, 100},       // 18 consumption per hour
    {"10000", ICO_Colour_Fuchsia, 100},   // 19 consumption per distance
};

// Relative tolerance of the comparison with the top of the trace.
constexpr float Top_Tolerance = 1.000001f;

} // namespace

ICO_Panel_Geometry ICO_Layout(int width, int height)
{
    ICO_Panel_Geometry g;
    const int inner = std::max(1, width - 4);
    g.Value = QRect(2, 2, inner, std::max(1, int(height * 0.55)));
    const int trace_top = g.Value.y() + g.Value.height() + 2;
    g.Trace = QRect(2, trace_top, inner, std::max(5, int(height * 0.23)));
    g.Image = QRect(2, 2, std::max(1, g.Trace.width() - 4), std::max(1, g.Trace.height() - 4));
    const int unit_top = g.Trace.y() + g.Trace.height() + 2;
    g.Unit = QRect(2, unit_top, inner, std::max(1, height - unit_top - 8));
    return g;
}

QSize ICO_Design_Image_Size()
{
    return ICO_Layout(ICO_Design_Client_Width, ICO_Design_Client_Height).Image.size();
}

const ICO_Quantity_Record &ICO_Quantity(int q)
{
    return Quantities[q >= 1 && q <= ICO_Quantities ? q : 0];
}

float ICO_Trace_Scale_For(int q, int image_height, bool auto_format)
{
    const float h = float(image_height - 4);
    return auto_format ? h / 2.0f : h / float(ICO_Quantity(q).Divisor);
}

void ICO_Trace_Clear(ICO_Trace_Record &trace)
{
    trace.Points.fill(0);
    trace.Count = -1;
}

void ICO_Trace_Advance(ICO_Trace_Record &trace)
{
    if (trace.Count + 1 > ICO_Trace_Newest_Max) {
        trace.Count = ICO_Trace_Newest_Max;
        std::copy(trace.Points.begin() + 1, trace.Points.end(), trace.Points.begin());
    } else {
        ++trace.Count;
    }
}

bool ICO_Trace_Put(ICO_Trace_Record &trace, std::int32_t v, int h)
{
    if (trace.Count < 0)
        return false;
    const float old_scale = trace.Scale;
    trace.Points[trace.Count] = h - std::int32_t(std::trunc(float(v) * old_scale));
    // The value leaves the top: the range grows to it (a trace without height has nothing to fit).
    // A scale such as 24 / 3000 is not exact in single precision: a value at the top of the range
    // (v x scale = h) must not count as above it.
    if (h <= 0 || old_scale <= 0 || !(float(v) * old_scale > float(h) * Top_Tolerance))
        return false;
    const float new_scale = float(h) / float(v);
    for (int i = 1; i <= trace.Count; ++i) {
        const float units = std::trunc(float(h - trace.Points[i]) / old_scale);
        trace.Points[i] = h - std::int32_t(std::trunc(units * new_scale));
    }
    trace.Scale = new_scale;
    return true;
}

QImage ICO_Trace_Image(const ICO_Trace_Record &trace, QSize size, const QColor &back, const QColor &pen)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(back);
    if (trace.Count < 1)
        return image;
    // Points are kept at the design picture's height; a larger window stretches them.
    const double stretch = double(image.height()) / double(ICO_Design_Image_Size().height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(pen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const float step = float(image.width()) / 50.0f;
    QPolygonF line;
    line << QPointF(0, trace.Points[0] * stretch);
    float x = step;
    for (int i = 1; i <= trace.Count; ++i) {
        x += step;
        line << QPointF(std::trunc(x), trace.Points[i] * stretch);
    }
    painter.drawPolyline(line);
    return image;
}

double ICO_Text_Number(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QRect ICO_Place_Check(const QRect &stored, const QList<QRect> &screens, const QRect &work_area, QSize frame)
{
    QSize size = stored.size();
    const auto bad = [](int n) { return n < ICO_Size_Min || n > ICO_Size_Max; };
    if (bad(size.width()) || bad(size.height()))
        size = QSize(ICO_Design_Client_Width, ICO_Design_Client_Height);
    const QRect outer(stored.topLeft(), size + frame);
    // The title strip must be reachable with the mouse: at least 40 x 16 pixels of the window's
    // top on some screen.
    const QRect strip(outer.left(), outer.top(), outer.width(), 16);
    bool reachable = false;
    for (const QRect &screen : screens) {
        const QRect seen = strip.intersected(screen);
        if (seen.width() >= std::min(40, outer.width()) && seen.height() >= 16)
            reachable = true;
    }
    if (reachable || work_area.isEmpty())
        return QRect(outer.topLeft(), size);
    const int left = std::clamp(outer.left(), work_area.left(), std::max(work_area.left(), work_area.right() + 1 - outer.width()));
    const int top = std::clamp(outer.top(), work_area.top(), std::max(work_area.top(), work_area.bottom() + 1 - outer.height()));
    return QRect(QPoint(left, top), size);
}
