// The windows of the innovational calibration and of direct injection control: the monitor, the
// diagram control, the direct-control window and the comparison window with its measurement.
#include "calibration/acb_innov.h"
#include "calibration/calibration_forms.h"
#include "link/calibration_link_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Does nothing unless INNOV_PICTURE_DIR is set, so a normal run writes no images. The result of
// the save is ignored, so a missing directory does not fail a test.
void Picture(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("INNOV_PICTURE_DIR");
    if (!dir.isEmpty())
        w.grab().save(QDir(dir).filePath(QLatin1String(name)));
}

// The windows talk to each other through global form pointers, Calibration_Data, Live, Settings
// and the action queue, so each test has to start and end with these at their defaults. Otherwise
// an open flag or a queued action from one test would show up in the next.
class InnovWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Calibration_Data.IC_Values = IC_Values_Record{};
        Calibration_Data.ACB_Compare_Open = Calibration_Data.ACB_Measure_Armed = false;
        Live = Live_Values_Record{};
        Action_Queue_Clear();
    }
    void TearDown() override
    {
        // The forms are locals of the test body and are already destroyed when this runs, so the
        // global pointers dangle until they are cleared here.
        Form_CTRL = nullptr;
        Form_ACB = nullptr;
        Form_ACB_Monitor = nullptr;
        Form_DC = nullptr;
        Calibration_Data.IC_Values = IC_Values_Record{};
        Calibration_Data.ACB_Compare_Open = Calibration_Data.ACB_Measure_Armed = Calibration_Data.ACB_Monitor_Open = false;
        Calibration_Data.IC_Forced_Gas = false;
        Live = Live_Values_Record{};
        Action_Queue_Clear();
        Settings = Settings_Class{};
    }
};

} // namespace

TEST_F(InnovWindows, DiagramControlDefaultsGiveTheFactorAndLayTheLine)
{
    auto form = std::make_unique<TForm_DC>();
    Form_DC = form.get();
    form->show();
    // With G50 = 2000 and G1 = 4000, "a" is 2 x 2000 - 4000 = 0, and "F" is 4000 / 3000 = 1.33 for
    // the default petrol time of 3000.
    EXPECT_EQ(form->Label_DC_Calc_a->text(), QStringLiteral("Calc \"a\" = 0"));
    EXPECT_EQ(form->Label_DC_Calc_F->text(), QStringLiteral("Calc \"F\" = 1.33"));
    EXPECT_EQ(ACB_Innov().G50, 2000);
    EXPECT_EQ(ACB_Innov().G1, 4000);
    EXPECT_EQ(Calibration_Data.CLB_Points.Gas[0], 0);
    EXPECT_EQ(Calibration_Data.CLB_Points.Petrol[1], 2100); // 3000 - 30 %
    // A petrol time of zero must still give a finite factor; it is so small that two decimals show
    // it as 0.00.
    form->UpDown_DC_Petrol->setValue(0);
    EXPECT_EQ(form->Label_DC_Calc_F->text(), QStringLiteral("Calc \"F\" = 0.00")); // 0.001
    form->UpDown_DC_Petrol->setValue(3000);
    // Moving only the middle point bends the line: 2 x 2500 - 4000 = 1000.
    form->UpDown_DC_G50->setValue(2500);
    EXPECT_EQ(form->Label_DC_Calc_a->text(), QStringLiteral("Calc \"a\" = 1000"));
    Picture(*form, "form_dc.png");
}

TEST_F(InnovWindows, ComparisonWindowTicksPercentModeAndStepsTheOffsetPerMeasurement)
{
    auto ctrl = std::make_unique<TForm_CTRL>();
    auto cmp = std::make_unique<TForm_ACB>();
    // Both pointers are set before either window is shown, because opening the comparison window
    // changes controls in the direct-control window.
    Form_CTRL = ctrl.get();
    Form_ACB = cmp.get();
    ctrl->show();
    EXPECT_TRUE(Calibration_Data.IC_Values.CTRL_Open);
    EXPECT_TRUE(Calibration_Data.IC_Forced_Gas);
    EXPECT_FALSE(ctrl->CheckBox_CTRL_PerCent->isChecked());
    EXPECT_TRUE(ctrl->UpDown_CTRL_Gas->isEnabled());
    // Drops whatever opening the direct-control window queued, so the 25 taken below comes from
    // opening the comparison window.
    Action_Queue_Clear();
    cmp->show();
    // Opening the comparison window switches the other window to percent mode. The fixed gas time
    // is then locked, while the gas offset stays editable because it is the value the measurement
    // corrects.
    EXPECT_TRUE(ctrl->CheckBox_CTRL_PerCent->isChecked());
    EXPECT_TRUE(Calibration_Data.IC_Values.Percent_Mode);
    EXPECT_FALSE(ctrl->UpDown_CTRL_Gas->isEnabled());
    EXPECT_TRUE(ctrl->UpDown_CTRL_Gas_Offset->isEnabled());
    EXPECT_EQ(Action_Queue_Take(), 25);
    EXPECT_EQ(cmp->Edit_ACB_Timer->text(), QStringLiteral("3.0"));
    EXPECT_EQ(cmp->Label_ACB_Info->text(), QStringLiteral("Timer is off"));
    EXPECT_EQ(cmp->Label_ACB_Pet_Percent->text(), QStringLiteral("Petrol 50%, ms"));

    // On petrol only Pa is refreshed; no measurement runs.
    Live.Live_Work_Mode = 1;
    Live.Live_Petrol_Avg = 3000;
    // The view functions are called directly, in place of a live frame from the controller. In
    // mode 1 the average of 3000 goes to Pa and becomes the reference for the gas reading.
    Calibration_Live_Views().ACB_Compare_Live();
    EXPECT_EQ(cmp->Compare.Pa, 3000);
    EXPECT_FALSE(cmp->Timer_Delay->isActive());
    // On gas the measurement runs its ticks, then steps the offset once and sends it.
    Live.Live_Work_Mode = 4;
    Live.Live_Petrol_Avg = 3300;
    Calibration_Live_Views().ACB_Compare_Live();
    Calibration_Frame_Inputs().ACB_Measure_Start();
    EXPECT_TRUE(cmp->Timer_Delay->isActive());
    // The ticks are made by hand, so the test does not wait three seconds. The text reaches 0.0
    // sec after 30 of them with the offset still at 2000; one more tick does the comparison.
    for (int i = 0; i < 30; ++i)
        ACB_Compare_Timer_Tick(*cmp);
    EXPECT_EQ(cmp->Label_ACB_Info->text(), QStringLiteral("Measurement 0.0 sec"));
    EXPECT_EQ(Calibration_Data.IC_Values.Offset, 2000);
    ACB_Compare_Timer_Tick(*cmp);
    EXPECT_EQ(cmp->Label_ACB_Info->text(), QStringLiteral("Comparison"));
    // Pc = 3300 is above Pa = 3000, so the offset goes up by one increment, 2000 + 50 = 2050. The
    // record, the spin box in the other window and the label here must all agree on it.
    EXPECT_EQ(cmp->Label_ACB_Compar->text(), QStringLiteral("Pc > Pa"));
    EXPECT_EQ(cmp->Label_ACB_Ga->text(), QStringLiteral("+50"));
    EXPECT_EQ(Calibration_Data.IC_Values.Offset, 2050);
    EXPECT_EQ(ctrl->UpDown_CTRL_Gas_Offset->value(), 2050);
    EXPECT_EQ(cmp->Label_ACB_Gas_Offset_Data->text(), QStringLiteral("2050"));
    EXPECT_FALSE(cmp->Timer_Delay->isActive());
    // The new offset is queued for sending with the same action, 25, as on opening.
    EXPECT_EQ(Action_Queue_Take(), 25);
    // Leaving gas stops a measurement.
    Calibration_Frame_Inputs().ACB_Measure_Start();
    Calibration_Work_Mode().ACB_Measure_Stop();
    EXPECT_FALSE(cmp->Timer_Delay->isActive());
    EXPECT_EQ(cmp->Label_ACB_Info->text(), QStringLiteral("Timer is off"));
    Picture(*cmp, "form_acb.png");
    Picture(*ctrl, "form_ctrl.png");

    // The comparison window is closed first, while the direct-control window it works on is still
    // open. Closing the latter also releases the forced gas mode that showing it had set.
    cmp->close();
    EXPECT_FALSE(Calibration_Data.ACB_Compare_Open);
    ctrl->close();
    EXPECT_FALSE(Calibration_Data.IC_Values.CTRL_Open);
    EXPECT_FALSE(Calibration_Data.IC_Forced_Gas);
}

TEST_F(InnovWindows, DirectControlWindowKeepsItsValuesAndSends)
{
    auto ctrl = std::make_unique<TForm_CTRL>();
    Form_CTRL = ctrl.get();
    ctrl->show();
    ctrl->UpDown_CTRL_Gas->setValue(4500);
    ctrl->UpDown_CTRL_Pet->setValue(3300);
    ctrl->UpDown_CTRL_PerCent->setValue(70);
    ctrl->UpDown_CTRL_Gas_Step->setValue(100);
    EXPECT_EQ(ctrl->Label_CTRL_Gas_Step->text(), QStringLiteral("Step 100"));
    EXPECT_EQ(ctrl->UpDown_CTRL_Gas->singleStep(), 100);
    // A reference to the global record, not a copy, so the checks after the click see the changed
    // Work flag.
    const IC_Values_Record &ic = Calibration_Data.IC_Values;
    EXPECT_EQ(ic.Gas, 4500);
    EXPECT_EQ(ic.Petrol, 3300);
    // The box shows the petrol share but the record keeps the rest: 100 - 70 = 30.
    EXPECT_EQ(ic.Percent, 30);
    // Work is set by hand so that the click has something to switch off; the change must also
    // queue action 25.
    Calibration_Data.IC_Values.Work = true;
    Action_Queue_Clear();
    ctrl->Button_WorkMode->click();
    EXPECT_FALSE(ic.Work);
    EXPECT_EQ(Action_Queue_Take(), 25);
    ctrl->CheckBox_CTRL_PerCent->setChecked(true);
    // The percent text is worked out from the averaged petrol time: 70% of 3000 is 2100, shown as
    // 2.10 ms, beside the full 3.00 ms.
    Live.Live_Petrol_Avg20.Mean = 3000;
    Calibration_Live_Views().IC_Percent_Show();
    EXPECT_EQ(ctrl->Label_CTRL_Pet_Percent->text(), QStringLiteral("70% 2.10 ms"));
    EXPECT_EQ(ctrl->Label_CTRL_Pet_Percent_100->text(), QStringLiteral("100% 3.00 ms"));
}

TEST_F(InnovWindows, MonitorShowsTheRunAndTheTechnicianPanelOnlyInServiceMode)
{
    Color_Defaults();
    auto monitor = std::make_unique<TForm_ACB_Monitor>();
    Form_ACB_Monitor = monitor.get();
    // The same window is shown twice, so each show must take the panels and the tolerance from
    // Settings again instead of keeping those of the first pass.
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service ? "service mode" : "normal");
        Settings.Service_Mode = service;
        Settings.ACB_Vacuum_Ctrl = true;
        Settings.ACB_Vacuum_Diff = 15;
        monitor->show();
        EXPECT_TRUE(Calibration_Data.ACB_Monitor_Open);
        EXPECT_EQ(monitor->Panel_ACB_Innov_Secret->isVisible(), service);
        EXPECT_EQ(monitor->Panel_ACB_Innov_MSG->isVisible(), !service);
        EXPECT_EQ(monitor->UpDown_ACB_Innov_Vac_PerCent->value(), 15);
        EXPECT_FALSE(monitor->Label_ACB_Innov_MSG->text().isEmpty());
        // A run's values.
        Live.Live_Press_Coll = 4000;
        Live.Live_Petrol_Avg20.Mean = 3120;
        ACB_Innov_Class &run = ACB_Innov();
        run.Reset();
        // Takes the present pressure and petrol time as the support values. The pressure is
        // changed only afterwards, so that the support stays at 40.00 while the current value
        // reads 43.00.
        run.Support_Sample();
        Live.Live_Press_Coll = 4300;
        Calibration_Live_Views().ACB_Innov_Vacuum_Draw();
        EXPECT_EQ(monitor->Panel_ACB_Innov_Vac_Supp->text(), QStringLiteral("40.00"));
        EXPECT_EQ(monitor->Panel_ACB_Innov_Vac_Curr->text(), QStringLiteral("43.00"));
        EXPECT_EQ(monitor->Panel_ACB_Innov_Pet_Supp->text(), QStringLiteral("3.12"));
        const QImage bar = monitor->Image_ACB_Innov_Vacuum->pixmap().toImage();
        ASSERT_FALSE(bar.isNull());
        // The tolerance window in the middle half, the outer quarters in another colour.
        EXPECT_NE(bar.pixelColor(2, bar.height() / 2), bar.pixelColor(bar.width() / 2 - 20, bar.height() / 2));
        run.Stage_Init();
        run.Petrol_Support = 3000;
        // The readings swing around the support of 3000 by +200, -100, +100 and -200. After these
        // changes of direction the run counts as converged, and since the last reading is below
        // the support, the step shown is negative.
        for (const std::int32_t pc : {3200, 2900, 3100, 2800}) {
            run.Petrol_Compare = pc;
            run.Offset_Step();
            run.Trace_Add();
        }
        EXPECT_TRUE(run.Converged());
        Calibration_Link_Events().ACB_Innov_Trace_Draw();
        EXPECT_EQ(monitor->Label_ACB_Innov_Step->text(), QStringLiteral("- 100"));
        // The type box chooses the stage table.
        monitor->ComboBox_Innov_Type->setCurrentIndex(0);
        // The position in the box is not the type number: entry 0 selects type 6 and entry 1 type
        // 3.
        EXPECT_EQ(run.Type, 6);
        monitor->ComboBox_Innov_Type->setCurrentIndex(1);
        EXPECT_EQ(run.Type, 3);
        monitor->CheckBox_ACB_Innov_Vac_Ctrl->setChecked(false);
        EXPECT_FALSE(Settings.ACB_Vacuum_Ctrl);
        EXPECT_FALSE(monitor->UpDown_ACB_Innov_Vac_PerCent->isEnabled());
        // Ticked again so that the picture shows the vacuum control switched on.
        monitor->CheckBox_ACB_Innov_Vac_Ctrl->setChecked(true);
        Picture(*monitor, service ? "form_acb_monitor_service.png" : "form_acb_monitor.png");
        monitor->close();
        EXPECT_FALSE(Calibration_Data.ACB_Monitor_Open);
    }
}

// The support sits in the middle of the bar, and 4800, which is 20% above it or twice the
// tolerance of 10, already reaches the right end. On a width of 200 the marker stops at 196 on the
// right and at 0 on the left. A tolerance or support of zero gives no scale to place it on, which
// -1 reports.
TEST(InnovVacuumBar, MarkerWithinTheToleranceAndNoneWithoutOne)
{
    struct Row
    {
        const char *name;
        std::int32_t support, diff, current;
        int x;
    };
    const Row rows[] = {
        {"at the support: the middle", 4000, 10, 4000, 100},
        {"at the edge of c", 4000, 10, 4800, 196},
        {"beyond: pinned right", 4000, 10, 6000, 196},
        {"below: pinned left", 4000, 10, 1000, 0},
        {"no tolerance: no marker", 4000, 0, 4000, -1},
        {"no support: no marker", 0, 10, 4000, -1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ACB_Vacuum_Marker_X(r.support, r.diff, r.current, 200), r.x);
    }
}

TEST_F(InnovWindows, SettingsWindowServiceButtonsOpenTheThreeWindows)
{
    auto set = std::make_unique<TForm_ACB_Set>();
    auto dc = std::make_unique<TForm_DC>();
    auto ctrl = std::make_unique<TForm_CTRL>();
    auto cmp = std::make_unique<TForm_ACB>();
    // The buttons reach the windows through these pointers, so they must be set before the first
    // click.
    Form_DC = dc.get();
    Form_CTRL = ctrl.get();
    Form_ACB = cmp.get();
    // The order matters: the comparison window comes last and ticks percent mode in the
    // direct-control window, which is checked after the loop.
    const std::pair<QPushButton *, QWidget *> rows[] = {
        {set->Button_ACB_DC, dc.get()}, {set->Button_ACB_Direct, ctrl.get()}, {set->Button_ACB_Calibration, cmp.get()}};
    for (const auto &[button, window] : rows) {
        SCOPED_TRACE(window->objectName().toStdString());
        // Also shows that the buttons clicked before did not open this window.
        EXPECT_FALSE(window->isVisible());
        button->click();
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(ctrl->CheckBox_CTRL_PerCent->isChecked());
    cmp->close();
    ctrl->close();
}
