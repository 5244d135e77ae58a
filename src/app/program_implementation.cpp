#include "app/program_implementation.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

class Program_Implementation_Class final : public Program_Interface
{
public:
    bool Quit_When_Main_Closed = false;

    void Main_Closed() override
    {
        if (Quit_When_Main_Closed)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

Program_Implementation_Class &Implementation()
{
    static Program_Implementation_Class implementation;
    return implementation;
}

} // namespace

Program_Interface &Program_Implementation() { return Implementation(); }

void Program_Quit_When_Main_Closed(bool on) { Implementation().Quit_When_Main_Closed = on; }
