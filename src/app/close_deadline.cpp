#include "app/close_deadline.h"

#include "core/globals.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Sees every close request of the main window before the window's own handler does. Once the
// shutdown has begun the window is no longer shown as running and a close request needs no time.
class Close_Watch : public QObject
{
public:
    explicit Close_Watch(QWidget *main_window) : QObject(main_window), window(main_window)
    {
        timer.setSingleShot(true);
        timer.setInterval(Close_Deadline_Ms);
        connect(&timer, &QTimer::timeout, this, &Close_Deadline_Expire);
        main_window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && event->type() == QEvent::Close && Main_Shown && !waiting) {
            waiting = true;
            timer.start();
        }
        return false;
    }

    QPointer<QWidget> window;
    QTimer timer;
    bool waiting = false; // a close request's time runs
};

QPointer<Close_Watch> Watch;

} // namespace

void Close_Deadline_Watch(QWidget *main_window)
{
    delete Watch.data();
    Watch = main_window ? new Close_Watch(main_window) : nullptr;
}

bool Close_Deadline_Running()
{
    return Watch && Watch->waiting;
}

void Close_Deadline_Expire()
{
    if (!Watch || !Watch->waiting)
        return;
    Watch->timer.stop();
    if (Main_Shown && Watch->window) {
        // The second request: the window's handler now begins the shutdown without waiting.
        Close_Pending = true;
        Watch->window->close();
    }
    if (Watch)
        Watch->waiting = false;
}
