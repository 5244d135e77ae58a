// Configuration page 9 in diagram mode: a drag on Image_FAC sends the curves on release, arrow
// keys report the change, the view switch shows the numeric panel or the diagram.
#include "calibration/fac_curves.h"
#include "calibration/clb_page_controls.h"
#include "calibration/fac_curves_page.h"
#include "calibration/fac_nd_controls.h"
#include "calibration/fac_numeric.h"
#include "mainwindow/calibration_window_interface.h"
#include "core/globals.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/calibration_data.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/param_lists.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "calibration_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class FacCurvesPage : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Calibration_Page_State_Reset();
        Config_Object = Config_Class{};
        Config_Object.Pressure_1_Bar = 1316;
        Config_Object.Supp_Power = 1200;
        Config_Object.Supp_DiffPress = 100;
        Config_Object.Supp_TempGas = 40;
        FAC_ND_Page_Register(); // page 9's numeric view, built with the window
        Open_Main_Window();
        // Page 9 of the configuration page on the screen.
        form->Panel_CLB->hide();
        form->Panel_CFG->show();
        form->Panel_CFG_Fac->show();
        FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->setChecked(true);
        FAC_Diagram_Init();
        FAC_View_Switch();
        form->show();
        FAC_Diagram_Page().Image_FAC->show();
        QApplication::processEvents();
        Link_Connected = true;
        CFG_Transfer.CFG_Controls_Ready = true;
        Action_Queue_Clear();
        CFG_Timer_Transmit()->stop();
    }
    void TearDown() override
    {
        Page_Builders.FAC_Numeric = nullptr;
        CFG_Timer_Transmit()->stop();
        Action_Queue_Clear();
        Link_Connected = false;
        Close_Main_Window();
        FAC_Page = FAC_Page_Controls{};
        FAC_Diagram = FAC_Diagram_State_Class{};
        Config_Object = Config_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
    }

    // Widget position of point p of curve c.
    QPoint Widget_Point(int c, int p) const
    {
        const QLabel *image = FAC_Diagram_Page().Image_FAC;
        const int x = FAC_Diagram.Left_Margin + FAC_X(c, FAC_Axis(c, p));
        const int y = FAC_Diagram.Top_Margin + FAC_Y(FAC_Factor(c, p));
        return {x * image->width() / FAC_Diagram.W0, y * image->height() / FAC_Diagram.H0};
    }
};

TEST_F(FacCurvesPage, TheDefaultCurvesAreShownWithTheirCheckBoxes)
{
    EXPECT_TRUE(FAC_Page.Curve_Boxes[3]->isChecked());
    EXPECT_EQ(FAC_Page.Curve_Boxes[4]->objectName(), QStringLiteral("CheckBox_CFG_Fac_DD_Vacuum"));
    EXPECT_EQ(DATA_Factor_To_Raw(FAC_Factor(3, 0)), 163);
    ASSERT_FALSE(FAC_Diagram_Page().Image_FAC->pixmap().isNull());
    EXPECT_EQ(FAC_Page.Image.size(), QSize(440, 320));
    // Unticking a curve through its caption hides it.
    QTest::mouseClick(FAC_Page.Curve_Labels[3], Qt::LeftButton);
    EXPECT_FALSE(FAC_Page.Curve_Boxes[3]->isChecked());
    EXPECT_FALSE(FAC_Diagram.Shown[3]);
}

TEST_F(FacCurvesPage, ACurveBoxTickedByTheFirmwareFeaturesIsDrawnWithItsLiveMarker)
{
    // The vaporiser curve's box is ticked by program when the firmware has the curve; nobody
    // clicks it, and the curve and its live marker show at once.
    QCheckBox *box = FAC_Page.Curve_Boxes[5];
    ASSERT_FALSE(box->isChecked());
    ASSERT_FALSE(FAC_Diagram.Shown[5]);
    for (int p = 0; p < 8; ++p)
        FAC_Factor(5, p) = 10000;
    FAC_Diagram.Live_Factor[5] = 12000;
    const auto yellow_rings = [] {
        int n = 0;
        for (int y = 0; y < FAC_Page.Image.height(); ++y)
            for (int x = 0; x < FAC_Page.Image.width(); ++x)
                n += FAC_Page.Image.pixelColor(x, y) == QColor(Qt::yellow);
        return n;
    };
    const int markers_before = yellow_rings();
    box->setChecked(true);
    EXPECT_TRUE(FAC_Diagram.Shown[5]);
    EXPECT_GT(yellow_rings(), markers_before) << "the live marker of curve 5";
    const QPoint point = Widget_Point(5, 4);
    const QPoint image_point(point.x() * FAC_Diagram.W0 / FAC_Diagram_Page().Image_FAC->width(),
                             point.y() * FAC_Diagram.H0 / FAC_Diagram_Page().Image_FAC->height());
    EXPECT_EQ(FAC_Page.Image.pixelColor(image_point), FAC_Curve_Color(5)) << "a point of curve 5";
    // Unticked by program, it goes again; the default selection keeps the boxes as they were.
    box->setChecked(false);
    EXPECT_FALSE(FAC_Diagram.Shown[5]);
    FAC_Diagram.Shown[5] = true;
    FAC_Boxes_From_Shown();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(FAC_Diagram.Shown[1] == FAC_Page.Curve_Boxes[1]->isChecked());
}

TEST_F(FacCurvesPage, DragOnTheImageSendsTheCurvesOnRelease)
{
    const QPoint from = Widget_Point(3, 2);
    const std::int32_t before = FAC_Factor(3, 2);
    QTest::mousePress(FAC_Diagram_Page().Image_FAC, Qt::LeftButton, {}, from);
    ASSERT_EQ(FAC_Diagram.Selected_Point, 2);
    ASSERT_EQ(FAC_Diagram.Current_Curve, 3);
    EXPECT_TRUE(FAC_Diagram.Dragging);
    QTest::mouseMove(FAC_Diagram_Page().Image_FAC, from - QPoint(0, 30));
    EXPECT_EQ(Action_Queue_Take(), 0) << "nothing is sent while dragging";
    QTest::mouseRelease(FAC_Diagram_Page().Image_FAC, Qt::LeftButton, {}, from - QPoint(0, 30));
    EXPECT_FALSE(FAC_Diagram.Dragging);
    EXPECT_GT(FAC_Factor(3, 2), before + 2000);
    EXPECT_EQ(Action_Queue_Take(), 32);
}

TEST_F(FacCurvesPage, AClickThatPicksAPointChangesNothing)
{
    // Five curves apart from each other, so that the pointer finds the curve it was put on.
    FAC_Page.Curve_Boxes[5]->setChecked(true);
    for (int c = 1; c <= 5; ++c) {
        FAC_Curve_Factory(c);
        for (int p = 0; p < 8; ++p)
            FAC_Factor(c, p) = 3000 + 2800 * (c - 1) + 100 * p;
    }
    FAC_Diagram_Draw();
    struct Row
    {
        int curve, point;
        QPoint at, release; // the press beside the point, the release beside the press
    };
    std::vector<Row> rows;
    const QPoint beside[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int c = 1; c <= 5; ++c) {
        for (const int p : {2, 5})
            for (const QPoint at : beside)
                rows.push_back({c, p, at, {}});
        // The end points sit on the plot's edge: beside them up and down only.
        for (const int p : {0, 7})
            for (const QPoint at : {QPoint(0, 1), QPoint(0, -1)})
                rows.push_back({c, p, at, {}});
        // A hand that shakes by a pixel between press and release.
        rows.push_back({c, 3, {}, {1, 0}});
        rows.push_back({c, 4, {0, 1}, {0, -1}});
    }
    QLabel *image = FAC_Diagram_Page().Image_FAC;
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "curve " << row.curve << " point " << row.point << " pressed at ("
                                        << row.at.x() << ", " << row.at.y() << "), released "
                                        << row.release.x() << ", " << row.release.y() << " further");
        const auto table = Calibration_Data.FAC_Curve_Table;
        Action_Queue_Clear();
        CFG_Transfer.CFG_Write_Pending = false;
        const QPoint press = Widget_Point(row.curve, row.point) + row.at;
        QTest::mousePress(image, Qt::LeftButton, {}, press);
        ASSERT_EQ(FAC_Diagram.Current_Curve, row.curve);
        ASSERT_EQ(FAC_Diagram.Selected_Point, row.point);
        if (!row.release.isNull())
            QTest::mouseMove(image, press + row.release);
        QTest::mouseRelease(image, Qt::LeftButton, {}, press + row.release);
        EXPECT_FALSE(FAC_Diagram.Dragging);
        EXPECT_EQ(FAC_Diagram.Selected_Point, row.point) << "the click keeps the point picked";
        for (int c = 1; c <= 5; ++c) {
            EXPECT_EQ(Calibration_Data.FAC_Curve_Table[size_t(c)].Axis, table[size_t(c)].Axis) << "axes of curve " << c;
            EXPECT_EQ(Calibration_Data.FAC_Curve_Table[size_t(c)].Correction, table[size_t(c)].Correction)
                << "factors of curve " << c;
        }
        EXPECT_EQ(Action_Queue_Take(), 0) << "nothing is sent";
        EXPECT_FALSE(CFG_Transfer.CFG_Write_Pending);
        EXPECT_FALSE(CFG_Timer_Transmit()->isActive());
        Calibration_Data.FAC_Curve_Table = table; // the next row starts from the same curves
        FAC_Diagram_Draw();
    }
    // A drag from the same place still moves the point, and sends it once released.
    const QPoint from = Widget_Point(4, 5);
    const std::int32_t before = FAC_Factor(4, 5);
    QTest::mousePress(image, Qt::LeftButton, {}, from);
    QTest::mouseMove(image, from - QPoint(0, 20));
    QTest::mouseRelease(image, Qt::LeftButton, {}, from - QPoint(0, 20));
    EXPECT_GT(FAC_Factor(4, 5), before + 1000);
    EXPECT_EQ(Action_Queue_Take(), 32);
}

// A read that lands while the button holds a point (R, or the controller read again after a lost
// link) changes the curves under the hold; a release that moved nothing sends nothing, and the
// curves stay as read, also after a hand that shook a pixel.
TEST_F(FacCurvesPage, AReadDuringAClickIsNotSentAsAMove)
{
    QLabel *image = FAC_Diagram_Page().Image_FAC;
    for (const QPoint shake : {QPoint(), QPoint(1, 0)}) {
        SCOPED_TRACE(testing::Message() << "shaken by " << shake.x());
        Action_Queue_Clear();
        CFG_Transfer.CFG_Write_Pending = false;
        const QPoint press = Widget_Point(3, 2);
        QTest::mousePress(image, Qt::LeftButton, {}, press);
        ASSERT_TRUE(FAC_Diagram.Dragging);
        // What the controller answers: the fifth curve's point 6 one axis unit further.
        auto read = Calibration_Data.FAC_Curve_Table;
        read[5].Axis[6] += 1;
        read[3].Correction[4] += 7;
        Calibration_Data.FAC_Curve_Table = read;
        if (!shake.isNull())
            QTest::mouseMove(image, press + shake);
        QTest::mouseRelease(image, Qt::LeftButton, {}, press + shake);
        EXPECT_EQ(Action_Queue_Take(), 0) << "nothing is sent";
        EXPECT_FALSE(CFG_Transfer.CFG_Write_Pending);
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[5].Axis, read[5].Axis) << "the curves as read";
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[3].Correction, read[3].Correction) << "the curves as read";
    }
    // A drag after it still sends.
    const QPoint from = Widget_Point(3, 2);
    QTest::mousePress(image, Qt::LeftButton, {}, from);
    QTest::mouseMove(image, from - QPoint(0, 20));
    QTest::mouseRelease(image, Qt::LeftButton, {}, from - QPoint(0, 20));
    EXPECT_EQ(Action_Queue_Take(), 32);
}

// A drag straight sideways moves a point along its axis only: its factor keeps its byte, and an end
// point, which has no axis to go along, stays as it is and nothing is sent.
TEST_F(FacCurvesPage, ASidewaysDragKeepsTheFactorOfThePoint)
{
    // Five curves apart from each other, their factors as the controller gives them (whole bytes).
    FAC_Page.Curve_Boxes[5]->setChecked(true);
    for (int c = 1; c <= 5; ++c) {
        FAC_Curve_Factory(c);
        for (int p = 0; p < 8; ++p)
            FAC_Factor(c, p) = DATA_Factor_From_Raw(40 + 36 * (c - 1) + p);
    }
    FAC_Diagram_Draw();
    QLabel *image = FAC_Diagram_Page().Image_FAC;
    for (int c = 1; c <= 5; ++c) {
        for (const int p : {0, 2, 3, 5, 7}) {
            for (const int dx : {-15, 15}) {
                SCOPED_TRACE(testing::Message() << "curve " << c << " point " << p << " by " << dx);
                const auto table = Calibration_Data.FAC_Curve_Table;
                Action_Queue_Clear();
                CFG_Transfer.CFG_Write_Pending = false;
                const QPoint press = Widget_Point(c, p);
                QTest::mousePress(image, Qt::LeftButton, {}, press);
                ASSERT_EQ(FAC_Diagram.Current_Curve, c);
                ASSERT_EQ(FAC_Diagram.Selected_Point, p);
                QTest::mouseMove(image, press + QPoint(dx / 2, 0));
                QTest::mouseMove(image, press + QPoint(dx, 0));
                QTest::mouseRelease(image, Qt::LeftButton, {}, press + QPoint(dx, 0));
                const FAC_Curve_Record &now = Calibration_Data.FAC_Curve_Table[size_t(c)];
                for (int i = 0; i < 8; ++i)
                    EXPECT_EQ(DATA_Factor_To_Raw(now.Correction[size_t(i)]),
                              DATA_Factor_To_Raw(table[size_t(c)].Correction[size_t(i)])) << "factor byte of point " << i;
                EXPECT_EQ(now.Correction, table[size_t(c)].Correction);
                if (p == 0 || p == 7) {
                    EXPECT_EQ(now.Axis, table[size_t(c)].Axis);
                    EXPECT_EQ(Action_Queue_Take(), 0) << "nothing is sent";
                    EXPECT_FALSE(CFG_Transfer.CFG_Write_Pending);
                } else {
                    EXPECT_EQ(dx < 0, now.Axis[size_t(p)] < table[size_t(c)].Axis[size_t(p)]) << "the axis follows";
                    EXPECT_NE(now.Axis[size_t(p)], table[size_t(c)].Axis[size_t(p)]);
                    EXPECT_EQ(Action_Queue_Take(), 32);
                }
                Calibration_Data.FAC_Curve_Table = table; // the next row starts from the same curves
                FAC_Diagram_Draw();
            }
        }
    }
}

TEST_F(FacCurvesPage, ArrowKeysReportTheChangeForTheQuietTime)
{
    Calibration_Hot_Keys().FAC_Point_Key_Select('2');
    ASSERT_EQ(FAC_Diagram.Selected_Point, 2);
    const std::int32_t before = FAC_Factor(1, 2);
    Calibration_Hot_Keys().FAC_Point_Key_Move(38);
    EXPECT_GT(FAC_Factor(1, 2), before);
    EXPECT_TRUE(CFG_Timer_Transmit()->isActive());
    EXPECT_EQ(CFG_Pending_ID, 32);
    Calibration_Hot_Keys().FAC_Point_Unselect();
    EXPECT_EQ(FAC_Diagram.Selected_Point, -1);
}

// A key that moves nothing sends nothing: the end point sideways, a factor at 00 down, one at FF up.
// Before, each of these presses sent the curves.
TEST_F(FacCurvesPage, AnArrowKeyThatMovesNothingSendsNothing)
{
    FAC_Diagram.Current_Curve = 1;
    Calibration_Hot_Keys().FAC_Point_Key_Select('7');
    ASSERT_EQ(FAC_Diagram.Selected_Point, 7);
    const FAC_Curve_Record before = Calibration_Data.FAC_Curve_Table[1];
    const int pending = CFG_Transfer.Pending_Count;
    for (const std::uint16_t key : {37, 39}) {
        Calibration_Hot_Keys().FAC_Point_Key_Move(key);
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[1].Axis, before.Axis) << key;
        EXPECT_EQ(Calibration_Data.FAC_Curve_Table[1].Correction, before.Correction) << key;
        EXPECT_FALSE(CFG_Timer_Transmit()->isActive()) << key;
        EXPECT_EQ(CFG_Transfer.Pending_Count, pending) << key;
    }
    Calibration_Hot_Keys().FAC_Point_Key_Select('2');
    for (const auto &[factor, key] : {std::pair{0, 40}, std::pair{FAC_Factor_Max, 38}}) {
        FAC_Factor(1, 2) = factor;
        Calibration_Hot_Keys().FAC_Point_Key_Move(std::uint16_t(key));
        EXPECT_EQ(FAC_Factor(1, 2), factor) << key;
        EXPECT_FALSE(CFG_Timer_Transmit()->isActive()) << key;
        EXPECT_EQ(CFG_Transfer.Pending_Count, pending) << key;
    }
    // A key that moves the point sends.
    Calibration_Hot_Keys().FAC_Point_Key_Move(40);
    EXPECT_LT(FAC_Factor(1, 2), FAC_Factor_Max);
    EXPECT_TRUE(CFG_Timer_Transmit()->isActive());
    EXPECT_EQ(CFG_Pending_ID, 32);
}

TEST_F(FacCurvesPage, ViewSwitchShowsTheNumericPanelOrTheDiagram)
{
    // The numeric view's panel (made here when the page has none).
    auto *numeric = form->findChild<QFrame *>(QStringLiteral("Panel_CFG_Fac_Numeric"));
    if (!numeric) {
        numeric = new QFrame(form->Panel_CFG_Fac);
        numeric->setObjectName(QStringLiteral("Panel_CFG_Fac_Numeric"));
    }
    FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->click();
    EXPECT_FALSE(Config_Object.FAC_Diagram_ON);
    EXPECT_TRUE(FAC_Diagram_Page().Image_FAC->isHidden());
    EXPECT_FALSE(numeric->isHidden());
    EXPECT_TRUE(CFG_Timer_Transmit()->isActive());
    EXPECT_EQ(CFG_Pending_ID, 85);
    FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->click();
    EXPECT_TRUE(Config_Object.FAC_Diagram_ON);
    EXPECT_FALSE(FAC_Diagram_Page().Image_FAC->isHidden());
    EXPECT_TRUE(numeric->isHidden());
}

TEST_F(FacCurvesPage, TheDefaultButtonServesTheNumericViewToo)
{
    FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->click();
    ASSERT_FALSE(Config_Object.FAC_Diagram_ON);
    ASSERT_TRUE(FAC_Diagram_Page().Image_FAC->isHidden());
    EXPECT_FALSE(FAC_Diagram_Page().Button_CFG_Fac_Default->isHidden()) << "reachable in the numeric view";
    EXPECT_EQ(FAC_Diagram_Page().Button_CFG_Fac_Default->parentWidget(), FAC_Diagram_Page().Panel_CFG_Fac_Diagram);
    EXPECT_FALSE(FAC_Diagram_Page().Panel_CFG_Fac_Diagram->isHidden());
    FAC_Numeric_Connect(); // the numeric edits store through their handlers
    ASSERT_NE(FAC_ND_Page(), nullptr);
    FAC_ND_Page()->Button_CFG_Fac_Clear->click();
    ASSERT_EQ(Config_Object.Infl_DiffPress_S, 0);
    FAC_Diagram_Page().Button_CFG_Fac_Default->click();
    EXPECT_EQ(Config_Object.Infl_DiffPress_S, 10);
    EXPECT_EQ(Config_Object.Infl_TempGas_B, 10);
    EXPECT_EQ(Config_Object.Infl_Power, 35);
    // In the diagram view it still lays the default curves.
    FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->click();
    EXPECT_FALSE(FAC_Diagram_Page().Button_CFG_Fac_Default->isHidden());
    for (int p = 0; p < 8; ++p)
        FAC_Factor(3, p) = 10000;
    FAC_Diagram_Page().Button_CFG_Fac_Default->click();
    EXPECT_EQ(DATA_Factor_To_Raw(FAC_Factor(3, 0)), 163);
}

TEST_F(FacCurvesPage, TheViewSwitchIsSentAlsoWithoutSendImmediately)
{
    Settings.Send_Immediately = false;
    FAC_Diagram_Page().CheckBox_CFG_Fac_Diagram->click();
    EXPECT_FALSE(Config_Object.FAC_Diagram_ON);
    EXPECT_TRUE(CFG_Timer_Transmit()->isActive());
    EXPECT_EQ(CFG_Pending_ID, 85);
}

TEST_F(FacCurvesPage, GridCheckBoxKeepsItsSetting)
{
    const bool before = Settings.FAC_Infl_Grid;
    FAC_Diagram_Page().CheckBox_CFG_Fac_DD_Grid->click();
    EXPECT_EQ(Settings.FAC_Infl_Grid, !before);
}

} // namespace
