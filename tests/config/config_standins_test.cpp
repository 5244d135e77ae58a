#include "config/config_standins.h"
#include "core/config_editor_interface.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigPages, NearestEnabledPageInTheDirectionOfTravel)
{
    Config_Editor().State.CFG_Page_Enabled.fill(true);
    Config_Editor().State.CFG_Page_Enabled[4] = false;
    Config_Editor().State.CFG_Page_Enabled[5] = false;
    EXPECT_EQ(CFG_Page_Resolve(0, 3), 0);   // below 1: no page
    EXPECT_EQ(CFG_Page_Resolve(-1, 3), -1);
    EXPECT_EQ(CFG_Page_Resolve(4, 3), 6);   // forwards over the disabled pages
    EXPECT_EQ(CFG_Page_Resolve(5, 6), 3);   // backwards over them
    EXPECT_EQ(CFG_Page_Resolve(12, 1), 10); // above 10: the last page
    Config_Editor().State.CFG_Page_Enabled[10] = false;
    EXPECT_EQ(CFG_Page_Resolve(12, 1), 9);
    Config_Editor().State.CFG_Page_Enabled[1] = false;
    EXPECT_EQ(CFG_Page_Resolve(1, 3), 2);   // no page before: the nearest after
    Config_Editor().State.CFG_Page_Enabled.fill(true);
}

} // namespace
