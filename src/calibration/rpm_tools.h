#pragma once
// The RPM signal tools without widgets: the sensitivity bins, the divider evaluation, the
// timing of the sensitivity sweep, the search for stable ranges on the plot, and the two runs
// (divider detection and sensitivity sweep) as state machines that talk to their windows through
// small host interfaces.

#include <QString>

#include <array>
#include <cstdint>

// ---- Sensitivity bins ------------------------------------------------------------------------------
// 83 bins with centre levels (hundredths of a volt) 1..10, 20..300 in steps of 10, 350..2500 in
// steps of 50; the plot shows bins 1..73 (0.01 .. 20.00 V).
constexpr int RPM_Bin_Count = 83;
constexpr int RPM_Plot_Bins = 73;
using RPM_Bin_Values = std::array<std::uint16_t, RPM_Plot_Bins>; // bin b at index b - 1

// Centre level of a bin (hundredths of a volt); 0 outside 1..83.
int RPM_Bin_Centre(int bin);
// The bin of a level: the nearest centre, halfway going to the lower bin; a level below 1 or above
// 2500 gives `current` unchanged.
int RPM_Level_Bin(int level, int current);
// A bin's centre in volts (0 outside 1..83).
double RPM_Bin_Volts(int bin);
// The volts of a bin as shown: two decimals.
QString RPM_Bin_Volts_Text(int bin);

// ---- Divider evaluation ------------------------------------------------------------------------------
enum class RPM_Div_Formula
{
    Byte_Order, // the big family: B = P div k, R(n) = 30,000,000 div (B x n)
    Level_81,   // the small family dated from level 81: powers of two around divider 3
    Older       // older small firmware: m(x) = 2^(7 - x), 16-bit wrap of the divisor
};
// The engine speed divider n would give from period P measured at divider k; 0 when the divisor
// comes out 0 (no speed).
std::int64_t RPM_Div_Speed(RPM_Div_Formula formula, std::int64_t period, int k, int n);
// The divider 1..count whose speed is strictly between 460 and 7980 and nearest the target
// (differences of 5000 or more never win; ties keep the smaller divider); 0 when none.
int RPM_Div_Best(RPM_Div_Formula formula, std::int64_t period, int k, int count, int target);

// ---- Sweep timing ------------------------------------------------------------------------------------
struct RPM_Timing
{
    int L1 = 0, L2 = 0, L3 = 0; // replies of the stages
    int Change_Time = 0;        // ms per sensitivity level
    int Gauge_Max = 0;          // 3 L1 + 2 L2 + 72 L3
};
// T: ms of one request and reply (Delay_Answer + Delay_Offset); level_ms: the test time per level.
RPM_Timing RPM_Diag_Timing(int T, int level_ms);

// ---- Stable ranges ---------------------------------------------------------------------------------
struct RPM_Range_Result
{
    int First = 0, Last = 0, Middle = 0; // bins, 0 when none
    int Runs = 0;                        // accepted runs
    QString Prompt;                      // "Num n [Min ... Max ...] ..."
};
// Runs of stable bins between bins a and b: a step i -> i + 1 is stable when value(i) is not 0 and
// differs from value(i + 1) by at most percent of value(i). min_diff false: the longest run (the
// first of equal ones); true: runs start only at a stable step with a difference below every one
// met before, the last such run wins.
RPM_Range_Result RPM_Range_Select(const RPM_Bin_Values &values, int a, int b, int percent, bool min_diff);

// ---- Divider detection -------------------------------------------------------------------------------
// What the run reads of the world, refreshed before each call.
struct RPM_Div_Inputs
{
    int Live_RPM = 0;
    std::int64_t Period = 0;   // the latest status reply's RPM period word
    int Source_Index = 0;      // index of RPM_Source in the divider list (1 = "1:1")
    int Min_IR = 600, Max_IR = 1000;
    bool Byte_Order = false;   // FW_Byte_Order_Flag
    bool Level_81_Date = false;
    bool Level_82_Date = false;
    bool Connected = false;
};

// The window and the configuration as the run changes them.
class RPM_Div_Host
{
public:
    virtual ~RPM_Div_Host() = default;
    virtual void Busy() = 0;                       // remark and gauge shown, Start and Range disabled
    virtual void Finish(const QString &key) = 0;   // remark := text of key, gauge hidden, Start (and Range) enabled
    virtual void Remark(const QString &text) = 0;
    virtual void Gauge(int maximum, int progress) = 0;
    virtual void Timer(bool on) = 0;               // Timer_DIV, 100 ms
    virtual void Apply_Divider(int n, int count) = 0; // the page's divider := "1:n", sent
    virtual void Range_Set(bool low) = 0;          // RPM_TMR_Div_64 := low, parameter 86 sent
    virtual bool Range_Low() = 0;                  // RPM_TMR_Div_64
};

class RPM_Div_Run
{
public:
    RPM_Div_Inputs In;

    void Show();            // divider count by family; idle; not busy
    void Start(RPM_Div_Host &host);
    void Range_Click(RPM_Div_Host &host);
    void Tick(RPM_Div_Host &host);
    void Live();            // a status reply came
    void Stop(RPM_Div_Host &host); // the window closes

    int Target() const { return In.Min_IR + (In.Max_IR - In.Min_IR) / 2; }
    int State = -1;         // -1: idle
    int Ticks = 0, Limit = 0;
    int K = 0;
    int Count = 6;
    int Tolerance = 0;
    int Previous_RPM = 0;
    bool New_Reply = false;
    bool Range_Switched = false;
    bool Timer_On = false;
    bool Running = false;

private:
    void Begin(RPM_Div_Host &host);
    void Wait(RPM_Div_Host &host, int state, int ticks);
    void Settle(RPM_Div_Host &host, int state);
    void Retry_Or_Fail(RPM_Div_Host &host, int state);
    void Evaluate(RPM_Div_Host &host);
    void Range_Switch(RPM_Div_Host &host, bool low);
    void End(RPM_Div_Host &host, const QString &key);
    bool Test();
    void Resolve(RPM_Div_Host &host, bool passed);
    QString Range_Remark(bool low) const;
};

// ---- Sensitivity sweep -------------------------------------------------------------------------------
class RPM_Sweep_Host
{
public:
    virtual ~RPM_Sweep_Host() = default;
    virtual void Sensitivity_Show(int position, int step) = 0; // UpDown_RPM_Sensitiv and the page's edit
    virtual void Sensitivity_Store(int level) = 0;             // RPM_Sensitiv
    virtual void Auto_Filter(bool on, bool by_click) = 0;      // check box (click handler when by_click), RPM_AutoFilter
    virtual void Param_Group(int id) = 0;                      // CFG_Param_Changed_Group
    virtual void Action(int code) = 0;                         // Action_Queue_Add
    virtual void Controls_Enable(bool on) = 0;                 // RPM_Controls_Enable
    virtual bool Start_Down() = 0;
    virtual void Start_Release() = 0;                          // released and disabled
    virtual void Ended() = 0;                                  // Start enabled, caption "Button_RPM_Start"
    virtual void Gauge(int maximum, int progress) = 0;         // the gauge and the count left
};

class RPM_Sweep
{
public:
    static constexpr int Minimum = 1, Maximum = 2000;
    // Step of the sensitivity control at a position: 1 below 10, 10 from 10, 50 from 300.
    static int Step_At(int position);

    // Start with the saved sensitivity and automatic filter.
    void Start(RPM_Sweep_Host &host, const RPM_Timing &timing, int sensitivity, bool auto_filter);
    // The user released Start during the sweep.
    void Stop();
    // One reply while the sweep runs (and connected).
    void Reply(RPM_Sweep_Host &host);

    RPM_Timing Timing;
    bool Running = false;
    int Stage = 0;
    int Left = 0;
    int Position = Minimum;
    int Progress = 0;
    int Gauge_Max = 0;
    int Saved_Sensitivity = 0;
    bool Saved_Auto_Filter = false;

private:
    void Sync(RPM_Sweep_Host &host);
};
