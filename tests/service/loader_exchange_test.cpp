/*
 * Plays the link and the bootloader by hand against the loader's exchange, so no port or timing is
 * involved. A test takes the frame built in Link_Frames, marks it as sent, then either places a
 * checksummed reply in the receive buffer and calls Loader_Reply, or reports a miss through
 * Loader_Retry. A load runs as connect, connect again once the file is chosen, then a header and a
 * data frame for each record. The loader, link, script and action queue states are globals, so
 * SetUp puts them back before each run, and some tests call it again themselves.
 */
#include "service/loader_exchange.h"

#include "firmware_fixture.h"
#include "link/action_queue.h"
#include "link/frames.h"
#include "link/scripts.h"
#include "link/service_functions_data.h"
#include "service/service_implementation_class.h"
#include "support/named_pipe.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>

namespace {

// Appends the checksum byte, which is computed over the whole body including the leading F1.
QByteArray Frame(const QByteArray &body)
{
    return body + QByteArray(1, char(fixture::Sum(body)));
}

QByteArray Tx()
{
    // Copies the bytes, because the next frame built overwrites this global buffer.
    return QByteArray(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame), Link_Frames.Link_Tx_Length);
}

// What the window is told, in order.
class Recording_View : public Loader_View
{
public:
    // Compared as a whole list in places, so an extra or misplaced call fails the test too.
    QStringList Calls;
    void Connected_Show() override { Calls << "connected"; }
    void Link_Lost_Show() override { Calls << "lost"; }
    void Transfer_Started() override { Calls << "started"; }
    void Transfer_Restarting() override { Calls << "restarting"; }
    void Transfer_Completed() override { Calls << "completed"; }
    void Transfer_Abandoned() override { Calls << "abandoned"; }
    void Load_Refused(const QString &) override { Calls << "refused"; }
    void Window_Close() override { Calls << "closed"; }
};

class LoaderExchange : public ::testing::Test
{
protected:
    int family = 0;
    QByteArray info, short5, scrambled, empty, file;
    QTemporaryDir dir;
    QString path;
    Recording_View view;

    void SetUp() override
    {
        Loader_Family_Table();
        // The table is counted from 1, and the last family with cylinder variants wins.
        for (int i = 1; i <= Loader_Family_Count; ++i)
            if (Loader_Family[size_t(i)].Cylinder_Variants)
                family = i;
        info = fixture::Info(family, "BVflux6", "2020.03.14", "5.80");
        short5 = fixture::Short(fixture::Bytes(5, 40));
        scrambled = fixture::Scrambled(family, fixture::Bytes(30, 9));
        empty = fixture::Short({});
        // One family byte precedes the records, which is why record offsets and gauge values below
        // start from 1.
        file = fixture::Family_Byte(family) + info + short5 + scrambled + empty;
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("flux6_580.hex"));
        ASSERT_TRUE(fixture::Write(path, file));
        // Needed for the tests that call SetUp a second time on the same fixture.
        view.Calls.clear();
        Loader_State = Loader_State_Class{};
        Scripts_State.Connect_Script_Running = false;
        Action_Queue_Clear();
        Link_Frames = Link_Frames_Class{};
        Loader_View_Set(&view);
        Loader_Window_Open_Set(true);
    }
    void TearDown() override
    {
        // The view is a member of the fixture, so the global pointer to it must go before the
        // fixture does.
        Loader_View_Set(nullptr);
        Loader_Window_Open_Set(false);
    }

    // The low four bits of the family letter: a letter of 0x46 would give 6. They are merged into
    // the header's kind byte and into the scrambling key.
    std::uint8_t Nibble() const { return Loader_Family[size_t(family)].Letter & 0x0F; }

    // The frame built goes out: the link's copy of the last frame sent.
    QByteArray Send()
    {
        const QByteArray frame = Tx();
        // The tests read the second byte of this copy to choose the reply: 0x83 asks for a header
        // reply, anything else in a transfer for a data reply.
        std::memcpy(Link_Frames.Link_Sent_Frame, Link_Frames.Link_Tx_Frame, sizeof Link_Frames.Link_Sent_Frame);
        Link_Frames.Link_Frame_Ready = false;
        return frame;
    }
    void Reply(const QByteArray &body)
    {
        const QByteArray reply = Frame(body);
        // The loader must have announced this reply length when it built its frame. A mismatch
        // leaves only this helper, so the reply is not delivered but the test runs on.
        ASSERT_EQ(reply.size(), Link_Frames.Link_Rx_Expected);
        std::memcpy(Link_Frames.Link_Rx_Frame, reply.constData(), size_t(reply.size()));
        Service_Implementation::Instance().Loader_Reply();
    }
    void Connect_Reply(int version)
    {
        Reply(QByteArray("\xF1\x81", 2) + char(version) + char(Loader_Family[size_t(family)].Letter));
    }
    void Header_Reply() { Reply(QByteArray("\xF1\x83", 2)); }
    void Data_Reply() { Reply(QByteArray("\xF1\x86", 2)); }

    // Header and data frames of a record as the bootloader of `version` must receive them.
    QList<QByteArray> Expected(const QByteArray &record, int version) const
    {
        // Works out the frames from the record itself, apart from the loader's own code. The
        // header's length byte is the full size of the data frame: for 30 scrambled bytes it is
        // 34, made of F1, 86, the data, the key and the checksum. Other kinds carry no key, hence
        // 3 instead of 4.
        const Firmware_Record_Head head = Firmware_Record_Kind(std::uint8_t(record.at(0)), family);
        QByteArray h("\xF1\x83", 2);
        h += char(head.Kind | Nibble());
        h += char(head.N + (head.Kind == 192 ? 4 : 3));
        QByteArray d("\xF1\x86", 2);
        if (head.Kind == 192) {
            const std::uint8_t key = std::uint8_t(record.at(1));
            QByteArray data = record.mid(2, head.N);
            // Bootloaders before version 10 take another scrambling: the data is opened with key
            // plus nibble, cut to eight bits, and scrambled again with the key alone. The work is
            // done on a copy, so the record stays as it is in the file.
            if (version < 10) {
                auto *p = reinterpret_cast<std::uint8_t *>(data.data());
                Firmware_Scrambler().Unscramble(std::uint8_t(key + Nibble()), p, head.N);
                Firmware_Scrambler().Scramble_For_Old_Boot(key, p, head.N);
            }
            // The key stands before the data in the file but after it in the frame.
            d += data + char(key);
        } else {
            d += record.mid(1, head.N);
        }
        return {Frame(h), Frame(d)};
    }

    // Connected with a bootloader of `version`, Load pressed, the transfer's first header built.
    void Start(int version)
    {
        Loader_Connect();
        ASSERT_EQ(Send(), Frame(QByteArray("\xF1\x81\x81\x81", 4)));
        Connect_Reply(version);
        ASSERT_TRUE(Loader_State.Loader_Connected);
        ASSERT_TRUE(Loader_Load_Start(path));
        Send(); // the connect frame built at the reply
        // The first connect reply only establishes the connection; this second one, after Load,
        // starts the transfer.
        Connect_Reply(version);
    }
};

TEST_F(LoaderExchange, ExactFramesForOldAndNewBootloaders)
{
    // One version on each side of the limit of 10 at which the scrambling changes.
    for (int version : {12, 9}) {
        SCOPED_TRACE(version);
        SetUp();
        Start(version);
        EXPECT_EQ(Loader_State.Loader_Boot_Version_Text, version == 12 ? QStringLiteral("0.12") : QStringLiteral("0.09"));
        QList<QByteArray> sent;
        // Four records take eight frames, so the guard of 20 only stops a transfer that never
        // closes the window.
        for (int guard = 0; guard < 20 && Loader_Window_Open(); ++guard) {
            sent << Send();
            if (Link_Frames.Link_Sent_Frame[1] == 0x83)
                Header_Reply();
            else
                Data_Reply();
        }
        QList<QByteArray> expected;
        for (const QByteArray &record : {info, short5, scrambled, empty})
            expected += Expected(record, version);
        EXPECT_EQ(sent, expected);
        EXPECT_TRUE(Loader_State.Transfer_Complete);
        EXPECT_FALSE(Loader_State.Transfer_Abandoned);
        EXPECT_EQ(Loader_State.Gauge_Max, file.size());
        EXPECT_EQ(view.Calls, QStringList({"connected", "started", "completed", "closed"}));
        EXPECT_FALSE(Loader_State.Loader_File_Open);
        // After the loader the link's connect script runs again.
        EXPECT_TRUE(Scripts_State.Connect_Script_Running);
    }
    // Old and new bootloaders differ only in the scrambled record's data.
    EXPECT_NE(Expected(scrambled, 9)[1], Expected(scrambled, 12)[1]);
    EXPECT_EQ(Expected(scrambled, 12)[1].mid(2, 30), scrambled.mid(2, 30));
}

TEST_F(LoaderExchange, TheGaugeCountsTheFileBytes)
{
    Start(12);
    // The gauge starts at 1 for the family byte, a header adds the record's first byte, and its
    // data frame adds the rest. With an info record of 100 bytes the first three values are 2, 101
    // and 102.
    const QList<qint64> after_each = {2, qint64(1 + info.size()), qint64(2 + info.size()),
                                      qint64(1 + info.size() + short5.size())};
    QList<qint64> seen;
    for (int i = 0; i < 4; ++i) {
        // Read before Send, since the gauge moves when a frame is built, not when it goes out.
        seen << Loader_State.Gauge_Progress;
        Send();
        (Link_Frames.Link_Sent_Frame[1] == 0x83) ? Header_Reply() : Data_Reply();
    }
    EXPECT_EQ(seen, after_each);
}

TEST_F(LoaderExchange, MissedRepliesRestartRewindAndReconnect)
{
    Start(12);
    // Records: info, short5, scrambled. The third data frame's reply is missed.
    for (int frame = 0; frame < 5; ++frame) {
        Send();
        (Link_Frames.Link_Sent_Frame[1] == 0x83) ? Header_Reply() : Data_Reply();
    }
    ASSERT_EQ(Send(), Expected(scrambled, 12)[1]);
    // The first miss of a data frame in a transfer does not repeat the record but reconnects at
    // once.
    Service_Implementation::Instance().Loader_Retry();
    EXPECT_TRUE(Loader_State.Loader_Restart);
    EXPECT_EQ(Send(), Frame(QByteArray("\xF1\x81\x81\x81", 4)));
    // At the connect reply the transfer starts again at the first record, the gauge from 1.
    Connect_Reply(12);
    EXPECT_EQ(Loader_State.Gauge_Progress, 2);
    EXPECT_EQ(Send(), Expected(info, 12)[0]);
    Header_Reply();
    const qint64 after_data = Loader_State.Gauge_Progress;
    EXPECT_EQ(after_data, 1 + info.size());
    // Four further misses on that data frame: each rewinds to the record's header.
    for (int miss = 1; miss <= 4; ++miss) {
        SCOPED_TRACE(miss);
        EXPECT_EQ(Send(), Expected(info, 12)[1]);
        Service_Implementation::Instance().Loader_Retry();
        EXPECT_EQ(Loader_State.Loader_Fail_Count, miss);
        // The record size cancels out: 1 + size - size + 1 gives 2, the gauge value at this
        // record's header.
        EXPECT_EQ(Loader_State.Gauge_Progress, after_data - (info.size() - 2 + 2) + 1);
        EXPECT_EQ(Send(), Expected(info, 12)[0]);
        // The header has to be acknowledged again before the data frame is rebuilt for the next
        // miss.
        Header_Reply();
    }
    // The fifth reconnects.
    EXPECT_EQ(Send(), Expected(info, 12)[1]);
    Service_Implementation::Instance().Loader_Retry();
    EXPECT_EQ(Loader_State.Loader_Fail_Count, 0);
    EXPECT_EQ(Send(), Frame(QByteArray("\xF1\x81\x81\x81", 4)));
    // A missed header frame while restarting is sent again unchanged; a data reply clears the count.
    Connect_Reply(12);
    EXPECT_EQ(Send(), Expected(info, 12)[0]);
    Service_Implementation::Instance().Loader_Retry();
    EXPECT_EQ(Send(), Expected(info, 12)[0]);
    EXPECT_EQ(Loader_State.Gauge_Progress, 2);
    Header_Reply();
    Send();
    Data_Reply();
    EXPECT_EQ(Loader_State.Loader_Fail_Count, 0);
    // A missed connect frame is sent again.
    Loader_State.Loader_File_Open = false;
    // With the file marked closed there is no transfer to resume, so the miss concerns the connect
    // frame alone.
    Loader_Connect();
    Send();
    Service_Implementation::Instance().Loader_Retry();
    EXPECT_EQ(Tx(), Frame(QByteArray("\xF1\x81\x81\x81", 4)));
}

TEST_F(LoaderExchange, TryLimitAbandonsTheTransferThenAGoodLoad)
{
    Start(12);
    Send();
    Header_Reply();
    Send();
    Loader_Link_Lost(); // the link's try limit
    EXPECT_TRUE(Loader_State.Transfer_Abandoned);
    EXPECT_FALSE(Loader_State.Transfer_Complete);
    EXPECT_FALSE(Loader_State.Loader_File_Open);
    EXPECT_FALSE(Loader_State.Loader_Connected);
    EXPECT_EQ(Loader_State.Loader_Boot_Version, 0);
    // The window stays open so that the user can load again; losing the link already builds a new
    // connect frame, checked next.
    EXPECT_TRUE(Loader_Window_Open());
    EXPECT_EQ(Send(), Frame(QByteArray("\xF1\x81\x81\x81", 4)));
    EXPECT_FALSE(view.Calls.contains("completed"));
    // The next connect reply: connected again, and a load runs to its end.
    Connect_Reply(12);
    EXPECT_TRUE(Loader_State.Loader_Connected);
    ASSERT_TRUE(Loader_Load_Start(path));
    Send();
    Connect_Reply(12);
    for (int guard = 0; guard < 20 && Loader_Window_Open(); ++guard) {
        Send();
        (Link_Frames.Link_Sent_Frame[1] == 0x83) ? Header_Reply() : Data_Reply();
    }
    EXPECT_TRUE(Loader_State.Transfer_Complete);
    EXPECT_FALSE(Loader_State.Transfer_Abandoned);
}

TEST_F(LoaderExchange, ExitWhileIdleClosesAtTheNextConnectReply)
{
    Loader_Connect();
    Send();
    Connect_Reply(12);
    // This connect frame is still unanswered when Exit is pressed, so closing waits for its reply.
    Send();
    Loader_Exit();
    EXPECT_TRUE(Loader_Window_Open());
    Connect_Reply(12);
    EXPECT_FALSE(Loader_Window_Open());
    EXPECT_EQ(view.Calls.last(), QStringLiteral("closed"));
    // Not connected: at once.
    SetUp();
    Loader_Exit();
    EXPECT_FALSE(Loader_Window_Open());
}

TEST_F(LoaderExchange, FailingFileIsRefusedAndNothingIsSent)
{
    QByteArray bad = file;
    // Flips one bit inside the data of short5, which starts right after the family byte and the
    // info record. The XOR guarantees a changed byte whatever value was there.
    bad[int(1 + info.size()) + 2] = char(bad.at(int(1 + info.size()) + 2) ^ 0x10);
    const QString bad_path = dir.filePath(QStringLiteral("bad.hex"));
    ASSERT_TRUE(fixture::Write(bad_path, bad));
    Loader_Connect();
    Send();
    Connect_Reply(12);
    // The pending connect frame; finding it unchanged at the end shows that no refused load built
    // a frame.
    const QByteArray before = Tx();
    EXPECT_FALSE(Loader_Load_Start(bad_path));
    EXPECT_FALSE(Loader_Load_Start(dir.filePath(QStringLiteral("missing.hex"))));
    // A named pipe is refused at once, not waited on.
    const QString pipe = dir.filePath(QStringLiteral("pipe.hex"));
    ASSERT_TRUE(Named_Pipe_Make(pipe));
    // Starts as true so that the later check proves the call really ran and returned false.
    bool started = true;
    EXPECT_TRUE(Returns_At_Once(pipe, [&] { started = Loader_Load_Start(pipe); }));
    EXPECT_FALSE(started);
    EXPECT_EQ(Action_Queue.Count, 0);
    EXPECT_FALSE(Loader_State.Loader_File_Open);
    EXPECT_EQ(Tx(), before);
    EXPECT_TRUE(view.Calls.contains("refused"));
}

TEST_F(LoaderExchange, RecordRunningPastTheEndStopsTheTransfer)
{
    Start(12);
    Send();
    Header_Reply();
    Send();
    Data_Reply();
    // Cut in memory after the load was accepted, because a file shortened on disk beforehand would
    // have to pass the check at Load first.
    Loader_State.File_Bytes.chop(3); // what is left no longer holds the records
    Loader_State.Gauge_Max = Loader_State.File_Bytes.size();
    // Waits for the file to close rather than the window, which an abandoned transfer leaves open.
    for (int guard = 0; guard < 20 && Loader_State.Loader_File_Open; ++guard) {
        Send();
        (Link_Frames.Link_Sent_Frame[1] == 0x83) ? Header_Reply() : Data_Reply();
    }
    EXPECT_TRUE(Loader_State.Transfer_Abandoned);
    EXPECT_FALSE(Loader_State.Transfer_Complete);
    EXPECT_FALSE(view.Calls.contains("completed"));
}

TEST_F(LoaderExchange, NewFirmwareDefaultsOnlyForAChangeToTheFamilysLevel80)
{
    // Versions are held as whole numbers, 580 for 5.80. Defaults are due when the new version is a
    // level 80 other than the saved one, so 580 over 578 is due and 580 over 580 is not. A saved 0
    // counts as a change, while 480 is not due even over 478.
    struct Row { int now, saved; bool due; };
    const QList<Row> rows = {{580, 578, true}, {580, 580, false}, {180, 0, true}, {880, 861, true},
                             {590, 578, false}, {480, 478, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 over %2").arg(row.now).arg(row.saved).toStdString());
        EXPECT_EQ(Loader_New_Firmware_Defaults_Due(row.now, row.saved), row.due);
    }
}

} // namespace
