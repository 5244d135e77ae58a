#pragma once
// A named pipe where a reader expects a file. No writer ever opens it, so a reader that opens it the
// blocking way would wait for ever. Returns_At_Once runs the reader on the test's own thread (it may
// touch windows) while a watchdog waits for it; should the reader still be busy after the deadline,
// the watchdog opens the pipe's other end and closes it again until the reader comes back, so that
// the test fails instead of hanging.

#include "support/wait_until.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline bool Named_Pipe_Make(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// True when the reader returned before the deadline without help.
inline bool Returns_At_Once(const QString &pipe, const std::function<void()> &reader,
                            std::chrono::milliseconds deadline = Reply_Timeout)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool released = false;
    const QByteArray name = QFile::encodeName(pipe);
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (finished.wait_for(lock, deadline, [&] { return done; }))
            return;
        released = true;
        // A writer that opens and leaves at once: the waiting open() returns and the read meets the end.
        while (!finished.wait_for(lock, std::chrono::milliseconds(5), [&] { return done; })) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    reader();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    return !released;
}
