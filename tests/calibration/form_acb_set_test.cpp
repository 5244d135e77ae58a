// The auto-calibration settings window: the group editor, the step buttons and their times.
#include "calibration/acb_programs.h"
#include "calibration/calibration_forms.h"
#include "core/settings.h"
#include "link/config_class.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class AutoCalibrationSettingsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Settings.ACB_SCR_Type = QStringLiteral("Progressive");
        Config_Object = Config_Class{};
        Config_Object.Inject_Num = 4;
        ACB_Steps_Load(Settings, 4, 0);
        form = new TForm_ACB_Set;
        form->show();
    }
    void TearDown() override
    {
        delete form;
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
    }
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
    EXPECT_EQ(Settings.ACB_Script, QStringLiteral("14"));
    form->UpDown_ACB_SCR_Inject->setValue(2);
    form->Button_ACB_SCR_Symbol->click();
    EXPECT_EQ(Steps(), (QStringList{"14", "142"}));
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
    EXPECT_EQ(Settings.ACB_Steps[2].Pause, 7000);
    EXPECT_EQ(Settings.ACB_Steps[1].Pause, 2000);
    form->Button_ACB_SCR_Step[2]->click(); // up again: the editors are off
    EXPECT_FALSE(form->UpDown_ACB_Pause->isEnabled());
    form->RadioButton_ACB_Lambda_Off->click();
    EXPECT_FALSE(Settings.ACB_Lambda);
    if (!qEnvironmentVariableIsEmpty("ACB_SET_PICTURE"))
        form->grab().save(qEnvironmentVariable("ACB_SET_PICTURE"));
}

} // namespace
