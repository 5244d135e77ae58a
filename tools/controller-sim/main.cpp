// controller-sim: a simulated gas-injection controller on a pseudo-terminal, for manual runs.
// Prints the serial device path to open (first line of standard output), logs every frame on
// standard error and serves until it is interrupted or terminated.

#include "controller-sim/sim_options.h"
#include "controller-sim/sim_pty.h"

#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    Sim_Options options;
    QString parse_error;
    switch (Sim_Options_Parse(args, options, parse_error)) {
    case Sim_Parse_Result::Help:
        std::fputs(qPrintable(Sim_Usage()), stdout);
        return 0;
    case Sim_Parse_Result::Error:
        std::fprintf(stderr, "controller-sim: %s\n", qPrintable(parse_error));
        std::fputs(qPrintable(Sim_Usage()), stderr);
        return 2;
    case Sim_Parse_Result::Run:
        break;
    }
    const QString &link = options.link;
    const QString &table_path = options.temp_table;

    // SIGINT and SIGTERM are taken by sigwait below; block them before the simulator's thread starts
    // so that it inherits the mask.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGHUP);
    // Orders while it runs: link faults and changes of the engine's state.
    for (int sig : Sim_Order_Signals())
        sigaddset(&stop_signals, sig);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    Controller_Sim server;
    server.set_line(options.line);
    if (!options.quiet)
        server.set_log([](const QString &text) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            std::fflush(stderr);
        });
    if (!server.start(options.firmware)) {
        std::fprintf(stderr, "controller-sim: %s\n", qPrintable(server.error()));
        return 1;
    }
    server.delay_replies(options.delay_ms);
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
        Sim_Options_Apply(options, c);
    });
    if (!table_error.isEmpty())
        std::fprintf(stderr, "controller-sim: cannot read %s, using the built-in sensor curve\n", qPrintable(table_error));

    const QByteArray path = server.slave_path().toLocal8Bit();
    QString link_error;
    if (!link.isEmpty() && !sim::Pty_Link_Make(link, server.slave_path(), &link_error))
        std::fprintf(stderr, "controller-sim: %s\n", qPrintable(link_error));
    std::printf("%s\n", path.constData());
    std::fflush(stdout);
    const sim::Sim_Firmware running = server.firmware();
    std::fprintf(stderr, "controller-sim: %s %s (%s family) on %s\n", qPrintable(running.name),
                 qPrintable(sim::Version_Text(running.version)), sim::Big_Family(running.version) ? "big" : "small",
                 path.constData());

    for (;;) {
        int sig = 0;
        if (sigwait(&stop_signals, &sig) != 0)
            break;
        const Sim_Order order = Sim_Order_Of_Signal(sig);
        if (order == Sim_Order::None)
            break;
        std::fprintf(stderr, "controller-sim: %s\n", qPrintable(Sim_Order_Run(server, order)));
        std::fflush(stderr);
    }
    // The link goes before the device, and only while it is still this simulator's: a simulator
    // started since under the same name (a controller swapped) keeps its own.
    if (!link.isEmpty())
        sim::Pty_Link_Remove_Own(link, server.slave_path());
    server.stop();
    return 0;
}
