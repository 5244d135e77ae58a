// The OBD exchange on the line: the program's link and port on a pseudo-terminal against the
// controller simulator with a car behind its OBD link, the real diagnostics behind their interface.
// What crossed the line is read from the simulator's frame log.

#include "link/engine_test_util.h"

#include "controller-sim/controller_sim.h"
#include "core/diagnostics_interface.h"
#include "diagnostics/dtc_text.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_recording.h"
#include "diagnostics/obd_scan_file.h"
#include "link/diagnostics_data.h"
#include "support/fake_link_window.h"
#include "support/sim_writes.h"
#include "support/wait_until.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class OBD_On_The_Line : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine_test::Line_Reset();
                Settings.OBD_Complex_Loop = true;
        Settings.OBD_Complex_Data = 0x03;
        ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
        Diagnostics_Data.OBD_Command_Queue.clear();
        Diagnostics_Data.OBD_Send_Pending = false;
        Diagnostics_Data.OBD_Answer_Ready = false;
        OBD_Exchange = OBD_Exchange_State();
        DTC_Records_Clear();
        Diagnostics_Settings().OBD_Page_Reset(); // the rows' standard commands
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
        OBD_Composite_Timer()->stop();
        Diagnostics_Data.OBD_Command_Queue.clear();
        engine_test::Engine_Reset();
    }

    // A big-family model with an OBD link of its own, OBD on, the car holding two trouble codes;
    // connected at a fast line.
    void Connect(const std::function<void(sim::Sim_Controller &)> &car = {}, const char *model = "BVflux6OBD")
    {
        sim::Sim_Firmware fw;
        fw.version = 687;
        fw.name = QString::fromLatin1(model);
        writes.Check_And_Restart();
        ASSERT_TRUE(sim.start(fw)) << sim.error().toStdString();
        sim.set_param(174, 0x0001);
        sim.with_controller([&car](sim::Sim_Controller &c) {
            c.obd.codes = {0x0133, 0x4300};
            if (car)
                car(c);
        });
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

    // The OBD requests (command 63) sent so far, as text.
    QStringList Requests() const
    {
        QStringList out;
        for (const Sim_Frame &f : sim.frames_received())
            if (f.sum_ok && f.address() == 0x1A && f.command() == 63)
                out << QString::fromLatin1(f.request.mid(2, 4)).remove(QChar(0));
        return out;
    }

    bool Sent(int count) const { return Requests().size() >= count; }

    // The replies to a command, in order.
    QList<QByteArray> Replies(int command) const
    {
        QList<QByteArray> out;
        for (const Sim_Frame &f : sim.frames_received())
            if (f.sum_ok && f.address() == 0x1A && f.command() == command && !f.reply.isEmpty())
                out << f.reply;
        return out;
    }

    Controller_Sim sim;
    // Every write frame the simulator received falls under a user action the test marked, or is the
    // car ID of a new car: checked at the test's end and before the simulator starts anew.
    sim_writes::Ledger writes{sim, 0};
    std::unique_ptr<TComPort> port;
};

TEST_F(OBD_On_The_Line, ScanReadsSupportedPidsThenCodesThenLoops)
{
    Connect();
    // 0100, 0120, 0140, 03, then the composite command over and over.
    ASSERT_TRUE(Wait_Until([this] { return Sent(6); }, std::chrono::milliseconds(20000), "six OBD requests"));
    const QStringList sent = Requests();
    EXPECT_EQ(sent.mid(0, 6), QStringList({"0100", "0120", "0140", "03", "0103", "0103"}));
    EXPECT_TRUE(OBD_Exchange.Supported[0x0C]);
    EXPECT_FALSE(OBD_Exchange.Supported[0x02]);
    EXPECT_TRUE(OBD_Exchange.Command_List.contains(0x0C));
    EXPECT_EQ(OBD_Exchange.Composite_List, QList<int>({0x01, 0x03, 0x1C, 0x51}));

    // The two codes were read.
    ASSERT_TRUE(Wait_Until([] { return DTC_Record_Count == 2; }, std::chrono::milliseconds(5000), "codes read"));
    EXPECT_EQ(DTC_Record_List[1].Code, 0x0133);
    EXPECT_EQ(DTC_Record_List[2].Area, 1);

    // Cleared and read again, as the page's clear button asks.
    OBD_Command_Queue_Push(98);
    OBD_Command_Queue_Push(97);
    ASSERT_TRUE(Wait_Until([this] { return Requests().contains(QStringLiteral("04")); }, std::chrono::milliseconds(10000), "clear request"));
    ASSERT_TRUE(Wait_Until([] { return DTC_Record_Count == 0 && OBD_Exchange.Info_Text.startsWith(QStringLiteral("DTC : ")); },
                           std::chrono::milliseconds(10000), "codes read again"));
    int cleared = 0;
    sim.with_controller([&cleared](sim::Sim_Controller &c) { cleared = c.obd.clear_count; });
    EXPECT_EQ(cleared, 1);
    const QStringList after = Requests();
    const int clear_at = int(after.indexOf(QStringLiteral("04")));
    EXPECT_TRUE(after.mid(clear_at + 1).contains(QStringLiteral("03")));
    // The composite loop goes on.
    const int before = int(Requests().size());
    ASSERT_TRUE(Wait_Until([this, before] { return Sent(before + 2); }, std::chrono::milliseconds(10000), "loop continues"));
    EXPECT_EQ(Requests().last(), QStringLiteral("0103"));
}

TEST_F(OBD_On_The_Line, CarWithoutDataKeepsTheQueueMoving)
{
    Connect([](sim::Sim_Controller &c) { c.obd.answers = sim::Sim_OBD_Answers::No_Data; });
    // Every answer is "NO DATA": the supported-PID request is asked once, then the loop's command.
    ASSERT_TRUE(Wait_Until([this] { return Sent(3); }, std::chrono::milliseconds(20000), "three OBD requests"));
    const QStringList sent = Requests();
    EXPECT_EQ(sent.first(), QStringLiteral("0100"));
    EXPECT_EQ(sent.count(QStringLiteral("0100")), 1);
    EXPECT_TRUE(Link_Connected);
}

TEST_F(OBD_On_The_Line, ScanConfigurationBringsTheRowsIntoTheStatusBlock)
{
    Connect();
    OBD_Scan_Mask_Update(); // every row ticked: rows 3 to 8
    const int from = sim.frame_count();
    Action_Queue_Add(40);
    ASSERT_GE(sim.wait_for_command(61, 10000, from), 0) << "no scan configuration";
    QByteArray config;
    sim.with_controller([&config](sim::Sim_Controller &c) { config = c.obd_scan_config(); });
    EXPECT_EQ(config, QByteArray("\x3F\x00" "0c0405140b0a", 14) + QByteArray(2, char(0)));
    // The status replies after it mark rows 1 to 8 valid (the big family sends its word low byte first).
    const int after = sim.frame_count();
    ASSERT_GE(sim.wait_for_command(62, 10000, after), 0);
    ASSERT_TRUE(Wait_Until([this] {
        const QList<QByteArray> replies = Replies(62);
        return !replies.isEmpty() && (quint8(replies.last()[3]) << 8 | quint8(replies.last()[2])) == 0x1FE4;
    }, std::chrono::milliseconds(10000), "rows valid"));
    const QByteArray status = Replies(62).last();
    EXPECT_EQ(status.mid(12, 4), QByteArray("0C") + status.mid(14, 2)); // engine speed in the first slot
}

// With recording on, the scanner's working file takes one sample per status reply, and what it
// holds for the engine-speed row is what the controller put into that row's slot.
TEST_F(OBD_On_The_Line, ScannerWorkingFileHoldsTheSlotValuesOfTheStatusReplies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved_dir = Oscilloscope_Dir;
    Oscilloscope_Dir = dir.path() + QLatin1Char('/');
    Settings.OBD_Write_File = true;
    Settings.OBD_Max_Types = 8;
    Connect();
    OBD_Scan_Mask_Update();
    Action_Queue_Add(40);
    ASSERT_TRUE(Wait_Until([this] {
        const QList<QByteArray> replies = Replies(62);
        return !replies.isEmpty() && (quint8(replies.last()[3]) << 8 | quint8(replies.last()[2])) == 0x1FE4;
    }, std::chrono::milliseconds(10000), "rows valid"));
    const int rpm_channel = int(OBD_Scan_Channel_Commands().indexOf(0x0C));
    ASSERT_GE(rpm_channel, 0);

    // Samples written after the rows became valid.
    std::optional<OBD_Scan_Header> header;
    QList<QList<std::uint16_t>> samples;
    ASSERT_TRUE(Wait_Until([&] {
        QFile file(OBD_Scan_File());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        header = OBD_Scan_Header_Read(file);
        if (!header)
            return false;
        samples = OBD_Scan_Samples_Read(file, *header, 0);
        return samples.size() >= 6 && samples.last()[rpm_channel] != 0;
    }, std::chrono::milliseconds(10000), "samples with engine speed in the working file"));
    EXPECT_EQ(header->Commands, OBD_Scan_Channel_Commands());

    // Every engine-speed value recorded came from the slot of some status reply.
    QSet<std::uint16_t> slot_values;
    for (const QByteArray &reply : Replies(62))
        if (reply.size() >= 16)
            slot_values.insert(std::uint16_t(reply.mid(12, 4).toUInt(nullptr, 16)));
    int matched = 0;
    for (const QList<std::uint16_t> &sample : samples)
        if (sample[rpm_channel] != 0) {
            ++matched;
            EXPECT_TRUE(slot_values.contains(sample[rpm_channel]))
                << "engine speed " << sample[rpm_channel] << " in no status reply";
        }
    EXPECT_GE(matched, 1);
    Settings.OBD_Write_File = false;
    Oscilloscope_Dir = saved_dir;
}

TEST_F(OBD_On_The_Line, ModuleControllersReadTheStatusButSendNoRequests)
{
    Connect({}, "BVflux6"); // level 70 and up without a link of its own: the lambda module
    const int from = sim.frame_count();
    for (int i = 0, at = from; i < 4; ++i) {
        at = sim.wait_for_command(62, 10000, at);
        ASSERT_GE(at, 0) << "no OBD status read";
        ++at;
    }
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(Replies(64).isEmpty());
}

} // namespace
