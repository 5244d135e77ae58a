// The DIC learned-map display: columns and learned cells, the status message for the configuration,
// firmware and live values, the bars, and the display on the calibration page with its window.
#include "calibration/clb_page.h"
#include "calibration/clb_page_controls.h"
#include "calibration/dic_display.h"
#include "calibration/form_dic.h"
#include "core/calibration_interface.h"
#include "core/globals.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "core_ui/lng_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "support/fake_windows.h"
#include "support/wait_until.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "core_ui/calibration_language_interface.h"
#include "link/calibration_link_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "mainwindow/calibration_window_interface.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Placeholder texts M0 to M25, so an expected message names the index of the text that was chosen
// and not its wording: "M17 2.5 sec" is text 17 followed by the seconds.
std::array<QString, 26> Texts()
{
    std::array<QString, 26> t;
    for (int n = 0; n < 26; ++n)
        t[size_t(n)] = QStringLiteral("M%1").arg(n);
    return t;
}

// A warm engine idling at 30 kPa with DIC on, all preconditions met, new firmware.
DIC_Inputs Idling()
{
    // The base case for the status tests. Each test or row changes only the fields it is about, so
    // a value altered here shifts the expected messages of many rows.
    DIC_Inputs in;
    in.Auto_Corr_MAP = in.DIC_Adaptation_ON = in.DIC_Idle_Run_ON = in.DIC_Power_ON = true;
    in.Save_Map = true;
    in.OBD_Sensitiv = 10;
    in.OBD_Idle_Run = 30; // 3.0 ms
    in.OBD_Vacuum = 50;
    in.SaveMap_TempVap = 40;
    in.SaveMap_RPM_From = 1500;
    in.SaveMap_RPM_To = 3500;
    in.Power_Feature = true;
    in.Dated_2016_11_16 = true;
    in.RPM = 800;
    in.Press_Coll = 30;
    // Tenths of a degree: 600 is 60.0 °C, above the 40 °C of SaveMap_TempVap. The cold row uses
    // 399, which is 39.9 °C and just too low.
    in.Temp_Vap = 600;
    in.Petrol_Avg = 2500;
    // 255 stands for no point in creation. With 40 here the status would stop at the "M17 2.5 sec"
    // message before it reaches the idle-run and power steps.
    in.Status.Point_State = 255;
    return in;
}

DIC_Inputs Cruising()
{
    // Only the operating point differs from Idling(): 2500 rpm lies inside the recording range of
    // 1500 to 3500, so the power step (mode 2) is judged and not the idle run.
    DIC_Inputs in = Idling();
    in.RPM = 2500;
    in.Press_Coll = 70;
    in.Petrol_Avg = 6000;
    return in;
}

TEST(DIC_Columns, ColumnsOfPressures)
{
    const struct
    {
        // 68 and 69 kPa fall on either side of a column boundary, the same pair that separates an
        // accepted vacuum from the red M25 message in the status test. 90 kPa gives column 14, one
        // past the last column that can hold a learned cell.
        int kpa, column;
    } rows[] = {{40, 6}, {50, 8}, {68, 10}, {69, 11}, {85, 13}, {90, 14}, {0, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.kpa);
        EXPECT_EQ(DIC_Column_Of(row.kpa), row.column);
    }
    // With newer firmware the first column is that of the vacuum itself, here 10. Older firmware
    // gives column 6 for the same 68 kPa.
    EXPECT_EQ(DIC_First_Column_For(68, true), 10);
    EXPECT_EQ(DIC_First_Column_For(68, false), 6); // older firmware: 40 kPa
}

TEST(DIC_Columns, LearnedCells)
{
    // The arguments are cell value, column, first column and limit. The value is compared in
    // tenths as a whole number: 300 becomes 30 and meets the limit of 30, so equality counts.
    EXPECT_TRUE(DIC_Cell_Value_Learned(300, 8, 8, 30));
    EXPECT_FALSE(DIC_Cell_Value_Learned(299, 8, 8, 30)); // 29 below 30
    EXPECT_FALSE(DIC_Cell_Value_Learned(900, 7, 8, 30)); // before the first column
    EXPECT_FALSE(DIC_Cell_Value_Learned(900, 14, 8, 30)); // after the last
    // Column 13 is the last one that counts, which together with the row above fixes the upper end
    // of the range.
    EXPECT_TRUE(DIC_Cell_Value_Learned(900, 13, 8, 30));
}

TEST(DIC_Status_Bytes, TakenFromTheReplyWhenLongEnough)
{
    // Each byte holds its own index, so the value found in a status field is also the offset it
    // was read from.
    std::array<std::uint8_t, 40> reply{};
    for (int i = 0; i < 40; ++i)
        reply[size_t(i)] = std::uint8_t(i);
    // The flag selects the layout. Without it the four status bytes are bytes 8 to 11, so 12 bytes
    // are the shortest usable reply; with it they are bytes 36 to 39 and 40 bytes are needed.
    auto s = DIC_Status_From_Reply(reply.data(), 12, false);
    // Fatal on purpose: the lines below dereference the result, which is empty when the reply is
    // too short.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->IR_Learn, 8);
    EXPECT_EQ(s->Point_State, 11);
    EXPECT_FALSE(DIC_Status_From_Reply(reply.data(), 11, false));
    s = DIC_Status_From_Reply(reply.data(), 40, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->IR_Learn, 36);
    EXPECT_EQ(s->Point_State, 39);
    EXPECT_FALSE(DIC_Status_From_Reply(reply.data(), 39, true));
    // A sufficient length is not enough: a null reply must also give an empty result and not be
    // read.
    EXPECT_FALSE(DIC_Status_From_Reply(nullptr, 40, true));
}

TEST(DIC_Status, MessagesByPrecondition)
{
    const auto texts = Texts();
    // Some rows break two conditions at once to fix the order of the checks: map recording off
    // wins over sensors off (M24, not M21), and sensors off wins over the vacuum of 69 kPa (M21,
    // not M25).
    const struct
    {
        const char *name;
        std::function<void(DIC_Inputs &)> change;
        QString text;
        DIC_Tone tone;
        // 1 is the idle run and 2 is power. It stays 0 when a check common to both ends the
        // computation, such as a cold vaporiser; a speed outside the range is reported with mode 2
        // already set.
        int mode;
    } rows[] = {
        {"vacuum 68 kPa passes", [](DIC_Inputs &in) {
             in.OBD_Vacuum = 68;
             in.Gas_Mode = true;
             // The low nibble is petrol and the high nibble gas. In each, bit 3 marks the idle-run
             // points complete and the lower three bits count the power points, of which petrol
             // needs 4 and gas 3. So 0x88 is a finished idle run on both fuels, 0x24 has petrol 4
             // and gas 2 (gas short), and 0x33 has petrol 3 and gas 3 (petrol short).
             in.Status.Counters = 0x88;
             // With the points complete on gas, a factor other than 0 is shown as seconds (1 gives
             // "1.0 sec"); with 0 the message is M11 instead.
             in.Status.IR_Learn = 1;
         },
         "M3 1.0 sec", DIC_Tone::Normal, 1},
        {"vacuum 69 kPa", [](DIC_Inputs &in) { in.OBD_Vacuum = 69; }, "M25", DIC_Tone::Red, 0},
        {"sensors off", [](DIC_Inputs &in) { in.Sensor_OFF = true; in.OBD_Vacuum = 69; }, "M21", DIC_Tone::Red, 0},
        {"vacuum sensor error", [](DIC_Inputs &in) { in.Vacuum_Sensor_Error = true; }, "M10\n M22", DIC_Tone::Red, 0},
        {"map recording off", [](DIC_Inputs &in) { in.Save_Map = false; in.Sensor_OFF = true; }, "M10\n M24",
         DIC_Tone::Yellow, 0},
        {"cold vaporiser", [](DIC_Inputs &in) { in.Temp_Vap = 399; }, "M10 M18 40 \u00B0C", DIC_Tone::Normal, 0},
        {"speed below the range", [](DIC_Inputs &in) { in = Cruising(); in.RPM = 1400; }, "M10 M19 1500",
         DIC_Tone::Normal, 2},
        {"speed above the range", [](DIC_Inputs &in) { in = Cruising(); in.RPM = 3600; }, "M10 M20 3500",
         DIC_Tone::Normal, 2},
        {"petrol points fixed on petrol", [](DIC_Inputs &in) { in.CFG_Map_Fixed_Petrol_ON = true; }, "M10\n M23",
         DIC_Tone::Yellow, 0},
        {"point being created", [](DIC_Inputs &in) { in.Status.Point_State = 40; }, "M17 2.5 sec", DIC_Tone::Normal, 0},
        {"idle run, petrol points missing", [](DIC_Inputs &in) { in.Status.Counters = 0x00; }, "M14",
         DIC_Tone::Normal, 1},
        {"idle run, gas points missing", [](DIC_Inputs &in) { in.Status.Counters = 0x3C; }, "M15", DIC_Tone::Normal, 1},
        {"idle run complete on petrol", [](DIC_Inputs &in) { in.Status.Counters = 0x88; }, "M7\n M16",
         DIC_Tone::Normal, 1},
        {"idle run complete on gas, factor 0", [](DIC_Inputs &in) { in.Gas_Mode = true; in.Status.Counters = 0x88; },
         "M11", DIC_Tone::Normal, 1},
        {"power, both short", [](DIC_Inputs &in) { in = Cruising(); in.Status.Counters = 0x23; }, "M12",
         DIC_Tone::Normal, 2},
        {"power, petrol short", [](DIC_Inputs &in) { in = Cruising(); in.Status.Counters = 0x33; }, "M9\n M12",
         DIC_Tone::Normal, 2},
        {"power, gas short", [](DIC_Inputs &in) { in = Cruising(); in.Status.Counters = 0x24; }, "M8\n M13",
         DIC_Tone::Normal, 2},
        {"power complete on gas",
         [](DIC_Inputs &in) { in = Cruising(); in.Gas_Mode = true; in.Status.Counters = 0x34; in.Status.PW_Learn = 3; },
         "M3 3.0 sec", DIC_Tone::Normal, 2},
        {"adaptation off: collection on petrol", [](DIC_Inputs &in) { in.DIC_Adaptation_ON = false; }, "M4 M5",
         DIC_Tone::Normal, 1},
        {"old firmware waits after petrol", [](DIC_Inputs &in) { in.Power_Feature = false; in.Map_Wait = 250; },
         "M17 25.0 sec", DIC_Tone::Normal, 0},
        {"old firmware collects on gas",
         [](DIC_Inputs &in) { in = Cruising(); in.Power_Feature = false; in.Gas_Mode = true; }, "M4 M6",
         DIC_Tone::Normal, 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row, so a change made by one row cannot reach the next.
        DIC_Inputs in = Idling();
        row.change(in);
        const DIC_View v = DIC_Status_Compute(in);
        EXPECT_TRUE(v.Message);
        EXPECT_EQ(DIC_Message_Text(v, texts), row.text);
        EXPECT_EQ(v.Tone, row.tone);
        EXPECT_EQ(v.Mode, row.mode);
    }
}

TEST(DIC_Status, BarsAndAreaAndCaption)
{
    DIC_Inputs in = Idling();
    DIC_View v = DIC_Status_Compute(in, QStringLiteral("DIC"));
    EXPECT_EQ(v.Bars, DIC_Show::Show);
    EXPECT_EQ(v.Area, DIC_Show::Show);
    EXPECT_EQ(v.Button_Caption, QStringLiteral("DIC"));

    // With these two changes the bars go but the message area stays, since the area is where the
    // reason is shown.
    in.OBD_Vacuum = 69;
    in.Auto_Corr_MAP = false;
    v = DIC_Status_Compute(in, QStringLiteral("DIC"));
    EXPECT_EQ(v.Bars, DIC_Show::Hide);
    EXPECT_EQ(v.Area, DIC_Show::Show);
    // The caption passed in is not used here: with the automatic correction off the button reads
    // MAP whatever the caller supplied.
    EXPECT_EQ(v.Button_Caption, QStringLiteral("MAP"));

    in = Idling();
    // Without the map points there is nothing for the display to belong to, so the view asks for
    // the whole of it to be hidden.
    in.Map_Points = false;
    EXPECT_TRUE(DIC_Status_Compute(in).Hide_All);
}

TEST(DIC_Status, ObdCorrectionInGasMode)
{
    DIC_Inputs in = Idling();
    // The three flags together with gas mode select the OBD correction in place of the DIC steps.
    // It has its own caption, shows no bars and takes its seconds from the same learning byte (4
    // gives "4.0 sec").
    in.OBD_ON = in.OBD_Corr_ON = in.OBD_Corr_IR_ON = true;
    in.Gas_Mode = true;
    in.Status.IR_Learn = 4;
    DIC_View v = DIC_Status_Compute(in);
    EXPECT_EQ(v.Button_Caption, QStringLiteral("OBD"));
    EXPECT_EQ(v.Bars, DIC_Show::Hide);
    EXPECT_EQ(DIC_Message_Text(v, Texts()), QStringLiteral("M3 4.0 sec"));
    EXPECT_EQ(v.Mode, 1);

    // 1200 rpm is neither the idle of the base case nor inside the recording range from 1500. The
    // OBD branch then shows nothing, where the DIC steps would report the speed as too low.
    in.RPM = 1200; // neither condition
    v = DIC_Status_Compute(in);
    EXPECT_EQ(v.Area, DIC_Show::Hide);
    EXPECT_FALSE(v.Message);

    // Without the OBD correction flags the DIC steps follow.
    in = Idling();
    in.OBD_ON = true;
    in.Gas_Mode = true;
    // 0x08 sets the petrol idle-run bit and leaves the gas one (0x80) clear, hence M15 for the
    // missing gas points.
    in.Status.Counters = 0x08;
    v = DIC_Status_Compute(in);
    EXPECT_EQ(DIC_Message_Text(v, Texts()), QStringLiteral("M15"));
}

TEST(DIC_Bars, SlotsFillForLearnedCellsAndWhollyWhenEnough)
{
    DIC_Bar_Input in;
    in.Gas = true;
    // Six slots share 60 pixels, 10 each, so x = 5, 15, 25 and 35 sample the middle of slots 0 to
    // 3. Another width or vacuum would move these sample points.
    in.Width = 60;
    in.Height = 12;
    in.OBD_Vacuum = 50; // column 8: slots 8..13
    in.First_Column = 8;
    in.OBD_Idle_Run = 30;
    EXPECT_EQ(DIC_Bar_Slots(50), 6);
    // Cells is indexed by the column number itself. 400 counts as 40 against the limit of 30, so
    // it is learned; the 100 in column 11 counts as 10 and is not.
    in.Cells[8] = 400;
    in.Cells[10] = 400;
    in.Cells[11] = 100; // not learned
    QImage bar = DIC_Bar_Image(in);
    // The pixel checks below need a real image, and the function returns a null one when there is
    // no slot to draw.
    ASSERT_FALSE(bar.isNull());
    const QColor green = QColor::fromRgb(DIC_Bar_Gas_Fill);
    EXPECT_EQ(bar.pixelColor(5, 6), green);   // slot 0 (column 8)
    EXPECT_NE(bar.pixelColor(15, 6), green);  // slot 1 (column 9)
    EXPECT_EQ(bar.pixelColor(25, 6), green);  // slot 2 (column 10)
    // Columns 8, 10 and 13 are now learned, which is enough for gas. Slots 1 and 3 turn green too
    // although columns 9 and 11 are not learned.
    in.Cells[13] = 500; // the third gas cell fills the bar
    bar = DIC_Bar_Image(in);
    EXPECT_EQ(bar.pixelColor(15, 6), green);
    EXPECT_EQ(bar.pixelColor(35, 6), green);

    // The same three cells are one short for petrol, so the slots are again filled singly: slot 0
    // is coloured and slot 1 is not.
    in.Gas = false; // petrol needs four
    bar = DIC_Bar_Image(in);
    EXPECT_NE(bar.pixelColor(15, 6), QColor::fromRgb(DIC_Bar_Petrol_Fill));
    EXPECT_EQ(bar.pixelColor(5, 6), QColor::fromRgb(DIC_Bar_Petrol_Fill));

    in.OBD_Vacuum = 90; // column 14: no bar
    EXPECT_TRUE(DIC_Bar_Image(in).isNull());
}

TEST(DIC_Bars, TheLiveColumnIsMarkedInBlue)
{
    DIC_Bar_Input in;
    in.Width = 60;
    in.Height = 12;
    in.OBD_Vacuum = 50;
    in.First_Column = 8;
    in.OBD_Idle_Run = 30;
    in.Petrol_Avg = 3500;
    // The raw pressure counts 16 steps to a column: 144 / 16 = 9, and columns start at 1, so this
    // is column 10. Less the first column 8 that is slot 2, pixels 20 to 29.
    in.Press_Coll_Raw = 9 * 16; // column 10: slot 2
    const QImage bar = DIC_Bar_Image(in);
    EXPECT_EQ(bar.pixelColor(25, 6), QColor(Qt::blue));
    EXPECT_NE(bar.pixelColor(5, 6), QColor(Qt::blue));
}

// ---- On the page -------------------------------------------------------------------------------------

class DIC_Page : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // These records are globals shared by the whole test program. They are reset before the
        // window is built, so that it does not start from the values of an earlier test.
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        FW_Ident = FW_Ident_Class{};
        Live = Live_Values_Record{};
        DIC_Status = DIC_Status_Bytes{};
        Fakes_Reset();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // settings file in a missing directory.
        ASSERT_TRUE(dir.isValid());
        PRM_Load_Or_New(dir.filePath(QStringLiteral("settings.ini")));
        Open_Main_Window();
        // A fixed size, set before the page geometry is initialised, keeps positions and widths
        // the same from test to test.
        form->resize(816, 598);
        CLB_Page_Geometry_Init();
        Calibration_Settings().CLB_Legend_Create();
        Calibration_Language().DIC_Texts_Load();
    }
    void TearDown() override
    {
        // The DIC window exists only if a test caused it to be made; deleting null does nothing.
        // Clearing the pointer keeps the next test from reaching a destroyed window.
        delete Form_DIC;
        Form_DIC = nullptr;
        Close_Main_Window();
        PRM_Free();
        Live = Live_Values_Record{};
        Settings = Settings_Class{};
    }

    // A member outlives TearDown, so the directory with settings.ini still exists while PRM_Free
    // runs. Each test gets a new fixture and with it a new directory.
    QTemporaryDir dir;
};

TEST_F(DIC_Page, APointBeingCreatedShowsItsSecondsInTheMessageArea)
{
    Config_Object.Auto_Corr_MAP = true;
    Config_Object.Save_Map = true;
    Config_Object.OBD_Vacuum = 50;
    FW_Ident.FW_DIC_Power_Flag = true;
    Live.Live_Temp[1] = 600;
    CLB_Page.Legend.Message_Button->setChecked(true);
    std::array<std::uint8_t, 12> reply{};
    // Byte 11 is the point state. 40 is the value that gives "2.5 sec" in the table of messages
    // above.
    reply[11] = 40;
    DIC_Counters_Update(reply.data(), int(reply.size()));
    EXPECT_EQ(DIC_Status.Point_State, 40);
    // The form is not shown in this test, so isVisible would be false for its children.
    // isVisibleTo asks whether they would appear if the form were shown.
    EXPECT_TRUE(CLB_Page.Legend.Message_Button->isVisibleTo(form.get()));
    EXPECT_TRUE(CLB_Page.Legend.Message->isVisibleTo(form.get()));
    EXPECT_TRUE(CLB_Page.Legend.Message->text().contains(QStringLiteral("2.5"))) << CLB_Page.Legend.Message->text().toStdString();
    EXPECT_TRUE(CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt->isHidden());

    // A short reply leaves the last bytes standing.
    reply[11] = 255;
    // The buffer now holds 255 at byte 11, but the length says 11 bytes, one too few. The old 40
    // must therefore stay, which shows that the length is respected.
    DIC_Counters_Update(reply.data(), 11);
    EXPECT_EQ(DIC_Status.Point_State, 40);
}

TEST_F(DIC_Page, LegendGaugesShowTheLearningInGasMode)
{
    FW_Ident.FW_Version_Number = 387;
    FW_Ident.FW_DIC_Power_Flag = true;
    Config_Object.Auto_Corr_MAP = Config_Object.DIC_Adaptation_ON = Config_Object.DIC_Idle_Run_ON = true;
    Config_Object.DIC_Power_ON = true;
    // isVisible is true only when the parents are shown as well, so the form has to be on screen
    // for the gauge checks.
    form->show();
    CLB_Legend_Record &g = CLB_Page.Legend;
    for (int item : {5, 6}) {
        g.Button[size_t(item)]->setChecked(true);
        CLB_Legend_Item_Show(item, true);
    }
    std::array<std::uint8_t, 12> reply{};
    // The byte counts down while the gauge fills: both values fit 16 less the byte, 16 - 1 = 15
    // and 16 - 10 = 6. A full gauge is green, a partly filled one cyan.
    reply[8] = 1;  // idle run: 15 of 15
    reply[9] = 10; // power: 6 of 15
    Live.Live_Work_Mode = 4;
    DIC_Counters_Update(reply.data(), int(reply.size()));
    ASSERT_TRUE(g.Gauge[6]->isVisible());
    EXPECT_EQ(g.Gauge[6]->value(), 15);
    EXPECT_TRUE(g.Gauge[6]->styleSheet().contains(QStringLiteral("rgba(0,255,0")));
    ASSERT_TRUE(g.Gauge[5]->isVisible());
    EXPECT_EQ(g.Gauge[5]->value(), 6);
    EXPECT_TRUE(g.Gauge[5]->styleSheet().contains(QStringLiteral("rgba(0,255,255")));
    // The reply stays the same; only the work mode differs. The gauges react at the next counters
    // update, so the call has to be repeated.
    Live.Live_Work_Mode = 1; // petrol: hidden
    DIC_Counters_Update(reply.data(), int(reply.size()));
    EXPECT_FALSE(g.Gauge[5]->isVisible());
    EXPECT_FALSE(g.Gauge[6]->isVisible());
}

TEST_F(DIC_Page, TheMapWaitCountsDownWithoutATickPerTenthOfASecond)
{
    EXPECT_EQ(DIC_Map_Wait_Left(), 0);
    Calibration_Work_Mode().DIC_Wait_Arm();
    QTimer *timer = form->Timer_MAP_Wait;
    // 250 ticks of 100 ms make the 25 s.
    EXPECT_EQ(DIC_Map_Wait_Left(), 250);
    // One wake-up at the end of the 25 s, none per tick of 100 ms.
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    // One second of slack for a slow machine, yet far above the 100 ms a ticking timer would have
    // left.
    EXPECT_GT(timer->remainingTime(), 24000);
    // The ticks left follow the time left: wait until the first tick has gone.
    ASSERT_TRUE(QTest::qWaitFor([] { return DIC_Map_Wait_Left() < 250; }, 2000));
    // The wait above may take up to 2 s, or 20 ticks, so 200 leaves room for delays and still
    // catches a count that falls too fast.
    EXPECT_GE(DIC_Map_Wait_Left(), 200);
    DIC_Wait_End();
    EXPECT_EQ(DIC_Map_Wait_Left(), 0);
    EXPECT_FALSE(timer->isActive());
    // Ending the wait also puts back the interval of 100 ms that arming had replaced by the long
    // single shot.
    EXPECT_EQ(timer->interval(), 100);
    // Armed again, the whole wait again.
    Calibration_Work_Mode().DIC_Wait_Arm();
    EXPECT_EQ(DIC_Map_Wait_Left(), 250);
    DIC_Wait_End();
}

TEST_F(DIC_Page, TheLabelOfTheUnreadyCorrectionSitsAboveTheMessage)
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    form->show();
    g.Message_Button->show();
    g.Message_Button->setChecked(true);
    g.Message->show();
    Calibration_Live_Actions().DIC_Message_Place(true);
    EXPECT_TRUE(CLB_Diagram_Page().Label_CLB_DIC_On_Off->isVisible());
    EXPECT_EQ(CLB_Diagram_Page().Label_CLB_DIC_On_Off->text(), QStringLiteral("DIC correction is not ready. Deficiency petrol points of cartogram"));
    EXPECT_LT(CLB_Diagram_Page().Label_CLB_DIC_On_Off->y(), g.Message->y());
    // The label depends on the message button: with the button released, the same call with true
    // hides the label.
    g.Message_Button->setChecked(false);
    Calibration_Live_Actions().DIC_Message_Place(true);
    EXPECT_FALSE(CLB_Diagram_Page().Label_CLB_DIC_On_Off->isVisible());
}

TEST_F(DIC_Page, TheUnreadyCorrectionKeepsItsWholeTextThroughTheLegendsPlacement)
{
    CLB_Legend_Record &g = CLB_Page.Legend;
    form->show();
    g.Message_Button->show();
    g.Message_Button->setChecked(true);
    g.Message->show();
    QLabel *label = CLB_Diagram_Page().Label_CLB_DIC_On_Off;
    const int text = label->fontMetrics().horizontalAdvance(label->text());
    // If the text fitted into 180 pixels, the width check in the loop would pass even with a label
    // cut to the old box, so the test stops here.
    ASSERT_GT(text, 180) << "a text longer than the legend's old box";
    Calibration_Live_Actions().DIC_Message_Place(true);
    ASSERT_TRUE(label->isVisible());
    // The legend is placed again on every redraw and on a new size of the window.
    const struct
    {
        const char *name;
        // The two steps run one after the other without placing the message again, so the label
        // must survive both in sequence.
        void (*run)();
    } redraws[] = {{"legend placement", CLB_Legend_Place}, {"page layout", GEN_Layout_CLB_Page}};
    for (const auto &redraw : redraws) {
        SCOPED_TRACE(redraw.name);
        redraw.run();
        EXPECT_GE(label->width(), text);
        EXPECT_LE(label->x() + label->width(), g.Message->x() + g.Message->width());
        EXPECT_GE(label->x(), 0);
        // The + 1 lets the label's lower edge touch the message: a label from 100 with height 20
        // may sit on a message at 120, but not overlap it.
        EXPECT_LT(label->y() + label->height(), g.Message->y() + 1);
    }
}

TEST_F(DIC_Page, TheWindowShowsTheBarOfTheModeAndKeepsItsPlace)
{
    Config_Object.Auto_Corr_MAP = true;
    Config_Object.OBD_Vacuum = 50;
    Config_Object.OBD_Idle_Run = 30;
    // Main_Shown tells a closing by the user from one during shutdown: while it is true, closing
    // the DIC window clears DIC_Display_On.
    Main_Shown = true;
    form->show();
    Settings.DIC_Display_On = true; // open at the last shutdown: the first drawing reopens it
    DIC_Bar_Draw(false);
    ASSERT_TRUE(Form_DIC);
    EXPECT_TRUE(Form_DIC->isVisible());
    EXPECT_FALSE(Form_DIC->Gas);
    // The window shows one fuel at a time. Drawing the gas bar while the live mode is gas switches
    // the open window over from petrol.
    Live.Live_Work_Mode = 4; // the controller changes to gas
    DIC_Bar_Draw(true);
    EXPECT_TRUE(Form_DIC->Gas);
    EXPECT_TRUE(Form_DIC->isVisible());
    EXPECT_FALSE(Form_DIC->Image_DIC->pixmap().isNull());
    // Closing stores the current size, so a size unlike the default is set first to prove that it
    // was saved.
    Form_DIC->resize(300, 50);
    Form_DIC->close();
    EXPECT_EQ(Settings.DIC_Display_W, 300);
    EXPECT_EQ(Settings.DIC_Display_H, 50);
    EXPECT_FALSE(Settings.DIC_Display_On);
    DIC_Bar_Draw(true); // closed by the technician: stays closed
    EXPECT_FALSE(Form_DIC->isVisible());
    // Open at shutdown: the shutdown notes it for the next start, and closing keeps that.
    DIC_Window_Open(true);
    // From here the closing counts as part of the shutdown, and the flag set on the next line must
    // survive it.
    Main_Shown = false;
    Settings.DIC_Display_On = true;
    Form_DIC->close();
    EXPECT_TRUE(Settings.DIC_Display_On);
}

// The calibration page with the DIC display on an X server: the message area under a point being
// created, the bars and the DIC window (xvfb_clb/dic_display.png).
TEST_F(DIC_Page, XvfbPicture)
{
    const QString out = qEnvironmentVariable("ORVIX_XVFB_SHOT_DIR");
    if (out.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "only on an X server";
    QDir().mkpath(out);
    Color_Defaults();
    Color_Cache_Refresh();
    LNG_Apply_Main();
    // Loaded again because SetUp read the texts before LNG_Apply_Main had applied the language.
    Calibration_Language().DIC_Texts_Load();
    Settings.CLB_Map_Points = true;
    Config_Object.Auto_Corr_MAP = Config_Object.DIC_Adaptation_ON = Config_Object.DIC_Idle_Run_ON = true;
    Config_Object.Save_Map = true;
    Config_Object.OBD_Vacuum = 50;
    Config_Object.OBD_Idle_Run = 30;
    Config_Object.SaveMap_RPM_To = 4000;
    FW_Ident.FW_DIC_Power_Flag = true;
    Live.Live_Temp[1] = 600;
    Live.Live_Petrol_Avg = 3400;
    Live.Live_Press_Coll_Raw = 10 * 16;
    Decoders.CLB_Map_Cells = 32;
    // Columns count from 1 and this array from 0, hence n - 1. Columns 8 to 10 are learned for
    // petrol, one short of the four that fill the bar; the gas entry at index 8 is column 9.
    for (int n : {8, 9, 10})
        Decoders.CLB_Map_Petrol[n - 1] = 400;
    Decoders.CLB_Map_Gas[8] = 400;
    form->setGeometry(40, 40, 816, 598);
    form->show();
    Main_Shown = true;
    CLB_Page.Legend.Message_Button->setChecked(true);
    std::array<std::uint8_t, 12> reply{};
    reply[10] = 0x08 | 0x03; // petrol 3, idle-run petrol points complete
    reply[11] = 40;          // a point is being created: 2.5 s left
    DIC_Counters_Update(reply.data(), int(reply.size()));
    Calibration_Live_Actions().DIC_Message_Place(true);
    Calibration_Reply_Views().CLB_Diagram_Draw();
    DIC_Bar_Draw(false);
    DIC_Bar_Draw(true);
    CLB_Diagram_Page().Image_CLB_DIC_Pet_Cnt->show();
    CLB_Diagram_Page().Image_CLB_DIC_Gas_Cnt->show();
    DIC_Window_Open(false);
    DIC_Bar_Draw(false);
    // On an X server a window appears some time after it is asked for. The pointer is tested first
    // because the window may not have been created yet.
    ASSERT_TRUE(Wait_Until([] { return Form_DIC && Form_DIC->isVisible(); }, std::chrono::milliseconds(2000), "window"));
    const QImage page = form->Panel_CLB->grab().toImage();
    const QImage window = Form_DIC->grab().toImage();
    // As wide as the wider of the two pictures, with the window below the page and 8 pixels
    // between them. A new QImage has undefined content, so the gray fill is needed for the gap and
    // the unused side.
    QImage picture(std::max(page.width(), window.width()), page.height() + window.height() + 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    {
        // The inner block ends the painter before the picture is saved; a painter should no longer
        // be active on an image that is being written out.
        QPainter p(&picture);
        p.drawImage(0, 0, page);
        p.drawImage(0, page.height() + 8, window);
    }
    EXPECT_TRUE(picture.save(out + QStringLiteral("/dic_display.png")));
    // The fixture's SetUp and TearDown do not reset Decoders or Main_Shown, so the test puts them
    // back itself for those that follow.
    Decoders = Decoders_State_Class{};
    Main_Shown = false;
}

} // namespace
