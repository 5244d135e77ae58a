/*
 * Runs the calibration of a gas-level input as a step machine driven by readings, and holds the
 * lamp, text and scaling rules beside it. GLS_Measure_Start loads the measuring program; each
 * later reply goes through GLS_Calibration_Step_State to Step_Run, which advances the gauge and
 * calls Step_Begin for the next code. Once both tank states are measured, the last measuring step
 * loads the sending program. State lives in the two arguments s and c, and requests to the link or
 * window come back as GLS_Step_Effects.
 */
#include "config/gls_model.h"

#include "core/number_routines.h"

#include <algorithm>
#include <cstdlib>

GLS_Calibration_Class GLS_Calibration;

void GLS_Range_Class::Widen(qint32 reading)
{
    if (reading < 0 || reading > 1023)
        return;
    Min = std::min(Min, reading);
    Max = std::max(Max, reading);
}

namespace {

// Store the reading, flip the input, wait until it settles, store again, flip back, settle,
// compute. The two flips cancel out, so the starting input is in use again when code 4 runs.
constexpr std::array<std::uint8_t, 8> Measure_Program = {0, 3, 1, 2, 3, 1, 2, 4};
// GLS_Thresholds_Compute uses cursor 0 as a waiting step of 10 replies. Codes 5 and 6 take 10 more
// each, so code 7 begins on the 30th reply.
constexpr std::array<std::uint8_t, 8> Send_Program = {0, 5, 6, 7, 0, 0, 0, 0};

void Buttons_After_Program(GLS_Calibration_Class &s, const Config_Class &c)
{
    s.Gauge_Visible = false;
    s.Start_Enabled = true;
    s.Empty_Enabled = !c.GLS_Set_Empty_On;
    s.Full_Enabled = !c.GLS_Set_Full_On;
}

// A step with a gauge: its length, the gauge shown from 0, all three buttons disabled.
void Gauge_Start(GLS_Calibration_Class &s, int replies)
{
    s.Gauge_Max = replies;
    s.Gauge_Progress = 0;
    s.Gauge_Visible = true;
    s.Empty_Enabled = s.Full_Enabled = s.Start_Enabled = false;
}

void Message(GLS_Calibration_Class &s, const char *key)
{
    s.Message_Keys = QStringList{QString::fromLatin1(key)};
}

// The step at the cursor begins.
void Step_Begin(GLS_Calibration_Class &s, Config_Class &c, qint32 reading, GLS_Step_Effects &e)
{
    const std::uint8_t code = s.Cursor >= 1 && s.Cursor <= 7 ? s.Program[size_t(s.Cursor)] : 0;
    switch (code) {
    case 1:
        s.Plotting = false;
        c.Level_90 = !c.Level_90;   // the other input mode
        e.Type_Labels = true;
        e.Reported << 84;
        Gauge_Start(s, GLS_Step_Replies(1));
        Message(s, "Error_Transmission");
        break;
    case 2:
        Gauge_Start(s, GLS_Step_Replies(2));
        Message(s, "MSG_Stabilization_Data");
        break;
    case 3:
        if (s.Target == GLS_Target::Empty) {
            (c.Level_90 ? c.GLS_Set_Empty_Low : c.GLS_Set_Empty_High) = reading;
            c.GLS_Set_Empty_On = true;
        } else {
            (c.Level_90 ? c.GLS_Set_Full_Low : c.GLS_Set_Full_High) = reading;
            c.GLS_Set_Full_On = true;
        }
        Gauge_Start(s, GLS_Step_Replies(3));
        Message(s, "Error_Save_Data");
        break;
    case 4: {
        // The buttons come first because GLS_Thresholds_Compute may start the sending program,
        // whose Gauge_Start disables them again. With one tank state still unmeasured nothing
        // starts, and the gauge stays hidden.
        Buttons_After_Program(s, c);
        const GLS_Step_Effects compute = GLS_Thresholds_Compute(s, c);
        e.Reported << compute.Reported;
        e.Type_Labels = e.Type_Labels || compute.Type_Labels;
        e.Program_Started = compute.Program_Started;
        // The computation ends in GLS_Texts_State, so the transmission message has to be set after
        // it.
        if (compute.Program_Started)
            Message(s, "Error_Transmission");
        break;
    }
    case 5:
        Gauge_Start(s, GLS_Step_Replies(5));
        Message(s, "Error_Save_Data");
        break;
    case 6:
        Gauge_Start(s, GLS_Step_Replies(6));
        e.Read_Back = true;
        Message(s, "Error_Receiv_Data_On");
        break;
    case 7:
        Buttons_After_Program(s, c);
        Message(s, "MSG_GLS_Finish");
        break;
    default:
        // Past the last step: the program has ended.
        s.Gauge_Visible = false;
        break;
    }
}

// Steps 1 and 2 of a status reply: the running step advances, and once it has reached its length
// the next step begins.
void Step_Run(GLS_Calibration_Class &s, Config_Class &c, qint32 reading, GLS_Step_Effects &e)
{
    const std::uint8_t code = s.Cursor >= 1 && s.Cursor <= 7 ? s.Program[size_t(s.Cursor)] : 0;
    // A jump ends code 1 early and a settled reading ends code 2 early; otherwise a reply counts
    // one. With a length of 10, the tenth reply both fills the gauge and begins the next step.
    if (s.Gauge_Progress < s.Gauge_Max) {
        if (code == 1 && GLS_Jumped(s.Reference, reading))
            s.Gauge_Progress = s.Gauge_Max;
        else if (code == 2 && GLS_Settled(s.Reference, reading))
            s.Gauge_Progress = s.Gauge_Max;
        else
            ++s.Gauge_Progress;
    }
    if (s.Gauge_Progress >= s.Gauge_Max) {
        s.Reference = reading;
        if (code == 2)
            s.Plotting = true;
        // The cursor moves before Step_Begin because code 4 may set it back to 0 for a new
        // program; an increment afterwards would skip the waiting step.
        ++s.Cursor;
        Step_Begin(s, c, reading, e);
    }
}

} // namespace

int GLS_Step_Replies(std::uint8_t code)
{
    switch (code) {
    case 1: return 10;
    case 2: return 20;
    case 3: return 1;
    case 5:
    case 6: return 10;
    default: return 0;
    }
}

bool GLS_Jumped(qint32 reference, qint32 reading)
{
    // A difference of exactly 50 is neither a jump nor settled: against a reference of 300, 351
    // has jumped, 349 has settled and 350 lets the gauge count on.
    return std::abs(reference - reading) > 50;
}

bool GLS_Settled(qint32 reference, qint32 reading)
{
    return std::abs(reference - reading) < 50;
}

void GLS_Calibration_Clear(GLS_Calibration_Class &s, Config_Class &c)
{
    s.Plotting = false;
    s.Low.Reset();
    s.High.Reset();
    c.GLS_Set_Empty_On = false;
    c.GLS_Set_Full_On = false;
    // Both marks lie outside 0..1023, so Widen passes over them and an unmeasured state does not
    // stretch a range.
    c.GLS_Set_Empty_Low = c.GLS_Set_Empty_High = 1024;
    c.GLS_Set_Full_Low = c.GLS_Set_Full_High = -1;
}

void GLS_Ranges_Update(GLS_Calibration_Class &s, const Config_Class &c, qint32 reading)
{
    s.Low.Widen(c.GLS_Set_Empty_Low);
    s.Low.Widen(c.GLS_Set_Full_Low);
    s.High.Widen(c.GLS_Set_Empty_High);
    s.High.Widen(c.GLS_Set_Full_High);
    if (!(c.GLS_Set_Empty_On && c.GLS_Set_Full_On))
        (c.Level_90 ? s.Low : s.High).Widen(reading);
}

void GLS_Texts_State(GLS_Calibration_Class &s, const Config_Class &c)
{
    const bool empty = c.GLS_Set_Empty_On, full = c.GLS_Set_Full_On;
    if (empty && full) {
        s.Message_Keys = {QStringLiteral("MSG_GLS_Finish"), QStringLiteral("MSG_GLS_Start")};
        s.Empty_Hint_Key = QStringLiteral("Button_GLS_Empty_2_Hint");
        s.Full_Hint_Key = QStringLiteral("Button_GLS_Full_2_Hint");
    } else if (empty) {
        s.Message_Keys = {QStringLiteral("MSG_GLS_Full")};
        s.Empty_Hint_Key = QStringLiteral("Button_GLS_Empty_2_Hint");
        s.Full_Hint_Key = QStringLiteral("Button_GLS_Full_1_Hint");
    } else if (full) {
        s.Message_Keys = {QStringLiteral("MSG_GLS_Empty")};
        s.Empty_Hint_Key = QStringLiteral("Button_GLS_Empty_1_Hint");
        s.Full_Hint_Key = QStringLiteral("Button_GLS_Full_2_Hint");
    } else {
        s.Message_Keys = {QStringLiteral("MSG_GLS_Status")};
        s.Empty_Hint_Key = QStringLiteral("Button_GLS_Empty_1_Hint");
        s.Full_Hint_Key = QStringLiteral("Button_GLS_Full_1_Hint");
    }
}

void GLS_Calibration_Reset_State(GLS_Calibration_Class &s, Config_Class &c, qint32 reading)
{
    s.Empty_Enabled = s.Full_Enabled = true;
    GLS_Calibration_Clear(s, c);
    GLS_Ranges_Update(s, c, reading);
    s.Plotting = true;
    GLS_Texts_State(s, c);
}

GLS_Step_Effects GLS_Measure_Start(GLS_Calibration_Class &s, Config_Class &c, GLS_Target target, qint32 reading)
{
    s.Target = target;
    s.Plotting = false;
    s.Low.Reset();
    s.High.Reset();
    if (target == GLS_Target::Empty) {
        c.GLS_Set_Empty_Low = c.GLS_Set_Empty_High = reading;
        // The other tank state takes this reading only while it is unmeasured; a measured one is
        // kept for the computation. The values stored here are provisional, as code 3 overwrites
        // the chosen state once per input.
        if (!c.GLS_Set_Full_On)
            c.GLS_Set_Full_Low = c.GLS_Set_Full_High = reading;
    } else {
        c.GLS_Set_Full_Low = c.GLS_Set_Full_High = reading;
        if (!c.GLS_Set_Empty_On)
            c.GLS_Set_Empty_Low = c.GLS_Set_Empty_High = reading;
    }
    s.Program = Measure_Program;
    s.Cursor = 0;
    // A gauge that is already full makes Step_Run move straight to cursor 1, so the first store
    // happens now and not at the next reply.
    s.Gauge_Max = 1;
    s.Gauge_Progress = 1;
    GLS_Step_Effects e;
    Step_Run(s, c, reading, e);
    GLS_Texts_State(s, c);
    return e;
}

GLS_Step_Effects GLS_Calibration_Step_State(GLS_Calibration_Class &s, Config_Class &c, qint32 reading)
{
    GLS_Step_Effects e;
    if (!s.Gauge_Visible)
        return e;
    Step_Run(s, c, reading, e);
    if (s.Plotting)
        GLS_Ranges_Update(s, c, reading);
    return e;
}

GLS_Step_Effects GLS_Thresholds_Compute(GLS_Calibration_Class &s, Config_Class &c)
{
    GLS_Step_Effects e;
    if (c.GLS_Set_Empty_On && c.GLS_Set_Full_On) {
        const qint32 a = c.GLS_Set_Empty_Low, b = c.GLS_Set_Full_Low;
        const qint32 cc = c.GLS_Set_Empty_High, d = c.GLS_Set_Full_High;
        qint32 step = 0, empty = 0, full = 0;
        // A low reading above 480 selects the high input. Empty 100 and full 400 give a step of 50
        // and thresholds 150, 200, 250, 300, 350; swapped, Level1 is 350 and Level5 is 150. The
        // division drops its remainder, which widens the gap at the larger reading. Equal readings
        // give five equal thresholds.
        if (a > 480 || b > 480) {
            c.Level_90 = false;
            step = std::abs(cc - d) / 6;
            empty = cc;
            full = d;
        } else {
            c.Level_90 = true;
            step = std::abs(a - b) / 6;
            empty = a;
            full = b;
        }
        c.Level_Invert = full < empty;
        // Level1 is always the threshold nearest the empty reading.
        if (c.Level_Invert) {
            c.Level1 = full + 5 * step;
            c.Level2 = full + 4 * step;
            c.Level3 = full + 3 * step;
            c.Level4 = full + 2 * step;
            c.Level5 = full + step;
        } else {
            c.Level5 = empty + 5 * step;
            c.Level4 = empty + 4 * step;
            c.Level3 = empty + 3 * step;
            c.Level2 = empty + 2 * step;
            c.Level1 = empty + step;
        }
        e.Type_Labels = true;
        e.Reported << 83;
        s.Program = Send_Program;
        s.Cursor = 0;
        Gauge_Start(s, 10);
        e.Program_Started = true;
    }
    GLS_Texts_State(s, c);
    return e;
}

GLS_Lamp_States GLS_Lamps_Of(bool disabled, bool inverted, qint32 reading, const std::array<qint32, 5> &thresholds)
{
    GLS_Lamp_States l;
    if (disabled) {
        l.Green[inverted ? 0 : 4] = true;
        return l;
    }
    bool above_all = true, below_all = true;
    for (size_t k = 0; k < 5; ++k) {
        const qint32 p = thresholds[k];
        l.Green[k] = inverted ? reading < p : reading >= p;
        above_all = above_all && reading > p;
        below_all = below_all && reading < p;
    }
    l.Red = inverted ? above_all : below_all;
    return l;
}

int GLS_Etalon_Hours(quint16 etalon)
{
    return Real_To_Int(double(etalon) * 1.864135);
}

quint16 GLS_Etalon_Of_Hours(int hundredths)
{
    if (hundredths <= 0)
        return 0;
    // The factor is a rounded inverse of 1.864135, so the estimate can fall short, and the loop
    // raises it until the way back reaches the position. For 100 the estimate 53 converts back to
    // 98, and 54 gives 100.
    qint64 e = Real_To_Int(double(hundredths) * 0.53644);
    while (Real_To_Int(double(e) * 1.864135) < hundredths)
        ++e;
    return quint16(e);
}

QStringList GLS_Software_Threshold_Texts(int hundredths)
{
    const double hours = hundredths / 100.0;
    QStringList texts;
    // 6000 (60 hours) gives 5.00, 4.00, 3.00, 2.00 and 1.00, all below the 6.00 of
    // GLS_Software_Max_Text.
    for (int divisor : {12, 15, 20, 30, 60})
        texts << QString::number(hours / divisor, 'f', 2);
    return texts;
}

QString GLS_Software_Max_Text(int hundredths)
{
    return QString::number(hundredths / 100.0 / 10, 'f', 2);
}

QString GLS_Software_Hours_Text(quint64 counter)
{
    return QString::number(double(counter) / 3.6e9, 'f', 5);
}

int GLS_Marker_Y(int height, qint32 reading, qint32 full_scale)
{
    if (full_scale <= 0)
        return -1;
    // The product is taken in 64 bits so that it cannot overflow int. Height 200 and reading 512
    // of 1024 give 100.
    const qint64 r = std::clamp<qint64>(reading, 0, full_scale);
    return int(qint64(height) * r / full_scale);
}
