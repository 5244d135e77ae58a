#include "service/network_state.h"

#include "core/child_process.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <sys/stat.h>

namespace {

const char *const Manager_Service = "org.freedesktop.NetworkManager";
const char *const Manager_Path = "/org/freedesktop/NetworkManager";
const char *const Manager_Interface = "org.freedesktop.NetworkManager";
// A manager that has not answered in this time is taken as absent (the state stays unknown).
constexpr int Ask_Timeout_ms = 1000;

bool Asked_Flag = false;

} // namespace

void Session_Bus_Autolaunch_Prevent()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The user's bus of the session manager, which the library finds there by itself.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &st) == 0 && S_ISSOCK(st.st_mode))
        return;
    // For this process only: the programs it starts find the session as it was.
    Environment_Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

bool Network_State_Offline(unsigned state)
{
    // Asleep: the manager has taken every connection down (the computer suspends, or networking is
    // switched off).
    return state == unsigned(Network_Manager_State::Asleep) || state == unsigned(Network_Manager_State::Disconnected)
           || state == unsigned(Network_Manager_State::Disconnecting);
}

Network_State_Watch &Network_State_Watch::Instance()
{
    static Network_State_Watch *watch = new Network_State_Watch(QDBusConnection::systemBus());
    return *watch;
}

bool Network_State_Watch::Asked()
{
    return Asked_Flag;
}

Network_State_Watch::Network_State_Watch(const QDBusConnection &bus_in)
{
    Asked_Flag = true;
    QDBusConnection bus = bus_in;
    if (!bus.isConnected())
        return;
    // Followed from the start: a change reported while the question is on its way counts.
    bus.connect(QLatin1String(Manager_Service), QLatin1String(Manager_Path), QLatin1String(Manager_Interface),
                QStringLiteral("StateChanged"), this, SLOT(State_Changed(uint)));
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(Manager_Service), QLatin1String(Manager_Path),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QLatin1String(Manager_Interface) << QStringLiteral("State");
    // Asked without waiting: the window goes on while the manager answers, late or never.
    awaited_ = true;
    auto *answer = new QDBusPendingCallWatcher(bus.asyncCall(get, Ask_Timeout_ms), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // A report that came first is newer than the answer.
        if (known_)
            return;
        bool ok = false;
        const unsigned state = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                                   ? reply.arguments().first().value<QDBusVariant>().variant().toUInt(&ok)
                                   : 0;
        awaited_ = false;
        if (ok)
            State_Changed(state);
        else if (handler_)
            handler_(); // no answer: the state stays unknown, and nothing is awaited any more
    });
}

void Network_State_Watch::On_Change(std::function<void()> handler)
{
    handler_ = std::move(handler);
}

void Network_State_Watch::State_Changed(unsigned state)
{
    known_ = true;
    awaited_ = false;
    state_ = state;
    if (handler_)
        handler_();
}
