/*
 * Hands out the server address and accounts from the settings, and keeps the internet menus in
 * step with the connection state. FTP_Server_Endpoint gathers address, account and time-out for an
 * Ftp_Session. FTP_Internet_Watch registers FTP_Internet_Check for later changes and runs it once
 * at the start.
 */
#include "service/ftp_services.h"

#include "service/internet_menus.h"

#include "core/settings.h"

#include "service/network_state.h"

#include <arpa/inet.h>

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
    // Filled in a local first, so a refusal leaves the caller's endpoint as it was.
    Ftp_Endpoint e;
    if (user.isEmpty() || !FTP_Server_Host(e.Host, e.Port))
        return false;
    e.User = user;
    e.Password = FTP_Server_Password();
    e.Timeout_ms = timeout_ms;
    endpoint = e;
    return true;
}

void FTP_Internet_Watch()
{
    Network_State_Watch::Instance().On_Change([] { FTP_Internet_Check(); });
    FTP_Internet_Check();
}

bool FTP_Internet_Check()
{
    const Network_State_Watch &watch = Network_State_Watch::Instance();
    const bool online = !watch.Offline();
    // Until the manager has answered the menus show as offline: the answer may be that it is.
    if (watch.Answer_Awaited())
        Internet_Menus_Unknown();
    else
        Internet_Menus_Follow(online);
    return online;
}

bool IP_Literal(const QString &text)
{
    // 45 is the longest IPv6 text: six groups with colons (30) and a dotted IPv4 tail (15). A zone
    // is refused here because IPv6_Address_Text accepts one.
    if (text.isEmpty() || text.size() > 45 || text.contains(QLatin1Char('%')))
        return false;
    for (const QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(':') ||
              (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))))
            return false;
    in_addr parsed;
    return inet_pton(AF_INET, text.toLatin1().constData(), &parsed) == 1 || IPv6_Address_Text(text);
}
