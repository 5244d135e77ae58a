#pragma once

// Waiting on the real event loop in the whole-program tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

// Runs the event loop for ms milliseconds.
inline void Wait_Ms(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() is true or ms milliseconds have passed; returns done().
inline bool Wait_For(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        Wait_Ms(10);
    return done();
}
