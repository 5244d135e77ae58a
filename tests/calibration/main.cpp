#include "calibration/clb_pages_builder.h"
#include "calibration/calibration_implementation.h"
#include "config/cfg_page_controls.h"
#include "support/fake_calibration.h"
#include "support/fake_diagnostics.h"
#include "support/fake_link_window.h"
#include "support/fake_service.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The calibration answers for itself, and the configuration pages are built with every main
    // window; the others are test doubles.
    return Test_Main(argc, argv, Test_Application::Widgets, [] {
        Fake_Calibration_Register_Config();
        Fake_Diagnostics_Register_Config();
        Calibration_Register_All();
        CFG_Pages_Register();
        CLB_Pages_Register();
        Fake_Link_Forms_Register();
        Service_Fakes_Car_File_Register();
    });
}
