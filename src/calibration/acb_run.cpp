// The auto-calibration run on the calibration page: what the interpreter asks of the program is
// done here, on the main window's controls, the link and the calibration curve.

#include "calibration/acb_run.h"
#include "calibration/calibration_implementation_class.h"
#include "calibration/clb_page_controls.h"

#include "calibration/acb_innov.h"
#include "calibration/acb_interpreter.h"
#include "calibration/clb_model.h"
#include "calibration/clb_page.h"
#include "calibration/fac_curves.h"
#include "calibration/fac_curves_page.h"
#include "calibration/fac_nd_controls.h"
#include "calibration/fac_numeric.h"
#include "config/cfg_dependencies.h"
#include "config/cfg_highlight.h"
#include "link/diagnostics_link_interface.h"
#include "core/color_items.h"
#include "config/config_types.h"
#include "config/gas_buttons.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/link_engine.h"
#include "link/ident.h"
#include "link/wire_format.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "config/gas_buttons.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/menus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <optional>

namespace {

// Firmware that gives its correction factors as curves (level 77 and up).
bool FW_Curves() { return FW_Level(77); }

// Adapter through which ACB_Machine reaches the page, the link and the configuration. Most calls
// pass straight through; the state held between calls is the open transmit request and the factors
// saved by Factors_Clear. Page widgets are tested for null before use, so a run can go on while
// the page is not built.
class Page_Host final : public ACB_Host
{
public:
    // Raised by CFG_Transmit and lowered by ACB_Reply_Tick or ACB_Run_Write_Done, whichever
    // notices the end of the write first. Lowering it there keeps the machine from hearing
    // Write_Done twice for one request.
    bool Transmit_Requested = false;

    QString Text(const QString &key) override { return LNG_Text_Or_Key(key); }
    void Script_Error(const QString &text) override { MSG_Show(MSG_Kinds::Text, text, clRed); }
    void Queue_Action(int a) override { Action_Queue_Add(std::uint8_t(a)); }
    void Control_Word_Set(int word) override { Link_Frames.Link_Control_Word = word; }
    void CFG_Transmit(int code) override
    {
        // Raised before the transmit call, so that the request is already on record if
        // ACB_Run_Write_Done is reached from within that call.
        Transmit_Requested = true;
        ::CFG_Transmit(std::uint8_t(code));
    }
    void Prompt_Show(const QString &text, bool) override
    {
        // The prompts join their lines with "\n\r": the label breaks at the "\n" alone.
        if (ACB_Bar().Label_ACB_Message)
            ACB_Bar().Label_ACB_Message->setText(QString(text).remove(QLatin1Char('\r')));
    }
    void Prompt_Color(int kind) override { ACB_Run_Prompt_Color(kind); }
    void Gauge_Show(std::int32_t max, std::int32_t progress) override
    {
        if (!ACB_Bar().Gauge_ACB_Indic)
            return;
        // The maximum is held at 1 or more because a QProgressBar with the range 0..0 shows a busy
        // animation instead of a value. The progress is limited to the same bound: max 0 with
        // progress 5 gives range 0..1 and value 1.
        ACB_Bar().Gauge_ACB_Indic->setMaximum(std::max(1, max));
        ACB_Bar().Gauge_ACB_Indic->setValue(std::clamp(progress, 0, std::max(1, max)));
    }
    bool Begin_Down() override { return ACB_Begin_Down(); }
    void Begin_Release() override
    {
        if (ACB_Bar().Button_ACB_Begin) {
            // The blocker holds back the toggled signal. Begin_Clicked hangs on clicked, which
            // setChecked does not emit, so raising the button here does not run the stop path a
            // second time.
            const QSignalBlocker block(ACB_Bar().Button_ACB_Begin);
            ACB_Bar().Button_ACB_Begin->setChecked(false);
        }
    }
    bool Write_Pending() override { return CFG_Transfer.CFG_Write_Pending; }
    void Cylinders_Gas(const QString &digits) override { ACB_Gas_Marks_Set(digits); }
    std::int32_t Live_RPM() override { return Live.Live_RPM; }
    std::int32_t Live_Petrol_Average() override { return Live.Live_Petrol_Avg; }
    std::int32_t Live_Gas_Average() override { return Live.Live_Gas_Avg; }
    // The cylinder number is forced into 1..8 before it indexes the array: 0 reads cylinder 1 and
    // 9 reads cylinder 8.
    std::int32_t Held_Petrol(int cylinder) override { return Live.Live_Petrol_Inject[std::clamp(cylinder, 1, 8)]; }
    std::array<std::int32_t, 5> Support_Values() override
    {
        // The order is a contract with Supports_Store, which takes the averages by position:
        // difference pressure, manifold pressure, gas temperature, vapour temperature, power.
        // Temp[2] therefore stands before Temp[1]; changing one side alone would put values into
        // the wrong supports.
        return {Live.Live_Press_Diff, Live.Live_Press_Coll, Live.Live_Temp[2], Live.Live_Temp[1], Live.Live_Power};
    }
    void Factors_Clear() override
    {
        // The factors are copied before the zeros of an empty record go in. A second call without
        // Factors_Restore between them would save the zeros as the factors to bring back.
        Saved = ACB_Factors_Take(Config_Object);
        ACB_Factors_Put(Config_Object, ACB_Factors_Record{});
        FAC_Factors_Fill();
    }
    void OBD_Hold() override
    {
        if (FW_Level_70() && Diagnostics_Script_Steps.Registered())
            Diagnostics_Script_Steps().OBD_Hold_Resume(false);
    }
    void Controls_Recolour() override { CFG_Defaults_Highlight(); }
    void Factors_Restore() override
    {
        // Without an earlier Factors_Clear there is nothing to put back and the configuration
        // keeps its factors. The saved record is not emptied afterwards, so a repeated restore
        // writes the same values again.
        if (Saved)
            ACB_Factors_Put(Config_Object, *Saved);
        FAC_Factors_Fill();
        if (FW_Level_70() && Diagnostics_Script_Steps.Registered())
            Diagnostics_Script_Steps().OBD_Hold_Resume(true);
        CFG_Defaults_Highlight();
        if (FW_Curves() && Config_Object.FAC_Diagram_ON)
            FAC_Curves_Default();
    }
    // Averages of the 31 support samples.
    void Supports_Store(const std::array<std::int32_t, 5> &avg, std::int32_t petrol_average) override
    {
        Config_Object.Supp_DiffPress = avg[0];
        Config_Object.OBD_Vacuum = avg[1] + 10;
        // Adding 5 before dividing by 10 rounds a positive average to the nearest whole: 844 gives
        // 84 and 845 gives 85. The next line does the same for the other temperature.
        Config_Object.Supp_TempGas = (avg[2] + 5) / 10;
        Config_Object.Supp_TempVap = (avg[3] + 5) / 10;
        Config_Object.Supp_Power = Param_Field_As_Carried(152, &Config_Class::Supp_Power, avg[4]);   // as the controller reads it
        // The 500 lifts the result by five whole units and the division drops the remainder: an
        // average of 3250 gives 3750 / 100 = 37.
        Config_Object.OBD_Idle_Run = (petrol_average + 500) / 100;
        FAC_Numeric_Fill();
    }
    void Default_Curve(CLB_Points_Class &) override { CLB_Page_Default_Points(); }
    void Idle_Run_Tick() override
    {
        if (CLB_Diagram_Page().CheckBox_CLB_IdleRun)
            CLB_Diagram_Page().CheckBox_CLB_IdleRun->setChecked(true);
    }
    void Diagram_Redraw() override { CLB_Page_Diagram_Draw(); }
    void Run_Ended() override
    {
        // Takes back the 5000 ms that ACB_Start_Stop gave the link's cut-off timer for the length
        // of the run.
        Link_Timer_CutOff()->setInterval(2000);
        if (ACB_Bar().Button_ACB_Begin)
            ACB_Bar().Button_ACB_Begin->setText(LNG_Text_Or_Key(QStringLiteral("Button_ACB_Start")));
        Controls_Enable(true);
        ACB_Run_Controls_Release();
    }

    // Locks the choices a run has already copied into its options, so the page cannot show
    // something other than what is running. It is static because it needs no host state, and
    // ACB_Start_Stop calls it by class name.
    static void Controls_Enable(bool on)
    {
        if (!Form_Orvix)
            return;
        for (QWidget *w : {static_cast<QWidget *>(ACB_Bar().ComboBox_ACB_Type),
                           static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Default),
                           static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Load)})
            if (w)
                w->setEnabled(on);
    }

private:
    // Empty until the first Factors_Clear; Factors_Restore tests this, so that it cannot write
    // default zeros over real factors.
    std::optional<ACB_Factors_Record> Saved;
};

Page_Host &Host()
{
    // Built on first use and shared: the machine raises Transmit_Requested through this object,
    // and the reply functions below read the same flag.
    static Page_Host host;
    return host;
}

// Compares the stored key, not the name shown in the type box, so the answer does not depend on
// the chosen language.
bool Innovational() { return Settings.ACB_SCR_Type == QLatin1String("Innovational"); }

} // namespace

ACB_Machine &ACB_Run_Machine()
{
    // Host() is evaluated as a constructor argument, so the host is complete before the machine
    // is. Statics are destroyed in reverse order, hence the host also outlives the machine at
    // program exit.
    static ACB_Machine machine(Host(), Calibration_Data.CLB_Points, Calibration_Data.CLB_Point_Maximum,
                               Calibration_Data.CLB_Last_Point_Flag);
    return machine;
}

ACB_Run_Events &ACB_Run_Notifier()
{
    // Carries requests to the monitor, the group editor and the lambda group as signals, so this
    // code needs no pointer to their windows. With no receiver connected, an emit has no effect.
    static ACB_Run_Events events;
    return events;
}

bool ACB_Begin_Down()
{
    return ACB_Bar().Button_ACB_Begin && ACB_Bar().Button_ACB_Begin->isChecked();
}

bool Calibration_Implementation::ACB_Begin_Down() { return ::ACB_Begin_Down(); }

// One entry for both directions: the state of the begin button decides whether this starts or
// stops. A caller must therefore set the button before calling, as ACB_Begin does. The start path
// fills the machine's options, locks the controls, keeps the present curve and then hands over to
// the machine or to the innovational sequencer.
void Calibration_Implementation::ACB_Start_Stop()
{
    ACB_Machine &m = ACB_Run_Machine();
    if (!ACB_Begin_Down()) {
        if (Innovational()) {
            // The sequencer runs the innovational script: its closing script stops the run.
            m.Stopping = true;
            Host().Prompt_Color(1);
            m.Result = LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Stoped"));
            emit ACB_Run_Notifier().Monitor_Message(m.Result);
            // Nothing is ended on the spot: the mark, the prompt and the result text are set
            // first, then the action waits its turn in the queue. Stop_Request is left to the
            // programs that were started with m.Start.
            Action_Queue_Add(39);
            return;
        }
        m.Stop_Request();
        return;
    }
    ACB_Run_Options &o = m.Options;
    o.Type = Settings.ACB_SCR_Type;
    const int cylinders = Config_Object.Inject_Num;
    // A copy: the table's steps of a built-in program must not replace the steps and group text the
    // settings file keeps for "ANOTHER".
    Settings_Class run = Settings;
    // Fills the copy with the group text and the steps of the chosen program. Text, steps and
    // ticks below must all be read from this copy; ticks taken from Settings.ACB_Steps would
    // belong to other steps than those the machine receives.
    ACB_Steps_Load(run, cylinders, Live.Live_Press_Coll_Avg20.Mean);
    o.Group_Text = run.ACB_Script;
    o.Steps = run.ACB_Steps;
    o.Ticks = ACB_Timing_Compute(Settings.Delay_Answer, Settings.Delay_Offset, run.ACB_Steps);
    o.OBD_On = FW_Level_70();
    o.Curves_Flag = FW_Curves();
    o.Default_CLB = Settings.ACB_Default_CLB;
    o.Load = Settings.ACB_Load;
    o.Valvetronic = Config_Object.CFG_PI_Valvetronic_ON;
    o.Tilt_Count = ACB_Tilt_Count_For(Settings.ACB_Lambda);
    o.Run_On_Main = true;
    std::int32_t lo = 4000, hi = 5500;
    if (Injector_Type_RPM_Range(0, lo, hi)) {
        o.Window_Min = lo;
        o.Window_Max = hi;
    }
    Page_Host::Controls_Enable(false);
    ACB_Controls_Enable(false);
    ACB_Script_Controls_Enable(false);
    // The run begins with the idle tick off; the machine sets it again through Idle_Run_Tick of
    // the host.
    if (CLB_Diagram_Page().CheckBox_CLB_IdleRun)
        CLB_Diagram_Page().CheckBox_CLB_IdleRun->setChecked(false);
    if (ACB_Bar().Button_ACB_Begin)
        ACB_Bar().Button_ACB_Begin->setText(LNG_Text_Or_Key(QStringLiteral("Button_ACB_Stop")));
    // The curve is kept before either start path below can change it, so the machine holds the
    // points as they stood before the run.
    m.Saved = Calibration_Data.CLB_Points;
    Link_Timer_CutOff()->setInterval(5000);
    if (Innovational()) {
        // m.Start is not called for this program, so what an earlier run left in the machine is
        // cleared by hand. While Running is false, ACB_Reply_Tick returns at once and controller
        // replies do not drive the machine beside the sequencer.
        m.Running = false;
        m.Stopping = false;
        m.Result.clear();
        ACB_Innov_Class &innov = ACB_Innov();
        innov.Window_Min = o.Window_Min;
        innov.Window_Max = o.Window_Max;
        // Controllers of the variant family report no vacuum support.
        emit ACB_Run_Notifier().Monitor_Vacuum_Enable(!FW_Ident.FW_Variant_Flag);
        innov.Start();
        return;
    }
    m.Start();
}

void ACB_Run_Start_Stop() { Calibration_Implementation::Instance().ACB_Start_Stop(); }

// The link was lost: Start up; a running auto-calibration ends with "no connection".
void ACB_Run_Link_Lost()
{
    ACB_Machine &acb = ACB_Run_Machine();
    // Either sign is enough to show a run. ACB_Start_Stop sets Running to false before it starts
    // the innovational program, so the machine's flag alone could miss that one; the button being
    // down covers it.
    const bool begin_down = ACB_Bar().Button_ACB_Begin && ACB_Bar().Button_ACB_Begin->isChecked();
    if (!begin_down && !acb.Running)
        return;
    if (ACB_Bar().Button_ACB_Begin) {
        const QSignalBlocker block(ACB_Bar().Button_ACB_Begin);
        ACB_Bar().Button_ACB_Begin->setChecked(false);
        ACB_Bar().Button_ACB_Begin->setText(LNG_Text_Or_Key("Button_ACB_Start"));
    }
    // Result and label differ on purpose: the result says stopped, the label names the lost
    // connection. The label is written directly because ACB_Reply_Tick shows a result only for a
    // run that ends within its own call.
    acb.Result = LNG_Text_Or_Key("ACB_Prompt_Stoped");
    if (ACB_Bar().Label_ACB_Message)
        ACB_Bar().Label_ACB_Message->setText(LNG_Text_Or_Key("ACB_Prompt_Connect"));
    if (ACB_Bar().Gauge_ACB_Indic)
        ACB_Bar().Gauge_ACB_Indic->setValue(0);
    // The type box is not in this list because ACB_Run_Controls_Release below opens it through
    // ACB_Script_Controls_Enable.
    if (Form_Orvix)
        for (QWidget *w : {static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Default),
                           static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Load)})
            if (w)
                w->setEnabled(true);
    ACB_Run_Controls_Release();
    acb.Gauge_Progress = 0;
    // From here ACB_Reply_Tick does nothing, so replies that arrive once the link is back do not
    // carry the ended run on.
    acb.Running = false;
    acb.Stopping = false;
}

// The confirmation of the start message: the button goes down and the run starts.
void Calibration_Implementation::ACB_Begin()
{
    // Begin_Clicked raised the button while the message was asking. It has to be down again before
    // the next call, which reads it and would otherwise take the stop path.
    if (ACB_Bar().Button_ACB_Begin) {
        const QSignalBlocker block(ACB_Bar().Button_ACB_Begin);
        ACB_Bar().Button_ACB_Begin->setChecked(true);
    }
    ACB_Run_Start_Stop();
}

namespace {

// Button_ACB_Begin: pressed, "on the load" starts at once, else the start message asks first;
// released, the run stops.
void Begin_Clicked(bool down)
{
    Settings.ACB_Active = true;
    // A click has already toggled the button when this handler runs, so on release ACB_Start_Stop
    // finds it up and stops.
    if (!down) {
        LNG_Load();
        ACB_Run_Start_Stop();
        LNG_Free();
        emit ACB_Run_Notifier().Monitor_Close();
        return;
    }
    if (Settings.ACB_Load) {
        ACB_Run_Start_Stop();
        return;
    }
    {
        // The button goes up again until the start message is confirmed. Left down, it would count
        // as a run: ACB_Begin_Down would answer true and a lost link would be treated as the end
        // of a calibration that had not begun.
        const QSignalBlocker block(ACB_Bar().Button_ACB_Begin);
        ACB_Bar().Button_ACB_Begin->setChecked(false);
    }
    if (Innovational())
        emit ACB_Run_Notifier().Monitor_Show();
    MSG_Show(MSG_Kinds::ACB_Prompt, QString(), 0);
}

void Connect_Once()
{
    // Once per main window: the button remembers that its handlers are in place.
    if (!ACB_Bar().Button_ACB_Begin || !ACB_Bar().ComboBox_ACB_Type
        || ACB_Bar().Button_ACB_Begin->property("ACB_Connected").toBool())
        return;
    // The mark lives on the button itself, so a newly built window has a button without it and is
    // connected afresh. The widgets are also the context objects of the connections, which Qt
    // drops when they are destroyed.
    ACB_Bar().Button_ACB_Begin->setProperty("ACB_Connected", true);
    QObject::connect(&Link_Connection(), &Link_Connection_Signals::Disconnected, ACB_Bar().Button_ACB_Begin,
                     ACB_Innov_Link_Lost);
    QObject::connect(ACB_Bar().Button_ACB_Begin, &QPushButton::clicked, ACB_Bar().Button_ACB_Begin, Begin_Clicked);
    // textActivated comes from a choice by the user and not from setCurrentText, so
    // ACB_Type_Select can change the box without calling itself again.
    QObject::connect(ACB_Bar().ComboBox_ACB_Type, &QComboBox::textActivated, ACB_Bar().ComboBox_ACB_Type,
                     [](const QString &text) {
                         // Set here and not in ACB_Type_Select: a choice made by hand turns the
                         // lambda option on, while ACB_Settings_Apply, which selects by code,
                         // leaves the stored option as it is.
                         Settings.ACB_Lambda = true;
                         ACB_Run_Type_Select(text);
                     });
    // clicked is not emitted by setChecked. Code that changes these two boxes must therefore write
    // the setting itself where both are to agree, as ACB_Load_Enable does.
    if (ACB_Bar().CheckBox_ACB_Default)
        QObject::connect(ACB_Bar().CheckBox_ACB_Default, &QCheckBox::clicked, ACB_Bar().CheckBox_ACB_Default,
                         [](bool on) { Settings.ACB_Default_CLB = on; });
    if (ACB_Bar().CheckBox_ACB_Load)
        QObject::connect(ACB_Bar().CheckBox_ACB_Load, &QCheckBox::clicked, ACB_Bar().CheckBox_ACB_Load,
                         [](bool on) { Settings.ACB_Load = on; });
}

} // namespace

// After every controller reply: the sample, the end of a configuration write, the count-down.
void Calibration_Implementation::ACB_Reply_Tick()
{
    ACB_Machine &m = ACB_Run_Machine();
    if (!m.Running)
        return;
    // The order matters: the machine gets the fresh sample first, then the news of a finished
    // write, and last the count-down, so that a step ending on this tick has both already.
    m.Sample(Live.Live_Petrol_Avg, Live.Live_Press_Coll_Avg20.Mean);
    Page_Host &h = Host();
    if (h.Transmit_Requested && !CFG_Transfer.CFG_Write_Pending) {
        h.Transmit_Requested = false;
        m.Write_Done();
    }
    m.Reply_Tick();
    // Running was true at the top, so finding it false here means the run ended during this call.
    // The result is thus shown once; the next reply returns at the first test.
    if (ACB_Bar().Label_ACB_Message && !m.Running && !m.Result.isEmpty())
        ACB_Bar().Label_ACB_Message->setText(m.Result);
}

// The direct way to report a finished write, without waiting for the next reply. It does not look
// at CFG_Write_Pending, so it is to be called when the write has really ended; a call with no run
// or no open request does nothing.
void ACB_Run_Write_Done()
{
    ACB_Machine &m = ACB_Run_Machine();
    Page_Host &h = Host();
    if (!m.Running || !h.Transmit_Requested)
        return;
    h.Transmit_Requested = false;
    m.Write_Done();
}

QString Calibration_Implementation::ACB_Prompt_Text(int n)
{
    // The leading :: is needed: inside the class the plain name finds this one-argument member
    // first, not the free function that also takes the text lookup.
    return ::ACB_Prompt_Text(n, [](const QString &key) { return LNG_Text_Or_Key(key); });
}

QString ACB_Run_Prompt_Text(int n) { return Calibration_Implementation::Instance().ACB_Prompt_Text(n); }

QString ACB_Script_Name(const QString &key) { return Calibration_Implementation::Instance().ACB_Script_Name(key); }

QString Calibration_Implementation::ACB_Script_Name(const QString &key)
{
    if (Settings.Language == QLatin1String("English"))
        return key;
    // Pairs each stored key with the key of its translation. The left side must match the Key
    // texts of the program table exactly, since a key not found here is returned untranslated.
    static const std::pair<const char *, const char *> keys[] = {
        {"Progressive", "ACB_SCR_Progressive"},       {"Only OFFSET calibration", "ACB_SCR_Only_OffSet"},
        {"Fast calibration", "ACB_SCR_Fast_calibration"}, {"High R.P.M. calibration", "ACB_SCR_On_raised_RPM"},
        {"Innovational", "ACB_SCR_Innovational"},     {"ANOTHER", "ACB_SCR_ANOTHER"}};
    for (const auto &[k, language_key] : keys)
        if (key == QLatin1String(k)) {
            const QString text = LNG_Text_Or_Key(QLatin1String(language_key));
            // LNG_Text_Or_Key hands back the key itself when there is no text. In that case the
            // English program name is shown, not an internal name such as ACB_SCR_Progressive.
            return text == QLatin1String(language_key) ? key : text;
        }
    return key;
}

namespace {
QStringList Display_Names()
{
    // Rows count from 1 but the list from 0, so names[0] belongs to row 1. ACB_Type_Choose relies
    // on this order to turn a matching name into a row.
    QStringList names;
    for (int i = 1; i <= ACB_SCR_Count; ++i)
        names << ACB_Script_Name(QLatin1String(ACB_SCR_Table(i).Key));
    return names;
}
} // namespace

void Calibration_Implementation::ACB_Type_List_Build()
{
    if (!ACB_Bar().ComboBox_ACB_Type)
        return;
    // May run at every rebuild, because Connect_Once returns when its mark is already on the
    // button. The names are fetched anew each time and so follow the current language.
    Connect_Once();
    QComboBox *box = ACB_Bar().ComboBox_ACB_Type;
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(Display_Names());
    box->setCurrentText(ACB_Script_Name(Settings.ACB_SCR_Type));
}

namespace {

// A change of the correction curves shown: the page's boxes are read first and follow afterwards,
// and the diagram is drawn again (while page 9 is not built the model alone changes).
void Curves_Change(void (*change)())
{
    // The test for null comes first: with neither the page nor its image built, both pointers
    // would be null, compare equal and pass for a built page.
    const bool page = FAC_Page.Owner && FAC_Page.Owner == FAC_Diagram_Page().Image_FAC;
    if (page)
        FAC_Shown_From_Boxes();
    change();
    if (page) {
        FAC_Boxes_From_Shown();
        FAC_Diagram_Draw();
    }
}

// The pressure-difference and turbo factors into their edits, shown, not sent.
void Valvetronic_Factors_Show()
{
    FAC_ND_Controls *p = FAC_ND_Page();
    if (!p)
        return;
    // The flag is put back to its earlier value and not simply to true, so a caller that had
    // already lowered it does not find it raised after this call.
    const bool ready = CFG_Transfer.CFG_Controls_Ready;
    CFG_Transfer.CFG_Controls_Ready = false;
    const std::pair<TSpinEditFloat *, std::int32_t> shown[] = {{p->EditFloat_CFG_Fac_ND_DiffPressS, Config_Object.Infl_DiffPress_S},
                                                               {p->EditFloat_CFG_Fac_ND_DiffPressB, Config_Object.Infl_DiffPress_B},
                                                               {p->EditFloat_CFG_Fac_ND_Turbo, Config_Object.Infl_Turbo}};
    for (const auto &[edit, value] : shown)
        if (edit)
            edit->Set_Position(value);
    CFG_Transfer.CFG_Controls_Ready = ready;
}

// The pressure-difference and turbo factor groups.
void Valvetronic_Factor_Groups_Enable(bool on)
{
    CFG_Enable_DiffPress_Factor(on);
    CFG_Enable_Turbo_Factor(on);
}

bool Another() { return Settings.ACB_SCR_Type == QLatin1String("ANOTHER"); }

} // namespace

// Closing also withdraws the option: the tick and the setting both go off. Opening leaves them
// alone, so a tick lost by closing does not return by itself.
void ACB_Load_Enable(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(ACB_Bar().CheckBox_ACB_Load), static_cast<QWidget *>(ACB_Bar().Label_ACB_Load)})
        if (w)
            w->setEnabled(on);
    if (on)
        return;
    if (ACB_Bar().CheckBox_ACB_Load)
        ACB_Bar().CheckBox_ACB_Load->setChecked(false);
    Settings.ACB_Load = false;
}

void ACB_Group_Editor_Enable(bool on)
{
    emit ACB_Run_Notifier().Group_Editor_Enable(on);
}

void ACB_Run_Type_Select(const QString &name) { Calibration_Implementation::Instance().ACB_Type_Select(name); }

QString Calibration_Implementation::ACB_Type_Shown()
{
    return ACB_Bar().ComboBox_ACB_Type ? ACB_Bar().ComboBox_ACB_Type->currentText() : QString();
}

// Takes over a program by its display name, from a click or from ACB_Settings_Apply. A possible
// return from Valvetronic is dealt with first, then the name is resolved to a row, and last the
// options that go with that row are set. ANOTHER leaves early because it brings its own options
// from the settings file.
void Calibration_Implementation::ACB_Type_Select(const QString &name)
{
    if (!ACB_Bar().ComboBox_ACB_Type)
        return;
    QComboBox *box = ACB_Bar().ComboBox_ACB_Type;
    const bool valvetronic = Config_Object.CFG_PI_Valvetronic_ON;
    // Read before the box is changed below. ACB_Type_Choose gets the same text and makes the same
    // test for the factors, so both halves of the switch back happen together.
    if (box->currentText() == QLatin1String("Valvetronic") && !valvetronic) {
        // The engine was switched back from Valvetronic: the pressure-difference and manifold
        // curves again from the supports, the two factor groups open again.
        box->setEnabled(true);
        Curves_Change(FAC_Curves_Valvetronic_Off);
        Valvetronic_Factor_Groups_Enable(true);
    }
    // All six rows are passed as enabled; the firmware limit of the innovational program is tested
    // further down, where the page can also explain it.
    const ACB_Type_Choice c = ACB_Type_Choose(Display_Names(), {true, true, true, true, true, true}, name,
                                              box->currentText(), Settings.ACB_SCR_Type, valvetronic, Config_Object);
    if (c.Switched_Back)
        Valvetronic_Factors_Show();
    {
        const QSignalBlocker block(box);
        // A text the list lacks is added first, as a box that is not editable ignores
        // setCurrentText for an unknown entry.
        if (box->findText(c.Shown) < 0)
            box->addItem(c.Shown);
        box->setCurrentText(c.Shown);
    }
    // The name matched no row: the box shows the text, but the stored program and its options stay
    // as they were.
    if (c.Index == 0)
        return;
    if (!Master_Mode && ACB_Bar().Label_ACB_Message)
        ACB_Bar().Label_ACB_Message->setText(LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Start")));
    emit ACB_Run_Notifier().Monitor_Close();
    if (c.Index == ACB_SCR_Another) {
        // The technician's own groups and steps, as the settings file keeps them.
        if (Settings_File_Open())
            Settings_Read_ACB();
        PRM_Free();
        // Written after the file has been read, so the choice just made stands even if the read
        // brings in another program type.
        Settings.ACB_SCR_Type = QLatin1String(ACB_SCR_Table(ACB_SCR_Another).Key);
        emit ACB_Run_Notifier().Group_Text_Read(Settings.ACB_Script); // the editor shows the groups just read
        ACB_Group_Editor_Enable(true);
        // The file's options are those the run takes: the page shows them.
        ACB_Load_Enable(true);
        if (ACB_Bar().CheckBox_ACB_Load)
            ACB_Bar().CheckBox_ACB_Load->setChecked(Settings.ACB_Load);
        if (ACB_Bar().CheckBox_ACB_Default)
            ACB_Bar().CheckBox_ACB_Default->setChecked(Settings.ACB_Default_CLB);
        return;
    }
    if (c.Index == ACB_SCR_Innovational) {
        // Only firmware of level 63 outside the byte-order family runs it: otherwise the page says
        // so and the stored program comes back after 3 s.
        const bool runs = FW_Level_63() && !FW_Ident.FW_Byte_Order_Flag;
        if (runs) {
            Settings.ACB_SCR_Type = QLatin1String(ACB_SCR_Table(c.Index).Key);
            ACB_Load_Enable(false);
        } else {
            ACB_Load_Enable(true);
            if (ACB_Bar().Label_ACB_Message)
                ACB_Bar().Label_ACB_Message->setText(QLatin1Char('"') + c.Shown + QStringLiteral("\" ")
                                                       + LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Algorithm_Disabled")));
            // ACB_SCR_Type was not touched on this path and still names the program to return to.
            // While this action waits, ACB_Settings_Apply does nothing, so the message is not
            // overwritten by it.
            UI_Action_Post(10, 3000);
        }
    } else {
        Settings.ACB_SCR_Type = QLatin1String(ACB_SCR_Table(c.Index).Key);
        if (valvetronic) {
            // No pressure-difference or manifold correction on a Valvetronic engine.
            Curves_Change(FAC_Curves_Valvetronic_On);
            // The configuration is set to 0 first because Valvetronic_Factors_Show fills the edits
            // from it; shown earlier, they would display the old factors.
            Config_Object.Infl_DiffPress_S = 0;
            Config_Object.Infl_DiffPress_B = 0;
            Config_Object.Infl_Turbo = 0;
            Valvetronic_Factors_Show();
            Valvetronic_Factor_Groups_Enable(false);
            ACB_Load_Enable(false);
        } else {
            ACB_Load_Enable(true);
        }
    }
    // The built-in programs: their own groups and steps, from the default curve.
    ACB_Group_Editor_Enable(false);
    emit ACB_Run_Notifier().Lambda_Group_Enable(true);
    if (ACB_Bar().CheckBox_ACB_Default)
        ACB_Bar().CheckBox_ACB_Default->setChecked(true);
    Settings.ACB_Default_CLB = true; // as a click on the box
    box->setEnabled(true);
}

void Calibration_Implementation::ACB_Settings_Apply()
{
    if (!Form_Orvix || UI_Action_Waiting_For(10))
        return;
    // The stored option, not the tick the choice of a built-in program gives.
    const bool default_clb = Settings.ACB_Default_CLB;
    // The selection ticks the default curve for a built-in program. Example: with Progressive and
    // a stored false, the call sets true and the next step puts false back. For ANOTHER the value
    // just read from the file stands.
    ACB_Run_Type_Select(ACB_Script_Name(Settings.ACB_SCR_Type));
    if (!Another())
        Settings.ACB_Default_CLB = default_clb;
    if (ACB_Bar().CheckBox_ACB_Default)
        ACB_Bar().CheckBox_ACB_Default->setChecked(Settings.ACB_Default_CLB);
    if (!Master_Mode && ACB_Bar().Label_ACB_Message)
        ACB_Bar().Label_ACB_Message->setText(LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Start")));
    ACB_Run_Prompt_Color(0);
    Settings.ACB_Vacuum_Ctrl = false;
    if (ACB_Bar().CheckBox_ACB_Load)
        ACB_Bar().CheckBox_ACB_Load->setChecked(Settings.ACB_Load);
}

void ACB_Run_Settings_Apply() { Calibration_Implementation::Instance().ACB_Settings_Apply(); }

void Calibration_Implementation::ACB_Settings_Save()
{
    const Settings_Class &s = Settings;
    Settings_Write_Rows(Settings_Write_Group::Auto_Calibration_Head);
    // The group text has its own key per cylinder count: 4 cylinders write ACB_Script_4. For 7 or
    // any other count no text is written, in line with ACB_Group_Key.
    switch (s.ACB_Cylinders) {
    case 2: case 3: case 4: case 5: case 6: case 8:
        Settings_Key_Write(QStringLiteral("ACB_Script_") + QString::number(s.ACB_Cylinders), s.ACB_Script);
        break;
    default:
        break;
    }
    for (int n = 1; n <= 6; ++n) {
        const ACB_Step_Record &step = s.ACB_Steps[n];
        // The steps hold thousandths, the file whole units: 12000 is written as 12, and so is
        // 12500, because the remainder is dropped. The compare value goes out undivided.
        Settings_Key_Write(QStringLiteral("ACB_Pause_Step_") + QString::number(n), step.Pause / 1000);
        Settings_Key_Write(QStringLiteral("ACB_Stabil_Step_") + QString::number(n), step.Stabil / 1000);
        Settings_Key_Write(QStringLiteral("ACB_Compar_Step_") + QString::number(n), step.Compar);
    }
    Settings_Write_Rows(Settings_Write_Group::Auto_Calibration_Tail);
}

void ACB_Settings_Save() { Calibration_Implementation::Instance().ACB_Settings_Save(); }

void ACB_Run_Prompt_Color(int kind)
{
    Calibration_Data.ACB_Prompt_State = std::uint8_t(std::clamp(kind, 0, 2));
    if (!ACB_Bar().Label_ACB_Message)
        return;
    const Color_Item_Id bg = kind == 1 ? Color_MSG_Error_BG : kind == 2 ? Color_MSG_Complete_BG : Color_MSG_Info_BG;
    Color_Back_Set(ACB_Bar().Label_ACB_Message, Color_Get(bg));
    // The font colour is found as the item right after the background. In Color_Item_Id each of
    // the three background items used here must therefore be followed directly by its font item.
    Color_Font_Set(ACB_Bar().Label_ACB_Message, Color_Get(Color_Item_Id(int(bg) + 1)));
}

// Locks or opens what lies outside the calibration page: the status button, the script button of
// the settings window, the lambda group and the menus. Either window may not exist yet and is then
// passed over.
void ACB_Controls_Enable(bool on)
{
    if (Form_Orvix && Form_Orvix->Button_GEN_Status)
        Form_Orvix->Button_GEN_Status->setEnabled(on);
    if (Form_SET && Form_SET->Button_ACB_Script)
        Form_SET->Button_ACB_Script->setEnabled(on);
    emit ACB_Run_Notifier().Lambda_Group_Enable(on);
    Menu_Enable_Items(on);
}

void ACB_Script_Controls_Enable(bool on)
{
    if (ACB_Bar().ComboBox_ACB_Type)
        ACB_Bar().ComboBox_ACB_Type->setEnabled(on);
    // The group editor serves "ANOTHER" alone: the built-in programs keep theirs closed.
    ACB_Group_Editor_Enable(on && Another());
}

// The counterpart of the two locking calls in ACB_Start_Stop, used by the normal end of a run and
// by a lost link, so both leave the same controls open.
void ACB_Run_Controls_Release()
{
    ACB_Controls_Enable(true);
    ACB_Script_Controls_Enable(true);
}

// Puts exactly the cylinders named in digits on gas: "13" marks 1 and 3 and clears the other six,
// and an empty text clears all eight. The order of the digits has no effect.
void ACB_Gas_Marks_Set(const QString &digits)
{
    // The gas-on request (action 2) sends the marks, not the buttons: the buttons follow the
    // controller's switch states after every reply.
    for (int c = 1; c <= 8; ++c)
        Gas_Buttons.Gas_Buttons_State[std::size_t(c - 1)] = digits.contains(QChar('0' + c)) ? 1 : 0;
    for (int c = 1; c <= 8; ++c)
        Cylinder_Gas_Button_Set(c, digits.contains(QChar('0' + c)));
}
