/*
 * Runs Ftp_Session through its operations, failures, timeouts, cancelling and closing, mostly
 * against peers started on loopback ports, and checks the address parsers by table. An operation
 * is started by a call that returns false when refused; once accepted, its outcome comes through
 * the Finished signal while the event loop runs. Run_Op joins these two steps for most tests,
 * while the closing and cancelling tests connect to the signals themselves to act in mid-transfer.
 * Effects are checked on both sides, in the peer's root folder and in a local temporary folder.
 */
#include "service/ftp_services.h"
#include "service/ftp_session.h"
#include "service/ftp_peer.h"

#include "support/hard_link.h"
#include "support/library_loaded.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, so comparing with
// expected content fails visibly.
QByteArray Read_All(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool Write_All(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The defaults match the account Ftp_Peer creates, so a test names only what it changes. The time
// limit is in milliseconds.
Ftp_Endpoint Endpoint(int port, int timeout_ms = 4000, const QString &password = QStringLiteral("secret-word"))
{
    return Ftp_Endpoint{QStringLiteral("127.0.0.1"), port, QStringLiteral("orvix"), password, timeout_ms};
}

// Starts one operation and runs the event loop until its result arrives.
std::optional<Ftp_Session::Result> Run_Op(Ftp_Session &session, const std::function<bool()> &start,
                                       std::chrono::milliseconds limit = Reply_Timeout)
{
    std::optional<Ftp_Session::Result> result;
    // Connected before the start, so even a result reported at once is caught. The lambda refers
    // to a local variable, which is why the connection has to be cut before returning: a later
    // Finished would write to a dead object.
    const auto c = QObject::connect(&session, &Ftp_Session::Finished, [&](const Ftp_Session::Result &r) { result = r; });
    // A refused start skips the wait and returns an empty optional, as does a wait that runs out.
    // A failed operation instead gives a result with Ok false, so callers check for a value first.
    if (start())
        Wait_Until([&] { return result.has_value(); }, limit, "the operation's result");
    QObject::disconnect(c);
    return result;
}

// True when a library whose file name holds `name` is mapped into this process.
// The transfer library (and what it brings: TLS, Kerberos, LDAP, ...) is not loaded when the
// program starts, only when the first session is made. In a process of its own, where no session
// has been made yet.
TEST(FtpLibrary, TheTransferLibraryIsLoadedWithTheFirstSessionNotWithTheProgram)
{
    // The threadsafe style runs the test program again for the child process, so libraries loaded
    // by earlier tests in this process cannot spoil the first check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (Library_Loaded("/libcurl"))
                std::_Exit(1);
            {
                Ftp_Session session(Endpoint(1));
            }
            std::_Exit(Library_Loaded("/libcurl") ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

class FtpSessionTest : public ::testing::Test
{
protected:
    Ftp_Peer server;
    QTemporaryDir local;
    QString Local(const QString &name) const { return local.path() + QLatin1Char('/') + name; }
};

// An upload of one of the program's own files refuses a link or a second name of another file at the
// local name, whether it stores or appends: nothing of the file behind it reaches the server.
// Followed, the file behind it goes as any.
TEST_F(FtpSessionTest, AnUploadOfTheProgramsOwnFileRefusesALink)
{
    ASSERT_TRUE(Write_All(Local("users.txt"), "the user's own\r\n"));
    Ftp_Session s(Endpoint(server.Port()));
    auto r = Run_Op(s, [&] { return s.Login(); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    for (const Link_Kind &link : Link_Kinds)
        for (const bool append : {false, true}) {
            SCOPED_TRACE(std::string(link.Kind) + (append ? ", appended" : ", stored"));
            // Both names are cleared on every pass. A leftover local name would stand in the way
            // of the new link, and a server file left by the previous Followed upload would look
            // like a leak and be doubled by an append.
            QFile::remove(Local("own.set"));
            QFile::remove(server.Root() + "/own.set");
            ASSERT_TRUE(link.Make(Local("users.txt"), Local("own.set")));
            const auto upload = [&](File_Links links) {
                // Here -1 sets no byte limit: the followed append must deliver all 16 bytes.
                return append ? s.Append(Local("own.set"), QStringLiteral("own.set"), -1, links)
                              : s.Put(Local("own.set"), QStringLiteral("own.set"), links);
            };
            r = Run_Op(s, [&] { return upload(File_Links::Refused); });
            // The refusal has to arrive as a finished result, since a start that returned false
            // would leave r empty. The same session must then carry out the followed upload.
            ASSERT_TRUE(r.has_value());
            EXPECT_FALSE(r->Ok);
            EXPECT_FALSE(QFileInfo::exists(server.Root() + "/own.set"));
            r = Run_Op(s, [&] { return upload(File_Links::Followed); });
            ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
            EXPECT_EQ(Read_All(server.Root() + "/own.set"), QByteArray("the user's own\r\n"));
        }
}

TEST_F(FtpSessionTest, EveryOperationWorksAgainstAServer)
{
    ASSERT_GT(server.Port(), 0);
    Ftp_Session s(Endpoint(server.Port()));
    ASSERT_TRUE(Write_All(Local("up.txt"), "first\r\n"));

    // The steps build on each other: later names are relative to the folder entered here, and the
    // sizes and listings depend on the files uploaded before.
    auto r = Run_Op(s, [&] { return s.Login(); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    r = Run_Op(s, [&] { return s.Make_Dir(QStringLiteral("Logs")); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    EXPECT_TRUE(QFileInfo(server.Root() + "/Logs").isDir());
    r = Run_Op(s, [&] { return s.Change_Dir(QStringLiteral("Logs")); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    EXPECT_EQ(s.Current_Dir(), QStringLiteral("Logs"));

    r = Run_Op(s, [&] { return s.Put(Local("up.txt"), QStringLiteral("1.2.3.4.log")); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    r = Run_Op(s, [&] { return s.Append(Local("up.txt"), QStringLiteral("1.2.3.4.log")); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    EXPECT_EQ(Read_All(server.Root() + "/Logs/1.2.3.4.log"), QByteArray("first\r\nfirst\r\n"));
    // Appending to a name the server does not have creates the file.
    r = Run_Op(s, [&] { return s.Append(Local("up.txt"), QStringLiteral("new.log")); });
    ASSERT_TRUE(r && r->Ok);
    EXPECT_EQ(Read_All(server.Root() + "/Logs/new.log"), QByteArray("first\r\n"));
    // At most the bytes asked for: what is added to the file meanwhile waits for the next upload.
    r = Run_Op(s, [&] { return s.Append(Local("up.txt"), QStringLiteral("part.log"), 5); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    EXPECT_EQ(Read_All(server.Root() + "/Logs/part.log"), QByteArray("first"));

    r = Run_Op(s, [&] { return s.Size(QStringLiteral("1.2.3.4.log")); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    // "first\r\n" is 7 bytes, stored once and appended once, which makes 14.
    EXPECT_EQ(r->Size, 14);
    r = Run_Op(s, [&] { return s.Size(QStringLiteral("none.log")); });
    ASSERT_TRUE(r.has_value());
    // A missing file is told by the size -1; an empty file would give 0. Ok is left unchecked for
    // this case.
    EXPECT_EQ(r->Size, -1);

    r = Run_Op(s, [&] { return s.List(); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    EXPECT_TRUE(r->Data.contains("1.2.3.4.log"));
    EXPECT_TRUE(r->Data.contains("new.log"));

    r = Run_Op(s, [&] { return s.Get(QStringLiteral("1.2.3.4.log"), Local("down.log")); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    EXPECT_EQ(Read_All(Local("down.log")), QByteArray("first\r\nfirst\r\n"));

    r = Run_Op(s, [&] { return s.Delete(QStringLiteral("new.log")); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    EXPECT_FALSE(QFileInfo::exists(server.Root() + "/Logs/new.log"));

    // Going up from Logs leads back to the starting folder, which Current_Dir gives as an empty
    // string.
    r = Run_Op(s, [&] { return s.Change_Dir(QStringLiteral("..")); });
    ASSERT_TRUE(r && r->Ok);
    EXPECT_EQ(s.Current_Dir(), QString());
    r = Run_Op(s, [&] { return s.Change_Dir(QStringLiteral("Missing")); });
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(s.Current_Dir(), QString()) << "a failed change keeps the folder";
}

TEST_F(FtpSessionTest, GetNeitherOverwritesNorLeavesAPartialFile)
{
    ASSERT_TRUE(Write_All(server.Root() + "/news.pdf", "%PDF-1.4 server"));
    ASSERT_TRUE(Write_All(Local("news.pdf"), "local"));
    Ftp_Session s(Endpoint(server.Port()));

    // No Login comes first: a transfer makes its own connection. The existing local file makes the
    // download fail with a result, and its content must stay as it was.
    auto r = Run_Op(s, [&] { return s.Get(QStringLiteral("news.pdf"), Local("news.pdf")); });
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(Read_All(Local("news.pdf")), QByteArray("local"));

    r = Run_Op(s, [&] { return s.Get(QStringLiteral("missing.pdf"), Local("missing.pdf")); });
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList{QStringLiteral("news.pdf")})
        << "no file, partial or whole, for a failed download";
}

TEST_F(FtpSessionTest, AWrongPasswordFailsWithoutShowingAnyPassword)
{
    Ftp_Session s(Endpoint(server.Port(), 4000, QStringLiteral("not-the-secret")));
    const auto r = Run_Op(s, [&] { return s.Login(); });
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Ok);
    // The text must say something yet hold neither the password sent nor the one the server
    // expects.
    EXPECT_FALSE(r->Error.isEmpty());
    EXPECT_FALSE(r->Error.contains(QStringLiteral("not-the-secret")));
    EXPECT_FALSE(r->Error.contains(QStringLiteral("secret-word")));
}

TEST_F(FtpSessionTest, UnfitNamesStartNothing)
{
    Ftp_Session s(Endpoint(server.Port()));
    const QStringList names = {QString(), ".", "..", "a/b", "a\\b", "C:x", "/etc", QStringLiteral("a\nb"),
                               QStringLiteral("x\x01")};
    // Names are judged before any work begins, so each call returns false at once and the session
    // stays idle. Change_Dir is left out because ".." is a valid argument there.
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(s.Size(name));
        EXPECT_FALSE(s.Get(name, Local("x")));
        EXPECT_FALSE(s.Put(Local("x"), name));
        EXPECT_FALSE(s.Append(Local("x"), name));
        EXPECT_FALSE(s.Delete(name));
        EXPECT_FALSE(s.Make_Dir(name));
        EXPECT_FALSE(s.Busy());
    }
    // libcurl can also handle file and ftp addresses, so without a check of the scheme Http_Get
    // could read a local file.
    EXPECT_FALSE(s.Http_Get(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(s.Http_Get(QStringLiteral("ftp://127.0.0.1/x")));
}

TEST_F(FtpSessionTest, OneOperationAtATime)
{
    Ftp_Session s(Endpoint(server.Port()));
    ASSERT_TRUE(s.Login());
    EXPECT_TRUE(s.Busy());
    // The second start is refused, not queued, and must leave the running login alone; the List
    // further down shows that the session is still usable.
    EXPECT_FALSE(s.List());
    EXPECT_TRUE(Wait_Until([&] { return !s.Busy(); }, Reply_Timeout, "the login's end"));
    const auto r = Run_Op(s, [&] { return s.List(); });
    EXPECT_TRUE(r && r->Ok);
}

// A download that delivers a little and then stalls.
class FtpStallTest : public ::testing::Test
{
protected:
    Ftp_Peer server{true};
    QTemporaryDir local;
    // At 1 MiB the file is far larger than the small part the peer sends, so the transfer is
    // certain to be unfinished when the silence begins.
    void SetUp() override { ASSERT_TRUE(Write_All(server.Root() + "/big.bin", QByteArray(1 << 20, 'x'))); }
};

TEST_F(FtpStallTest, AStalledDownloadEndsAfterItsSilenceTime)
{
    // The session's own limit is 1000 ms. Link_Timeout below only bounds how long the test waits
    // for the result.
    Ftp_Session s(Endpoint(server.Port(), 1000));
    qint64 progress = 0;
    QObject::connect(&s, &Ftp_Session::Progress, [&](qint64 done, qint64) { progress = done; });
    QElapsedTimer clock;
    std::optional<Ftp_Session::Result> r;
    r = Run_Op(
        s,
        [&] {
            // Started just before Get, so connecting and the first bytes count too. The result is
            // expected after roughly the silence limit, with 100 ms of slack below and two seconds
            // above.
            clock.start();
            return s.Get(QStringLiteral("big.bin"), local.path() + "/big.bin");
        },
        Link_Timeout);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Ok);
    EXPECT_TRUE(r->Timed_Out);
    EXPECT_GT(progress, 0) << "some bytes came before the stall";
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(QDir(local.path()).isEmpty());
}

TEST_F(FtpStallTest, ClosingMidTransferReturnsAtOnce)
{
    // Held by pointer so that the test picks the moment of destruction. The 60-second limit keeps
    // a timeout from being what ends the transfer.
    auto s = std::make_unique<Ftp_Session>(Endpoint(server.Port(), 60000));
    qint64 progress = 0;
    bool finished = false;
    QObject::connect(s.get(), &Ftp_Session::Progress, [&](qint64 done, qint64) { progress = done; });
    QObject::connect(s.get(), &Ftp_Session::Finished, [&](const Ftp_Session::Result &) { finished = true; });
    ASSERT_TRUE(s->Get(QStringLiteral("big.bin"), local.path() + "/big.bin"));
    // Waiting for the first bytes makes sure the close hits a running transfer and not a session
    // still connecting.
    ASSERT_TRUE(Wait_Until([&] { return progress > 0; }, Reply_Timeout, "the first bytes"));
    QElapsedTimer clock;
    clock.start();
    // The destructor must not wait for the stalled transfer. The worker may outlive the session
    // briefly, which is why its end and the removal of the partial file are waited for separately
    // below.
    s.reset();
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_TRUE(Ftp_Workers_Wait(2000)) << "the worker ends by itself soon after";
    // A result already on its way when the session closed could still be delivered by the event
    // loop, so the loop runs for another 100 ms to show that none comes.
    EXPECT_TRUE(Holds_For([&] { return !finished; }, 100ms, "no result after the close"));
    EXPECT_TRUE(Wait_Until([&] { return QDir(local.path()).isEmpty(); }, Event_Timeout, "no partial file"));
}

TEST_F(FtpStallTest, CancelEndsTheTransferAndReportsIt)
{
    Ftp_Session s(Endpoint(server.Port(), 60000));
    qint64 progress = 0;
    QObject::connect(&s, &Ftp_Session::Progress, [&](qint64 done, qint64) { progress = done; });
    std::optional<Ftp_Session::Result> r;
    QObject::connect(&s, &Ftp_Session::Finished, [&](const Ftp_Session::Result &x) { r = x; });
    ASSERT_TRUE(s.Get(QStringLiteral("big.bin"), local.path() + "/big.bin"));
    ASSERT_TRUE(Wait_Until([&] { return progress > 0; }, Reply_Timeout, "the first bytes"));
    QElapsedTimer clock;
    clock.start();
    s.Cancel();
    // Cancel only asks for the end and returns within 50 ms; the result follows through Finished.
    // A closed session reports nothing, but a cancelled one must still report.
    EXPECT_LT(clock.elapsed(), 50);
    ASSERT_TRUE(Wait_Until([&] { return r.has_value(); }, Event_Timeout, "the cancelled result"));
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_TRUE(r->Cancelled);
    EXPECT_FALSE(r->Ok);
    EXPECT_FALSE(s.Busy());
}

TEST(FtpSilentServer, GivesUpWhileTheWindowTimersKeepTicking)
{
    // This peer accepts the test's connection but never answers, so the login itself has to run
    // into the limit, before any transfer exists.
    Test_Peer silent({QStringLiteral("silent")});
    ASSERT_GT(silent.Port(), 0);
    Ftp_Session s(Endpoint(silent.Port(), 1000));
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    const auto r = Run_Op(s, [&] { return s.Login(); }, Link_Timeout);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Ok);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 3000);
    // The timer fires only while this thread's event loop runs. At 20 ms a tick, 900 ms leave room
    // for about 45, so 20 allows for a slow machine; a login that blocked the thread would leave
    // almost none.
    EXPECT_GE(ticks, 20) << "the timer ran while the server kept silent";
}

TEST(FtpHttp, GetReadsTheBodyAndASilentPeerTimesOut)
{
    QTemporaryDir dir;
    const QString body = dir.path() + "/answer.txt";
    ASSERT_TRUE(Write_All(body, "IP:10.1.2.3;City:Vilnius;"));
    Test_Peer web({QStringLiteral("http"), body});
    // Host, port and account stay empty because Http_Get takes its target from the address it is
    // given; only the 1000 ms limit matters here.
    Ftp_Session s(Ftp_Endpoint{{}, 0, {}, {}, 1000});
    auto r = Run_Op(s, [&] { return s.Http_Get(QStringLiteral("http://127.0.0.1:%1/myip.php").arg(web.Port())); });
    ASSERT_TRUE(r && r->Ok) << (r ? r->Error.toStdString() : "no result");
    EXPECT_EQ(r->Data, QByteArray("IP:10.1.2.3;City:Vilnius;"));

    Test_Peer silent({QStringLiteral("silent")});
    // The session that has just succeeded is used again, so the silence limit must hold for a
    // later request as well.
    r = Run_Op(s, [&] { return s.Http_Get(QStringLiteral("http://127.0.0.1:%1/").arg(silent.Port())); }, Link_Timeout);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Ok);
    EXPECT_TRUE(r->Timed_Out);
}

TEST(FtpAddress, AnAddressLiteralIsAnIPv4OrIPv6AddressAndNothingElse)
{
    // Only a complete address counts: a short form such as "10.0.0", a port, a prefix length or a
    // zone after "%" makes it false. Ftp_Address_Parse is wider and accepts "fe80::1%eth0" as a
    // host.
    const struct { const char *text; bool literal; } rows[] = {
        {"10.0.0.1", true},     {"255.255.255.255", true}, {"::1", true},   {"2001:db8::7", true},
        {"10.0.0", false},      {"10.0.0.256", false},     {"", false},     {"fe80::1%eth0", false},
        {"host", false},        {"10.0.0.1:21", false},    {"::g", false},  {"1.2.3.4/8", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(IP_Literal(QString::fromLatin1(row.text)), row.literal) << row.text;
}

TEST(FtpAddress, HostAndOptionalPort)
{
    struct Row
    {
        const char *text;
        bool ok;
        const char *host;
        int port;
    };
    // Port 21 stands in when none is given, and spaces around the text are dropped. An IPv6
    // address needs brackets to carry a port; without them "::1" is one whole host and is not
    // split at its last colon. Ports 0 and 70000 lie outside 1 to 65535, and "a:b:c" is neither an
    // IPv6 address nor a host with one port.
    const Row rows[] = {
        {"ftp.example.invalid", true, "ftp.example.invalid", 21},
        {"10.0.0.1:2121", true, "10.0.0.1", 2121},
        {" 10.0.0.1 ", true, "10.0.0.1", 21},
        {"[::1]:2100", true, "::1", 2100},
        {"::1", true, "::1", 21},
        {"fe80::1%eth0", true, "fe80::1%eth0", 21},
        {"2001:db8::7", true, "2001:db8::7", 21},
        {"fe80::1%", false, "", 0},
        {"2001:db8::g", false, "", 0},
        {"", false, "", 0},
        {"host:0", false, "", 0},
        {"host:70000", false, "", 0},
        {"host:x", false, "", 0},
        {"user@host", false, "", 0},
        {"host/path", false, "", 0},
        {"ho st", false, "", 0},
        {"a:b:c", false, "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // The starting values can come from no row, so a success that failed to set the host or
        // port shows up, and a refused text must leave the host untouched.
        QString host = QStringLiteral("unchanged");
        int port = -5;
        EXPECT_EQ(Ftp_Address_Parse(QString::fromLatin1(row.text), host, port), row.ok);
        if (row.ok) {
            EXPECT_EQ(host, QString::fromLatin1(row.host));
            EXPECT_EQ(port, row.port);
        } else {
            EXPECT_EQ(host, QStringLiteral("unchanged"));
        }
    }
}

} // namespace
