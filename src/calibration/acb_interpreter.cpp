// The auto-calibration interpreter and the curve arithmetic of a run.

#include "calibration/acb_interpreter.h"

#include "calibration/clb_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Runs the auto-calibration as a small program of integer words. The words are executed in bursts:
// a burst goes on until a word has to wait, the controller's replies count a countdown to zero,
// and the next burst starts. Between bursts the petrol times are summed for a petrol phase and a
// gas phase; condition words then compare the averages and correct the gas curve until they agree
// or nothing is left to try. The curve, its scale and the capped flag belong to the caller and are
// changed in place, while saved and best copies allow a way back. Stopping replaces the program
// with a short one that restores the saved curve.
bool ACB_Machine::Script_Error_Shown = false;

namespace {

// A burst that runs this many words without stopping is a program that never stops.
constexpr int Burst_Limit = 1000;

// Word 38 followed by 2, 1, 30, 0 is a loop: the first pass plus 30 repeats take 31 samples, the
// number word 58 divides by.
const std::int32_t Support[] = {37, 38, 2, 1, 30, 0, 58, 39};
// Final curve and result text first, then a second round of support samples, and last the display
// of the result and the end of the run.
const std::int32_t Ending[] = {34, 35, 37, 38, 2, 1, 30, 0, 58, 39, 199, 197};

void Append(std::vector<std::int32_t> &to, std::initializer_list<std::int32_t> words) { to.insert(to.end(), words); }

// Gas on the straight line through the first and last points. From (0, 2000) to (20000, 18000),
// petrol 5000 gives 2000 + 16000 x 5000 / 20000 = 6000. Petrol outside the two points is
// extrapolated, and equal end points give the first gas value instead of a division by zero.
std::int32_t Line_Gas(const CLB_Points_Class &c, std::int32_t petrol)
{
    const std::int32_t x0 = c.Petrol[0], x1 = c.Petrol[8];
    if (x1 == x0)
        return c.Gas[0];
    return std::int32_t(std::lround(c.Gas[0] + double(c.Gas[8] - c.Gas[0]) * (petrol - x0) / double(x1 - x0)));
}

// Gas of point i (0-based) between its neighbours.
void Interpolate(CLB_Points_Class &c, int i)
{
    // Both neighbours are read, so i must lie in 1..7.
    const std::int32_t x0 = c.Petrol[i - 1], x1 = c.Petrol[i + 1];
    if (x1 == x0) {
        c.Gas[i] = c.Gas[i - 1];
        return;
    }
    c.Gas[i] = std::int32_t(std::lround(c.Gas[i - 1] + double(c.Gas[i + 1] - c.Gas[i - 1]) * (c.Petrol[i] - x0) / double(x1 - x0)));
}

} // namespace

// Jumps are relative, so the words put in front do not disturb them. A condition that is met goes
// on behind its operand; one that is not goes to its own position + operand + 1. An unconditional
// jump goes to its own position + operand.
std::vector<std::int32_t> ACB_Program_Words(const QString &type, bool obd_on)
{
    std::vector<std::int32_t> w(std::begin(Support), std::end(Support));
    // Word 37 set the gauge to 30 for the support samples; this word brings back the range of the
    // whole run and clears the sums.
    w.push_back(59);
    if (obd_on)
        w.push_back(57);
    if (type == QLatin1String("Progressive")) {
        // As the standard program, with word 56 added after each petrol sample, so the curve's
        // offset follows the petrol time before gas is tried. The extra word is why the outer
        // jumps are one longer.
        Append(w, {21, 22, 53, 203, 18, 23, 24, 27, 56, 28, 31, 201, -10, 208, 5, 32, 29, 1, -7, 33, 1, -17});
    } else if (type == QLatin1String("Only OFFSET calibration")) {
        Append(w, {54, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 213, 5, 32, 29, 1, -7, 55, 1, -16});
    } else if (type == QLatin1String("High R.P.M. calibration")) {
        // Here 210, -2 repeats the seconds count until the speed is above 2000, and the pair 210,
        // -15 starts the wait over if it drops before the six seconds are down. 211, -2 then waits
        // for the speed to fall again. A comparison in range reaches word 53; a failed one jumps
        // over it with 1, 7, so the failure is still marked when the ending begins.
        Append(w, {21, 22, 50, 24, 27, 51, 5, 0, 45, 44, 47, 210, -2, 23, 49, 46, 44, 5, 6, 48, 210, -15, 212, -4,
                   5, 0, 43, 39, 47, 211, -2, 43, 40, 52, 29, 31, 201, 10, 209, 4, 33, 1, 7, 32, 29, 1, -10, 53});
    } else {
        // Counting word 21 as 1, 201 stands at 11: in range it goes to 11 - 9 + 1 = 3, where word
        // 53 clears the comparison mark and 203 takes the next step. Out of range, 208 corrects
        // the curve, and after sending it 1, -7 returns from 17 to the gas sample at 10. When no
        // correction is left, 33 restores the best curve and 1, -16 goes to 203 at 4, past word
        // 53, so the mark stays set.
        Append(w, {21, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 208, 5, 32, 29, 1, -7, 33, 1, -16});
    }
    w.insert(w.end(), std::begin(Ending), std::end(Ending));
    return w;
}

// Gauge, saved curve, correction factors, result, end: the curve and factors are put back before
// the run is declared over.
std::vector<std::int32_t> ACB_Stop_Words() { return {40, 36, 39, 199, 197}; }

// Each step contains the cylinders of the steps before it, because the digits are never cleared:
// "1+2+34" gives "1", "12", "1234". At most six steps come out, and characters other than digits
// and "+" are ignored.
std::vector<QString> ACB_Group_Steps(const QString &group_text)
{
    std::vector<QString> steps;
    QString digits;
    for (int i = 0; i <= group_text.size() && steps.size() < 6; ++i) {
        // A "+" is imagined behind the text so that the last group is closed like the others.
        const QChar c = i < group_text.size() ? group_text[i] : QChar('+');
        if (c == QLatin1Char('+')) {
            if (!steps.empty() && steps.back() == digits)
                continue; // "++" or a trailing "+" adds no group
            if (!digits.isEmpty())
                steps.push_back(digits);
        } else if (c.isDigit()) {
            digits += c;
        }
    }
    return steps;
}

void CLB_Curve_Scale(CLB_Points_Class &curve, double factor)
{
    const std::int32_t g1 = curve.Gas[0];
    // Stretches the curve about its first point, which stays put. With a first value of 2000, a
    // value of 10000 and factor 1.1 it becomes 2000 + 8800 = 10800. No value may fall below the
    // first one.
    for (int i = 1; i < 9; ++i)
        curve.Gas[i] = std::max(g1, g1 + std::int32_t(std::trunc((curve.Gas[i] - g1) * factor + 0.5)));
}

QString ACB_Prompt_Text(int n, const std::function<QString(const QString &)> &text)
{
    // The place in the table is the message number, and the numbers are used as literals
    // elsewhere, such as P(37) or the operands 39 and 40 of word 43. A key inserted in the middle
    // would shift them all.
    static const char *const Keys[] = {
        nullptr, nullptr, "ACB_Prompt_Start", "ACB_Prompt_Sec", "ACB_Prompt_Wait", "ACB_Prompt_Petrol_Pause",
        "ACB_Prompt_Petrol_Sample", "ACB_Prompt_Petrol_Stabil", "ACB_Prompt_Gas_Pause", "ACB_Prompt_Gas_Sample",
        "ACB_Prompt_Gas_Stabil", "ACB_Prompt_CLB_Transmitt", "ACB_Prompt_CLB_Idling", "ACB_Prompt_CFG_Transmitt",
        "ACB_Prompt_Clear_Influence", "ACB_Prompt_Restore_Influence", "ACB_Prompt_Restore_CLB",
        "ACB_Prompt_Support_Sample", "ACB_Prompt_Support_Transmitt", "ACB_Prompt_Stoped", "ACB_Prompt_Failed",
        "ACB_Prompt_Min_Range", "ACB_Prompt_Max_Range", "ACB_Prompt_Stage_1", "ACB_Prompt_Stage_2",
        "ACB_Prompt_Stage_3", "ACB_Prompt_Point5", "ACB_Prompt_Point5_Max", "ACB_Prompt_Point5_Min",
        "ACB_Prompt_Point5_Current", "ACB_Prompt_Point5_Optimal", "ACB_Prompt_Connect", "ACB_Prompt_Completion",
        "ACB_Prompt_Finish", "ACB_Prompt_Recommend_Min", "ACB_Prompt_Recommend_Max", "ACB_Prompt_Not_Petrol",
        "ACB_Prompt_set_RPM", "ACB_Prompt_raised_RPM", "ACB_Prompt_set_RPM_xx", "ACB_Prompt_ACB_Continue",
        "ACB_Prompt_General", "ACB_Prompt_Innov_Step_00"};
    constexpr int Last_Key = int(sizeof(Keys) / sizeof(Keys[0])) - 1;
    if (n == 1)
        return text(QStringLiteral("ACB_Prompt_Wait")) + QLatin1Char(' ') + text(QStringLiteral("ACB_Prompt_Run_AutoCalibration"));
    if (n >= 2 && n <= Last_Key)
        return text(QLatin1String(Keys[n]));
    // These messages have two lines: 43 joins the texts of the keys ending in 10 and 11, 48 those
    // ending in 60 and 61.
    if (n >= 43 && n <= 48) {
        const QString base = QStringLiteral("ACB_Prompt_Innov_Step_") + QString::number(n - 42);
        return text(base + QLatin1Char('0')) + QStringLiteral("\n\r") + text(base + QLatin1Char('1'));
    }
    if (n == 60)
        return text(QStringLiteral("ACB_Prompt_Run_Adjustment"));
    return {};
}

ACB_Machine::ACB_Machine(ACB_Host &host, CLB_Points_Class &curve, std::int32_t &scale_max, bool &capped)
    : Host(host), Curve(curve), Scale(scale_max), Capped(capped)
{
}

QString ACB_Machine::P(int n)
{
    return ACB_Prompt_Text(n, [this](const QString &key) { return Host.Text(key); });
}

// The text is also kept in Prompt, because words 38, 44, 47 and 48 show it again later, some with
// a number added.
void ACB_Machine::Show(const QString &text, bool on_active)
{
    Prompt = text;
    Host.Prompt_Show(text, on_active && !Options.Run_On_Main);
}

void ACB_Machine::Program_Build()
{
    Program.fill(0);
    PC = 0;
    for (const std::int32_t w : ACB_Program_Words(Options.Type, Options.OBD_On))
        Emit(w);
    // Position 0 is right for a start because Run advances before it reads, so the first word
    // executed is word 1.
    PC = 0;
    // The group text has to be in place before Run_Reset, which counts its steps to size the
    // gauge.
    Group_Text = Options.Group_Text;
    Group_Position = 0;
    Run_Reset();
}

void ACB_Machine::Stop_Build()
{
    Program.fill(0);
    PC = 0;
    for (const std::int32_t w : ACB_Stop_Words())
        Emit(w);
    PC = 0;
    // The stop program does not start at once; Reply_Tick has to count this many replies first.
    Countdown = Options.Ticks.End;
}

void ACB_Machine::Run_Reset()
{
    Petrol_Sum = Gas_Sum = 0;
    Petrol_Count = Gas_Count = 0;
    Petrol_Load = Gas_Load = 0;
    Gauge_Init();
    Gauge_Progress = 0;
    Host.Gauge_Show(Gauge_Max, Gauge_Progress);
    Host.Prompt_Color(0);
    No_Gauge = false;
    // Word 59 runs this in the middle of a burst, and the cleared flag lets the burst continue.
    Stop_Stepping = false;
}

// Three waits plus pause and sampling for petrol and for gas in each step. With a wait of 10 and
// two steps of pause 20 and sampling 30 the maximum is 30 + 2 x (50 + 50) = 230. A text without
// steps leaves the former maximum.
void ACB_Machine::Gauge_Init()
{
    const std::size_t steps = ACB_Group_Steps(Group_Text).size();
    if (steps > 0) {
        std::int32_t max = 3 * Tick_Wait();
        for (std::size_t n = 1; n <= steps; ++n)
            max += 2 * (Options.Ticks.Steps[n].Pause + Options.Ticks.Steps[n].Stabil);
        Gauge_Max = max;
    }
    Step = 0;
}

bool ACB_Machine::Group_Next_Step()
{
    const std::vector<QString> steps = ACB_Group_Steps(Group_Text);
    if (Step >= int(steps.size()) || Group_Position >= Group_Text.size())
        return false;
    ++Step;
    Group_Digits = steps[Step - 1];
    // Past the "+" that ends this step's group (the end of the text after the last step).
    Group_Position = int(Group_Text.size());
    // Looks for the "+" at which the list of closed groups grows to this step, so doubled signs
    // are not counted. In "1+2+34" step 1 leaves the position at 2 and step 2 at 4; step 3 leaves
    // it at the end, which makes the next call answer false.
    if (Step < int(steps.size())) {
        int ended = 0;
        for (int i = 0; i < Group_Text.size(); ++i)
            if (Group_Text[i] == QLatin1Char('+') && ACB_Group_Steps(Group_Text.left(i)).size() > std::size_t(ended)
                && ++ended == Step) {
                Group_Position = i + 1;
                break;
            }
    }
    return true;
}

void ACB_Machine::Start()
{
    Running = true;
    Stopping = false;
    Gauge_Progress = 0;
    Measured = 0;
    Result.clear();
    Program_Build();
    // Run directly, not as a word of the program: it sets the first countdown, after which
    // Reply_Tick begins with word 1. It also raises the flag that ends a burst, and since no burst
    // is running the flag is lowered again below.
    Action(20);
    Stop_Stepping = false;
}

void ACB_Machine::Stop_Request()
{
    // Running has to be true for Reply_Tick to drive the stop program, and Stopping lets
    // Write_Done pass although the begin button is up.
    Running = true;
    Gauge_Progress = 0;
    Stopping = true;
    Host.Prompt_Color(1);
    Result = T("ACB_Prompt_Stoped");
    Stop_Build();
}

void ACB_Machine::Script_Error(int position, std::int32_t word)
{
    // The flag is static, so one message covers all machines, and later errors go unreported while
    // it is set.
    if (Script_Error_Shown)
        return;
    Script_Error_Shown = true;
    Host.Script_Error(QStringLiteral("Error In Script") + QStringLiteral("\n\r") + QStringLiteral("Script number : ")
                      + QString::number(position) + QStringLiteral("\n") + QStringLiteral("\r")
                      + QStringLiteral("Script : ") + QString::number(word));
}

// A program that runs off its end or never stops: the run ends as word 197 ends it.
void ACB_Machine::Abort()
{
    Stopping = false;
    Host.Begin_Release();
    Action(197);
}

// Executes one burst. The position moves on before each word, so a word leaves PC on its own last
// cell, not on the next word.
void ACB_Machine::Run()
{
    Burst_Words = 0;
    Stop_Stepping = false;
    while (!Stop_Stepping) {
        ++PC;
        if (PC > ACB_Program_Size || ++Burst_Words > Burst_Limit) {
            // Behind the end of the program 0 is reported, since there is no cell to read.
            Script_Error(PC, PC > ACB_Program_Size ? 0 : Program[PC]);
            Abort();
            break;
        }
        Dispatch();
    }
    Stop_Stepping = false;
}

void ACB_Machine::Dispatch()
{
    // Control words lead straight on to the word they leave the position on.
    for (int hops = 0;; ++hops) {
        // The hop limit catches a jump that leads to itself. Such a jump never returns to Run, so
        // the burst count there would not see it.
        if (PC < 1 || PC > ACB_Program_Size || hops > Burst_Limit) {
            Script_Error(PC, 0);
            Abort();
            return;
        }
        const int p = PC;
        const std::int32_t w = Program[p];
        const auto operand = [this](int at) { return at <= ACB_Program_Size ? Program[at] : 0; };
        if (w == 1) {
            PC = p + operand(p + 1);
        } else if (w == 2) {
            if (p + 3 > ACB_Program_Size) {
                // A loop whose cells do not fit is sent past the end, where the next pass reports
                // it and ends the run.
                PC = ACB_Program_Size + 1;
                continue;
            }
            // The cells are: word, distance back, repeats, counter. The counter lives in the
            // program itself and is cleared when the loop ends, so the same loop can be entered
            // again.
            if (Program[p + 3] < Program[p + 2]) {
                ++Program[p + 3];
                PC = p - Program[p + 1];
            } else {
                Program[p + 3] = 0;
                PC = p + 4;
            }
        } else if (w == 5) {
            // Only sets the count and the countdown; the words behind it decide whether the burst
            // stops.
            Wait = operand(p + 1);
            Countdown = Options.Ticks.Second;
            PC = p + 2;
        } else if (w == 9) {
            Show(P(operand(p + 1)), true);
            PC = p + 2;
        } else {
            break;
        }
    }
    const int p = PC;
    const std::int32_t w = Program[p];
    if (w >= 12 && w <= 199) {
        Action(w);
    } else if (w >= 201 && w <= 255) {
        // Run still adds one to the position. A met condition at 11 therefore continues at 13, and
        // an unmet one with operand -9 sets 3 - 1 = 2 and continues at 3.
        const bool met = Condition(w);
        const std::int32_t op = p + 1 <= ACB_Program_Size ? Program[p + 1] : 0;
        PC = p + 1;
        if (!met)
            PC += op - 1;
        Stop_Stepping = false;
    } else {
        // An unknown word is reported but does not end the burst; the next word follows until one
        // stops it or a limit is reached.
        Script_Error(p, w);
    }
}

void ACB_Machine::Pause_Set(bool petrol)
{
    Pause_Phase = true;
    Petrol_Phase = petrol;
}

// The cylinders are set each time, but the action is queued only where gas has still to be
// requested; words 29 and 31 leave it out.
void ACB_Machine::Gas_Phase(bool queue)
{
    Petrol_Phase = false;
    Host.Cylinders_Gas(Group_Digits);
    if (queue)
        Host.Queue_Action(2);
}

// A corrected curve means another gas sample, so the ticks of one round are taken off the gauge to
// keep the repeat from running past its end.
void ACB_Machine::Gauge_Back()
{
    const ACB_Step_Ticks &s = Step_Ticks();
    Gauge_Progress = std::max(0, Gauge_Progress - (s.Pause + s.Stabil + Tick_Wait()));
    Host.Gauge_Show(Gauge_Max, Gauge_Progress);
}

// A word that has to wait raises Stop_Stepping. Timed words set Countdown themselves. Words that
// send the curve or configuration set Countdown_Reload instead, and the count starts when
// Write_Done reports the write finished. Words that do neither let the burst run on.
void ACB_Machine::Action(std::int32_t w)
{
    const std::int32_t wait_ticks = Tick_Wait();
    switch (w) {
    case 20:
        Group_Digits.clear();
        Pause_Set(true);
        Countdown = wait_ticks;
        Prompt = T("ACB_Prompt_Wait");
        Host.Queue_Action(3);
        Stop_Stepping = true;
        break;
    case 21:
    case 54:
        Step = 0;
        Shift_Count = 0;
        if (Options.Default_CLB) {
            Host.Default_Curve(Curve);
            // The factor acts on the part above the first point, so the last value does not land
            // exactly on the target. With a count of 15, a last value of 12000 and a first of 2000
            // the factor is 1.25, and the last value becomes 2000 + 12500 = 14500.
            if (w == 21 && Curve.Gas[8] != 0)
                CLB_Curve_Scale(Curve, Options.Tilt_Count * 1000.0 / Curve.Gas[8]);
            Saved = Curve;
        }
        if (w == 21 && Options.Valvetronic) {
            // The line through (0, idle petrol - 3500) and (3000, 5000).
            const double y0 = Host.Live_Petrol_Average() - 3500.0, slope = (5000.0 - y0) / 3000.0;
            Curve.Petrol[0] = 0;
            // When the line starts below zero, the first point moves to where it crosses zero.
            // With an idle petrol time of 3000 it starts at -500 with slope 5500 / 3000, so the
            // first petrol value is 273.
            if (y0 < 0 && slope > 0) {
                Curve.Petrol[0] = std::int32_t(std::lround(-y0 / slope));
            }
            for (int i = 1; i < 8; ++i)
                Curve.Petrol[i] = Curve.Petrol[0] + (Curve.Petrol[8] - Curve.Petrol[0]) * i / 8;
            for (int i = 0; i < 9; ++i)
                Curve.Gas[i] = std::max(0, std::int32_t(std::lround(y0 + slope * Curve.Petrol[i])));
        }
        // Recomputed because the curve may just have been replaced; the flag must match the last
        // petrol value before the curve is sent.
        Capped = Curve.Petrol[8] >= CLB_Petrol_Limit;
        Pause_Set(Petrol_Phase);
        Countdown_Reload = wait_ticks;
        Show(T("ACB_Prompt_Wait") + QLatin1Char(' ') + T("ACB_Prompt_CLB_Transmitt"));
        Host.CFG_Transmit(13);
        Stop_Stepping = true;
        break;
    case 22:
        Pause_Set(Petrol_Phase);
        Countdown_Reload = wait_ticks;
        Show(T("ACB_Prompt_Wait") + QLatin1Char(' ') + T("ACB_Prompt_Clear_Influence"));
        // Firmware with correction curves keeps its factors; the OBD correction is held either way.
        if (!Options.Curves_Flag)
            Host.Factors_Clear();
        Host.OBD_Hold();
        Host.CFG_Transmit(11);
        Show(T("ACB_Prompt_Wait") + QStringLiteral("\n\r")
                 + T(Options.Run_On_Main ? "ACB_Prompt_Run_AutoCalibration" : "ACB_Prompt_Run_Adjustment"),
             true);
        Host.Controls_Recolour();
        Stop_Stepping = true;
        break;
    case 23:
        // The scale serves as the starting bound, so the first deviation smaller than it becomes
        // the best.
        Best_Dev = Scale;
        break;
    case 24:
    case 25:
        Pause_Set(true);
        Countdown = Step_Ticks().Pause;
        Prompt = T("ACB_Prompt_Petrol_Pause");
        if (w == 24)
            Host.Queue_Action(3);
        Stop_Stepping = true;
        break;
    case 26:
    case 27:
        // The sums start empty here, after the settling pause, whose values Sample has ignored.
        Petrol_Sum = 0;
        Petrol_Count = 0;
        Pause_Phase = false;
        Petrol_Phase = true;
        Countdown = Step_Ticks().Stabil;
        Prompt = T("ACB_Prompt_Petrol_Sample");
        if (w == 26)
            Host.Queue_Action(3);
        Stop_Stepping = true;
        break;
    case 28:
    case 29:
    case 49:
        Pause_Phase = true;
        Countdown = Step_Ticks().Pause;
        Prompt = T("ACB_Prompt_Gas_Pause");
        Gas_Phase(w != 29);
        // This word waits the general wait instead of the step's own pause, which was set just
        // above.
        if (w == 49) {
            Countdown = wait_ticks;
            Countdown_Reload = wait_ticks;
        }
        Stop_Stepping = true;
        break;
    case 30:
    case 31:
        Gas_Sum = 0;
        Gas_Count = 0;
        Pause_Phase = false;
        Countdown = Step_Ticks().Stabil;
        Prompt = T("ACB_Prompt_Gas_Sample");
        Gas_Phase(w == 30);
        Stop_Stepping = true;
        break;
    case 32:
        Countdown_Reload = wait_ticks;
        Host.CFG_Transmit(13);
        Stop_Stepping = true;
        break;
    case 33:
        // Best_Gas9 is the last gas value of the closest measured curve. Recalculate may have
        // shifted Best.Gas since then, and the factor scales it back to that value: 15000 against
        // 15500 gives about 0.968. The petrol axis comes from the saved curve. If either value is
        // 0 the curve is left unscaled.
        Curve_Factor = Best.Gas[8] != 0 && Best_Gas9 != 0 ? double(Best_Gas9) / Best.Gas[8] : 1.0;
        Curve.Gas = Best.Gas;
        Curve.Petrol = Saved.Petrol;
        Capped = Saved.Petrol[8] >= CLB_Petrol_Limit;
        CLB_Curve_Scale(Curve, Curve_Factor);
        Best.Gas = Curve.Gas;
        Best_Dev = Scale;
        Curve_Factor = 1.0;
        Action(32);
        break;
    case 34:
        // The mark is still set when the last comparison was out of range and no correction
        // helped. The final curve is then skipped, and word 35 keeps this text because it fills
        // only an empty result. A longer petrol time on gas asks for the maximum, a shorter one
        // for the minimum.
        if (Compared) {
            Result = T("ACB_Prompt_Failed") + QLatin1Char(' ')
                     + T(Avg_Gas > Avg_Petrol ? "ACB_Prompt_Recommend_Max" : "ACB_Prompt_Recommend_Min");
            Host.Prompt_Color(1);
            break;
        }
        Final_Curve();
        // Leaves a recommendation in Result when the gas time is outside the window. An empty
        // result makes word 35 report completion.
        Final_Check();
        if (!Result.isEmpty())
            Result = T("ACB_Prompt_Finish") + QLatin1Char(' ') + Result;
        Countdown_Reload = wait_ticks;
        Show(T("ACB_Prompt_CLB_Idling"));
        Host.CFG_Transmit(13);
        Host.Idle_Run_Tick();
        Stop_Stepping = true;
        break;
    case 35:
        if (Result.isEmpty()) {
            Result = T("ACB_Prompt_Completion");
            Host.Prompt_Color(2);
        }
        break;
    case 36:
        Curve = Saved;
        Capped = Curve.Petrol[8] >= CLB_Petrol_Limit;
        Pause_Set(Petrol_Phase);
        Countdown_Reload = wait_ticks;
        Show(T("ACB_Prompt_Wait") + QLatin1Char(' ') + T("ACB_Prompt_Restore_CLB"));
        Host.Diagram_Redraw();
        Host.CFG_Transmit(13);
        Stop_Stepping = true;
        break;
    case 37:
        Pause_Set(Petrol_Phase);
        Support_Sums.fill(0);
        Show(T("ACB_Prompt_Support_Sample"));
        Gauge_Max = 30;
        Gauge_Progress = 0;
        Host.Gauge_Show(Gauge_Max, Gauge_Progress);
        break;
    case 38: {
        // A countdown of 1 takes one sample per reply.
        Countdown = 1;
        const std::array<std::int32_t, 5> v = Host.Support_Values();
        for (int i = 0; i < 5; ++i)
            Support_Sums[i] += v[i];
        std::int32_t left = 0;
        // Looks at the loop word behind this one to show the samples left: repeats minus counter,
        // from 30 down to 0. Without a loop there it shows 0.
        if (PC + 4 <= ACB_Program_Size && Program[PC + 1] == 2)
            left = Program[PC + 3] - Program[PC + 4];
        Host.Prompt_Show(Prompt + QStringLiteral(" (") + QString::number(left) + QLatin1Char(')'), false);
        Stop_Stepping = true;
        break;
    }
    case 39:
    case 41:
        Host.Factors_Restore();
        Countdown_Reload = wait_ticks;
        Show(T(w == 39 ? "ACB_Prompt_CFG_Transmitt" : "ACB_Prompt_Restore_Influence"), w == 39);
        Host.CFG_Transmit(11);
        Stop_Stepping = true;
        break;
    case 40:
        Gauge_Max = 30;
        Gauge_Progress = 0;
        Host.Gauge_Show(Gauge_Max, Gauge_Progress);
        break;
    case 42:
        Host.ADJ_Word(42);
        break;
    case 43:
        Prompt = PC + 1 <= ACB_Program_Size ? P(Program[PC + 1]) : QString();
        Host.Prompt_Show(Prompt, false);
        // Steps over the message number, which would otherwise be executed as a word.
        ++PC;
        break;
    case 44:
        Host.Prompt_Show(Prompt, false);
        break;
    case 45:
        Prompt = P(37) + QStringLiteral(" 2000 - 3000 ") + T("Dim_RPM_Short");
        break;
    case 46:
        Prompt = P(38);
        break;
    case 47:
    case 48:
        Countdown = Options.Ticks.Second;
        // 47 counts up for as long as its loop waits, 48 counts down to the 0 that condition 212
        // tests.
        Wait += w == 47 ? 1 : -1;
        Host.Prompt_Show(w == 47 ? Prompt + QStringLiteral(" (") + QString::number(Wait) + QLatin1Char(' ')
                                       + T("Dim_Sec_Long") + QLatin1Char(')')
                                 : Prompt + QLatin1Char(' ') + QString::number(Wait) + QLatin1Char(' ') + T("Dim_Sec_Long"),
                         false);
        Stop_Stepping = true;
        break;
    case 50:
        // Takes the first group only: the program with this word has no loop over the steps.
        Group_Position = 0;
        Step = 0;
        Group_Next_Step();
        break;
    case 51:
    case 52:
        // The gauge stands still while the run waits for the driver, since the length of that wait
        // is unknown.
        No_Gauge = w == 51;
        break;
    case 53:
        Compared = false;
        break;
    case 55:
        // Only the gas values are restored, because Offset_Shift does not touch the petrol axis.
        Curve.Gas = Best.Gas;
        Best_Dev = Scale;
        Curve_Factor = 1.0;
        Action(32);
        break;
    case 56:
        if (!Options.Valvetronic && Petrol_Count > 0) {
            // Moves the whole curve so that its first gas value is the petrol average less 1000,
            // but at most 2000. With an average of 3500 and a first value of 1800 the shift would
            // be 700 and is cut to 200. The shift is dropped altogether if the first value would
            // not stay above 0 or the last would pass the scale.
            std::int32_t d = std::int32_t(Petrol_Sum / Petrol_Count) - 1000 - Curve.Gas[0];
            d = std::min(d, 2000 - Curve.Gas[0]);
            if (Curve.Gas[0] + d > 0 && Curve.Gas[8] + d <= Scale)
                for (std::int32_t &g : Curve.Gas)
                    g += d;
        }
        Pause_Set(Petrol_Phase);
        Countdown_Reload = wait_ticks;
        Show(T("ACB_Prompt_Wait") + QLatin1Char(' ') + T("ACB_Prompt_CLB_Transmitt"));
        Host.CFG_Transmit(13);
        Stop_Stepping = true;
        break;
    case 57:
        Host.Control_Word_Set(4);
        Pause_Set(true);
        Countdown = wait_ticks;
        Host.Queue_Action(33);
        Stop_Stepping = true;
        break;
    case 58: {
        std::array<std::int32_t, 5> avg{};
        // 31 is the first sample plus the 30 repeats in Support and Ending; changing the repeats
        // there means changing it here.
        for (int i = 0; i < 5; ++i)
            avg[i] = std::int32_t(Support_Sums[i] / 31);
        Host.Supports_Store(avg, Host.Live_Petrol_Average());
        break;
    }
    case 59:
        Run_Reset();
        break;
    case 100: case 101: case 102: case 103: case 104: case 105: case 106: case 198:
        Host.ADJ_Word(w);
        break;
    case 197:
        Gauge_Progress = 0;
        Host.Gauge_Show(Gauge_Max, Gauge_Progress);
        Running = false;
        Host.Run_Ended();
        if (Options.Curves_Flag) {
            Host.Control_Word_Set(128);
            Host.Queue_Action(33);
        }
        Stop_Stepping = true;
        break;
    case 199:
        // Running stays true, so the result remains on show until the countdown reaches word 197.
        Stopping = false;
        Prompt = Result;
        Host.Prompt_Show(Prompt, !Options.Run_On_Main);
        Host.Begin_Release();
        Countdown = Options.Ticks.End;
        Host.Queue_Action(3);
        Stop_Stepping = true;
        break;
    default:
        Script_Error(PC, w);
        break;
    }
}

// The answers come with effects: 203 moves to the next step, 208 and 213 change the curve, 206
// rewrites the result. Each word must therefore be evaluated once per pass.
bool ACB_Machine::Condition(std::int32_t w)
{
    switch (w) {
    case 201: return !Compare_In_Range();
    case 202: return !Group_Next_Step();
    case 203: return Group_Next_Step();
    case 204: return !Host.ADJ_Group_Next();
    case 205: return Host.ADJ_Group_Next();
    case 206: return Final_Check();
    case 207: return !Final_Check();
    case 208: return Recalculate();
    case 209: return !Recalculate();
    case 210: return Host.Live_RPM() > 2000;
    case 211: return Host.Live_RPM() <= 2000;
    case 212: return Wait == 0;
    case 213: return Offset_Shift();
    case 214: return !Offset_Shift();
    default:
        Script_Error(PC, w);
        return true;
    }
}

// In both phases the petrol injection time is summed, since the calibration compares petrol time
// on gas with petrol time on petrol. Of the manifold pressure only the latest value is kept.
void ACB_Machine::Sample(std::int32_t petrol_average, std::int32_t press_coll_smooth)
{
    if (!Running || Pause_Phase)
        return;
    if (Petrol_Phase) {
        Petrol_Sum += petrol_average;
        ++Petrol_Count;
        Petrol_Load = press_coll_smooth;
    } else {
        Gas_Sum += petrol_average;
        ++Gas_Count;
        Gas_Load = press_coll_smooth;
    }
}

// Condition 201 negates this, so false leads on to a correction. A phase without samples counts as
// an average of 0.
bool ACB_Machine::Compare_In_Range()
{
    Avg_Petrol = Petrol_Count > 0 ? std::int32_t(Petrol_Sum / Petrol_Count) : 0;
    Avg_Gas = Gas_Count > 0 ? std::int32_t(Gas_Sum / Gas_Count) : 0;
    double p = Avg_Petrol, g = Avg_Gas;
    if (Avg_Petrol == 0)
        return false; // no petrol time to compare with: out of range
    if (Options.Load) {
        if (Petrol_Load == 0 || Gas_Load == 0)
            return false; // nothing to compare by: out of range
        // On load, times per unit of pressure are compared, so the tolerance applies to the
        // quotients. Without load a tolerance of 100 accepts 4000 against 4080.
        p /= Petrol_Load;
        g /= Gas_Load;
    }
    const int step = Step >= 1 && Step <= 6 ? Step : 1;
    if (Options.Steps[step].Compar >= std::fabs(p - g)) {
        Measured = Options.Load ? Avg_Gas * Gas_Load : Avg_Gas;
        return true;
    }
    return false;
}

// Answers true when the curve was changed and should be sent and sampled again, false when this
// step has nothing more to try.
bool ACB_Machine::Recalculate()
{
    Compared = true;
    const std::int32_t P = Avg_Petrol, G = Avg_Gas;
    if (P <= 0 || G <= 0)
        return false;
    // Keeps the curve that was just measured, before it is altered below.
    if (std::abs(P - G) < Best_Dev) {
        Best_Dev = std::abs(P - G);
        Measured = Options.Load ? G * Gas_Load : G;
        Best_Gas9 = Curve.Gas[8];
        Best.Gas = Curve.Gas;
    }
    const bool progressive = Options.Type == QLatin1String("Progressive");
    const double r = double(G) / P;
    // The last gas value the curve would have if its rise were scaled by gas time over petrol
    // time. With 2000 to 14000, petrol 4000 and gas 4400 it is 2000 + 12000 x 1.1 = 15200. The
    // petrol axis uses a third of the correction: (0.909 + 2) / 3, about 0.97.
    const double g = (Curve.Gas[8] - Curve.Gas[0]) * r + 0.5 + Curve.Gas[0];
    const double t = (double(P) / G + 2.0) / 3.0;
    const auto petrol_times = [this](double f) {
        for (int i = 1; i < 9; ++i)
            Curve.Petrol[i] = std::int32_t(std::trunc(Curve.Petrol[i] * f));
    };
    const auto last_point_move = [this] {
        Curve.Petrol[8] = CLB_Petrol_Limit;
        Curve.Gas[8] = Scale;
        Capped = true;
    };
    if (Scale > g && g > 12000 && g > Curve.Gas[0] + 10 && Curve.Petrol[8] >= 10000) {
        // A progressive curve not yet at the limit is corrected through its petrol axis; a shorter
        // axis makes it steeper. If the last point would reach the limit it goes to the top
        // corner, and from then on the gas values are scaled.
        if (progressive && !Capped) {
            if (CLB_Petrol_Limit > Curve.Petrol[8] * t)
                petrol_times(t);
            else
                last_point_move();
        } else {
            CLB_Curve_Scale(Curve, r);
        }
        Gauge_Back();
        return true;
    }
    if (g >= Scale && progressive) {
        if (Capped) {
            // The last point at the top corner already: there is nothing left to raise, and
            // answering success would repeat the same sample for ever.
            if (Curve.Petrol[8] == CLB_Petrol_Limit && Curve.Gas[8] == Scale)
                return false;
            Gauge_Back();
            last_point_move();
            return true;
        }
        Gauge_Back();
        // The petrol axis may not shrink until its last point lies below 10000.
        if (Curve.Petrol[8] * t < 10000)
            return false;
        petrol_times(t);
        return true;
    }
    const bool down = Scale >= g;
    // What is left is moving the offset by 500, at most five net moves either way and downwards
    // only from a first value of 500 or more. The count is cleared by words 21 and 54, not per
    // step, so all steps share the limit.
    if (down ? (Shift_Count <= -5 || Curve.Gas[0] < 500) : Shift_Count >= 5)
        return false;
    Shift_Count += down ? -1 : 1;
    Curve_Factor = Curve.Gas[8] != 0 && Best_Gas9 != 0 ? double(Best_Gas9) / Curve.Gas[8] : 1.0;
    // The rise is first scaled back towards the best measured last value, and then the whole curve
    // moves.
    CLB_Curve_Scale(Curve, Curve_Factor);
    for (std::int32_t &v : Curve.Gas)
        v += down ? -500 : 500;
    Best.Gas = Curve.Gas;
    Gauge_Back();
    return true;
}

// Shifts all nine gas values by the full difference of the averages: 4300 on gas against 4000 on
// petrol adds 300. It refuses when the last value would leave 12000 up to the scale, or the first
// would leave 0 up to the scale.
bool ACB_Machine::Offset_Shift()
{
    Compared = true;
    const std::int32_t d = Options.Load ? Avg_Gas * Gas_Load - Avg_Petrol * Petrol_Load : Avg_Gas - Avg_Petrol;
    if (Curve.Gas[8] + d > Scale || Curve.Gas[8] + d <= 11999 || Curve.Gas[0] + d > Scale || Curve.Gas[0] + d < 0)
        return false;
    for (std::int32_t &v : Curve.Gas)
        v += d;
    // The copy is taken after the shift, so it holds the corrected curve, unlike in Recalculate.
    if (std::abs(d) < Best_Dev) {
        Best_Dev = std::abs(d);
        Best.Gas = Curve.Gas;
    }
    Gauge_Back();
    return true;
}

// Arranges the points around the idle time e: points 2 and 3 go 30 % below and above it, and the
// higher ones are moved out of their way. The first and last points keep their place and define
// the line the others are read from.
void ACB_Machine::Final_Curve()
{
    CLB_Points_Class &c = Curve;
    // "On the load" the idle time is weighted by the manifold pressure; a weighted time beyond the
    // curve's scale would give points that wrap when sent, so the calibrated curve is kept as it is.
    const std::int64_t weighted = Options.Load ? std::int64_t(Avg_Gas) * Gas_Load : Avg_Gas;
    if (weighted <= 0 || weighted + weighted * 30 / 100 > Scale)
        return;
    const std::int32_t e = std::int32_t(weighted);
    // With e = 4000 this is 1200, which puts points 2 and 3 at 2800 and 5200.
    const std::int32_t e30 = e * 30 / 100;
    std::int32_t allowance = 0;
    for (int guard = 0; guard < 10000; ++guard) {
        std::int32_t a = e + e30;
        int k = 3; // point 4
        // Walks up while a point is closer than 2000 to the place before it. With point 3 at 5200
        // and points 4, 5, 6 at 6000, 8000, 11500 the walk stops at point 6 with a = 9200. Point 5
        // goes there, the next pass moves point 4 to 7200, and the third finds nothing to move.
        while (k <= 7 && c.Petrol[k] + allowance - 2000 < a) {
            a += 2000 - allowance;
            ++k;
        }
        if (k > 7) {
            // No room up to point 8: the spacing shrinks by 100, to 1900 and so on, and the walk
            // starts again. Point 9 is never moved.
            allowance += 100;
            continue;
        }
        if (k == 3)
            break;
        if (k - 1 > 2) {
            c.Petrol[k - 1] = a;
            Interpolate(c, k - 1);
        } else {
            break;
        }
    }
    c.Petrol[1] = e - e30;
    c.Gas[1] = Line_Gas(c, c.Petrol[1]);
    c.Petrol[2] = e + e30;
    c.Gas[2] = Line_Gas(c, c.Petrol[2]);
    if (Options.Level63_Small) {
        // Points 4 to 8 in equal steps: from 5200 to 20000 the step is 14800 / 6 = 2466, so point
        // 4 lies at 7666.
        const std::int32_t step = (c.Petrol[8] - c.Petrol[2]) / 6;
        for (int i = 3; i < 8; ++i) {
            c.Petrol[i] = c.Petrol[2] + (i - 2) * step;
            c.Gas[i] = Line_Gas(c, c.Petrol[i]);
        }
        if (c.Gas[0] < 0)
            c.Gas[0] = 0;
    } else {
        // Point 3 is raised and point 2 lowered by a tenth, which makes the curve steeper around
        // idle. This must precede the interpolation of point 4, which reads point 3.
        c.Gas[2] += c.Gas[2] / 10;
        c.Gas[1] -= c.Gas[1] / 10;
        c.Petrol[3] = c.Petrol[2] + e30;
        Interpolate(c, 3);
        // Point 5 goes midway between points 4 and 6, so point 4 needs its final petrol value
        // first.
        c.Petrol[4] = (c.Petrol[3] + c.Petrol[5]) / 2;
        Interpolate(c, 4);
    }
    if (Options.Valvetronic) {
        c.Gas[0] = 2000;
        c.Petrol[0] = 0;
    }
    if (Options.Injector_Type == 26 || Options.Injector_Type == 27)
        c.Gas[0] = c.Gas[1];
    // Last, so that the fixed values and the raised or lowered points are also held within 0 and
    // the scale.
    for (std::int32_t &v : c.Petrol)
        v = std::clamp<std::int32_t>(v, 0, Scale);
    for (std::int32_t &v : c.Gas)
        v = std::clamp<std::int32_t>(v, 0, Scale);
}

bool ACB_Machine::Final_Check()
{
    Host.Idle_Points_Set();
    // With the begin button up the old result stays and the answer is false. Otherwise the result
    // is rewritten, and the limits of the window themselves still pass.
    if (!Host.Begin_Down())
        return false;
    Result.clear();
    const std::int32_t gas = Host.Live_Gas_Average();
    if (gas > Options.Window_Max)
        Result = T("ACB_Prompt_Recommend_Max");
    else if (gas < Options.Window_Min)
        Result = T("ACB_Prompt_Recommend_Min");
    return Result.isEmpty();
}

// The clock of the machine: each controller reply is one tick, so the pauses are counted in
// replies, not in milliseconds.
void ACB_Machine::Reply_Tick()
{
    if (!Running)
        return;
    if (Host.Begin_Down() && Host.Held_Petrol(1) == 0 && Host.Held_Petrol(2) == 0 && Host.Held_Petrol(3) == 0
        && Host.Held_Petrol(4) == 0) {
        // The button is released before the stop is requested. While it stayed down this test
        // would hold on the next reply as well and build the stop program again.
        Host.Begin_Release();
        Stop_Request();
        // Has to follow Stop_Request, which has just set the result to stopped.
        Result = T("ACB_Prompt_Failed") + QLatin1Char(' ') + T("ACB_Prompt_Not_Petrol");
        return;
    }
    --Countdown;
    if (!Host.Write_Pending() && !No_Gauge) {
        ++Gauge_Progress;
        Host.Gauge_Show(Gauge_Max, Gauge_Progress);
    }
    // Only the exact 0 starts a burst. After a word that sends data the count runs on below 0, and
    // nothing happens until Write_Done reloads it.
    if (Countdown == 0)
        Run();
}

void ACB_Machine::Write_Done()
{
    // A write finished outside a run must not start the countdown; during a stop the button is
    // already up, so Stopping lets it through.
    if (!Host.Begin_Down() && !Stopping)
        return;
    // Values that arrive right after a write belong to the pause and are kept out of the averages.
    Pause_Phase = true;
    Countdown = Countdown_Reload;
}
