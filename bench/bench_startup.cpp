// Start-up speed: the program's main window against a bare Qt main window of the same size.
//
// Each start is a process of its own, started from here: either the program, entered through its
// own Program_Main (command line, single instance, every window, the after-create step, the splash
// as the settings have it, then the message loop), or a QApplication with one empty QMainWindow.
// Times run from just before the process is started to
//   map    the main window's first expose (the window is on the screen),
//   paint  the end of the first paint of that window (its whole backing store drawn and flushed).
// The splash's hold does not count: both times are those of the main window, which shows while the
// splash stands in front of it. The platform is the one in use (QT_QPA_PLATFORM, offscreen or an
// X server). One start of each kind warms the file cache first; then the kinds alternate.
//
// Usage: bench_startup [rounds] [program folder]   (defaults 7 and the build's program folder)
//        bench_startup shots <folder> [program folder]
//            one start, then a picture of every page and of the interactive view into <folder>
//            (page0.png .. page5.png, config1.png .. config12.png, interactive.png), taken once the deferred work is built:
//            pictures of two builds must be equal (compare -metric AE).
// Prints the median of each time, the ratios program / bare, and the window size; also the
// processor time each process used up to its paint, which a busy machine disturbs less.
// ORVIX_STARTUP_TRACE=1 in the environment makes each program start print its steps with their
// wall and processor times on the error output (what to look at when the ratio grows).
// Target: both ratios under 2. The run ends with the line "targets: met" or "targets: missed" and
// exit status 0 (a missed target is a finding, not a failure of the run); 2 when a start could not
// be measured.

#include "app/program_main.h"
#include "config/cfg_navigator.h"
#include "core/settings.h"
#include "mainwindow/form_logo.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#if __has_include("mainwindow/startup_deferral.h")
#include "mainwindow/startup_deferral.h"
#define ORVIX_BENCH_HAVE_DEFERRAL 1
#endif

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#ifndef ORVIX_BENCH_PROGRAM_DIR
#define ORVIX_BENCH_PROGRAM_DIR "."
#endif

namespace {

const char *const Child_Variable = "ORVIX_BENCH_STARTUP_CHILD";
const char *const Origin_Variable = "ORVIX_BENCH_STARTUP_T0";
const char *const Main_Name = "Form_Orvix";
constexpr int Start_Limit_ms = 60000;

qint64 Now_ns()
{
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 Origin_ns = 0;

// Processor time of the whole process so far (all threads, user and system).
double Process_Cpu_ms()
{
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Since_Origin_ms(qint64 ns)
{
    return double(ns - Origin_ns) / 1e6;
}

// ---- In the started process --------------------------------------------------------------------

// Watches the window named Main_Name (or any top-level main window when the name is empty): its
// first expose is the map; the expose is handed on at once, which paints and flushes the window, so
// its end is the paint. Then the times are printed and the process ends without its shutdown.
class Start_Watch : public QObject
{
public:
    explicit Start_Watch(QString name) : QObject(nullptr), name_(std::move(name)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (done_ || handing_on_ || event->type() != QEvent::Expose)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        QWidget *main = Main_Widget();
        if (!window || !main || main->windowHandle() != window || !window->isExposed())
            return false;
        const qint64 map_ns = Now_ns();
        handing_on_ = true;
        QCoreApplication::sendEvent(watched, event);
        handing_on_ = false;
        const qint64 paint_ns = Now_ns();
        done_ = true;
        std::printf("map %.3f paint %.3f size %d %d cpu %.3f\n", Since_Origin_ms(map_ns),
                    Since_Origin_ms(paint_ns), main->width(), main->height(), Process_Cpu_ms());
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    QWidget *Main_Widget() const
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (name_.isEmpty() ? qobject_cast<QMainWindow *>(w) != nullptr : w->objectName() == name_)
                return w;
        return nullptr;
    }

    QString name_;
    bool done_ = false;
    bool handing_on_ = false;
};

void Watch_Install(const QString &name)
{
    auto *watch = new Start_Watch(name);
    qApp->installEventFilter(watch);
    // A start that never maps ends the process with its own status.
    QTimer::singleShot(Start_Limit_ms, [] {
        std::fprintf(stderr, "bench_startup: the main window did not map within %d ms\n", Start_Limit_ms);
        std::_Exit(3);
    });
}

void Program_Watch_Install()
{
    Watch_Install(QString::fromLatin1(Main_Name));
}

int Child_Program(const char *program_path)
{
    // The program names itself after its executable: the stock name, so its files are the stock ones.
    qAddPreRoutine(&Program_Watch_Install);
    QByteArray argument0(program_path);
    char *arguments[] = {argument0.data(), nullptr};
    return Program_Main(1, arguments);
}

// Pictures of every page and of the interactive view, once what start-up left for later is built:
// page<n>.png and interactive.png in the folder ORVIX_BENCH_STARTUP_SHOTS names.
void Shots_Take()
{
    const QString folder = qEnvironmentVariable("ORVIX_BENCH_STARTUP_SHOTS");
    TForm_Orvix *f = Form_Orvix;
    if (!f) {
        std::_Exit(4);
    }
    const auto grab = [&](const QString &name) {
        QCoreApplication::processEvents();
        if (!f->grab().save(folder + QLatin1Char('/') + name))
            std::_Exit(4);
    };
    for (int n = 0; n <= 5; ++n) {
        GEN_Select_Page(std::uint8_t(n));
        grab(QStringLiteral("page%1.png").arg(n));
    }
    // The configuration page's own pages (the factor diagram among them).
    GEN_Select_Page(1);
    for (int n = 1; n <= 12; ++n) {
        CFG_Page_Show(std::int16_t(n));
        grab(QStringLiteral("config%1.png").arg(n));
    }
    CFG_Page_Show(0);
    GEN_Select_Page(0);
    if (f->Menu_View_Interactive && !f->Menu_View_Interactive->isChecked())
        f->Menu_View_Interactive->trigger();
    grab(QStringLiteral("interactive.png"));
    std::printf("shots %s\n", qPrintable(folder));
    std::fflush(stdout);
    std::_Exit(0);
}

// The pictures wait for the splash to close (the main window's content shows then) and for what
// start-up left for later to be built.
bool Shots_Ready()
{
#ifdef ORVIX_BENCH_HAVE_DEFERRAL
    if (Startup_Waiting())
        return false;
#endif
    return Form_Orvix && Form_Orvix->isVisible() && !Splash.Splash_Showing && Form_Orvix->Panel_Orvix
           && Form_Orvix->Panel_Orvix->isVisible();
}

void Shots_Install()
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll] {
        if (!Shots_Ready())
            return;
        poll->stop();
        Shots_Take();
    });
    poll->start();
}

int Child_Shots(const char *program_path)
{
    qAddPreRoutine(&Shots_Install);
    QByteArray argument0(program_path);
    char *arguments[] = {argument0.data(), nullptr};
    return Program_Main(1, arguments);
}

int Child_Bare(int argc, char **argv, int width, int height)
{
    QApplication app(argc, argv);
    Watch_Install(QString());
    QMainWindow window;
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}

// ---- In the benchmark --------------------------------------------------------------------------

struct Start_Times
{
    double map_ms = 0;
    double paint_ms = 0;
    double cpu_ms = 0;
    int width = 0;
    int height = 0;
};

bool Start_Once(const QString &self, const QString &kind, const QString &program_dir,
                const QProcessEnvironment &base, QSize size, Start_Times *out)
{
    QProcess process;
    QProcessEnvironment env = base;
    env.insert(QLatin1String(Child_Variable), kind);
    env.insert(QStringLiteral("ORVIX_BENCH_STARTUP_SIZE"),
               QStringLiteral("%1 %2").arg(size.width()).arg(size.height()));
    process.setWorkingDirectory(program_dir);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    env.insert(QLatin1String(Origin_Variable), QString::number(Now_ns()));
    process.setProcessEnvironment(env);
    process.start(self, {});
    if (!process.waitForFinished(Start_Limit_ms + 10000)) {
        process.kill();
        process.waitForFinished(5000);
        std::fprintf(stderr, "bench_startup: the %s start did not end\n", qPrintable(kind));
        return false;
    }
    const QByteArray line = process.readAllStandardOutput().trimmed();
    const QList<QByteArray> words = line.split(' ');
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || words.size() < 9 || words[7] != "cpu"
        || words[0] != "map" || words[2] != "paint" || words[4] != "size") {
        std::fprintf(stderr, "bench_startup: the %s start gave no times (exit %d): %s\n", qPrintable(kind),
                     process.exitCode(), line.constData());
        return false;
    }
    out->map_ms = words[1].toDouble();
    out->paint_ms = words[3].toDouble();
    out->width = words[5].toInt();
    out->height = words[6].toInt();
    out->cpu_ms = words[8].toDouble();
    return true;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray child = qgetenv(Child_Variable);
    if (!child.isEmpty()) {
        Origin_ns = qgetenv(Origin_Variable).toLongLong();
        if (child == "program")
            return Child_Program(qgetenv("ORVIX_BENCH_STARTUP_PROGRAM").constData());
        if (child == "shots")
            return Child_Shots(qgetenv("ORVIX_BENCH_STARTUP_PROGRAM").constData());
        const QList<QByteArray> size = qgetenv("ORVIX_BENCH_STARTUP_SIZE").split(' ');
        return Child_Bare(argc, argv, size.value(0).toInt(), size.value(1).toInt());
    }

    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    QString shots;
    if (args.value(1) == QLatin1String("shots")) {
        shots = QDir(args.value(2, QStringLiteral("."))).absolutePath();
        args.remove(1, std::min<qsizetype>(2, args.size() - 1));
        args.insert(1, QStringLiteral("1"));
    }
    const int rounds = std::max(1, args.value(1, QStringLiteral("7")).toInt());
    const QString program_dir = QDir(args.value(2, QStringLiteral(ORVIX_BENCH_PROGRAM_DIR))).absolutePath();
    const QString program_path = program_dir + QStringLiteral("/ORVIX 5");
    if (!QFileInfo(program_path).isExecutable()) {
        std::fprintf(stderr, "bench_startup: %s holds no program (ORVIX 5)\n",
                     qPrintable(program_dir));
        return 2;
    }
    // A home of its own: its own settings, data folder and single-instance name.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "bench_startup: no temporary folder\n");
        return 2;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("ORVIX_BENCH_STARTUP_PROGRAM"), program_path);
    const QString self = QCoreApplication::applicationFilePath();
    const QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("(default)"));

    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QProcess process;
        env.insert(QLatin1String(Child_Variable), QStringLiteral("shots"));
        env.insert(QStringLiteral("ORVIX_BENCH_STARTUP_SHOTS"), shots);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(program_dir);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(self, {});
        const bool ended = process.waitForFinished(Start_Limit_ms + 10000);
        std::printf("%s", process.readAllStandardOutput().constData());
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? 0 : 2;
    }

    // Warm-up: one start of each kind, not counted; the program's start gives the window size.
    Start_Times program_first, bare_first;
    if (!Start_Once(self, QStringLiteral("program"), program_dir, env, QSize(), &program_first))
        return 2;
    const QSize size(program_first.width, program_first.height);
    if (!Start_Once(self, QStringLiteral("bare"), program_dir, env, size, &bare_first))
        return 2;

    std::vector<double> program_map, program_paint, bare_map, bare_paint, program_cpu, bare_cpu;
    for (int i = 0; i < rounds; ++i) {
        Start_Times p, b;
        if (!Start_Once(self, QStringLiteral("bare"), program_dir, env, size, &b)
            || !Start_Once(self, QStringLiteral("program"), program_dir, env, size, &p))
            return 2;
        bare_map.push_back(b.map_ms);
        bare_paint.push_back(b.paint_ms);
        program_map.push_back(p.map_ms);
        program_paint.push_back(p.paint_ms);
        bare_cpu.push_back(b.cpu_ms);
        program_cpu.push_back(p.cpu_ms);
    }
    const double pm = Median(program_map), pp = Median(program_paint);
    const double bm = Median(bare_map), bp = Median(bare_paint);
    const double map_ratio = bm > 0 ? pm / bm : 0;
    const double paint_ratio = bp > 0 ? pp / bp : 0;
    std::printf("start-up, platform %s, window %d x %d, median of %d starts each (from process start)\n",
                qPrintable(platform), size.width(), size.height(), rounds);
    const double pc = Median(program_cpu), bc = Median(bare_cpu);
    std::printf("  main window  map %8.1f ms   paint %8.1f ms   processor time to paint %8.1f ms\n", pm, pp, pc);
    std::printf("  bare window  map %8.1f ms   paint %8.1f ms   processor time to paint %8.1f ms\n", bm, bp, bc);
    std::printf("  ratio        map %8.2f      paint %8.2f      processor time %8.2f   (target under 2)\n",
                map_ratio, paint_ratio, bc > 0 ? pc / bc : 0.0);
    std::printf("targets: %s\n", map_ratio < 2 && paint_ratio < 2 ? "met" : "missed");
    return 0;
}
