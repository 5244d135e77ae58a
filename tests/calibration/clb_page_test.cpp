// The calibration page on the main window, offscreen: a drag on Image_CLB sends the curve on
// release, keys move one point, the readouts and both views draw.
#include "calibration/clb_model.h"
#include "calibration/clb_page.h"
#include "core/globals.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/ident.h"
#include "core/prm_file.h"
#include "link/live_data.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "core_ui/user_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CalibrationPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.Send_Immediately = true;
        Settings.All_Togetheer = false; // the curve alone, not widened to everything
        Config_Object = Config_Class{};
        FW_Ident = FW_Ident_Class{};
        FW_Ident.FW_Version_Number = 300;
        CFG_Transfer = CFG_Transfer_State_Class{};
        Fakes_Reset();
        Fakes().Config_Editor.On_TMP_Table_Files_Check_All = [] { return true; };
        Action_Queue_Clear();
        form = new TForm_Orvix;
        Form_Orvix = form;
        form->resize(816, 598);
        Calibration().CLB_Geometry_Init();
    }
    void TearDown() override
    {
        Link_Connected = false;
        Live = Live_Values_Record{};
        Action_Queue_Clear();
        Form_Orvix = nullptr;
        delete form;
        Settings = Settings_Class{};
    }

    // Image_CLB pixels of a diagram value (design size scaled to the image's current size).
    QPoint At(std::int32_t petrol, std::int32_t value) const
    {
        const CLB_Model &m = CLB();
        const QLabel *image = form->Image_CLB;
        const int x = CLB_Petrol_To_X(m, petrol) + 30, y = CLB_Value_To_Y(m, value) + 20;
        return {x * image->width() / CLB_Page.W0, y * image->height() / CLB_Page.H0};
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), form->Image_CLB->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QApplication::sendEvent(form->Image_CLB, &e);
    }
    bool Queued(std::uint8_t code) const
    {
        for (int i = 1; i <= Action_Queue.Count; ++i)
            if (Action_Queue.Slot[i] == code)
                return true;
        return false;
    }

    TForm_Orvix *form = nullptr;
};

TEST_F(CalibrationPage, ADragOnTheImageSendsTheCurveOnRelease)
{
    Link_Connected = true;
    const CLB_Nine before = CLB().Points.Gas;
    Mouse(QEvent::MouseMove, At(6000, 7520)); // hover picks point 3
    EXPECT_EQ(CLB().Diagram.Gas_Selected, 3);
    Mouse(QEvent::MouseButtonPress, At(6000, 7520));
    Mouse(QEvent::MouseMove, At(6000, 9000));
    EXPECT_FALSE(Queued(13)) << "nothing is sent while the button is down";
    Mouse(QEvent::MouseButtonRelease, At(6000, 9000));
    EXPECT_TRUE(Queued(13));
    EXPECT_GT(CLB().Points.Gas[3], 8500);
    EXPECT_LT(CLB().Points.Gas[3], 9500);
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8})
        EXPECT_EQ(CLB().Points.Gas[size_t(i)], before[size_t(i)]) << i;
    EXPECT_EQ(CLB().Diagram.Gas_Selected, -1);
}

TEST_F(CalibrationPage, NothingIsSentWithoutAConnectionOrWithoutSendImmediately)
{
    for (const auto &[connected, immediately] : {std::pair{false, true}, std::pair{true, false}}) {
        Link_Connected = connected;
        Settings.Send_Immediately = immediately;
        Action_Queue_Clear();
        Mouse(QEvent::MouseMove, At(9000, 10280));
        Mouse(QEvent::MouseButtonPress, At(9000, 10280));
        Mouse(QEvent::MouseMove, At(9000, 11000));
        Mouse(QEvent::MouseButtonRelease, At(9000, 11000));
        EXPECT_FALSE(Queued(13)) << connected << immediately;
    }
}

TEST_F(CalibrationPage, AClickWithoutAPointChangesNothingAndSendsTheCurveAsItStands)
{
    Link_Connected = true;
    const CLB_Nine before = CLB().Points.Gas;
    Mouse(QEvent::MouseMove, At(3000, 25000));
    Mouse(QEvent::MouseButtonPress, At(3000, 25000));
    Mouse(QEvent::MouseMove, At(3500, 20000));
    Mouse(QEvent::MouseButtonRelease, At(3500, 20000));
    EXPECT_TRUE(Queued(13));
    EXPECT_EQ(CLB().Points.Gas, before);
}

TEST_F(CalibrationPage, BothViewsDrawAndTheFactorViewRescales)
{
    const QImage gas = CLB_Page.Last_Image;
    ASSERT_FALSE(gas.isNull());
    EXPECT_EQ(gas.size(), QSize(CLB_Page.W0, CLB_Page.H0));
    form->CheckBox_CLB_AltDiagram->click();
    EXPECT_TRUE(Settings.CLB_Diagram);
    EXPECT_EQ(CLB().Scale.Max, 25000);
    EXPECT_NE(CLB_Page.Last_Image, gas);
    EXPECT_EQ(form->Label_CLB_Y_Left->text().isEmpty(), false);
    // With the map shown the left bar is the pressure axis in both views.
    Window_Fakes().Main_Window.On_Color_Get = [](int item) { return TColor(item); };
    Settings.CLB_Map_Points = true;
    CLB_Page_Diagram_Draw();
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(10, 100), TColor_To_QColor(18));
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(CLB_Page.W0 - 10, 100), TColor_To_QColor(84));
    form->CheckBox_CLB_AltDiagram->click();
    EXPECT_EQ(CLB().Scale.Max, 32000);
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(10, 100), TColor_To_QColor(18));
    EXPECT_EQ(CLB_Page.Last_Image.pixelColor(CLB_Page.W0 - 10, 100), TColor_To_QColor(12));
    Window_Fakes().Main_Window.On_Color_Get = nullptr;
}

TEST_F(CalibrationPage, LinkLostClearsTheIdlePoints)
{
    form->CheckBox_CLB_IdleRun->setChecked(true);
    CLB_Page_Link_Lost();
    EXPECT_EQ(CLB().Diagram.Idle_Points, 0);
    EXPECT_FALSE(form->CheckBox_CLB_IdleRun->isChecked());
    form->CheckBox_CLB_IdleRun->click(); // ticked again while 0: back to 2
    EXPECT_EQ(CLB().Diagram.Idle_Points, 2);
}

TEST_F(CalibrationPage, MaximumRpmReadoutForSequentialInjection)
{
    Settings.CLB_Max_RPM = true;
    auto *seq = form->findChild<QWidget *>(QStringLiteral("RadioButton_CFG_PI_Inj_Seq"));
    if (seq)
        seq->setProperty("checked", true);
    Live.Live_Work_Mode = 4; // on gas
    Live.Live_Petrol_Avg = 20000;
    Live.Live_Gas_Avg = 20000;
    CLB_Page_Diagram_Draw();
    if (seq)
        EXPECT_EQ(form->Label_CLB_Max_RPM_Data->text().section(u' ', 0, 0), QStringLiteral("6000"));
    else
        EXPECT_EQ(form->Label_CLB_Max_RPM_Data->text().section(u' ', 0, 0), QStringLiteral("1500"));
}

TEST_F(CalibrationPage, MapColumnsFromTheControllerAreBoundedByTheCells)
{
    QTemporaryDir dir;
    Decoders.CLB_Map_Cells = 200; // more columns than the learned map holds
    for (int i = 0; i < CLB_Map_Size; ++i)
        Decoders.CLB_Map_Gas[i] = 50;
    CLB_Page_Diagram_Draw();
    PRM_Load_Or_New(dir.filePath(QStringLiteral("car.cfg")));
    Calibration().CLB_Car_File_Write();
    EXPECT_TRUE(PRM_Get_Integer(QStringLiteral("MAP_Gas_32")).has_value());
    EXPECT_FALSE(PRM_Get_Integer(QStringLiteral("MAP_Gas_33")).has_value());
    PRM_Free();
    Decoders = Decoders_State_Class{};
}

} // namespace
