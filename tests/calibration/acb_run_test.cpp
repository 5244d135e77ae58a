// The auto-calibration on the calibration page: the program box, Start with its confirmation, the
// reply ticks of a run and a run stopped for want of a petrol signal.
#include "calibration/acb_interpreter.h"
#include "calibration/clb_page_controls.h"
#include "calibration/acb_run.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "calibration/calibration_forms.h"
#include "core/calibration_interface.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "support/fake_subsystems.h"
#include "link/calibration_link_interface.h"
#include "run_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>

#include <functional>

#include <gtest/gtest.h>

namespace {

class AutoCalibrationPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Run_State_Reset();
        form = new TForm_Orvix;
        Form_Orvix = form;
        ACB_Run_Machine().Running = false;
    }
    void TearDown() override
    {
        ACB_Run_Machine().Running = false;
        Live = Live_Values_Record{};
        Action_Queue_Clear();
        Form_Orvix = nullptr;
        delete form;
        Settings = Settings_Class{};
    }
    TForm_Orvix *form = nullptr;
};

TEST_F(AutoCalibrationPage, TheProgramBoxListsTheProgramsAndSelectsByName)
{
    Settings.ACB_SCR_Type = QStringLiteral("Progressive");
    Calibration_Settings().ACB_Type_List_Build();
    QComboBox *box = ACB_Bar().ComboBox_ACB_Type;
    ASSERT_EQ(box->count(), 6);
    EXPECT_EQ(box->currentText(), QStringLiteral("Progressive"));
    emit box->textActivated(QStringLiteral("only offset CALIBRATION"));
    EXPECT_EQ(Settings.ACB_SCR_Type, QStringLiteral("Only OFFSET calibration"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Only OFFSET calibration"));
    emit box->textActivated(QStringLiteral("no such program"));
    EXPECT_EQ(Settings.ACB_SCR_Type, QStringLiteral("Only OFFSET calibration"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Only OFFSET calibration"));
}

TEST_F(AutoCalibrationPage, StartAsksFirstThenRunsAndStopsWithoutAPetrolSignal)
{
    Settings.ACB_SCR_Type = QStringLiteral("Progressive");
    Settings.ACB_Script = QStringLiteral("1+2");
    Settings.ACB_Steps[1] = {9000, 9000, 90};
    Calibration_Settings().ACB_Type_List_Build();
    QPushButton *start = ACB_Bar().Button_ACB_Begin;
    ASSERT_TRUE(start->isCheckable());
    start->click(); // not "on the load": the start message asks first
    EXPECT_FALSE(start->isChecked());
    EXPECT_FALSE(ACB_Run_Machine().Running);
    EXPECT_EQ(MSG_Kind, MSG_Kinds::ACB_Prompt);
    Calibration_Prompt_Answers().ACB_Begin(); // its confirmation
    EXPECT_TRUE(start->isChecked());
    ACB_Machine &m = ACB_Run_Machine();
    EXPECT_TRUE(m.Running);
    EXPECT_EQ(m.Options.Group_Text, QStringLiteral("1+2+3+4"));
    // The settings keep what the user set for "ANOTHER".
    EXPECT_EQ(Settings.ACB_Script, QStringLiteral("1+2"));
    EXPECT_EQ(Settings.ACB_Steps[1], (ACB_Step_Record{9000, 9000, 90}));
    EXPECT_EQ(m.Gauge_Max, 429); // the default cycle of 160 ms
    EXPECT_EQ(Action_Queue_Take(), 3);
    // No petrol time on the first four cylinders: the run stops.
    Calibration_Link_Events().ACB_Reply_Tick();
    EXPECT_FALSE(start->isChecked());
    EXPECT_TRUE(m.Stopping);
    EXPECT_EQ(m.Result, LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Failed")) + QLatin1Char(' ')
                            + LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Not_Petrol")));
    if (!qEnvironmentVariableIsEmpty("ACB_BAR_PICTURE")) {
        form->resize(816, 598);
        form->show();
        ACB_Bar().Label_ACB_Message->setText(m.Result);
        ACB_Bar().Label_ACB_Message->parentWidget()->grab().save(qEnvironmentVariable("ACB_BAR_PICTURE"));
    }
}

TEST_F(AutoCalibrationPage, RepliesRunTheProgramWithAPetrolSignal)
{
    Settings.ACB_SCR_Type = QStringLiteral("Progressive");
    Settings.ACB_Load = true; // starts at once
    Calibration_Settings().ACB_Type_List_Build();
    ACB_Bar().Button_ACB_Begin->click();
    ACB_Machine &m = ACB_Run_Machine();
    ASSERT_TRUE(m.Running);
    Live.Live_Petrol_Inject[1] = 3000;
    Live.Live_Petrol_Avg = 3000;
    for (int i = 0; i < m.Options.Ticks.Wait; ++i)
        Calibration_Link_Events().ACB_Reply_Tick();
    // Word 20's count-down is over: the support samples have begun.
    EXPECT_EQ(m.PC, 2);
    EXPECT_EQ(ACB_Bar().Label_ACB_Message->text(), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Support_Sample")) + QStringLiteral(" (30)"));
}

// A run locks the work-mode button, the Options dialog's program button, the settings window's
// lambda group, group editor and step buttons, the program box and the main menu's first ten items;
// its end frees them, and so does the loss of the link.
TEST_F(AutoCalibrationPage, ARunLocksWhatWouldChangeItUntilItEnds)
{
    TForm_SET options;
    Form_SET = &options;
    TForm_ACB_Set settings;
    Form_ACB_Set = &settings;
    Settings.ACB_Script = QStringLiteral("1+2+3+4");
    // The program whose group editor is open (a built-in program keeps it closed).
    Settings.ACB_SCR_Type = QStringLiteral("ANOTHER");
    settings.show(); // the window exists: its editors take part
    Settings.ACB_Load = true; // starts at once
    Calibration_Settings().ACB_Type_List_Build();
    ASSERT_GE(form->menuBar()->actions().size(), 11);
    const auto locked = [&](bool expected) {
        EXPECT_EQ(!form->Button_GEN_Status->isEnabled(), expected);
        EXPECT_EQ(!options.Button_ACB_Script->isEnabled(), expected);
        EXPECT_EQ(!settings.GroupBox_ACB_Lambda->isEnabled(), expected);
        EXPECT_EQ(!settings.GroupBox_ACB_SCR->isEnabled(), expected);
        EXPECT_EQ(!settings.Button_ACB_SCR_Step[4]->isEnabled(), expected);
        EXPECT_EQ(!ACB_Bar().ComboBox_ACB_Type->isEnabled(), expected);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(!form->Menu_Item(i)->isEnabled(), expected) << "menu item " << i;
        EXPECT_TRUE(form->Menu_Item(0)->isEnabled()) << "the first item stays";
    };
    const struct
    {
        const char *name;
        std::function<void()> end;
    } rows[] = {
        {"word 197", [] {
             ACB_Machine &m = ACB_Run_Machine();
             m.Program.fill(0);
             m.Program[1] = 197;
             m.PC = 0;
             m.Run();
         }},
        {"link lost", [] { Calibration_Link_Events().Runs_Link_Lost(); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ACB_Bar().Button_ACB_Begin->click();
        ASSERT_TRUE(ACB_Run_Machine().Running);
        locked(true);
        r.end();
        locked(false);
        EXPECT_FALSE(settings.Button_ACB_SCR_Step[5]->isEnabled()) << "four steps in the group text";
        {
            const QSignalBlocker block(ACB_Bar().Button_ACB_Begin);
            ACB_Bar().Button_ACB_Begin->setChecked(false);
        }
        ACB_Run_Machine().Running = false;
    }
    Form_ACB_Set = nullptr;
    Form_SET = nullptr;
}

// Word 22's prompt has two lines joined by "\n\r": the label shows them without a stray mark or
// blank at the start of the second.
TEST_F(AutoCalibrationPage, TwoLinePromptsBreakCleanly)
{
    ACB_Machine &m = ACB_Run_Machine();
    m.Program.fill(0);
    m.Program[1] = 22;
    m.PC = 0;
    m.Running = true;
    m.Run();
    const QString shown = ACB_Bar().Label_ACB_Message->text();
    EXPECT_EQ(shown, LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Wait")) + QLatin1Char('\n')
                         + LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Run_AutoCalibration")));
    m.Running = false;
}

TEST_F(AutoCalibrationPage, SupportSamplesAreStoredAsAverages)
{
    Live.Live_Press_Diff = 120;
    Live.Live_Press_Coll = 35;
    Live.Live_Temp[2] = 455;
    Live.Live_Temp[1] = 604;
    Live.Live_Power = 1380;
    Live.Live_Petrol_Avg = 2960;
    ACB_Machine &m = ACB_Run_Machine();
    m.Program.fill(0);
    const std::int32_t words[] = {37, 38, 2, 1, 30, 0, 58, 39};
    for (int i = 0; i < 8; ++i)
        m.Program[i + 1] = words[i];
    m.PC = 0;
    m.Running = true;
    m.Run();
    for (int tick = 0; tick < 100 && m.PC < 8; ++tick)
        m.Reply_Tick();
    ASSERT_EQ(m.PC, 8);
    EXPECT_EQ(Config_Object.Supp_DiffPress, 120);
    EXPECT_EQ(Config_Object.OBD_Vacuum, 45);
    EXPECT_EQ(Config_Object.Supp_TempGas, 46);
    EXPECT_EQ(Config_Object.Supp_TempVap, 60);
    EXPECT_EQ(Config_Object.Supp_Power, 1380);
    EXPECT_EQ(Config_Object.OBD_Idle_Run, 34);
}

TEST_F(AutoCalibrationPage, PromptTextsThroughTheInterface)
{
    EXPECT_EQ(Calibration_Script_Builders().ACB_Prompt_Text(19), LNG_Text_Or_Key(QStringLiteral("ACB_Prompt_Stoped")));
    EXPECT_FALSE(Calibration_Script_Builders().ACB_Prompt_Text(19).isEmpty());
    EXPECT_TRUE(Calibration_Script_Builders().ACB_Prompt_Text(99).isEmpty());
}

} // namespace
