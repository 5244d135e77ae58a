/*
 * Paints a fixed set of JPEG pictures of an engine bay and the parts of its gas system, and writes
 * them into a folder. A table built on first use pairs each picture's name and pixel size with a
 * paint function; Draw looks a name up there, and Write_Pictures goes through the same list. The
 * paint functions work in design units through a Sheet, which adds the shared look and keeps line
 * widths in pixels. Background and parts take connection points from the same layout constants, so
 * a pipe leaving a part has its counterpart in the background.
 */
#include "make-design-art/design_art.h"
#include "make-design-art/design_art_layout.h"

#include "core/f1_palette.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <cmath>
#include <functional>

namespace design_art {

namespace {

// ---- The common look ------------------------------------------------------------------------------
const QColor Outline(F1_Palette::Outline);
const QColor Gas(F1_Palette::Gas), Gas_Light(F1_Palette::Gas_Light);
const QColor Petrol(F1_Palette::Petrol), Petrol_Light(F1_Palette::Petrol_Light);
const QColor Metal(F1_Palette::Metal), Metal_Light(F1_Palette::Metal_Light);
const QColor Electronics(F1_Palette::Electronics), Accent(F1_Palette::Accent);
const QColor Coolant(0xEF, 0x53, 0x50);
// The ground under every picture: Draw fills with it before painting, as JPEG carries no
// transparency.
const QColor Panel(0xF0, 0xF0, 0xF0);
const QColor Hose(0x54, 0x6E, 0x7A);

// A painter on a picture, scaled so that it draws in design units; Px is one pixel in those units.
struct Sheet
{
    // Borrowed: the painter must outlive the Sheet. The drawing methods set pen and brush and do
    // not put them back, so a paint function has to set its own before it draws directly.
    QPainter &P;
    // Turns pixels into design units: at scale 2 it is 0.5, so a 1.8-pixel line is 0.9 units wide.
    qreal Px;

    QPen Line(qreal pixels = 1.8, const QColor &c = Outline) const
    {
        return QPen(c, pixels * Px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    // A body: a soft vertical gradient from a lighter top to a slightly darker bottom, outlined.
    void Body(const QPainterPath &path, const QColor &fill, qreal outline = 1.8) const
    {
        const QRectF r = path.boundingRect();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, fill.lighter(112));
        g.setColorAt(1, fill.darker(108));
        P.setBrush(g);
        P.setPen(Line(outline));
        P.drawPath(path);
    }
    // The third argument here is the corner radius, while in the path version it is the outline:
    // Body(rect, fill, 4) rounds the corners by 4 design units, Body(path, fill, 4) draws a
    // 4-pixel outline.
    void Body(const QRectF &r, const QColor &fill, qreal radius = 0, qreal outline = 1.8) const
    {
        QPainterPath path;
        if (radius > 0)
            path.addRoundedRect(r, radius, radius);
        else
            path.addRect(r);
        Body(path, fill, outline);
    }
    void Ellipse(const QRectF &r, const QColor &fill, qreal outline = 1.8) const
    {
        QPainterPath path;
        path.addEllipse(r);
        Body(path, fill, outline);
    }
    // A pipe along a polyline with rounded corners: a darker rim under the colour.
    void Pipe(const QPolygonF &points, const QColor &c, qreal pixels, qreal radius = 8) const
    {
        // One path is stroked twice. The rim is 2 pixels wider, so 1 pixel shows on either side: a
        // 5-pixel pipe lies on a 7-pixel one. The width is in pixels but the corner radius in
        // design units. The brush is off because an open path would otherwise be filled.
        const QPainterPath path = Rounded(points, radius);
        P.setBrush(Qt::NoBrush);
        P.setPen(QPen(c.darker(135), (pixels + 2) * Px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.drawPath(path);
        P.setPen(QPen(c, pixels * Px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.drawPath(path);
    }
    // A cable: one plain dark line.
    void Wire(const QPolygonF &points, qreal pixels = 2.2, const QColor &c = Electronics) const
    {
        P.setBrush(Qt::NoBrush);
        P.setPen(QPen(c, pixels * Px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.drawPath(Rounded(points, 6));
    }
    // A round highlight on a glossy part.
    void Gloss(const QRectF &r, qreal alpha = 0.55) const
    {
        // The fade is a circle whose radius is half the width. In a flat ellipse, such as 30 x 22,
        // it is cut at the top and bottom before it has faded out.
        QRadialGradient g(r.center(), r.width() / 2);
        g.setColorAt(0, QColor(255, 255, 255, int(alpha * 255)));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        P.setPen(Qt::NoPen);
        P.setBrush(g);
        P.drawEllipse(r);
    }
    // A screw head.
    void Screw(const QPointF &c, qreal r) const
    {
        Ellipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Metal, 1.2);
        P.setPen(Line(1.0));
        P.drawLine(QPointF(c.x() - r * 0.6, c.y()), QPointF(c.x() + r * 0.6, c.y()));
    }

    // Replaces each inner corner by a curve that leaves the first leg r before the corner, has the
    // corner as its control point and joins the next leg r after it. The end points are kept
    // exactly, and an empty list gives an empty path.
    static QPainterPath Rounded(const QPolygonF &pts, qreal radius)
    {
        QPainterPath path;
        if (pts.isEmpty()) return path;
        path.moveTo(pts.first());
        for (int i = 1; i < pts.size(); ++i) {
            if (i == pts.size() - 1) {
                path.lineTo(pts[i]);
                break;
            }
            const QPointF a = pts[i - 1], b = pts[i], c = pts[i + 1];
            const qreal la = std::hypot(b.x() - a.x(), b.y() - a.y());
            const qreal lc = std::hypot(c.x() - b.x(), c.y() - b.y());
            // Half of either leg is the limit, so two neighbouring corners cannot overlap. For (0,
            // 0), (10, 0), (10, 40) with radius 8 the short leg allows 5: the curve runs from (5,
            // 0) to (10, 5).
            const qreal r = std::min({radius, la / 2, lc / 2});
            // Repeated points give a leg of length zero, by which the lines below must not divide.
            if (la <= 0 || lc <= 0) {
                path.lineTo(b);
                continue;
            }
            const QPointF p1 = b + (a - b) * (r / la);
            const QPointF p2 = b + (c - b) * (r / lc);
            path.lineTo(p1);
            path.quadTo(b, p2);
        }
        return path;
    }
};

// A pipe fitting: a short metal sleeve across a pipe end.
void Fitting(const Sheet &s, const QPointF &c, bool across_x, qreal length = 6, qreal thick = 7)
{
    // across_x means the pipe runs along x; length is measured along the pipe and thick across it,
    // both in design units.
    const QRectF r = across_x ? QRectF(c.x() - length / 2, c.y() - thick / 2, length, thick)
                              : QRectF(c.x() - thick / 2, c.y() - length / 2, thick, length);
    s.Body(r, Metal, 1, 1.3);
}

// ---- Engine bay background ----------------------------------------------------------------------
void Draw_Background(const Sheet &s, int n)
{
    // Later parts cover earlier ones, so the order below is the stacking: coolant pipes, pan,
    // block, head, runners, plenum, then petrol, gas and cables.
    QPainter &p = s.P;
    // Drawn in canvas units; the picture shows the background's part of the canvas.
    p.translate(-Background_Rect.left(), -Background_Rect.top());
    const int bl = Block_Left(n), br = Block_Right(n);
    const int step = Cylinder_Step(n);
    const QRect rail = Rail_Rect(n);
    const qreal gas_w = 5, pet_w = 4.5, cool_w = 4.5;

    // Coolant from the block to the vaporizer.
    s.Pipe({QPointF(Reducer_Rect.right() + 1, Reducer_Coolant_Y1), QPointF(bl + 10, Reducer_Coolant_Y1)}, Coolant, cool_w);
    s.Pipe({QPointF(Reducer_Rect.right() + 1, Reducer_Coolant_Y2), QPointF(bl + 10, Reducer_Coolant_Y2)}, Coolant, cool_w);

    // Oil pan, block with its cylinders, crankshaft, head.
    QPainterPath pan;
    // The pan's top at 294 lies 4 units inside the block, which ends at 298 and is painted over
    // it.
    pan.moveTo(bl + 18, 294);
    pan.lineTo(br - 18, 294);
    pan.lineTo(br - 34, 326);
    pan.lineTo(bl + 34, 326);
    pan.closeSubpath();
    s.Body(pan, Metal.darker(108));
    s.Body(QRectF(bl + 8, 176, br - bl - 16, 122), Metal_Light, 4);
    p.setPen(s.Line(1.2, Outline.lighter(160)));
    p.drawLine(QPointF(bl + 14, 284), QPointF(br - 14, 284));
    for (int i = 0; i < n; ++i) {
        const qreal x = Runner_X(n, i);
        const qreal w = step * 0.72;
        const QRectF bore(x - w / 2, 188, w, 74);
        p.setPen(s.Line(1.2, Outline.lighter(150)));
        p.setBrush(QColor(0xCF, 0xD8, 0xDC));
        p.drawRoundedRect(bore, 2, 2);
        // Odd and even cylinders alternate between a high and a low piston, and the crank pin
        // moves 4 units to opposite sides with them. For i = 0 the piston top is 230 and the rod
        // runs from (x, 240) to (x + 4, 282).
        const qreal piston_top = (i % 2) ? 214 : 230;
        s.Body(QRectF(x - w / 2 + 1.5, piston_top, w - 3, 16), Metal, 1.5, 1.3);
        const qreal crank_x = x + ((i % 2) ? -4 : 4);
        p.setPen(s.Line(2.4, Outline.lighter(130)));
        p.drawLine(QPointF(x, piston_top + 10), QPointF(crank_x, 282));
        s.Ellipse(QRectF(crank_x - 3, 279, 6, 6), Metal, 1.2);
    }
    s.Body(QRectF(bl, 154, br - bl, 24), Metal, 3);
    for (int i = 0; i < n; ++i) {
        const qreal x = Runner_X(n, i);
        // A screw goes half a step to the right of each runner. For the last cylinder the bracket
        // takes back all but 6 units, giving x + 6. With the one added at the left there are n +
        // 1.
        s.Screw(QPointF(x + step * 0.5 - (i == n - 1 ? step * 0.5 - 6 : 0), 166), 2.2);
    }
    s.Screw(QPointF(bl + 8, 166), 2.2);

    // Intake runners, then the plenum over their tops and the throttle body on its left end.
    for (int i = 0; i < n; ++i) {
        const qreal x = Runner_X(n, i);
        // The runners reach from 116 to 156: the plenum, down to 124, hides their tops, and their
        // feet overlap the head's upper edge at 154.
        s.Body(QRectF(x - 9, 116, 18, 40), Metal_Light, 2);
    }
    s.Body(QRectF(bl + 6, 98, br - bl - 12, 26), Metal_Light, 10);
    p.setPen(s.Line(1.0, Outline.lighter(170)));
    p.drawLine(QPointF(bl + 16, 103), QPointF(br - 16, 103));
    s.Ellipse(QRectF(bl - 12, 97, 28, 28), Metal);
    s.Ellipse(QRectF(bl - 5, 104, 14, 14), Metal_Light, 1.2);
    p.setPen(s.Line(2.0));
    p.drawLine(QPointF(bl - 3, 116), QPointF(bl + 7, 106));

    // Petrol rail and petrol injectors on the runners; the petrol line leaves to the right and down.
    const qreal x0 = Runner_X(n, 0), xl = Runner_X(n, n - 1);
    // The line starts at xl + 14, y 137, the right end and mid-height of the rail painted next; it
    // comes first so that the rail covers its round cap.
    s.Pipe({QPointF(xl + 14, 137), QPointF(br + 8, 137), QPointF(br + 8, 334)}, Petrol, pet_w);
    s.Body(QRectF(x0 - 14, 133, xl - x0 + 28, 8), Petrol, 3, 1.5);
    for (int i = 0; i < n; ++i) {
        const qreal x = Runner_X(n, i) + 4;
        s.Body(QRectF(x - 3.5, 127, 7, 24), Petrol_Light, 2, 1.4);
        s.Body(QRectF(x - 3.5, 124, 7, 5), Electronics, 1, 1.2);
    }

    // Gas: tank to vaporizer, vaporizer to filter, filter up to the rail, rail to the nozzles.
    s.Pipe({QPointF(Multivalve_Port_X, Background_Rect.bottom() + 2), Reducer_Gas_In}, Gas, gas_w);
    s.Pipe({Reducer_Gas_Out, QPointF(Filter_Rect.left(), Reducer_Gas_Out.y())}, Gas, gas_w);
    const qreal filter_y = Filter_Rect.center().y() + 0.5;
    // Enters the rail at Rail_Inlet_Rel_Y, the height at which Draw_Rail puts its stub, so
    // changing the constant moves both ends together. The bends use radius 12 instead of the
    // default 8.
    s.Pipe({QPointF(Filter_Rect.right() + 1, filter_y), QPointF(Gas_Riser_X, filter_y),
            QPointF(Gas_Riser_X, Rail_Top + Rail_Inlet_Rel_Y), QPointF(rail.left(), Rail_Top + Rail_Inlet_Rel_Y)},
           Gas, gas_w, 12);
    for (int i = 0; i < n; ++i) {
        const qreal x = Runner_X(n, i) - Nozzle_Offset;
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 to start at its true
        // edge.
        s.Pipe({QPointF(x, rail.bottom() + 1), QPointF(x, 146)}, Gas, 3.2);
        s.Ellipse(QRectF(x - 2.5, 144, 5, 5), Metal, 1.2);
    }

    // MAP sensor's vacuum hose to the plenum.
    s.Pipe({QPointF(Map_Sensor_Rect.right() + 1, Map_Port_Y), QPointF(bl + 22, Map_Port_Y), QPointF(bl + 22, 100)},
           Hose, 2.6, 5);

    // Harnesses from the controller: to the gas injector coils and to the petrol injectors.
    const int harness_x = Controller_Rect.left();
    s.Wire({QPointF(rail.right() + 1, Rail_Top + Rail_Harness_Rel_Y), QPointF(harness_x, Rail_Top + Rail_Harness_Rel_Y)});
    // Ends at xl + 4, the middle of the last petrol injector. The dot painted afterwards marks the
    // corner where the wire turns towards it.
    s.Wire({QPointF(harness_x, Harness_Engine_Y), QPointF(br - 1, Harness_Engine_Y), QPointF(br - 1, 122),
            QPointF(xl + 4, 122)});
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawEllipse(QPointF(br - 1, Harness_Engine_Y), 2.2, 2.2);
}

// ---- Parts -------------------------------------------------------------------------------------------
void Draw_Reducer(const Sheet &s)
{
    QPainter &p = s.P;
    const QRectF r(0, 0, Reducer_Rect.width(), Reducer_Rect.height());
    // Canvas coordinates less the part's own corner give positions inside this picture, so the
    // stubs land at the points the background's pipes use.
    const qreal in_x = Reducer_Gas_In.x() - Reducer_Rect.left();
    const qreal out_y = Reducer_Gas_Out.y() - Reducer_Rect.top();
    const qreal c1 = Reducer_Coolant_Y1 - Reducer_Rect.top(), c2 = Reducer_Coolant_Y2 - Reducer_Rect.top();

    // Stubs to the edges: coolant pair and gas outlet on the right, the inlet through the valve below.
    s.Pipe({QPointF(70, c1), QPointF(r.width() + 1, c1)}, Coolant, 4.5);
    // Stubs run one unit past the edge, so their round ends are cut off and the pipe appears to go
    // on.
    s.Pipe({QPointF(70, c2), QPointF(r.width() + 1, c2)}, Coolant, 4.5);
    s.Pipe({QPointF(66, out_y), QPointF(r.width() + 1, out_y)}, Gas, 5);
    s.Pipe({QPointF(in_x, 60), QPointF(in_x, r.height() + 1)}, Gas, 5);
    Fitting(s, QPointF(84, c1), true);
    Fitting(s, QPointF(84, c2), true);
    Fitting(s, QPointF(86, out_y), true);

    // The housing: a round body with its cover and bolts, the adjusting screw on top.
    const QPointF c(40, 40);
    s.Ellipse(QRectF(c.x() - 34, c.y() - 34, 68, 68), Gas_Light);
    s.Ellipse(QRectF(c.x() - 24, c.y() - 24, 48, 48), Gas, 1.5);
    s.Ellipse(QRectF(c.x() - 12, c.y() - 12, 24, 24), Metal_Light, 1.5);
    s.Ellipse(QRectF(c.x() - 4, c.y() - 4, 8, 8), Metal, 1.2);
    for (int i = 0; i < 6; ++i) {
        // Six bolts, 60 degrees apart from 30 degrees on, at radius 29, midway between the circles
        // of 24 and 34.
        const qreal a = i * M_PI / 3 + M_PI / 6;
        s.Screw(QPointF(c.x() + 29 * std::cos(a), c.y() + 29 * std::sin(a)), 2.4);
    }
    s.Gloss(QRectF(c.x() - 26, c.y() - 30, 30, 22), 0.45);

    // Solenoid valve on the inlet, pressure regulating screw on top.
    s.Body(QRectF(in_x - 10, 62, 20, 16), Electronics, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawRect(QRectF(in_x - 10, 67, 20, 3));
    s.Body(QRectF(in_x - 4, 58, 8, 5), Metal, 1, 1.2);
    s.Body(QRectF(c.x() - 5, 1, 10, 7), Metal, 1.5, 1.2);
}

void Draw_Filter(const Sheet &s)
{
    QPainter &p = s.P;
    const qreal w = Filter_Rect.width(), h = Filter_Rect.height(), y = h / 2;
    s.Pipe({QPointF(-1, y), QPointF(w + 1, y)}, Gas, 5);
    Fitting(s, QPointF(8, y), true);
    Fitting(s, QPointF(w - 8, y), true);
    s.Body(QRectF(12, 6, w - 24, h - 12), Gas_Light, 6);
    s.Body(QRectF(12, 6, 6, h - 12), Metal, 2, 1.4);
    s.Body(QRectF(w - 18, 6, 6, h - 12), Metal, 2, 1.4);
    p.setPen(s.Line(1.2, Gas.darker(120)));
    for (qreal x = 22; x < w - 20; x += 4)
        p.drawLine(QPointF(x, 11), QPointF(x, h - 11));
    s.Gloss(QRectF(16, 6, w - 32, 10), 0.5);
}

void Draw_Temp_Sensor(const Sheet &s)
{
    QPainter &p = s.P;
    const qreal w = Temp_Sensor_Rect.width(), h = Temp_Sensor_Rect.height();
    // The shaft ends one unit below the picture, so no closing outline shows at the bottom; the
    // nut, painted later, covers its top.
    s.Body(QRectF(w / 2 - 2.5, 17, 5, h - 16), Metal.darker(110), 0.8, 1.2);
    p.setPen(s.Line(1.0));
    for (qreal y = 20; y < h - 1; y += 2.2)
        p.drawLine(QPointF(w / 2 - 2.5, y), QPointF(w / 2 + 2.5, y + 1));
    QPainterPath hex;
    hex.moveTo(1.5, 14);
    hex.lineTo(w - 1.5, 14);
    hex.lineTo(w - 3, 19);
    hex.lineTo(3, 19);
    hex.closeSubpath();
    s.Body(hex, Metal, 1.2);
    s.Body(QRectF(3, 2, w - 6, 12), Electronics, 2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawRect(QRectF(3.6, 10, w - 7.2, 2));
    s.Gloss(QRectF(4, 2, 6, 5), 0.4);
}

void Draw_Map_Sensor(const Sheet &s)
{
    QPainter &p = s.P;
    const qreal w = Map_Sensor_Rect.width();
    // The background starts its vacuum hose at the same Map_Port_Y, so both halves of the hose are
    // at one height.
    const qreal port = Map_Port_Y - Map_Sensor_Rect.top();
    s.Pipe({QPointF(30, port), QPointF(w + 1, port)}, Hose, 2.6);
    s.Body(QRectF(w - 10, port - 2.5, 7, 5), Metal, 1, 1.2);
    s.Body(QRectF(3, 20, 6, 8), Electronics.lighter(120), 1, 1.2);   // mounting ear
    s.Body(QRectF(6, 6, 30, 28), Electronics, 4);
    s.Body(QRectF(10, 1.5, 12, 7), Accent, 1.5, 1.2);                // connector
    p.setPen(s.Line(1.2, Electronics.lighter(170)));
    p.drawLine(QPointF(10, 26), QPointF(32, 26));
    p.drawLine(QPointF(10, 29.5), QPointF(32, 29.5));
    s.Ellipse(QRectF(14, 11, 14, 12), Metal_Light, 1.2);               // diaphragm cover
    s.Ellipse(QRectF(19, 15, 4, 4), Accent, 0.8);
    s.Gloss(QRectF(8, 6, 14, 8), 0.35);
}

void Draw_Rail(const Sheet &s, int n)
{
    QPainter &p = s.P;
    const QRect rail = Rail_Rect(n);
    const qreal w = rail.width();
    const qreal bar_y = Rail_Inlet_Rel_Y;
    // Inlet stub and the rail bar.
    s.Pipe({QPointF(-1, bar_y), QPointF(10, bar_y)}, Gas, 5);
    Fitting(s, QPointF(9, bar_y), true);
    s.Body(QRectF(10, bar_y - 6, w - 18, 12), Metal_Light, 3);
    s.Body(QRectF(w - 12, bar_y - 4, 5, 8), Metal, 1, 1.2);
    // Coil harness along the tops, out of the right edge.
    s.Wire({QPointF(Nozzle_Rel_X(n, 0), Rail_Harness_Rel_Y), QPointF(w + 1, Rail_Harness_Rel_Y)});
    for (int i = 0; i < n; ++i) {
        const qreal x = Nozzle_Rel_X(n, i);
        s.Pipe({QPointF(x, 40), QPointF(x, Rail_Height + 1)}, Gas, 3.2);
        s.Body(QRectF(x - 6.5, 10, 13, 32), Gas_Light, 2.5);
        p.setPen(s.Line(1.2, Gas.darker(125)));
        p.drawLine(QPointF(x - 6.5, bar_y - 3), QPointF(x + 6.5, bar_y - 3));
        p.drawLine(QPointF(x - 6.5, bar_y + 3), QPointF(x + 6.5, bar_y + 3));
        s.Body(QRectF(x - 5.5, 3, 11, 9), Electronics, 2, 1.4);
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawEllipse(QPointF(x, 7.5), 1.8, 1.8);
        s.Gloss(QRectF(x - 5, 12, 5, 10), 0.45);
    }
}

void Draw_Controller(const Sheet &s, bool big)
{
    QPainter &p = s.P;
    const qreal w = Controller_Rect.width();
    // Heights of the two cables inside this picture. The background draws its end of the gas cable
    // at Rail_Top + Rail_Harness_Rel_Y, so the two meet only while Harness_Gas_Y has that value.
    const qreal gy = Harness_Gas_Y - Controller_Rect.top(), ey = Harness_Engine_Y - Controller_Rect.top();
    // Both housings start at x 16, which lets the cables and the connectors on the left share one
    // code path; the small one is 26 units narrower and 62 instead of 84 high.
    const QRectF body = big ? QRectF(16, 8, w - 26, 84) : QRectF(16, 20, w - 52, 62);
    s.Wire({QPointF(-1, gy), QPointF(body.left(), gy)}, 3.0);
    s.Wire({QPointF(-1, ey), QPointF(body.left(), ey)}, 3.0);
    // Flanges, the housing with cooling fins, the connectors on its left side.
    s.Body(QRectF(body.left() + 6, body.top() - 5, body.width() - 12, body.height() + 10), Metal, 3, 1.4);
    // The metal plate sticks out 5 above and below the body and the housing is drawn 4 inside it,
    // leaving a 9-unit strip for the screws.
    s.Screw(QPointF(body.left() + 12, body.top() - 1.5), 2);
    s.Screw(QPointF(body.right() - 12, body.top() - 1.5), 2);
    s.Screw(QPointF(body.left() + 12, body.bottom() + 1.5), 2);
    s.Screw(QPointF(body.right() - 12, body.bottom() + 1.5), 2);
    QPainterPath housing;
    housing.addRoundedRect(body.adjusted(0, 4, 0, -4), 6, 6);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(0x60, 0x7D, 0x8B));
    g.setColorAt(1, Electronics.darker(110));
    p.setBrush(g);
    p.setPen(s.Line());
    p.drawPath(housing);
    p.setPen(s.Line(1.4, QColor(0x78, 0x90, 0x9C)));
    const qreal fins_left = body.left() + 20, fins_right = body.right() - 10;
    // One fin every 6 units, stopping above the coloured strip at bottom - 14: the big housing (8
    // to 92) gets nine, from 22 to 70, the small one (20 to 82) five, from 34 to 58.
    for (qreal y = body.top() + 14; y < body.bottom() - 18; y += 6)
        p.drawLine(QPointF(fins_left, y), QPointF(fins_right, y));
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawRoundedRect(QRectF(fins_left, body.bottom() - 14, fins_right - fins_left, 4), 2, 2);
    for (const qreal y : {gy, ey}) {
        s.Body(QRectF(body.left() - 4, y - 7, 12, 14), Accent.darker(115), 2, 1.4);
        p.setPen(s.Line(1.0, Electronics));
        p.drawLine(QPointF(body.left(), y - 3), QPointF(body.left() + 5, y - 3));
        p.drawLine(QPointF(body.left(), y + 3), QPointF(body.left() + 5, y + 3));
    }
    if (big) {
        s.Body(QRectF(body.right() - 26, body.top() + 10, 16, 10), Accent, 2, 1.2);
        s.Body(QRectF(body.right() - 44, body.top() + 10, 14, 10), Accent, 2, 1.2);
    } else {
        s.Body(QRectF(body.right() - 22, body.top() + 8, 14, 8), Accent, 2, 1.2);
    }
    // Comes last: a faint white sheen over the upper part of the housing, fins included.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(body.left() + 3, body.top() + 6, body.width() - 6, body.height() * 0.28), 5, 5);
}

// The tanks are drawn 90 units high under a stub of the gas line from the picture's top edge.
constexpr qreal Tank_Stub = Tank_Rect.height() - 90;

void Draw_Tank_Lpg(const Sheet &s)
{
    QPainter &p = s.P;
    const qreal w = Tank_Rect.width(), h = 90;
    const qreal vx = Multivalve_Port_X - Tank_Rect.left();
    // Drawn before the shift below, so y still counts from the picture's top edge; after
    // translate() it counts from the top of the 90-unit tank drawing. The stub ends at 10 there,
    // behind the valve body (6 to 15).
    s.Pipe({QPointF(vx, -1), QPointF(vx, Tank_Stub + 10)}, Gas, 5);
    p.translate(0, Tank_Stub);
    const QRectF body(4, 16, w - 8, h - 20);
    QPainterPath tank;
    // Radii of 34 and 35, the latter half the body's height of 70, turn the short sides into full
    // domes.
    tank.addRoundedRect(body, 34, body.height() / 2);
    s.Body(tank, Gas_Light);
    s.Gloss(QRectF(body.left() + 26, body.top() + 4, body.width() - 52, 20), 0.6);
    for (const qreal x : {body.left() + 40, body.right() - 40}) {
        s.Body(QRectF(x - 4, body.top() - 2, 8, body.height() + 4), Metal, 2, 1.4);
        s.Screw(QPointF(x, body.bottom() + 1), 2);
    }
    p.setPen(s.Line(1.2, Gas.darker(115)));
    p.drawLine(QPointF(body.left() + 18, body.center().y() + 14), QPointF(body.right() - 18, body.center().y() + 14));
    // Multivalve: base plate, valve body with its level gauge, outlet fitting.
    s.Body(QRectF(vx - 16, 12, 32, 7), Metal, 2, 1.4);
    s.Body(QRectF(vx - 10, 6, 20, 9), Gas, 2);
    Fitting(s, QPointF(vx, 5), false, 5, 7);
    s.Ellipse(QRectF(vx - 30, 3, 14, 14), Metal_Light, 1.4);
    s.Ellipse(QRectF(vx - 26.5, 6.5, 7, 7), Electronics, 1);
    p.setPen(s.Line(1.4, Accent));
    p.drawLine(QPointF(vx - 23, 10), QPointF(vx - 20.5, 7.5));
}

void Draw_Cylinder_Cng(const Sheet &s)
{
    QPainter &p = s.P;
    const qreal w = Tank_Rect.width(), h = 90;
    const qreal vx = Multivalve_Port_X - Tank_Rect.left();
    s.Pipe({QPointF(vx, -1), QPointF(vx, Tank_Stub + 14)}, Gas, 4);
    p.translate(0, Tank_Stub);
    // Ends 16 units short of the picture's right edge: neck and valve take up 14 of them.
    const QRectF body(6, 26, w - 22, h - 34);
    QPainterPath cyl;
    cyl.addRoundedRect(body, body.height() / 2, body.height() / 2);
    s.Body(cyl, Metal_Light);
    s.Gloss(QRectF(body.left() + 20, body.top() + 3, body.width() - 40, 14), 0.6);
    // Neck and valve at the right end, the amber marking bands of a gas cylinder.
    s.Body(QRectF(body.right() - 2, body.center().y() - 6, 10, 12), Metal, 2, 1.4);
    s.Body(QRectF(body.right() + 6, body.center().y() - 8, 8, 16), Gas, 2, 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Gas);
    // At 52 and 60 the bands lie on the straight wall, past the 28-unit round end, so plain
    // rectangles fit; they are 1 unit short at top and bottom to leave the outline visible.
    for (const qreal x : {body.left() + 52.0, body.left() + 60.0})
        p.drawRect(QRectF(x, body.top() + 1, 4, body.height() - 2));
    for (const qreal x : {body.left() + 30, body.right() - 40}) {
        s.Body(QRectF(x - 4, body.top() - 2, 8, body.height() + 4), Electronics.lighter(150), 2, 1.4);
    }
    // The outlet on top, a high-pressure fitting block.
    s.Body(QRectF(vx - 9, 14, 18, 13), Gas, 2);
    Fitting(s, QPointF(vx, 10), false, 5, 7);
}

void Draw_Petrol_Injector(const Sheet &s)
{
    QPainter &p = s.P;
    // Must match the design size that Entries() gives this picture, 30 x 60. The parts are stacked
    // from the top, and where they overlap the later one covers the earlier.
    const qreal w = 30, h = 60, x = w / 2;
    s.Pipe({QPointF(x, -1), QPointF(x, 8)}, Petrol, 5);
    s.Body(QRectF(x - 7, 6, 14, 8), Metal, 2, 1.4);
    s.Body(QRectF(x - 8, 13, 16, 30), Petrol_Light, 3);
    s.Body(QRectF(x - 13, 18, 7, 10), Electronics, 1.5, 1.4);           // connector
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawRect(QRectF(x - 12, 21, 5, 2));
    p.setPen(s.Line(1.2, Petrol.darker(120)));
    p.drawLine(QPointF(x - 8, 34), QPointF(x + 8, 34));
    s.Body(QRectF(x - 6, 42, 12, 3), Electronics.darker(120), 1, 1.0);  // o-ring
    s.Body(QRectF(x - 4, 45, 8, 10), Metal, 1.5, 1.4);
    s.Body(QRectF(x - 2, 54, 4, 5), Metal.darker(115), 1, 1.2);
    s.Gloss(QRectF(x - 7, 15, 7, 14), 0.5);
    (void)h;
}

void Draw_Switch(const Sheet &s)
{
    QPainter &p = s.P;
    // The same 48 x 40 as in Entries(); the two must be changed together.
    const qreal w = 48, h = 40;
    s.Body(QRectF(2, 2, w - 4, h - 4), Electronics, 6);
    s.Body(QRectF(8, 8, w - 16, 16), Metal_Light, 4, 1.4);             // rocker
    // The gradient spans the rocker's full height but the shape stops at y 15, so the sheen ends
    // at a little over half strength, with a visible edge.
    QLinearGradient g(QPointF(0, 8), QPointF(0, 24));
    g.setColorAt(0, QColor(255, 255, 255, 120));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(9, 9, w - 18, 6), 3, 3);
    p.setPen(s.Line(1.4, Metal.darker(120)));
    p.drawLine(QPointF(w / 2, 11), QPointF(w / 2, 21));
    for (int i = 0; i < 5; ++i) {
        const QRectF led(9 + i * 6.4, 28, 4.6, 4.6);
        p.setPen(s.Line(0.8, Outline));
        p.setBrush(i < 3 ? Accent : Accent.darker(220));
        p.drawEllipse(led);
    }
}

void Draw_Pipe_Straight(const Sheet &s)
{
    const qreal w = 80, y = 8;
    s.Pipe({QPointF(-1, y), QPointF(w + 1, y)}, Gas, 5);
    Fitting(s, QPointF(5, y), true);
    Fitting(s, QPointF(w - 5, y), true);
}

void Draw_Pipe_Elbow(const Sheet &s)
{
    // Both legs are 21 units long, so Rounded() cuts the radius of 12 to 10.5: the bend runs from
    // (9.5, 20) to (20, 30.5), clear of the fittings at x 5 and y 35.
    s.Pipe({QPointF(-1, 20), QPointF(20, 20), QPointF(20, 41)}, Gas, 5, 12);
    Fitting(s, QPointF(5, 20), true);
    Fitting(s, QPointF(20, 35), false);
}

// ---- The table of pictures -----------------------------------------------------------------------
struct Entry
{
    Picture Pic;
    QSizeF Design;                                   // the drawing's size in design units
    std::function<void(const Sheet &)> Paint;
};

// Built once, on the first call, and shared by Pictures() and Draw(); the order of the add() calls
// is the order in which the files are written.
const std::vector<Entry> &Entries()
{
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        auto add = [&](const char *name, QSizeF design, qreal scale, std::function<void(const Sheet &)> paint) {
            const QSize px(qRound(design.width() * scale), qRound(design.height() * scale));
            e.push_back({{QString::fromLatin1(name), px}, design, std::move(paint)});
        };
        for (const int n : {4, 6, 8}) {
            const QByteArray name = "Background_" + QByteArray::number(n) + "cyl.jpg";
            add(name.constData(), QSizeF(Background_Rect.size()), 1.5,
                [n](const Sheet &s) { Draw_Background(s, n); });
            const QByteArray rail = "Rail_" + QByteArray::number(n) + "cyl.jpg";
            add(rail.constData(), QSizeF(Rail_Rect(n).size()), 2, [n](const Sheet &s) { Draw_Rail(s, n); });
        }
        add("Reducer.jpg", QSizeF(Reducer_Rect.size()), 2.5, Draw_Reducer);
        add("Tank_LPG.jpg", QSizeF(Tank_Rect.size()), 2, Draw_Tank_Lpg);
        add("Cylinder_CNG.jpg", QSizeF(Tank_Rect.size()), 2, Draw_Cylinder_Cng);
        add("Gas_Filter.jpg", QSizeF(Filter_Rect.size()), 3, Draw_Filter);
        add("Temp_Sensor.jpg", QSizeF(Temp_Sensor_Rect.size()), 6, Draw_Temp_Sensor);
        add("MAP_Sensor.jpg", QSizeF(Map_Sensor_Rect.size()), 4, Draw_Map_Sensor);
        add("Controller_Big.jpg", QSizeF(Controller_Rect.size()), 2, [](const Sheet &s) { Draw_Controller(s, true); });
        add("Controller_Small.jpg", QSizeF(Controller_Rect.size()), 2, [](const Sheet &s) { Draw_Controller(s, false); });
        add("Petrol_Injector.jpg", QSizeF(30, 60), 4, Draw_Petrol_Injector);
        add("Switch.jpg", QSizeF(48, 40), 4, Draw_Switch);
        add("Pipe_Straight.jpg", QSizeF(80, 16), 3, Draw_Pipe_Straight);
        add("Pipe_Elbow.jpg", QSizeF(40, 40), 4, Draw_Pipe_Elbow);
        return e;
    }();
    return entries;
}

// Lets a caller write return Fail(...): the text is stored if there is a place for it, and the
// result is false.
bool Fail(QString *error, const QString &text)
{
    if (error) *error = text;
    return false;
}

} // namespace

const std::vector<Picture> &Pictures()
{
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> p;
        for (const Entry &e : Entries()) p.push_back(e.Pic);
        return p;
    }();
    return pictures;
}

QImage Draw(const QString &name)
{
    // A plain search by exact name; an unknown one falls through to a null image.
    for (const Entry &e : Entries()) {
        if (e.Pic.Name != name) continue;
        QImage image(e.Pic.Size, QImage::Format_RGB32);
        image.fill(Panel);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Taken from the rounded pixel size, not from the table's scale, so the design fills the
        // picture exactly: a design 41 units wide at 2.5 would get 103 pixels and kx = 2.512.
        const qreal kx = e.Pic.Size.width() / e.Design.width();
        const qreal ky = e.Pic.Size.height() / e.Design.height();
        painter.scale(kx, ky);
        e.Paint(Sheet{painter, 1.0 / std::min(kx, ky)});
        painter.end();
        return image;
    }
    return {};
}

bool Write_Pictures(const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder))
        return Fail(error, QStringLiteral("make-design-art: the folder %1 could not be made").arg(folder));
    for (const Picture &pic : Pictures()) {
        // Encoded in memory so that the result can be compared with the file on disk before that
        // is touched.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(Jpeg_Quality);
        if (!writer.write(Draw(pic.Name)))
            return Fail(error, QStringLiteral("make-design-art: %1 could not be encoded: %2")
                                   .arg(pic.Name, writer.errorString()));
        const QString path = QDir(folder).filePath(pic.Name);
        QFile old(path);
        if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
            continue;   // unchanged: the file keeps its time
        // Released before the replacement, as an open handle can block it on Windows.
        old.close();
        QSaveFile file(path);
        // A short write counts as failure as well. QSaveFile replaces the old file at commit(), so
        // that file survives a failure; pictures written earlier in the loop stay.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return Fail(error, QStringLiteral("make-design-art: %1 could not be written: %2").arg(path, file.errorString()));
    }
    return true;
}

} // namespace design_art
