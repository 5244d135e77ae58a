// Steady polling speed and load: the program's link against the paced controller simulator.
//
// Runs the link (TComPort on a pseudo-terminal, the connect script, then the status poll) for
// 20 s and prints the mean interval between status requests, the floor the line allows (every
// request and reply of a poll cycle at 9600 baud, 10 bits a byte, plus the reply delay Delay_Answer
// of each) and their ratio, and the processor time used while polling (getrusage: the main thread,
// where the whole link runs, and the whole process, simulator thread included).
//
// Usage: bench_link [seconds] [firmware version]   (defaults 20 and 687)
// It also counts the wake-ups of the port (its read notifications) per status reply.
// Target: the ratio under 1.10 and the link's thread under 3 % of a core.
//
// Two more measurements of the port search, started as the program starts it (Link_Start, the
// system's Bluetooth where the computer has it, the automatic-search setting applied, then
// Port_Start from Timer_Show), each printing the processor time of the whole process:
//   bench_link idle [seconds]     no port to find: Settings.Port_Name empty, the search waits on its
//                                 list timer. Target under 1 % of a core.
//   bench_link noopen [seconds]   Settings.Port_Name is a character device without a driver (a node
//                                 made in a temporary folder), automatic search on, the computer's
//                                 own ports left out of the list: every open fails. Target under
//                                 2 % of a core.
// Both default to 12 s and count the calls to the system's port interface and their time.
//
// Each run ends with the line "targets: met" or "targets: missed" and exit status 0: a missed target
// is a finding, not a failure of the run. Exit status 2 when the measurement could not be set up.

#include "core/globals.h"
#include "controller-sim/controller_sim.h"
#include "calibration/calibration_implementation.h"
#include "config/config_implementation.h"
#include "diagnostics/diagnostics_implementation.h"
#include "service/service_implementation.h"
#include "core/settings.h"
#include "link/comport.h"
#include "link/frames.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "link/scripts.h"
#include "link/port_search.h"
#include "link_ui/bluetooth_bluez.h"
#include "link_ui/link_window.h"
#include "app/startup_wiring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSerialPort>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// The program's own subsystems and windows answer the link, wired as the program wires them (the
// status reply's subscribers included); the service-timer window offers the block switch, so the
// service-timer read of the connect script expects the simulator's answer with it (small family).
void Program_Implementations_Register()
{
    Startup_Wiring();
}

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

// Calls to the system's port interface and the time they took.
struct Call_Count
{
    int calls = 0;
    double seconds = 0;
};

// Runs f, counting the call and its time.
template <typename F> std::invoke_result_t<F> timed(Call_Count &count, F f)
{
    const auto t0 = std::chrono::steady_clock::now();
    auto result = f();
    ++count.calls;
    count.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return result;
}

// The system's interface the program would use, with a count and a clock on every call; without
// Bluetooth the base class's port listing (the system's enumeration) answers, as in the program.
class Counted_System final : public TBluetooth_System
{
public:
    explicit Counted_System(std::unique_ptr<TBluetooth_System> inner) : inner_(std::move(inner)) {}

    bool Has_Bluetooth() const { return bool(inner_); }
    bool Available() const override { return inner_ && inner_->Available(); }
    QString Unavailable_Text() const override
    {
        return inner_ ? inner_->Unavailable_Text() : TBluetooth_System::Unavailable_Text();
    }
    QList<Radio> Radios() override
    {
        return timed(radios, [&] { return inner_ ? inner_->Radios() : QList<Radio>(); });
    }
    bool Device_Connected(const QString &r, const QString &d) override
    {
        return inner_ && inner_->Device_Connected(r, d);
    }
    QString Port_Device_Address(const QString &port) override
    {
        return timed(address, [&] {
            return inner_ ? inner_->Port_Device_Address(port) : TBluetooth_System::Port_Device_Address(port);
        });
    }
    bool Select_Devices() override { return false; }
    bool Remove_Device(const QString &, const QString &) override { return false; }
    QStringList Serial_Ports() override
    {
        const QStringList listed =
            timed(ports, [&] { return inner_ ? inner_->Serial_Ports() : TBluetooth_System::Serial_Ports(); });
        return hide_system_ports ? QStringList() : listed;
    }
    QString Serial_Ports_Stamp() override
    {
        return timed(stamp,
                     [&] { return inner_ ? inner_->Serial_Ports_Stamp() : TBluetooth_System::Serial_Ports_Stamp(); });
    }

    void reset() { radios = address = ports = stamp = Call_Count{}; }

    Call_Count radios, address, ports, stamp;
    // The computer's own ports are left out of the list (asked, but not reported): the search
    // sees only the port of the settings.
    bool hide_system_ports = false;

private:
    std::unique_ptr<TBluetooth_System> inner_;
};

// A character device node for a driverless device number in a temporary folder; empty when none
// could be made. why says what happened to each try.
QString make_dead_device(const QString &folder, QString &why)
{
    for (unsigned major = 240; major <= 254; ++major) {
        const QString path = folder + QStringLiteral("/ttyDEAD%1").arg(major);
        const QByteArray name = QFile::encodeName(path);
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(major, 0)) != 0) {
            why = QStringLiteral("mknod: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return QString();
        }
        const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            why = QStringLiteral("character device %1:0, open fails with %2 (%3)")
                      .arg(major)
                      .arg(QString::fromLatin1(errno == ENXIO ? "ENXIO" : errno == ENODEV ? "ENODEV" : "another error"))
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return path;
        }
        ::close(fd);
        ::unlink(name.constData());
    }
    why = QStringLiteral("every device number 240..254 has a driver");
    return QString();
}

void print_calls(const char *what, const Call_Count &c)
{
    std::printf("  %-22s %6d calls, %8.2f ms in all, %.3f ms each\n", what, c.calls, c.seconds * 1000.0,
                c.calls ? c.seconds * 1000.0 / c.calls : 0.0);
}

// The last line of a measurement; a run that measured ends with status 0 either way.
int Verdict(bool met)
{
    std::printf("targets: %s\n", met ? "met" : "missed");
    return 0;
}

// The port search without a controller: no port at all (idle) or a port that never opens (noopen).
int search_bench(bool dead_port, int seconds)
{
    QTemporaryDir folder;
    QString why;
    QString dead;
    if (dead_port) {
        dead = make_dead_device(folder.path(), why);
        if (dead.isEmpty()) {
            std::fprintf(stderr, "no port that fails to open: %s\n", qPrintable(why));
            return 2;
        }
    }

    Program_Implementations_Register();
    Settings.Port_Name = dead;
    if (dead_port)
        Settings.Search_Port = true;

    // As the program: the link and the search's timers, then the system's Bluetooth when the
    // search window is built, then the settings applied, then Port_Start from Timer_Show.
    Link_Start();
    auto counted = std::make_unique<Counted_System>(Bluetooth_System_Create());
    Counted_System *system = counted.get();
    // A failing port alone: a port of the computer that opens would take the search elsewhere.
    system->hide_system_ports = dead_port;
    BT_System_Set(std::move(counted));
    if (Timer_Get_List)
        Port_Auto_Search_Set(Settings.Search_Port);
    Timer_Show->start();

    // Opening tries by port name and the ones that opened, counted while measured.
    QMap<QString, int> tries, start_tries;
    int opened = 0;
    bool measuring = false;
    QObject::connect(ComPort, &TComPort::Before_Open, [&](TComPort *p) { ++(measuring ? tries : start_tries)[p->Port()]; });
    QObject::connect(ComPort, &TComPort::After_Open, [&](TComPort *) {
        if (measuring)
            ++opened;
    });

    run_events(2000); // the start and the first ticks of the list timer
    system->reset();
    measuring = true;
    const double process0 = cpu_seconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    run_events(seconds * 1000);
    const double wall = clock.elapsed() / 1000.0;
    const double process_load = 100.0 * (cpu_seconds(RUSAGE_SELF) - process0) / wall;
    const double limit = dead_port ? 2.0 : 1.0;

    QStringList listed;
    for (int i = 1; i <= Port_Search.Port_Count; ++i)
        listed << Port_Search.Port_List[i];
    if (dead_port)
        std::printf("port search over a port that fails to open, %.1f s\n", wall);
    else
        std::printf("idle without a port, %.1f s\n", wall);
    if (dead_port)
        std::printf("port                     %s (%s)\n", qPrintable(dead), qPrintable(why));
    else
        std::printf("port name                (empty)\n");
    std::printf("automatic search         %s, Bluetooth %s\n", Settings.Search_Port ? "on" : "off",
                system->Has_Bluetooth() ? "present" : "not available");
    std::printf("system ports             %s\n",
                Port_Search.System_Ports.isEmpty() ? "(none)" : qPrintable(Port_Search.System_Ports.join(QLatin1Char(' '))));
    std::printf("port list                %s\n", listed.isEmpty() ? "(empty)" : qPrintable(listed.join(QLatin1Char(' '))));
    std::printf("link connected           %s, list timer %s, transmit timer %s\n", Link_Connected ? "yes" : "no",
                Timer_Get_List && Timer_Get_List->isActive() ? "running" : "stopped",
                Timer_Transmit && Timer_Transmit->isActive() ? "running" : "stopped");
    std::printf("port name at the end     %s\n", Settings.Port_Name.isEmpty() ? "(empty)" : qPrintable(Settings.Port_Name));
    auto tried = [](const QMap<QString, int> &counts) {
        QStringList list;
        for (auto i = counts.cbegin(); i != counts.cend(); ++i)
            list << QStringLiteral("%1 x%2").arg(i.key()).arg(i.value());
        return list.isEmpty() ? QStringLiteral("none") : list.join(QStringLiteral(", "));
    };
    std::printf("opening tries, first 2 s %s\n", qPrintable(tried(start_tries)));
    std::printf("opening tries, measured  %s; opened %d\n", qPrintable(tried(tries)), opened);
    std::printf("calls to the system while measured:\n");
    print_calls("port list stamp", system->stamp);
    print_calls("port enumeration", system->ports);
    print_calls("Bluetooth radios", system->radios);
    print_calls("port device address", system->address);
    std::printf("cpu, whole process       %.2f %% of one core (target under %.0f %%)\n", process_load, limit);
    return Verdict(process_load < limit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && (std::strcmp(argv[1], "idle") == 0 || std::strcmp(argv[1], "noopen") == 0)) {
        const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
        return search_bench(std::strcmp(argv[1], "noopen") == 0, seconds);
    }
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int version = argc > 2 ? std::atoi(argv[2]) : 687;

    Controller_Sim sim;
    sim::Sim_Firmware fw;
    fw.version = version;
    if (!sim.start(fw)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.error()));
        return 2;
    }
    Program_Implementations_Register();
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

    int wakeups = 0;
    QObject::connect(port.Device(), &QSerialPort::readyRead, [&wakeups] { ++wakeups; });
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
    // The floor of one poll cycle: every request and reply of the cycles measured (the status block
    // and whatever else the poll asks for, such as the OBD status block) at 9600 baud, plus the
    // reply delay of each, shared out over the cycles.
    qint64 cycle_bytes = 0;
    int cycle_frames = 0;
    for (int i = first; i < frames.size(); ++i) {
        const Sim_Frame &f = frames[i];
        if (f.first_byte_us < first_us || f.first_byte_us >= last_us)
            continue;
        cycle_bytes += f.request.size() + f.reply.size();
        ++cycle_frames;
    }
    const int bytes = int((cycle_bytes + (status - 2)) / (status - 1));
    const double floor_ms = (double(cycle_bytes) * 10.0 * 1000.0 / 9600.0
                             + double(cycle_frames) * Settings.Delay_Answer) / (status - 1);
    const double ratio = mean_ms / floor_ms;
    const double thread_load = 100.0 * thread_cpu / wall;
    const double process_load = 100.0 * process_cpu / wall;

    std::printf("firmware %d, status block %d data bytes, reply delay %d ms, %.1f s of polling\n", version,
                int(Link_Frames.Live_Length), int(Settings.Delay_Answer), wall);
    std::printf("status requests          %d (other requests %d, unanswered %d)\n", status, others, unanswered);
    std::printf("mean interval            %.2f ms\n", mean_ms);
    std::printf("floor                    %.2f ms (%d bytes at 9600 baud + %d ms a reply, %.1f frames a cycle)\n",
                floor_ms, bytes, int(Settings.Delay_Answer), double(cycle_frames) / (status - 1));
    std::printf("ratio                    %.3f (limit 1.10)\n", ratio);
    std::printf("port read wake-ups       %d, %.1f a second, %.1f a status reply\n", wakeups, wakeups / wall,
                double(wakeups) / status);
    std::printf("cpu, link thread         %.2f %% of one core (target under 3 %%)\n", thread_load);
    std::printf("cpu, whole process       %.2f %% of one core (simulator thread included)\n", process_load);

    port.Com_Close();
    sim.stop();
    return Verdict(ratio < 1.10 && thread_load < 3.0);
}
