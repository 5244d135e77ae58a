#include "mainwindow/startup_deferral.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

Startup_Deferral &Startup_Deferral::Instance()
{
    static Startup_Deferral *deferral = new Startup_Deferral();
    return *deferral;
}

void Startup_Deferral::Begin()
{
    waiting_ = true;
    release_posted_ = false;
}

void Startup_Deferral::Watch(QWidget *main_window)
{
    if (!waiting_)
        return;
    if (!main_window) {
        Release();
        return;
    }
    main_ = main_window;
    // The native window exists once the widget is shown; until then the widget's own show is watched.
    main_window->installEventFilter(this);
    Watch_Window();
}

void Startup_Deferral::Watch_Window()
{
    if (!main_ || window_)
        return;
    if (QWindow *window = main_->windowHandle()) {
        window_ = window;
        window->installEventFilter(this);
    }
}

bool Startup_Deferral::eventFilter(QObject *watched, QEvent *event)
{
    if (!waiting_)
        return false;
    if (watched == main_ && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
        Watch_Window();
    } else if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()
               && !release_posted_) {
        // The expose is painted and flushed before the event loop comes back to this call.
        release_posted_ = true;
        Startup_Trace("main window exposed");
        QTimer::singleShot(0, this, &Startup_Deferral::Release);
    }
    return false;
}

void Startup_Deferral::Release()
{
    if (!waiting_)
        return;
    waiting_ = false;
    Startup_Trace("main window painted");
    if (main_)
        main_->removeEventFilter(this);
    if (window_)
        window_->removeEventFilter(this);
    emit First_Painted();
    Startup_Trace("deferred work built");
}

bool Startup_Draw_Later(bool &pending, void (*draw)())
{
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    if (!deferral.Waiting())
        return false;
    if (!pending) {
        pending = true;
        QObject::connect(&deferral, &Startup_Deferral::First_Painted, &deferral, [&pending, draw] {
            pending = false;
            draw();
        }, Qt::SingleShotConnection);
    }
    return true;
}

namespace {

double Clock_ms(clockid_t clock)
{
    timespec t = {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's start on the monotonic clock, from its start time in /proc (clock ticks since
// boot, which the boot-time clock counts too); 0 where that cannot be read.
double Process_Start_ms()
{
    std::FILE *stat = std::fopen("/proc/self/stat", "r");
    if (!stat)
        return 0;
    char line[1024] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    line[n] = 0;
    // The fields after the command name, which ends at the last ')'; the start time is field 22.
    const char *p = nullptr;
    for (const char *c = line; *c; ++c)
        if (*c == ')')
            p = c;
    if (!p)
        return 0;
    int field = 2;
    for (; *p && field < 22; ++p)
        if (*p == ' ')
            ++field;
    const double ticks = std::strtod(p, nullptr);
    const long hz = sysconf(_SC_CLK_TCK);
    if (hz <= 0)
        return 0;
    return ticks * 1e3 / double(hz) - Clock_ms(CLOCK_BOOTTIME) + Clock_ms(CLOCK_MONOTONIC);
}

} // namespace

void Startup_Trace(const char *what)
{
    static const bool on = qEnvironmentVariableIsSet("ORVIX_STARTUP_TRACE");
    if (!on)
        return;
    static const double start_ms = Process_Start_ms();
    std::fprintf(stderr, "start-up %8.1f ms  processor %7.1f ms  %s\n", Clock_ms(CLOCK_MONOTONIC) - start_ms,
                 Clock_ms(CLOCK_PROCESS_CPUTIME_ID), what);
}
