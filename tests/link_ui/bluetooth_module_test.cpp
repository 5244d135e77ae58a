#include "link_ui/bluetooth_bluez.h"

#include "core/globals.h"
#include "support/library_loaded.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The port search's Bluetooth opens Qt Bluetooth with its first question, not when it is made
// (the port window makes it at start-up): in a process of its own. Found in the program folder.
TEST(BluetoothModule, QtBluetoothLoadsWithTheFirstQuestionNotWhenTheSearchIsMade)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (Library_Loaded("libQt6Bluetooth"))
                std::_Exit(1);
            Program_Dir = QStringLiteral(ORVIX_PROGRAM_DIR);
            const auto bluetooth = Bluetooth_System_Create();
            if (Library_Loaded("libQt6Bluetooth") || Library_Loaded("liborvix_bluetooth"))
                std::_Exit(2);
            const bool available = bluetooth->Available();
            if (!Library_Loaded("liborvix_bluetooth") || !Library_Loaded("libQt6Bluetooth"))
                std::_Exit(3);
            // With the module open, the search's answers agree with each other.
            if (available == bluetooth->Radios().isEmpty())
                std::_Exit(4);
            if (!available && bluetooth->Unavailable_Text() != QStringLiteral("Bluetooth is not available on this computer."))
                std::_Exit(5);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Without the module the search says Bluetooth is not available, and why; nothing else is asked.
TEST(BluetoothModule, WithoutTheModuleTheSearchSaysWhyBluetoothIsNotAvailable)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const auto bluetooth = Bluetooth_System_Create({empty.path()});
    EXPECT_FALSE(bluetooth->Available());
    const QString text = bluetooth->Unavailable_Text();
    EXPECT_TRUE(text.startsWith(QLatin1String("Bluetooth is not available: the program's Bluetooth module"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("liborvix_bluetooth.so"))) << text.toStdString();
    EXPECT_TRUE(bluetooth->Radios().isEmpty());
    EXPECT_FALSE(bluetooth->Device_Connected(QStringLiteral("001122334455"), QStringLiteral("66778899AABB")));
    EXPECT_FALSE(bluetooth->Select_Devices());
    EXPECT_FALSE(bluetooth->Remove_Device(QStringLiteral("001122334455"), QStringLiteral("66778899AABB")));
}

} // namespace
