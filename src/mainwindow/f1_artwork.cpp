/*
 * Paints the interactive view's pictures with QPainter, taking positions and sizes from the
 * requested picture size. F1_Art_Draw makes a transparent image, opens one painter on it and
 * passes both to the drawing function for the kind. Those functions share the helpers for
 * outlines, gradient bodies, pipes and screws, which leave their last pen and brush on the
 * painter, so the next shape has to set what it needs. Shapes cover what was drawn before them, so
 * the order of the calls is the stacking order. LEDs and the tachometer have entry points of their
 * own, and the dial takes its ticks, numbers and red band from F1_Tachometer_Angle.
 */
#include "mainwindow/f1_artwork.h"

#include "core/f1_palette.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The palette of the view's pictures.
const QColor Outline(F1_Palette::Outline);
// In these pairs the light colour is normally the top of a body's gradient and the dark one the
// bottom. Pressed keys swap the two metal colours, which makes them look sunk.
const QColor Gas_Dark(F1_Palette::Gas), Gas_Light(F1_Palette::Gas_Light);
const QColor Petrol_Dark(F1_Palette::Petrol), Petrol_Light(F1_Palette::Petrol_Light);
const QColor Metal_Dark(F1_Palette::Metal), Metal_Light(F1_Palette::Metal_Light);
const QColor Electronics(F1_Palette::Electronics), Accent(F1_Palette::Accent);
const QColor Screen(0x26, 0x32, 0x38);

QImage New_Picture(QSize size)
{
    // QImage cannot hold a zero or negative size, so each side is raised to at least 1 pixel. The
    // constructor leaves the pixels uninitialised, hence the transparent fill that follows.
    QImage image(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

double Short_Side(const QRectF &r)
{
    return std::min(r.width(), r.height());
}

// Outline width: 1.5 .. 2 pixels, thinner only on very small pictures.
QPen Outline_Pen(const QRectF &r, const QColor &colour = Outline)
{
    // A short side of 72 gives 1.8 pixels, 100 gives 2.5 cut to 2, and 30 gives 1 raised to 1.5 on
    // the next line. Below 20 the pen stays at 1.
    const double w = std::clamp(Short_Side(r) / 40.0, 1.0, 2.0);
    QPen pen(colour, std::max(w, Short_Side(r) < 20 ? 1.0 : 1.5));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QLinearGradient Body_Gradient(const QRectF &r, const QColor &top, const QColor &bottom)
{
    // The gradient is laid in painter coordinates from the rectangle's top to its bottom, so it
    // has to be built anew for each rectangle.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

void Body(QPainter &p, const QRectF &r, double radius, const QColor &top, const QColor &bottom)
{
    // The outline is centred on the rectangle's edge, so half its width falls outside r. Callers
    // that draw near the picture's border inset the rectangle first.
    p.setPen(Outline_Pen(r));
    p.setBrush(Body_Gradient(r, top, bottom));
    p.drawRoundedRect(r, radius, radius);
}

QRectF Inset(QSize size, double fraction_x, double fraction_y)
{
    // The fraction is taken off on both sides: 200 x 100 with 0.02 and 0.03 gives a rectangle at
    // (4, 3) of 192 x 94.
    const double dx = size.width() * fraction_x, dy = size.height() * fraction_y;
    return QRectF(dx, dy, size.width() - 2 * dx, size.height() - 2 * dy);
}

void Pipe(QPainter &p, const QPainterPath &path, const QColor &colour, double width)
{
    // The path is stroked twice, first 2 pixels wider in the outline colour and then in the pipe's
    // colour, which leaves a 1 pixel rim on each side. Without NoBrush an open path would be
    // filled as an area.
    p.setBrush(Qt::NoBrush);
    QPen edge(Outline, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(edge);
    p.drawPath(path);
    QPen fill(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(fill);
    p.drawPath(path);
}

void Screw(QPainter &p, QPointF c, double r)
{
    // The fixed 40 x 40 rectangle makes the outline 1.5 pixels for a screw of any radius.
    p.setPen(Outline_Pen(QRectF(0, 0, 40, 40)));
    // The highlight sits up and to the left of the centre. The far edge is then about 1.47 r away
    // from it, so a gradient radius of 1.5 r still covers the whole head.
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.5);
    g.setColorAt(0, Metal_Light);
    g.setColorAt(1, Metal_Dark);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.drawLine(c + QPointF(-r * 0.6, r * 0.6), c + QPointF(r * 0.6, -r * 0.6));
}

// ---- Injector rail ----------------------------------------------------------------------------

void Draw_Rail(QPainter &p, QSize size, const QColor &dark, const QColor &light)
{
    const double w = size.width(), h = size.height();
    // The pipe keeps 4 to 6 pixels: a height of 50 would give 3 and is raised to 4, while 100
    // gives 6.
    const double pipe_w = std::clamp(h * 0.06, 4.0, 6.0);
    // The rail body across the top, the supply pipe entering at its left end.
    const QRectF rail(w * 0.10, h * 0.12, w * 0.84, h * 0.22);
    QPainterPath supply;
    supply.moveTo(w * 0.02, h * 0.06);
    supply.quadTo(w * 0.06, h * 0.06, w * 0.06, h * 0.15);
    supply.lineTo(w * 0.06, h * 0.23);
    supply.lineTo(rail.left() + 1, h * 0.23);
    // The supply pipe is drawn before the rail, so the rail's body covers the pipe's round end
    // where they meet.
    Pipe(p, supply, dark, pipe_w);
    Body(p, rail, rail.height() / 2.5, light, dark);
    // Mounting bolts on the rail.
    Screw(p, QPointF(rail.left() + rail.height() * 0.5, rail.center().y()), rail.height() * 0.2);
    Screw(p, QPointF(rail.right() - rail.height() * 0.5, rail.center().y()), rail.height() * 0.2);

    // Four injectors hanging from the rail, each with its nozzle hose.
    constexpr int count = 4;
    // A margin of 0.8 rail heights stays free at each end, which leaves room for the bolts. For a
    // 300 x 100 picture the rail is 252 x 22, the span 216.8, the step 54.2, and the first
    // injector's centre lies at x = 30 + 17.6 + 27.1 = 74.7.
    const double span = rail.width() - rail.height() * 1.6;
    const double step = span / count;
    // The second limit stops the injectors from growing fat in a wide, low picture: at 300 x 100
    // it cuts 24.9 down to 22.
    const double body_w = std::min(step * 0.46, h * 0.22);
    for (int i = 0; i < count; ++i) {
        const double cx = rail.left() + rail.height() * 0.8 + step * (i + 0.5);
        // The body starts 1 pixel inside the rail so that no gap shows between their outlines; the
        // nozzle overlaps the body in the same way.
        const QRectF body(cx - body_w / 2, rail.bottom() - 1, body_w, h * 0.30);
        // Connector block on the side.
        const QRectF plug(body.right() - body_w * 0.1, body.top() + body.height() * 0.15, body_w * 0.38, body.height() * 0.35);
        // The plug is drawn before the body, which then hides the plug's left edge and makes it
        // look attached.
        p.setPen(Outline_Pen(plug));
        p.setBrush(Electronics);
        p.drawRoundedRect(plug, 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawRect(QRectF(plug.right() - plug.width() * 0.35, plug.top() + plug.height() * 0.3, plug.width() * 0.2, plug.height() * 0.4));
        Body(p, body, body_w * 0.22, Metal_Light, Metal_Dark);
        // Coil band in the fuel's colour.
        const QRectF band(body.left(), body.top() + body.height() * 0.45, body.width(), body.height() * 0.22);
        p.setPen(Outline_Pen(band));
        p.setBrush(Body_Gradient(band, light, dark));
        p.drawRect(band);
        // Nozzle and hose down to the manifold.
        const QRectF nozzle(cx - body_w * 0.18, body.bottom() - 1, body_w * 0.36, h * 0.08);
        Body(p, nozzle, 1.5, Metal_Light, Metal_Dark);
        QPainterPath hose;
        hose.moveTo(cx, nozzle.bottom());
        // Each control point shares its x with the nearer end of the curve, so the hose leaves the
        // nozzle and reaches the bottom vertically while drifting right by 0.15 of a step.
        hose.cubicTo(cx, h * 0.86, cx + step * 0.15, h * 0.86, cx + step * 0.15, h * 0.96);
        Pipe(p, hose, dark, pipe_w * 0.8);
    }
}

// ---- Lambda scope screen ---------------------------------------------------------------------

void Draw_Lambda_Screen(QPainter &p, QSize size)
{
    const QRectF bezel = Inset(size, 0.02, 0.03);
    Body(p, bezel, Short_Side(bezel) * 0.08, QColor(0x54, 0x6E, 0x7A), Electronics);
    const double m = Short_Side(bezel) * 0.07;
    const QRectF screen = bezel.adjusted(m, m, -m, -m);
    p.setPen(QPen(Accent, 1));
    p.setBrush(Body_Gradient(screen, QColor(0x2F, 0x3E, 0x46), Screen));
    p.drawRoundedRect(screen, 3, 3);
    // Grid: eight by four divisions, the middle line stronger.
    QColor grid = Accent;
    grid.setAlpha(70);
    p.setPen(QPen(grid, 1));
    // Only the inner lines are drawn, 1 to 7 here and 1 to 3 below, because the screen's border
    // already closes the outer divisions. The 2 pixel gap at both ends keeps the lines off that
    // border.
    for (int i = 1; i < 8; ++i) {
        const double x = screen.left() + screen.width() * i / 8;
        p.drawLine(QPointF(x, screen.top() + 2), QPointF(x, screen.bottom() - 2));
    }
    for (int i = 1; i < 4; ++i) {
        const double y = screen.top() + screen.height() * i / 4;
        // A copy takes the stronger alpha, so the lines after the middle one go back to 70.
        QColor line = grid;
        if (i == 2)
            line.setAlpha(140);
        p.setPen(QPen(line, 1));
        p.drawLine(QPointF(screen.left() + 2, y), QPointF(screen.right() - 2, y));
    }
}

// ---- Remote control -------------------------------------------------------------------------

void Draw_Pult_Body(QPainter &p, QSize size)
{
    const double w = size.width(), h = size.height();
    const QRectF body = Inset(size, 0.03, 0.02);
    Body(p, body, Short_Side(body) * 0.16, QColor(0x60, 0x7D, 0x8B), Electronics);
    // Windows behind the LED rows (the LEDs sit at 4 % and near the bottom, a fifth of the height).
    p.setPen(Outline_Pen(body));
    p.setBrush(Screen);
    // With h = 200 a LED row is 36.8 high. The upper window then runs from 5 to 48.8, the lower
    // one from 140.2 to 183, and the accent line at 60 lies between them.
    const double led_h = h * 0.92 / 5;
    p.drawRoundedRect(QRectF(w * 0.07, h * 0.025, w * 0.86, led_h + h * 0.035), 3, 3);
    p.drawRoundedRect(QRectF(w * 0.07, h - led_h - h * 0.115, w * 0.86, led_h + h * 0.03), 3, 3);
    // Accent line across the face.
    p.setPen(QPen(Accent, std::clamp(h / 60.0, 1.0, 2.0)));
    p.drawLine(QPointF(w * 0.12, h * 0.30), QPointF(w * 0.88, h * 0.30));
}

void Draw_Pult_Button(QPainter &p, QSize size, bool pressed)
{
    const QRectF r = Inset(size, 0.06, 0.06);
    const double d = Short_Side(r);
    const QRectF circle(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    // The ring around the button.
    p.setPen(Outline_Pen(circle));
    p.setBrush(Body_Gradient(circle, Electronics, QColor(0x60, 0x7D, 0x8B)));
    p.drawEllipse(circle);
    // The cap is 76 % of the ring's diameter. When pressed it moves down by 2 % and its gradient
    // turns dark at the top, while the ring stays where it is, so swapping the two pictures does
    // not shift the button.
    const QRectF cap = circle.adjusted(d * 0.12, d * 0.12, -d * 0.12, -d * 0.12).translated(0, pressed ? d * 0.02 : 0);
    p.setBrush(pressed ? Body_Gradient(cap, Metal_Dark, Metal_Light) : Body_Gradient(cap, Qt::white, Metal_Dark));
    p.drawEllipse(cap);
    // The mode mark: a small ring with a stroke, in the accent colour when pressed.
    const double k = cap.width() * 0.22;
    QPen mark(pressed ? Accent : Outline, std::max(1.5, cap.width() / 16), Qt::SolidLine, Qt::RoundCap);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from 3 o'clock. Starting at 120
    // and running 300 degrees leaves a 60 degree gap centred at the top, and the stroke below
    // passes through it.
    p.drawArc(QRectF(cap.center().x() - k, cap.center().y() - k, 2 * k, 2 * k), 120 * 16, 300 * 16);
    p.drawLine(cap.center() - QPointF(0, k * 1.25), cap.center() - QPointF(0, k * 0.25));
}

// ---- Buttons panel --------------------------------------------------------------------------

void Draw_Buttons_Body(QPainter &p, QSize size)
{
    const QRectF plate = Inset(size, 0.01, 0.03);
    Body(p, plate, Short_Side(plate) * 0.12, Metal_Light, Metal_Dark);
}

void Draw_Button(QPainter &p, QSize size, bool pressed)
{
    const QRectF r = Inset(size, 0.05, 0.06);
    const double radius = Short_Side(r) * 0.18;
    if (!pressed) {
        // The key's side below its top face.
        p.setPen(Outline_Pen(r));
        p.setBrush(QColor(0x90, 0xA4, 0xAE));
        p.drawRoundedRect(r, radius, radius);
        // The face ends 10 % above the key's lower edge, so the darker side drawn first shows
        // beneath it. The pressed face starts 6 % lower and reaches the bottom, which hides the
        // side.
        const QRectF face = r.adjusted(0, 0, 0, -r.height() * 0.10);
        Body(p, face, radius, Qt::white, Metal_Light);
    } else {
        const QRectF face = r.adjusted(0, r.height() * 0.06, 0, 0);
        Body(p, face, radius, Metal_Dark, Metal_Light);
        // The lit strip of a key that is down.
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        const double strip_h = std::max(2.0, face.height() * 0.08);
        // The strip covers the middle half of the face. Its top lies 2.2 strip heights above the
        // lower edge, leaving 1.2 strip heights free beneath it.
        p.drawRoundedRect(QRectF(face.left() + face.width() * 0.25, face.bottom() - strip_h * 2.2, face.width() * 0.5, strip_h), strip_h / 2, strip_h / 2);
    }
}

// ---- Jets, DIN1 -------------------------------------------------------------------------------

void Draw_Jets_Background(QPainter &p, QSize size)
{
    const QRectF frame = Inset(size, 0.015, 0.04);
    Body(p, frame, Short_Side(frame) * 0.15, Metal_Light, Metal_Dark);
    // The recess of the bar in the lower part.
    const QRectF recess(frame.left() + frame.width() * 0.03, frame.top() + frame.height() * 0.60,
                        frame.width() * 0.94, frame.height() * 0.34);
    p.setPen(Outline_Pen(frame));
    p.setBrush(QColor(0xCF, 0xD8, 0xDC));
    p.drawRoundedRect(recess, 2, 2);
}

void Draw_Din1_Body(QPainter &p, QSize size)
{
    const QRectF body = Inset(size, 0.02, 0.02);
    Body(p, body, Short_Side(body) * 0.14, QColor(0x60, 0x7D, 0x8B), Electronics);
    // Two mounting screws beside the display.
    const double r = std::max(2.0, Short_Side(body) * 0.06);
    Screw(p, QPointF(body.left() + body.width() * 0.07, body.center().y()), r);
    Screw(p, QPointF(body.right() - body.width() * 0.07, body.center().y()), r);
    // Accent strip along the bottom.
    p.setPen(QPen(Accent, std::max(1.5, body.height() * 0.04), Qt::SolidLine, Qt::RoundCap));
    const double y = body.bottom() - body.height() * 0.10;
    p.drawLine(QPointF(body.left() + body.width() * 0.3, y), QPointF(body.right() - body.width() * 0.3, y));
}

// A point at angle degrees and distance r from the centre, in the needle's convention.
QPointF Polar(QPointF centre, double angle, double r)
{
    // With y downwards, 0 degrees points straight down, 90 right, 180 up and 270 left. Sine
    // belongs to x and cosine to y here, the reverse of the usual form.
    const double t = qDegreesToRadians(angle);
    return centre + QPointF(r * std::sin(t), r * std::cos(t));
}

} // namespace

double F1_Tachometer_Angle(double rpm)
{
    // Each 1000 RPM takes off 30 degrees, so 4000 lies at 180, straight up, and 6000 at 120.
    // Falling angles turn clockwise on the screen. Nothing is clamped here: 9000 gives 30, past
    // the end of the scale.
    return 300.0 - rpm * 240.0 / 8000.0;
}

QImage F1_Art_Draw(F1_Art kind, QSize size)
{
    QImage image = New_Picture(size);
    // Drawing goes on with the image's real size, which New_Picture may have raised to 1 x 1.
    size = image.size();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case F1_Art::Rail_Gas: Draw_Rail(p, size, Gas_Dark, Gas_Light); break;
    case F1_Art::Rail_Petrol: Draw_Rail(p, size, Petrol_Dark, Petrol_Light); break;
    case F1_Art::Lambda_Screen: Draw_Lambda_Screen(p, size); break;
    case F1_Art::Pult_Body: Draw_Pult_Body(p, size); break;
    case F1_Art::Pult_Button_Up: Draw_Pult_Button(p, size, false); break;
    case F1_Art::Pult_Button_Down: Draw_Pult_Button(p, size, true); break;
    case F1_Art::Buttons_Body: Draw_Buttons_Body(p, size); break;
    case F1_Art::Button_Up: Draw_Button(p, size, false); break;
    case F1_Art::Button_Down: Draw_Button(p, size, true); break;
    case F1_Art::Jets_Background: Draw_Jets_Background(p, size); break;
    case F1_Art::Din1_Body: Draw_Din1_Body(p, size); break;
    case F1_Art::Tachometer_Dial: {
        // The dial is drawn into an image of its own, so this painter is closed and the empty
        // picture dropped. With the needle radius at 0.85 of the half side, the bezel at 1.10
        // times that reaches 0.935 and still fits.
        p.end();
        const double r = std::min(size.width(), size.height()) / 2.0;
        return F1_Art_Tachometer(size, QPointF(size.width() / 2.0, size.height() / 2.0), r * 0.85);
    }
    }
    return image;
}

QImage F1_Art_Led(F1_Led_Colour colour, bool on, QSize size)
{
    QImage image = New_Picture(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, image.width(), image.height());
    // The LED takes 86 % of the short side and the rest is left for the glow, so lit and dark LEDs
    // have the same body size.
    const double d = Short_Side(all) * 0.86;
    const QRectF circle(all.center().x() - d / 2, all.center().y() - d / 2, d, d);
    QColor lit, dark;
    switch (colour) {
    case F1_Led_Colour::Red: lit = QColor(0xE5, 0x39, 0x35); dark = QColor(0x5D, 0x33, 0x33); break;
    case F1_Led_Colour::Green: lit = QColor(0x43, 0xA0, 0x47); dark = QColor(0x2F, 0x4A, 0x33); break;
    case F1_Led_Colour::Yellow: lit = QColor(0xFD, 0xD8, 0x35); dark = QColor(0x5E, 0x58, 0x30); break;
    }
    const QColor base = on ? lit : dark;
    if (on) {
        // A soft glow around a lit LED.
        QRadialGradient glow(all.center(), Short_Side(all) / 2);
        QColor halo = lit;
        halo.setAlpha(110);
        // Up to 0.75 the halo is even and lies hidden under the body, which reaches 0.86 of the
        // half side. Only the fading part from there to the edge can be seen.
        glow.setColorAt(0.75, halo);
        halo.setAlpha(0);
        glow.setColorAt(1, halo);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(all.center(), Short_Side(all) / 2, Short_Side(all) / 2);
    }
    QRadialGradient body(circle.center() + QPointF(-d * 0.15, -d * 0.15), d * 0.7);
    body.setColorAt(0, on ? base.lighter(135) : base.lighter(115));
    body.setColorAt(1, on ? base.darker(115) : base.darker(130));
    p.setPen(QPen(Outline, std::clamp(d / 12, 1.0, 2.0)));
    p.setBrush(body);
    p.drawEllipse(circle);
    // Glossy highlight.
    QColor gloss(255, 255, 255, on ? 170 : 70);
    QLinearGradient shine(circle.topLeft(), QPointF(circle.left(), circle.center().y()));
    shine.setColorAt(0, gloss);
    gloss.setAlpha(0);
    shine.setColorAt(1, gloss);
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    // The highlight's lower edge is at 0.08 + 0.42 = 0.50 of the diameter, exactly where the
    // gradient becomes fully transparent, so no edge shows across the middle.
    p.drawEllipse(QRectF(circle.left() + d * 0.18, circle.top() + d * 0.08, d * 0.64, d * 0.42));
    return image;
}

QImage F1_Art_Tachometer(QSize size, QPointF centre, double radius)
{
    QImage image = New_Picture(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double rim = radius * 1.10;
    // Bezel and face.
    const QRectF bezel(centre.x() - rim, centre.y() - rim, 2 * rim, 2 * rim);
    p.setPen(Outline_Pen(bezel));
    p.setBrush(Body_Gradient(bezel, Metal_Light, Metal_Dark));
    p.drawEllipse(bezel);
    const double face_r = rim * 0.92;
    const QRectF face(centre.x() - face_r, centre.y() - face_r, 2 * face_r, 2 * face_r);
    p.setBrush(Body_Gradient(face, Qt::white, Metal_Light));
    p.drawEllipse(face);

    // The red zone from 6000 to 8000 as a band inside the ticks.
    const double band_r = radius * 0.98;
    const QRectF band(centre.x() - band_r, centre.y() - band_r, 2 * band_r, 2 * band_r);
    const double band_w = std::max(2.0, radius * 0.07);
    p.setPen(QPen(QColor(0xEF, 0x53, 0x50), band_w, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt's arcs: 0 degrees at 3 o'clock, counter-clockwise; the needle's angle t lies at t - 90.
    const double from = F1_Tachometer_Angle(6000) - 90.0, to = F1_Tachometer_Angle(8000) - 90.0;
    // The band starts at 120 - 90 = 30 degrees and spans -60, where the negative span means
    // clockwise. Flat caps on the pen end the colour at 6000 and 8000 instead of running past
    // them.
    p.drawArc(band, int(from * 16), int((to - from) * 16));

    // Ticks every 500, numbers every 1000.
    const double tick_w = std::clamp(radius / 40.0, 1.0, 2.5);
    QFont font;
    font.setBold(true);
    // The floor of 6 keeps the pixel size valid on tiny dials, since Qt does not accept a size of
    // zero or less.
    font.setPixelSize(std::max(6, int(radius * 0.22)));
    p.setFont(font);
    // The ticks come after the red band and so stay visible on top of it. Even k are the
    // thousands: k = 12 stands for 6000 and prints 6, while k = 13 gives a short, thin tick with
    // no number.
    for (int k = 0; k <= 16; ++k) {
        const double angle = F1_Tachometer_Angle(k * 500.0);
        const bool major = k % 2 == 0;
        p.setPen(QPen(Outline, major ? tick_w * 1.6 : tick_w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(Polar(centre, angle, radius * (major ? 0.80 : 0.88)), Polar(centre, angle, radius * 1.02));
        if (major) {
            const QPointF at = Polar(centre, angle, radius * 0.62);
            const double box = radius * 0.3;
            // Text is drawn with the painter's pen, which still holds the tick's width and caps at
            // this point.
            p.setPen(Outline);
            p.drawText(QRectF(at.x() - box, at.y() - box / 2, 2 * box, box), Qt::AlignCenter, QString::number(k / 2));
        }
    }
    return image;
}
