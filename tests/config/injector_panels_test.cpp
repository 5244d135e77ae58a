// The per-cylinder rows: their geometry, the live update, the timing bars of "D" and their
// return, the ratio and lock rows, the manual injection panel and the injector type's picture.

#include "config/cfg_page_controls.h"
#include "config/config_implementation_class.h"
#include "injector_test_form.h"

#include "core_ui/on_screen_refresh.h"
#include "core_ui/spin_edit_float.h"
#include "support/temp_home.h"
#include "support/temp_program_dir.h"
#include "support/wait_until.h"
#include "link/calibration_data.h"
#include "mainwindow/injector_controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

using Injector_Panels_Test = Injector_Form_Test;

// A null widget gives an empty rectangle, so a row that was not built shows up as a plain mismatch
// against the expected numbers and no null pointer is passed on to GEN_Design_Rect.
QRect Design(const QWidget *w)
{
    return w ? GEN_Design_Rect(w) : QRect();
}

TEST(InjectorRows, FourCylindersOnTheStandardPanel)
{
    // For a panel 86 high and 165 wide with 4 rows: row height (86 - 4) div 4 = 20, top margin (86
    // - 4 * 20) div 2 = 3. The width is used up exactly by four gaps of 4, two labels of 39 and
    // the gauge: 16 + 78 + 71 = 165.
    const Injector_Row_Geometry g = Injector_Row_Geometry_Of(86, 165, 4);
    EXPECT_EQ(g.Row_Height, 20);
    EXPECT_EQ(g.Top_Margin, 3);
    EXPECT_EQ(g.Label_Width, 39);
    EXPECT_EQ(g.Gauge_Width, 71);
    EXPECT_EQ(g.Left_Margin, 4);
}

// Checks the built widgets against the geometry above. The columns start at 4, 4 + 39 + 4 = 47 and
// 47 + 39 + 4 = 90.
TEST_F(Injector_Panels_Test, PetrolAndGasRowsFollowTheFormulas)
{
    Injector_Panels_Rebuild();
    ASSERT_EQ(Injector_Panels.Injector_Panel_Count, 4);
    for (int k = 1; k <= 4; ++k) {
        const std::size_t i = std::size_t(k - 1);
        // Cylinders count from 1 and the widget arrays from 0. Cylinder 3 sits in slot 2 at y = 3
        // + 2 * 20 = 43.
        const int y = 3 + (k - 1) * 20;
        EXPECT_EQ(Design(form->GEN_PI_Label_1[i]), QRect(4, y, 39, 20)) << k;
        EXPECT_EQ(Design(form->GEN_PI_Label_2[i]), QRect(47, y, 39, 20)) << k;
        // The gauge is inset by 2 at the top and at the bottom, so it is 16 high in a row of 20.
        EXPECT_EQ(Design(form->GEN_PI_Gauge[i]), QRect(90, y + 2, 71, 16)) << k;
        EXPECT_EQ(Design(form->GEN_GI_Button[i]), QRect(4, y, 39, 20)) << k;
        EXPECT_EQ(Design(form->GEN_GI_Label[i]), QRect(47, y, 39, 20)) << k;
        EXPECT_EQ(Design(form->GEN_GI_Gauge[i]), QRect(90, y + 2, 71, 16)) << k;
        ASSERT_TRUE(form->GEN_GI_Button[i]);
        EXPECT_EQ(form->GEN_GI_Button[i]->text(), QString::number(k));
        EXPECT_TRUE(form->GEN_GI_Button[i]->isCheckable());
        EXPECT_EQ(form->GEN_PI_Label_1[i]->text(), QStringLiteral("0.00"));
        EXPECT_EQ(form->GEN_PI_Gauge[i]->maximum(), Injector_Gauge_Max);
        EXPECT_EQ(form->GEN_PI_Gauge[i]->parentWidget(), form->Panel_GEN_PI);
        EXPECT_EQ(form->GEN_GI_Button[i]->parentWidget(), form->Panel_GEN_GI);
    }
    // The arrays have eight slots. Those past the cylinder count must stay null, because other
    // code and tests take a null slot to mean that there is no such row.
    for (std::size_t i = 4; i < 8; ++i) {
        EXPECT_FALSE(form->GEN_PI_Gauge[i]);
        EXPECT_FALSE(form->GEN_GI_Button[i]);
        EXPECT_FALSE(CFG_Pages()->CFG_GI_Ratio_Combo[i]);
        EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Box[i]);
    }
    // The full-width place of the gauges is kept, since the timing bars move and resize them. 90
    // and 71 are the values the gauges return to when "D" is released.
    EXPECT_EQ(Injector_Panels.Kept_Gauge_Width, 71);
    EXPECT_EQ(Injector_Panels.Kept_Gauge_Left, 90);
    // The main window's view of the rows.
    EXPECT_EQ(Injector_Gauge_Set_Of(1).Gauges.size(), 4);
    EXPECT_EQ(Injector_Gauge_Set_Of(2).First_Labels.size(), 4);
}

TEST_F(Injector_Panels_Test, RatioAndLockRowsInsideTheirGroups)
{
    Injector_Panels_Rebuild();
    ASSERT_TRUE(CFG_Pages()->Panel_CFG_GI_Ratio);
    ASSERT_TRUE(CFG_Pages()->Panel_CFG_GI_Block);
    EXPECT_EQ(CFG_Pages()->Panel_CFG_GI_Ratio->parentWidget(), CFG_Pages()->GroupBox_CFG_GI_Ratio);
    EXPECT_EQ(CFG_Pages()->Panel_CFG_GI_Block->parentWidget(), CFG_Pages()->GroupBox_CFG_GI_Block);
    const QRect ratio = Design(CFG_Pages()->Panel_CFG_GI_Ratio), lock = Design(CFG_Pages()->Panel_CFG_GI_Block);
    // Integer percentages, truncated: the ratio label takes 35 % of its panel, and the lock label
    // half of what is left after 24 pixels of spacing.
    const int label_width = ratio.width() * 35 / 100, lw = (lock.width() - 24) * 50 / 100;
    for (int k = 1; k <= 4; ++k) {
        const std::size_t i = std::size_t(k - 1);
        // The block of four rows, 24 high each, is centred in its panel: for cylinder 1 the top is
        // (height - 96) / 2, and each further cylinder adds 24.
        const int ratio_top = (ratio.height() - 4 * 24) / 2 + (k - 1) * 24;
        const int lock_top = (lock.height() - 4 * 24) / 2 + (k - 1) * 24;
        EXPECT_EQ(Design(CFG_Pages()->CFG_GI_Ratio_Label[i]), QRect(8, ratio_top, label_width, 24));
        // The label and the combo box have gaps of 8 before, between and after them. The combo box
        // starts at 16 + label_width and ends 8 short of the panel's right edge.
        EXPECT_EQ(Design(CFG_Pages()->CFG_GI_Ratio_Combo[i]),
                  QRect(16 + label_width, ratio_top, ratio.width() - label_width - 24, 24));
        EXPECT_EQ(CFG_Pages()->CFG_GI_Ratio_Combo[i]->count(), 4);
        // The check box is 17 wide and is centred within a width of lw, then moved right by 8. Its
        // label starts 25 further on: the box's 17 and a gap of 8.
        EXPECT_EQ(Design(CFG_Pages()->CFG_GI_Block_Box[i]), QRect((lw - 17) / 2 + 8, lock_top, 17, 24));
        EXPECT_EQ(Design(CFG_Pages()->CFG_GI_Block_Label[i]), QRect((lw - 17) / 2 + 8 + 25, lock_top, lw, 24));
        EXPECT_TRUE(CFG_Pages()->CFG_GI_Ratio_Combo[i]->isEnabled()); // firmware level 72 and above
    }
    // Shown from the configuration: 33 = 1 and 2, 67 = 3 and 4.
    EXPECT_EQ(CFG_Pages()->CFG_GI_Ratio_Combo[0]->currentText(), QStringLiteral("1"));
    // 33 is 0x21 and 67 is 0x43: the low half of the byte holds the odd cylinder's ratio and the
    // high half the even one's, so cylinder 2 reads 2 and cylinder 4 reads 4.
    EXPECT_EQ(CFG_Pages()->CFG_GI_Ratio_Combo[1]->currentText(), QStringLiteral("2"));
    EXPECT_EQ(CFG_Pages()->CFG_GI_Ratio_Combo[3]->currentText(), QStringLiteral("4"));
}

TEST_F(Injector_Panels_Test, BelowLevel72TheRatioAndLockRowsAreDisabled)
{
    // The version is set before the rebuild, as no later call in this test would bring the rows'
    // enabled state up to date.
    FW_Ident.FW_Version_Number = 571;
    Injector_Panels_Rebuild();
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Ratio_Combo[0]->isEnabled());
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Ratio_Label[0]->isEnabled());
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Box[0]->isEnabled());
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Label[0]->isEnabled());
}

TEST_F(Injector_Panels_Test, NoCylindersBuildsNothingAndFreeEmptiesEverything)
{
    // A count of 0 is valid input: the rebuild leaves the slots null, and the update that follows
    // must cope with having no rows.
    Config_Object.Inject_Num = 0;
    Injector_Panels_Rebuild();
    EXPECT_EQ(Injector_Panels.Injector_Panel_Count, 0);
    EXPECT_FALSE(form->GEN_PI_Gauge[0]);
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false); // nothing to update, nothing happens

    Config_Object.Inject_Num = 6;
    Injector_Panels_Rebuild();
    EXPECT_EQ(Injector_Panels.Injector_Panel_Count, 6);
    EXPECT_TRUE(form->GEN_GI_Button[5]);
    // Freeing must reset the count, the slots and the main window's gauge sets together. A pointer
    // left in any of them would outlive its widget.
    Injector_Panels_Free();
    EXPECT_EQ(Injector_Panels.Injector_Panel_Count, 0);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_FALSE(form->GEN_PI_Gauge[i]);
        EXPECT_FALSE(form->GEN_GI_Button[i]);
        EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Box[i]);
    }
    EXPECT_TRUE(Injector_Gauge_Set_Of(1).Gauges.isEmpty());
}

// The cylinder buttons' captions are ten points at design size: rows made while the window is
// scaled (a car file with another count) show them at its scale, as rows made before it was.
TEST_F(Injector_Panels_Test, CylinderButtonsCaptionsFollowTheScaleWheneverTheyAreMade)
{
    for (const int made_at : {100, 170}) {
        SCOPED_TRACE(made_at);
        // The scale is set before the rows are made and set again afterwards, so both passes end
        // at 170 %. A button made at 100 % must grow to the same font as one made at 170 %.
        GEN_Scale_Panel(form->Panel_Orvix, made_at);
        Injector_Panels_Rebuild();
        GEN_Scale_Panel(form->Panel_Orvix, 170);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(form->GEN_GI_Button[std::size_t(k - 1)]->font().pixelSize(), GEN_Scaled(13, 170)) << k;
    }
    GEN_Scale_Panel(form->Panel_Orvix, 100);
}

// The rows' value labels are ten points at design size as the buttons beside them, wherever the
// rows are made and whatever scale the window shows afterwards.
TEST_F(Injector_Panels_Test, ValueLabelsFollowTheScaleAsTheButtonsDo)
{
    const int design = GEN_Scaled(13, 100); // ten points
    for (const int made_at : {100, 135, 170, 190}) {
        // The three shown scales cover a window left as it was when the rows were made, one
        // brought back to design size and one taken to 170 %.
        for (const int shown : {made_at, 100, 170}) {
            SCOPED_TRACE(testing::Message() << "made at " << made_at << " %, shown at " << shown << " %");
            GEN_Scale_Panel(form->Panel_Orvix, made_at);
            Injector_Panels_Rebuild();
            GEN_Scale_Panel(form->Panel_Orvix, shown);
            for (std::size_t i = 0; i < 4; ++i) {
                // The button's font is checked against the scaled design size, and the labels
                // against the button. A failure therefore tells whether the whole row is off or
                // only a label.
                const int button = form->GEN_GI_Button[i]->font().pixelSize();
                EXPECT_EQ(button, GEN_Scaled(design, shown)) << i;
                EXPECT_EQ(form->GEN_GI_Label[i]->font().pixelSize(), button) << "gas " << i;
                EXPECT_EQ(form->GEN_PI_Label_1[i]->font().pixelSize(), button) << "petrol " << i;
                EXPECT_EQ(form->GEN_PI_Label_2[i]->font().pixelSize(), button) << "petrol, second " << i;
            }
        }
    }
    GEN_Scale_Panel(form->Panel_Orvix, 100);
}

TEST_F(Injector_Panels_Test, RebuildingForAnotherCountReplacesTheRows)
{
    Injector_Panels_Rebuild();
    // Going from four cylinders to two must also empty slots 2 and 3, not just lay out the first
    // two rows again.
    Config_Object.Inject_Num = 2;
    Injector_Panels_Rebuild();
    EXPECT_TRUE(form->GEN_PI_Gauge[1]);
    EXPECT_FALSE(form->GEN_PI_Gauge[2]);
    // h = (86 - 4) div 2 = 41, top (86 - 82) div 2 = 2.
    EXPECT_EQ(Design(form->GEN_PI_Label_1[1]), QRect(4, 43, 39, 41));
    // Widgets given to deleteLater stay children of the panel until their deferred delete event is
    // handled. It is delivered here by hand, or findChildren could still count the four old bars
    // beside the two new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->Panel_GEN_PI->findChildren<QProgressBar *>().size(), 2);
}

// ---- Live update ------------------------------------------------------------------------------------

TEST_F(Injector_Panels_Test, EveryReplyReachesTheRowsWithoutTheViewsMasterWidget)
{
    Injector_Panels_Rebuild();
    // This is the premise of the test: the interactive view's master widget does not exist, and
    // the rows must be updated all the same.
    ASSERT_FALSE(form->Panel_Gen_F1_Gas_Master);
    // Without this the update blanks the rows, as the test of the oscilloscope's start below
    // shows.
    ON_CALL(osc_page, Begin_Enabled).WillByDefault(::testing::Return(true));
    Live.Live_Work_Mode = 4;
    for (int c = 1; c <= 4; ++c) {
        // The live arrays are indexed by cylinder from 1, the widget arrays from 0. The readings
        // are in thousandths of what the labels show: cylinder 1 has gas 4010, shown as 4.01,
        // while a gauge takes the raw number.
        Live.Live_Petrol_Shown[c] = 3000 + c * 100;
        Live.Live_Gas_Shown[c] = 4000 + c * 10;
    }
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
    EXPECT_EQ(form->GEN_GI_Label[0]->text(), QStringLiteral("4.01"));
    EXPECT_EQ(form->GEN_GI_Gauge[1]->value(), 4020);
    EXPECT_EQ(form->GEN_PI_Label_2[2]->text(), QStringLiteral("3.30")); // gas mode: the second label
    EXPECT_EQ(form->GEN_PI_Label_1[2]->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->GEN_PI_Gauge[3]->value(), 3400);

    // Leaving mode 4 moves the petrol reading from the second label to the first: 2500 for
    // cylinder 1 appears as 2.50 in GEN_PI_Label_1.
    Live.Live_Work_Mode = 1;
    Live.Live_Petrol_Shown[1] = 2500;
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
    EXPECT_EQ(form->GEN_PI_Label_1[0]->text(), QStringLiteral("2.50")); // any other mode: the first

    // "D" down: full petrol bars.
    form->Button_GEN_ID->setChecked(true);
    // With "D" down the gauge's place and width carry the timing, so its value is set to the
    // maximum instead of the reading of 2500.
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
    EXPECT_EQ(form->GEN_PI_Gauge[0]->value(), Injector_Gauge_Max);
}

// The interactive view lies over the column's rows: while it shows they are left as they are (a bar's
// new value would repaint the window at once), and they show the last reply when it goes.
TEST_F(Injector_Panels_Test, UnderTheViewTheColumnsRowsWaitUntilItGoes)
{
    Injector_Panels_Rebuild();
    ON_CALL(osc_page, Begin_Enabled).WillByDefault(::testing::Return(true));
    Live.Live_Work_Mode = 4;
    form->Panel_GEN->show();
    // The view has to be on top of the rows as well as shown. The two asserts on Cover_Over make
    // sure that the rows really are covered before the test relies on it.
    form->Panel_GEN->raise();
    form->show();
    ASSERT_EQ(Cover_Over(form->Panel_GEN_GI, form->Panel_GEN), form->Panel_GEN);
    ASSERT_EQ(Cover_Over(form->Panel_GEN_PI, form->Panel_GEN), form->Panel_GEN);
    // What the rows show before the replies is noted here, so that the checks compare with their
    // real state and not with an assumed zero.
    const int gas_before = form->GEN_GI_Gauge[1]->value(), petrol_before = form->GEN_PI_Gauge[3]->value();
    const QString text_before = form->GEN_GI_Label[0]->text();
    for (int reply = 1; reply <= 2; ++reply)
        for (int c = 1; c <= 4; ++c) {
            // The reply's number is added to the readings so that the two replies can be told
            // apart. After the second, cylinder 2 has gas 4000 + 20 + 2 = 4022 and cylinder 4 has
            // petrol 3000 + 400 + 2 = 3402.
            Live.Live_Petrol_Shown[c] = 3000 + c * 100 + reply;
            Live.Live_Gas_Shown[c] = 4000 + c * 10 + reply;
            Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
        }
    EXPECT_EQ(form->GEN_GI_Gauge[1]->value(), gas_before);
    EXPECT_EQ(form->GEN_PI_Gauge[3]->value(), petrol_before);
    EXPECT_EQ(form->GEN_GI_Label[0]->text(), text_before);

    // Hiding the view is enough to bring the rows up to date, with no further call to the update.
    // 4022 and 3402 come from the second reply; the labels show two decimals, so 4012 reads 4.01.
    form->Panel_GEN->hide();
    EXPECT_EQ(form->GEN_GI_Label[0]->text(), QStringLiteral("4.01"));
    EXPECT_EQ(form->GEN_GI_Gauge[1]->value(), 4022);
    EXPECT_EQ(form->GEN_PI_Label_2[2]->text(), QStringLiteral("3.30"));
    EXPECT_EQ(form->GEN_PI_Gauge[3]->value(), 3402);
}

TEST_F(Injector_Panels_Test, PreheatingColoursTheGasBars)
{
    Injector_Panels_Rebuild();
    ON_CALL(osc_page, Begin_Enabled).WillByDefault(::testing::Return(true));
    // The argument is the preheating state, and it picks the gas bars' colour. Calling with true
    // and then false also proves that the normal colour comes back.
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(true);
    const QString preheat = form->GEN_GI_Gauge[0]->styleSheet();
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
    const QString normal = form->GEN_GI_Gauge[0]->styleSheet();
    EXPECT_NE(preheat, normal);
    EXPECT_TRUE(preheat.contains(TColor_To_QColor(Color_Get(Color_Gas_PreHeating)).name())) << preheat.toStdString();
    EXPECT_TRUE(normal.contains(TColor_To_QColor(Color_Get(Color_Gas_ProgressBar)).name())) << normal.toStdString();
}

TEST_F(Injector_Panels_Test, WithoutTheOscilloscopesStartTheRowsAreBlank)
{
    Injector_Panels_Rebuild();
    ON_CALL(osc_page, Begin_Enabled).WillByDefault(::testing::Return(false));
    // Readings other than zero are set, so the empty labels and the zero gauges can only come from
    // the oscilloscope not being started.
    Live.Live_Petrol_Shown[1] = 2500;
    Live.Live_Gas_Shown[1] = 3000;
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
    EXPECT_EQ(form->GEN_GI_Label[0]->text(), QString());
    EXPECT_EQ(form->GEN_PI_Label_1[0]->text(), QString());
    EXPECT_EQ(form->GEN_PI_Label_2[0]->text(), QString());
    EXPECT_EQ(form->GEN_PI_Gauge[0]->value(), 0);
    EXPECT_EQ(form->GEN_GI_Gauge[0]->value(), 0);
}

TEST_F(Injector_Panels_Test, AutoCalibrationShowsItsAveragesInThePetrolLabels)
{
    Injector_Panels_Rebuild();
    ON_CALL(osc_page, Begin_Enabled).WillByDefault(::testing::Return(true));
    // While calibration runs, the first row's petrol labels show averages in place of the live
    // readings.
    ON_CALL(Fake_Calibration().Calibration_Run_State, ACB_Begin_Down).WillByDefault([] { return true; });
    // The average is the sum divided by the count, shown in thousandths like the readings: 9000 /
    // 3 = 3000 gives 3.00. Entry 0 goes to the first label and entry 1 to the second.
    Calibration_Data.ACB_Avg_Sum[0] = 9000;
    Calibration_Data.ACB_Avg_Count[0] = 3;
    Calibration_Data.ACB_Avg_Sum[1] = 1234; // count below 1: the bare sum
    // A count of 0 must not be divided by; the sum of 1234 is shown as it is, as 1.23.
    Calibration_Data.ACB_Avg_Count[1] = 0;
    Config_Editor_Implementation::Instance().Injector_Gauges_Update(false);
    EXPECT_EQ(form->GEN_PI_Label_1[0]->text(), QStringLiteral("3.00"));
    EXPECT_EQ(form->GEN_PI_Label_2[0]->text(), QStringLiteral("1.23"));
}

// ---- Timing bars ------------------------------------------------------------------------------------

struct Bar_Case
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    // The length of the whole cycle, in the same unit as the duration. It sets the scale, and 0
    // means that there is none.
    std::int32_t cycle;
    std::int32_t duration;
    int expected_width;
};

// Runs one width check for each Bar_Case listed below.
class Timing_Bar_Widths : public ::testing::TestWithParam<Bar_Case>
{};

// Scale (71 - 10) / 61 = 1: a duration of d pixels.
TEST_P(Timing_Bar_Widths, NarrowBarsAreShownFiveWide)
{
    const Bar_Case &c = GetParam();
    // Nine entries, because the cylinders are indexed from 1 to 8 and entry 0 is not a cylinder.
    // The offsets stay 0, so the bar must start at the gauge's left edge, 90.
    std::int32_t duration[9] = {}, offset[9] = {};
    duration[1] = c.duration;
    const auto bars = Injector_Timing_Bars(90, 71, c.cycle, duration, offset, 4);
    // The result may be empty for a cylinder, so it is tested before it is dereferenced.
    ASSERT_TRUE(bars[0]);
    EXPECT_EQ(bars[0]->Width, c.expected_width);
    EXPECT_EQ(bars[0]->Left, 90);
}

// Five and Six stand on either side of the minimum width. With a cycle of 122 the scale is 61 /
// 122 = 0.5, so a duration of 13 gives 6.5, cut to 6. With a cycle of 0 even a duration of 4000
// gives the minimum.
INSTANTIATE_TEST_SUITE_P(Widths, Timing_Bar_Widths,
                         ::testing::Values(Bar_Case{"Zero", 61, 0, 5}, Bar_Case{"One", 61, 1, 5},
                                           Bar_Case{"Three", 61, 3, 5}, Bar_Case{"Five", 61, 5, 5},
                                           Bar_Case{"Six", 61, 6, 6}, Bar_Case{"Forty", 61, 40, 40},
                                           Bar_Case{"HalfScaleTruncated", 122, 13, 6},
                                           Bar_Case{"NoCycle", 0, 4000, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(InjectorTimingBars, OffsetsAndTheCylindersThatFollow)
{
    std::int32_t duration[9] = {0, 10, 10, 10, 10, 10, 10, 10, 10};
    // At a scale of 1 an offset is added to 90 as it stands: cylinder 2 starts at 90 + 30 = 120,
    // cylinder 3 at 105 and cylinder 4 at 135. The offsets are out of order to show that each bar
    // uses its own.
    std::int32_t offset[9] = {0, 0, 30, 15, 45, 20, 25, 35, 50};
    const auto four = Injector_Timing_Bars(90, 71, 61, duration, offset, 4);
    EXPECT_EQ(four[1]->Left, 120);
    EXPECT_EQ(four[2]->Left, 105);
    EXPECT_EQ(four[3]->Left, 135);
    for (int c = 5; c <= 8; ++c)
        EXPECT_FALSE(four[std::size_t(c - 1)]) << c;
    // Cylinders 3..6 while the count exceeds 2..5; 7 and 8 only with eight.
    const auto two = Injector_Timing_Bars(90, 71, 61, duration, offset, 2);
    EXPECT_TRUE(two[1]);
    EXPECT_FALSE(two[2]);
    const auto seven = Injector_Timing_Bars(90, 71, 61, duration, offset, 7);
    EXPECT_TRUE(seven[5]);
    EXPECT_FALSE(seven[6]);
    EXPECT_FALSE(seven[7]);
    const auto eight = Injector_Timing_Bars(90, 71, 61, duration, offset, 8);
    EXPECT_EQ(eight[7]->Left, 140);
    // A cycle of 0: every bar at the start, 5 wide.
    const auto none = Injector_Timing_Bars(90, 71, 0, duration, offset, 8);
    for (const auto &bar : none) {
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Left, 90);
        EXPECT_EQ(bar->Width, 5);
    }
}

TEST_F(Injector_Panels_Test, ReleasingDRestoresTheBarsEvenWithoutAReply)
{
    Injector_Panels_Rebuild();
    form->Button_GEN_ID->setChecked(true);
    // Live_Timing[1] serves as the cycle and Live_Timing[2] as the second cylinder's offset. With
    // 61 the scale is 1, so cylinder 2 starts at 90 + 30 = 120 and is 20 wide, while cylinder 1's
    // duration of 3 is widened to 5.
    Live.Live_Timing[1] = 61;
    Live.Live_Timing[2] = 30;
    Live.Live_Petrol_Inject[1] = 3;
    Live.Live_Petrol_Inject[2] = 20;
    Injector_Timing_Bars_Update();
    EXPECT_EQ(Design(form->GEN_PI_Gauge[0]), QRect(90, 5, 5, 16));
    EXPECT_EQ(Design(form->GEN_PI_Gauge[1]), QRect(120, 25, 20, 16));

    form->Button_GEN_ID->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand. No new timing update is
    // made in between: the handler itself must put the gauges back to their full width.
    Config_Editor_Implementation::Instance().Button_GEN_IDClick();
    EXPECT_EQ(Design(form->GEN_PI_Gauge[0]), QRect(90, 5, 71, 16));
    EXPECT_EQ(Design(form->GEN_PI_Gauge[1]), QRect(90, 25, 71, 16));
}

TEST_F(Injector_Panels_Test, ManualInjectionKeepsTheGaugesAsTheyAre)
{
    Injector_Panels_Rebuild();
    form->Menu_Tools_Stroke->setChecked(true);
    // The same readings give a bar 20 wide in the next test. The full 71 here shows that the gauge
    // was left alone.
    Live.Live_Timing[1] = 61;
    Live.Live_Petrol_Inject[1] = 20;
    Injector_Timing_Bars_Update();
    EXPECT_EQ(Design(form->GEN_PI_Gauge[0]), QRect(90, 5, 71, 16));
}

TEST_F(Injector_Panels_Test, TheDiagramTimerReleasesD)
{
    Injector_Panels_Rebuild();
    form->Button_GEN_ID->setChecked(true);
    form->Timer_Injection_Diagram->start();
    Live.Live_Timing[1] = 61;
    Live.Live_Petrol_Inject[1] = 20;
    Injector_Timing_Bars_Update();
    ASSERT_EQ(Design(form->GEN_PI_Gauge[0]).width(), 20);
    // The tick's handler is called directly, so the test does not wait for the interval. It has to
    // stop the timer, release "D" and restore the gauges in one go.
    Injection_Diagram_Timer_Run(); // the timer's tick
    EXPECT_FALSE(form->Timer_Injection_Diagram->isActive());
    EXPECT_FALSE(form->Button_GEN_ID->isChecked());
    EXPECT_EQ(Design(form->GEN_PI_Gauge[0]).width(), 71);
}

// ---- Ratios and locks -------------------------------------------------------------------------------

TEST_F(Injector_Panels_Test, ARatioChangeReplacesItsHalf)
{
    Link_Connected = false; // nothing is sent
    Injector_Panels_Rebuild();
    // Item 2 stands for ratio 3. Cylinder 2 has the high half of the byte, so 0x21 becomes 0x31
    // and cylinder 1's half is kept.
    CFG_Pages()->CFG_GI_Ratio_Combo[1]->setCurrentIndex(2); // cylinder 2 := 3
    EXPECT_EQ(Config_Object.Inject_Ratio_12, 0x31);
    // Cylinder 3 has the low half of the second byte: 0x43 becomes 0x41.
    CFG_Pages()->CFG_GI_Ratio_Combo[2]->setCurrentIndex(0); // cylinder 3 := 1
    EXPECT_EQ(Config_Object.Inject_Ratio_34, 0x41);
}

TEST_F(Injector_Panels_Test, NeverEveryInjectorLocked)
{
    Link_Connected = false; // nothing is sent
    Injector_Panels_Rebuild();
    for (int k = 1; k <= 3; ++k) {
        CFG_Pages()->CFG_GI_Block_Box[std::size_t(k - 1)]->click();
        // Bit k - 1 locks cylinder k, so the three clicks give 1, 3 and 7.
        EXPECT_EQ(Config_Object.Gas_Injectors_Lock, (1 << k) - 1);
    }
    EXPECT_FALSE(form->GEN_GI_Button[1]->isEnabled()); // a locked injector cannot be switched
    CFG_Pages()->CFG_GI_Block_Box[3]->click(); // the fourth of four: cylinder 1 is freed
    // The fourth click would give 0x0F, with no injector left to run. Bit 0 is cleared instead,
    // which leaves 0x0E, and cylinder 1's box and button must follow.
    EXPECT_EQ(Config_Object.Gas_Injectors_Lock, 0x0E);
    EXPECT_FALSE(CFG_Pages()->CFG_GI_Block_Box[0]->isChecked());
    EXPECT_TRUE(form->GEN_GI_Button[0]->isEnabled());
    // Clicking a locked cylinder's box again frees it: clearing bit 2 turns 0x0E into 0x0A.
    CFG_Pages()->CFG_GI_Block_Box[2]->click();
    EXPECT_EQ(Config_Object.Gas_Injectors_Lock, 0x0A);
}

// ---- Manual injection -------------------------------------------------------------------------------

TEST_F(Injector_Panels_Test, ManualInjectionPanelFollowsTheCheckMark)
{
    Injector_Panels_Rebuild();
    // The overlay is created before Inject_Set_Panel_Build is called to show and fill it.
    GEN_Inject_Set_Overlay_Create();
    form->Menu_Tools_Stroke->setChecked(true);
    Config_Editor_Implementation::Instance().Inject_Set_Panel_Build();
    // isHidden tells a widget's own state, so these checks do not depend on the window being on
    // the screen, as isVisible would.
    EXPECT_FALSE(form->Panel_GEN_Inject_Set->isHidden());
    EXPECT_TRUE(form->Panel_GEN_PI->isHidden());
    EXPECT_TRUE(form->Panel_GEN_PB->isHidden());
    EXPECT_FALSE(form->Button_GEN_Status->isEnabled());
    EXPECT_FALSE(form->Menu_View->isEnabled());
    EXPECT_TRUE(form->Button_GEN_GI->isEnabled());
    EXPECT_TRUE(form->GEN_GI_Button[0]->isEnabled());
    EXPECT_FALSE(form->Label_GEN_Inject_Set->text().isEmpty());
    EXPECT_EQ(GEN_Design_Font_Size(form->Label_GEN_Inject_Set), 32); // 24 points at design size

    // A cylinder button is left down on purpose: leaving the mode must release it as well as
    // disable it while the engine is stopped.
    form->GEN_GI_Button[0]->setChecked(true);
    form->Menu_Tools_Stroke->setChecked(false);
    Live.Status_Flags = 0; // engine stopped
    Config_Editor_Implementation::Instance().Inject_Set_Panel_Build();
    EXPECT_TRUE(form->Panel_GEN_Inject_Set->isHidden());
    EXPECT_FALSE(form->Panel_GEN_PI->isHidden());
    EXPECT_TRUE(form->Button_GEN_Status->isEnabled());
    EXPECT_TRUE(form->Menu_View->isEnabled());
    EXPECT_FALSE(form->GEN_GI_Button[0]->isChecked());
    EXPECT_FALSE(form->GEN_GI_Button[0]->isEnabled());
    EXPECT_FALSE(form->Button_GEN_GI->isEnabled());
}

// The manual injection's caption is made when the mode is switched on, often on a scaled window: its
// 24 points (10 in the interactive view's info box) are design sizes shown at the window's scale.
TEST_F(Injector_Panels_Test, ManualInjectionCaptionFollowsTheScaleWheneverItIsMade)
{
    Injector_Panels_Rebuild();
    GEN_Inject_Set_Overlay_Create();
    // The caption's size at design scale with and without the interactive view: 32 pixels for the
    // plain panel and 13 for the view's info box.
    const struct
    {
        bool view;
        int design; // pixels
    } kinds[] = {{false, 32}, {true, 13}};
    for (const auto &kind : kinds)
        for (const int made_at : {100, 135, 170, 190})
            for (const int shown : {made_at, 100, 135}) {
                SCOPED_TRACE(testing::Message() << (kind.view ? "view" : "plain") << ", made at " << made_at
                                                << " %, shown at " << shown << " %");
                Settings.F1_Design = kind.view;
                GEN_Scale_Panel(form->Panel_Orvix, made_at);
                form->Menu_Tools_Stroke->setChecked(true);
                Config_Editor_Implementation::Instance().Inject_Set_Panel_Build();
                QLabel *caption = form->Label_GEN_Inject_Set;
                // Checked once as made and again after the change of scale. The first catches a
                // caption made at the wrong size, the second one that does not follow the window.
                EXPECT_EQ(caption->font().pixelSize(), GEN_Scaled(kind.design, made_at));
                GEN_Scale_Panel(form->Panel_Orvix, shown);
                EXPECT_EQ(caption->font().pixelSize(), GEN_Scaled(kind.design, shown));
                EXPECT_TRUE(caption->font().bold());
                // The mode is switched off at the end of each pass, so that the next pass switches
                // it on afresh at its own scale and view setting.
                form->Menu_Tools_Stroke->setChecked(false);
                Config_Editor_Implementation::Instance().Inject_Set_Panel_Build();
            }
    Settings.F1_Design = false;
    GEN_Scale_Panel(form->Panel_Orvix, 100);
}

// ---- The type picture -------------------------------------------------------------------------------

class Injector_Picture_Test : public Injector_Form_Test
{
protected:
    // The base class must run first, since the form and its pages are used below. A failed assert
    // ends the set-up, and the test body is then not run.
    void SetUp() override
    {
        Injector_Form_Test::SetUp();
        ASSERT_TRUE(dir.isValid());
        dir.Make(QStringLiteral("Injectors"));
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The file carries the list entry's text as its name; this is how a type finds its
        // picture. REG gets no file, which gives the case without a picture.
        ASSERT_TRUE(picture.save(dir.path() + QStringLiteral("/Injectors/MATRIX.jpg"), "JPG"));
        // The type box and the six timing edits (made here when the page has none of them).
        QWidget *group = CFG_Pages()->GroupBox_CFG_GI;
        combo = form->findChild<QComboBox *>(QStringLiteral("ComboBox_CFG_GI_Type"));
        if (!combo) {
            // The group box is the parent and owns the new box, so the test does not delete it.
            combo = new QComboBox(group);
            combo->setObjectName(QStringLiteral("ComboBox_CFG_GI_Type"));
        }
        // The page's own box is filled at start-up; here it holds three names, one with a picture.
        if (combo->findText(QStringLiteral("MATRIX")) < 0) {
            combo->clear();
            combo->addItems({QStringLiteral("VALTEK 3 Om"), QStringLiteral("MATRIX"), QStringLiteral("REG")});
        }
        const char *names[] = {"EditFloat_CFG_GI_ImpStart", "EditFloat_CFG_GI_ImpDC", "Edit_CFG_GI_ImpFreq",
                               "UpDown_CFG_GI_ImpFreq",     "EditFloat_CFG_GI_PCM_Fac", "EditFloat_CFG_GI_Season"};
        int y = 60;
        for (const char *name : names) {
            QWidget *w = form->findChild<QWidget *>(QLatin1String(name));
            if (!w) {
                w = new QLineEdit(group);
                w->setObjectName(QLatin1String(name));
                w->setGeometry(100, y, 80, 20);
            }
            w->show();
            edits << w;
            // y moves on for found widgets too. Edits made here are 20 high at steps of 22, so
            // they do not overlap, and six of them together cover the area from (100, 60), 80 wide
            // and 130 high.
            y += 22;
        }
    }

    // Highlights an entry in the list without choosing it, then shows the picture as hovering
    // would. The highlighted item of the view counts, not the combo box's own selection.
    void Hover(const QString &name)
    {
        combo->view()->setCurrentIndex(combo->model()->index(combo->findText(name), 0));
        Config_Editor_Implementation::Instance().Injector_Picture_Show();
    }

    Temp_Program_Dir dir;
    QComboBox *combo = nullptr;
    // The six timing widgets the picture covers, whether found on the page or made in SetUp. Their
    // parents own them.
    QList<QWidget *> edits;
};

TEST_F(Injector_Picture_Test, ThePictureCoversTheTimingEditsAndAMissingOneLeavesThem)
{
    Hover(QStringLiteral("MATRIX"));
    ASSERT_TRUE(CFG_Pages()->Image_CFG_GI_Type);
    EXPECT_FALSE(CFG_Pages()->Image_CFG_GI_Type->isHidden());
    EXPECT_FALSE(CFG_Pages()->Image_CFG_GI_Type->pixmap().isNull());
    for (QWidget *w : edits)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // Starts empty, and uniting an empty rectangle with another gives the other. The result is the
    // smallest rectangle around the six edits, which the picture must fill exactly.
    QRect place;
    for (QWidget *w : edits)
        place = place.united(w->geometry());
    EXPECT_EQ(CFG_Pages()->Image_CFG_GI_Type->geometry(), place);

    // Going from a type with a picture to one without must hide the old picture and bring the
    // edits back, not leave the last picture standing.
    Hover(QStringLiteral("REG")); // no file, no picture
    EXPECT_TRUE(CFG_Pages()->Image_CFG_GI_Type->isHidden());
    for (QWidget *w : edits)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();

    // The picture is shown again first, so that closing the list has something to undo.
    Hover(QStringLiteral("MATRIX"));
    ComboBox_CFG_GI_TypeCloseUp(); // closing the list puts the edits back
    EXPECT_TRUE(CFG_Pages()->Image_CFG_GI_Type->isHidden());
    for (QWidget *w : edits)
        EXPECT_FALSE(w->isHidden());
}

// The list's opening hooks the hover: moving the mouse over an item shows its picture; closing the
// list puts the edits back.
TEST_F(Injector_Picture_Test, HoveringTheOpenListShowsThePicture)
{
    Injector_Type_Preview_Install();
    Injector_Type_Preview_Install(); // once per box
    combo->showPopup();
    ASSERT_TRUE(Wait_Until([&] { return combo->view()->isVisible(); }, Event_Timeout, "the list open"));
    const QModelIndex matrix = combo->model()->index(combo->findText(QStringLiteral("MATRIX")), 0);
    // The current item is set by hand, so the picture does not depend on how the list itself
    // reacts to a synthetic mouse move.
    combo->view()->setCurrentIndex(matrix);
    const QPoint at = combo->view()->visualRect(matrix).center();
    // An item view gets its mouse events through its viewport, so the position is in the
    // viewport's coordinates and the event is sent there. sendEvent returns only after the event
    // is handled, so the result can be checked at once.
    QMouseEvent move(QEvent::MouseMove, at, combo->view()->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(combo->view()->viewport(), &move);
    ASSERT_TRUE(CFG_Pages()->Image_CFG_GI_Type);
    EXPECT_FALSE(CFG_Pages()->Image_CFG_GI_Type->isHidden());
    EXPECT_TRUE(edits.first()->isHidden());
    combo->hidePopup();
    // The list may take a moment to disappear, so the test waits for it before it looks at the
    // picture and the edits.
    ASSERT_TRUE(Wait_Until([&] { return !combo->view()->isVisible(); }, Event_Timeout, "the list closed"));
    EXPECT_TRUE(CFG_Pages()->Image_CFG_GI_Type->isHidden());
    EXPECT_FALSE(edits.first()->isHidden());
}

TEST_F(Injector_Picture_Test, NoSelectionNoPicture)
{
    combo->view()->setCurrentIndex(QModelIndex());
    Config_Editor_Implementation::Instance().Injector_Picture_Show();
    // The picture's label may not have been created yet; a missing label and a hidden one both
    // count as no picture.
    EXPECT_TRUE(!CFG_Pages()->Image_CFG_GI_Type || CFG_Pages()->Image_CFG_GI_Type->isHidden());
    for (QWidget *w : edits)
        EXPECT_FALSE(w->isHidden());
}

} // namespace
