// The RPM signal tools window's mirror controls: typed, named, in rows, and reached by the
// configuration pages while the window is open.
#include "calibration/calibration_forms.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_mirror.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "mainwindow/form_orvix.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Checks the layout from the geometry the constructor sets, without showing the window. Each
// control must carry its member's name as its object name and lie fully inside the form; the rows
// are then compared edge by edge.
TEST(RPMFormControls, TypedNamedAndInRows)
{
    TForm_RPM form;
    const std::pair<QWidget *, const char *> controls[] = {
        {form.Label_RPM_Prescaler, "Label_RPM_Prescaler"}, {form.ComboBox_RPM_Source, "ComboBox_RPM_Source"},
        {form.Label_RPM_Sensitiv, "Label_RPM_Sensitiv"},   {form.UpDown_RPM_Sensitiv, "UpDown_RPM_Sensitiv"},
        {form.Label_RPM_Filter, "Label_RPM_Filter"},       {form.UpDown_RPM_Filter, "UpDown_RPM_Filter"},
        {form.CheckBox_RPM_AutoFilter, "CheckBox_RPM_AutoFilter"}, {form.Label_RPM_AutoFilter, "Label_RPM_AutoFilter"}};
    for (const auto &[w, name] : controls) {
        // Stops the test on a missing control, since the next lines use the pointer.
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), QLatin1String(name));
        EXPECT_TRUE(form.rect().contains(w->geometry())) << name << " inside the window";
    }
    // One entry of the divider names is not offered in this box.
    EXPECT_EQ(form.ComboBox_RPM_Source->count(), RPM_Divider_Names.size() - 1);
    EXPECT_EQ(form.UpDown_RPM_Sensitiv->MinValue, 1);
    EXPECT_EQ(form.UpDown_RPM_Sensitiv->MaxValue, 2000);
    EXPECT_EQ(form.UpDown_RPM_Sensitiv->Precision, 2);
    // Rows do not overlap: each label ends left of its control, each row below the one before.
    EXPECT_LT(form.Label_RPM_Prescaler->geometry().right(), form.ComboBox_RPM_Source->geometry().left());
    EXPECT_LT(form.ComboBox_RPM_Source->geometry().bottom(), form.UpDown_RPM_Sensitiv->geometry().top());
    EXPECT_LT(form.UpDown_RPM_Sensitiv->geometry().bottom(), form.UpDown_RPM_Filter->geometry().top());
    EXPECT_LT(form.UpDown_RPM_Filter->geometry().bottom(), form.CheckBox_RPM_AutoFilter->geometry().top());
}

// The mirror has two sources: the sensitivity with its increment comes from the control on the
// configuration page, while the divider, filter and automatic filter come from Config_Object. The
// main window is opened first because it builds the pages used here.
TEST(RPMFormControls, ThePagesMirrorIntoTheOpenWindow)
{
    auto main_window = Main_Window_Open();
    TForm_RPM form;
    form.show();
    CFG_Pages()->Button_CFG_DiagnosticsRPM->setChecked(true);
    CFG_Pages()->EditFloat_CFG_SourceRPM->Increment = 10;
    // The range is widened before the position is set, so that 120 lies within it.
    CFG_Pages()->EditFloat_CFG_SourceRPM->MaxValue = 2000;
    CFG_Pages()->EditFloat_CFG_SourceRPM->Set_Position(120);
    // Config_Object is shared by all tests in the program. The checks below are EXPECTs, so a
    // failed one still lets the test reach the line that puts the copy back.
    const Config_Class saved = Config_Object;
    Config_Object.RPM_Source = QStringLiteral("1:7");
    Config_Object.RPM_Filter = 33;
    Config_Object.RPM_AutoFilter = true;
    RPM_Form_Mirror();
    EXPECT_EQ(form.ComboBox_RPM_Source->currentText(), QStringLiteral("1:7"));
    EXPECT_EQ(form.UpDown_RPM_Sensitiv->Position(), 120);
    EXPECT_EQ(form.UpDown_RPM_Sensitiv->Increment, 10);
    EXPECT_EQ(form.UpDown_RPM_Filter->Position(), 33);
    EXPECT_TRUE(form.CheckBox_RPM_AutoFilter->isChecked());
    // With the automatic filter on, the manual value is still mirrored as 33 but cannot be edited.
    EXPECT_FALSE(form.UpDown_RPM_Filter->isEnabled());
    // A picture of the window for a look, when asked for.
    if (const QString dir = qEnvironmentVariable("ORVIX_SHOT_DIR"); !dir.isEmpty())
        form.grab().save(QDir(dir).filePath(QStringLiteral("rpm_form.png")));
    // Closing through this function must also release the button on the configuration page;
    // otherwise it would stay pressed with no window open.
    RPM_Form_Close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(CFG_Pages()->Button_CFG_DiagnosticsRPM->isChecked());
    Config_Object = saved;
}

} // namespace
