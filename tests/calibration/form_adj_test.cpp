// The injector adjustment window: per-cylinder panels, factors, the three programs' start and stop,
// the "By_Lambda" run on replies, the stand steps and the settings of each program.
#include "calibration/acb_interpreter.h"
#include "calibration/clb_page_controls.h"
#include "calibration/acb_run.h"
#include "calibration/adj_run.h"
#include "calibration/calibration_forms.h"
#include "core/calibration_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "link/sequencer.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "link/engine_test_util.h"
#include "link/link_window_interface.h"
#include "link_ui/adj_script_display_interface.h"
#include "link_ui/link_window.h"
#include "support/fake_subsystems.h"
#include "support/wait_until.h"
#include "run_fixture.h"
#include "config/calibration_car_file_interface.h"
#include "link/calibration_link_interface.h"
#include "link_ui/calibration_live_interface.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The tests drive the window through the interfaces the rest of the program calls (prompt answers,
// reply ticks, script words) and then read its labels and the state it shares in ADJ, Settings and
// Calibration_Data. The two programs run by the sequencer are checked by the scripts they queue,
// "By_Lambda" by feeding its machine replies until it stops. Cylinders count from 1, and a mode is
// a row of the program table: 0 by lambda, 1 by consumption, 2 by stand.
class AdjustmentWindow : public Adjustment_Run_Test
{
protected:
    void SetUp() override
    {
        Adjustment_Run_Test::SetUp();
        // The same object goes into the global and into the fixture's own pointer. The program
        // finds the window through the global; the fixture keeps its own so that it can still
        // delete the window once the global is cleared.
        Form_ADJ = form = new TForm_ADJ;
        Form_ADJ_Set = set = new TForm_ADJ_Set;
    }
    void TearDown() override
    {
        // The run is marked as ended before the windows go, so that a test which stops half-way
        // through a program does not hand a running machine to the next one.
        ADJ_Machine().Running = false;
        // Both globals are cleared before the deletes, so that nothing called from a destructor or
        // from the base class's TearDown can find a window that is already gone.
        Form_ADJ = nullptr;
        Form_ADJ_Set = nullptr;
        delete form;
        delete set;
        Adjustment_Run_Test::TearDown();
    }
    void Show(int mode)
    {
        // The index and the key name the same table row, so they change together. The row defaults
        // then overwrite the timing in Settings, which is why a test that wants its own timing has
        // to set it after this call. The mode must be a valid row, as it indexes the table
        // directly.
        Settings.ADJ_Script_Index = mode;
        Settings.ADJ_SCR_Type = QLatin1String(Calibration_Data.ADJ_SCR_Table[std::size_t(mode)].Key);
        ADJ_Row_Defaults();
        form->show();
    }
    // The "by lambda" program begun with a pause and a settling time of one second each (the
    // window's row defaults set both again when it shows).
    ACB_Machine &Begin_By_Lambda()
    {
        Settings.ADJ_Pause = Settings.ADJ_Stabil = 1000;
        Show(0);
        Settings.ADJ_Pause = Settings.ADJ_Stabil = 1000;
        // This is the OK of the start message called directly, without a click on Start. The
        // machine it returns is the shared one, so a test can follow its phase and countdown
        // between replies.
        Calibration_Prompt_Answers().ADJ_Begin();
        return ADJ_Machine();
    }
    // Takes the cylinder's number as it is, from 1; slot 0 of the array belongs to no cylinder.
    const ADJ_Cylinder_Panel &Panel(int k) const { return form->Cylinders[std::size_t(k)]; }
    TForm_ADJ *form = nullptr;
    TForm_ADJ_Set *set = nullptr;
};

TEST_F(AdjustmentWindow, ShowingBuildsOnePanelPerCylinderSideBySide)
{
    for (const int n : {2, 4, 8}) {
        SCOPED_TRACE(n);
        // The window has to be hidden first: the panels are built when it shows, and showing a
        // window that is already visible would not bring another show event for the new count.
        form->hide();
        Config_Object.Inject_Num = n;
        Show(0);
        ASSERT_EQ(form->Panel_Count, n);
        for (int k = 1; k <= n; ++k) {
            const ADJ_Cylinder_Panel &p = Panel(k);
            ASSERT_TRUE(p.Factor_Panel && p.UpDown && p.Clear && p.Petrol && p.Gas);
            EXPECT_TRUE(p.Factor_Panel->isVisible());
            EXPECT_EQ(p.Factor->text(), QStringLiteral("1.00"));
            // The up-down works in per cent while the label shows a ratio, so the neutral factor
            // is 100 in one and "1.00" in the other.
            EXPECT_EQ(p.UpDown->value(), 100);
            EXPECT_GE(p.Petrol_Panel->x(), 0);
            EXPECT_LE(p.Petrol_Panel->geometry().right(), form->Panel_ADJ->width());
            if (k > 1) {
                EXPECT_GT(p.Petrol_Panel->x(), Panel(k - 1).Petrol_Panel->geometry().right()) << "no overlap";
            }
        }
        // The slot after the last cylinder must be empty, which proves that the panels of a larger
        // count are not left behind. With 8 cylinders the index stays at 8 instead of going on to
        // 9, and both sides of the comparison are then false.
        EXPECT_EQ(Panel(n + (n < 8 ? 1 : 0)).UpDown == nullptr, n < 8);
    }
}

// The stand programs show each cylinder's measurement in milliseconds (up to "0000.00") in its gas
// panel: the value fits whatever the cylinder count.
TEST_F(AdjustmentWindow, StandMeasurementsFitTheirPanels)
{
    for (const int n : {4, 6, 8}) {
        for (const int mode : {0, 2}) {
            SCOPED_TRACE(testing::Message() << n << " cylinders, mode " << mode);
            form->hide();
            Config_Object.Inject_Num = n;
            Show(mode);
            // Each mode is measured with the longest text expected of it: four digits before the
            // point on the stand, two by lambda.
            const QString widest = mode == 2 ? QStringLiteral("1000.00") : QStringLiteral("10.00");
            for (int k = 1; k <= n; ++k) {
                QLabel *gas = Panel(k).Gas;
                EXPECT_LE(QFontMetrics(gas->font()).horizontalAdvance(widest), gas->width()) << "cylinder " << k;
                // Without this lower limit the width check could be met by shrinking the font
                // until nobody could read it.
                EXPECT_GE(gas->font().pointSize(), 8);
            }
        }
    }
}

TEST_F(AdjustmentWindow, UpDownSetsTheFactorAndCResetsIt)
{
    Show(0);
    // Factors are stored with 128 for 100 %, rounded to the nearest whole number: 80 % is 102.4
    // and becomes 102, 120 % is 153.6 and becomes 154. The label is then worked out from the same
    // factor, 102 / 128 = 0.797, shown as "0.80".
    Panel(2).UpDown->setValue(80);
    EXPECT_EQ(Calibration_Data.Inject_Factors[2], 102);
    EXPECT_EQ(Panel(2).Factor->text(), QStringLiteral("0.80"));
    Panel(2).UpDown->setValue(120);
    EXPECT_EQ(Calibration_Data.Inject_Factors[2], 154);
    Panel(2).Clear->click();
    EXPECT_EQ(Calibration_Data.Inject_Factors[2], 128);
    EXPECT_EQ(Panel(2).Factor->text(), QStringLiteral("1.00"));
    EXPECT_EQ(Panel(2).UpDown->value(), 100);
    // A factor from the controller is shown as it is; the up-down clips only its own position.
    Calibration_Data.Inject_Factors[3] = 200;
    Calibration_Reply_Views().Inject_Factor_Show();
    // 200 / 128 = 1.5625. Showing a factor moves the up-down as well, and that move must not write
    // its clipped position back; the next line checks that the stored 200 has survived it.
    EXPECT_EQ(Panel(3).Factor->text(), QStringLiteral("1.56"));
    EXPECT_EQ(Calibration_Data.Inject_Factors[3], 200);
    // This button resets the factors of the whole window, where Clear in a panel resets only its
    // own cylinder.
    form->Button_ACB_Test_Clear->click();
    EXPECT_EQ(Calibration_Data.Inject_Factors[3], 128);
}

TEST_F(AdjustmentWindow, StandMeasurementsGiveFactorsRelativeToTheirMean)
{
    Show(2);
    // The mean runs over the four cylinders in use: (100 + 100 + 100 + 120) / 4 = 105. A factor is
    // the sample over that mean times 128, so 100 gives 121.9, stored as 122, and 120 gives 146.3,
    // stored as 146. The slots past the fourth cylinder keep the neutral 128.
    ADJ.Values.Sample = {0, 100, 100, 100, 120, 0, 0, 0, 0};
    Calibration_Script_Words().ADJ_Step_Factors();
    EXPECT_EQ(Calibration_Data.Inject_Factors, (std::array<std::int32_t, 9>{0, 122, 122, 122, 146, 128, 128, 128, 128}));
    EXPECT_EQ(Panel(1).Factor->text(), QStringLiteral("0.95"));
    EXPECT_EQ(Panel(4).Factor->text(), QStringLiteral("1.14"));
    // A mean of 0 would be a division by zero, so samples that are all 0 have to end in neutral
    // factors.
    ADJ.Values.Sample = {};
    Calibration_Script_Words().ADJ_Step_Factors();
    EXPECT_EQ(Calibration_Data.Inject_Factors[4], 128) << "all 0: every factor 100 %";
}

TEST_F(AdjustmentWindow, CylinderSampleTakesTheMeasurementWhileBit7IsSet)
{
    Show(2);
    // The digits are the text the script leaves to name the cylinder that the next steps work on.
    // The petrol value and the tolerance must be there before the step runs, as the step derives
    // its window from them.
    ADJ.Group_Digits = QStringLiteral("3");
    ADJ.Values.Petrol[3] = 50;
    Settings.ADJ_Compar = 20;
    Calibration_Script_Words().ADJ_Step_Cylinder();
    EXPECT_TRUE(Calibration_Data.ADJ_Stand.On);
    // The window is the petrol value less the tolerance in per cent: 50 - 50 * 20 / 100 = 40.
    EXPECT_EQ(ADJ.Window, 40);
    EXPECT_TRUE(Panel(3).Pressure->isVisible());
    // Period and time come from the row defaults that Show has set and are copied to the stand
    // when the step begins.
    EXPECT_EQ(Calibration_Data.ADJ_Stand.Period, 100);
    EXPECT_EQ(Calibration_Data.ADJ_Stand.Time, 5000);
    // Bit 7 of the first byte says that the measurement is under way. The value stands in the last
    // bytes, high byte first: 0x0186A0 is 100000, shown divided by 1000 as "100.00".
    Calibration_Data.ADJ_Sample_Buffer = {0x80, 0, 0, 0, 0, 0, 0, 0x01, 0x86, 0xA0};
    Live.Live_Press_Diff = 46;
    EXPECT_TRUE(Calibration_Script_Conditions().ADJ_Cylinder_Sample());
    EXPECT_EQ(ADJ.Values.Sample[3], 100000);
    EXPECT_EQ(Panel(3).Gas->text(), QStringLiteral("100.00")) << "in ms";
    // While it measures, the petrol label shows the live difference up to the cylinder's petrol value.
    EXPECT_EQ(Panel(3).Petrol->text(), QStringLiteral("0.46..0.50"));
    EXPECT_LE(QFontMetrics(Panel(3).Petrol->font()).horizontalAdvance(Panel(3).Petrol->text()), Panel(3).Petrol->width());
    // The bar counts from the lower edge of the window, not from zero: 46 - 40 = 6.
    EXPECT_EQ(Panel(3).Pressure->value(), 6);
    if (!qEnvironmentVariableIsEmpty("ADJ_PICTURE"))
        form->grab().save(qEnvironmentVariable("ADJ_PICTURE") + QStringLiteral("_stand.png"));
    // With bit 7 clear the condition turns false, which tells the script that this cylinder is
    // finished. The same call has to put the display back, hiding the bar and dropping the live
    // part of the petrol label.
    Calibration_Data.ADJ_Sample_Buffer[0] = 0;
    EXPECT_FALSE(Calibration_Script_Conditions().ADJ_Cylinder_Sample());
    EXPECT_FALSE(Panel(3).Pressure->isVisible());
    EXPECT_EQ(Panel(3).Petrol->text(), QStringLiteral("0.50")) << "the petrol value alone again";
    // "0" names no cylinder, so the step reports an error in the prompt instead of working on slot
    // 0.
    ADJ.Group_Digits = QStringLiteral("0");
    Calibration_Script_Words().ADJ_Step_Cylinder();
    EXPECT_EQ(form->Label_ADJ_Prompt->text(), QStringLiteral("GLOBAL ERROR"));
}

TEST_F(AdjustmentWindow, ControlClearTakesDirectControlWhollyOff)
{
    // What the stand and the direct-control window left: flags, percent and the three times.
    Show(2);
    // The record starts from its defaults, so the flags found set later can only be those raised
    // in the next lines.
    Calibration_Data.IC_Values = IC_Values_Record{};
    IC_Values_Record &ic = Calibration_Data.IC_Values;
    ic.Percent_Mode = ic.Work = ic.Stand = true;
    ic.CTRL_Open = true;
    ADJ.Group_Digits = QStringLiteral("2");
    ADJ.Values.Petrol[2] = 50;
    Calibration_Script_Words().ADJ_Step_Cylinder();
    // Makes sure the stand really was on; otherwise the checks after the clear would pass without
    // proving anything.
    ASSERT_TRUE(Calibration_Data.ADJ_Stand.On);
    Calibration_Script_Words().ADJ_Step_Control_Clear();
    EXPECT_FALSE(Calibration_Data.ADJ_Stand.On);
    EXPECT_EQ(Calibration_Data.ADJ_Stand.Period, 0);
    EXPECT_EQ(Calibration_Data.ADJ_Stand.Time, 0);
    EXPECT_EQ(Calibration_Data.ADJ_Stand.Petrol_Raw, 0);
    EXPECT_FALSE(ic.Percent_Mode);
    EXPECT_FALSE(ic.Work);
    EXPECT_FALSE(ic.Stand);
    EXPECT_EQ(ic.Percent, 0);
    EXPECT_EQ(ic.Gas, 0);
    EXPECT_EQ(ic.Petrol, 0);
    EXPECT_EQ(ic.Offset, 0);
    EXPECT_TRUE(ic.CTRL_Open) << "whether the direct-control window is open is not the adjustment's to change";
}

TEST_F(AdjustmentWindow, SequencerProgramsQueueTheirScriptAndTheirClosingScript)
{
    const struct
    {
        // The script numbers each program queues: the one that Start begins with and the one that
        // closes the run.
        int mode, start, stop;
    } rows[] = {{1, 42, 43}, {2, 44, 45}};
    TForm_SET options; // its auto-calibration program button is locked while a run goes on
    Form_SET = &options;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.mode);
        Show(r.mode);
        // By consumption this click only raises the start message, and the button springs back
        // until the message is answered. On the stand the click starts the run at once, so
        // ADJ_Begin is called for mode 1 alone.
        form->Button_ADJ_StartStop->click();
        if (r.mode == 1) {
            EXPECT_FALSE(form->Button_ADJ_StartStop->isChecked()) << "the start message asks first";
            EXPECT_EQ(MSG_Kind, MSG_Kinds::ACB_Prompt);
            EXPECT_FALSE(Settings.ACB_Active) << "its OK starts the adjustment";
            Calibration_Prompt_Answers().ADJ_Begin();
        }
        EXPECT_TRUE(form->Button_ADJ_StartStop->isChecked());
        EXPECT_TRUE(Calibration_Data.ADJ_Active);
        // Queued() hands over what has been queued since it was last read and leaves the queue
        // empty. That is why the check after the second click sees the closing script alone.
        EXPECT_EQ(Queued(), std::vector<int>{r.start});
        EXPECT_EQ(ADJ.Gauge_Max, 310);
        EXPECT_FALSE(form->ComboBox_ADJ_Script->isEnabled());
        EXPECT_FALSE(options.Button_ACB_Script->isEnabled());
        // Releasing Start takes the active flag away at once, but the run is not over: the program
        // choice and the options button stay locked until the closing script reaches its finishing
        // word, which is called by hand below.
        form->Button_ADJ_StartStop->click();
        EXPECT_FALSE(Calibration_Data.ADJ_Active) << "no stand flags once Start is up";
        EXPECT_EQ(Queued(), std::vector<int>{r.stop});
        Calibration_Script_Words().ADJ_Finish();
        EXPECT_TRUE(form->ComboBox_ADJ_Script->isEnabled());
        EXPECT_TRUE(options.Button_ACB_Script->isEnabled());
        EXPECT_FALSE(ADJ.Running);
        form->hide();
    }
    // The options window is a local of this test, so the global must let go of it before the
    // function returns.
    Form_SET = nullptr;
}

// The stand programs run on the link's sequencer: the prompt of control word 9, the gauge progress
// of control word 11 and each tick of the 100 ms counter reach this window while it serves the run
// (the auto-calibration page does not). Word 110 stands for the frame that ends the pass.
TEST_F(AdjustmentWindow, SequencerPromptGaugeAndCounterShowHereInTheStandModes)
{
    Script_Displays_Interface *const fake_displays = Script_Displays.Register(&Link_Window_Implementation());
    ADJ_Script_Display_Interface *const before = ADJ_Script_Display.Register(&ADJ_Script_Display_Instance());
    engine_test::Word_Record_Set(110, true);
    const auto run = [](std::initializer_list<std::int32_t> words) {
        // Every pass starts from a fresh script state, so no counter or leftover word from the
        // previous pass takes part. The words are emitted first, then the program counter goes
        // back to 0 and one step runs them up to the frame word.
        Script_State = Script_State_Class{};
        for (const std::int32_t w : words)
            Script_Emit(w);
        Script_State.Script_PC = 0;
        Script_Step();
    };
    const QString prompt = Calibration_Script_Builders().ACB_Prompt_Text(60);
    ASSERT_FALSE(prompt.isEmpty());
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Show(mode);
        ADJ_Start_Set(true);
        ADJ.Gauge_Max = 300;
        form->Label_ADJ_Prompt->clear();
        // In order: prompt 60, gauge to 37, counter of 5000 ms, end of the pass. At 100 ms a tick
        // the counter lasts for 50 ticks, so it is still running when the gauge is expected to
        // have gone from 37 to 39.
        run({9, 60, 11, 37, 7, 5000, 110});
        EXPECT_EQ(form->Label_ADJ_Prompt->text(), prompt);
        EXPECT_EQ(form->Gauge_ADJ_Process->maximum(), 300);
        EXPECT_EQ(form->Gauge_ADJ_Process->value(), 37);
        // The counter counts down; the gauge goes on by one a tick.
        EXPECT_TRUE(Wait_Until([&] { return form->Gauge_ADJ_Process->value() >= 39; }, std::chrono::milliseconds(3000),
                               "two ticks of the counter"));
        // The counter is stopped before the next check, so that the only tick which could move the
        // gauge is the one the test sends itself.
        Script_Counter_Stop();
        // With Start up the ticks leave the gauge alone.
        ADJ_Start_Set(false);
        const int at = form->Gauge_ADJ_Process->value();
        Script_Displays().Counter_Tick();
        EXPECT_EQ(form->Gauge_ADJ_Process->value(), at);
        form->hide();
    }
    // "By_Lambda" counts by its own replies: the counter's ticks do not move its gauge.
    Show(0);
    ADJ_Start_Set(true);
    ADJ.Gauge_Max = 300;
    run({11, 20, 110});
    EXPECT_EQ(form->Gauge_ADJ_Process->value(), 20);
    Script_Displays().Counter_Tick();
    EXPECT_EQ(form->Gauge_ADJ_Process->value(), 20);
    // While the calibration page serves a run, control word 9 leaves this window's prompt alone.
    Settings.ACB_Active = true;
    ADJ.Prompt = QStringLiteral("kept");
    ADJ_Changed();
    run({9, 60, 110});
    EXPECT_EQ(ADJ.Prompt, QStringLiteral("kept"));
    EXPECT_EQ(form->Label_ADJ_Prompt->text(), QStringLiteral("kept"));
    Settings.ACB_Active = false;
    ADJ_Start_Set(false);
    Script_State = Script_State_Class{};
    // Restored in the reverse order of registering.
    ADJ_Script_Display.Register(before);
    Script_Displays.Register(fake_displays);
}

TEST_F(AdjustmentWindow, AStoppedEngineReleasesStartAndQueuesTheClosingScript)
{
    Show(2);
    form->Button_ADJ_StartStop->click(); // on the stand it starts at once
    ASSERT_TRUE(form->Button_ADJ_StartStop->isChecked());
    EXPECT_EQ(Queued(), std::vector<int>{44});
    // The stop comes from the engine side and not from a click, yet it must have the same two
    // effects: Start is released and script 45 is queued to close the run. The reason is kept as
    // the run's result.
    Calibration_Live_Actions().ADJ_Stop();
    EXPECT_FALSE(form->Button_ADJ_StartStop->isChecked());
    EXPECT_EQ(Queued(), std::vector<int>{45});
    EXPECT_EQ(ADJ.Result, LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Test_Stoped")));
}

TEST_F(AdjustmentWindow, ThePetrolPhaseSumOfThePressureDifferenceIsTheCylindersPetrolValue)
{
    Show(1);
    ADJ.Group_Digits = QStringLiteral("2");
    // The value is the average over the phase, sum over count: 135 / 3 = 45, shown in hundredths
    // as "0.45".
    Calibration_Data.ACB_Avg_Sum[0] = 3LL * 45;
    Calibration_Data.ACB_Avg_Count[0] = 3;
    Live.Found.Measure_Due = true;
    Live.Found.Measure_Petrol_Phase = true;
    Calibration_Live_Actions().ADJ_Live_Sample();
    EXPECT_EQ(ADJ.Values.Petrol[2], 45);
    EXPECT_EQ(Panel(2).Petrol->text(), QStringLiteral("0.45"));
    Live.Found.Measure_Petrol_Phase = false;
    // The sum is set to 0 while the count stays at 3, so a gas phase that wrongly stored its
    // average would turn the 45 into 0.
    Calibration_Data.ACB_Avg_Sum[0] = 0;
    Calibration_Live_Actions().ADJ_Live_Sample();
    EXPECT_EQ(ADJ.Values.Petrol[2], 45) << "the gas phase leaves it";
    ADJ.Group_Digits = QStringLiteral("0");
    Live.Found.Measure_Petrol_Phase = true;
    Calibration_Live_Actions().ADJ_Live_Sample();
    EXPECT_EQ(form->Label_ADJ_Prompt->text(), QStringLiteral("GLOBAL ERROR"));
}

TEST_F(AdjustmentWindow, ALostLinkReleasesBothStartsAndTheNextConnectionStopsTheAdjustment)
{
    auto main_window = std::make_unique<TForm_Orvix>();
    Form_Orvix = main_window.get();
    // A button that is not checkable ignores setChecked, so it is made checkable first.
    ACB_Bar().Button_ACB_Begin->setCheckable(true);
    ACB_Bar().Button_ACB_Begin->setChecked(true);
    ACB_Run_Machine().Running = true;
    Show(2);
    form->Button_ADJ_StartStop->click();
    ASSERT_TRUE(Calibration_Data.ADJ_Active);
    // Read only to empty the queue of the start script, so that the check at the end sees what
    // came after the link was lost.
    Queued();
    Calibration_Link_Events().Runs_Link_Lost();
    EXPECT_FALSE(ACB_Bar().Button_ACB_Begin->isChecked());
    EXPECT_FALSE(ACB_Run_Machine().Running);
    EXPECT_EQ(ACB_Bar().Label_ACB_Message->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Connect")));
    EXPECT_FALSE(form->Button_ADJ_StartStop->isChecked());
    EXPECT_FALSE(Calibration_Data.ADJ_Active) << "no stand flags while the link is down";
    Calibration_Link_Events().ADJ_Start_Stop(); // the connection
    // The queue has not been read since the link was lost, so this covers both events together:
    // the closing script is queued exactly once between them.
    EXPECT_EQ(Queued(), std::vector<int>{45}) << "the closing script clears the stand";
    // Cleared before the main window is destroyed at the end of the test.
    Form_Orvix = nullptr;
}

TEST_F(AdjustmentWindow, ConnectingWithNothingRunningStopsNothing)
{
    Show(1);
    Calibration_Link_Events().ADJ_Start_Stop();
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(ADJ.Running);
}

TEST_F(AdjustmentWindow, ByLambdaRunsEveryCylinderOnRepliesAndSetsFactorsFromTheRatio)
{
    ACB_Machine &m = Begin_By_Lambda();
    ASSERT_TRUE(m.Running);
    EXPECT_EQ(Queued().front(), 3) << "all cylinders to petrol at once";
    for (int c = 1; c <= 4; ++c)
        Live.Live_Petrol_Inject[c] = 3000;
    int replies = 0;
    // The limit on replies turns a program that never ends into a failed check instead of a test
    // that hangs.
    while (m.Running && replies < 5000) {
        // One per cent longer on gas than on petrol: a factor of 104 %.
        Live.Live_Petrol_Avg = m.Petrol_Phase ? 30000 : 30300;
        Calibration_Link_Events().ADJ_Reply_Tick();
        ++replies;
    }
    ASSERT_FALSE(m.Running) << "the program ended";
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // 1.04 * 128 = 133.12, stored as 133. With four cylinders in the run, one per cent on the
        // average counts as four per cent on the factor. The gas value next to it is the petrol
        // value scaled by the plain ratio: 3000 * 30300 / 30000 = 3030.
        EXPECT_EQ(Calibration_Data.Inject_Factors[std::size_t(k)], 133);
        EXPECT_EQ(ADJ.Values.Petrol[std::size_t(k)], 3000);
        EXPECT_EQ(ADJ.Values.Gas[std::size_t(k)], 3030);
        EXPECT_EQ(Panel(k).Factor->text(), QStringLiteral("1.04"));
        EXPECT_FALSE(Panel(k).Gas->autoFillBackground()) << "every mark off at the end";
        EXPECT_TRUE(Panel(k).Gas->styleSheet().contains(QStringLiteral("#008000"))) << "the gas colour stays";
    }
    EXPECT_FALSE(form->Button_ADJ_StartStop->isChecked());
    EXPECT_EQ(form->Label_ADJ_Prompt->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Test_Completion")));
    if (!qEnvironmentVariableIsEmpty("ADJ_PICTURE")) {
        // Changed for the picture alone, after all the checks, so that one factor differs from the
        // rest.
        Calibration_Data.Inject_Factors[2] = 122;
        Calibration_Reply_Views().Inject_Factor_Show();
        form->grab().save(qEnvironmentVariable("ADJ_PICTURE") + QStringLiteral("_lambda.png"));
        set->show();
        set->grab().save(qEnvironmentVariable("ADJ_PICTURE") + QStringLiteral("_set.png"));
    }
}

TEST_F(AdjustmentWindow, ByLambdaRestartsItsWaitWhenTheWriteOfAFactorEnds)
{
    ACB_Machine &m = Begin_By_Lambda();
    ASSERT_TRUE(m.Running);
    for (int c = 1; c <= 4; ++c)
        Live.Live_Petrol_Inject[c] = 3000;
    // Up to the first write of the factors: its wait is counted by the replies of the write.
    int replies = 0;
    while (m.Running && m.Countdown_Reload == 0 && replies < 5000) {
        Calibration_Link_Events().ADJ_Reply_Tick();
        ++replies;
    }
    // More than two replies must be left, or the two ticks that follow could run the wait out and
    // the restart would have nothing to restore.
    ASSERT_GT(m.Countdown_Reload, 2);
    Calibration_Link_Events().ADJ_Reply_Tick();
    Calibration_Link_Events().ADJ_Reply_Tick();
    ASSERT_LT(m.Countdown, m.Countdown_Reload);
    // The flag is taken down by hand so that finding it set again proves that the end of the write
    // raised it.
    m.Pause_Phase = false;
    Calibration_Live_Actions().Write_Done();
    EXPECT_EQ(m.Countdown, m.Countdown_Reload) << "the wait starts again from the end of the write";
    EXPECT_TRUE(m.Pause_Phase);

    // Released Start: nothing restarts.
    ADJ_Start_Set(false);
    // Moves the countdown off its starting value, where a restart would go unnoticed. The stopping
    // flag is lowered as well, which leaves the released Start as the only thing that can hold the
    // restart back.
    --m.Countdown;
    const std::int32_t left = m.Countdown;
    m.Stopping = false;
    Calibration_Live_Actions().Write_Done();
    EXPECT_EQ(m.Countdown, left);
}

TEST_F(AdjustmentWindow, ByLambdaStopsWithoutAPetrolSignal)
{
    Show(0);
    Calibration_Prompt_Answers().ADJ_Begin();
    ACB_Machine &m = ADJ_Machine();
    ASSERT_TRUE(m.Running);
    // The petrol times have not been filled in here, so the very first reply already finds no
    // signal and releases Start. The machine goes on running, because its stop program needs
    // further replies to finish.
    Calibration_Link_Events().ADJ_Reply_Tick();
    EXPECT_FALSE(form->Button_ADJ_StartStop->isChecked());
    const QString failed = LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Test_Failed")) + QLatin1Char(' ')
                           + LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Not_Petrol"));
    EXPECT_EQ(m.Result, failed);
    for (int i = 0; i < 100 && m.Running; ++i)
        Calibration_Link_Events().ADJ_Reply_Tick();
    EXPECT_FALSE(m.Running) << "the stop program ran";
    // The reason for the failure must outlast the stop program, which ends without putting its own
    // message over it.
    EXPECT_EQ(form->Label_ADJ_Prompt->text(), failed);
    EXPECT_TRUE(form->ComboBox_ADJ_Script->isEnabled());
}

TEST_F(AdjustmentWindow, EachProgramKeepsItsOwnTimingKeys)
{
    QTemporaryDir dir;
    PRM_Load_Or_New(dir.filePath(QStringLiteral("settings.ini")));
    Settings.ADJ_SCR_Type = QStringLiteral("By_Stand");
    Settings.ADJ_Pause = 7000;
    Settings.ADJ_Stabil = 8000;
    Settings.ADJ_Compar = 30;
    Settings.ADJ_Period = 50;
    Settings.ADJ_Time = 6000;
    Settings.ADJ_Script_Index = 2;
    Calibration_Settings().ADJ_Settings_Save();
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("ADJ_SCR_Type")), QStringLiteral("By_Stand"));
    // The pause is held in milliseconds but written in whole seconds, 7000 as 7, while the time is
    // written in milliseconds as it stands.
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("ADJ_Pause_By_Stand")), 7);
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("ADJ_Time_By_Stand")), 6000);
    // Saving touches only the keys of the program in use; the other programs' keys are not even
    // created.
    EXPECT_FALSE(PRM_Get_Integer(QStringLiteral("ADJ_Pause_By_Lambda")).has_value());
    PRM_Set_Text(QStringLiteral("ADJ_Stabil_By_Stand"), QStringLiteral("500")); // beyond the editor's range
    // Settings are wiped before each load, so that a value found afterwards can only have come
    // from the file or the defaults.
    Settings = Settings_Class{};
    Calibration_Settings().ADJ_Settings_Load();
    EXPECT_EQ(Settings.ADJ_Script_Index, 2);
    EXPECT_EQ(Settings.ADJ_Pause, 7000);
    // The 500 seconds in the file are cut to the upper limit of 100, and 100 * 1000 gives the
    // milliseconds held in memory.
    EXPECT_EQ(Settings.ADJ_Stabil, 100000);
    EXPECT_EQ(Settings.ADJ_Compar, 30);
    EXPECT_EQ(Settings.ADJ_Period, 50);
    // A program this controller does not offer runs by lambda and stays the stored choice.
    Calibration_Data.ADJ_SCR_Table[2].Enabled = false;
    Settings = Settings_Class{};
    Calibration_Settings().ADJ_Settings_Load();
    // The index says what runs and the type says what was chosen, so here the two differ on
    // purpose. If the type followed the index, the next save would lose the user's choice.
    EXPECT_EQ(Settings.ADJ_Script_Index, 0);
    EXPECT_EQ(Settings.ADJ_SCR_Type, QStringLiteral("By_Stand"));
    Calibration_Data.ADJ_SCR_Table[2].Enabled = true;
    // A program without keys takes its defaults.
    PRM_Set_Text(QStringLiteral("ADJ_SCR_Type"), QStringLiteral("By_Consumption"));
    Settings = Settings_Class{};
    Calibration_Settings().ADJ_Settings_Load();
    EXPECT_EQ(Settings.ADJ_Script_Index, 1);
    EXPECT_EQ(Settings.ADJ_Pause, 3000);
    EXPECT_EQ(Settings.ADJ_Compar, 20);
    PRM_Free();
}

TEST_F(AdjustmentWindow, SettingsWindowShowsTheProgramsTimingAndEnablesByMode)
{
    Show(1);
    set->show();
    EXPECT_EQ(set->ComboBox_ADJ_Script->count(), 3);
    EXPECT_EQ(set->UpDown_ADJ_Pause->value(), 3);
    EXPECT_TRUE(set->UpDown_ADJ_Compar->isEnabled());
    EXPECT_FALSE(set->UpDown_ADJ_Time->isEnabled());
    set->UpDown_ADJ_Pause->setValue(5);
    EXPECT_EQ(Settings.ADJ_Pause, 5000);
    EXPECT_FALSE(form->Button_ADJ_Injector_Loop->isEnabled()) << "only on the stand";
    // Qt sends activated only when a user picks an entry, so a change of index from code would not
    // reach the handler; the signal is sent by hand.
    emit set->ComboBox_ADJ_Script->activated(2);
    EXPECT_EQ(Settings.ADJ_SCR_Type, QStringLiteral("By_Stand"));
    EXPECT_TRUE(set->UpDown_ADJ_Time->isEnabled());
    EXPECT_EQ(set->UpDown_ADJ_Time->value(), 5000);
    EXPECT_TRUE(form->Button_ADJ_Injector_Loop->isEnabled());
    // The choice made in the settings window has to show in the main adjustment window too, as
    // both work on the same program index.
    EXPECT_EQ(form->ComboBox_ADJ_Script->currentIndex(), 2);
}

TEST_F(AdjustmentWindow, FactorKeysOfACarFileFollowTheCylinderCountWithoutTheWindow)
{
    QTemporaryDir dir;
    PRM_Load_Or_New(dir.filePath(QStringLiteral("car.prm")));
    Calibration_Data.Inject_Factors = {0, 110, 120, 130, 140, 150, 160, 170, 180};
    // The number of keys must come from the configured cylinder count, as there are no panels to
    // count here.
    ASSERT_EQ(form->Panel_Count, 0) << "the window was never shown";
    Calibration_Car_File().ADJ_Factors_Car_File_Write();
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("ACB_Inject_Factor4")), 140);
    EXPECT_FALSE(PRM_Get_Integer(QStringLiteral("ACB_Inject_Factor5")).has_value());
    // Filled with a value found nowhere in the file, which shows the slots that the read leaves
    // alone: slot 0 and those past the fourth cylinder stay at 1.
    Calibration_Data.Inject_Factors.fill(1);
    Calibration_Car_File().ADJ_Factors_Car_File_Read();
    EXPECT_EQ(Calibration_Data.Inject_Factors, (std::array<std::int32_t, 9>{1, 110, 120, 130, 140, 1, 1, 1, 1}));
    // The loader's restore: the factors reset, then read again from the file.
    Calibration_Prompt_Answers().ADJ_Factors_Reset();
    Calibration_Car_File().ADJ_Factors_Car_File_Read();
    EXPECT_EQ(Calibration_Data.Inject_Factors[5], 128) << "the loader's restore resets first";
    EXPECT_EQ(Calibration_Data.Inject_Factors[1], 110);
    PRM_Free();
}

} // namespace
