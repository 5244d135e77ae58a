// The "Progressive" auto-calibration on the line, four cylinders: the controller simulator's engine
// needs a true amount of gas for its petrol time, and on gas its computer's petrol time answers the
// gas the curve delivers. The run takes its cumulative cylinder groups to gas, recalculates and
// sends the curve, and ends with a curve that meets the demand at idle better than the curve it
// started from.
#include "config/config_implementation_class.h"
#include "tab_rpm_line_fixture.h"
#include "calibration/clb_page_controls.h"

#include "calibration/acb_interpreter.h"
#include "calibration/acb_run.h"
#include "config/gas_buttons.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "core/calibration_interface.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <set>

namespace {

using AutoCalibrationOnTheLine = Calibration_On_The_Line;

TEST_P(AutoCalibrationOnTheLine, ProgressiveOnFourCylindersEndsNearerTheTrueDemand)
{
    // The gas-on request sends the marks the calibration left in the gas buttons' state.
    Gas_Buttons = Gas_Buttons_Class{};
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_State_Get).WillByDefault([](int c) { return Config_Editor_Implementation::Instance().Gas_Buttons_State_Get(c); });
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_State_Clear).WillByDefault([] { Config_Editor_Implementation::Instance().Gas_Buttons_State_Clear(); });
    Settings.ACB_SCR_Type = QStringLiteral("Progressive");
    Settings.ACB_Load = false; // times compared as they are, not "on the load"
    Settings.ACB_Default_CLB = false; // from the controller's own curve
    TForm_Orvix form;
    Form_Orvix = &form;
    Color_Defaults();
    Calibration_Settings().ACB_Type_List_Build();
    Connect();
    ASSERT_EQ(Config_Object.Inject_Num, 4);
    sim::Sim_Gas_Demand demand;
    demand.on = true;
    sim.with_controller([&demand](sim::Sim_Controller &c) { c.demand = demand; });
    sim::Sim_Curve start;
    sim.with_controller([&start](sim::Sim_Controller &c) { start = c.curve(); });
    const double idle = sim.engine().petrol_us;
    // The step times count in replies: one reply stands for a second here, so that each pause and
    // sample takes its few replies and no more.
    Settings.Delay_Offset = 1000;

    const int from = sim.frame_count();
    writes.Action("the auto calibration run", {34, 50, 51, 53, 192, 200});
    ACB_Bar().Button_ACB_Begin->click(); // the start message asks first ...
    Calibration_Prompt_Answers().ACB_Begin();      // ... and its OK starts the run
    ASSERT_TRUE(ACB_Bar().Button_ACB_Begin->isChecked());
    const bool ended = Wait_Until([&] { return !ACB_Run_Machine().Running; }, std::chrono::milliseconds(40000),
                                  "the run's end");
    ASSERT_TRUE(ended) << ACB_Bar().Label_ACB_Message->text().toStdString();
    EXPECT_FALSE(ACB_Bar().Button_ACB_Begin->isChecked());
    EXPECT_EQ(ACB_Bar().Label_ACB_Message->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Completion")));

    // The steps took their cylinder groups to gas one on top of the other: 1, 12, 123, 1234.
    // (command 34: the cylinders in the high half of its mode byte, the work mode in the low half)
    std::vector<int> masks;
    for (const QByteArray &r : Requests(34, from)) {
        const int mode = r.size() > 3 ? quint8(r[3]) & 0x0F : 0;
        const int mask = r.size() > 3 ? quint8(r[3]) >> 4 : 0;
        if (mode == 4 && (masks.empty() || masks.back() != mask))
            masks.push_back(mask);
    }
    EXPECT_EQ(masks, (std::vector<int>{0x01, 0x03, 0x07, 0x0F}));
    EXPECT_FALSE(Requests(51, from).empty()) << "the curve was sent";

    // The curve the controller holds now meets the true demand at idle better than the start curve.
    sim::Sim_Curve final_curve;
    sim.with_controller([&final_curve](sim::Sim_Controller &c) { final_curve = c.curve(); });
    const double need = demand.offset_us + demand.factor * idle;
    const double before = std::abs(sim::Curve_Gas(start, idle) - need);
    const double after = std::abs(sim::Curve_Gas(final_curve, idle) - need);
    EXPECT_LT(after, before) << "need " << need << ", start " << sim::Curve_Gas(start, idle) << ", end "
                             << sim::Curve_Gas(final_curve, idle);
    // The run's end sends the control word (command 53) that it queued once its script stopped.
    ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0; }, Link_Timeout, "the run's end served"));
    Wait_Polls(1);
    writes.Idle("after the run");
    Wait_Polls(2); // polling goes on
    Form_Orvix = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Families, AutoCalibrationOnTheLine, ::testing::Values(385));

} // namespace
