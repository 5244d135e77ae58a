#include "calibration/clb_pages_builder.h"
#include "diagnostics/osc_page_builder.h"
#include "diagnostics/diagnostics_implementation.h"
#include "support/fake_calibration.h"
#include "support/fake_diagnostics.h"
#include "support/fake_link_window.h"
#include "support/fake_service.h"
#include "support/test_main.h"

int main(int argc, char **argv)
{
    // The diagnostics answer for themselves; the others are test doubles.
    return Test_Main(argc, argv, Test_Application::Widgets, [] {
        Fake_Calibration_Register_Config();
        Fake_Diagnostics_Register_Config();
        Diagnostics_Register_All();
        CLB_Pages_Register(); // the calibration's pages of every main window
        OSC_Page_Register();  // and the oscilloscope
        Fake_Link_Forms_Register();
        Service_Fakes_Car_File_Register();
    });
}
