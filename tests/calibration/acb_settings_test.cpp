// The auto-calibration writes its settings keys in their file order.
#include "calibration/calibration_implementation.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "core/calibration_interface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Saves known settings into an empty key store, then checks the names and order of the first six
// and last three keys and one stored value.
TEST(AutoCalibrationSettings, KeysAreWrittenAroundTheScriptAndStepsInOrder)
{
    QTemporaryDir dir;
    Settings = Settings_Class{};
    Settings.ACB_Cylinders = 4;
    Settings.ACB_Vacuum_Diff = 17;
    PRM_Load_Or_New(dir.filePath(QStringLiteral("settings.ini"))); // a new file: an empty store
    Calibration_Settings().ACB_Settings_Save();
    const QStringList expected = {
        QStringLiteral("ACB_Lambda"),     QStringLiteral("ACB_Animate"),   QStringLiteral("ACB_Default_CLB"),
        QStringLiteral("ACB_SCR_Type"),   QStringLiteral("ACB_Script_4"),  QStringLiteral("ACB_Pause_Step_1"),
    };
    // Six leading and three trailing keys make nine, so with this minimum the two slices compared
    // below cannot overlap.
    ASSERT_GE(PRM_Keys.size(), expected.size() + 3);
    EXPECT_EQ(PRM_Keys.mid(0, expected.size()), expected);
    const QStringList tail = {QStringLiteral("ACB_Vacuum_Ctrl"), QStringLiteral("ACB_Vacuum_Diff"), QStringLiteral("ACB_Load")};
    EXPECT_EQ(PRM_Keys.mid(PRM_Keys.size() - 3), tail);
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("ACB_Vacuum_Diff")), 17);
    PRM_Free();
    // Settings is global: without this reset the 4 cylinders and the 17 would reach later tests.
    Settings = Settings_Class{};
}

} // namespace
