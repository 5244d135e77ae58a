#include "mainwindow/startup_deferral.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
        QTimer::singleShot(0, this, &Startup_Deferral::Release);
    }
    return false;
}

void Startup_Deferral::Release()
{
    if (!waiting_)
        return;
    waiting_ = false;
    if (main_)
        main_->removeEventFilter(this);
    if (window_)
        window_->removeEventFilter(this);
    emit First_Painted();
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
