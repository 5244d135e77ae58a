// The link end to end: the program's port (TComPort) on a pseudo-terminal against the controller
// simulator, for both controller families. Connect and identify, the connect script's requests,
// steady polling, a changed parameter, retries, reconnection and bad input on the line.
#include "link/engine_test_util.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include "controller-sim/controller_sim.h"
#include "support/pty_pair.h"
#include "support/fake_link_window.h"
#include "support/sim_writes.h"
#include "support/wait_until.h"
#include "link/calibration_data.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace engine_test;

namespace {

// The commands of the application address the simulator received, from position `from` of its
// log; the wake frame is given as 0x17.
std::vector<int> Commands(const QList<Sim_Frame> &frames, int from = 0)
{
    std::vector<int> commands;
    for (int i = from; i < frames.size(); ++i)
        commands.push_back(frames[i].address() == 0x17 ? 0x17 : frames[i].command());
    return commands;
}

struct Family
{
    int version;
    std::vector<int> connect; // the connect script's requests up to the first poll
};

class LinkTest : public ::testing::TestWithParam<Family>
{
protected:
    void SetUp() override
    {
        Engine_Reset();
        Settings.Delay_Answer = 5;
        Settings.Reply_Number = 3;
        Settings.CLB_Map_Points = false;
        Settings.Search_Port = false;
        ON_CALL(Config_Fakes().Temp_Table_Check, TMP_Table_Files_Check_All).WillByDefault([] { return true; });
        // The RPM table's packed length follows from its size reply.
        ON_CALL(Fake_Calibration().Calibration_Reply_Views, TAB_Size_Set).WillByDefault([] {
            Calibration_Data.RPM_Table_Total = 2 + Decoders.RPM_Table_Columns + Decoders.RPM_Table_Rows + Decoders.RPM_Table_Columns * Decoders.RPM_Table_Rows;
        });
        // The service-timer window offers the block switch (the simulator's controller has it).
        ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
        ON_CALL(Fake_Link_Window().Frame_Monitor, Fault_Show).WillByDefault([this](int code, int, int, int, int) { faults.push_back(code); });
    }

    void TearDown() override
    {
        writes.Check_And_Restart();
        line.Close();
        Engine_Reset();
    }

    // Starts the simulator (on a master opened here when `master` is given) and opens the port.
    void Open(int master = -1, int baud = 115200)
    {
        sim::Sim_Firmware fw;
        fw.version = GetParam().version;
        writes.Check_And_Restart();
        ASSERT_TRUE(line.Open(fw, master, baud)) << sim.error().toStdString();
    }

    // Connected, the connect script's reading done and the poll running.
    void Connect()
    {
        Open();
        ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
        Wait_Polls(2);
    }

    // Waits for n more status requests than the log holds now.
    void Wait_Polls(int n, int timeout_ms = 3000)
    {
        int from = sim.frame_count();
        for (int i = 0; i < n; ++i) {
            const int at = sim.wait_for_command(35, timeout_ms, from);
            ASSERT_GE(at, 0) << "no status request";
            from = at + 1;
        }
    }

    int Count(int command, int from = 0) const
    {
        int n = 0;
        for (int c : Commands(sim.frames_received(), from))
            n += c == command;
        return n;
    }

    Sim_Line line;
    Controller_Sim &sim = line.sim;
    std::unique_ptr<TComPort> &port = line.port;
    std::vector<int> faults;
    // Every write frame the simulator received falls under a user action the test marked, or is the
    // car ID of a new car: checked at the test's end and before the simulator starts anew.
    sim_writes::Ledger writes{sim, 0};
    // What a send of the configuration writes: the car ID, the parameter block, the fifth curve
    // and the correction curves.
    const std::set<int> configuration_writes = {45, 50, 192, 200};
};

const Family Big{687, {0x17, 33, 48, 196, 197, 57, 35, 44, 193, 36, 199, 37, 39, 40, 43, 47}};
const Family Small{385, {0x17, 33, 48, 196, 197, 57, 35, 59, 44, 193, 36, 199, 37, 39, 40, 43, 47}};

} // namespace

TEST_P(LinkTest, ConnectsIdentifiesAndReadsTheConfiguration)
{
    Connect();
    EXPECT_EQ(FW_Ident.FW_Version_Number, GetParam().version);
    EXPECT_EQ(FW_Ident.FW_Byte_Order_Flag, GetParam().version >= 400);
    EXPECT_TRUE(Link_Engine.App_Answering);
    EXPECT_FALSE(Live.Link_Initial_Read);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, sim.param(90)) << "the parameter block was decoded";
    int cylinders = 0;
    sim.with_controller([&cylinders](sim::Sim_Controller &c) { cylinders = c.cylinders(); });
    EXPECT_EQ(Config_Object.Inject_Num, cylinders);
}

TEST_P(LinkTest, ConnectScriptRequestsInItsOrder)
{
    Connect();
    const std::vector<int> all = Commands(sim.frames_received());
    const std::vector<int> &expected = GetParam().connect;
    ASSERT_GE(all.size(), expected.size());
    EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + long(expected.size())), expected);
    // Then the RPM table's chunks until the table is complete, and the poll.
    size_t i = expected.size();
    int chunks = 0;
    while (i < all.size() && all[i] == 55) {
        ++chunks;
        ++i;
    }
    EXPECT_EQ(chunks, (Calibration_Data.RPM_Table_Total + 63) / 64);
    ASSERT_LT(i, all.size());
    EXPECT_EQ(all[i], 35);
    EXPECT_EQ(Calibration_Data.RPM_Table_Offset, Calibration_Data.RPM_Table_Total);
}

TEST_P(LinkTest, SteadyPollingDecodesWhatTheControllerSent)
{
    sim::Sim_Engine engine;
    engine.moving = false;
    engine.rpm = 1500;
    engine.petrol_us = 2800;
    engine.gas_us = 3300;
    engine.supply_v = 13.8;
    engine.level_raw = 512;
    sim.set_engine(engine);
    Connect();
    sim.set_engine(engine); // the connect script's status read may have come before
    Wait_Polls(3);
    EXPECT_EQ(Live.Live_RPM, 1500);
    EXPECT_EQ(Live.Live_Petrol_Inject[1], 2800);
    EXPECT_EQ(Live.Live_Petrol_Inject[2], 2800);
    EXPECT_EQ(Live.Live_Power, DATA_Raw10_Double(sim::Volts_To_Supply_Raw(13.8)));
    const int p1 = sim.param(90);
    EXPECT_EQ(Live.Live_Press_Coll, DATA_MAP_From_Raw(sim::Kpa_To_Raw(engine.press_coll_kpa, p1)));
    EXPECT_EQ(Live.Live_Press_Vap, DATA_MAP_From_Raw(sim::Kpa_To_Raw(engine.press_vap_kpa, p1)));
    if (Live.Live_Work_Mode == 4) {
        EXPECT_EQ(Live.Live_Gas_Inject[1], 3300);
        EXPECT_EQ(Live.Live_Gas_Avg, 3300);
    }
    EXPECT_EQ(Live.Live_Petrol_Avg, 2800);
    EXPECT_TRUE(faults.empty());

    // Polling goes on from reply to reply: only the reply delay separates a reply from the next
    // request. The typical (median) gap shows it; a single gap may grow while the machine is busy,
    // but no request waits out the 300 ms reply gap.
    const int from = sim.frame_count();
    Wait_Polls(7);
    const QList<Sim_Frame> frames = sim.frames_received();
    std::vector<qint64> gaps_ms;
    for (int i = from + 1; i < frames.size(); ++i) {
        if (frames[i - 1].reply_end_us < 0)
            continue;
        gaps_ms.push_back((frames[i].first_byte_us - frames[i - 1].reply_end_us) / 1000);
        EXPECT_LT(gaps_ms.back(), 300) << "request " << i;
    }
    ASSERT_GE(gaps_ms.size(), 5u);
    std::sort(gaps_ms.begin(), gaps_ms.end());
    EXPECT_LT(gaps_ms[gaps_ms.size() / 2], Settings.Delay_Answer + 40) << "median gap";
}

TEST_P(LinkTest, ChangedParametersAreSentOnceEachAfterTheQuietTimeAndReadBack)
{
    Connect();
    Settings.Send_Immediately = true;
    Settings.All_Togetheer = false;
    const int from = sim.frame_count();
    writes.Action("two parameters edited", {50});
    Config_Object.PG_Pressure = Config_Object.PG_Pressure == 12 ? 13 : 12;
    const qint32 sent_value = Config_Object.PG_Pressure;
    // Each change comes while the send of the one before is still 500 ms or more away.
    const auto send_due_within_500ms = [] { return CFG_Timer_Transmit()->remainingTime() <= 500; };
    CFG_Param_Changed(66);
    ASSERT_TRUE(Wait_Until(send_due_within_500ms, Event_Timeout, "send timer 200 ms on"));
    CFG_Param_Changed(68);
    ASSERT_TRUE(Wait_Until(send_due_within_500ms, Event_Timeout, "send timer 200 ms on"));
    CFG_Param_Changed(66);
    // Both changed parameters go, each once: 66 with its follow-up 68 and the car ID, then 68.
    ASSERT_GE(sim.wait_for_command(50, 3000, from), 0);
    ASSERT_TRUE(Wait_Until([&] { return Count(50, from) >= 2; }, Reply_Timeout, "second parameter write"));
    Wait_Polls(2);
    writes.Idle("after the parameters sent");
    EXPECT_EQ(Count(49, from), 2);
    EXPECT_EQ(Count(50, from), 2);
    const QList<Sim_Frame> frames = sim.frames_received();
    QList<QByteArray> blocks;
    for (int i = from; i < frames.size(); ++i)
        if (frames[i].command() == 50)
            blocks << frames[i].request;
    ASSERT_EQ(blocks.size(), 2);
    const QByteArray block = blocks[0];
    ASSERT_EQ(block.size(), 12);
    EXPECT_EQ(quint8(block[2]), 66);
    EXPECT_EQ(quint8(block[5]), 68);
    EXPECT_EQ(quint8(block[8]), 95);
    ASSERT_EQ(blocks[1].size(), 9);
    EXPECT_EQ(quint8(blocks[1][2]), 68);
    EXPECT_EQ(quint8(blocks[1][5]), 95);
    quint8 b1 = 0, b2 = 0;
    ASSERT_TRUE(Param_Encode_Bytes(66, b1, b2));
    EXPECT_EQ(sim.param(66), quint16((b1 << 8) | b2));
    EXPECT_FALSE(CFG_Transfer.CFG_Write_Pending);

    // Read back: the controller's value comes into the configuration again.
    Config_Object.PG_Pressure = 0;
    Controller_Command_Request(12);
    ASSERT_TRUE(Wait_Until([] { return Config_Object.PG_Pressure != 0; }, Reply_Timeout, "parameter read back"));
    EXPECT_EQ(Config_Object.PG_Pressure, sent_value);
}

TEST_P(LinkTest, SilentControllerGetsReplyNumberSendsThenWakeAndIdentify)
{
    Connect();
    sim.set_silent(true);
    const int from = sim.frame_count();
    // The wake frame carries command 33 too: wait for the identify frame of the application address.
    ASSERT_TRUE(Wait_Until([this, from] {
        const QList<Sim_Frame> f = sim.frames_received();
        for (int i = from; i < f.size(); ++i)
            if (f[i].address() == 0x1A && f[i].command() == 33)
                return true;
        return false;
    }, Link_Timeout, "identify frame"));
    const QList<Sim_Frame> frames = sim.frames_received();
    std::vector<qint64> status_times;
    int i = from;
    for (; i < frames.size() && frames[i].command() == 35; ++i)
        status_times.push_back(frames[i].first_byte_us);
    ASSERT_EQ(status_times.size(), size_t(Settings.Reply_Number));
    for (size_t k = 1; k < status_times.size(); ++k) {
        const qint64 gap_ms = (status_times[k] - status_times[k - 1]) / 1000;
        EXPECT_GE(gap_ms, 290);
        EXPECT_LE(gap_ms, 360);
    }
    ASSERT_LT(i + 1, frames.size());
    EXPECT_EQ(frames[i].address(), 0x17) << "the wake frame";
    EXPECT_EQ(frames[i + 1].address(), 0x1A);
    EXPECT_EQ(frames[i + 1].command(), 33) << "then the identify frame";
    EXPECT_FALSE(Link_Connected);

    sim.set_silent(false);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
    Wait_Polls(2);
}

TEST_P(LinkTest, CorruptedSumIsRetriedAndPollingGoesOn)
{
    Connect();
    const int from = sim.frame_count();
    sim.corrupt_next_sum(1);
    Wait_Polls(3);
    const QList<Sim_Frame> frames = sim.frames_received();
    ASSERT_GE(frames.size(), from + 2);
    EXPECT_EQ(frames[from].command(), 35);
    EXPECT_EQ(frames[from + 1].command(), 35) << "the same request again";
    EXPECT_GE((frames[from + 1].first_byte_us - frames[from].first_byte_us) / 1000, 290);
    EXPECT_NE(std::find(faults.begin(), faults.end(), int(Fault_Echo_Or_Sum)), faults.end());
    EXPECT_TRUE(Link_Connected);
}

TEST_P(LinkTest, ReplySplitByALongGapIsReadShortAndRetried)
{
    Connect();
    sim.split_next(1, 10, 450);
    Wait_Polls(3);
    EXPECT_NE(std::find(faults.begin(), faults.end(), int(Fault_Length)), faults.end());
    EXPECT_TRUE(Link_Connected);
}

TEST_P(LinkTest, ReplyStillArrivingIsNotInterruptedByTheWatchdog)
{
    Connect();
    Link_Timer_WatchTT()->setInterval(20);
    faults.clear();
    const int from = sim.frame_count();
    sim.split_next(1, 10, 250); // a pause inside the reply, but shorter than the 300 ms gap
    Wait_Polls(3);
    EXPECT_TRUE(faults.empty());
    // Every request was answered once: no request was sent while a reply was on its way.
    // Nor by the transmit timer itself when another part starts it in the middle of the read.
    sim.split_next(1, 10, 250);
    ASSERT_TRUE(Wait_Until([this] { return port->Com_Read_Pending(); }, Reply_Timeout, "read under way"));
    ASSERT_TRUE(Wait_Until([] { return !Link_Timer_Transmit()->isActive(); }, 100ms, "transmit timer stopped"));
    Link_Transmit_Start(1);
    Wait_Polls(3);
    EXPECT_TRUE(faults.empty());
    const QList<Sim_Frame> frames = sim.frames_received();
    for (int i = from; i < frames.size() - 1; ++i)
        EXPECT_FALSE(frames[i].reply.isEmpty()) << "request " << i;
}

TEST_P(LinkTest, TruncatedReplyNeverReachesTheDecoder)
{
    Connect();
    const qint32 pressure_1_bar = Config_Object.Pressure_1_Bar;
    sim.truncate_next(3, 20);
    Controller_Command_Request(12);
    Wait_Polls(3, 5000);
    EXPECT_EQ(Config_Object.Pressure_1_Bar, pressure_1_bar);
    EXPECT_NE(std::find(faults.begin(), faults.end(), int(Fault_Length)), faults.end());
}

TEST_P(LinkTest, ControllerSilentInTheMiddleOfAWriteIsToldOnceAndReconnected)
{
    int shown = 0;
    ON_CALL(Window_Fakes().Message_Window, Window_Show).WillByDefault([&shown] {
        if (MSG_Text == QLatin1String("Error_Data_Transmitt"))
            ++shown;
    });
    Connect();
    Settings.All_Togetheer = false;
    const int from = sim.frame_count();
    sim.set_frame_hook([this](const Sim_Frame &f) {
        if (f.command() == 49)
            sim.set_silent(true);
    });
    writes.Action("the configuration sent", configuration_writes);
    CFG_Transmit(11);
    ASSERT_GE(sim.wait_for_command(33, 5000, from), 0) << "the link is lost and the connect script starts";
    sim.set_frame_hook(nullptr);
    ASSERT_TRUE(Wait_Until([&shown] { return shown > 0; }, Event_Timeout, "transmit error message"));
    EXPECT_FALSE(Link_Connected);
    writes.Idle("the link lost and the controller read again");
    sim.set_silent(false);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
    Wait_Polls(2);
    EXPECT_EQ(shown, 1) << "told once";
}

TEST_P(LinkTest, BlockNeverAcknowledgedEndsAsALostLinkInsteadOfResendingForEver)
{
    Connect();
    Settings.All_Togetheer = false;
    // The announcement is acknowledged every time, the block never.
    sim.set_frame_hook([this](const Sim_Frame &f) {
        if (f.command() == 49)
            sim.drop_next(1);
    });
    const int from = sim.frame_count();
    writes.Action("the configuration sent", configuration_writes);
    CFG_Transmit(11);
    ASSERT_GE(sim.wait_for_command(33, 6000, from), 0) << "the link is given up";
    writes.Idle("the link given up");
    sim.set_frame_hook(nullptr);
    const int blocks = Count(50, from);
    EXPECT_GE(blocks, 1);
    EXPECT_LE(blocks, Settings.Reply_Number);
    // From the first block on, the block's sends and the announcements that rebuild it count
    // toward the limit together.
    EXPECT_LE(Count(49, from) + blocks, Settings.Reply_Number + 1);
}

TEST_P(LinkTest, UnansweredAnnouncementIsAnnouncedAgainWithoutAMessage)
{
    int shown = 0;
    ON_CALL(Window_Fakes().Message_Window, Window_Show).WillByDefault([&shown] { ++shown; });
    Connect();
    Settings.All_Togetheer = false;
    // The simulator's frame hook runs after its reply: dropping there leaves out the reply to the
    // next frame, here the announcement of the fifth curve that follows the parameter block.
    bool dropped = false;
    sim.set_frame_hook([this, &dropped](const Sim_Frame &f) {
        if (f.command() == 50 && !std::exchange(dropped, true))
            sim.drop_next(1);
    });
    const int from = sim.frame_count();
    writes.Action("the configuration sent", configuration_writes);
    CFG_Transmit(11);
    ASSERT_TRUE(Wait_Until([] { return !CFG_Transfer.CFG_Write_Pending; }, 4000ms, "write done"));
    writes.Idle("after the send");
    sim.set_frame_hook(nullptr);
    const std::vector<int> sent = Commands(sim.frames_received(), from);
    const auto block = std::find(sent.begin(), sent.end(), 50);
    ASSERT_LE(block + 4, sent.end());
    EXPECT_EQ(std::vector<int>(block, block + 4), (std::vector<int>{50, 49, 49, 192}));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(Link_Connected);
}

TEST_P(LinkTest, UnansweredTableChunkSendsTheWholeTableAgainFromItsSize)
{
    Connect();
    Settings.All_Togetheer = false;
    // A table of 8 columns and 20 rows: its packed image of 198 bytes goes in four chunks.
    QByteArray image = Bytes({8, 20});
    for (int i = 0; i < 8 * 20 + 2 * 8 + 20; ++i)
        image.append(char(i * 7 % 251));
    bool ready = true;
    ON_CALL(Fake_Calibration().Calibration_Script_Conditions, TAB_Transmit_Next).WillByDefault([&ready] { return std::exchange(ready, false); });
    ON_CALL(Fake_Link_Window().Frame_Inputs, RPM_Table_Size).WillByDefault([](quint8 &columns, quint8 &rows) {
        columns = 8;
        rows = 20;
    });
    ON_CALL(Fake_Calibration().Calibration_Frame_Inputs, TAB_Pack_Chunk).WillByDefault([&image] {
        const int n = std::min(64, Calibration_Data.RPM_Table_Total - Calibration_Data.RPM_Table_Offset);
        std::memcpy(Link_Frames.Link_Tx_Frame + 2, image.constData() + Calibration_Data.RPM_Table_Offset, size_t(n));
        Calibration_Data.RPM_Table_Offset += n;
    });
    Calibration_Data.RPM_Table_Total = int(image.size());
    // The announcement before the third chunk drops the reply that follows it: the chunk's.
    int announced = 0;
    bool once = true;
    const auto drop_third_chunk = [this, &announced, &once](const Sim_Frame &f) {
        if (f.command() == 46)
            announced = 0;
        if (f.command() == 49 && ++announced == 3 && once)
            sim.drop_next(1);
        if (f.command() == 54 && announced == 3)
            once = false;
    };
    sim.set_frame_hook(drop_third_chunk);
    const int from = sim.frame_count();
    writes.Action("the RPM table sent", {46, 50, 54});
    CFG_Transmit(18);
    ASSERT_TRUE(Wait_Until([] { return !CFG_Transfer.CFG_Write_Pending; }, 6000ms, "write done"));
    writes.Idle("after the table sent");
    sim.set_frame_hook(nullptr);
    std::vector<int> sent = Commands(sim.frames_received(), from);
    sent.erase(std::remove(sent.begin(), sent.end(), 35), sent.end()); // polls before the action
    // The car ID alone as a parameter block, the size, two chunks, the third unanswered: the size
    // again and all four chunks.
    const std::vector<int> expected{49, 50, 46, 49, 54, 49, 54, 49, 54, 46, 49, 54, 49, 54, 49, 54, 49, 54};
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + long(expected.size())), expected);
    QByteArray stored;
    sim.with_controller([&stored](sim::Sim_Controller &c) { stored = c.rpm_table(); });
    EXPECT_EQ(stored, image.mid(2));
    EXPECT_TRUE(Link_Connected);

    // A controller that answers the size and the first chunks but never the third: the chunks
    // answered again after each restart do not count as getting further, so the link is given up.
    once = true;
    sim.set_frame_hook([&drop_third_chunk, &once](const Sim_Frame &f) {
        once = true;
        drop_third_chunk(f);
    });
    ready = true;
    const int again = sim.frame_count();
    writes.Action("the RPM table sent again", {46, 50, 54});
    CFG_Transmit(18);
    ASSERT_GE(sim.wait_for_command(33, 8000, again), 0) << "the link is given up";
    writes.Idle("the link given up");
    sim.set_frame_hook(nullptr);
    EXPECT_LE(Count(46, again), Settings.Reply_Number);
}

TEST_P(LinkTest, UnansweredTableChunkReadReadsTheWholeTableAgainFromItsSize)
{
    Connect();
    // The table's packed length as the controller holds it.
    ON_CALL(Fake_Calibration().Calibration_Reply_Views, TAB_Size_Set).WillByDefault([] {
        const int columns = Decoders.RPM_Table_Columns, rows = Decoders.RPM_Table_Rows;
        Calibration_Data.RPM_Table_Total = columns * rows + 2 * columns + rows;
    });
    int received = 0;
    ON_CALL(Fake_Calibration().Calibration_Script_Words, TAB_Received).WillByDefault([&received] { ++received; });
    QByteArray table;
    sim.with_controller([&table](sim::Sim_Controller &c) { table = c.rpm_table(); });
    const int chunks = (int(table.size()) + 63) / 64;
    ASSERT_GE(chunks, 2);
    // The first, a middle and the last chunk's reply lost in turn, one read each.
    std::vector<int> cases{1, (chunks + 1) / 2, chunks};
    cases.erase(std::unique(cases.begin(), cases.end()), cases.end());
    for (const int lost : cases) {
        // The hook runs after its frame's reply: the request before the chunk drops the chunk's reply.
        int asked = 0;
        bool once = true;
        sim.set_frame_hook([this, lost, &asked, &once](const Sim_Frame &f) {
            if (f.command() == 47)
                asked = 0;
            else if (f.command() == 55)
                ++asked;
            else
                return;
            if (asked == lost - 1 && std::exchange(once, false))
                sim.drop_next(1);
        });
        Calibration_Data.RPM_Table_Packed.clear();
        const int from = sim.frame_count(), before = received;
        Controller_Command_Request(19);
        ASSERT_TRUE(Wait_Until([&received, before] { return received > before; }, 6000ms, "table read"));
        sim.set_frame_hook(nullptr);
        EXPECT_FALSE(once) << "chunk " << lost << ": its reply was dropped";
        EXPECT_EQ(Calibration_Data.RPM_Table_Packed.left(int(table.size())).toHex().toStdString(), table.toHex().toStdString())
            << "chunk " << lost << " unanswered";
        // The size, the chunks up to the unanswered one, then the size again and every chunk.
        std::vector<int> expected{47};
        expected.insert(expected.end(), size_t(lost), 55);
        expected.push_back(47);
        expected.insert(expected.end(), size_t(chunks), 55);
        const std::vector<int> sent = Commands(sim.frames_received(), from);
        const auto size = std::find(sent.begin(), sent.end(), 47);
        ASSERT_LE(size + long(expected.size()), sent.end()) << "chunk " << lost;
        EXPECT_EQ(std::vector<int>(size, size + long(expected.size())), expected) << "chunk " << lost;
        EXPECT_TRUE(Link_Connected);
    }
}

TEST_P(LinkTest, IdentifyIsTriedFiveTimesWhateverTheReplyCount)
{
    Settings.Reply_Number = 9;
    int disconnects = 0;
    int identifies_at_loss = -1;
    QObject listener; // the connection ends with the test
    QObject::connect(&Link_Connection(), &Link_Connection_Signals::Disconnected, &listener,
                     [this, &disconnects, &identifies_at_loss] {
                         if (++disconnects == 2)
                             identifies_at_loss = Count(33);
                     });
    Open();
    sim.set_silent(true); // before the first frame leaves: the event loop has not run yet
    ASSERT_TRUE(Wait_Until([&disconnects] { return disconnects >= 2; }, 4000ms, "second disconnect"));
    // Each retry wakes the controller again; the wake frames are counted apart.
    EXPECT_EQ(identifies_at_loss, 5);
    EXPECT_FALSE(Link_Connected);
}

TEST_P(LinkTest, GarbageOnTheLineIsDroppedAndPollingRecovers)
{
    const int master = Sim_Line::Open_Master();
    ASSERT_GE(master, 0);
    const int far_end = ::dup(master); // the far end of the line, to write garbage from
    Open(master);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
    Wait_Polls(2);
    const Config_Class before = Config_Object;
    const char garbage[] = "\x1A\x24\xFF\x00\x13garbage on the line\x1A\x23";
    // Each burst lands among the program's own frames: the next burst goes after the next request.
    for (int i = 0; i < 5; ++i) {
        const int frames = sim.frame_count();
        ASSERT_GT(::write(far_end, garbage, sizeof garbage - 1), 0);
        ASSERT_TRUE(Wait_Until([this, frames] { return sim.frame_count() > frames; }, Link_Timeout, "next request"));
    }
    ::close(far_end);
    Wait_Polls(3, 6000);
    EXPECT_TRUE(Wait_Until([] { return Link_Connected; }, Link_Timeout, "link connected"));
    EXPECT_EQ(Config_Object.Pressure_1_Bar, before.Pressure_1_Bar);
    EXPECT_EQ(Config_Object.PG_Pressure, before.PG_Pressure);
    EXPECT_EQ(Config_Object.Inject_Num, before.Inject_Num);
}

namespace {

// Stray bytes written toward the program from the far end of the line, beside the controller:
// `count` bytes about every `interval_ms` (0: back to back, as fast as the line takes them).
// The gaps vary around the interval: noise that kept exact step with the link's reply window
// (300 ms, three gaps of 100) would land on every retry of a frame it once hit, which no real
// line does.
class Line_Noise
{
public:
    Line_Noise(int line_fd, int count, int interval_ms) : fd_(line_fd)
    {
        thread_ = std::thread([this, count, interval_ms] {
            static constexpr int gaps_percent[] = {70, 130, 90, 110, 150, 50, 120, 80};
            const QByteArray bytes(count, char(0x55));
            for (unsigned i = 0; !stop_; ++i) {
                if (::write(fd_, bytes.constData(), size_t(bytes.size())) < 0 && errno != EAGAIN)
                    break;
                const int gap = interval_ms * gaps_percent[i % std::size(gaps_percent)] / 100;
                std::this_thread::sleep_for(std::chrono::milliseconds(std::max(gap, 1)));
            }
        });
    }
    ~Line_Noise() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

TEST_P(LinkTest, NoiseBesideAWorkingControllerLeavesThePollRunning)
{
    const int master = Sim_Line::Open_Master();
    ASSERT_GE(master, 0);
    const int far_end = ::dup(master);
    Open(master);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
    Wait_Polls(2);
    int valid = 0;
    ON_CALL(Fake_Link_Window().Link_Indicators, Indicator_Set).WillByDefault([&valid](bool transmitting) { valid += !transmitting; });
    {
        Line_Noise noise(far_end, 2, 100);
        // Valid replies keep coming and being decoded among the noise.
        ASSERT_TRUE(Wait_Until([&valid] { return valid >= 10; }, Link_Timeout, "valid replies under noise"));
        ASSERT_TRUE(Wait_Until([&valid] { return valid >= 30; }, Link_Timeout, "still more valid replies under noise"));
    }
    ::close(far_end);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "polling after the noise"));
    Wait_Polls(3);
}

TEST_P(LinkTest, FloodDuringAWriteIsToldOnceLostAndReconnectedWhenItStops)
{
    int shown = 0;
    ON_CALL(Window_Fakes().Message_Window, Window_Show).WillByDefault([&shown] {
        if (MSG_Text == QLatin1String("Error_Data_Transmitt"))
            ++shown;
    });
    const int master = Sim_Line::Open_Master();
    ASSERT_GE(master, 0);
    const int far_end = ::dup(master);
    ::fcntl(far_end, F_SETFL, ::fcntl(far_end, F_GETFL) | O_NONBLOCK);
    Open(master);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
    Wait_Polls(2);
    Settings.All_Togetheer = false;
    // The window thread keeps serving its events through the flood.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    std::unique_ptr<Line_Noise> flood;
    std::atomic<bool> write_seen{false};
    // The controller's answers drown in the flood: none of the write's gets through. (A short
    // answer would be found among the stray bytes, and the write would not be lost.)
    sim.set_frame_hook([this, &write_seen](const Sim_Frame &f) {
        if (f.command() == 49) {
            sim.set_silent(true);
            write_seen = true;
        }
    });
    writes.Action("the configuration sent", configuration_writes);
    CFG_Transmit(11);
    ASSERT_TRUE(Wait_Until([&write_seen] { return write_seen.load(); }, Reply_Timeout, "block write"));
    flood = std::make_unique<Line_Noise>(far_end, 64, 0);
    const int from = sim.frame_count();
    ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Link_Timeout, "link lost under the flood"));
    writes.Idle("the link lost and the controller read again");
    ASSERT_GE(sim.wait_for_command(33, 5000, from), 0) << "the connect script tries again";
    const int ticks_before = ticks;
    const int identifies = Count(33, from);
    ASSERT_TRUE(Wait_Until([&] { return Count(33, from) > identifies + 1; }, Link_Timeout, "identify tried again under the flood"));
    EXPECT_GT(ticks - ticks_before, 10) << "the event loop kept running";
    flood->stop();
    sim.set_frame_hook(nullptr);
    sim.set_silent(false);
    ::close(far_end);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
    Wait_Polls(2);
    EXPECT_EQ(shown, 1) << "told once";
}

TEST_P(LinkTest, VanishedPortIsReconnectedWhenTheControllerComesBack)
{
    Connect();
    sim.stop(); // the pseudo-terminal goes away under the open port
    ASSERT_TRUE(Wait_Until([] { return !Link_Connected; }, Reply_Timeout, "link lost"));
    EXPECT_TRUE(Holds_For([] { return !Link_Connected; }, 300ms, "link down while the line is gone"));
    // A new line appears under the port name.
    sim::Sim_Firmware fw;
    fw.version = GetParam().version;
    writes.Check_And_Restart();
    ASSERT_TRUE(sim.start(fw));
    Settings.Port_Name = sim.slave_path();
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
    Wait_Polls(2);
}

TEST_P(LinkTest, PendingCloseClosesTheWindowAfterTheNextValidReply)
{
    // A valid reply of the application address lights the receive indicator (Indicator_Set(false)).
    int valid_replies = 0, closes = 0, valid_replies_at_close = -1;
    ON_CALL(Fake_Link_Window().Link_Indicators, Indicator_Set).WillByDefault([&valid_replies](bool transmitting) { valid_replies += !transmitting; });
    ON_CALL(Fake_Link_Window().Reply_Window, Main_Window_Close).WillByDefault([&] {
        if (++closes == 1)
            valid_replies_at_close = valid_replies;
    });
    Connect();
    EXPECT_EQ(closes, 0) << "no close before it is asked for";
    valid_replies = 0;
    Close_Pending = true;
    ASSERT_TRUE(Wait_Until([&closes] { return closes > 0; }, Reply_Timeout, "window close"));
    Close_Pending = false;
    EXPECT_EQ(valid_replies_at_close, 1) << "closed on the first valid reply after the request";
}

INSTANTIATE_TEST_SUITE_P(Families, LinkTest, ::testing::Values(Big, Small),
                         [](const ::testing::TestParamInfo<Family> &info) {
                             return info.param.version >= 400 ? std::string("ByteOrderFamily")
                                                              : std::string("SmallFamily");
                         });

namespace {

// The late replies drawn for a run: which reply of the connect script is held and for how long.
// ORVIX_LATE_REPLY_SEED draws another sample; ORVIX_LATE_REPLY_ALL=1 holds every reply in turn.
struct Late_Reply
{
    int command;
    int hold_ms;
};

std::vector<Late_Reply> Late_Replies(const std::vector<int> &connect)
{
    quint32 seed = 0x5A1E72u;
    if (const char *text = std::getenv("ORVIX_LATE_REPLY_SEED"))
        seed = quint32(std::strtoul(text, nullptr, 0));
    std::mt19937 rng(seed);
    std::vector<int> commands;
    for (int c : connect)
        if (c != 0x17 && std::find(commands.begin(), commands.end(), c) == commands.end())
            commands.push_back(c);
    const char *all = std::getenv("ORVIX_LATE_REPLY_ALL");
    if (!(all && *all == '1')) {
        // The identification block always, beside one other drawn.
        std::shuffle(commands.begin(), commands.end(), rng);
        const auto ident = std::find(commands.begin(), commands.end(), 48);
        if (ident != commands.end())
            std::iter_swap(commands.begin(), ident);
        commands.resize(std::min<size_t>(commands.size(), 2));
    }
    std::vector<Late_Reply> out;
    // Late beyond the window and beyond the tries of a request, so that the connect starts again.
    for (int c : commands)
        out.push_back({c, 500 + int(rng() % 2501)});
    return out;
}

} // namespace

// The replies held come back at the line's own speed, so that the end of a reply taken and the purge
// after it fall in the middle of the next one.
constexpr int Line_Baud = 9600;

TEST_P(LinkTest, LateRepliesOfTheConnectScriptStillLeadToTheRead)
{
    sim::Sim_Firmware fw;
    fw.version = GetParam().version;
    ASSERT_TRUE(line.Open(fw, -1, Line_Baud));
    for (const Late_Reply &late : Late_Replies(GetParam().connect)) {
        SCOPED_TRACE(testing::Message() << "reply to command " << late.command << " held " << late.hold_ms << " ms");
        // The connect script from its first frame, the reply held while the program asks again.
        Config_Object.Pressure_1_Bar = -1;
        sim.hold_next(late.hold_ms, late.command);
        const int from = sim.frame_count();
        RxTx_On_Disconnected();
        Connect_Script_Start();
        ASSERT_TRUE(Wait_Until([this] { return !sim.holding(); }, std::chrono::milliseconds(late.hold_ms) + Link_Timeout, "the held replies sent"));
        ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
        EXPECT_EQ(Config_Object.Pressure_1_Bar, sim.param(90)) << "the parameter block was read";
        EXPECT_GE(Count(36, from), 1);
        Wait_Polls(2);
    }
}

TEST_P(LinkTest, LateRepliesToARepeatedRequestAreDroppedNotTakenForTheNextReply)
{
    Settings.Reply_Number = 5;
    sim::Sim_Firmware fw;
    fw.version = GetParam().version;
    ASSERT_TRUE(line.Open(fw, -1, Line_Baud));
    // The identification block's reply comes after the program has asked for it three more times;
    // the four replies then follow one another.
    sim.hold_next(1000, 48);
    ASSERT_TRUE(Wait_Until([this] { return !sim.holding(); }, Link_Timeout, "the held replies sent"));
    faults.clear();
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && !Scripts_State.Connect_Script_Running; }, Link_Timeout, "connect script done"));
    EXPECT_EQ(Count(48), 4);
    // The first reply answers the request awaited; the others answer earlier ones and are dropped
    // with what the purge left of them: the next request is answered at once.
    EXPECT_EQ(Count(196), 1) << "the memory address sent again";
    EXPECT_TRUE(faults.empty()) << "first fault " << (faults.empty() ? 0 : faults.front());
    EXPECT_EQ(Count(33), 1);
}

namespace {

// A disturbance of the line drawn for a run: what goes wrong, and for how many of the controller's
// replies. ORVIX_DISTURB_SEED draws another sample, ORVIX_DISTURB_RUNS sets how many runs a family takes.
struct Line_Disturbance
{
    enum Kind { Drop, Corrupt, Truncate, Split, Hold, Silence, Noise, Kinds };
    Kind kind;
    int count;      // replies (or frames, for a silence) it lasts
    int value;      // bytes kept, split point, hold or pause in ms, noise bytes
    int command;    // the command a hold waits for (-1: the next reply)
};

std::string Describe(const Line_Disturbance &d)
{
    static const char *const names[] = {"drop", "corrupt", "truncate", "split", "hold", "silence", "noise"};
    return std::string(names[d.kind]) + " count " + std::to_string(d.count) + " value " + std::to_string(d.value)
           + " command " + std::to_string(d.command);
}

quint32 Disturb_Seed()
{
    const char *text = std::getenv("ORVIX_DISTURB_SEED");
    return text ? quint32(std::strtoul(text, nullptr, 0)) : 0xD157u;
}

int Disturb_Runs()
{
    const char *text = std::getenv("ORVIX_DISTURB_RUNS");
    return text ? std::max(1, std::atoi(text)) : 2;
}

} // namespace

// A controller of random configuration bytes, read whole; then the line is disturbed by a drawn
// sequence of faults, in the poll or in the connect that a lost link starts. When the line is
// quiet again, the link polls with the configuration read whole, or it identifies and reads it
// again: it never loops through the identification without reaching the read.
TEST_P(LinkTest, AfterAnyDisturbanceTheLinkEndsReadWholeAndPolling)
{
    std::mt19937 rng(Disturb_Seed() ^ quint32(GetParam().version));
    const int master = Sim_Line::Open_Master();
    ASSERT_GE(master, 0);
    const int far_end = ::dup(master);
    line.prepare = [&rng](sim::Sim_Controller &c) {
        for (quint8 id : c.param_list())
            c.set_param(id, quint16(rng()));
    };
    // At the controller's own line speed: a reply held or cut then falls where it would on the car.
    Open(master, Line_Baud);
    ASSERT_TRUE(Wait_Until([] { return Link_Connected && Scripts_State.Config_Read_Whole; }, Link_Timeout, "the first whole read"));
    for (int run = 0; run < Disturb_Runs(); ++run) {
        std::vector<Line_Disturbance> plan;
        const int n = 1 + int(rng() % 4);
        for (int i = 0; i < n; ++i) {
            const auto kind = Line_Disturbance::Kind(rng() % Line_Disturbance::Kinds);
            // A hold waits for the status reply or the next reply of any kind: a request of the connect
            // comes only when the link is lost.
            const int command = rng() % 2 ? -1 : 35;
            plan.push_back({kind, 1 + int(rng() % 6), int(rng() % 3000), command});
        }
        std::string text;
        for (const Line_Disturbance &d : plan)
            text += Describe(d) + "; ";
        SCOPED_TRACE("run " + std::to_string(run) + ": " + text);
        for (const Line_Disturbance &d : plan) {
            const int from = sim.frame_count();
            switch (d.kind) {
            case Line_Disturbance::Drop: sim.drop_next(d.count); break;
            case Line_Disturbance::Corrupt: sim.corrupt_next_sum(d.count); break;
            case Line_Disturbance::Truncate: sim.truncate_next(d.count, 1 + d.value % 12); break;
            case Line_Disturbance::Split: sim.split_next(d.count, 1 + d.value % 20, 50 + d.value % 600); break;
            case Line_Disturbance::Hold: sim.hold_next(200 + d.value, d.command); break;
            case Line_Disturbance::Silence: sim.set_silent(true); break;
            case Line_Disturbance::Noise: {
                const QByteArray bytes(1 + d.value % 40, char(rng()));
                // A full line takes no more: its noise is what it took.
                [[maybe_unused]] const ssize_t written = ::write(far_end, bytes.constData(), size_t(bytes.size()));
                break;
            }
            default: break;
            }
            // The fault takes its course over a few of the program's requests.
            ASSERT_TRUE(sim.wait_for_frames(from + d.count + 1, 20000)) << "the program went on asking";
            if (d.kind == Line_Disturbance::Silence)
                sim.set_silent(false);
            if (d.kind == Line_Disturbance::Hold) {
                ASSERT_TRUE(Wait_Until([this] { return !sim.holding(); }, Link_Timeout, "the held replies sent"));
            }
        }
        // A quiet line from here: the program reads the configuration whole if it lost the link, and polls.
        const int quiet_from = sim.frame_count();
        int identifications = 0;
        ASSERT_TRUE(Wait_Until([this] {
            return Link_Connected && !Scripts_State.Connect_Script_Running && Scripts_State.Config_Read_Whole
                   && sim.wait_for_command(35, 0, sim.frame_count() - 1) >= 0;
        }, Link_Timeout * 2, "polling with the configuration read whole"));
        for (int c : Commands(sim.frames_received(), quiet_from))
            identifications += c == 48;
        EXPECT_LE(identifications, 2) << "identified again and again on a quiet line";
        Wait_Polls(2);
        EXPECT_TRUE(Scripts_State.Config_Read_Whole);
    }
    ::close(far_end);
}
