// The oscilloscope page's own controls: built on a bare panel without a main window and worked
// through the page object; on the main window, built by the page's builder on Panel_OSC, placed by
// it, recoloured by it and asked by the window and the libraries below it.

#include "diagnostics/osc_page.h"
#include "diagnostics/osc_page_controls.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_switch.h"
#include "mainwindow/page_builders.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QColor Q(TColor value) { return Color_To_QColor(value); }
QColor Text(const QWidget *w) { return w->palette().color(QPalette::WindowText); }

void Release_On(QWidget *w)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// A page on a panel of its own, with no main window anywhere.
class OSC_Page_Alone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Form_Orvix, nullptr);
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Live = Live_Values_Record{};
        Color_Defaults();
        saved_dir = Oscilloscope_Dir;
        Oscilloscope_Dir = dir.path() + u'/';
        panel = std::make_unique<QWidget>();
        GEN_Set_Design_Rect(panel.get(), 0, 0, 632, 496);
        page = new OSC_Page_Controls(panel.get());
    }
    void TearDown() override
    {
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Oscilloscope_Dir = saved_dir;
        MSG_Kind = MSG_Kinds::None;
    }

    QTemporaryDir dir;
    QString saved_dir;
    std::unique_ptr<QWidget> panel;
    OSC_Page_Controls *page = nullptr;
};

} // namespace

TEST_F(OSC_Page_Alone, TheControlsAreTheNamedMembersOnTheirPanels)
{
    const struct { QObject *control; const char *name; QWidget *parent; } rows[] = {
        {page->Panel_OSC_Display, "Panel_OSC_Display", panel.get()},
        {page->Image_OSC, "Image_OSC", page->Panel_OSC_Display},
        {page->TrackBar_OSC_Scan_Step, "TrackBar_OSC_Scan_Step", page->Panel_OSC_Display},
        {page->UpDown_OSC_Scale_Left_RPM, "UpDown_OSC_Scale_Left_RPM", page->Panel_OSC_Scale_Left},
        {page->UpDown_OSC_Scale_Right_Volt, "UpDown_OSC_Scale_Right_Volt", page->Panel_OSC_Scale_Right},
        {page->Panel_OSC_View, "Panel_OSC_View", panel.get()},
        {page->Button_OSC_Begin, "Button_OSC_Begin", page->Panel_OSC_File},
        {page->CheckBox_OSC_Measure, "CheckBox_OSC_Measure", page->Panel_OSC_File},
        {page->TrackBar_OSC_File_Rewind_2, "TrackBar_OSC_File_Rewind_2", page->Panel_OSC_File},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.control, nullptr);
        EXPECT_EQ(row.control->objectName(), QLatin1String(row.name));
        EXPECT_EQ(row.control->parent(), row.parent);
    }
    EXPECT_EQ(page->parent(), panel.get());
    EXPECT_EQ(Page_Object<OSC_Page_Controls>(panel.get()), page);
    // Each scale up-down goes through its own range.
    for (const OSC_Scale_Control &scale : OSC_Scale_Controls) {
        const QScrollBar *bar = page->*scale.Control;
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_EQ(bar->minimum(), scale.Min);
        EXPECT_EQ(bar->maximum(), scale.Max);
    }
    EXPECT_TRUE(page->Button_OSC_Begin->isCheckable());
}

TEST_F(OSC_Page_Alone, ThePageWorksThroughItsObject)
{
    Settings.OSC_Max_RPM = 99999; // outside its range: the default
    OSC_Page_Init(*page);
    ASSERT_TRUE(OSC_Page_Built());
    EXPECT_EQ(OSC_Page.Controls, page);
    EXPECT_EQ(Settings.OSC_Max_RPM, 8000);
    EXPECT_EQ(page->UpDown_OSC_Scale_Left_RPM->value(), 8000);
    EXPECT_EQ(page->UpDown_OSC_Scale_Left_RPM->singleStep(), 100);
    EXPECT_EQ(page->Label_OSC_Scan_Step->text(), QStringLiteral("1 ") + LNG_Text(QStringLiteral("Dim_Sec_Long")));
    // The view boxes, the scale labels and the read-out are the page's.
    ASSERT_NE(OSC_Page.View_Boxes[1], nullptr);
    EXPECT_EQ(OSC_Page.View_Boxes[1]->parent(), page->Panel_OSC_View);
    ASSERT_NE(OSC_Page.Scale_Labels[1][10], nullptr);
    EXPECT_EQ(OSC_Page.Scale_Labels[1][10]->parent(), page->Panel_OSC_Display);

    // A scale goes into the settings and the labels; the scan step into the traces.
    page->UpDown_OSC_Scale_Left_RPM->setValue(4000);
    EXPECT_EQ(Settings.OSC_Max_RPM, 4000);
    EXPECT_EQ(OSC_Page.Scale_Labels[1][10]->text(), QStringLiteral("4000"));
    page->TrackBar_OSC_Scan_Step->setValue(2);
    EXPECT_EQ(Settings.OSC_Step_Grid, 2);
    EXPECT_EQ(OSC_Page.Traces.Capacity, OSC_Capacity_Of(2));
    // The grid box, and the measure box through its label.
    page->CheckBox_OSC_Grid->setChecked(!Settings.OSC_View_Grid);
    EXPECT_EQ(Settings.OSC_View_Grid, page->CheckBox_OSC_Grid->isChecked());
    page->CheckBox_OSC_Measure->setEnabled(true);
    Release_On(page->Label_OSC_Measure);
    EXPECT_TRUE(page->CheckBox_OSC_Measure->isChecked());
    EXPECT_TRUE(Settings.OSC_Measure);

    // The page gone, the routines have none.
    panel.reset();
    EXPECT_FALSE(OSC_Page_Built());
    OSC_Rescale(); // nothing to reach, nothing breaks
}

TEST_F(OSC_Page_Alone, ThePagePlacesItsControlsInItsPanelsSize)
{
    page->Fixed_Sizes();
    page->Layout();
    // u = (632 - 300 - 8) div 5 = 64.
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_Scale_Left), QRect(2, 374, 128, 48));
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_View), QRect(132, 374, 304, 48));
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_Scale_Right), QRect(438, 374, 192, 48));
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_File), QRect(2, 424, 628, 70));
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_Display), QRect(2, 2, 628, 370));
    // The file bar: Start at the bottom right, the boxes above it, the loads left of them.
    EXPECT_EQ(GEN_Design_Rect(page->Button_OSC_Begin), QRect(523, 45, 100, 20));
    EXPECT_EQ(GEN_Design_Rect(page->Button_OSC_File_Load_2), QRect(418, 5, 100, 27));
    EXPECT_EQ(GEN_Design_Rect(page->Button_OSC_File_Close_1).topRight(), GEN_Design_Rect(page->Button_OSC_File_Load_1).topRight());
    // A wider panel widens the view and the scales with it.
    GEN_Set_Design_Rect(panel.get(), 0, 0, 832, 596);
    page->Layout();
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_Display), QRect(2, 2, 828, 470));
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_File).width(), 828);
}

// ---- On the main window ----------------------------------------------------------------------------

namespace {

class OSC_Page_On_Window : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.Font_Color = Font;
        Color_Defaults();
        Main_Window_Test::SetUp();
    }
    void TearDown() override
    {
        Main_Window_Test::TearDown();
        Settings = Settings_Class{};
        Color_Defaults();
    }
    static constexpr TColor Font = 0x123456; // a user font colour no table value has
};

} // namespace

TEST_F(OSC_Page_On_Window, TheBuilderMakesThePageOnItsPanel)
{
    ASSERT_NE(Page_Builders.OSC, nullptr);
    OSC_Page_Controls *page = OSC_Window_Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Panel, form->Panel_OSC);
    EXPECT_EQ(form->Panel_Orvix->findChild<QSlider *>(QStringLiteral("TrackBar_OSC_File_Rewind_2")),
              page->TrackBar_OSC_File_Rewind_2);
    // The window's layout places it.
    GEN_Layout_Main_Window(false);
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_View), QRect(132, 374, 304, 48));
    EXPECT_EQ(GEN_Design_Rect(page->Panel_OSC_File), QRect(2, 424, 628, 70));
}

TEST_F(OSC_Page_On_Window, TheWindowAndTheLinkAskThePage)
{
    OSC_Page_Controls *page = OSC_Window_Page();
    ASSERT_NE(page, nullptr);
    OSC_Page_Builder &builder = *Page_Builders.OSC;
    EXPECT_FALSE(builder.Begin_Down());
    page->Button_OSC_Begin->setChecked(true);
    EXPECT_TRUE(builder.Begin_Down());
    page->Button_OSC_Begin->setChecked(false);
    EXPECT_TRUE(builder.Begin_Enabled());
    page->Button_OSC_Begin->setEnabled(false);
    EXPECT_FALSE(builder.Begin_Enabled());
    // Leaving the page ends the measure cursor.
    GEN_Layout_Main_Window(false);
    page->CheckBox_OSC_Measure->setChecked(true);
    GEN_Select_Page(3);
    EXPECT_TRUE(page->CheckBox_OSC_Measure->isChecked());
    GEN_Select_Page(4);
    EXPECT_FALSE(page->CheckBox_OSC_Measure->isChecked());
}

TEST_F(OSC_Page_On_Window, TheLegendStaysInColourModeValuesAndThePictureShowsTheSkin)
{
    OSC_Page_Init();
    ASSERT_TRUE(OSC_Page_Built());
    OSC_Page_Controls *page = OSC_Window_Page();
    // RPM 0, Gas 22, Petrol 20, TempVap 9, TempGas 10, PressDiff 7, Lambda 3, PressColl 6 (by slot).
    const TColor colour_mode[9] = {0, 0xFF0000, 0x008000, 0x008080, 0x0036A6, 0x0080FF, 0x3A5900, 0x800080, 0x805900};
    const struct
    {
        const char *name;
        bool colors_on, skin_on, colors_off;
        bool text_in_font; // the text items (all but Gas and Petrol) take the font colour
    } cases[] = {
        {"colour mode", true, false, false, false},
        {"plain mode", false, false, false, false},
        {"skinned", false, true, false, false},
        {"plain mode, text in the font colour", false, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Settings.Colors_ON = c.colors_on;
        Settings.Skin_On = c.skin_on;
        Settings.Colors_OFF = c.colors_off;
        Page_Builders.OSC->Colors_Apply(*form);
        for (int slot = 1; slot <= 8; ++slot) {
            SCOPED_TRACE(slot);
            const bool text_item = slot != 2 && slot != 3;
            EXPECT_EQ(Text(OSC_Page.View_Labels[size_t(slot)]), Q(c.text_in_font && text_item ? Font : colour_mode[slot]));
        }
        EXPECT_EQ(page->Image_OSC->autoFillBackground(), !Color_Is_Skinned());
        // The switches are as they were.
        EXPECT_EQ(Settings.Colors_ON, c.colors_on);
        EXPECT_EQ(Settings.Skin_On, c.skin_on);
    }
    // The main window's recolouring reaches the page.
    Settings.Colors_ON = true;
    Settings.Skin_On = false;
    Settings.Colors_OFF = false;
    QPalette palette = OSC_Page.View_Labels[1]->palette();
    palette.setColor(QPalette::WindowText, Qt::magenta);
    OSC_Page.View_Labels[1]->setPalette(palette);
    Color_Apply_Main();
    EXPECT_EQ(Text(OSC_Page.View_Labels[1]), Q(0xFF0000));
}
