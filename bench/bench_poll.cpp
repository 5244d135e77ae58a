// The whole program's load while it polls a controller: processor time per status reply and the
// share of one core, page by page, and while the oscilloscope records.
//
// The controller simulator (paced at 9600 baud) runs in this process; each measurement starts the
// program as a process of its own (entered through its own Program_Main, every window, with a
// temporary HOME whose settings name the simulator's port). Once the program is connected and has
// built what start-up left for later, it shows the page of the scene, lets the poll settle, then
// counts a fixed number of status replies and reports the processor time of the whole process (all
// threads, user and system) over them, and the wall time they took. Processor time over a fixed
// number of replies is what a busy machine disturbs least; the share of a core is that time over
// the wall time.
//
// Usage: bench_poll [replies] [scene ...] [--window W H]
//   replies  status replies measured per scene (default 150, about 20 s at the paced line)
//   scenes   diagram   the main page with the calibration diagram (the interactive view off)
//            view      the main page with the interactive view
//            page1 .. page5   the other pages (page3 is the oscilloscope)
//            record    the oscilloscope page while it records
//            default: all of them
//   --window W H   the main window's size (default: as the program starts it)
// Under callgrind (valgrind --tool=callgrind --collect-atstart=no bench_poll ...) only the measured
// replies are counted: the program turns collection on for them (CALLGRIND_TOGGLE_COLLECT),
// and ORVIX_BENCH_POLL_VALGRIND=1 starts each program under callgrind that way, one output file
// per scene (callgrind.out.<scene>), and prints the instructions per reply.
// The table also shows how much of the processor time the kernel took, how often the program woke
// up per reply (and which of its threads) and how many widgets were painted per reply;
// ORVIX_BENCH_POLL_PAINTS=1 lists the widgets painted per reply, and the timers and sockets that
// woke the program.
//
// Targets: every page under 1.5 % of a core, recording under 2 %. The run ends with "targets: met"
// or "targets: missed" and status 0; status 2 when a scene could not be measured.

#include "app/program_main.h"
#include "controller-sim/controller_sim.h"
#include "core/globals.h"
#include "core/settings.h"
#include "diagnostics/osc_page_controls.h"
#include "link/live_data.h"
#include "link/scripts.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/startup_deferral.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define RUNNING_ON_VALGRIND 0
#endif

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef ORVIX_BENCH_PROGRAM_DIR
#define ORVIX_BENCH_PROGRAM_DIR "."
#endif

namespace {

const char *const Child_Variable = "ORVIX_BENCH_POLL_CHILD";
constexpr int Settle_Replies = 20;

// The process's system time so far and its voluntary context switches (each one a wake-up of a
// thread that had nothing to do).
double Process_System_ms()
{
    rusage u = {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_stime.tv_sec) * 1e3 + double(u.ru_stime.tv_usec) / 1e3;
}

long Process_Wakeups()
{
    rusage u = {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw;
}

// Each thread's voluntary context switches so far, by thread id, with the thread's name: which
// thread wakes, and how often.
struct Thread_Wakeups
{
    QString name;
    long switches = 0;
};
QHash<QString, Thread_Wakeups> Threads_Wakeups()
{
    QHash<QString, Thread_Wakeups> threads;
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &id : ids) {
        Thread_Wakeups t;
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(id));
        if (comm.open(QIODevice::ReadOnly))
            t.name = QString::fromLocal8Bit(comm.readAll().trimmed());
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(id));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:"))
                    t.switches = line.mid(line.indexOf(':') + 1).trimmed().toLong();
        threads.insert(id, t);
    }
    return threads;
}

double Process_Cpu_ms()
{
    rusage u = {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
           + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// ---- In the started program --------------------------------------------------------------------

struct Child_State
{
    QString scene;
    int replies = 0;
    int counted = -1; // -1: not measuring yet; -2: settling
    int settle = 0;
    double cpu0 = 0;
    double system0 = 0;
    long wakeups0 = 0;
    QHash<QString, Thread_Wakeups> threads0;
    QElapsedTimer wall;
};
Child_State Child;

// The paint events of the measured replies are counted (the table's paints per reply); with
// ORVIX_BENCH_POLL_PAINTS=1 they are counted per widget too and the busiest are listed when the
// scene ends: what is redrawn, and how often, per reply.
class Paint_Counter : public QObject
{
    // The class and name of a painted widget; an unnamed one is told by its nearest named parent.
    static QString Widget_Name(const QObject *o)
    {
        QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName());
        if (o->objectName().isEmpty()) {
            const QObject *parent = o->parent();
            while (parent && parent->objectName().isEmpty())
                parent = parent->parent();
            if (parent)
                name += QStringLiteral("(in %1)").arg(parent->objectName());
        }
        return name;
    }

public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && Counting) {
            ++Total;
            if (Per_Widget)
                ++Counts[Widget_Name(o)];
        }
        // Timers and sockets that wake the loop, by what they woke (a timer without a name by its
        // owner), listed with the paints.
        if (Counting && Per_Widget && (e->type() == QEvent::Timer || e->type() == QEvent::SockAct)) {
            QObject *named = o;
            while (named && named->objectName().isEmpty() && named->parent())
                named = named->parent();
            int interval = o->inherits("QTimer") ? static_cast<QTimer *>(o)->interval() : -1;
            if (auto *n = qobject_cast<QSocketNotifier *>(o))
                interval = -1000 * int(n->socket()) - 10 - int(n->type()); // -fd0 read, -fd1 write
            ++Counts[QStringLiteral("%1 %2 %3 (%4 ms) in %5 %6")
                         .arg(e->type() == QEvent::Timer ? QStringLiteral("timer") : QStringLiteral("socket"),
                              QString::fromLatin1(o->metaObject()->className()), o->objectName())
                         .arg(interval)
                         .arg(QString::fromLatin1(named ? named->metaObject()->className() : ""),
                              named ? named->objectName() : QString())];
        }
        return false;
    }
    void Print(int replies) const
    {
        QList<QPair<int, QString>> list;
        for (auto i = Counts.cbegin(); i != Counts.cend(); ++i)
            list.append({i.value(), i.key()});
        std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (qsizetype k = 0; k < std::min<qsizetype>(list.size(), 40); ++k)
            std::fprintf(stderr, "per reply %6.2f  %s\n", double(list[k].first) / replies, qPrintable(list[k].second));
    }
    bool Counting = false;
    bool Per_Widget = false;
    long Total = 0;
    QHash<QString, int> Counts;
};
Paint_Counter *Paints = nullptr;

void Reply_Count()
{
    if (Child.counted == -2) {
        if (++Child.settle < Settle_Replies)
            return;
        Child.counted = 0;
        Child.cpu0 = Process_Cpu_ms();
        Child.system0 = Process_System_ms();
        Child.wakeups0 = Process_Wakeups();
        Child.threads0 = Threads_Wakeups();
        Child.wall.start();
        Paints->Counting = true;
        CALLGRIND_TOGGLE_COLLECT;
        return;
    }
    if (Child.counted < 0 || ++Child.counted < Child.replies)
        return;
    CALLGRIND_TOGGLE_COLLECT;
    const double cpu = Process_Cpu_ms() - Child.cpu0;
    const double wall = double(Child.wall.nsecsElapsed()) / 1e6;
    std::printf("replies %d cpu %.3f wall %.3f system %.3f wakeups %ld paints %ld\n", Child.replies, cpu, wall,
                Process_System_ms() - Child.system0, Process_Wakeups() - Child.wakeups0, Paints->Total);
    // The threads that woke, busiest first.
    const QHash<QString, Thread_Wakeups> threads = Threads_Wakeups();
    QList<QPair<long, QString>> woke;
    for (auto i = threads.cbegin(); i != threads.cend(); ++i) {
        const long n = i.value().switches - Child.threads0.value(i.key()).switches;
        if (n > 0)
            woke.append({n, i.value().name});
    }
    std::sort(woke.begin(), woke.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[n, name] : woke)
        std::printf("thread %s %.2f\n", qPrintable(QString(name).replace(QLatin1Char(' '), QLatin1Char('_'))),
                    double(n) / Child.replies);
    std::fflush(stdout);
    if (Paints->Per_Widget)
        Paints->Print(Child.replies);
    std::_Exit(0);
}

// The scene on the screen: the page, the interactive view, the recording.
void Scene_Show()
{
    TForm_Orvix *f = Form_Orvix;
    const QString &s = Child.scene;
    if (s == QLatin1String("diagram") || s == QLatin1String("view")) {
        GEN_Select_Page(0);
        const bool view = s == QLatin1String("view");
        if (f->Menu_View_Interactive && f->Menu_View_Interactive->isChecked() != view)
            f->Menu_View_Interactive->trigger();
    } else if (s == QLatin1String("record")) {
        GEN_Select_Page(3);
        if (auto *page = Page_Object<OSC_Page_Controls>(f->Panel_OSC))
            page->Button_OSC_Begin->setChecked(true);
    } else if (s.startsWith(QLatin1String("page"))) {
        GEN_Select_Page(std::uint8_t(s.mid(4).toInt()));
    }
}

void Child_Install()
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll] {
        TForm_Orvix *f = Form_Orvix;
        if (!f || !f->isVisible() || Startup_Waiting() || !Link_Connected || Scripts_State.Connect_Script_Running)
            return;
        poll->stop();
        const QList<QByteArray> size = qgetenv("ORVIX_BENCH_POLL_WINDOW").split(' ');
        if (size.size() == 2)
            f->resize(size[0].toInt(), size[1].toInt());
        Scene_Show();
        Paints = new Paint_Counter;
        Paints->Per_Widget = qEnvironmentVariableIntValue("ORVIX_BENCH_POLL_PAINTS") == 1;
        qApp->installEventFilter(Paints);
        Live_Subscribers.Add(&Reply_Count);
        Child.counted = -2;
    });
    poll->start();
    // A scene that never gets its replies ends with a status of its own.
    QTimer::singleShot(RUNNING_ON_VALGRIND ? 900000 : 120000, [] {
        std::fprintf(stderr, "bench_poll: the %s scene got no replies to measure\n", qPrintable(Child.scene));
        std::_Exit(3);
    });
}

int Child_Program()
{
    Child.scene = qEnvironmentVariable("ORVIX_BENCH_POLL_SCENE");
    Child.replies = qEnvironmentVariableIntValue("ORVIX_BENCH_POLL_REPLIES");
    qAddPreRoutine(&Child_Install);
    QByteArray argument0 = qgetenv("ORVIX_BENCH_POLL_PROGRAM");
    char *arguments[] = {argument0.data(), nullptr};
    return Program_Main(1, arguments);
}

// ---- In the benchmark --------------------------------------------------------------------------

// A parameter file: the key padded to 29 characters, the value, " {}", CR LF.
bool Settings_Write(const QString &path, const QList<QPair<QString, QString>> &values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const auto &[key, value] : values)
        file.write(key.toLatin1().leftJustified(29, ' ') + value.toLatin1() + " {}\r\n");
    return true;
}

struct Scene_Result
{
    QString scene;
    int replies = 0;
    double cpu_ms = 0;
    double wall_ms = 0;
    double system_ms = 0;
    long wakeups = 0;
    long paints = 0;
    QString threads; // wake-ups per reply of the threads that woke, busiest first
    qint64 instructions = -1;
    double Load() const { return wall_ms > 0 ? 100.0 * cpu_ms / wall_ms : 0; }
};

// The instructions a callgrind output file counted ("summary:" or "totals:" line).
qint64 Callgrind_Total(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 total = -1;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary:") || line.startsWith("totals:"))
            total = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return total;
}

bool Scene_Run(const QString &self, const QString &scene, int replies, const QProcessEnvironment &base,
               const QString &program_dir, bool valgrind, Scene_Result *out)
{
    QProcess process;
    QProcessEnvironment env = base;
    env.insert(QLatin1String(Child_Variable), QStringLiteral("1"));
    env.insert(QStringLiteral("ORVIX_BENCH_POLL_SCENE"), scene);
    env.insert(QStringLiteral("ORVIX_BENCH_POLL_REPLIES"), QString::number(replies));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(program_dir);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString callgrind_file = QDir::current().absoluteFilePath(QStringLiteral("callgrind.out.") + scene);
    if (valgrind)
        process.start(QStringLiteral("valgrind"),
                      {QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                       QStringLiteral("--callgrind-out-file=") + callgrind_file, self});
    else
        process.start(self, {});
    const int limit = valgrind ? 1000000 : 150000;
    if (!process.waitForFinished(limit)) {
        process.kill();
        process.waitForFinished(5000);
        std::fprintf(stderr, "bench_poll: the %s scene did not end\n", qPrintable(scene));
        return false;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    bool figures = false;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() == 12 && w[0] == "replies" && w[2] == "cpu" && w[4] == "wall" && w[6] == "system"
            && w[8] == "wakeups" && w[10] == "paints") {
            out->scene = scene;
            out->replies = w[1].toInt();
            out->cpu_ms = w[3].toDouble();
            out->wall_ms = w[5].toDouble();
            out->system_ms = w[7].toDouble();
            out->wakeups = w[9].toLong();
            out->paints = w[11].toLong();
            if (valgrind)
                out->instructions = Callgrind_Total(callgrind_file);
            figures = true;
        } else if (w.size() == 3 && w[0] == "thread" && figures) {
            out->threads += QStringLiteral("%1%2 %3").arg(out->threads.isEmpty() ? QString() : QStringLiteral(", "),
                                                          QString::fromLocal8Bit(w[1]), QString::fromLatin1(w[2]));
        }
    }
    if (figures)
        return true;
    std::fprintf(stderr, "bench_poll: the %s scene gave no figures (exit %d)\n", qPrintable(scene),
                 process.exitCode());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty(Child_Variable))
        return Child_Program();

    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QString window;
    if (const qsizetype w = args.indexOf(QStringLiteral("--window")); w >= 0 && w + 2 < args.size() + 0) {
        window = args[w + 1] + QLatin1Char(' ') + args[w + 2];
        args.remove(w, 3);
    }
    int replies = 150;
    if (!args.isEmpty() && args.first().toInt() > 0)
        replies = args.takeFirst().toInt();
    QStringList scenes = args;
    if (scenes.isEmpty())
        scenes = {QStringLiteral("diagram"), QStringLiteral("view"), QStringLiteral("page1"), QStringLiteral("page2"),
                  QStringLiteral("page3"), QStringLiteral("page4"), QStringLiteral("page5"), QStringLiteral("record")};

    const QString program_dir = QDir(QStringLiteral(ORVIX_BENCH_PROGRAM_DIR)).absolutePath();
    const QString program_path = program_dir + QStringLiteral("/ORVIX 5");
    if (!QFileInfo(program_path).isExecutable()) {
        std::fprintf(stderr, "bench_poll: %s holds no program (ORVIX 5)\n", qPrintable(program_dir));
        return 2;
    }
    Controller_Sim sim;
    if (!sim.start(687)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.error()));
        return 2;
    }
    const bool valgrind = qEnvironmentVariableIntValue("ORVIX_BENCH_POLL_VALGRIND") == 1;

    std::vector<Scene_Result> results;
    for (const QString &scene : scenes) {
        // A home of its own for each scene: settings naming the simulator's port, the splash off.
        QTemporaryDir home;
        if (!home.isValid())
            return 2;
        const QString group = QFileInfo(QFileInfo(program_dir).absolutePath()).fileName();
        const QString settings = home.path() + QStringLiteral("/Documents/") + group
                                 + QStringLiteral("/ORVIX 5/ORVIX 5.ini");
        if (!Settings_Write(settings, {{QStringLiteral("Port_Name"), sim.slave_path()},
                                       {QStringLiteral("Search_Port"), QStringLiteral("False")}})) {
            std::fprintf(stderr, "bench_poll: cannot write %s\n", qPrintable(settings));
            return 2;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("ORVIX_BENCH_POLL_PROGRAM"), program_path);
        if (!window.isEmpty())
            env.insert(QStringLiteral("ORVIX_BENCH_POLL_WINDOW"), window);
        Scene_Result r;
        if (!Scene_Run(QCoreApplication::applicationFilePath(), scene, replies, env, program_dir, valgrind, &r))
            return 2;
        results.push_back(r);
    }
    sim.stop();

    std::printf("polling load, %d status replies a scene, platform %s%s\n", replies,
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("(default)"))),
                window.isEmpty() ? "" : qPrintable(QStringLiteral(", window ") + window));
    std::printf("  %-8s %12s %12s %12s %10s %10s %8s %18s\n", "scene", "cpu/reply", "of it system", "interval", "load",
                "wake-ups", "paints", "instructions/reply");
    bool met = true;
    for (const Scene_Result &r : results) {
        const double limit = r.scene == QLatin1String("record") ? 2.0 : 1.5;
        met = met && r.Load() < limit;
        std::printf("  %-8s %9.3f ms %9.3f ms %9.2f ms %8.2f %% %10.1f %8.1f %18s\n", qPrintable(r.scene),
                    r.cpu_ms / r.replies, r.system_ms / r.replies, r.wall_ms / r.replies, r.Load(),
                    double(r.wakeups) / r.replies, double(r.paints) / r.replies,
                    r.instructions >= 0 ? qPrintable(QString::number(r.instructions / r.replies)) : "-");
    }
    std::printf("wake-ups per reply by thread:\n");
    for (const Scene_Result &r : results)
        std::printf("  %-8s %s\n", qPrintable(r.scene), qPrintable(r.threads));
    std::printf("targets (pages under 1.5 %%, recording under 2 %% of a core): %s\n", met ? "met" : "missed");
    return 0;
}
