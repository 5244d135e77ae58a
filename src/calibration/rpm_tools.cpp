/*
 * Makes the decisions behind the engine speed signal tools: mapping sensitivity levels to plot
 * bins, finding stable stretches in the plot, detecting the divider and sweeping the sensitivity.
 * RPM_Div_Run and RPM_Sweep are state machines that act on the outside through the host passed to
 * them. The divider run moves on with Tick and uses Live to learn that a reply has come, while the
 * sweep counts the replies themselves in Reply. The rest are plain calculations without state.
 */
#include "calibration/rpm_tools.h"

#include "core/lng.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

// ---- Sensitivity bins ------------------------------------------------------------------------------

int RPM_Bin_Centre(int bin)
{
    if (bin < 1 || bin > RPM_Bin_Count)
        return 0;
    // Bins grow coarser with the level: bins 1..10 are 1 apart, 11..39 cover 20..300 in tens, and
    // from bin 40 (350) they are 50 apart. RPM_Sweep::Step_At uses the same spacing, so change
    // both together or swept levels miss the bin centres.
    if (bin <= 10)
        return bin;
    if (bin <= 39)
        return 20 + (bin - 11) * 10;
    return 350 + (bin - 40) * 50;
}

// Finds the bin with the nearest centre; a level outside 1..2500 leaves the current bin. Level 15
// is 5 away from both bin 10 (10) and bin 11 (20) and goes to bin 10.
int RPM_Level_Bin(int level, int current)
{
    if (level < 1 || level > 2500)
        return current;
    int best = 1;
    int best_distance = INT_MAX;
    for (int bin = 1; bin <= RPM_Bin_Count; ++bin) {
        const int distance = std::abs(level - RPM_Bin_Centre(bin));
        if (distance < best_distance) { // a tie keeps the lower bin
            best = bin;
            best_distance = distance;
        }
    }
    return best;
}

double RPM_Bin_Volts(int bin)
{
    return RPM_Bin_Centre(bin) / 100.0;
}

QString RPM_Bin_Volts_Text(int bin)
{
    return QString::number(RPM_Bin_Volts(bin), 'f', 2);
}

// ---- Divider evaluation ------------------------------------------------------------------------------

namespace {

constexpr std::int64_t Speed_Factor = 30000000;
constexpr int Speed_Low = 460;
constexpr int Speed_High = 7980;

// Multiplier of a divider in the older formula: 64 for 1, 32 for 2, down to 2 for 6, and 1 from 7
// on.
std::int64_t Older_M(int x)
{
    return x < 7 ? (std::int64_t(1) << (7 - x)) : 1;
}

} // namespace

// Predicts the speed with divider n from the period measured with divider k, by rescaling the
// period into a divisor of Speed_Factor. A result of 0 means no speed.
std::int64_t RPM_Div_Speed(RPM_Div_Formula formula, std::int64_t period, int k, int n)
{
    std::int64_t divisor = 0;
    switch (formula) {
    case RPM_Div_Formula::Byte_Order: {
        // Dividing first drops the remainder. Period 20000 with k = 2 and n = 3 gives 30000, a
        // speed of 1000.
        const std::int64_t base = k > 0 ? period / k : 0;
        divisor = base * n;
        break;
    }
    case RPM_Div_Formula::Level_81: {
        const int s = k - 3;
        const std::int64_t base = s == 0 ? period : s > 0 ? period << s : period >> -s;
        const int t = n - 3;
        // Together the two shifts scale the period by 2^(k - n): 20000 with k = 4 and n = 3 gives
        // 40000, a speed of 750. The signs are split because shifting by a negative count is
        // undefined.
        divisor = t == 0 ? base : t > 0 ? base >> t : base << -t;
        break;
    }
    case RPM_Div_Formula::Older: {
        const std::int64_t base = period * Older_M(k);
        // The divisor wraps at 16 bits: period 20000 with k = 1 and n = 6 gives 640000, which
        // leaves 50176 and a speed of 597.
        divisor = (base / Older_M(n)) % 65536;
        break;
    }
    }
    return divisor > 0 ? Speed_Factor / divisor : 0;
}

int RPM_Div_Best(RPM_Div_Formula formula, std::int64_t period, int k, int count, int target)
{
    // 0 stays the answer when no divider qualifies. The starting difference also rejects a speed
    // 5000 or more away from the target, and a tie keeps the lower divider.
    int best = 0;
    std::int64_t best_difference = 5000;
    for (int n = 1; n <= count; ++n) {
        const std::int64_t speed = RPM_Div_Speed(formula, period, k, n);
        if (speed <= Speed_Low || speed >= Speed_High) // also a candidate without a speed
            continue;
        const std::int64_t difference = std::abs(target - speed);
        if (difference < best_difference) {
            best = n;
            best_difference = difference;
        }
    }
    return best;
}

// ---- Sweep timing ------------------------------------------------------------------------------------

RPM_Timing RPM_Diag_Timing(int T, int level_ms)
{
    T = std::max(1, T);
    RPM_Timing t;
    t.L1 = std::max(5, 4000 / T);
    t.L2 = std::max(5, 10000 / T);
    t.L3 = std::max(3, level_ms / T);
    // The floor of 3 can hold a level longer than asked: T = 700 with level_ms = 1000 gives L3 = 3
    // and 2100 ms.
    t.Change_Time = T * t.L3;
    // Replies in a full sweep: L1 in stages 2, 3 and 6, L2 at the first level and in stage 5, L3
    // after each step. Step_At climbs from 1 to 2000 in 9 + 29 + 34 = 72 steps. A change to the
    // stages or steps of RPM_Sweep has to be matched here.
    t.Gauge_Max = 3 * t.L1 + 2 * t.L2 + 72 * t.L3;
    return t;
}

// ---- Stable ranges ---------------------------------------------------------------------------------

RPM_Range_Result RPM_Range_Select(const RPM_Bin_Values &values, int a, int b, int percent, bool min_diff)
{
    struct Run
    {
        int First, Last, Measure; // length in steps (first counting 2), or the starting difference
    };
    // Equal or reversed ends leave no pair to compare, and the result is "Num 0".
    a = std::clamp(a, 1, RPM_Plot_Bins);
    b = std::clamp(b, 1, RPM_Plot_Bins);
    auto value = [&values](int bin) { return std::int64_t(values[size_t(bin - 1)]); };
    std::vector<Run> runs;
    int run_first = 0, run_length = 0, best_length = 0;
    bool leading = false;               // the current run is the last accepted one
    std::int64_t smallest = INT64_MAX;  // the smallest difference met so far
    for (int i = a; i < b; ++i) {
        const std::int64_t v = value(i);
        const std::int64_t difference = std::abs(v - value(i + 1));
        // The next bin may differ by percent of this one: 5 percent of 1000 accepts 950 to 1050. A
        // bin of zero never starts a stable pair.
        const bool stable = v != 0 && difference * 100 <= v * percent;
        if (!stable) {
            run_first = 0;
            leading = false;
            continue;
        }
        if (min_diff) {
            // A smaller difference opens a new run; other stable pairs only lengthen it, until an
            // unstable pair cuts it off. At 5 percent the values 1000, 1010, 1015, 1020 give 1..2
            // (10), then 2..3 (5), which grows to 2..4.
            if (difference < smallest) {
                runs.push_back({i, i + 1, int(difference)});
                leading = true;
            } else if (leading) {
                runs.back().Last = i + 1;
            }
            smallest = std::min(smallest, difference);
            continue;
        }
        if (run_first == 0) {
            run_first = i;
            run_length = 2;
        } else {
            ++run_length;
        }
        // Only a run longer than all before it is recorded, and it then grows in place. At 5
        // percent the values 1000, 1000, 0, 900, 900, 900 leave the runs 1..2 and 4..6.
        if (run_length > best_length) {
            best_length = run_length;
            if (leading)
                runs.back() = {run_first, i + 1, run_length};
            else
                runs.push_back({run_first, i + 1, run_length});
            leading = true;
        }
    }
    RPM_Range_Result r;
    r.Runs = int(runs.size());
    r.Prompt = QStringLiteral("Num ") + QString::number(r.Runs);
    for (const Run &run : runs)
        r.Prompt += QStringLiteral(" [Min %1 %2 %3 Max %4]")
                        .arg(RPM_Bin_Volts_Text(run.First), QLatin1String(min_diff ? "Diff" : "P"))
                        .arg(run.Measure)
                        .arg(RPM_Bin_Volts_Text(run.Last));
    // In both modes the last run recorded is the best one. Middle rounds down: 2..5 gives 3.
    if (!runs.empty()) {
        r.First = runs.back().First;
        r.Last = runs.back().Last;
        r.Middle = r.First + std::abs(r.Last - r.First) / 2;
    }
    return r;
}

// ---- Divider detection -------------------------------------------------------------------------------

void RPM_Div_Run::Show()
{
    Count = In.Byte_Order ? 10 : 6;
    Running = false;
    Timer_On = false;
    State = -1;
}

void RPM_Div_Run::Start(RPM_Div_Host &host)
{
    if (!In.Connected || Running)
        return;
    Tolerance = 50;
    Range_Switched = false;
    Running = true;
    host.Remark(QString());
    Begin(host);
}

// Picks the first state from the live speed, or evaluates at once with the divider already set.
// State 25 comes back here after a range switch; Range_Switched is deliberately not cleared, which
// limits a run to one automatic switch.
void RPM_Div_Run::Begin(RPM_Div_Host &host)
{
    host.Busy();
    K = 0;
    const int rpm = In.Live_RPM;
    if (rpm <= 0) {
        Wait(host, 0, 5);
    } else if (In.Byte_Order && rpm <= Speed_Low) {
        Wait(host, 1, 20);
    } else if (In.Byte_Order && rpm > Speed_High - 1) {
        Wait(host, 2, 30);
    } else if (!In.Byte_Order && In.Source_Index != 1) {
        Wait(host, 10, 50);
    } else {
        K = In.Source_Index;
        Evaluate(host);
    }
}

// Enters a timed state. States 1, 2 and 10 move to the next divider and 20 jumps to the last, so a
// caller sets K = 0 to begin at divider 1 and checks K < Count before asking for another.
void RPM_Div_Run::Wait(RPM_Div_Host &host, int state, int ticks)
{
    State = state;
    New_Reply = false;
    Previous_RPM = In.Live_RPM;
    Ticks = 0;
    Limit = ticks;
    host.Gauge(ticks, 0);
    bool apply = true;
    if (state == 1 || state == 2 || state == 10)
        ++K;
    else if (state == 20)
        K = Count;
    else
        apply = false;
    if (apply)
        host.Apply_Divider(K, Count);
    Timer_On = true;
    host.Timer(true);
}

void RPM_Div_Run::Settle(RPM_Div_Host &host, int state)
{
    Wait(host, state, 20);
    host.Remark(LNG_Text_Or_Key(QStringLiteral("MSG_Stabilization_Data")));
}

// Repeats a wait with 10 more tolerance. From 50, fifteen retries reach 200 and the next failure
// ends the run. The states share this allowance; only Start sets it back.
void RPM_Div_Run::Retry_Or_Fail(RPM_Div_Host &host, int state)
{
    if (Tolerance >= 200) {
        End(host, QStringLiteral("MSG_Not_Stabil_RPM"));
        return;
    }
    Tolerance += 10;
    Settle(host, state);
}

void RPM_Div_Run::Evaluate(RPM_Div_Host &host)
{
    const RPM_Div_Formula formula = In.Byte_Order  ? RPM_Div_Formula::Byte_Order
                                    : In.Level_81_Date ? RPM_Div_Formula::Level_81
                                                       : RPM_Div_Formula::Older;
    const int best = RPM_Div_Best(formula, In.Period, K, Count, Target());
    if (best == 0) {
        End(host, QStringLiteral("MSG_Divider_Not_Found"));
        return;
    }
    const std::int64_t c = RPM_Div_Speed(formula, In.Period, K, best);
    // Below both limits the high range is tried, and from Max_IR up the low one. Otherwise the
    // divider is applied, and states 7 and 27 wait for the speed to settle on it.
    if (c < In.Max_IR && c < In.Min_IR && In.Byte_Order) {
        Range_Switch(host, false);
    } else if (c >= In.Max_IR && In.Byte_Order) {
        Range_Switch(host, true);
    } else {
        host.Apply_Divider(best, Count);
        Wait(host, 7, 20);
    }
}

QString RPM_Div_Run::Range_Remark(bool low) const
{
    return LNG_Text_Or_Key(QStringLiteral("MSG_Range_Set")) + QStringLiteral(" \"")
        + LNG_Text_Or_Key(low ? QStringLiteral("MSG_Range_Low") : QStringLiteral("MSG_Range_High")) + QLatin1Char('"');
}

void RPM_Div_Run::Range_Switch(RPM_Div_Host &host, bool low)
{
    // Without this stop, a speed that fits neither range would switch back and forth for ever.
    if (Range_Switched || !In.Level_82_Date) {
        End(host, QStringLiteral("MSG_Divider_Not_Found"));
        return;
    }
    Range_Switched = true;
    host.Range_Set(low);
    host.Remark(Range_Remark(low));
    Wait(host, 5, 30);
}

void RPM_Div_Run::Range_Click(RPM_Div_Host &host)
{
    if (!In.Connected)
        return;
    const bool low = !host.Range_Low();
    host.Range_Set(low);
    Running = true;
    host.Busy();
    host.Remark(Range_Remark(low));
    Wait(host, 6, 20);
    // At 0 the stability test, a difference below Tolerance, could never pass. A value left by an
    // earlier run is kept.
    if (Tolerance == 0)
        Tolerance = 50;
}

void RPM_Div_Run::End(RPM_Div_Host &host, const QString &key)
{
    Timer_On = false;
    host.Timer(false);
    Running = false;
    State = -1;
    // Finish comes last, when the run is already idle, so a Start made from it is not refused.
    host.Finish(key);
}

void RPM_Div_Run::Stop(RPM_Div_Host &host)
{
    Timer_On = false;
    host.Timer(false);
    Running = false;
    State = -1;
}

void RPM_Div_Run::Live()
{
    New_Reply = true;
}

bool RPM_Div_Run::Test()
{
    switch (State) {
    case 0: case 4: case 11: case 12: case 25: case 26: case 27: {
        if (!New_Reply) {
            // With no reply at all, the wait therefore stays at 0 ticks instead of running out.
            --Ticks; // a tick without a reply is not counted
            return false;
        }
        New_Reply = false;
        // State 0 also wants a turning engine, since two readings of 0 would count as stable. At
        // tolerance 50, a jump from 0 to 800 fails and a following 820 passes.
        const bool stable = std::abs(Previous_RPM - In.Live_RPM) < Tolerance && (State != 0 || In.Live_RPM > 0);
        Previous_RPM = In.Live_RPM;
        return stable;
    }
    case 21: return In.Live_RPM > Speed_Low;
    case 22: return In.Live_RPM < Speed_High;
    default: return false;
    }
}

void RPM_Div_Run::Tick(RPM_Div_Host &host)
{
    if (!Timer_On)
        return;
    ++Ticks;
    host.Gauge(Limit, std::min(Ticks, Limit));
    // The tick after the limit makes the final decision: with Limit 3 it is the fourth. States for
    // which Test has no case, such as 1 or 5, always run their full time and leave here.
    if (Ticks > Limit) {
        Timer_On = Test();
        Resolve(host, Timer_On);
    } else if (Test()) {
        Resolve(host, true);
    }
}

void RPM_Div_Run::Resolve(RPM_Div_Host &host, bool passed)
{
    // The timer stops before the next state is chosen, because Wait starts it again and a stop
    // afterwards would freeze the run.
    Timer_On = false;
    host.Timer(false);
    const int rpm = In.Live_RPM;
    switch (State) {
    case 0:
        if (!passed)
            End(host, QStringLiteral("MSG_Engine_OFF"));
        else if (rpm < Speed_Low)
            Wait(host, 1, 30);
        else
            End(host, QString()); // the engine runs now: Start is free for another run
        break;
    case 1: Settle(host, 11); break;
    case 2: Settle(host, 12); break;
    case 4:
        if (passed)
            Evaluate(host);
        else
            Retry_Or_Fail(host, 4);
        break;
    case 5: Settle(host, 25); break;
    case 6: Settle(host, 26); break;
    case 7: Settle(host, 27); break;
    case 10:
        // Out of range with divider 1, so state 20 applies the last divider before the speed is
        // evaluated.
        if (rpm <= Speed_Low || rpm > Speed_High - 1)
            Settle(host, 20);
        else
            Settle(host, 4);
        break;
    case 11:
        if (passed)
            Wait(host, 21, 3);
        else
            Retry_Or_Fail(host, 11);
        break;
    case 12:
        if (passed)
            Wait(host, 22, 3);
        else
            Retry_Or_Fail(host, 12);
        break;
    case 20: Settle(host, 4); break;
    case 21:
        // The speed went from too low to too high, so the search starts over at divider 1, now
        // looking for a reading below Speed_High.
        if (passed && rpm > Speed_High) {
            K = 0;
            Wait(host, 2, 30);
        } else if (passed) {
            Evaluate(host);
        } else if (K < Count) {
            Wait(host, 1, 30);
        } else {
            Range_Switch(host, false);
        }
        break;
    case 22:
        if (passed)
            Evaluate(host);
        else if (K < Count)
            Wait(host, 2, 30);
        else
            Range_Switch(host, true);
        break;
    case 25:
        // The new range changes the starting point, so the choice of the first state is made
        // afresh.
        if (passed)
            Begin(host);
        else
            Retry_Or_Fail(host, 25);
        break;
    case 26:
        if (passed)
            End(host, QStringLiteral("MSG_Setting_Complete"));
        else
            Retry_Or_Fail(host, 26);
        break;
    case 27:
        if (passed)
            End(host, QStringLiteral("Label_RPM_Comment_Set_Good_S"));
        else
            Retry_Or_Fail(host, 27);
        break;
    default: break;
    }
}

// ---- Sensitivity sweep -------------------------------------------------------------------------------

int RPM_Sweep::Step_At(int position)
{
    return position < 10 ? 1 : position < 300 ? 10 : 50;
}

void RPM_Sweep::Sync(RPM_Sweep_Host &host)
{
    host.Sensitivity_Store(Position);
    host.Sensitivity_Show(Position, Step_At(Position));
}

void RPM_Sweep::Start(RPM_Sweep_Host &host, const RPM_Timing &timing, int sensitivity, bool auto_filter)
{
    Timing = timing;
    Gauge_Max = timing.Gauge_Max;
    Progress = 0;
    host.Gauge(Gauge_Max, Progress);
    Running = true;
    Stage = 1;
    // The first reply after Start already leaves stage 1; the longer waits begin after it.
    Left = 1;
    Saved_Sensitivity = sensitivity;
    Saved_Auto_Filter = auto_filter;
    Position = Minimum;
    Sync(host);
}

// Does not end the sweep at once. Setting the last level makes Reply take its restoring branch
// when the current count runs out, so replies must keep coming. From stage 5 on the restoring is
// under way and is left alone.
void RPM_Sweep::Stop()
{
    if (!Running || Stage > 4)
        return;
    Stage = 4;
    Position = Maximum;
}

void RPM_Sweep::Reply(RPM_Sweep_Host &host)
{
    if (!Running)
        return;
    ++Progress;
    --Left;
    // The reply that leaves stage 1 is not part of Gauge_Max, so a full sweep counts one more than
    // the maximum and needs the cap.
    host.Gauge(Gauge_Max, std::min(Progress, Gauge_Max));
    if (Left > 0)
        return;
    switch (Stage) {
    case 1:
        Stage = 2;
        Left = Timing.L1;
        host.Auto_Filter(true, true);
        host.Param_Group(92);
        break;
    case 2:
        Stage = 3;
        Left = Timing.L1;
        host.Action(3);
        break;
    case 3:
        Stage = 4;
        host.Controls_Enable(false);
        Left = Timing.L2;
        host.Action(35);
        break;
    case 4:
        if (Position >= Maximum) {
            Stage = 5;
            host.Sensitivity_Store(Saved_Sensitivity);
            // A button already up means the sweep was cut short, so the gauge restarts for the two
            // waits that remain, L2 and L1. This has to be asked before Start_Release. Stage is
            // already 5, so a Stop called during the release does nothing.
            if (!host.Start_Down()) {
                Gauge_Max = Timing.L1 + Timing.L2;
                Progress = 0;
                host.Gauge(Gauge_Max, Progress);
            }
            Left = Timing.L2;
            host.Start_Release();
            Position = Saved_Sensitivity;
            Sync(host);
            host.Param_Group(128);
        } else {
            Left = Timing.L3;
            // The cap makes the sweep land exactly on Maximum, which the check above needs to
            // finish.
            Position = std::min(Maximum, Position + Step_At(Position));
            Sync(host);
            host.Action(35);
        }
        break;
    case 5:
        Stage = 6;
        // Stage 1 switched the automatic filter on for the sweep; the user's own setting returns
        // here.
        host.Auto_Filter(Saved_Auto_Filter, false);
        Left = Timing.L1;
        host.Param_Group(92);
        break;
    case 6:
        Stage = 7;
        Progress = Gauge_Max;
        host.Gauge(Gauge_Max, Progress);
        host.Controls_Enable(true);
        // Cleared before Ended, so the host finds the sweep finished and later replies are
        // ignored.
        Running = false;
        host.Ended();
        break;
    default: break;
    }
}
