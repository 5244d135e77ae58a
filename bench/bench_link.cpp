// Steady polling speed and load: the program's link against the paced controller simulator.
//
// Runs the link (TComPort on a pseudo-terminal, the connect script, then the status poll) for
// 20 s and prints the mean interval between status requests, the floor the line allows (request
// and reply bytes at 9600 baud, 10 bits a byte, plus the reply delay Delay_Answer) and their
// ratio, and the processor time used while polling (getrusage: the main thread, where the whole
// link runs, and the whole process, simulator thread included).
//
// Usage: bench_link [seconds] [firmware version]   (defaults 20 and 687)
// Exit status 1 when the ratio reaches 1.10 or the link's thread uses 5 % of a core or more.

#include "core/globals.h"
#include "controller-sim/controller_sim.h"
#include "calibration/calibration_standins.h"
#include "config/config_standins.h"
#include "diagnostics/diagnostics_standins.h"
#include "service/service_standins.h"
#include "core/settings.h"
#include "link/comport.h"
#include "link/frames.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "link/scripts.h"
#include "link_ui/link_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

double cpu_seconds(int who)
{
    struct rusage u = {};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for ms milliseconds, sleeping while there is nothing to do.
void run_events(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int version = argc > 2 ? std::atoi(argv[2]) : 687;

    Controller_Sim sim;
    sim::Sim_Firmware fw;
    fw.version = version;
    if (!sim.start(fw)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.error()));
        return 2;
    }
    // The program's own subsystems answer the link, as they do in the program.
    Config_Editor.Register(&Config_Editor_Implementation());
    Calibration.Register(&Calibration_Implementation());
    Diagnostics.Register(&Diagnostics_Implementation());
    Service_Functions.Register(&Service_Functions_Implementation());
    // As in the program, the windows answer the link; their service-timer window offers the block
    // switch, so the service-timer read of the connect script expects the simulator's answer with
    // it (small family).
    Link_Window.Register(&Link_Window_Implementation());
    // The poll of this bench asks for the status block only (no map tables).
    Settings.CLB_Map_Points = false;
    Settings.Port_Name = sim.slave_path();
    TComPort port;
    port.Set_Port(sim.slave_path());
    Link_Engine_Init(&port);
    port.Com_Open();

    QElapsedTimer clock;
    clock.start();
    while (!(Link_Connected && !Scripts_State.Connect_Script_Running) && clock.elapsed() < 15000)
        run_events(20);
    if (!Link_Connected) {
        std::fprintf(stderr, "no connection to the simulator\n");
        return 2;
    }
    run_events(1000); // settle into the poll

    const int first = sim.frame_count();
    const double thread0 = cpu_seconds(RUSAGE_THREAD), process0 = cpu_seconds(RUSAGE_SELF);
    clock.restart();
    run_events(seconds * 1000);
    const double wall = clock.elapsed() / 1000.0;
    const double thread_cpu = cpu_seconds(RUSAGE_THREAD) - thread0;
    const double process_cpu = cpu_seconds(RUSAGE_SELF) - process0;

    const QList<Sim_Frame> frames = sim.frames_received();
    qint64 first_us = -1, last_us = -1;
    int status = 0, others = 0, unanswered = 0;
    for (int i = first; i < frames.size(); ++i) {
        const Sim_Frame &f = frames[i];
        if (f.address() == Link_Address_App && f.command() == 35) {
            if (first_us < 0)
                first_us = f.first_byte_us;
            last_us = f.first_byte_us;
            ++status;
            if (f.reply.isEmpty())
                ++unanswered;
        } else {
            ++others;
        }
    }
    if (status < 2) {
        std::fprintf(stderr, "too few status requests (%d)\n", status);
        return 2;
    }
    const double mean_ms = double(last_us - first_us) / 1000.0 / (status - 1);
    const int bytes = 5 + (Link_Frames.Live_Length + 3);
    const double floor_ms = bytes * 10.0 * 1000.0 / 9600.0 + Settings.Delay_Answer;
    const double ratio = mean_ms / floor_ms;
    const double thread_load = 100.0 * thread_cpu / wall;
    const double process_load = 100.0 * process_cpu / wall;

    std::printf("firmware %d, status block %d data bytes, reply delay %d ms, %.1f s of polling\n", version,
                int(Link_Frames.Live_Length), int(Settings.Delay_Answer), wall);
    std::printf("status requests          %d (other requests %d, unanswered %d)\n", status, others, unanswered);
    std::printf("mean interval            %.2f ms\n", mean_ms);
    std::printf("floor                    %.2f ms (%d bytes at 9600 baud + %d ms)\n", floor_ms, bytes,
                int(Settings.Delay_Answer));
    std::printf("ratio                    %.3f (limit 1.10)\n", ratio);
    std::printf("cpu, link thread         %.2f %% of one core\n", thread_load);
    std::printf("cpu, whole process       %.2f %% of one core (simulator thread included)\n", process_load);

    port.Com_Close();
    sim.stop();
    return ratio < 1.10 && thread_load < 5.0 ? 0 : 1;
}
