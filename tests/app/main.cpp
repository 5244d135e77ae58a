#include "calibration/clb_pages_builder.h"
#include "diagnostics/osc_page_builder.h"
#include "config/cfg_page_controls.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Every main window of these tests has its configuration pages, as in the program.
    CFG_Pages_Register();
    CLB_Pages_Register(); // and the calibration's pages
    OSC_Page_Register();  // and the oscilloscope
    return RUN_ALL_TESTS();
}
