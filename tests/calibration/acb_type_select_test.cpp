// The choice of the auto-calibration program on the calibration page: what each program opens or
// closes, "ANOTHER" with the settings file's own groups and steps, a Valvetronic engine and the way
// back, the stored options shown from the start, and the OBD correction held around a run.
#include "calibration/acb_interpreter.h"
#include "calibration/acb_run.h"
#include "calibration/calibration_forms.h"
#include "calibration/calibration_implementation.h"
#include "calibration_page_fixture.h"
#include "calibration/clb_page_controls.h"
#include "calibration/fac_curves.h"
#include "calibration/fac_curves_page.h"
#include "calibration/fac_nd_controls.h"
#include "core/calibration_interface.h"
#include "core/globals.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/page_builders.h"
#include "support/fake_diagnostics.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AutoCalibrationProgramChoice : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Calibration_Page_State_Reset();
        Config_Object = Config_Class{};
        Config_Object.Inject_Num = 4;
        Config_Object.Supp_DiffPress = 100;
        Config_Object.Supp_TempGas = 40;
        Config_Object.Supp_Power = 1200;
        Config_Object.Pressure_1_Bar = 1316;
        Config_Object.Infl_DiffPress_S = 7;
        Config_Object.Infl_DiffPress_B = 8;
        Config_Object.Infl_Turbo = 9;
        FW_Ident = FW_Ident_Class{};
        FW_Ident.FW_Version_Number = 380; // level 80: the turbo factor, OBD and correction curves
        CFG_Transfer = CFG_Transfer_State_Class{};
        Action_Queue_Clear();
        Settings.ACB_Cylinders = 4;
        Settings.ACB_SCR_Type = QStringLiteral("Progressive");
        FAC_ND_Page_Register(); // page 9's numeric view, built with the window
        Open_Main_Window();
        FAC_Diagram_Init();
        settings_window = new TForm_ACB_Set;
        Form_ACB_Set = settings_window;
        Settings.ACB_Script = QStringLiteral("1+2+3+4");
        settings_window->show();
        Calibration_Settings().ACB_Type_List_Build();
        ACB_Run_Machine().Running = false;
    }
    void TearDown() override
    {
        ACB_Run_Machine().Running = false;
        Form_ACB_Set = nullptr;
        delete settings_window;
        Page_Builders.FAC_Numeric = nullptr;
        Action_Queue_Clear();
        Close_Main_Window();
        FAC_Page = FAC_Page_Controls{};
        FAC_Diagram = FAC_Diagram_State_Class{};
        Config_Object = Config_Class{};
        FW_Ident = FW_Ident_Class{};
        Settings = Settings_Class{};
        Fakes_Reset();
    }
    static QComboBox *Box() { return ACB_Bar().ComboBox_ACB_Type; }
    static void Choose(const QString &name)
    {
        Settings.ACB_Lambda = true;
        emit Box()->textActivated(name); // as the box's change handler
    }
    static bool Group_Enabled(const char *name)
    {
        auto *group = Form_Orvix->findChild<QWidget *>(QLatin1String(name));
        return group && group->isEnabled();
    }
    static std::int32_t Shown(TSpinEditFloat *edit) { return edit->Position(); }

    TForm_ACB_Set *settings_window = nullptr;
};

// A built-in program closes the settings window's group editor and step buttons, opens its lambda
// group and ticks the start from the default curve; "ANOTHER" is stored and opens the editor.
TEST_F(AutoCalibrationProgramChoice, EachProgramOpensOrClosesTheGroupEditor)
{
    const struct
    {
        const char *name;
        bool another;
    } rows[] = {{"Only OFFSET calibration", false}, {"ANOTHER", true}, {"Fast calibration", false},
                {"High R.P.M. calibration", false}, {"ANOTHER", true}, {"Progressive", false}};
    settings_window->GroupBox_ACB_Lambda->setEnabled(false);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ACB_Bar().CheckBox_ACB_Default->setChecked(false);
        Settings.ACB_Default_CLB = false;
        Choose(QLatin1String(r.name));
        EXPECT_EQ(Settings.ACB_SCR_Type, QLatin1String(r.name));
        EXPECT_EQ(Box()->currentText(), QLatin1String(r.name));
        EXPECT_TRUE(Box()->isEnabled());
        EXPECT_EQ(settings_window->GroupBox_ACB_SCR->isEnabled(), r.another);
        EXPECT_EQ(settings_window->Button_ACB_SCR_Step[1]->isEnabled(), r.another);
        EXPECT_EQ(settings_window->Button_ACB_SCR_Step[4]->isEnabled(), r.another);
        EXPECT_FALSE(settings_window->Button_ACB_SCR_Step[5]->isEnabled()) << "four steps in the group text";
        if (!r.another) {
            EXPECT_TRUE(settings_window->GroupBox_ACB_Lambda->isEnabled());
            EXPECT_TRUE(ACB_Bar().CheckBox_ACB_Default->isChecked());
            EXPECT_TRUE(Settings.ACB_Default_CLB) << "the page and the run agree";
        }
    }
}

// "ANOTHER" takes the groups and steps the settings file keeps, and Start runs them, not the table
// of the program chosen before.
TEST_F(AutoCalibrationProgramChoice, AnotherRunsTheGroupsAndStepsOfTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::pair<const char *, const char *> keys[] = {
        {"ACB_SCR_Type", "Progressive"}, {"ACB_Script_4", "12+34"}, {"ACB_Pause_Step_1", "5"},
        {"ACB_Stabil_Step_1", "6"},      {"ACB_Compar_Step_1", "70"}, {"ACB_Pause_Step_2", "7"},
        {"ACB_Stabil_Step_2", "8"},      {"ACB_Compar_Step_2", "40"}, {"ACB_Load", "True"},
        {"ACB_Default_CLB", "False"}};
    for (const auto &[key, value] : keys)
        file.write(QByteArray(key).leftJustified(29, ' ') + value + " {}\r\n");
    file.close();
    const QString kept_file = Settings_File;
    Settings_File = path;
    Choose(QStringLiteral("ANOTHER"));
    Settings_File = kept_file;
    EXPECT_EQ(Settings.ACB_SCR_Type, QStringLiteral("ANOTHER"));
    EXPECT_EQ(Settings.ACB_Script, QStringLiteral("12+34"));
    EXPECT_EQ(Settings.ACB_Steps[1], (ACB_Step_Record{5000, 6000, 70}));
    // The page shows the options the file gave, which the run takes.
    EXPECT_TRUE(ACB_Bar().CheckBox_ACB_Load->isChecked());
    EXPECT_FALSE(ACB_Bar().CheckBox_ACB_Default->isChecked());
    ACB_Bar().Button_ACB_Begin->click(); // "on the load": at once
    ACB_Machine &m = ACB_Run_Machine();
    ASSERT_TRUE(m.Running);
    EXPECT_EQ(m.Options.Type, QStringLiteral("ANOTHER"));
    EXPECT_EQ(m.Options.Group_Text, QStringLiteral("12+34"));
    EXPECT_EQ(m.Options.Steps[1], (ACB_Step_Record{5000, 6000, 70}));
    EXPECT_EQ(m.Options.Steps[2], (ACB_Step_Record{7000, 8000, 40}));
    EXPECT_FALSE(m.Options.Default_CLB);
}

// A Valvetronic engine calibrates by "Progressive" without pressure-difference correction: its
// curves neutral and hidden, the pressure and turbo factors 0 in closed groups, no "on the load".
// Switched back, the curves come from the supports again, the factors take their defaults and the
// groups open.
TEST_F(AutoCalibrationProgramChoice, ValvetronicAndBackSetTheCorrectionsAndTheProgram)
{
    ASSERT_GT(MAP_Sensor_Scale, 0.0);
    FAC_ND_Controls *numeric = FAC_ND_Page();
    ASSERT_NE(numeric, nullptr);
    QCheckBox *const *boxes = FAC_Page.Curve_Boxes.data();
    for (int c = 1; c <= 5; ++c)
        boxes[c]->setChecked(c != 3); // the supply curve hidden
    FAC_Factor(1, 3) = 12000;
    FAC_Factor(4, 5) = 8000;
    ACB_Bar().CheckBox_ACB_Load->setChecked(true);
    Settings.ACB_Load = true;

    Config_Object.CFG_PI_Valvetronic_ON = true;
    Choose(QStringLiteral("Fast calibration"));
    EXPECT_EQ(Box()->currentText(), QStringLiteral("Valvetronic"));
    EXPECT_EQ(Settings.ACB_SCR_Type, QStringLiteral("Progressive"));
    EXPECT_FALSE(boxes[1]->isChecked());
    EXPECT_FALSE(boxes[4]->isChecked());
    EXPECT_TRUE(boxes[2]->isChecked());
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(FAC_Factor(1, p), 10000) << "curve 1 point " << p;
        EXPECT_EQ(FAC_Factor(4, p), 10000) << "curve 4 point " << p;
    }
    EXPECT_EQ(Config_Object.Infl_DiffPress_S, 0);
    EXPECT_EQ(Config_Object.Infl_DiffPress_B, 0);
    EXPECT_EQ(Config_Object.Infl_Turbo, 0);
    EXPECT_EQ(Shown(numeric->EditFloat_CFG_Fac_ND_DiffPressS), 0);
    EXPECT_EQ(Shown(numeric->EditFloat_CFG_Fac_ND_Turbo), 0);
    EXPECT_FALSE(Group_Enabled("GroupBox_CFG_Fac_ND_DiffPress"));
    EXPECT_FALSE(Group_Enabled("GroupBox_CFG_Fac_ND_Turbo"));
    EXPECT_FALSE(ACB_Bar().CheckBox_ACB_Load->isEnabled());
    EXPECT_FALSE(ACB_Bar().CheckBox_ACB_Load->isChecked());
    EXPECT_FALSE(Settings.ACB_Load);

    Config_Object.CFG_PI_Valvetronic_ON = false;
    Box()->setEnabled(false);
    ACB_Run_Type_Select(Box()->currentText()); // as the configuration's box does when unticked
    EXPECT_EQ(Box()->currentText(), QStringLiteral("Progressive"));
    EXPECT_TRUE(Box()->isEnabled());
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_TRUE(boxes[4]->isChecked());
    EXPECT_TRUE(boxes[2]->isChecked()) << "kept";
    EXPECT_FALSE(boxes[3]->isChecked()) << "kept";
    EXPECT_TRUE(boxes[5]->isChecked()) << "kept";
    const int k = FAC_Curve_Infos[1].Support_Index;
    EXPECT_EQ(FAC_Axis(1, k), FAC_Support_Value(1));
    EXPECT_EQ(Config_Object.Infl_DiffPress_S, 10);
    EXPECT_EQ(Config_Object.Infl_DiffPress_B, 10);
    EXPECT_EQ(Config_Object.Infl_Turbo, -22);
    EXPECT_EQ(Shown(numeric->EditFloat_CFG_Fac_ND_DiffPressB), 10);
    EXPECT_EQ(Shown(numeric->EditFloat_CFG_Fac_ND_Turbo), -22);
    EXPECT_TRUE(Group_Enabled("GroupBox_CFG_Fac_ND_DiffPress"));
    EXPECT_TRUE(Group_Enabled("GroupBox_CFG_Fac_ND_Turbo"));
    EXPECT_TRUE(ACB_Bar().CheckBox_ACB_Load->isEnabled());
}

// From the start the page shows the stored options, which are what Start obeys: "on the load"
// starts at once, otherwise the start message asks first.
TEST_F(AutoCalibrationProgramChoice, TheStartShowsTheStoredOptions)
{
    const struct
    {
        bool default_clb, load;
    } rows[] = {{true, true}, {false, false}, {true, false}, {false, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.default_clb ? "default curve" : "own curve") + (r.load ? ", on the load" : ""));
        {
            const QSignalBlocker quiet_default(ACB_Bar().CheckBox_ACB_Default);
            const QSignalBlocker quiet_load(ACB_Bar().CheckBox_ACB_Load);
            ACB_Bar().CheckBox_ACB_Default->setChecked(!r.default_clb);
            ACB_Bar().CheckBox_ACB_Load->setChecked(!r.load);
        }
        Settings.ACB_SCR_Type = QStringLiteral("Fast calibration");
        Settings.ACB_Default_CLB = r.default_clb;
        Settings.ACB_Load = r.load;
        MSG_Kind = MSG_Kinds::None;
        ACB_Init();
        EXPECT_EQ(Box()->currentText(), QStringLiteral("Fast calibration"));
        EXPECT_EQ(ACB_Bar().CheckBox_ACB_Default->isChecked(), r.default_clb);
        EXPECT_EQ(ACB_Bar().CheckBox_ACB_Load->isChecked(), r.load);
        EXPECT_EQ(Settings.ACB_Default_CLB, r.default_clb);
        EXPECT_EQ(Settings.ACB_Load, r.load);
        ACB_Bar().Button_ACB_Begin->click();
        ACB_Machine &m = ACB_Run_Machine();
        EXPECT_EQ(m.Running, r.load);
        EXPECT_EQ(MSG_Kind == MSG_Kinds::ACB_Prompt, !r.load);
        if (m.Running) {
            EXPECT_EQ(m.Options.Default_CLB, r.default_clb);
        }
        {
            const QSignalBlocker block(ACB_Bar().Button_ACB_Begin);
            ACB_Bar().Button_ACB_Begin->setChecked(false);
        }
        m.Running = false;
        ACB_Run_Controls_Release();
    }
}

// Firmware with correction curves keeps its factors through the run, but the OBD correction is held
// from word 22 and resumed by the restore, which also repaints the configuration controls and takes
// the default curves in the curves view.
TEST_F(AutoCalibrationProgramChoice, TheObdCorrectionIsHeldAroundARunOnFirmwareWithCurves)
{
    using ::testing::InSequence;
    auto &steps = Fake_Diagnostics().Diagnostics_Script_Steps;
    Config_Object.FAC_Diagram_ON = true;
    Config_Object.Infl_DiffPress_B = 33; // away from its default: painted
    Settings.Skin_On = false;
    Settings.ACB_Load = true;
    ACB_Bar().CheckBox_ACB_Load->setChecked(true);
    ACB_Bar().Button_ACB_Begin->click();
    ACB_Machine &m = ACB_Run_Machine();
    ASSERT_TRUE(m.Running);
    EXPECT_TRUE(m.Options.Curves_Flag);
    {
        InSequence order;
        EXPECT_CALL(steps, OBD_Hold_Resume(false));
        EXPECT_CALL(steps, OBD_Hold_Resume(true));
    }
    m.Program.fill(0);
    m.Program[1] = 22;
    m.PC = 0;
    m.Run();
    EXPECT_EQ(Config_Object.Infl_DiffPress_B, 33) << "the curves firmware keeps its factors";
    FAC_Page.Curve_Boxes[2]->setChecked(false);
    auto *edit = Form_Orvix->findChild<QWidget *>(QStringLiteral("EditFloat_CFG_Fac_ND_DiffPressB"));
    ASSERT_NE(edit, nullptr);
    QPalette plain = edit->palette();
    plain.setColor(QPalette::Window, Qt::black);
    edit->setPalette(plain);
    m.Program[1] = 39;
    m.PC = 0;
    m.Run();
    ::testing::Mock::VerifyAndClearExpectations(&steps);
    EXPECT_TRUE(FAC_Page.Curve_Boxes[2]->isChecked()) << "the default curves";
    EXPECT_EQ(edit->palette().color(QPalette::Window), Color_To_QColor(Color_Get(Color_MSG_NotDefault_CFG)));
    {
        const QSignalBlocker block(ACB_Bar().Button_ACB_Begin);
        ACB_Bar().Button_ACB_Begin->setChecked(false);
    }
}

} // namespace
