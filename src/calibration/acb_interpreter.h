#pragma once
// The auto-calibration interpreter: the word programs of the calibration runs, the machine that
// runs them one burst per count-down, and the curve arithmetic of a run. The machine does not talk
// to the controller or to widgets itself: what it asks of them goes through ACB_Host, which the
// calibration page implements and the tests fake.

#include "calibration/acb_programs.h"
#include "link/calibration_data.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int ACB_Program_Size = 100;

// What the running program needs from the program around it. Every hook has a neutral default.
class ACB_Host
{
public:
    virtual ~ACB_Host() = default;
    // The language text of a key (the key itself when there is none).
    virtual QString Text(const QString &key) { return key; }
    // The message window with the script error (shown at most once per application run).
    virtual void Script_Error(const QString &) {}
    virtual void Queue_Action(int) {}
    virtual void Control_Word_Set(int) {} // the control word command 53 sends
    virtual void CFG_Transmit(int) {}
    // Shown on Label_ACB_Message (on_active: on the adjustment's prompt when the run serves it).
    virtual void Prompt_Show(const QString &, bool /*on_active*/) {}
    virtual void Prompt_Color(int /*0 normal, 1 failure, 2 success*/) {}
    virtual void Gauge_Show(std::int32_t /*max*/, std::int32_t /*progress*/) {}
    virtual bool Begin_Down() { return false; }
    virtual void Begin_Release() {}  // the active Start button up
    virtual bool Write_Pending() { return false; } // a configuration write is under way
    // Cylinders to petrol (empty digits) or the master gas button up and these cylinders on gas.
    virtual void Cylinders_Gas(const QString &) {}
    virtual std::int32_t Live_RPM() { return 0; }
    virtual std::int32_t Live_Petrol_Average() { return 0; }
    virtual std::int32_t Live_Gas_Average() { return 0; }
    virtual std::int32_t Held_Petrol(int /*cylinder 1..4*/) { return 1; }
    // Differential pressure, collector pressure, gas temperature, vaporiser temperature, supply.
    virtual std::array<std::int32_t, 5> Support_Values() { return {}; }
    // Support sums / 31 stored (`Supp_*`, OBD vacuum and idle value) and shown.
    virtual void Supports_Store(const std::array<std::int32_t, 5> &, std::int32_t /*petrol average*/) {}
    virtual void Factors_Clear() {}   // the five influence factors saved, then := 0 and shown (word 22)
    virtual void OBD_Hold() {}        // the OBD correction held while the run goes on (word 22)
    virtual void Controls_Recolour() {} // the configuration controls painted against their defaults
    virtual void Factors_Restore() {} // ACB_Factors_Restore
    virtual void Default_Curve(CLB_Points_Class &) {}
    virtual void Idle_Points_Set() {}   // the diagram's idle points := 2
    virtual void Idle_Run_Tick() {}     // CheckBox_CLB_IdleRun ticked
    virtual void Diagram_Redraw() {}
    virtual void Run_Ended() {}         // word 197: caption, controls enabled, Timer_CutOff 2000 ms
    virtual void ADJ_Word(int) {}       // injector adjustment words 100..106, 198
    virtual bool ADJ_Group_Next() { return false; }
};

// Settings and facts a run is built from.
struct ACB_Run_Options
{
    QString Type = QStringLiteral("Fast calibration"); // ACB_SCR_Type
    QString Group_Text;                                // the settings group text
    bool OBD_On = false;       // CheckBox_OBD_On enabled: word 57 is emitted
    bool Default_CLB = true;   // start from the default curve
    bool Load = false;         // calibrate "on the load"
    bool Valvetronic = false;  // CFG_PI_Valvetronic_ON
    bool Level63_Small = false;
    bool Curves_Flag = false;  // FW_Curves_Flag
    bool Run_On_Main = true;
    std::int32_t Tilt_Count = 20;
    std::int32_t Injector_Type = 0;
    std::int32_t Window_Min = 4000, Window_Max = 5500; // final check window, microseconds
    ACB_Ticks_Record Ticks;
    std::array<ACB_Step_Record, 7> Steps{}; // [1..6] compare values in microseconds
};

// The words of a program (without the position numbering). The stop program is separate.
std::vector<std::int32_t> ACB_Program_Words(const QString &type, bool obd_on);
std::vector<std::int32_t> ACB_Stop_Words();

// gas points 2..9 := gas[1] + trunc((gas[i] - gas[1]) x factor + 0.5), never below gas[1].
void CLB_Curve_Scale(CLB_Points_Class &curve, double factor);

// The prompt text of number n (empty for numbers without one).
QString ACB_Prompt_Text(int n, const std::function<QString(const QString &)> &text);

// The interpreter and the state of one run.
class ACB_Machine
{
public:
    ACB_Machine(ACB_Host &host, CLB_Points_Class &curve, std::int32_t &scale_max, bool &capped);

    ACB_Run_Options Options;

    // Program
    std::array<std::int32_t, ACB_Program_Size + 1> Program{}; // [1..100]
    int PC = 0;
    bool Stop_Stepping = false;
    // Count-down
    std::int32_t Countdown = 0, Countdown_Reload = 0, Wait = 0;
    bool Running = false, Stopping = false, No_Gauge = false;
    std::int32_t Gauge_Max = 0, Gauge_Progress = 0;
    // Steps
    QString Group_Text, Group_Digits;
    int Group_Position = 0, Step = 0;
    // Sums
    std::int64_t Petrol_Sum = 0, Gas_Sum = 0;
    std::int32_t Petrol_Count = 0, Gas_Count = 0;
    std::int32_t Petrol_Load = 0, Gas_Load = 0;
    std::int32_t Avg_Petrol = 0, Avg_Gas = 0;
    bool Pause_Phase = true, Petrol_Phase = true;
    // Curve state
    std::int32_t Best_Dev = 0, Measured = 0, Best_Gas9 = 0;
    double Curve_Factor = 1.0;
    std::int32_t Shift_Count = 0;
    CLB_Points_Class Saved, Best;
    bool Compared = false;
    std::array<std::int64_t, 5> Support_Sums{};
    QString Prompt, Result;

    // Builds the program of Options.Type (ACB_Program_Build) and resets the run.
    void Program_Build();
    // The stop program: prompt, restore the curve, restore the factors, finish, end.
    void Stop_Build();
    // A run starts: the program is built and word 20 runs at once (all cylinders to petrol).
    void Start();
    // Start was released during a run: the stop program runs on the next count-downs.
    void Stop_Request();
    void Run_Reset();
    void Gauge_Init();
    // One burst of words (ACB_Run).
    void Run();
    // After every controller reply while Running.
    void Reply_Tick();
    // The link finished a configuration write.
    void Write_Done();
    // The live decoder's sample while a run samples.
    void Sample(std::int32_t petrol_average, std::int32_t press_coll_smooth);
    bool Group_Next_Step();

    // Conditions and curve arithmetic (also run by their words).
    bool Compare_In_Range(); // 200 (true: in range)
    bool Recalculate();      // 208 (true: succeeded)
    bool Offset_Shift();     // 213 (true: succeeded)
    void Final_Curve();
    bool Final_Check();      // 206 (true: passes)

    // Shared by every ACB_Machine of the application run: the script error was shown.
    static bool Script_Error_Shown;

private:
    ACB_Host &Host;
    CLB_Points_Class &Curve;
    std::int32_t &Scale;
    bool &Capped;
    int Burst_Words = 0;

    void Emit(std::int32_t word) { if (PC < ACB_Program_Size) Program[++PC] = word; }
    void Script_Error(int position, std::int32_t word);
    void Abort();
    void Dispatch();
    void Action(std::int32_t word);
    bool Condition(std::int32_t word);
    QString P(int n);
    QString T(const char *key) { return Host.Text(QLatin1String(key)); }
    void Show(const QString &text, bool on_active = false);
    void Pause_Set(bool petrol);
    void Gas_Phase(bool queue);
    void Gauge_Back();
    std::int32_t Tick_Wait() const { return Options.Ticks.Wait; }
    const ACB_Step_Ticks &Step_Ticks() const { return Options.Ticks.Steps[Step >= 1 && Step <= 6 ? Step : 1]; }
};
