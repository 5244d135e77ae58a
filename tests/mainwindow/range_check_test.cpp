// The range check: classification against the thresholds, the gas kinds, the factory values and
// the settings keys.

#include "core/globals.h"
#include "core/prm_file.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/main_window_implementation_class.h"
#include "mainwindow/range_check.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/settings_file_scope.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The row table, Settings and the gas kind are globals that outlive a test, so the fixture puts
// them into a known state before a test and again after it. Tests can therefore overwrite rows
// without cleaning up, and they may rely on the factory thresholds with the rows switched on.
class Range_Check : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_lpg = Config_Object.LPG_on;
        Settings = Settings_Class{};
        ERR_Range_Defaults();
        path = dir.filePath(QStringLiteral("settings.ini"));
    }
    void TearDown() override
    {
        // Some tests return with the settings store still open; closing it here keeps its keys out
        // of the next test.
        PRM_Free();
        Config_Object.LPG_on = saved_lpg;
        Settings = Settings_Class{};
        ERR_Range_Defaults();
    }

    bool saved_lpg = false;
    // GoogleTest builds a new fixture object for each test, so the directory is new each time and
    // a settings file written by one test cannot be read by another.
    QTemporaryDir dir;
    QString path;
};

constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

// The outer limits are treated differently: the lowest threshold itself is already an error, while
// the highest is still a warning. For LPG 110/120/140/160 that gives error up to 110, warning 111
// to 119, normal 120 to 140, warning 141 to 160 and error from 161.
TEST_F(Range_Check, ClassifiesTheVaporizerPressureByTheGasKind)
{
    struct Case
    {
        bool lpg;
        std::int32_t value;
        ERR_Range_Class expected;
    };
    // LPG 110/120/140/160, CNG 150/160/180/200, in hundredths of a bar.
    const Case cases[] = {
        {true, 110, ERR_Range_Error},   {true, 111, ERR_Range_Warning}, {true, 119, ERR_Range_Warning},
        {true, 120, ERR_Range_Normal},  {true, 140, ERR_Range_Normal},  {true, 141, ERR_Range_Warning},
        {true, 160, ERR_Range_Warning}, {true, 161, ERR_Range_Error},   {true, -5, ERR_Range_Error},
        {true, Min32, ERR_Range_Error}, {true, Max32, ERR_Range_Error},
        {false, 110, ERR_Range_Error},  {false, 120, ERR_Range_Error},  {false, 150, ERR_Range_Error},
        {false, 151, ERR_Range_Warning}, {false, 160, ERR_Range_Normal}, {false, 180, ERR_Range_Normal},
        {false, 181, ERR_Range_Warning}, {false, 200, ERR_Range_Warning}, {false, 201, ERR_Range_Error},
        {false, Min32, ERR_Range_Error}, {false, Max32, ERR_Range_Error},
    };
    for (const Case &c : cases) {
        // The gas kind is read at the time of the call, so the same row 3 gives different answers:
        // 120 is normal for LPG but an error for CNG.
        Config_Object.LPG_on = c.lpg;
        EXPECT_EQ(ERR_Range_Classify(3, c.value), c.expected) << (c.lpg ? "LPG " : "CNG ") << c.value;
    }
}

TEST_F(Range_Check, ClassifiesWithoutOrderingTheThresholds)
{
    struct Case
    {
        ERR_Range_Set t;
        std::int32_t value;
        ERR_Range_Class expected;
    };
    // The expected results follow from testing the lower error first. With 100/50/20/10, the value
    // 30 is an error because it is not above 100, although it also lies above the last threshold.
    // 101 passes that test and is then an error for being above 10; a warning test against 20 must
    // not win over it.
    const Case cases[] = {
        // Descending thresholds: only the comparisons in their order count.
        {{100, 50, 20, 10}, 30, ERR_Range_Error},
        {{100, 50, 20, 10}, 100, ERR_Range_Error},
        {{100, 50, 20, 10}, 101, ERR_Range_Error},
        // All equal: the single point is an error from below, then an error above.
        {{7, 7, 7, 7}, 7, ERR_Range_Error},
        {{7, 7, 7, 7}, 8, ERR_Range_Error},
        // Extreme thresholds.
        {{Min32, Min32, Max32, Max32}, Min32, ERR_Range_Error},
        {{Min32, Min32, Max32, Max32}, Min32 + 1, ERR_Range_Normal},
        {{Min32, Min32, Max32, Max32}, Max32, ERR_Range_Normal},
        {{Min32, 0, 0, Max32}, Max32, ERR_Range_Warning},
        {{Min32, 0, 0, Max32}, -1, ERR_Range_Warning},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ERR_Range_Classify(c.t, c.value), c.expected)
            << c.t[0] << "/" << c.t[1] << "/" << c.t[2] << "/" << c.t[3] << " " << c.value;
}

TEST_F(Range_Check, DisabledRowAndOtherRowNumbersAreNormal)
{
    Config_Object.LPG_on = true;
    // Row numbers count from 1 and the array from 0, so row 3 is index 2.
    ERR_Range_Row[2].Enabled = false;
    for (const std::int32_t v : {Min32, -1, 110, 161, Max32})
        EXPECT_EQ(ERR_Range_Classify(3, v), ERR_Range_Normal) << v;
    // Numbers outside 1 to 6 must not index the table. Min32 would be an error in any row with
    // factory thresholds, so a normal result shows that no row was consulted.
    for (const int row : {0, 7, -1, 1000})
        EXPECT_EQ(ERR_Range_Classify(row, Min32), ERR_Range_Normal) << row;
    // The other rows are still watched.
    EXPECT_EQ(ERR_Range_Classify(6, 1100), ERR_Range_Error);
}

TEST_F(Range_Check, RowsWatchTheirLiveValues)
{
    // The values are multiples of 11 in row order, so row n must return n x 11 and two swapped
    // sources would show at once.
    Live_Values_Record live;
    live.Live_Temp[1] = 11;
    live.Live_Temp[2] = 22;
    live.Live_Press_Vap = 33;
    live.Live_Press_Coll = 44;
    live.Live_Press_Diff = 55;
    live.Live_Power = 66;
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(ERR_Range_Value(row, live), row * 11) << row;
    // A number without a row yields 0 instead of reading past the table.
    EXPECT_EQ(ERR_Range_Value(0, live), 0);
    EXPECT_EQ(ERR_Range_Value(7, live), 0);
}

TEST_F(Range_Check, DefaultsGiveTheFactoryThresholdsAllRowsOn)
{
    // The two tables differ in rows 3 and 5 alone; the other four rows have the same thresholds
    // for both gas kinds.
    const ERR_Range_Set lpg[6] = {{500, 700, 1000, 1200}, {100, 200, 500, 700},   {110, 120, 140, 160},
                                  {10, 20, 40, 60},       {80, 100, 120, 140},    {1200, 1320, 1420, 1460}};
    const ERR_Range_Set cng[6] = {{500, 700, 1000, 1200}, {100, 200, 500, 700},   {150, 160, 180, 200},
                                  {10, 20, 40, 60},       {120, 140, 160, 180},   {1200, 1320, 1420, 1460}};
    // The rows are first filled with values that match no factory set and switched off, so a reset
    // that skipped a row or one of its sets would be noticed.
    for (auto &row : ERR_Range_Row)
        row = ERR_Range_Row_Record{false, {1, 2, 3, 4}, {5, 6, 7, 8}};
    Window_Settings_Instance().ERR_Range_Defaults();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(ERR_Range_Row[i].Enabled) << i + 1;
        EXPECT_EQ(ERR_Range_Row[i].LPG, lpg[i]) << i + 1;
        EXPECT_EQ(ERR_Range_Row[i].CNG, cng[i]) << i + 1;
    }
}

TEST_F(Range_Check, SettingsKeysAreWrittenInOrderAndReadBack)
{
    // Every row and threshold gets a distinct value: row n, set LPG 1 / CNG 2, threshold m.
    for (int n = 1; n <= 6; ++n) {
        // Even rows are on and odd rows off, so the flags cannot pass by all having the default
        // state.
        ERR_Range_Row[n - 1].Enabled = n % 2 == 0;
        for (int m = 1; m <= 4; ++m) {
            ERR_Range_Row[n - 1].LPG[m - 1] = n * 100 + 10 + m;
            // The CNG values are negative so that the sign has to survive the text form too. Row
            // 5, threshold 4 becomes -(500 + 20 + 4) = -524.
            ERR_Range_Row[n - 1].CNG[m - 1] = -(n * 100 + 20 + m);
        }
    }
    Settings.ERR_Indic_GEN = false;
    const auto written = ERR_Range_Row;

    PRM_Load_Or_New(path); // a new, empty store
    Window_Settings_Instance().ERR_Range_Save();
    // Six rows with one switch and four LPG/CNG pairs make 6 x 9 = 54 keys, and the general flag
    // is the 55th. Row n starts at index (n - 1) x 9, so row 2 starts at 9 and row 6 ends at 53.
    ASSERT_EQ(PRM_Keys.size(), 55);
    EXPECT_EQ(PRM_Keys.first().toUpper(), QStringLiteral("DIAGNOSTICS_CHECK_1"));
    EXPECT_EQ(PRM_Keys.at(1).toUpper(), QStringLiteral("DIAGNOSTICS_1_RANGE_LPG_1"));
    EXPECT_EQ(PRM_Keys.at(2).toUpper(), QStringLiteral("DIAGNOSTICS_1_RANGE_CNG_1"));
    EXPECT_EQ(PRM_Keys.at(8).toUpper(), QStringLiteral("DIAGNOSTICS_1_RANGE_CNG_4"));
    EXPECT_EQ(PRM_Keys.at(9).toUpper(), QStringLiteral("DIAGNOSTICS_CHECK_2"));
    EXPECT_EQ(PRM_Keys.at(53).toUpper(), QStringLiteral("DIAGNOSTICS_6_RANGE_CNG_4"));
    EXPECT_EQ(PRM_Keys.last().toUpper(), QStringLiteral("ERR_INDIC_GEN"));
    EXPECT_EQ(PRM_Get_Text(QStringLiteral("Diagnostics_Check_1")), QStringLiteral("False"));
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("Diagnostics_3_Range_LPG_2")), 312);
    EXPECT_EQ(PRM_Get_Integer(QStringLiteral("Diagnostics_5_Range_CNG_4")), -524);
    // The store's order is the order of the key list.
    const QStringList keys = ERR_Range_Keys();
    ASSERT_EQ(keys.size(), 55);
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(PRM_Keys.at(i).toUpper(), keys.at(i).toUpper()) << i;
    ASSERT_TRUE(PRM_Save(path));
    PRM_Free();

    // Going back to the defaults and flipping the flag makes the memory differ from the file, so
    // the comparison below can succeed only through the load.
    ERR_Range_Defaults();
    Settings.ERR_Indic_GEN = true;
    ASSERT_TRUE(PRM_Load(path));
    Window_Settings_Instance().ERR_Range_Load();
    PRM_Free();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ERR_Range_Row[i].Enabled, written[i].Enabled) << i + 1;
        EXPECT_EQ(ERR_Range_Row[i].LPG, written[i].LPG) << i + 1;
        EXPECT_EQ(ERR_Range_Row[i].CNG, written[i].CNG) << i + 1;
    }
    EXPECT_FALSE(Settings.ERR_Indic_GEN);
}

TEST_F(Range_Check, MissingOrBadKeysKeepTheirValues)
{
    PRM_Load_Or_New(path); // a new, empty store
    // Two entries are usable and two cannot be parsed. The load has to take the first pair and
    // leave the fields of the second pair at their factory values, without giving up on the
    // remaining keys.
    PRM_Set_Text(QStringLiteral("Diagnostics_2_Range_CNG_3"), QStringLiteral("777"));
    PRM_Set_Text(QStringLiteral("Diagnostics_Check_4"), QStringLiteral("false"));
    PRM_Set_Text(QStringLiteral("Diagnostics_3_Range_LPG_1"), QStringLiteral("lots"));
    PRM_Set_Text(QStringLiteral("Diagnostics_Check_5"), QStringLiteral("maybe"));
    Main_Window_Implementation::Instance().ERR_Range_Load();
    // Just the third CNG threshold changes from 500 to 777; its neighbours have no key in the
    // store and stay as they were.
    EXPECT_EQ(ERR_Range_Row[1].CNG, (ERR_Range_Set{100, 200, 777, 700}));
    EXPECT_EQ(ERR_Range_Row[1].LPG, ERR_Range_Row_Infos[1].LPG);
    EXPECT_FALSE(ERR_Range_Row[3].Enabled);
    EXPECT_EQ(ERR_Range_Row[2].LPG, ERR_Range_Row_Infos[2].LPG);
    EXPECT_TRUE(ERR_Range_Row[4].Enabled);
    // The general flag has no key here either, so it keeps the state it had before the load.
    EXPECT_TRUE(Settings.ERR_Indic_GEN);
}

TEST_F(Range_Check, SettingsFileCarriesTheRows)
{
    const Settings_File_Scope scope(path);
    Window_Settings.Register(&Window_Settings_Instance());

    // These differ from the factory values 40, 1200 and on, so a row that was not saved would come
    // back wrong.
    ERR_Range_Row[3].LPG[2] = 99;
    ERR_Range_Row[5].CNG[0] = 1111;
    ERR_Range_Row[0].Enabled = false;
    Settings.ERR_Indic_GEN = false;
    const auto written = ERR_Range_Row;
    PRM_Load_Or_New(path); // a new, empty store
    // Writing goes into the open store; the file appears with PRM_Save(), which therefore has to
    // come before the store is freed.
    Settings_Write();
    ASSERT_TRUE(PRM_Save(path));
    PRM_Free();

    ERR_Range_Defaults();
    Settings.ERR_Indic_GEN = true;
    // This takes the route of the complete settings file instead of calling the range check's own
    // load, so it also shows that the rows take part in that route.
    ASSERT_TRUE(Settings_Read());
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ERR_Range_Row[i].Enabled, written[i].Enabled) << i + 1;
        EXPECT_EQ(ERR_Range_Row[i].LPG, written[i].LPG) << i + 1;
        EXPECT_EQ(ERR_Range_Row[i].CNG, written[i].CNG) << i + 1;
    }
    EXPECT_FALSE(Settings.ERR_Indic_GEN);
}

} // namespace
