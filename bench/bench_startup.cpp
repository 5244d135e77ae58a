// Start-up speed: the program's main window against a bare Qt main window of the same size.
//
// Each start is a process of its own, started from here: either the program, entered through its
// own Program_Main (command line, single instance, every window, the after-create step, the splash
// as the settings have it, then the message loop), or the separate executable bench_bare_window: a
// QApplication with one empty QMainWindow, linking nothing but Qt's widgets. The program starts in
// two kinds: the stock program, whose splash stands in front of the main window and holds for a
// second (the main window's content is hidden meanwhile), and a private-label copy without a splash
// picture, whose main window shows its content at once. Times run from just before the process is
// started to
//   map      the main window's first expose (the window is on the screen),
//   paint    the end of the first paint of that window (its whole backing store drawn and flushed),
//   content  the end of the paint that shows the main window's content: the first paint that starts
//            with the splash gone, the root panel shown and what start-up left for the first paint
//            built (the program builds that as the first expose reaches the window, so without a
//            splash the first paint is the content; or the first paint, when that built nothing on
//            the screen); the bare window's
//            content is its first paint. Work for what is not on the screen (the other windows, the
//            pages of other page buttons) comes after that paint and is not counted.
// The platform is the one in use (QT_QPA_PLATFORM, offscreen or an X server). One start of each
// kind warms the file cache first; then the kinds alternate.
//
// Usage: bench_startup [rounds] [program folder]   (defaults 7 and the build's program folder)
//        bench_startup shots <folder> [program folder]
//            one start, then a picture of every page and of the interactive view into <folder>
//            (page0.png .. page5.png, config1.png .. config12.png, obd_playback.png, interactive.png),
//            taken once the deferred work is built and the window's size has settled:
//            pictures of two builds must be equal (compare -metric AE).
// Prints the median of each time and the ratios program / bare, and the window size; also the
// processor time each process used up to its content, which a busy machine disturbs less.
// ORVIX_STARTUP_TRACE=1 in the environment makes each program start print its steps with their
// wall and processor times on the error output (what to look at when the ratio grows).
// Targets: the private-label copy's content under 1.5 times the bare window's; the stock program's
// content under the splash's hold plus 1.5 times the bare window's. The run ends with the line
// "targets: met" or "targets: missed" and exit status 0 (a missed target is a finding, not a failure
// of the run); 2 when a start could not be measured.

#include "app/program_main.h"
#include "config/cfg_navigator.h"
#include "core/settings.h"
#include "diagnostics/obd_recording.h"
#include "mainwindow/form_logo.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#if __has_include("mainwindow/startup_deferral.h")
#include "mainwindow/startup_deferral.h"
#define ORVIX_BENCH_HAVE_DEFERRAL 1
#endif

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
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
#ifndef ORVIX_BENCH_BARE_WINDOW
#define ORVIX_BENCH_BARE_WINDOW "bench_bare_window"
#endif

namespace {

const char *const Child_Variable = "ORVIX_BENCH_STARTUP_CHILD";
const char *const Origin_Variable = "ORVIX_BENCH_STARTUP_T0";
// The name of the private-label copy (no splash picture of that name in the program folder).
const char *const Label_Name = "Bench Label 5";
constexpr int Start_Limit_ms = 60000;
// The splash's hold, which the stock program's content waits for.
constexpr double Splash_Hold_ms = 1000;
// How long after the deferred work is built a paint may still come that shows it.
constexpr int Content_Wait_ms = 300;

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

// Watches the program's main window: its first expose is the map, the end of the paint it causes
// the paint; the content is the end of the first paint (an expose or an update request of the
// window or of the main widget, handed on at once and timed) that starts with the splash gone, the
// root panel shown and the work left for the first paint built. When no such paint comes within Content_Wait_ms of the deferred work,
// that work drew nothing on the screen and the content is the first paint (or the moment the splash
// went, whichever is later). Then the times are printed and the process ends without its shutdown.
class Start_Watch : public QObject
{
public:
    Start_Watch() : QObject(nullptr) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (done_ || handing_on_ || (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest))
            return false;
        QWidget *main = Form_Orvix;
        if (!main)
            return false;
        // The window's own events, and the widget's update requests (the repaint of what changed,
        // which the widget asks of itself).
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window && watched == main && event->type() == QEvent::UpdateRequest)
            window = main->windowHandle();
        if (!window || main->windowHandle() != window || !window->isExposed())
            return false;
        if (map_ns_ == 0 && event->type() != QEvent::Expose)
            return false;
        const qint64 begin_ns = Now_ns();
        const bool showing = Content_Ready();
        const bool first = map_ns_ == 0;
        handing_on_ = true;
        QCoreApplication::sendEvent(watched, event);
        handing_on_ = false;
        const qint64 end_ns = Now_ns();
        if (first) {
            map_ns_ = begin_ns;
            paint_ns_ = end_ns;
            Quiet_Check_Arm();
        }
        // The work of the first paint is made when the first expose reaches the window, before the
        // window paints: a first expose that ends with the content ready painted it.
        if (showing || (first && Content_Ready()))
            Report(end_ns);
        return true;
    }

private:
    static bool Content_Ready()
    {
        return Form_Orvix && !Splash.Splash_Showing && Form_Orvix->Panel_Orvix && Form_Orvix->Panel_Orvix->isVisible()
#ifdef ORVIX_BENCH_HAVE_DEFERRAL
               && !Startup_Waiting()
#endif
            ;
    }

    // Once the content is ready without a paint to show it, the last paint showed it.
    void Quiet_Check_Arm()
    {
        auto *check = new QTimer(this);
        check->setInterval(5);
        connect(check, &QTimer::timeout, this, [this] {
            if (done_ || !Content_Ready())
                return;
            if (ready_ns_ == 0)
                ready_ns_ = Now_ns();
            else if (Now_ns() - ready_ns_ > qint64(Content_Wait_ms) * 1000000)
                Report(std::max(paint_ns_, ready_ns_));
        });
        check->start();
    }

    void Report(qint64 content_ns)
    {
        done_ = true;
        QWidget *main = Form_Orvix;
        std::printf("map %.3f paint %.3f content %.3f size %d %d cpu %.3f\n", Since_Origin_ms(map_ns_),
                    Since_Origin_ms(paint_ns_), Since_Origin_ms(content_ns), main->width(), main->height(),
                    Process_Cpu_ms());
        std::fflush(stdout);
        std::_Exit(0);
    }

    qint64 map_ns_ = 0, paint_ns_ = 0, ready_ns_ = 0;
    bool done_ = false;
    bool handing_on_ = false;
};

void Program_Watch_Install()
{
    auto *watch = new Start_Watch();
    qApp->installEventFilter(watch);
    // A start that never maps ends the process with its own status.
    QTimer::singleShot(Start_Limit_ms, [] {
        std::fprintf(stderr, "bench_startup: the main window did not map within %d ms\n", Start_Limit_ms);
        std::_Exit(3);
    });
}

int Child_Program(const char *program_path)
{
    // The program names itself after its executable: the stock name, so its files are the stock
    // ones; the private-label copy's name has no splash picture.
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
    // The OBD page playing back a small recording of three channels (its rows captioned by them).
    {
        const QString recording = folder + QStringLiteral("/shots.obd");
        QFile file(recording);
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray bytes;
            for (int record : {3, 12, 13, 5, 900, 40, 90, 1200, 60, 95})
                bytes += char(record & 0xFF), bytes += char(record >> 8);
            file.write(bytes);
            file.close();
            GEN_Select_Page(5);
            if (OBD_Scan_File_Open(recording)) {
                grab(QStringLiteral("obd_playback.png"));
                OBD_Playback_Mode(false);
            }
            QFile::remove(recording);
        }
    }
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
    if (Startup_Waiting() || Startup_Offscreen_Waiting())
        return false;
#endif
    if (!(Form_Orvix && Form_Orvix->isVisible() && !Splash.Splash_Showing && Form_Orvix->Panel_Orvix
          && Form_Orvix->Panel_Orvix->isVisible()))
        return false;
    // Under a window manager the window is maximised after it maps: the pictures wait until its
    // size has held for ten polls with no rescale due.
    static QSize last;
    static int steady = 0;
    const QSize now = Form_Orvix->size();
    steady = now == last && !Form_Orvix->Timer_Scale->isActive() ? steady + 1 : 0;
    last = now;
    return steady >= 10;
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

// ---- In the benchmark --------------------------------------------------------------------------

struct Start_Times
{
    double map_ms = 0;
    double paint_ms = 0;
    double content_ms = 0;
    double cpu_ms = 0;
    int width = 0;
    int height = 0;
};

// The private-label copy's program folder: the program's own, entry by entry, with the data files
// under the copy's name (a copy ships its temperature tables as "<name>.dat*", and a copy without
// them would start with a warning about the missing table). Made once, beside the benchmark's home.
QString Label_Dir(const QString &program_dir, const QString &home)
{
    static QString made;
    if (!made.isEmpty())
        return made;
    const QString dir = home + QStringLiteral("/label-program");
    QDir().mkpath(dir);
    const QString stock_name = QStringLiteral("ORVIX 5");
    const QFileInfoList entries = QDir(program_dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &entry : entries) {
        QString name = entry.fileName();
        if (name.startsWith(stock_name + QLatin1String(".dat")))
            name = QLatin1String(Label_Name) + name.mid(stock_name.size());
        QFile::link(entry.absoluteFilePath(), dir + QLatin1Char('/') + name);
    }
    made = dir;
    return made;
}

// One start of a kind: "program" (the stock program), "label" (the private-label copy) or "bare"
// (the separate bare window, given the size).
bool Start_Once(const QString &self, const QString &kind, const QString &program_dir,
                const QProcessEnvironment &base, QSize size, Start_Times *out)
{
    QProcess process;
    QProcessEnvironment env = base;
    const bool bare = kind == QLatin1String("bare");
    if (!bare)
        env.insert(QLatin1String(Child_Variable), kind);
    const bool label = kind == QLatin1String("label");
    const QString dir = label ? Label_Dir(program_dir, base.value(QStringLiteral("HOME"))) : program_dir;
    if (label)
        env.insert(QStringLiteral("ORVIX_BENCH_STARTUP_PROGRAM"), dir + QLatin1Char('/') + QLatin1String(Label_Name));
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    env.insert(QLatin1String(Origin_Variable), QString::number(Now_ns()));
    process.setProcessEnvironment(env);
    if (bare)
        process.start(QStringLiteral(ORVIX_BENCH_BARE_WINDOW),
                      {QString::number(size.width()), QString::number(size.height())});
    else
        process.start(self, {});
    if (!process.waitForFinished(Start_Limit_ms + 10000)) {
        process.kill();
        process.waitForFinished(5000);
        std::fprintf(stderr, "bench_startup: the %s start did not end\n", qPrintable(kind));
        return false;
    }
    const QByteArray line = process.readAllStandardOutput().trimmed();
    const QList<QByteArray> words = line.split(' ');
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || words.size() < 11
        || words[0] != "map" || words[2] != "paint" || words[4] != "content" || words[6] != "size"
        || words[9] != "cpu") {
        std::fprintf(stderr, "bench_startup: the %s start gave no times (exit %d): %s\n", qPrintable(kind),
                     process.exitCode(), line.constData());
        return false;
    }
    out->map_ms = words[1].toDouble();
    out->paint_ms = words[3].toDouble();
    out->content_ms = words[5].toDouble();
    out->width = words[7].toInt();
    out->height = words[8].toInt();
    out->cpu_ms = words[10].toDouble();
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

// The times of the starts of one kind.
struct Kind_Times
{
    std::vector<double> map, paint, content, cpu;
    void Add(const Start_Times &t)
    {
        map.push_back(t.map_ms);
        paint.push_back(t.paint_ms);
        content.push_back(t.content_ms);
        cpu.push_back(t.cpu_ms);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const QByteArray child = qgetenv(Child_Variable);
    if (!child.isEmpty()) {
        Origin_ns = qgetenv(Origin_Variable).toLongLong();
        if (child == "program")
            return Child_Program(qgetenv("ORVIX_BENCH_STARTUP_PROGRAM").constData());
        if (child == "label")
            return Child_Program(qgetenv("ORVIX_BENCH_STARTUP_PROGRAM").constData());
        if (child == "shots")
            return Child_Shots(qgetenv("ORVIX_BENCH_STARTUP_PROGRAM").constData());
        return 2;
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
    Start_Times program_first, label_first, bare_first;
    if (!Start_Once(self, QStringLiteral("program"), program_dir, env, QSize(), &program_first))
        return 2;
    const QSize size(program_first.width, program_first.height);
    if (!Start_Once(self, QStringLiteral("label"), program_dir, env, size, &label_first)
        || !Start_Once(self, QStringLiteral("bare"), program_dir, env, size, &bare_first))
        return 2;

    Kind_Times program, label, bare;
    for (int i = 0; i < rounds; ++i) {
        Start_Times p, l, b;
        if (!Start_Once(self, QStringLiteral("bare"), program_dir, env, size, &b)
            || !Start_Once(self, QStringLiteral("label"), program_dir, env, size, &l)
            || !Start_Once(self, QStringLiteral("program"), program_dir, env, size, &p))
            return 2;
        bare.Add(b);
        label.Add(l);
        program.Add(p);
    }
    const double bm = Median(bare.map), bc = Median(bare.content), bcpu = Median(bare.cpu);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("start-up, platform %s, window %d x %d, median of %d starts each (from process start)\n",
                qPrintable(platform), size.width(), size.height(), rounds);
    std::printf("  %-26s %9s %9s %9s %14s\n", "", "map", "paint", "content", "cpu to content");
    const auto row = [&](const char *name, const Kind_Times &k) {
        std::printf("  %-26s %6.1f ms %6.1f ms %6.1f ms %11.1f ms\n", name, Median(k.map), Median(k.paint),
                    Median(k.content), Median(k.cpu));
    };
    row("bare window (own program)", bare);
    row("private label, no splash", label);
    row("stock program, splash", program);
    const double label_ratio = ratio(Median(label.content), bc);
    const double splash_ratio = ratio(Median(program.content) - Splash_Hold_ms, bc);
    std::printf("  private label / bare       map %5.2f   content %5.2f   cpu %5.2f   (target: content under 1.5)\n",
                ratio(Median(label.map), bm), label_ratio, ratio(Median(label.cpu), bcpu));
    std::printf("  (stock - %.0f ms hold) / bare               content %5.2f               (target under 1.5)\n",
                Splash_Hold_ms, splash_ratio);
    std::printf("targets: %s\n", label_ratio < 1.5 && splash_ratio < 1.5 ? "met" : "missed");
    return 0;
}
