#include "config/config_implementation.h"
#include "support/fake_link_window.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The configuration editor answers for itself (the car-file writer); the others are doubles.
    return Test_Main(argc, argv, Test_Application::Widgets, [] {
        Config_Editor.Register(&Config_Editor_Instance());
        Fake_Link_Forms_Register();
    });
}
