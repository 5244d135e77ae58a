/*
 * Works out what the learned-map display says and paints its bars, from values handed in by the
 * caller. Status bytes cut from a reply travel inside DIC_Inputs to DIC_Status_Compute, which
 * tries its cases in a fixed order and returns a DIC_View at the first that settles the matter;
 * DIC_Message_Text then turns the view's message numbers into text. The bar image takes a separate
 * input but shares the pressure-to-column rule and the learned-cell test. The one global,
 * DIC_Status, is only defined here; the functions work on their arguments.
 */
#include "calibration/dic_display.h"

#include <QPainter>

#include <algorithm>

DIC_Status_Bytes DIC_Status;

// ---- Columns and cells ---------------------------------------------------------------------------

int DIC_Column_Of(int kpa)
{
    // A column is 6.25 kPa wide: 40 kPa gives 40960 / 6400 = 6 and 85 kPa gives 13. The product is
    // formed in 64 bits so that a large value cannot overflow.
    return int(std::int64_t(kpa) * 1024 / 6400);
}

int DIC_First_Column_For(int obd_vacuum, bool dated_2016_11_16)
{
    return DIC_Column_Of(dated_2016_11_16 ? obd_vacuum : 40);
}

bool DIC_Cell_Value_Learned(std::int32_t value, int column, int first_column, std::int32_t idle_run)
{
    // The division drops the last digit: with idle_run 25 a value of 249 is not learned and 250
    // is.
    return first_column <= column && column <= DIC_Last_Column && value / 10 >= idle_run;
}

std::optional<DIC_Status_Bytes> DIC_Status_From_Reply(const std::uint8_t *reply, int length, bool byte_order_family)
{
    // The four bytes need a reply of at least 12 bytes, or 40 for the byte-order family; the
    // length is tested before any is read.
    const int first = byte_order_family ? 36 : 8;
    if (!reply || length < first + 4)
        return std::nullopt;
    DIC_Status_Bytes s;
    s.IR_Learn = reply[first];
    s.PW_Learn = reply[first + 1];
    s.Counters = reply[first + 2];
    s.Point_State = reply[first + 3];
    return s;
}

// ---- Conditions ----------------------------------------------------------------------------------------

namespace {

std::int32_t Vacuum_Limit(const DIC_Inputs &in) { return in.Dated_2016_11_16 ? in.OBD_Vacuum : 40; }

// Temp_Vap is in tenths of a degree and the limit in whole degrees, so a limit of 40 is reached at
// 400.
bool Warm(const DIC_Inputs &in) { return std::int64_t(in.Temp_Vap) >= std::int64_t(in.SaveMap_TempVap) * 10; }

bool Point_Ready(std::uint8_t state) { return state < 16 || state == 255; }

// A value in tenths as the messages show it: "2.5 sec".
QString Value_Text(std::int64_t tenths, const QString &seconds)
{
    // The sign is taken off first because -5 / 10 is 0 and would lose it; this way -5 reads
    // "-0.5".
    const bool negative = tenths < 0;
    const std::int64_t v = negative ? -tenths : tenths;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(v / 10) + QLatin1Char('.')
           + QString::number(v % 10) + QLatin1Char(' ') + seconds;
}

// Overwrites all the message fields, so an omitted argument clears the old value. Bars, Area, Tone
// and the caption stay with the caller.
void Set(DIC_View &v, int mode, int a, int b = 0, bool line_break = false, const QString &extra = QString())
{
    v.Message = true;
    v.Mode = mode;
    v.A = a;
    v.B = b;
    v.Line_Break = line_break;
    v.Extra = extra;
}

// Message 3 with a learning value × OBD_Sensitiv, or message 11 when that is 0.
void Factor_Message(DIC_View &v, int mode, std::uint8_t learn, const DIC_Inputs &in, const QString &seconds)
{
    const std::int64_t value = std::int64_t(learn) * in.OBD_Sensitiv;
    if (value == 0)
        Set(v, mode, 11);
    else
        Set(v, mode, 3, 0, false, Value_Text(value, seconds));
}

void Collection_Message(DIC_View &v, const DIC_Inputs &in)
{
    Set(v, DIC_Idle_Condition(in) ? 1 : 2, 4, in.Gas_Mode ? 6 : 5);
}

void Idle_Message(DIC_View &v, const DIC_Inputs &in, const QString &seconds)
{
    const std::uint8_t c = in.Status.Counters;
    // Missing petrol points are reported before missing gas points: Counters 0x80 gives message
    // 14, 0x08 gives 15.
    if ((c & 0x08) && (c & 0x80)) {
        if (in.Gas_Mode)
            Factor_Message(v, 1, in.Status.IR_Learn, in, seconds);
        else
            Set(v, 1, 7, 16, true);
    } else if (!(c & 0x08)) {
        Set(v, 1, 14);
    } else {
        Set(v, 1, 15);
    }
}

void Power_Message(DIC_View &v, const DIC_Inputs &in, const QString &seconds)
{
    // Counters 0x34 holds petrol 4 and gas 3, which is just enough for both; 0x33 leaves petrol
    // one short.
    const bool petrol_short = in.Status.Petrol_Count() < DIC_Petrol_Needed;
    const bool gas_short = in.Status.Gas_Count() < DIC_Gas_Needed;
    if (petrol_short && gas_short)
        Set(v, 2, 12);
    else if (petrol_short)
        Set(v, 2, 9, 12, true);
    else if (gas_short)
        Set(v, 2, 8, 13, true);
    else if (in.Gas_Mode)
        Factor_Message(v, 2, in.Status.PW_Learn, in, seconds);
    else
        Set(v, 2, 7, 16, true);
}

} // namespace

bool DIC_Idle_Condition(const DIC_Inputs &in)
{
    // OBD_Idle_Run counts steps of 100 µs, so 25 stands for 2500 µs. The split at 1200 RPM keeps
    // this and the power condition from holding together, but both can fail, for example at low
    // speed with high pressure.
    return Warm(in) && in.RPM < 1200 && in.Press_Coll >= 20 && in.Press_Coll < Vacuum_Limit(in)
           && std::int64_t(in.Petrol_Avg) < std::int64_t(in.OBD_Idle_Run) * 100;
}

bool DIC_Power_Condition(const DIC_Inputs &in)
{
    return Warm(in) && in.RPM >= 1200 && in.Press_Coll >= Vacuum_Limit(in) && in.Press_Coll <= 90
           && std::int64_t(in.Petrol_Avg) >= std::int64_t(in.OBD_Idle_Run) * 100;
}

DIC_View DIC_Status_Compute(const DIC_Inputs &in, const QString &map_caption, const QString &seconds)
{
    DIC_View v;
    const bool idle = DIC_Idle_Condition(in);
    // 1. OBD correction in gas mode.
    if (in.OBD_ON && in.Gas_Mode) {
        v.Bars = DIC_Show::Hide;
        // Past this test, not idle means that the power condition holds.
        if (!idle && !DIC_Power_Condition(in)) {
            v.Area = DIC_Show::Hide;
            return v;
        }
        v.Button_Caption = QStringLiteral("OBD");
        // If this fails, the steps below still run with the caption and hidden bars set here. Step
        // 4 replaces the caption, while the return for map recording off keeps "OBD".
        if (in.Power_Feature && in.OBD_Corr_ON && (in.OBD_Corr_IR_ON || in.OBD_Corr_PW_ON)) {
            v.Area = DIC_Show::Show;
            if (idle)
                Factor_Message(v, 1, in.Status.IR_Learn, in, seconds);
            else
                Factor_Message(v, 2, in.Status.PW_Learn, in, seconds);
            return v;
        }
    }
    // 2. Without the map points nothing shows.
    if (!in.Map_Points) {
        v.Hide_All = true;
        return v;
    }
    // 3. Map recording off.
    if (!in.Save_Map) {
        v.Bars = DIC_Show::Hide;
        v.Area = DIC_Show::Show;
        v.Tone = DIC_Tone::Yellow;
        Set(v, 0, 10, 24, true);
        return v;
    }
    // 4. Preconditions: the first failure wins.
    v.Button_Caption = in.Auto_Corr_MAP ? map_caption : QStringLiteral("MAP");
    // Stays true unless the chain reaches its last branch, so a further check only has to set its
    // message.
    bool failed = true;
    if (in.Sensor_OFF) {
        v.Tone = DIC_Tone::Red;
        Set(v, 0, 21);
    } else if (in.Vacuum_Sensor_Error) {
        v.Tone = DIC_Tone::Red;
        Set(v, 0, 10, 22, true);
    } else if (DIC_Column_Of(in.OBD_Vacuum) > 10) {
        // The column passes 10 from 69 kPa on, as 68 still gives 10. Message a is 0, so only text
        // 25 appears.
        v.Tone = DIC_Tone::Red;
        Set(v, 0, 0, 25);
    } else if (!Warm(in)) {
        Set(v, 0, 10, 18, false, QString::number(in.SaveMap_TempVap) + QStringLiteral(" \u00B0C"));
    } else if (!idle && in.RPM < in.SaveMap_RPM_From) {
        Set(v, 2, 10, 19, false, QString::number(in.SaveMap_RPM_From));
    } else if (!idle && in.RPM > in.SaveMap_RPM_To) {
        Set(v, 2, 10, 20, false, QString::number(in.SaveMap_RPM_To));
    } else if (in.CFG_Map_Fixed_Petrol_ON && !in.Gas_Mode) {
        v.Tone = DIC_Tone::Yellow;
        Set(v, 0, 10, 23, true);
    } else {
        failed = false;
    }
    if (failed) {
        v.Bars = DIC_Show::Hide;
        v.Area = DIC_Show::Show;
        return v;
    }
    if (in.Power_Feature) {
        // 5. The controller reports its learning.
        if (Point_Ready(in.Status.Point_State)) {
            v.Area = DIC_Show::Show;
            if (in.Auto_Corr_MAP && in.DIC_Adaptation_ON && (in.DIC_Idle_Run_ON || in.DIC_Power_ON)) {
                v.Bars = DIC_Show::Show;
                // Whatever is not idle gets the power message, even when DIC_Power_Condition does
                // not hold.
                if (idle)
                    Idle_Message(v, in, seconds);
                else
                    Power_Message(v, in, seconds);
            } else {
                v.Bars = DIC_Show::Hide;
                Collection_Message(v, in);
            }
        } else {
            v.Bars = DIC_Show::Hide;
            v.Area = DIC_Show::Show;
            // A state of 40 gives 25 tenths, shown as "2.5 sec".
            Set(v, 0, 17, 0, false, Value_Text(in.Status.Point_State - 15, seconds));
        }
        return v;
    }
    // 6. Older firmware: the MAP wait after a change to petrol, else the collection.
    v.Bars = DIC_Show::Hide;
    v.Area = DIC_Show::Show;
    if (in.Map_Wait > 0)
        Set(v, 0, 17, 0, false, Value_Text(in.Map_Wait, seconds));
    else
        Collection_Message(v, in);
    return v;
}

QString DIC_Message_Text(const DIC_View &view, const std::array<QString, 26> &texts)
{
    const auto text = [&](int n) { return n >= 0 && n < 26 ? texts[size_t(n)] : QString(); };
    QString s;
    if (view.A > 0)
        s = text(view.A);
    if (view.Line_Break)
        s += QStringLiteral("\n");
    if (view.B > 0)
        s += QLatin1Char(' ') + text(view.B);
    if (!view.Extra.isEmpty())
        s += QLatin1Char(' ') + view.Extra;
    // Removes the leading blank left when message a is 0; the blank after a line break in the
    // middle stays.
    return s.trimmed();
}

// ---- Bars -----------------------------------------------------------------------------------------------

int DIC_Bar_Slots(std::int32_t obd_vacuum)
{
    return DIC_Last_Column + 1 - DIC_Column_Of(obd_vacuum);
}

QImage DIC_Bar_Image(const DIC_Bar_Input &in)
{
    const int k = DIC_Column_Of(in.OBD_Vacuum);
    if (k > DIC_Last_Column || k < 0 || in.Height <= 0 || in.Width <= 0)
        return QImage();
    const int slot_count = DIC_Bar_Slots(in.OBD_Vacuum);
    QImage image(in.Width, in.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const double slot_w = double(in.Width) / slot_count;
    const QColor fill = QColor::fromRgb(in.Gas ? DIC_Bar_Gas_Fill : DIC_Bar_Petrol_Fill);
    const int needed = in.Gas ? DIC_Gas_Needed : DIC_Petrol_Needed;
    const auto slot_rect = [&](int s) {
        // Both edges are cut from the same fractional width, so neighbours meet without a gap: 100
        // pixels in 8 slots give 0 to 12, then 12 to 25.
        const int left = int(s * slot_w), right = int((s + 1) * slot_w);
        return QRect(left, 0, right - left, in.Height);
    };
    int learned = 0;
    // Cell 0 is not used, so the loop starts at 1 even when the bar's first slot is column 0.
    for (int n = std::max(k, 1); n <= DIC_Last_Column; ++n)
        if (DIC_Cell_Value_Learned(in.Cells[size_t(n)], n, in.First_Column, in.OBD_Idle_Run)) {
            p.fillRect(slot_rect(n - k), fill);
            ++learned;
        }
    if (learned >= needed)
        p.fillRect(image.rect(), fill);
    // The live column while the petrol time is long enough to learn.
    if (in.OBD_Idle_Run > 0 && in.Petrol_Avg / 100 >= in.OBD_Idle_Run) {
        // A raw value of 100 gives column 7. A column outside the bar is shown as a half-slot
        // marker at the nearer end, at least one pixel wide.
        const int live = in.Press_Coll_Raw / 16 + 1;
        QRect marker;
        if (live >= k && live <= DIC_Last_Column)
            marker = slot_rect(live - k).adjusted(3, 3, -2, -3);
        else if (live < k)
            marker = QRect(0, 3, std::max(int(slot_w / 2), 1), in.Height - 6);
        else
            marker = QRect(in.Width - std::max(int(slot_w / 2), 1), 3, std::max(int(slot_w / 2), 1), in.Height - 6);
        p.fillRect(marker, Qt::blue);
    }
    p.setPen(QPen(Qt::black, 1));
    // Drawn after the fills so that the separators stay visible on a full bar; the outer edges are
    // left to the frame.
    for (int s = 1; s < slot_count; ++s) {
        const int x = int(s * slot_w);
        p.drawLine(x, 0, x, in.Height - 1);
    }
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, in.Width - 1, in.Height - 1);
    return image;
}
