#include <QApplication>
#include <gtest/gtest.h>

#include "link_ui/link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    Fakes_Register();
    Window_Fakes_Register();
    // The link reaches the windows of this library, as in the program.
    Link_Window.Register(&Link_Window_Implementation());
    return RUN_ALL_TESTS();
}
