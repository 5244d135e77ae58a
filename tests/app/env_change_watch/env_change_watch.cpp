// Loaded into a program started from outside (LD_PRELOAD): records every change of the process's
// environment (setenv, unsetenv, putenv, clearenv), each as a line "<call> <name> threads=<n>" in the
// file named by ORVIX_ENV_WATCH_LOG, n being the threads the process runs at that moment; then
// makes the change as the C library does.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char Log_Path[4096];

__attribute__((constructor)) void Watch_Begin()
{
    if (const char *path = std::getenv("ORVIX_ENV_WATCH_LOG"))
        std::snprintf(Log_Path, sizeof Log_Path, "%s", path);
}

int Threads()
{
    DIR *tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int n = 0;
    while (const dirent *entry = ::readdir(tasks))
        if (entry->d_name[0] != '.')
            ++n;
    ::closedir(tasks);
    return n;
}

void Record(const char *call, const char *name, size_t name_length)
{
    if (!Log_Path[0])
        return;
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s %.*s threads=%d\n", call, int(name_length), name, Threads());
    const int fd = ::open(Log_Path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line, size_t(length > 0 ? length : 0));
    ::close(fd);
}

template <class F>
F Next(const char *symbol)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, symbol));
}

} // namespace

extern "C" {

int setenv(const char *name, const char *value, int overwrite)
{
    static const auto next = Next<int (*)(const char *, const char *, int)>("setenv");
    Record("setenv", name ? name : "", name ? std::strlen(name) : 0);
    return next(name, value, overwrite);
}

int unsetenv(const char *name)
{
    static const auto next = Next<int (*)(const char *)>("unsetenv");
    Record("unsetenv", name ? name : "", name ? std::strlen(name) : 0);
    return next(name);
}

int putenv(char *string)
{
    static const auto next = Next<int (*)(char *)>("putenv");
    const char *equals = string ? std::strchr(string, '=') : nullptr;
    Record("putenv", string ? string : "", string ? (equals ? size_t(equals - string) : std::strlen(string)) : 0);
    return next(string);
}

int clearenv()
{
    static const auto next = Next<int (*)()>("clearenv");
    Record("clearenv", "", 0);
    return next();
}

} // extern "C"
