/*
 * Works out two preview pictures, a switch with seven lamps and a two-digit seven-segment display,
 * and paints them into a QImage. Layout comes before painting: CNP_RC_Layout and CNP_DIN_Layout
 * turn a pixel size into a geometry, which the image routines take together with the colours or
 * digits to show. Both pictures start from CNP_Bitmap_Blank, and the pictograms are unit tables
 * that To_Pixels scales and places. Nothing is remembered here between calls; the running segment
 * of CNP_DIN_Read belongs to the caller.
 */
#include "config/cnp_model.h"

#include "core/number_routines.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The percentage is narrowed to eight bits, so it must lie within 0..255.
qint32 Pct(qint32 value, int percent)
{
    return Percent_Of(value, quint8(percent));
}

struct Unit_Point
{
    int x, y;
};

// The pump: body, window, hose with nozzle, nozzle tip.
const QVector<QVector<Unit_Point>> Pump_Units = {
    {{0, 0}, {0, 2}, {2, 2}, {2, 12}, {13, 12}, {13, 2}, {15, 2}, {15, 0}, {0, 0}},
    {{2, 14}, {2, 18}, {3, 19}, {12, 19}, {13, 18}, {13, 14}, {12, 13}, {3, 13}, {2, 14}},
    {{13, 17}, {14, 17}, {16, 15}, {18, 8}, {17, 4}, {16, 4}, {14, 7}, {13, 7}},
    {{16, 15}, {15, 14}, {15, 13}, {17, 11}},
};

// The last point repeats the first because drawPolyline does not close a shape.
const QVector<Unit_Point> Cylinder_Units = {{0, 2}, {0, 14}, {2, 16}, {3, 16}, {3, 19}, {9, 19}, {9, 16},
                                            {10, 16}, {12, 14}, {12, 2}, {10, 0}, {2, 0}, {0, 2}};

// Each product is rounded on its own, then added to the origin.
QVector<QPoint> To_Pixels(const QVector<Unit_Point> &units, const CNP_RC_Geometry &g, int origin)
{
    QVector<QPoint> points;
    points.reserve(units.size());
    // Unit y grows upwards and pixel y downwards, hence the subtraction. With s = 40/13, origin
    // 156 and baseline 194, the point (3, 19) lands on (165, 136).
    for (const Unit_Point &u : units)
        points << QPoint(origin + int(std::lround(u.x * g.s)), g.Baseline - int(std::lround(u.y * g.s)));
    return points;
}

QPen Black_Pen(int width)
{
    QPen pen(Qt::black);
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

// The thresholds fall as the index rises, so the lit greens run without a gap up to green 5: v =
// 65 lights 3, 4 and 5, and v below 20 lights none.
std::array<bool, 6> CNP_Lamp_Bar(std::int32_t v)
{
    std::array<bool, 6> lit{};
    for (int k = 1; k <= 5; ++k)
        lit[size_t(k)] = v >= CNP_Lamp_Thresholds[size_t(k)];
    return lit;
}

CNP_RC_Geometry CNP_RC_Layout(int width, int height)
{
    CNP_RC_Geometry g;
    g.W = std::max(0, width);
    g.H = std::max(0, height);
    g.a = Pct(g.H, 23);
    g.b = Pct(g.W, 5);
    g.c = Pct(g.W, 3);
    g.n = g.a - 2 * g.c;
    g.g = g.n / 2;
    // The five greens must fit between the margins; a lamp never shrinks below one pixel.
    while (5 * g.n + 4 * g.g > g.W - 2 * g.b && g.n > 1) {
        // The gap gives way first, down to 2; only then does the lamp lose a pixel and the gap
        // start again at half the new diameter. At 200 x 200, n = 34 and g = 17 need 238 pixels
        // where 180 are free; g falls to 2, and 5 * 34 + 4 * 2 = 178 fits.
        if (g.g > 2) {
            --g.g;
        } else {
            g.g = (g.n - 1) / 2;
            --g.n;
        }
    }
    g.n = std::max(g.n, 1);
    const int top = (g.a - g.n) / 2;
    for (int k = 1; k <= 5; ++k)
        g.Lamp[size_t(k)] = QRect(g.b + (5 - k) * (g.n + g.g), top, g.n, g.n);
    // Red and yellow take their columns from greens 1 and 5, so the greens must be placed first.
    const int lower = g.H - Pct(g.H, 22);
    g.Lamp[CNP_Red] = QRect(g.Lamp[CNP_Green1].left(), lower, g.n, g.n);
    g.Lamp[CNP_Yellow] = QRect(g.Lamp[CNP_Green5].left(), lower, g.n, g.n);

    g.s = Pct(g.W, 20) / 13.0;
    g.Baseline = Pct(g.H, 97);
    g.Pump_X = std::max(0, g.Lamp[CNP_Green5].left() - int((17 * g.s - g.n) / 2));
    g.Cylinder_X = g.Lamp[CNP_Red].left() - (int(10 * g.s) - g.n) / 2;
    return g;
}

QVector<QVector<QPoint>> CNP_Pump_Lines(const CNP_RC_Geometry &geometry)
{
    QVector<QVector<QPoint>> lines;
    for (const QVector<Unit_Point> &units : Pump_Units)
        lines << To_Pixels(units, geometry, geometry.Pump_X);
    return lines;
}

QVector<QPoint> CNP_Cylinder_Line(const CNP_RC_Geometry &geometry)
{
    return To_Pixels(Cylinder_Units, geometry, geometry.Cylinder_X);
}

QImage CNP_Bitmap_Blank(int width, int height, const QColor &face)
{
    // At least one pixel each way keeps the QImage from being null, which could not be painted on.
    // The frame's pen straddles its line, so a rectangle set one pixel in covers just the outer
    // two pixels.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(face);
    QPainter p(&image);
    p.setPen(Black_Pen(2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(1, 1, image.width() - 2, image.height() - 2));
    return image;
}

QImage CNP_RC_Image(const CNP_RC_Geometry &g, const std::array<QColor, CNP_Lamps> &colours, const QColor &face)
{
    QImage image = CNP_Bitmap_Blank(g.W, g.H, face);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Black_Pen(2));
    p.drawLine(g.b, g.a, g.W - g.b, g.a);

    for (const QVector<QPoint> &line : CNP_Pump_Lines(g))
        p.drawPolyline(line.constData(), int(line.size()));
    const QVector<QPoint> cylinder = CNP_Cylinder_Line(g);
    p.drawPolyline(cylinder.constData(), int(cylinder.size()));

    // The button: a face-coloured disc, a black ring 4 pixels in, cut at the top by a face-coloured
    // bar that holds the black stroke of the switch sign.
    const int d = Pct(g.W, 40);
    const int left = (g.W - d) / 2, top = Pct(g.H, 30);
    p.setPen(Black_Pen(1));
    p.setBrush(face);
    p.drawEllipse(QRect(left, top, d, d));
    const int inner = d - 8;
    if (inner > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRect(left + 4, top + 4, inner, inner));
        const int k = Pct(inner, 35), kh = Pct(inner, 70);
        const QRect bar((g.W - k) / 2, top + 4, k, kh);
        p.setBrush(face);
        p.drawRect(bar);
        const int stroke = Pct(k, 55);
        p.setBrush(Qt::black);
        // As tall as the bar but starting half its own width higher, the stroke ends above the
        // bar's lower end and leaves face colour below it.
        p.drawRect(QRect((g.W - stroke) / 2, bar.top() - stroke / 2, stroke, kh));
    }

    p.setPen(Black_Pen(1));
    for (int lamp = 0; lamp < CNP_Lamps; ++lamp) {
        p.setBrush(colours[size_t(lamp)]);
        p.drawEllipse(g.Lamp[size_t(lamp)]);
    }
    return image;
}

CNP_DIN_Geometry CNP_DIN_Layout(int width, int height)
{
    CNP_DIN_Geometry g;
    g.W = std::max(0, width);
    g.H = std::max(0, height);
    const int W = g.W, H = g.H;
    const int p = Pct(W, 7), q = Pct(W, 8), t = Pct(H, 8), y0 = Pct(H, 10);
    const int h = (W - 4 * p) / 2;
    const int v = (H - 2 * y0 - 3 * t) / 2;
    const int y1 = y0 + t, y2 = y1 + v, y3 = y2 + t, y4 = y3 + v, y5 = y4 + t;
    std::array<std::array<int, 4>, 2> x{};
    x[0] = {p, p + q, h + p - q, h + p};
    // The second digit is moved left by q / 2 to make room for its decimal point. At W = 200, p =
    // 14, q = 16 and h = 72 put the digit at 106..178 and its point at 178..194; without the shift
    // the point would end at 202, outside the picture.
    x[1][0] = W - h - p - q / 2;
    x[1][1] = x[1][0] + q;
    x[1][2] = x[1][1] + h - 2 * q;
    x[1][3] = x[1][2] + q;
    // Rectangles from left, top, right, bottom; the right and bottom edges are not filled.
    const auto r = [](int l, int tp, int rt, int bt) { return QRect(l, tp, rt - l, bt - tp); };
    for (size_t i = 0; i < 2; ++i) {
        const auto &c = x[i];
        g.Segment[i] = {r(c[1], y0, c[2], y1), r(c[2], y1, c[3], y2), r(c[2], y3, c[3], y4), r(c[1], y4, c[2], y5),
                        r(c[0], y3, c[1], y4), r(c[0], y1, c[1], y2), r(c[1], y2, c[2], y3),
                        r(c[3], y4, c[3] + q, y5)};
    }
    return g;
}

std::uint8_t CNP_Char_Pattern(QChar ch)
{
    switch (ch.unicode()) {
    case '0': case 'O': return 0x3F;
    case '1': return 0x06;
    case '2': return 0x5B;
    case '3': return 0x4F;
    case '4': return 0x66;
    case '5': case 'S': case 's': return 0x6D;
    case '6': return 0x7D;
    case '7': return 0x07;
    case '8': return 0x7F;
    case '9': return 0x6F;
    case ',': case '.': return 0x80;
    case '-': return 0x40;
    case '_': return 0x08;
    case 'o': return 0x5C;
    case 'u': return 0x1C;
    case 'U': return 0x3E;
    case 'A': case 'a': return 0x77;
    case 'B': case 'b': return 0x7C;
    case 'C': return 0x39;
    case 'c': return 0x58;
    case 'D': case 'd': return 0x5E;
    case 'E': case 'e': return 0x79;
    case 'F': case 'f': return 0x71;
    case 'G': case 'g': return 0x3D;
    case 'H': case 'h': return 0x76;
    case 'I': return 0x30;
    case 'i': return 0x10;
    case 'J': case 'j': return 0x1E;
    case 'L': case 'l': return 0x38;
    case 'P': case 'p': return 0x73;
    case 'Q': case 'q': return 0x67;
    case 'R': case 'r': return 0x50;
    default: return 0x00;
    }
}

CNP_DIN_Digits CNP_DIN_Read(const QString &text, int &running)
{
    CNP_DIN_Digits out;
    // The third place only takes the character that ends the reading, so a point after the second
    // digit can still join it.
    std::array<std::uint8_t, 3> taken{};
    int count = 0;
    for (QChar ch : text) {
        if (ch == u'.' || ch == u',') {
            // A point joins the digit before it: "1.5" gives 0x86 and 0x6D. A leading point takes
            // a place of its own, so ".5" fills both digits.
            if (count > 0)
                taken[size_t(count - 1)] |= 0x80;
            else
                taken[size_t(count++)] = 0x80;
        } else if (ch == u'[' || ch == u']') {
            // A bracket that falls on the third place still moves `running`, though it is not
            // shown.
            running = running % 6 + 1; // a, b, c, d, e, f, a, ...
            taken[size_t(count++)] = std::uint8_t(1u << (running - 1));
        } else if (const std::uint8_t pattern = CNP_Char_Pattern(ch)) {
            taken[size_t(count++)] = pattern;
        } else if (count == 0) {
            // A character without a pattern takes a place only at the start: " 5" gives an empty
            // digit and 5, while "5 7" gives 5 and 7.
            taken[size_t(count++)] = 0;
        }
        if (count >= 3)
            break;
    }
    out.Count = std::min(count, 2);
    out.Pattern = {taken[0], taken[1]};
    return out;
}

QImage CNP_DIN_Image(const CNP_DIN_Geometry &g, const CNP_DIN_Digits &digits, const QColor &off, const QColor &face)
{
    QImage image = CNP_Bitmap_Blank(g.W, g.H, face);
    QPainter p(&image);
    for (size_t d = 0; d < 2; ++d)
        for (int s = 0; s < CNP_Segments; ++s) {
            // Bit s belongs to entry s of Segment, so both must keep the same order: 0x5B for '2'
            // has bits 0, 1, 3, 4 and 6 set and turns a, b, d, e and g red.
            const bool lit = int(d) < digits.Count && (digits.Pattern[d] >> s) & 1;
            p.fillRect(g.Segment[d][size_t(s)], lit ? QColor(Qt::red) : off);
        }
    return image;
}

// "Wait", 75 and "s" give "Wait 7.5 s"; an empty text still leaves its blank.
QString CNP_Count_Down_Text(const QString &text_1, int tenths, const QString &text_2)
{
    return text_1 + u' ' + QString::number(tenths / 10.0, 'f', 1) + u' ' + text_2;
}
