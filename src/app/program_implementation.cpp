#include "app/program_implementation.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

class Program_Implementation_Class final : public Program_Interface
{
public:
    bool Quit_When_Main_Closed = false;
    bool Main_Loop_Running = false;
    bool Closed = false;

    void Main_Closed() override
    {
        if (!Quit_When_Main_Closed)
            return;
        Closed = true;
        if (!Main_Loop_Running) {
            // Before the message loop the main window closes only from a loop of a box that waits
            // (a message or question of the start): that loop ends now, as does every later one at
            // once, and the program entry does not enter its message loop.
            QCoreApplication::exit(0);
            return;
        }
        QMetaObject::invokeMethod(qApp, [] {
            // The other windows are closed and the loops end; a window that refuses to close, or a
            // box that waits in a loop of its own, holds nothing back.
            QCoreApplication::quit();
            QCoreApplication::exit(0);
        }, Qt::QueuedConnection);
    }
};

Program_Implementation_Class &Implementation()
{
    static Program_Implementation_Class implementation;
    return implementation;
}

} // namespace

Program_Interface &Program_Implementation() { return Implementation(); }

void Program_Quit_When_Main_Closed(bool on)
{
    Implementation().Quit_When_Main_Closed = on;
    Implementation().Closed = false;
}

bool Program_Main_Closed() { return Implementation().Closed; }

int Program_Main_Loop()
{
    if (Implementation().Closed)
        return 0;
    Implementation().Main_Loop_Running = true;
    const int code = QCoreApplication::exec();
    Implementation().Main_Loop_Running = false;
    return code;
}
