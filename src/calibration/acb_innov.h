#pragma once
// The innovational auto-calibration: it finds the gas curve as a straight line gas = a + F x petrol
// by driving the gas injectors directly (command 60) at two to six percentage stages and stepping
// the gas offset until the petrol time on gas matches the petrol time on petrol. It runs as a
// script of the link's sequencer: this unit writes the script's words and holds the step routines
// and conditions the sequencer calls. No widgets: what a step shows or switches goes through
// ACB_Innov_Host, which the calibration page and the monitor implement and the tests fake.

#include "link/calibration_data.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

// A stage table: percentages and offset steps of stages 1..Count (index 0 unused).
struct ACB_Innov_Stage_Table
{
    int Type = 3;
    int Count = 3;
    int Middle = 2;
    std::array<std::int32_t, 7> Percent{};
    std::array<std::int32_t, 7> Step{};
};
// The table of type 6, 3 or 2 (any other type gives type 3's).
const ACB_Innov_Stage_Table &ACB_Innov_Stages(int type);
// The items of the monitor's type box, in the order of types 6, 3, 2.
inline constexpr std::array<const char *, 3> ACB_Innov_Type_Items = {"6 - 20 35 50 65 80 99", "3 - 30 50 99", "2 - 50 99"};
inline constexpr std::array<int, 3> ACB_Innov_Type_Of_Item = {6, 3, 2};

// The script the sequencer runs for a run (action 38) and the closing script (action 39); level70:
// the firmware has level 70 (the OBD hold and resume around the run).
std::vector<std::int32_t> ACB_Innov_Script_Words(bool level70);
std::vector<std::int32_t> ACB_Innov_Script_End_Words(bool level70);

// The line a run ends with: p the petrol support, a the offset, F the slope.
struct ACB_Innov_Line
{
    std::int32_t P = 0;
    std::int32_t A = 0;
    double F = 0.001;
};
// p := (pa + end) div 2; a := 2 x g50 - g1; F := (g1 - a) / p, 0.001 when p <= 0.
ACB_Innov_Line ACB_Innov_Line_Of(std::int32_t pa, std::int32_t end, std::int32_t g50, std::int32_t g1);
// The curve laid on the line: the last petrol point at the petrol axis limit, then points 2 and 3
// at p -/+ 30 %, points 4..8 in equal steps up to point 9, every gas value on the line (the last
// one capped at scale_max, its petrol value moved back to where the line reaches the cap); a
// negative first gas value becomes 0.
void ACB_Innov_Curve_Set(CLB_Points_Class &curve, const ACB_Innov_Line &line, std::int32_t scale_max, bool &capped);

// What the run shows and switches outside itself. Every hook has a neutral default.
class ACB_Innov_Host
{
public:
    virtual ~ACB_Innov_Host() = default;
    virtual QString Text(const QString &key) { return key; }
    virtual QString Prompt_Text(int n) { return QString::number(n); } // ACB_Prompt_Text
    // Live values.
    virtual std::int32_t Petrol_Smooth() { return 0; }
    virtual std::int32_t Gas_Smooth() { return 0; }
    virtual std::int32_t Press_Coll() { return 0; }
    virtual std::int32_t Held_Petrol(int /*cylinder 1..4*/) { return 0; }
    // Differential pressure, gas temperature, vaporiser temperature, supply.
    virtual std::array<std::int32_t, 4> Load_Values() { return {}; }
    virtual bool Variant_Flag() { return false; } // FW_Variant_Flag: no vacuum support
    // Displays.
    virtual void Monitor_Message(const QString &) {}
    virtual void Label_Set(const char * /*control name*/, const QString &) {}
    virtual void Steps_Lit(int /*reversals 0..3*/) {}
    virtual void History_Draw() {}
    virtual void Trace_Draw() {}
    virtual void Vacuum_Draw() {}
    virtual void Gauge_Show(std::int32_t /*max*/, std::int32_t /*progress*/) {}
    virtual void Prompt_Show(const QString &) {} // Label_ACB_Message
    virtual void Prompt_Color(int /*0 normal, 1 failure, 2 success*/) {}
    virtual void Diagram_Redraw() {}
    // Switches and the link.
    virtual void Gas_On() {}          // master gas button down and every cylinder with it
    virtual void Stop_Flag_Clear() {} // the sequencer's stop flag
    virtual bool Counter_Running() { return false; } // Timer_Countner
    virtual std::int32_t Counter() { return 0; }
    virtual void Counter_Start_Down(std::int32_t /*ms*/) {}
    virtual void Counter_Stop() {}
    virtual void Queue_Clear() {}
    virtual void Queue_Action(int) {}
    // The supports of the load samples (differential pressure, gas temperature, vaporiser
    // temperature, supply) stored and shown.
    virtual void Supports_Store(const std::array<std::int32_t, 4> &) {}
    // The end of a run: calibration controls and type box enabled, the idle-run box ticked, Start
    // released and captioned, the monitor closing after 3 s.
    virtual void Run_Finished() {}
};

// The state and the step routines of a run.
class ACB_Innov_Class
{
public:
    ACB_Innov_Class(ACB_Innov_Host &host, IC_Values_Record &ic, CLB_Points_Class &curve, std::int32_t &scale_max,
                    bool &capped, QString &result);

    int Type = 3; // 6, 3 or 2
    std::int32_t Window_Min = 4000, Window_Max = 5500; // the injector type's window, microseconds

    // Run values (microseconds).
    std::int32_t Petrol_Support = 0, Petrol_End = 0, Petrol_Compare = 0, G50 = 0, G1 = 0;
    int Stage = 1;
    std::int32_t Step = 0;
    std::int32_t Gauge_From = 0, Gauge_To = 0, Gauge_Max = 100, Gauge_Progress = 0;
    // Vacuum support.
    std::int64_t Vacuum_Sum = 0;
    std::int32_t Vacuum_Count = 0, Vacuum_Support = 0;
    bool Vacuum_Pause = false;
    QString Message, Saved_Message;
    std::int32_t Saved_Progress = 0;
    // Step directions: +1 up, -1 down, 0 empty; the oldest first.
    std::array<std::int8_t, 8> History{};
    int History_Count = 0;
    std::deque<bool> Trace; // the last 400 directions (true: up)
    // Load samples.
    std::array<std::int64_t, 4> Load_Sums{};
    std::int32_t Load_Count = 0;
    ACB_Innov_Line Line;

    const ACB_Innov_Stage_Table &Stages() const { return ACB_Innov_Stages(Type); }

    // Builder entry: queue cleared, prompt, action 38 queued.
    void Start();
    // Sequencer words 124..136.
    void Vacuum_Resume();   // 124
    void Gas_On();          // 125
    void Reset();           // 126
    void Support_Sample();  // 127
    void Petrol_Sample();   // 128
    void Compare_Sample();  // 129
    void Stage_Init();      // 130
    void Offset_Step();     // 131
    void Calc();            // 132
    void Load_Sample_Reset(); // 133
    void Load_Sample_Add();   // 134
    void Load_Sample_Store(); // 135
    void Finish();          // 136
    // Conditions 212..215 (215 and 214 are the negations the sequencer takes).
    bool Converged();       // 212
    bool Next_Stage();      // 213
    bool Petrol_Seen();     // not 214
    bool Vacuum_Ok();       // not 215
    // After every reply while a run is on: the direction of the offset in the trace.
    void Trace_Add();
    // The monitor's message n.
    void Monitor_Message(int n);
    // Reversals counted from the oldest history entry (at most 3, an empty entry ends the count).
    int Reversals() const;

private:
    ACB_Innov_Host &Host;
    IC_Values_Record &IC;
    CLB_Points_Class &Curve;
    std::int32_t &Scale;
    bool &Capped;
    QString &Result;
    std::int8_t Last_Direction = 0;

    void History_Clear();
    void Stage_Gauge(int stage);
    void Gauge(std::int32_t progress);
};

// The innovational run of the application (bound to the link, the curve and the main window).
ACB_Innov_Class &ACB_Innov();
// The link was lost: a run ends stopped ("ACB_Prompt_Connect" on the page), direct control ends.
void ACB_Innov_Link_Lost();
