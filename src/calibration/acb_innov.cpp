/*
 * Computes a gas correction curve by stepping the gas offset until the petrol time on gas matches
 * the one measured on petrol. Two functions give the word scripts of a run and of its end; the
 * class holds the measuring steps. After Reset, support samples set the target, and Stage_Init
 * opens a loop of Compare_Sample, Offset_Step, Converged and Next_Stage. Next_Stage keeps the gas
 * times G50 and G1, from which Calc, after the closing Petrol_Sample, derives the line and the
 * curve. Settings, curve and result text are references shared with the owner; measuring and
 * display go through Host.
 */
#include "calibration/acb_innov.h"

#include "calibration/clb_model.h"
#include "core/curves.h"
#include "core/settings.h"

#include <algorithm>
#include <cmath>

namespace {

// Stages count from 1, so entry 0 of both lists is a filler. In each table the middle stage is at
// 50 percent and the last at 99, which the line calculation relies on.
const ACB_Innov_Stage_Table Type_6{6, 6, 3, {0, 20, 35, 50, 75, 80, 99}, {0, 100, 100, 50, 100, 100, 50}};
const ACB_Innov_Stage_Table Type_3{3, 3, 2, {0, 30, 50, 99, 0, 0, 0}, {0, 100, 50, 50, 0, 0, 0}};
const ACB_Innov_Stage_Table Type_2{2, 2, 1, {0, 50, 99, 0, 0, 0, 0}, {0, 50, 50, 0, 0, 0, 0}};

void Append(std::vector<std::int32_t> &w, std::initializer_list<std::int32_t> list) { w.insert(w.end(), list); }

// The integer division cuts to hundredths instead of rounding: 2349 becomes 234 and shows as 2.34.
QString Ms(std::int32_t us) { return QString::number(double(us / 10) / 100.0, 'f', 2); }

// The gas offset stays a time command 60 can carry.
constexpr std::int32_t Offset_Max = 32000;

} // namespace

const ACB_Innov_Stage_Table &ACB_Innov_Stages(int type)
{
    // A type other than 6 or 2 gets the three-stage table.
    return type == 6 ? Type_6 : type == 2 ? Type_2 : Type_3;
}

std::vector<std::int32_t> ACB_Innov_Script_Words(bool level70)
{
    std::vector<std::int32_t> w;
    // Control word 128, the car identifier; with level 70 control word 4, OBD held, parameter 174.
    Append(w, {10, 128, 113, 31, 23, 32});
    if (level70)
        Append(w, {28, 10, 4, 113, 92, 4, 174, 23, 36});
    // Reset, petrol, 10 s of support samples (closing when no petrol signal is seen).
    Append(w, {20, 28, 126, 9, 1, 26, 7, 10000, 214, 3, 8, 27, 200, 29, 30, 127, 203, -9});
    // Up-counter, every cylinder on gas under direct control, the first stage.
    Append(w, {6, 125, 25, 130});
    // Stage loop: command 60, 1 s of status, then 3 s of compare samples with the petrol and
    // vacuum checks; the offset step; the next stage when converged.
    Append(w, {101, 23, 102, 20, 28, 5, 1000, 29, 30, 202, -3, 5, 3000, 214, 3, 8, 27, 215, 8, 29, 30, 203, -5, 124, 0,
               1, 29, 30, 200, 129, 202, -18, 131, 212, -34, 213, -36});
    // Load samples, the supports sent, the correction curves when their diagram is on.
    Append(w, {118, 9, 17, 133, 134, 5, 10, 29, 30, 202, -3, 2, 7, 30, 0, 135, 9, 13, 35, 23, 36, 20, 228, 5, 64, 65,
               23, 66, 28, 7, 2000, 29, 30, 203, -3});
    // Petrol again, the end sample, the line, the curve sent, control word 128.
    Append(w, {9, 1, 118, 28, 26, 7, 10000, 29, 30, 200, 128, 203, -5, 132, 9, 13, 39, 23, 40, 20, 28, 10, 128, 113});
    // Counterpart of the block that level 70 adds near the start, for the same parameter 174. The
    // end script carries it too, so the three places must be changed together.
    if (level70)
        Append(w, {93, 4, 174, 23, 36});
    Append(w, {28, 7, 2000, 29, 30, 203, -3, 136, 20, 8, 4});
    return w;
}

std::vector<std::int32_t> ACB_Innov_Script_End_Words(bool level70)
{
    std::vector<std::int32_t> w{118, 10, 128, 113};
    if (level70)
        Append(w, {93, 4, 174, 23, 36});
    Append(w, {28, 26, 136, 20, 8, 4});
    return w;
}

// Takes g50 as the gas time at half of P and g1 as the one at P, on a line A + F * petrol;
// doubling the first and subtracting the second leaves A. With pa 4000, end 4200, g50 5000 and g1
// 8000, P is 4100, A is 2000 and F is 6000 / 4100, about 1.46. A P of zero or less gets a fixed
// small slope instead of a division by zero.
ACB_Innov_Line ACB_Innov_Line_Of(std::int32_t pa, std::int32_t end, std::int32_t g50, std::int32_t g1)
{
    ACB_Innov_Line line;
    line.P = std::int32_t((std::int64_t(pa) + end) / 2);
    line.A = 2 * g50 - g1;
    line.F = line.P <= 0 ? 0.001 : double(g1 - line.A) / double(line.P);
    return line;
}

void ACB_Innov_Curve_Set(CLB_Points_Class &curve, const ACB_Innov_Line &line, std::int32_t scale_max, bool &capped)
{
    const std::int32_t p = line.P;
    curve.Petrol[8] = CLB_Petrol_Limit;
    const std::int32_t at_p = line.A + std::int32_t(std::trunc(double(p) * line.F));
    Curve_Map_Range(curve.Petrol, curve.Gas, QPoint(p, at_p), QPoint(0, line.A), scale_max, capped);
    // Points 1 and 2 lie 30 percent either side of P: for 4100 at 2870 and 5330. Points 3 to 7
    // share the way to the limit in equal whole steps, and the remainder of the division falls
    // into the last gap.
    curve.Petrol[1] = p - p * 30 / 100;
    curve.Petrol[2] = p + p * 30 / 100;
    const std::int32_t step = (curve.Petrol[8] - curve.Petrol[2]) / 6;
    for (int k = 3; k <= 7; ++k)
        curve.Petrol[k] = curve.Petrol[k - 1] + step;
    // The gas values are mapped after the petrol places are final, since the mapping reads both
    // arrays.
    for (int k = 1; k <= 7; ++k)
        curve.Gas[k] = Curve_Point_Map(curve.Petrol, curve.Gas, k);
    // Clamped last: a negative start, which arises when g1 exceeds twice g50, could otherwise
    // shift the points mapped above.
    if (curve.Gas[0] < 0)
        curve.Gas[0] = 0;
}

ACB_Innov_Class::ACB_Innov_Class(ACB_Innov_Host &host, IC_Values_Record &ic, CLB_Points_Class &curve,
                                 std::int32_t &scale_max, bool &capped, QString &result)
    : Host(host), IC(ic), Curve(curve), Scale(scale_max), Capped(capped), Result(result)
{
}

void ACB_Innov_Class::Monitor_Message(int n)
{
    Message = Host.Prompt_Text(n);
    Host.Monitor_Message(Message);
}

void ACB_Innov_Class::Gauge(std::int32_t progress)
{
    // Gauge_Max goes out with the progress, so callers set it first.
    Gauge_Progress = progress;
    Host.Gauge_Show(Gauge_Max, Gauge_Progress);
}

void ACB_Innov_Class::Start()
{
    // Clearing must come before the action queued at the end, or it would be lost.
    Host.Queue_Clear();
    Trace.clear();
    Host.Trace_Draw();
    Host.Prompt_Color(0);
    Host.Prompt_Show(Host.Text(QStringLiteral("ACB_Prompt_Wait")) + QLatin1Char(' ')
                     + Host.Text(QStringLiteral("ACB_Prompt_Run_AutoCalibration")));
    Host.Queue_Action(38);
}

void ACB_Innov_Class::Reset()
{
    Petrol_Support = Petrol_End = Petrol_Compare = 0;
    Vacuum_Sum = 0;
    Vacuum_Count = 0;
    Vacuum_Support = 0;
    IC.Offset = 2000;
    Gauge_Max = 100;
    Gauge(0);
    Host.Stop_Flag_Clear();
    Vacuum_Pause = false;
    Monitor_Message(43);
}

// The petrol support is the latest smoothed value, while the vacuum support is the mean of the
// samples since Reset. When Variant_Flag is set the vacuum support stays 0, which switches off the
// check in Vacuum_Ok.
void ACB_Innov_Class::Support_Sample()
{
    Petrol_Support = Host.Petrol_Smooth();
    if (!Host.Variant_Flag()) {
        Vacuum_Sum += Host.Press_Coll();
        ++Vacuum_Count;
        Vacuum_Support = std::int32_t(Vacuum_Sum / Vacuum_Count);
        Host.Label_Set("Panel_ACB_Innov_Vac_Supp", QString::number(Vacuum_Support / 100.0, 'f', 2));
    }
    Host.Label_Set("Panel_ACB_Innov_Pet_Supp", Ms(Petrol_Support));
    IC.Petrol = std::clamp(Petrol_Support, 0, 0xFFFF);
}

void ACB_Innov_Class::Petrol_Sample()
{
    Petrol_End = Host.Petrol_Smooth();
    Host.Label_Set("Panel_ACB_Innov_Pet_Supp", Ms(Petrol_End));
    Monitor_Message(46);
}

void ACB_Innov_Class::Compare_Sample() { Petrol_Compare = Host.Petrol_Smooth(); }

void ACB_Innov_Class::History_Clear()
{
    History.fill(0);
    History_Count = 0;
    Host.History_Draw();
}

void ACB_Innov_Class::Stage_Gauge(int stage)
{
    const ACB_Innov_Stage_Table &t = Stages();
    Gauge_From = stage > 1 ? t.Percent[stage - 1] : 0;
    Gauge_To = t.Percent[stage];
}

// Leaves the offset alone: stage 1 starts from the 2000 set by Reset, and later stages go on from
// where the one before ended.
void ACB_Innov_Class::Stage_Init()
{
    const ACB_Innov_Stage_Table &t = Stages();
    Stage = 1;
    Step = t.Step[1];
    IC.Percent = t.Percent[1];
    IC.Direct = true;
    IC.Percent_Mode = true;
    IC.Work = true;
    Calibration_Data.ACB_Measure_Armed = false; // command 60 starts no comparison measurement now
    History_Clear();
    Stage_Gauge(1);
    Gauge_Max = 100;
    Gauge(0);
    Host.Stop_Flag_Clear();
}

void ACB_Innov_Class::Gas_On()
{
    IC.Direct = true;
    Host.Gas_On();
    Host.Stop_Flag_Clear();
}

// A longer petrol time than the support raises the offset; a shorter or equal one lowers it. With
// support 4000, compare 4100 and step 100, an offset of 2000 becomes 2100. The direction is
// recorded even when a limit holds the offset, so it is never 0, the mark of an empty history
// place.
void ACB_Innov_Class::Offset_Step()
{
    std::int8_t direction;
    if (Petrol_Support < Petrol_Compare) {
        IC.Offset = std::min(IC.Offset + Step, Offset_Max);
        Host.Label_Set("Label_ACB_Innov_Step", QStringLiteral("+ ") + QString::number(Step));
        direction = 1;
    } else {
        IC.Offset = std::max(IC.Offset - Step, 0);
        Host.Label_Set("Label_ACB_Innov_Step", QStringLiteral("- ") + QString::number(Step));
        direction = -1;
    }
    Last_Direction = direction;
    // A full history drops its oldest entry, keeping the order oldest first that Reversals needs.
    if (History_Count == int(History.size())) {
        std::rotate(History.begin(), History.begin() + 1, History.end());
        History.back() = direction;
    } else {
        History[std::size_t(History_Count++)] = direction;
    }
    Host.History_Draw();
    Host.Trace_Draw();
    Host.Label_Set("Label_ACB_Innov_Gas_Offset", QStringLiteral("\"a\" : curr = ") + QString::number(IC.Offset) + QLatin1Char(';'));
}

// Counts changes of direction between neighbours and stops at the first empty place or at three.
// The history + + - + - gives 3.
int ACB_Innov_Class::Reversals() const
{
    int count = 0;
    for (std::size_t i = 1; i < History.size() && count < 3; ++i) {
        if (History[i] == 0 || History[i - 1] == 0)
            break;
        if (History[i] != History[i - 1])
            ++count;
    }
    return count;
}

// Three reversals mean the offset is swinging around the balance point, so more steps of this size
// gain nothing. The gauge moves by thirds of the stage's span: from 20 to 35 percent it shows 25,
// 30 and 35.
bool ACB_Innov_Class::Converged()
{
    const int n = Reversals();
    const std::int32_t range = Gauge_To - Gauge_From;
    std::int32_t progress = Gauge_From;
    if (n == 1)
        progress = Gauge_From + range / 3;
    else if (n == 2)
        progress = Gauge_From + 2 * range / 3;
    else if (n >= 3)
        progress = Gauge_To;
    Host.Steps_Lit(n);
    Gauge(progress);
    return n >= 3;
}

// Call once the stage has converged; true means the last stage is done. With percents 30, 50 and
// 99, the first call moves to 50, the second keeps G50 and moves to 99, and the third keeps G1 and
// returns true. The history is cleared first so that old reversals do not count for the next
// stage.
bool ACB_Innov_Class::Next_Stage()
{
    const ACB_Innov_Stage_Table &t = Stages();
    History_Clear();
    if (IC.Percent >= t.Percent[t.Count]) {
        G1 = Host.Gas_Smooth();
        Gauge(Gauge_Max);
        return true;
    }
    if (IC.Percent == t.Percent[t.Middle])
        G50 = Host.Gas_Smooth();
    Stage = std::min(Stage + 1, t.Count);
    Step = t.Step[Stage];
    IC.Percent = t.Percent[Stage];
    if (IC.Percent == t.Percent[t.Middle])
        Monitor_Message(44);
    else if (IC.Percent == t.Percent[t.Count])
        Monitor_Message(45);
    Stage_Gauge(Stage);
    return false;
}

void ACB_Innov_Class::Calc()
{
    Line = ACB_Innov_Line_Of(Petrol_Support, Petrol_End, G50, G1);
    // Replaces the support with the mean of both petrol samples, so a second call would average
    // again from the changed value.
    Petrol_Support = Line.P;
    ACB_Innov_Curve_Set(Curve, Line, Scale, Capped);
    Host.Label_Set("Label_ACB_Innov_Gas_Offset", QStringLiteral("\"a\" : curr = ") + QString::number(IC.Offset)
                                                     + QStringLiteral("; calc = ") + QString::number(Line.A));
    Host.Label_Set("Label_ACB_Innov_Factor_Calc", QStringLiteral("Calc \"F\" = ") + QString::number(Line.F, 'f', 2));
    // The line's gas time at P, practically G1. Outside the window it leaves a recommendation in
    // Result, which Finish then shows in place of the completion text.
    const double top = double(Line.A) + double(Line.P) * Line.F;
    if (top > Window_Max)
        Result = Host.Text(QStringLiteral("ACB_Prompt_Recommend_Max"));
    else if (top < Window_Min)
        Result = Host.Text(QStringLiteral("ACB_Prompt_Recommend_Min"));
    Host.Prompt_Color(Result.isEmpty() ? 2 : 0);
    Host.Diagram_Redraw();
}

void ACB_Innov_Class::Load_Sample_Reset()
{
    Load_Sums.fill(0);
    Load_Count = 0;
    Gauge_Max = 30;
    Gauge(0);
}

void ACB_Innov_Class::Load_Sample_Add()
{
    const std::array<std::int32_t, 4> v = Host.Load_Values();
    for (std::size_t i = 0; i < v.size(); ++i)
        Load_Sums[i] += v[i];
    ++Load_Count;
    Gauge(Gauge_Progress + 1);
}

void ACB_Innov_Class::Load_Sample_Store()
{
    // The divisor is fixed and Load_Count is not used, so these are means only after exactly 31
    // samples since the reset. The two middle values are also rounded to tenths of their unit:
    // 1236 gives 124.
    const auto avg = [this](int i) { return std::int32_t(Load_Sums[std::size_t(i)] / 31); };
    Host.Supports_Store({avg(0), (avg(1) + 5) / 10, (avg(2) + 5) / 10, avg(3)});
}

void ACB_Innov_Class::Finish()
{
    IC.Direct = false;
    IC.Percent_Mode = false;
    IC.Work = false;
    // A text already in Result, from Calc or Petrol_Seen, is the outcome; it must be empty when a
    // run begins for completion to be reported.
    if (Result.isEmpty()) {
        Result = Host.Text(QStringLiteral("ACB_Prompt_Completion"));
        Monitor_Message(47);
    } else {
        Message = Result;
        Host.Monitor_Message(Result);
    }
    Host.Prompt_Show(Result);
    Gauge_Max = 100;
    Gauge(Gauge_Max);
    Host.Run_Finished();
}

// One non-zero value among the four is enough. Otherwise the failure text stays in Result for
// Finish.
bool ACB_Innov_Class::Petrol_Seen()
{
    for (int c = 1; c <= 4; ++c)
        if (Host.Held_Petrol(c) != 0)
            return true;
    Host.Prompt_Color(1);
    const QString failed = Host.Text(QStringLiteral("ACB_Prompt_Failed"));
    Host.Prompt_Show(failed);
    Result = failed + QLatin1Char(' ') + Host.Text(QStringLiteral("ACB_Prompt_Not_Petrol"));
    Message = Result;
    Host.Monitor_Message(Result);
    return false;
}

bool ACB_Innov_Class::Vacuum_Ok()
{
    // Without a support (controllers that report none) there is nothing to keep the vacuum to.
    if (!Settings.ACB_Vacuum_Ctrl || Vacuum_Support < 1)
        return true;
    // The band is a percentage of the support, limits included: support 4000 with a difference of
    // 10 allows 3600 to 4400. The product is taken in 64 bits so that it cannot overflow.
    const std::int32_t tolerance = std::int32_t(std::int64_t(Vacuum_Support) * Settings.ACB_Vacuum_Diff / 100);
    const std::int32_t now = Host.Press_Coll();
    bool inside = now >= Vacuum_Support - tolerance && now <= Vacuum_Support + tolerance;
    if (!inside) {
        // The run's up-counter runs through the stages: only a count-down of this pause counts.
        if (Vacuum_Pause) {
            if (Host.Counter_Running())
                Gauge(Gauge_Max - Host.Counter());
        } else {
            Vacuum_Pause = true;
            // Message and progress are saved before the pause's own text and gauge overwrite them;
            // Vacuum_Resume puts them back.
            Saved_Message = Message;
            Monitor_Message(48);
            Host.Counter_Start_Down(60000);
            Saved_Progress = Gauge_Progress;
            Gauge_Max = 600;
            Gauge(0);
        }
    } else {
        if (Vacuum_Pause) {
            Host.Counter_Stop();
            Vacuum_Resume();
        }
    }
    Host.Vacuum_Draw();
    return inside;
}

void ACB_Innov_Class::Vacuum_Resume()
{
    Vacuum_Pause = false;
    // Returns to the 100 scale of the stages, on which the saved progress was measured.
    Gauge_Max = 100;
    Gauge(Saved_Progress);
    if (!Saved_Message.isEmpty()) {
        Message = Saved_Message;
        Host.Monitor_Message(Message);
    }
}

void ACB_Innov_Class::Trace_Add()
{
    // Keeps the latest 400 directions; the value added is the one set by the last Offset_Step.
    if (Trace.size() >= 400)
        Trace.pop_front();
    Trace.push_back(Last_Direction > 0);
}
