// The innovational program on the calibration page: Start queues its script for the sequencer,
// which writes it from the first word; releasing Start queues the closing script; a lost link ends
// the run and direct control.
#include "calibration/acb_innov.h"
#include "calibration/clb_page_controls.h"
#include "calibration/acb_interpreter.h"
#include "calibration/acb_run.h"
#include "calibration/calibration_forms.h"
#include "core/calibration_interface.h"
#include "core/lng.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link/live_data.h"
#include "link/sequencer.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "link/calibration_link_interface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The page code under test works on global objects (settings, configuration, firmware identity,
// live data, action queue, script state), so both SetUp and TearDown put them back to defaults; a
// value left behind by one test would otherwise steer the next.
class InnovPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.ACB_SCR_Type = QStringLiteral("Innovational");
        Settings.ACB_Load = true; // starts at once
        Config_Object = Config_Class{};
        Config_Object.Inject_Num = 4;
        FW_Ident = FW_Ident_Class{};
        Fakes_Reset();
        Action_Queue_Clear();
        Calibration_Data.IC_Values = IC_Values_Record{};
        // The form is created after the settings and the configuration have their test values, and
        // Form_Orvix is pointed at the same object. The type list is built last, once firmware
        // identity and form are both in place.
        form = new TForm_Orvix;
        Form_Orvix = form;
        ACB_Run_Machine().Running = false;
        Calibration_Settings().ACB_Type_List_Build();
    }
    void TearDown() override
    {
        ACB_Run_Machine().Running = false;
        ACB_Run_Machine().Stopping = false;
        Calibration_Data.IC_Values = IC_Values_Record{};
        Calibration_Data.IC_Forced_Gas = false;
        Live = Live_Values_Record{};
        Action_Queue_Clear();
        Script_State = Script_State_Class{};
        // The global pointer is cleared before the form is deleted, so nothing can reach a
        // destroyed form through it.
        Form_Orvix = nullptr;
        delete form;
        Settings = Settings_Class{};
    }
    TForm_Orvix *form = nullptr;
};

} // namespace

TEST_F(InnovPage, StartQueuesTheScriptAndReleaseQueuesTheClosingScript)
{
    ACB_Bar().Button_ACB_Begin->click();
    ASSERT_TRUE(ACB_Bar().Button_ACB_Begin->isChecked());
    EXPECT_FALSE(ACB_Run_Machine().Running); // the sequencer runs it, not the reply ticks
    EXPECT_EQ(ACB_Bar().Label_ACB_Message->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Wait")) + QLatin1Char(' ')
                                                   + LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Run_AutoCalibration")));
    EXPECT_EQ(Action_Queue_Take(), 38);
    // The queue gives 0 when it is empty, so this second take proves that the click queued exactly
    // one action.
    EXPECT_EQ(Action_Queue_Take(), 0);
    // Action 38 writes the script from the first word.
    Calibration_Script_Builders().ACB_Innov_Script();
    const std::vector<std::int32_t> words = ACB_Innov_Script_Words(false);
    // The program array is counted from 1, which is why word i of the vector is compared with slot
    // i + 1 below.
    EXPECT_EQ(Script_State.Script_PC, 1);
    for (std::size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(Script_State.Script_Program[i + 1], words[i]) << "word " << i + 1;

    // The button is checkable, so a second click releases it. The stop result is recorded at once,
    // but the page shows it on the label only after the closing script has reached its finishing
    // word.
    ACB_Bar().Button_ACB_Begin->click(); // released
    EXPECT_TRUE(ACB_Run_Machine().Stopping);
    EXPECT_EQ(ACB_Run_Machine().Result, LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Stoped")));
    EXPECT_EQ(Action_Queue_Take(), 39);
    Calibration_Script_Builders().ACB_Innov_Script_End();
    const std::vector<std::int32_t> end = ACB_Innov_Script_End_Words(false);
    for (std::size_t i = 0; i < end.size(); ++i)
        ASSERT_EQ(Script_State.Script_Program[i + 1], end[i]) << "word " << i + 1;
    // Its word 136 ends the run with the stop result.
    Calibration_Script_Words().ACB_Innov_Finish();
    EXPECT_EQ(ACB_Bar().Label_ACB_Message->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Stoped")));
    EXPECT_FALSE(ACB_Bar().Button_ACB_Begin->isChecked());
    EXPECT_FALSE(ACB_Run_Machine().Stopping);
}

TEST_F(InnovPage, GasOnUnderDirectControlAndALostLinkEndsIt)
{
    ACB_Bar().Button_ACB_Begin->click();
    // The two script words are called directly in place of the sequencer, which brings the page
    // into direct control without running the program up to that point.
    Calibration_Script_Words().ACB_Innov_Stage_Init();
    Calibration_Script_Words().ACB_Innov_Gas_On();
    // This is a reference, not a copy, so the checks after the disconnect read the record as the
    // handler left it.
    const IC_Values_Record &ic = Calibration_Data.IC_Values;
    EXPECT_TRUE(ic.Direct && ic.Percent_Mode && ic.Work);
    EXPECT_TRUE(Calibration_Data.IC_Forced_Gas); // gas mode 12 in the work-mode command
    // The effects are checked straight after the emit, so the handler has to run within the signal
    // call and not from a later event loop pass.
    emit Link_Connection().Disconnected();
    EXPECT_FALSE(ACB_Bar().Button_ACB_Begin->isChecked());
    EXPECT_FALSE(ic.Direct || ic.Percent_Mode || ic.Work);
    EXPECT_FALSE(Calibration_Data.IC_Forced_Gas);
    EXPECT_EQ(ACB_Bar().Label_ACB_Message->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Connect")));
    EXPECT_EQ(ACB_Run_Machine().Result, LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Stoped")));
}

TEST_F(InnovPage, ChosenOnlyWithFirmwareOfLevel63OutsideTheByteOrderFamily)
{
    struct Row
    {
        const char *name;
        qint32 version;
        bool byte_order, runs;
    };
    // The level is the last two digits of the version: 363 gives 63 and just passes, 162 gives 62
    // and just fails. 687 has level 87 but is refused for its byte-order flag alone.
    const Row rows[] = {
        {"small family, level 63", 363, false, true},
        {"big family, level 85", 585, false, true},
        {"level 62", 162, false, false},
        {"byte-order family", 687, true, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        UI_Action_Clear();
        // Each row starts from another program with loading switched on, so a refusal shows as a
        // return to Progressive and an acceptance shows as loading being switched off.
        Settings.ACB_SCR_Type = QStringLiteral("Progressive");
        Settings.ACB_Load = true;
        FW_Ident.FW_Version_Number = r.version;
        FW_Ident.FW_Byte_Order_Flag = r.byte_order;
        Calibration_Settings().ACB_Type_List_Build();
        // Qt sends textActivated for a choice by the user, not for a change made by code, so the
        // test emits it itself.
        emit ACB_Bar().ComboBox_ACB_Type->textActivated(QStringLiteral("Innovational"));
        EXPECT_EQ(Settings.ACB_SCR_Type, r.runs ? QStringLiteral("Innovational") : QStringLiteral("Progressive"));
        EXPECT_EQ(ACB_Bar().CheckBox_ACB_Load->isEnabled(), !r.runs);
        EXPECT_EQ(Settings.ACB_Load, !r.runs);
        EXPECT_EQ(ACB_Bar().Label_ACB_Message->text().endsWith(LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Algorithm_Disabled"))),
                  !r.runs);
        EXPECT_EQ(UI_Action_Count == 1 && UI_Action_Kinds[0] == 10, !r.runs);
        // While that re-application waits, applying the settings does nothing.
        ACB_Bar().Label_ACB_Message->setText(QStringLiteral("-"));
        // The dash is a marker: if it survives the call, applying the settings returned without
        // touching the label. In the accepted rows no action waits, so the label is rewritten.
        Calibration_UI_Actions().ACB_Settings_Apply();
        EXPECT_EQ(ACB_Bar().Label_ACB_Message->text() == QStringLiteral("-"), !r.runs);
    }
    // The last row leaves its re-application pending, and TearDown does not clear these actions.
    UI_Action_Clear();
}
