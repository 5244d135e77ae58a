// Draws the pictures the stock program shows at start-up and draws them into a folder:
//
//     make-splash-art <folder>
//
// writes "<folder>/ORVIX 5_logo.jpg" (the splash, 500 x 250: the program's name beside a gas flame
// in a ring, over a square injection pulse) and "<folder>/ORVIX 5_NY.jpg" (the seasonal greeting,
// 800 x 300: a winter night with snow, fir trees and "Happy New Year"). Everything is painted here
// with QPainter; the random parts come from a fixed seed, so every build writes the same pictures.
// Exits with status 1 when a picture cannot be written.

#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// The families are asked for by name, so another font may stand in where one is not installed;
// code that places text measures the finished outline instead of assuming a width. A QString may
// be built before main runs, whereas a QFont needs the application object, so the fonts are made
// inside the functions.
const QString Sans = QStringLiteral("DejaVu Sans");
const QString Serif = QStringLiteral("DejaVu Serif");

// The point is where the pen starts on the baseline, not a corner: letters rise to smaller y, and
// the ink may start slightly beside the given x. Callers that need an exact left edge correct by
// boundingRect().left().
QPainterPath Text_Path(const QString &text, const QFont &font, QPointF baseline_left)
{
    QPainterPath path;
    path.addText(baseline_left, font, text);
    return path;
}

// Text with a soft halo: the outline drawn wide and faint a few times, then the fill.
void Glow_Text(QPainter &p, const QPainterPath &path, const QColor &fill, const QColor &glow, int passes = 6)
{
    // The caller's pen and brush come back at the end, so a caller that wants another fill must
    // set its own afterwards.
    p.save();
    p.setBrush(Qt::NoBrush);
    // Strokes go from widest to narrowest and overlap, so the halo gets denser towards the
    // letters. With 5 passes and a glow alpha of 150, the first is 10 wide at about 0.06 opacity
    // and the last 2 wide at about 0.29.
    for (int i = passes; i > 0; --i) {
        QColor c = glow;
        c.setAlphaF(glow.alphaF() * 0.5 / i);
        p.setPen(QPen(c, 2.0 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// A flame as a teardrop: round at the bottom, pointed at the top.
QPainterPath Flame(QPointF base, qreal width, qreal height)
{
    // The base is the lowest point of the shape and the tip lies height above it. The round part
    // is a circle of radius r whose centre is r above the base, so height has to be well above
    // width for a pointed flame.
    const qreal r = width / 2;
    QPainterPath path;
    path.moveTo(base.x(), base.y() - height);
    path.cubicTo(base.x() + r * 0.35, base.y() - height * 0.62, base.x() + r * 1.05, base.y() - height * 0.45,
                 base.x() + r, base.y() - r);
    // Starts at three o'clock, exactly where the curve above ended, and the negative sweep runs
    // clockwise through the bottom to nine o'clock. A positive sweep would pass over the top and
    // spoil the teardrop.
    path.arcTo(QRectF(base.x() - r, base.y() - 2 * r, 2 * r, 2 * r), 0, -180);
    path.cubicTo(base.x() - r * 1.05, base.y() - height * 0.45, base.x() - r * 0.35, base.y() - height * 0.62,
                 base.x(), base.y() - height);
    path.closeSubpath();
    return path;
}

// QSaveFile collects the data in a temporary file and puts it in place on commit. Either early
// return drops that data, so an existing picture of the same name survives a failed write.
bool Save(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "JPG", 93))
        return false;
    // Commit also reports write errors that happened earlier, so its result decides whether the
    // picture counts as saved.
    return file.commit();
}

// ---- The splash ----------------------------------------------------------------------------------

QImage Splash_Picture()
{
    const int W = 500, H = 250;
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Deep blue ground, lighter towards the lower right.
    QLinearGradient ground(0, 0, W, H);
    ground.setColorAt(0.0, QColor(0x07, 0x12, 0x24));
    ground.setColorAt(0.55, QColor(0x0d, 0x27, 0x47));
    ground.setColorAt(1.0, QColor(0x12, 0x3c, 0x66));
    // A new QImage has undefined pixels, so this fill must cover the whole picture before anything
    // translucent is blended onto it.
    p.fillRect(image.rect(), ground);

    // Fine diagonal hatching for texture.
    p.setPen(QPen(QColor(255, 255, 255, 9), 1));
    // Each line climbs at 45 degrees from the bottom edge to the top. Starting at -H, where the
    // line from x = -250 reaches the top at x = 0, lets the hatching cover the upper left corner
    // too.
    for (int x = -H; x < W; x += 9)
        p.drawLine(x, H, x + H, 0);

    // A glow behind the emblem.
    const QPointF centre(118, 118);
    QRadialGradient halo(centre, 110);
    halo.setColorAt(0.0, QColor(0x33, 0xb5, 0xff, 110));
    halo.setColorAt(0.6, QColor(0x33, 0xb5, 0xff, 25));
    // Fully transparent at radius 110, the radius of the ellipse drawn below, so the glow ends
    // without a visible rim.
    halo.setColorAt(1.0, QColor(0x33, 0xb5, 0xff, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, 110, 110);

    // The ring: a gauge-like arc with tick marks.
    const qreal ring = 72;
    // The sweep begins at the top, and its first and last colours are equal so that no seam shows
    // there.
    QConicalGradient sweep(centre, 90);
    sweep.setColorAt(0.0, QColor(0x4d, 0xe3, 0xc1));
    sweep.setColorAt(0.5, QColor(0x2a, 0x8b, 0xff));
    sweep.setColorAt(1.0, QColor(0x4d, 0xe3, 0xc1));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(sweep), 7, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc runs from -60 to 240 degrees and leaves a 60 degree gap at the bottom.
    p.drawArc(QRectF(centre.x() - ring, centre.y() - ring, 2 * ring, 2 * ring), -60 * 16, 300 * 16);
    p.setPen(QPen(QColor(255, 255, 255, 140), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i <= 20; ++i) {
        // The 21 ticks step from 240 down to -60 degrees, matching the ends of the arc; changing
        // one range means changing the other. Every fifth tick, at 240, 165, 90, 15 and -60, is 10
        // long instead of 5. The sine is subtracted below because y grows downwards.
        const qreal a = (240.0 - i * 15.0) * M_PI / 180.0;
        const qreal r1 = ring - 14, r2 = ring - (i % 5 == 0 ? 24 : 19);
        p.drawLine(QPointF(centre.x() + r1 * std::cos(a), centre.y() - r1 * std::sin(a)),
                   QPointF(centre.x() + r2 * std::cos(a), centre.y() - r2 * std::sin(a)));
    }

    // The gas flame: an outer blue flame and a bright inner core.
    const QPointF flame_base(centre.x(), centre.y() + 34);
    // The gradient spans the same 86 pixels as the flame, from the tip at y = 66 to the base at y
    // = 152.
    QLinearGradient outer(0, flame_base.y() - 86, 0, flame_base.y());
    outer.setColorAt(0.0, QColor(0x6f, 0xe8, 0xff));
    outer.setColorAt(0.5, QColor(0x1f, 0x8f, 0xff));
    outer.setColorAt(1.0, QColor(0x16, 0x4f, 0xd8));
    p.setPen(Qt::NoPen);
    p.setBrush(outer);
    p.drawPath(Flame(flame_base, 52, 86));
    QLinearGradient inner(0, flame_base.y() - 50, 0, flame_base.y());
    inner.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    inner.setColorAt(1.0, QColor(0xa9, 0xf1, 0xff));
    p.setBrush(inner);
    // The core reaches from y = 100 to 148, inside the outer flame's 66 to 152, so blue stays
    // visible all round it.
    p.drawPath(Flame(QPointF(flame_base.x(), flame_base.y() - 4), 24, 48));
    // The burner under the flame.
    p.setBrush(QColor(0xd8, 0xe6, 0xf5));
    p.drawRoundedRect(QRectF(centre.x() - 24, flame_base.y() + 6, 48, 6), 3, 3);
    p.setBrush(QColor(0x8d, 0xa8, 0xc6));
    p.drawRoundedRect(QRectF(centre.x() - 8, flame_base.y() + 12, 16, 10), 2, 2);

    // The name, "ORVIX" in white and the "5" in the accent colour, centred right of the emblem.
    QFont name_font(Sans, 10, QFont::Bold);
    // The pixel size replaces the 10 points given to the constructor, so the lettering does not
    // depend on the screen resolution Qt reports.
    name_font.setPixelSize(56);
    name_font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QFont five_font(Sans, 10, QFont::Bold);
    five_font.setPixelSize(68);
    // Both outlines start at x = 0 because their widths must be known before they can be centred;
    // the baselines, 126 and 128, are already final.
    QPainterPath name = Text_Path(QStringLiteral("ORVIX"), name_font, QPointF(0, 126));
    QPainterPath five = Text_Path(QStringLiteral("5"), five_font, QPointF(0, 128));
    const qreal gap = 10;
    const qreal block = name.boundingRect().width() + gap + five.boundingRect().width();
    // The name is centred in the 274 pixels between x = 212 and 486. A block 250 wide, for
    // example, starts at 212 + 12 = 224; a block wider than 274 would stick out equally on both
    // sides.
    const qreal text_left = 212 + (486 - 212 - block) / 2;
    name.translate(text_left - name.boundingRect().left(), 0);
    // Uses the right edge of the name after its move, so this must follow the translate above.
    five.translate(name.boundingRect().right() + gap - five.boundingRect().left(), 0);
    Glow_Text(p, name, QColor(Qt::white), QColor(0x33, 0xb5, 0xff, 150), 5);
    // Glow_Text takes a flat fill colour, so the gradient is painted as a second fill over the
    // same outline.
    QLinearGradient name_fill(0, 80, 0, 126);
    name_fill.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    name_fill.setColorAt(1.0, QColor(0xc9, 0xdc, 0xf2));
    p.setPen(Qt::NoPen);
    p.setBrush(name_fill);
    p.drawPath(name);
    Glow_Text(p, five, QColor(0x4d, 0xe3, 0xc1), QColor(0x4d, 0xe3, 0xc1, 160), 5);
    QLinearGradient five_fill(0, 78, 0, 128);
    five_fill.setColorAt(0.0, QColor(0x7d, 0xf5, 0xd6));
    five_fill.setColorAt(1.0, QColor(0x2a, 0xb8, 0xe8));
    p.setBrush(five_fill);
    p.drawPath(five);
    // Taken after the digit has moved; the tag line and the pulse both use it as their right end.
    const qreal right = five.boundingRect().right();

    // The line under the name.
    QFont tag_font(Sans, 10);
    tag_font.setPixelSize(12);
    tag_font.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    p.setFont(tag_font);
    p.setPen(QColor(0xa9, 0xc4, 0xe3));
    p.drawText(QRectF(text_left, 142, right - text_left, 18), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("GAS INJECTION  \u00b7  LPG  \u00b7  CNG"));

    // A square injection pulse running out under the name.
    QPainterPath pulse;
    const qreal low = 196, high = 176;
    qreal x = text_left;
    pulse.moveTo(x, low);
    // Distances run along the low level; after each even entry comes a pulse 10 wide. Measured
    // from text_left, the pulses start at 20, 72, 116 and 170, and the loop ends at 194, so the
    // name block must be wider than that for the closing line to run forwards. The loop count must
    // match the number of entries.
    const qreal widths[] = {20, 14, 28, 14, 20, 14, 30, 14};
    for (int i = 0; i < 8; ++i) {
        x += widths[i];
        pulse.lineTo(x, low);
        if (i % 2 == 0) {
            pulse.lineTo(x, high);
            pulse.lineTo(x + 10, high);
            pulse.lineTo(x + 10, low);
            x += 10;
        }
    }
    pulse.lineTo(right, low);
    QLinearGradient pulse_pen(text_left, 0, right, 0);
    pulse_pen.setColorAt(0.0, QColor(0x4d, 0xe3, 0xc1, 230));
    pulse_pen.setColorAt(0.7, QColor(0x2a, 0x8b, 0xff, 200));
    pulse_pen.setColorAt(1.0, QColor(0x2a, 0x8b, 0xff, 0));
    p.setBrush(Qt::NoBrush);
    // Mitred joins keep the corners of the pulse square.
    p.setPen(QPen(QBrush(pulse_pen), 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(pulse);

    // An accent strip along the bottom.
    QLinearGradient strip(0, 0, W, 0);
    strip.setColorAt(0.0, QColor(0x4d, 0xe3, 0xc1));
    strip.setColorAt(1.0, QColor(0x2a, 0x8b, 0xff));
    p.setPen(Qt::NoPen);
    p.setBrush(strip);
    p.drawRect(QRectF(0, H - 5, W, 5));
    // Ends painting before the image is handed back, so the painter no longer works on it.
    p.end();
    return image;
}

// ---- The greeting --------------------------------------------------------------------------------

QPainterPath Snowflake(QPointF c, qreal r)
{
    // The path consists of open lines, so it has to be stroked with a pen and no brush. The
    // branches leave each arm at 0.6 r under 45 degrees and reach about 0.83 r along it, which
    // keeps them short of the tip.
    QPainterPath path;
    for (int arm = 0; arm < 6; ++arm) {
        const qreal a = arm * M_PI / 3;
        const QPointF tip(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        path.moveTo(c);
        path.lineTo(tip);
        // Two small branches on each arm.
        const QPointF mid(c.x() + r * 0.6 * std::cos(a), c.y() + r * 0.6 * std::sin(a));
        for (int side : {-1, 1}) {
            const qreal b = a + side * M_PI / 4;
            path.moveTo(mid);
            path.lineTo(mid.x() + r * 0.32 * std::cos(b), mid.y() + r * 0.32 * std::sin(b));
        }
    }
    return path;
}

// The base is the foot of the tree, and the top tier ends 1.06 times height above it. The painter
// is left without a pen and with the star's brush, since nothing is saved or restored here.
void Fir_Tree(QPainter &p, QPointF base, qreal height)
{
    const qreal w = height * 0.62;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x24, 0x18));
    // Painted first, so that the lowest tier covers the upper end of the trunk.
    p.drawRect(QRectF(base.x() - w * 0.07, base.y() - height * 0.12, w * 0.14, height * 0.14));
    for (int tier = 0; tier < 3; ++tier) {
        // For a height of 100 the tiers stand 10 to 52, 37 to 79 and 64 to 106 above the base,
        // with half widths of 31, about 23.6 and about 16.1. Working upwards lets each tier cover
        // the tip of the one below.
        const qreal bottom = base.y() - height * (0.1 + tier * 0.27);
        const qreal half = w * (0.5 - tier * 0.12);
        const qreal top = bottom - height * 0.42;
        QPainterPath t;
        t.moveTo(base.x(), top);
        t.lineTo(base.x() + half, bottom);
        t.lineTo(base.x() - half, bottom);
        t.closeSubpath();
        QLinearGradient g(base.x() - half, 0, base.x() + half, 0);
        g.setColorAt(0.0, QColor(0x0f, 0x4a, 0x36));
        g.setColorAt(1.0, QColor(0x08, 0x2e, 0x22));
        p.setBrush(g);
        p.drawPath(t);
        // Snow resting on the tier.
        QPainterPath snow;
        snow.moveTo(base.x() - half, bottom);
        // Two humps meet in the middle just above the hem, and closing the path runs straight back
        // along the hem.
        snow.quadTo(base.x() - half * 0.5, bottom - height * 0.07, base.x(), bottom - height * 0.02);
        snow.quadTo(base.x() + half * 0.5, bottom - height * 0.08, base.x() + half, bottom);
        snow.closeSubpath();
        p.setBrush(QColor(0xee, 0xf5, 0xff));
        p.drawPath(snow);
    }
    // The star on top.
    QPainterPath star;
    const QPointF c(base.x(), base.y() - height * 0.98);
    // Ten corners 36 degrees apart alternate between the outer radius (even) and the inner one
    // (odd). The first angle, -90 degrees, points straight up because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? height * 0.025 : height * 0.06;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? star.lineTo(q) : star.moveTo(q);
    }
    star.closeSubpath();
    p.setBrush(QColor(0xff, 0xd8, 0x6b));
    p.drawPath(star);
}

QImage Greeting_Picture()
{
    const int W = 800, H = 300;
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The stars and then the snowflakes draw from this one sequence, so changing how many numbers
    // the star loop takes also moves the flakes.
    QRandomGenerator random(20261224);

    // Night sky.
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0.0, QColor(0x06, 0x10, 0x2a));
    sky.setColorAt(0.65, QColor(0x14, 0x33, 0x66));
    sky.setColorAt(1.0, QColor(0x2a, 0x58, 0x94));
    p.fillRect(image.rect(), sky);

    // Stars.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        // The stars keep to the upper 70 percent of the picture, y below 210. Radii run from 0.5
        // to just under 1.7 and alpha from 90 to 239.
        const QPointF at(random.bounded(W), random.bounded(H * 0.7));
        const qreal r = 0.5 + random.bounded(1.2);
        p.setBrush(QColor(255, 255, 255, 90 + random.bounded(150)));
        p.drawEllipse(at, r, r);
    }

    // The moon, a crescent with a soft halo.
    const QPointF moon(690, 62);
    QRadialGradient moon_halo(moon, 70);
    moon_halo.setColorAt(0.0, QColor(0xff, 0xf4, 0xd6, 90));
    moon_halo.setColorAt(1.0, QColor(0xff, 0xf4, 0xd6, 0));
    p.setBrush(moon_halo);
    p.drawEllipse(moon, 70, 70);
    QPainterPath disc, bite;
    disc.addEllipse(moon, 26, 26);
    // The cut-out disc is smaller and shifted right and up, so the crescent that remains lies to
    // the lower left.
    bite.addEllipse(QPointF(moon.x() + 12, moon.y() - 7), 23, 23);
    p.setBrush(QColor(0xff, 0xf1, 0xc8));
    p.drawPath(disc.subtracted(bite));

    // Hills of snow, the far one bluish, the near one white.
    QPainterPath far_hill;
    far_hill.moveTo(0, 236);
    far_hill.cubicTo(180, 196, 330, 250, 480, 222);
    far_hill.cubicTo(610, 198, 720, 214, W, 228);
    far_hill.lineTo(W, H);
    far_hill.lineTo(0, H);
    far_hill.closeSubpath();
    p.setBrush(QColor(0xb9, 0xcf, 0xec));
    p.drawPath(far_hill);

    // The trees are painted between the two hills: in front of the far one, and behind the near
    // one, which hides whatever reaches below its edge.
    Fir_Tree(p, QPointF(70, 250), 118);
    Fir_Tree(p, QPointF(128, 262), 84);
    Fir_Tree(p, QPointF(708, 252), 108);
    Fir_Tree(p, QPointF(758, 266), 74);

    QPainterPath near_hill;
    near_hill.moveTo(0, 262);
    near_hill.cubicTo(160, 246, 300, 282, 460, 268);
    near_hill.cubicTo(600, 256, 700, 262, W, 258);
    near_hill.lineTo(W, H);
    near_hill.lineTo(0, H);
    near_hill.closeSubpath();
    QLinearGradient snow(0, 250, 0, H);
    snow.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    snow.setColorAt(1.0, QColor(0xd6, 0xe4, 0xf7));
    p.setBrush(snow);
    p.drawPath(near_hill);

    // Falling snow: flakes of several sizes, fainter when small.
    const QRectF text_area(110, 70, 580, 130);
    // Aims for 40 flakes but gives up after 400 tries, so the loop ends even if many positions are
    // turned down. A rejected try has already used its random numbers.
    for (int i = 0, drawn = 0; drawn < 40 && i < 400; ++i) {
        const QPointF at(random.bounded(W), random.bounded(H - 40));
        const qreal r = 2.5 + random.bounded(7.5);
        // The test looks at the flake's centre, so arms can reach a little into the text area.
        // Around the moon, 48 less the largest radius of just under 10 still clears the disc of
        // radius 26.
        if (text_area.contains(at) || QLineF(at, moon).length() < 48)
            continue;
        ++drawn;
        // Alpha runs from 110 at r = 2.5 to 229 just below r = 10. Radii above about 11.5 would
        // push it past the limit of 255.
        p.setPen(QPen(QColor(255, 255, 255, int(70 + r * 16)), r > 6 ? 1.6 : 1.1, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Snowflake(at, r));
    }

    // The greeting.
    QFont greeting_font(Serif, 10, QFont::Bold);
    greeting_font.setItalic(true);
    greeting_font.setPixelSize(58);
    QPainterPath greeting;
    greeting.addText(0, 0, greeting_font, QStringLiteral("Happy New Year"));
    const QRectF box = greeting.boundingRect();
    // The outline was built with its baseline at y = 0, so 142 is the final baseline. Subtracting
    // box.left() centres the ink itself rather than the pen's starting point.
    greeting.translate((W - box.width()) / 2 - box.left(), 142 - 0);
    Glow_Text(p, greeting, QColor(Qt::white), QColor(0x9f, 0xd4, 0xff, 150), 6);
    QLinearGradient greeting_fill(0, 96, 0, 142);
    greeting_fill.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    greeting_fill.setColorAt(1.0, QColor(0xdc, 0xea, 0xff));
    p.setPen(Qt::NoPen);
    p.setBrush(greeting_fill);
    p.drawPath(greeting);

    // A thin gold rule with the program's name under it.
    const qreal rule_y = 166;
    // The rule is centred on x = 400, the middle of the picture, and fades to nothing at both
    // ends.
    QLinearGradient rule(250, 0, 550, 0);
    rule.setColorAt(0.0, QColor(0xff, 0xd8, 0x6b, 0));
    rule.setColorAt(0.5, QColor(0xff, 0xd8, 0x6b, 230));
    rule.setColorAt(1.0, QColor(0xff, 0xd8, 0x6b, 0));
    p.setPen(QPen(QBrush(rule), 1.4));
    p.drawLine(QPointF(250, rule_y), QPointF(550, rule_y));
    QFont name_font(Sans, 10, QFont::Bold);
    name_font.setPixelSize(15);
    name_font.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    p.setFont(name_font);
    p.setPen(QColor(0xff, 0xe3, 0x94));
    p.drawText(QRectF(0, rule_y + 8, W, 22), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("ORVIX 5"));
    p.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is built, so the variable has to be set
    // before it. The object must also exist before the picture functions use fonts.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: make-splash-art <folder>\n";
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders as well, and succeeds if the folder is already there.
    if (!QDir().mkpath(folder)) {
        err << "make-splash-art: cannot create " << folder << "\n";
        return 1;
    }
    // Both pictures are painted while this array is filled, so drawing is finished before the
    // first file is written.
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] = {{"ORVIX 5_logo.jpg", Splash_Picture()}, {"ORVIX 5_NY.jpg", Greeting_Picture()}};
    for (const auto &picture : pictures) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(picture.name));
        // The first failure ends the run; a picture saved before it stays in the folder.
        if (!Save(picture.image, path)) {
            err << "make-splash-art: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
