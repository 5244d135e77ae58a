// The injector adjustment run and its window's routines.

#include "calibration/adj_run.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/acb_interpreter.h"
#include "calibration/acb_programs.h"
#include "calibration/acb_run.h"
#include "calibration/calibration_forms.h"
#include "calibration/form_adj.h"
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
#include "mainwindow/form_orvix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>

ADJ_Run_State ADJ;

namespace {

constexpr int Counter_Interval = 100; // Timer_Countner, ms

int Mode() { return std::clamp(Settings.ADJ_Script_Index, 0, 2); }
int Cylinders() { return std::clamp(int(Config_Object.Inject_Num), 0, 8); }
bool Shown() { return Form_ADJ && ADJ.Window_Shown; }
bool Start_Down() { return Form_ADJ && Form_ADJ->Button_ADJ_StartStop && Form_ADJ->Button_ADJ_StartStop->isChecked(); }

void Start_Set(bool down)
{
    if (!Form_ADJ || !Form_ADJ->Button_ADJ_StartStop)
        return;
    const QSignalBlocker block(Form_ADJ->Button_ADJ_StartStop);
    Form_ADJ->Button_ADJ_StartStop->setChecked(down);
    Calibration_Data.ADJ_Active = down && ADJ.Window_Shown;
}

void Prompt_Show(const QString &text)
{
    ADJ.Prompt = text;
    if (Form_ADJ && Form_ADJ->Label_ADJ_Prompt)
        Form_ADJ->Label_ADJ_Prompt->setText(QString(text).remove(QLatin1Char('\r'))); // lines break at "\n" alone
}

// 0 normal, 1 failure, 2 success.
void Prompt_Color(int kind)
{
    static const char *colours[] = {"color: #000080;", "color: #C00000;", "color: #008000;"};
    if (Form_ADJ && Form_ADJ->Label_ADJ_Prompt)
        Form_ADJ->Label_ADJ_Prompt->setStyleSheet(QLatin1String(colours[std::clamp(kind, 0, 2)]));
}

void Gauge_Show()
{
    if (!Form_ADJ || !Form_ADJ->Gauge_ADJ_Process)
        return;
    Form_ADJ->Gauge_ADJ_Process->setMaximum(std::max(1, ADJ.Gauge_Max));
    Form_ADJ->Gauge_ADJ_Process->setValue(std::clamp(ADJ.Gauge_Progress, 0, std::max(1, ADJ.Gauge_Max)));
}

void Mode_Controls_Enable(bool on)
{
    if (!Form_ADJ)
        return;
    for (QWidget *w : {static_cast<QWidget *>(Form_ADJ->ComboBox_ADJ_Script), static_cast<QWidget *>(Form_ADJ->Button_ADJ_Setting),
                       static_cast<QWidget *>(Form_ADJ->Button_ACB_Test_Clear), static_cast<QWidget *>(Form_ADJ->Button_ACB_Test_Receiv),
                       static_cast<QWidget *>(Form_ADJ->Button_ACB_Test_Transmitt)})
        if (w)
            w->setEnabled(on && (w == Form_ADJ->ComboBox_ADJ_Script || w == Form_ADJ->Button_ADJ_Setting || Link_Connected));
    for (int k = 1; k <= 8; ++k) {
        const ADJ_Cylinder_Panel &p = Form_ADJ->Cylinders[std::size_t(k)];
        if (p.UpDown)
            p.UpDown->setEnabled(on);
        if (p.Clear)
            p.Clear->setEnabled(on);
    }
}

void Pressure_Gauges_Hide()
{
    if (!Form_ADJ)
        return;
    for (int k = 1; k <= 8; ++k)
        if (QProgressBar *g = Form_ADJ->Cylinders[std::size_t(k)].Pressure)
            g->hide();
}

void Settle_Controls()
{
    if (Form_ADJ_Set) {
        ADJ_Set_Controls &s = *Form_ADJ_Set;
        for (QWidget *w : {static_cast<QWidget *>(s.UpDown_ADJ_Pause), static_cast<QWidget *>(s.UpDown_ADJ_Stabil),
                           static_cast<QWidget *>(s.ComboBox_ADJ_Script)})
            if (w)
                w->setEnabled(true);
    }
}

// What ADJ_Finish and interpreter word 198 share: the window ready for the next run.
void Run_Closed()
{
    Link_Timer_CutOff()->setInterval(2000);
    ADJ.Gauge_Progress = 0;
    Start_Set(false);
    if (Form_ADJ && Form_ADJ->Button_ADJ_StartStop)
        Form_ADJ->Button_ADJ_StartStop->setText(LNG_Text_Or_Key("Button_ACB_Start"));
    Mode_Controls_Enable(true);
    ACB_Run_Controls_Release();
    ADJ_Marks_Off();
    Settle_Controls();
    ADJ.Running = false;
    ADJ.Started = false;
    Calibration_Data.ADJ_Stand.On = false;
    Pressure_Gauges_Hide();
}

QString Two(double v) { return QString::number(v, 'f', 2); }

// A value label's text colour (olive petrol, green gas), on an opaque background while marked.
void Mark_Style(QLabel *l, bool gas, bool on)
{
    if (!l)
        return;
    l->setAutoFillBackground(on);
    l->setStyleSheet(QLatin1String(gas ? "color: #008000;" : "color: #808000;")
                     + (on ? QStringLiteral(" background-color: #FFFF80;") : QString()));
}

void Set_Label(QLabel *l, const QString &text)
{
    if (l)
        l->setText(text);
}

// ---- By_Lambda on the interpreter -----------------------------------------------------------------

class ADJ_Host final : public ACB_Host
{
public:
    ACB_Machine *M = nullptr;

    QString Text(const QString &key) override { return LNG_Text_Or_Key(key); }
    void Script_Error(const QString &text) override { MSG_Show(MSG_Kinds::Text, text, clRed); }
    void Queue_Action(int a) override { Action_Queue_Add(std::uint8_t(a)); }
    void Control_Word_Set(int word) override { Link_Frames.Link_Control_Word = word; }
    void CFG_Transmit(int code) override { ::CFG_Transmit(std::uint8_t(code)); }
    void Prompt_Show(const QString &text, bool) override { ::Prompt_Show(text); }
    void Prompt_Color(int kind) override { ::Prompt_Color(kind); }
    void Gauge_Show(std::int32_t max, std::int32_t progress) override
    {
        ADJ.Gauge_Max = max;
        ADJ.Gauge_Progress = progress;
        ::Gauge_Show();
    }
    bool Begin_Down() override { return Start_Down(); }
    void Begin_Release() override { Start_Set(false); }
    bool Write_Pending() override { return CFG_Transfer.CFG_Write_Pending; }
    void Cylinders_Gas(const QString &digits) override { ACB_Gas_Marks_Set(digits); }
    std::int32_t Live_RPM() override { return Live.Live_RPM; }
    std::int32_t Live_Petrol_Average() override { return Live.Live_Petrol_Avg; }
    std::int32_t Live_Gas_Average() override { return Live.Live_Gas_Avg; }
    std::int32_t Held_Petrol(int c) override { return Live.Live_Petrol_Inject[std::clamp(c, 1, 8)]; }
    bool ADJ_Group_Next() override
    {
        const bool taken = ::ADJ_Group_Next();
        M->Group_Digits = ADJ.Group_Digits;
        return taken;
    }
    void ADJ_Word(int w) override
    {
        ACB_Machine &m = *M;
        const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
        switch (w) {
        case 100:
            m.Options.Ticks.Steps[1] = Lambda_Ticks().Steps[1];
            m.Pause_Phase = true;
            m.Countdown_Reload = m.Options.Ticks.Wait;
            ::Prompt_Show(LNG_Text_Or_Key("ACB_Prompt_Wait") + QLatin1Char(' ') + LNG_Text_Or_Key("ACB_Prompt_Test_Clear_Factor"));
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
            m.Result = LNG_Text_Or_Key("ACB_Prompt_Test_Completion");
            ADJ.Result = m.Result;
            ::Prompt_Color(2);
            break;
        case 42:
            ADJ.Gauge_Max = m.Options.Ticks.End;
            ADJ.Gauge_Progress = 0;
            ::Gauge_Show();
            break;
        case 198:
            Link_Timer_CutOff()->setInterval(2000);
            ADJ.Gauge_Progress = 0;
            ::Gauge_Show();
            m.Running = false;
            m.Stopping = false;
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
    m.Program.fill(0);
    int pc = 0;
    for (const std::int32_t w : words)
        if (pc < ACB_Program_Size)
            m.Program[std::size_t(++pc)] = w;
    m.PC = 0;
}

void Emit_Script(const std::vector<std::int32_t> &words)
{
    Script_State.Script_PC = 0;
    for (const std::int32_t w : words)
        Script_Emit(w);
    Script_State.Script_PC = 1;
}

} // namespace

ACB_Machine &ADJ_Machine()
{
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
    const bool down = Start_Down();
    // Nothing runs and Start is up (a connection, a stopped engine): nothing to stop.
    if (!down && !ADJ.Started && !ADJ.Running && !m.Running)
        return;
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
            m.Running = true;
            m.Stopping = true;
            m.Result = ADJ.Result;
            Load_Program(m, ADJ_Lambda_Stop_Words());
            m.Countdown = std::max(1, m.Options.Ticks.End);
            break;
        case 1: Action_Queue_Add(43); break;
        default: Action_Queue_Add(45); break;
        }
        return;
    }
    Calibration_Data.ADJ_Active = ADJ.Window_Shown;
    Link_Timer_CutOff()->setInterval(5000);
    ACB_Controls_Enable(false);
    ACB_Script_Controls_Enable(false);
    Mode_Controls_Enable(false);
    if (Form_ADJ_Set)
        for (QWidget *w : {static_cast<QWidget *>(Form_ADJ_Set->UpDown_ADJ_Pause), static_cast<QWidget *>(Form_ADJ_Set->UpDown_ADJ_Stabil),
                           static_cast<QWidget *>(Form_ADJ_Set->ComboBox_ADJ_Script)})
            if (w)
                w->setEnabled(false);
    ADJ_Program_Build();
    if (Mode() == 0) {
        // Word 20 at once: all cylinders to petrol, a wait.
        m.Running = true;
        m.Stopping = false;
        m.Stop_Stepping = false;
        m.Result.clear();
        ADJ.Result.clear();
        m.Group_Digits.clear();
        m.Pause_Phase = true;
        m.Petrol_Phase = true;
        m.Countdown = m.Options.Ticks.Wait;
        m.Gauge_Progress = 0;
        Action_Queue_Add(3);
    }
    if (Form_ADJ && Form_ADJ->Button_ADJ_StartStop)
        Form_ADJ->Button_ADJ_StartStop->setText(LNG_Text_Or_Key("Button_ACB_Stop"));
}

void ADJ_Start_Stop() { Calibration_Implementation::Instance().ADJ_Start_Stop(); }

// Start up, then the stop of ADJ_Start_Stop.
void Calibration_Implementation::ADJ_Stop()
{
    Start_Set(false);
    ADJ_Start_Stop();
}

// The link was lost: both Start buttons up; a running auto-calibration ends with "no connection".
void Calibration_Implementation::Runs_Link_Lost()
{
    Start_Set(false);
    ACB_Machine &acb = ACB_Run_Machine();
    const bool begin_down = ACB_Bar().Button_ACB_Begin && ACB_Bar().Button_ACB_Begin->isChecked();
    if (!begin_down && !acb.Running)
        return;
    if (ACB_Bar().Button_ACB_Begin) {
        const QSignalBlocker block(ACB_Bar().Button_ACB_Begin);
        ACB_Bar().Button_ACB_Begin->setChecked(false);
        ACB_Bar().Button_ACB_Begin->setText(LNG_Text_Or_Key("Button_ACB_Start"));
    }
    acb.Result = LNG_Text_Or_Key("ACB_Prompt_Stoped");
    if (ACB_Bar().Label_ACB_Message)
        ACB_Bar().Label_ACB_Message->setText(LNG_Text_Or_Key("ACB_Prompt_Connect"));
    if (ACB_Bar().Gauge_ACB_Indic)
        ACB_Bar().Gauge_ACB_Indic->setValue(0);
    if (Form_Orvix)
        for (QWidget *w : {static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Default),
                           static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Load)})
            if (w)
                w->setEnabled(true);
    ACB_Run_Controls_Release();
    acb.Gauge_Progress = 0;
    acb.Running = false;
    acb.Stopping = false;
}

void Calibration_Implementation::ADJ_Begin()
{
    Start_Set(true);
    ADJ_Start_Stop();
}

void Calibration_Implementation::ADJ_Reply_Tick()
{
    if (!ADJ.Running)
        return;
    ACB_Machine &m = ADJ_Machine();
    if (Mode() != 0 || !m.Running)
        return;
    if (Start_Down() && Live.Live_Petrol_Inject[1] == 0 && Live.Live_Petrol_Inject[2] == 0
        && Live.Live_Petrol_Inject[3] == 0 && Live.Live_Petrol_Inject[4] == 0) {
        Start_Set(false);
        ADJ_Start_Stop();
        m.Result = LNG_Text_Or_Key("ACB_Prompt_Test_Failed") + QLatin1Char(' ') + LNG_Text_Or_Key("ACB_Prompt_Not_Petrol");
        ADJ.Result = m.Result;
        return;
    }
    m.Sample(Live.Live_Petrol_Avg, Live.Live_Press_Coll_Avg20.Mean);
    if (!m.Pause_Phase) {
        const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
        if (k == 0)
            Prompt_Show(QStringLiteral("GLOBAL ERROR"));
        else if (m.Petrol_Phase)
            ADJ_Petrol_Value(k, m.Petrol_Sum, m.Petrol_Count);
        else {
            ADJ_Gas_Value(k, m.Gas_Sum, m.Gas_Count);
            ADJ_Factor_Set(k, ADJ_Factor_From_Ratio(m.Gas_Sum, m.Gas_Count, m.Petrol_Sum, m.Petrol_Count));
        }
    }
    m.Reply_Tick();
}

void ADJ_Run_Write_Done()
{
    ACB_Machine &m = ADJ_Machine();
    if (ADJ.Running && Mode() == 0 && m.Running)
        m.Write_Done();
}

// Modes 1 and 2: the link summed the differential pressure of the petrol phase.
void Calibration_Implementation::ADJ_Live_Sample()
{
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
    ADJ_Machine().Compared = false;
    ADJ_Machine().Stop_Stepping = false;
    return taken;
}

bool ADJ_Group_Next() { return Calibration_Implementation::Instance().ACB_Group_Next(); }

void Calibration_Implementation::ACB_Group_First_Gas()
{
    const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
    Gas_Buttons_Set_Down(false);
    ACB_Gas_Marks_Set(k >= 1 ? QString(QChar('0' + k)) : QString());
}

void Calibration_Implementation::ADJ_Step_Group_All()
{
    const QString text = ADJ_Group_Text(Config_Object.Inject_Num);
    if (!text.isEmpty())
        ADJ.Group_Text = text;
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
    const bool loop = Form_ADJ && Form_ADJ->CheckBox_ADJ_Stand_Loop && Form_ADJ->CheckBox_ADJ_Stand_Loop->isChecked();
    Emit_Script(ADJ_Stand_Words(FW_Level_70(), Settings.ADJ_Pause, Settings.ADJ_Stabil, loop, 5000 / Counter_Interval));
}

void ADJ_Script_End() { Emit_Script(ADJ_End_Words(FW_Level_70())); }

void Calibration_Implementation::ADJ_Step_Clear_Factors()
{
    Prompt_Show(LNG_Text_Or_Key("ACB_Prompt_Wait") + QLatin1Char(' ') + LNG_Text_Or_Key("ACB_Prompt_Test_Clear_Factor"));
    ADJ_Values_Clear();
    ADJ_Factors_Reset();
}

void Calibration_Implementation::ADJ_Step_Loop_Count()
{
    ++ADJ.Loop_Count;
    if (Form_ADJ && Form_ADJ->Label_ADJ_Stand_Loop)
        Form_ADJ->Label_ADJ_Stand_Loop->setText(LNG_Text_Or_Key("Label_ADJ_Loop") + QLatin1Char(' ') + QString::number(ADJ.Loop_Count));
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
    const std::int32_t petrol = ADJ.Values.Petrol[std::size_t(k)];
    std::int32_t window = std::int32_t(std::int64_t(petrol) * Settings.ADJ_Compar / 100);
    if (Form_ADJ)
        if (QProgressBar *g = Form_ADJ->Cylinders[std::size_t(k)].Pressure) {
            g->setMaximum(std::max(1, window));
            g->setValue(std::max(0, window));
            g->show();
        }
    ADJ.Window = petrol - window;
    Calibration_Data.ADJ_Stand.Petrol_Raw = DATA_MAP_To_Raw(1, ADJ.Window);
    ADJ_Step_Control_Set();
}

bool Calibration_Implementation::ADJ_Cylinder_Sample()
{
    const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
    const ADJ_Stand_Sample s = ADJ_Stand_Sample_Decode(Calibration_Data.ADJ_Sample_Buffer, FW_Ident.FW_Byte_Order_Flag);
    QProgressBar *gauge = Form_ADJ && k >= 1 ? Form_ADJ->Cylinders[std::size_t(k)].Pressure : nullptr;
    if (!s.Measuring || k == 0) {
        if (gauge) {
            gauge->setValue(0);
            gauge->hide();
        }
        return false;
    }
    ADJ.Values.Sample[std::size_t(k)] = std::int32_t(std::min<std::uint32_t>(s.Value, 0x7FFFFFFF));
    if (gauge)
        gauge->setValue(std::clamp(Live.Live_Press_Diff - ADJ.Window, 0, gauge->maximum()));
    if (Form_ADJ)
        Set_Label(Form_ADJ->Cylinders[std::size_t(k)].Petrol,
                  Two(Live.Live_Press_Diff / 100.0) + QStringLiteral("..") + Two(ADJ.Values.Petrol[std::size_t(k)] / 100.0));
    Inject_Factor_Show();
    return true;
}

bool Calibration_Implementation::ADJ_Loop_Active()
{
    const bool down = Form_ADJ && Form_ADJ->Button_ADJ_Injector_Loop && Form_ADJ->Button_ADJ_Injector_Loop->isChecked();
    return down && ADJ_Group_Cylinder(ADJ.Group_Digits) != 0;
}

void Calibration_Implementation::ADJ_Step_Factors()
{
    const int n = Cylinders();
    std::vector<std::int64_t> values;
    for (int k = 1; k <= n; ++k)
        values.push_back(ADJ.Values.Sample[std::size_t(k)]);
    const std::vector<std::int32_t> percent = ADJ_Factors_From_Measurements(values);
    for (int k = 1; k <= n; ++k)
        ADJ_Factor_Set(k, percent[std::size_t(k - 1)]);
}

void Calibration_Implementation::ADJ_Step_Completion()
{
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
    ADJ.Gauge_Progress = ADJ.Gauge_Max;
    Gauge_Show();
}

void ADJ_Mark(int which, bool on)
{
    const int k = ADJ_Group_Cylinder(ADJ.Group_Digits);
    if (k == 0)
        return;
    (which == 0 ? ADJ.Gas_Mark : ADJ.Petrol_Mark)[std::size_t(k)] = on;
    if (!Form_ADJ)
        return;
    const ADJ_Cylinder_Panel &p = Form_ADJ->Cylinders[std::size_t(k)];
    Mark_Style(which == 0 ? p.Gas : p.Petrol, which == 0, on);
}

void Calibration_Implementation::ADJ_Marks_Clear()
{
    ADJ.Gas_Mark.fill(false);
    ADJ.Petrol_Mark.fill(false);
    if (!Form_ADJ)
        return;
    for (int k = 1; k <= ADJ.Panel_Count; ++k) {
        Mark_Style(Form_ADJ->Cylinders[std::size_t(k)].Gas, true, false);
        Mark_Style(Form_ADJ->Cylinders[std::size_t(k)].Petrol, false, false);
    }
}

void ADJ_Marks_Off() { Calibration_Implementation::Instance().ADJ_Marks_Clear(); }

void Calibration_Implementation::ADJ_Progress()
{
    ADJ.Gauge_Progress = ADJ_Progress_Of(ADJ_Group_Cylinder(ADJ.Group_Digits), Settings.ADJ_Pause, Settings.ADJ_Stabil,
                                         Counter_Interval);
    Gauge_Show();
}

// ---- Program, gauge, settings --------------------------------------------------------------------

void ADJ_Gauge_Init()
{
    if (!ADJ.Window_Shown)
        return;
    ACB_Machine &m = ADJ_Machine();
    m.Options.Ticks = ADJ_Host::Lambda_Ticks();
    const QString text = ADJ_Group_Text(Config_Object.Inject_Num);
    if (!text.isEmpty())
        ADJ.Group_Text = text;
    ADJ.Gauge_Max = ADJ_Gauge_Max_Lambda(m.Options.Ticks.Steps[1].Pause, m.Options.Ticks.Steps[1].Stabil, ADJ.Group_Text,
                                         m.Options.Ticks.Wait);
    ADJ.Gauge_Progress = 0;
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
    ADJ.Group_Position = 0;
    ADJ.Group_Digits.clear();
    ADJ_Value_Fonts_Fit();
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
        ADJ.Loop_Count = 0;
        if (Form_ADJ && Form_ADJ->Button_ADJ_Injector_Loop) {
            Form_ADJ->Button_ADJ_Injector_Loop->setEnabled(true);
            Form_ADJ->Button_ADJ_Injector_Loop->setChecked(false);
        }
        Action_Queue_Add(44);
    }
}

void ADJ_Row_Defaults()
{
    const ADJ_SCR_Record &row = Calibration_Data.ADJ_SCR_Table[std::size_t(Mode())];
    Settings.ADJ_Pause = row.Pause * 1000;
    Settings.ADJ_Stabil = row.Stabil * 1000;
    Settings.ADJ_Compar = row.Compar;
    Settings.ADJ_Period = row.Period;
    Settings.ADJ_Time = row.Time;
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
    s.ADJ_Script_Index = mode;
    // A program the connected controller does not offer runs as "By_Lambda" for now, but stays
    // the stored choice (a later controller may offer it); an unknown name is replaced.
    if (!known || mode != 0 || s.ADJ_SCR_Type.isEmpty())
        s.ADJ_SCR_Type = QLatin1String(Calibration_Data.ADJ_SCR_Table[std::size_t(mode)].Key);
    const QString name = Calibration_Data.ADJ_SCR_Table[std::size_t(mode)].Name.isEmpty()
                             ? QLatin1String(Calibration_Data.ADJ_SCR_Table[std::size_t(mode)].English)
                             : Calibration_Data.ADJ_SCR_Table[std::size_t(mode)].Name;
    if (Shown()) {
        if (Form_ADJ->ComboBox_ADJ_Script) {
            const QSignalBlocker block(Form_ADJ->ComboBox_ADJ_Script);
            Form_ADJ->ComboBox_ADJ_Script->setCurrentIndex(Form_ADJ->ComboBox_ADJ_Script->findText(name));
        }
        ADJ_Window_Translate();
        Pressure_Gauges_Hide();
        ADJ_Value_Fonts_Fit();
    }
    if (Form_ADJ_Set && ADJ.Set_Shown && Form_ADJ_Set->ComboBox_ADJ_Script) {
        const QSignalBlocker block(Form_ADJ_Set->ComboBox_ADJ_Script);
        Form_ADJ_Set->ComboBox_ADJ_Script->setCurrentIndex(Form_ADJ_Set->ComboBox_ADJ_Script->findText(name));
    }
    ADJ_Settings_Show();
}

void Calibration_Implementation::ADJ_Script_List_Build()
{
    for (QComboBox *box : {Form_ADJ && ADJ.Window_Shown ? Form_ADJ->ComboBox_ADJ_Script : nullptr,
                           Form_ADJ_Set && ADJ.Set_Shown ? Form_ADJ_Set->ComboBox_ADJ_Script : nullptr}) {
        if (!box)
            continue;
        const QSignalBlocker block(box);
        box->clear();
        for (const ADJ_SCR_Record &row : Calibration_Data.ADJ_SCR_Table)
            if (row.Enabled)
                box->addItem(row.Name.isEmpty() ? QLatin1String(row.English) : row.Name, QLatin1String(row.Key));
    }
    ADJ_Script_Select();
}

void ADJ_Script_List_Build() { Calibration_Implementation::Instance().ADJ_Script_List_Build(); }

void ADJ_Settings_Show()
{
    const int mode = Mode();
    if (Form_ADJ_Set && ADJ.Set_Shown) {
        ADJ_Set_Controls &c = *Form_ADJ_Set;
        const std::pair<QSpinBox *, std::int32_t> editors[] = {{c.UpDown_ADJ_Pause, Settings.ADJ_Pause / 1000},
                                                               {c.UpDown_ADJ_Stabil, Settings.ADJ_Stabil / 1000},
                                                               {c.UpDown_ADJ_Compar, Settings.ADJ_Compar},
                                                               {c.UpDown_ADJ_Period, Settings.ADJ_Period},
                                                               {c.UpDown_ADJ_Time, Settings.ADJ_Time}};
        for (const auto &[box, value] : editors)
            if (box) {
                const QSignalBlocker block(box);
                box->setValue(value);
            }
        if (c.UpDown_ADJ_Compar)
            c.UpDown_ADJ_Compar->setEnabled(mode != 0);
        if (c.UpDown_ADJ_Period)
            c.UpDown_ADJ_Period->setEnabled(mode == 2);
        if (c.UpDown_ADJ_Time)
            c.UpDown_ADJ_Time->setEnabled(mode == 2);
    }
    if (Shown()) {
        for (QWidget *w : {static_cast<QWidget *>(Form_ADJ->CheckBox_ADJ_Stand_Loop), static_cast<QWidget *>(Form_ADJ->Label_ADJ_Stand_Loop),
                           static_cast<QWidget *>(Form_ADJ->Button_ADJ_Injector_Loop)})
            if (w)
                w->setEnabled(mode == 2);
        const bool valves = mode == 2 && (Settings.Service_Mode || Settings.Fault_Trace);
        for (QWidget *w : {static_cast<QWidget *>(Form_ADJ->Button_ADJ_Valve_ON), static_cast<QWidget *>(Form_ADJ->Button_ADJ_Valve_OFF)})
            if (w)
                w->setVisible(valves);
    }
}

void Calibration_Implementation::ADJ_Settings_Load()
{
    Settings_Class &s = Settings;
    QString type;
    if (Settings_Key_Read(QStringLiteral("ADJ_SCR_Type"), type) && s.ADJ_Script_Index == -1)
        s.ADJ_SCR_Type = type;
    ADJ_Script_Select();
    ADJ_Row_Defaults(); // what the file does not hold
    const QLatin1String key(Calibration_Data.ADJ_SCR_Table[std::size_t(Mode())].Key);
    std::int32_t v = 0;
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
}

void ADJ_Settings_Load() { Calibration_Implementation::Instance().ADJ_Settings_Load(); }

void Calibration_Implementation::ADJ_Settings_Save()
{
    Settings_Class &s = Settings;
    if (s.ADJ_Script_Index < 0)
        s.ADJ_Script_Index = 0;
    const QLatin1String key(Calibration_Data.ADJ_SCR_Table[std::size_t(Mode())].Key);
    Settings_Key_Write(QStringLiteral("ADJ_SCR_Type"), s.ADJ_SCR_Type);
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
    for (int k = 1; k <= 8; ++k)
        Calibration_Data.Inject_Factors[std::size_t(k)] = 128;
    Inject_Factor_Show();
}

void ADJ_Factors_Reset() { Calibration_Implementation::Instance().ADJ_Factors_Reset(); }

void Calibration_Implementation::Inject_Factor_Show()
{
    if (!Shown() || ADJ.Panel_Count == 0)
        return;
    const int mode = Mode();
    for (int k = 1; k <= ADJ.Panel_Count; ++k) {
        const ADJ_Cylinder_Panel &p = Form_ADJ->Cylinders[std::size_t(k)];
        const std::size_t i = std::size_t(k);
        Set_Label(p.Petrol, Two(ADJ.Values.Petrol[i] / 100.0));
        Set_Label(p.Gas, mode == 0 ? Two(ADJ.Values.Gas[i] / 100.0) : Two((ADJ.Values.Sample[i] / 10) / 100.0));
        const std::int32_t factor = Calibration_Data.Inject_Factors[i];
        Set_Label(p.Factor, Two(factor / 128.0));
        if (p.UpDown) {
            const QSignalBlocker block(p.UpDown);
            p.UpDown->setValue(ADJ_Percent_From_Factor(factor));
        }
    }
}

void Inject_Factor_Show() { Calibration_Implementation::Instance().Inject_Factor_Show(); }

void ADJ_Petrol_Value(int k, std::int64_t sum, std::int64_t count)
{
    if (count <= 0 || k < 1 || k > 8 || !Shown())
        return;
    const std::int64_t v = Mode() == 0 ? sum / count / 10 : sum / count;
    ADJ.Values.Petrol[std::size_t(k)] = std::int32_t(v);
    Set_Label(Form_ADJ->Cylinders[std::size_t(k)].Petrol, Two(v / 100.0));
}

void ADJ_Gas_Value(int k, std::int64_t sum, std::int64_t count)
{
    if (count == 0 || k < 1 || k > 8 || !Shown())
        return;
    const std::int64_t v = sum / count / 10;
    ADJ.Values.Gas[std::size_t(k)] = std::int32_t(v);
    Set_Label(Form_ADJ->Cylinders[std::size_t(k)].Gas, Two(v / 100.0));
}

void ADJ_Factor_Set(int k, std::int32_t percent)
{
    if (k < 1 || k > 8)
        return;
    percent = std::clamp(percent, 80, 120);
    Calibration_Data.Inject_Factors[std::size_t(k)] = ADJ_Factor_From_Percent(percent);
    if (!Shown() || k > ADJ.Panel_Count)
        return;
    const ADJ_Cylinder_Panel &p = Form_ADJ->Cylinders[std::size_t(k)];
    Set_Label(p.Factor, Two(percent / 100.0));
    if (p.UpDown) {
        const QSignalBlocker block(p.UpDown);
        p.UpDown->setValue(percent);
    }
}

void Calibration_Implementation::ADJ_Factors_Car_File_Write() { ADJ_Factors_Save(Calibration_Data.Inject_Factors, Cylinders()); }

void Calibration_Implementation::ADJ_Factors_Car_File_Read() { ADJ_Factors_Load(Calibration_Data.Inject_Factors, Cylinders()); }

// ---- The sequencer's displays in the adjustment window ---------------------------------------------

namespace {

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
        if (!Start_Down() || Mode() == 0)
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
