// Draws the configuration navigator's ten page icons and the frame of its small-icon strip into a
// folder (the program's Config_PNG folder): make-cfg-icons <folder>. Unchanged files are left alone.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Edge of the square icons in pixels. The motifs use fixed coordinates made for 128, so another
// value would resize the tile but not what stands on it.
constexpr int Side = 128;
const QColor Petrol(226, 120, 30);
const QColor Gas(40, 120, 200);
const QColor Ink(45, 52, 64);
const QColor Steel(150, 160, 172);

// The common tile: a rounded square with a soft vertical gradient and a thin border.
void Tile(QPainter &p, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, 0, 0, Side);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(90, 100, 115), 3));
    p.setBrush(g);
    // The 3-pixel pen straddles the outline, so the border covers 1.5 to 4.5 from each edge and is
    // not clipped.
    p.drawRoundedRect(QRectF(3, 3, Side - 6, Side - 6), 18, 18);
}

// The shaft ends at to, and a filled triangle is set over that end. The angle comes from atan2 in
// the painter's own y-down system, so no sign is flipped. The point reaches beyond to: at width 6
// head is 15.6 and the tip lies 9.4 further on; the rear corners sit 2.5 rad off the direction.
void Arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double head = width * 2.6;
    QPolygonF tip;
    tip << to + QPointF(std::cos(angle) * head * 0.6, std::sin(angle) * head * 0.6)
        << to + QPointF(std::cos(angle + 2.5) * head, std::sin(angle + 2.5) * head)
        << to + QPointF(std::cos(angle - 2.5) * head, std::sin(angle - 2.5) * head);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tip);
}

// A fuel drop with its point upwards, centred at c.
void Drop(QPainter &p, QPointF c, double r, const QColor &colour)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r * 1.7);
    path.cubicTo(c.x() + r * 0.4, c.y() - r, c.x() + r, c.y() - r * 0.3, c.x() + r, c.y() + r * 0.2);
    // A negative sweep runs clockwise, here from three o'clock through the bottom to nine. The
    // circle's centre lies at c.y + 0.2 r, the height where the curves on both sides meet it, so
    // the outline has no step. The drop reaches from 1.7 r above c to 1.2 r below it.
    path.arcTo(QRectF(c.x() - r, c.y() - r * 0.8, 2 * r, 2 * r), 0, -180);
    path.cubicTo(c.x() - r, c.y() - r * 0.3, c.x() - r * 0.4, c.y() - r, c.x(), c.y() - r * 1.7);
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.6);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(g);
    p.drawPath(path);
}

// A gas cylinder standing upright, centred at c.
void Cylinder(QPainter &p, QPointF c, double w, double h, const QColor &colour)
{
    QLinearGradient g(c.x() - w / 2, 0, c.x() + w / 2, 0);
    g.setColorAt(0, colour.darker(130));
    g.setColorAt(0.4, colour.lighter(140));
    g.setColorAt(1, colour.darker(140));
    p.setPen(QPen(colour.darker(170), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), w / 2.2, w / 3);
    p.setBrush(Steel);
    // The valve stem stands on top of the body and adds h / 7: with c.y = 70 and h = 62 the body
    // starts at 39 and the stem at about 30.
    p.drawRect(QRectF(c.x() - w / 6, c.y() - h / 2 - h / 7, w / 3, h / 7));
}

// An injector body pointing down with its spray, centred on x.
void Injector(QPainter &p, double x, const QColor &colour)
{
    // The caller chooses x alone; the heights are fixed for the 128-pixel tile, from the inlet at
    // 12 down to the spray's end at about 112.
    QLinearGradient g(x - 16, 0, x + 16, 0);
    g.setColorAt(0, colour.darker(140));
    g.setColorAt(0.45, colour.lighter(150));
    g.setColorAt(1, colour.darker(150));
    p.setPen(QPen(Ink, 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(x - 16, 18, 32, 44), 6, 6);           // coil
    p.setBrush(Steel);
    p.drawRect(QRectF(x - 8, 12, 16, 8));                         // inlet
    p.drawRect(QRectF(x - 10, 62, 20, 12));                       // body
    QPolygonF nozzle;
    nozzle << QPointF(x - 6, 74) << QPointF(x + 6, 74) << QPointF(x + 3, 86) << QPointF(x - 3, 86);
    p.drawPolygon(nozzle);
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(QPointF(x + 16, 30), QPointF(x + 26, 30));          // connector
    p.drawLine(QPointF(x + 16, 40), QPointF(x + 26, 40));
    // Spray: a fan of short strokes and dots.
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Seven strokes, 0.18 rad apart, fan out to 0.54 rad on either side. The middle one runs from
    // y 96 to 112; the outer ones start about 6 and end about 15 units off the axis.
    for (int k = -3; k <= 3; ++k) {
        const double a = k * 0.18;
        p.drawLine(QPointF(x + std::sin(a) * 12, 92 + std::cos(a) * 4),
                   QPointF(x + std::sin(a) * 30, 88 + std::cos(a) * 24));
    }
}

void Icon_RPM(QPainter &p)
{
    Tile(p, QColor(236, 240, 246), QColor(196, 206, 220));
    const QPointF c(64, 72);
    p.setPen(QPen(Ink, 4));
    p.setBrush(QColor(250, 250, 252));
    p.drawEllipse(c, 48, 48);
    // The red zone.
    p.setPen(QPen(QColor(210, 40, 40), 7, Qt::SolidLine, Qt::FlatCap));
    // Arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock: the
    // zone runs from -30 to +15 degrees.
    p.drawArc(QRectF(c.x() - 40, c.y() - 40, 80, 80), -30 * 16, 45 * 16);
    // Ticks from 225 degrees clockwise to -45.
    for (int k = 0; k <= 8; ++k) {
        // Nine ticks, 33.75 degrees apart, cover 270 degrees. Even k gives the long, thick ones.
        // The sine is negated because y grows downwards while the angles are counted
        // counter-clockwise.
        const double a = (225 - k * 33.75) * M_PI / 180;
        const double r1 = k % 2 ? 36 : 32;
        p.setPen(QPen(Ink, k % 2 ? 2 : 3.5));
        p.drawLine(c + QPointF(std::cos(a) * r1, -std::sin(a) * r1), c + QPointF(std::cos(a) * 44, -std::sin(a) * 44));
    }
    const double needle = 40 * M_PI / 180;
    p.setPen(QPen(QColor(220, 60, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::cos(needle) * 38, -std::sin(needle) * 38));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(c, 6, 6);
}

void Icon_Switch(QPainter &p, bool to_gas)
{
    Tile(p, QColor(244, 240, 232), QColor(212, 204, 190));
    // The arrow points right in both cases; which fuel stands on the left tells the direction of
    // the change.
    if (to_gas) {
        Drop(p, QPointF(30, 72), 16, Petrol);
        Cylinder(p, QPointF(98, 70), 30, 62, Gas);
        Arrow(p, QPointF(50, 66), QPointF(74, 66), Ink, 6);
    } else {
        Cylinder(p, QPointF(30, 70), 30, 62, Gas);
        Drop(p, QPointF(98, 72), 16, Petrol);
        Arrow(p, QPointF(52, 66), QPointF(76, 66), Ink, 6);
    }
}

void Icon_Cycle(QPainter &p)
{
    Tile(p, QColor(236, 244, 236), QColor(196, 214, 198));
    const QRectF ring(26, 26, 76, 76);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Gas, 9, Qt::SolidLine, Qt::FlatCap));
    // The two arcs span 140 degrees each, 20 to 160 and 200 to 340, which leaves gaps of 40
    // degrees at the sides.
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.setPen(QPen(Petrol, 9, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, 200 * 16, 140 * 16);
    // Arrow heads at the ends of the two arcs.
    const auto head = [&p](QPointF at, double angle, const QColor &colour) {
        QPolygonF tip;
        tip << at + QPointF(std::cos(angle) * 14, std::sin(angle) * 14)
            << at + QPointF(std::cos(angle + 2.2) * 12, std::sin(angle + 2.2) * 12)
            << at + QPointF(std::cos(angle - 2.2) * 12, std::sin(angle - 2.2) * 12);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(tip);
    };
    const QPointF c = ring.center();
    // The point on the ring at deg, counted as drawArc counts; 38 is half of the ring's 76, so it
    // falls on the arcs' centre line.
    const auto at = [c](double deg) { return c + QPointF(std::cos(deg * M_PI / 180) * 38, -std::sin(deg * M_PI / 180) * 38); };
    head(at(160), (160 + 90) * M_PI / 180 * -1 + M_PI, Gas);
    head(at(340), (340 + 90) * M_PI / 180 * -1 + M_PI, Petrol);
    Drop(p, QPointF(64, 70), 9, Petrol);
}

void Icon_Injector(QPainter &p, bool gas)
{
    if (gas)
        Tile(p, QColor(232, 240, 250), QColor(188, 206, 230));
    else
        Tile(p, QColor(250, 240, 228), QColor(228, 204, 180));
    // Set left of the middle, as the connector lines reach x + 26: body and lines together span 40
    // to 82.
    Injector(p, 56, gas ? Gas : Petrol);
}

void Icon_Map(QPainter &p)
{
    Tile(p, QColor(240, 240, 248), QColor(200, 200, 222));
    // A perspective grid with a raised surface.
    const auto pt = [](double i, double j, double h) { return QPointF(22 + i * 13 + j * 6, 98 - j * 9 - h); };
    // A bell-shaped hill, 18 high at grid point (3, 3) and about 15.2 one step away. At the peak
    // pt() gives x = 22 + 39 + 18 = 79 and y = 98 - 27 - 18 = 53: j moves a point right and up,
    // height moves it straight up.
    const auto height = [](double i, double j) { return 18 * std::exp(-((i - 3) * (i - 3) + (j - 3) * (j - 3)) / 6.0); };
    p.setPen(QPen(QColor(110, 120, 150), 1.2));
    // Drawn segment by segment so that the lines follow the hill: first along i, then along j.
    for (int j = 0; j <= 6; ++j)
        for (int i = 0; i < 6; ++i)
            p.drawLine(pt(i, j, height(i, j)), pt(i + 1, j, height(i + 1, j)));
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j < 6; ++j)
            p.drawLine(pt(i, j, height(i, j)), pt(i, j + 1, height(i, j + 1)));
    p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    QPolygonF ridge;
    for (int i = 0; i <= 6; ++i)
        ridge << pt(i, 3, height(i, 3));
    p.drawPolyline(ridge);
    p.setPen(QPen(Ink, 3));
    p.drawLine(QPointF(18, 104), QPointF(112, 104));
    p.drawLine(QPointF(18, 104), QPointF(18, 20));
}

void Icon_Sensor(QPainter &p)
{
    Tile(p, QColor(238, 246, 246), QColor(192, 218, 218));
    // Probe: hexagon nut, threaded body, tip, cable.
    p.setPen(QPen(Ink, 2));
    p.setBrush(Steel);
    p.drawRect(QRectF(44, 48, 40, 18));
    p.setBrush(Steel.lighter(115));
    p.drawRect(QRectF(50, 66, 28, 26));
    for (int k = 0; k < 5; ++k)
        p.drawLine(QPointF(50, 70 + k * 5), QPointF(78, 68 + k * 5));
    p.setBrush(QColor(70, 80, 90));
    p.drawRoundedRect(QRectF(56, 92, 16, 14), 4, 4);
    p.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap));
    // Without this the open cable path would be filled with the probe tip's colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(64, 48);
    cable.cubicTo(64, 30, 90, 34, 96, 18);
    p.drawPath(cable);
    // Signal waves.
    p.setPen(QPen(QColor(30, 150, 90), 3, Qt::SolidLine, Qt::RoundCap));
    // The rectangles grow by 6 on each side, so the arcs share the centre (25, 51) with radii 15,
    // 21 and 27.
    for (int k = 0; k < 3; ++k)
        p.drawArc(QRectF(10 - k * 6, 36 - k * 6, 30 + k * 12, 30 + k * 12), 100 * 16, 70 * 16);
}

void Icon_Factors(QPainter &p)
{
    Tile(p, QColor(248, 244, 236), QColor(222, 212, 190));
    p.setPen(QPen(Ink, 3));
    p.drawLine(QPointF(20, 106), QPointF(112, 106));
    p.drawLine(QPointF(20, 106), QPointF(20, 18));
    p.setPen(QPen(QColor(160, 160, 170), 1, Qt::DashLine));
    // Reference line at y 62; the middle point of the curve lies on it.
    p.drawLine(QPointF(20, 62), QPointF(112, 62));
    const QPointF points[] = {{28, 88}, {46, 74}, {64, 62}, {82, 46}, {100, 40}};
    QPainterPath curve;
    curve.moveTo(points[0]);
    for (int k = 1; k < 5; ++k)
        curve.lineTo(points[k]);
    p.setPen(QPen(QColor(30, 120, 60), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(250, 210, 60));
    for (const QPointF &pt : points)
        p.drawEllipse(pt, 5, 5);
}

void Icon_Car(QPainter &p)
{
    Tile(p, QColor(236, 240, 248), QColor(190, 200, 222));
    QPainterPath body;
    body.moveTo(14, 82);
    body.lineTo(14, 66);
    body.cubicTo(16, 60, 24, 58, 32, 56);
    body.lineTo(44, 40);
    body.cubicTo(48, 36, 54, 34, 62, 34);
    body.lineTo(84, 34);
    body.cubicTo(92, 34, 96, 38, 100, 44);
    body.lineTo(108, 56);
    body.cubicTo(114, 58, 116, 62, 116, 68);
    body.lineTo(116, 82);
    body.closeSubpath();
    QLinearGradient g(0, 34, 0, 82);
    g.setColorAt(0, QColor(220, 60, 60));
    g.setColorAt(1, QColor(150, 30, 30));
    p.setPen(QPen(Ink, 2.5));
    p.setBrush(g);
    p.drawPath(body);
    p.setBrush(QColor(200, 226, 246));
    QPolygonF front, rear;
    front << QPointF(48, 54) << QPointF(56, 42) << QPointF(70, 40) << QPointF(70, 54);
    rear << QPointF(76, 54) << QPointF(76, 40) << QPointF(88, 40) << QPointF(98, 54);
    p.drawPolygon(front);
    p.drawPolygon(rear);
    // The wheels go on after the body and cover its lower edge at y 82, reaching from 71 to 97.
    for (double x : {38.0, 94.0}) {
        p.setBrush(QColor(40, 40, 46));
        p.drawEllipse(QPointF(x, 84), 13, 13);
        p.setBrush(Steel);
        p.drawEllipse(QPointF(x, 84), 6, 6);
    }
}

void Frame(QPainter &p, int side)
{
    // Two strokes share the edge: the 3-wide yellow one covers 0 to 3, then the 1-wide darker one
    // covers the outermost unit. With no brush the middle stays transparent.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 200, 0), 3));
    p.drawRoundedRect(QRectF(1.5, 1.5, side - 3, side - 3), 6, 6);
    p.setPen(QPen(QColor(160, 110, 0), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 7, 7);
}

QImage Draw(int side, const std::function<void(QPainter &)> &paint)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it also keeps the area outside the rounded
    // corners transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

// Encodes into memory first and compares with the file on disk; equal bytes count as success and
// the file is not touched. Otherwise QSaveFile writes beside the target and swaps it in at
// commit(), which also reports an earlier failed write, so a failure leaves the old picture in
// place.
bool Write(const QString &path, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == png)
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(png);
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is built, which picks the platform plugin then; offscreen
    // lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, since Qt takes its own options out of argc and
    // argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-cfg-icons <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const struct { const char *file; std::function<void(QPainter &)> paint; } icons[] = {
        {"CFG_RPM.png", Icon_RPM},
        {"CFG_Petrol_Gas.png", [](QPainter &p) { Icon_Switch(p, true); }},
        {"CFG_Gas_Petrol.png", [](QPainter &p) { Icon_Switch(p, false); }},
        {"CFG_Gas_Petrol_Gas.png", Icon_Cycle},
        {"CFG_Gas_Inject.png", [](QPainter &p) { Icon_Injector(p, true); }},
        {"CFG_Petrol_Inject.png", [](QPainter &p) { Icon_Injector(p, false); }},
        {"CFG_Map.png", Icon_Map},
        {"CFG_Sensors.png", Icon_Sensor},
        {"CFG_Infl.png", Icon_Factors},
        {"CFG_Car.png", Icon_Car},
    };
    bool ok = true;
    // Write stands before && ok so that one failure does not keep the remaining icons from being
    // written.
    for (const auto &icon : icons)
        ok = Write(folder + QLatin1Char('/') + QString::fromLatin1(icon.file), Draw(Side, icon.paint)) && ok;
    ok = Write(folder + QStringLiteral("/CFG_Frame.png"), Draw(52, [](QPainter &p) { Frame(p, 52); })) && ok;
    if (!ok)
        std::fprintf(stderr, "make-cfg-icons: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
