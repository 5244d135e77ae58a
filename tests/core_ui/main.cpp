#include <QApplication>
#include <gtest/gtest.h>

#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    Fakes_Register();
    Window_Fakes_Register();
    return RUN_ALL_TESTS();
}
