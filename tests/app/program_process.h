#pragma once

// The built program as the whole-program tests start it: where it is, the program folder it runs
// in, the data folder and settings file it uses under a temporary home, and a start offscreen with
// that home.

#include "support/program_folder_copy.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The built program.
inline QString Program_Path()
{
    return QStringLiteral(ORVIX_PROGRAM_DIR "/ORVIX 5");
}

// The program folder the tests start the program in: a copy of the build's, made once per test
// process (CTest runs each test in a process of its own) and removed when the process ends, so that
// what the program writes into its folder stays out of the build's.
inline QString Program_Folder()
{
    static const Program_Folder_Copy copy(QStringLiteral(ORVIX_PROGRAM_DIR));
    if (!copy.isValid())
        qFatal("no copy of the program folder %s could be made", ORVIX_PROGRAM_DIR);
    return copy.path();
}

// The stock program's data folder under home: Documents/<folder holding the program folder>/ORVIX 5.
inline QString Program_Data_Dir(const Temp_Home &home)
{
    const QString group = QDir(QStringLiteral(ORVIX_PROGRAM_DIR)).absolutePath().section(QLatin1Char('/'), -2, -2);
    return home.documents() + QLatin1Char('/') + group + QStringLiteral("/ORVIX 5");
}

// The stock program's settings file under home.
inline QString Program_Settings_File(const Temp_Home &home)
{
    return Program_Data_Dir(home) + QStringLiteral("/ORVIX 5.ini");
}

// The runtime folder of the programs started under home (made, the user's only): their
// single-instance sockets go with the home, also those of a program a test had to kill.
inline QString Program_Runtime_Dir(const Temp_Home &home)
{
    const QString dir = home.path() + QStringLiteral("/run");
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

// Starts executable offscreen with HOME and the XDG folders in home and working_dir as its working
// directory (by default the tests' copy of the program folder); its error output goes to the test's.
// adjust, when given, changes the environment the program gets.
inline void Start_Program(QProcess &p, const Temp_Home &home, const QString &executable = Program_Path(),
                          const QString &working_dir = Program_Folder(),
                          const std::function<void(QProcessEnvironment &)> &adjust = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Program_Runtime_Dir(home));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (adjust)
        adjust(env);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(working_dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(executable, QStringList());
}
