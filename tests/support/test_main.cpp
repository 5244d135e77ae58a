/*
 * Builds the Qt application object, prepares GoogleTest, registers the doubles and then runs the
 * tests, with the application alive until they end.
 */
#include "support/test_main.h"

#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

int Test_Main(int argc, char **argv, Test_Application application, void (*register_real)())
{
    std::unique_ptr<QCoreApplication> app;
    if (application == Test_Application::Widgets) {
        // QApplication picks its platform when constructed, so this must come first; an empty
        // value counts as unset.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    Fakes_Register();
    Window_Fakes_Register();
    if (register_real)
        register_real();
    return RUN_ALL_TESTS();
}
