#pragma once
// Pictures of windows as the X server shows them, for the screenshot checks: taken once the
// painting is done, that is once two grabs in a row agree.

#include "support/wait_until.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QScreen>
#include <QWidget>

#include <functional>

// What of a widget is grabbed: a top-level window with its frame, or a widget at its place on the
// screen.
enum class Grab_Area { Window, Widget };

// The picture of `widget` once it holds still (and, given accept, once accept() takes it). When it
// does not within `timeout`, the last grab is answered, `what` is named on stderr and *still (when
// given) is false.
inline QImage Still_Picture(QWidget *widget, bool *still = nullptr, Grab_Area area = Grab_Area::Window,
                            const char *what = "a still picture of the window",
                            const std::function<bool(const QImage &)> &accept = {},
                            std::chrono::milliseconds timeout = Event_Timeout)
{
    QImage last;
    const bool done = Wait_Until(
        [&] {
            QCoreApplication::processEvents();
            QImage now;
            if (area == Grab_Area::Window) {
                now = widget->screen()
                          ->grabWindow(0, widget->x(), widget->y(), widget->frameGeometry().width(),
                                       widget->frameGeometry().height())
                          .toImage();
            } else {
                const QPoint at = widget->mapToGlobal(QPoint(0, 0));
                now = widget->screen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
            }
            const bool same = !last.isNull() && now == last && (!accept || accept(now));
            last = now;
            return same;
        },
        timeout, what);
    if (still)
        *still = done;
    return last;
}
