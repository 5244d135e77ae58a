// The RPM signal tools against the simulated controller on a pseudo-terminal: divider detection
// finds the divider of the simulator's engine, and the sensitivity sweep sends every level once and
// then the saved sensitivity and automatic filter.
#include "tab_rpm_line_fixture.h"

#include "calibration/form_div.h"
#include "calibration/form_rpm.h"
#include "core/settings.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "link_ui/live_actions.h"
#include "link_ui/live_refresh.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class RpmToolsOnTheLine : public Calibration_On_The_Line
{
protected:
    void SetUp() override
    {
        Calibration_On_The_Line::SetUp();
        saved_subscribers = Live_Subscribers.Subscribers;
        saved_config = Config_Object;
        saved_settings = Settings;
        saved_quiet_ms = CFG_Timer_Transmit()->interval();
    }
    void TearDown() override
    {
        Live_Subscribers.Subscribers = saved_subscribers;
        CFG_Timer_Transmit()->setInterval(saved_quiet_ms);
        if (Form_DIV == &div)
            Form_DIV = nullptr;
        if (Form_RPM == &rpm)
            Form_RPM = nullptr;
        div.hide();
        rpm.hide();
        Calibration_On_The_Line::TearDown();
        Config_Object = saved_config;
        Settings = saved_settings;
        Calibration_Data.RPM_Histogram.fill(0);
    }

    // Every value the requests from position `from` carried for parameter id, in order: in the
    // triples of block writes and in five-byte writes of that parameter alone.
    std::vector<quint16> Values_Sent(int id, int from) const
    {
        std::vector<quint16> out;
        const QList<Sim_Frame> frames = sim.frames_received();
        for (int f = from; f < frames.size(); ++f) {
            const QByteArray &r = frames[f].request;
            if (!frames[f].sum_ok || frames[f].address() != 0x1A)
                continue;
            if (frames[f].command() == 50) {
                for (int i = 2; i + 2 < r.size(); i += 3)
                    if (quint8(r[i]) == id)
                        out.push_back(quint16(quint8(r[i + 1]) << 8 | quint8(r[i + 2])));
            } else if (frames[f].command() == id && r.size() == 5) {
                out.push_back(quint16(quint8(r[2]) << 8 | quint8(r[3])));
            }
        }
        return out;
    }

    std::vector<Live_Subscriber> saved_subscribers;
    Config_Class saved_config;
    Settings_Class saved_settings;
    int saved_quiet_ms = 700;
    TForm_DIV div;
    TForm_RPM rpm;
};

TEST_P(RpmToolsOnTheLine, DividerDetectionFindsTheEnginesDivider)
{
    Connect();
    sim::Sim_Engine e = sim.engine();
    e.moving = false;
    e.rpm = 800;
    e.rpm_divider = 3;
    sim.set_engine(e);
    CFG_Transfer.CFG_Controls_Ready = true;
    Live_Subscribers.Add(RPM_Div_Refresh);
    Form_DIV = &div;
    div.show();
    // At the controller's divider 1:5 it reads 800 x 3 / 5.
    ASSERT_EQ(Config_Object.RPM_Source, QStringLiteral("1:5"));
    ASSERT_TRUE(Wait_Until([this] { return div.Run.In.Period == 62500 && Live.Live_RPM == 480; }, Reply_Timeout,
                           "the engine's reading in the window"));
    const QString before = Config_Object.RPM_Source;
    ASSERT_NE(before, QStringLiteral("1:3"));
    const int from = sim.frame_count();
    writes.Action("the divider detection", {50, 69});
    div.Button_DIV_Start->click();
    ASSERT_TRUE(div.Run.Running);
    ASSERT_TRUE(Wait_Until([this] { return !div.Run.Running; }, std::chrono::seconds(30), "the detection ends"));
    EXPECT_EQ(div.Label_DIV_Rem->text(), QStringLiteral("Setting found"));
    EXPECT_EQ(Config_Object.RPM_Source, QStringLiteral("1:3"));
    EXPECT_EQ(sim.param(69) & 0xFF, 3);
    const std::vector<quint16> sent = Values_Sent(69, from);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back() & 0xFF, 3);
    // The controller now reads the engine's own speed.
    ASSERT_TRUE(Wait_Until([] { return Live.Live_RPM == 800; }, Reply_Timeout, "the true speed"));
    Wait_Polls(1);
    writes.Idle("after the detection");
    Wait_Polls(2);
}

TEST_P(RpmToolsOnTheLine, TheSweepSendsEachLevelOnceAndRestoresTheSettings)
{
    Connect();
    sim::Sim_Engine e = sim.engine();
    e.moving = false;
    e.rpm = 800;
    e.sense_low = 150;
    e.sense_high = 900;
    sim.set_engine(e);
    CFG_Transfer.CFG_Controls_Ready = true;
    // A request and reply counted as 200 ms (the line is faster): stages of 20, 50 and 4 replies.
    // The configuration's quiet time is shortened in proportion, so that the automatic filter goes
    // out within the first stages as it does at the controller's own pace.
    Settings.Delay_Offset = 200 - Settings.Delay_Answer;
    CFG_Timer_Transmit()->setInterval(50);
    Live_Subscribers.Add(RPM_Tools_Follow);
    const int saved_level = Config_Object.RPM_Sensitiv;
    const bool saved_auto = Config_Object.RPM_AutoFilter;
    const quint16 saved_word = sim.param(128);
    ASSERT_FALSE(saved_auto);
    ASSERT_TRUE(Wait_Until([] { return Live.Live_RPM == 800; }, Reply_Timeout, "the steady engine"));
    Form_RPM = &rpm;
    rpm.Diagnostics_Mode = true;
    rpm.show();
    rpm.RPM_Diagnostics_Start();
    const int from = sim.frame_count();
    writes.Action("the sensitivity sweep", {34, 50, 92, 128});
    rpm.Button_RPM_StartStop->click();
    ASSERT_TRUE(rpm.Sweep.Running);
    ASSERT_TRUE(Wait_Until([this] { return !rpm.Sweep.Running; }, std::chrono::seconds(90), "the sweep ends"));
    // The last change goes after the configuration's quiet time.
    ASSERT_TRUE(Wait_Until([this] { return !(sim.param(92) & 0x02); }, Reply_Timeout, "the filter back"));
    Wait_Polls(2);
    writes.Idle("after the sweep");

    // Each level once, rising, marked as the sweep's; then the saved level without the mark.
    std::vector<quint16> expected;
    for (int level = 1; level <= 2000; level += level < 10 ? 1 : level < 300 ? 10 : 50) {
        quint8 hi = 0, lo = 0;
        DATA_Sens_To_Bytes(level, hi, lo);
        expected.push_back(quint16(hi << 8 | lo) | 0x8000);
    }
    ASSERT_EQ(expected.size(), 73u);
    expected.push_back(saved_word);
    EXPECT_EQ(Values_Sent(128, from), expected);
    EXPECT_EQ(sim.param(128), saved_word);
    EXPECT_EQ(Config_Object.RPM_Sensitiv, saved_level);
    // The automatic filter on for the sweep, off again after it.
    const std::vector<quint16> filter = Values_Sent(92, from);
    ASSERT_GE(filter.size(), 2u);
    EXPECT_TRUE(filter.front() & 0x02);
    EXPECT_FALSE(filter.back() & 0x02);
    EXPECT_FALSE(sim.param(92) & 0x02);
    EXPECT_FALSE(Config_Object.RPM_AutoFilter);
    EXPECT_TRUE(rpm.Button_RPM_StartStop->isEnabled());
    // The plot: the engine's speed inside the simulator's band, other readings outside it.
    const auto &bins = Calibration_Data.RPM_Histogram;
    EXPECT_EQ(bins[size_t(RPM_Level_Bin(500, 0) - 1)], 800);
    EXPECT_EQ(bins[size_t(RPM_Level_Bin(250, 0) - 1)], 800);
    EXPECT_GT(bins[size_t(RPM_Level_Bin(50, 0) - 1)], 880);
    EXPECT_LT(bins[size_t(RPM_Level_Bin(1500, 0) - 1)], 650);
}

INSTANTIATE_TEST_SUITE_P(Families, RpmToolsOnTheLine, ::testing::Values(687));

} // namespace
