// The "By_Stand" injector adjustment on the line: the sequencer runs the stand script against the
// controller simulator, whose stand measures each injector by its true flow; the factors sent with
// the cylinder data at the end are the measurements relative to their mean.
#include "config/config_implementation_class.h"
#include "tab_rpm_line_fixture.h"

#include "calibration/adj_run.h"
#include "calibration/calibration_forms.h"
#include "config/gas_buttons.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/link_window_interface.h"
#include "link/sequencer.h"
#include "link_ui/adj_script_display_interface.h"
#include "link_ui/link_window.h"
#include "link/calibration_link_interface.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

using AdjustmentOnTheLine = Calibration_On_The_Line;

TEST_P(AdjustmentOnTheLine, ByStandSendsTheFactorsOfItsInjectorFlows)
{
    // The real script displays: the prompt and the gauge of the script reach the window.
    Script_Displays_Interface *const fake_displays = Script_Displays.Register(&Link_Window_Implementation());
    ADJ_Script_Display_Interface *const before = ADJ_Script_Display.Register(&ADJ_Script_Display_Instance());
    // The cylinder gas buttons: the step marks one cylinder, the gas-mode command switches it.
    // The gas-on request sends the marks the calibration left in the gas buttons' state.
    Gas_Buttons = Gas_Buttons_Class{};
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_State_Get).WillByDefault([](int c) { return Config_Editor_Implementation::Instance().Gas_Buttons_State_Get(c); });
    ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Buttons_State_Clear).WillByDefault([] { Config_Editor_Implementation::Instance().Gas_Buttons_State_Clear(); });
    // Command 60 from the program's own direct-control values, as the program sends it.
    ON_CALL(Fake_Link_Window().Frame_Inputs, Direct_Control).WillByDefault([] { return Link_Window_Implementation().Direct_Control(); });
    Connect();
    const int n = std::clamp(int(Config_Object.Inject_Num), 2, 8);
    const std::array<double, 8> flows{1.0, 0.9, 1.1, 0.95, 1.05, 1.0, 0.85, 1.15};
    sim.with_controller([&flows](sim::Sim_Controller &c) {
        c.demand.on = true;
        c.demand.flow = flows;
        c.demand.stand_s = 0.3; // a short measurement keeps the run short
    });
    Settings.ADJ_Script_Index = 2;
    Settings.ADJ_SCR_Type = QStringLiteral("By_Stand");
    ADJ_Row_Defaults();
    Settings.ADJ_Pause = 300;
    Settings.ADJ_Stabil = 300;
    ADJ = ADJ_Run_State{};
    TForm_ADJ form;
    Form_ADJ = &form;
    form.show();
    ASSERT_EQ(form.Panel_Count, n);

    const int from = sim.frame_count();
    writes.Action("the adjustment run on the stand", {34, 45, 50, 52, 60});
    form.Button_ADJ_StartStop->click(); // on the stand it starts at once
    ASSERT_TRUE(form.Button_ADJ_StartStop->isChecked());
    // The script's prompt (control word 9) shows in the window while it runs.
    EXPECT_TRUE(Wait_Until([&] { return form.Label_ADJ_Prompt->text() == Calibration_Script_Builders().ACB_Prompt_Text(60); },
                           std::chrono::milliseconds(8000), "the script's prompt"));
    const bool ended = Wait_Until([&] { return !form.Button_ADJ_StartStop->isChecked(); },
                                  std::chrono::milliseconds(25000), "the run's end");
    ASSERT_TRUE(ended);
    EXPECT_EQ(form.Label_ADJ_Prompt->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Test_Completion")));
    EXPECT_EQ(form.Gauge_ADJ_Process->value(), form.Gauge_ADJ_Process->maximum());

    // Every cylinder was measured on the stand (command 60 with the stand flags) ...
    int stand = 0;
    for (const QByteArray &r : Requests(60, from))
        stand += r.size() > 2 && (quint8(r[2]) & 0x80) ? 1 : 0;
    EXPECT_GE(stand, n);
    // The closing part takes direct control off: the last command 60 carries no flag and no value.
    const std::vector<QByteArray> sixties = Requests(60, from);
    ASSERT_FALSE(sixties.empty());
    const QByteArray &last = sixties.back();
    ASSERT_GE(last.size(), 10);
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(quint8(last[i]), 0) << "byte " << i << " of the last command 60";
    // ... and the factors are the flows relative to their mean, as the cylinder data carried them.
    double mean = 0;
    for (int k = 0; k < n; ++k)
        mean += std::lround(100000 * flows[std::size_t(k)]);
    mean = std::floor(mean / n);
    QByteArray sent;
    for (const QByteArray &r : Requests(52, from))
        if (r.size() > 4 && quint8(r[2]) == 115)
            sent = r;
    ASSERT_FALSE(sent.isEmpty()) << "no cylinder data sent";
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        const double value = std::lround(100000 * flows[std::size_t(k - 1)]);
        const int percent = std::clamp(int(value / mean * 100), 80, 120);
        const int factor = int(percent * 1.28 + 0.5);
        EXPECT_EQ(Calibration_Data.Inject_Factors[std::size_t(k)], factor);
        const int j = (k + 1) / 2; // triple j carries cylinders 2j - 1 and 2j
        EXPECT_EQ(quint8(sent[2 + 3 * (j - 1) + (k % 2 ? 1 : 2)]), factor);
    }
    writes.Idle("after the run");
    Wait_Polls(2); // polling goes on
    form.close();
    Form_ADJ = nullptr;
    ADJ = ADJ_Run_State{};
    ADJ_Script_Display.Register(before);
    Script_Displays.Register(fake_displays);
}

INSTANTIATE_TEST_SUITE_P(Families, AdjustmentOnTheLine, ::testing::Values(385));

} // namespace
