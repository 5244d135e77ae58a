// The bare window of the start-up benchmark: a program of its own that links Qt's widgets and
// nothing of the program, and shows one empty QMainWindow of the size it is given.
//
// Usage: bench_bare_window <width> <height>
// With ORVIX_BENCH_STARTUP_T0 (the monotonic clock in nanoseconds just before the process was
// started) it prints, at the end of the window's first paint,
//   map <ms> paint <ms> content <ms> size <w> <h> cpu <ms>
// (map: the first expose; paint and content: the end of the paint that expose caused, the whole
// window drawn and flushed; cpu: the processor time of the process so far) and ends at once.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

qint64 Now_ns()
{
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double Cpu_ms()
{
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class First_Paint : public QObject
{
public:
    First_Paint(QMainWindow *window, qint64 origin_ns) : window_(window), origin_ns_(origin_ns) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (handing_on_ || event->type() != QEvent::Expose || watched != window_->windowHandle()
            || !window_->windowHandle()->isExposed())
            return false;
        const qint64 map_ns = Now_ns();
        handing_on_ = true;
        QCoreApplication::sendEvent(watched, event);
        const qint64 paint_ns = Now_ns();
        const double map = double(map_ns - origin_ns_) / 1e6, paint = double(paint_ns - origin_ns_) / 1e6;
        std::printf("map %.3f paint %.3f content %.3f size %d %d cpu %.3f\n", map, paint, paint, window_->width(),
                    window_->height(), Cpu_ms());
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    QMainWindow *window_;
    qint64 origin_ns_;
    bool handing_on_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    const qint64 origin_ns = qgetenv("ORVIX_BENCH_STARTUP_T0").toLongLong();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(argc > 2 ? std::atoi(argv[1]) : 800, argc > 2 ? std::atoi(argv[2]) : 600);
    First_Paint watch(&window, origin_ns);
    app.installEventFilter(&watch);
    window.show();
    return QApplication::exec();
}
