// The single-instance hand-over and the close request on SIGTERM / SIGINT, in-process. The socket's
// folders are steered through XDG_RUNTIME_DIR and TMPDIR, both pointed into a temporary folder of
// the test. Where another user is needed, the tests run as root make one for real (a child process
// that changes its user); run as anybody else they stop there and the tables of the checks stand.

#include "app/close_signals.h"
#include "app/single_instance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace {

// The user the tests run as root borrow for "another user".
constexpr uid_t Other_User = 65534;

QString Unique_Name()
{
    static int count = 0;
    return QStringLiteral("orvix-test-%1-%2-%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(++count);
}

bool Is_Socket(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

mode_t Mode_Of(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A socket file nobody listens on any more, as a copy that was killed leaves it.
bool Make_Dead_Socket(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                    && ::listen(fd, 1) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok && Is_Socket(path);
}

// Reads one byte a child process reports on its pipe, running the event loop meanwhile.
bool Child_Report(int fd, char &report)
{
    return Wait_Until([&] {
        pollfd p = {fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && ::read(fd, &report, 1) == 1;
    }, Process_Timeout, "the child's report");
}

// A child process that runs body with the writing end of a report pipe and ends with body's exit
// code; the parent keeps the reading end (read with Child_Report). pid is -1 when none started.
struct Reporting_Child
{
    pid_t pid = -1;
    int report = -1;
};
Reporting_Child Start_Reporting_Child(const std::function<int(int report)> &body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        ::_exit(body(ends[1]));
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return {};
    }
    return {pid, ends[0]};
}

void Report(int fd, char r)
{
    [[maybe_unused]] const ssize_t w = ::write(fd, &r, 1);
}

// The runtime folder and the temporary folder of one test, restored afterwards.
class Instance_Folders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        old_tmp = qgetenv("TMPDIR");
        had_tmp = qEnvironmentVariableIsSet("TMPDIR");
        old_runtime = qgetenv("XDG_RUNTIME_DIR");
        had_runtime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        tmp = base.path() + QStringLiteral("/tmp");
        runtime = base.path() + QStringLiteral("/run");
        ASSERT_EQ(::mkdir(QFile::encodeName(tmp).constData(), 01777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), 01777), 0); // as a shared temporary folder
        ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
        // Another user may pass through the test's folder to a folder of its own.
        ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0711), 0);
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    void TearDown() override
    {
        if (had_tmp)
            qputenv("TMPDIR", old_tmp);
        else
            qunsetenv("TMPDIR");
        if (had_runtime)
            qputenv("XDG_RUNTIME_DIR", old_runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    // The folder the program makes for the user when the runtime folder is not fit.
    QString Own_Folder() const { return tmp + QStringLiteral("/orvix-") + QString::number(::geteuid()); }

    QTemporaryDir base;
    QString tmp, runtime;
    QByteArray old_tmp, old_runtime;
    bool had_tmp = false, had_runtime = false;
    const QString name = Unique_Name();
};

TEST_F(Instance_Folders, NewerCopyAsksTheRunningOneToCloseAndTakesOverTheName)
{
    int first_closed = 0, second_closed = 0;
    Single_Instance first(name);
    QObject::connect(&first, &Single_Instance::Close_Requested, [&first_closed] { ++first_closed; });
    EXPECT_FALSE(first.Ask_Running_Copy_To_Close(200)); // nobody runs yet
    ASSERT_TRUE(first.Listen()) << first.Error().toStdString();

    Single_Instance second(name);
    QObject::connect(&second, &Single_Instance::Close_Requested, [&second_closed] { ++second_closed; });
    EXPECT_TRUE(second.Ask_Running_Copy_To_Close());
    ASSERT_TRUE(second.Listen()); // goes on without waiting for the first to close
    EXPECT_TRUE(Wait_Until([&] { return first_closed == 1; }, Event_Timeout, "first copy closed")) << first_closed;
    EXPECT_EQ(second_closed, 0);

    // A third copy reaches the newest one.
    Single_Instance third(name);
    EXPECT_TRUE(third.Ask_Running_Copy_To_Close());
    EXPECT_TRUE(Wait_Until([&] { return second_closed == 1; }, Event_Timeout, "second copy closed")) << second_closed;
    EXPECT_EQ(first_closed, 1);
}

TEST_F(Instance_Folders, AnythingButTheCloseCommandIsIgnored)
{
    int closed = 0;
    Single_Instance running(name);
    QObject::connect(&running, &Single_Instance::Close_Requested, [&closed] { ++closed; });
    ASSERT_TRUE(running.Listen());
    for (const QByteArray &junk : {QByteArray("CLOSE\n"), QByteArray("close"), QByteArray(200, 'x'),
                                   QByteArray("close now\n")}) {
        QLocalSocket socket;
        socket.connectToServer(running.Socket_Path());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(junk);
        socket.waitForBytesWritten(1000);
        EXPECT_TRUE(Holds_For([&closed] { return closed == 0; }, 50ms, "no close request")) << junk.constData();
        socket.disconnectFromServer();
    }
    // The server still answers the real command, once.
    Single_Instance newer(name);
    EXPECT_TRUE(newer.Ask_Running_Copy_To_Close());
    EXPECT_TRUE(Wait_Until([&closed] { return closed > 0; }, Event_Timeout, "close request"));
    EXPECT_EQ(closed, 1);
}

// A peer of this user that connects and sends nothing is not waited for: its connection is closed
// after a second, and the copy still hears the next one.
TEST_F(Instance_Folders, APeerThatSendsNothingIsDroppedAfterASecond)
{
    int closed = 0;
    Single_Instance running(name);
    QObject::connect(&running, &Single_Instance::Close_Requested, [&closed] { ++closed; });
    ASSERT_TRUE(running.Listen());
    QLocalSocket silent;
    silent.connectToServer(running.Socket_Path());
    ASSERT_TRUE(silent.waitForConnected(1000));
    EXPECT_TRUE(Wait_Until([&silent] { return silent.state() == QLocalSocket::UnconnectedState; }, Reply_Timeout,
                           "the silent peer dropped"));
    EXPECT_EQ(closed, 0);
    Single_Instance newer(name);
    EXPECT_TRUE(newer.Ask_Running_Copy_To_Close());
    EXPECT_TRUE(Wait_Until([&closed] { return closed == 1; }, Event_Timeout, "close request"));
}

// A copy ended by SIGTERM while it makes its socket leaves nothing of the making in the folder (the
// socket under the common name at most, which the next copy replaces). Each child process makes
// the socket over and over until the signal comes at some step of it.
TEST_F(Instance_Folders, ACopyEndedWhileMakingItsSocketLeavesNothingHalfMade)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const Reporting_Child child = Start_Reporting_Child([this](int report) {
            ::signal(SIGTERM, SIG_DFL);
            const qint64 until = QDateTime::currentMSecsSinceEpoch() + 10000;
            for (bool told = false; QDateTime::currentMSecsSinceEpoch() < until; told = true) {
                Single_Instance copy(name);
                if (!copy.Listen())
                    return 3;
                if (!told)
                    Report(report, 'L');
            }
            return 4;
        });
        ASSERT_GE(child.pid, 0);
        char r = 0;
        const bool listening = Child_Report(child.report, r);
        ::kill(child.pid, SIGTERM);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ::close(child.report);
        ASSERT_TRUE(listening);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the child ended otherwise: " << status;
    }
    const QStringList left =
        QDir(runtime).entryList({QStringLiteral(".made-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

TEST(SingleInstance, NameDependsOnProgramAndUserData)
{
    const QString a = Instance_Server_Name(QStringLiteral("ORVIX 5"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("orvix-ORVIX_5-")));
    EXPECT_NE(a, Instance_Server_Name(QStringLiteral("Acme")));
    const QByteArray old_home = qgetenv("HOME");
    qputenv("HOME", "/tmp/some-other-home");
    EXPECT_NE(a, Instance_Server_Name(QStringLiteral("ORVIX 5")));
    qputenv("HOME", old_home);
    EXPECT_EQ(a, Instance_Server_Name(QStringLiteral("ORVIX 5")));
}

TEST(SingleInstance, AFolderHoldsTheSocketOnlyWhenItIsTheUsersAndClosedToOthers)
{
    struct Case
    {
        const char *what;
        mode_t mode;
        uid_t owner, user;
        bool runtime_fit, own_fit;
    };
    const Case cases[] = {
        {"private folder", S_IFDIR | 0700, 1000, 1000, true, true},
        {"others may read and enter", S_IFDIR | 0755, 1000, 1000, true, false},
        {"group may enter", S_IFDIR | 0710, 1000, 1000, true, false},
        {"group may write", S_IFDIR | 0770, 1000, 1000, false, false},
        {"everybody may write", S_IFDIR | 0777, 1000, 1000, false, false},
        {"shared temporary folder", S_IFDIR | 01777, 0, 1000, false, false},
        {"another user's private folder", S_IFDIR | 0700, 1001, 1000, false, false},
        {"root's folder for a user", S_IFDIR | 0700, 0, 1000, false, false},
        {"a user's folder for root", S_IFDIR | 0700, 1000, 0, false, false},
        {"root's own", S_IFDIR | 0700, 0, 0, true, true},
        {"a file", S_IFREG | 0600, 1000, 1000, false, false},
        {"a link", S_IFLNK | 0777, 1000, 1000, false, false},
        {"a socket", S_IFSOCK | 0600, 1000, 1000, false, false},
    };
    for (const Case &c : cases) {
        struct stat st = {};
        st.st_mode = c.mode;
        st.st_uid = c.owner;
        EXPECT_EQ(Instance_Folder_Fault(st, c.user, false).isEmpty(), c.runtime_fit) << c.what << " (runtime folder)";
        EXPECT_EQ(Instance_Folder_Fault(st, c.user, true).isEmpty(), c.own_fit) << c.what << " (own folder)";
    }
}

TEST(SingleInstance, OnlyAPeerOfTheSameUserIsHeard)
{
    struct Case
    {
        bool read;
        uid_t peer, user;
        bool heard;
    };
    const Case cases[] = {
        {true, 1000, 1000, true}, {true, 0, 0, true},   {true, 1001, 1000, false},
        {true, 0, 1000, false},   {true, 1000, 0, false}, {false, 1000, 1000, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Instance_Peer_Accepted(c.read ? &c.peer : nullptr, c.user), c.heard)
            << "peer " << c.peer << " user " << c.user << " read " << c.read;
}

TEST_F(Instance_Folders, TheSocketIsInTheRuntimeFolderAndGoesWithTheCopy)
{
    const QString path = runtime + QLatin1Char('/') + name;
    EXPECT_EQ(Instance_Socket_Path(name), path);
    {
        Single_Instance running(name);
        ASSERT_TRUE(running.Listen()) << running.Error().toStdString();
        EXPECT_EQ(running.Socket_Path(), path);
        EXPECT_TRUE(Is_Socket(path));
        EXPECT_EQ(Mode_Of(path) & 0777, mode_t(0600));
        EXPECT_FALSE(QFileInfo::exists(Own_Folder())); // the temporary folder is left alone
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "the socket stayed after the copy ended";
    EXPECT_EQ(QDir(runtime).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Instance_Folders, AnOlderCopyEndingLeavesTheNewerCopysSocket)
{
    const QString path = runtime + QLatin1Char('/') + name;
    auto older = std::make_unique<Single_Instance>(name);
    ASSERT_TRUE(older->Listen());
    int newer_closed = 0;
    {
        Single_Instance newer(name);
        QObject::connect(&newer, &Single_Instance::Close_Requested, [&newer_closed] { ++newer_closed; });
        ASSERT_TRUE(newer.Listen());
        older.reset();
        EXPECT_TRUE(Is_Socket(path));
        Single_Instance third(name);
        EXPECT_TRUE(third.Ask_Running_Copy_To_Close());
        EXPECT_TRUE(Wait_Until([&] { return newer_closed == 1; }, Event_Timeout, "newer copy asked"));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(Instance_Folders, ADeadSocketLeftBehindIsTakenOver)
{
    const QString path = runtime + QLatin1Char('/') + name;
    ASSERT_TRUE(Make_Dead_Socket(path));
    int closed = 0;
    Single_Instance starting(name);
    QObject::connect(&starting, &Single_Instance::Close_Requested, [&closed] { ++closed; });
    EXPECT_FALSE(starting.Ask_Running_Copy_To_Close(200)); // nobody listens there
    ASSERT_TRUE(starting.Listen()) << starting.Error().toStdString();
    Single_Instance newer(name);
    EXPECT_TRUE(newer.Ask_Running_Copy_To_Close());
    EXPECT_TRUE(Wait_Until([&] { return closed == 1; }, Event_Timeout, "close request"));
}

// A runtime folder that is not fit is passed over for the user's own folder in the temporary
// folder, made closed to everybody else.
TEST_F(Instance_Folders, ARuntimeFolderThatIsNotFitIsPassedOver)
{
    struct Case
    {
        const char *what;
        std::function<QByteArray(const QString &)> make; // the value of XDG_RUNTIME_DIR
        bool as_root = false;
    };
    const Case cases[] = {
        {"writable by everybody", [](const QString &r) { ::chmod(QFile::encodeName(r).constData(), 0777); return QFile::encodeName(r); }},
        {"writable by the group", [](const QString &r) { ::chmod(QFile::encodeName(r).constData(), 0770); return QFile::encodeName(r); }},
        {"missing", [](const QString &r) { return QFile::encodeName(r) + "/missing"; }},
        {"relative", [](const QString &) { return QByteArray("run"); }},
        {"empty", [](const QString &) { return QByteArray(); }},
        {"another user's", [](const QString &r) {
             if (::chown(QFile::encodeName(r).constData(), Other_User, Other_User) != 0)
                 return QByteArray();
             return QFile::encodeName(r);
         }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.as_root && ::geteuid() != 0)
            continue; // only root can give a folder to another user; the table above stands for it
        const QString folder = base.path() + QStringLiteral("/run-") + QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_'));
        ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", c.make(folder));
        if (c.as_root) {
            ASSERT_EQ(QFileInfo(folder).ownerId(), Other_User) << "the folder was not given to another user";
        }
        const QString path = Own_Folder() + QLatin1Char('/') + name;
        EXPECT_EQ(Instance_Socket_Path(name), path);
        Single_Instance running(name);
        ASSERT_TRUE(running.Listen()) << running.Error().toStdString();
        EXPECT_EQ(running.Socket_Path(), path);
        EXPECT_TRUE(Is_Socket(path));
        EXPECT_EQ(Mode_Of(Own_Folder()), mode_t(S_IFDIR | 0700));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// The user's own folder in the temporary folder, made first by somebody else or left open: no
// socket is made in it, the start says why, and a request reaches nobody.
TEST_F(Instance_Folders, AnOwnFolderThatIsNotFitIsRefusedAndTheFailureIsReported)
{
    qunsetenv("XDG_RUNTIME_DIR");
    struct Case
    {
        const char *what;
        std::function<bool(const QString &)> make;
        bool as_root = false;
    };
    const Case cases[] = {
        {"open to everybody", [](const QString &f) {
             return ::mkdir(QFile::encodeName(f).constData(), 0700) == 0 && ::chmod(QFile::encodeName(f).constData(), 0777) == 0;
         }},
        {"readable by others", [](const QString &f) {
             return ::mkdir(QFile::encodeName(f).constData(), 0700) == 0 && ::chmod(QFile::encodeName(f).constData(), 0755) == 0;
         }},
        {"a file", [](const QString &f) {
             QFile file(f);
             return file.open(QIODevice::WriteOnly);
         }},
        {"a link to a private folder", [](const QString &f) {
             const QString target = f + QStringLiteral("-target");
             return ::mkdir(QFile::encodeName(target).constData(), 0700) == 0 && QFile::link(target, f);
         }},
        {"another user's", [](const QString &f) {
             return ::mkdir(QFile::encodeName(f).constData(), 0700) == 0
                    && ::chown(QFile::encodeName(f).constData(), Other_User, Other_User) == 0
                    && QFileInfo(f).ownerId() == Other_User;
         }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.as_root && ::geteuid() != 0)
            continue; // only root can give a folder to another user; the table above stands for it
        const QString folder = Own_Folder();
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(c.make(folder));
        EXPECT_EQ(Instance_Socket_Path(name), QString());
        Single_Instance starting(name);
        EXPECT_FALSE(starting.Ask_Running_Copy_To_Close(200));
        EXPECT_FALSE(starting.Listen());
        EXPECT_TRUE(starting.Error().contains(folder)) << starting.Error().toStdString();
        EXPECT_EQ(starting.Socket_Path(), QString());
        EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + name));
        QFile::remove(folder);
        QDir(folder).removeRecursively();
    }
}

TEST_F(Instance_Folders, ANameTooLongForASocketIsReported)
{
    const QString deep = runtime + QLatin1Char('/') + QString(120, QLatin1Char('d'));
    ASSERT_EQ(::mkdir(QFile::encodeName(deep).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
    Single_Instance starting(name);
    EXPECT_FALSE(starting.Listen());
    EXPECT_TRUE(starting.Error().contains(QStringLiteral("too long"))) << starting.Error().toStdString();
}

// Root only: a process of another user listens under the name (its socket moved into the user's
// runtime folder, the one way it could get there). The starting copy sends it nothing and takes
// the name over.
TEST_F(Instance_Folders, AListenerOfAnotherUserIsNotAsked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a listener as another user; the peer table stands for it";
    const QString theirs = base.path() + QStringLiteral("/theirs");
    ASSERT_EQ(::mkdir(QFile::encodeName(theirs).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), Other_User, Other_User), 0);
    const QByteArray their_socket = QFile::encodeName(theirs + QStringLiteral("/s"));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, their_socket.constData(), size_t(their_socket.size()));
    const Reporting_Child child = Start_Reporting_Child([&address](int report) {
        // The other user: listens, then tells what a peer sent ('0': nothing, 'c': bytes).
        char r = 'E';
        if (::setgroups(0, nullptr) == 0 && ::setgid(Other_User) == 0 && ::setuid(Other_User) == 0 && ::geteuid() == Other_User) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 && ::listen(fd, 4) == 0) {
                Report(report, 'L');
                pollfd p = {fd, POLLIN, 0};
                r = 'T';
                if (::poll(&p, 1, 10000) > 0) {
                    const int peer = ::accept(fd, nullptr, nullptr);
                    char buffer[16];
                    pollfd q = {peer, POLLIN, 0};
                    r = ::poll(&q, 1, 5000) > 0 ? (::recv(peer, buffer, sizeof buffer, 0) > 0 ? 'c' : '0') : 'T';
                }
            }
        }
        Report(report, r);
        return 0;
    });
    ASSERT_GE(child.pid, 0);
    char r = 0;
    ASSERT_TRUE(Child_Report(child.report, r));
    ASSERT_EQ(r, 'L') << "the other user's listener was not made";
    struct stat st = {};
    ASSERT_EQ(::stat(their_socket.constData(), &st), 0);
    ASSERT_EQ(st.st_uid, Other_User);
    const QString path = runtime + QLatin1Char('/') + name;
    ASSERT_EQ(::rename(their_socket.constData(), QFile::encodeName(path).constData()), 0);

    Single_Instance starting(name);
    EXPECT_FALSE(starting.Ask_Running_Copy_To_Close());
    EXPECT_TRUE(starting.Error().contains(QStringLiteral("not this user's"))) << starting.Error().toStdString();
    ASSERT_TRUE(Child_Report(child.report, r));
    EXPECT_EQ(r, '0') << "the other user's listener was not reached, or was sent something";
    ::close(child.report);
    ::waitpid(child.pid, nullptr, 0);
    // The name is this copy's now.
    ASSERT_TRUE(starting.Listen());
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

// Root only: a process of another user reaches the socket (the folder and socket opened to it on
// purpose) and sends the command; it is dropped unheard, while this user's copies are still heard.
TEST_F(Instance_Folders, APeerOfAnotherUserIsNotHeard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user; the peer table stands for it";
    int closed = 0;
    Single_Instance running(name);
    QObject::connect(&running, &Single_Instance::Close_Requested, [&closed] { ++closed; });
    ASSERT_TRUE(running.Listen());
    const QByteArray path = QFile::encodeName(running.Socket_Path());
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0711), 0);
    ASSERT_EQ(::chmod(path.constData(), 0666), 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const Reporting_Child child = Start_Reporting_Child([&address](int report) {
        // The other user: sends the command and waits for the copy to drop the connection ('D').
        char r = 'E';
        if (::setgroups(0, nullptr) == 0 && ::setgid(Other_User) == 0 && ::setuid(Other_User) == 0 && ::geteuid() == Other_User) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            r = 'C';
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
                if (::send(fd, "close\n", 6, MSG_NOSIGNAL) == 6) {
                    char buffer[16];
                    pollfd p = {fd, POLLIN, 0};
                    r = ::poll(&p, 1, 10000) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0 ? 'D' : 'T';
                } else if (errno == EPIPE || errno == ECONNRESET) {
                    r = 'D'; // the copy dropped the connection before the command went out
                }
            }
        }
        Report(report, r);
        return 0;
    });
    ASSERT_GE(child.pid, 0);
    char r = 0;
    ASSERT_TRUE(Child_Report(child.report, r));
    ::close(child.report);
    ::waitpid(child.pid, nullptr, 0);
    ASSERT_EQ(r, 'D') << "the other user's peer did not get through to the copy";
    EXPECT_TRUE(Holds_For([&closed] { return closed == 0; }, 50ms, "no close request"));
    // This user's next copy is heard.
    Single_Instance newer(name);
    EXPECT_TRUE(newer.Ask_Running_Copy_To_Close());
    EXPECT_TRUE(Wait_Until([&closed] { return closed == 1; }, Event_Timeout, "close request"));
}

TEST(CloseSignals, TermAndIntRunTheCloseRequestOnTheEventLoop)
{
    int requests = 0;
    Close_Signals *receiver = Close_Signals_Install();
    ASSERT_TRUE(receiver);
    QObject::connect(receiver, &Close_Signals::Close_Requested, [&requests] { ++requests; });
    std::raise(SIGTERM);
    EXPECT_EQ(requests, 0); // never from inside the signal handler
    EXPECT_TRUE(Wait_Until([&] { return requests == 1; }, Event_Timeout, "close request")) << requests;
    std::raise(SIGINT);
    EXPECT_TRUE(Wait_Until([&] { return requests == 2; }, Event_Timeout, "second close request")) << requests;
    Close_Signals_Remove();
}

} // namespace
