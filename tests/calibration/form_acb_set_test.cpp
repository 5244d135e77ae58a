// The auto-calibration settings window: the group editor, the step buttons and their times.
#include "calibration/acb_programs.h"
#include "calibration/calibration_forms.h"
#include "core/settings.h"
#include "link/config_class.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Drives the real settings window through its buttons and spin boxes, and checks both what it
// shows and what it writes to the global Settings. SetUp rebuilds Settings and Config_Object,
// loads the steps for 4 injectors and then opens the window, so every test starts from the same
// groups and times. A click or a new value takes effect in Settings at once, without a confirming
// step. The choice of program and the service mode are read when the window shows, so tests that
// change them hide it first and show it again.
class AutoCalibrationSettingsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.ACB_SCR_Type = QStringLiteral("Progressive");
        Config_Object = Config_Class{};
        Config_Object.Inject_Num = 4;
        // The steps are loaded while the type is still "Progressive", which gives the tests known
        // groups and times. The type changes to "ANOTHER" only afterwards, and before the window
        // is made, so that it opens with its editor enabled.
        ACB_Steps_Load(Settings, 4, 0);
        Settings.ACB_SCR_Type = QStringLiteral("ANOTHER"); // the program whose groups and steps are edited
        form = new TForm_ACB_Set;
        form->show();
    }
    void TearDown() override
    {
        // The window goes first, so it never outlives the settings it works on.
        delete form;
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
    }
    // Captions of the step buttons in use, in order; the buttons are counted from 1.
    // isVisibleTo(form) ignores whether the window itself is on screen.
    QStringList Steps() const
    {
        QStringList shown;
        for (int n = 1; n <= 6; ++n)
            if (form->Button_ACB_SCR_Step[n]->isVisibleTo(form))
                shown << form->Button_ACB_SCR_Step[n]->text();
        return shown;
    }
    TForm_ACB_Set *form = nullptr;
};

TEST_F(AutoCalibrationSettingsWindow, TheGroupEditorBuildsCumulativeSteps)
{
    EXPECT_EQ(form->Label_ACB_SCR->text(), QStringLiteral("1+2+3+4"));
    EXPECT_EQ(Steps(), (QStringList{"1", "12", "123", "1234"}));
    EXPECT_FALSE(form->Button_ACB_SCR_Plius->isEnabled());
    form->Button_ACB_SCR_Clear_All->click();
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_TRUE(form->Button_ACB_SCR_Symbol->isEnabled());
    form->UpDown_ACB_SCR_Inject->setValue(1);
    form->Button_ACB_SCR_Symbol->click();
    EXPECT_FALSE(form->Button_ACB_SCR_Symbol->isEnabled()); // 1 is in the text already
    form->UpDown_ACB_SCR_Inject->setValue(4);
    form->Button_ACB_SCR_Symbol->click();
    form->Button_ACB_SCR_Plius->click();
    EXPECT_FALSE(form->Button_ACB_SCR_Plius->isEnabled()); // the text ends in "+"
    // The label keeps the trailing "+", but the stored script leaves it out: "14+" is saved as
    // "14".
    EXPECT_EQ(Settings.ACB_Script, QStringLiteral("14"));
    form->UpDown_ACB_SCR_Inject->setValue(2);
    form->Button_ACB_SCR_Symbol->click();
    // Each step adds its group to the ones before: "14+2" gives 14, then 142.
    EXPECT_EQ(Steps(), (QStringList{"14", "142"}));
    // Takes off one character, not a whole group: "14+2" becomes "14+".
    form->Button_ACB_SCR_Clear_Symbol->click();
    EXPECT_EQ(form->Label_ACB_SCR->text(), QStringLiteral("14+"));
    form->Button_ACB_SCR_Default->click();
    EXPECT_EQ(Settings.ACB_Script, QStringLiteral("1+2+3+4"));
}

TEST_F(AutoCalibrationSettingsWindow, AStepButtonLoadsAndEditsItsTimes)
{
    EXPECT_FALSE(form->UpDown_ACB_Pause->isEnabled());
    form->Button_ACB_SCR_Step[2]->click();
    EXPECT_TRUE(form->UpDown_ACB_Pause->isEnabled());
    EXPECT_EQ(form->UpDown_ACB_Pause->value(), 3);
    EXPECT_EQ(form->UpDown_ACB_Compar_Range->value(), 300);
    form->UpDown_ACB_Pause->setValue(7);
    // The edit counts seconds and the settings hold milliseconds: 7 becomes 7000. Only the pressed
    // step changes, so step 1 keeps its 2000.
    EXPECT_EQ(Settings.ACB_Steps[2].Pause, 7000);
    EXPECT_EQ(Settings.ACB_Steps[1].Pause, 2000);
    form->Button_ACB_SCR_Step[2]->click(); // up again: the editors are off
    EXPECT_FALSE(form->UpDown_ACB_Pause->isEnabled());
    form->RadioButton_ACB_Lambda_Off->click();
    EXPECT_FALSE(Settings.ACB_Lambda);
    if (!qEnvironmentVariableIsEmpty("ACB_SET_PICTURE"))
        form->grab().save(qEnvironmentVariable("ACB_SET_PICTURE"));
}

// A built-in program brings its own groups and steps: the editor is closed when the window shows.
TEST_F(AutoCalibrationSettingsWindow, TheEditorIsClosedForABuiltInProgram)
{
    // show() on a window already visible does nothing, so without hiding it first the new type
    // would not be picked up.
    form->hide();
    Settings.ACB_SCR_Type = QStringLiteral("Progressive");
    form->show();
    EXPECT_FALSE(form->GroupBox_ACB_SCR->isEnabled());
    EXPECT_FALSE(form->Button_ACB_SCR_Step[1]->isEnabled());
    form->hide();
    Settings.ACB_SCR_Type = QStringLiteral("ANOTHER");
    form->show();
    EXPECT_TRUE(form->GroupBox_ACB_SCR->isEnabled());
    EXPECT_TRUE(form->Button_ACB_SCR_Step[1]->isEnabled());
}

// The service mode shows "Calibration", "DC" and "Direct injection control", whole, below the rest;
// they open the comparison, diagram-control and direct-control windows. Otherwise they are hidden.
TEST_F(AutoCalibrationSettingsWindow, TheServiceModeShowsTheServiceButtons)
{
    TForm_CTRL direct;
    TForm_ACB compare;
    TForm_DC diagram;
    // The service buttons reach their windows through these global pointers, so they are set
    // before any click.
    Form_CTRL = &direct;
    Form_ACB = &compare;
    Form_DC = &diagram;
    // Service mode comes last, so the window is still in it when the picture is taken below.
    for (const bool service : {false, true}) {
        SCOPED_TRACE(service ? "service mode" : "normal");
        form->hide();
        Settings.Service_Mode = service;
        form->show();
        const struct
        {
            QPushButton *button;
            const char *caption;
            QWidget *opens;
        } rows[] = {{form->Button_ACB_Calibration, "Calibration", &compare},
                    {form->Button_ACB_DC, "DC", &diagram},
                    {form->Button_ACB_Direct, "Direct injection control", &direct}};
        for (const auto &r : rows) {
            SCOPED_TRACE(r.caption);
            EXPECT_EQ(r.button->isVisible(), service);
            EXPECT_EQ(r.button->text(), QLatin1String(r.caption));
            // Leaves at least 8 pixels beside the caption.
            EXPECT_LE(r.button->fontMetrics().horizontalAdvance(r.button->text()) + 8, r.button->width());
            if (service) {
                // geometry() is relative to the button's parent, so this and the next check hold
                // for buttons placed directly on the form.
                EXPECT_TRUE(form->rect().contains(r.button->geometry())) << "inside the window";
                EXPECT_GE(r.button->y(), form->Button_ACB_Load->geometry().bottom()) << "below Load and Save";
                r.button->click();
                EXPECT_TRUE(r.opens->isVisible());
                r.opens->hide();
            }
        }
    }
    if (!qEnvironmentVariableIsEmpty("ACB_SET_SERVICE_PICTURE")) {
        form->hide();
        form->show();
        form->grab().save(qEnvironmentVariable("ACB_SET_SERVICE_PICTURE"));
    }
    form->hide();
    // The three windows are locals of this test: the globals must not point to them once it ends.
    Form_CTRL = nullptr;
    Form_ACB = nullptr;
    Form_DC = nullptr;
    Settings.Service_Mode = false;
}

} // namespace
