#include <QApplication>
#include <gtest/gtest.h>

#include "core/message_window_interface.h"
#include "core_ui/form_msg.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    Fakes_Register();
    Window_Fakes_Register();
    // The message window's tests show the real window.
    Message_Window.Register(&Message_Window_Implementation());
    return RUN_ALL_TESTS();
}
