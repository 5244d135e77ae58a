// The single-instance command: any bytes sent by a peer to the running copy's local socket, in one
// to four pieces (the first input byte chooses the cuts). Only a line "close" asks the copy to close,
// that line alone asks it always, and the copy keeps listening whatever it was sent.
#include "fuzz_support.h"

#include "app/single_instance.h"

#include <QElapsedTimer>
#include <QLocalSocket>

namespace {

// Runs the event loop until done() holds or the time is up.
template <typename F> bool Wait_Until(F done, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Single_Instance *instance = nullptr;
    static int requests = 0;
    // The socket's path, in the run's own folder (taken as the runtime folder).
    static const QString path = [] {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fuzz::Env().dir));
        const QString n = QStringLiteral("orvix-fuzz-%1").arg(::getpid());
        instance = new Single_Instance(n);
        QObject::connect(instance, &Single_Instance::Close_Requested, [] { ++requests; });
        if (!instance->Listen()) {
            std::fprintf(stderr, "cannot listen on %s: %s\n", qPrintable(n), qPrintable(instance->Error()));
            std::abort();
        }
        return instance->Socket_Path();
    }();
    requests = 0;

    fuzz::Input in{data, size};
    const unsigned char cuts = in.byte();
    const QByteArray message = in.rest().left(4096);

    QLocalSocket peer;
    peer.connectToServer(path);
    if (!peer.waitForConnected(2000))
        fuzz::Finding("Single_Instance::Listen", "the running copy no longer answers");
    // Pieces: up to three cuts at positions the first byte picks.
    qsizetype from = 0;
    for (int piece = 0; piece < 4 && from < message.size(); ++piece) {
        const int step = 1 + ((cuts >> (2 * piece)) & 3) * 3;
        const qsizetype to = piece == 3 ? message.size() : std::min(message.size(), from + step);
        peer.write(message.mid(from, to - from));
        peer.waitForBytesWritten(2000);
        from = to;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    if (from < message.size()) {
        peer.write(message.mid(from));
        peer.waitForBytesWritten(2000);
    }
    const bool plain_close = message == QByteArrayLiteral("close\n");
    if (plain_close)
        Wait_Until([] { return requests > 0; });
    peer.disconnectFromServer();
    // Whatever came before, the next copy is still heard.
    QLocalSocket next;
    next.connectToServer(path);
    if (!next.waitForConnected(2000))
        fuzz::Finding("Single_Instance", "the running copy no longer answers after a peer's message");
    next.disconnectFromServer();
    QCoreApplication::processEvents();

    if (plain_close && requests != 1)
        fuzz::Finding("Single_Instance", "\"close\" alone did not ask the copy to close");
    if (requests > 0 && !message.startsWith("close\n") && !message.contains("\nclose\n"))
        fuzz::Finding("Single_Instance", "a message without the close line asked the copy to close: [" + fuzz::Hex(message) + "]");
    return 0;
}
