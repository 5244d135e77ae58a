// The connection's state from the system's network manager: the manager's states that mean "off
// the network", and a watch that asks a manager on a bus and follows its reports. The manager here
// is a stand-in of ours, served from a thread of its own on a private bus.

#include "service/network_state.h"

#include "support/wait_until.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Network_State, OnlyTheDisconnectedStatesCountAsOffline)
{
    const struct { Network_Manager_State state; bool offline; } cases[] = {
        {Network_Manager_State::Unknown, false},         {Network_Manager_State::Asleep, false},
        {Network_Manager_State::Disconnected, true},     {Network_Manager_State::Disconnecting, true},
        {Network_Manager_State::Connecting, false},      {Network_Manager_State::Connected_Local, false},
        {Network_Manager_State::Connected_Site, false},  {Network_Manager_State::Connected_Global, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Network_State_Offline(unsigned(c.state)), c.offline) << unsigned(c.state);
    EXPECT_FALSE(Network_State_Offline(12345));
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
        if (manager) {
            QMetaObject::invokeMethod(manager.get(), [this] {
                QDBusConnection::disconnectFromBus(QStringLiteral("orvix-test-manager"));
                manager->moveToThread(QCoreApplication::instance()->thread());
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
};

TEST_F(Network_State_On_A_Bus, TheWatchTakesTheManagersStateAndFollowsItsReports)
{
    Serve_Manager(20);
    Network_State_Watch watch(Watch_Bus());
    EXPECT_TRUE(watch.Offline());
    int reports = 0;
    watch.On_Change([&reports] { ++reports; });

    Manager_Reports(70);
    ASSERT_TRUE(Wait_Until([&] { return reports == 1; }, Event_Timeout, "the manager's report"));
    EXPECT_FALSE(watch.Offline());
    Manager_Reports(30);
    ASSERT_TRUE(Wait_Until([&] { return reports == 2; }, Event_Timeout, "the manager's second report"));
    EXPECT_TRUE(watch.Offline());
}

TEST_F(Network_State_On_A_Bus, WithoutAManagerOnTheBusTheComputerCountsAsOnline)
{
    Network_State_Watch watch(Watch_Bus());
    EXPECT_FALSE(watch.Offline());
    EXPECT_TRUE(Network_State_Watch::Asked());
}

} // namespace

#include "network_state_test.moc"
