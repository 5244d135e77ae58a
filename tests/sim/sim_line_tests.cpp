// The simulator on its pseudo-terminal, seen from the program's end of the line: hand-built frames
// in, replies out, with pacing and ordered faults.

#include "controller-sim/controller_sim.h"
#include "sim_port.h"
#include "support/pty_pair.h"
#include "support/wait_until.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double Byte_Ms = 10.0 * 1000.0 / 9600.0;   // one byte at 9600 baud, 8N1

// A running simulator and the program's end of its line. Unpaced unless asked: the functional
// tests need no wire time.
struct Line
{
    Controller_Sim sim;
    std::unique_ptr<Sim_Port> port;

    explicit Line(int version = 687, bool paced = false)
    {
        Sim_Line_Options o;
        if (!paced)
            o.baud = 0;
        sim.set_line(o);
        started = sim.start(version);
        if (started)
            port = std::make_unique<Sim_Port>(sim.slave_path());
    }
    bool ready() const { return started && port && port->ok(); }
    QByteArray exchange(const QByteArray &request, int count, int timeout_ms = 1000)
    {
        return port->exchange(request, count, timeout_ms);
    }
    bool started = false;
};

int Live_Length(int version)
{
    return version >= 400 ? 98 : 60;
}

} // namespace

TEST(SimLine, AnswersIdentifyIdentificationAndStatusOfBothFamilies)
{
    for (int version : {387, 687}) {
        SCOPED_TRACE(version);
        Line line(version);
        ASSERT_TRUE(line.ready()) << qPrintable(line.sim.error());
        EXPECT_TRUE(line.sim.slave_path().startsWith(QLatin1String("/dev/pts/")));
        const QByteArray id = line.exchange(Read_Request(33), 5);
        ASSERT_TRUE(Reply_Ok(id, 0x1A, 33));
        const int ident_length = quint8(id[2]);
        const QByteArray block = line.exchange(Read_Request(48), ident_length + 3);
        ASSERT_TRUE(Reply_Ok(block, 0x1A, 48));
        EXPECT_EQ(quint8(block[39]), Live_Length(version));
        const QByteArray status = line.exchange(Read_Request(35), Live_Length(version) + 3);
        EXPECT_TRUE(Reply_Ok(status, 0x1A, 35));
        EXPECT_EQ(status.size(), Live_Length(version) + 3);
        // Nothing more follows a complete reply.
        EXPECT_TRUE(line.port->read_until_silent(30, 60).isEmpty());
    }
}

TEST(SimLine, ConfigurationWrittenIsReadBackInBothFamilies)
{
    for (int version : {387, 687}) {
        SCOPED_TRACE(version);
        Line line(version);
        ASSERT_TRUE(line.ready());
        // One parameter alone: ID 72, the word 0x1234.
        EXPECT_EQ(line.exchange(Frame({0x1A, 72, 0x12, 0x34}), 3), Frame({0x1A, 72}));
        // A block: announce the length, then the triples of IDs 73 (word 0x0456) and 69 (pair 7, 3).
        EXPECT_EQ(line.exchange(Frame({0x1A, 49, 0, 9}), 3), Frame({0x1A, 49}));
        EXPECT_EQ(line.exchange(Frame({0x1A, 50, 73, 0x04, 0x56, 69, 7, 3}), 3), Frame({0x1A, 50}));
        EXPECT_EQ(line.sim.param(73), 0x0456);

        const QVector<quint8> list = sim::Param_List(version, line.sim.firmware().date);
        const QByteArray block = line.exchange(Read_Request(36), 2 * int(list.size()) + 3);
        ASSERT_TRUE(Reply_Ok(block, 0x1A, 36));
        auto value_at = [&](int id) { return block.mid(2 + 2 * int(list.indexOf(quint8(id))), 2); };
        const bool big = version >= 400;
        EXPECT_EQ(value_at(72), QByteArray::fromHex(big ? "3412" : "1234"));   // words: low byte first from the big family
        EXPECT_EQ(value_at(73), QByteArray::fromHex(big ? "5604" : "0456"));
        EXPECT_EQ(value_at(69), QByteArray::fromHex("0703"));                  // pairs: as written
    }
}

TEST(SimLine, CarIdAndPasswordRecordAreKept)
{
    Line line(687);
    ASSERT_TRUE(line.ready());
    // A fresh controller has no car: eight 0xFF.
    QByteArray reply = line.exchange(Frame({0x1A, 44, 8, 8}), 11);
    EXPECT_EQ(reply, Frame(QByteArray::fromHex("1A2C") + QByteArray(8, char(0xFF))));
    EXPECT_EQ(line.exchange(Frame({0x1A, 49, 0, 11}), 3), Frame({0x1A, 49}));
    EXPECT_EQ(line.exchange(Frame(QByteArray::fromHex("1A2D") + QByteArray("A123") + QByteArray(4, char(0xFF))), 3),
              Frame({0x1A, 45}));
    reply = line.exchange(Frame({0x1A, 44, 8, 8}), 11);
    EXPECT_EQ(reply.mid(2, 8), QByteArray("A123") + QByteArray(4, char(0xFF)));

    QByteArray record = QByteArray("secret") + QByteArray(2, char(0xFF)) + QByteArray("2024.05.01/Ann//555");
    record.append(QByteArray(64 - record.size(), char(0xFF)));
    EXPECT_EQ(line.exchange(Frame({0x1A, 49, 0, 67}), 3), Frame({0x1A, 49}));
    EXPECT_EQ(line.exchange(Frame(QByteArray::fromHex("1A38") + record), 3), Frame({0x1A, 56}));
    reply = line.exchange(Frame({0x1A, 57, 64, 64}), 67);
    ASSERT_TRUE(Reply_Ok(reply, 0x1A, 57));
    EXPECT_EQ(reply.mid(2, 64), record);
}

TEST(SimLine, SerialNumberBlockIsReadFromMemory)
{
    for (int version : {387, 687}) {
        SCOPED_TRACE(version);
        Line line(version);
        ASSERT_TRUE(line.ready());
        const int address = version >= 400 ? 64608 : 64;
        EXPECT_EQ(line.exchange(Frame({0x1A, 196, address >> 8, address & 0xFF}), 3), Frame({0x1A, 196}));
        const QByteArray reply = line.exchange(Frame({0x1A, 197, 0, 16}), 19);
        ASSERT_TRUE(Reply_Ok(reply, 0x1A, 197));
        EXPECT_EQ(reply.mid(2, 10), QByteArray("2019.05.14"));
        EXPECT_EQ(reply.mid(12, 6), QByteArray::fromHex("000186A1005A"));   // serial 100001, 90 minutes
    }
}

TEST(SimLine, ReadSentWhereABlockWasAnnouncedIsStillAnswered)
{
    Line line(687);
    ASSERT_TRUE(line.ready());
    EXPECT_EQ(line.exchange(Frame({0x1A, 49, 0, 11}), 3), Frame({0x1A, 49}));
    // The block never comes; a status read follows. The quiet line ends the short frame.
    const QByteArray status = line.exchange(Read_Request(35), 101);
    EXPECT_TRUE(Reply_Ok(status, 0x1A, 35));
}

TEST(SimLine, BadSumWakeAndGarbageGetNoReplyButAreLogged)
{
    Line line(687);
    ASSERT_TRUE(line.ready());
    // Each piece is logged before the next is written, so that a slow simulator cannot join two
    // of them into one frame.
    line.port->write(QByteArray::fromHex("1A23232384"));            // sum off by one
    ASSERT_TRUE(line.sim.wait_for_frames(1, 3000));
    EXPECT_TRUE(line.port->read_until_silent(60, 200).isEmpty());
    line.port->write(Frame({0x17, 0x21, 0x21, 0x21}));              // wake
    ASSERT_TRUE(line.sim.wait_for_frames(2, 3000));
    EXPECT_TRUE(line.port->read_until_silent(60, 200).isEmpty());
    line.port->write(QByteArray::fromHex("1A23"));                  // a fragment
    ASSERT_TRUE(line.sim.wait_for_frames(3, 3000));
    EXPECT_TRUE(line.port->read_until_silent(60, 200).isEmpty());
    // The line still works afterwards.
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(35), 101), 0x1A, 35));

    const QList<Sim_Frame> log = line.sim.frames_received();
    ASSERT_EQ(log.size(), 4);
    EXPECT_FALSE(log[0].sum_ok);
    EXPECT_TRUE(log[0].reply.isEmpty());
    EXPECT_EQ(log[1].address(), 0x17);
    EXPECT_TRUE(log[1].reply.isEmpty());
    EXPECT_TRUE(log[2].fragment);
    EXPECT_EQ(log[3].command(), 35);
    EXPECT_EQ(log[3].reply.size(), 101);
}

TEST(SimLine, SilenceHoldsUntilResumed)
{
    Line line(387);
    ASSERT_TRUE(line.ready());
    line.sim.set_silent(true);
    EXPECT_TRUE(line.exchange(Read_Request(35), 63, 150).isEmpty());
    line.sim.set_silent(false);
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(35), 63), 0x1A, 35));
    EXPECT_EQ(line.sim.frame_count(), 2);
}

TEST(SimLine, OrderedFaultsHitOnlyTheNextReplies)
{
    Line line(387);
    ASSERT_TRUE(line.ready());

    line.sim.corrupt_next_sum(1);
    QByteArray reply = line.exchange(Read_Request(33), 5);
    ASSERT_EQ(reply.size(), 5);
    EXPECT_FALSE(Reply_Ok(reply, 0x1A, 33));
    QByteArray mended = reply;
    mended[4] = char(quint8(mended[4]) - 1);
    EXPECT_TRUE(Reply_Ok(mended, 0x1A, 33));   // the sum plus one
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(33), 5), 0x1A, 33));

    line.sim.truncate_next(1, 3);
    EXPECT_EQ(line.port->write(Read_Request(35)), true);
    EXPECT_EQ(line.port->read_until_silent(60, 500).size(), 3);
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(35), 63), 0x1A, 35));

    line.sim.drop_next(2);
    EXPECT_TRUE(line.exchange(Read_Request(35), 63, 120).isEmpty());
    EXPECT_TRUE(line.exchange(Read_Request(35), 63, 120).isEmpty());
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(35), 63), 0x1A, 35));
}

TEST(SimLine, SplitReplyPausesInside)
{
    Line line(387);
    ASSERT_TRUE(line.ready());
    line.sim.split_next(1, 10, 200);
    line.port->write(Read_Request(35));
    // The first part, then a pause (a busy machine may lengthen it, never shorten it), then the rest.
    EXPECT_EQ(line.port->read(10, 2000).size(), 10);
    EXPECT_TRUE(line.port->read(1, 120).isEmpty());
    const QByteArray rest = line.port->read(53, 2000);
    EXPECT_EQ(rest.size(), 53);
}

TEST(SimLine, RepliesArePacedAt9600Baud)
{
    Line line(687, true);
    ASSERT_TRUE(line.ready());
    QElapsedTimer clock;
    clock.start();
    const QByteArray status = line.exchange(Read_Request(35), 101, 2000);
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(Reply_Ok(status, 0x1A, 35));
    EXPECT_GE(double(elapsed), 101 * Byte_Ms);   // the reply alone takes its 101 bytes of wire time
    const Sim_Frame f = line.sim.frames_received().constLast();
    EXPECT_GE(f.reply_end_us - f.reply_start_us, qint64(100 * Byte_Ms * 1000));
    // The reply starts after the request has had its own wire time.
    EXPECT_GE(f.reply_start_us - f.first_byte_us, qint64(5 * Byte_Ms * 1000));
}

TEST(SimLine, DelayedRepliesWaitTheExtraTime)
{
    Line line(387);
    ASSERT_TRUE(line.ready());
    line.sim.delay_replies(80);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(33), 5), 0x1A, 33));
    EXPECT_GE(clock.elapsed(), 80);
    line.sim.delay_replies(0);
    clock.restart();
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(33), 5), 0x1A, 33));
    EXPECT_LT(clock.elapsed(), 80);
}

TEST(SimLine, HeldReplyLeavesWithTheRepliesQueuedBehindIt)
{
    Line line(387);
    ASSERT_TRUE(line.ready());
    line.sim.hold_next(300, 35);
    // A request of another command is answered as ever; the status request's reply is held and the
    // requests after it are taken, their replies queued behind it.
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(33), 5), 0x1A, 33));
    QElapsedTimer clock;
    clock.start();
    line.port->write(Read_Request(35));
    EXPECT_TRUE(line.port->read(1, 150).isEmpty()) << "held";
    line.port->write(Read_Request(33));
    EXPECT_TRUE(line.port->read(1, 60).isEmpty()) << "queued behind it";
    EXPECT_TRUE(line.sim.holding());
    const QByteArray both = line.port->read(63 + 5, 2000);
    EXPECT_GE(clock.elapsed(), 300);
    ASSERT_EQ(both.size(), 63 + 5);
    EXPECT_TRUE(Reply_Ok(both.left(63), 0x1A, 35));
    EXPECT_TRUE(Reply_Ok(both.mid(63), 0x1A, 33));
    EXPECT_TRUE(Wait_Until([&line] { return !line.sim.holding(); }, 1000ms, "the hold over"));
    // The log has each request with its reply; the next reply is on time again.
    const QList<Sim_Frame> log = line.sim.frames_received();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[log.size() - 2].reply, both.left(63));
    EXPECT_EQ(log.constLast().reply, both.mid(63));
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(35), 63, 200), 0x1A, 35));
}

TEST(SimLine, LogKeepsRequestsRepliesAndTimes)
{
    Line line(687);
    ASSERT_TRUE(line.ready());
    line.exchange(Read_Request(33), 5);
    line.exchange(Frame({0x1A, 34, 0, 1}), 3);
    ASSERT_TRUE(line.sim.wait_for_frames(2, 500));
    const QList<Sim_Frame> log = line.sim.frames_received();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].request, Read_Request(33));
    EXPECT_EQ(log[0].reply.size(), 5);
    EXPECT_EQ(log[1].command(), 34);
    EXPECT_EQ(log[1].reply, Frame({0x1A, 34}));
    EXPECT_LT(log[0].time_us, log[1].time_us);
    EXPECT_LE(log[0].time_us, log[0].reply_start_us);
    EXPECT_EQ(line.sim.work_mode(), 1);
    EXPECT_EQ(line.sim.wait_for_command(34, 100), 1);
    EXPECT_EQ(line.sim.wait_for_command(35, 50), -1);
    line.sim.clear_frames();
    EXPECT_EQ(line.sim.frame_count(), 0);
}

TEST(SimLine, PortCanBeClosedAndOpenedAgain)
{
    Line line(687);
    ASSERT_TRUE(line.ready());
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(33), 5), 0x1A, 33));
    line.port.reset();
    line.port = std::make_unique<Sim_Port>(line.sim.slave_path());
    ASSERT_TRUE(line.port->ok());
    EXPECT_TRUE(Reply_Ok(line.exchange(Read_Request(33), 5), 0x1A, 33));
}

TEST(SimLine, ServesOnTheMasterOfATestPair)
{
    Pty_Pair pair;
    ASSERT_TRUE(pair.ok()) << qPrintable(pair.error());
    const QString path = pair.slave_path();
    Controller_Sim sim;
    Sim_Line_Options o;
    o.baud = 0;
    sim.set_line(o);
    sim::Sim_Firmware fw;
    fw.version = 385;
    ASSERT_TRUE(sim.start_on_master(pair.take_master_fd(), fw));
    EXPECT_EQ(sim.slave_path(), path);
    Sim_Port port(path);
    ASSERT_TRUE(port.ok());
    const QByteArray id = port.exchange(Read_Request(33), 5);
    ASSERT_TRUE(Reply_Ok(id, 0x1A, 33));
    const QByteArray block = port.exchange(Read_Request(48), quint8(id[2]) + 3);
    EXPECT_EQ(block.mid(29, 4), QByteArray("3.85"));
    sim.stop();
    EXPECT_FALSE(sim.running());
}

// With DIC on (parameter 92, bit 7 of its low byte) the OBD status carries the learning state at
// reply bytes 8..11, for the big family at 36..39; without it the row bytes stand there.
TEST(SimLine, ObdStatusCarriesTheDicBytesWhileDicIsOn)
{
    for (int version : {387, 687}) {
        SCOPED_TRACE(version);
        Line line(version);
        ASSERT_TRUE(line.ready()) << qPrintable(line.sim.error());
        const int length = version >= 400 ? 38 : 36;
        const int at = version >= 400 ? 36 : 8;
        for (const bool dic : {false, true}) {
            SCOPED_TRACE(dic);
            line.sim.with_controller([dic](sim::Sim_Controller &c) {
                c.set_param(92, quint16(dic ? c.param(92) | 0x80 : c.param(92) & ~0x80));
            });
            const QByteArray status = line.exchange(Read_Request(62), length + 3);
            ASSERT_TRUE(Reply_Ok(status, 0x1A, 62));
            ASSERT_EQ(status.size(), length + 3);
            if (dic) {
                EXPECT_EQ(quint8(status[at]), 3);
                EXPECT_EQ(quint8(status[at + 1]), 5);
                EXPECT_EQ(quint8(status[at + 2]), 0x3C);
                EXPECT_EQ(quint8(status[at + 3]), 255);
            } else {
                EXPECT_NE(quint8(status[at + 2]), 0x3C);
            }
        }
    }
}
