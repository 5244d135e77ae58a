#include "service/network_state.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const char *const Manager_Service = "org.freedesktop.NetworkManager";
const char *const Manager_Path = "/org/freedesktop/NetworkManager";
const char *const Manager_Interface = "org.freedesktop.NetworkManager";
// A manager that does not answer in this time is taken as absent.
constexpr int Ask_Timeout_ms = 1000;

bool Asked_Flag = false;

} // namespace

bool Network_State_Offline(unsigned state)
{
    return state == unsigned(Network_Manager_State::Disconnected) || state == unsigned(Network_Manager_State::Disconnecting);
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
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(Manager_Service), QLatin1String(Manager_Path),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QLatin1String(Manager_Interface) << QStringLiteral("State");
    const QDBusMessage reply = bus.call(get, QDBus::Block, Ask_Timeout_ms);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    bool ok = false;
    const unsigned state = value.toUInt(&ok);
    if (!ok)
        return;
    known_ = true;
    state_ = state;
    bus.connect(QLatin1String(Manager_Service), QLatin1String(Manager_Path), QLatin1String(Manager_Interface),
                QStringLiteral("StateChanged"), this, SLOT(State_Changed(uint)));
}

void Network_State_Watch::On_Change(std::function<void()> handler)
{
    handler_ = std::move(handler);
}

void Network_State_Watch::State_Changed(unsigned state)
{
    known_ = true;
    state_ = state;
    if (handler_)
        handler_();
}
