#pragma once

// The main of every test binary: the Qt application object, GoogleTest, and the interfaces of the
// program answered by their test doubles (fake_subsystems.h, fake_windows.h), so that no call of a
// routine under test reaches an empty slot.

enum class Test_Application
{
    Core,    // QCoreApplication: libraries without widgets
    Widgets, // QApplication, on the offscreen platform unless QT_QPA_PLATFORM names another
};

// Runs the binary's tests. `register_real` (may be null) then registers the real implementation of
// the library under test over its double.
int Test_Main(int argc, char **argv, Test_Application application, void (*register_real)() = nullptr);
