#pragma once

// SIGTERM and SIGINT (logging out, shutting the machine down, Ctrl+C in a terminal) run the same
// close request as closing the main window, so the settings are written as usual. The signal
// handler only writes one byte into a pipe; the close request runs on the user-interface thread.

#include <QObject>

// Announces the signals received on the user-interface thread.
class Close_Signals : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // Once per signal received.
    void Close_Requested();
};

// Installs the handlers and answers the object that announces the signals (the same one until
// Close_Signals_Remove); nullptr when the pipe cannot be made (the default signal handling then
// stays).
Close_Signals *Close_Signals_Install();
// Restores the default handling and deletes the announcing object (for tests).
void Close_Signals_Remove();
