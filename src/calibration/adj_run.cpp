// The injector adjustment run: its state, its steps and what it sends. No widgets: the adjustment
// window paints the state when told of a change (form_adj.cpp).

#include "calibration/adj_run.h"
#include "calibration/calibration_implementation_class.h"

#include "calibration/acb_interpreter.h"
#include "calibration/acb_programs.h"
#include "calibration/acb_run.h"
#include "config/gas_buttons.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "link/sequencer.h"
#include "link_ui/adj_script_display_interface.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

// The one state of the adjustment, shared by the interpreter, the sequencer steps and the window.
// Its per-cylinder arrays are indexed by cylinder number 1..8.
ADJ_Run_State ADJ;

ADJ_Run_Events &ADJ_Run_Notifier()
{
    static ADJ_Run_Events events;
    return events;
}

// The signal carries no data, so whoever paints has to read ADJ again. Change the state first and
// call this afterwards.
void ADJ_Changed() { emit ADJ_Run_Notifier().Changed(); }

namespace {

// The gauge of the sequencer programs counts ticks of this length: 5000 ms are 50 ticks.
constexpr int Counter_Interval = 100; // Timer_Countner, ms

// The stored index is -1 until a program is chosen; that counts as 0 here. 0 is "By_Lambda", 1
// "By_Consumption", 2 "By_Stand".
int Mode() { return std::clamp(Settings.ADJ_Script_Index, 0, 2); }
// The limit of 8 keeps loops over the cylinders inside the nine-element arrays.
int Cylinders() { return std::clamp(int(Config_Object.Inject_Num), 0, 8); }

// Changes the button state and the active flag alone. It neither starts nor stops a program:
// callers that want this call ADJ_Start_Stop afterwards, which reads Start_Down.
void Start_Set(bool down)
{
    ADJ.Start_Down = down;
    Calibration_Data.ADJ_Active = down && ADJ.Window_Shown;
    ADJ_Changed();
}

void Prompt_Show(const QString &text)
{
    ADJ.Prompt = text;
    ADJ_Changed();
}

// 0 normal, 1 failure, 2 success.
void Prompt_Color(int kind)
{
    ADJ.Prompt_Colour = std::clamp(kind, 0, 2);
    ADJ_Changed();
}

void Gauge_Show() { ADJ_Changed(); }

void Pressure_Gauges_Hide()
{
    for (ADJ_Pressure_Gauge &g : ADJ.Pressure)
        g.Shown = g.Sampling = false;
    ADJ_Changed();
}

// What ADJ_Finish and interpreter word 198 share: the window ready for the next run.
void Run_Closed()
{
    // Takes back the 5000 ms that ADJ_Start_Stop sets for the length of a run.
    Link_Timer_CutOff()->setInterval(2000);
    ADJ.Gauge_Progress = 0;
    // Puts the button up without going through ADJ_Start_Stop, which would load the stop program
    // again at the end of the run.
    Start_Set(false);
    ADJ.Controls_Locked = false;
    ACB_Run_Controls_Release();
    ADJ_Marks_Off();
    // With both flags down and the interpreter stopped, an ADJ_Start_Stop with Start up returns at
    // once.
    ADJ.Running = false;
    ADJ.Started = false;
    Calibration_Data.ADJ_Stand.On = false;
    Pressure_Gauges_Hide();
}

// ---- By_Lambda on the interpreter -----------------------------------------------------------------

class ADJ_Host final : public ACB_Host
{
public:
    // Set by ADJ_Machine, since the machine needs the host to be constructed first. Reach the
    // host's words through that function, or this is still null.
    ACB_Machine *M = nullptr;

    QString Text(const QString &key) override { return LNG_Text_Or_Key(key); }
    void Script_Error(const QString &text) override { MSG_Show(MSG_Kinds::Text, text, clRed); }
    void Queue_Action(int a) override { Action_Queue_Add(std::uint8_t(a)); }
    void Control_Word_Set(int word) override { Link_Frames.Link_Control_Word = word; }
    // The leading :: picks the function outside the class; without it the method would call
    // itself.
    void CFG_Transmit(int code) override { ::CFG_Transmit(std::uint8_t(code)); }
    void Prompt_Show(const QString &text, bool) override { ::Prompt_Show(text); }
    void Prompt_Color(int kind) override { ::Prompt_Color(kind); }
    void Gauge_Show(std::int32_t max, std::int32_t progress) override
    {
        ADJ.Gauge_Max = max;
        ADJ.Gauge_Progress = progress;
        ::Gauge_Show();
    }
    bool Begin_Down() override { return ADJ.Start_Down; }
    void Begin_Release() override { Start_Set(false); }
    bool Write_Pending() override { return CFG_Transfer.CFG_Write_Pending; }
    void Cylinders_Gas(const QString &digits) override { ACB_Gas_Marks_Set(digits); }
    std::int32_t Live_RPM() override { return Live.Live_RPM; }
    std::int32_t Live_Petrol_Average() override { return Live.Live_Petrol_Avg; }
    std::int32_t Live_Gas_Average() override { return Live.Live_Gas_Avg; }
    std::int32_t Held_Petrol(int c) override { return Live.Live_Petrol_Inject[std::clamp(c, 1, 8)]; }
    bool ADJ_Group_Next() override
    {
        // The group is taken in ADJ first and its digits then copied, so the machine and the
        // window speak of the same cylinder. At the end of the text the last digits stay.
        const bool taken = ::ADJ_Group_Next();
        M->Group_Digits = ADJ.Group_Digits;
        return taken;
    }
    // Runs the words that belong to the adjustment. Words 100 and 105 begin a wait for a
    // configuration write, 101 to 104 set the marks, 106 notes success, 42 prepares the gauge of
    // the stop program and 198 ends the run. Other words do nothing.
    void ADJ_Word(int w) override
    {
        ACB_Machine &m = *M;
        const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
        switch (w) {
        case 100:
            m.Options.Ticks.Steps[1] = Lambda_Ticks().Steps[1];
            // While Pause_Phase is set, ADJ_Reply_Tick stores no petrol or gas value, so the
            // samples of this wait do not reach the table or the factors.
            m.Pause_Phase = true;
            m.Countdown_Reload = m.Options.Ticks.Wait;
            ::Prompt_Show(LNG_Text_Or_Key("ACB_Prompt_Wait") + QLatin1Char(' ') + LNG_Text_Or_Key("ACB_Prompt_Test_Clear_Factor"));
            // Values and factors are put back before the transmit is asked for, so the measurement
            // starts from 128 for each cylinder.
            ADJ_Values_Clear();
            ADJ_Factors_Reset();
            CFG_Transmit(16);
            m.Countdown = m.Options.Ticks.Wait;
            m.Stop_Stepping = true;
            break;
        case 101: ADJ_Mark(0, false); break;
        case 102: ADJ_Mark(0, true); break;
        case 103: ADJ_Mark(1, false); break;
        case 104: ADJ_Mark(1, true); break;
        case 105:
            m.Pause_Phase = true;
            m.Countdown_Reload = m.Options.Ticks.Wait;
            m.Countdown = m.Options.Ticks.Wait;
            ::Prompt_Show(LNG_Text_Or_Key("ACB_Prompt_Wait") + QLatin1Char(' ') + LNG_Text_Or_Key("ACB_Prompt_Test_Set_Factor"));
            CFG_Transmit(16);
            m.Stop_Stepping = true;
            break;
        case 106:
            // The text is only noted here, in the machine and in ADJ. Word 198, later in the
            // program, shows it.
            m.Result = LNG_Text_Or_Key("ACB_Prompt_Test_Completion");
            ADJ.Result = m.Result;
            ::Prompt_Color(2);
            break;
        case 42:
            // In the stop program the gauge starts afresh and runs over the End ticks, the same
            // number the countdown of the stop is taken from.
            ADJ.Gauge_Max = m.Options.Ticks.End;
            ADJ.Gauge_Progress = 0;
            ::Gauge_Show();
            break;
        case 198:
            Link_Timer_CutOff()->setInterval(2000);
            ADJ.Gauge_Progress = 0;
            ::Gauge_Show();
            // Running must be down before the run counts as closed, otherwise a later
            // ADJ_Start_Stop with Start up would find something to stop.
            m.Running = false;
            m.Stopping = false;
            // The result is shown after the closing steps, so it is the last prompt of the run. It
            // holds the completion, the stop or the "not petrol" failure, whichever was noted
            // last.
            Run_Closed();
            ::Prompt_Show(m.Result);
            m.Stop_Stepping = true;
            break;
        default:
            break;
        }
        (void)k;
    }

    static ACB_Ticks_Record Lambda_Ticks()
    {
        std::array<ACB_Step_Record, 7> steps{};
        // The adjustment has one pause and one stabilisation time, so all seven steps get the same
        // pair. The timing then turns the milliseconds into ticks with the answer delay and offset
        // of the settings.
        for (ACB_Step_Record &s : steps)
            s = {Settings.ADJ_Pause, Settings.ADJ_Stabil, 0};
        return ACB_Timing_Compute(Settings.Delay_Answer, Settings.Delay_Offset, steps);
    }
};

ADJ_Host &Host()
{
    static ADJ_Host host;
    return host;
}

void Load_Program(ACB_Machine &m, const std::vector<std::int32_t> &words)
{
    // Clearing first matters when a short program follows a long one: the three stop words replace
    // twenty, and none of the old ones may remain behind them.
    m.Program.fill(0);
    int pc = 0;
    // The first word goes to index 1 and index 0 stays 0. Words beyond ACB_Program_Size are
    // dropped without a message.
    for (const std::int32_t w : words)
        if (pc < ACB_Program_Size)
            m.Program[std::size_t(++pc)] = w;
    m.PC = 0;
}

void Emit_Script(const std::vector<std::int32_t> &words)
{
    // Emitting starts at 0 for every script, and the counter is then set to 1, so a new script
    // never continues from where the previous one stood.
    Script_State.Script_PC = 0;
    for (const std::int32_t w : words)
        Script_Emit(w);
    Script_State.Script_PC = 1;
}

} // namespace

ACB_Machine &ADJ_Machine()
{
    // The interpreter is built with references to a curve, a scale and a flag. The adjustment
    // gives it its own, so the application's curve is not touched; being static, they live as long
    // as the machine.
    static CLB_Points_Class unused_curve;
    static std::int32_t unused_scale = 32000;
    static bool unused_capped = false;
    static ACB_Machine machine(Host(), unused_curve, unused_scale, unused_capped);
    Host().M = &machine;
    return machine;
}

// ---- Start, stop and the reply tick -----------------------------------------------------------------

void Calibration_Implementation::ADJ_Start_Stop()
{
    ACB_Machine &m = ADJ_Machine();
    // The wanted state is read from ADJ.Start_Down, so the caller sets the button first. Down
    // starts the chosen program, up runs its stop.
    const bool down = ADJ.Start_Down;
    // Nothing runs and Start is up (a connection, a stopped engine): nothing to stop.
    if (!down && !ADJ.Started && !ADJ.Running && !m.Running)
        return;
    // Set for a stop as well: the stop program of "By_Lambda" is stepped by ADJ_Reply_Tick, which
    // does nothing while Running is false.
    ADJ.Started = true;
    ADJ.Running = true;
    ADJ.Gauge_Progress = 0;
    Gauge_Show();
    if (!down) {
        Calibration_Data.ADJ_Active = false;
        Prompt_Color(1);
        ADJ.Result = LNG_Text_Or_Key("ACB_Prompt_Test_Stoped");
        switch (Mode()) {
        case 0:
            // The stop does not end the run here. The short program replaces the one in progress
            // and is driven by further replies until its word 198 closes everything.
            m.Running = true;
            m.Stopping = true;
            m.Result = ADJ.Result;
            Load_Program(m, ADJ_Lambda_Stop_Words());
            // At least one tick, even when the timing gives 0 for the end.
            m.Countdown = std::max(1, m.Options.Ticks.End);
            break;
        // The sequencer programs are stopped through the action queue, as they are started there:
        // 42 and 43 belong to "By_Consumption", 44 and 45 to "By_Stand".
        case 1: Action_Queue_Add(43); break;
        default: Action_Queue_Add(45); break;
        }
        return;
    }
    Calibration_Data.ADJ_Active = ADJ.Window_Shown;
    Link_Timer_CutOff()->setInterval(5000);
    // The controls stay locked until Run_Closed releases them, also after a stop or a failure.
    ACB_Controls_Enable(false);
    ACB_Script_Controls_Enable(false);
    ADJ.Controls_Locked = true;
    // Has to come after Running is set, because it clears the flag again for modes 1 and 2, and
    // before the block below, which needs the wait ticks it computes.
    ADJ_Program_Build();
    if (Mode() == 0) {
        // Word 20 at once: all cylinders to petrol, a wait.
        m.Running = true;
        m.Stopping = false;
        m.Stop_Stepping = false;
        // Results and digits of the previous run are removed, so neither an old message nor an old
        // cylinder shows up in the first wait.
        m.Result.clear();
        ADJ.Result.clear();
        m.Group_Digits.clear();
        m.Pause_Phase = true;
        m.Petrol_Phase = true;
        // The run opens with a pause in the petrol phase, so nothing is stored before the first
        // group has been taken.
        m.Countdown = m.Options.Ticks.Wait;
        m.Gauge_Progress = 0;
        Action_Queue_Add(3);
    }
    ADJ_Changed();
}

void ADJ_Start_Stop() { Calibration_Implementation::Instance().ADJ_Start_Stop(); }

// Start up, then the stop of ADJ_Start_Stop.
void Calibration_Implementation::ADJ_Stop()
{
    Start_Set(false);
    ADJ_Start_Stop();
}

void ADJ_Start_Set(bool down) { Start_Set(down); }

// The link was lost: both Start buttons up; a running auto-calibration ends with "no connection".
void Calibration_Implementation::Runs_Link_Lost()
{
    Start_Set(false);
    ACB_Run_Link_Lost();
}

void Calibration_Implementation::ADJ_Begin()
{
    Start_Set(true);
    ADJ_Start_Stop();
}

void Calibration_Implementation::ADJ_Reply_Tick()
{
    // Sequencer runs leave here, as ADJ_Program_Build has cleared Running for them; just
    // "By_Lambda" is stepped by the replies.
    if (!ADJ.Running)
        return;
    ACB_Machine &m = ADJ_Machine();
    if (Mode() != 0 || !m.Running)
        return;
    // Four petrol times of 0 together mean there is nothing to compare. The test needs Start down,
    // so the stop program that follows is not broken off by the same condition.
    if (ADJ.Start_Down && Live.Live_Petrol_Inject[1] == 0 && Live.Live_Petrol_Inject[2] == 0
        && Live.Live_Petrol_Inject[3] == 0 && Live.Live_Petrol_Inject[4] == 0) {
        Start_Set(false);
        ADJ_Start_Stop();
        // Written after ADJ_Start_Stop on purpose: that call puts "stopped" into both results,
        // which would replace the reason of the failure.
        m.Result = LNG_Text_Or_Key("ACB_Prompt_Test_Failed") + QLatin1Char(' ') + LNG_Text_Or_Key("ACB_Prompt_Not_Petrol");
        ADJ.Result = m.Result;
        return;
    }
    // The new sample is added first, so the means below include the reply just received.
    m.Sample(Live.Live_Petrol_Avg, Live.Live_Press_Coll_Avg20.Mean);
    // The table is refreshed on every reply of a measuring phase. Each mean replaces the one
    // before, and the last one stands when the phase ends.
    if (!m.Pause_Phase) {
        const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
        if (k == 0)
            Prompt_Show(QStringLiteral("GLOBAL ERROR"));
        else if (m.Petrol_Phase)
            ADJ_Petrol_Value(k, m.Petrol_Sum, m.Petrol_Count);
        else {
            ADJ_Gas_Value(k, m.Gas_Sum, m.Gas_Count);
            // The gas phase compares its growing sum with the petrol sum of the same group, so the
            // factor settles as samples come in.
            ADJ_Factor_Set(k, ADJ_Factor_From_Ratio(m.Gas_Sum, m.Gas_Count, m.Petrol_Sum, m.Petrol_Count));
        }
    }
    // Comes last because a step may take the next group or change the phase; the values above must
    // still be stored under the present cylinder.
    m.Reply_Tick();
}

void ADJ_Run_Write_Done()
{
    ACB_Machine &m = ADJ_Machine();
    // A finished write concerns the interpreter only while "By_Lambda" runs; in the other modes
    // the call has no effect.
    if (ADJ.Running && Mode() == 0 && m.Running)
        m.Write_Done();
}

// Modes 1 and 2: the link summed the differential pressure of the petrol phase.
void Calibration_Implementation::ADJ_Live_Sample()
{
    // "By_Lambda" is left out because ADJ_Reply_Tick gathers its own petrol values.
    if (Mode() == 0 || !Live.Found.Measure_Due || !Live.Found.Measure_Petrol_Phase)
        return;
    const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
    if (k == 0) {
        Prompt_Show(QStringLiteral("GLOBAL ERROR"));
        return;
    }
    ADJ_Petrol_Value(k, Calibration_Data.ACB_Avg_Sum[0], Calibration_Data.ACB_Avg_Count[0]);
}

// ---- Groups ------------------------------------------------------------------------------------

bool Calibration_Implementation::ACB_Group_Next()
{
    const bool taken = ADJ_Group_Take(ADJ.Group_Text, ADJ.Group_Position, ADJ.Group_Digits);
    // A new group starts without the comparison result and the halt left by the group before.
    ADJ_Machine().Compared = false;
    ADJ_Machine().Stop_Stepping = false;
    return taken;
}

bool ADJ_Group_Next() { return Calibration_Implementation::Instance().ACB_Group_Next(); }

void Calibration_Implementation::ACB_Group_First_Gas()
{
    const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
    Gas_Buttons_Set_Down(false);
    // Exactly one cylinder is marked for gas, so the others stay on petrol during its measurement.
    // With no valid digit the empty text marks none.
    ACB_Gas_Marks_Set(k >= 1 ? QString(QChar('0' + k)) : QString());
}

void Calibration_Implementation::ADJ_Step_Group_All()
{
    const QString text = ADJ_Group_Text(Config_Object.Inject_Num);
    if (!text.isEmpty())
        ADJ.Group_Text = text;
    // The next ADJ_Group_Next takes the first group again, also when the text was kept because the
    // cylinder count is outside 2..8.
    ADJ.Group_Position = 0;
    ADJ.Group_Digits.clear();
}

// ---- Sequencer steps ----------------------------------------------------------------------------

void Calibration_Implementation::ADJ_Script_Consumption()
{
    Emit_Script(ADJ_Consumption_Words(FW_Level_70(), Settings.ADJ_Pause, Settings.ADJ_Stabil));
}

void Calibration_Implementation::ADJ_Script_Stand()
{
    // The last argument is the gauge length of the repeat, 5000 / 100 = 50 ticks.
    Emit_Script(ADJ_Stand_Words(FW_Level_70(), Settings.ADJ_Pause, Settings.ADJ_Stabil, ADJ.Stand_Loop, 5000 / Counter_Interval));
}

void ADJ_Script_End() { Emit_Script(ADJ_End_Words(FW_Level_70())); }

void Calibration_Implementation::ADJ_Script_End() { ::ADJ_Script_End(); }

void Calibration_Implementation::ADJ_Script_Stand_End() { ::ADJ_Script_End(); }

void Calibration_Implementation::ADJ_Step_Clear_Factors()
{
    // The counterpart of word 100 for the sequencer programs: same prompt and same clearing, but
    // no transmit and no countdown.
    Prompt_Show(LNG_Text_Or_Key("ACB_Prompt_Wait") + QLatin1Char(' ') + LNG_Text_Or_Key("ACB_Prompt_Test_Clear_Factor"));
    ADJ_Values_Clear();
    ADJ_Factors_Reset();
}

void Calibration_Implementation::ADJ_Step_Loop_Count()
{
    ++ADJ.Loop_Count;
    ADJ_Changed();
}

void Calibration_Implementation::ADJ_Step_Control_Clear()
{
    // Direct control off: the next command 60 carries no flag and no value at all.
    Calibration_Data.ADJ_Stand = {};
    IC_Values_Record &ic = Calibration_Data.IC_Values;
    ic.Percent_Mode = false;
    ic.Work = false;
    ic.Stand = false;
    ic.Percent = 0;
    ic.Gas = 0;
    ic.Petrol = 0;
    ic.Offset = 0;
}

void Calibration_Implementation::ADJ_Step_Control_Set()
{
    Calibration_Data.ADJ_Stand.On = true;
    Calibration_Data.ADJ_Stand.Mode = Mode();
    // The limits match the field widths, one byte for the period and 16 bits for the time; without
    // them a large setting would wrap round.
    Calibration_Data.ADJ_Stand.Period = std::uint8_t(std::clamp(Settings.ADJ_Period, 0, 255));
    Calibration_Data.ADJ_Stand.Time = std::clamp(Settings.ADJ_Time, 0, 65535);
}

void ADJ_Step_Control_Set() { Calibration_Implementation::Instance().ADJ_Step_Control_Set(); }

void Calibration_Implementation::ADJ_Step_Cylinder()
{
    Calibration_Data.ADJ_Stand.On = true;
    const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
    if (k == 0) {
        Prompt_Show(QStringLiteral("GLOBAL ERROR"));
        return;
    }
    // The petrol value comes from ADJ_Live_Sample, so the petrol phase of this cylinder has to be
    // over before this step.
    const std::int32_t petrol = ADJ.Values.Petrol[std::size_t(k)];
    // The share ADJ_Compar of the petrol value: 500 at 20 % gives 100. The product is taken in 64
    // bits before the division.
    std::int32_t window = std::int32_t(std::int64_t(petrol) * Settings.ADJ_Compar / 100);
    ADJ_Pressure_Gauge &g = ADJ.Pressure[std::size_t(k)];
    g.Shown = true;
    g.Sampling = false;
    // A maximum of at least 1 keeps the gauge's range from being empty when the petrol value is 0.
    g.Max = std::max(1, window);
    g.Value = std::max(0, window);
    ADJ_Changed();
    // What is left after the share, 500 - 100 = 400. ADJ_Cylinder_Sample later uses it as the zero
    // point of the gauge.
    ADJ.Window = petrol - window;
    Calibration_Data.ADJ_Stand.Petrol_Raw = DATA_MAP_To_Raw(1, ADJ.Window);
    ADJ_Step_Control_Set();
}

// True while the stand is still measuring. The first reply without the flag hides the gauge and
// returns false, leaving the sample of the last measuring reply for ADJ_Step_Factors.
bool Calibration_Implementation::ADJ_Cylinder_Sample()
{
    const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
    const ADJ_Stand_Sample s = ADJ_Stand_Sample_Decode(Calibration_Data.ADJ_Sample_Buffer, FW_Ident.FW_Byte_Order_Flag);
    if (!s.Measuring || k == 0) {
        if (k >= 1) {
            ADJ_Pressure_Gauge &g = ADJ.Pressure[std::size_t(k)];
            g.Value = 0;
            g.Shown = g.Sampling = false;
            ADJ_Changed();
        }
        return false;
    }
    // The stand sends 32 bits without sign; larger values stop at the signed maximum instead of
    // turning negative.
    ADJ.Values.Sample[std::size_t(k)] = std::int32_t(std::min<std::uint32_t>(s.Value, 0x7FFFFFFF));
    ADJ_Pressure_Gauge &g = ADJ.Pressure[std::size_t(k)];
    // With a window of 400 and a pressure difference of 430 the gauge stands at 30 out of 100.
    g.Value = std::clamp(Live.Live_Press_Diff - ADJ.Window, 0, std::max(1, g.Max));
    g.Sampling = true;
    g.Diff = Live.Live_Press_Diff;
    ADJ_Changed();
    return true;
}

bool Calibration_Implementation::ADJ_Loop_Active() { return ADJ.Injector_Loop && ADJ_Group_Cylinder(ADJ.Group_Digits) != 0; }

void Calibration_Implementation::ADJ_Step_Factors()
{
    const int n = Cylinders();
    std::vector<std::int64_t> values;
    // The list starts at 0 while cylinders start at 1, hence the k - 1 when the percents are read
    // back. With no cylinders the list is empty and no factor is set.
    for (int k = 1; k <= n; ++k)
        values.push_back(ADJ.Values.Sample[std::size_t(k)]);
    const std::vector<std::int32_t> percent = ADJ_Factors_From_Measurements(values);
    // The percents are not limited yet; ADJ_Factor_Set brings them into 80..120.
    for (int k = 1; k <= n; ++k)
        ADJ_Factor_Set(k, percent[std::size_t(k - 1)]);
}

void Calibration_Implementation::ADJ_Step_Completion()
{
    // The text is only kept here; ADJ_Finish shows it when the script has ended.
    ADJ.Result = LNG_Text_Or_Key("ACB_Prompt_Test_Completion");
    Prompt_Color(2);
}

void Calibration_Implementation::ADJ_Finish()
{
    Script_Counter_Stop();
    Calibration_Data.ADJ_Stand.On = false;
    Prompt_Show(ADJ.Result);
    ADJ.Gauge_Progress = ADJ.Gauge_Max;
    Gauge_Show();
    Run_Closed();
    // Set a second time because Run_Closed puts the progress to 0; a finished script leaves its
    // gauge full.
    ADJ.Gauge_Progress = ADJ.Gauge_Max;
    Gauge_Show();
}

// `which` 0 is the gas mark, 1 the petrol mark, both of the current group's cylinder. Without a
// valid cylinder nothing changes.
void ADJ_Mark(int which, bool on)
{
    const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
    if (k == 0)
        return;
    (which == 0 ? ADJ.Gas_Mark : ADJ.Petrol_Mark)[std::size_t(k)] = on;
    ADJ_Changed();
}

void Calibration_Implementation::ADJ_Mark_Gas_On() { ::ADJ_Mark(0, true); }

void Calibration_Implementation::ADJ_Mark_Gas_Off() { ::ADJ_Mark(0, false); }

void Calibration_Implementation::ADJ_Mark_Petrol_On() { ::ADJ_Mark(1, true); }

void Calibration_Implementation::ADJ_Mark_Petrol_Off() { ::ADJ_Mark(1, false); }

void Calibration_Implementation::ADJ_Marks_Clear()
{
    ADJ.Gas_Mark.fill(false);
    ADJ.Petrol_Mark.fill(false);
    ADJ_Changed();
}

void ADJ_Marks_Off() { Calibration_Implementation::Instance().ADJ_Marks_Clear(); }

void Calibration_Implementation::ADJ_Progress()
{
    // Puts the gauge at the computed place of the current cylinder, replacing what Counter_Tick
    // has counted up to now.
    ADJ.Gauge_Progress = ADJ_Progress_Of(ADJ_Group_Cylinder(ADJ.Group_Digits), Settings.ADJ_Pause, Settings.ADJ_Stabil,
                                         Counter_Interval);
    Gauge_Show();
}

// ---- Program, gauge, settings --------------------------------------------------------------------

void ADJ_Gauge_Init()
{
    // The run can start without the window; the gauge, the group text and the value table are then
    // left as they are.
    if (!ADJ.Window_Shown)
        return;
    ACB_Machine &m = ADJ_Machine();
    m.Options.Ticks = ADJ_Host::Lambda_Ticks();
    const QString text = ADJ_Group_Text(Config_Object.Inject_Num);
    if (!text.isEmpty())
        ADJ.Group_Text = text;
    // This is the "By_Lambda" length whatever the mode. For the sequencer programs
    // ADJ_Program_Build puts its own maximum in place at the start.
    ADJ.Gauge_Max = ADJ_Gauge_Max_Lambda(m.Options.Ticks.Steps[1].Pause, m.Options.Ticks.Steps[1].Stabil, ADJ.Group_Text,
                                         m.Options.Ticks.Wait);
    ADJ.Gauge_Progress = 0;
    // The machine holds a gauge of its own and the host copies it into ADJ, so both must begin
    // equal.
    m.Gauge_Max = ADJ.Gauge_Max;
    m.Gauge_Progress = 0;
    Gauge_Show();
    Prompt_Color(0);
    ADJ_Values_Clear();
    Inject_Factor_Show();
}

void ADJ_Program_Build()
{
    ACB_Machine &m = ADJ_Machine();
    // The groups are read from the beginning on each start, even if the previous run was stopped
    // halfway.
    ADJ.Group_Position = 0;
    ADJ.Group_Digits.clear();
    if (Mode() == 0) {
        m.Options.Run_On_Main = false;
        m.Options.Ticks = ADJ_Host::Lambda_Ticks();
        Load_Program(m, ADJ_Lambda_Words());
        ADJ_Gauge_Init();
        return;
    }
    ADJ.Running = false; // the sequencer drives
    Prompt_Color(0);
    ADJ.Gauge_Max = ADJ_Gauge_Max_Script(Settings.ADJ_Pause, Settings.ADJ_Stabil, Cylinders(), Counter_Interval);
    ADJ.Gauge_Progress = 0;
    Gauge_Show();
    ADJ_Values_Clear();
    Inject_Factor_Show();
    if (Mode() == 1) {
        Action_Queue_Add(42);
    } else {
        // The loop count and the repeat flag of an earlier "By_Stand" run must not carry over into
        // this one.
        ADJ.Loop_Count = 0;
        ADJ.Injector_Loop = false;
        ADJ_Changed();
        Action_Queue_Add(44);
    }
}

// The programs' names in the language shown.
void Calibration_Implementation::ADJ_Script_Names_Load()
{
    for (ADJ_SCR_Record &row : Calibration_Data.ADJ_SCR_Table)
        row.Name = LNG_Text(QLatin1String("ADJ_SCR_") + QLatin1String(row.Key));
}

void ADJ_Row_Defaults()
{
    const ADJ_SCR_Record &row = Calibration_Data.ADJ_SCR_Table[std::size_t(Mode())];
    // The table holds seconds, the settings milliseconds.
    Settings.ADJ_Pause = row.Pause * 1000;
    Settings.ADJ_Stabil = row.Stabil * 1000;
    Settings.ADJ_Compar = row.Compar;
    Settings.ADJ_Period = row.Period;
    Settings.ADJ_Time = row.Time;
    ADJ_Changed();
}

void ADJ_Script_Select()
{
    Settings_Class &s = Settings;
    int mode = 0;
    bool known = false;
    for (int i = 0; i < int(Calibration_Data.ADJ_SCR_Table.size()); ++i) {
        const ADJ_SCR_Record &row = Calibration_Data.ADJ_SCR_Table[std::size_t(i)];
        known = known || s.ADJ_SCR_Type == QLatin1String(row.Key);
        // Without a controller the flags of the last one do not hold: every program is offered.
        if ((row.Enabled || !Link_Connected) && s.ADJ_SCR_Type == QLatin1String(row.Key))
            mode = i;
    }
    // The index and the stored name may differ from here on. If "By_Stand" is stored and the
    // connected controller does not offer it, the index is 0 while the name stays "By_Stand".
    s.ADJ_Script_Index = mode;
    // A program the connected controller does not offer runs as "By_Lambda" for now, but stays
    // the stored choice (a later controller may offer it); an unknown name is replaced.
    if (!known || mode != 0 || s.ADJ_SCR_Type.isEmpty())
        s.ADJ_SCR_Type = QLatin1String(Calibration_Data.ADJ_SCR_Table[std::size_t(mode)].Key);
    if (ADJ.Window_Shown) {
        ADJ_Prompt_Idle();
        Pressure_Gauges_Hide();
    }
    ADJ_Changed();
}

void ADJ_Program_Choose(const QString &key)
{
    for (int i = 0; i < int(Calibration_Data.ADJ_SCR_Table.size()); ++i)
        if (key == QLatin1String(Calibration_Data.ADJ_SCR_Table[std::size_t(i)].Key))
            Settings.ADJ_Script_Index = i;
    Settings.ADJ_SCR_Type = key;
    // Leaves the index at 0 or above, so the ADJ_Settings_Load below takes the times from the file
    // but not the program name, which would undo the choice.
    ADJ_Script_Select();
    // Defaults first: they remain in force when the settings file cannot be opened.
    ADJ_Row_Defaults();
    if (Settings_File_Open())
        ADJ_Settings_Load();
    PRM_Free();
    // After the settings, because the gauge length is worked out from the pause and stabilisation
    // just loaded.
    ADJ_Gauge_Init();
}

void ADJ_Prompt_Idle()
{
    // The prompt of a run in progress is not overwritten.
    if (ADJ.Start_Down)
        return;
    const int mode = Mode();
    ADJ.Prompt = mode == 0 ? LNG_Text_Or_Key("ACB_Prompt_Test_Start")
                           : LNG_Text_Or_Key("ADJ_SCR_By_Consumption_Start")
                                 + (mode == 2 ? QStringLiteral("\n\r") + LNG_Text_Or_Key("ADJ_SCR_By_Stand_Start") : QString());
    ADJ_Changed();
}

void ADJ_Script_List_Build() { Calibration_Implementation::Instance().ADJ_Script_List_Build(); }

void Calibration_Implementation::ADJ_Settings_Load()
{
    Settings_Class &s = Settings;
    QString type;
    // The name in the file counts only while no program has been selected, that is with the index
    // at -1.
    if (Settings_Key_Read(QStringLiteral("ADJ_SCR_Type"), type) && s.ADJ_Script_Index == -1)
        s.ADJ_SCR_Type = type;
    ADJ_Script_Select();
    ADJ_Row_Defaults(); // what the file does not hold
    const QLatin1String key(Calibration_Data.ADJ_SCR_Table[std::size_t(Mode())].Key);
    std::int32_t v = 0;
    // Each program has its own keys, ending in its name. The file holds whole seconds: 3 becomes
    // 3000 ms, and 500 is limited to 100 s.
    if (Settings_Key_Read(QLatin1String("ADJ_Pause_") + key, v))
        s.ADJ_Pause = std::clamp(v, 1, 100) * 1000;
    if (Settings_Key_Read(QLatin1String("ADJ_Stabil_") + key, v))
        s.ADJ_Stabil = std::clamp(v, 1, 100) * 1000;
    if (Settings_Key_Read(QLatin1String("ADJ_Compar_") + key, v))
        s.ADJ_Compar = std::clamp(v, 1, 99);
    if (Settings_Key_Read(QLatin1String("ADJ_Period_") + key, v))
        s.ADJ_Period = std::clamp(v, 1, 255);
    if (Settings_Key_Read(QLatin1String("ADJ_Time_") + key, v))
        s.ADJ_Time = std::clamp(v, 100, 32000);
    ADJ_Changed();
}

void ADJ_Settings_Load() { Calibration_Implementation::Instance().ADJ_Settings_Load(); }

void Calibration_Implementation::ADJ_Settings_Save()
{
    Settings_Class &s = Settings;
    if (s.ADJ_Script_Index < 0)
        s.ADJ_Script_Index = 0;
    const QLatin1String key(Calibration_Data.ADJ_SCR_Table[std::size_t(Mode())].Key);
    Settings_Key_Write(QStringLiteral("ADJ_SCR_Type"), s.ADJ_SCR_Type);
    // Back to whole seconds, so a part of a second is lost: 1500 ms is written as 1.
    Settings_Key_Write(QLatin1String("ADJ_Pause_") + key, s.ADJ_Pause / 1000);
    Settings_Key_Write(QLatin1String("ADJ_Stabil_") + key, s.ADJ_Stabil / 1000);
    Settings_Key_Write(QLatin1String("ADJ_Compar_") + key, s.ADJ_Compar);
    Settings_Key_Write(QLatin1String("ADJ_Period_") + key, s.ADJ_Period);
    Settings_Key_Write(QLatin1String("ADJ_Time_") + key, s.ADJ_Time);
}

void ADJ_Settings_Save() { Calibration_Implementation::Instance().ADJ_Settings_Save(); }

// ---- Per-cylinder values and factors ----------------------------------------------------------------

void ADJ_Values_Clear() { ADJ.Values = {}; }

void Calibration_Implementation::ADJ_Factors_Reset()
{
    // All eight are reset whatever the number of cylinders, so no old factor remains beyond the
    // count in use.
    for (int k = 1; k <= 8; ++k)
        Calibration_Data.Inject_Factors[std::size_t(k)] = 128;
    Inject_Factor_Show();
}

void ADJ_Factors_Reset() { Calibration_Implementation::Instance().ADJ_Factors_Reset(); }

void Calibration_Implementation::Inject_Factor_Show() { ADJ_Changed(); }

void Inject_Factor_Show() { Calibration_Implementation::Instance().Inject_Factor_Show(); }

void ADJ_Petrol_Value(int k, std::int64_t sum, std::int64_t count)
{
    if (count <= 0 || k < 1 || k > 8 || !ADJ.Window_Shown)
        return;
    // In mode 0 the mean is divided by 10 as well: a sum of 52000 over 10 samples gives 520, while
    // modes 1 and 2 keep 5200. With the window closed no value is stored.
    const std::int64_t v = Mode() == 0 ? sum / count / 10 : sum / count;
    ADJ.Values.Petrol[std::size_t(k)] = std::int32_t(v);
    ADJ_Changed();
}

void ADJ_Gas_Value(int k, std::int64_t sum, std::int64_t count)
{
    if (count == 0 || k < 1 || k > 8 || !ADJ.Window_Shown)
        return;
    // Same scale as the mode 0 petrol value, so both columns can be compared. The factor is
    // computed elsewhere, from the undivided means.
    const std::int64_t v = sum / count / 10;
    ADJ.Values.Gas[std::size_t(k)] = std::int32_t(v);
    ADJ_Changed();
}

void ADJ_Factor_Set(int k, std::int32_t percent)
{
    if (k < 1 || k > 8)
        return;
    percent = std::clamp(percent, 80, 120);
    // Kept on the 128 scale, 110 % as 141. This changes the held factor only; sending it is a
    // separate step, such as word 105.
    Calibration_Data.Inject_Factors[std::size_t(k)] = ADJ_Factor_From_Percent(percent);
    ADJ_Changed();
}

void ADJ_Factor_Clear(int k)
{
    if (k < 1 || k > 8)
        return;
    Calibration_Data.Inject_Factors[std::size_t(k)] = 128;
    ADJ_Changed();
}

void Calibration_Implementation::ADJ_Factors_Car_File_Write() { ADJ_Factors_Save(Calibration_Data.Inject_Factors, Cylinders()); }

void Calibration_Implementation::ADJ_Factors_Car_File_Read() { ADJ_Factors_Load(Calibration_Data.Inject_Factors, Cylinders()); }

// ---- The window ----------------------------------------------------------------------------------

void ADJ_Window_Opened()
{
    ADJ.Window_Shown = true;
    ADJ.Gauge_Progress = 0;
    ADJ_Prompt_Idle();
}

void ADJ_Window_Closed()
{
    // Cleared before the button goes up, so the values of a run that is still stopping are no
    // longer stored. The stop itself goes its normal way without the window.
    ADJ.Window_Shown = false;
    if (ADJ.Start_Down) {
        Start_Set(false);
        ADJ_Start_Stop();
    }
    Calibration_Data.ADJ_Active = false;
}

// ---- The sequencer's displays in the adjustment window ---------------------------------------------

namespace {

// Lets the sequencer show its progress for modes 1 and 2; "By_Lambda" reaches the same state
// through ADJ_Host.
class ADJ_Script_Display_Class final : public ADJ_Script_Display_Interface
{
public:
    void Prompt_Show(const QString &prompt) override { ::Prompt_Show(prompt); }
    void Gauge_Set(std::int32_t progress) override
    {
        ADJ.Gauge_Progress = progress;
        Gauge_Show();
    }
    void Counter_Tick() override
    {
        // The gauge of "By_Lambda" is set by the interpreter, and after Start is up nothing more
        // is counted.
        if (!ADJ.Start_Down || Mode() == 0)
            return;
        ++ADJ.Gauge_Progress;
        Gauge_Show();
    }
};

} // namespace

ADJ_Script_Display_Interface &ADJ_Script_Display_Instance()
{
    static ADJ_Script_Display_Class instance;
    return instance;
}
