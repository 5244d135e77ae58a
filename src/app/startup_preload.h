#pragma once

#include <thread>

// Work of the start that needs neither a window nor the display, begun on a thread of its own as
// the program enters, while the toolkit connects to the display and loads its platform parts: the
// system's font configuration (read by the first text the window lays out) and the built-in English
// texts. The main thread asks for either as before: it finds the work done, or waits for the part
// under way; nothing it does depends on the order. It is the process's first thread: the program
// sets what it needs in its environment before it (core/child_process.h), since the font
// configuration reads the environment while the main thread goes on.
//
// The object ends the thread with itself, so it lives in the scope of the program's main routine.
class Startup_Preload
{
public:
    Startup_Preload();
    ~Startup_Preload();
    Startup_Preload(const Startup_Preload &) = delete;
    Startup_Preload &operator=(const Startup_Preload &) = delete;

private:
    std::thread thread_;
};
