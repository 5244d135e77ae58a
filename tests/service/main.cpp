#include <QApplication>
#include <gtest/gtest.h>

#include "service/service_standins.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The subsystem under test answers for itself; the others are fakes.
    Fakes_Register();
    Window_Fakes_Register();
    Service_Functions.Register(&Service_Functions_Implementation());
    return RUN_ALL_TESTS();
}
