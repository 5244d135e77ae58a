#include "config/config_implementation.h"
#include "core/globals.h"
#include "link/config_class.h"
#include "support/fake_subsystems.h"
#include "link/config_editor_data.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigPages, NearestEnabledPageInTheDirectionOfTravel)
{
    Config_Editor_Data.CFG_Page_Enabled.fill(true);
    Config_Editor_Data.CFG_Page_Enabled[4] = false;
    Config_Editor_Data.CFG_Page_Enabled[5] = false;
    EXPECT_EQ(CFG_Page_Resolve(0, 3), 0);   // below 1: no page
    EXPECT_EQ(CFG_Page_Resolve(-1, 3), -1);
    EXPECT_EQ(CFG_Page_Resolve(4, 3), 6);   // forwards over the disabled pages
    EXPECT_EQ(CFG_Page_Resolve(5, 6), 3);   // backwards over them
    EXPECT_EQ(CFG_Page_Resolve(12, 1), 10); // above 10: the last page
    Config_Editor_Data.CFG_Page_Enabled[10] = false;
    EXPECT_EQ(CFG_Page_Resolve(12, 1), 9);
    Config_Editor_Data.CFG_Page_Enabled[1] = false;
    EXPECT_EQ(CFG_Page_Resolve(1, 3), 2);   // no page before: the nearest after
    Config_Editor_Data.CFG_Page_Enabled.fill(true);
}

// The message window's answer to "restore defaults" reaches the link's transfer through the
// editor: without a controller, the remote viewer takes the tables (the master-mode path), and the
// factory configuration is put in place.
TEST(ConfigEditorLink, DefaultsAndTransferReachTheLink)
{
    Fakes_Reset();
    int captured = 0;
    ON_CALL(Service_Fakes().Viewer_Capture, Viewer_Capture_Tables).WillByDefault([&] { ++captured; });
    const bool connected = Link_Connected, master = Master_Mode;
    Link_Connected = false;
    Master_Mode = true;
    Config_Answers_Instance().CFG_Transmit(5);
    EXPECT_EQ(captured, 1);

    Config_Object.Work_Gas = 125;
    Config_Answers_Instance().CFG_Reset_Defaults();
    EXPECT_EQ(Config_Object.Work_Gas, 0);
    Link_Connected = connected;
    Master_Mode = master;
    Fakes_Reset();
}

} // namespace
