// The RPM signal tools' windows: divider detection from Start to its remark, the sensitivity
// window's sweep from the page's "Set" button, its plot and the pointer on it.
#include "calibration/form_div.h"
#include "calibration/form_rpm.h"
#include "calibration/rpm_tools_ui.h"
#include "config/cfg_page_controls.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "link/calibration_data.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Saves a picture of the widget only when the environment names a directory for it. In an ordinary
// run it does nothing, so no check may depend on it.
void Shot(QWidget *w, const char *name)
{
    if (const QString dir = qEnvironmentVariable("ORVIX_SHOT_DIR"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(QLatin1String(name)));
}

// The program's globals these windows read, put back after each test.
class RPM_Tools_Window : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // The copies are taken before the main window opens, so that whatever its opening changes
        // is undone as well.
        saved_config = Config_Object;
        saved_settings = Settings;
        saved_ident = FW_Ident;
        saved_live = Live;
        saved_connected = Link_Connected;
        Open_Main_Window();
        RPM_Tools_Connect();
        // The divider list, as the page's set-up loads it.
        CFG_Pages()->ComboBox_CFG_DividerRPM->clear();
        // The first name of the table is left out of the list, so row 0 of the box is entry 1 of
        // the table.
        CFG_Pages()->ComboBox_CFG_DividerRPM->addItems(RPM_Divider_Names.mid(1));
    }
    void TearDown() override
    {
        // The globals are cleared only when they point at this fixture's own windows, and this
        // happens before the members are destroyed.
        if (Form_DIV == &div)
            Form_DIV = nullptr;
        if (Form_RPM == &rpm)
            Form_RPM = nullptr;
        // Hiding the sensitivity window releases the "Set" button on the configuration page, so
        // both windows are hidden while the main window is still there. The saved globals come
        // back last, after everything that might still write to them.
        div.hide();
        rpm.hide();
        Close_Main_Window();
        Config_Object = saved_config;
        Settings = saved_settings;
        FW_Ident = saved_ident;
        Live = saved_live;
        Link_Connected = saved_connected;
        // The histogram has no saved copy; each test leaves it empty.
        Calibration_Data.RPM_Histogram.fill(0);
    }
    // A status reply of the big family with the period word, low byte first on the wire.
    static void Status_Reply(int rpm, int period)
    {
        Live.Live_RPM = rpm;
        Link_Frames.Link_Rx_Frame[0] = 0x1A;
        Link_Frames.Link_Rx_Frame[1] = 35;
        Link_Frames.Link_Rx_Frame[2] = quint8(period & 0xFF);
        Link_Frames.Link_Rx_Frame[3] = quint8(period >> 8);
    }

    Config_Class saved_config;
    Settings_Class saved_settings;
    FW_Ident_Class saved_ident;
    Live_Values_Record saved_live;
    bool saved_connected = false;
    // The windows are members, so each test gets new ones. A test still has to put the one it uses
    // into its global, because the tools look for it there.
    TForm_DIV div;
    TForm_RPM rpm;
};

TEST_F(RPM_Tools_Window, DividerDetectionKeepsTheRightDividerAndSaysSo)
{
    Form_DIV = &div;
    FW_Ident.FW_Byte_Order_Flag = true;
    FW_Ident.FW_Version_Number = 687;
    Config_Object.RPM_Source = QStringLiteral("1:1");
    Settings.RPM_MinIR = 600;
    Settings.RPM_MaxIR = 1000;
    Status_Reply(800, 37500);
    div.show();
    // The target speed is the middle of the idle range: (600 + 1000) / 2 = 800. The replies report
    // the same 800, so the divider that is already set is the right one.
    EXPECT_EQ(div.Panel_DIV_RPM_IR->text(), QStringLiteral("800"));
    EXPECT_EQ(div.SpinEditFloat_Div_MinIR->Position(), 600);
    EXPECT_EQ(div.Label_DIV_Div_Curr->text(), QStringLiteral("1:1"));
    EXPECT_EQ(div.Label_DIV_RPM_Curr->text(), QStringLiteral("800"));

    // Not connected: Start does nothing.
    Link_Connected = false;
    // The button staying enabled and the timer staying idle show that no run was begun, not merely
    // that no remark was written.
    div.Button_DIV_Start->click();
    EXPECT_TRUE(div.Button_DIV_Start->isEnabled());
    EXPECT_FALSE(div.Timer_DIV->isActive());

    Link_Connected = true;
    div.Button_DIV_Start->click();
    EXPECT_FALSE(div.Button_DIV_Start->isEnabled());
    EXPECT_TRUE(div.Gauge_DIV_Timer_Cnt->isVisibleTo(&div));
    EXPECT_EQ(div.Label_DIV_Rem->text(), QStringLiteral("Setting prescaler of R.P.M. 1:1 (10)"));
    EXPECT_EQ(CFG_Pages()->ComboBox_CFG_DividerRPM->currentText(), QStringLiteral("1:1"));
    EXPECT_TRUE(div.Timer_DIV->isActive());
    Shot(&div, "form_div_busy.png");
    // The ticks of the timer, a status reply before each.
    for (int i = 0; i < 200 && div.Run.Running; ++i) {
        Status_Reply(800, 37500);
        RPM_Tools_Div_Live();
        div.Timer_DIVTimer();
    }
    EXPECT_FALSE(div.Run.Running);
    EXPECT_FALSE(div.Timer_DIV->isActive());
    EXPECT_EQ(div.Label_DIV_Rem->text(), QStringLiteral("Setting found"));
    EXPECT_TRUE(div.Button_DIV_Start->isEnabled());
    EXPECT_FALSE(div.Gauge_DIV_Timer_Cnt->isVisibleTo(&div));
    Shot(&div, "form_div_done.png");

    // The idle-run edits keep their settings and the target.
    div.SpinEditFloat_Div_MaxIR->setText(QStringLiteral("1200"));
    EXPECT_EQ(Settings.RPM_MaxIR, 1200);
    EXPECT_EQ(div.Panel_DIV_RPM_IR->text(), QStringLiteral("900"));

    // A lost link closes the window and its run.
    RPM_Tools_Div_Close();
    EXPECT_FALSE(div.isVisible());
}

TEST_F(RPM_Tools_Window, TheRangeButtonShowsAndTogglesTheTimerRange)
{
    Form_DIV = &div;
    FW_Ident.FW_Byte_Order_Flag = true;
    FW_Ident.FW_Version_Number = 687; // level 87: past the dated level 82
    Config_Object.RPM_TMR_Div_64 = false;
    Link_Connected = true;
    Status_Reply(800, 37500);
    div.show();
    EXPECT_TRUE(div.Button_DIV_Range->isEnabled());
    // Firmware from the dated level 81 names its range "Low" whatever the flag says.
    EXPECT_EQ(div.Button_DIV_Range->text(), QStringLiteral("Low"));
    // The click turns the flag in the configuration over and begins a run of its own, during which
    // the button is locked. The remark still says "Low", since on this firmware the name does not
    // follow the flag.
    div.Button_DIV_Range->click();
    EXPECT_TRUE(Config_Object.RPM_TMR_Div_64);
    EXPECT_EQ(div.Label_DIV_Rem->text(), QStringLiteral("Changed range to \"Low\""));
    EXPECT_FALSE(div.Button_DIV_Range->isEnabled());
    for (int i = 0; i < 200 && div.Run.Running; ++i) {
        RPM_Tools_Div_Live();
        div.Timer_DIVTimer();
    }
    EXPECT_EQ(div.Label_DIV_Rem->text(), QStringLiteral("Setting is complete"));
    EXPECT_TRUE(div.Button_DIV_Range->isEnabled());

    // An older controller offers no range, and names it by the flag.
    div.hide();
    FW_Ident.FW_Version_Number = 677;
    Config_Object.RPM_TMR_Div_64 = false;
    div.show();
    EXPECT_FALSE(div.Button_DIV_Range->isEnabled());
    EXPECT_FALSE(div.Label_DIV_Range->isEnabled());
    EXPECT_EQ(div.Button_DIV_Range->text(), QStringLiteral("High"));
}

// The language pass asks the tools to re-text their window on every pass: only a window the page's
// "Set" button holds open takes its texts.
TEST_F(RPM_Tools_Window, TheWindowIsReTextedOnlyWhileTheSetButtonIsDown)
{
    Form_RPM = &rpm;
    QPushButton *set = CFG_Pages()->RPM_Signal_Tool_Button();
    ASSERT_NE(set, nullptr);
    // The text is looked up by the label's own object name, so this is what the language pass
    // should put there.
    const QString own = LNG_Text_Or_Key(rpm.Label_RPM_Current->objectName());
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down ? "button down" : "button up");
        {
            // With its signals blocked the button changes its state without opening or closing the
            // window, so the pass depends on the state alone. The inner braces end the blocking
            // before the pass runs.
            const QSignalBlocker quiet(set);
            set->setChecked(down);
        }
        // A marker text that no translation gives, so a label left alone can be told from one that
        // was written again.
        rpm.Label_RPM_Current->setText(QStringLiteral("stale"));
        RPM_Tools_Form_Translate();
        EXPECT_EQ(rpm.Label_RPM_Current->text(), down ? own : QStringLiteral("stale"));
    }
}

TEST_F(RPM_Tools_Window, TheSweepRunsFromTheSetButtonAndRestoresTheSettings)
{
    Form_RPM = &rpm;
    Link_Connected = true;
    Settings.Delay_Answer = 60;
    Settings.Delay_Offset = 100;
    Config_Object.RPM_Sensitiv = 250;
    Config_Object.RPM_AutoFilter = false;
    CFG_Pages()->EditFloat_CFG_SourceRPM->MaxValue = 2000;
    CFG_Pages()->EditFloat_CFG_SourceRPM->Set_Position(250);
    // A disabled button ignores click(), so it has to be enabled before the sweep window can be
    // opened from it.
    CFG_Pages()->Button_CFG_DiagnosticsRPM->setEnabled(true);
    CFG_Pages()->Button_CFG_DiagnosticsRPM->click();
    ASSERT_TRUE(rpm.isVisible());
    EXPECT_TRUE(rpm.Diagnostics_Mode);
    EXPECT_EQ(rpm.UpDown_RPM_Timer->Position(), 960);
    EXPECT_EQ(rpm.Edit_RPM_Gauge_Cnt->text(), QStringLiteral("631"));
    EXPECT_EQ(rpm.UpDown_RPM_Sensitiv->Position(), 250);

    rpm.Button_RPM_StartStop->click();
    EXPECT_TRUE(RPM_Tools_Start_Down());
    EXPECT_EQ(rpm.Button_RPM_StartStop->text(), QStringLiteral("Stop"));
    // Start moves the level to the bottom of the scale at once. The 250 set before must therefore
    // have been kept elsewhere, to be put back when the sweep ends.
    EXPECT_EQ(Config_Object.RPM_Sensitiv, 1);
    // Each reply of the sweep; the status decoder stores a speed that rises with the level up to
    // the middle of the range and falls after it.
    int replies = 0;
    while (rpm.Sweep.Running && replies < 2000) {
        // The sweep can still be running after Start has come up, while it restores the settings.
        // Those replies belong to no level of the plot and must not be stored.
        if (RPM_Tools_Start_Down()) {
            const int bin = RPM_Tools_Level_Index(Config_Object.RPM_Sensitiv);
            // The index counts from 1 and is 0 for a level past the plot, while the array counts
            // from 0. Without this test a level past the plot would write in front of the array.
            if (bin >= 1) {
                // The speed climbs by 10 a bin to 1200 at bin 40 and falls after it. Bin 1
                // therefore holds 810 and bin 73 holds 800 + (80 - 73) * 10 = 870, the two ends
                // checked below.
                Live.Live_RPM = 800 + (bin < 40 ? bin : 80 - bin) * 10;
                Calibration_Data.RPM_Histogram[size_t(bin - 1)] = std::uint16_t(Live.Live_RPM);
                RPM_Tools_Histogram_Draw();
            }
        }
        RPM_Tools_Diagnostics_Reply();
        ++replies;
    }
    // One more than the 631 the window showed before Start: the count runs down to 0 and one
    // further reply ends the run.
    EXPECT_EQ(replies, 632);
    // The level must be back both in the configuration and in the page's edit, or the next write
    // from the page would send a level of the sweep.
    EXPECT_EQ(Config_Object.RPM_Sensitiv, 250);
    EXPECT_EQ(CFG_Pages()->EditFloat_CFG_SourceRPM->Position(), 250);
    EXPECT_FALSE(Config_Object.RPM_AutoFilter);
    EXPECT_FALSE(rpm.CheckBox_RPM_AutoFilter->isChecked());
    EXPECT_TRUE(rpm.Button_RPM_StartStop->isEnabled());
    EXPECT_EQ(rpm.Button_RPM_StartStop->text(), QStringLiteral("Start"));
    EXPECT_TRUE(rpm.UpDown_RPM_Sensitiv->isEnabled());
    EXPECT_EQ(rpm.Edit_RPM_Gauge_Cnt->text(), QStringLiteral("0"));
    EXPECT_EQ(Calibration_Data.RPM_Histogram[0], 810);
    EXPECT_EQ(Calibration_Data.RPM_Histogram[72], 870);
    Shot(&rpm, "form_rpm_sweep.png");

    // Closing releases the page's button.
    rpm.close();
    EXPECT_FALSE(CFG_Pages()->Button_CFG_DiagnosticsRPM->isChecked());
    EXPECT_FALSE(rpm.Diagnostics_Mode);
}

TEST_F(RPM_Tools_Window, HidingTheWindowMidSweepStopsItAndStillRestores)
{
    Form_RPM = &rpm;
    Link_Connected = true;
    Config_Object.RPM_Sensitiv = 120;
    // The filter begins switched on here and switched off in the full sweep, so between them the
    // two tests show that the old state is restored and not a fixed one.
    Config_Object.RPM_AutoFilter = true;
    CFG_Pages()->EditFloat_CFG_SourceRPM->MaxValue = 2000;
    CFG_Pages()->Button_CFG_DiagnosticsRPM->setEnabled(true);
    CFG_Pages()->Button_CFG_DiagnosticsRPM->click();
    rpm.Button_RPM_StartStop->click();
    for (int i = 0; i < 200; ++i)
        RPM_Tools_Diagnostics_Reply();
    // The sweep has to be in its middle for this test to mean anything; after 200 replies it is at
    // stage 4.
    ASSERT_EQ(rpm.Sweep.Stage, 4);
    // The page hides the window when the source kind changes.
    rpm.hide();
    EXPECT_FALSE(rpm.Diagnostics_Mode);
    // Hiding only releases Start and leaves the diagnostics. The settings are put back by later
    // replies, so the sweep must go on being fed although its window is gone.
    EXPECT_FALSE(RPM_Tools_Start_Down());
    EXPECT_FALSE(CFG_Pages()->Button_CFG_DiagnosticsRPM->isChecked());
    int replies = 0;
    while (rpm.Sweep.Running && replies < 1000) {
        RPM_Tools_Diagnostics_Reply();
        ++replies;
    }
    EXPECT_FALSE(rpm.Sweep.Running);
    EXPECT_EQ(Config_Object.RPM_Sensitiv, 120);
    EXPECT_TRUE(Config_Object.RPM_AutoFilter);
    EXPECT_TRUE(rpm.Button_RPM_StartStop->isEnabled());
}

TEST_F(RPM_Tools_Window, TheOpenDiagnosticsWindowShowsTheEngineSpeedOfEachReply)
{
    Form_RPM = &rpm;
    rpm.Edit_RPM_Current->setText(QStringLiteral("-"));
    Live.Live_RPM = 850;
    RPM_Tools_Diagnostics_Live();
    EXPECT_EQ(rpm.Edit_RPM_Current->text(), QStringLiteral("-")) << "the window is not open for the diagnostics";

    CFG_Pages()->Button_CFG_DiagnosticsRPM->setEnabled(true);
    CFG_Pages()->Button_CFG_DiagnosticsRPM->click();
    ASSERT_TRUE(rpm.Diagnostics_Mode);
    // The speed is shown as soon as the window is open for the diagnostics, whether or not a sweep
    // has been started.
    EXPECT_FALSE(RPM_Tools_Start_Down()) << "before Start, too";
    RPM_Tools_Diagnostics_Live();
    EXPECT_EQ(rpm.Edit_RPM_Current->text(), QStringLiteral("850"));
    // A standing engine is a reading like any other: 0 must replace the 850 instead of being
    // passed over.
    Live.Live_RPM = 0;
    RPM_Tools_Diagnostics_Live();
    EXPECT_EQ(rpm.Edit_RPM_Current->text(), QStringLiteral("0"));

    rpm.close();
    Live.Live_RPM = 1200;
    RPM_Tools_Diagnostics_Live();
    EXPECT_EQ(rpm.Edit_RPM_Current->text(), QStringLiteral("0")) << "closed: left as it was";
}

TEST_F(RPM_Tools_Window, ALevelPastThePlotIsNeitherStoredNorDrawn)
{
    Form_RPM = &rpm;
    // Set by hand, without the page's button, as only the index and the bin are tested here.
    rpm.Diagnostics_Mode = true;
    rpm.Button_RPM_ClearClick();
    rpm.Current_Bin = 5;
    // The call does two things: it returns the bin of a level and makes it the current one. For a
    // level past the plot it returns 0 and leaves the current bin where it was.
    EXPECT_EQ(RPM_Tools_Level_Index(2046), 0);
    EXPECT_EQ(rpm.Current_Bin, 5);
    // Neighbouring levels can fall into different bins: 15 still belongs to bin 10 and 16 already
    // to bin 11.
    EXPECT_EQ(RPM_Tools_Level_Index(15), 10);
    EXPECT_EQ(rpm.Current_Bin, 10);
    EXPECT_EQ(RPM_Tools_Level_Index(16), 11);
    EXPECT_EQ(RPM_Tools_Level_Index(0), 11); // below 1: the bin stays
}

TEST_F(RPM_Tools_Window, ThePointerFindsTheCurveAndSelectsARange)
{
    Form_RPM = &rpm;
    rpm.show();
    rpm.RPM_Diagnostics_Start();
    auto &bins = Calibration_Data.RPM_Histogram;
    for (int b = 1; b <= 73; ++b)
        bins[size_t(b - 1)] = std::uint16_t(b < 20    ? int(300 * std::pow(1.1, b))
                                            : b <= 45 ? 1000 + (b % 2) * 15
                                                      : std::max(0, 1000 - (b - 45) * 80));
    // The current bin stands at the last one, as after a full sweep, before the plot is drawn.
    rpm.Current_Bin = 73;
    rpm.RPM_Histogram_Draw();
    // A left click on a point of the curve puts the cursor there.
    const int bin = 30;
    // The vertical axis of the picture points down, so the height of the bin is taken off the
    // bottom edge.
    const QPoint at(rpm.Left + int(bin * rpm.X_Step), rpm.Bottom - int(bins[bin - 1] * rpm.Y_Scale));
    // Confirms that the point really lies on the blue curve; if it missed, the click would test
    // the case of a click elsewhere.
    ASSERT_EQ(QColor(rpm.Plot.pixel(at)), QColor(0, 0, 255));
    QTest::mouseClick(rpm.Image_RPM, Qt::LeftButton, {}, at);
    EXPECT_TRUE(rpm.Cursor_Shown);
    EXPECT_EQ(rpm.Cursor_Bin, bin);
    EXPECT_EQ(rpm.Edit_RPM_Cursor->text(), QString::number(bins[bin - 1]));
    EXPECT_EQ(rpm.Edit_RPM_Sensitiv_Cursor->text(), QStringLiteral("2.10"));
    // A single point offers the levels of its two neighbours as the range: bins 29 and 31 around
    // the 2.10 of bin 30.
    EXPECT_EQ(rpm.Label_RPM_New_Sensitiv_Min->text(), QStringLiteral("2.00"));
    EXPECT_EQ(rpm.Label_RPM_New_Sensitiv_Max->text(), QStringLiteral("2.20"));
    // Elsewhere: the cursor goes.
    QTest::mouseClick(rpm.Image_RPM, Qt::LeftButton, {}, QPoint(rpm.Left + 5, rpm.Top + 2));
    EXPECT_FALSE(rpm.Cursor_Shown);

    // A right drag over the drawn bins selects the stable run inside it.
    const int x1 = rpm.Left + int(5 * rpm.X_Step), x2 = rpm.Left + int(55 * rpm.X_Step), y = (rpm.Top + rpm.Bottom) / 2;
    QTest::mousePress(rpm.Image_RPM, Qt::RightButton, {}, QPoint(x2, y));
    // A move has no button of its own but reports the right one as held down, which is how a drag
    // is told from plain hovering. It is sent directly, so the selection can be checked before the
    // release.
    QMouseEvent move(QEvent::MouseMove, QPointF(x1, y), rpm.Image_RPM->mapToGlobal(QPointF(x1, y)), Qt::NoButton,
                     Qt::RightButton, {});
    QCoreApplication::sendEvent(rpm.Image_RPM, &move);
    EXPECT_TRUE(rpm.Selection_Shown);
    QTest::mouseRelease(rpm.Image_RPM, Qt::RightButton, {}, QPoint(x1, y));
    EXPECT_EQ(rpm.Label_RPM_New_Sensitiv_Min->text(), QStringLiteral("1.10")); // bin 20
    // Bins are not evenly spaced in level: around bin 30 one step is 0.10, but 25 such steps from
    // 1.10 would reach only 3.60, not 6.00. Levels must therefore be looked up for each bin and
    // not calculated with one step.
    EXPECT_EQ(rpm.Label_RPM_New_Sensitiv_Max->text(), QStringLiteral("6.00")); // bin 45
    // The cursor goes to the middle of the stretch found, (20 + 45) / 2 = 32 with the half
    // dropped, and not to the middle of the drag, which would be 30.
    EXPECT_EQ(rpm.Cursor_Bin, 32);
    EXPECT_TRUE(rpm.Label_RPM_Prompt->text().startsWith(QStringLiteral("Num ")));
    Shot(&rpm, "form_rpm_selection.png");

    // Nothing stable: four zeros.
    bins.fill(0);
    // The automatic choice needs no drag. On an empty histogram it must also replace the results
    // of the earlier selection, or the old range would look like a new one.
    rpm.Button_RPM_AutoSelectClick();
    EXPECT_EQ(rpm.Edit_RPM_Cursor->text(), QStringLiteral("0"));
    EXPECT_EQ(rpm.Label_RPM_New_Sensitiv_Min->text(), QStringLiteral("0"));
    EXPECT_EQ(rpm.Label_RPM_Prompt->text(), QStringLiteral("Num 0"));
}

} // namespace
