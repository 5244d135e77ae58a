/*
 * Computes and draws the dashboard dial in fixed design pixels, without widgets. A value becomes a
 * fraction of its scale, then an angle, then a pixel, and DIC_Map_Draw paints ring, dots, arcs,
 * bars and needles from one input struct. Colour carries meaning: parts are drawn unsmoothed in
 * fixed colours so that DIC_Map_Readout_Kind_Of can name the part from a pixel. The smooth
 * background with its printed scales is a separate image built on the same geometry and factors,
 * so a change to these must suit both. The caller holds the blink flag between drawings.
 */
#include "mainwindow/dic_map_model.h"

#include "core/number_routines.h"
#include "link/config_class.h"
#include "link/ident.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Degrees_Per_Radian = 180.0 / std::numbers::pi;

// fromRgb ignores the alpha byte and gives an opaque colour, which the read-back relies on.
QColor Rgb(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

// Vertical scales of the sides: the value's place is bottom - v * k.
constexpr double K_Temp = 0.13416667;   // tenths of a degree
// 161 pixels (181 up to 20) for 200 hundredths: 161 / 200.
constexpr double K_Press = 0.805;       // hundredths of a bar
// 151 pixels (384 up to 233) for 25000 microseconds: 151 / 25000.
constexpr double K_Time = 0.00604;      // microseconds

// Draws a 10 pixel band centred on radius r. Going up a scale lowers theta, so the span is
// normally negative, which Qt draws clockwise.
void Arc(QPainter &p, const DIC_Map_Geometry_Class &g, int r, double theta_from, double theta_to, QRgb color)
{
    if (theta_from == theta_to)
        return;
    // Flat caps end the band exactly at its angles; other caps would reach past the range shown.
    QPen pen(Rgb(color), 10, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt counts angles from three o'clock against the clock; theta 90 lies there.
    const QRect box(g.cx - r, g.cy - r, 2 * r, 2 * r);
    // Qt takes sixteenths of a degree: theta 300 to 292.5 gives start 210 * 16 = 3360 and span
    // -7.5 * 16 = -120.
    p.drawArc(box, int(std::lround((theta_from - 90.0) * 16)), int(std::lround((theta_to - theta_from) * 16)));
}

void Triangle(QPainter &p, const QPoint &a, const QPoint &b, const QPoint &c, QRgb outline, QRgb fill)
{
    p.setPen(QPen(Rgb(outline), 1));
    p.setBrush(Rgb(fill));
    p.drawPolygon(QPolygon({a, b, c}));
}

} // namespace

DIC_Map_Geometry_Class DIC_Map_Geometry_Of(int width)
{
    DIC_Map_Geometry_Class g;
    g.R = Real_To_Int(width * 38.0 / 100.0);
    // Comes to width / 2 in whole pixels, 262 for the design width of 525.
    g.cx = g.R + (width - 2 * g.R) / 2;
    // The centre's height is fixed and does not follow the width.
    g.cy = 205;
    g.r1 = Percent_Of_Real(g.R, 36);
    g.r2 = Percent_Of_Real(g.R, 70);
    g.r3 = Percent_Of_Real(g.R, 84);
    g.h = Percent_Of_Real(g.R, 5);
    g.Dot_Limit = Percent_Of_Real(g.R, 8);
    g.Dot_Radius = Percent_Of_Real(g.R, 4);
    return g;
}

double DIC_Map_Angle(double fraction)
{
    return 300.0 - fraction * 240.0;
}

// Theta 0 points straight down and grows counter-clockwise on the screen, since y runs downwards:
// 90 is right, 180 gives (cx, cy - r) at the top.
QPoint DIC_Map_Point(const DIC_Map_Geometry_Class &g, double r, double theta)
{
    const double t = theta / Degrees_Per_Radian;
    return QPoint(g.cx + Real_To_Int(r * std::sin(t)), g.cy + Real_To_Int(r * std::cos(t)));
}

double DIC_Map_Column_Angle(double column)
{
    return DIC_Map_Angle(column / DIC_Map_Columns);
}

double DIC_Map_RPM_Angle(double rpm)
{
    return DIC_Map_Angle(rpm / DIC_Map_RPM_Full_Scale);
}

int DIC_Map_Column_Of_Raw(std::int32_t raw)
{
    // Clamping follows the division: 520 / 16 = 32 becomes 31, and negative readings become 0.
    return std::clamp(raw / 16, 0, DIC_Map_Columns - 1);
}

// Inverse of DIC_Map_Column_Angle for a pointer place. The arctangent alone cannot tell left from
// right, so each half has its own offset: straight right gives d = 0 and 1 + 28 = 29, straight
// left 1 + 4 = 5.
int DIC_Map_Hover_Column(const DIC_Map_Geometry_Class &g, int x, int y)
{
    // Keeps the division below from a zero divisor.
    if (x == g.cx)
        return 0;
    const int d = Real_To_Int(std::atan(double(y - g.cy) / double(x - g.cx)) * Degrees_Per_Radian);
    // Below the ends of the scale the result leaves 1..32, for example -3 at d = -60 on the left
    // and 37 at d = 60 on the right, so check the range before indexing cells with it.
    return x > g.cx ? 1 + Real_To_Int((d + 210) / 7.5) : 1 + Real_To_Int((d + 30) / 7.5);
}

std::int32_t DIC_Map_Vacuum_Limit()
{
    // Reads the global configuration, while the other functions here work from their arguments
    // alone.
    return FW_Level_80_Date(QStringLiteral("2016.11.16")) ? Config_Object.OBD_Vacuum : 40;
}

// Tests the four cells of both blocks independently, so a block may hold in part. Temperature is
// shared by both, and the petrol cells are exact opposites.
DIC_Map_Conditions_Class DIC_Map_Conditions(const DIC_Map_Condition_Input &in)
{
    DIC_Map_Conditions_Class c;
    // The threshold is in whole degrees and the reading in tenths: 40 needs at least 400. The
    // 64-bit product cannot overflow.
    const bool warm = std::int64_t(in.Temp_Vap) >= std::int64_t(in.SaveMap_TempVap) * 10;
    c.IR[DIC_Cell_Temp] = c.PW[DIC_Cell_Temp] = warm;
    // With V = 40, 40 to 90 counts for power and 20 to 39 for idle run; V itself belongs to power.
    c.PW[DIC_Cell_Vacuum] = in.Vacuum_Limit <= in.Press_Coll && in.Press_Coll <= 90;
    c.IR[DIC_Cell_Vacuum] = 19 < in.Press_Coll && in.Press_Coll < in.Vacuum_Limit;
    // OBD_Idle_Run counts hundreds of microseconds: 45 means petrol times below 4500 are idle run.
    c.IR[DIC_Cell_Petrol] = std::int64_t(in.Petrol_Avg) < std::int64_t(in.OBD_Idle_Run) * 100;
    c.PW[DIC_Cell_Petrol] = !c.IR[DIC_Cell_Petrol];
    c.IR[DIC_Cell_Speed] = in.RPM < 1200;
    // From 1200 rpm up but outside the saved range, neither block's speed cell holds.
    c.PW[DIC_Cell_Speed] = in.RPM >= 1200 && in.SaveMap_RPM_From <= in.RPM && in.RPM <= in.SaveMap_RPM_To;
    return c;
}

bool DIC_Map_Column_Valid(int column, int first_column)
{
    return first_column <= column && column <= 13;
}

int DIC_Map_Learned_Count(const DIC_Map_Draw_Input &in)
{
    // Columns are numbered from 1; element 0 of the arrays is not used.
    int n = 0;
    for (int column = 1; column <= DIC_Map_Columns; ++column)
        n += in.Gas_Learned[column] ? 1 : 0;
    return n;
}

// Decides in order: empty cell, learned cell, then a time not yet learned. Column 1 is special: it
// blinks when empty, and any positive time shows it as learned.
QRgb DIC_Map_Segment_Color(const DIC_Map_Draw_Input &in, int a, int learned, QRgb blink)
{
    using namespace DIC_Map_Colors;
    const int column = a + 1;
    // A cell that is not positive holds no learned time (a negative one is no time at all).
    if (in.Cells.Gas[column] <= 0)
        return a == 0 || (learned < 4 && DIC_Map_Column_Valid(column, in.First_Column)) ? blink : Window_Frame;
    if (in.Gas_Learned[column] || a == 0)
        return Learned_Segment;
    // Window_Frame and Black have the same value, so this test is true only in the lit blink
    // phase. A valid unlearned column therefore alternates between yellow and black while fewer
    // than four are learned, and stays yellow afterwards.
    if (column < in.First_Column || a > 12 || learned > 3 || blink != Window_Frame)
        return Segment;
    return blink;
}

int DIC_Map_Dot_Offset(std::int32_t petrol, std::int32_t gas, int limit)
{
    if (petrol == 0 || gas == 0)
        return 0;
    // A difference of 250 reaches the limit: with limit 15, gas 5000 and petrol 4900 give 100 * 15
    // / 250 = 6. Positive values move the dot outwards. Doubles keep the subtraction and product
    // from overflowing.
    const double d = std::trunc((double(gas) - double(petrol)) * limit / 250.0);
    return int(std::clamp(d, -double(limit), double(limit)));
}

int DIC_Map_Temp_Bar_Y(std::int32_t savemap_tempvap)
{
    // Whole degrees become tenths first: 40 gives 400 * K_Temp = 53.67, cut to 53, so the bar
    // changes colour at 181 - 53 = 128.
    const double t = 181.0 - std::trunc(double(savemap_tempvap) * 10.0 * K_Temp);
    return int(std::clamp(t, 20.0, 183.0));
}

int DIC_Map_Petrol_Bar_Y(std::int32_t obd_idle_run)
{
    // For 45: 4500 * K_Time = 27.18, cut to 27, so 384 - 27 = 357. Clamping in double comes before
    // the int conversion, so no input overflows it.
    const double u = 384.0 - std::trunc(double(obd_idle_run) * 100.0 * K_Time);
    return int(std::clamp(u, 233.0, 384.0));
}

int DIC_Map_Arrow_Top(double v, double k, int top, int bottom, double ratio)
{
    const double place = std::clamp(bottom - std::trunc(v * k), double(top), double(bottom));
    // The arrow picture is 18 high with its tip at 9, so taking 9 off puts the tip on the value.
    // For v = 100, k = 0.805, bottom 181: 181 - 80 - 9 = 92, then scaled by ratio.
    return Real_To_Int(ratio * (place - 9));
}

// Paints back to front, later parts covering earlier ones. Each call flips blink_phase at most
// once, so the blinking runs at the pace of the caller's redraws, and an extra redraw shifts the
// phase.
QImage DIC_Map_Draw(const DIC_Map_Draw_Input &in, bool &blink_phase)
{
    using namespace DIC_Map_Colors;
    const DIC_Map_Geometry_Class g = DIC_Map_Geometry_Of();
    QImage image(DIC_Map_Design_Width, DIC_Map_Design_Height, QImage::Format_ARGB32);
    // Undrawn pixels stay at alpha 0, which shows the background through and reads back as no
    // part.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // No smoothing: every drawn pixel carries its part's exact colour for the pointer read-back.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Blinking while fewer than four columns are learned or the first column is empty.
    const int learned = DIC_Map_Learned_Count(in);
    QRgb blink = Black;
    if (learned < 4 || in.Cells.Gas[1] <= 0) {
        blink_phase = !blink_phase;
        blink = blink_phase ? Learned_Segment : Window_Frame;
    }

    // The ring of the learned map and its dots.
    for (int a = 0; a < DIC_Map_Columns; ++a) {
        const double t0 = DIC_Map_Column_Angle(a), t1 = DIC_Map_Column_Angle(a + 1);
        p.setPen(QPen(Rgb(Olive), 1));
        p.setBrush(Rgb(DIC_Map_Segment_Color(in, a, learned, blink)));
        p.drawPolygon(QPolygon({DIC_Map_Point(g, g.r3 - g.h, t0), DIC_Map_Point(g, g.r3 + g.h, t0),
                                DIC_Map_Point(g, g.r3 + g.h, t1), DIC_Map_Point(g, g.r3 - g.h, t1)}));
    }
    // A second loop, because dots lie on the ring and a later segment could otherwise paint over a
    // neighbour's dot.
    for (int a = 0; a < DIC_Map_Columns; ++a) {
        const std::int32_t petrol = in.Cells.Petrol[a + 1], gas = in.Cells.Gas[a + 1];
        if (petrol <= 0)
            continue;
        const int d = DIC_Map_Dot_Offset(petrol, gas, g.Dot_Limit);
        // 0.06 radians is about 3.4 degrees, which sets the dot near the middle of its 7.5 degree
        // segment.
        const QPoint centre = DIC_Map_Point(g, g.r3 + d, DIC_Map_Column_Angle(a) - 0.06 * Degrees_Per_Radian);
        p.setPen(QPen(Rgb(Dot_Learned), 1));
        p.setBrush(Rgb(in.Petrol_Learned[a + 1] ? Dot_Learned : Dot));
        p.drawEllipse(centre, g.Dot_Radius, g.Dot_Radius);
    }

    // The learning ranges: power in fuchsia, idle run in blue; vacuum on r2, speed on r1.
    const auto column = [](int c) { return DIC_Map_Column_Angle(std::clamp(c, 0, DIC_Map_Columns)); };
    const auto rpm = [](std::int32_t v) { return DIC_Map_RPM_Angle(std::clamp(v, 0, DIC_Map_RPM_Full_Scale)); };
    const std::int32_t from = in.Conditions.SaveMap_RPM_From, to = in.Conditions.SaveMap_RPM_To;
    Arc(p, g, g.r2, column(in.Column_V), column(in.Column_95), PW);
    // A reversed saved range draws no power arc for speed.
    if (from <= to)
        Arc(p, g, g.r1, rpm(from), rpm(to), PW);
    // Idle run is drawn after power, so blue covers fuchsia where the ranges meet or overlap.
    Arc(p, g, g.r2, column(in.Column_25), column(in.Column_V), IR);
    Arc(p, g, g.r1, rpm(0), rpm(1100), IR);

    // Threshold bars of the vaporizer temperature and of the idle-run petrol time.
    const int t = DIC_Map_Temp_Bar_Y(in.Conditions.SaveMap_TempVap);
    p.setPen(Qt::NoPen);
    // A rectangle made from two corner points includes both, so row t is filled twice and the
    // second colour keeps it.
    p.fillRect(QRect(QPoint(500, 20), QPoint(510, t)), Rgb(Dot));
    p.fillRect(QRect(QPoint(500, t), QPoint(510, 183)), Rgb(Window_Frame));
    const int u = DIC_Map_Petrol_Bar_Y(in.Conditions.OBD_Idle_Run);
    p.fillRect(QRect(QPoint(18, 233), QPoint(28, u)), Rgb(PW));
    p.fillRect(QRect(QPoint(18, u), QPoint(28, 384)), Rgb(IR));

    // Needles: the current vacuum column and the engine speed, both kept on their scales.
    const int c = DIC_Map_Column_Of_Raw(in.Press_Coll_Raw);
    // The tip points outwards at the middle of the column; the base lies 26 pixels further in and
    // is 1.4 columns wide.
    Triangle(p, DIC_Map_Point(g, g.r2 + 6, DIC_Map_Column_Angle(c + 0.5)),
             DIC_Map_Point(g, g.r2 - 20, DIC_Map_Column_Angle(c + 1.2)),
             DIC_Map_Point(g, g.r2 - 20, DIC_Map_Column_Angle(c - 0.2)), Teal, Vacuum_Needle);
    const double speed = std::clamp(in.Conditions.RPM, 0, DIC_Map_RPM_Full_Scale);
    // 450 rpm is 13.5 degrees, so the base spans 27 degrees around the speed.
    Triangle(p, DIC_Map_Point(g, g.r1 + 6, DIC_Map_RPM_Angle(speed)),
             DIC_Map_Point(g, g.r1 - 20, DIC_Map_RPM_Angle(speed + 450)),
             DIC_Map_Point(g, g.r1 - 20, DIC_Map_RPM_Angle(speed - 450)), White, White);
    // Ends painting before the return, so the image is not handed out with a painter still active
    // on it.
    p.end();
    return image;
}

// Compares exact colours, so the pixel must come from DIC_Map_Draw without smoothing. Kinds 5 to 9
// have no colour here, and empty segments, outlines and arcs give none.
int DIC_Map_Readout_Kind_Of(QRgb color)
{
    using namespace DIC_Map_Colors;
    if (qAlpha(color) != 255)
        return DIC_Readout_None;
    switch (color) {
    case Dot_Learned:
    case Dot:
        return DIC_Readout_Petrol_Cell;
    case Learned_Segment:
    case Segment:
        return DIC_Readout_Gas_Cell;
    case Vacuum_Needle:
        return DIC_Readout_Press_Coll;
    default:
        return DIC_Readout_None;
    }
}

int DIC_Map_Fit_Percent(int width, int last_width, int last_height, int work_height)
{
    // The 64-bit product and the upper bound keep the result within int and the loop below finite.
    int p = last_width > 0 ? int(std::clamp<std::int64_t>(std::int64_t(width) * 100 / last_width, 1, 100000)) : 100;
    // For example 600 from 500 wide gives 120; with last height 400 and work height 440 it falls
    // to 110, where 400 * 110 / 100 just fits.
    while (p > 1 && std::int64_t(last_height) * p / 100 > work_height)
        --p;
    return p;
}

// ---- Pictures -------------------------------------------------------------------------------------

namespace {

const QColor Scale_Ink(0xB8, 0xC2, 0xCE);
const QColor Scale_Dim(0x6E, 0x78, 0x86);

QFont Scale_Font(double pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size keeps the text fitted to the drawing whatever the screen's resolution.
    font.setPixelSize(int(pixels));
    font.setBold(bold);
    return font;
}

void Text_At(QPainter &p, const QPointF &centre, const QString &text, int w = 40, int h = 14)
{
    p.drawText(QRectF(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h), Qt::AlignCenter, text);
}

// DIC_Map_Point without the rounding, for smooth lines on the background.
QPointF Polar(const DIC_Map_Geometry_Class &g, double r, double theta)
{
    const double t = theta / Degrees_Per_Radian;
    return QPointF(g.cx + r * std::sin(t), g.cy + r * std::cos(t));
}

// A vertical scale: axis at x, ticks to the side (dir -1 left, +1 right), labels beyond them.
void Side_Scale(QPainter &p, int x, int dir, int top, int bottom, double k, double from, double to, double step,
                double label_step, double offset, double divisor, int decimals)
{
    p.setPen(QPen(Scale_Dim, 1));
    p.drawLine(QPointF(x + 0.5, top), QPointF(x + 0.5, bottom));
    p.setFont(Scale_Font(9));
    // The small margin keeps the last tick when repeated adding of step lands just above to.
    for (double v = from; v <= to + 1e-9; v += step) {
        // Here divisor multiplies: it takes the printed unit to the raw one, and offset shifts the
        // zero. 1.5 bar gives 150 * 0.805 = 120.75, so y = 181 - 120.75 + 0.5 = 60.75.
        const double y = bottom - (v * divisor + offset) * k + 0.5;
        if (y < top - 0.5 || y > bottom + 0.5)
            continue;
        // remainder measures the distance to the nearest multiple, so a v slightly below a
        // labelled value still counts as one.
        const bool major = std::fabs(std::remainder(v, label_step)) < 1e-6;
        p.setPen(QPen(major ? Scale_Ink : Scale_Dim, 1));
        p.drawLine(QPointF(x + 0.5, y), QPointF(x + 0.5 + dir * (major ? 7 : 4), y));
        if (major) {
            const QString text = QString::number(v, 'f', decimals);
            const QRectF box = dir > 0 ? QRectF(x + 9, y - 7, 30, 14) : QRectF(x - 39, y - 7, 30, 14);
            p.drawText(box, (dir > 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
        }
    }
}

void Caption(QPainter &p, const QRectF &box, const QString &text, Qt::Alignment align)
{
    p.setPen(Scale_Ink);
    p.setFont(Scale_Font(9, true));
    p.drawText(box, align | Qt::AlignVCenter, text);
}

} // namespace

// Draws at design size and stretches the finished picture, so every coordinate below is in design
// pixels.
QImage DIC_Map_Background(int width, int height)
{
    QImage image(DIC_Map_Design_Width, DIC_Map_Design_Height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const DIC_Map_Geometry_Class g = DIC_Map_Geometry_Of();

    // The panel: dark brushed face with a bevelled edge.
    QLinearGradient face(0, 0, 0, DIC_Map_Design_Height);
    face.setColorAt(0, QColor(0x2B, 0x30, 0x37));
    face.setColorAt(1, QColor(0x14, 0x17, 0x1B));
    // The opaque gradient must cover the whole image, whose pixels start uninitialised.
    p.fillRect(image.rect(), face);
    p.setPen(QPen(QColor(0x45, 0x4C, 0x56), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, DIC_Map_Design_Width - 3, DIC_Map_Design_Height - 3), 8, 8);
    p.setPen(QPen(QColor(0x0C, 0x0E, 0x11), 1));
    p.drawRoundedRect(QRectF(3.5, 3.5, DIC_Map_Design_Width - 7, DIC_Map_Design_Height - 7), 7, 7);

    // The dial: a recessed face behind the ring, the vacuum and speed scales.
    const double face_r = g.r3 + g.h + 14;
    QRadialGradient dial(g.cx, g.cy - 30, face_r * 1.2);
    dial.setColorAt(0, QColor(0x2E, 0x34, 0x3D));
    dial.setColorAt(1, QColor(0x0F, 0x11, 0x14));
    p.setPen(QPen(QColor(0x50, 0x58, 0x63), 2));
    p.setBrush(dial);
    p.drawEllipse(QPointF(g.cx, g.cy), face_r, face_r);
    p.setPen(QPen(QColor(0x08, 0x09, 0x0B), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(g.cx, g.cy), face_r - 3, face_r - 3);

    // Vacuum scale: a tick on every column edge, long ones every four columns with their numbers.
    for (int c = 0; c <= DIC_Map_Columns; ++c) {
        const double theta = DIC_Map_Column_Angle(c);
        const bool major = c % 4 == 0;
        p.setPen(QPen(major ? Scale_Ink : Scale_Dim, major ? 1.6 : 1));
        // The arcs reach 5 pixels either side of their radius, so ticks starting at 7 stay clear
        // of them.
        p.drawLine(Polar(g, g.r2 + 7, theta), Polar(g, g.r2 + (major ? 15 : 11), theta));
        if (major) {
            p.setFont(Scale_Font(9));
            p.setPen(Scale_Ink);
            Text_At(p, Polar(g, g.r2 - 17, theta), QString::number(c));
        }
    }
    // Speed scale: a tick every 500 rpm, numbers in thousands.
    for (int v = 0; v <= DIC_Map_RPM_Full_Scale; v += 500) {
        const double theta = DIC_Map_RPM_Angle(v);
        const bool major = v % 1000 == 0;
        p.setPen(QPen(major ? Scale_Ink : Scale_Dim, major ? 1.6 : 1));
        p.drawLine(Polar(g, g.r1 + 7, theta), Polar(g, g.r1 + (major ? 14 : 11), theta));
        if (major) {
            p.setFont(Scale_Font(10, true));
            p.setPen(Scale_Ink);
            Text_At(p, Polar(g, g.r1 + 23, theta), QString::number(v / 1000));
        }
    }
    // The hub and its captions.
    QRadialGradient hub(g.cx - 8, g.cy - 10, 48);
    hub.setColorAt(0, QColor(0x3A, 0x41, 0x4B));
    hub.setColorAt(1, QColor(0x15, 0x18, 0x1C));
    p.setPen(QPen(QColor(0x55, 0x5E, 0x6A), 1));
    p.setBrush(hub);
    p.drawEllipse(QPointF(g.cx, g.cy), 44, 44);
    p.setPen(Scale_Dim);
    p.setFont(Scale_Font(9));
    Text_At(p, QPointF(g.cx, g.cy + 24), QStringLiteral("rpm x 1000"), 80);
    Text_At(p, QPointF(g.cx, g.cy - 26), QStringLiteral("MAP"), 80);

    // Side scales: differential pressure (bar) and the injection times (ms) on the left, the
    // vaporizer and gas temperatures (degrees) on the right.
    Side_Scale(p, 29, +1, 20, 181, K_Press, 0, 2.0, 0.25, 0.5, 0, 100, 1);
    Caption(p, QRectF(8, 4, 70, 14), QStringLiteral("\u0394P bar"), Qt::AlignLeft);
    Side_Scale(p, 29, +1, 233, 384, K_Time, 0, 25, 2.5, 5, 0, 1000, 0);
    p.setPen(QPen(Scale_Dim, 1));
    // The second time axis has ticks only; the numbers printed between the two axes serve both.
    p.drawLine(QPointF(64.5, 233), QPointF(64.5, 384));
    for (int v = 0; v <= 25; v += 5) {
        const double y = 384 - v * 1000 * K_Time + 0.5;
        p.drawLine(QPointF(64.5, y), QPointF(58.5, y));
    }
    Caption(p, QRectF(8, 210, 80, 14), QStringLiteral("P  ms  G"), Qt::AlignLeft);
    Side_Scale(p, 498, -1, 20, 181, K_Temp, 0, 120, 10, 20, 0, 10, 0);
    Caption(p, QRectF(440, 4, 78, 14), QStringLiteral("Vap \u00B0C"), Qt::AlignRight);
    // The offset of 100 tenths moves the scale by 10 degrees, putting -10 at 384 and 110 at 223.
    Side_Scale(p, 498, -1, 223, 384, K_Temp, -10, 110, 10, 20, 100, 10, 0);
    Caption(p, QRectF(440, 207, 78, 14), QStringLiteral("Gas \u00B0C"), Qt::AlignRight);
    p.end();
    if (width == DIC_Map_Design_Width && height == DIC_Map_Design_Height)
        return image;
    // The aspect ratio is not kept, so the picture fills exactly the size asked for.
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage DIC_Map_Arrow_Picture(bool points_left)
{
    QImage image(20, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The two shapes mirror each other at x = 10, and both keep the tip at y = 9, which
    // DIC_Map_Arrow_Top counts on.
    QPolygonF shape = points_left ? QPolygonF({{0.5, 9}, {12, 1.5}, {12, 5.5}, {19.5, 5.5}, {19.5, 12.5}, {12, 12.5}, {12, 16.5}})
                                  : QPolygonF({{19.5, 9}, {8, 1.5}, {8, 5.5}, {0.5, 5.5}, {0.5, 12.5}, {8, 12.5}, {8, 16.5}});
    QLinearGradient fill(0, 0, 0, 18);
    fill.setColorAt(0, QColor(0xFF, 0xD0, 0x60));
    fill.setColorAt(1, QColor(0xE0, 0x8A, 0x10));
    p.setPen(QPen(QColor(0x30, 0x1C, 0x00), 1));
    p.setBrush(fill);
    p.drawPolygon(shape);
    p.end();
    return image;
}
