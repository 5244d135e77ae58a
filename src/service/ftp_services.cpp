#include "service/ftp_services.h"

#include "service/internet_menus.h"

#include "core/settings.h"

#include <QHostAddress>
#include <QNetworkInformation>

FTP_Services_State FTP_Services;

bool FTP_Server_Host(QString &host, int &port)
{
    return Ftp_Address_Parse(Settings.FTP_Server_Address, host, port);
}

QString FTP_Server_User()
{
    return Settings.FTP_Server_User;
}

QString FTP_Server_Password()
{
    return Settings.FTP_Server_Password;
}

bool FTP_Server_Endpoint(const QString &user, int timeout_ms, Ftp_Endpoint &endpoint)
{
    Ftp_Endpoint e;
    if (user.isEmpty() || !FTP_Server_Host(e.Host, e.Port))
        return false;
    e.User = user;
    e.Password = FTP_Server_Password();
    e.Timeout_ms = timeout_ms;
    endpoint = e;
    return true;
}

namespace {

// The system's report of the connection; none when no backend loads (then the line counts as up).
QNetworkInformation *Network_Information()
{
    static const bool backend = QNetworkInformation::loadDefaultBackend();
    return backend ? QNetworkInformation::instance() : nullptr;
}

} // namespace

void FTP_Internet_Watch()
{
    static bool watching = false;
    if (QNetworkInformation *info = Network_Information(); info && !watching) {
        watching = true;
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, [] { FTP_Internet_Check(); });
    }
    FTP_Internet_Check();
}

bool FTP_Internet_Check()
{
    const QNetworkInformation *info = Network_Information();
    const bool online = !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
    Internet_Menus_Follow(online);
    return online;
}

bool IP_Literal(const QString &text)
{
    if (text.isEmpty() || text.size() > 45 || text.contains(QLatin1Char('%')))
        return false;
    for (const QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(':') ||
              (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
            return false;
    QHostAddress address;
    return address.setAddress(text) && (address.protocol() == QAbstractSocket::IPv4Protocol ||
                                        address.protocol() == QAbstractSocket::IPv6Protocol);
}
