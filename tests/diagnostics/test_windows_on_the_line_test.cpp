// The test windows and the injection-type detection on the line: the program's link and port on a
// pseudo-terminal against the controller simulator, the real windows behind the diagnostics'
// interface. What crossed the line is read from the simulator's frame log.

#include "link/engine_test_util.h"

#include "controller-sim/controller_sim.h"
#include "link/diagnostics_link_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "diagnostics/form_map_temper.h"
#include "diagnostics/form_rxtx_data.h"
#include "diagnostics/inject_detect.h"
#include "link/diagnostics_data.h"
#include "support/fake_link_window.h"
#include "support/sim_writes.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using namespace std::chrono_literals;

class Test_Windows_On_The_Line : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine_test::Line_Reset();
                ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
        // The link animates the detection window while it says so, and shows memory replies in the monitor.
        ON_CALL(Fake_Link_Window().Reply_Window, Inject_Detect_Animating)
            .WillByDefault([] { return Diagnostics_Data.Inject_Detect_Running; });
        ON_CALL(Fake_Link_Window().Reply_Displays, NUM_Block_Received).WillByDefault([] { Diagnostics_Frame_Monitor().RxTx_Eeprom_Show(); });
    }
    void TearDown() override
    {
        delete std::exchange(Form_Inject_Detect, nullptr);
        delete std::exchange(Form_MAP_Temper, nullptr);
        delete std::exchange(Form_RxTx_Data, nullptr);
        if (port) {
            port->Com_Close();
            ComPort = nullptr;
            port.reset();
        }
        writes.Check_And_Restart();
        sim.stop();
        Diagnostics_Data.Inject_Detect_Running = false;
        engine_test::Engine_Reset();
    }

    void Connect(int version, const std::function<void(sim::Sim_Controller &)> &controller = {})
    {
        sim::Sim_Firmware fw;
        fw.version = version;
        writes.Check_And_Restart();
        ASSERT_TRUE(sim.start(fw)) << sim.error().toStdString();
        if (controller)
            sim.with_controller(controller);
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

    // The application frames received since `from` (an index into the log).
    QList<Sim_Frame> Frames(qsizetype from = 0) const
    {
        QList<Sim_Frame> out;
        const QList<Sim_Frame> all = sim.frames_received();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].sum_ok && all[i].address() == 0x1A)
                out << all[i];
        return out;
    }

    // The frame log from `from` on, one line per frame, for a failure's message.
    QString Log(qsizetype from) const
    {
        QString out;
        for (const Sim_Frame &f : Frames(from))
            out += QString::number(f.command()) + QLatin1Char(' ') + f.note + QLatin1Char('\n');
        return out;
    }

    Controller_Sim sim;
    // Every write frame the simulator received falls under a user action the test marked, or is the
    // car ID of a new car: checked at the test's end and before the simulator starts anew.
    sim_writes::Ledger writes{sim, 0};
    std::unique_ptr<TComPort> port;
};

TEST_F(Test_Windows_On_The_Line, DetectionSendsTheControlWordPollsReadsBackAndLightsTheType)
{
    const struct
    {
        sim::Sim_Inject_Type found;
        int panel; // 0 sequential, 1 group, 2 mono
    } rows[] = {{sim::Sim_Inject_Type::Group, 1}, {sim::Sim_Inject_Type::Mono, 2}, {sim::Sim_Inject_Type::Sequential, 0}};
    Connect(687);
    Form_Inject_Detect = new TForm_Inject_Detect();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.panel);
        sim.with_controller([&r](sim::Sim_Controller &c) { c.detect_result = r.found; });
        const qsizetype from = sim.frames_received().size();
        Inject_Detect_Closed = false;
        writes.Action("the injection detection", {34, 50, 53});
        Form_Inject_Detect->show(); // activation starts the detection at once
        EXPECT_EQ(Link_Frames.Link_Control_Word & 1, 1);
        ASSERT_TRUE(Wait_Until([] { return Form_Inject_Detect->Model.Countdown_Visible; }, 20s, "detection result"))
            << Log(from).toStdString();
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(Form_Inject_Detect->Model.Panels[size_t(p)],
                      p == r.panel ? Detect_Panel_Colour::Lime : Detect_Panel_Colour::Face);
        EXPECT_FALSE(Diagnostics_Data.Inject_Detect_Flag);

        // The frames: command 53 with 1, status polls until the controller reports the end,
        // command 53 with 0, then the parameters read back.
        const QList<Sim_Frame> frames = Frames(from);
        qsizetype start = -1, stop = -1, read = -1;
        int polls = 0;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const Sim_Frame &f = frames[i];
            if (f.command() == 53 && start < 0 && quint8(f.request[3]) == 1)
                start = i;
            else if (f.command() == 53 && start >= 0 && stop < 0 && quint8(f.request[3]) == 0)
                stop = i;
            else if (f.command() == 35 && start >= 0 && stop < 0)
                ++polls;
            else if (f.command() == 36 && stop >= 0 && read < 0)
                read = i;
        }
        ASSERT_GE(start, 0);
        ASSERT_GT(stop, start);
        EXPECT_GE(polls, 2);
        ASSERT_GT(read, stop);
        // The answer the program decoded is the simulator's.
        EXPECT_EQ(Config_Object.NoSequentInject, r.found == sim::Sim_Inject_Type::Group);
        EXPECT_EQ(Config_Object.MonoInject, r.found == sim::Sim_Inject_Type::Mono);

        // The window closes by itself after the count-down.
        ASSERT_TRUE(Wait_Until([] { return !Form_Inject_Detect->isVisible(); }, 10s, "window closed"));
        EXPECT_TRUE(Inject_Detect_Closed);
        EXPECT_FALSE(Diagnostics_Data.Inject_Detect_Running);
        writes.Idle("after the detection");
    }
}

TEST_F(Test_Windows_On_The_Line, TemperatureListRefreshesAndClears)
{
    Connect(587);
    QByteArray table;
    sim.with_controller([&table](sim::Sim_Controller &c) { table = c.temper_table(); });
    Form_MAP_Temper = new TForm_MAP_Temper();
    Form_MAP_Temper->show(); // refreshes (205)
    QListWidget *list = Form_MAP_Temper->ListBox_MapT;
    ASSERT_TRUE(Wait_Until([list] { return list->count() == 24; }, 10s, "list filled"));
    EXPECT_TRUE(Diagnostics_Script_Steps().MapT_Refresh_Checked());
    for (int i : {0, 12, 23}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(list->item(i)->text().endsWith(MAP_Temper_Line(0, quint8(table[i]), quint8(table[32 + i])).mid(16)));
    }
    // Clear reads the table once more (204) and the controller clears it.
    list->clear();
    writes.Action("the temperature list's Clear", {204});
    Form_MAP_Temper->Button_MapT_ClearClick();
    ASSERT_TRUE(Wait_Until([list] { return list->count() == 24; }, 10s, "list after clear"));
    writes.Idle("after the Clear");
    EXPECT_TRUE(list->item(5)->text().endsWith(MAP_Temper_Line(0, quint8(table[5]), quint8(table[37])).mid(16)));
    list->clear();
    Form_MAP_Temper->Button_MapT_RefreshClick();
    ASSERT_TRUE(Wait_Until([list] { return list->count() == 24; }, 10s, "list after refresh"));
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE(list->item(i)->text().endsWith(QStringLiteral("P/V = 255  Idle run, ms =  0.00"))) << i;
    const QList<Sim_Frame> frames = Frames();
    QList<int> reads;
    for (const Sim_Frame &f : frames)
        if (f.command() == 204 || f.command() == 205)
            reads << f.command();
    EXPECT_EQ(reads, QList<int>({205, 204, 205}));

    // Hidden: the box is unticked; without a controller the buttons ask for nothing.
    Form_MAP_Temper->hide();
    EXPECT_FALSE(Diagnostics_Script_Steps().MapT_Refresh_Checked());
    Link_Connected = false;
    Action_Queue_Clear();
    Form_MAP_Temper->Button_MapT_RefreshClick();
    Form_MAP_Temper->Button_MapT_ClearClick();
    EXPECT_EQ(Action_Queue.Count, 0);
}

TEST_F(Test_Windows_On_The_Line, MonitorReadsTheSettingsMemoryOfEitherFamily)
{
    for (int version : {587, 687}) {
        SCOPED_TRACE(version);
        Connect(version);
        QByteArray want;
        sim.with_controller([&want](sim::Sim_Controller &c) { want = c.memory(c.settings_memory_address(), 32); });
        ASSERT_TRUE(want.startsWith("EEPROM "));
        Form_RxTx_Data = new TForm_RxTx_Data();
        Form_RxTx_Data->show();
        Form_RxTx_Data->SpeedButton2->click();
        ASSERT_TRUE(Wait_Until([] { return !Form_RxTx_Data->Label_Eeprom_Data->text().isEmpty(); }, 10s, "memory shown"));
        EXPECT_EQ(Form_RxTx_Data->Label_Eeprom_Data->text(), RxTx_Memory_Hex(want));
        EXPECT_TRUE(Form_RxTx_Data->Label_Eeprom_Text->text().startsWith(QStringLiteral(" E E P R O M")));
        // "N": the serial-number block.
        Form_RxTx_Data->Label_Eeprom_Data->clear();
        Form_RxTx_Data->SpeedButton1->click();
        ASSERT_TRUE(Wait_Until([] { return !Form_RxTx_Data->Label_Eeprom_Data->text().isEmpty(); }, 10s, "block shown"));
        EXPECT_TRUE(Form_RxTx_Data->Label_Eeprom_Text->text().startsWith(QStringLiteral(" 2 0 1 9 . 0 5 . 1 4")));
        TearDown();
        SetUp();
    }
}

} // namespace
