#pragma once

#include <QList>

class QWidget;

// The program entry: command line, single instance, the windows, the after-create step and the
// message loop. Returns the process's exit code when the message loop has ended and the settings
// are written.
int Program_Main(int argc, char **argv);

// Chooses how the X platform sends the window's pictures, before the application object exists:
// over the connection, not through shared memory, unless QT_XCB_NO_MITSHM is already set (then
// whoever set it decides). The program's repaints are small rectangles several times a second;
// with shared memory the toolkit waits for the X server's answer after each one, which wakes two
// threads per repaint, while sending a few kilobytes costs a copy. The choice is the program's
// own: the programs it starts get the variable as the user had it.
void Display_Transport_Choose();
// Sent over the connection, the window's first picture (the whole window, some megabytes) would go
// out in pieces of the socket's default buffer, each waiting for the X server to take the last:
// once the application object exists, the connection's send buffer is raised so that a whole
// picture goes out in one write (the system caps it at its own maximum).
void Display_Connection_Tune();
// Raises a socket's send buffer to `bytes` where the system allows it; the size the socket has
// afterwards (0 when it cannot be read).
int Socket_Send_Buffer_Raise(int fd, int bytes);

// Creates the main window (running its creation step and then the start of every subsystem,
// Program_Start_Subsystems) and the 54 secondary windows in the order of
// the window table, each into its global reference. Returns them in creation order.
QList<QWidget *> Windows_Create();
// Writes the settings (the main window's last stage) and destroys the windows, last first.
void Windows_Destroy(QList<QWidget *> &windows);
