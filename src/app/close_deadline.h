#pragma once

// A close request of the main window while a controller is connected waits for the controller's
// next reply, so that the exchange under way ends cleanly. A controller that has stopped answering
// (a pulled cable) never sends one, and a connection that comes back clears the wait: the wait is
// bounded, and when the time is up the close goes on as a second request would. Whatever the link
// does, a close request ends the program within a few seconds, with the settings written.

class QWidget;

// How long a close request waits for the controller.
inline constexpr int Close_Deadline_Ms = 2000;

// Watches the close requests of the main window (of the newest one when called again).
void Close_Deadline_Watch(QWidget *main_window);
// Whether a close request's time is running.
bool Close_Deadline_Running();
// The end of the time (the timer runs it; tests run it directly): when the shutdown has not begun,
// it begins now.
void Close_Deadline_Expire();
