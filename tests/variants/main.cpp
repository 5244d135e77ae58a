/*
 * Starts the test program as a widgets application and passes the shared test entry point a
 * callback that registers real page builders alongside fakes, returning its result as the exit
 * status.
 */
#include "calibration/clb_pages_builder.h"
#include "diagnostics/osc_page_builder.h"
#include "config/cfg_page_controls.h"
#include "config/config_implementation.h"
#include "support/fake_calibration.h"
#include "support/fake_diagnostics.h"
#include "support/fake_link_window.h"
#include "support/fake_service.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The configuration editor answers for itself (the car-file writer, its pages); the others are
    // doubles.
    return Test_Main(argc, argv, Test_Application::Widgets, [] {
        Config_Editor_Register();
        CFG_Pages_Register();
        // The calibration and oscilloscope pages also come from the program's own builders, not
        // from the support fakes.
        CLB_Pages_Register();
        OSC_Page_Register();
        Fake_Link_Forms_Register();
        Service_Fakes_Car_File_Register();
        Fake_Calibration_Register_Config();
        Fake_Diagnostics_Register_Config();
    });
}
