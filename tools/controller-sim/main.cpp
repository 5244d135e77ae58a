// controller-sim: a simulated gas-injection controller on a pseudo-terminal, for manual runs.
// Prints the serial device path to open (first line of standard output), logs every frame on
// standard error and serves until it is interrupted or terminated.

#include "controller-sim/controller_sim.h"
#include "controller-sim/sim_password.h"

#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace {

void Usage(FILE *out)
{
    std::fputs(
        "Usage: controller-sim [options]\n"
        "Serves a simulated controller on a pseudo-terminal and prints its device path.\n"
        "  --family small|big     firmware family (small: 3.87, big: 6.87); default big\n"
        "  --version N            firmware version number, x.yy as x*100+yy (e.g. 385, 587)\n"
        "  --name TEXT            firmware name in the identification (16 characters)\n"
        "  --date yyyy.mm.dd      firmware date\n"
        "  --ident-level N        identification level byte (64 or more asks for an update)\n"
        "  --cylinders N          cylinders of the factory configuration\n"
        "  --rpm N                idle speed\n"
        "  --mode petrol|auto|gas work mode at the start (default gas)\n"
        "  --steady               readings stay on their targets instead of moving\n"
        "  --answer-wake          answer the wake frame (four bytes) instead of waking silently\n"
        "  --boot-version N       bootloader version byte (default 12)\n"
        "  --boot-family L        bootloader family letter (default B)\n"
        "  --temp-table FILE      temperature conversion file (1024 x int16) for all three sensors\n"
        "  --baud N               line speed used for pacing (0: no pacing); default 9600\n"
        "  --delay MS             extra delay before every reply\n"
        "  --link PATH            also make PATH a symbolic link to the device\n"
        "  --password TEXT        access password held by the controller (8 characters at most)\n"
        "  --owner TEXT           owner record: a name, \"/name//phone///comment\", or a whole dated record\n"
        "  --quiet                do not log frames\n"
        "  --help                 this text\n"
        "While it runs: SIGUSR1 makes it go silent or resume, SIGUSR2 corrupts the sum of the next\n"
        "reply, SIGRTMIN cuts the next reply after 3 bytes (kill -USR1 / -USR2 / -s RTMIN <pid>).\n",
        out);
}

bool Take_Int(const QStringList &args, int &i, int &out)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    out = args[++i].toInt(&ok);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    sim::Sim_Firmware fw;
    Sim_Line_Options line;
    int rpm = -1, mode = 0, delay = 0;
    bool steady = false, quiet = false;
    QString link, table_path, password, owner;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        int value = 0;
        bool ok = true;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            Usage(stdout);
            return 0;
        } else if (a == QLatin1String("--family") && i + 1 < args.size()) {
            const QString f = args[++i];
            if (f == QLatin1String("small"))
                fw.version = 387;
            else if (f == QLatin1String("big"))
                fw.version = 687;
            else
                ok = false;
        } else if (a == QLatin1String("--version")) {
            ok = Take_Int(args, i, fw.version) && fw.version > 0 && fw.version < 1000;
        } else if (a == QLatin1String("--name") && i + 1 < args.size()) {
            fw.name = args[++i];
        } else if (a == QLatin1String("--date") && i + 1 < args.size()) {
            fw.date = args[++i];
        } else if (a == QLatin1String("--ident-level")) {
            ok = Take_Int(args, i, value) && value >= 0 && value <= 255;
            fw.ident_level = quint8(value);
        } else if (a == QLatin1String("--cylinders")) {
            ok = Take_Int(args, i, fw.cylinders) && fw.cylinders >= 1 && fw.cylinders <= 8;
        } else if (a == QLatin1String("--rpm")) {
            ok = Take_Int(args, i, rpm) && rpm >= 0;
        } else if (a == QLatin1String("--mode") && i + 1 < args.size()) {
            const QString m = args[++i];
            mode = m == QLatin1String("petrol") ? 1 : m == QLatin1String("auto") ? 2 : m == QLatin1String("gas") ? 4 : 0;
            ok = mode != 0;
        } else if (a == QLatin1String("--steady")) {
            steady = true;
        } else if (a == QLatin1String("--answer-wake")) {
            fw.answer_wake = true;
        } else if (a == QLatin1String("--boot-version")) {
            ok = Take_Int(args, i, value) && value >= 0 && value <= 255;
            fw.boot_version = quint8(value);
        } else if (a == QLatin1String("--boot-family") && i + 1 < args.size()) {
            const QByteArray letter = args[++i].toLatin1();
            ok = letter.size() == 1;
            if (ok)
                fw.boot_family = letter[0];
        } else if (a == QLatin1String("--temp-table") && i + 1 < args.size()) {
            table_path = args[++i];
        } else if (a == QLatin1String("--baud")) {
            ok = Take_Int(args, i, line.baud) && line.baud >= 0;
        } else if (a == QLatin1String("--delay")) {
            ok = Take_Int(args, i, delay) && delay >= 0;
        } else if (a == QLatin1String("--link") && i + 1 < args.size()) {
            link = args[++i];
        } else if ((a == QLatin1String("--password") || a == QLatin1String("--owner")) && i + 1 < args.size()) {
            (a == QLatin1String("--password") ? password : owner) = args[++i];
            ok = password.size() <= sim::Password_Length;
        } else if (a == QLatin1String("--quiet")) {
            quiet = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "controller-sim: bad option or value near \"%s\"\n", qPrintable(a));
            Usage(stderr);
            return 2;
        }
    }

    // SIGINT and SIGTERM are taken by sigwait below; block them before the simulator's thread starts
    // so that it inherits the mask.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGHUP);
    // Ordered faults while it runs.
    sigaddset(&stop_signals, SIGUSR1);
    sigaddset(&stop_signals, SIGUSR2);
    sigaddset(&stop_signals, SIGRTMIN);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    Controller_Sim server;
    server.set_line(line);
    if (!quiet)
        server.set_log([](const QString &text) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            std::fflush(stderr);
        });
    if (!server.start(fw)) {
        std::fprintf(stderr, "controller-sim: %s\n", qPrintable(server.error()));
        return 1;
    }
    server.delay_replies(delay);
    QString table_error;
    server.with_controller([&](sim::Sim_Controller &c) {
        if (!table_path.isEmpty()) {
            QVector<qint16> table;
            if (sim::Temperature_Model::Load_Table(table_path, table)) {
                for (auto &t : c.temperature)
                    t.set_table(table);
                c.reset(c.firmware());   // the factory temperatures in the new scale
            } else {
                table_error = table_path;
            }
        }
        if (rpm >= 0)
            c.engine.rpm = rpm;
        if (steady)
            c.engine.moving = false;
        if (mode)
            c.set_work_mode(mode);
        if (!password.isEmpty() || !owner.isEmpty())
            sim::Password_Apply(c, password, owner, c.firmware().date);
    });
    if (!table_error.isEmpty())
        std::fprintf(stderr, "controller-sim: cannot read %s, using the built-in sensor curve\n", qPrintable(table_error));

    const QByteArray path = server.slave_path().toLocal8Bit();
    if (!link.isEmpty()) {
        const QByteArray l = link.toLocal8Bit();
        ::unlink(l.constData());
        if (::symlink(path.constData(), l.constData()) != 0)
            std::fprintf(stderr, "controller-sim: cannot link %s: %s\n", l.constData(), std::strerror(errno));
    }
    std::printf("%s\n", path.constData());
    std::fflush(stdout);
    const sim::Sim_Firmware running = server.firmware();
    std::fprintf(stderr, "controller-sim: %s %s (%s family) on %s\n", qPrintable(running.name),
                 qPrintable(sim::Version_Text(running.version)), sim::Big_Family(running.version) ? "big" : "small",
                 path.constData());

    bool silent = false;
    for (;;) {
        int sig = 0;
        if (sigwait(&stop_signals, &sig) != 0)
            break;
        if (sig == SIGUSR1) {
            silent = !silent;
            server.set_silent(silent);
            std::fprintf(stderr, "controller-sim: %s\n", silent ? "silent" : "answering again");
        } else if (sig == SIGUSR2) {
            server.corrupt_next_sum(1);
            std::fprintf(stderr, "controller-sim: the next reply carries a wrong sum\n");
        } else if (sig == SIGRTMIN) {
            server.truncate_next(1, 3);
            std::fprintf(stderr, "controller-sim: the next reply is cut after 3 bytes\n");
        } else {
            break;
        }
        std::fflush(stderr);
    }
    server.stop();
    if (!link.isEmpty())
        ::unlink(link.toLocal8Bit().constData());
    return 0;
}
