/*
 * Carries a signal from the handler, where almost nothing may be called, to the event loop through
 * a non-blocking socket pair: the handler writes to one end, and a notifier on the other turns the
 * bytes into Qt signals.
 */
#include "app/close_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Pipe[2] = {-1, -1};
QSocketNotifier *Notifier = nullptr;
Close_Signals *Receiver = nullptr;

void Handler(int)
{
    const char byte = 1;
    // Only async-signal-safe work here.
    [[maybe_unused]] const ssize_t n = ::write(Pipe[0], &byte, 1);
}

} // namespace

Close_Signals *Close_Signals_Install()
{
    // The pair and its notifier are made once and outlive Close_Signals_Remove, so a later install
    // reuses them.
    if (Pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pipe) != 0) {
            Pipe[0] = Pipe[1] = -1;
            return nullptr;
        }
        ::fcntl(Pipe[0], F_SETFL, ::fcntl(Pipe[0], F_GETFL) | O_NONBLOCK);
        ::fcntl(Pipe[1], F_SETFL, ::fcntl(Pipe[1], F_GETFL) | O_NONBLOCK);
        Notifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read);
        QObject::connect(Notifier, &QSocketNotifier::activated, [] {
            char buffer[16];
            ssize_t n = 0;
            // Reads until the socket is empty: 20 waiting bytes come as 16 and 4 and give 20
            // announcements. Receiver is tested for each byte, since a slot may remove it.
            while ((n = ::read(Pipe[1], buffer, sizeof buffer)) > 0)
                for (ssize_t i = 0; i < n; ++i)
                    if (Receiver)
                        emit Receiver->Close_Requested();
        });
    }
    struct sigaction action = {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    if (!Receiver)
        Receiver = new Close_Signals;
    return Receiver;
}

void Close_Signals_Remove()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    delete Receiver;
    // Bytes still waiting are then read and dropped.
    Receiver = nullptr;
}
