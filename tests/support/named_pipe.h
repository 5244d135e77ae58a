#pragma once
// A named pipe where a reader or a writer expects a file. No one ever opens its other end, so a
// reader or a writer that opens it the blocking way would wait for ever. Returns_At_Once runs the
// reader (or writer) on the test's own thread (it may touch windows) while a watchdog waits for it;
// should it still be busy after the deadline, the watchdog opens the pipe's other ends (a reader that
// drains what is written until the end, a writer that closes again at once) until it comes back, so
// that the test fails instead of hanging.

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

// True while the name itself stands for a named pipe (left as it was, not replaced by a file).
inline bool Named_Pipe_Is(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// True when the reader or writer returned before the deadline without help.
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
        // A reader kept open and drained: a waiting open() for writing returns and the writes go on.
        const int drain = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        char sink[4096];
        // A writer that opens and leaves at once: a waiting open() for reading returns and the read
        // meets the end.
        while (!finished.wait_for(lock, std::chrono::milliseconds(5), [&] { return done; })) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            while (drain >= 0 && ::read(drain, sink, sizeof sink) > 0) {
            }
        }
        if (drain >= 0)
            ::close(drain);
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
