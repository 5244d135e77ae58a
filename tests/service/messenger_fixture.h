#pragma once
// The state the messenger's tests start from: a program folder of the test's own with its
// "Messanger" folder, stock settings, the installer's side with the client address 10.1.2.3.

#include "core/globals.h"
#include "core/settings.h"
#include "service/ftp_services.h"
#include "service/messenger.h"
#include "service/usage_log.h"

#include <QDir>

inline void Messenger_Test_State_Reset(const QString &program_dir)
{
    Program_Dir = program_dir;
    Program_Name = QStringLiteral("ORVIX 5");
    Messenger_Dir = program_dir + QStringLiteral("/Messanger/");
    QDir().mkpath(Messenger_Dir);
    Master_Mode = false;
    Settings = Settings_Class{};
    Messenger = Messenger_State{};
    FTP_Services.Client_IP = QStringLiteral("10.1.2.3");
    IP_Data = IP_Data_Record{};
    IP_Data.IP = QStringLiteral("10.1.2.3");
}
