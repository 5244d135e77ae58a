// The configuration pages placed by the main window's layout: the frame under the sub-pages, the
// sub-pages filling the page above it, the group boxes of pages 1..8 on their sub-pages, and the
// navigator icons centred in their strip.

#include "config/cfg_navigator.h"
#include "config/gls_group_controls.h"
#include "config/cfg_page_controls.h"
#include "core/settings.h"
#include "link/config_editor_data.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CFG_Page_Layout : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.Full_Screen = false;
        Page_Available = {1, 1, 1, 1, 1, 1};
        Window_Fakes_Reset();
        Fakes_Reset();
        Main_Work_Area_Fix(QRect(0, 0, 1920, 1080));
        Scale_Percent = 100;
        saved_enabled = Config_Editor_Data.CFG_Page_Enabled;
        Config_Editor_Data.CFG_Page_Enabled.fill(true);
        Open_Main_Window();
        pages = CFG_Pages();
        ASSERT_NE(pages, nullptr);
    }
    void TearDown() override
    {
        Close_Main_Window();
        Config_Editor_Data.CFG_Page_Enabled = saved_enabled;
        Window_Fakes_Reset();
        Fakes_Reset();
    }

    static void Expect_At(const QWidget *w, const QRect &r)
    {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(GEN_Design_Rect(w), r) << w->objectName().toStdString();
    }

    std::array<bool, 11> saved_enabled{};
    CFG_Page_Controls *pages = nullptr;
};

} // namespace

TEST_F(CFG_Page_Layout, ThePagesLiveOnThePageTheWindowHolds)
{
    // One page object, a child of the window's configuration page, found through its accessor.
    EXPECT_EQ(pages->parent(), form->Panel_CFG);
    EXPECT_EQ(form->Panel_CFG->findChildren<CFG_Page_Controls *>().size(), 1);
    EXPECT_EQ(pages->GroupBox_CFG_SetRPM->parentWidget(), form->Panel_CFG_RPM);
    EXPECT_EQ(pages->GroupBox_CFG_Gas_Level_Sensor->parentWidget(), form->Panel_CFG_Sensor);
    EXPECT_EQ(pages->Panel_CFG_Help->parentWidget(), form->Panel_CFG);
    // The level-sensor group is built into its box with the pages.
    EXPECT_EQ(GLS_Group_Page()->ComboBox_CFG_GLS_Type->parentWidget(), pages->GroupBox_CFG_Gas_Level_Sensor);
    // The pages go with the window.
    form.reset();
    EXPECT_EQ(CFG_Pages(), nullptr);
}

TEST_F(CFG_Page_Layout, FrameAndGroupsFollowTheirRules)
{
    GEN_Layout_Main_Window(false);
    // Help line 80 % wide and 22 % high, 2 above the bottom; buttons beside it.
    Expect_At(pages->Panel_CFG_Help, QRect(2, 385, 505, 109));
    Expect_At(pages->Panel_CFG_Small_ICO, QRect(0, 53, 505, 56));
    Expect_At(pages->Label_CFG_Hint, QRect(2, 2, 501, 49));
    Expect_At(pages->Panel_CFG_Buttons, QRect(509, 385, 121, 109));
    Expect_At(pages->Button_CFG_Transmit, QRect(2, 2, 117, 33));
    Expect_At(pages->Button_CFG_Receive, QRect(2, 37, 117, 33));
    Expect_At(pages->Button_CFG_Btn_Close, QRect(80, 72, 37, 33));
    // Every sub-page fills the page above the help line.
    for (QWidget *panel : {form->Panel_CFG_RPM, form->Panel_CFG_Sensor, form->Panel_CFG_Fac, form->Panel_CFG_Car})
        Expect_At(panel, QRect(2, 2, 628, 381));
    const QRect rpm = GEN_Design_Rect(pages->GroupBox_CFG_SetRPM);
    EXPECT_EQ(rpm.left(), (628 - rpm.width()) / 2);
    EXPECT_EQ(rpm.top(), (381 - rpm.height()) / 2);
    // Sensors: level and MAP boxes centred side by side; lambda and check boxes share the level width.
    Expect_At(pages->GroupBox_CFG_Gas_Level_Sensor, QRect(1, 4, 300, 220));
    Expect_At(pages->GroupBox_CFG_Sensor_MAP, QRect(305, 4, 322, 162));
    Expect_At(pages->GroupBox_CFG_Lambda_Sensor, QRect(1, 228, 148, 150));
    Expect_At(pages->GroupBox_CFG_Check_Sensors, QRect(153, 228, 148, 150));
    Expect_At(pages->GroupBox_CFG_Temp_Sensor, QRect(305, 171, 322, 207));
    // Petrol injection: the detected-type box spans both boxes under the first.
    Expect_At(pages->GroupBox_CFG_PI, QRect(7, 24, 310, 287));
    Expect_At(pages->GroupBox_CFG_PI_Filter, QRect(321, 244, 300, 67));
    Expect_At(pages->GroupBox_CFG_PI_Detected, QRect(7, 315, 614, 45));
    Expect_At(pages->Button_CFG_PI_Detected, QRect(8, 12, 598, 25));
}

TEST_F(CFG_Page_Layout, ADisabledSubpageIsLeftWhereItWas)
{
    Config_Editor_Data.CFG_Page_Enabled[3] = false;
    GEN_Set_Design_Rect(form->Panel_CFG_GP, 5, 6, 7, 8);
    GEN_Layout_Main_Window(false);
    Expect_At(form->Panel_CFG_GP, QRect(5, 6, 7, 8));
    Expect_At(form->Panel_CFG_PG, QRect(2, 2, 628, 381));
}

TEST_F(CFG_Page_Layout, NavigatorIconsAreCentredInTheirStrip)
{
    GEN_Layout_Main_Window(false);
    const std::array<QWidget *, 10> icons = CFG_Navigator_Icons();
    QWidget *first = nullptr;
    int shown = 0;
    for (QWidget *icon : icons)
        if (icon) {
            first = first ? first : icon;
            ++shown;
        }
    ASSERT_EQ(shown, 10);
    const QRect r = GEN_Design_Rect(first);
    EXPECT_EQ(r.left(), (505 - 10 * (r.width() + 2) + 2) / 2);
    for (int k = 1; k < 10; ++k)
        EXPECT_EQ(GEN_Design_Rect(icons[size_t(k)]).left(), r.left() + k * (r.width() + 2)) << "icon " << k;
}
