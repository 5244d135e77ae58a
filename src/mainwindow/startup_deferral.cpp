#include "mainwindow/startup_deferral.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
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
    offscreen_waiting_ = true;
    release_posted_ = false;
    fallback_armed_ = false;
    ++round_;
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
        // A window that is shown but not exposed (started minimised, on another desktop) does not
        // hold back what waits for long: the port search and the timers of the start come later.
        if (event->type() == QEvent::Show && !fallback_armed_) {
            fallback_armed_ = true;
            Fallback_Arm(0);
        }
    } else if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()
               && !release_posted_) {
        // The window paints its first picture when it has handled this expose: what that picture
        // shows is drawn now, so the first paint is the content. The work off the screen follows
        // from the event loop, once that paint is flushed.
        release_posted_ = true;
        Startup_Trace("main window exposed");
        Screen_Work_Run();
        QTimer::singleShot(0, this, &Startup_Deferral::Release);
    }
    return false;
}

void Startup_Deferral::Fallback_Arm(int waited_ms)
{
    QTimer::singleShot(Shown_Wait_Limit_ms, this, [this, round = round_, waited_ms] {
        if (round != round_ || !waiting_)
            return;
        // A window on its way to the screen (shown, not minimised, its expose late on a busy
        // display) is waited for; one that will not be exposed soon is not.
        const int waited = waited_ms + Shown_Wait_Limit_ms;
        const bool coming = main_ && main_->isVisible() && !main_->isMinimized() && main_->windowHandle()
                            && waited < Exposed_Wait_Limit_ms;
        if (coming)
            Fallback_Arm(waited);
        else
            Release();
    });
}

void Startup_Deferral::Screen_Work_Run()
{
    if (!waiting_)
        return;
    waiting_ = false;
    if (main_)
        main_->removeEventFilter(this);
    if (window_)
        window_->removeEventFilter(this);
    emit Size_Due();
    emit First_Paint_Due();
    Startup_Trace("work of the first paint built");
}

void Startup_Deferral::Release()
{
    const bool screen_work = waiting_;
    Screen_Work_Run();
    if (!offscreen_waiting_)
        return;
    // What that work drew outside the first paint (the window was exposed before, or is exposed
    // only now) is painted before the work for what is not on the screen.
    if (screen_work && main_ && main_->isVisible() && main_->windowHandle() && main_->windowHandle()->isExposed()) {
        QCoreApplication::sendPostedEvents(main_, QEvent::UpdateRequest);
        Startup_Trace("content painted");
    }
    offscreen_waiting_ = false;
    emit Content_Painted();
    Startup_Trace("work off the screen built");
}

namespace {

void Run_Later(bool &pending, void (*work)(), void (Startup_Deferral::*signal)())
{
    if (pending)
        return;
    pending = true;
    Startup_Deferral &deferral = Startup_Deferral::Instance();
    QObject::connect(&deferral, signal, &deferral, [&pending, work] {
        pending = false;
        work();
    }, Qt::SingleShotConnection);
}

} // namespace

bool Startup_Draw_Later(bool &pending, void (*draw)())
{
    if (!Startup_Deferral::Instance().Waiting())
        return false;
    Run_Later(pending, draw, &Startup_Deferral::First_Paint_Due);
    return true;
}

bool Startup_Build_Later(bool &pending, void (*build)())
{
    if (!Startup_Deferral::Instance().Offscreen_Waiting())
        return false;
    Run_Later(pending, build, &Startup_Deferral::Content_Painted);
    return true;
}

namespace {

// An icon of the style's that is asked for when it is first drawn or measured.
class Style_Icon_Later : public QIconEngine
{
public:
    Style_Icon_Later(QStyle *style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size asked for is in device pixels already.
        QPixmap picture = Icon().pixmap(size / scale, scale, mode, state);
        return picture;
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("Style_Icon_Later"); }
    QIconEngine *clone() const override { return new Style_Icon_Later(*this); }

private:
    const QIcon &Icon()
    {
        if (!made_) {
            made_ = true;
            if (style_)
                icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    bool made_ = false;
    QIcon icon_;
};

class Startup_Style : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new Style_Icon_Later(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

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

void Startup_Style_Install()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QStyle *style = QApplication::style();
    if (!style || dynamic_cast<Startup_Style *>(style))
        return;
    // The proxy takes the style over; the application keeps the proxy.
    QApplication::setStyle(new Startup_Style(style));
}

void Startup_Trace(const char *what)
{
    static const bool on = qEnvironmentVariableIsSet("ORVIX_STARTUP_TRACE");
    if (!on)
        return;
    // From the moment the start-up benchmark started the process when it names it (the monotonic
    // clock in nanoseconds), else from the process's start time (a tick of the system clock).
    static const double start_ms = qEnvironmentVariableIsSet("ORVIX_BENCH_STARTUP_T0")
                                       ? double(qgetenv("ORVIX_BENCH_STARTUP_T0").toLongLong()) / 1e6
                                       : Process_Start_ms();
    std::fprintf(stderr, "start-up %8.1f ms  processor %7.1f ms  %s\n", Clock_ms(CLOCK_MONOTONIC) - start_ms,
                 Clock_ms(CLOCK_PROCESS_CPUTIME_ID), what);
}
