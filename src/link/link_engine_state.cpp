/*
 * Owns the engine's link state record and creates its clock and its stop watch on first call.
 */
#include "link/link_engine_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

Link_Engine_State_Class Link_Engine;

qint64 Link_Clock_Ms()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

QTimer *Link_Timer_CutOff()
{
    // The first call must come after QCoreApplication exists, since that object becomes the
    // parent.
    static QTimer *timer = nullptr;
    if (!timer) {
        // The stop watch stops itself.
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(2000);
        timer->setSingleShot(true);
        timer->start();
    }
    return timer;
}
