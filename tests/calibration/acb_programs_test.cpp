// The auto-calibration program table, the step timings and reply ticks, the choice of a program and
// the factor backup.
#include "calibration/acb_programs.h"
#include "link/config_class.h"

#include <gtest/gtest.h>

namespace {

// The row picks the default groups and the script key. Seven cylinders share row 6 and its groups
// with eight, yet have no key of their own; counts of 1 and 0 give row 0 and empty texts.
TEST(AutoCalibrationPrograms, CylinderRowsGroupsAndKeys)
{
    struct Row { int cylinders; int row; const char *progressive; const char *high; const char *key; };
    const Row rows[] = {
        {2, 1, "1+2", "12", "ACB_Script_2"},           {3, 2, "1+2+3", "123", "ACB_Script_3"},
        {4, 3, "1+2+3+4", "1234", "ACB_Script_4"},     {5, 4, "1+2+3+4+5", "12345", "ACB_Script_5"},
        {6, 5, "14+25+36", "123456", "ACB_Script_6"},  {7, 6, "15+26+37+48", "12345678", ""},
        {8, 6, "15+26+37+48", "12345678", "ACB_Script_8"}, {1, 0, "", "", ""}, {0, 0, "", "", ""},
    };
    for (const Row &r : rows) {
        // EXPECT failures don't stop the loop, so the trace tells which cylinder count a failed
        // line belongs to.
        SCOPED_TRACE(r.cylinders);
        EXPECT_EQ(ACB_Cylinder_Row(r.cylinders), r.row);
        // Program 1 takes the cylinders to gas in steps, in pairs from six cylinders up; program 4
        // below names them all in one group without a plus.
        EXPECT_EQ(ACB_Default_Group(1, r.cylinders), QLatin1String(r.progressive));
        EXPECT_EQ(ACB_Default_Group(4, r.cylinders), QLatin1String(r.high));
        EXPECT_EQ(ACB_Group_Key(r.cylinders), QLatin1String(r.key));
    }
}

TEST(AutoCalibrationPrograms, TableKeysAndStepValues)
{
    const char *keys[] = {"Progressive", "Only OFFSET calibration", "Fast calibration",
                          "High R.P.M. calibration", "Innovational", "ANOTHER"};
    // Program numbers start at 1, because 0 is the answer for a key that isn't found; hence the i
    // - 1 into the zero-based list here.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QLatin1String(ACB_SCR_Table(i).Key), QLatin1String(keys[i - 1]));
        EXPECT_EQ(ACB_SCR_Index_Of_Key(QLatin1String(keys[i - 1])), i);
        EXPECT_EQ(ACB_SCR_Table(i).Pause, ACB_SCR_Table(i).Stabil);
    }
    // The first index is the cylinder row, the second the step, with slot 0 unused. Row 5 is six
    // cylinders: its 2 and 8 are seconds, which ACB_Steps_Load turns into 2000 and 8000 ms for
    // steps 1 and 3.
    EXPECT_EQ(ACB_SCR_Table(1).Pause[5], (std::array<std::int32_t, 7>{0, 2, 4, 8, 8, 8, 8}));
    EXPECT_EQ(ACB_SCR_Table(2).Compare[6], (std::array<std::int32_t, 7>{0, 100, 100, 100, 50, 50, 50}));
    EXPECT_EQ(ACB_SCR_Table(5).Compare[3][1], 0);
    // High R.P.M. has a single group, so only step 1 carries a pause.
    EXPECT_EQ(ACB_SCR_Table(4).Pause[2], (std::array<std::int32_t, 7>{0, 10, 0, 0, 0, 0, 0}));
    // The key lookup is case-sensitive, unlike the choice by name in ACB_Type_Choose, which
    // accepts "fast CALIBRATION".
    EXPECT_EQ(ACB_SCR_Index_Of_Key(QStringLiteral("progressive")), 0);
}

TEST(AutoCalibrationPrograms, TicksAtT160AndAtLeastThree)
{
    Settings_Class s;
    s.ACB_SCR_Type = QStringLiteral("Progressive");
    // The type must be set before this call, as it selects the table program. The average of 0
    // leaves the compare values undivided.
    ACB_Steps_Load(s, 4, 0);
    EXPECT_EQ(s.ACB_Script, QStringLiteral("1+2+3+4"));
    // The two times add up to one cycle, 60 + 100 = 160 ms, and the divisions drop the remainder:
    // 1000 div 160 gives 6 for Second.
    const ACB_Ticks_Record t = ACB_Timing_Compute(60, 100, s.ACB_Steps);
    EXPECT_EQ(t.Wait, 3);
    EXPECT_EQ(t.Second, 6);
    EXPECT_EQ(t.End, 12);
    EXPECT_EQ(t.Steps[1].Pause, 12);  // 2000 div 160
    EXPECT_EQ(t.Steps[4].Stabil, 50); // 8000 div 160
    EXPECT_EQ(t.Steps[1].Compare, 1); // 300 div 160
    EXPECT_EQ(t.Steps[5].Pause, 3);   // no step 5: raised to 3
    // A cycle of a second and more: everything but the compare value is raised to 3.
    const ACB_Ticks_Record slow = ACB_Timing_Compute(1000, 1000, s.ACB_Steps);
    EXPECT_EQ(slow.Wait, 3);
    EXPECT_EQ(slow.Second, 3);
    EXPECT_EQ(slow.End, 3);
    // 300 div 2000 is 0 and stays 0, since the minimum of 3 applies to the waiting ticks and not
    // to the compare value.
    EXPECT_EQ(slow.Steps[1].Compare, 0);
    // A cycle of no time at all divides by one millisecond.
    const ACB_Ticks_Record zero = ACB_Timing_Compute(0, 0, s.ACB_Steps);
    EXPECT_EQ(zero.Wait, 500);
    EXPECT_EQ(zero.Steps[1].Pause, 2000);
}

TEST(AutoCalibrationPrograms, StepsFromTheTableOnTheLoadAndForAnother)
{
    struct Row { const char *name; bool load; std::int32_t average; std::int32_t compare1; };
    // On the load the compare value is divided by the pressure average: 300 div 50 = 6. An average
    // of 0 must skip that division.
    const Row rows[] = {
        {"not on the load", false, 50, 300},
        {"on the load", true, 50, 6},
        {"on the load, no pressure average: undivided", true, 0, 300},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Settings_Class s;
        s.ACB_SCR_Type = QStringLiteral("Progressive");
        s.ACB_Load = r.load;
        ACB_Steps_Load(s, 6, r.average);
        EXPECT_EQ(s.ACB_Script, QStringLiteral("14+25+36"));
        EXPECT_EQ(s.ACB_Steps[1].Pause, 2000);
        EXPECT_EQ(s.ACB_Steps[3].Stabil, 8000);
        EXPECT_EQ(s.ACB_Steps[1].Compar, r.compare1);
    }
    // ANOTHER holds the user's own program, so loading must leave its script and steps as they
    // are; the table would overwrite 7000, 9000 and 77.
    Settings_Class another;
    another.ACB_SCR_Type = QStringLiteral("ANOTHER");
    another.ACB_Script = QStringLiteral("12+34");
    another.ACB_Steps[1] = {7000, 9000, 77};
    ACB_Steps_Load(another, 4, 0);
    EXPECT_EQ(another.ACB_Script, QStringLiteral("12+34"));
    EXPECT_EQ(another.ACB_Steps[1], (ACB_Step_Record{7000, 9000, 77}));
    // Only an empty script is filled in, with the default groups for the cylinder count.
    another.ACB_Script.clear();
    ACB_Steps_Load(another, 7, 0);
    EXPECT_EQ(another.ACB_Script, QStringLiteral("15+26+37+48"));
}

TEST(AutoCalibrationPrograms, TypeChoiceByNameWithTheValvetronicSwitchBack)
{
    // The order is that of the program table, so a name's position plus one is its program number.
    const QStringList names = {"Progressive", "Only OFFSET calibration", "Fast calibration",
                               "High R.P.M. calibration", "Innovational", "ANOTHER"};
    const std::array<bool, 6> all{true, true, true, true, true, true};
    // The inputs are the requested name, the text now in the box and the stored type; index, shown
    // and switched are the expected answer.
    struct Row
    {
        const char *name, *box, *stored;
        bool valvetronic;
        std::array<bool, 6> enabled;
        int index;
        const char *shown;
        bool switched;
    };
    // An unknown name gives index 0 and shows the stored type. With the valvetronic flag on,
    // program 1 is taken whatever the name. If the flag is off while the box still says
    // "Valvetronic", the stored type wins over the requested one: High R.P.M., 4, not Fast, 3. A
    // disabled entry falls back to an enabled one, here from 5 to 3.
    const Row rows[] = {
        {"fast CALIBRATION", "Progressive", "Progressive", false, all, 3, "Fast calibration", false},
        {"Nothing", "Progressive", "ANOTHER", false, all, 0, "ANOTHER", false},
        {"Fast calibration", "Progressive", "Progressive", true, all, 1, "Valvetronic", false},
        {"Fast calibration", "Valvetronic", "High R.P.M. calibration", false, all, 4, "High R.P.M. calibration", true},
        {"Fast calibration", "Valvetronic", "Fast calibration", true, all, 1, "Valvetronic", false},
        {"Innovational", "Progressive", "Progressive", false, {true, true, true, false, false, false}, 3,
         "Fast calibration", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.name) + " / " + r.box);
        Config_Class config;
        // Starting from zero shows that the factors are written on the switch back alone; the
        // choice changes the config passed to it.
        config.Infl_DiffPress_B = config.Infl_DiffPress_S = config.Infl_Turbo = 0;
        const ACB_Type_Choice c = ACB_Type_Choose(names, r.enabled, QLatin1String(r.name), QLatin1String(r.box),
                                                  QLatin1String(r.stored), r.valvetronic, config);
        EXPECT_EQ(c.Index, r.index);
        EXPECT_EQ(c.Shown, QLatin1String(r.shown));
        EXPECT_EQ(c.Switched_Back, r.switched);
        EXPECT_EQ(config.Infl_DiffPress_B, r.switched ? 10 : 0);
        EXPECT_EQ(config.Infl_DiffPress_S, r.switched ? 10 : 0);
        EXPECT_EQ(config.Infl_Turbo, r.switched ? -22 : 0);
    }
}

TEST(AutoCalibrationPrograms, FactorsBackupAndRestore)
{
    // Different values with mixed signs make a swap of the S and B factors, or of pressure and
    // temperature, show up in the comparison.
    Config_Class config;
    config.Infl_DiffPress_S = 11;
    config.Infl_DiffPress_B = -12;
    config.Infl_TempGas_S = 13;
    config.Infl_TempGas_B = -14;
    config.Infl_Power = 15;
    config.Infl_Turbo = 16;
    const ACB_Factors_Record saved = ACB_Factors_Take(config);
    EXPECT_EQ(saved, (ACB_Factors_Record{11, -12, 13, -14, 15}));
    // Overwriting with a default record first proves that the later restore really writes the
    // saved values back.
    ACB_Factors_Put(config, ACB_Factors_Record{});
    EXPECT_EQ(ACB_Factors_Take(config), ACB_Factors_Record{});
    ACB_Factors_Put(config, saved);
    EXPECT_EQ(ACB_Factors_Take(config), saved);
    // Infl_Turbo isn't part of the record, so neither Put may touch it.
    EXPECT_EQ(config.Infl_Turbo, 16);
}

TEST(AutoCalibrationPrograms, TiltCount)
{
    EXPECT_EQ(ACB_Tilt_Count_For(true), 20);
    EXPECT_EQ(ACB_Tilt_Count_For(false), 12);
}

} // namespace

namespace {

TEST(AutoCalibrationPrograms, GroupEditorCheck)
{
    // The digit is the cylinder button being asked about; symbol tells whether that button may be
    // pressed, digits whether digits may be entered at all.
    struct Row { const char *text; int digit; int cylinders; bool symbol, plius, digits, shown; int steps; const char *stored; };
    // A digit already used is refused, and a plus needs a digit before it and a cylinder still
    // free: "1+2+3+4" on four cylinders allows none. Six steps close the editor even with
    // cylinders 7 and 8 left. A trailing plus is dropped from the stored text and adds no step, so
    // "1+" is stored as "1".
    const Row rows[] = {
        {"", 1, 4, true, false, true, false, 0, ""},
        {"1", 1, 4, false, true, true, true, 1, "1"},
        {"1", 2, 4, true, true, true, true, 1, "1"},
        {"1+", 2, 4, true, false, true, true, 1, "1"},
        {"1+2+3+4", 2, 4, false, false, true, true, 4, "1+2+3+4"},
        {"1+2+3+4+5+6", 7, 8, false, false, false, true, 6, "1+2+3+4+5+6"},
        {"14+25+36", 1, 6, false, false, true, true, 3, "14+25+36"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.text) + " digit " + std::to_string(r.digit));
        const ACB_Script_Check_Record c = ACB_Set_Script_Check(QLatin1String(r.text), r.digit, r.cylinders);
        EXPECT_EQ(c.Symbol_Enabled, r.symbol);
        EXPECT_EQ(c.Plius_Enabled, r.plius);
        EXPECT_EQ(c.Digit_Enabled, r.digits);
        EXPECT_EQ(c.Steps_Shown, r.shown);
        EXPECT_EQ(int(c.Steps.size()), r.steps);
        EXPECT_EQ(c.Stored, QLatin1String(r.stored));
    }
}

} // namespace
