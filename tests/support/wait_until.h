#pragma once
// Waiting in the tests: for a condition, with the Qt event loop running meanwhile, never for a
// fixed time. A wait that times out says what it was waiting for.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

// How long a wait may take before the test gives up. Generous on purpose: a wait ends as soon
// as its condition holds, so a long limit costs nothing when things work.
inline constexpr std::chrono::milliseconds Event_Timeout{2000};   // a queued event, a short timer
inline constexpr std::chrono::milliseconds Reply_Timeout{3000};   // a request and its reply on the line
inline constexpr std::chrono::milliseconds Link_Timeout{8000};    // connect, identify, the connect script
inline constexpr std::chrono::milliseconds Process_Timeout{15000}; // a program started from outside

// Runs pending events, then lets the event loop wait for more for about a millisecond.
inline void Wait_Slice()
{
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(1ms);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QEventLoop loop;
    QTimer slice;
    slice.setSingleShot(true);
    slice.setTimerType(Qt::PreciseTimer);
    QObject::connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
    slice.start(1);
    loop.exec();
}

// Runs the event loop until done() is true; false (and a line on stderr naming `what`) when
// timeout passes first.
inline bool Wait_Until(const std::function<bool()> &done, std::chrono::milliseconds timeout, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done())
            return true;
        if (clock.elapsed() >= timeout.count()) {
            if (done())
                return true;
            std::fprintf(stderr, "Wait_Until: no %s within %lld ms\n", what, static_cast<long long>(timeout.count()));
            return false;
        }
        Wait_Slice();
    }
}

// Runs the event loop for `period` while holds() stays true; false (and a line on stderr naming
// `what`) as soon as it does not. For what must not happen during a time the behaviour defines.
inline bool Holds_For(const std::function<bool()> &holds, std::chrono::milliseconds period, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!holds()) {
            std::fprintf(stderr, "Holds_For: %s broke after %lld ms of %lld\n", what,
                         static_cast<long long>(clock.elapsed()), static_cast<long long>(period.count()));
            return false;
        }
        if (clock.elapsed() >= period.count())
            return true;
        Wait_Slice();
    }
}
