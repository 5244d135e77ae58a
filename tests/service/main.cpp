/*
 * Starts the test program for the service functions: Test_Main gets the arguments, the Widgets
 * application kind and a callback that registers the service functions and captures first, then
 * the link, calibration and diagnostics fakes.
 */
#include "service/master_captures.h"
#include "service/service_implementation.h"
#include "support/fake_calibration.h"
#include "support/fake_diagnostics.h"
#include "support/fake_link_window.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The service functions answer for themselves; the others are test doubles.
    return Test_Main(argc, argv, Test_Application::Widgets, [] {
        Service_Register_All();
        Master_Captures.Register(&Master_Captures_Instance());
        Fake_Link_Forms_Register();
        Fake_Calibration_Register_Config();
        Fake_Diagnostics_Register_Config();
    });
}
