#include "link/comport.h"

#include "controller-sim/controller_sim.h"
#include "link/frames.h"
#include "support/pty_pair.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QSerialPort>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <algorithm>

#include <cstring>
#include <optional>

namespace {

class ComPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok()) << pty.error().toStdString();
        Com_Port_State.Com_Error_Flag = 0;
        QObject::connect(&port, &TComPort::After_Open, &port, [this] { ++after_open; });
        QObject::connect(&port, &TComPort::After_Close, &port, [this] { ++after_close; });
        QObject::connect(&port, &TComPort::Rx_Char, &port, [this](TComPort *, int count) { rx_counts.push_back(count); });
    }
    void TearDown() override
    {
        port.Com_Close();
        Com_Port_State.Com_Error_Flag = 0;
    }

    // Runs the event loop until the read hands its bytes on (or timeout_ms passes).
    std::optional<QByteArray> read_reply(int count, int timeout_ms = 2000)
    {
        std::optional<QByteArray> reply;
        port.Com_Read(count, [&](const QByteArray &bytes) { reply = bytes; });
        Wait_Until([&reply] { return reply.has_value(); }, std::chrono::milliseconds(timeout_ms), "read handed on");
        return reply;
    }

    // Waits until the port has emitted Rx_Char (bytes arrived and no read is in progress).
    bool wait_rx_char()
    {
        return Wait_Until([this] { return !rx_counts.empty(); }, Reply_Timeout, "OnRxChar");
    }

    Pty_Pair pty;
    TComPort port;
    int after_open = 0;
    int after_close = 0;
    std::vector<int> rx_counts;
};

TEST_F(ComPortTest, OpensAPseudoTerminalAt9600EightNoneOneWithoutFlowControl)
{
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(after_open, 1);
    // DTR and RTS are refused by a pseudo-terminal: no port fault.
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 0);
    QSerialPort *dev = port.Device();
    ASSERT_TRUE(dev->isOpen());
    EXPECT_EQ(dev->baudRate(), 9600);
    EXPECT_EQ(dev->dataBits(), QSerialPort::Data8);
    EXPECT_EQ(dev->parity(), QSerialPort::NoParity);
    EXPECT_EQ(dev->stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(dev->flowControl(), QSerialPort::NoFlowControl);
}

TEST_F(ComPortTest, WritesAFrameAndReadsTheReply)
{
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    const QByteArray frame = QByteArray::fromHex("1a2323238b");
    EXPECT_EQ(port.Com_Write(frame), 5);
    EXPECT_EQ(pty.read_master(5), frame);

    const QByteArray reply = QByteArray::fromHex("1a2301020360");
    ASSERT_TRUE(pty.write_master(reply));
    ASSERT_TRUE(wait_rx_char());
    EXPECT_GT(rx_counts.front(), 0);
    QElapsedTimer clock;
    clock.start();
    const auto got = read_reply(int(reply.size()));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, reply);
    // A complete reply is handed on at once, not after the silence interval.
    EXPECT_LT(clock.elapsed(), 250);
}

TEST_F(ComPortTest, ReadStopsAtTheExpectedCountAndLeavesTheRestQueued)
{
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    ASSERT_TRUE(pty.write_master(QByteArray::fromHex("0102030405060708")));
    ASSERT_TRUE(wait_rx_char());
    ASSERT_TRUE(Wait_Until([this] { return port.Com_Input_Count() == 8; }, Reply_Timeout, "all eight bytes at the port"));
    const auto got = read_reply(5);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, QByteArray::fromHex("0102030405"));
    EXPECT_EQ(port.Com_Input_Count(), 3);
    port.Com_Clear_Buffer(true, true);
    EXPECT_EQ(port.Com_Input_Count(), 0);
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 0);
}

TEST_F(ComPortTest, ReplySplitByA400MsGapEndsAsAShortReadWithoutBlockingTheLoop)
{
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    ASSERT_TRUE(pty.write_master(QByteArray::fromHex("1a23010203")));
    ASSERT_TRUE(wait_rx_char());

    std::optional<QByteArray> reply;
    qint64 ended_at = -1;
    QElapsedTimer clock;
    clock.start();
    port.Com_Read(10, [&](const QByteArray &bytes) {
        reply = bytes;
        ended_at = clock.elapsed();
    });
    EXPECT_FALSE(reply.has_value()); // the read waits: Com_Read itself returns at once
    EXPECT_LT(clock.elapsed(), 50);

    // The event loop keeps running while the read waits (a timer of our own fires).
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    ASSERT_TRUE(Wait_Until([&reply] { return reply.has_value(); }, Reply_Timeout, "short read"));
    // The first part ended 300 ms after its last byte; the rest, coming later, is left for the purge.
    EXPECT_EQ(*reply, QByteArray::fromHex("1a23010203"));
    EXPECT_GE(ended_at, 290);
    EXPECT_LT(ended_at, 390);
    EXPECT_GE(ticks, 5);
    ASSERT_TRUE(pty.write_master(QByteArray::fromHex("0405060708")));
    EXPECT_TRUE(Wait_Until([this] { return port.Com_Input_Count() == 5; }, Reply_Timeout, "the rest queued at the port"));
}

TEST_F(ComPortTest, RxCharIsNotRaisedWhileAReadIsInProgress)
{
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    std::optional<QByteArray> reply;
    port.Com_Read(4, [&](const QByteArray &bytes) { reply = bytes; });
    ASSERT_TRUE(pty.write_master(QByteArray::fromHex("01")));
    ASSERT_TRUE(Wait_Until([this] { return port.Com_Input_Count() == 1; }, Reply_Timeout, "first byte at the port"));
    ASSERT_TRUE(pty.write_master(QByteArray::fromHex("020304")));
    ASSERT_TRUE(Wait_Until([&reply] { return reply.has_value(); }, Reply_Timeout, "read handed on"));
    EXPECT_EQ(*reply, QByteArray::fromHex("01020304"));
    EXPECT_TRUE(rx_counts.empty());
}

TEST_F(ComPortTest, ReplyComingByteByByteIsTakenInAFewWakeUps)
{
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    int wakeups = 0;
    QObject::connect(port.Device(), &QSerialPort::readyRead, [&wakeups] { ++wakeups; });
    QByteArray sent;
    for (int i = 0; i < 60; ++i)
        sent.append(char(i + 1));
    std::optional<QByteArray> reply;
    port.Com_Read(int(sent.size()), [&](const QByteArray &bytes) { reply = bytes; });
    // One byte a millisecond, about the pace of the line at 9600 baud.
    int next = 0;
    QTimer writer;
    writer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&writer, &QTimer::timeout, [&] {
        if (next < sent.size())
            pty.write_master(sent.mid(next++, 1));
        else
            writer.stop();
    });
    QElapsedTimer clock;
    clock.start();
    writer.start(1);
    ASSERT_TRUE(Wait_Until([&reply] { return reply.has_value(); }, Reply_Timeout, "read handed on"));
    const qint64 took_ms = clock.elapsed();
    EXPECT_EQ(*reply, sent);
    // The port is not listened to while the rest of the reply is still on its way: about one take
    // every 16 ms, however slowly a busy machine writes; a byte at a time would be 60 takes. On a
    // loaded machine a take may come twice in one pause, so the bound allows a quarter of the bytes.
    EXPECT_LE(wakeups, std::max<qint64>(sent.size() / 4, took_ms / 16 + 3))
        << "bytes were taken a few at a time, in " << took_ms << " ms";
}

// After the first byte of a reply the port is not listened to until the rest can have come at the
// line's speed (ten bits a byte), so a reply wakes the program about twice whatever its length,
// and never longer than half the read interval; a reply whose rest comes within 5 ms is not waited
// for at all.
TEST_F(ComPortTest, AfterTheFirstByteThePortRestsUntilTheRestCanHaveCome)
{
    struct Case
    {
        int baud;
        int count;
        int wait_ms;
    };
    const Case cases[] = {
        {9600, 40, 39 * 1041 / 1000},  // a status reply at the program's speed
        {2400, 20, 19 * 4166 / 1000},
        {9600, 400, 150},              // bounded by half the read interval
        {115200, 40, 0},               // the rest is there in 3 ms
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << " baud, " << c.count << " bytes");
        port.Com_Close();
        port.BaudRate = c.baud;
        port.Set_Port(pty.slave_path());
        ASSERT_TRUE(port.Com_Open());
        std::optional<QByteArray> reply;
        port.Com_Read(c.count, [&](const QByteArray &bytes) { reply = bytes; });
        int first_taken = 0;
        const QMetaObject::Connection taken
            = QObject::connect(port.Device(), &QSerialPort::readyRead, [&first_taken] { ++first_taken; });
        ASSERT_TRUE(pty.write_master(QByteArray(1, '\x1a')));
        ASSERT_TRUE(Wait_Until([&first_taken] { return first_taken > 0; }, Reply_Timeout, "first byte taken"));
        QObject::disconnect(taken);
        EXPECT_EQ(port.Gather_Wait_Ms(), c.wait_ms);
        port.Com_Read_Cancel();
        EXPECT_EQ(port.Gather_Wait_Ms(), 0) << "listened to again once the read is dropped";
        port.Com_Clear_Buffer(true, true);
    }
}

TEST_F(ComPortTest, AfterAFrameIsSentThePortRestsUntilTheReplyCanHaveCome)
{
    struct Case
    {
        int baud;
        int sent, expected;
        int wait_ms;
    };
    const Case cases[] = {
        {115200, 5, 40, 0},              // the reply is there in 4 ms
        {9600, 5, 200, 150},             // bounded by half the read interval
        {9600, 5, 40, 45 * 1041 / 1000}, // a read request and its reply at the program's speed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << " baud, " << c.sent << " + " << c.expected << " bytes");
        port.Com_Close();
        port.BaudRate = c.baud;
        port.Set_Port(pty.slave_path());
        ASSERT_TRUE(port.Com_Open());
        QList<int> heard; // the byte counts Rx_Char reported
        const QMetaObject::Connection rx
            = QObject::connect(&port, &TComPort::Rx_Char, [&heard](TComPort *, int count) { heard << count; });
        port.Com_Rest_For_Reply(c.sent, c.expected);
        EXPECT_EQ(port.Gather_Wait_Ms(), c.wait_ms);
        if (c.wait_ms > 0) {
            // The whole reply comes at once here: it is heard once, whole, when the rest ends.
            const QByteArray reply(c.expected, '\x23');
            ASSERT_TRUE(pty.write_master(reply));
            ASSERT_TRUE(Wait_Until([&heard] { return !heard.isEmpty(); }, Reply_Timeout, "the reply heard"));
            EXPECT_EQ(heard, QList<int>{int(reply.size())});
            EXPECT_EQ(port.Gather_Wait_Ms(), 0);
        }
        QObject::disconnect(rx);
        port.Com_Clear_Buffer(true, true);
    }
    // A read started while resting listens at once (the port is at 9600 baud now).
    port.Com_Rest_For_Reply(5, 40);
    ASSERT_GT(port.Gather_Wait_Ms(), 0);
    port.Com_Read(40, [](const QByteArray &) {});
    EXPECT_EQ(port.Gather_Wait_Ms(), 0);
    port.Com_Read_Cancel();
}

TEST_F(ComPortTest, TheRestAllowsForThePeersTurnRoundItHasSeen)
{
    port.Com_Close();
    port.BaudRate = 9600;
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    std::optional<QByteArray> reply;
    // As the link does: the first bytes heard start the read of the reply.
    const QMetaObject::Connection rx = QObject::connect(&port, &TComPort::Rx_Char, [&](TComPort *, int) {
        if (!port.Com_Read_Pending())
            port.Com_Read(40, [&reply](const QByteArray &bytes) { reply = bytes; });
    });
    EXPECT_EQ(port.Turnaround_Us(), 0);
    const int line_ms = 45 * 1041 / 1000;

    // A peer slower than the line: nothing has come when the rest ends, the reply comes after.
    port.Com_Rest_For_Reply(5, 40);
    EXPECT_EQ(port.Gather_Wait_Ms(), line_ms);
    ASSERT_TRUE(Wait_Until([&] { return port.Gather_Wait_Ms() == 0; }, Reply_Timeout, "the rest over"));
    ASSERT_TRUE(pty.write_master(QByteArray(10, '\x23')));
    ASSERT_TRUE(Wait_Until([&] { return port.Com_Read_Pending(); }, Reply_Timeout, "the read begun"));
    ASSERT_TRUE(pty.write_master(QByteArray(30, '\x23')));
    ASSERT_TRUE(Wait_Until([&] { return reply.has_value(); }, Reply_Timeout, "the reply"));
    EXPECT_EQ(reply->size(), 40);
    const int learnt = port.Turnaround_Us();
    EXPECT_GT(learnt, 0);
    EXPECT_LE(learnt, TComPort::Turnaround_Max_Ms * 1000);
    // The next rest allows for it.
    port.Com_Rest_For_Reply(5, 40);
    EXPECT_EQ(port.Gather_Wait_Ms(), std::min(line_ms + learnt / 1000, 150));

    // A reply whole when the rest ends: the allowance comes down a little.
    reply.reset();
    ASSERT_TRUE(pty.write_master(QByteArray(40, '\x23')));
    ASSERT_TRUE(Wait_Until([&] { return reply.has_value(); }, Reply_Timeout, "the reply"));
    EXPECT_EQ(reply->size(), 40);
    EXPECT_EQ(port.Turnaround_Us(), std::max(0, learnt - TComPort::Turnaround_Step_Us));
    QObject::disconnect(rx);
}

TEST_F(ComPortTest, MissingDeviceCountsAsConnectedWithTheErrorFlag)
{
    port.Set_Port(QStringLiteral("/dev/orvix-no-such-port"));
    EXPECT_TRUE(port.Com_Open());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 1);
    EXPECT_EQ(after_open, 1);

    // While the flag is set nothing moves and everything returns at once.
    EXPECT_EQ(port.Com_Write(QByteArray::fromHex("1721212179")), 0);
    std::optional<QByteArray> reply;
    port.Com_Read(5, [&](const QByteArray &bytes) { reply = bytes; });
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->isEmpty());
    port.Com_Clear_Buffer(true, true);

    // Closing it again fails on the device that never opened: the flag comes back.
    Com_Port_State.Com_Error_Flag = 0;
    port.Com_Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 1);
    EXPECT_EQ(after_close, 1);
}

TEST_F(ComPortTest, WhileTheFlagIsSetAnOpenPortTransfersNothing)
{
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    Com_Port_State.Com_Error_Flag = 1;
    EXPECT_EQ(port.Com_Write(QByteArray("abc")), 0);
    EXPECT_TRUE(pty.read_master(3, 100).isEmpty());
    std::optional<QByteArray> reply;
    port.Com_Read(3, [&](const QByteArray &bytes) { reply = bytes; });
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->isEmpty());
}

TEST_F(ComPortTest, VanishingDeviceSetsTheFlagAndKeepsThePortConnected)
{
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    pty.close_master();
    port.Com_Write(QByteArray("x"));
    ASSERT_TRUE(Wait_Until([] { return Com_Port_State.Com_Error_Flag != 0; }, Reply_Timeout, "port fault"));
    EXPECT_EQ(Com_Port_State.Com_Error_Flag, 1);
    EXPECT_TRUE(port.Connected());
    // The dead device no longer wakes the loop.
    EXPECT_TRUE(Wait_Until([this] { return !port.Device()->isOpen(); }, Event_Timeout, "dead device closed"));
}

TEST_F(ComPortTest, SettingTheSamePortNameDoesNothingAndANewOneReopens)
{
    Pty_Pair other;
    ASSERT_TRUE(other.ok());
    port.Set_Port(pty.slave_path());
    ASSERT_TRUE(port.Com_Open());
    port.Set_Port(pty.slave_path());
    EXPECT_EQ(after_open, 1);
    EXPECT_EQ(after_close, 0);

    port.Set_Port(other.slave_path());
    EXPECT_EQ(after_close, 1);
    EXPECT_EQ(after_open, 2);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(port.Com_Write(QByteArray("hi")), 2);
    EXPECT_EQ(other.read_master(2), QByteArray("hi"));
}

// One device reached through several names (the device path, a bare name under /dev, a link to it
// as /dev/serial/by-id makes them, a link to that link) is one port: while one opener holds it, a
// second through any other name is refused, and once the first lets go the second opens. The
// terminal's own exclusive mode, which the superuser passes anyway, is taken off the first
// opener's device so that only the port's lock can refuse the second.
TEST(ComPortLock, ADeviceReachedThroughAnotherNameIsNotShared)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.ok()) << pty.error().toStdString();
    QTemporaryDir links;
    ASSERT_TRUE(links.isValid());
    const QString by_id = links.filePath(QStringLiteral("usb-Orvix_Interface_0001-if00-port0"));
    const QString link_to_link = links.filePath(QStringLiteral("controller"));
    ASSERT_TRUE(QFile::link(pty.slave_path(), by_id));
    ASSERT_TRUE(QFile::link(by_id, link_to_link));
    ASSERT_TRUE(pty.slave_path().startsWith(QLatin1String("/dev/")));
    const std::pair<const char *, QString> names[] = {
        {"the device path", pty.slave_path()},
        {"the bare name", pty.slave_path().mid(5)},
        {"a link to it", by_id},
        {"a link to the link", link_to_link},
    };
    for (const auto &[first_kind, first] : names)
        for (const auto &[second_kind, second] : names) {
            if (first == second)
                continue;
            SCOPED_TRACE(std::string("held through ") + first_kind + ", opened through " + second_kind);
            Com_Port_State.Com_Error_Flag = 0;
            TComPort holder;
            holder.Set_Port(first);
            holder.Com_Open();
            ASSERT_TRUE(holder.Device()->isOpen()) << holder.Device()->errorString().toStdString();
            ASSERT_EQ(Com_Port_State.Com_Error_Flag, 0);
            ::ioctl(int(holder.Device()->handle()), TIOCNXCL);
            TComPort second_opener;
            second_opener.Set_Port(second);
            second_opener.Com_Open();
            EXPECT_FALSE(second_opener.Device()->isOpen()) << "the port is shared";
            second_opener.Com_Close();
            holder.Com_Close();
            Com_Port_State.Com_Error_Flag = 0;
            second_opener.Com_Open();
            EXPECT_TRUE(second_opener.Device()->isOpen())
                << "let go, the port opens: " << second_opener.Device()->errorString().toStdString();
            EXPECT_EQ(Com_Port_State.Com_Error_Flag, 0);
            second_opener.Com_Close();
        }
    Com_Port_State.Com_Error_Flag = 0;
}

TEST(ComPortLock, TheDeviceANameLeadsTo)
{
    QTemporaryDir links;
    ASSERT_TRUE(links.isValid());
    const QString link = links.filePath(QStringLiteral("port"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    EXPECT_EQ(Com_Device_Path(link), QStringLiteral("/dev/null"));
    EXPECT_EQ(Com_Device_Path(QStringLiteral("null")), QStringLiteral("/dev/null"));
    EXPECT_EQ(Com_Device_Path(QStringLiteral("/dev/null")), QStringLiteral("/dev/null"));
    // Names that lead nowhere stay as they are.
    EXPECT_EQ(Com_Device_Path(QStringLiteral("COM15")), QStringLiteral("COM15"));
    EXPECT_EQ(Com_Device_Path(links.filePath(QStringLiteral("none"))), links.filePath(QStringLiteral("none")));
    EXPECT_EQ(Com_Device_Path(QString()), QString());
}

TEST(ComBuffer, OddSizeIsStoredOneLess)
{
    TComBuffer buffer;
    buffer.Set_Input_Size(1025);
    buffer.Set_Output_Size(2048);
    EXPECT_EQ(buffer.InputSize, 1024);
    EXPECT_EQ(buffer.OutputSize, 2048);
}

} // namespace

// ---- The port and the request builders against the controller simulator ---------------------------

namespace {

class ComPortSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.start(387)) << sim.error().toStdString();
        Com_Port_State.Com_Error_Flag = 0;
        port.Set_Port(sim.slave_path());
        ASSERT_TRUE(port.Com_Open());
        ASSERT_EQ(Com_Port_State.Com_Error_Flag, 0);
        Timer_Transmit = nullptr;
    }
    void TearDown() override
    {
        port.Com_Close();
        sim.stop();
        Com_Port_State.Com_Error_Flag = 0;
    }

    // Writes the built frame and reads the reply as the link does: when bytes arrive, up to the
    // expected count, ended by the count or by 300 ms of silence.
    std::optional<QByteArray> exchange(int timeout_ms = 2000)
    {
        std::optional<QByteArray> reply;
        const QMetaObject::Connection reader = QObject::connect(&port, &TComPort::Rx_Char, &port, [&](TComPort *sender, int) {
            sender->Com_Read(Link_Frames.Link_Rx_Expected, [&](const QByteArray &bytes) { reply = bytes; });
        });
        port.Com_Write(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame), Link_Frames.Link_Tx_Length);
        std::memcpy(Link_Frames.Link_Sent_Frame, Link_Frames.Link_Tx_Frame, Link_Frames.Link_Tx_Length);
        Wait_Until([&reply] { return reply.has_value(); }, std::chrono::milliseconds(timeout_ms), "reply");
        QObject::disconnect(reader);
        return reply;
    }

    Controller_Sim sim;
    TComPort port;
};

TEST_F(ComPortSimTest, IdentifyFrameGetsItsFiveByteAnswer)
{
    Identify_Send();
    const auto reply = exchange();
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->size(), 5);
    const auto *b = reinterpret_cast<const quint8 *>(reply->constData());
    EXPECT_EQ(b[0], 0x1A);
    EXPECT_EQ(b[1], 0x21);
    EXPECT_EQ(b[4], Link_Sum(b, 4));
}

TEST_F(ComPortSimTest, ReplySplitByA400MsPauseIsReadShort)
{
    Identify_Send();
    sim.split_next(1, 3, 400);
    const auto reply = exchange();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->size(), 3);
    // The rest arrives later and waits in the queue for the purge.
    EXPECT_TRUE(Wait_Until([this] { return port.Com_Input_Count() == 2; }, Reply_Timeout, "the rest queued at the port"));
    port.Com_Clear_Buffer(true, true);
    EXPECT_EQ(port.Com_Input_Count(), 0);
}

} // namespace
