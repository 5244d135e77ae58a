// The configuration pages' live edits after a status reply: both engine-speed edits, the two
// pressures, and the RPM-source caption that warns in red while the engine is too slow or stopped.

#include "config/cfg_page_init.h"
#include "config/cfg_live.h"

#include "config/cfg_page_controls.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both tests work on global state, so the fixture puts Settings and Live back to
// default-constructed values before and after each one. Nothing set by one test reaches the next.
class ConfigLive : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // The reset comes before the window opens, so the window is built from default settings
        // and not from what an earlier test left behind.
        Settings = Settings_Class{};
        Live = Live_Values_Record{};
        Open_Main_Window();
    }
    void TearDown() override
    {
        Close_Main_Window();
        Live = Live_Values_Record{};
        Settings = Settings_Class{};
    }
};

// Feeds a series of engine speeds through the same window and checks the texts and colours after
// each refresh.
TEST_F(ConfigLive, EditsShowTheLiveValuesAndTheCaptionWarnsBelow460Rpm)
{
    const QString caption = LNG_Text(QStringLiteral("Label_CFG_RPM_Source"));
    const QColor normal_edit = Color_To_QColor(Color_Get(Color_MSG_WithoutDef_CFG)), warning_edit = Color_To_QColor(Color_Get(Color_MSG_Error_BG));
    // The normal caption colour is taken from the settings as SetUp left them, so the expectation
    // follows the default font colour.
    const QColor red = Color_To_QColor(clRed), font = Color_To_QColor(Settings.Font_Color);
    struct Case
    {
        const char *name;
        std::int32_t rpm;
        QString label;
        QColor label_colour, edit_colour;
    };
    // 460 and 459 pin the limit from both sides: 460 still counts as normal. Zero gets a text of
    // its own instead of the caption with a suffix. The last row follows two warnings, so it fails
    // if the red colours or the warning text are not taken back.
    const Case cases[] = {
        {"running", 820, caption, font, normal_edit},
        {"460 rpm", 460, caption, font, normal_edit},
        {"459 rpm", 459, caption + u' ' + LNG_Text(QStringLiteral("MSG_Range_Min")), red, warning_edit},
        {"stopped", 0, LNG_Text(QStringLiteral("Error_Engine_off")), red, warning_edit},
        {"running again", 2000, caption, font, normal_edit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Live.Live_RPM = c.rpm;
        Live.Live_Press_Vap = 133;
        // Varies the pressure between rows: 820 % 7 = 1 gives 42, shown as "0.42", and 460 % 7 = 5
        // gives 46. The value stays within 41 to 47, so the expected text needs no zero padding,
        // and neighbouring rows differ, which exposes an edit that was not refreshed.
        Live.Live_Press_Coll = 41 + c.rpm % 7;
        CFG_Live_Show();
        EXPECT_EQ(CFG_Pages()->Edit_CFG_CurrRPM->text(), QString::number(c.rpm));
        EXPECT_EQ(CFG_Pages()->Edit_CFG_GPG_CurrRPM->text(), QString::number(c.rpm));
        EXPECT_EQ(CFG_Pages()->Edit_CFG_Map_PressVap->text(), QStringLiteral("1.33"));
        EXPECT_EQ(CFG_Pages()->Edit_CFG_Map_PressCol->text(), QStringLiteral("0.%1").arg(41 + c.rpm % 7));
        EXPECT_EQ(CFG_Pages()->Label_CFG_CurrRPM->text(), c.label);
        EXPECT_EQ(CFG_Pages()->Label_CFG_CurrRPM->palette().color(QPalette::WindowText), c.label_colour);
        EXPECT_EQ(CFG_Pages()->Edit_CFG_CurrRPM->palette().color(QPalette::Base), c.edit_colour);
    }
}

TEST_F(ConfigLive, StartUpPaintsTheBoxesWithoutAFactoryDefaultInItem56)
{
    // The colour must be the one the style paints: an edit's base, a drop-down list's button face.
    CFG_Page_Init();
    const QColor without_default = Color_To_QColor(Color_Get(Color_MSG_WithoutDef_CFG));
    // Without this difference the checks below would also pass on boxes that were never painted.
    ASSERT_NE(without_default, QApplication::palette().color(QPalette::Base));
    for (QLineEdit *edit : {CFG_Pages()->Edit_CFG_CurrRPM, CFG_Pages()->Edit_CFG_GPG_CurrRPM}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_EQ(edit->palette().color(QPalette::Base), without_default);
    }
    // Setting one palette role leaves the others alone, so Button and Base are checked separately.
    for (QComboBox *box : {CFG_Pages()->ComboBox_CFG_GI_Type, CFG_Pages()->ComboBox_CFG_DividerRPM, CFG_Pages()->ComboBox_CFG_LS_Type}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->palette().color(QPalette::Button), without_default);
        EXPECT_EQ(box->palette().color(QPalette::Base), without_default);
    }
}

} // namespace
