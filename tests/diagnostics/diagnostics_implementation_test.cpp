/*
 * Checks how the scanner rows and the oscilloscope settings are reset, loaded and saved. Values
 * pass between globals (Settings and OBD_Scan_Rows) and a key store, which the tests that use it
 * open with PRM_Load_Or_New first. Such a test fills one side, runs the load or the save, and
 * checks the other side. The fixture gives each test fresh Settings and a path in its own
 * temporary folder, and frees the store afterwards.
 */
#include "core/prm_file.h"
#include "core/diagnostics_interface.h"
#include "core/settings.h"
#include "diagnostics/diagnostics_implementation.h"
#include "link/diagnostics_data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OBD_Settings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        path = dir.filePath(QStringLiteral("settings.ini"));
    }
    void TearDown() override
    {
        PRM_Free();
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(OBD_Settings, RowsStartWithTheirStandardCommands)
{
    OBD_Scan_Rows = {};
    // Row 4 starts switched off with command 0, so the test shows that the reset replaces what a
    // row held: it must come back on with command 4.
    OBD_Scan_Rows[4] = OBD_Scan_Row{false, 0};
    Diagnostics_Settings().OBD_Page_Reset();
    const int commands[] = {6, 7, 12, 4, 5, 20, 11, 10};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(OBD_Scan_Rows[n].On) << n;
        EXPECT_EQ(OBD_Scan_Rows[n].Num, commands[n - 1]) << n;
    }
}

TEST_F(OBD_Settings, StoredRowsAreReadFromThreeOnAndOnlyKnownCommandsTaken)
{
    // The load leaves a row alone when its stored number is unusable, so the standard rows must be
    // in place first: the 0 stored for row 4 and the 500 for row 5 leave commands 4 and 5
    // standing.
    Diagnostics_Settings().OBD_Page_Reset();
    PRM_Load_Or_New(path);
    PRM_Set_Text(QStringLiteral("OBD_Scan_CMD_Num_1"), QStringLiteral("30"));   // rows 1 and 2 are fixed
    PRM_Set_Text(QStringLiteral("OBD_Scan_CMD_Num_3"), QStringLiteral("15"));
    PRM_Set_Text(QStringLiteral("OBD_Scan_CMD_On_3"), QStringLiteral("False"));
    PRM_Set_Text(QStringLiteral("OBD_Scan_CMD_Num_4"), QStringLiteral("0"));    // not a command
    PRM_Set_Text(QStringLiteral("OBD_Scan_CMD_Num_5"), QStringLiteral("500"));  // beyond the last one
    PRM_Set_Text(QStringLiteral("OBD_Max_Types"), QStringLiteral("1"));
    PRM_Set_Text(QStringLiteral("OBD_Data_Percent"), QStringLiteral("200"));
    Diagnostics_Settings().OBD_Settings_Load();
    EXPECT_EQ(OBD_Scan_Rows[1].Num, 6);
    EXPECT_EQ(OBD_Scan_Rows[3].Num, 15);
    EXPECT_FALSE(OBD_Scan_Rows[3].On);
    EXPECT_EQ(OBD_Scan_Rows[4].Num, 4);
    EXPECT_EQ(OBD_Scan_Rows[5].Num, 5);
    EXPECT_EQ(Settings.OBD_Max_Types, 2);   // at least two rows
    EXPECT_EQ(Settings.OBD_Data_Percent, 80);
}

TEST_F(OBD_Settings, OnlyTheRowsShownAreWritten)
{
    Diagnostics_Settings().OBD_Page_Reset();
    Settings.OBD_Max_Types = 3;
    PRM_Load_Or_New(path);
    Diagnostics_Settings().OBD_Settings_Save();
    for (int n = 1; n <= 8; ++n) {
        // The comparison checks both directions: with OBD_Max_Types at 3, the keys of rows 1 to 3
        // must exist and those of rows 4 to 8 must not.
        EXPECT_EQ(PRM_Get_Integer(QStringLiteral("OBD_Scan_CMD_Num_%1").arg(n)).has_value(), n <= 3) << n;
        EXPECT_EQ(PRM_Get_Boolean(QStringLiteral("OBD_Scan_CMD_On_%1").arg(n)).has_value(), n <= 3) << n;
    }
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("OBD_Scan_CMD_Num_3")), 12);

    // A played-back scanner file leaves the technician's settings alone.
    PRM_Free();
    PRM_Load_Or_New(path);
    Diagnostics_Data.OBD_Playback = true;
    Diagnostics_Settings().OBD_Settings_Save();
    // The flag is global and the fixture does not reset it, so it is cleared here to keep later
    // saves from being skipped.
    Diagnostics_Data.OBD_Playback = false;
    EXPECT_TRUE(PRM_Keys.isEmpty());
}

TEST_F(OBD_Settings, OscilloscopeKeysAreWrittenInTheirOrder)
{
    Settings.OSC_Max_RPM = 6000;
    PRM_Load_Or_New(path); // a new file: an empty store
    Diagnostics_Settings().OSC_Settings_Save();
    const QStringList expected = {
        QStringLiteral("OSC_Max_mls"),       QStringLiteral("OSC_Max_RPM"),        QStringLiteral("OSC_Max_Deg"),
        QStringLiteral("OSC_Max_Bar"),       QStringLiteral("OSC_Max_Volt"),       QStringLiteral("OSC_View_RPM"),
        QStringLiteral("OSC_View_Gas"),      QStringLiteral("OSC_View_Petrol"),    QStringLiteral("OSC_View_DegVap"),
        QStringLiteral("OSC_View_DegGas"),   QStringLiteral("OSC_View_PressDiff"), QStringLiteral("OSC_View_PressColl"),
        QStringLiteral("OSC_View_Liamb"),    QStringLiteral("OSC_View_Grid"),      QStringLiteral("OSC_Step_Grid"),
        QStringLiteral("OSC_Measure"),
    };
    // Comparing the whole list fixes the order and also fails on a missing or an extra key.
    EXPECT_EQ(PRM_Keys, expected);
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("OSC_Max_RPM")), 6000);
}

} // namespace
