// The oscilloscope on the line: the program's link and port on a pseudo-terminal against the
// controller simulator with its readings held still, the live decoder's samples going into the
// recording, the page's traces drawn after every reply; the recording then opens on screen 1.

#include "link/engine_test_util.h"

#include "controller-sim/controller_sim.h"
#include "core/globals.h"
#include "core/settings.h"
#include "diagnostics/osc_page.h"
#include "diagnostics/osc_page_controls.h"
#include "link/live_data.h"
#include "link_ui/live_actions.h"
#include "mainwindow/color_scheme.h"
#include "support/fake_link_window.h"
#include "support/sim_writes.h"
#include "support/main_window_test.h"
#include "support/wait_until.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class OSC_On_The_Line : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine_test::Line_Reset();
                Settings.CFG_File_Name = QStringLiteral("QV000123.cfg");
        Color_Defaults();
        Saved_Dir = Oscilloscope_Dir;
        Oscilloscope_Dir = dir.path() + u'/';
        Saved_Subscribers = Live_Subscribers.Subscribers;
        Live_Subscribers.Add(OSC_Sample_Take); // the decoder's part of a recording
        form = Main_Window_Open();
        OSC_Page_Init();
        ON_CALL(Fake_Link_Window().Reply_Window, OSC_Begin_Down).WillByDefault([this] {
            return form && page()->Button_OSC_Begin->isChecked();
        });
    }
    void TearDown() override
    {
        if (port) {
            port->Com_Close();
            ComPort = nullptr;
            port.reset();
        }
        writes.Check_And_Restart();
        sim.stop();
        Main_Window_Close(form);
        Live_Subscribers.Subscribers = Saved_Subscribers;
        Oscilloscope_Dir = Saved_Dir;
        engine_test::Engine_Reset();
    }

    void Connect()
    {
        sim::Sim_Firmware fw;
        fw.version = 687;
        fw.name = QStringLiteral("BVflux6");
        writes.Check_And_Restart();
        ASSERT_TRUE(sim.start(fw)) << sim.error().toStdString();
        sim.with_controller([](sim::Sim_Controller &c) { c.engine.moving = false; });
        Sim_Line_Options line;
        line.baud = 115200;
        sim.set_line(line);
        Settings.Port_Name = sim.slave_path();
        port = std::make_unique<TComPort>();
        port->Set_Port(sim.slave_path());
        Link_Engine_Init(port.get());
        port->Com_Open();
        ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout,
                               "connect script done"));
    }

    // The oscilloscope page of the window.
    static OSC_Page_Controls *page() { return OSC_Window_Page(); }

    QTemporaryDir dir;
    QString Saved_Dir;
    std::vector<Live_Subscriber> Saved_Subscribers;
    Controller_Sim sim;
    // Every write frame the simulator received falls under a user action the test marked, or is the
    // car ID of a new car: checked at the test's end and before the simulator starts anew.
    sim_writes::Ledger writes{sim, 0};
    std::unique_ptr<TComPort> port;
    std::unique_ptr<TForm_Orvix> form;
};

} // namespace

TEST_F(OSC_On_The_Line, ARecordingOfTheSteadySimulatorHoldsItsValuesAndPlaysBack)
{
    // A controller that connects ends the measure cursor.
    page()->CheckBox_OSC_Measure->setEnabled(true);
    page()->CheckBox_OSC_Measure->setChecked(true);
    ASSERT_TRUE(Settings.OSC_Measure);
    Connect();
    EXPECT_FALSE(page()->CheckBox_OSC_Measure->isChecked());
    EXPECT_FALSE(page()->CheckBox_OSC_Measure->isEnabled());
    EXPECT_FALSE(Settings.OSC_Measure);
    Settings.OSC_View_RPM = true;
    OSC_View_Init();
    ASSERT_TRUE(Wait_Until([] { return Live.Live_RPM > 0 && Live.Live_Gas_Avg > 0 && Live.Live_Petrol_Avg > 0; },
                           Link_Timeout, "engine speed and injection times read"));
    page()->Button_OSC_Begin->click();
    ASSERT_TRUE(OSC_Page.Recording);
    // A block written on the way and some samples more.
    const QString path = Oscilloscope_Dir + Settings.OSC_File_Name;
    ASSERT_TRUE(Wait_Until([&] { return QFile(path).size() == 1600 && Live.OSC_Sample_Count >= 8 * 10; },
                           std::chrono::milliseconds(60000), "110 samples recorded"));
    EXPECT_EQ(OSC_Page.Traces.Count, 100); // the live picture scrolls
    page()->Button_OSC_Begin->click();
    ASSERT_FALSE(OSC_Page.Recording);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto samples = OSC_Samples_Read(file, 0, 1000);
    ASSERT_EQ(samples.size(), 200u);
    // Every sample of the steady controller the same as the first, which holds the live values. The
    // injection times alone may read 0: petrol times that never change are taken for an engine that
    // stopped injecting, and the link clears them every two seconds (no running engine holds them
    // that still).
    const OSC_Sample expected = samples.front();
    auto same = [&expected](OSC_Sample s) {
        for (int w : {1, 2})
            if (s[size_t(w)] == 0)
                s[size_t(w)] = expected[size_t(w)];
        return s == expected;
    };
    EXPECT_EQ(expected[0], Live.Live_RPM);
    EXPECT_GT(expected[1], 0);
    EXPECT_EQ(expected[5], Live.Live_Press_Diff);
    EXPECT_EQ(expected[6], Live.Live_Lambda);
    size_t real = 0;
    while (real < samples.size() && samples[real] != OSC_Sample{})
        ++real;
    ASSERT_GE(real, 110u);
    for (size_t s = 0; s < samples.size(); ++s) {
        if (s < real)
            ASSERT_TRUE(same(samples[s])) << "sample " << s;
        else
            ASSERT_EQ(samples[s], OSC_Sample{}) << "sample " << s;
    }

    // Opened on screen 1: its first sample in the indicators, the RPM trace flat on its value.
    EXPECT_TRUE(OSC_Page.Open[1]);
    EXPECT_EQ(page()->TrackBar_OSC_File_Rewind_1->maximum(), 200);
    EXPECT_EQ(form->Data_GEN_RPM->text(), QString::number(expected[0]));
    ASSERT_EQ(OSC_Page.Traces.Count, 100);
    const auto &rpm = OSC_Page.Traces.Set[1][1];
    for (int i = 0; i <= 100; ++i)
        ASSERT_EQ(rpm.Points[size_t(i)], OSC_Y_Of(OSC_Page.Geometry, rpm.Scale, 1, expected[0])) << "point " << i;
}
