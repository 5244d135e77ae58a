#pragma once
// What the internet services share: the public address that keys every file name on the server,
// the switch that opens their connections, and the maker's server and accounts from the settings.

#include "service/ftp_session.h"

#include <QString>

struct FTP_Services_State
{
    QString Client_IP;                 // the installation's public address (an IP literal), once found
    bool FTP_Services_Enabled = false; // set by a found address, cleared by a failed connect
};
extern FTP_Services_State FTP_Services;

// The settings' server address split into host and port; false when none is set or it is unfit.
bool FTP_Server_Host(QString &host, int &port);
QString FTP_Server_User();
QString FTP_Server_Password();
// The endpoint of the maker's server for an account and a time-out; false when no server is set or
// the account is empty (the service stays quiet).
bool FTP_Server_Endpoint(const QString &user, int timeout_ms, Ftp_Endpoint &endpoint);

// Whether the computer is online; a state the system cannot tell counts as online. The Internet
// menu and the Messenger item follow; while the network manager's first answer is awaited they
// show as offline.
bool FTP_Internet_Check();
// From the start on, the internet menus follow the system's report of the connection as it changes
// (the checks of the services' timers still run as well).
void FTP_Internet_Watch();

// An IPv4 or IPv6 address literal, nothing else (no names, ports, paths).
bool IP_Literal(const QString &text);
