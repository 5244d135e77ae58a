// The connection's state from the system's network manager: the manager's states that mean "off
// the network", and a watch that asks a manager on a bus and follows its reports. The manager here
// is a stand-in of ours, served from a thread of its own on a private bus.

#include "service/network_state.h"

#include "core/child_process.h"
#include "core_ui/desktop_open.h"
#include "support/environment_snapshot.h"
#include "support/wait_until.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

TEST(Network_State, OnlyTheAsleepAndDisconnectedStatesCountAsOffline)
{
    const struct { Network_Manager_State state; bool offline; } cases[] = {
        {Network_Manager_State::Unknown, false},         {Network_Manager_State::Asleep, true},
        {Network_Manager_State::Disconnected, true},     {Network_Manager_State::Disconnecting, true},
        {Network_Manager_State::Connecting, false},      {Network_Manager_State::Connected_Local, false},
        {Network_Manager_State::Connected_Site, false},  {Network_Manager_State::Connected_Global, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Network_State_Offline(unsigned(c.state)), c.offline) << unsigned(c.state);
    EXPECT_FALSE(Network_State_Offline(12345));
}

// Without a session bus none is started: the address is then one that is off. A bus named in the
// environment or found in the runtime folder is left to the library.
TEST(Network_State, NoSessionBusIsStartedWhereNoneRuns)
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir with_bus, without_bus;
    ASSERT_TRUE(with_bus.isValid() && without_bus.isValid());
    // The user's bus: a socket named "bus" in the runtime folder.
    const int user_bus = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(user_bus, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const QByteArray bus_path = QFile::encodeName(with_bus.filePath(QStringLiteral("bus")));
    ASSERT_LT(size_t(bus_path.size()), sizeof where.sun_path);
    std::memcpy(where.sun_path, bus_path.constData(), size_t(bus_path.size()));
    ASSERT_EQ(::bind(user_bus, reinterpret_cast<const sockaddr *>(&where), sizeof where), 0);
    const struct
    {
        const char *name;
        QByteArray address, runtime, expected;
    } cases[] = {
        {"none", "", "", "disabled:"},
        {"a runtime folder without a bus", "", QFile::encodeName(without_bus.path()), "disabled:"},
        {"the user's bus", "", QFile::encodeName(with_bus.path()), ""},
        {"a named bus", "unix:path=/nowhere", "", "unix:path=/nowhere"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.address.isEmpty() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", c.address);
        c.runtime.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", c.runtime);
        Session_Bus_Autolaunch_Prevent();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.expected);
    }
    ::close(user_bus);
    address.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
}

// Records what this process's environment names as the session bus when the toolkit is handed a
// link (a handler of the toolkit runs in this process).
class Url_Opener : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;
    QList<QByteArray> seen;

public slots:
    void Open(const QUrl &url)
    {
        urls << url;
        seen << (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ? qgetenv("DBUS_SESSION_BUS_ADDRESS")
                                                                       : QByteArray("(none)"));
    }
};

// A stand-in for the desktop's opener on an X display: a script named xdg-open, alone in the folder
// searched, that writes the session bus it was given and its argument to a file, and what it wrote.
class Stand_In_Opener
{
public:
    Stand_In_Opener()
    {
        const QString script = folder.filePath(QStringLiteral("xdg-open"));
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write("#!/bin/sh\nprintf '%s %s' \"${DBUS_SESSION_BUS_ADDRESS-(none)}\" \"$1\" > '"
                + QFile::encodeName(seen) + ".part' && mv '" + QFile::encodeName(seen) + ".part' '"
                + QFile::encodeName(seen) + "'\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Desktop_Search_Set(QStringLiteral("xcb"), {folder.path()});
    }
    ~Stand_In_Opener() { Desktop_Search_Set(QString(), {}); }
    QByteArray Report()
    {
        if (!Wait_Until([&] { return QFile::exists(seen); }, Process_Timeout, "the opener's report"))
            return QByteArray();
        QFile report(seen);
        return report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
    }

private:
    QTemporaryDir folder;
    const QString seen = folder.filePath(QStringLiteral("seen"));
};

// The bus named as off is for this program's toolkit only: a program it starts (a companion, the
// updater) and the desktop's opener of a link find the session as it was, with no bus named; the
// toolkit still finds it off afterwards.
TEST(Network_State, TheBusNamedAsOffNeverReachesTheProgramsStarted)
{
    // The environment is set here as at the program's start: while the process has one thread.
    ASSERT_EQ(Process_Thread_Count(), 1) << "the test needs a process of one thread";
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
    Session_Bus_Autolaunch_Prevent();
    ASSERT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));

    const QString seen = folder.filePath(QStringLiteral("seen"));
    ASSERT_TRUE(Child_Start_Detached(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("printf %s \"${DBUS_SESSION_BUS_ADDRESS-(none)}\" > seen.part && mv seen.part seen")},
                                     folder.path()));
    ASSERT_TRUE(Wait_Until([&] { return QFile::exists(seen); }, Process_Timeout, "the started program's report"));
    QFile report(seen);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(), QByteArray("(none)"));

    {
        Stand_In_Opener opener;
        EXPECT_TRUE(Desktop_Open_Url(QUrl(QStringLiteral("https://example.org/page?a=1&b=2"))));
        EXPECT_EQ(opener.Report(), QByteArray("(none) https://example.org/page?a=1&b=2"));
    }
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));

    ASSERT_EQ(Process_Thread_Count(), 1);
    address.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
}

// Opening a link while other threads run (the toolkit's, the link's, the sound's) leaves this
// process's environment as it is, its array where it was: the desktop's opener gets its environment
// handed to it, and a handler of the toolkit's finds the process's own.
TEST(Network_State, OpeningALinkLeavesTheEnvironmentAsItIsWhileAThreadRuns)
{
    ASSERT_EQ(Process_Thread_Count(), 1) << "the test needs a process of one thread";
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
    Session_Bus_Autolaunch_Prevent(); // at start, with one thread
    ASSERT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
    ASSERT_TRUE(qputenv("ORVIX_TEST_AFTER", "1")); // the bus not the last entry

    std::promise<void> end;
    std::thread second([ended = end.get_future()] { ended.wait(); });
    const Environment_Snapshot before;

    Url_Opener handler;
    QDesktopServices::setUrlHandler(QStringLiteral("orvix-test"), &handler, "Open");
    EXPECT_TRUE(Desktop_Open_Url(QUrl(QStringLiteral("orvix-test://page"))));
    QDesktopServices::unsetUrlHandler(QStringLiteral("orvix-test"));
    EXPECT_EQ(handler.urls, QList<QUrl>{QUrl(QStringLiteral("orvix-test://page"))});
    EXPECT_EQ(handler.seen, QList<QByteArray>{QByteArray("disabled:")});
    EXPECT_TRUE(Environment_Snapshot() == before);

    {
        Stand_In_Opener opener;
        EXPECT_TRUE(Desktop_Open_Url(QUrl::fromLocalFile(QStringLiteral("/tmp/a folder/file.txt"))));
        EXPECT_EQ(opener.Report(), QByteArray("(none) file:///tmp/a%20folder/file.txt"));
    }
    EXPECT_TRUE(Environment_Snapshot() == before);

    end.set_value();
    second.join();
    qunsetenv("ORVIX_TEST_AFTER");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// The manager as the watch sees it on the bus: its state property and its change signal.
class Fake_Network_Manager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ State)

public:
    uint State() const { return state; }
    uint state = 20;

signals:
    void StateChanged(uint state);
};

// A manager that takes the question for its state and answers only when the test says so (or
// never). It lives on the bus's thread of its own; Asked, Answer and Report may be called from the test.
class Slow_Network_Manager : public QDBusVirtualObject
{
public:
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.member() != QLatin1String("Get"))
            return false;
        question = message;
        asked = true;
        return true;   // taken, answered later
    }
    QString introspect(const QString &) const override { return QString(); }

    bool Asked() const { return asked.load(); }
    void Answer(uint state)
    {
        QMetaObject::invokeMethod(this, [this, state] {
            Connection().send(question.createReply(QVariant::fromValue(QDBusVariant(state))));
        }, Qt::BlockingQueuedConnection);
    }
    void Report(uint state)
    {
        QMetaObject::invokeMethod(this, [state] {
            QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/NetworkManager"),
                                                             QStringLiteral("org.freedesktop.NetworkManager"),
                                                             QStringLiteral("StateChanged"));
            signal << state;
            Connection().send(signal);
        }, Qt::BlockingQueuedConnection);
    }

private:
    static QDBusConnection Connection() { return QDBusConnection(QStringLiteral("orvix-test-manager")); }
    QDBusMessage question;
    std::atomic<bool> asked{false};
};

// A private message bus for the test's time.
class Private_Bus
{
public:
    bool Start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return false;
        process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!process.waitForStarted(5000))
            return false;
        Wait_Until([this] { return process.canReadLine() || process.state() != QProcess::Running; }, Process_Timeout,
                   "the bus's address");
        address = QString::fromUtf8(process.readLine()).trimmed();
        return !address.isEmpty();
    }
    ~Private_Bus()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QProcess process;
    QString address;
};

class Network_State_On_A_Bus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.Start())
            GTEST_SKIP() << "no message bus program (dbus-daemon) here";
    }
    void TearDown() override
    {
        for (QObject *served : {static_cast<QObject *>(manager.get()), static_cast<QObject *>(slow_manager.get())}) {
            if (!served)
                continue;
            QMetaObject::invokeMethod(served, [served] {
                QDBusConnection::disconnectFromBus(QStringLiteral("orvix-test-manager"));
                served->moveToThread(QCoreApplication::instance()->thread());
            }, Qt::BlockingQueuedConnection);
        }
        server.quit();
        server.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("orvix-test-watch"));
    }
    // The manager on the bus, answering from its own thread, in the given state.
    void Serve_Manager(uint state)
    {
        manager = std::make_unique<Fake_Network_Manager>();
        manager->state = state;
        server.start();
        manager->moveToThread(&server);
        bool served = false;
        QMetaObject::invokeMethod(manager.get(), [this, &served] {
            QDBusConnection c = QDBusConnection::connectToBus(bus.address, QStringLiteral("orvix-test-manager"));
            served = c.registerService(QStringLiteral("org.freedesktop.NetworkManager"))
                     && c.registerObject(QStringLiteral("/org/freedesktop/NetworkManager"), manager.get(),
                                         QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals);
        }, Qt::BlockingQueuedConnection);
        ASSERT_TRUE(served);
    }
    // A manager on the bus that answers only when told (Slow_Network_Manager).
    void Serve_Slow_Manager()
    {
        slow_manager = std::make_unique<Slow_Network_Manager>();
        server.start();
        slow_manager->moveToThread(&server);
        bool served = false;
        QMetaObject::invokeMethod(slow_manager.get(), [this, &served] {
            QDBusConnection c = QDBusConnection::connectToBus(bus.address, QStringLiteral("orvix-test-manager"));
            served = c.registerService(QStringLiteral("org.freedesktop.NetworkManager"))
                     && c.registerVirtualObject(QStringLiteral("/org/freedesktop/NetworkManager"), slow_manager.get());
        }, Qt::BlockingQueuedConnection);
        ASSERT_TRUE(served);
    }
    void Manager_Reports(uint state)
    {
        QMetaObject::invokeMethod(manager.get(), [this, state] {
            manager->state = state;
            emit manager->StateChanged(state);
        }, Qt::BlockingQueuedConnection);
    }
    QDBusConnection Watch_Bus() { return QDBusConnection::connectToBus(bus.address, QStringLiteral("orvix-test-watch")); }

    Private_Bus bus;
    QThread server;
    std::unique_ptr<Fake_Network_Manager> manager;
    std::unique_ptr<Slow_Network_Manager> slow_manager;
};

TEST_F(Network_State_On_A_Bus, TheWatchTakesTheManagersStateAndFollowsItsReports)
{
    Serve_Manager(20);
    Network_State_Watch watch(Watch_Bus());
    int reports = 0;
    watch.On_Change([&reports] { ++reports; });
    ASSERT_TRUE(Wait_Until([&] { return reports == 1; }, Event_Timeout, "the manager's answer"));
    EXPECT_TRUE(watch.Offline());

    Manager_Reports(70);
    ASSERT_TRUE(Wait_Until([&] { return reports == 2; }, Event_Timeout, "the manager's report"));
    EXPECT_FALSE(watch.Offline());
    Manager_Reports(30);
    ASSERT_TRUE(Wait_Until([&] { return reports == 3; }, Event_Timeout, "the manager's second report"));
    EXPECT_TRUE(watch.Offline());
}

// A manager that holds its answer back: the watch does not wait for it (the window goes on), the
// state is unknown meanwhile and follows the answer once it comes.
TEST_F(Network_State_On_A_Bus, TheWatchDoesNotWaitForTheManagersAnswer)
{
    Serve_Slow_Manager();
    Network_State_Watch watch(Watch_Bus());
    int reports = 0;
    watch.On_Change([&reports] { ++reports; });
    // Back from asking before the manager answered; with the question waiting unanswered.
    ASSERT_TRUE(Wait_Until([&] { return slow_manager->Asked(); }, Event_Timeout, "the question to the manager"));
    EXPECT_FALSE(watch.Offline());
    EXPECT_TRUE(watch.Answer_Awaited()); // the menus show as offline meanwhile
    EXPECT_EQ(reports, 0);

    slow_manager->Answer(20);
    ASSERT_TRUE(Wait_Until([&] { return reports == 1; }, Event_Timeout, "the manager's late answer"));
    EXPECT_TRUE(watch.Offline());
    EXPECT_FALSE(watch.Answer_Awaited());
}

// A manager that never answers: the state stays unknown (counted as online) and is no longer
// awaited once the question times out (the watch says so once); the watch still follows the
// manager's reports.
TEST_F(Network_State_On_A_Bus, AManagerThatNeverAnswersLeavesTheStateUnknown)
{
    Serve_Slow_Manager();
    Network_State_Watch watch(Watch_Bus());
    int reports = 0;
    watch.On_Change([&reports] { ++reports; });
    ASSERT_TRUE(Wait_Until([&] { return slow_manager->Asked(); }, Event_Timeout, "the question to the manager"));
    EXPECT_TRUE(watch.Answer_Awaited());
    // The question times out on the watch's side.
    ASSERT_TRUE(Wait_Until([&] { return reports == 1; }, Reply_Timeout, "the question to time out"));
    EXPECT_FALSE(watch.Answer_Awaited());
    EXPECT_FALSE(watch.Offline());

    slow_manager->Report(30);
    ASSERT_TRUE(Wait_Until([&] { return reports == 2; }, Event_Timeout, "the manager's report"));
    EXPECT_TRUE(watch.Offline());
}

// Without a manager the bus answers the question with an error at once: nothing is awaited any
// more and the computer counts as online.
TEST_F(Network_State_On_A_Bus, WithoutAManagerOnTheBusTheComputerCountsAsOnline)
{
    Network_State_Watch watch(Watch_Bus());
    int reports = 0;
    watch.On_Change([&reports] { ++reports; });
    EXPECT_FALSE(watch.Offline());
    EXPECT_TRUE(Network_State_Watch::Asked());
    ASSERT_TRUE(Wait_Until([&] { return reports == 1; }, Event_Timeout, "the bus's answer"));
    EXPECT_FALSE(watch.Answer_Awaited());
    EXPECT_FALSE(watch.Offline());
}

} // namespace

#include "network_state_test.moc"
