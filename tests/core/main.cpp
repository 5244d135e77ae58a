/*
 * Runs the tests with a Qt application object alive and both sets of fakes registered first.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/fake_subsystems.h"
#include "support/fake_windows.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    Fakes_Register();
    Window_Fakes_Register();
    return RUN_ALL_TESTS();
}
