// What a status reply found is acted on by the window's subscribers, wired as the program wires
// them: status-line messages, the stop of a running calibration, the car file saved, the stroke
// item, the gas buttons, the frame monitor.
#include "core/globals.h"
#include "support/mock_calibration_pages.h"
#include "core/lng.h"
#include "core/settings.h"
#include "link/calibration_data.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "link_ui/link_window.h"
#include "link_ui/live_actions.h"
#include "link_ui/live_refresh.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/status_line.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Each test puts bytes into the receive frame and lets DATA_Live_Decode run the program's
// subscribers on it. The effects are then read from the main window, the calibration page double,
// the status line or the fakes. The subscribers run inside the decode call, so the results can be
// checked as soon as it returns.
class LiveActions : public Main_Window_Test<>
{
protected:
    // The calibration's pages as this library sees them.
    Calibration_Pages_Double pages;
    void SetUp() override
    {
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Config_Object.Inject_Num = 4;
        Live_Data_Reset();
        Fakes_Reset();
        // The window has to be open before the next two calls, as both take its pointer.
        Open_Main_Window();
        Link_Window_Attach(form.get());
        Status_Line_Create(form.get());
        Live_Input_Fill = Live_Input_From_Window;
        // Emptied before it is filled, so no subscriber from elsewhere is left in it: one that ran
        // twice would spoil the counts in these tests. The actions go in ahead of the displays,
        // each group in the order of its own table.
        Live_Subscribers = Live_Subscriber_List{};
        for (Live_Subscriber action : Live_Action_Order)
            Live_Subscribers.Add(action);
        for (Live_Subscriber display : Live_Refresh_Order)
            Live_Subscribers.Add(display);
        Link_Frames.Live_Length = 98;
        Link_Frames.Link_Rx_Expected = 0;
        Link_Connected = true;
        // Stopped so that it cannot fire in the middle of a test that only pretends to be
        // connected.
        Link_Timer_CutOff()->stop();
    }
    void TearDown() override
    {
        Link_Connected = false;
        // The input hook and the subscribers go before the window is closed, so nothing is left
        // that would use its controls.
        Live_Input_Fill = nullptr;
        Live_Subscribers = Live_Subscriber_List{};
        Close_Main_Window();
        Live_Data_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
    }

    // One status reply of the small family: byte 4 (mode), byte 6 (status), byte 8 (gas switches).
    static void Decode(quint8 byte4, quint8 byte6, quint8 byte8 = 0)
    {
        // Cleared for each reply, so a bit counts as set only when this call sets it. Bytes of an
        // earlier frame would otherwise keep faults or switches alive.
        std::memset(Link_Frames.Link_Rx_Frame, 0, Link_Buffer_Size);
        Link_Frames.Link_Rx_Frame[4] = byte4;
        Link_Frames.Link_Rx_Frame[6] = byte6;
        Link_Frames.Link_Rx_Frame[8] = byte8;
        DATA_Live_Decode();
    }
    // Takes the whole message list, not the label, which shows one message at a time and is blank
    // in between.
    static QStringList Status_Line_Texts()
    {
        QStringList texts;
        for (const QvIND_Class::Message &m : QvIND()->Message_List())
            texts << m.Text;
        return texts;
    }
};

} // namespace

TEST_F(LiveActions, EngineStopStopsTheRunningCalibrationOnceAndSaysSo)
{
    int stops = 0;
    bool begin_down_at_stop = true;
    // Always answers that a run is on, even after the stop. The second reply can therefore only be
    // ignored because the engine was already stopped, not because the run has ended.
    ON_CALL(Fake_Calibration().Calibration_Run_State, ACB_Begin_Down).WillByDefault([] { return true; });
    ON_CALL(Fake_Calibration().Calibration_Live_Actions, ACB_Start_Stop).WillByDefault([&] {
        ++stops;
        // Noted inside the stop itself, since the order of the two steps can no longer be seen
        // afterwards.
        begin_down_at_stop = pages.acb_begin.isChecked();
    });
    pages.acb_begin.setChecked(true);
    Decode(0x40, 0x40); // gas mode; engine stopped, pressure normal
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(begin_down_at_stop) << "Start is released before the run is stopped";
    EXPECT_TRUE(Status_Line_Texts().contains(LNG_Text(QStringLiteral("Error_Engine_off"))));
    Decode(0x40, 0x40);
    EXPECT_EQ(stops, 1) << "the engine was already stopped";
    // 0xC0 is 0x40 with the top bit 0x80 added, and that bit says the engine runs. The message has
    // to leave the list with this reply.
    Decode(0x40, 0xC0);
    EXPECT_FALSE(Status_Line_Texts().contains(LNG_Text(QStringLiteral("Error_Engine_off"))));
}

TEST_F(LiveActions, EngineStopReleasesTheStartButtonsBeforeTheRunsStop)
{
    bool down_at_stop = true;
    int adjustment_stops = 0;
    pages.acb_begin.setCheckable(true);
    pages.acb_begin.setChecked(true);
    // Here the answer follows the button, as in a real run: once Start is released, the
    // calibration no longer counts as begun. The stop must still be called, with the button
    // already up.
    ON_CALL(Fake_Calibration().Calibration_Run_State, ACB_Begin_Down).WillByDefault([this] { return pages.acb_begin.isChecked(); });
    ON_CALL(Fake_Calibration().Calibration_Live_Actions, ACB_Start_Stop).WillByDefault([&] { down_at_stop = pages.acb_begin.isChecked(); });
    Calibration_Data.ADJ_Active = true; // the adjustment's Start is down
    ON_CALL(Fake_Calibration().Calibration_Live_Actions, ADJ_Stop).WillByDefault([&adjustment_stops] { ++adjustment_stops; });
    Decode(0x40, 0x40); // engine stopped
    EXPECT_FALSE(down_at_stop) << "with Start still down the stop would start a new run";
    EXPECT_EQ(adjustment_stops, 1);
    // Put back by hand, as neither SetUp nor TearDown resets Calibration_Data. Left on, the next
    // test would appear to have an adjustment running.
    Calibration_Data.ADJ_Active = false;
}

TEST_F(LiveActions, AMeasuringRunSumsEachPhaseApartAndKeepsItsLoad)
{
    // Slot 0 collects the petrol phase and slot 1 the gas phase. They are cleared here because the
    // sums are global and would carry over.
    Calibration_Data.ACB_Avg_Sum[0] = Calibration_Data.ACB_Avg_Sum[1] = 0;
    Calibration_Data.ACB_Avg_Count[0] = Calibration_Data.ACB_Avg_Count[1] = 0;
    Calibration_Data.ADJ_Active = true;
    Settings.ADJ_Script_Index = 0;
    int samples = 0;
    ON_CALL(Fake_Calibration().Calibration_Live_Actions, ADJ_Live_Sample).WillByDefault([&samples] { ++samples; });
    const auto reply = [](int petrol_time) {
        std::memset(Link_Frames.Link_Rx_Frame, 0, Link_Buffer_Size);
        Link_Frames.Link_Rx_Frame[4] = 0x40;
        Link_Frames.Link_Rx_Frame[6] = 0xC0;
        for (int c = 0; c < 4; ++c) {
            // Each cylinder has two bytes, high byte first, from byte 20 on. 3000 is 0x0BB8, so
            // byte 20 gets 0x0B and byte 21 gets 0xB8, and the same pair follows at 22, 24 and 26.
            Link_Frames.Link_Rx_Frame[20 + 2 * c] = quint8(petrol_time >> 8);
            Link_Frames.Link_Rx_Frame[21 + 2 * c] = quint8(petrol_time);
        }
        DATA_Live_Decode();
    };
    std::int64_t petrol_sum = 0;
    Calibration_Data.ACB_Pause_Phase = false;
    Calibration_Data.ACB_Petrol_Phase = true;
    for (const int t : {3000, 3100}) {
        reply(t);
        ASSERT_GT(Live.Live_Petrol_Avg, 0);
        // Adds what the decoder made of the reply, not the raw time, so the test does not depend
        // on how the average is scaled.
        petrol_sum += Live.Live_Petrol_Avg;
    }
    Calibration_Data.ACB_Petrol_Phase = false;
    reply(3300);
    // Saved now, because the reply in the pause overwrites Live_Petrol_Avg.
    const std::int64_t gas_phase = Live.Live_Petrol_Avg;
    // In a pause a reply is added to neither phase, so 3500 must not show up in the sums. It still
    // counts as a sample for the adjustment's view, which makes four samples from three summed
    // replies.
    Calibration_Data.ACB_Pause_Phase = true;
    reply(3500);
    EXPECT_EQ(Calibration_Data.ACB_Avg_Count[0], 2);
    EXPECT_EQ(Calibration_Data.ACB_Avg_Sum[0], petrol_sum);
    EXPECT_EQ(Calibration_Data.ACB_Avg_Count[1], 1);
    EXPECT_EQ(Calibration_Data.ACB_Avg_Sum[1], gas_phase) << "the petrol time, never the gas time";
    // Makes sure the two loads really differ. With equal times in both phases, sums put in the
    // wrong slot could go unnoticed.
    EXPECT_NE(petrol_sum, 2 * gas_phase);
    EXPECT_EQ(samples, 4) << "the adjustment's view follows every reply of its run";
    Calibration_Data.ADJ_Active = false;
    Calibration_Data.ACB_Pause_Phase = Calibration_Data.ACB_Petrol_Phase = false;
}

TEST_F(LiveActions, ControllerSavedItsDataSavesTheCarFileOnce)
{
    int saves = 0;
    ON_CALL(Config_Fakes().Config_Hooks, CFG_Save).WillByDefault([&saves] { ++saves; });
    // 0xD0 is a running engine, 0xC0, plus the bit 0x10 that reports the saved data. The second,
    // equal reply brings no change, so the file is saved once and not with every reply while the
    // bit stays set.
    Decode(0x40, 0xD0);
    Decode(0x40, 0xD0);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Diagnostics_Data.Inject_Detect_Flag);
}

TEST_F(LiveActions, StrokeModeChecksTheItemAndRebuildsTheInjectorPanelOnChange)
{
    int builds = 0;
    ON_CALL(Config_Fakes().Config_Commands, Inject_Set_Panel_Build).WillByDefault([&builds] { ++builds; });
    // 0x48 is gas mode, 0x40, plus the stroke bit 0x08. Live data starts with stroke off, so the
    // first reply is a change and builds the panel, the second is not, and the return to 0x40 is
    // the second change.
    Decode(0x48, 0xC0);
    Decode(0x48, 0xC0);
    EXPECT_EQ(builds, 1);
    // The item may be missing from the menu, and then only the number of builds is checked.
    if (form->Menu_Tools_Stroke) {
        EXPECT_TRUE(form->Menu_Tools_Stroke->isChecked());
    }
    Decode(0x40, 0xC0);
    EXPECT_EQ(builds, 2);
    if (form->Menu_Tools_Stroke) {
        EXPECT_FALSE(form->Menu_Tools_Stroke->isChecked());
    }
}

TEST_F(LiveActions, GasButtonsFollowTheSwitchesInGasModeOnly)
{
    std::vector<std::pair<int, bool>> set;
    ON_CALL(Config_Fakes().Gas_Button_Column, Cylinder_Gas_Button_Set).WillByDefault([&set](int c, bool down) { set.emplace_back(c, down); });
    Decode(0x40, 0xC0, 0x30); // cylinders 1 and 2 on gas
    // 0x30 is 0x10 and 0x20, one bit for each cylinder, starting with 0x10 for cylinder 1. Four
    // entries are expected because SetUp configures four injectors, and the cylinders that are off
    // are set as well, so an old "on" cannot stay.
    EXPECT_EQ(set, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, false}, {4, false}}));
    set.clear();
    // The switches are the same as before and only the mode differs, so the silence comes from
    // petrol mode alone.
    Decode(0x10, 0xC0, 0x30); // petrol mode
    EXPECT_TRUE(set.empty());
}

TEST_F(LiveActions, FrameMonitorShowsTheRawWordsWhileTheTraceIsOn)
{
    QStringList lines;
    ON_CALL(Fake_Diagnostics().Diagnostics_Frame_Monitor, RxTx_Data_Add_Line).WillByDefault([&lines](const QString &line) { lines << line; });
    std::memset(Link_Frames.Link_Rx_Frame, 0, Link_Buffer_Size);
    // Words are sent high byte first: 01 23 is 0x123 = 291 and 00 23 is 0x23 = 35. The difference
    // line is worked out from these two, 291 - 35 = 256 = 0x100.
    Link_Frames.Link_Rx_Frame[10] = 0x01;
    Link_Frames.Link_Rx_Frame[11] = 0x23;
    Link_Frames.Link_Rx_Frame[12] = 0x00;
    Link_Frames.Link_Rx_Frame[13] = 0x23;
    DATA_Live_Decode();
    EXPECT_TRUE(lines.isEmpty());
    // The same frame is decoded again, so the setting alone makes the lines appear. One reply
    // gives seven lines, with the three pressures last.
    Settings.Fault_Trace = true;
    DATA_Live_Decode();
    Settings.Fault_Trace = false;
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[4], QStringLiteral("PressVap : Dec = 291;  Hex = 123"));
    EXPECT_EQ(lines[5], QStringLiteral("PressColl : Dec = 35;  Hex = 23"));
    EXPECT_EQ(lines[6], QStringLiteral("PressDiff : Dec = 256;  Hex = 100"));
}

TEST_F(LiveActions, TheErrorsPageListsTheFaultsOfTheReply)
{
    // The expected texts are looked up in the same language table as the page's own, so the test
    // holds in whatever language is loaded.
    const QString ok = LNG_Text(QStringLiteral("Memo_ERR_OK"));
    const QString vaporizer = LNG_Text(QStringLiteral("Memo_ERR_TempVap_Current_1"));
    const QString collector = LNG_Text(QStringLiteral("Memo_ERR_PressCol_Current_1"));
    const struct
    {
        const char *name;
        quint8 byte36, byte37;
        QString shown;
    } replies[] = {
        {"vaporizer temperature", 0x01, 0x00, vaporizer},
        {"and collector pressure", 0x01, 0x10, vaporizer + QLatin1Char('\n') + collector},
        {"no fault left", 0x00, 0x00, ok},
    };
    form->Memo_ERR_Detals->clear();
    for (const auto &r : replies) {
        SCOPED_TRACE(r.name);
        std::memset(Link_Frames.Link_Rx_Frame, 0, Link_Buffer_Size);
        Link_Frames.Link_Rx_Frame[4] = 0x40;
        Link_Frames.Link_Rx_Frame[6] = 0xC0;
        Link_Frames.Link_Rx_Frame[36] = r.byte36;
        Link_Frames.Link_Rx_Frame[37] = r.byte37;
        DATA_Live_Decode();
        EXPECT_EQ(form->Memo_ERR_Detals->toPlainText(), r.shown);
    }
}

TEST_F(LiveActions, TheAutoCalibrationStartFollowsTheEngine)
{
    // Enabled by hand first, so the first reply has something to switch off and the test does not
    // lean on the button's starting state.
    pages.acb_begin.setEnabled(true);
    const struct
    {
        const char *name;
        quint8 byte6;
        bool enabled;
    } replies[] = {
        {"engine stopped", 0x40, false},
        {"still stopped", 0x40, false},
        {"engine started", 0xC0, true},
        {"still running", 0xC0, true},
        {"stopped again", 0x00, false},
    };
    for (const auto &r : replies) {
        SCOPED_TRACE(r.name);
        Decode(0x10, r.byte6);
        EXPECT_EQ(pages.acb_begin.isEnabled(), r.enabled);
    }
}

TEST_F(LiveActions, FromLevel72TheCylinderButtonsFollowTheirLocksWhileTheMasterIsEnabled)
{
    // Saved and put back, because the fixture does not reset FW_Ident and the changed version
    // would stay for later tests.
    const FW_Ident_Class saved_ident = FW_Ident;
    // The level is the last two digits of the version: 172 and 572 give 72, 171 gives 71. 472 also
    // ends in 72 but belongs to family 4, which is left out, so a test on the last two digits
    // alone is not enough.
    const struct
    {
        const char *name;
        int version;
        bool master_enabled;
        int follows;
    } cases[] = {
        {"level 72, master enabled", 172, true, 1},
        {"level 72, master disabled", 172, false, 0},
        {"level 71", 171, true, 0},
        {"family 5, level 72", 572, true, 1},
        {"family 4 has no level 72", 472, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FW_Ident.FW_Version_Number = c.version;
        form->Button_GEN_GI->setEnabled(c.master_enabled);
        int follows = 0;
        // Installed anew in each round, because the handler refers to the counter of that round,
        // which ends with it.
        ON_CALL(Config_Fakes().Gas_Button_Column, Gas_Cylinder_Controls_Follow).WillByDefault([&follows] { ++follows; });
        Decode(0x40, 0xC0);
        EXPECT_EQ(follows, c.follows);
    }
    FW_Ident = saved_ident;
}
