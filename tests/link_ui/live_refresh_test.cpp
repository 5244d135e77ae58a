// The indicator column follows the live values of each status reply.
#include "core/globals.h"
#include "core/settings.h"
#include "core/lng.h"
#include "core_ui/lng_apply.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "link_ui/link_window.h"
#include "link_ui/live_refresh.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opens a main window over freshly reset globals and attaches it to the link's window routines, so
// that a refresh has labels to write to. The tests then fill Live by hand, or decode a prepared
// receive buffer, and read back the label texts.
class LiveRefresh : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // TearDown leaves Settings and Config_Object as the test changed them, so this reset keeps
        // a frozen display (OSC_Measure) or a switched-on lambda sensor from one test out of the
        // next.
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Live_Data_Reset();
        Fakes_Reset();
        Open_Main_Window();
        Link_Window_Attach(form.get());
    }
    void TearDown() override
    {
        Close_Main_Window();
        Live_Data_Reset();
        Fakes_Reset();
    }
};

} // namespace

TEST_F(LiveRefresh, MainIndicatorsShowTheLiveValuesInTheirUnits)
{
    // The stored integers carry a fixed scale and the labels put the decimal point in: RPM is
    // shown as it stands, the gas and petrol averages are divided by 1000, pressures and power by
    // 100, temperatures by 10. 3345 comes out as 3.34, not 3.35, and -52 keeps its sign as -5.2.
    Live.Live_RPM = 2450;
    Live.Live_Gas_Avg = 3345;
    Live.Live_Petrol_Avg = 2801;
    Live.Live_Press_Vap = 133;
    Live.Live_Press_Coll = 33;
    Live.Live_Press_Diff = 100;
    Live.Live_Temp[1] = 625;
    Live.Live_Temp[2] = 381;
    Live.Live_Temp[3] = -52;
    Live.Live_Power = 1405;
    Main_Indicators_Refresh();
    EXPECT_EQ(form->Data_GEN_RPM->text(), QStringLiteral("2450"));
    EXPECT_EQ(form->Data_GEN_GI->text(), QStringLiteral("3.34"));
    EXPECT_EQ(form->Data_GEN_PI->text(), QStringLiteral("2.80"));
    EXPECT_EQ(form->Data_GEN_PVap->text(), QStringLiteral("1.33"));
    EXPECT_EQ(form->Data_GEN_PColl->text(), QStringLiteral("0.33"));
    EXPECT_EQ(form->Data_GEN_PDiff->text(), QStringLiteral("1.00"));
    EXPECT_EQ(form->Data_GEN_TVap->text(), QStringLiteral("62.5"));
    EXPECT_EQ(form->Data_GEN_TGas->text(), QStringLiteral("38.1"));
    EXPECT_EQ(form->Data_GEN_TIn->text(), QStringLiteral("-5.2"));
    EXPECT_EQ(form->Data_GEN_Power->text(), QStringLiteral("14.05"));
}

TEST_F(LiveRefresh, LambdaIsShownOnlyWhileTheSensorIsSwitchedOn)
{
    const QString before = form->Data_GEN_LS->text();
    Live.Live_Lambda = 45;
    Main_Indicators_Refresh();
    EXPECT_EQ(form->Data_GEN_LS->text(), before);
    // The switch and a sensor type are both set before the refresh that is expected to show the
    // value; 45 hundredths then read 0.45.
    Config_Object.Liambda_Sensor = true;
    Config_Object.Liambda_Type = LS_Type_Names.value(1);
    Main_Indicators_Refresh();
    EXPECT_EQ(form->Data_GEN_LS->text(), QStringLiteral("0.45"));
}

TEST_F(LiveRefresh, ClosedWindowIsNotTouched)
{
    // The closed window's RPM label is kept alive apart from it, to see whether anything still
    // writes to it; a window opened after it goes on showing the values.
    std::unique_ptr<QLabel> old_rpm(form->Data_GEN_RPM);
    // A Qt parent deletes its children. Taken out of the form, the label survives the close and
    // belongs to old_rpm alone, so it is deleted once.
    old_rpm->setParent(nullptr);
    old_rpm->setText(QStringLiteral("closed"));
    Close_Main_Window();
    auto open = Main_Window_Open();
    Link_Window_Attach(open.get());
    Live.Live_RPM = 900;
    Main_Indicators_Refresh();
    EXPECT_EQ(old_rpm->text(), QStringLiteral("closed"));
    EXPECT_EQ(open->Data_GEN_RPM->text(), QStringLiteral("900"));
}

TEST_F(LiveRefresh, TheOscilloscopeFreezesTheMainIndicators)
{
    // A first refresh puts a known text in the label; 1800 after the switch must then leave 900
    // standing.
    Live.Live_RPM = 900;
    Main_Indicators_Refresh();
    Settings.OSC_Measure = true;
    Live.Live_RPM = 1800;
    Main_Indicators_Refresh();
    EXPECT_EQ(form->Data_GEN_RPM->text(), QStringLiteral("900"));
}

TEST_F(LiveRefresh, AStatusReplyRefreshesTheDisplaysInTheirOrder)
{
    // The faked displays sit in different fakes, so a shared list is what shows their order
    // relative to one another. The main indicators are no fake; their run is seen from the RPM
    // label.
    std::vector<std::string> order;
    ON_CALL(Fake_Calibration().Calibration_Live_Views, RPM_Diagnostics_Live).WillByDefault([&order] { order.emplace_back("rpm diagnostics"); });
    ON_CALL(Config_Fakes().Live_Config_Views, Injector_Gauges_Update).WillByDefault([&order](bool) { order.emplace_back("gauges"); });
    ON_CALL(Fake_Calibration().Calibration_Reply_Views, CLB_Diagram_Draw).WillByDefault([&order] { order.emplace_back("diagram"); });
    ON_CALL(Config_Fakes().Live_Config_Views, Config_Live_Show).WillByDefault([&order] { order.emplace_back("config live"); });
    ON_CALL(Config_Fakes().Live_Config_Views, CFG_Group_Live_RPM_Show).WillByDefault([&order] { order.emplace_back("group rpm"); });
    ON_CALL(Fake_Calibration().Calibration_Live_Views, IC_Percent_Show).WillByDefault([&order] { order.emplace_back("corrections"); });
    ON_CALL(Fake_Diagnostics().Diagnostics_Live, PV_Ratio_Update).WillByDefault([&order] { order.emplace_back("ratio"); });
    ON_CALL(Config_Fakes().Live_Config_Views, CNP_Live_Show).WillByDefault([&order] { order.emplace_back("consumption"); });
    // The subscriber list is global: it is emptied before the order under test goes in and again
    // after the decode, so that no display is left behind for another test.
    Live_Subscribers = Live_Subscriber_List{};
    for (Live_Subscriber display : Live_Refresh_Order)
        Live_Subscribers.Add(display);
    // With this marker, the 0 read at the end must come from this decode of an all-zero buffer.
    form->Data_GEN_RPM->setText(QStringLiteral("-"));
    Master_Mode = true; // decodes the buffer as it stands, without a controller
    std::memset(Link_Frames.Link_Rx_Frame, 0, Link_Buffer_Size);
    DATA_Live_Decode();
    // The fixture does not put Master_Mode back, so the test does it itself, before the checks.
    Master_Mode = false;
    Live_Subscribers = Live_Subscriber_List{};
    EXPECT_EQ(order, (std::vector<std::string>{"rpm diagnostics", "gauges", "diagram", "config live", "group rpm", "corrections", "ratio",
                                               "consumption"}));
    EXPECT_EQ(form->Data_GEN_RPM->text(), QStringLiteral("0"));
}

TEST_F(LiveRefresh, TheErrorsPageShowsTheProcessorClockAndAQuartzFault)
{
    const FW_Ident_Class saved_ident = FW_Ident;
    // A quartz fault gives 8 in both families; otherwise the family decides between 32 and 64. The
    // last row repeats the first to show that neither the fault nor the byte order sticks.
    const struct
    {
        const char *name;
        bool byte_order;
        bool quartz_fault;
        const char *clock;
    } replies[] = {
        {"small family", false, false, "32"},
        {"small family, quartz fault", false, true, "8"},
        {"byte-order family", true, false, "64"},
        {"byte-order family, quartz fault", true, true, "8"},
        {"small family again", false, false, "32"},
    };
    Live_Subscribers = Live_Subscriber_List{};
    Live_Subscribers.Add(CPU_Frequency_Show);
    Link_Frames.Live_Length = 98;
    Master_Mode = true; // decodes the buffer as it stands, without a controller
    form->Label_ERR_FrequencyCPU_Err->hide();
    for (const auto &r : replies) {
        SCOPED_TRACE(r.name);
        FW_Ident.FW_Byte_Order_Flag = r.byte_order;
        // Clearing on each pass matters because the byte moves: row two sets byte 4 to 0x80, row
        // three writes only byte 5.
        std::memset(Link_Frames.Link_Rx_Frame, 0, Link_Buffer_Size);
        // Byte 4 of the status; the byte-order family sends it as the second of its pair.
        Link_Frames.Link_Rx_Frame[r.byte_order ? 5 : 4] = r.quartz_fault ? 0x80 : 0x00;
        DATA_Live_Decode();
        EXPECT_EQ(form->Label_ERR_FrequencyCPU_Data->text(), QLatin1String(r.clock));
        // isHidden reports the label's own hide flag, so it can be checked although the window
        // itself has not been shown.
        EXPECT_EQ(form->Label_ERR_FrequencyCPU_Err->isHidden(), !r.quartz_fault);
    }
    Master_Mode = false;
    Live_Subscribers = Live_Subscriber_List{};
    FW_Ident = saved_ident;
    // The picture is written only when the variable names a folder; an ordinary run ends here. The
    // last row left a healthy clock, so the fault is set in Live by hand.
    if (const QString dir = qEnvironmentVariable("ORVIX_SHOT_DIR"); !dir.isEmpty()) {
        Live.Live_Quartz_Fault = true;
        Live.Live_CPU_MHz = QStringLiteral("8");
        CPU_Frequency_Show();
        // The captions the language pass gives the page in the program.
        LNG_Apply_All();
        form->Label_ERR_FrequencyCPU->setText(LNG_Text(QStringLiteral("Label_ERR_CPU_Freq")));
        form->Label_ERR_FrequencyCPU_Name->setText(LNG_Text(QStringLiteral("Label_ERR_CPU_Freq_Dim")));
        form->Label_ERR_FrequencyCPU_Err->setText(LNG_Text(QStringLiteral("Label_ERR_Quartz_Freq_Err")));
        form->Memo_ERR_Detals->setPlainText(LNG_Text(QStringLiteral("Memo_ERR_TempVap_Current_1")));
        form->resize(800, 600);
        form->show();
        form->Panel_ERR->show();
        form->Panel_ERR->raise();
        form->Panel_ERR->grab().save(dir + QStringLiteral("/errors_page_quartz.png"));
    }
}
