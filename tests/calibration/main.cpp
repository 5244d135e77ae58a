#include "calibration/calibration_implementation.h"
#include "config/cfg_page_controls.h"
#include "support/fake_link_window.h"
#include "support/fake_service.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The calibration answers for itself, and the configuration pages are built with every main
    // window; the others are test doubles.
    return Test_Main(argc, argv, Test_Application::Widgets, [] {
        Calibration.Register(&Calibration_Instance());
        CFG_Pages_Register();
        Fake_Link_Forms_Register();
        Service_Fakes_Car_File_Register();
    });
}
