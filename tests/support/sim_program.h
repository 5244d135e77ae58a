#pragma once
// The built controller-sim (CONTROLLER_SIM_PROGRAM, given to the test targets that start it) run
// from outside as its own program: started with the options given, its device path read from the
// first line it prints, ended as a technician ends it (SIGTERM), its frame log kept.
#include "support/wait_until.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

#ifdef CONTROLLER_SIM_PROGRAM
struct Sim_Program
{
    QProcess process;
    QString device;
    QByteArray log;

    explicit Sim_Program(const QStringList &args)
    {
        process.start(QStringLiteral(CONTROLLER_SIM_PROGRAM), args);
        if (!process.waitForStarted(int(Process_Timeout.count())))
            return;
        QByteArray out;
        Wait_Until(
            [&] {
                out += process.readAllStandardOutput();
                return out.contains('\n') || process.state() == QProcess::NotRunning;
            },
            Process_Timeout, "the device path of controller-sim");
        device = QString::fromLocal8Bit(out.left(out.indexOf('\n')));
    }
    ~Sim_Program() { Stop(); }
    Sim_Program(const Sim_Program &) = delete;
    Sim_Program &operator=(const Sim_Program &) = delete;

    void send(int sig) { ::kill(pid_t(process.processId()), sig); }
    // SIGTERM, and SIGKILL when it does not end in time: its device goes away under the port.
    void Stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(int(Process_Timeout.count()))) {
            process.kill();
            process.waitForFinished(int(Process_Timeout.count()));
        }
        Log();
    }
    // What the controller was asked, one frame a line (its error output).
    const QByteArray &Log()
    {
        log += process.readAllStandardError();
        return log;
    }
};
#endif
