#include "link_ui/link_window.h"
#include "link_ui/mock_cfg_page_link.h"
#include "support/test_main.h"

::testing::NiceMock<Mock_CFG_Page_Link> &CFG_Page_Link_Double()
{
    static auto *double_ = [] {
        auto *d = new ::testing::NiceMock<Mock_CFG_Page_Link>;
        // Without the pages there is no RPM source chosen.
        ON_CALL(*d, RPM_Source_Kind()).WillByDefault(::testing::Return(-1));
        return d;
    }();
    return *double_;
}

int main(int argc, char **argv)
{
    // The link reaches the windows of this library, as in the program; the configuration pages
    // above it are a double.
    return Test_Main(argc, argv, Test_Application::Widgets, [] {
        Link_Window_Register_All();
        ::testing::Mock::AllowLeak(&CFG_Page_Link_Double());
        CFG_Page_Link.Register(&CFG_Page_Link_Double());
    });
}
