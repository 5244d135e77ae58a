// The innovational run bound to the program: the live values, the link's sequencer and action
// queue, the main window's calibration controls and the monitor window.

#include "calibration/acb_innov.h"
#include "calibration/clb_page_controls.h"
#include "calibration/calibration_implementation_class.h"

#include "calibration/acb_interpreter.h"
#include "calibration/acb_run.h"
#include "calibration/calibration_forms.h"
#include "calibration/form_acb_monitor.h"
#include "config/gas_buttons.h"
#include "calibration/calibration_implementation.h"
#include "calibration/clb_page.h"
#include "calibration/fac_numeric.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/wire_format.h"
#include "link/live_data.h"
#include "link/sequencer.h"
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Connects the innovational run to the running program. The host object turns what a step asks for
// into reads of the live values, drawings on the monitor window, and changes to the calibration
// bar, the action queue and the link's flags. One run object, built on first use, works through
// references on the shared calibration record, curve, scale maximum, capped flag and result text,
// so its results land directly in the program's data. The sequencer's entries forward to that
// object or write one of its two scripts. A run ends through the host's finishing hook or, when
// the link drops, through the link-lost function; both clear the run flags and free the controls.
ACB_Monitor_Controls *Monitor()
{
    return Form_ACB_Monitor ? static_cast<ACB_Monitor_Controls *>(Form_ACB_Monitor) : nullptr;
}

class Innov_Host final : public ACB_Innov_Host
{
public:
    QString Text(const QString &key) override { return LNG_Text_Or_Key(key); }
    QString Prompt_Text(int n) override { return ACB_Run_Prompt_Text(n); }
    std::int32_t Petrol_Smooth() override { return Live.Live_Petrol_Avg20.Mean; }
    std::int32_t Gas_Smooth() override { return Live.Live_Gas_Avg20.Mean; }
    std::int32_t Press_Coll() override { return Live.Live_Press_Coll; }
    // Cylinder numbers start at 1. A number outside 1..8 is moved to the nearest one, so 0 reads
    // cylinder 1 and 9 reads cylinder 8.
    std::int32_t Held_Petrol(int c) override { return Live.Live_Petrol_Inject[std::clamp(c, 1, 8)]; }
    std::array<std::int32_t, 4> Load_Values() override
    {
        // The order is a contract with Supports_Store, which takes the averages back by position:
        // differential pressure, gas temperature, vaporiser temperature, supply. Note that
        // temperature 2 comes before temperature 1.
        return {Live.Live_Press_Diff, Live.Live_Temp[2], Live.Live_Temp[1], Live.Live_Power};
    }
    bool Variant_Flag() override { return FW_Ident.FW_Variant_Flag; }
    void Monitor_Message(const QString &text) override
    {
        if (ACB_Monitor_Controls *m = Monitor())
            ACB_Monitor_Message(*m, text);
    }
    void Label_Set(const char *name, const QString &text) override
    {
        if (ACB_Monitor_Controls *m = Monitor())
            ACB_Monitor_Label(*m, name, text);
    }
    void Steps_Lit(int reversals) override
    {
        if (ACB_Monitor_Controls *m = Monitor())
            ACB_Monitor_Steps_Lit(*m, reversals);
    }
    void History_Draw() override
    {
        // The hook reaches the run through ACB_Innov(), so it must not be called while the run
        // object is being constructed: that would re-enter the initialisation of its own static.
        if (ACB_Monitor_Controls *m = Monitor())
            ACB_Monitor_History_Draw(*m, ACB_Innov().History);
    }
    void Trace_Draw() override
    {
        if (ACB_Monitor_Controls *m = Monitor())
            ACB_Monitor_Trace_Draw(*m, ACB_Innov().Trace);
    }
    void Vacuum_Draw() override { ACB_Innov_Vacuum_Draw(); }
    void Gauge_Show(std::int32_t max, std::int32_t progress) override
    {
        if (!ACB_Bar().Gauge_ACB_Indic)
            return;
        // The maximum is kept at 1 or more because a QProgressBar whose range is 0 to 0 turns into
        // a busy indicator. The value is clamped to the same limit because the bar ignores a value
        // outside its range: progress 120 of 100 shows 100.
        ACB_Bar().Gauge_ACB_Indic->setMaximum(std::max(1, max));
        ACB_Bar().Gauge_ACB_Indic->setValue(std::clamp(progress, 0, std::max(1, max)));
    }
    void Prompt_Show(const QString &text) override
    {
        if (ACB_Bar().Label_ACB_Message)
            ACB_Bar().Label_ACB_Message->setText(text);
    }
    void Prompt_Color(int kind) override { ACB_Run_Prompt_Color(kind); }
    void Diagram_Redraw() override { CLB_Page_Diagram_Draw(); }
    void Gas_On() override
    {
        Calibration_Data.IC_Forced_Gas = true;
        ACB_Gas_Marks_Set(QStringLiteral("12345678")); // every cylinder: the gas-on request sends the marks
        Gas_Buttons_Set_Down(true);
    }
    void Stop_Flag_Clear() override { Link_Frames.Script_Stop_Flag = false; }
    bool Counter_Running() override { return Script_Counter_Running(); }
    std::int32_t Counter() override { return Script_State.Script_Counter; }
    void Counter_Start_Down(std::int32_t ms) override { Script_Counter_Start_Down(ms); }
    void Counter_Stop() override { Script_Counter_Stop(); }
    void Queue_Clear() override { Action_Queue_Clear(); }
    // The code is cut to eight bits, so an action must lie in 0..255; 38 and 39, the run's two
    // scripts, fit.
    void Queue_Action(int code) override { Action_Queue_Add(std::uint8_t(code)); }
    void Supports_Store(const std::array<std::int32_t, 4> &s) override
    {
        Config_Object.Supp_DiffPress = s[0];
        Config_Object.Supp_TempGas = s[1];
        Config_Object.Supp_TempVap = s[2];
        Config_Object.Supp_Power = Param_Field_As_Carried(152, &Config_Class::Supp_Power, s[3]);   // as the controller reads it
        FAC_Numeric_Fill();
    }
    void Run_Finished() override
    {
        const IC_Values_Record &ic = Calibration_Data.IC_Values;
        // Forced gas outlives the run while direct control or its window flag is still set;
        // otherwise it is dropped here.
        Calibration_Data.IC_Forced_Gas = ic.CTRL_Open || ic.Direct;
        // The run shares these flags with the program-word calibration, so both have to be cleared
        // for that machine to count as idle too.
        ACB_Run_Machine().Running = false;
        ACB_Run_Machine().Stopping = false;
        if (Form_Orvix) {
            // The casts give the list one element type, and a control that has not been created is
            // skipped as null.
            for (QWidget *w : {static_cast<QWidget *>(ACB_Bar().ComboBox_ACB_Type),
                               static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Default),
                               static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Load)})
                if (w)
                    w->setEnabled(true);
            if (CLB_Diagram_Page().CheckBox_CLB_IdleRun)
                CLB_Diagram_Page().CheckBox_CLB_IdleRun->setChecked(true);
            if (QPushButton *b = ACB_Bar().Button_ACB_Begin) {
                // The blocker keeps the button's toggled signal from reaching its slots, which
                // would otherwise take this release for a click of the user.
                const QSignalBlocker block(b);
                b->setChecked(false);
                b->setText(LNG_Text_Or_Key(QStringLiteral("Button_ACB_Start")));
            }
        }
        ACB_Run_Controls_Release();
        if (Form_ACB_Monitor && Form_ACB_Monitor->isVisible())
            Form_ACB_Monitor->Timer_Close->start();
    }
};

// Built at the first call and kept until the program exits, which the run needs because it holds a
// reference to this host.
Innov_Host &Host()
{
    static Innov_Host host;
    return host;
}

// Writes a script of the sequencer from its first word.
void Innov_Words_Emit(const std::vector<std::int32_t> &words)
{
    // The position goes to 0 before the words are written and to 1 once they are all out; both
    // assignments have to stay around the loop.
    Script_State.Script_PC = 0;
    for (const std::int32_t w : words)
        Script_Emit(w);
    Script_State.Script_PC = 1;
}

} // namespace

ACB_Innov_Class &ACB_Innov()
{
    // The references are bound once, at the first call, so the members named here must stay in
    // place for the life of the program. The result text is the one of the program-word machine,
    // so both kinds of run report through the same string.
    static ACB_Innov_Class run(Host(), Calibration_Data.IC_Values, Calibration_Data.CLB_Points,
                               Calibration_Data.CLB_Point_Maximum, Calibration_Data.CLB_Last_Point_Flag,
                               ACB_Run_Machine().Result);
    return run;
}

// Ends whatever was going on without queueing any action: the flags are simply cleared on this
// side.
void ACB_Innov_Link_Lost()
{
    IC_Values_Record &ic = Calibration_Data.IC_Values;
    ACB_Machine &m = ACB_Run_Machine();
    // Read before the button is released further down, since the release would erase this sign of
    // a run.
    const bool begin_down = ACB_Bar().Button_ACB_Begin && ACB_Bar().Button_ACB_Begin->isChecked();
    // One of the three signs is enough to go on: the button down, the machine running, or direct
    // control open. With none of them the function leaves the prompt and the last result as they
    // are.
    if (!begin_down && !m.Running && !ic.CTRL_Open)
        return;
    if (Form_Orvix) {
        if (QPushButton *b = ACB_Bar().Button_ACB_Begin) {
            const QSignalBlocker block(b);
            b->setChecked(false);
            b->setText(LNG_Text_Or_Key(QStringLiteral("Button_ACB_Start")));
        }
        if (ACB_Bar().Label_ACB_Message)
            ACB_Bar().Label_ACB_Message->setText(LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Connect")));
        if (ACB_Bar().Gauge_ACB_Indic)
            ACB_Bar().Gauge_ACB_Indic->setValue(0);
        for (QWidget *w : {static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Default),
                           static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Load)})
            if (w)
                w->setEnabled(true);
    }
    // The run is over: what it locked is free again.
    ACB_Run_Controls_Release();
    // The stored result says the run was stopped, while the label on the page asks for a
    // connection; the two texts differ on purpose. The result is set even when the main window
    // does not exist.
    m.Result = LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Stoped"));
    ic.CTRL_Open = false;
    ic.Percent_Mode = false;
    ic.Work = false;
    ic.Direct = false;
    Calibration_Data.IC_Forced_Gas = false;
    m.Running = false;
    m.Stopping = false;
}

// ---- The sequencer's words, conditions and scripts of the run, and its monitor's drawings ----------

void Calibration_Implementation::ACB_Innov_Set_3() { ACB_Innov().Type = 3; }

// The leading colons call the free function rather than a member of the same name. The words are
// built anew each time, so the firmware level is taken at the moment the script is written.
void Calibration_Implementation::ACB_Innov_Script()
{
    ::CLB_Legend_Show(false);
    Innov_Words_Emit(ACB_Innov_Script_Words(FW_Level_70()));
}

void Calibration_Implementation::ACB_Innov_Script_End() { Innov_Words_Emit(ACB_Innov_Script_End_Words(FW_Level_70())); }

void Calibration_Implementation::ACB_Innov_Reset() { ACB_Innov().Reset(); }

void Calibration_Implementation::ACB_Innov_Support_Sample() { ACB_Innov().Support_Sample(); }

void Calibration_Implementation::ACB_Innov_Petrol_Sample() { ACB_Innov().Petrol_Sample(); }

void Calibration_Implementation::ACB_Innov_Compare_Sample() { ACB_Innov().Compare_Sample(); }

void Calibration_Implementation::ACB_Innov_Stage_Init() { ACB_Innov().Stage_Init(); }

void Calibration_Implementation::ACB_Innov_Gas_On() { ACB_Innov().Gas_On(); }

void Calibration_Implementation::ACB_Innov_Offset_Step() { ACB_Innov().Offset_Step(); }

void Calibration_Implementation::ACB_Innov_Calc() { ACB_Innov().Calc(); }

void Calibration_Implementation::ACB_Innov_Finish() { ACB_Innov().Finish(); }

void Calibration_Implementation::ACB_Innov_Vacuum_Resume() { ACB_Innov().Vacuum_Resume(); }

void Calibration_Implementation::ACB_Load_Sample_Reset() { ACB_Innov().Load_Sample_Reset(); }

void Calibration_Implementation::ACB_Load_Sample_Add() { ACB_Innov().Load_Sample_Add(); }

void Calibration_Implementation::ACB_Load_Sample_Store() { ACB_Innov().Load_Sample_Store(); }

bool Calibration_Implementation::ACB_Innov_Converged() { return ACB_Innov().Converged(); }

bool Calibration_Implementation::ACB_Innov_Next_Stage() { return ACB_Innov().Next_Stage(); }

bool Calibration_Implementation::ACB_Innov_Petrol_Seen() { return ACB_Innov().Petrol_Seen(); }

bool Calibration_Implementation::ACB_Innov_Vacuum_Ok() { return ACB_Innov().Vacuum_Ok(); }

void Calibration_Implementation::ACB_Innov_Trace_Add() { ACB_Innov().Trace_Add(); }

// Draws only into a visible monitor, while the host's trace hook asks merely that the window
// exists.
void Calibration_Implementation::ACB_Innov_Trace_Draw()
{
    if (Form_ACB_Monitor && Form_ACB_Monitor->isVisible())
        ACB_Monitor_Trace_Draw(*Form_ACB_Monitor, ACB_Innov().Trace);
}
void Calibration_Implementation::ACB_Innov_Vacuum_Draw()
{
    if (!Form_ACB_Monitor || !Form_ACB_Monitor->isVisible())
        return;
    // The live petrol time and manifold pressure go to the monitor before the vacuum drawing,
    // which compares the same pressure with the stored support and the allowed difference from the
    // settings.
    ACB_Monitor_Live(*Form_ACB_Monitor, Live.Live_Petrol_Avg20.Mean, Live.Live_Press_Coll);
    ACB_Monitor_Vacuum_Draw(*Form_ACB_Monitor, ACB_Innov().Vacuum_Support, Settings.ACB_Vacuum_Diff,
                            Live.Live_Press_Coll);
}

// Lets the host redraw the vacuum without holding an instance; the visibility test is made in the
// member it calls.
void ACB_Innov_Vacuum_Draw() { Calibration_Implementation::Instance().ACB_Innov_Vacuum_Draw(); }
