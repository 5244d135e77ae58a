// The innovational program on the line: Start queues its script, the sequencer runs it against the
// controller simulator (control word, car identifier, petrol, ten seconds of support samples, every
// cylinder on gas under direct control, command 60 at the first stage's percentage), and releasing
// Start runs the closing script, which ends the run with the stop result and the engine on petrol.
#include "tab_rpm_line_fixture.h"
#include "calibration/clb_page_controls.h"

#include "calibration/acb_innov.h"
#include "calibration/acb_interpreter.h"
#include "calibration/acb_run.h"
#include "calibration/calibration_forms.h"
#include "core/lng.h"
#include "link/live_data.h"
#include "link/sequencer.h"
#include "link_ui/link_window.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "core/calibration_interface.h"
#include "link_ui/calibration_live_interface.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <QPushButton>

namespace {

using InnovOnTheLine = Calibration_On_The_Line;

// Command 60 carries what the link window makes of the direct-control values.
void Direct_Control_From_The_Window()
{
    ON_CALL(Fake_Link_Window().Frame_Inputs, Direct_Control).WillByDefault([] {
        return Link_Window_Implementation().Direct_Control();
    });
}

TEST_P(InnovOnTheLine, ScriptRunsToItsFirstStageAndTheClosingScriptEndsIt)
{
    Direct_Control_From_The_Window();
    Settings.ACB_SCR_Type = QStringLiteral("Innovational");
    Settings.ACB_Load = true; // starts at once
    Settings.ACB_Vacuum_Ctrl = false;
    Calibration_Data.IC_Values = IC_Values_Record{};
    ACB_Innov().Type = 3;
    TForm_Orvix form;
    Form_Orvix = &form;
    Color_Defaults();
    TForm_ACB_Monitor monitor;
    Form_ACB_Monitor = &monitor;
    Calibration_Data.ACB_Monitor_Open = false;
    monitor.show();
    Calibration_Settings().ACB_Type_List_Build();
    Connect();

    const int from = sim.frame_count();
    writes.Action("the auto calibration started", {34, 45, 50, 53, 60});
    ACB_Bar().Button_ACB_Begin->click();
    ASSERT_TRUE(ACB_Bar().Button_ACB_Begin->isChecked());
    // The first command 60 comes after the ten seconds of support samples.
    const int at60 = sim.wait_for_command(60, 20000, from);
    ASSERT_GE(at60, 0) << "no command 60";
    const std::vector<QByteArray> direct = Requests(60, from);
    ASSERT_FALSE(direct.empty());
    const QByteArray &d = direct.front();
    EXPECT_EQ(quint8(d[2]), 0x03); // percent mode and work flag
    EXPECT_EQ(quint8(d[3]), 30);   // the first stage of type 3
    const int petrol = (quint8(d[6]) << 8) | quint8(d[7]);
    EXPECT_EQ(petrol, ACB_Innov().Petrol_Support);
    EXPECT_GT(petrol, 1000); // the engine's petrol time
    EXPECT_EQ((quint8(d[8]) << 8) | quint8(d[9]), 2000);
    // Before it: control word 128, the car identifier, petrol, status polls, every cylinder on
    // gas with the direct-control mode (12).
    const std::vector<QByteArray> control = Requests(53, from);
    ASSERT_FALSE(control.empty());
    EXPECT_EQ((quint8(control.front()[2]) << 8) | quint8(control.front()[3]), 128);
    EXPECT_FALSE(Requests(45, from).empty());
    EXPECT_GE(Requests(35, from).size(), 10u);
    const std::vector<QByteArray> mode = Requests(34, from);
    ASSERT_GE(mode.size(), 2u);
    EXPECT_EQ(quint8(mode.back()[3]) & 0x0F, 12);
    EXPECT_GT(ACB_Innov().Vacuum_Count, 0);
    // The monitor shows the run: the petrol support and the message of the stage.
    EXPECT_EQ(monitor.Panel_ACB_Innov_Pet_Supp->text(), QString::number(double(petrol / 10) / 100.0, 'f', 2));
    EXPECT_EQ(monitor.Label_ACB_Innov_MSG->text(),
              QString(ACB_Run_Prompt_Text(43)).replace(QStringLiteral("\n\r"), QStringLiteral("\n")));
    Calibration_Live_Views().ACB_Innov_Vacuum_Draw(); // as the live refresh does after each status reply
    EXPECT_FALSE(monitor.Panel_ACB_Innov_Pet_Curr->text().isEmpty());
    EXPECT_FALSE(monitor.Image_ACB_Innov_Vacuum->pixmap().isNull());
    const QString dir = qEnvironmentVariable("INNOV_PICTURE_DIR");
    if (!dir.isEmpty())
        monitor.grab().save(dir + QStringLiteral("/form_acb_monitor_run.png"));

    // Released: the closing script switches to petrol and ends the run.
    const int stop_from = sim.frame_count();
    writes.Action("the auto calibration stopped", {34, 45, 50, 53, 60});
    ACB_Bar().Button_ACB_Begin->click();
    ASSERT_TRUE(Wait_Until([] { return !ACB_Run_Machine().Stopping; }, std::chrono::milliseconds(15000),
                           "the closing script's end"));
    EXPECT_FALSE(Calibration_Data.IC_Values.Percent_Mode || Calibration_Data.IC_Values.Work);
    EXPECT_EQ(ACB_Bar().Label_ACB_Message->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Stoped")));
    const std::vector<QByteArray> petrol_mode = Requests(34, stop_from);
    ASSERT_FALSE(petrol_mode.empty());
    EXPECT_EQ(quint8(petrol_mode.back()[3]) & 0x03, 0x01);
    Wait_Polls(1);
    writes.Idle("after the run");
    Wait_Polls(2); // polling goes on
    monitor.close();
    Form_ACB_Monitor = nullptr;
    Form_Orvix = nullptr;
}

// A whole run of type 2 (about a minute): an engine whose petrol time on gas answers the gas
// offset command 60 delivers (more petrol below 2025 us, less above, well beyond the engine's own
// swing), and whose gas time is the
// offset plus the stage's share of the petrol time. Each stage converges after four steps; the
// curve sent at the end lies on one straight line.
TEST_P(InnovOnTheLine, EveryStageConvergesAndTheCurveSentIsAStraightLine)
{
    Direct_Control_From_The_Window();
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_State_Get).WillByDefault([](int) { return true; });
    Settings.ACB_SCR_Type = QStringLiteral("Innovational");
    Settings.ACB_Load = true;
    Settings.ACB_Vacuum_Ctrl = false;
    Calibration_Data.IC_Values = IC_Values_Record{};
    ACB_Innov().Type = 2;
    TForm_Orvix form;
    Form_Orvix = &form;
    Calibration_Settings().ACB_Type_List_Build();
    Connect();
    sim::Sim_Engine engine = sim.engine(); // moving: steady times would read as no injection
    engine.petrol_us = 2800;
    sim.set_engine(engine);
    Wait_Polls(25); // the smoothed petrol time settles

    const int from = sim.frame_count();
    int seen = from;
    std::vector<int> percents;
    writes.Action("the auto calibration run", {34, 45, 50, 51, 53, 60, 192, 200});
    ACB_Bar().Button_ACB_Begin->click();
    const bool ended = Wait_Until(
        [&] {
            const QList<Sim_Frame> frames = sim.frames_received();
            for (; seen < frames.size(); ++seen) {
                const QByteArray &r = frames[seen].request;
                if (!frames[seen].sum_ok || r.size() < 10 || quint8(r[0]) != 0x1A || quint8(r[1]) != 60)
                    continue;
                const int percent = quint8(r[3]);
                const int petrol = (quint8(r[6]) << 8) | quint8(r[7]);
                const int offset = (quint8(r[8]) << 8) | quint8(r[9]);
                percents.push_back(percent);
                engine.petrol_us = offset > 2025 ? 2500 : 3100;
                engine.gas_us = offset + petrol * percent / 100;
                sim.set_engine(engine);
            }
            return !ACB_Bar().Button_ACB_Begin->isChecked();
        },
        std::chrono::milliseconds(150000), "the run's end");
    ASSERT_TRUE(ended);
    EXPECT_EQ(ACB_Bar().Label_ACB_Message->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Completion")));
    // Both stages were run, four steps each at least.
    ASSERT_GE(percents.size(), 8u);
    EXPECT_EQ(percents.front(), 50);
    EXPECT_EQ(percents.back(), 99);
    EXPECT_GE(std::count(percents.begin(), percents.end(), 50), 4);
    EXPECT_GE(std::count(percents.begin(), percents.end(), 99), 4);
    // The curve sent (command 51): nine points on the line a + F x petrol.
    const std::vector<QByteArray> curves = Requests(51, from);
    ASSERT_FALSE(curves.empty());
    const ACB_Innov_Line line = ACB_Innov().Line;
    EXPECT_GT(line.F, 0.0);
    // The curve runs through (0, a) and its support point, whose gas time is whole microseconds
    // (a + F x p cut to a whole number): its slope is that of those two points, which differs from F
    // by up to 1/p, enough to part the far points from a + F x petrol by several microseconds.
    ASSERT_GT(line.P, 0);
    const double slope = std::trunc(double(line.P) * line.F) / double(line.P);
    const CLB_Points_Class &c = Calibration_Data.CLB_Points;
    for (int k = 1; k <= 8; ++k)
        EXPECT_NEAR(c.Gas[std::size_t(k)], line.A + slope * c.Petrol[std::size_t(k)], 2.0) << "point " << k;
    EXPECT_FALSE(Calibration_Data.IC_Values.Percent_Mode || Calibration_Data.IC_Values.Work);
    Wait_Polls(1);
    writes.Idle("after the run");
    Wait_Polls(2);
    Form_Orvix = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Families, InnovOnTheLine, ::testing::Values(385));

} // namespace
